// What the credit tests share: the program's texts and preferences, a client
// of a fake server, the counter's store with the credit boxes, the window the
// screens are pushed onto, the newest toast and a screenshot on request.
#pragma once

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QStackedWidget>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace creditformtest {

// The customers who owe money, and the payment of what one owes.
inline const QString kOwingPath = QStringLiteral("/api/POSCredit/GetReceivePaymentCustomers");
inline const QString kPayPath = QStringLiteral("/api/POSCredit/PayOutstandingAmount");

// The program's assets, look and English texts, and its preferences stored
// in `dir` for shop "1001". From initTestCase: a failed step fails it, and
// the caller ends there when QTest::currentTestFailed().
inline void startProgram(const QTemporaryDir &dir)
{
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(*qApp);
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
}

// A client whose main endpoint is `baseUrl`.
inline std::unique_ptr<ApiClient> clientAt(const QString &baseUrl)
{
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(baseUrl));
    return std::make_unique<ApiClient>(settings);
}

// `store` kept in `folder`, with the credit customers' and the payment
// methods' boxes open. A failed step fails the test.
inline void openCreditBoxes(localdb::LocalStore &store, const QString &folder)
{
    QVERIFY(QDir().mkpath(folder));
    store.init(folder);
    shop::registerPeopleAdapters(store.adapters());
    shop::registerReferenceAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(shop::kCreditCustomerBox)).ok());
    QVERIFY(store.openBox(QString::fromLatin1(shop::kPaymentMethodBox)).ok());
}

// The navigator's host filling `window`, shown at 1280 x 900; toasts show over it.
inline QStackedWidget *hostScreensIn(QWidget &window)
{
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *host = new QStackedWidget(&window);
    column->addWidget(host);
    navigatorKey().attach(host);
    window.resize(1280, 900);
    window.show();
    CustomToast::setHost(&window);
    return host;
}

using testsupport::newestToast;

// Saves the window `widget` is in as <TABLORIX_SCREENSHOT_PREFIX><name>.png when that is set.
inline void shoot(QWidget *widget, const QString &name)
{
    // What a user sees: the layouts the last edits asked for are done.
    testshot::shoot(widget, name, {.window = true, .settleRounds = 1});
}

}   // namespace creditformtest
