// A main window for the tests of one settings screen: the preferences of
// the seeded shop in the test's folder, the English texts, a navigator on a
// stacked page and the toasts on the window, kept until a test closes them.
// The including test defines TABLORIX_SOURCE_DIR.
#pragma once

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/setting_screen.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>

namespace testsupport {

class SettingsScreenHost {
public:
    // For initTestCase(); a failure fails the test.
    void start()
    {
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        m_host = new QStackedWidget(&m_window);
        resize(1280);
        m_window.show();
        navigatorKey().attach(m_host);
        CustomToast::setHost(&m_window);
        CustomToast::setClock([] { return std::chrono::milliseconds(0); });
    }

    void resize(int width)
    {
        m_window.resize(width, 800);
        m_host->resize(width, 800);
    }

    QWidget &window() { return m_window; }

    // For cleanup(): every dialog and page gone.
    void clear()
    {
        for (QDialog *dialog : m_window.findChildren<QDialog *>())
            delete dialog;
        while (navigatorKey().pop()) {
        }
        if (navigatorKey().current())
            delete navigatorKey().current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The title keys of the hub's cards in the shop mode, at a width, with
    // the screens the registry offers now; nothing reaches a server.
    static QStringList hubCards(int mode, int width)
    {
        QCoro::waitFor(AppPref::setPosMode(mode));
        QTemporaryDir boxes;
        localdb::LocalStore store;
        store.init(boxes.path());
        ApiSettings closed;
        closed.setBaseUrl(ApiEndpoint::Main, QUrl(FakeHttpServer::closedBaseUrl()));
        auto offline = std::make_unique<ApiClient>(closed);
        settings::SettingProvider settingState(*offline, store);
        settings::SettingScreen hub(settingState);
        hub.resize(width, 800);
        hub.show();
        const QStringList shown = hub.shownCards();
        // The client first: the hub's date-format refresh ends while its
        // holder is there.
        offline.reset();
        QCoro::waitFor(AppPref::setPosMode(2));
        return shown;
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
    QStackedWidget *m_host = nullptr;
};

}   // namespace testsupport
