// Pushed online orders on this terminal, through the push handler: the
// automatic print to the printer stand-in as the print switches say, with the
// options of the web order's lines, a bill settled only when the web store
// took the payment and never previewed in a demo, and automatic acceptance
// into In progress or, once the server approved it, into a counter order of
// the order store, once however often the order is announced; and the
// customisation screen's switches turning that on and off.
#include "support/screenshot.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "customization/provider/customization_provider.h"
#include "customization/round_off/round_off_repository.h"
#include "customization/view/customization_screen.h"
#include "shared/controls/toggle_switch.h"
#include "desk_fixture.h"
#include "online_order_module/service/online_order_push_handler.h"
#include "ordering_module/ordering/lifecycle_fixture.h"
#include "print_module/helper/print_logger.h"
#include "support/test_print_log.h"
#include "print_module/pdf_capture.h"
#include "print_module/print_test_support.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/api_at.h"
#include "support/fake_http_server.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using Json = nlohmann::ordered_json;
using testsupport::CannedReply;

namespace {

const QString kNewPath = QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized");
const QString kCountPath = QStringLiteral("/api/tablorixrms/OrdersCountForPos");
const QString kAcceptPath = QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi");
const QString kApprovePath = QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOS");
constexpr int kWait = 30000;

// The print calls as the push decided them, before the print queue runs them.
class CountingPrinter final : public PdfCapturingPrinter {
public:
    QStringList bills;   // "<id> settled" or "<id> open"
    QStringList kots;
    // What the kitchen ticket's print data holds of each item line:
    // "2 X Falafel Bowl", then "<group>: <choice>" for each of its choices.
    QStringList kotLines;

    QCoro::Task<> printBillNew(QString orderId, PrintingObj data, bool settled,
                               std::function<void()> onSuccess) override
    {
        bills.append(orderId + (settled ? QStringLiteral(" settled") : QStringLiteral(" open")));
        return PrinterProvider::printBillNew(std::move(orderId), std::move(data), settled, std::move(onSuccess));
    }
    QCoro::Task<> printKotNew(QString kotId, PrintingObj data, bool printLabels) override
    {
        kots.append(kotId);
        for (const orders::OrderItemModel &item : data.items)
            kotLines << QStringLiteral("%1 X %2").arg(item.orderItemQty).arg(item.orderItemName)
                     << item.formattedCustomizations();
        return PrinterProvider::printKotNew(std::move(kotId), std::move(data), printLabels);
    }
};

// The web store's item lines: a Falafel Bowl with its dressing, its options
// as the wire sends them (the JSON text of a list) or as a list.
Json bowlWithDressing(bool asText)
{
    const Json options = Json::array(
        {{{"item_cust_category", "Dressing"}, {"item_cust_values", "Tahini"}, {"sequence_id", 2}},
         {{"item_cust_category", "Dips"}, {"item_cust_values", "Garlic Mayo(+$ 0.50)"}, {"sequence_id", 1}}});
    return Json::array({{{"itemId", 203},
                         {"itemName", "Falafel Bowl"},
                         {"quantity", 2},
                         {"price", 9.25},
                         {"amount", 18.5},
                         {"note", ""},
                         {"combineList", asText ? Json(options.dump()) : options}}});
}

// A web-store order as the order API lists it, with one item.
Json webOrder(const QString &id, const char *payment, int paid)
{
    return {
        {"id", 7},
        {"orderId", id.toStdString()},
        {"shopId", 77},
        {"userName", "Ada"},
        {"payment_method", payment},
        {"order_paid_status", paid},
        {"delivery_method", "Take Away"},
        {"tableNo", ""},
        {"amount", 40},
        {"totalAmount", 44},
        {"currency", "$"},
        {"orderItemList",
         Json::array(
             {{{"itemId", 5}, {"itemName", "Soup"}, {"quantity", 2}, {"price", 20}, {"amount", 40}, {"note", ""}}})}};
}

// The choices of the stored order's item lines, "Dips: Garlic Mayo(+$ 0.50)".
QStringList choicesOf(const orders::ActiveOrderModel &order)
{
    QStringList out;
    for (const orders::OrderKotModel &kot : order.kotList)
        for (const orders::OrderItemModel &item : kot.itemList)
            out += item.formattedCustomizations();
    return out;
}

QByteArray newTab(const Json &row)
{
    return QByteArray::fromStdString(Json{{"response_code", "1"}, {"data", Json::array({row})}}.dump());
}

Json announcement(const QString &id)
{
    return Json::array({"77", id.toStdString()});
}

}   // namespace

