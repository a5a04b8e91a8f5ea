// The details of one web-store order: which buttons each place and tab
// offers, what their prints mark as settled, the courier row, the totals,
// and which links from the server are opened outside the program.
#include "core/network/connectivity_provider.h"
#include "core/network/network_service.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/repository/online_order_repository.h"
#include "online_order_module/view/widgets/details/order_action_buttons.h"
#include "online_order_module/view/widgets/details/order_customer_info_card.h"
#include "online_order_module/view/widgets/details/order_details_rules.h"
#include "online_order_module/view/widgets/details/view_details_screen.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/printing_obj.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using Json = nlohmann::ordered_json;
using onlineorder::DetailsActionServices;
using onlineorder::OnlineOrderTab;
using onlineorder::OrderActionButtons;
using onlineorder::OrderDetailsModel;

namespace {

// Answers without suspending, from a flag the test can flip at any time. A change is noticed only
// at the next check, which setOffline() triggers.
class FakeChecker : public ReachabilityChecker {
public:
    bool online = true;
    QCoro::Task<bool> hasInternetAccess() override { co_return online; }
};

// A signal needs a QObject, and qCoro() can suspend a coroutine until that signal comes.
// HeldRepository holds one so that a test decides when its answers arrive.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

// Refunds and voids that wait for the test, then answer as it says.
class HeldRepository final : public OnlineOrderRepository {
public:
    // The base class gets no client, so a call that is not overridden here has nothing to send its
    // request with. A test that makes the desk use another repository method needs another
    // override.
    HeldRepository() : OnlineOrderRepository(nullptr) {}

    // Answers at once with a default result, so a request for the counts is never held up at the
    // gate.
    QCoro::Task<OnlineResult<onlineorder::OrderCountModel>> fetchOrderCount() override
    {
        co_return OnlineResult<onlineorder::OrderCountModel>{};
    }
    QCoro::Task<OnlineResult<bool>> voidOrder(QString) override
    {
        // The signal is not remembered: if it is emitted before this line is reached, nobody is
        // waiting and the coroutine stays suspended. Tests therefore wait for the busy state
        // before they open the gate.
        co_await qCoro(&gate, &Gate::opened);
        OnlineResult<bool> result;
        // fail is read after the gate opens, so the value at that moment counts, not the one at
        // the click.
        if (fail)
            result.failure = ApiFailure{ApiFailure::Kind::Server, std::nullopt, std::nullopt};
        result.value = !fail;
        co_return result;
    }
    QCoro::Task<OnlineResult<std::pair<bool, QString>>> refundOrder(QString, QString) override
    {
        co_await qCoro(&gate, &Gate::opened);
        OnlineResult<std::pair<bool, QString>> result;
        if (fail)
            result.failure = ApiFailure{ApiFailure::Kind::Server, std::nullopt, std::nullopt};
        // The first half says whether the refund was accepted, and the text stays empty. On
        // failure both the failure and a false value are set, so either one shows the refusal.
        result.value = {!fail, QString()};
        co_return result;
    }

    Gate gate;
    bool fail = false;
};

// One recorded print. Bills and kitchen tickets share a list and are told apart by kot. settled
// has a meaning for bills only, since printKotNew() records false whatever it was passed.
struct PrintCall {
    bool kot = false;
    QString orderId;
    bool settled = false;
    PrintingObj data;
};

// Records prints instead of sending them to a device. The failing and billBusy flags let a test
// play a broken printer or a bill that is still printing.
class RecordingPrinter : public print::OrderPrinter {
public:
    QCoro::Task<> printBillNew(QString orderId, PrintingObj data, bool settled, std::function<void()>) override
    {
        // Thrown inside a coroutine, the exception is kept in the task and comes out where the
        // caller awaits it. The buttons thus meet it as an asynchronous failure, not at the plain
        // call.
        if (failing)
            throw std::runtime_error("printer is off");
        calls.append({false, orderId, settled, data});
        co_return;
    }
    QCoro::Task<> printKotNew(QString orderId, PrintingObj data, bool) override
    {
        if (failing)
            throw std::runtime_error("printer is off");
        calls.append({true, orderId, false, data});
        co_return;
    }
    QCoro::Task<> printLabels(QString, PrintingObj) override { co_return; }
    // Changing billBusy notifies nobody. A test has to emit changed() as well before existing
    // buttons look at it again.
    bool isBillPrinting() const override { return billBusy; }
    bool isKotPrinting() const override { return false; }
    bool isLabelPrinting() const override { return false; }
    bool hasLabelPrinter() override { return false; }
    bool hasSavedPrinters() const override { return true; }

