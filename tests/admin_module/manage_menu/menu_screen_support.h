#pragma once

// The set-up of the menu screen tests: the program's own looks, a host
// window that carries the toasts and the navigator, and stand-ins in the
// registry the screens draw on.
// Needs TABLORIX_SOURCE_DIR, as the screen tests' targets define it.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace menutest {

// The assets, style and English texts of the program; false when the texts
// do not load.
inline bool loadLooks()
{
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(*qApp);
    return QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()}))
           != nullptr;
}

// `host` shown at 1280 x 800 with the toasts and the navigator on it, and a
// page below the screen under test.
inline void hostScreens(QStackedWidget &host)
{
    host.resize(1280, 800);
    host.show();
    CustomToast::setHost(&host);
    navigatorKey().attach(&host);
    navigatorKey().push(new QWidget);
}

// `window` shown at 1280 x 800 as the toasts' host; false when it never
// shows.
inline bool showWindow(QWidget &window)
{
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    CustomToast::setHost(&window);
    return true;
}

// A new `Fake` registered as the program's `Base`, handed back as itself.
template<class Base, class Fake>
Fake *provide()
{
    return static_cast<Fake *>(&getIt().registerInstance<Base>(std::make_unique<Fake>()));
}

// A counting notice registered as the menu-change sender, and the menu sync
// over it.
inline void provideCountingSync(CountingNotices *&notices, menusync::MenuSyncProvider *&sync)
{
    notices = provide<menusync::MenuSyncRepository, CountingNotices>();
    sync =
        &getIt().registerInstance<menusync::MenuSyncProvider>(std::make_unique<menusync::MenuSyncProvider>(*notices));
}

}   // namespace menutest