class TestPushedOrders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_api.start());
        m_window.show();
        CustomToast::setHost(&m_window);
        testsupport::printLog().folder = m_dir.filePath(QStringLiteral("logs"));
    }

    void init()
    {
        m_prefs = ordertest::freshPrefs(QStringLiteral("77"));
        QCoro::waitFor(AppPref::setIsAdminLogin(true));
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("1")));
        QCoro::waitFor(AppPref::setUserName(QStringLiteral("Asha")));
        QCoro::waitFor(AppPref::setUserCode(QStringLiteral("C1")));
        QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("t3")));
        QCoro::waitFor(AppPref::setAutoAcceptOnlineOrder(false));
        QCoro::waitFor(AppPref::setOnlineAutoBillPrint(true));
        QCoro::waitFor(AppPref::setOnlineAutoKOTPrint(true));
        QCoro::waitFor(AppPref::setIsPayment(true));
        m_api.clearRequests();
        m_api.reply("GET", kCountPath, CannedReply::json("{\"data\":\"NewOrdersCount: 1\"}"));
        m_api.reply("GET", kAcceptPath, CannedReply::json("{\"success\":true}"));
        m_api.reply("GET", kApprovePath, CannedReply::json("{\"message\":\"success\"}"));
        m_api.reply("POST", QStringLiteral("/api/tablorixwd/SavePoskotOrder"), CannedReply::json("{\"data\":\"ok\"}"));
        m_api.reply("POST", QStringLiteral("/api/v1/order"), CannedReply::json("{}"));

        m_orders = std::make_unique<ordertest::LifecycleFixture>(m_api.baseUrl());
        m_online = std::make_unique<onlineordertest::DeskFixture>(m_api.baseUrl());
    }

    void cleanup()
    {
        m_online.reset();
        m_orders.reset();
        CustomToast::closeAll();
    }

    void printsToTheStandInAsTheSwitchesSay_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("bill");
        QTest::addColumn<bool>("kot");
        QTest::newRow("bill and kitchen ticket") << QStringLiteral("WEB-21") << true << true;
        QTest::newRow("kitchen ticket only") << QStringLiteral("WEB-22") << false << true;
        QTest::newRow("bill only") << QStringLiteral("WEB-23") << true << false;
        QTest::newRow("neither") << QStringLiteral("WEB-24") << false << false;
    }
    void printsToTheStandInAsTheSwitchesSay()
    {
        QFETCH(QString, id);
        QFETCH(bool, bill);
        QFETCH(bool, kot);
        PrinterStub counter(m_dir.filePath(QStringLiteral("counter")));
        PrinterStub kitchen(m_dir.filePath(QStringLiteral("kitchen")));
        QVERIFY(counter.start(QHostAddress::LocalHost, 0));
        QVERIFY(kitchen.start(QHostAddress::LocalHost, 0));
        QCoro::waitFor(AppPref::setPrinterList(
            {lanPrinterJson(counter.port(), true, true, false), lanPrinterJson(kitchen.port(), true, false, true)}));
        QCoro::waitFor(AppPref::setOnlineAutoBillPrint(bill));
        QCoro::waitFor(AppPref::setOnlineAutoKOTPrint(kot));
        m_api.reply("GET", kNewPath, CannedReply::json(newTab(webOrder(id, "Online", 1))));

        CountingPrinter printer;
        OnlineOrderPushHandler handler(m_online->desk.get(), &printer, &m_orders->orders.active,
                                       &m_orders->orders.kitchen, m_online->repository.get());
        QCoro::waitFor(handler.announce(announcement(id)));
        // The id is stored once its print has run.
        QTRY_VERIFY_WITH_TIMEOUT(AppPref::getOnlineOrderIdList().contains(id), kWait);
        QCOMPARE(printer.bills, bill ? QStringList{id + QStringLiteral(" settled")} : QStringList());
        QCOMPARE(printer.kots, kot ? QStringList{id} : QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(int(counter.jobs().size()), bill ? 1 : 0, kWait);
        // The ticket lists the order's item, so it reaches the kitchen.
        QTRY_COMPARE_WITH_TIMEOUT(int(kitchen.jobs().size()), kot ? 1 : 0, kWait);
    }

    void billIsSettledOnlyWhenPaidOnline_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<int>("paid");
        QTest::addColumn<bool>("settled");
        QTest::newRow("paid online") << QStringLiteral("WEB-25") << QStringLiteral("Online") << 1 << true;
        QTest::newRow("online, not paid") << QStringLiteral("WEB-26") << QStringLiteral("Online") << 0 << false;
        QTest::newRow("cash, marked paid") << QStringLiteral("WEB-27") << QStringLiteral("Cash") << 1 << false;
        QTest::newRow("cash, not paid") << QStringLiteral("WEB-28") << QStringLiteral("Cash") << 0 << false;
    }
    void billIsSettledOnlyWhenPaidOnline()
    {
        QFETCH(QString, id);
        QFETCH(QString, payment);
        QFETCH(int, paid);
        QFETCH(bool, settled);
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Counter"), true, true, false, false)}));
        QCoro::waitFor(AppPref::setOnlineAutoKOTPrint(false));
        m_api.reply("GET", kNewPath, CannedReply::json(newTab(webOrder(id, payment.toStdString().c_str(), paid))));

        CountingPrinter printer;
        OnlineOrderPushHandler handler(m_online->desk.get(), &printer, &m_orders->orders.active,
                                       &m_orders->orders.kitchen, m_online->repository.get());
        QCoro::waitFor(handler.announce(announcement(id)));
        QTRY_VERIFY_WITH_TIMEOUT(AppPref::getOnlineOrderIdList().contains(id), kWait);
        QCOMPARE(printer.bills, QStringList{id + (settled ? QStringLiteral(" settled") : QStringLiteral(" open"))});
        QCOMPARE(printer.pages.size(), qsizetype(1));
        const QString text = pdfTextOf(printer.pages.first().pdf);
        QCOMPARE(text.contains(QStringLiteral("U N P A I D")), !settled);
        // Nothing is shown as paid on a bill the counter has still to settle.
        QCOMPARE(text.contains(QStringLiteral("Paid Amount")), settled);
    }

    void acceptsAnOrderAnnouncedTwiceOnce_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<int>("approvalStatus");
        QTest::addColumn<QByteArray>("approval");
        QTest::addColumn<bool>("approved");
        const QByteArray success("{\"message\":\"success\"}");
        QTest::newRow("into In progress") << QStringLiteral("WEB-31") << false << 200 << success << true;
        QTest::newRow("into a counter order") << QStringLiteral("WEB-32") << true << 200 << success << true;
        // A conversion the server did not approve never reaches the kitchen
        // as a counter order: the order stays on the New tab.
        QTest::newRow("counter order, conversion refused")
            << QStringLiteral("WEB-33") << true << 500 << QByteArray("{\"message\":\"busy\"}") << false;
        QTest::newRow("counter order, refused in a 200 reply")
            << QStringLiteral("WEB-34") << true << 200
            << QByteArray("{\"success\":false,\"message\":\"Order was cancelled\"}") << false;
        QTest::newRow("counter order, failing response code")
            << QStringLiteral("WEB-35") << true << 200 << QByteArray("{\"response_code\":\"0\"}") << false;
    }
    void acceptsAnOrderAnnouncedTwiceOnce()
    {
        QFETCH(QString, id);
        QFETCH(bool, convert);
        QFETCH(int, approvalStatus);
        QFETCH(QByteArray, approval);
        QFETCH(bool, approved);
        PrinterStub counter(m_dir.filePath(QStringLiteral("both")));
        QVERIFY(counter.start(QHostAddress::LocalHost, 0));
        QCoro::waitFor(AppPref::setPrinterList({lanPrinterJson(counter.port(), true, true, true)}));
        QCoro::waitFor(AppPref::setAutoAcceptOnlineOrder(true));
        QCoro::waitFor(AppPref::setIsConvertToPOS(convert));
        m_api.reply("GET", kApprovePath, CannedReply::json(approval, approvalStatus));
        m_api.reply("GET", kNewPath, CannedReply::json(newTab(webOrder(id, "Online", 1))));

        CountingPrinter printer;
        OnlineOrderPushHandler handler(m_online->desk.get(), &printer, &m_orders->orders.active,
                                       &m_orders->orders.kitchen, m_online->repository.get());
        // A second connection has a handler of its own.
        OnlineOrderPushHandler reconnected(m_online->desk.get(), &printer, &m_orders->orders.active,
                                           &m_orders->orders.kitchen, m_online->repository.get());
        // Overlapping announcements: each decides before any of them has the order.
        auto first = handler.announce(announcement(id));
        auto again = handler.announce(announcement(id));
        auto onTheOther = reconnected.announce(announcement(id));
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(again));
        QCoro::waitFor(std::move(onTheOther));
        QTRY_VERIFY_WITH_TIMEOUT(AppPref::getOnlineOrderIdList().contains(id), kWait);
        QVERIFY(!m_online->desk->newOrderAlert());   // answered by the acceptance
        // And once more after all of it has run.
        QCoro::waitFor(handler.announce(announcement(id)));

        QCOMPARE(printer.bills, QStringList{id + QStringLiteral(" settled")});
        QCOMPARE(printer.kots, QStringList{id});
        QTRY_COMPARE_WITH_TIMEOUT(int(counter.jobs().size()), 2, kWait);

        int counterOrders = 0;
        for (const orders::ActiveOrderModel &order : m_orders->store.orders().getAllActiveOrders())
            counterOrders += order.orderDetails.onlineOrderId == id ? 1 : 0;
        QCOMPARE(counterOrders, convert && approved ? 1 : 0);
        QCOMPARE(m_orders->orders.active.getActiveOrderCount(), convert && approved ? 1 : 0);   // the board shows it
        const auto approvals = m_api.requestsTo(kApprovePath);
        QCOMPARE(approvals.size(), convert ? 1 : 0);
        if (convert) {
            QCOMPARE(approvals.first().query.queryItemValue(QStringLiteral("order_id")), id);
            QCOMPARE(approvals.first().query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("77"));
            QVERIFY(!approvals.first().query.queryItemValue(QStringLiteral("ready_time")).isEmpty());
        }
        QCOMPARE(m_api.requestsTo(kAcceptPath).size(), convert ? 0 : 1);
    }

    // The customisation screen's online switches as the owner sets them:
    // with automatic acceptance on, a pushed order is accepted and its bill
    // and kitchen ticket reach the printer with nobody at the counter;
    // switched off again, with the bill's print off too, the next one waits
    // in the New tab and only its kitchen ticket prints.
    void theCustomisationSwitchesRunAPushedOrder()
    {
        PrinterStub counter(m_dir.filePath(QStringLiteral("switches")));
        QVERIFY(counter.start(QHostAddress::LocalHost, 0));
        QCoro::waitFor(AppPref::setPrinterList({lanPrinterJson(counter.port(), true, true, true)}));
        // Accepted on the desk, not turned into a counter order.
        QCoro::waitFor(AppPref::setIsConvertToPOS(false));
        ApiClient client(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        customization::RoundOffRepository roundOff(client);
        customization::CustomizationProvider settings(roundOff, [] { return std::unique_ptr<SoundPlayer>(); });
        customization::CustomizationScreen screen(settings, true,
                                                  {[] {
                                                       return customization::CustomizationScreen::ShopMode{false, true};
                                                   },
                                                   {}});
        const auto toggle = [&screen](const char *name) {
            QWidget *tile = screen.findChild<QWidget *>(QLatin1String(name));
            return tile ? tile->findChild<ToggleSwitch *>() : nullptr;
        };
        ToggleSwitch *accept = toggle("customization_settings_auto_accept_online_orders");
        ToggleSwitch *bill = toggle("customization_settings_online_order_bill_auto_print");
        QVERIFY(accept && bill && !accept->isChecked() && bill->isChecked());
        accept->click();
        QVERIFY(AppPref::getAutoAcceptOnlineOrder());

        CountingPrinter printer;
        OnlineOrderPushHandler handler(m_online->desk.get(), &printer, &m_orders->orders.active,
                                       &m_orders->orders.kitchen, m_online->repository.get());
        const QString first = QStringLiteral("WEB-61");
        m_api.reply("GET", kNewPath, CannedReply::json(newTab(webOrder(first, "Online", 1))));
        QCoro::waitFor(handler.announce(announcement(first)));
        QTRY_VERIFY_WITH_TIMEOUT(AppPref::getOnlineOrderIdList().contains(first), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(m_api.requestsTo(kAcceptPath).size(), qsizetype(1), kWait);
        QCOMPARE(m_api.requestsTo(kAcceptPath).first().query.queryItemValue(QStringLiteral("order_id")), first);
        QCOMPARE(printer.bills, QStringList{first + QStringLiteral(" settled")});
        QCOMPARE(printer.kots, QStringList{first});
        QTRY_COMPARE_WITH_TIMEOUT(int(counter.jobs().size()), 2, kWait);

        accept->click();
        bill->click();
        QVERIFY(!AppPref::getAutoAcceptOnlineOrder());
        QVERIFY(!AppPref::getOnlineAutoBillPrint());
        const QString second = QStringLiteral("WEB-62");
        m_api.reply("GET", kNewPath, CannedReply::json(newTab(webOrder(second, "Online", 1))));
        QCoro::waitFor(handler.announce(announcement(second)));
        QTRY_VERIFY_WITH_TIMEOUT(AppPref::getOnlineOrderIdList().contains(second), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(int(counter.jobs().size()), 3, kWait);
        QCOMPARE(printer.kots, (QStringList{first, second}));
        QCOMPARE(printer.bills, QStringList{first + QStringLiteral(" settled")});
        QCOMPARE(m_api.requestsTo(kAcceptPath).size(), qsizetype(1));
        QVERIFY(m_online->desk->newOrderAlert());   // waiting for the cashier
    }

    // The desk shows an item's options; the kitchen ticket and the bill of
    // the pushed order print them, however the web store sent the list.
    void printsTheChoicesOfWebOrderLines_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("asText");
        QTest::newRow("as the wire sends them") << QStringLiteral("WEB-41") << true;
        QTest::newRow("as a list") << QStringLiteral("WEB-42") << false;
    }
    void printsTheChoicesOfWebOrderLines()
    {
        QFETCH(QString, id);
        QFETCH(bool, asText);
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Counter"), true, true, false, false),
                                     capturedPrinterJson(QStringLiteral("Kitchen"), true, false, true, false)}));
        CountingPrinter printer;
        pushBowlOrder(printer, id, asText);
        QVERIFY(!QTest::currentTestFailed());

        const QStringList desk = m_online->desk->tabState(onlineorder::OnlineOrderTab::newOrders)
                                     .orders.value(0)
                                     .orderItemList.value(0)
                                     .formattedCombineList();
        QCOMPARE(desk, (QStringList{"Dips: Garlic Mayo(+$ 0.50)", "Dressing: Tahini"}));
        QCOMPARE(printer.kotLines, (QStringList{"2 X Falafel Bowl", "Dips: Garlic Mayo(+$ 0.50)", "Dressing: Tahini"}));
        QCOMPARE(printer.printersServed(), (QStringList{"Counter", "Kitchen"}));
        const QString bill = pdfTextOf(printer.pages.at(0).pdf);
        for (const QString &line : desk)
            QVERIFY2(bill.contains(line), qPrintable(bill));
        // The kitchen gets the choices in their order, without their prices.
        const QString ticket = pdfTextOf(printer.pages.at(1).pdf);
        QVERIFY2(ticket.contains(QStringLiteral("2 X Falafel Bowl")), qPrintable(ticket));
        const qsizetype mayo = ticket.indexOf(QStringLiteral("Garlic Mayo"));
        QVERIFY2(mayo > 0 && ticket.indexOf(QStringLiteral("Tahini")) > mayo, qPrintable(ticket));
        QVERIFY2(!ticket.contains(QStringLiteral("0.50")), qPrintable(ticket));
    }

    // A web order with choices, accepted into a counter order: its kitchen
    // ticket reaches the kitchen's printer stand-in naming the choices, and
    // the counter order keeps them for its later tickets and its bill.
    void aWebOrderWithChoicesReachesTheKitchen()
    {
        const QString id = QStringLiteral("WEB-43");
        PrinterStub kitchen(m_dir.filePath(QStringLiteral("kitchen-choices")));
        QVERIFY(kitchen.start(QHostAddress::LocalHost, 0));
        // The same ticket also goes to a printer whose page the test can read.
        QCoro::waitFor(
            AppPref::setPrinterList({lanPrinterJson(kitchen.port(), true, false, true),
                                     capturedPrinterJson(QStringLiteral("Pass"), true, false, true, false)}));
        QCoro::waitFor(AppPref::setOnlineAutoBillPrint(false));
        QCoro::waitFor(AppPref::setAutoAcceptOnlineOrder(true));
        QCoro::waitFor(AppPref::setIsConvertToPOS(true));
        CountingPrinter printer;
        pushBowlOrder(printer, id, true);
        QVERIFY(!QTest::currentTestFailed());
        QTRY_COMPARE_WITH_TIMEOUT(int(kitchen.jobs().size()), 1, kWait);
        const PrinterStub::Job &job = kitchen.jobs().first();
        QVERIFY2(job.error.isEmpty(), qPrintable(job.error));
        QVERIFY(!job.images.isEmpty());
        QVERIFY(!job.files.isEmpty());
        QVERIFY(testshot::save(QPixmap::fromImage(job.images.first()), QStringLiteral("web-order-ticket")));
        QCOMPARE(printer.kotLines, (QStringList{"2 X Falafel Bowl", "Dips: Garlic Mayo(+$ 0.50)", "Dressing: Tahini"}));
        QCOMPARE(printer.pages.size(), qsizetype(1));
        const QString ticket = pdfTextOf(printer.pages.first().pdf);
        QVERIFY2(ticket.contains(QStringLiteral("Garlic Mayo")) && ticket.contains(QStringLiteral("Tahini")),
                 qPrintable(ticket));

        std::optional<orders::ActiveOrderModel> counterOrder;
        for (const orders::ActiveOrderModel &stored : m_orders->store.orders().getAllActiveOrders())
            if (stored.orderDetails.onlineOrderId == id)
                counterOrder = stored;
        QVERIFY(counterOrder);
        QCOMPARE(choicesOf(*counterOrder), (QStringList{"Dips: Garlic Mayo(+$ 0.50)", "Dressing: Tahini"}));
    }

    // In a demo the bill is a preview on screen: a pushed order's bill waits
    // in the desk rather than opening a preview for every order over whatever
    // is shown; its kitchen ticket still prints.
    void aDemoLeavesPushedBillsInTheDesk()
    {
        QCoro::waitFor(AppPref::setIsDemoMode(true));
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Counter"), true, true, true, false)}));
        const QStringList ids{QStringLiteral("WEB-44"), QStringLiteral("WEB-45")};
        Json rows = Json::array();
        for (const QString &id : ids)
            rows.push_back(webOrder(id, "Online", 1));
        m_api.reply("GET", kNewPath,
                    CannedReply::json(QByteArray::fromStdString(Json{{"response_code", "1"}, {"data", rows}}.dump())));

        CountingPrinter printer;
        int previews = 0;
        printer.setBillPreviewPresenter([&previews](QByteArray, std::function<void()>) { ++previews; });
        OnlineOrderPushHandler handler(m_online->desk.get(), &printer, &m_orders->orders.active,
                                       &m_orders->orders.kitchen, m_online->repository.get());
        for (const QString &id : ids)
            QCoro::waitFor(handler.announce(announcement(id)));
        QTRY_VERIFY_WITH_TIMEOUT(AppPref::getOnlineOrderIdList().contains(ids.last()), kWait);
        QVERIFY(AppPref::getOnlineOrderIdList().contains(ids.first()));
        QCOMPARE(printer.kots, ids);
        QVERIFY(printer.bills.isEmpty());
        QCOMPARE(previews, 0);
        QVERIFY(!QApplication::activeModalWidget());
        // Its bill is printed from the desk, or on acceptance.
        QCOMPARE(onlineorder::printedWhenPushed(ids.first()).bill, false);
        QCOMPARE(onlineorder::printedWhenPushed(ids.first()).kitchenTicket, true);
    }

private:
    // Pushes a web order of a Falafel Bowl with its options and waits until
    // its automatic print has run.
    void pushBowlOrder(CountingPrinter &printer, const QString &id, bool optionsAsText)
    {
        Json order = webOrder(id, "Online", 1);
        order["orderItemList"] = bowlWithDressing(optionsAsText);
        m_api.reply("GET", kNewPath, CannedReply::json(newTab(order)));
        OnlineOrderPushHandler handler(m_online->desk.get(), &printer, &m_orders->orders.active,
                                       &m_orders->orders.kitchen, m_online->repository.get());
        QCoro::waitFor(handler.announce(announcement(id)));
        QTRY_VERIFY_WITH_TIMEOUT(AppPref::getOnlineOrderIdList().contains(id), kWait);
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    testsupport::FakeHttpServer m_api;
    std::unique_ptr<QTemporaryDir> m_prefs;
    std::unique_ptr<ordertest::LifecycleFixture> m_orders;
    std::unique_ptr<onlineordertest::DeskFixture> m_online;
};

QTEST_MAIN(TestPushedOrders)
#include "tst_pushed_orders.moc"