    QList<PrintCall> calls;
    bool failing = false;
    bool billBusy = false;
};

// Builds an order from just the fields a test cares about. An empty {} arrives as JSON null, which
// contains() answers with false and operator[] turns into an object, so orderOf({}) yields an
// order with only the id WEB-1.
OrderDetailsModel orderOf(Json row)
{
    if (!row.contains("orderId"))
        row["orderId"] = "WEB-1";
    return OrderDetailsModel::fromJson(row);
}

// The action buttons shown, by object name, in the order of the block.
QStringList shownButtons(const OrderActionButtons &buttons)
{
    // An accessor returns null for a button the block does not have, so the list holds exactly the
    // buttons that were created. The status dropdown is no BusyButton and is put in front by hand.
    QStringList names;
    for (BusyButton *button :
         {buttons.acceptButton(), buttons.declineButton(), buttons.refundButton(), buttons.voidButton(),
          buttons.printInvoiceButton(), buttons.printBillButton(), buttons.printKotButton()})
        if (button)
            names.append(button->objectName());
    if (buttons.statusDropdown())
        names.prepend(QStringLiteral("status"));
    return names;
}

QStringList enabledButtons(const OrderActionButtons &buttons)
{
    // findChildren() follows the widget tree and not the layout, so the names are sorted. Expected
    // lists for this function must be alphabetical, unlike those for shownButtons().
    QStringList names;
    for (const BusyButton *button : buttons.findChildren<BusyButton *>())
        if (button->isEnabled())
            names.append(button->objectName());
    names.sort();
    return names;
}

}   // namespace

