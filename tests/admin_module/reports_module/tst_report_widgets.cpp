// The shared report controls below the filter: the report table (shown in
// the server's order, sorted by a caption, paged through the provider,
// controls kept across updates), the loader/empty switch, the POS user
// selector, the order items dialog, and the export button with the export
// service's refusals and the exported-file dialog.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/view/service/exported_file_dialog.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/item_detail_dialog.h"
#include "admin_module/reports_module/view/widgets/pos_user_dropdown.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "report_provider_fakes.h"
#include "shared/controls/custom_pagination.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"
#include "support/test_file_opener.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <memory>

using namespace reports;
using namespace reportprovidertest;

namespace {

// The prefix keeps this program's shots apart from those of others that use shootWidget.
void shoot(QWidget *widget, const QString &name)
{
    shootWidget(widget, QStringLiteral("report-widgets-") + name);
}

// Handling one event can post others, such as a layout pass after a show or a resize, so a single
// round may stop before the geometry is final.
void settle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// Sets just the fields the tables here read; the rest of the row keeps its defaults. The texts go
// through fromLatin1, so pass plain Latin-1 only.
TotalSalesModel sale(const char *orderId, const char *name, double amount)
{
    TotalSalesModel row;
    row.orderId = QString::fromLatin1(orderId);
    row.name = QString::fromLatin1(name);
    row.totalAmount = amount;
    return row;
}

using SalesTable = ReportTable<TotalSalesModel>;

// Invoice, name, amount (sorted as a number) and a details control.
SalesTable *salesTable(QWidget *parent)
{
    // The amount column has a second function for sorting, because its text would put "100.00"
    // before "20.00". The details column has no text function and waits for a control or a button.
    // The last function gives the row's key, by which the table recognises the same order in a
    // later setRows.
    return new SalesTable(
        {
            {QStringLiteral("invoice_id"), [](const TotalSalesModel &r) { return r.orderId; }},
            {QStringLiteral("customer_name"), [](const TotalSalesModel &r) { return r.name; }},
            {QStringLiteral("amount"), [](const TotalSalesModel &r) { return QString::number(r.totalAmount, 'f', 2); },
             [](const TotalSalesModel &r) { return QVariant(r.totalAmount); }, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("details"), {}},
        },
        [](const TotalSalesModel &r) { return r.orderId; }, parent);
}

// Reads the texts in the order shown, so after a sort the list follows the sorted rows and not the
// order passed to setRows.
QStringList column(const ReportDataTable *table, int at)
{
    QStringList texts;
    for (int row = 0; row < table->shownRowCount(); ++row)
        texts << table->cellText(row, at);
    return texts;
}

// Clicks the middle of the section, away from the edges where a header takes a press as a resize.
// The section position already counts sideways scrolling, but the point must still lie inside the
// visible header.
void clickCaption(ReportDataTable *table, int section)
{
    QHeaderView *heading = table->horizontalHeader();
    const QPoint at(heading->sectionViewportPosition(section) + heading->sectionSize(section) / 2,
                    heading->height() / 2);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, at);
}

// The scripted repository with the order items given here.
class ItemsRepository : public FakeReportRepository {
public:
    using FakeReportRepository::FakeReportRepository;
    QList<Json> items;

    // Ignores the order id and gives the same list for any order. The items are copied, so they
    // stay in place for a further fetch.
    QCoro::Task<QList<Json>> fetchOrderItemDetail(QString) override
    {
        QList<Json> given = items;
        co_return given;
    }
};

struct ExportRow {
    QString item;
    double amount = 0;
};

}   // namespace

// The window, the API client and the temporary home serve the whole run, while the repository and
// provider are made new for each test and data row. Widgets enter the window through place(),
// which also records them for cleanup().
class TestReportWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Waits for the preferences to be flushed while the temporary home still exists; m_home
    // removes the folder when it is destroyed.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void tableShowsAndSortsTheRowsInHand();
    void tableUpdatesRowsInPlace();
    void tablePaintsButtonsOfTheShownRows();
    void pagerPagesThroughTheProvider();
    void stateBuilder_data();
    void stateBuilder();
    void posUserDropdown_data();
    void posUserDropdown();
    void itemDetailDialogListsTheLastOrder();
    void exportMenuStartsTheChosenExport();
    void exportRefusals_data();
    void exportRefusals();
    void exportedFileDialogCloses();

