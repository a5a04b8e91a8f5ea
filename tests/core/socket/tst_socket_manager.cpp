// The push channels' manager against a real Socket.IO server: both channels,
// the shop announcement, reconnection, reachability, and, through the
// online-order module's handler, what a pushed online order does (sound,
// alert, print once per order id, toast).
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/network/network_service.h"
#include "core/network/reachability_checker.h"
#include "core/prefs/app_pref.h"
#include "core/socket/socket_manager.h"
#include "core/utils/app_clock.h"
#include "core/sound/sound_player.h"
#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/provider/push_catch_up.h"
#include "online_order_module/repository/online_order_repository.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "online_order_module/service/online_order_push_handler.h"
#include "print_module/controller/printer_provider.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/manual_timers.h"
#include "push_server_process.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// Drives the push channels end to end: a real Socket.IO server emits events, SocketManager's two
// sockets receive them, and the online-order handler reacts by fetching from a fake HTTP server,
// ringing, printing and showing toasts. The checker, player and printer defined first replace the
// outside world and record what was asked of them. A test sets its preferences and HTTP replies,
// connects, and waits for two shop announcements, one per channel, before it emits anything. Both
// channels use the same server, so connection and disconnect counts go up in twos. Where silence
// is expected, a later event usually marks the point by which a reaction would have come.
class FakeChecker final : public ReachabilityChecker {
public:
    // Read when the zero timer has fired, not when the check begins, so a test can still change it
    // in between.
    bool answer = true;
    QCoro::Task<bool> hasInternetAccess() override
    {
        QTimer later;
        later.setSingleShot(true);
        // A zero timer sends the answer through the event loop, so the caller is really suspended,
        // as it would be during a true network check.
        later.start(0);
        co_await later;
        co_return answer;
    }
    // Stands in for a change noticed by the system: the status goes out through the base class to
    // whoever listens to the checker.
    void push(ReachabilityStatus status) { report(status); }
};

class FakePlayer final : public SoundPlayer {
public:
    QStringList played;
    int stops = 0;
    void play(const QString &assetName) override { played.append(assetName); }
    void stop() override { ++stops; }
    void setLooping(bool) override {}
    // Stays true from the first sound on, since stop() counts the call but does not clear the
    // list.
    bool isPlaying() const override { return !played.isEmpty(); }
};

// Takes the place of the print queue. A job notes its id and completes at once without error, so
// the handler sees it as printed; the callback passed with a bill is not called.
class RecordingPrinter final : public PrinterProvider {
public:
    QStringList bills;
    QStringList kots;
    QCoro::Task<> printBillNew(QString orderId, PrintingObj, bool, std::function<void()>) override
    {
        bills.append(orderId);
        co_return;
    }
    QCoro::Task<> printKotNew(QString kotId, PrintingObj, bool) override
    {
        kots.append(kotId);
        co_return;
    }
};

// The default answer to an order fetch: one paid online order, ORD-1, which is the id most
// announcements below carry.
const QByteArray kNewOrders =
    "{\"success\":true,\"data\":[{\"id\":7,\"orderId\":\"ORD-1\",\"shopId\":42,"
    "\"payment_method\":\"Online\",\"order_paid_status\":1,\"delivery_method\":\"Take Away\"}]}";

const QString kNewOrdersPath = QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized");

// The server's New list: orders by id, newest first.
testsupport::CannedReply newOrdersListing(const QStringList &orderIds)
{
    // Placed just now, so that the desk counts them down.
    const std::string placed =
        QLocale(QLocale::English).toString(appclock::now(), QStringLiteral("dd-MM-yyyy hh.mm.ss AP")).toStdString();
    Json rows = Json::array();
    // Raised before use, so the rows get 101, 102 and so on in list order. The tests tell orders
    // apart by their orderId text, not by this number.
    int id = 100;
    for (const QString &orderId : orderIds)
        rows.push_back({{"id", ++id},
                        {"orderId", orderId.toStdString()},
                        {"shopId", 42},
                        {"payment_method", "Online"},
                        {"order_paid_status", 1},
                        {"delivery_method", "Take Away"},
                        {"placed_order_time", placed}});
    // The JSON library turns a brace list of pairs with string keys into an object, which is how
    // the rows above and this envelope get their shape.
    return testsupport::CannedReply::json(QByteArray::fromStdString(Json{{"success", true}, {"data", rows}}.dump()));
}

// Counts the toasts still on show with exactly this text. It works as a running total within a
// test because init() freezes the toast clock, so none of them expires.
int toastsWith(const QString &message)
{
    int count = 0;
    for (const CustomToast::Shown &toast : CustomToast::shown())
        count += toast.message == message ? 1 : 0;
    return count;
}

}   // namespace

