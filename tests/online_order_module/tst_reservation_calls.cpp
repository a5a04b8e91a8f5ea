// The reservation calls against the back end's stand-in and a fake server:
// the lists by day and section, accepting and declining with the server's
// refusals, load failures, and late replies of replaced loads.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "localization/app_localizations.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <nlohmann/json.hpp>

using onlineorder::ReservationSection;
using onlineorder::TableReservationModel;
using testsupport::CannedReply;
using Json = nlohmann::ordered_json;

namespace {

// The fake server is given its replies, and its recorded requests are looked up, under these exact
// paths, so an endpoint that changes in the client must change here too.
const QString kAllPath = QStringLiteral("/api/TablorixWD/GetReservationList_withAllstatus");
const QString kRequestsPath = QStringLiteral("/api/admin/GetReservationRequestList/");
const QString kChangePath = QStringLiteral("/api/TablorixWD/ChangeTableReservationRequest_RMS");

// Bodies with escaped quotes or cut short, kept out of the test class, whose
// reader (moc) loses its way in them.
const QByteArray kCutBody = QByteArrayLiteral("{\"success\":tr");
// The outer object is whole JSON; the text inside "data" breaks off after the colon, so it is the
// second parse, of the inner text, that fails.
const QByteArray kCutListText = QByteArrayLiteral("{\"data\":\"[{\\\"TR_Id\\\":\"}");
// Here both layers parse, but the inner text holds an object where a list is expected.
const QByteArray kObjectText = QByteArrayLiteral("{\"data\":\"{\\\"TR_Id\\\":5}\"}");
// The inner list is sound up to its second entry, the bare number 7, which is no reservation
// object.
const QByteArray kRowsText = QByteArrayLiteral("{\"data\":\"[{\\\"TR_Id\\\":5},7]\"}");

// The ids keep the order of the list, so comparing them checks the order of the reservations as
// well as which ones are there.
QList<int> idsOf(const QList<TableReservationModel> &reservations)
{
    QList<int> ids;
    for (const TableReservationModel &entry : reservations)
        ids.append(entry.trId);
    return ids;
}

// A request list reply of the ids, all pending.
CannedReply requestsReply(const QList<int> &ids)
{
    // The array is made explicitly because a default Json is null: with no ids the loop adds
    // nothing, and the body would say "result":null where an empty list is meant.
    Json rows = Json::array();
    for (int id : ids)
        rows.push_back({{"TR_Id", id}, {"TR_Reservation_Date", "5/3/2025"}, {"TR_Accept", 0}});
    return CannedReply::json(QByteArray::fromStdString(Json{{"result", rows}}.dump()));
}

// An all-status reply of the ids, its list a JSON text as the server sends it.
CannedReply allReply(const QList<int> &ids)
{
    Json rows = Json::array();
    for (int id : ids)
        rows.push_back({{"tR_Id", id}, {"tR_Reservation_Date", "5/3/2025"}, {"tR_Accept", 1}});
    // The rows are dumped twice: once into a text, then as the string value of "data". For the id
    // 8 the body begins {"data":"[{\"tR_Id\":8, so the client has to parse the inner text on its
    // own.
    return CannedReply::json(QByteArray::fromStdString(Json{{"data", rows.dump()}}.dump()));
}

// The failure text a row names: "couldn't" for "Couldn't " and the action,
// "offline" for the no-connection text, else the server's message itself.
QString failureText(const QString &named, const char *actionKey)
{
    // The marker leaves the action open, so one word serves both tables: the status change rows
    // and the load rows each pass their own action key.
    if (named == QLatin1String("couldn't"))
        return QStringLiteral("Couldn't ") + l10n::tr(actionKey);
    if (named == QLatin1String("offline"))
        return l10n::tr("online_order_no_internet_connection");
    // A server message is compared whole, so a row must name it as the toast shows it, without the
    // blanks that some bodies put around it.
    return named;
}

// Collects from every toast that CustomToast still lists, so counts are exact only when closeAll()
// ran before the step under test. init() does that for each test and each data row.
QList<CustomToast::Shown> toastsOf(CustomToast::Kind kind)
{
    QList<CustomToast::Shown> found;
    for (const CustomToast::Shown &toast : CustomToast::shown())
        if (toast.kind == kind)
            found.append(toast);
    return found;
}

}   // namespace