private:
    // Declared first and so destroyed last: the folder outlives the window and the provider
    // objects below.
    QTemporaryDir m_home;
    QWidget m_window;
    QVBoxLayout *m_column = nullptr;
    // The repository is built on this client and the provider on that repository, so the three
    // must be destroyed in the reverse of this order.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ItemsRepository> m_repository;
    std::unique_ptr<reportprovidertest::OwnedReports> m_provider;
    // Guarded pointers, since a widget may be gone before cleanup() reaches it; the entry is then
    // null and deleting it does nothing.
    QList<QPointer<QWidget>> m_made;

    // Inserts before the column's last item, which therefore stays last. The layout reparents the
    // widget to the window, and settle() runs before the return so that callers can measure and
    // click at once.
    template<typename W>
    W *place(W *widget)
    {
        m_column->insertWidget(m_column->count() - 1, widget);
        widget->show();
        m_made.append(widget);
        settle();
        return widget;
    }
};

void TestReportWidgets::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The environment must be changed before startProgram, so that whatever it looks up there
    // finds the temporary home. Inherited XDG values could point to folders outside it.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    startProgram(m_home);
    // A failed check inside startProgram returns from that function only, so the failure has to be
    // asked for here to stop the setup.
    if (QTest::currentTestFailed())
        return;
    m_client = std::make_unique<ApiClient>(ApiSettings());
    m_column = widgetColumnIn(m_window, kWide);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    ReportExportService::setProgressDelay(std::chrono::milliseconds(0));
}

void TestReportWidgets::init()
{
    // Some tests shrink the window to phone size; each one starts wide again.
    m_window.resize(kWide);
    m_repository = std::make_unique<ItemsRepository>(*m_client);
    // The provider works on a reference to the repository, so the repository is made first. The
    // fixed day keeps the requested period the same whenever the test runs, as the expected
    // "Today|-|-|1|2026|2" needs.
    m_provider = std::make_unique<reportprovidertest::OwnedReports>(*m_repository, [] { return kToday; });
    // exportRefusals compares the full list of failure toasts, so one left over from an earlier
    // row would make it fail.
    CustomToast::closeAll();
}

void TestReportWidgets::cleanup()
{
    // exportedFileDialogCloses installs a function that refers to its own local list; it must not
    // outlive that test.
    testsupport::fileOpener().answer = {};
    // A failed check leaves a test early with its dialog still open. Dialogs go before the
    // provider is reset, because the items dialog is opened on the provider's orderItems.
    for (QDialog *dialog : m_window.findChildren<QDialog *>())
        delete dialog;
    for (const QPointer<QWidget> &made : std::as_const(m_made))
        delete made.data();
    m_made.clear();
    // Runs the deletions postponed with deleteLater now, while the provider and repository that
    // those objects may still use exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The provider refers to the repository and so goes first.
    m_provider.reset();
    m_repository.reset();
}

