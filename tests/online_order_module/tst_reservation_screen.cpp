// The reservation screen against the back end's stand-in and a fake server:
// the lists by section, answering a request from the table and the cards,
// the filters and the search, the printed list, and the loading, empty and
// failed states.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "desk_fixture.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "online_order_module/view/screens/reservation_screen.h"
#include "online_order_module/view/widgets/not_found_widget.h"
#include "online_order_module/view/widgets/reservation/reservation_card.h"
#include "online_order_module/view/widgets/reservation/reservation_cells.h"
#include "online_order_module/view/widgets/reservation/reservation_drag_bar.h"
#include "online_order_module/view/widgets/reservation/reservation_table.h"
#include "print_module/helper/print_logger.h"
#include "support/test_print_log.h"
#include "print_module/pdf_capture.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <nlohmann/json.hpp>

using onlineorder::ReservationScreen;
using onlineorder::ReservationSection;
using onlineorder::TableReservationModel;
using testsupport::CannedReply;
using Json = nlohmann::ordered_json;

namespace {

const QString kRequestsPath = QStringLiteral("/api/admin/GetReservationRequestList/");
const QString kChangePath = QStringLiteral("/api/TablorixWD/ChangeTableReservationRequest_RMS");
// Marks a row without a day filter. The rows use offsets such as 0 and -1, so a real offset must
// stay clear of this value.
constexpr int kNoDay = 999;

// Keeps the list's own order, so the comparisons below check the order of the bookings as well as
// which ones are listed.
QList<int> idsOf(const QList<TableReservationModel> &reservations)
{
    QList<int> ids;
    for (const TableReservationModel &entry : reservations)
        ids.append(entry.trId);
    return ids;
}

// Builds a reply with one unanswered booking per id, in the order given. The id also serves as the
// guest's last name, so rows can be told apart.
CannedReply requestsReply(const QList<int> &ids)
{
    // An explicit array is needed for the empty case: a default Json value would be sent as null,
    // while this sends an empty "result" list.
    Json rows = Json::array();
    for (int id : ids)
        rows.push_back({{"TR_Id", id},
                        {"TR_First_Name", "Guest"},
                        {"TR_Last_Name", std::to_string(id)},
                        {"TR_Reservation_Date", "5/3/2030"},
                        {"TR_Reservation_Time", "07:30 PM"},
                        {"TR_Accept", 0}});
    return CannedReply::json(QByteArray::fromStdString(Json{{"result", rows}}.dump()));
}

}   // namespace

