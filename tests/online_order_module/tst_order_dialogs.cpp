// The desk's order dialogs against a fake back end on 127.0.0.1: what the
// accept dialog prints in each printing mode, and only after an accept that
// held; the accept-and-settle rule and its checks; a refused decline keeping
// its dialog open; the statuses the drop-down offers, the payment question
// before completing and a refused change leaving the page open; the courier
// cancellation by courier.
#include "core/prefs/app_pref.h"
#include "desk_fixture.h"
#include "localization/app_localizations.h"
#include "online_order_module/view/widgets/dialogs/accept_order_dialog.h"
#include "online_order_module/view/widgets/dialogs/accept_settle_order_dialog.h"
#include "online_order_module/view/widgets/dialogs/change_order_status_dropdown.h"
#include "online_order_module/view/widgets/dialogs/convert_to_pos_confirmation_dialog.h"
#include "online_order_module/view/widgets/dialogs/decline_order_dialog.h"
#include "online_order_module/view/widgets/dialogs/delete_porter_order_dialog.h"
#include "online_order_module/view/widgets/dialogs/order_accept_dialogs.h"
#include "online_order_module/view/widgets/dialogs/payment_confirmation_dialog.h"
#include "ordering_module/ordering/lifecycle_fixture.h"
#include "print_module/controller/printer_provider.h"
#include "shared/controls/busy_button.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/manual_timers.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>

using Json = nlohmann::ordered_json;
using onlineorder::AcceptOrderDialog;
using onlineorder::OrderDetailsModel;
using testsupport::CannedReply;

namespace {

const QString kCountPath = QStringLiteral("/api/tablorixrms/OrdersCountForPos");
const QString kAcceptPath = QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi");
const QString kApprovePath = QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOS");
const QString kSettlePath = QStringLiteral("/api/TablorixRMS/Order_ApproveWDWithSettlement");
const QString kDeclinePath = QStringLiteral("/api/TablorixRMS/Order_DeclineWD");
const QString kStatusPath = QStringLiteral("/api/TablorixRMS/ChangeOrderStatusForDriver");
const QString kDeliverPath = QStringLiteral("/api/TablorixRMS/Order_DeliverWDPaid");
const QString kPorterPrefix = QStringLiteral("/api/Porter/cancel-order/");
const QString kLalamovePath = QStringLiteral("/api/LalaMove/CancelOrder");
// The server refusing an action, with the reason it gives.
CannedReply refusal()
{
    return CannedReply::json("{\"message\":\"Order taken elsewhere\"}", 400);
}

// The terminal's clock: 7 Mar 2025 09:05.
const QDateTime kNow(QDate(2025, 3, 7), QTime(9, 5));

// The print calls as the dialogs made them.
class RecordingPrinter final : public PrinterProvider {
public:
    QStringList jobs;   // "kot <id> at <ready time>, <n> items", "bill <id> settled|open"

    QCoro::Task<> printBillNew(QString orderId, PrintingObj, bool settled, std::function<void()>) override
    {
        jobs.append(QStringLiteral("bill ") + orderId
                    + (settled ? QStringLiteral(" settled") : QStringLiteral(" open")));
        co_return;
    }
    QCoro::Task<> printKotNew(QString kotId, PrintingObj data, bool) override
    {
        jobs.append(QStringLiteral("kot %1 at %2, %3 items").arg(kotId, data.readyTime).arg(data.items.size()));
        co_return;
    }
};

// Answers each shown window that `answer` takes (true when it did).
class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(std::function<bool(QWidget *)> answer) : m_answer(std::move(answer))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible() && m_answer(window))
                    ++answered;
        });
        m_timer.start(5);
    }
    int answered = 0;

private:
    std::function<bool(QWidget *)> m_answer;
    QTimer m_timer;
};

