// The reports hub: which tiles a shop gets, the viewing right a tap asks
// for (the payout report only for the administrator login), and what a tap
// readies in the shared report state before the report's screen opens
// through the registry. A refusal changes nothing.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/view/hub/report_hub_entries.h"
#include "admin_module/reports_module/view/hub/reports_screen.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "report_provider_fakes.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/program_looks.h"
#include "support/screenshot.h"

#include <QCoro/QCoroTask>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace reports;
using reportprovidertest::FakeReportRepository;
using reportprovidertest::FixedRules;
using reportprovidertest::kToday;
using reportprovidertest::newestToast;
using settings::ReportPermission;

namespace {

// A stand-in for a report screen: named after its id, so the test sees
// which one the registry built.
template<nav::Id id>
void offerOne(const QList<nav::Id> &leftOut)
{
    // A left-out screen is simply not registered, so the registry cannot build it; that is how a
    // row in tilesOfTheShop_data() makes a tile go.
    if (leftOut.contains(id))
        return;
    // The id is a template argument, so the builder needs no capture. Every call makes a new
    // widget without a parent, and its object name is what topScreen() compares.
    nav::registry().provide<id>([] {
        auto *screen = new QWidget;
        screen->setObjectName(nav::idName(id));
        return screen;
    });
}

// Folds over the ids in the order given, calling offerOne() once for each; the same leftOut list
// goes to every call.
template<nav::Id... ids>
void offerAll(const QList<nav::Id> &leftOut)
{
    (offerOne<ids>(leftOut), ...);
}

// Every report screen the hub opens, except those left out.
void offerReportScreens(const QList<nav::Id> &leftOut = {})
{
    using nav::Id;
    // Cleared first, because init() has already offered every screen: without this a test that
    // calls again with a leftOut list would still find the old registration.
    nav::registry().clear();
    offerAll<Id::TotalSalesReport, Id::SalesByItemReport, Id::SalesByVariantReport, Id::SalesByCategoryReport,
             Id::SalesByTopSellingReport, Id::SalesByPosUserReport, Id::SalesByIngredientsReport,
             Id::WeightedAverageTransactionReport, Id::SalesBySessionReport, Id::ComparisonReport,
             Id::ComparisonProductReport, Id::CustomerListReport, Id::CustomerListByRevenueReport,
             Id::DailyClosingReport, Id::PosEndDayReport, Id::TodaySalesReport, Id::ExpenseTransReport,
             Id::RefundDetailsReport, Id::VoidOrderReport, Id::DiscountOrderReport, Id::RazorpayPayoutReport,
             Id::TaxSummaryReport, Id::FiscalReport, Id::TableReservationReport>(leftOut);
}

// Turns the screen names of a data row into ids. A name that matches no id is dropped without a
// word, so a misspelt one leaves every screen offered and shows up only as a wrong tile count.
QList<nav::Id> idsNamed(const QStringList &names)
{
    QList<nav::Id> ids;
    for (nav::Id id : nav::allIds())
        if (names.contains(nav::idName(id)))
            ids.append(id);
    return ids;
}

// Turns permission keys into permissions, in the order of allReportPermissions(). The word "all"
// anywhere in the list selects every one of them; an unknown key selects nothing.
QList<ReportPermission> permissionsNamed(const QStringList &keys)
{
    QList<ReportPermission> named;
    for (ReportPermission permission : settings::allReportPermissions())
        if (keys.contains(QStringLiteral("all")) || keys.contains(settings::permissionKey(permission)))
            named.append(permission);
    return named;
}

}   // namespace

class TestReportsHub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Waits for the flush while m_dir still exists: the directory was handed to the preferences at
    // the start and is removed along with the test object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void tilesOfTheShop_data();
    void tilesOfTheShop();
    void everyTitleIsTranslated();
    void viewingRightByLogin_data();
    void viewingRightByLogin();
    void refusalLeavesTheStateAlone();
    void tapReadiesItsReport_data();
    void tapReadiesItsReport();
    void tapAfterTheScreenWentOpensNothing();
    void layoutByWidth_data();
    void layoutByWidth();
    void screenshots();

