#pragma once

// What the report screens' tests share: the back end's stand-in on
// 127.0.0.1 with its year of orders ending today, the administrator logged
// in to shop "1001" (currency "$", two decimals), the reports module set up
// under a navigator in a shown 1280x800 window, and HOME in a temporary
// folder whose Documents receive the exports.
#include "admin_module/reports_module/reports_module_setup.h"
#include "admin_module/reports_module/view/hub/report_hub_entries.h"
#include "admin_module/reports_module/view/hub/reports_screen.h"
#include "admin_module/reports_module/view/widgets/report_date_field.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "backend_stub.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPdfDocument>
#include <QProcess>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace reporttest {

using json = nlohmann::ordered_json;

// Saved only when TABLORIX_SCREENSHOT_PREFIX is set.
inline void shoot(QWidget *widget, const QString &name)
{
    const QString prefix = qEnvironmentVariable("TABLORIX_SCREENSHOT_PREFIX");
    if (!prefix.isEmpty())
        widget->window()->grab().save(prefix + name + QStringLiteral(".png"));
}

inline QString newestToast()
{
    const QList<CustomToast::Shown> shown = CustomToast::shown();
    return shown.isEmpty() ? QString() : shown.first().message;
}

// A GET on the stand-in, as an independent reader of what it holds.
inline json fetchJson(quint16 port, const QString &path)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply =
        manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    json body = json::parse(reply->readAll().toStdString(), nullptr, false);
    reply->deleteLater();
    return body;
}

// Every page's text, as Qt PDF reads it; empty when the file does not load.
inline QString pdfText(const QString &file)
{
    QPdfDocument pdf;
    if (pdf.load(file) != QPdfDocument::Error::None)
        return {};
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text() + QLatin1Char('\n');
    return text;
}

// The lines a python3 script prints about a spreadsheet; nullopt when
// python3-openpyxl is missing (the script then exits with 3).
inline std::optional<QStringList> readSpreadsheet(const char *script, const QStringList &arguments)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arguments);
    if (!python.waitForFinished(60000) || python.exitCode() == 3)
        return std::nullopt;
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Chooses `date` in the field's calendar as a user would.
inline void pickDate(reports::ReportDateField *field, const QDate &date)
{
    QPointer<QDialog> calendar = field->openCalendar();
    QVERIFY(calendar);
    auto *widget = calendar->findChild<QCalendarWidget *>();
    QVERIFY(widget);
    widget->setSelectedDate(date);
    calendar->accept();
}

// Points both endpoints at a port of 127.0.0.1 that nothing listens on: the
// next request fails as a lost connection. The fixture's afterEach undoes it.
inline void cutTheConnection()
{
    QTcpServer gone;
    QVERIFY(gone.listen(QHostAddress::LocalHost));
    const quint16 port = gone.serverPort();
    gone.close();
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    ApiClient::shared().setSettings(settings);
}

// The hub made afresh as the only screen, then the tile of `id` tapped:
// the screen on top afterwards (the hub itself when the tap was refused);
// null when the hub shows no tile of `id`.
inline QWidget *openFromHub(nav::Id id)
{
    auto *hub = qobject_cast<reports::ReportsScreen *>(nav::registry().call<nav::Id::Reports>());
    if (!hub)
        return nullptr;
    navigatorKey().pushAndRemoveAll(hub);
    QCoreApplication::processEvents();
    for (reports::ReportTile *shown : hub->shownTiles()) {
        if (shown->entry().screen == id) {
            QTest::mouseClick(shown, Qt::LeftButton);
            return navigatorKey().current();
        }
    }
    return nullptr;
}

class StandInReports {
public:
    QTemporaryDir home;
    QWidget window;
    QStackedWidget *host = nullptr;
    std::unique_ptr<BackendStub> stub;
    quint16 port = 0;
    ApiSettings settings;

    QString documents() const { return home.filePath(QStringLiteral("Documents")); }

    // From initTestCase; a failed step fails it.
    void start()
    {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        AppStyle::apply(*qApp);
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        AppPref::setStoreFile(home.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$")));
        QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));
        // The administrator: every report may be viewed and exported.
        QCoro::waitFor(AppPref::setIsAdminLogin(true));
        QCoro::waitFor(AppPref::setIsUserLogin(false));
        static ApiClient permissionClient{ApiSettings()};
        static localdb::LocalStore store;
        static settings::UserPermissionRepository rules(permissionClient);
        static settings::UserPermissionLocalDataSource stored(store);
        getIt().registerInstance(std::make_unique<settings::PermissionService>(rules, stored));

        json seed;
        QString error;
        QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error), qPrintable(error));
        // The stand-in's history ends on the day the program takes as today.
        seed["report_history"] = {{"today", QDate::currentDate().toString(Qt::ISODate).toStdString()}};
        stub = std::make_unique<BackendStub>(seed);
        port = stub->listen(0);
        QVERIFY(port != 0);
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
            settings.setBaseUrl(endpoint, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        ApiClient::shared().setSettings(settings);
        reports::setupReportsModule();

        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        host = new QStackedWidget(&window);
        column->addWidget(host);
        navigatorKey().attach(host);
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CustomToast::setHost(&window);
        reports::ReportExportService::setProgressDelay(std::chrono::milliseconds(0));
    }

    // From init: an empty Documents folder and no toast.
    void beforeEach()
    {
        QDir(documents()).removeRecursively();
        QVERIFY(QDir().mkpath(documents()));
        CustomToast::closeAll();
    }

    // From cleanup: the stand-in's address again, no dialog, no screen.
    void afterEach()
    {
        ApiClient::shared().setSettings(settings);
        for (QDialog *dialog : window.findChildren<QDialog *>())
            delete dialog;
        navigatorKey().pushAndRemoveAll(new QWidget);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.resize(1280, 800);
        CustomToast::closeAll();
    }
};

}   // namespace reporttest