// A web-store order with one item, as the order API lists it.
Json webOrder(const QString &id, const QString &payment, int paid, const QString &method = QStringLiteral("Take Away"),
              int status = 0)
{
    return {
        {"id", 7},
        {"orderId", id.toStdString()},
        {"shopId", 77},
        {"userName", "Ada"},
        {"payment_method", payment.toStdString()},
        {"order_paid_status", paid},
        {"orderstatus", status},
        {"delivery_method", method.toStdString()},
        {"tableNo", ""},
        {"amount", 40},
        {"totalAmount", 44},
        {"currency", "$"},
        {"orderItemList",
         Json::array(
             {{{"itemId", 5}, {"itemName", "Soup"}, {"quantity", 2}, {"price", 20}, {"amount", 40}, {"note", ""}}})}};
}

OrderDetailsModel orderOf(const Json &row)
{
    return OrderDetailsModel::fromJson(row);
}

bool hasSuccessToast()
{
    for (const CustomToast::Shown &shown : CustomToast::shown())
        if (shown.kind == CustomToast::Kind::Success)
            return true;
    return false;
}

shop::OfflinePaymentMethodDataModel method(int id, const char *name, int status)
{
    shop::OfflinePaymentMethodDataModel made;
    made.id = id;
    made.paymentMethodName = QString::fromLatin1(name);
    made.status = status;
    return made;
}

}   // namespace

class TestOrderDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(tablorix_test::loadEnglishTexts());
        QVERIFY(m_api.start());
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
    }

    void init()
    {
        m_prefs = ordertest::freshPrefs(QStringLiteral("77"));
        QCoro::waitFor(AppPref::setIsAdminLogin(true));
        QCoro::waitFor(AppPref::setUserName(QStringLiteral("Asha")));
        QCoro::waitFor(AppPref::setUserCode(QStringLiteral("C1")));
        QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("t3")));
        QCoro::waitFor(AppPref::setPrintingMode(2));
        QCoro::waitFor(AppPref::setIsConvertToPOS(false));
        QCoro::waitFor(AppPref::setOnlineAutoKOTPrint(false));
        QCoro::waitFor(AppPref::setOnlineAutoBillPrint(false));
        m_api.clearRequests();
        m_api.reply("GET", kCountPath, CannedReply::json("{\"data\":\"NewOrdersCount: 1\"}"));
        m_api.reply("GET", kAcceptPath, CannedReply::json("{\"success\":true}"));
        m_api.reply("GET", kApprovePath, CannedReply::json("{\"message\":\"success\"}"));
        m_api.reply("GET", kSettlePath, CannedReply::json("{\"success\":true}"));
        m_api.reply("GET", kDeclinePath, CannedReply::json("{\"success\":true}"));
        m_api.reply("GET", kStatusPath, CannedReply::json("{\"success\":true}"));
        m_api.reply("GET", kDeliverPath, CannedReply::json("{\"success\":true}"));
        m_api.reply("POST", QStringLiteral("/api/tablorixwd/SavePoskotOrder"), CannedReply::json("{\"data\":\"ok\"}"));
        m_api.reply("POST", QStringLiteral("/api/v1/order"), CannedReply::json("{}"));
        m_orders = std::make_unique<ordertest::LifecycleFixture>(m_api.baseUrl());
        m_online = std::make_unique<onlineordertest::DeskFixture>(m_api.baseUrl());
        m_online->desk->setTimerFactory(m_timers.factory());
        m_printer = std::make_unique<RecordingPrinter>();
        m_methods = {method(1, "Cash", 1), method(2, "Card", 0)};
    }

    void cleanup()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &m_window && qobject_cast<QDialog *>(window))
                window->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_online.reset();
        m_orders.reset();
        m_printer.reset();
        CustomToast::closeAll();
    }

    void acceptPrintsAsTheModesSay_data()
    {
        QTest::addColumn<bool>("convert");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("kotWhenPushed");
        QTest::addColumn<bool>("billWhenPushed");
        QTest::addColumn<bool>("printedWhenPushed");   // its id is stored as printed
        QTest::addColumn<int>("refusedStatus");        // 0: not refused
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QStringList>("jobs");
        const QString kot = QStringLiteral("kot WEB-1 at 7 Mar 2025 09:20, 1 items");
        const QString bill = QStringLiteral("bill WEB-1 settled");
        QTest::newRow("manual printing") << false << 1 << false << false << false << 0 << "15" << QStringList();
        QTest::newRow("ticket, then bill")
            << false << 2 << false << false << false << 0 << "15" << QStringList{kot, bill};
        QTest::newRow("ticket printed when pushed")
            << false << 2 << true << false << true << 0 << "15" << QStringList{bill};
        QTest::newRow("bill printed when pushed")
            << false << 2 << false << true << true << 0 << "15" << QStringList{kot};
        QTest::newRow("both printed when pushed") << false << 2 << true << true << true << 0 << "15" << QStringList();
        // Pushed while logged out, before a printer was saved or while the
        // channel was down: the switches were on, yet nothing printed.
        QTest::newRow("switches on, never printed")
            << false << 2 << true << true << false << 0 << "15" << QStringList{kot, bill};
        QTest::newRow("never printed, into a counter order")
            << true << 2 << true << true << false << 0 << "15" << QStringList{kot, bill};
        QTest::newRow("no minutes: the default")
            << false << 2 << false << true << true << 0 << ""
            << QStringList{QStringLiteral("kot WEB-1 at 7 Mar 2025 09:15, 1 items")};
        QTest::newRow("no fewer than one minute")
            << false << 2 << false << true << true << 0 << "0"
            << QStringList{QStringLiteral("kot WEB-1 at 7 Mar 2025 09:06, 1 items")};
        QTest::newRow("refused accept prints nothing")
            << false << 2 << false << false << false << 400 << "15" << QStringList();
        QTest::newRow("accept refused in a 200 reply")
            << false << 2 << false << false << false << 200 << "15" << QStringList();
        QTest::newRow("counter order") << true << 2 << false << false << false << 0 << "15" << QStringList{kot, bill};
        QTest::newRow("refused conversion prints nothing")
            << true << 2 << false << false << false << 400 << "15" << QStringList();
        QTest::newRow("conversion refused in a 200 reply")
            << true << 2 << false << false << false << 200 << "15" << QStringList();
    }
    void acceptPrintsAsTheModesSay()
    {
        QFETCH(bool, convert);
        QFETCH(int, mode);
        QFETCH(bool, kotWhenPushed);
        QFETCH(bool, billWhenPushed);
        QFETCH(bool, printedWhenPushed);
        QFETCH(int, refusedStatus);
        QFETCH(QString, minutes);
        QFETCH(QStringList, jobs);
        const bool refused = refusedStatus != 0;
        QCoro::waitFor(AppPref::setIsConvertToPOS(convert));
        QCoro::waitFor(AppPref::setPrintingMode(mode));
        QCoro::waitFor(AppPref::setOnlineAutoKOTPrint(kotWhenPushed));
        QCoro::waitFor(AppPref::setOnlineAutoBillPrint(billWhenPushed));
        if (printedWhenPushed)
            QCoro::waitFor(AppPref::setOnlineOrderIdList({QStringLiteral("WEB-0"), QStringLiteral("WEB-1")}));
        else
            QCoro::waitFor(AppPref::setOnlineOrderIdList({QStringLiteral("WEB-0")}));
        if (refusedStatus == 400)
            m_api.reply("GET", convert ? kApprovePath : kAcceptPath, refusal());
        else if (refused)
            m_api.reply("GET", convert ? kApprovePath : kAcceptPath,
                        CannedReply::json("{\"success\":false,\"message\":\"Order taken elsewhere\"}"));
        m_online->desk->setNewOrderAlert(true);

        QString message;
        DialogAnswerer ok([&message](QWidget *window) {
            auto *shown = qobject_cast<onlineorder::ConvertToPosConfirmationDialog *>(window);
            if (!shown)
                return false;
            message = shown->contentLabel()->text();
            shown->okButton()->click();
            return true;
        });
        auto *dialog = new AcceptOrderDialog(orderOf(webOrder(QStringLiteral("WEB-1"), QStringLiteral("Online"), 1)),
                                             services(), &m_window);
        QPointer<AcceptOrderDialog> alive = dialog;
        dialog->show();
        dialog->minutesField()->setText(minutes);
        QCoro::waitFor(dialog->handleAcceptOrder());

        QCOMPARE(m_printer->jobs, jobs);
        QVERIFY(alive);
        QCOMPARE(dialog->isVisible(), refused);
        QCOMPARE(dialog->outcome(), refused   ? AcceptOrderDialog::Outcome::none
                                    : convert ? AcceptOrderDialog::Outcome::converted
                                              : AcceptOrderDialog::Outcome::movedToInProgress);
        QCOMPARE(ok.answered, convert && !refused ? 1 : 0);
        int counterOrders = 0;
        QString kotId;
        for (const orders::ActiveOrderModel &order : m_orders->store.orders().getAllActiveOrders())
            if (order.orderDetails.onlineOrderId == QLatin1String("WEB-1")) {
                ++counterOrders;
                kotId = order.kotId;
            }
        QCOMPARE(counterOrders, convert && !refused ? 1 : 0);
        if (counterOrders)
            QVERIFY2(message.contains(kotId), qPrintable(message));
        if (refused) {
            QVERIFY(testsupport::toastTexts().contains(QStringLiteral("Order taken elsewhere")));
            QVERIFY(!hasSuccessToast());
        } else if (!convert) {
            QVERIFY(!dialog->encodedReadyTime().isEmpty());
        }
        QVERIFY(!m_online->desk->newOrderAlert());
    }

    void aRetryAfterARefusalPrintsOnce()
    {
        m_api.replySequence("GET", kAcceptPath, {refusal(), CannedReply::json("{\"success\":true}")});
        AcceptOrderDialog dialog(orderOf(webOrder(QStringLiteral("WEB-2"), QStringLiteral("Cash"), 0)), services(),
                                 &m_window);
        dialog.show();
        // Named after its order: the list may move under a tap.
        QVERIFY(dialog.windowTitle().endsWith(QLatin1String(" WEB-2")));
        QCoro::waitFor(dialog.handleAcceptOrder());
        QVERIFY(dialog.isVisible());
        QVERIFY(m_printer->jobs.isEmpty());
        QCoro::waitFor(dialog.handleAcceptOrder());
        QCOMPARE(m_printer->jobs, (QStringList{QStringLiteral("kot WEB-2 at 7 Mar 2025 09:15, 1 items"),
                                               QStringLiteral("bill WEB-2 open")}));
        QCOMPARE(m_api.requestsTo(kAcceptPath).size(), qsizetype(2));
        QCOMPARE(dialog.encodedReadyTime(), QStringLiteral("7+Mar+2025+09%3A15"));
    }

    void acceptSettlesOnlyCounterPaymentsKeptAsWebOrders_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<bool>("settles");
        QTest::newRow("paid at the counter, kept") << "Pay At Counter" << false << true;
        QTest::newRow("paid at the counter, converted") << "Pay At Counter" << true << false;
        QTest::newRow("cash, kept") << "Cash" << false << false;
        QTest::newRow("other spelling") << "pay at counter" << false << false;
    }
    void acceptSettlesOnlyCounterPaymentsKeptAsWebOrders()
    {
        QFETCH(QString, payment);
        QFETCH(bool, convert);
        QFETCH(bool, settles);
        QCoro::waitFor(AppPref::setIsConvertToPOS(convert));
        QCOMPARE(onlineorder::acceptSettlesPayment(orderOf(webOrder(QStringLiteral("W"), payment, 0))), settles);
    }

    void acceptAndSettle_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("jobs");
        QTest::newRow("settled, ready now") << "0" << true << false << "Order accepted successfully!"
                                            << QStringList{QStringLiteral("kot WEB-3 at 7 Mar 2025 09:05, 1 items"),
                                                           QStringLiteral("bill WEB-3 settled")};
        QTest::newRow("no minutes") << "" << true << false
                                    << l10n::tr("online_order_please_enter_valid_number_of_minutes") << QStringList();
        QTest::newRow("no payment method")
            << "5" << false << false << l10n::tr("online_order_please_select_a_payment_method") << QStringList();
        QTest::newRow("refused") << "5" << true << true << "Order taken elsewhere" << QStringList();
    }
    void acceptAndSettle()
    {
        QFETCH(QString, minutes);
        QFETCH(bool, pick);
        QFETCH(bool, refused);
        QFETCH(QString, toast);
        QFETCH(QStringList, jobs);
        if (refused)
            m_api.reply("GET", kSettlePath, refusal());
        // A method chosen before never carries over.
        m_online->desk->updateOrderPaymentMethod(1, QStringLiteral("Cash"));
        m_online->desk->setNewOrderAlert(true);
        onlineorder::AcceptSettleOrderDialog dialog(
            QStringLiteral("WEB-3"), orderOf(webOrder(QStringLiteral("WEB-3"), QStringLiteral("Pay At Counter"), 0)),
            services(), &m_window);
        dialog.show();
        QVERIFY(dialog.windowTitle().endsWith(QLatin1String(" WEB-3")));
        QVERIFY(!m_online->desk->selectedPaymentMethodId());
        // The inactive method is offered too.
        QCOMPARE(dialog.paymentMethodButtons().size(), qsizetype(2));
        if (pick)
            dialog.paymentMethodButtons().at(1)->click();
        dialog.minutesField()->setText(minutes);
        QCoro::waitFor(dialog.handleAcceptSettleOrder());

        const bool sent = pick && !minutes.isEmpty();
        const auto settles = m_api.requestsTo(kSettlePath);
        QCOMPARE(settles.size(), qsizetype(sent ? 1 : 0));
        if (sent)
            QCOMPARE(settles.first().query.queryItemValue(QStringLiteral("payment_method")), QStringLiteral("Card"));
        QVERIFY2(testsupport::toastTexts().contains(toast),
                 qPrintable(testsupport::toastTexts().join(QLatin1Char('|'))));
        QCOMPARE(m_printer->jobs, jobs);
        QCOMPARE(dialog.settled(), !jobs.isEmpty());
        QCOMPARE(dialog.isVisible(), jobs.isEmpty());
        QVERIFY(!m_online->desk->newOrderAlert());
    }

    void decline_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("answer");   // -1: none
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("toast");
        QTest::newRow("declined") << "Out of soup" << false << false << 1 << 1 << l10n::tr("online_order_declined");
        QTest::newRow("cancelled") << "Out of soup" << true << false << 0 << 0 << QString();
        QTest::newRow("refused") << "Out of soup" << false << true << -1 << 1 << "Order taken elsewhere";
        QTest::newRow("blank reason") << "   " << false << false << -1 << 0
                                      << l10n::tr("online_order_decline_order_reason_hint");
    }
    void decline()
    {
        QFETCH(QString, reason);
        QFETCH(bool, cancel);
        QFETCH(bool, refused);
        QFETCH(int, answer);
        QFETCH(int, requests);
        QFETCH(QString, toast);
        if (refused)
            m_api.reply("GET", kDeclinePath, refusal());
        onlineorder::DeclineOrderDialog dialog(QStringLiteral("WEB-4"), services(), &m_window);
        dialog.show();
        dialog.reasonField()->setPlainText(reason);
        if (cancel)
            dialog.cancelButton()->click();
        else
            QCoro::waitFor(dialog.decline());

        QCOMPARE(dialog.answer().has_value(), answer >= 0);
        if (answer >= 0)
            QCOMPARE(*dialog.answer(), answer == 1);
        QCOMPARE(dialog.isVisible(), answer < 0);
        const auto declines = m_api.requestsTo(kDeclinePath);
        QCOMPARE(declines.size(), qsizetype(requests));
        if (requests)
            QCOMPARE(declines.first().query.queryItemValue(QStringLiteral("Reason")), reason.trimmed());
        if (!toast.isEmpty())
            QVERIFY2(testsupport::toastTexts().contains(toast),
                     qPrintable(testsupport::toastTexts().join(QLatin1Char('|'))));
        QCOMPARE(hasSuccessToast(), answer == 1);
    }

    void statusesOfferedByOrderMethod_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("home delivery") << "Home Delivery"
                                       << QStringList{"Order Preparing", "Ready to Deliver", "Picked up By Driver",
                                                      "Delivered"};
        QTest::newRow("dine in") << "Dine In" << QStringList{"Order Preparing", "Ready to Served", "Order Served"};
        QTest::newRow("take away") << "Take Away" << QStringList{"Order Preparing", "Ready for Pickup", "Picked up"};
        QTest::newRow("another method") << "Delivery" << QStringList();
    }
    void statusesOfferedByOrderMethod()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, values);
        onlineorder::ChangeOrderStatusDropdown dropdown(
            orderOf(webOrder(QStringLiteral("WEB-5"), QStringLiteral("Cash"), 0, method, 2)), false, services(),
            &m_window);
        QStringList offered;
        for (int i = 0; i < dropdown.comboBox()->count(); ++i)
            offered.append(dropdown.comboBox()->itemData(i).toString());
        QCOMPARE(offered, values);
    }

    void currentStatusByOrderStatus_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("current");
        QTest::newRow("take away picked up") << "Take Away" << 5 << "Picked up";
        QTest::newRow("take away done") << "Take Away" << 6 << "Picked up";
        QTest::newRow("dine in has no pick-up") << "Dine In" << 5 << "";
        QTest::newRow("dine in ready") << "Dine In" << 100 << "Ready to Served";
        QTest::newRow("delivery ready") << "Home Delivery" << 100 << "Ready to Deliver";
        QTest::newRow("delivery done") << "Home Delivery" << 6 << "Delivered";
        QTest::newRow("status of another kind") << "Home Delivery" << 203 << "";
        QTest::newRow("preparing, another method") << "Delivery" << 2 << "Order Preparing";
    }
    void currentStatusByOrderStatus()
    {
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(QString, current);
        const OrderDetailsModel order =
            orderOf(webOrder(QStringLiteral("WEB-6"), QStringLiteral("Cash"), 0, method, status));
        QCOMPARE(onlineorder::ChangeOrderStatusDropdown::getOrderStatusValue(order), current);
        onlineorder::ChangeOrderStatusDropdown dropdown(order, false, services(), &m_window);
        // An order method with nothing offered shows no entry.
        QCOMPARE(dropdown.comboBox()->currentData().toString(), dropdown.comboBox()->count() ? current : QString());
    }

    void statusPick_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<int>("paid");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("answer");   // the question's answer; empty: not asked
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("path");   // empty: nothing sent
        QTest::addColumn<QString>("flag");   // the status or paid flag sent
        QTest::addColumn<bool>("closes");
        QTest::newRow("ready, not asked") << "Home Delivery"
                                          << "Cash" << 0 << "Ready to Deliver"
                                          << "" << false << kStatusPath << "100" << true;
        QTest::newRow("completing an online payment") << "Home Delivery"
                                                      << "Online" << 0 << "Delivered"
                                                      << "" << false << kDeliverPath << "1" << true;
        QTest::newRow("completing a marked payment") << "Take Away"
                                                     << "Cash" << 1 << "Picked up"
                                                     << "" << false << kDeliverPath << "1" << true;
        QTest::newRow("asked, received") << "Dine In"
                                         << "Cash" << 0 << "Order Served"
                                         << "yes" << false << kDeliverPath << "1" << true;
        QTest::newRow("asked, not received") << "Dine In"
                                             << "Cash" << 0 << "Order Served"
                                             << "no" << false << kDeliverPath << "0" << true;
        QTest::newRow("asked, closed") << "Dine In"
                                       << "Cash" << 0 << "Order Served"
                                       << "close" << false << ""
                                       << "" << true;
        QTest::newRow("refused change") << "Home Delivery"
                                        << "Cash" << 0 << "Ready to Deliver"
                                        << "" << true << kStatusPath << "100" << false;
    }
    void statusPick()
    {
        QFETCH(QString, method);
        QFETCH(QString, payment);
        QFETCH(int, paid);
        QFETCH(QString, pick);
        QFETCH(QString, answer);
        QFETCH(bool, refused);
        QFETCH(QString, path);
        QFETCH(QString, flag);
        QFETCH(bool, closes);
        if (refused)
            m_api.reply("GET", kStatusPath, refusal());
        DialogAnswerer question([&answer](QWidget *window) {
            auto *asked = qobject_cast<onlineorder::PaymentConfirmationDialog *>(window);
            if (!asked)
                return false;
            if (answer == QLatin1String("yes"))
                asked->yesButton()->click();
            else if (answer == QLatin1String("no"))
                asked->noButton()->click();
            else
                asked->closeButton()->click();
            return true;
        });
        onlineorder::ChangeOrderStatusDropdown dropdown(
            orderOf(webOrder(QStringLiteral("WEB-7"), payment, paid, method, 2)), true, services(), &m_window);
        QSignalSpy closing(&dropdown, &onlineorder::ChangeOrderStatusDropdown::closeRequested);
        QCoro::waitFor(dropdown.pickStatus(pick));

        QCOMPARE(question.answered, answer.isEmpty() ? 0 : 1);
        const auto sent = m_api.requestsTo(kStatusPath) + m_api.requestsTo(kDeliverPath);
        QCOMPARE(sent.size(), qsizetype(path.isEmpty() ? 0 : 1));
        if (!path.isEmpty()) {
            QCOMPARE(sent.first().path, path);
            QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("status")), flag);
        }
        QCOMPARE(closing.size(), closes ? 1 : 0);
        if (refused) {
            QVERIFY(!hasSuccessToast());
            QCOMPARE(dropdown.comboBox()->currentData().toString(), QStringLiteral("Order Preparing"));
        }
    }

    void courierCancellation_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("sent");   // "<method> <path>" or empty
        QTest::newRow("porter") << "Porter" << QString("POST " + kPorterPrefix + "PX-1");
        QTest::newRow("lalamove") << "LalaMove" << QString("DELETE " + kLalamovePath);
        QTest::newRow("another spelling") << "Lalamove" << QString();
        QTest::newRow("no courier") << "" << QString();
    }
    void courierCancellation()
    {
        QFETCH(QString, partner);
        QFETCH(QString, sent);
        m_api.reply("POST", kPorterPrefix + QStringLiteral("PX-1"), CannedReply::json("{\"success\":true}"));
        m_api.reply("DELETE", kLalamovePath, CannedReply::json("{\"success\":true}"));
        onlineorder::DeletePorterOrderDialog dialog(QStringLiteral("PX-1"), partner, services(), &m_window);
        dialog.show();
        QCoro::waitFor(dialog.confirm());
        QStringList cancellations;
        for (const testsupport::RecordedRequest &request : m_api.requests())
            if (request.path.startsWith(kPorterPrefix) || request.path == kLalamovePath)
                cancellations.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path);
        QCOMPARE(cancellations, sent.isEmpty() ? QStringList() : QStringList{sent});
        QVERIFY(dialog.confirmed());
        QVERIFY(!dialog.isVisible());
    }

private:
    onlineorder::OrderDialogServices services()
    {
        onlineorder::OrderDialogServices made;
        made.desk = m_online->desk.get();
        made.printer = m_printer.get();
        made.orders = &m_orders->orders.active;
        made.kitchen = &m_orders->orders.kitchen;
        made.tables = &m_orders->orders.tables;
        made.paymentMethods = [this] { return m_methods; };
        made.storedTables = [] { return QStringList(); };
        made.clock = [] { return kNow; };
        return made;
    }

    QWidget m_window;
    testsupport::FakeHttpServer m_api;
    testsupport::ManualTimers m_timers;
    std::unique_ptr<QTemporaryDir> m_prefs;
    std::unique_ptr<ordertest::LifecycleFixture> m_orders;
    std::unique_ptr<onlineordertest::DeskFixture> m_online;
    std::unique_ptr<RecordingPrinter> m_printer;
    QList<shop::OfflinePaymentMethodDataModel> m_methods;
};

QTEST_MAIN(TestOrderDialogs)
#include "tst_order_dialogs.moc"