// The window, the fake server and the preferences folder last for the whole run. The holders and
// the screen are built afresh by use() and showScreen() for each test row and taken down in
// cleanup(), so no filter or loaded list passes from one row to the next.
class TestReservationScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        // The store file is named before init(), so that preferences are kept in the temporary
        // folder and not in the user's own.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        testsupport::printLog().folder = m_dir.filePath(QStringLiteral("logs"));
        // A layout created with a widget as its parent installs itself there and is owned by it.
        // showScreen() later adds the screen to it.
        new QVBoxLayout(&m_window);
        // Without margins the screen gets the full window width, so the widths passed to
        // showScreen() are the widths its narrow check works with.
        m_window.layout()->setContentsMargins(0, 0, 0, 0);
        CustomToast::setHost(&m_window);
        QVERIFY(m_api.start());
    }

    // Runs before each data row, not just each test. Toasts, recorded requests and the refresh
    // count are compared as exact totals, so leftovers would spoil them.
    void init()
    {
        CustomToast::closeAll();
        m_api.clearRequests();
        m_refreshes = 0;
    }

    void cleanup()
    {
        m_screen.reset();
        m_window.hide();
        m_provider.reset();
        m_repository.reset();
        m_client.reset();
        m_desk.reset();
        m_stub.reset();
    }

    // Follows one booking, 101, from the list of requests through its acceptance to the list of
    // all bookings, and checks that the table, the toast and the desk's count agree at each stage.
    void listsTheStandInsRequestsAndAcceptsOne()
    {
        QVERIFY(useTheStandIn());
        // Sets the starting count of 3, one for each of the pending bookings 101, 102 and 107, so
        // that the later drop to 2 means something.
        QCoro::waitFor(m_desk->desk->fetchOrderCount());
        QCOMPARE(m_desk->desk->orderCount().tableRequestCount, 3);

        // Opened on its own, the page loads the requests itself.
        showScreen(true, 1280);
        QTRY_COMPARE(idsOf(m_screen->model()->records()), (QList<int>{101, 102, 107}));
        QTRY_VERIFY(!m_provider->isLoading());
        QCOMPARE(m_screen->model()->headerData(onlineorder::ReservationTableModel::Answer, Qt::Horizontal).toString(),
                 l10n::tr("online_order_accept_and_decline"));
        QVERIFY(m_screen->table()->isVisible());
        // No filter control in the New requests section.
        QVERIFY(!m_screen->searchField()->isVisible());
        QVERIFY(!m_screen->dateField()->isVisible());
        QVERIFY(!m_screen->statusFilter()->isVisible());

        // Row 0 is booking 101, as the comparison above has just fixed.
        clickAccept(0, false);
        QTRY_COMPARE(idsOf(m_screen->model()->records()), (QList<int>{102, 107}));
        // The row may leave the list before the whole change is through. The flag is awaited too,
        // because the toast and the count below are read without waiting.
        QTRY_VERIFY(!m_provider->isChangingReservationStatus(101));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                 QStringList{l10n::tr("online_order_reservation_status_changed")});
        // The test asks for no new count here. It comes through the callback that use() hands to
        // the provider, which fetches the desk's count again.
        QCOMPARE(m_desk->desk->orderCount().tableRequestCount, 2);

        // Every booking, with its answer on the chip.
        clickSection(ReservationSection::all);
        QCOMPARE(idsOf(m_screen->model()->records()), (QList<int>{101, 102, 103, 104, 105, 106, 107}));
        QCOMPARE(m_screen->model()->headerData(onlineorder::ReservationTableModel::Answer, Qt::Horizontal).toString(),
                 l10n::tr("online_order_status"));
        QCOMPARE(m_screen->model()->index(0, onlineorder::ReservationTableModel::Answer).data().toString(),
                 l10n::tr("online_order_accepted"));
        // Row 4 is booking 105, the declined one in the seed.
        QCOMPARE(m_screen->model()->index(4, onlineorder::ReservationTableModel::Answer).data().toString(),
                 QStringLiteral("Declined"));
        // An empty rectangle means that the row has no accept button. In this section the last
        // column holds the status instead.
        QVERIFY(m_screen->table()->acceptRect(0).isEmpty());
    }

    // Each row gives the section, the search text, the status choice, the day and the layout, then
    // the ids expected in list order. Empty text, "All" and kNoDay each leave their filter off, so
    // most rows try one filter by itself.
    void filtersAndSearch_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("day");   // days from today; kNoDay: none
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<QList<int>>("ids");
        const int all = int(ReservationSection::all);
        const int upcoming = int(ReservationSection::upcoming);
        const int past = int(ReservationSection::past);
        QTest::newRow("all") << all << ""
                             << "All" << kNoDay << false << QList<int>{101, 102, 103, 104, 105, 106, 107};
        QTest::newRow("name, any case") << all << "KHAN"
                                        << "All" << kNoDay << false << QList<int>{103};
        // The text runs across the gap between the two names, so neither name alone contains it.
        // The match has to be made on both names joined by a space.
        QTest::newRow("first and last name") << all << "tom bec"
                                             << "All" << kNoDay << false << QList<int>{104};
        // Four digits from within the number are enough; the search is not limited to names.
        QTest::newRow("mobile number") << all << "0105"
                                       << "All" << kNoDay << false << QList<int>{105};
        QTest::newRow("accepted") << all << ""
                                  << "Accepted" << kNoDay << false << QList<int>{103, 104, 106};
        QTest::newRow("declined") << all << ""
                                  << "Declined" << kNoDay << false << QList<int>{105};
        QTest::newRow("pending") << all << ""
                                 << "Pending" << kNoDay << false << QList<int>{101, 102, 107};
        // Booking 106 is today's and has no time. It appears in neither the upcoming nor the past
        // rows below, so this row and the ones for all bookings are what cover it.
        QTest::newRow("today, no time") << all << ""
                                        << "All" << 0 << false << QList<int>{106};
        QTest::newRow("upcoming") << upcoming << ""
                                  << "All" << kNoDay << false << QList<int>{101, 102, 103, 107};
        QTest::newRow("upcoming pending") << upcoming << ""
                                          << "Pending" << kNoDay << false << QList<int>{101, 102, 107};
        QTest::newRow("past") << past << ""
                              << "All" << kNoDay << false << QList<int>{104, 105};
        QTest::newRow("past by name") << past << "tom"
                                      << "All" << kNoDay << false << QList<int>{104};
        // The two conditions exclude each other, which gives the empty list that leads into the
        // not-found check.
        QTest::newRow("upcoming yesterday") << upcoming << ""
                                            << "All" << -1 << false << QList<int>{};
        QTest::newRow("cards: accepted") << all << ""
                                         << "Accepted" << kNoDay << true << QList<int>{103, 104, 106};
        // Three filters at once must all hold: the past section alone gives 104 and 105, and the
        // name and yesterday's date leave 105.
        QTest::newRow("cards: past, search and day") << past << "moreau"
                                                     << "All" << -1 << true << QList<int>{105};
    }
    // Sets the filters through the widgets as a user would, compares the model's ids, then presses
    // the section again to check that everything is reset.
    void filtersAndSearch()
    {
        QFETCH(int, section);
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(int, day);
        QFETCH(bool, narrow);
        QFETCH(QList<int>, ids);
        QVERIFY(useTheStandIn());
        // A width of 500 gives the cards and 1280 the table; the next check makes sure of it
        // before the result depends on the layout.
        showScreen(false, narrow ? 500 : 1280);
        QCOMPARE(m_screen->isNarrow(), narrow);
        clickSection(ReservationSection(section));
        QVERIFY(m_screen->searchField()->isVisible());
        // Printing is offered in the section of all bookings and not in the upcoming or past ones.
        QCOMPARE(m_screen->printButton()->isVisible(), section == int(ReservationSection::all));

        QTest::keyClicks(m_screen->searchField(), search);
        QComboBox *filter = m_screen->statusFilter();
        // Looks the choice up by its data and not by its shown text, so the row's status does not
        // depend on the wording in the list.
        const int choice = filter->findData(status);
        QVERIFY(choice >= 0);
        filter->setCurrentIndex(choice);
        // Qt emits activated() when a user picks an entry, not when code sets the index. Without
        // this line the choice would show in the box but no pick would be reported.
        emit filter->activated(choice);
        const QDate today = appclock::today();
        if (day != kNoDay) {
            // Replaces the date question with a coroutine that answers at once, so that no dialog
            // waits for input. The chosen day lives in the lambda, which askDay keeps, and the
            // coroutine reads it from there.
            m_screen->askDay = [picked = today.addDays(day)](QDate) -> QCoro::Task<std::optional<QDate>> {
                co_return picked;
            };
            QTest::mouseClick(m_screen->dateField(), Qt::LeftButton);
            QCOMPARE(m_screen->dateField()->text(), AppUtils::formatDate(QDateTime(today.addDays(day), QTime(0, 0))));
            // The field's text and the provider's date are checked separately, since the list is
            // filtered by state that the text alone does not prove.
            QCOMPARE(m_provider->selectedDate(), std::optional<QDate>(today.addDays(day)));
        }

        QCOMPARE(idsOf(m_screen->model()->records()), ids);
        if (ids.isEmpty()) {
            QVERIFY(m_screen->showsNotFound());
            QCOMPARE(m_screen->notFound()->text(), QStringLiteral("No Reservation found"));
        } else {
            QVERIFY(narrow ? m_screen->cards()->isVisible() : m_screen->table()->isVisible());
        }

        // Pressing the section again starts afresh.
        clickSection(ReservationSection(section));
        // The reset has two halves, the controls and the provider's own state. If one were cleared
        // without the other, the screen would show filters that differ from those in force.
        QVERIFY(m_screen->searchField()->text().isEmpty());
        QVERIFY(m_screen->dateField()->text().isEmpty());
        QCOMPARE(filter->currentData().toString(), QStringLiteral("All"));
        QVERIFY(m_provider->searchText().isEmpty());
        QVERIFY(!m_provider->selectedDate());
    }

    // Both bookings are unanswered and named Guest, so the search "nobody" or the status
    // "Declined" would empty the list if either were applied. Both ids staying shows that this
    // section ignores the filters.
    void theNewRequestsAreNeverFiltered()
    {
        m_api.reply("GET", kRequestsPath, requestsReply({42, 43}));
        use(m_api.baseUrl());
        showScreen(false, 1280);
        // Opened with appBar false, the screen is not relied on to load by itself as in the first
        // test, so the test loads the requests.
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        // Filters the state holder still holds from elsewhere.
        m_provider->setSearchText(QStringLiteral("nobody"));
        m_provider->setStatusFilter(QStringLiteral("Declined"));
        QCOMPARE(idsOf(m_screen->model()->records()), (QList<int>{42, 43}));
        QVERIFY(!m_screen->searchField()->isVisible());
    }

    void aRefusedAnswerSaysSoAndChangesNothing_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::newRow("table") << false;
        QTest::newRow("cards") << true;
    }
    // Holds the server's answer back to look at the screen while the change is under way, then
    // releases the refusal and checks that nothing but the failure toast comes of it.
    void aRefusedAnswerSaysSoAndChangesNothing()
    {
        QFETCH(bool, narrow);
        m_api.reply("GET", kRequestsPath, requestsReply({42, 43}));
        CannedReply refused = CannedReply::json(R"({"success":false,"message":"Table is full"})");
        // The server keeps this reply until releaseHeld(). Otherwise the change could be over
        // before the state in between is checked.
        refused.held = true;
        m_api.reply("GET", kChangePath, refused);
        use(m_api.baseUrl());
        showScreen(false, narrow ? 500 : 1280);
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        QCOMPARE(idsOf(m_screen->model()->records()), (QList<int>{42, 43}));
        // Drops the load just made from the record, so the check at the end sees a reload if the
        // refusal caused one.
        m_api.clearRequests();

        clickAccept(0, narrow);
        // Waits until the request has reached the server, which shows that the click was taken and
        // the change is truly under way.
        QTRY_COMPARE(m_api.heldCount(), 1);
        QVERIFY(m_provider->isChangingReservationStatus(42));
        // While it is out, its buttons take no second answer; the other
        // booking's stay usable.
        clickAccept(0, narrow);
        QVERIFY(!m_provider->isChangingReservationStatus(43));
        // Two clicks, one request: the second click landed on a button that was still drawn but
        // took no answer.
        QCOMPARE(m_api.requestsTo(kChangePath).size(), 1);
        // Row 0 carries id 42, and accepting is sent as status 1.
        QCOMPARE(m_api.requestsTo(kChangePath).first().query.toString(), QStringLiteral("tr_id=42&status_id=1"));

        m_api.releaseHeld();
        QTRY_VERIFY(!m_provider->isChangingReservationStatus(42));
        // The toast carries the server's own message, not a general text of the screen's.
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{QStringLiteral("Table is full")});
        QVERIFY(testsupport::toastTexts(CustomToast::Kind::Success).isEmpty());
        QCOMPARE(idsOf(m_screen->model()->records()), (QList<int>{42, 43}));
        QVERIFY(m_api.requestsTo(kRequestsPath).isEmpty());
        // The count callback was not run: a refused change leaves the number of open requests as
        // it was.
        QCOMPARE(m_refreshes, 0);
    }

    void aFailedLoadShowsTheErrorAndItsRetry()
    {
        m_api.reply("GET", kRequestsPath, CannedReply::json(R"({"message":"Down for upkeep"})", 500));
        use(m_api.baseUrl());
        showScreen(false, 1280);
        // A QCoro task starts running when it is called and goes on to its first suspension. The
        // loader can therefore be checked here, before the task is waited for.
        auto loading = m_provider->fetchNewTableReservation();
        QVERIFY(m_screen->showsLoader());
        // The task can be moved but not copied, so it is handed over to the wait.
        QCoro::waitFor(std::move(loading));
        QVERIFY(m_screen->showsError());
        // The text shown is the message from the body of the 500 reply.
        QCOMPARE(m_screen->errorText(), QStringLiteral("Down for upkeep"));
        QVERIFY(m_screen->retryButton()->isVisible());

        // The retry finds nothing yet, then the requests.
        m_api.reply("GET", kRequestsPath, requestsReply({}));
        QTest::mouseClick(m_screen->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_provider->isLoading());
        QVERIFY(m_screen->showsNotFound());
        // This section has its own wording; the filtered sections say "No Reservation found"
        // instead.
        QCOMPARE(m_screen->notFound()->text(), QStringLiteral("No New Reservation found"));
        m_api.reply("GET", kRequestsPath, requestsReply({42}));
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        QCOMPARE(idsOf(m_screen->model()->records()), QList<int>{42});
        QVERIFY(m_screen->table()->isVisible());
    }

    void printsTheAcceptedReservations()
    {
        QVERIFY(useTheStandIn());
        // Keeps each printed page as a PDF, so the test can read the text that would have gone to
        // paper.
        PdfCapturingPrinter printer;
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Counter"), true, true, false, false)}));
        showScreen(false, 1280, &printer);
        clickSection(ReservationSection::all);

        QTest::mouseClick(m_screen->printButton(), Qt::LeftButton);
        // The page may be captured before the job is reported as over. Both are awaited, so that
        // the second press below does not meet a print still running.
        QTRY_COMPARE(printer.pages.size(), qsizetype(1));
        QTRY_VERIFY(!printer.isReservationPrinting());
        const QString text = pdfTextOf(printer.pages.first().pdf);
        // The section lists all seven bookings, yet the print holds the accepted guests and leaves
        // out the pending and declined ones. The name is passed as the failure message, so a
        // failed check tells which guest was wrong.
        for (const char *name : {"Aisha", "Becker", "Okafor"})
            QVERIFY2(text.contains(QLatin1String(name)), name);
        for (const char *name : {"Priya", "Moreau", "Tanaka"})
            QVERIFY2(!text.contains(QLatin1String(name)), name);

        // Nothing accepted among the pending ones: a toast, no print.
        QComboBox *filter = m_screen->statusFilter();
        filter->setCurrentIndex(filter->findData(QStringLiteral("Pending")));
        emit filter->activated(filter->currentIndex());
        QTest::mouseClick(m_screen->printButton(), Qt::LeftButton);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("online_order_no_accepted_reservations_to_print")});
        // Still the one page from the first print. The filter had left 101, 102 and 107, and none
        // of them is accepted.
        QCOMPARE(printer.pages.size(), qsizetype(1));
        QCoro::waitFor(AppPref::setPrinterList({}));
    }

    // Covers the order of choice for the heading: a chosen day first, then the date that all
    // printed bookings share, and otherwise today's.
    void printHeading_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QDate>("selected");
        QTest::addColumn<QString>("heading");
        const QDate today(2030, 6, 1);
        const QString todayText = AppUtils::formatDate(QDateTime(today, QTime(0, 0)));
        // The chosen day wins although no booking in the list falls on it: the dates are 5 and 6
        // March, the heading is 9 March.
        QTest::newRow("chosen day") << QStringList{"5/3/2030", "6/3/2030"} << QDate(2030, 3, 9)
                                    << AppUtils::formatDate(QDateTime(QDate(2030, 3, 9), QTime(0, 0)));
        QTest::newRow("one day") << QStringList{"25/12/2030", "25/12/2030"} << QDate()
                                 << AppUtils::formatDateString(QStringLiteral("25/12/2030"));
        // Two different dates have no common day to name, so the heading falls back to today's, 1
        // June 2030 here.
        QTest::newRow("two days") << QStringList{"25/12/2030", "26/12/2030"} << QDate() << todayText;
        // The same day written two ways is two texts.
        QTest::newRow("one day, two forms") << QStringList{"5/3/2030", "05/03/2030"} << QDate() << todayText;
    }
    void printHeading()
    {
        QFETCH(QStringList, dates);
        QFETCH(QDate, selected);
        QFETCH(QString, heading);
        QList<TableReservationModel> printable;
        for (const QString &date : dates) {
            TableReservationModel reservation;
            reservation.reservationDate = date;
            printable.append(reservation);
        }
        // An invalid QDate in the row stands for no chosen day and is turned into an empty
        // optional.
        const std::optional<QDate> chosen = selected.isValid() ? std::optional<QDate>(selected) : std::nullopt;
        QCOMPARE(onlineorder::reservationPrintHeading(printable, chosen, QDate(2030, 6, 1)), heading);
    }

    // The first three columns are the visible width, how far the table can scroll and how far it
    // has scrolled; dx is the drag. The rest are expected: the thumb's width and left edge, and
    // the scroll offset after the drag.
    void dragBarThumb_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("extent");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("thumb");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("moved");
        // The whole table is 300 + 300 = 600 wide, so the thumb is 300 * 300 / 600 = 150 and has
        // 150 of track left. A drag of 30 scrolls by 30 * 300 / 150 = 60.
        QTest::newRow("start") << 300.0 << 300.0 << 0.0 << 30.0 << 150.0 << 0.0 << 60.0;
        // Halfway through the extent the thumb sits at 150 / 300 * 150 = 75. Dragging back by 30
        // takes off 60, from 150 to 90.
        QTest::newRow("middle") << 300.0 << 300.0 << 150.0 << -30.0 << 150.0 << 75.0 << 90.0;
        // A drag of 50 would add 100 and reach 400, so the offset is held at the extent of 300.
        QTest::newRow("end, dragged on") << 300.0 << 300.0 << 300.0 << 50.0 << 150.0 << 150.0 << 300.0;
        // The thumb is 400 * 400 / 500 = 320 wide with its left edge at 10 / 100 * 80 = 8. The
        // drag would scroll by -125 to -115, which is held at 0.
        QTest::newRow("dragged before the start") << 400.0 << 100.0 << 10.0 << -100.0 << 320.0 << 8.0 << 0.0;
    }
    void dragBarThumb()
    {
        QFETCH(double, width);
        QFETCH(double, extent);
        QFETCH(double, offset);
        QFETCH(double, dx);
        QFETCH(double, thumb);
        QFETCH(double, left);
        QFETCH(double, moved);
        const onlineorder::DragBarThumb at = onlineorder::dragBarThumb(width, extent, offset);
        // QCOMPARE lets doubles differ by rounding, but that tolerance is relative, so the
        // expected zeros have to come out exact.
        QCOMPARE(at.width, thumb);
        QCOMPARE(at.left, left);
        QCOMPARE(onlineorder::draggedOffset(width, extent, offset, dx), moved);
    }

    void theDragBarShowsOnlyWhenTheTableIsWider()
    {
        m_api.reply("GET", kRequestsPath, requestsReply({42}));
        use(m_api.baseUrl());
        showScreen(false, 1000);
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        onlineorder::ReservationDragBar *bar = m_screen->table()->dragBar();
        // Layout and visibility settle over later events, so the bar is waited for. At 1000 the
        // screen still uses the table, but not all columns fit.
        QTRY_VERIFY(bar->isVisible());
        QScrollBar *scroll = m_screen->table()->view()->horizontalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        // Dragging the thumb moves the table.
        const QPoint from = bar->thumbRect().center().toPoint();
        // Press, move and release go to the bar itself, starting at the middle of the thumb so
        // that the press lands on it.
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        QTest::mouseMove(bar, from + QPoint(40, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(40, 0));
        QVERIFY(scroll->value() > 0);

        // At 2000 the whole table fits, there is nothing to scroll and the bar has to go.
        m_window.resize(2000, 800);
        QTRY_VERIFY(!bar->isVisible());
    }

private:
    // A fresh stand-in with the shipped seed, and the holders against it.
    bool useTheStandIn()
    {
        // tryStart() fills in the port, which is then used to build the address.
        quint16 port = 0;
        QString error;
        if (!standin::tryStart(m_stub, port, &error)) {
            // The caller's QVERIFY can only show that the call returned false, so the reason is
            // logged here.
            qWarning("%s", qPrintable(error));
            return false;
        }
        use(standin::urlOf(port));
        return true;
    }

    // The reservation holder against `baseUrl`; its count refresh is the
    // desk's against the same server.
    void use(const QString &baseUrl)
    {
        // The old holders go before the desk and the client are replaced below: the old repository
        // holds a bare pointer to the old client, and the old provider's callback uses the desk.
        m_screen.reset();
        m_provider.reset();
        m_repository.reset();
        m_desk = std::make_unique<onlineordertest::DeskFixture>(baseUrl);
        m_client =
            std::make_unique<OnlineOrderApiClient>(std::make_unique<ApiClient>(testsupport::settingsAt(baseUrl)));
        m_repository = std::make_unique<ReservationRepository>(m_client.get());
        // The callback looks up m_desk when it runs, not when it is made. It also counts its runs,
        // which is how a test can prove that no refresh took place.
        m_provider = std::make_unique<ReservationProvider>(m_repository.get(), [this]() -> QCoro::Task<> {
            ++m_refreshes;
            auto counting = m_desk->desk->fetchOrderCount();
            co_await std::move(counting);
        });
    }

    void showScreen(bool appBar, int width, PrinterProvider *printer = nullptr)
    {
        m_window.resize(width, 800);
        // Left elsewhere: the screen's first frame takes it back.
        m_provider->selectSection(ReservationSection::past);
        // The screen has both a parent and a unique_ptr. That works because the pointer lets go
        // first: a deleted child takes itself out of its parent, so the window does not delete it
        // again.
        m_screen = std::make_unique<ReservationScreen>(*m_provider, printer, appBar, &m_window);
        m_window.layout()->addWidget(m_screen.get());
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
        // The first frame resets the section and the filters.
        QTRY_COMPARE(m_provider->selectedSection(), ReservationSection::newRequests);
    }

    // The section has to change with the click itself, while a load that the click may start is
    // waited for. Callers can read the list right after this.
    void clickSection(ReservationSection section)
    {
        QTest::mouseClick(m_screen->sectionButton(section), Qt::LeftButton);
        QCOMPARE(m_provider->selectedSection(), section);
        QTRY_VERIFY(!m_provider->isLoading());
    }

    void clickAccept(int row, bool narrow)
    {
        // The cast gives both branches of the choice the same type, as the cards and the table's
        // view are different classes.
        QAbstractItemView *view =
            narrow ? static_cast<QAbstractItemView *>(m_screen->cards()) : m_screen->table()->view();
        const QRect accept = narrow ? m_screen->cards()->acceptRect(row) : m_screen->table()->acceptRect(row);
        // A row without an accept button has an empty rectangle. Stopping here avoids a click at a
        // meaningless point.
        QVERIFY(!accept.isEmpty());
        // An item view takes mouse input on its viewport, and the rectangle is used in the
        // viewport's coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, accept.center());
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    testsupport::FakeHttpServer m_api;
    // Members are destroyed in reverse order, so from here down each holder is declared after the
    // ones it depends on, in line with the order in cleanup().
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<onlineordertest::DeskFixture> m_desk;
    std::unique_ptr<OnlineOrderApiClient> m_client;
    std::unique_ptr<ReservationRepository> m_repository;
    std::unique_ptr<ReservationProvider> m_provider;
    std::unique_ptr<ReservationScreen> m_screen;
    int m_refreshes = 0;
};

// Creates the QApplication before the test object, which the QWidget member m_window needs.
QTEST_MAIN(TestReservationScreen)
#include "tst_reservation_screen.moc"