private:
    // "admin", "owner" (neither an administrator nor a staff login), "staff"
    // (with the given viewing rights), "staff without rules".
    void logIn(const QString &login, const QList<ReportPermission> &viewable = {});
    void openHub();
    ReportTile *tileTitled(const QString &title) const;
    QStringList shownTitles() const;
    QString topScreen() const;

    // Declared first and so destroyed last, after the members that may still use files in it.
    QTemporaryDir m_dir;
    QWidget m_window;
    QStackedWidget *m_host = nullptr;
    ApiClient m_client{ApiSettings()};
    localdb::LocalStore m_store;
    // Not owned: points at the rules object registered in initTestCase(), which logIn() refills
    // for each login.
    FixedRules *m_rules = nullptr;
    // Counts up through the whole run and is never reset, so no two logins share a user id.
    int m_user = 0;
    // Must outlive m_provider, which is built on it; the order of these two members and the resets
    // in cleanup() both keep to that.
    std::unique_ptr<FakeReportRepository> m_repository;
    std::unique_ptr<reportprovidertest::OwnedReports> m_provider;
    // The hub last opened by openHub(), handed to the navigator on opening. It is null between
    // tests, so the helpers that read its tiles need openHub() first.
    ReportsScreen *m_hub = nullptr;
};

void TestReportsHub::initTestCase()
{
    QVERIFY(m_dir.isValid());
    reportprovidertest::startPrefsAndTexts(m_dir);
    // A failed check inside the helper returns only from the helper, so the failure has to be
    // asked for here before going on with half-made preferences and texts.
    if (QTest::currentTestFailed())
        return;
    // Registered once for all tests; later logins change the rules inside this object and do not
    // register another.
    m_rules = &reportprovidertest::registerFixedRules(m_client, m_store);

    auto *column = new QVBoxLayout(&m_window);
    column->setContentsMargins(0, 0, 0, 0);
    m_host = new QStackedWidget(&m_window);
    column->addWidget(m_host);
    // Pages pushed through the navigator land in this stack, which fills the window without
    // margins, so the hub is as wide as the window that layoutByWidth() resizes.
    navigatorKey().attach(m_host);
    m_window.resize(1280, 800);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestReportsHub::init()
{
    // Offered anew for each row, since an earlier one may have left screens out.
    offerReportScreens();
    // The currency that brings the payout tile; tilesOfTheShop() stores others, so it is put back
    // here.
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs.")));
    logIn(QStringLiteral("admin"));
    m_repository = std::make_unique<FakeReportRepository>(m_client);
    // One reservation, so that fetching that report loads a single row, the count
    // tapReadiesItsReport() checks before its tap.
    m_repository->reservationRows = {TableReservationModel{}};
    // The clock is fixed at kToday, which keeps periods counted from today the same on whatever
    // day the tests run.
    m_provider = std::make_unique<reportprovidertest::OwnedReports>(*m_repository, [] { return kToday; });
    CustomToast::closeAll();
}

void TestReportsHub::cleanup()
{
    // Replaces the hub with an empty page, so that no screen built on the report state is left
    // when that state goes.
    navigatorKey().pushAndRemoveAll(new QWidget);
    // Carries out pending deleteLater() calls at once. Without it the old hub could outlive the
    // provider it refers to, which is reset two lines below. The order is hub, provider,
    // repository.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_hub = nullptr;
    m_provider.reset();
    m_repository.reset();
    m_window.resize(1280, 800);
    CustomToast::closeAll();
}

void TestReportsHub::logIn(const QString &login, const QList<ReportPermission> &viewable)
{
    const bool admin = login == QLatin1String("admin");
    // Matches both "staff" and "staff without rules". For "owner" both flags end up false, which
    // is the login that is neither administrator nor staff.
    const bool staff = login.startsWith(QLatin1String("staff"));
    QCoro::waitFor(AppPref::setIsAdminLogin(admin));
    QCoro::waitFor(AppPref::setIsUserLogin(staff));
    // A user of their own each time: the service keeps a user's rules.
    QCoro::waitFor(AppPref::setUserId(QString::number(++m_user)));
    // Starts from no stored rules. Only "staff" gets a snapshot below, so "staff without rules"
    // stays at this empty state.
    m_rules->rules.reset();
    if (login == QLatin1String("staff")) {
        settings::UserPermissionSnapshot snapshot;
        // Every permission gets an explicit entry, the refused ones too. The first flag is true
        // just for those in viewable and the second is true throughout, so two staff logins differ
        // only in what they may view.
        for (ReportPermission permission : settings::allReportPermissions())
            snapshot.setReportAccess(settings::permissionKey(permission), {viewable.contains(permission), true});
        m_rules->rules = snapshot;
    }
}

// Opens a new hub on the current login, currency and registry, so these have to be set beforehand.
// May be called again within a test; the new hub replaces the earlier one.
void TestReportsHub::openHub()
{
    m_hub = new ReportsScreen(*m_provider);
    navigatorKey().pushAndRemoveAll(m_hub);
    // Deletes the replaced page now rather than at some later turn of the event loop, so only one
    // hub is alive while the test looks for children and tiles.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    // Lets the event loop run once more, so that posted layout work is done before positions are
    // read or tiles clicked.
    QTest::qWait(1);
}

// Looks a tile up by its entry's title, which is mostly a text key such as "total_sales" and not
// the translated text on screen. Returns null when the hub shows no such tile; tests that expect
// one use the result directly.
ReportTile *TestReportsHub::tileTitled(const QString &title) const
{
    for (ReportTile *tile : m_hub->shownTiles())
        if (tile->entry().title == title)
            return tile;
    return nullptr;
}

QStringList TestReportsHub::shownTitles() const
{
    QStringList titles;
    for (ReportTile *tile : m_hub->shownTiles())
        titles.append(tile->entry().title);
    return titles;
}

// "hub" only when the very hub opened by openHub() is on top, so another ReportsScreen would not
// pass for it. Otherwise gives the object name set by offerOne(), or an empty string when there is
// no page.
QString TestReportsHub::topScreen() const
{
    QWidget *top = navigatorKey().current();
    return top == m_hub ? QStringLiteral("hub") : (top ? top->objectName() : QString());
}

// headers are compared with the labels as shown, while orders holds entry titles, that is, keys.
// leftOut names screens, not tiles, and tiles is the total over all sections.
void TestReportsHub::tilesOfTheShop_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<int>("tiles");

    const QStringList every{"Sales",  "Comparisons", "Customers",     "Operations",
                            "Orders", "Tax Summary", "Fiscal Report", "Reservations"};
    const QStringList fourOrders{"refund_details", "void_order_report", "discount_order_report", "payout_report"};
    const QStringList threeOrders{"refund_details", "void_order_report", "discount_order_report"};
    // 24 screens are offered and the comparison screen has three tiles, for week, month and year:
    // 23 + 3 = 26. Without the payout tile the rows below come to 25.
    QTest::newRow("rupee shop: the payout tile too") << "Rs." << QStringList{} << every << fourOrders << 26;
    QTest::newRow("\"Rs\" is not the rupee text") << "Rs" << QStringList{} << every << threeOrders << 25;
    QTest::newRow("nor is the rupee sign") << "₹" << QStringList{} << every << threeOrders << 25;
    QTest::newRow("no currency stored") << "" << QStringList{} << every << threeOrders << 25;
    QTest::newRow("a screen not built: its tile goes")
        << "Rs." << QStringList{"VoidOrderReport"} << every
        << QStringList{"refund_details", "discount_order_report", "payout_report"} << 25;
    // One screen behind three tiles: all three go with it.
    QTest::newRow("comparison screen not built")
        << "Rs." << QStringList{"ComparisonReport"} << every << fourOrders << 23;
    // Both customer tiles go, 26 - 2 = 24, and their header with them. In the void order row
    // above, the Orders header stays because three other tiles remain under it.
    QTest::newRow("a section without tiles: no header")
        << "Rs." << QStringList{"CustomerListReport", "CustomerListByRevenueReport"}
        << QStringList{"Sales", "Comparisons", "Operations", "Orders", "Tax Summary", "Fiscal Report", "Reservations"}
        << fourOrders << 24;
}