void TestReportWidgets::tableShowsAndSortsTheRowsInHand()
{
    SalesTable *table = place(salesTable(nullptr));
    table->setRows({sale("A-1", "Asha", 20), sale("B-2", "bilal", 100), sale("C-3", "Chen", 3)});
    QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), l10n::tr("invoice_id"));
    QCOMPARE(column(table, 0), (QStringList{"A-1", "B-2", "C-3"}));
    QCOMPARE(column(table, 2), (QStringList{"20.00", "100.00", "3.00"}));
    // As high as its rows: the screen's column scrolls, not the table.
    QVERIFY(table->height() >= table->horizontalHeader()->height() + 3 * table->rowHeight(0));

    // Amounts sort as numbers, names without regard to case; a third click
    // gives the server's order back.
    clickCaption(table, 2);
    // The first click sorts upwards: 3, 20, 100. As texts, "100.00" would have come first.
    QCOMPARE(column(table, 0), (QStringList{"C-3", "A-1", "B-2"}));
    clickCaption(table, 2);
    QCOMPARE(column(table, 0), (QStringList{"B-2", "A-1", "C-3"}));
    clickCaption(table, 2);
    QCOMPARE(column(table, 0), (QStringList{"A-1", "B-2", "C-3"}));
    // The third click above cleared the sort, so another caption starts upwards again. With regard
    // to case, "Chen" would come before "bilal", as capitals have the lower codes.
    clickCaption(table, 1);
    QCOMPARE(column(table, 1), (QStringList{"Asha", "bilal", "Chen"}));
    // rowAt takes the shown place, not the place in the list passed in. Here both agree on A-1;
    // after the next click the first shown row is C-3, which was passed last.
    QCOMPARE(table->rowAt(0).orderId, QStringLiteral("A-1"));
    clickCaption(table, 1);
    QCOMPARE(column(table, 1), (QStringList{"Chen", "bilal", "Asha"}));
    QCOMPARE(table->rowAt(0).orderId, QStringLiteral("C-3"));
    // A new page keeps the chosen order.
    table->setRows({sale("D-4", "Dev", 5), sale("E-5", "Ema", 6)});
    // Names are still sorted downwards from the last click, so Ema comes before Dev although Dev
    // was passed first.
    QCOMPARE(column(table, 1), (QStringList{"Ema", "Dev"}));
    shoot(&m_window, QStringLiteral("table-wide"));
    // A phone scrolls the table sideways rather than squeezing it.
    m_window.resize(kPhone);
    table->setRows({sale("D-4", "Devika Ramachandran", 5), sale("E-5", "Emanuele Bellandi Castellani", 6)});
    settle();
    // Columns wider in total than the viewport are what makes the table scroll sideways.
    QVERIFY(table->horizontalHeader()->length() > table->viewport()->width());
    shoot(&m_window, QStringLiteral("table-phone"));
}

void TestReportWidgets::tableUpdatesRowsInPlace()
{
    SalesTable *table = place(salesTable(nullptr));
    int made = 0;
    QStringList refreshed;
    // The first function makes a control for a new row, the second brings a kept one up to date.
    // They write different texts, order id and customer name, so a button's text tells which of
    // them ran last.
    table->setCellControl(
        3,
        [&made](const TotalSalesModel &row) {
            ++made;
            return new QPushButton(row.orderId);
        },
        [&refreshed](QWidget *control, const TotalSalesModel &row) {
            static_cast<QPushButton *>(control)->setText(row.name);
            refreshed << row.orderId;
        });
    table->setRows({sale("A-1", "Asha", 20), sale("B-2", "Bilal", 100)});
    QCOMPARE(made, 2);
    QPointer<QWidget> first = table->controlAt(0, 3);
    QVERIFY(first);
    // Still the order id: a control just made is not refreshed as well.
    QCOMPARE(static_cast<QPushButton *>(first.data())->text(), QStringLiteral("A-1"));

    // The same orders again (a busy flag changed, say): the controls stay
    // and are brought up to date, the texts follow the rows.
    table->setRows({sale("A-1", "Asha K", 20), sale("B-2", "Bilal", 100)});
    QCOMPARE(made, 2);
    // Both rows are refreshed, although only the name of A-1 changed.
    QCOMPARE(refreshed, (QStringList{"A-1", "B-2"}));
    QCOMPARE(table->controlAt(0, 3), first.data());
    QCOMPARE(static_cast<QPushButton *>(first.data())->text(), QStringLiteral("Asha K"));
    QCOMPARE(table->cellText(0, 1), QStringLiteral("Asha K"));

    // A row that goes takes its control; a new one gets its own. Two rows
    // of one order stay two rows.
    table->setRows({sale("B-2", "Bilal", 100), sale("C-3", "Chen", 3), sale("C-3", "Chen", 3)});
    // The control may be deleted later through the event loop, so the check waits for the guarded
    // pointer to become null.
    QTRY_VERIFY(!first);
    // B-2 keeps its control and each of the two C-3 rows gets a new one: 2 + 2 = 4.
    QCOMPARE(made, 4);
    QCOMPARE(column(table, 0), (QStringList{"B-2", "C-3", "C-3"}));
    QVERIFY(table->controlAt(1, 3) && table->controlAt(2, 3) && table->controlAt(1, 3) != table->controlAt(2, 3));

    table->setRows({});
    QCOMPARE(table->shownRowCount(), 0);

    // Rows told apart by their place only: the next page changes them in
    // place, and a sorted table sorts them again.
    auto *byPlace = place(new SalesTable(
        {{QStringLiteral("invoice_id"), [](const TotalSalesModel &r) { return r.orderId; }},
         {QStringLiteral("amount"), {}, [](const TotalSalesModel &r) { return QVariant(r.totalAmount); }}}));
    byPlace->setRows({sale("A-1", "", 1), sale("B-2", "", 2)});
    clickCaption(byPlace, 1);
    QCOMPARE(column(byPlace, 0), (QStringList{"A-1", "B-2"}));
    byPlace->setRows({sale("C-3", "", 9), sale("D-4", "", 4)});
    // The upward sort by amount is still on, so 4 (D-4) comes before 9 (C-3) without another
    // click.
    QCOMPARE(column(byPlace, 0), (QStringList{"D-4", "C-3"}));
}

