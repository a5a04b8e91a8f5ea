#pragma once

#include "core/device/device_info_source.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

// The device values that logins and device status send to the back end,
// each read once and then served from memory. A reading that fails is not
// kept, so the next call reads again; callers arriving while a reading is
// under way share it. The readings come from the registry's
// DeviceInfoSource.
class DeviceInfoHelper {
public:
    // The persistent device id; "Device-Id not found" when it cannot be had.
    static QCoro::Task<QString> getId();
    // The product name; "Windows" when it is empty, "Failed to get model"
    // when it cannot be read.
    static QCoro::Task<QString> getModel();
    // "model", "manufacturer", "isPhysicalDevice", "systemVersion", "name",
    // "id", "productName", in this order (text values); on failure the single
    // entry "error": "Failed to get device info".
    static QCoro::Task<nlohmann::ordered_json> getDeviceDetails();
    // A fixed placeholder of four digits.
    static QCoro::Task<std::optional<QString>> getTokenId();
    // Starts the four readings without waiting, so later callers find them ready.
    static void prewarm();

    static void clearCache();
};