void TestReportsHub::tilesOfTheShop()
{
    QFETCH(QString, currency);
    QFETCH(QStringList, leftOut);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, orders);
    QFETCH(int, tiles);
    // Registry and currency are both in place before the hub is built, so its first look already
    // shows the shop of this row.
    offerReportScreens(idsNamed(leftOut));
    QCoro::waitFor(AppPref::setShopCurrency(currency));
    openHub();

    QStringList shownHeaders;
    for (QLabel *header : m_hub->shownHeaders())
        shownHeaders.append(header->text());
    QCOMPARE(shownHeaders, headers);
    QStringList shownOrders;
    // Picks the tiles by their section key, so the check holds whatever the header's text is in
    // the language in use.
    for (ReportTile *tile : m_hub->shownTiles())
        if (tile->entry().section == QLatin1String("orders"))
            shownOrders.append(tile->entry().title);
    QCOMPARE(shownOrders, orders);
    QCOMPARE(m_hub->shownTiles().size(), tiles);
    const QStringList titles = shownTitles();
    // Positions are checked only with every screen offered, since a missing one may shift those
    // after it. Nine tiles, 0 to 8, come before the comparisons, hence mid(9, 4) for tiles 9 to
    // 12.
    if (leftOut.isEmpty()) {
        QCOMPARE(titles.first(), QStringLiteral("total_sales"));
        QCOMPARE(titles.mid(9, 4), (QStringList{"comparison_by_week", "comparison_by_month", "comparison_by_year",
                                                "comparison_by_product"}));
        QCOMPARE(titles.last(), QStringLiteral("table_reservation"));
    }
}