void TestReportWidgets::tablePaintsButtonsOfTheShownRows()
{
    SalesTable *table = place(salesTable(nullptr));
    QStringList pressed;
    QSet<QString> busy;
    SalesTable::CellButton button;
    button.label = [](const TotalSalesModel &) { return QStringLiteral("items"); };
    // The table asks this function for the state, so the test can change the set alone and then
    // call refreshButtons().
    button.busy = [&busy](const TotalSalesModel &row) { return busy.contains(row.orderId); };
    button.pressed = [&pressed](const TotalSalesModel &row) { pressed << row.orderId; };
    table->setCellButton(3, button);
    table->setRows({sale("A-1", "Asha", 20), sale("B-2", "Bilal", 100), sale("C-3", "Chen", 3)});
    settle();
    // A column without a button gives an empty rectangle.
    QVERIFY(table->buttonRect(0, 2).isEmpty());
    QCOMPARE(table->buttonText(1, 3), QStringLiteral("items"));

    // A click presses the button of the row shown there, sorted or not; a
    // click beside the buttons presses none.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->buttonRect(0, 3).center());
    clickCaption(table, 2);
    // The second click sorts the amounts downwards: B-2 (100), A-1 (20), C-3 (3). The button in
    // the first shown row now belongs to B-2.
    clickCaption(table, 2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->buttonRect(0, 3).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
    QCOMPARE(pressed, (QStringList{"A-1", "B-2"}));

    // The row whose work runs spins; the others keep their label.
    busy.insert(QStringLiteral("A-1"));
    // Changing the set tells the table nothing; this makes it ask again. A-1 is the second row in
    // the present order, hence row 1 below.
    table->refreshButtons();
    QVERIFY(table->isButtonBusy(1, 3));
    QVERIFY(!table->isButtonBusy(0, 3) && !table->isButtonBusy(2, 3));

    // The keyboard reaches the buttons: Space or Enter presses the focused
    // row's one, the arrows move along the button column.
    pressed.clear();
    m_window.activateWindow();
    table->setFocus(Qt::TabFocusReason);
    // The window system may grant activation late, and keys are only sent once the table really
    // has the focus.
    QTRY_VERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Space);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Left);
    QTest::keyClick(table, Qt::Key_Return);
    // Space presses the first row, B-2. Down moves to A-1 and Left does not leave that row, so
    // Return presses A-1, which is expected to be reported even while it is marked busy.
    QCOMPARE(pressed, (QStringList{"B-2", "A-1"}));
    shoot(&m_window, QStringLiteral("table-buttons"));
}

