#pragma once

// What the report screens' tests share: the back end's stand-in on
// 127.0.0.1 with its year of orders ending today, the administrator logged
// in to shop "1001" (currency "$", two decimals), the reports module set up
// under a navigator in a shown 1280x800 window, and HOME in a temporary
// folder whose Documents receive the exports.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/reports_module_setup.h"
#include "admin_module/reports_module/view/hub/report_hub_entries.h"
#include "admin_module/reports_module/view/hub/reports_screen.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/report_filter_bar.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_date_field.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "support/pdf_text.h"
#include "core/utils/app_clock.h"
#include "report_provider_fakes.h"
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
#include "support/screenshot.h"
#include "support/stand_in.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QFile>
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

#include <functional>
#include <memory>
#include <optional>

namespace reporttest {

using json = nlohmann::ordered_json;

// Saved only when TABLORIX_SCREENSHOT_PREFIX is set.
inline void shoot(QWidget *widget, const QString &name)
{
    testshot::shoot(widget, name, {.window = true});
}

using reportprovidertest::newestToast;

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

// Every page's text as a person reads it; empty when the file does not load.
inline QString pdfText(const QString &file)
{
    return testpdf::documentText(file);
}

// The lines a python3 script prints about a spreadsheet; nullopt when
// /usr/bin/python3 or python3-openpyxl is missing (the script then exits
// with 3). A script that does not finish fails the test that reads it: its
// one line is no sheet's title.
inline std::optional<QStringList> readSpreadsheet(const char *script, const QStringList &arguments)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
        return std::nullopt;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arguments);
    if (!python.waitForFinished(60000))
        return QStringList{QStringLiteral("python3 did not finish")};
    if (python.exitCode() == 3)
        return std::nullopt;
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The sheet's title, then each row from the row numbered by the second
// argument on (1 takes the heading too), its cells as "type:value" joined by
// "|": the python type openpyxl reads back ("NoneType:None" for an empty
// cell) and the value with its line breaks as "\\n".
inline const char kSheetCells[] = R"(
import sys
try:
    import openpyxl
except ImportError:
    sys.exit(3)
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(sheet.title)
for row in sheet.iter_rows(min_row=int(sys.argv[2]), values_only=True):
    print("|".join(type(cell).__name__ + ":" + str(cell).replace("\n", "\\n") for cell in row))
)";

// How an export names one day of its period, and a range of days.
inline QString dayCaption(const QDate &day)
{
    return day.toString(QStringLiteral("dd-MM-yyyy"));
}

inline QString rangeCaption(const QDate &from, const QDate &to)
{
    return dayCaption(from) + QStringLiteral(" to ") + dayCaption(to);
}