void TestReportsHub::everyTitleIsTranslated()
{
    openHub();
    for (ReportTile *tile : m_hub->shownTiles()) {
        const ReportHubEntry &entry = tile->entry();
        // A tile's icon is given as an asset name; resolving it and looking for the file catches a
        // misspelt or absent picture that would otherwise only show as a blank.
        QVERIFY2(QFileInfo::exists(assets::resolve(entry.icon)), qPrintable(entry.icon));
        // Entries with fixed texts show their title as it stands and have no key to look up, so
        // for them the name must equal the title, where for the others it must differ.
        if (entry.fixedTexts) {
            QCOMPARE(tile->accessibleName(), entry.title);
            continue;
        }
        QVERIFY2(tile->accessibleName() != entry.title, qPrintable(entry.title));
        QVERIFY2(l10n::tr(entry.section) != entry.section, qPrintable(entry.section));
    }
    // Makes sure the fixed-text case is met at least once and has the expected wording.
    QCOMPARE(tileTitled(QStringLiteral("Fiscal Report"))->accessibleName(), QStringLiteral("Fiscal Report"));
}

void TestReportsHub::viewingRightByLogin_data()
{
    QTest::addColumn<QString>("login");
    // The staff user's viewing rights by key; "all": every report's.
    QTest::addColumn<QStringList>("viewable");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<bool>("opens");

    const QStringList none;
    QTest::newRow("administrator") << "admin" << none << "total_sales" << true;
    QTest::newRow("not a staff login") << "owner" << none << "total_sales" << true;
    QTest::newRow("staff with the right") << "staff" << QStringList{"total_sales"} << "total_sales" << true;
    // This user does have a right, but to another report, so the refusal shows that rights are
    // asked for one report at a time.
    QTest::newRow("staff without it") << "staff" << QStringList{"sales_by_items"} << "total_sales" << false;
    QTest::newRow("staff without stored rules") << "staff without rules" << none << "total_sales" << false;
    // Each comparison tile asks for its own right, though they share a screen.
    QTest::newRow("staff: month comparison only")
        << "staff" << QStringList{"comparison_by_month"} << "comparison_by_week" << false;
    // The key of the right and the title of the tile differ here: the right is "fiscal_report",
    // while the tile goes by "Fiscal Report".
    QTest::newRow("staff: fiscal right") << "staff" << QStringList{"fiscal_report"} << "Fiscal Report" << true;
    // The payout report has no staff right: only the administrator opens it.
    QTest::newRow("payout: administrator") << "admin" << none << "payout_report" << true;
    // The payout check turns away staff logins, not everyone but the administrator: a login that
    // is neither gets in as well.
    QTest::newRow("payout: not a staff login") << "owner" << none << "payout_report" << true;
    QTest::newRow("payout: staff with every right") << "staff" << QStringList{"all"} << "payout_report" << false;
    QTest::newRow("payout: staff without rules") << "staff without rules" << none << "payout_report" << false;
}