void TestReportWidgets::pagerPagesThroughTheProvider()
{
    SalesTable *table = place(salesTable(nullptr));
    // A page click goes to the provider only. The new rows come back through the changed signal
    // connected below, so table and pager are both filled from the same state.
    auto *pager =
        place(new CustomPagination(1, 1, 0, 50, [this](int page) { m_provider->reports.totalSales.setPage(page); }));
    // With the table as context the connection ends when the table is deleted. cleanup() deletes
    // it before the pager, which was placed later, so the function never runs with a deleted
    // pager.
    connect(&m_provider->reports.totalSales, &ReportHolder::changed, table, [this, table, pager] {
        const ReportState<TotalSalesModel> &sales = m_provider->reports.totalSales.state();
        table->setRows(sales.rows);
        pager->setPage(sales.currentPage, sales.totalPages, sales.totalRecords);
    });
    // Fifty rows of 120 records make three pages, and the first shows entries 1 to 50.
    m_repository->answer("fetchTotalSalesReport", Answer{50, 1, 3, 120, 900});
    QCoro::waitFor(m_provider->reports.totalSales.fetch());
    QCOMPARE(table->shownRowCount(), 50);
    QCOMPARE(pager->infoText(), QStringLiteral("Showing 1 to 50 of 120 entries"));

    QPushButton *two = nullptr;
    for (QPushButton *button : pager->buttons())
        if (button->text() == QLatin1String("2"))
            two = button;
    QVERIFY(two);
    // The answer must be in place before the click, which starts the fetch. Its 20 rows differ
    // from the 50 already shown, so the wait below can tell that the new page has arrived.
    m_repository->answer("fetchTotalSalesReport", Answer{20, 2, 3, 120, 900});
    QTest::mouseClick(two, Qt::LeftButton);
    QTRY_COMPARE(table->shownRowCount(), 20);
    // The last part of the recorded call is the page asked for, here 2.
    QCOMPARE(m_repository->callsNamed("fetchTotalSalesReport").last(),
             QStringLiteral("fetchTotalSalesReport Today|-|-|1|2026|2"));
    QCOMPARE(m_provider->reports.totalSales.state().currentPage, 2);
}

void TestReportWidgets::stateBuilder_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QString>("shown");

    QTest::newRow("loading") << true << false << "loader";
    // Loading wins over empty: while a fetch runs, no rows in hand does not yet mean that there
    // are none.
    QTest::newRow("loading and empty") << true << true << "loader";
    QTest::newRow("empty") << false << true << "empty";
    QTest::newRow("rows") << false << false << "content";
}

void TestReportWidgets::stateBuilder()
{
    QFETCH(bool, loading);
    QFETCH(bool, empty);
    QFETCH(QString, shown);

    auto *content = new QLabel(QStringLiteral("rows"));
    // Built with both flags reversed, so setState has to switch the view; a call that did nothing
    // would fail.
    auto *builder = place(new ReportStateBuilder(!loading, !empty, QStringLiteral("No orders found"), content));
    builder->setState(loading, empty);
    // Tests in order of precedence and names the first part shown; "?" means that none of the
    // three is.
    const QString now = builder->isLoaderShown()    ? "loader"
                        : builder->isEmptyShown()   ? "empty"
                        : builder->isContentShown() ? "content"
                                                    : "?";
    QCOMPARE(now, shown);
    QCOMPARE(builder->emptyLabel()->text(), QStringLiteral("No orders found"));
    QCOMPARE(builder->content(), content);
}

void TestReportWidgets::posUserDropdown_data()
{
    QTest::addColumn<std::optional<QString>>("selected");
    QTest::addColumn<int>("shownIndex");

    // Index -1 means that no entry is current, which is when a combo box shows its placeholder.
    QTest::newRow("none selected: the hint") << std::optional<QString>() << -1;
    QTest::newRow("the matching user") << std::optional<QString>("u2") << 1;
    QTest::newRow("no match: the first user") << std::optional<QString>("gone") << 0;
}

void TestReportWidgets::posUserDropdown()
{
    QFETCH(std::optional<QString>, selected);
    QFETCH(int, shownIndex);

    // The third user has no name and the fourth no user name. Both stay in the list, so the
    // indexes of the box match those of the users.
    const QList<Json> users{Json{{"name", "Asha"}, {"user_name", "u1"}}, Json{{"name", "Bilal"}, {"user_name", "u2"}},
                            Json{{"user_name", "u3"}}, Json{{"name", "Nameless"}}};
    QStringList chosen;
    auto *box = place(new PosUserDropdown(
        users, selected, [&chosen](const QString &name) { chosen << name; }, QStringLiteral("Select POS User :"),
        QStringLiteral("Select User"), true));
    QCOMPARE(box->box()->count(), 4);
    QCOMPARE(box->box()->itemText(2), QString());
    QCOMPARE(box->box()->currentIndex(), shownIndex);
    QCOMPARE(box->box()->placeholderText(), QStringLiteral("Select User"));
    QCOMPARE(box->caption()->text(), QStringLiteral("Select POS User :"));
    QCOMPARE(box->width(), 200);

    // activated stands for a choice by the user; changing the current index from code does not
    // emit it. Entry 1 reports "u2", and entry 3, which has no user name, reports an empty text.
    emit box->box()->activated(1);
    emit box->box()->activated(3);
    QCOMPARE(chosen, (QStringList{"u2", ""}));

    m_window.resize(kPhone);
    settle();
    // On a phone the width is 43 percent of the window's, cut to whole pixels, in place of the
    // fixed 200.
    QCOMPARE(box->width(), int(kPhone.width() * 0.43));

    // An empty caption text makes no label at all, so caption() is null.
    auto *bare = place(new PosUserDropdown(users, selected, {}, QString(), QStringLiteral("Select User"), false));
    QCOMPARE(bare->caption(), nullptr);
}