// How an export names the month holding `day`: "March 2026".
inline QString monthCaption(const QDate &day)
{
    return QLocale(QLocale::English).standaloneMonthName(day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

// Where an export of `title` over `period` is saved: "<title> - <period>.pdf",
// or "<title>.pdf" for a report without a period.
inline QString exportedFile(const QString &folder, const QString &title, const QString &period, bool excel)
{
    const QString name = period.isEmpty() ? title : title + QStringLiteral(" - ") + period;
    return QDir(folder).filePath(name + (excel ? QStringLiteral(".xlsx") : QStringLiteral(".pdf")));
}

// The lines kSheetCells prints of `file`; nullopt without python3-openpyxl.
inline std::optional<QStringList> readSheet(const QString &file, int firstRow = 1)
{
    return readSpreadsheet(kSheetCells, {file, QString::number(firstRow)});
}

// Waits out a report's load; its first load starts after the first frame.
inline void waitForLoad(const std::function<bool()> &loading, int timeout = 15000)
{
    QTest::qWait(1);
    QTRY_VERIFY_WITH_TIMEOUT(!loading(), timeout);
    QCoreApplication::processEvents();
}

// The chip of `row` that reads `label`; null when it shows none.
inline reports::FilterButtonWidget *chipIn(const reports::ReportFilterRow *row, const QString &label)
{
    for (reports::FilterButtonWidget *button : row->chips())
        if (button->text() == label)
            return button;
    return nullptr;
}

// The month holding `day`, chosen in the month and year drop-downs.
inline void chooseMonth(const reports::ReportHolders &provider, const QDate &day)
{
    provider.filter.setSelectedMonth(reports::ReportFilter::monthNames().at(day.month() - 1));
    provider.filter.setSelectedYear(day.year());
}

// The rows of an export test: once as a PDF, once as a spreadsheet.
inline void addExportFormats()
{
    QTest::addColumn<bool>("excel");
    QTest::newRow("PDF") << false;
    QTest::newRow("spreadsheet") << true;
}

// The period chip of a report screen's filter bar that reads `label`.
template<typename Screen>
reports::FilterButtonWidget *chip(const Screen *screen, const QString &label)
{
    return chipIn(screen->filterBar()->chipRow(), label);
}

// The "data" list of the stand-in's unpaged query behind an export path;
// an empty list when the reply holds none.
inline json unpagedRows(quint16 port, const QString &exportPath)
{
    const json body = fetchJson(port, QStringLiteral("/api/SalesReportsWithoutPagination") + exportPath);
    const json data = body.is_object() ? body.value("data", json()) : json();
    return data.is_array() ? data : json::array();
}

// How many rows that query holds; -1 when its reply holds no list.
inline int serverCount(quint16 port, const QString &exportPath)
{
    const json body = fetchJson(port, QStringLiteral("/api/SalesReportsWithoutPagination") + exportPath);
    const json data = body.is_object() ? body.value("data", json()) : json();
    return data.is_array() ? int(data.size()) : -1;
}

// What a test needs of one report screen, free of its row type.
struct ScreenReport {
    reports::ReportScreenFrame *screen = nullptr;
    std::function<int()> rows;
    std::function<int()> shownRows;
    std::function<bool()> loading;
    std::function<QString()> exportUrl;
};

// The report of `screen` as `holder` (a report state or the search) holds
// it, with its export path when `exported`.
template<typename Screen, typename Holder>
ScreenReport screenReport(Screen *screen, const Holder &holder, bool exported = false)
{
    ScreenReport report;
    report.screen = screen;
    report.rows = [&holder] { return int(holder.state().rows.size()); };
    report.shownRows = [screen] { return screen->table()->shownRowCount(); };
    report.loading = [&holder] { return holder.state().isLoading; };
    if constexpr (requires { holder.exportSource(); }) {
        if (exported)
            report.exportUrl = [&holder] { return holder.exportSource().path; };
    }
    return report;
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
    testsupport::serverClient().setSettings(settings);
}

// The hub made afresh as the only screen, then the tile of `id` tapped:
// the screen on top afterwards (the hub itself when the tap was refused);
// null when the hub shows no tile of `id` or the screen is no `Screen`.
template<typename Screen = QWidget>
Screen *openFromHub(nav::Id id)
{
    auto *hub = qobject_cast<reports::ReportsScreen *>(nav::registry().call<nav::Id::Reports>());
    if (!hub)
        return nullptr;
    navigatorKey().pushAndRemoveAll(hub);
    QCoreApplication::processEvents();
    for (reports::ReportTile *shown : hub->shownTiles()) {
        if (shown->entry().screen == id) {
            QTest::mouseClick(shown, Qt::LeftButton);
            return qobject_cast<Screen *>(navigatorKey().current());
        }
    }
    return nullptr;
}

// The report of `id` opened from the hub, as `reportOf` reads the screen,
// its first load waited out; no screen when the hub opened none.
template<typename Screen, typename ReportOf>
auto openReport(nav::Id id, ReportOf reportOf)
{
    auto report = reportOf(openFromHub<Screen>(id), reportprovidertest::registeredHolders());
    if (report.screen)
        waitForLoad(report.loading);
    return report;
}

class StandInReports {
public:
    QTemporaryDir home;
    QWidget window;
    QStackedWidget *host = nullptr;
    std::unique_ptr<BackendStub> stub;
    quint16 port = 0;
    ApiSettings settings;
    // The last day of the stand-in's year of history: today when it started.
    QDate seedDay;

    // The calendar year that holds most of that history, so that a year's
    // report has rows whatever the day the test runs.
    int yearWithHistory() const { return seedDay.dayOfYear() > 182 ? seedDay.year() : seedDay.year() - 1; }

    QString documents() const { return home.filePath(QStringLiteral("Documents")); }

    // From initTestCase; a failed step fails it.
    void start()
    {
        QVERIFY(home.isValid());
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
        reportprovidertest::startProgram(home);
        if (QTest::currentTestFailed())
            return;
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
        standin::loadSeed(seed);
        if (QTest::currentTestFailed())
            return;
        // The stand-in's history ends on the day the program takes as today.
        seedDay = appclock::today();
        seed["report_history"] = {{"today", seedDay.toString(Qt::ISODate).toStdString()}};
        standin::start(stub, port, {.seed = &seed});
        if (QTest::currentTestFailed())
            return;
        settings = standin::settingsFor(port);
        testsupport::serverClient().setSettings(settings);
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
        testsupport::serverClient().setSettings(settings);
        for (QDialog *dialog : window.findChildren<QDialog *>())
            delete dialog;
        navigatorKey().pushAndRemoveAll(new QWidget);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.resize(1280, 800);
        CustomToast::closeAll();
    }
};

// A test of report screens against the stand-in, with the set-up and
// tear-down each such test shares. One that does more at a step declares
// that slot again (Qt Test calls the most derived one) and calls m_reports.
class StandInReportsTest : public QObject {
    Q_OBJECT

protected:
    StandInReports m_reports;

    reports::ReportHolders provider() const { return reportprovidertest::registeredHolders(); }
    QString documents() const { return m_reports.documents(); }

    // Protected: a test may call one itself, between rounds of one function.
protected slots:
    void initTestCase() { m_reports.start(); }
    void init() { m_reports.beforeEach(); }
    void cleanup() { m_reports.afterEach(); }
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
};

}   // namespace reporttest