// The window, the preferences, the texts and the navigator last for the whole run. Connectivity,
// repository, desk and printer are built anew for each test and each data row, so flags set in one
// do not leak into the next.
class TestOrderDetails : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_window.resize(800, 600);
        m_window.show();
        // Toasts need a widget to appear on. It must be set before a test looks for their texts
        // with toastTexts().
        CustomToast::setHost(&m_window);
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The expected totals rely on these two settings: a $ sign and two decimals turn 20 into
        // "$ 20.00".
        QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$"))));
        QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        auto checker = std::make_unique<FakeChecker>();
        // NetworkService takes ownership of the checker, and this plain pointer is kept to flip
        // its flag. It stays usable only while no other checker is set.
        m_checker = checker.get();
        NetworkService::setChecker(std::move(checker));
        navigatorKey().attach(&m_host);
    }

    void init()
    {
        // Several tests ask whether a certain toast is showing. One left over from an earlier row
        // would make them pass or fail for the wrong reason.
        CustomToast::closeAll();
        m_checker->online = true;
        m_connectivity = std::make_unique<ConnectivityProvider>();
        // The check finishes before any buttons are built, so each test starts out online.
        QCoro::waitFor(m_connectivity->checkNetwork());
        m_repository = std::make_unique<HeldRepository>();
        m_desk = std::make_unique<OnlineOrderProvider>(m_repository.get());
        m_printer = std::make_unique<RecordingPrinter>();
        m_opened.clear();
        m_closed = 0;
        // Links are collected here instead of being handed to the system, so no browser or phone
        // program starts. Returning true reports the link as opened.
        onlineorder::details::setLinkOpener([this](const QUrl &url) {
            m_opened.append(url.toString());
            return true;
        });
    }

    void cleanup()
    {
        // The opener captures this test object, so it is taken out again after each test.
        onlineorder::details::setLinkOpener({});
        // The desk points at the repository that the next init() replaces, so it has to go first.
        // The short wait then lets queued events and deferred deletions run before new objects are
        // built.
        m_desk.reset();
        QTest::qWait(0);
    }

    // ---- the buttons ----

    void offersTheActionsOfThePlaceAndTab_data()
    {
        QTest::addColumn<bool>("isPage");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("enabled");
        const QStringList prints{QStringLiteral("printBillButton"), QStringLiteral("printKotButton")};
        // The pane offers the same two prints on every tab, and they stay enabled offline because
        // the server is not needed. The tab number in the name keeps the five rows apart.
        for (OnlineOrderTab tab : {OnlineOrderTab::newOrders, OnlineOrderTab::inProgress, OnlineOrderTab::completed,
                                   OnlineOrderTab::missedOrders, OnlineOrderTab::reservation})
            QTest::addRow("pane, tab %d, offline", int(tab)) << false << int(tab) << true << prints << prints;
        // Shown names stand in the order of the block, enabled names in alphabetical order, to
        // match the two helper functions.
        const QStringList acceptRow{QStringLiteral("acceptButton"), QStringLiteral("declineButton"),
                                    QStringLiteral("printInvoiceButton")};
        QTest::newRow("page, new") << true << int(OnlineOrderTab::newOrders) << false << acceptRow
                                   << QStringList{"acceptButton", "declineButton", "printInvoiceButton"};
        QTest::newRow("page, missed") << true << int(OnlineOrderTab::missedOrders) << false << acceptRow
                                      << QStringList{"acceptButton", "declineButton", "printInvoiceButton"};
        // Offline, accept and decline stay visible but disabled, while the invoice can still be
        // printed.
        QTest::newRow("page, new, offline")
            << true << int(OnlineOrderTab::newOrders) << true << acceptRow << QStringList{"printInvoiceButton"};
        const QStringList refundRow{QStringLiteral("refundButton"), QStringLiteral("voidButton"),
                                    QStringLiteral("printInvoiceButton")};
        // Only the page of an order in progress has the status dropdown. It is missing from the
        // enabled list because that list counts BusyButtons alone.
        QTest::newRow("page, in progress")
            << true << int(OnlineOrderTab::inProgress) << false << (QStringList{"status"} + refundRow)
            << QStringList{"printInvoiceButton", "refundButton", "voidButton"};
        QTest::newRow("page, completed") << true << int(OnlineOrderTab::completed) << false << refundRow
                                         << QStringList{"printInvoiceButton", "refundButton", "voidButton"};
        QTest::newRow("page, completed, offline")
            << true << int(OnlineOrderTab::completed) << true << refundRow << QStringList{"printInvoiceButton"};
        // A reservation gets no buttons at all on a page, so the loops over the buttons have
        // nothing to check in this row.
        QTest::newRow("page, reservation")
            << true << int(OnlineOrderTab::reservation) << false << QStringList{} << QStringList{};
    }
    void offersTheActionsOfThePlaceAndTab()
    {
        QFETCH(bool, isPage);
        QFETCH(int, tab);
        QFETCH(bool, offline);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, enabled);
        // The connection is set before the buttons exist, so this covers the state they are built
        // with. The switch back at the end covers the update of buttons already on screen.
        setOffline(offline);
        OrderActionButtons buttons(services(), orderOf({}), OnlineOrderTab(tab), isPage);
        QCOMPARE(shownButtons(buttons), shown);
        QCOMPARE(enabledButtons(buttons), enabled);
        // A button has a tooltip exactly when it is disabled, so the user can learn why it takes
        // no click.
        for (const BusyButton *button : buttons.findChildren<BusyButton *>())
            QCOMPARE(button->toolTip().isEmpty(), button->isEnabled());
        // The connection coming back enables the server actions again.
        setOffline(false);
        for (const BusyButton *button : buttons.findChildren<BusyButton *>())
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    }

    void refundAndVoidRunOnTheDeskAndCloseThePageWhateverTheOutcome_data()
    {
        QTest::addColumn<bool>("refund");
        QTest::addColumn<bool>("fail");
        QTest::newRow("refund accepted") << true << false;
        QTest::newRow("refund refused") << true << true;
        QTest::newRow("void accepted") << false << false;
        QTest::newRow("void refused") << false << true;
    }
    void refundAndVoidRunOnTheDeskAndCloseThePageWhateverTheOutcome()
    {
        QFETCH(bool, refund);
        QFETCH(bool, fail);
        m_repository->fail = fail;
        OrderActionButtons buttons(services(), orderOf({}), OnlineOrderTab::completed, true);
        // The button that is not clicked is kept as well, to show that the busy state belongs to
        // one action and does not spread to its neighbour.
        BusyButton *button = refund ? buttons.refundButton() : buttons.voidButton();
        BusyButton *other = refund ? buttons.voidButton() : buttons.refundButton();
        QTest::mouseClick(button, Qt::LeftButton);
        // The void confirmation and the refund reason are answered by services() without a dialog.
        // Once the button is busy, the repository call can be held at the gate, and the page must
        // not have closed yet.
        QTRY_VERIFY(button->isBusy());
        QVERIFY(!button->isEnabled());
        QVERIFY(!other->isBusy());
        QCOMPARE(m_closed, 0);
        emit m_repository->gate.opened();
        // The page closes after a refusal as well as after an acceptance. Here close only counts,
        // so the buttons still exist and their busy state can be read afterwards.
        QTRY_COMPARE(m_closed, 1);
        QVERIFY(!button->isBusy());
    }

    void closesThePageOnlyAfterAnAnswer_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("answered");
        QTest::newRow("accepted") << true << true;
        QTest::newRow("accept dialog closed") << true << false;
        QTest::newRow("declined") << false << true;
        QTest::newRow("decline dialog closed") << false << false;
    }
    void closesThePageOnlyAfterAnAnswer()
    {
        QFETCH(bool, accept);
        QFETCH(bool, answered);
        DetailsActionServices given = services();
        QString asked;
        // A lambda coroutine reads its captures from the closure object, not from a copy of its
        // own, so the closure must outlive the run. These bodies never suspend, and asked lives
        // until the test ends.
        given.askAccept = [&asked, answered](QWidget *, OrderDetailsModel order) -> QCoro::Task<bool> {
            asked = order.orderId;
            co_return answered;
        };
        given.askDecline = [&asked, answered](QWidget *, QString orderId) -> QCoro::Task<std::optional<bool>> {
            asked = orderId;
            // A closed decline dialog is an empty optional, while the accept dialog reports the
            // same with false. Both must leave the page open.
            co_return answered ? std::optional<bool>(true) : std::nullopt;
        };
        OrderActionButtons buttons(given, orderOf({}), OnlineOrderTab::newOrders, true);
        QTest::mouseClick(accept ? buttons.acceptButton() : buttons.declineButton(), Qt::LeftButton);
        QTRY_COMPARE(asked, QStringLiteral("WEB-1"));
        // For the unanswered rows there is no event to wait for, and a retrying comparison with 0
        // would pass at once. Pending events therefore run first, so that a wrong close would be
        // counted.
        QTest::qWait(0);
        QCOMPARE(m_closed, answered ? 1 : 0);
    }

    void thePaneNeverClosesAnything()
    {
        // A page on the completed tab has refund and void, the actions that close it. The pane on
        // the same tab must have the bill print and no refund button.
        onlineorder::ViewDetailsScreen pane(services(), orderOf({}), OnlineOrderTab::completed, false);
        QVERIFY(pane.actionButtons()->printBillButton());
        QVERIFY(!pane.actionButtons()->refundButton());
    }

    void aPageClosesItselfOnTheNavigator()
    {
        auto *below = new QWidget;
        navigatorKey().pushAndRemoveAll(below);
        DetailsActionServices given = services();
        // With no close function given, the page has to take itself off the navigator. The counter
        // in services() would otherwise stand in for that step.
        given.close = {};
        given.askDecline = [](QWidget *, QString) -> QCoro::Task<std::optional<bool>> { co_return true; };
        auto *page = new onlineorder::ViewDetailsScreen(given, orderOf({}), OnlineOrderTab::newOrders, true);
        navigatorKey().push(page);
        QCOMPARE(navigatorKey().current(), page);
        QTest::mouseClick(page->actionButtons()->declineButton(), Qt::LeftButton);
        // Only the widget below is compared after the click, since the page may already be deleted
        // by then.
        QTRY_COMPARE(navigatorKey().current(), below);
    }

    // ---- printing ----

    void printsWithTheSettledMarkOfTheOrder_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("paid");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("settled");
        // In the rows with status 6 the paid flag decides. With status 2 the unpaid online order
        // is settled and the paid counter order is not, and status 12 is unsettled although it is
        // paid online. A change of the rule has to keep these combinations apart.
        QTest::newRow("completed, paid at the counter") << 6 << 1 << "Pay At Counter" << true;
        QTest::newRow("completed online, unpaid") << 6 << 0 << "Online" << false;
        QTest::newRow("completed online, paid") << 6 << 1 << "Online" << true;
        QTest::newRow("status 12 online, paid") << 12 << 1 << "Online" << false;
        QTest::newRow("preparing online") << 2 << 0 << "Online" << true;
        QTest::newRow("preparing at the counter, paid") << 2 << 1 << "Pay At Counter" << false;
    }
    void printsWithTheSettledMarkOfTheOrder()
    {
        QFETCH(int, status);
        QFETCH(int, paid);
        QFETCH(QString, payment);
        QFETCH(bool, settled);
        const OrderDetailsModel order =
            orderOf({{"orderstatus", status}, {"order_paid_status", paid}, {"payment_method", payment.toStdString()}});
        // The pane's bill button and the page's invoice button must pass the same mark. The calls
        // are cleared on each pass so that the expected count of 1 refers to this click alone.
        for (bool isPage : {false, true}) {
            m_printer->calls.clear();
            OrderActionButtons buttons(services(), order, OnlineOrderTab::completed, isPage);
            QTest::mouseClick(isPage ? buttons.printInvoiceButton() : buttons.printBillButton(), Qt::LeftButton);
            QTRY_COMPARE(m_printer->calls.size(), 1);
            QVERIFY(!m_printer->calls.first().kot);
            QCOMPARE(m_printer->calls.first().orderId, QStringLiteral("WEB-1"));
            QCOMPARE(m_printer->calls.first().settled, settled);
        }
    }

    void printsTheKitchenTicketOfTheOrderAsReceived()
    {
        // The same item is used on its own and inside a deal. Json::array() is spelled out because
        // nlohmann may read nested braces as an object or as a plain copy.
        const Json item{{"itemName", "Pizza"},
                        {"quantity", 2},
                        {"combineList", Json::array({{{"Name", "Olives"}, {"FlistName", "Toppings"}}})}};
        const OrderDetailsModel order =
            orderOf({{"userName", "Asha"},
                     {"ready_time", ""},
                     {"orderItemList", Json::array({item})},
                     {"orderDealList",
                      Json::array({{{"dealName", "Combo"}, {"qty", 1}, {"orderItemList", Json::array({item})}}})}});
        OrderActionButtons buttons(services(), order, OnlineOrderTab::newOrders, false);
        QTest::mouseClick(buttons.printKotButton(), Qt::LeftButton);
        QTRY_COMPARE(m_printer->calls.size(), 1);
        const PrintCall &call = m_printer->calls.first();
        QVERIFY(call.kot);
        QCOMPARE(call.orderId, QStringLiteral("WEB-1"));
        // No ready time of its own: the order's, here none.
        QCOMPARE(call.data.readyTime, QString());
        QCOMPARE(call.data.customer.userName, QStringLiteral("Asha"));
        // One item and one deal are expected: the item inside the deal stays there and is not also
        // listed among the order's own items.
        QCOMPARE(call.data.items.size(), 1);
        QCOMPARE(call.data.items.first().orderItemName, QStringLiteral("Pizza"));
        // The chosen topping, Olives from the list Toppings, must reach the ticket as extra lines
        // of the item.
        QVERIFY(!call.data.items.first().onlineCombineLines.isEmpty());
        QCOMPARE(call.data.deals.size(), 1);
        QCOMPARE(call.data.deals.first().items.size(), 1);
    }

    void aFailedPrintSaysSo_data()
    {
        // Both prints report a failure with the same text, so the kitchen ticket is also expected
        // to say "Error printing bill".
        QTest::addColumn<bool>("kot");
        QTest::newRow("bill") << false;
        QTest::newRow("kitchen ticket") << true;
    }
    void aFailedPrintSaysSo()
    {
        QFETCH(bool, kot);
        m_printer->failing = true;
        OrderActionButtons buttons(services(), orderOf({}), OnlineOrderTab::newOrders, false);
        QTest::mouseClick(kot ? buttons.printKotButton() : buttons.printBillButton(), Qt::LeftButton);
        QTRY_VERIFY(testsupport::toastTexts().contains(QStringLiteral("Error printing bill")));
    }

    void aPrintingBillTakesNoTap()
    {
        // Set before the buttons are built, so the invoice button has to take over a print that is
        // already running and start out busy.
        m_printer->billBusy = true;
        OrderActionButtons buttons(services(), orderOf({}), OnlineOrderTab::newOrders, true);
        QVERIFY(buttons.printInvoiceButton()->isBusy());
        QTest::mouseClick(buttons.printInvoiceButton(), Qt::LeftButton);
        // Gives a print started by mistake the time to be recorded before the list is checked.
        QTest::qWait(0);
        QVERIFY(m_printer->calls.isEmpty());
        m_printer->billBusy = false;
        // The flag alone changes nothing on screen. The signal makes the existing button read
        // isBillPrinting() again and leave its busy state.
        emit m_printer->changed();
        QVERIFY(!buttons.printInvoiceButton()->isBusy());
    }

    // ---- the courier row and the links ----

    void showsTheCourierRowWhileTheBookingIsOpen_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("courierId");
        // For Porter a missing status, a JSON null and the text "null" all mean that no driver is
        // assigned yet, so the row is shown.
        QTest::newRow("porter without status")
            << R"({"delivery_partner":"Porter","porter_order_id":"P-7"})" << true << "P-7";
        QTest::newRow("porter status null text")
            << R"({"delivery_partner":"Porter","porter_status":"null","porter_order_id":"P-7"})" << true << "P-7";
        // Without an order id the row still appears, with an empty id.
        QTest::newRow("porter status null") << R"({"delivery_partner":"Porter","porter_status":null})" << true << "";
        QTest::newRow("porter assigned") << R"({"delivery_partner":"Porter","porter_status":"allotted"})" << false
                                         << "";
        // LalaMove has its own fields for status and id. Its row shows while a driver is being
        // sought and goes once the order is under way.
        QTest::newRow("lalamove assigning")
            << R"({"delivery_partner":"LalaMove","lalamove_orderstatus":"ASSIGNING_DRIVER","lalamove_orderid":"L-3"})"
            << true << "L-3";
        QTest::newRow("lalamove on the way")
            << R"({"delivery_partner":"LalaMove","lalamove_orderstatus":"ON_GOING"})" << false << "";
        // A Porter id alone is not enough: without delivery_partner there is no courier row.
        QTest::newRow("no courier") << R"({"porter_order_id":"P-7"})" << false << "";
    }
    void showsTheCourierRowWhileTheBookingIsOpen()
    {
        QFETCH(QString, row);
        QFETCH(bool, shown);
        QFETCH(QString, courierId);
        onlineorder::OrderCustomerInfoCard card(orderOf(Json::parse(row.toStdString())), false);
        QCOMPARE(card.courierRow() != nullptr, shown);
        // The label is looked up only when a row is expected, because courierRow() is null
        // otherwise.
        if (shown)
            QCOMPARE(card.courierRow()->findChild<QLabel *>(QStringLiteral("courierOrderId"))->text(), courierId);
    }

    void opensOnlyWebTrackingLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("refused");
        QTest::newRow("https") << "https://track.example.com/o/1?k=2"
                               << "https://track.example.com/o/1?k=2" << false;
        // The blank in front is dropped and QUrl writes the scheme in lower case, so the opened
        // link differs from the one received.
        QTest::newRow("http, upper-case scheme") << " HTTP://track.example.com/1"
                                                 << "http://track.example.com/1" << false;
        // No link at all opens nothing and shows no message, unlike a link that is refused.
        QTest::newRow("none") << ""
                              << "" << false;
        QTest::newRow("script") << "javascript:alert(1)"
                                << "" << true;
        QTest::newRow("local file") << "file:///etc/passwd"
                                    << "" << true;
        QTest::newRow("file on a host") << "file://server/share/run.exe"
                                        << "" << true;
        QTest::newRow("another program") << "ms-settings:privacy"
                                         << "" << true;
        // A link without a scheme is refused and not completed with https, and one without a host
        // is refused although its scheme fits.
        QTest::newRow("no scheme") << "track.example.com/1"
                                   << "" << true;
        QTest::newRow("no host") << "https:///path"
                                 << "" << true;
    }
    void opensOnlyWebTrackingLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        QFETCH(bool, refused);
        onlineorder::OrderCustomerInfoCard card(
            orderOf({{"delivery_partner", "Porter"}, {"tracking_url", link.toStdString()}}), false);
        QTest::mouseClick(card.trackButton(), Qt::LeftButton);
        // Comparing the whole list also fails if a link is opened twice or another one is opened
        // with it.
        QCOMPARE(m_opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
        QCOMPARE(testsupport::toastTexts().contains(l10n::tr("online_order_could_not_launch_tracking_url")), refused);
    }

    void aTrackingLinkThatWillNotOpenSaysSo()
    {
        // Replaces the recording opener from init() with one that reports failure. The link itself
        // is acceptable, so the message can only come from the opener's false, and it is the same
        // text as for a refused link.
        onlineorder::details::setLinkOpener([](const QUrl &) { return false; });
        onlineorder::OrderCustomerInfoCard card(orderOf({{"delivery_partner", "LalaMove"},
                                                         {"lalamove_orderstatus", "ASSIGNING_DRIVER"},
                                                         {"lalamove_track_link", "https://lalamove.example/t/9"}}),
                                                false);
        QTest::mouseClick(card.trackButton(), Qt::LeftButton);
        QVERIFY(testsupport::toastTexts().contains(l10n::tr("online_order_could_not_launch_tracking_url")));
    }

    void callsOnlyAPlainPhoneNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("opened");
        // Blanks, dashes and brackets are dropped and a leading plus is kept: "(020) 794-6095"
        // becomes tel:0207946095.
        QTest::newRow("international") << "+44 20 7946 0958"
                                       << "tel:+442079460958";
        QTest::newRow("dashes and brackets") << "(020) 794-6095"
                                             << "tel:0207946095";
        // Commas, semicolons, stars and hash signs can make a phone dial more than the number or
        // run a service code. Such a number is refused whole, not stripped down to its digits.
        QTest::newRow("extra digits dialled after") << "0207946095,1234#"
                                                    << "";
        QTest::newRow("extension parameter") << "0207946095;ext=99"
                                             << "";
        QTest::newRow("service code") << "*21*0207946095#"
                                      << "";
        QTest::newRow("a link") << "https://x.example"
                                << "";
        // Five digits are too few and sixteen after the plus too many, while the accepted examples
        // have ten and twelve. A plus is allowed only in front.
        QTest::newRow("too short") << "12345"
                                   << "";
        QTest::newRow("too long") << "+1234567890123456"
                                  << "";
        QTest::newRow("plus inside") << "020+7946095"
                                     << "";
    }
    void callsOnlyAPlainPhoneNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, opened);
        onlineorder::OrderCustomerInfoCard card(orderOf({{"mobileNo", number.toStdString()}}), false);
        // The button is there even for a number that cannot be called. The click then explains why
        // nothing happens, and only an order without a number has no button.
        QVERIFY(card.callButton());
        QTest::mouseClick(card.callButton(), Qt::LeftButton);
        QCOMPARE(m_opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
        QCOMPARE(testsupport::toastTexts().contains(l10n::tr("online_order_phone_number_not_callable")),
                 opened.isEmpty());
    }

    void offersNoCallWithoutANumber()
    {
        onlineorder::OrderCustomerInfoCard card(orderOf({}), false);
        QVERIFY(!card.callButton());
    }

    // ---- the totals ----

    void totalsTheOrder_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("paidTotal");
        // The Sub Total equals the order's discounted_amount, 24.75. It is not added up from the
        // rows, which would give 20 - 2.5 + 1.5 + 3 + 1.25 + 1 = 24.25. The tax row has no
        // currency sign, and the paid total uses the order's own currency USD instead of the
        // shop's $.
        QTest::newRow("discount, fee, delivery, tax and tip")
            << R"({"amount":20,"discount":"2.5","discounted_amount":24.75,"totalAmount":27.25,
                  "paymentfees":1.5,"extra_charge_label":"Card fee","delivery_method":"Home Delivery",
                  "charges":3,"foodTaxList":[{"taxName":"VAT 5%","taxAmount":1.25}],"tip_amountN":"1",
                  "currency":"USD"})"
            << QStringList{"Total|$ 20.00", "Discount|$ 2.50", "Card fee|$ 1.50",  "Delivery Charges :|$ 3.00",
                           "VAT 5%|1.25",   "Tip|$ 1.00",      "Sub Total|$ 24.75"}
            << "USD 24.75";
        // With a discount of 0 there is no Discount row, and the total is totalAmount, 10,
        // although the order also carries a discounted_amount of 7.
        QTest::newRow("discount 0 ignores the discounted amount")
            << R"({"amount":10,"discount":"0","discounted_amount":7,"totalAmount":10,"currency":"USD"})"
            << QStringList{"Total|$ 10.00", "Sub Total|$ 10.00"} << "USD 10.00";
        // An empty discount is treated like 0. Otherwise the discounted_amount of 0 would show an
        // order of 10 as costing nothing.
        QTest::newRow("no discount value")
            << R"({"amount":10,"discount":"","discounted_amount":0,"totalAmount":10,"currency":"USD"})"
            << QStringList{"Total|$ 10.00", "Sub Total|$ 10.00"} << "USD 10.00";
        // The charges of 4 get no row because the order is taken away. tip_amountN is missing
        // here, so the tip of 2 comes from tip_amount.
        QTest::newRow("delivery charges only for home delivery, tip from tip_amount")
            << R"({"amount":8,"discount":"0","totalAmount":12,"delivery_method":"Take Away","charges":4,
                  "tip_amount":2,"currency":"EUR"})"
            << QStringList{"Total|$ 8.00", "Tip|$ 2.00", "Sub Total|$ 12.00"} << "EUR 12.00";
        // tip_amountN wins as soon as it is present, even with 0. The 3 in tip_amount is ignored,
        // because it only stands in for a missing value.
        QTest::newRow("a tip of 0 shows no row")
            << R"({"amount":8,"discount":"0","totalAmount":8,"tip_amountN":0,"tip_amount":3,"currency":"EUR"})"
            << QStringList{"Total|$ 8.00", "Sub Total|$ 8.00"} << "EUR 8.00";
    }
    void totalsTheOrder()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, rows);
        QFETCH(QString, paidTotal);
        const OrderDetailsModel order = orderOf(Json::parse(row.toStdString()));
        QStringList shown;
        // Label and value are joined into one string, so a single comparison covers the texts, the
        // amounts and the order of the rows.
        for (const onlineorder::details::TotalRow &total : onlineorder::details::totalRows(order))
            shown.append(total.label + QLatin1Char('|') + total.value);
        QCOMPARE(shown, rows);
        QCOMPARE(onlineorder::details::paidTotalText(order), paidTotal);
    }

    void namesItemsAndPricesDeals()
    {
        onlineorder::NewOrderItem item;
        item.itemName = QStringLiteral("Soup");
        // The text "null" counts as no size, so no brackets appear, but the blank after the name
        // stays.
        item.sizeName = QStringLiteral("null");
        QCOMPARE(onlineorder::details::itemNameText(item), QStringLiteral("Soup "));
        item.sizeName = QStringLiteral("Large");
        QCOMPARE(onlineorder::details::itemNameText(item), QStringLiteral("Soup [Large]"));
        onlineorder::NewOrderDeal deal;
        deal.dealPrice = 5;
        QCOMPARE(onlineorder::details::dealUnitPrice(deal), 5.0);
        // While no customised price is set, the deal costs its dealPrice of 5. Once set, the
        // customised price replaces it and is not added: the result is 6.5, not 11.5.
        deal.withCustomisedPrice = 6.5;
        QCOMPARE(onlineorder::details::dealUnitPrice(deal), 6.5);
    }

