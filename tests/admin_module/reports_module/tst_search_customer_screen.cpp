// The customer order search, opened from the online-order desk, against the
// back end's stand-in on 127.0.0.1: an online-paid order found by its
// customer's mobile number and refunded through the administrator password
// as a user would (wide table and phone cards), the export held to the
// customer list's right, and the payment-status sync. A scripted repository
// shows what the stand-in cannot: the search field's rules and timing, the
// refund control per payment state, the password prompt's states, and that
// a cancelled prompt refunds nothing.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/view/screens/search_customer_report_screen.h"
#include "admin_module/reports_module/view/widgets/admin_password_dialog.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/get_data_button_widget.h"
#include "admin_module/reports_module/view/widgets/online_refund_button.h"
#include "admin_module/reports_module/view/widgets/refund_dialog.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/utils/app_clock.h"
#include "online_order_module/view/widgets/desk_services.h"
#include "online_order_module/view/widgets/order_tab_widget.h"
#include "online_order_module/view/widgets/order_tabs_section.h"
#include "report_provider_fakes.h"
#include "report_screen_fixture.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/custom_pagination.h"
#include "shared/controls/custom_search_field.h"
#include "shared/sync_dialogs/sync_orders_dialog.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace reports;
using reporttest::newestToast;

namespace {

using json = nlohmann::ordered_json;
using reportprovidertest::Answer;
using reportprovidertest::FakeReportRepository;
using reportprovidertest::Gate;

// Column indexes of the wide table, counted from 0. The status is read from column 5, the amount
// stands in column 6, the refund control in column 7, and the details button in kActions + 1,
// which is column 8. A column added or moved in the table needs these changed too; the phone cards
// are searched by object name instead.
constexpr int kActions = 7;
constexpr int kGatewayStatus = 5;

// The spreadsheet's sheet name, then every row's cells joined by "|".
const char kReadSheet[] = R"(
import sys
try:
    import openpyxl
except ImportError:
    sys.exit(3)
sheet = openpyxl.load_workbook(sys.argv[1]).active
print(sheet.title)
for row in sheet.iter_rows(values_only=True):
    print("|".join("" if v is None else str(v) for v in row))
)";

// Builds a row for the scripted repository. Name, mobile number and currency are the same in each
// row, so the tests tell rows apart by id. The amount is a plain number here and is shown as "$
// 250.00" for the default of 250.
CustomerOrderModel order(const char *id, const char *payment, const char *status, double amount = 250)
{
    CustomerOrderModel row;
    row.orderId = QString::fromLatin1(id);
    row.name = QStringLiteral("Ada");
    row.mobileNo = QStringLiteral("5550101");
    row.paymentMethod = QString::fromLatin1(payment);
    row.razorpayStatus = QString::fromLatin1(status);
    row.totalAmount = amount;
    row.symbol = QStringLiteral("$");
    return row;
}

// One online order the stand-in can refund, and the period that holds it.
struct Candidate {
    // Either "This Week" or "Month Wise", the two values refundableOrder() hands out.
    // choosePeriod() compares against these texts, so a new period has to be added in both places.
    QString period;
    CustomerOrderModel row;
};

// Once the pager and the tables have settled.
void shoot(QWidget *widget, const QString &name)
{
    // Leaves before the wait, so a run that takes no screenshots does not spend 50 ms on each
    // call.
    if (!testshot::wanted())
        return;
    QTest::qWait(50);
    reporttest::shoot(widget, name);
}

}   // namespace

class TestSearchCustomerScreen : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, once per data row, also when a check failed and
    // the function returned early. State that a test changes is therefore put back here and not at
    // the test's own end.
    void cleanup();

    void paymentSyncShowsUpdatedOrders();
    void refundThroughTheAdminPassword_data();
    void refundThroughTheAdminPassword();
    void exportNeedsTheCustomerListRight_data();
    void exportNeedsTheCustomerListRight();
    void emptySearchExportsNothing_data();
    void emptySearchExportsNothing();
    void searchFieldRules();
    void fullPagesOfferTheNextOne();
    void refundControlPerPayment_data();
    void refundControlPerPayment();
    void passwordPromptStates();
    void cancelledPromptsRefundNothing();

private:
    SearchCustomerReport *openFromDesk();
    // The desk's search opened on the period of a refundable order and its
    // mobile number searched; null when the stand-in has no such order.
    SearchCustomerReport *searchRefundableOrder(std::optional<Candidate> *found);
    SearchCustomerReport *openScripted(const ReportHolders &scripted);
    std::optional<Candidate> refundableOrder() const;
    QString adminPassword() const;
    // The gateway status the stand-in holds for an order of this week or month.
    QString standInStatus(const QString &orderId) const;
    // Finds a filter chip by the text it shows, so the argument is a translation key such as
    // "this_week" and not the text itself.
    FilterButtonWidget *chip(const SearchCustomerReport *screen, const char *key) const
    {
        return reporttest::chip(screen, l10n::tr(key));
    }
    void choosePeriod(SearchCustomerReport *screen, const QString &period);
    void waitForSearch(const ReportHolders &holder) const;
    OnlineRefundButton *refundControl(SearchCustomerReport *screen, const QString &orderId) const;
    QString shownStatus(SearchCustomerReport *screen, const QString &orderId) const;

    // The client that the scripted repositories are constructed with. It has default settings and
    // is not the one behind provider().
    ApiClient m_scriptClient{ApiSettings()};
};

void TestSearchCustomerScreen::cleanup()
{
    // exportNeedsTheCustomerListRight() switches to a staff login. Without these two lines the
    // tests after it would run without the administrator's rights.
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setIsUserLogin(false));
    // A failed check can leave a dialog open. It would still be there for the next test, whose
    // openDialog() lookups expect to find their own dialog or none.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(top))
            delete top;
    m_reports.afterEach();
}

