#pragma once

#include "admin_module/delivery_zone/model/delivery_zone_model.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <nlohmann/json_fwd.hpp>

class ApiClient;

namespace deliveryzone {

// The restaurant's delivery zones on the main endpoint, and the last list
// the back end confirmed. Nothing is stored on the device. No call throws:
// failures end in the debug log, and the list changes only when the back end
// has accepted a change or answered a read.
class DeliveryZoneRepository {
public:
    explicit DeliveryZoneRepository(ApiClient &client);

    // The list after the read; the last known one when the read failed.
    QCoro::Task<QList<DeliveryZoneModel>> fetchDeliveryZones();
    // Each true when the back end answered 200 or 201.
    QCoro::Task<bool> addDeliveryZone(DeliveryZoneModel zone);
    QCoro::Task<bool> updateDeliveryZone(DeliveryZoneModel zone);
    QCoro::Task<bool> deleteDeliveryZone(QString id);

    QList<DeliveryZoneModel> zones() const { return m_zones; }

    // The add body; the update body adds "id".
    static nlohmann::ordered_json zoneToRequestBody(const DeliveryZoneModel &zone);
    // The zones of a read reply's JSON, grouped by zone.
    static QList<DeliveryZoneModel> parseZones(const nlohmann::ordered_json &reply);

private:
    ApiClient &m_client;
    QList<DeliveryZoneModel> m_zones;
};

}   // namespace deliveryzone