class TestReservationCalls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(tablorix_test::loadEnglishTexts());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
        // A QVERIFY that fails in initTestCase() makes Qt Test skip all the test functions, so
        // none of them runs without the fake server.
        QVERIFY(m_api.start());
    }

    void init()
    {
        CustomToast::closeAll();
        // Requests recorded by the test before would otherwise be found by first() and isEmpty()
        // on requestsTo(). The replies are up to each test, which registers those it needs.
        m_api.clearRequests();
        m_refreshes = 0;
        use(m_api.baseUrl());
    }

    void listsTheStandInsBookingsByDayAndSection()
    {
        QVERIFY(useTheStandIn());

        QCoro::waitFor(m_provider->fetchNewTableReservation());
        QCOMPARE(idsOf(m_provider->reservations()), (QList<int>{101, 102, 107}));

        // The section is chosen before the load because an all-status reply is not taken over
        // while the new requests section is selected.
        m_provider->selectSection(ReservationSection::all);
        QCoro::waitFor(m_provider->fetchReservationReportWithAllStatus());
        const QList<TableReservationModel> every = m_provider->reservations();
        QCOMPARE(every.size(), 7);
        // The all-status list comes with lower-camel keys.
        QCOMPARE(every.first().firstName, QStringLiteral("Priya"));
        QCOMPARE(every.first().reservationTime, QStringLiteral("07:30 PM"));

        // The bookings lie around the stand-in's first day.
        const QDate today = appclock::today();
        // The date is reckoned from the app clock's today, not written out, so the expected ids
        // hold on whatever day the test runs: 101 lies two days ahead and 105 one day back.
        m_provider->setSelectedDate(today.addDays(2));
        QCOMPARE(idsOf(m_provider->filteredReservations()), QList<int>{101});
        m_provider->setSelectedDate(today.addDays(-1));
        QCOMPARE(idsOf(m_provider->filteredReservations()), QList<int>{105});
        // Without this the date filter for yesterday would still narrow the two section checks
        // below.
        m_provider->clearFilters();
        m_provider->selectSection(ReservationSection::upcoming);
        // Upcoming and past together give six of the seven bookings, so a booking need not belong
        // to either section.
        QCOMPARE(idsOf(m_provider->filteredReservations()), (QList<int>{101, 102, 103, 107}));
        m_provider->selectSection(ReservationSection::past);
        QCOMPARE(idsOf(m_provider->filteredReservations()), (QList<int>{104, 105}));

        // Another restaurant has none.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("2002")));
        QCoro::waitFor(m_provider->fetchReservationReportWithAllStatus());
        QCOMPARE(m_provider->reservations().size(), 0);
        // The shop id lives in the preferences, not in the provider, and init() does not set it
        // again. Tests that run later expect 1001 in their queries, so it is put back here.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    }

    void answersARequestAndTakesTheStandInsRefusal()
    {
        QVERIFY(useTheStandIn());
        QCoro::waitFor(m_provider->fetchNewTableReservation());

        // Takes down the state of the mark at each changed signal. The first entry must be true:
        // the provider has to set the mark before it notifies, or the screen would redraw with the
        // buttons still showing.
        QList<bool> changingSeen;
        const QMetaObject::Connection watching = connect(m_provider.get(), &ReservationProvider::changed, this, [&] {
            changingSeen.append(m_provider->isChangingReservationStatus(101));
        });
        QCoro::waitFor(m_provider->changeReservationStatus(101, 1));
        // The lambda refers to a local list while the provider lives on after this function, so
        // the connection is cut as soon as the change is done.
        disconnect(watching);
        QCOMPARE(changingSeen.first(), true);
        QVERIFY(!m_provider->isChangingReservationStatus(101));
        QCOMPARE(toastsOf(CustomToast::Kind::Success).size(), 1);
        QCOMPARE(toastsOf(CustomToast::Kind::Success).first().message,
                 l10n::tr("online_order_reservation_status_changed"));
        // The counter goes up in the callback that use() hands to the provider, so 1 means a taken
        // change asked for exactly one refresh. That 101 is gone from the list below shows that
        // the requests were loaded again too.
        QCOMPARE(m_refreshes, 1);
        QCOMPARE(idsOf(m_provider->reservations()), (QList<int>{102, 107}));

        // 103 was accepted before: the stand-in says no with status 200.
        CustomToast::closeAll();
        QCoro::waitFor(m_provider->changeReservationStatus(103, 2));
        QVERIFY(toastsOf(CustomToast::Kind::Success).isEmpty());
        QCOMPARE(toastsOf(CustomToast::Kind::Failure).size(), 1);
        QCOMPARE(toastsOf(CustomToast::Kind::Failure).first().message,
                 QStringLiteral("This reservation has already been answered"));
        // The counter is not reset between the two changes, so a value still at 1 means that the
        // refused one asked for no refresh.
        QCOMPARE(m_refreshes, 1);
        QCOMPARE(idsOf(m_provider->reservations()), (QList<int>{102, 107}));
        QVERIFY(!m_provider->isChangingReservationStatus(103));

        // What the stand-in keeps: 101 accepted, 103 still accepted.
        m_provider->selectSection(ReservationSection::all);
        m_provider->setStatusFilter(QStringLiteral("Accepted"));
        QCoro::waitFor(m_provider->fetchReservationReportWithAllStatus());
        // The status filter was set before the load and still applies, since
        // filteredReservations() works on whatever list is loaded when it is called. 101 has
        // joined the accepted ones and 103 has not left them.
        QCOMPARE(idsOf(m_provider->filteredReservations()), (QList<int>{101, 103, 104, 106}));
    }

    void statusChangeReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");   // empty: taken
        const QString couldNot = QStringLiteral("couldn't");
        // With status 200, a body that says nothing counts as success, whether it is empty or
        // plain text such as OK. A body that starts as JSON and breaks off is a failure instead,
        // as the broken JSON row has it.
        QTest::newRow("empty body") << 200 << QByteArray() << "";
        QTest::newRow("success flag") << 200 << QByteArray(R"({"success":true,"message":"Done"})") << "";
        QTest::newRow("plain text") << 200 << QByteArray("OK") << "";
        // A body that says no is a refusal whatever the status.
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"Table is full"})")
                                       << "Table is full";
        // The code comes as the text "0" and still means no. The message is shown without the
        // blanks around it.
        QTest::newRow("response code 0") << 200 << QByteArray(R"({"response_code":"0","message":" Not allowed "})")
                                         << "Not allowed";
        QTest::newRow("refusal without message") << 200 << QByteArray(R"({"success":false})") << couldNot;
        // The message is found under a capital "Message" as well as the lower-case key of the rows
        // above.
        QTest::newRow("server error") << 500 << QByteArray(R"({"Message":"  Server busy "})") << "Server busy";
        QTest::newRow("server error without message") << 400 << QByteArray("   ") << couldNot;
        QTest::newRow("broken JSON") << 200 << kCutBody << couldNot;
        // Status 0 is a marker for the test function, not something a server sends: it makes the
        // test point the client at an address where nothing listens.
        QTest::newRow("no connection") << 0 << QByteArray() << "offline";
    }
    void statusChangeReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        // The provider starts with 42 and 43 loaded. The reply is swapped for 43 alone before the
        // change, so the list itself tells whether a reload took place: {43} after a taken change,
        // {42, 43} after a refused one.
        m_api.reply("GET", kRequestsPath, requestsReply({42, 43}));
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        // The address changes only now, on the client already in use, so the first load has
        // succeeded and there is a list that the failed change must leave alone.
        if (status == 0)
            m_client->http().setSettings(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        else
            m_api.reply("GET", kChangePath, CannedReply{status, body});
        m_api.reply("GET", kRequestsPath, requestsReply({43}));
        // Drops the record of the first load. Otherwise the check that a refusal sends no request
        // for the list would find that one.
        m_api.clearRequests();

        QCoro::waitFor(m_provider->changeReservationStatus(42, 2));
        QVERIFY(!m_provider->isChangingReservationStatus(42));
        if (failure.isEmpty()) {
            QCOMPARE(toastsOf(CustomToast::Kind::Success).size(), 1);
            QVERIFY(toastsOf(CustomToast::Kind::Failure).isEmpty());
            QCOMPARE(m_refreshes, 1);
            QCOMPARE(idsOf(m_provider->reservations()), QList<int>{43});
            const testsupport::RecordedRequest sent = m_api.requestsTo(kChangePath).first();
            // The query is compared as one text, so it fixes the names, the values and the order
            // of the two parameters.
            QCOMPARE(sent.query.toString(), QStringLiteral("tr_id=42&status_id=2"));
            return;
        }
        // Refused: the list stays as it was, nothing is reloaded.
        QVERIFY(toastsOf(CustomToast::Kind::Success).isEmpty());
        QCOMPARE(toastsOf(CustomToast::Kind::Failure).size(), 1);
        QCOMPARE(toastsOf(CustomToast::Kind::Failure).first().message,
                 failureText(failure, "online_order_change_reservation_status"));
        QCOMPARE(m_refreshes, 0);
        QVERIFY(m_api.requestsTo(kRequestsPath).isEmpty());
        QCOMPARE(idsOf(m_provider->reservations()), (QList<int>{42, 43}));
    }

    void loadReplies_data()
    {
        QTest::addColumn<bool>("allStatus");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");   // empty: no toast
        QTest::addColumn<QList<int>>("ids");
        const QString couldNot = QStringLiteral("couldn't");
        // A reply of the wrong shape is read as an empty list without a toast, as long as the body
        // is whole JSON with status 200.
        QTest::newRow("requests: result no list")
            << false << 200 << QByteArray(R"({"result":{"TR_Id":1}})") << "" << QList<int>{};
        QTest::newRow("requests: no object") << false << 200 << QByteArray("[]") << "" << QList<int>{};
        // One bad row fails the whole load: the sound row with id 5 is not kept. The list ends
        // empty although 1 and 2 were loaded before, so a failed load of requests does not bring
        // back the list it had.
        QTest::newRow("requests: a row no object")
            << false << 200 << QByteArray(R"({"result":[{"TR_Id":5},7]})") << couldNot << QList<int>{};
        QTest::newRow("requests: server message")
            << false << 500 << QByteArray(R"({"message":"Down for upkeep"})") << "Down for upkeep" << QList<int>{};
        QTest::newRow("all: empty list text") << true << 200 << QByteArray(R"({"data":"[]"})") << "" << QList<int>{};
        // The all-status list is read from a text. A real JSON array under "data" counts as no
        // list, so id 5 does not appear and no failure is shown.
        QTest::newRow("all: data no text")
            << true << 200 << QByteArray(R"({"data":[{"TR_Id":5}]})") << "" << QList<int>{};
        // A failed all-status load keeps the list it had.
        QTest::newRow("all: data text no list") << true << 200 << kObjectText << couldNot << QList<int>{1, 2};
        QTest::newRow("all: data text not JSON") << true << 200 << kCutListText << couldNot << QList<int>{1, 2};
        QTest::newRow("all: a row no object") << true << 200 << kRowsText << couldNot << QList<int>{1, 2};
        QTest::newRow("all: server error") << true << 502 << QByteArray() << couldNot << QList<int>{1, 2};
    }
    void loadReplies()
    {
        QFETCH(bool, allStatus);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        QFETCH(QList<int>, ids);
        // Each row starts from a loaded list of 1 and 2. That is what tells a load that empties
        // the list from one that keeps it.
        m_api.reply("GET", kRequestsPath, requestsReply({1, 2}));
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        m_api.reply("GET", allStatus ? kAllPath : kRequestsPath, CannedReply{status, body});
        // Needed for the all-status rows, whose reply is dropped while the new requests section is
        // selected. It is harmless to the others, as the requests load does not depend on this
        // choice.
        m_provider->selectSection(ReservationSection::all);
        if (allStatus)
            QCoro::waitFor(m_provider->fetchReservationReportWithAllStatus());
        else
            QCoro::waitFor(m_provider->fetchNewTableReservation());
        QVERIFY(!m_provider->isLoading());
        QCOMPARE(idsOf(m_provider->reservations()), ids);
        const QList<CustomToast::Shown> failures = toastsOf(CustomToast::Kind::Failure);
        QCOMPARE(failures.size(), failure.isEmpty() ? 0 : 1);
        if (!failure.isEmpty())
            QCOMPARE(failures.first().message, failureText(failure, "online_order_load_reservations"));
    }

    void eachListAsksForTheShopUnderItsOwnKey()
    {
        m_api.reply("GET", kRequestsPath, requestsReply({}));
        m_api.reply("GET", kAllPath, allReply({}));
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        QCoro::waitFor(m_provider->fetchReservationReportWithAllStatus());
        // The two endpoints spell the parameter differently, with a capital S for the requests and
        // a small one for the all-status list. The comparison minds the case, so making both alike
        // fails here.
        QCOMPARE(m_api.requestsTo(kRequestsPath).first().query.toString(), QStringLiteral("Shop_id=1001"));
        QCOMPARE(m_api.requestsTo(kAllPath).first().query.toString(), QStringLiteral("shop_id=1001"));
    }

    void aLateReplyOfAnOlderLoadIsDropped()
    {
        m_provider->selectSection(ReservationSection::all);
        CannedReply held = allReply({8, 9});
        held.held = true;
        m_api.reply("GET", kAllPath, held);
        m_api.reply("GET", kRequestsPath, requestsReply({1}));

        // The task starts running at the call and is kept to be awaited later. The wait for
        // heldCount() makes sure that the request has reached the server before the newer load
        // begins.
        auto older = m_provider->fetchReservationReportWithAllStatus();
        QTRY_COMPARE(m_api.heldCount(), 1);
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        QCOMPARE(idsOf(m_provider->reservations()), QList<int>{1});
        QVERIFY(!m_provider->isLoading());

        QCOMPARE(m_api.releaseHeld(), 1);
        // Waits until the older load has dealt with its reply. Without this the checks below could
        // pass merely because 8 and 9 had not arrived yet. The task is moved because it cannot be
        // copied.
        QCoro::waitFor(std::move(older));
        QCOMPARE(idsOf(m_provider->reservations()), QList<int>{1});
        QVERIFY(!m_provider->isLoading());
    }

    void anOlderReplyDoesNotEndTheNewerLoad()
    {
        m_provider->selectSection(ReservationSection::all);
        m_api.reply("GET", kRequestsPath, requestsReply({1}));
        CannedReply held = allReply({8, 9});
        held.held = true;
        m_api.reply("GET", kAllPath, held);

        auto older = m_provider->fetchNewTableReservation();
        auto newer = m_provider->fetchReservationReportWithAllStatus();
        // Both must hold before the checks: the older load has run to its end and the newer one is
        // waiting at the server. Only then does a loading flag that is still set prove that the
        // older one did not clear it.
        QTRY_VERIFY(older.isReady() && m_api.heldCount() == 1);
        QVERIFY(m_provider->isLoading());
        // The older reply, with id 1, came while a newer load was out, so it must not show up even
        // for a moment.
        QVERIFY(m_provider->reservations().isEmpty());

        QCOMPARE(m_api.releaseHeld(), 1);
        QCoro::waitFor(std::move(newer));
        QCOMPARE(idsOf(m_provider->reservations()), (QList<int>{8, 9}));
        QVERIFY(!m_provider->isLoading());
    }

    void theRequestsStayWhenTheirSectionIsChosenDuringTheAllStatusLoad()
    {
        m_api.reply("GET", kRequestsPath, requestsReply({1}));
        QCoro::waitFor(m_provider->fetchNewTableReservation());
        m_provider->selectSection(ReservationSection::all);
        CannedReply held = allReply({8, 9});
        held.held = true;
        m_api.reply("GET", kAllPath, held);

        auto loading = m_provider->fetchReservationReportWithAllStatus();
        QTRY_COMPARE(m_api.heldCount(), 1);
        // The load is out and its reply not yet released when the section changes, so the choice
        // has to be looked at when the reply arrives, not when the load starts.
        m_provider->selectSection(ReservationSection::newRequests);
        QCOMPARE(m_api.releaseHeld(), 1);
        QCoro::waitFor(std::move(loading));
        QCOMPARE(idsOf(m_provider->reservations()), QList<int>{1});
        // The reply is dropped, but its load is still the latest one, so it has to end the loading
        // state all the same.
        QVERIFY(!m_provider->isLoading());
    }

    void twoChangesOfOneBookingEachHoldTheMark()
    {
        m_api.reply("GET", kRequestsPath, requestsReply({42}));
        CannedReply first{200, QByteArray(R"({"success":true})")};
        first.held = true;
        // The replies are handed out in turn: the first change is held at the server while the
        // second is answered at once and finishes first. A plain flag, cleared by whichever change
        // ends first, would fail the check that follows.
        m_api.replySequence("GET", kChangePath, {first, CannedReply{200, QByteArray(R"({"success":true})")}});
        auto accepting = m_provider->changeReservationStatus(42, 1);
        QTRY_COMPARE(m_api.heldCount(), 1);
        QCoro::waitFor(m_provider->changeReservationStatus(42, 1));
        // The first change is still out: its buttons stay hidden.
        QVERIFY(m_provider->isChangingReservationStatus(42));
        m_api.releaseHeld();
        QCoro::waitFor(std::move(accepting));
        QVERIFY(!m_provider->isChangingReservationStatus(42));
    }