// init() builds the chain anew for each test: API client, repository, desk, push handler, then the
// push server and the manager. They refer to one another by plain pointers, so the members are
// declared with the ones depended on first and the manager, which calls into the rest, last.
class TestSocketManager : public QObject {
    Q_OBJECT

private slots:
    // Runs once. Preferences go to a temporary directory, so the tests leave the user's own alone,
    // and the fake HTTP server stays up for all tests, with its request log cleared in init().
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
        QVERIFY(m_api.start());

        // The registry's shared reservations, as the booking alert finds them.
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Admin, QUrl(m_api.baseUrl()));
        // The registry owns these objects and returns references to them. The pointers passed from
        // one to the next hold as long as the registry keeps its entries.
        auto &client = getIt().registerInstance<OnlineOrderApiClient>(
            std::make_unique<OnlineOrderApiClient>(std::make_unique<ApiClient>(settings)));
        auto &repository =
            getIt().registerInstance<ReservationRepository>(std::make_unique<ReservationRepository>(&client));
        getIt().registerInstance<ReservationProvider>(std::make_unique<ReservationProvider>(&repository));
    }

    void init()
    {
        auto checker = std::make_unique<FakeChecker>();
        // Kept before ownership moves to NetworkService, so that a test can still steer the
        // checker. The pointer holds until another checker is set.
        m_checker = checker.get();
        NetworkService::setChecker(std::move(checker));
        m_player = new FakePlayer;
        setAudioPlayer(m_player);
        // The toasts stay until closed: the tests count them, and a loaded
        // machine may take longer than a toast shows between two of them.
        CustomToast::setClock([] { return std::chrono::milliseconds(0); });
        CustomToast::closeAll();
        m_api.clearRequests();
        m_api.reply("GET", QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized"),
                    testsupport::CannedReply::json(kNewOrders));
        m_api.reply("GET", QStringLiteral("/api/tablorixrms/OrdersCountForPos"),
                    testsupport::CannedReply::json("{\"data\":\"NewOrdersCount: 1\"}"));
        m_api.reply("GET", QStringLiteral("/api/admin/GetReservationRequestList/"),
                    testsupport::CannedReply::json("{\"result\":[{\"tR_Id\":7,\"TR_First_Name\":\"Ada\"}]}"));
        // Here data is a string that itself contains JSON, hence the doubled escapes; the
        // reservation reply above is a plain list. The ids differ, 7 and 8, so a test can see
        // which reply was shown.
        m_api.reply("GET", QStringLiteral("/api/TablorixWD/GetReservationList_withAllstatus"),
                    testsupport::CannedReply::json("{\"data\":\"[{\\\"TR_Id\\\":8}]\"}"));

        // The starting point is a till that takes pushed orders: an admin logged in, device flag
        // 1, a printer configured and no automatic acceptance. Tests that need something else
        // change it before they connect.
        QCoro::waitFor(AppPref::setIsAdminLogin(true));
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("1")));
        QCoro::waitFor(AppPref::setAutoAcceptOnlineOrder(false));
        // This list is stored, so without the reset an order printed by an earlier test would
        // count as printed here too.
        QCoro::waitFor(AppPref::setOnlineOrderIdList({}));
        QCoro::waitFor(AppPref::setPrinterList({QStringLiteral("{\"id\":\"p1\",\"type\":\"network\"}")}));
        QCoro::waitFor(AppPref::setIsUpdateMenu(false));

        ApiSettings settings;
        // All endpoints lead to the one fake server, so the tests recognise a request by its path
        // alone.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(m_api.baseUrl()));
        m_client = std::make_unique<OnlineOrderApiClient>(std::make_unique<ApiClient>(settings));
        m_repository = std::make_unique<OnlineOrderRepository>(m_client.get());
        m_desk = std::make_unique<OnlineOrderProvider>(m_repository.get());
        m_printer = std::make_unique<RecordingPrinter>();
        m_push = std::make_unique<OnlineOrderPushHandler>(m_desk.get(), m_printer.get());

        m_server = std::make_unique<pushtest::PushServer>();
        QVERIFY2(m_server->start(), qPrintable(QStringLiteral("push server: ") + m_server->error()
                                               + QStringLiteral(" (python3-socketio missing? run scripts/setup)")));
        socketio::SocketOptions options;
        options.reconnectionDelay = 50ms;
        options.reconnectionDelayMax = 100ms;
        m_manager = std::make_unique<SocketManager>(options);
        // Both channels get the same address. That is why a full connection shows up as two
        // connections and two shopId events.
        m_manager->setEndpoints(m_server->url(), m_server->url());
        m_callerPayloads.clear();
        m_onlineStatusCalls = 0;
        m_manager->setCallerIdHandler([this](const Json &payload) { m_callerPayloads.append(payload); });
        m_manager->setOnlineStatusHandler([this] { ++m_onlineStatusCalls; });
    }

    void cleanup()
    {
        // The manager goes before the server, so its sockets are closed on purpose and do not
        // start reconnecting to a server that is being taken down. The desk and the push handler
        // stay until the next init() replaces them, when no manager is left to call them.
        m_manager->disconnectSocket();
        m_manager.reset();
        m_server.reset();
        setAudioPlayer(nullptr);
        CustomToast::closeAll();
        // An empty function ends the frozen clock that init() installed.
        CustomToast::setClock({});
    }

    // Lets the last preference writes (the channels' status) reach the file.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void buildsTheKitchenDisplayAddress()
    {
        // The shop id becomes the query directly after the host; no slash is put in between.
        QCOMPARE(
            SocketManager::kitchenDisplayAddress(QUrl(QStringLiteral("https://kds.example.test")), QStringLiteral("42"))
                .toString(),
            QStringLiteral("https://kds.example.test?shopId=42"));
    }

    void readsThePushEndpointsFromTheEnvironment()
    {
        qputenv("TABLORIX_PUSH_ORDER_URL", "wss://push.example.test/orders");
        qputenv("TABLORIX_PUSH_KDS_URL", "ftp://kds.example.test");
        const ApiSettings settings = ApiSettings::fromEnvironment();
        // Unset before the checks, because a failing check returns from the function and would
        // leave the variables to later tests.
        qunsetenv("TABLORIX_PUSH_ORDER_URL");
        qunsetenv("TABLORIX_PUSH_KDS_URL");
        QCOMPARE(settings.pushUrl(PushEndpoint::OnlineOrder), QUrl(QStringLiteral("wss://push.example.test/orders")));
        QCOMPARE(settings.pushUrl(PushEndpoint::KitchenDisplay), ApiSettings::pushStandInUrl());   // not a push scheme
    }

    void bothChannelsAnnounceTheShopOnEveryConnection()
    {
        QCoro::waitFor(m_manager->connectSocket(m_push.get(), QStringLiteral("42")));
        // The sockets exist as soon as the connect task ends, though their handshakes may still be
        // under way. The announcements are what show that both sessions stand.
        QVERIFY(m_manager->onlineOrderSocket());
        QVERIFY(m_manager->kitchenDisplaySocket());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 15000);
        checkShopAnnouncements();

        // Both come back by themselves after the server restarts, and say who they are again.
        QVERIFY2(m_server->restart(), qPrintable(m_server->error()));
        // Still 2 and not 4: the restarted server begins with an empty log, so these are the
        // announcements of the new connections.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 30000);
        checkShopAnnouncements();

        // Handlers were attached once: one event, one reaction.
        QVERIFY(m_server->emitEvent(QStringLiteral("online-status"), Json::array(), QStringLiteral("42")));
        QVERIFY(m_server->emitEvent(QStringLiteral("update-menu"), Json::array(), QStringLiteral("42")));
        QTRY_VERIFY_WITH_TIMEOUT(AppPref::getIsUpdateMenu(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(m_onlineStatusCalls, 1, 15000);

        QVERIFY(m_server->emitEvent(QStringLiteral("callerId"), Json::array({"42", "+971 50 123"})));
        QTRY_COMPARE_WITH_TIMEOUT(m_callerPayloads.size(), 1, 15000);
        QVERIFY(m_callerPayloads.first() == Json::array({"42", "+971 50 123"}));
        // Looked at again after a later event, which gives a second call from a doubled handler
        // more time to appear.
        QCOMPARE(m_onlineStatusCalls, 1);
    }

    void aPushedOrderPrintsOncePerOrderId()
    {
        // The order fetch is slow, so that two announcements overlap.
        testsupport::CannedReply slow = testsupport::CannedReply::json(kNewOrders);
        // The second announcement goes out right behind the first, well within these 300 ms, so it
        // arrives while the order is still being fetched and not yet recorded as printed.
        slow.delay = 300ms;
        m_api.reply("GET", QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized"), slow);
        QCoro::waitFor(m_manager->connectSocket(m_push.get(), QStringLiteral("42")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 15000);

        const Json announcement = Json::array({"42", "ORD-1"});
        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), announcement));
        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), announcement));
        const QString received = l10n::tr("online_order_new_online_order_received");
        // Each announcement rings and shows its toast, so two of each are expected, while the
        // kitchen ticket and the bill come out once.
        QTRY_COMPARE_WITH_TIMEOUT(toastsWith(received), 2, 15000);
        QCOMPARE(m_printer->kots, QStringList{QStringLiteral("ORD-1")});
        QCOMPARE(m_printer->bills, QStringList{QStringLiteral("ORD-1")});
        // The printed id is stored in the preferences, which is how the later announcement below
        // is recognised.
        QCOMPARE(AppPref::getOnlineOrderIdList(), QStringList{QStringLiteral("ORD-1")});
        QCOMPARE(m_player->played.size(), 2);
        QCOMPARE(m_player->played.first(), AppPref::getOnlineOrderSound());
        QVERIFY(m_desk->newOrderAlert());

        // Announced again after it was handled: not printed again.
        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), announcement));
        QTRY_COMPARE_WITH_TIMEOUT(toastsWith(received), 3, 15000);
        QCOMPARE(m_printer->kots.size(), 1);
        QCOMPARE(AppPref::getOnlineOrderIdList(), QStringList{QStringLiteral("ORD-1")});
    }

    // An order whose first announcement could not be fetched was not
    // printed, so it is not recorded as printed: its next announcement, with
    // a good reply, prints it and auto-accepts it.
    void anOrderIsRecordedAsPrintedOnlyOnceItPrinted_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // When true, the server leaves the request unanswered, and the client's own timeout has to
        // end it.
        QTest::addColumn<bool>("never");
        QTest::newRow("server error") << QStringLiteral("R-500") << 500 << QByteArray("{}") << false;
        // The envelope is valid, but the list inside the data string is cut off, so the failure
        // comes at the second parse.
        QTest::newRow("garbled list") << QStringLiteral("R-CUT") << 200
                                      << QByteArray("{\"success\":true,\"data\":\"[{\\\"orderId\\\":\"}") << false;
        QTest::newRow("not a reply") << QStringLiteral("R-HTML") << 200 << QByteArray("<html>busy</html>") << false;
        // A successful fetch that does not contain the announced order counts as a failure too,
        // since there is nothing to print.
        QTest::newRow("order not listed")
            << QStringLiteral("R-GONE") << 200 << QByteArray("{\"success\":true,\"data\":[]}") << false;
        QTest::newRow("no answer") << QStringLiteral("R-SLOW") << 200 << QByteArray("{}") << true;
    }
    void anOrderIsRecordedAsPrintedOnlyOnceItPrinted()
    {
        QFETCH(QString, orderId);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, never);
        const QString newOrders = QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized");
        const QString accept = QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi");
        QCoro::waitFor(AppPref::setAutoAcceptOnlineOrder(true));
        QCoro::waitFor(AppPref::setIsConvertToPOS(false));
        // Short enough for the unanswered row to fail quickly. The client is built anew by init(),
        // so the setting ends with this test.
        m_client->setTimeout(200ms);
        testsupport::CannedReply bad{status, body};
        bad.never = never;
        m_api.reply("GET", newOrders, bad);
        m_api.reply("GET", accept, testsupport::CannedReply::json("{\"success\":true}"));
        QCoro::waitFor(m_manager->connectSocket(m_push.get(), QStringLiteral("42")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 15000);

        const Json announcement = Json::array({"42", orderId.toStdString()});
        const QString received = l10n::tr("online_order_new_online_order_received");
        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), announcement));
        // The toast comes even though the details could not be had, so the staff learn of the
        // order; printing and accepting are what wait for a good fetch.
        QTRY_COMPARE_WITH_TIMEOUT(toastsWith(received), 1, 15000);
        QVERIFY(m_printer->kots.isEmpty());
        QVERIFY(!AppPref::getOnlineOrderIdList().contains(orderId));
        QVERIFY(m_api.requestsTo(accept).isEmpty());

        const QByteArray good =
            "{\"success\":true,\"data\":[{\"id\":7,\"orderId\":\"" + orderId.toUtf8()
            + "\",\"payment_method\":\"Online\",\"order_paid_status\":1,\"delivery_method\":\"Take Away\"}]}";
        m_api.reply("GET", newOrders, testsupport::CannedReply::json(good));
        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), announcement));
        // Only this request is waited for, and the prints are then checked at once: an order has
        // to be printed and recorded by the time it is accepted.
        QTRY_COMPARE_WITH_TIMEOUT(m_api.requestsTo(accept).size(), 1, 15000);
        QCOMPARE(m_printer->kots, QStringList{orderId});
        QCOMPARE(m_printer->bills, QStringList{orderId});
        QCOMPARE(AppPref::getOnlineOrderIdList(), QStringList{orderId});
    }

    // An order past the size bounds is refused whole: not printed, not
    // accepted, not recorded, and said so; the channel goes on.
    void anOversizedOrderIsRefused_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QByteArray>("order");   // the row, as the server lists it
        QTest::addColumn<QString>("why");
        Json lines = Json::array();
        for (int i = 0; i < 10000; ++i)
            lines.push_back({{"itemName", "Tea"}, {"quantity", 1}});
        // Completes a row from the fields under test. The fields are taken by value, so adding the
        // id and the delivery method leaves the caller's object alone.
        const auto row = [](const char *id, Json fields) {
            fields["orderId"] = id;
            fields["delivery_method"] = "Take Away";
            return QByteArray::fromStdString(fields.dump());
        };
        // Ten times the bound of 1000 lines. The expected text names the count and the bound, so a
        // change of either the limit or the wording shows here.
        QTest::newRow("10000 lines") << QStringLiteral("BIG-LINES") << row("BIG-LINES", {{"OrderItemList", lines}})
                                     << QStringLiteral("10000 lines (over 1000)");
        QTest::newRow("100000-character customer name")
            << QStringLiteral("BIG-NAME") << row("BIG-NAME", {{"UserName", std::string(100000, 'x')}})
            << QStringLiteral("a text of 100000 characters in \"UserName\" (over 2000)");
        // The bound on texts holds inside the order lines as well, not just for the order's own
        // fields. The nested braces make a list of one line object.
        QTest::newRow("100000-character line name")
            << QStringLiteral("BIG-ITEM")
            << row("BIG-ITEM", {{"OrderItemList", Json::array({{{"itemName", std::string(100000, 'y')}}})}})
            << QStringLiteral("a text of 100000 characters in \"itemName\" (over 2000)");
    }
    void anOversizedOrderIsRefused()
    {
        QFETCH(QString, orderId);
        QFETCH(QByteArray, order);
        QFETCH(QString, why);
        const QString accept = QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi");
        QCoro::waitFor(AppPref::setAutoAcceptOnlineOrder(true));
        QCoro::waitFor(AppPref::setIsConvertToPOS(false));
        m_api.reply("GET", QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized"),
                    testsupport::CannedReply::json("{\"success\":true,\"data\":[" + order + "]}"));
        m_api.reply("GET", accept, testsupport::CannedReply::json("{\"success\":true}"));
        QCoro::waitFor(m_manager->connectSocket(m_push.get(), QStringLiteral("42")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 15000);

        // Registered before the event is sent. Qt Test fails the test if this exact warning does
        // not appear, so the line both silences the message and checks the stated reason.
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("Refused online order ") + orderId + QStringLiteral(": ") + why));
        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), Json::array({"42", orderId.toStdString()})));
        const QString refused = l10n::tr("online_order_refused_too_large");
        QTRY_COMPARE_WITH_TIMEOUT(toastsWith(refused), 1, 15000);
        // A harmless event after the refused order: its arrival shows that the channel still
        // delivers.
        QVERIFY(m_server->emitEvent(QStringLiteral("callerId"), Json::array({"42", "1"})));
        QTRY_COMPARE_WITH_TIMEOUT(m_callerPayloads.size(), 1, 15000);
        QVERIFY(m_printer->kots.isEmpty());
        QVERIFY(m_printer->bills.isEmpty());
        QVERIFY(m_api.requestsTo(accept).isEmpty());
        QVERIFY(AppPref::getOnlineOrderIdList().isEmpty());
    }

    void aPushedOrderIsIgnoredWhereNotTaken_data()
    {
        QTest::addColumn<QString>("deviceFlag");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QByteArray>("announcement");
        // The rows fail one condition at a time, so a row that rings points to the check that went
        // missing.
        QTest::newRow("device flag 0") << QStringLiteral("0") << true << QByteArray("[\"42\",\"ORD-1\"]");
        QTest::newRow("nobody logged in") << QStringLiteral("1") << false << QByteArray("[\"42\",\"ORD-1\"]");
        // The outer list holds the event's arguments, so this is one argument that is itself a
        // list. There is no second argument to serve as the order id.
        QTest::newRow("no order id") << QStringLiteral("1") << true << QByteArray("[[\"42\"]]");
    }
    void aPushedOrderIsIgnoredWhereNotTaken()
    {
        QFETCH(QString, deviceFlag);
        QFETCH(bool, loggedIn);
        QFETCH(QByteArray, announcement);
        QCoro::waitFor(AppPref::setDeviceFlag(deviceFlag));
        QCoro::waitFor(AppPref::setIsAdminLogin(loggedIn));
        // The user login is turned off in all rows, so that the loggedIn column alone decides
        // whether somebody is logged in.
        QCoro::waitFor(AppPref::setIsUserLogin(false));
        QCoro::waitFor(m_manager->connectSocket(m_push.get(), QStringLiteral("42")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 15000);

        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), Json::parse(announcement.toStdString())));
        // Events of one channel arrive in order: once this one is in, the order's was handled.
        QVERIFY(m_server->emitEvent(QStringLiteral("callerId"), Json::array({"42", "1"})));
        QTRY_COMPARE_WITH_TIMEOUT(m_callerPayloads.size(), 1, 15000);
        QVERIFY(m_player->played.isEmpty());
        QCOMPARE(toastsWith(l10n::tr("online_order_new_online_order_received")), 0);
        QVERIFY(!m_desk->newOrderAlert());
        QVERIFY(m_printer->kots.isEmpty());
        // Not even a fetch was made. This also shows that connecting with the plain push handler
        // requests nothing over HTTP.
        QVERIFY(m_api.requests().isEmpty());
    }

    void aBookingRingsAndRefreshesForAnyone()
    {
        // The same settings that make a till ignore a pushed order: a booking has to ring
        // regardless of login and device flag.
        QCoro::waitFor(AppPref::setIsAdminLogin(false));
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("0")));
        QCoro::waitFor(m_manager->connectSocket(m_push.get(), QStringLiteral("42")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 15000);

        QVERIFY(m_server->emitEvent(QStringLiteral("booktable"), Json::array({"42"})));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_api.requestsTo(QStringLiteral("/api/TablorixWD/GetReservationList_withAllstatus")).size(), 1, 15000);
        QCOMPARE(m_player->played, QStringList{QStringLiteral("notification.mp3")});
        QVERIFY(m_player->stops >= 1);
        QCOMPARE(toastsWith(l10n::tr("online_order_new_table_reservation_alert")), 1);
        QCOMPARE(m_api.requestsTo(QStringLiteral("/api/tablorixrms/OrdersCountForPos")).size(), 1);
        // The requests stay listed while the New requests section is shown.
        QTRY_VERIFY_WITH_TIMEOUT(!getIt().get<ReservationProvider>().isLoading(), 15000);
        const auto reservations = getIt().get<ReservationProvider>().reservations();
        QCOMPARE(reservations.size(), 1);
        // Id 7 comes from the list of new requests; the reply with all statuses would have given
        // 8.
        QCOMPARE(reservations.first().trId, 7);
    }

    // Orders placed while the channel was down were never announced: after
    // it is back they ring, print and reach the desk as if pushed, once each;
    // what was listed before, or announced, is not handled again.
    void ordersListedWhileTheChannelWasDownAreHandledOnItsReturn_data()
    {
        // The two ways of losing the channel: a kick ends the sessions while the server keeps
        // running, a restart takes the server away for a while.
        QTest::addColumn<bool>("kicked");
        QTest::newRow("server restarted") << false;
        QTest::newRow("server-side disconnect") << true;
    }
    void ordersListedWhileTheChannelWasDownAreHandledOnItsReturn()
    {
        QFETCH(bool, kicked);
        // Wraps the push handler and is given to the manager in its place, so it sees the
        // announcements as well as the channel's return and can tell which listed orders were
        // missed.
        PushCatchUp catchUp(m_push.get(), m_repository.get());
        const QString received = l10n::tr("online_order_new_online_order_received");
        // Printed by an earlier run: rung, not printed again.
        QCoro::waitFor(AppPref::setOnlineOrderIdList({QStringLiteral("WEB-5005")}));
        m_api.reply("GET", kNewOrdersPath, newOrdersListing({QStringLiteral("WEB-5001")}));
        QCoro::waitFor(m_manager->connectSocket(&catchUp, QStringLiteral("42")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 15000);
        // The first connection only notes what is listed.
        QTRY_COMPARE_WITH_TIMEOUT(m_api.requestsTo(kNewOrdersPath).size(), 1, 15000);
        // The first listing has to be noted completely before it changes, or an order added below
        // could pass for one that was there from the start.
        QTRY_VERIFY_WITH_TIMEOUT(!catchUp.isCatchingUp(), 15000);

        m_api.reply("GET", kNewOrdersPath, newOrdersListing({QStringLiteral("WEB-5002"), QStringLiteral("WEB-5001")}));
        QVERIFY(m_server->emitEvent(QStringLiteral("sendOrderId"), Json::array({"42", "WEB-5002"})));
        QTRY_COMPARE_WITH_TIMEOUT(toastsWith(received), 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(m_printer->kots, QStringList{QStringLiteral("WEB-5002")}, 15000);

        // WEB-5001 was noted at the first connection and WEB-5002 was announced, so neither is
        // handled again. WEB-5005, WEB-5101 and WEB-5102 are new to this run and ring; WEB-5005 is
        // already recorded as printed, so two of them print. With the earlier push that makes 4
        // toasts and 3 prints.
        const QStringList afterDrop{QStringLiteral("WEB-5102"), QStringLiteral("WEB-5101"), QStringLiteral("WEB-5005"),
                                    QStringLiteral("WEB-5002"), QStringLiteral("WEB-5001")};
        if (kicked) {
            // Set before the kick, since the client may be back within its 50 ms delay and would
            // otherwise fetch the old list.
            m_api.reply("GET", kNewOrdersPath, newOrdersListing(afterDrop));
            QVERIFY(m_server->kick());
        } else {
            m_server->stop();
            // The manager must have noticed the loss before the server returns, so that what
            // follows is a real return of the channel.
            QTRY_VERIFY_WITH_TIMEOUT(m_manager->isOnlineOrderChannelOff(), 15000);
            // Placed meanwhile; the server restarts with no memory of them.
            m_api.reply("GET", kNewOrdersPath, newOrdersListing(afterDrop));
            QVERIFY2(m_server->restart(), qPrintable(m_server->error()));
        }
        QTRY_COMPARE_WITH_TIMEOUT(toastsWith(received), 4, 30000);
        QVERIFY(!m_manager->isOnlineOrderChannelOff());
        QTRY_COMPARE_WITH_TIMEOUT(m_printer->kots.size(), 3, 15000);
        // Compared as sets, because the order in which the missed ones print is left open.
        QCOMPARE(QSet<QString>(m_printer->kots.cbegin(), m_printer->kots.cend()),
                 (QSet<QString>{QStringLiteral("WEB-5002"), QStringLiteral("WEB-5101"), QStringLiteral("WEB-5102")}));
        QCOMPARE(m_printer->bills.size(), 3);
        QCOMPARE(m_player->played.size(), 4);
        QVERIFY(m_desk->newOrderAlert());
        // The desk shows them, counting down.
        QTRY_VERIFY_WITH_TIMEOUT(m_desk->countdownListenable(QStringLiteral("WEB-5102")), 15000);
        QVERIFY(m_desk->countdownListenable(QStringLiteral("WEB-5101")));
        // WEB-5005 from the start plus the three orders printed here.
        QTRY_VERIFY_WITH_TIMEOUT(AppPref::getOnlineOrderIdList().size() == 4, 15000);

        // Nothing more is owed: a further drop with nothing new rings nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!catchUp.isCatchingUp(), 15000);
        // The number of fetches so far is not fixed, so the next catch-up is recognised by the
        // count going up, not by a total.
        const qsizetype fetched = m_api.requestsTo(kNewOrdersPath).size();
        QVERIFY(m_server->kick());
        QTRY_VERIFY_WITH_TIMEOUT(m_api.requestsTo(kNewOrdersPath).size() > fetched, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!catchUp.isCatchingUp(), 15000);
        // Marks the end of the quiet stretch: the catch-up is over and a later event has come
        // through, so a repeated ring would have been counted by now.
        QVERIFY(m_server->emitEvent(QStringLiteral("callerId"), Json::array({"42", "1"})));
        QTRY_COMPARE_WITH_TIMEOUT(m_callerPayloads.size(), 1, 15000);
        QCOMPARE(toastsWith(received), 4);
        QCOMPARE(m_printer->kots.size(), 3);
    }

    // The New list could not be had as the channel came back: the catch-up
    // is tried again until it is, and then misses nothing.
    void aFailedCatchUpIsTriedAgain()
    {
        // Time for the retry moves only when the test advances it. Declared before the catch-up,
        // so the timers outlive the object that uses them.
        testsupport::ManualTimers timers;
        PushCatchUp catchUp(m_push.get(), m_repository.get());
        catchUp.setTimerFactory(timers.factory());
        m_api.reply("GET", kNewOrdersPath, newOrdersListing({QStringLiteral("WEB-5001")}));
        QCoro::waitFor(m_manager->connectSocket(&catchUp, QStringLiteral("42")));
        QTRY_COMPARE_WITH_TIMEOUT(m_api.requestsTo(kNewOrdersPath).size(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!catchUp.isCatchingUp(), 15000);

        m_api.reply("GET", kNewOrdersPath, testsupport::CannedReply{500, QByteArray("{}")});
        QVERIFY(m_server->kick());
        QTRY_COMPARE_WITH_TIMEOUT(m_api.requestsTo(kNewOrdersPath).size(), 2, 30000);
        // One active timer means that the failed fetch has armed its retry. The catch-up counts as
        // still running while it waits, and nothing has been printed on the strength of the
        // failure.
        QTRY_COMPARE_WITH_TIMEOUT(timers.activeCount(), 1, 15000);
        QVERIFY(catchUp.isCatchingUp());
        QVERIFY(m_printer->kots.isEmpty());

        // The good reply must be in place before time moves on, as advancing by the full retry
        // delay sets off the next fetch.
        m_api.reply("GET", kNewOrdersPath, newOrdersListing({QStringLiteral("WEB-5102"), QStringLiteral("WEB-5001")}));
        timers.advance(PushCatchUp::kRetryDelay);
        QTRY_COMPARE_WITH_TIMEOUT(m_printer->kots, QStringList{QStringLiteral("WEB-5102")}, 15000);
        QCOMPARE(toastsWith(l10n::tr("online_order_new_online_order_received")), 1);
        QVERIFY(!catchUp.isCatchingUp());
    }

    void offlineAtConnectWaitsForTheNetwork()
    {
        m_checker->answer = false;
        QCoro::waitFor(m_manager->connectSocket(m_push.get(), QStringLiteral("42")));
        // Connecting while offline ends normally but opens no socket; all it leaves behind is the
        // watch on the network.
        QVERIFY(!m_manager->onlineOrderSocket());
        QVERIFY(!m_manager->kitchenDisplaySocket());
        QVERIFY(m_manager->isListeningToReachability());

        // The answer is changed before the status goes out, so that a check made in response to it
        // already finds the network up.
        m_checker->answer = true;
        m_checker->push(ReachabilityStatus::Connected);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 15000);
        checkShopAnnouncements();

        // Losing the network pauses both; its return opens both anew.
        m_checker->push(ReachabilityStatus::Disconnected);
        QTRY_COMPARE_WITH_TIMEOUT(m_server->log()["disconnects"].size(), 2u, 15000);
        m_checker->push(ReachabilityStatus::Connected);
        // The log runs on because the server was not restarted: two announcements from the first
        // opening plus two from the second.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 4, 15000);

        // After a manual disconnect the network's return opens nothing.
        m_manager->disconnectSocket();
        QVERIFY(!m_manager->isListeningToReachability());
        m_checker->push(ReachabilityStatus::Disconnected);
        m_checker->push(ReachabilityStatus::Connected);
        // Two disconnects from the lost network and two from the manual one. Waiting for all four
        // lets the server settle before its connections are counted.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->log()["disconnects"].size(), 4u, 15000);
        QVERIFY(!m_manager->onlineOrderSocket());
        // Two rounds of two channels; a fifth would mean that the network's return had opened
        // something after the manual disconnect.
        QCOMPARE(m_server->connectionCount(), 4);
    }

    void aReplacedSocketIsClosed()
    {
        // The server is down: both sockets keep trying. A second connect
        // replaces them; only the new ones may reach the server.
        const quint16 port = m_server->port();
        m_server->stop();
        QCoro::waitFor(m_manager->connectSocket(m_push.get(), QStringLiteral("42")));
        // A QPointer turns null when its object is deleted, so the old socket can be asked about
        // below whether it was destroyed at once or merely closed.
        QPointer<socketio::SocketIoClient> first = m_manager->onlineOrderSocket();
        QCoro::waitFor(m_manager->connectSocket(m_push.get(), QStringLiteral("42")));
        QVERIFY(m_manager->onlineOrderSocket() != first.data());
        QVERIFY(!first || !first->isActive());
        QVERIFY(m_server->start(port));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->eventsNamed(QStringLiteral("shopId")).size(), 2, 30000);
        QTest::qWait(300);   // several reconnection delays: no third socket turns up
        // One connection for each channel. A replaced socket that was still trying would have
        // reached the restarted server and raised this count.
        QCOMPARE(m_server->connectionCount(), 2);
    }

private:
    // One announcement per channel: the kitchen display's carries the shop
    // id in its address too.
    void checkShopAnnouncements()
    {
        const QList<Json> announced = m_server->eventsNamed(QStringLiteral("shopId"));
        // A failed check in a helper returns from the helper alone: the test is marked as failed,
        // but its caller carries on.
        QCOMPARE(announced.size(), 2);
        int kitchenDisplay = 0;
        for (const Json &event : announced) {
            QVERIFY(event["args"] == Json::array({"42"}));
            // Both channels send the same arguments, so the shop id in the address is what sets
            // the kitchen display's announcement apart.
            kitchenDisplay += event["shopIdQuery"] == Json("42") ? 1 : 0;
        }
        QCOMPARE(kitchenDisplay, 1);
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    testsupport::FakeHttpServer m_api;
    // This pointer and the next are borrowed views of what init() installed; they are replaced
    // with each test and must not be deleted here.
    FakeChecker *m_checker = nullptr;
    FakePlayer *m_player = nullptr;
    std::unique_ptr<OnlineOrderApiClient> m_client;
    std::unique_ptr<OnlineOrderRepository> m_repository;
    std::unique_ptr<OnlineOrderProvider> m_desk;
    std::unique_ptr<RecordingPrinter> m_printer;
    std::unique_ptr<OnlineOrderPushHandler> m_push;
    std::unique_ptr<pushtest::PushServer> m_server;
    std::unique_ptr<SocketManager> m_manager;
    QList<Json> m_callerPayloads;
    int m_onlineStatusCalls = 0;
};

// The toasts need a host widget, so unlike the socket client's own tests this one runs with a full
// application object.
QTEST_MAIN(TestSocketManager)
#include "tst_socket_manager.moc"