void TestReportsHub::viewingRightByLogin()
{
    QFETCH(QString, login);
    QFETCH(QStringList, viewable);
    QFETCH(QString, tile);
    QFETCH(bool, opens);
    logIn(login, permissionsNamed(viewable));
    // Checked on every row, whichever tile it taps, so each kind of login is tried against the
    // payout rule directly as well as through a tap.
    QCOMPARE(mayUsePayoutReport(), login == QLatin1String("admin") || login == QLatin1String("owner"));
    openHub();

    ReportTile *tapped = tileTitled(tile);
    QVERIFY(tapped);
    QTest::mouseClick(tapped, Qt::LeftButton);
    if (opens) {
        QCOMPARE(topScreen(), nav::idName(tapped->entry().screen));
        QVERIFY(CustomToast::shown().isEmpty());
        // Its back action comes back to the hub.
        QVERIFY(navigatorKey().pop());
        // The pop must uncover the same hub instance, not a new one, because topScreen() compares
        // pointers.
        QCOMPARE(topScreen(), QStringLiteral("hub"));
    } else {
        QCOMPARE(topScreen(), QStringLiteral("hub"));
        QCOMPARE(newestToast(), QStringLiteral("You do not have access"));
        QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    }
}

void TestReportsHub::refusalLeavesTheStateAlone()
{
    // Loads rows into two reports that a permitted tap would empty, so that a refusal with side
    // effects would be seen below.
    QCoro::waitFor(m_provider->reports.totalSales.fetch());
    QCoro::waitFor(m_provider->reports.razorpayPayout.fetch());
    m_provider->filter.setReportPeriod(QStringLiteral("Custom"));
    // "Year" because the week comparison tile would set "Week"; starting from "Week" would hide
    // that change.
    m_provider->filter.setComparisonType(QStringLiteral("Year"));
    logIn(QStringLiteral("staff"), {ReportPermission::salesByItems});
    openHub();
    // Counted after the two fetches above, so only calls made by the refused taps can raise it.
    const int callsBefore = int(m_repository->calls.size());

    // Each tile would leave another trace if let through: total sales and payout empty their rows
    // and set the period to "Today", the week comparison sets the comparison type, and today's
    // sales starts a fetch.
    for (const char *title : {"total_sales", "payout_report", "comparison_by_week", "today_sales_based_on_end_day"}) {
        // Cleared before each tap, so the message read afterwards belongs to this tile and not to
        // the one before.
        CustomToast::closeAll();
        tileTitled(QString::fromLatin1(title))->click();
        QCOMPARE(newestToast(), QStringLiteral("You do not have access"));
    }
    QCOMPARE(topScreen(), QStringLiteral("hub"));
    QCOMPARE(m_provider->reports.totalSales.state().rows.size(), 1);
    QCOMPARE(m_provider->reports.razorpayPayout.state().rows.size(), 1);
    QCOMPARE(m_provider->filter.reportPeriod(), QStringLiteral("Custom"));
    QCOMPARE(m_provider->filter.comparisonType(), QStringLiteral("Year"));
    QCOMPARE(int(m_repository->calls.size()), callsBefore);
}