// Opens the search the way a user does: the tab line becomes the current page, its search button
// is clicked, and whatever page is then current is returned. The result is null when the button is
// missing, has another text or led to another screen, so callers must check it before use.
SearchCustomerReport *TestSearchCustomerScreen::openFromDesk()
{
    // The desk's tab line, as the online-order desk shows it.
    auto *desk = new QWidget;
    auto *column = new QVBoxLayout(desk);
    auto *tabs = new onlineorder::OrderTabsSection(onlineorder::DeskServices{}, false, desk);
    column->addWidget(tabs);
    column->addStretch(1);
    navigatorKey().pushAndRemoveAll(desk);
    QCoreApplication::processEvents();
    auto *search = tabs->findChild<onlineorder::OrderTabWidget *>(QStringLiteral("searchOrdersButton"));
    if (!search || search->shownText() != l10n::tr("search_orders"))
        return nullptr;
    QTest::mouseClick(search, Qt::LeftButton);
    // The cast gives null when the click opened nothing, since the desk is then still the current
    // page.
    auto *screen = qobject_cast<SearchCustomerReport *>(navigatorKey().current());
    // Its opening runs after the first frame.
    QTest::qWait(1);
    QCoreApplication::processEvents();
    return screen;
}

// Opens the screen directly over the given holders, without the desk. The short wait lets the work
// that the screen puts off until after its first frame run before a test touches the fields.
SearchCustomerReport *TestSearchCustomerScreen::openScripted(const ReportHolders &scripted)
{
    auto *screen = new SearchCustomerReport(scripted);
    navigatorKey().pushAndRemoveAll(screen);
    QTest::qWait(1);
    QCoreApplication::processEvents();
    return screen;
}

std::optional<Candidate> TestSearchCustomerScreen::refundableOrder() const
{
    const QDate today = appclock::today();
    // The month is padded to two digits, so March is sent as month=03. The first member of each
    // pair becomes Candidate::period.
    const std::pair<const char *, QString> periods[] = {
        {"This Week", QStringLiteral("/GetCustomerWeeklyOrders?shop_id=1001&search=")},
        {"Month Wise", QStringLiteral("/GetCustomerMonthlyOrders?shop_id=1001&search=&month=%1&year=%2")
                           .arg(today.month(), 2, 10, QLatin1Char('0'))
                           .arg(today.year())},
    };
    for (const auto &[period, path] : periods) {
        const json body =
            reporttest::fetchJson(m_reports.port, QStringLiteral("/api/SalesReportsWithoutPagination") + path);
        // Counts the orders met so far per mobile number. Orders that cannot be refunded count as
        // well, because the later search by number lists them too. A customer's tenth order has
        // place 9 and still qualifies; the eleventh has place 10 and would be on the second page,
        // where the tests do not look.
        QHash<QString, int> seen;
        for (const json &entry : body.value("data", json::array())) {
            const CustomerOrderModel row = CustomerOrderModel::fromJson(entry);
            // Newest first: the order must be on the first page of its customer's orders.
            const int place = seen[row.mobileNo]++;
            if (row.isOnline() && row.isRefundable() && !row.mobileNo.isEmpty() && place < 10)
                return Candidate{QString::fromLatin1(period), row};
        }
    }
    return std::nullopt;
}

QString TestSearchCustomerScreen::standInStatus(const QString &orderId) const
{
    const QDate today = appclock::today();
    for (const QString &path : {QStringLiteral("/GetCustomerWeeklyOrders?shop_id=1001&search=%1").arg(orderId),
                                QStringLiteral("/GetCustomerMonthlyOrders?shop_id=1001&search=%1&month=%2&year=%3")
                                    .arg(orderId)
                                    .arg(today.month(), 2, 10, QLatin1Char('0'))
                                    .arg(today.year())}) {
        const json body =
            reporttest::fetchJson(m_reports.port, QStringLiteral("/api/SalesReportsWithoutPagination") + path);
        for (const json &entry : body.value("data", json::array())) {
            const CustomerOrderModel row = CustomerOrderModel::fromJson(entry);
            if (row.orderId == orderId)
                return row.razorpayStatus;
        }
    }
    return {};
}

// Takes the password from the seed data so that it is not written down a second time in the tests.
// An empty result means that no such user was found, and the caller checks for that first: with an
// empty password, the "wrong" and the "right" entry would no longer test what they should.
QString TestSearchCustomerScreen::adminPassword() const
{
    // The stand-in's own account, as its seed holds it.
    for (const json &user : m_reports.stub->seed()["login"].value("users", json::array()))
        if (user.value("user_name", "") == "admin" && user.value("shop_id", 0) == 1001)
            return QString::fromStdString(user.value("password", ""));
    return {};
}

// Anything other than "This Week" is treated as the month view. There the current month has to be
// set as well, before the get-data button is clicked. Month names are counted from 0 and QDate
// months from 1, so March, month 3, is taken from index 2.
void TestSearchCustomerScreen::choosePeriod(SearchCustomerReport *screen, const QString &period)
{
    QTest::mouseClick(chip(screen, period == QLatin1String("This Week") ? "this_week" : "month_wise"), Qt::LeftButton);
    if (period == QLatin1String("Month Wise"))
        screen->holders().filter.setSelectedMonth(ReportFilter::monthNames().at(appclock::today().month() - 1));
}

// Waits for rows as well as for the end of loading. Just after typing, the search is still waiting
// for its delay and isLoading is false, so that condition alone would pass before anything was
// sent. For the same reason this cannot be used for a search that is expected to find nothing.
void TestSearchCustomerScreen::waitForSearch(const ReportHolders &holder) const
{
    QTRY_VERIFY_WITH_TIMEOUT(!holder.search.state().isLoading && !holder.search.state().rows.isEmpty(), 15000);
    QCoreApplication::processEvents();
}