void TestReportWidgets::itemDetailDialogListsTheLastOrder()
{
    // The rows cover a weight of "0 ", a real weight, a quantity sent as text with no name or
    // weight, and a weight that is null.
    m_repository->items = {
        Json{{"item_name", "Masala tea"}, {"quantity", 2}, {"weight_unit", "0 "}},
        Json{{"item_name", "Basmati rice"}, {"quantity", 1}, {"weight_unit", "1.5 kg"}},
        Json{{"quantity", "3"}},
        Json{{"item_name", "Soup"}, {"quantity", 1}, {"weight_unit", nullptr}},
    };
    // The dialog lists what orderItems already holds, so the fetch has to finish before it is
    // opened.
    QCoro::waitFor(m_provider->orderItems.fetch(QStringLiteral("A-1")));
    QPointer<ItemDetailDialog> dialog = ItemDetailDialog::open(&m_window, m_provider->orderItems);
    QVERIFY(dialog && dialog->isVisible());
    ReportDataTable *table = dialog->table();
    QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), l10n::tr("item_name"));
    QCOMPARE(column(table, 0), (QStringList{"Masala tea", "Basmati rice", "", "Soup"}));
    // Weighed items show their weight; "0 " means not weighed.
    QCOMPARE(column(table, 1), (QStringList{"2", "1.5 kg", "3", "1"}));
    QCOMPARE(dialog->closeButton()->text(), l10n::tr("close"));
    shoot(dialog, QStringLiteral("items-dialog"));

    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    // The guarded pointer becomes null only when the dialog is destroyed, so merely hiding it
    // would not pass.
    QTRY_VERIFY(!dialog);

    // Opened again without a new fetch, since the holder outlives the dialog. This time the icon
    // closes it.
    dialog = ItemDetailDialog::open(&m_window, m_provider->orderItems);
    QTest::mouseClick(dialog->closeIcon(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
}

void TestReportWidgets::exportMenuStartsTheChosenExport()
{
    QStringList ran;
    auto *button = place(new ExportReportButton(
        [&ran]() -> QCoro::Task<> {
            ran << "excel";
            co_return;
        },
        [&ran]() -> QCoro::Task<> {
            ran << "pdf";
            co_return;
        },
        160));
    QVERIFY(button->width() >= 160);
    QVERIFY(button->height() >= 45);

    QTest::mouseClick(button, Qt::LeftButton);
    // The menu opens without blocking, so the click returns and the test can look into it.
    QPointer<QMenu> menu = button->menu();
    QVERIFY(menu && menu->isVisible());
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << action->text();
    QCOMPARE(entries, (QStringList{"Excel (.xlsx)", "PDF (.pdf)"}));
    shoot(&m_window, QStringLiteral("export-button"));
    shoot(menu, QStringLiteral("export-menu"));

    // Closed without a choice: nothing runs.
    menu->close();
    QTRY_VERIFY(!menu);
    QCOMPARE(ran, QStringList{});

    menu = button->openMenu();
    // The entries carry their own widgets, so a mouse click lands on the widget and not on the
    // menu. It must still run the action and close the menu.
    auto *pdf = qobject_cast<QWidgetAction *>(menu->actions().at(1));
    QTest::mouseClick(pdf->defaultWidget(), Qt::LeftButton);
    QTRY_VERIFY(!menu);
    QCOMPARE(ran, QStringList{"pdf"});
    button->openMenu()->actions().at(0)->trigger();
    QCOMPARE(ran, (QStringList{"pdf", "excel"}));
}

void TestReportWidgets::exportRefusals_data()
{
    QTest::addColumn<bool>("withRight");   // a report right to check
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("toast");

    // Nobody registered a permission service here: a checked right is denied.
    QTest::newRow("right denied") << true << true << "you_do_not_have_access";
    // With both grounds for refusal present, the right is checked first and its toast is the one
    // shown.
    QTest::newRow("denied before empty") << true << false << "you_do_not_have_access";
    QTest::newRow("no rows") << false << false << "no_data_available_to_export";
}

void TestReportWidgets::exportRefusals()
{
    QFETCH(bool, withRight);
    QFETCH(bool, withRows);
    QFETCH(QString, toast);

    // Clears the folder so that the last check counts only files written during this data row.
    QDir(m_home.filePath(QStringLiteral("Documents"))).removeRecursively();
    const QList<ExportRow> rows = withRows ? QList<ExportRow>{{QStringLiteral("Tea"), 2.5}} : QList<ExportRow>{};
    const std::optional<settings::ReportPermission> right =
        withRight ? std::optional(settings::ReportPermission::totalSales) : std::nullopt;
    QWidget *screen = &m_window;
    ExportReportButton::Action excel = [screen, rows, right]() -> QCoro::Task<> {
        // The headers and the cell function live in the coroutine's frame, so they stay valid
        // until the awaited export has finished. The rows and the right are copies held by the
        // action itself.
        const QStringList headers{QStringLiteral("Item"), QStringLiteral("Amount")};
        const auto cells = [](const ExportRow &row) { return QVariantList{row.item, row.amount}; };
        auto exporting = ReportExportService::exportExcel(screen, rows, QStringLiteral("Total Sales Report"), headers,
                                                          right, cells, QStringLiteral("total_sales_sheet"));
        co_await std::move(exporting);
    };
    auto *button = place(new ExportReportButton(excel, excel));
    button->openMenu()->actions().at(0)->trigger();
    // The whole list is compared: one failure toast and no second one.
    QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{l10n::tr(toast)});
    // If the text equalled its key, the comparison above would pass even with no translation
    // loaded.
    QVERIFY(l10n::tr(toast) != toast);
    QCOMPARE(m_window.findChild<ExportedFileDialog *>(), nullptr);
    // A folder that does not exist also lists as empty, so this holds whether or not the export
    // created it.
    QVERIFY(QDir(m_home.filePath(QStringLiteral("Documents"))).entryList(QDir::Files).isEmpty());
}