// Each row gives the shared state expected after one tap. The test sets the period to "Custom"
// beforehand, so "Custom" in a row means the value is the same as before the tap. datesKept covers
// both the start and the end date.
void TestReportsHub::tapReadiesItsReport_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("comparison");
    // The report whose loaded rows the tap empties; empty: none.
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QStringList>("fetched");
    QTest::addColumn<bool>("datesKept");
    QTest::addColumn<bool>("posUserKept");

    const QStringList none;
    QTest::newRow("total sales") << "total_sales"
                                 << "TotalSalesReport"
                                 << "Today"
                                 << "Week"
                                 << "totalSales" << none << true << true;
    // Differs from the total sales row in the last column: the cashier chosen earlier is dropped,
    // while the stored dates stay.
    QTest::newRow("sales by POS user: user cleared") << "sales_by_pos_users"
                                                     << "SalesByPosUserReport"
                                                     << "Today"
                                                     << "Week"
                                                     << "salesByPosUser" << none << true << false;
    QTest::newRow("week comparison") << "comparison_by_week"
                                     << "ComparisonReport"
                                     << "Custom"
                                     << "Week"
                                     << "" << none << true << true;
    // The three comparison tiles open the same screen; the comparison type left in the filter is
    // all that tells that screen which one was tapped.
    QTest::newRow("month comparison") << "comparison_by_month"
                                      << "ComparisonReport"
                                      << "Custom"
                                      << "Month"
                                      << "" << none << true << true;
    QTest::newRow("year comparison") << "comparison_by_year"
                                     << "ComparisonReport"
                                     << "Custom"
                                     << "Year"
                                     << "" << none << true << true;
    QTest::newRow("product comparison") << "comparison_by_product"
                                        << "ComparisonProductReport"
                                        << "Today"
                                        << "Week"
                                        << "" << none << true << true;
    QTest::newRow("customer list: nothing readied") << "customer_list"
                                                    << "CustomerListReport"
                                                    << "Custom"
                                                    << "Week"
                                                    << "" << none << true << true;
    // The only row with this period; the dates of the earlier report stay stored beside it.
    QTest::newRow("daily closing: day wise") << "daily_closing_report"
                                             << "DailyClosingReport"
                                             << "Day Wise"
                                             << "Week"
                                             << "" << none << true << true;
    // The one row that loses the dates. The period still reads "Custom", so the screen opens on a
    // custom period with no range chosen yet.
    QTest::newRow("POS end of day: dates and user cleared") << "pos_end_day"
                                                            << "PosEndDayReport"
                                                            << "Custom"
                                                            << "Week"
                                                            << "posEndDay" << none << false << false;
    // The fetch starts with the tap itself and the period is left as it was, unlike the expenses
    // row below, which also goes to "Today".
    QTest::newRow("today's sales: loading started") << "today_sales_based_on_end_day"
                                                    << "TodaySalesReport"
                                                    << "Custom"
                                                    << "Week"
                                                    << "" << QStringList{"fetchTodaySalesReport"} << true << true;
    QTest::newRow("expenses: today's loading started") << "expense_transaction_report"
                                                       << "ExpenseTransReport"
                                                       << "Today"
                                                       << "Week"
                                                       << "" << QStringList{"fetchExpenseTransReport"} << true << true;
    QTest::newRow("void orders") << "void_order_report"
                                 << "VoidOrderReport"
                                 << "Today"
                                 << "Week"
                                 << "voidOrders" << none << true << true;
    QTest::newRow("payout (administrator)") << "payout_report"
                                            << "RazorpayPayoutReport"
                                            << "Today"
                                            << "Week"
                                            << "razorpayPayout" << none << true << true;
    QTest::newRow("tax summary") << "tax_summary"
                                 << "TaxSummaryReport"
                                 << "Today"
                                 << "Week"
                                 << "taxSummary" << none << true << true;
    QTest::newRow("fiscal: nothing readied") << "Fiscal Report"
                                             << "FiscalReport"
                                             << "Custom"
                                             << "Week"
                                             << "" << none << true << true;
    // Empties its rows but leaves the period alone, where the other rows that empty a report and
    // keep the dates set "Today".
    QTest::newRow("reservations") << "table_reservation"
                                  << "TableReservationReport"
                                  << "Custom"
                                  << "Week"
                                  << "reservations" << none << true << true;
}