// Finds the refund control in whichever layout is visible. In the table the row's order is
// compared and the control taken from its cell; on a phone the card's title has to end with " #"
// and the id. The blank and the hash matter: with them, a search for order 12 does not stop at a
// card titled "#112". Null means that the order is not shown or its card has no such control.
OnlineRefundButton *TestSearchCustomerScreen::refundControl(SearchCustomerReport *screen, const QString &orderId) const
{
    if (screen->table()->isVisible()) {
        for (int row = 0; row < screen->table()->shownRowCount(); ++row)
            if (screen->table()->rowAt(row).orderId == orderId)
                return qobject_cast<OnlineRefundButton *>(screen->table()->controlAt(row, kActions));
        return nullptr;
    }
    for (QFrame *card : screen->cards()->findChildren<QFrame *>(QStringLiteral("searchOrderCard"))) {
        auto *title = card->findChild<QLabel *>(QStringLiteral("searchOrderCardTitle"));
        if (title && title->text().endsWith(QStringLiteral(" #") + orderId))
            return card->findChild<OnlineRefundButton *>();
    }
    return nullptr;
}

// Returns the status as the user reads it, not the value in the holder's state, so a view that was
// not redrawn after a refund is noticed. The order is looked up as in refundControl(), and one
// that is not shown gives an empty text.
QString TestSearchCustomerScreen::shownStatus(SearchCustomerReport *screen, const QString &orderId) const
{
    if (screen->table()->isVisible()) {
        for (int row = 0; row < screen->table()->shownRowCount(); ++row)
            if (screen->table()->rowAt(row).orderId == orderId)
                return screen->table()->cellText(row, kGatewayStatus);
        return {};
    }
    for (QFrame *card : screen->cards()->findChildren<QFrame *>(QStringLiteral("searchOrderCard"))) {
        auto *title = card->findChild<QLabel *>(QStringLiteral("searchOrderCardTitle"));
        if (!title || !title->text().endsWith(QStringLiteral(" #") + orderId))
            continue;
        // The lines of a card share the same object names, so the right one is recognised by its
        // translated label and the value beside it is returned.
        for (QWidget *line : card->findChildren<QWidget *>(QStringLiteral("orderInfoRow"))) {
            if (line->findChild<QLabel *>(QStringLiteral("orderInfoLabel"))->text()
                == l10n::tr("payment_gateway_status"))
                return line->findChild<QLabel *>(QStringLiteral("orderInfoValue"))->text();
        }
    }
    return {};
}

void TestSearchCustomerScreen::paymentSyncShowsUpdatedOrders()
{
    // The stand-in's newest day always holds a web payment the gateway has not confirmed.
    SearchCustomerReport *screen = openFromDesk();
    QVERIFY(screen);
    QPushButton *sync = screen->syncButton();
    QVERIFY(sync->isVisible());
    QTest::mouseClick(sync, Qt::LeftButton);
    // Checked without any waiting: the click itself has to mark the sync as running and disable
    // the button, so that a second click cannot start another one.
    QVERIFY(provider().search.isSyncing());
    QVERIFY(!sync->isEnabled());
    SyncOrdersDialog *dialog = nullptr;
    // The assignment stands inside the macro because the macro evaluates its expression again and
    // again until it holds. The dialog pointer is thus kept from the round that found it.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = testsupport::openDialog<SyncOrdersDialog>()) != nullptr, 15000);
    QVERIFY(dialog->table()->rowCount() > 0);
    QVERIFY(sync->isEnabled());
    shoot(dialog, QStringLiteral("search-customer-sync-dialog"));
    // Has to be closed before the second sync, as the last check of this test expects that no such
    // dialog is open.
    dialog->accept();

    // Nothing left to update: the server's message, no dialog.
    CustomToast::closeAll();
    QTest::mouseClick(sync, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!provider().search.isSyncing(), 15000);
    QCOMPARE(newestToast(), QStringLiteral("All payment statuses are up to date"));
    QVERIFY(!testsupport::openDialog<SyncOrdersDialog>());
}

void TestSearchCustomerScreen::refundThroughTheAdminPassword_data()
{
    // The screen changes layout at a width of 600, so 1280 gives the table and 400 the cards. Both
    // rows run through the same steps.
    QTest::addColumn<int>("width");
    QTest::newRow("wide table") << 1280;
    QTest::newRow("phone cards") << 400;
}