void TestReportWidgets::exportedFileDialogCloses()
{
    const QString path = QDir(m_home.path()).filePath(QStringLiteral("Total Sales Report.pdf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    QList<QUrl> opened;
    // Takes the place of the system's file opener: it records the address and reports success, so
    // no viewer starts.
    testsupport::fileOpener().answer = [&opened](const QUrl &url) {
        opened << url;
        return true;
    };
    QPointer<ExportedFileDialog> dialog =
        ExportedFileDialog::show(&m_window, path, QStringLiteral("PDF file exported successfully!"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->width(), kWide.width() / 2);
    QCOMPARE(dialog->dismissButton()->text(), l10n::tr("close"));
    QCOMPARE(dialog->dismissButton()->width(), dialog->openButton()->width());
    shoot(dialog, QStringLiteral("exported-wide"));
    QTest::mouseClick(dialog->dismissButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    // Closing the dialog must not open the file.
    QCOMPARE(opened, QList<QUrl>{});

    m_window.resize(kPhone);
    settle();
    dialog = ExportedFileDialog::show(&m_window, path, QStringLiteral("PDF file exported successfully!"));
    QVERIFY(dialog->width() <= kPhone.width());
    shoot(dialog, QStringLiteral("exported-phone"));
    QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    // Opened once, as a local file URL and not as a bare path.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// The macro's main creates the application object before the test object, which the QWidget member
// m_window needs. The moc file is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestReportWidgets)
#include "tst_report_widgets.moc"