void TestReportsHub::tapReadiesItsReport()
{
    QFETCH(QString, tile);
    QFETCH(QString, screen);
    QFETCH(QString, period);
    QFETCH(QString, comparison);
    QFETCH(QString, emptied);
    QFETCH(QStringList, fetched);
    QFETCH(bool, datesKept);
    QFETCH(bool, posUserKept);

    // What an earlier report left: a custom range, a user, loaded rows.
    const ReportHolders &provider = *m_provider;
    // Keyed by the names used in the emptied column. Each function reads the state when called, so
    // the same table serves before and after the tap.
    const QHash<QString, std::function<qsizetype()>> rowsOf{
        {"totalSales", [&] { return provider.reports.totalSales.state().rows.size(); }},
        {"salesByPosUser", [&] { return provider.reports.salesByPosUser.state().rows.size(); }},
        {"posEndDay", [&] { return provider.reports.posEndDay.state().rows.size(); }},
        {"voidOrders", [&] { return provider.reports.voidOrders.state().rows.size(); }},
        {"razorpayPayout", [&] { return provider.reports.razorpayPayout.state().rows.size(); }},
        {"taxSummary", [&] { return provider.reports.taxSummary.state().rows.size(); }},
        {"reservations", [&] { return provider.reports.reservations.state().rows.size(); }},
    };
    QCoro::waitFor(provider.reports.totalSales.fetch());
    QCoro::waitFor(provider.reports.salesByPosUser.fetch());
    QCoro::waitFor(provider.reports.posEndDay.fetch());
    QCoro::waitFor(provider.reports.voidOrders.fetch());
    QCoro::waitFor(provider.reports.razorpayPayout.fetch());
    QCoro::waitFor(provider.reports.taxSummary.fetch());
    // Reservations are fetched through their paged holder; the six reports above are fetched
    // directly.
    QCoro::waitFor(provider.reports.reservations.paged().fetch());
    // All seven must hold a row first, or a count of zero after the tap would prove nothing.
    for (const auto &count : rowsOf)
        QCOMPARE(count(), 1);
    provider.filter.prepareFilterChange(QStringLiteral("Custom"));
    // A range and a cashier that a new report state would not have, so that kept and cleared can
    // be told apart after the tap.
    provider.filter.setStartDate(QDate(2026, 2, 1));
    provider.filter.setEndDate(QDate(2026, 2, 20));
    provider.filter.setSelectedPosUser(QStringLiteral("cashier1"));
    // Leaves out the seven loads above: only what the tap itself asks of the repository is
    // compared at the end.
    const int callsBefore = int(m_repository->calls.size());
    openHub();

    tileTitled(tile)->click();

    QCOMPARE(topScreen(), screen);
    QCOMPARE(provider.filter.reportPeriod(), period);
    QCOMPARE(provider.filter.comparisonType(), comparison);
    // Exactly the named report may be empty. For "total_sales" that is totalSales at 0 and the
    // other six at 1; with an empty name no key matches, so all seven must still hold their row.
    for (auto it = rowsOf.begin(); it != rowsOf.end(); ++it)
        QVERIFY2(it.value()() == (it.key() == emptied ? 0 : 1), qPrintable(it.key()));
    // A chip is what replaces the dates: "Today" alone keeps them stored.
    QCOMPARE(provider.filter.startDate().has_value(), datesKept);
    // Both ends are checked, since a range with only one of them cleared would be neither kept nor
    // reset.
    QCOMPARE(provider.filter.endDate().has_value(), datesKept);
    QCOMPARE(provider.filter.selectedPosUser().has_value(), posUserKept);
    QStringList started;
    // A recorded call starts with the method's name, followed by a space and its details;
    // section(' ', 0, 0) keeps the name alone, so the details do not matter here.
    for (const QString &call : m_repository->calls.mid(callsBefore))
        started.append(call.section(QLatin1Char(' '), 0, 0));
    // Compares the whole list, so an unexpected extra call fails as well as a missing one.
    QCOMPARE(started, fetched);
}

void TestReportsHub::tapAfterTheScreenWentOpensNothing()
{
    openHub();
    // Taken while the screen is still offered; the tile stays on the hub after the registry
    // changes, which is the situation under test.
    ReportTile *tile = tileTitled(QStringLiteral("total_sales"));
    QCoro::waitFor(m_provider->reports.totalSales.fetch());
    offerReportScreens({nav::Id::TotalSalesReport});
    // Calls the handler directly with the old entry, as a tap on the outdated tile would.
    m_hub->handleReportTap(tile->entry());
    QCOMPARE(topScreen(), QStringLiteral("hub"));
    // The row survives, so the handler found the screen gone before it readied anything; a normal
    // tap on this tile would have emptied the report.
    QCOMPARE(m_provider->reports.totalSales.state().rows.size(), 1);
    // The next look drops the tile.
    emit m_provider->filter.changed();
    // The filter's change signal makes the hub read the registry again. The tile pointer from
    // above is not used past that signal.
    QVERIFY(!tileTitled(QStringLiteral("total_sales")));
}