void TestSearchCustomerScreen::refundThroughTheAdminPassword()
{
    QFETCH(int, width);
    // Done before the screen is opened, so that it is laid out for this width from the start.
    m_reports.window.resize(width, 800);
    QCoreApplication::processEvents();
    const QString password = adminPassword();
    QVERIFY2(!password.isEmpty(), "the stand-in's seed has the administrator's password");
    const std::optional<Candidate> found = refundableOrder();
    QVERIFY2(found, "the stand-in has an online order paid this month");
    // This is the order as it was before the refund. Its status does not follow later changes,
    // which is why the checks below ask shownStatus() and standInStatus() and use the target for
    // its id, number and amount only.
    const CustomerOrderModel &target = found->row;

    SearchCustomerReport *screen = openFromDesk();
    QVERIFY(screen);
    QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Today"));
    QVERIFY(screen->stateBuilder()->isEmptyShown());
    QCOMPARE(screen->stateBuilder()->emptyLabel()->text(), l10n::tr("please_enter_a_phone_number_or_order_id"));
    shoot(screen, QStringLiteral("search-customer-opened-%1").arg(width));

    // The customer's mobile number, typed in the order's period.
    choosePeriod(screen, found->period);
    QTest::keyClicks(screen->searchField(), target.mobileNo);
    // In the week view typing is enough, since the search starts by itself after a short pause.
    // The month view waits for its button, and without this click waitForSearch() would run into
    // its timeout.
    if (found->period == QLatin1String("Month Wise"))
        QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    waitForSearch(provider());
    for (const CustomerOrderModel &row : provider().search.state().rows)
        QCOMPARE(row.mobileNo, target.mobileNo);
    QCOMPARE(screen->table()->isVisible(), width >= 600);
    OnlineRefundButton *control = refundControl(screen, target.orderId);
    QVERIFY(control);
    QVERIFY(control->button());
    QVERIFY(control->button()->isEnabled());
    QCOMPARE(control->button()->text(), QStringLiteral("Refund"));
    // The starting point for the later checks: the status has to stay "paid" after the wrong
    // password and become "refunded" after the right one.
    QCOMPARE(shownStatus(screen, target.orderId), QStringLiteral("paid"));
    shoot(screen, QStringLiteral("search-customer-found-%1").arg(width));

    // Confirmation: the order and its amount in the shop's currency.
    QTest::mouseClick(control->button(), Qt::LeftButton);
    // The dialog may open only after the click has returned, so it is looked up repeatedly until
    // it is there. The password prompt below is waited for in the same way.
    RefundDialog *confirm = nullptr;
    QTRY_VERIFY((confirm = testsupport::openDialog<RefundDialog>()) != nullptr);
    QCOMPARE(confirm->table()->cellText(0, 0), target.orderId);
    QCOMPARE(confirm->table()->cellText(0, 1), QStringLiteral("$ ") + QString::number(target.totalAmount, 'f', 2));
    shoot(confirm, QStringLiteral("search-customer-refund-confirm-%1").arg(width));
    QTest::mouseClick(confirm->yesButton(), Qt::LeftButton);

    AdminPasswordDialog *prompt = nullptr;
    QTRY_VERIFY((prompt = testsupport::openDialog<AdminPasswordDialog>()) != nullptr);
    QCOMPARE(prompt->passwordField()->echoMode(), QLineEdit::Password);
    QVERIFY(prompt->passwordField()->text().isEmpty());

    // A wrong password is refused by the server; the prompt stays with its text.
    QTest::keyClicks(prompt->passwordField(), QStringLiteral("not-") + password);
    QTest::mouseClick(prompt->submitButton(), Qt::LeftButton);
    // The click sets isCheckingPassword() before it returns, as passwordPromptStates() shows, so
    // this wait cannot pass before the check has begun.
    QTRY_VERIFY_WITH_TIMEOUT(!provider().search.isCheckingPassword(), 15000);
    QCOMPARE(newestToast(), QStringLiteral("Invalid admin password"));
    QVERIFY(prompt->isVisible());
    QCOMPARE(prompt->passwordField()->text(), QStringLiteral("not-") + password);
    // A refused password must leave the order as it was, not just keep the prompt open.
    QCOMPARE(shownStatus(screen, target.orderId), QStringLiteral("paid"));
    shoot(prompt, QStringLiteral("search-customer-wrong-password-%1").arg(width));

    // The right one, typed with a trailing blank, goes through and the order is refunded.
    const QPointer<AdminPasswordDialog> shown = prompt;
    // The prompt still holds the wrong password, and the new one would be typed behind it.
    prompt->passwordField()->clear();
    QTest::keyClicks(prompt->passwordField(), password + QLatin1Char(' '));
    QTest::mouseClick(prompt->submitButton(), Qt::LeftButton);
    // Closing may delete the prompt. The QPointer then becomes null, while the plain pointer would
    // be left dangling, so both a deleted and a hidden dialog count as closed.
    QTRY_VERIFY_WITH_TIMEOUT(shown.isNull() || !shown->isVisible(), 15000);
    // The refund request goes out only after the prompt has accepted the password, so its result
    // needs a wait of its own.
    QTRY_COMPARE_WITH_TIMEOUT(newestToast(), QStringLiteral("Refund processed successfully"), 15000);
    QTRY_VERIFY(!provider().search.isRefunding());
    QCoreApplication::processEvents();
    // Fetched again because the view may have built new controls when the order's status changed,
    // which would leave the earlier pointer dangling.
    control = refundControl(screen, target.orderId);
    QVERIFY(control && control->button());
    QCOMPARE(control->button()->text(), QStringLiteral("Refunded"));
    QVERIFY(!control->button()->isEnabled());
    QCOMPARE(shownStatus(screen, target.orderId), QStringLiteral("refunded"));
    shoot(screen, QStringLiteral("search-customer-refunded-%1").arg(width));

    // The stand-in holds it refunded.
    QCOMPARE(standInStatus(target.orderId), QStringLiteral("refunded"));

    // A second refund of the order is refused here: the stand-in would have
    // answered that the payment was already refunded.
    CustomToast::closeAll();
    // Called on the holder directly, since the button is disabled by now. An accepted password
    // covers one refund: the first used it up, and the holder asks for a new one before it sends
    // anything.
    QCoro::waitFor(provider().search.refundRazorpayOrder(target.orderId));
    QCOMPARE(newestToast(), QStringLiteral("Admin password required to refund"));
    QVERIFY(l10n::missingKeys().isEmpty());

    if (width >= 600) {
        // The order's details, from its row.
        QPushButton *details = nullptr;
        for (int row = 0; row < screen->table()->shownRowCount(); ++row)
            if (screen->table()->rowAt(row).orderId == target.orderId)
                details = screen->table()->controlAt(row, kActions + 1)->findChild<QPushButton *>();
        QVERIFY(details);
        QTest::mouseClick(details, Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The dialog is looked up by its object name below the main window. The details are
        // checked after the refund on purpose, so that they have to show the new status and not
        // the one from when the row was first loaded.
        QTRY_VERIFY((dialog = m_reports.window.window()->findChild<QDialog *>(QStringLiteral("orderDetailDialog")))
                    != nullptr);
        QStringList values;
        for (QLabel *value : dialog->findChildren<QLabel *>(QStringLiteral("orderInfoValue")))
            values.append(value->text());
        QVERIFY2(values.contains(target.orderId) && values.contains(QStringLiteral("refunded")),
                 qPrintable(values.join('|')));
        shoot(dialog, QStringLiteral("search-customer-details-%1").arg(width));
    }
}

// The common start of the export tests. The candidate is written before the screen is opened, so
// it can be set even when null is returned; callers check the screen first and may then use the
// candidate. The Return key starts the search without the pause that follows typing.
SearchCustomerReport *TestSearchCustomerScreen::searchRefundableOrder(std::optional<Candidate> *found)
{
    *found = refundableOrder();
    SearchCustomerReport *screen = *found ? openFromDesk() : nullptr;
    if (!screen)
        return nullptr;
    choosePeriod(screen, (*found)->period);
    QTest::keyClicks(screen->searchField(), (*found)->row.mobileNo);
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    waitForSearch(provider());
    return screen;
}

void TestSearchCustomerScreen::exportNeedsTheCustomerListRight_data()
{
    // The right is checked with both formats, so that neither can get past it.
    QTest::addColumn<bool>("staff");
    QTest::addColumn<bool>("excel");
    QTest::newRow("staff without the right, PDF") << true << false;
    QTest::newRow("staff without the right, spreadsheet") << true << true;
    QTest::newRow("administrator, PDF") << false << false;
    QTest::newRow("administrator, spreadsheet") << false << true;
}

void TestSearchCustomerScreen::exportNeedsTheCustomerListRight()
{
    QFETCH(bool, staff);
    QFETCH(bool, excel);
    std::optional<Candidate> found;
    SearchCustomerReport *screen = searchRefundableOrder(&found);
    QVERIFY(screen);
    // The login changes only after the search was done as administrator. The rows are therefore
    // loaded, and a refused export can only be due to the missing right, not to an empty list.
    if (staff) {
        // A staff login whose rights hold no report.
        QCoro::waitFor(AppPref::setIsAdminLogin(false));
        QCoro::waitFor(AppPref::setIsUserLogin(true));
        QCoro::waitFor(AppPref::setUserId(QStringLiteral("4242")));
    }
    QCoro::waitFor(screen->exportCustomerOrders(excel));
    const QDate today = appclock::today();
    // The file name contains the caption of the period, so it has to be worked out here. The week
    // runs from Monday to today: on a Wednesday, day 3, addDays(1 - 3) goes back two days, and on
    // a Monday it stays on the same day.
    const QString period = found->period == QLatin1String("This Week")
                               ? reporttest::rangeCaption(today.addDays(1 - today.dayOfWeek()), today)
                               : reporttest::monthCaption(today);
    const QString file =
        reporttest::exportedFile(m_reports.documents(), QStringLiteral("Search Customer Report"), period, excel);
    // The staff rows end here. They need both checks, because a message alone would not show that
    // no file was written before the refusal.
    if (staff) {
        QVERIFY(!QFile::exists(file));
        QCOMPARE(newestToast(), QStringLiteral("You do not have access"));
        return;
    }
    // When the file is missing, the newest toast is printed as the reason, since the app reports
    // its export errors there.
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    const QStringList expected = SearchCustomerReport::exportRow(found->row);
    if (excel) {
        // The script prints the sheet's title and then one line per row, with the cells joined by
        // "|". No lines come back when Python or its openpyxl module is missing, and the test is
        // then skipped and not failed.
        const std::optional<QStringList> lines = reporttest::readSpreadsheet(kReadSheet, {file});
        if (!lines)
            QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
        QVERIFY(lines->size() >= 2);
        QCOMPARE(lines->at(0), QStringLiteral("search_customer_report"));
        // The header and the order are looked for anywhere in the sheet, as other lines may stand
        // above and between them. Both are joined with the same "|" as in the script, so one
        // comparison covers all cells and their order.
        QVERIFY2(lines->contains(SearchCustomerReport::exportHeaders().join('|')), qPrintable(lines->join('\n')));
        QVERIFY2(lines->contains(expected.join('|')), qPrintable(lines->join('\n')));
    } else {
        // Text taken from a PDF does not keep the borders between cells, so single cells are
        // looked for and not a joined row.
        const QString text = reporttest::pdfText(file);
        for (const QString &cell : {QStringLiteral("Search Customer Report"), expected.at(0), expected.at(2)})
            QVERIFY2(text.contains(cell), qPrintable(cell));
    }
}

void TestSearchCustomerScreen::emptySearchExportsNothing_data()
{
    reporttest::addExportFormats();
}

// The screen shows no orders without a search; its export holds to that,
// also after a search was cleared.
void TestSearchCustomerScreen::emptySearchExportsNothing()
{
    QFETCH(bool, excel);
    std::optional<Candidate> found;
    SearchCustomerReport *screen = searchRefundableOrder(&found);
    QVERIFY(screen);
    // Without rows at this point, the check after clearing would pass even if clearing did
    // nothing.
    QVERIFY(!provider().search.state().rows.isEmpty());
    screen->searchField()->clear();
    QCoreApplication::processEvents();
    QVERIFY(provider().search.state().rows.isEmpty());
    QVERIFY(!screen->filterBar()->exportButton()->isEnabled());
    CustomToast::closeAll();

    // The button is disabled, so the export is called directly. It has to refuse by itself and not
    // rely on the button.
    QCoro::waitFor(screen->exportCustomerOrders(excel));
    QCOMPARE(newestToast(), l10n::tr("please_enter_a_phone_number_or_order_id"));
    // Compares the whole folder with an empty list, so a file under any name would be noticed.
    QCOMPARE(QDir(m_reports.documents()).entryList(QDir::Files), QStringList());
}

// The steps build on each other: the text, the chosen period and the recorded calls carry over
// from one to the next. Each recorded call is one text with parts separated by "|". Counted from
// 0, part 2 is the year, part 3 the page and part 4 the search text.
void TestSearchCustomerScreen::searchFieldRules()
{
    FakeReportRepository repository(m_scriptClient);
    reportprovidertest::OwnedReports scripted(repository);
    repository.searchRows = {order("W1", "Online", "paid")};
    SearchCustomerReport *screen = openScripted(scripted);
    CustomSearchField *field = screen->searchField();
    // Asks the repository anew on each use, so the waiting comparisons below see calls that arrive
    // while they wait.
    const auto searches = [&repository] { return repository.callsNamed(QStringLiteral("fetchSearchCustomerReport")); };
    const QString year = QString::number(appclock::today().year());

    // Letters turn to capitals, what is not a letter or digit cannot be typed.
    QTest::keyClicks(field, QStringLiteral("ab-c 12"));
    QCOMPARE(field->text(), QStringLiteral("ABC12"));
    // Checked right after the last key, while the pause is still running. The accepted keys
    // together lead to one search for "ABC12", not to one per key.
    QVERIFY(screen->isSearchPending());
    QCOMPARE(searches(), QStringList{});
    QTRY_COMPARE(searches(), QStringList{QStringLiteral("fetchSearchCustomerReport Today|1|%1|1|ABC12").arg(year)});
    QTRY_VERIFY(!scripted.search.state().isLoading);
    QCOMPARE(scripted.search.state().rows.size(), 1);

    // At most 15 characters.
    field->clear();
    // Sixteen digits are typed and the last one, the 6, is dropped.
    QTest::keyClicks(field, QStringLiteral("1234567890123456"));
    QCOMPARE(field->text(), QStringLiteral("123456789012345"));

    // Emptied: no rows at once, nothing sent.
    repository.calls.clear();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // The digits typed above had left a search waiting. Emptying the field has to call it off, or
    // it would be sent later for a text that is no longer there.
    QVERIFY(!screen->isSearchPending());
    QVERIFY(scripted.search.state().rows.isEmpty());
    QCOMPARE(screen->stateBuilder()->emptyLabel()->text(), l10n::tr("please_enter_a_phone_number_or_order_id"));
    QCOMPARE(searches(), QStringList{});
    // Searching nothing says so and sends nothing.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(newestToast(), l10n::tr("please_enter_a_phone_number_or_order_id"));
    QCOMPARE(searches(), QStringList{});

    // A month is searched by its get-data button only.
    QTest::mouseClick(chip(screen, "month_wise"), Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("98"));
    QVERIFY(!screen->isSearchPending());
    QCOMPARE(searches(), QStringList{});
    // The recorded calls were cleared above, so this is the first one in the list. It is compared
    // without waiting because the button sends the search at once.
    QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    QCOMPARE(searches(), QStringList{QStringLiteral("fetchSearchCustomerReport Month Wise|1|%1|1|98").arg(year)});
    // Each search is allowed to finish before the next step, so that a late answer cannot mix with
    // the one that follows.
    QTRY_VERIFY(!scripted.search.state().isLoading);

    // Back to today with text in the field: searched at once.
    QTest::mouseClick(chip(screen, "today"), Qt::LeftButton);
    // Two calls now: the month's and the one the chip has just sent. There is no wait here, so a
    // search that went through the typing pause would fail this check.
    QCOMPARE(searches().size(), 2);
    QCOMPARE(searches().last(), QStringLiteral("fetchSearchCustomerReport Today|1|%1|1|98").arg(year));
    QTRY_VERIFY(!scripted.search.state().isLoading);
    // A search without results says there are none.
    repository.searchRows.clear();
    repository.answer(QStringLiteral("fetchSearchCustomerReport"), Answer{0});
    QTest::keyClick(field, Qt::Key_Return);
    // waitForSearch() cannot be used because no rows will come. The same label serves both empty
    // cases: with an empty field it asks for a number or an id, and with "98" searched and nothing
    // found it says that there is no order.
    QTRY_VERIFY(!scripted.search.state().isLoading);
    QVERIFY(screen->stateBuilder()->isEmptyShown());
    QCOMPARE(screen->stateBuilder()->emptyLabel()->text(), l10n::tr("no_order_available"));
}

void TestSearchCustomerScreen::fullPagesOfferTheNextOne()
{
    FakeReportRepository repository(m_scriptClient);
    reportprovidertest::OwnedReports scripted(repository);
    QList<CustomerOrderModel> page;
    // Ten orders fill one page. Even numbers are online orders and odd ones cash, and the amounts
    // run from 10 to 19, so P2 costs 12 and is expected as "$ 12.00" in row 2. The temporary text
    // behind qPrintable() lasts until the end of the statement, which is enough because order()
    // copies it.
    for (int i = 0; i < 10; ++i)
        page.append(order(qPrintable(QStringLiteral("P%1").arg(i)), i % 2 ? "Cash" : "Online", "paid", 10 + i));
    page[1].orderItems.clear();
    page[2].orderItems = {QStringLiteral("Tea (Qty: 2)"), QStringLiteral("Cake")};
    repository.searchRows = page;
    SearchCustomerReport *screen = openScripted(scripted);
    QTest::keyClicks(screen->searchField(), QStringLiteral("555"));
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    waitForSearch(scripted);
    QVERIFY(screen->pager());
    // Only ten rows were served, yet two pages are offered: a full page is taken as a sign that
    // another may follow. The short second page of three rows then leaves the total at 2.
    QCOMPARE(scripted.search.state().totalPages, 2);
    QCOMPARE(screen->table()->cellText(2, 6), QStringLiteral("$ 12.00"));
    // The items: one per export cell, none as an empty cell.
    QCOMPARE(SearchCustomerReport::exportRow(page[2]).at(9), QStringLiteral("Tea (Qty: 2), Cake"));
    QCOMPARE(SearchCustomerReport::exportRow(page[1]).at(9), QString());
    // Page 2 comes back short: it is the last.
    repository.searchRows = page.mid(0, 3);
    QPushButton *two = nullptr;
    // The page's button is recognised by its text, so the test does not depend on its position
    // among the pager's buttons.
    for (QPushButton *button : screen->pager()->buttons())
        if (button->text() == QLatin1String("2"))
            two = button;
    QVERIFY(two);
    QTest::mouseClick(two, Qt::LeftButton);
    waitForSearch(scripted);
    // Part 3 of the recorded call is the page. It shows that the second page was really asked for
    // and not just marked as current.
    QCOMPARE(repository.callsNamed(QStringLiteral("fetchSearchCustomerReport")).last().section('|', 3, 3),
             QStringLiteral("2"));
    QCOMPARE(scripted.search.state().totalPages, 2);
    QCOMPARE(scripted.search.state().currentPage, 2);

    // On a phone: one card per order; a cash order's card has no refund control.
    repository.searchRows = page;
    // The full page was put back first, so that asking for page 1 again returns ten orders and
    // gives ten cards.
    m_reports.window.resize(400, 800);
    QCoreApplication::processEvents();
    scripted.search.setPage(1);
    waitForSearch(scripted);
    QVERIFY(screen->cards()->isVisible());
    QVERIFY(!screen->table()->isVisible());
    const QList<QFrame *> cards = screen->cards()->findChildren<QFrame *>(QStringLiteral("searchOrderCard"));
    QCOMPARE(cards.size(), page.size());
    // Card 0 belongs to P0, an online order, and card 1 to P1, which was paid in cash.
    QVERIFY(cards.at(0)->findChild<OnlineRefundButton *>());
    QVERIFY(!cards.at(1)->findChild<OnlineRefundButton *>());
    QStringList second;
    for (QLabel *value : cards.at(1)->findChildren<QLabel *>(QStringLiteral("orderInfoValue")))
        second.append(value->text());
    QCOMPARE(second.last(), QStringLiteral("-"));
    QVERIFY(screen->syncButton()->isVisible());
    QVERIFY(screen->filterBar()->mobileExportButton()->isVisible());
    shoot(screen, QStringLiteral("search-customer-cards-400"));
}

void TestSearchCustomerScreen::refundControlPerPayment_data()
{
    // The rows use mixed case and outer blanks, such as " online " with " Created ", which must be
    // read like the plain words. The button is enabled for "paid" only. An order without a status
    // and an authorized one still show "Refund", but disabled, while created and failed payments
    // get no button at all.
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");   // empty: "-" and no button
    QTest::addColumn<bool>("enabled");
    QTest::newRow("cash") << "Cash"
                          << "paid"
                          << "" << false;
    QTest::newRow("online, created") << " online "
                                     << " Created "
                                     << "" << false;
    QTest::newRow("online, failed") << "Online"
                                    << "FAILED"
                                    << "" << false;
    QTest::newRow("online, paid") << "Online"
                                  << "paid"
                                  << "Refund" << true;
    QTest::newRow("online, refunded") << "ONLINE"
                                      << " Refunded "
                                      << "Refunded" << false;
    QTest::newRow("online, no status") << "Online"
                                       << ""
                                       << "Refund" << false;
    QTest::newRow("online, authorized") << "Online"
                                        << "authorized"
                                        << "Refund" << false;
}

void TestSearchCustomerScreen::refundControlPerPayment()
{
    QFETCH(QString, payment);
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(bool, enabled);
    FakeReportRepository repository(m_scriptClient);
    reportprovidertest::OwnedReports scripted(repository);
    // The control is tested on a bare page, without the search screen. The page has to be the
    // current one, because a child counts as visible only when its parents are.
    auto *page = new QWidget;
    navigatorKey().pushAndRemoveAll(page);
    CustomerOrderModel row = order("R1", "", "");
    row.paymentMethod = payment;
    row.razorpayStatus = status;
    auto *control = new OnlineRefundButton(scripted.search, page, row, page);
    // A child added to a page that is already shown stays hidden until it is shown itself, and the
    // check of the dash needs it visible.
    control->show();
    if (label.isEmpty()) {
        // An empty label stands for the case without a button, so "enabled" has nothing to be
        // compared with and the test ends here.
        QVERIFY(!control->button());
        QVERIFY(control->dash()->isVisible());
        return;
    }
    QVERIFY(control->button());
    QCOMPARE(control->button()->text(), label);
    QCOMPARE(control->button()->isEnabled(), enabled);
}

void TestSearchCustomerScreen::passwordPromptStates()
{
    FakeReportRepository repository(m_scriptClient);
    reportprovidertest::OwnedReports scripted(repository);
    QWidget *context = &m_reports.window;

    // The eye shows the text; the next prompt opens hidden and empty again.
    auto first = AdminPasswordDialog::ask(context, scripted.search, QStringLiteral("A"));
    // ask() has opened the prompt by the time it returns, so no wait is needed. Its task is kept
    // and awaited only after the click on cancel: awaiting it earlier would block, as nobody would
    // be left to click.
    AdminPasswordDialog *prompt = testsupport::openDialog<AdminPasswordDialog>();
    QVERIFY(prompt);
    QTest::keyClicks(prompt->passwordField(), QStringLiteral("typed"));
    QTest::mouseClick(prompt->eyeButton(), Qt::LeftButton);
    QCOMPARE(prompt->passwordField()->echoMode(), QLineEdit::Normal);
    // The flag is kept in the holder and not in the prompt, so it outlives this dialog. That is
    // why the second prompt is checked for starting hidden again.
    QVERIFY(scripted.search.showPassword());
    QTest::mouseClick(prompt->cancelButton(), Qt::LeftButton);
    // A cancelled prompt ends its task with false. The task is moved because it cannot be copied.
    QVERIFY(!QCoro::waitFor(std::move(first)));

    auto second = AdminPasswordDialog::ask(context, scripted.search, QStringLiteral("A"));
    prompt = testsupport::openDialog<AdminPasswordDialog>();
    QVERIFY(prompt);
    QCOMPARE(prompt->passwordField()->echoMode(), QLineEdit::Password);
    QVERIFY(prompt->passwordField()->text().isEmpty());
    QVERIFY(!scripted.search.showPassword());

    // A leading blank cannot be typed; an empty password is not sent.
    QTest::keyClicks(prompt->passwordField(), QStringLiteral("  "));
    QVERIFY(prompt->passwordField()->text().isEmpty());
    // The empty password is answered inside the prompt, which stays open and is used for the next
    // steps.
    QTest::mouseClick(prompt->submitButton(), Qt::LeftButton);
    QVERIFY(prompt->errorLabel()->isVisible());
    QCOMPARE(prompt->errorLabel()->text(), l10n::tr("please_enter_admin_password"));
    QCOMPARE(repository.callsNamed(QStringLiteral("verifyAdminPassword")), QStringList{});

    // While the server checks it, nothing in the prompt works and Escape does not close it.
    Gate gate;
    // The answer is held back until the gate is opened, so the state during the check can be
    // examined for as long as needed. The answer keeps a pointer to the gate, so the gate has to
    // live until the answer was given.
    Answer held;
    held.gate = &gate;
    repository.answer(QStringLiteral("verifyAdminPassword"), held);
    QTest::keyClicks(prompt->passwordField(), QStringLiteral("pw  "));
    QTest::mouseClick(prompt->submitButton(), Qt::LeftButton);
    QVERIFY(!prompt->errorLabel()->isVisible());
    QVERIFY(scripted.search.isCheckingPassword());
    QVERIFY(prompt->submitButton()->isBusy());
    QVERIFY(!prompt->passwordField()->isEnabled());
    QVERIFY(!prompt->cancelButton()->isEnabled());
    // Sent to the dialog itself, since the password field is disabled. A QDialog closes on Escape
    // by default, so the prompt has to hold that back while the check is running.
    QTest::keyClick(prompt, Qt::Key_Escape);
    QVERIFY(prompt->isVisible());
    shoot(prompt, QStringLiteral("search-customer-password-checking"));
    gate.open();
    // Opening the gate lets the answer through, and waiting runs the event loop until the task
    // ends, with true for an accepted password.
    QVERIFY(QCoro::waitFor(std::move(second)));
    // Sent without the trailing blanks.
    QCOMPARE(repository.receivedPassword, QStringLiteral("pw"));
}

void TestSearchCustomerScreen::cancelledPromptsRefundNothing()
{
    FakeReportRepository repository(m_scriptClient);
    reportprovidertest::OwnedReports scripted(repository);
    repository.searchRows = {order("C1", "Online", "paid", 250)};
    SearchCustomerReport *screen = openScripted(scripted);
    QTest::keyClicks(screen->searchField(), QStringLiteral("5550101"));
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    waitForSearch(scripted);
    OnlineRefundButton *control = refundControl(screen, QStringLiteral("C1"));
    QVERIFY(control && control->button());

    // "cancel" on the confirmation: no password asked.
    QTest::mouseClick(control->button(), Qt::LeftButton);
    // The confirmation comes first and the password second, so each of the two is cancelled in its
    // own round.
    RefundDialog *confirm = nullptr;
    QTRY_VERIFY((confirm = testsupport::openDialog<RefundDialog>()) != nullptr);
    QCOMPARE(confirm->table()->cellText(0, 1), QStringLiteral("$ 250.00"));
    QTest::mouseClick(confirm->cancelButton(), Qt::LeftButton);
    // The confirmation has to be gone before looking for a prompt, since a prompt would open only
    // after it was answered.
    QTRY_VERIFY(!testsupport::openDialog<RefundDialog>());
    QVERIFY(!testsupport::openDialog<AdminPasswordDialog>());

    // "cancel" on the password prompt: nothing sent.
    QTest::mouseClick(control->button(), Qt::LeftButton);
    QTRY_VERIFY((confirm = testsupport::openDialog<RefundDialog>()) != nullptr);
    QTest::mouseClick(confirm->yesButton(), Qt::LeftButton);
    AdminPasswordDialog *prompt = nullptr;
    QTRY_VERIFY((prompt = testsupport::openDialog<AdminPasswordDialog>()) != nullptr);
    QTest::mouseClick(prompt->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<AdminPasswordDialog>());
    // Lets work that was queued when the prompt closed run first, so a request sent late would
    // still be recorded before the two checks below.
    QCoreApplication::processEvents();
    QCOMPARE(repository.callsNamed(QStringLiteral("verifyAdminPassword")), QStringList{});
    // Both calls are checked: cancelling must neither have a password verified nor send a refund.
    QCOMPARE(repository.callsNamed(QStringLiteral("refundRazorpayOrder")), QStringList{});
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a .cpp file,
// so its generated moc code has to be included below it.
QTEST_MAIN(TestSearchCustomerScreen)
#include "tst_search_customer_screen.moc"