private:
    // A fresh stand-in with the shipped seed, and the provider against it.
    bool useTheStandIn()
    {
        quint16 port = 0;
        QString error;
        // A failure is returned, not checked here with QVERIFY, which would leave only this helper
        // and let the test go on. The callers wrap the call in QVERIFY, and the warning carries
        // the reason into the log.
        if (!standin::tryStart(m_stub, port, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        use(standin::urlOf(port));
        return true;
    }

    // A fresh client, repository and provider against `baseUrl`.
    void use(const QString &baseUrl)
    {
        // Taken down from the user to the used: the provider holds a pointer to the repository,
        // and the repository one to the client. Replacing the client first would leave both
        // pointing at a destroyed object.
        m_provider.reset();
        m_repository.reset();
        m_client =
            std::make_unique<OnlineOrderApiClient>(std::make_unique<ApiClient>(testsupport::settingsAt(baseUrl)));
        m_repository = std::make_unique<ReservationRepository>(m_client.get());
        m_provider = std::make_unique<ReservationProvider>(m_repository.get(), [this]() -> QCoro::Task<> {
            ++m_refreshes;
            // This makes the lambda a coroutine, which the Task return type needs. The count has
            // already gone up by then, and nothing is awaited.
            co_return;
        });
    }

    // Members are destroyed from the last to the first, so the provider goes before the
    // repository, the client and the servers. Keep this order when adding members.
    QTemporaryDir m_dir;
    QWidget m_window;
    testsupport::FakeHttpServer m_api;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<OnlineOrderApiClient> m_client;
    std::unique_ptr<ReservationRepository> m_repository;
    std::unique_ptr<ReservationProvider> m_provider;
    int m_refreshes = 0;
};

// The full QTEST_MAIN is needed because the class owns a QWidget, which must not be created
// without a QApplication. The moc file is included below because the Q_OBJECT class is declared in
// a source file.
QTEST_MAIN(TestReservationCalls)
#include "tst_reservation_calls.moc"