private:
    // Hands out plain pointers to the objects of the current test, so buttons built from it must
    // not outlive that test. Dialogs are replaced by ready answers, and a test that needs others
    // overwrites them in its copy.
    DetailsActionServices services()
    {
        DetailsActionServices given;
        given.desk = m_desk.get();
        given.connectivity = m_connectivity.get();
        given.printer = m_printer.get();
        given.confirmVoid = [](QWidget *) -> QCoro::Task<std::optional<bool>> { co_return true; };
        given.askRefundReason = [](QWidget *) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("Cold food");
        };
        // Counts the requests to close instead of closing anything, so a test can tell no close,
        // one close and a repeated close apart.
        given.close = [this] { ++m_closed; };
        return given;
    }

    // Flipping the flag is not enough, since the provider keeps its last answer. Waiting for
    // checkNetwork() makes sure the new state is in place before the test goes on.
    void setOffline(bool offline)
    {
        m_checker->online = !offline;
        QCoro::waitFor(m_connectivity->checkNetwork());
    }

    QWidget m_window;
    QStackedWidget m_host;
    QTemporaryDir m_dir;
    // Not owned here: NetworkService holds the checker.
    FakeChecker *m_checker = nullptr;
    std::unique_ptr<ConnectivityProvider> m_connectivity;
    std::unique_ptr<HeldRepository> m_repository;
    // Declared after the repository and so destroyed before it, because the desk keeps a pointer
    // to it.
    std::unique_ptr<OnlineOrderProvider> m_desk;
    std::unique_ptr<RecordingPrinter> m_printer;
    QStringList m_opened;
    int m_closed = 0;
};

// The tests build and click real widgets, so a full QApplication is needed here.
QTEST_MAIN(TestOrderDetails)
#include "tst_order_details.moc"