void TestReportsHub::layoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("phone");
    // The two middle rows sit on either side of the limit: 599 is the last phone width and 600 the
    // first wide one.
    QTest::newRow("phone") << 400 << true;
    QTest::newRow("599: still a phone") << 599 << true;
    QTest::newRow("600: the wide layout") << 600 << false;
    QTest::newRow("desktop") << 1280 << false;
}

void TestReportsHub::layoutByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, phone);
    m_window.resize(width, 800);
    openHub();
    // Retried, because the resize may reach the hub only after some turns of the event loop; the
    // checks below rely on the layout having settled.
    QTRY_COMPARE(m_hub->isPhoneLayout(), phone);
    // Both bars exist in either layout and only one is visible, so findChild() finds each of them
    // at any width.
    QCOMPARE(m_hub->findChild<CustomMobileAppBar *>()->isVisible(), phone);
    QCOMPARE(m_hub->findChild<CustomAdminAppbar *>()->isVisible(), !phone);
    // The first row of the sales section holds as many tiles as there are columns.
    const QList<ReportTile *> tiles = m_hub->shownTiles();
    const int columns = phone ? 2 : 5;
    QCOMPARE(m_hub->columns(), columns);
    // Tiles of one row share their y and grow in x. With five columns, tiles 0 to 4 are compared
    // here and tile 5 must lie lower.
    for (int i = 1; i < columns; ++i) {
        QCOMPARE(tiles.at(i)->y(), tiles.first()->y());
        QVERIFY(tiles.at(i)->x() > tiles.at(i - 1)->x());
    }
    // Works because the first section has more tiles than a row holds, nine against five, so this
    // tile opens the second row of the same section.
    QVERIFY(tiles.at(columns)->y() > tiles.first()->y());
    // Taller windows give flatter tiles; the tile stays within the window.
    QVERIFY(tiles.first()->width() > tiles.first()->height());
    // Maps the right edge of the row's last tile into window coordinates; a row wider than the
    // window would end beyond width.
    QVERIFY(tiles.at(columns - 1)->mapTo(&m_window, QPoint(tiles.at(columns - 1)->width(), 0)).x() <= width);
    // Titles break on two lines at most.
    for (ReportTile *tile : tiles)
        QVERIFY2(tile->titleLabel()->text().count(QLatin1Char('\n')) <= 1, qPrintable(tile->entry().title));
}

// The hub as shown, wide and phone-wide, when TABLORIX_SCREENSHOT_PREFIX
// names where the pictures go.
void TestReportsHub::screenshots()
{
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX not set");
    testsupport::ProgramLooks looks;
    for (const QSize size : {QSize(1280, 800), QSize(400, 800)}) {
        m_window.resize(size);
        openHub();
        QTest::qWait(50);
        QVERIFY(testshot::shoot(&m_window, QStringLiteral("-reports-hub-%1").arg(size.width())));
        auto *scroll = m_hub->findChild<QScrollArea *>(QStringLiteral("reportsScroll"));
        // The end of the scroll range is known only once the hub is laid out, so the wait after
        // openHub() has to come before this.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QTest::qWait(20);
        QVERIFY(testshot::shoot(&m_window, QStringLiteral("-reports-hub-end-%1").arg(size.width())));
        scroll->verticalScrollBar()->setValue(0);
        // The login changes under an open hub. The right is asked for at the tap, so the tile is
        // still there to click and the picture shows the refusal toast.
        logIn(QStringLiteral("staff"), {});
        tileTitled(QStringLiteral("total_sales"))->click();
        QTest::qWait(50);
        QVERIFY(testshot::shoot(&m_window, QStringLiteral("-reports-hub-refused-%1").arg(size.width())));
        CustomToast::closeAll();
        // The next size opens its hub as administrator again, so its first two pictures are taken
        // under the same login as these.
        logIn(QStringLiteral("admin"));
    }
}

// Widgets need a full QApplication, which this main creates before the test object and its window
// member are built.
QTEST_MAIN(TestReportsHub)
#include "tst_reports_hub.moc"
