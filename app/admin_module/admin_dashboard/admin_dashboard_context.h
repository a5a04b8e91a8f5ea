#pragma once

#include "shared/app_bars/chrome_context.h"

#include <QCoro/QCoroTask>

#include <functional>

class UpdateProvider;
namespace settings {
class SettingProvider;
}

// The shared state the back-office home reads. The screen made with no
// arguments takes it from the service registry; tests build their own. The
// cards open what the navigation registry offers: a card whose screen is not
// offered is not shown.
struct AdminDashboardContext {
    ChromeContext chrome;
    UpdateProvider *update = nullptr;
    // Notifies when the store settings change; the shop mode is read anew then.
    settings::SettingProvider *settings = nullptr;
    // The shop mode: 0 counter only, 1 online only, 2 both (empty: the stored
    // mode of the preferences).
    std::function<qint64()> shopMode;

    // The checks run after the first frame (empty: the update state's check
    // and the device login guard).
    std::function<QCoro::Task<>(QWidget *screen)> checkForUpdate;
    std::function<QCoro::Task<>(QWidget *screen)> checkLoginStatus;

    qint64 currentShopMode() const;
    // Counter sales only, or both.
    bool isPosOrHybridMode() const;

    static AdminDashboardContext fromRegistry();
};
