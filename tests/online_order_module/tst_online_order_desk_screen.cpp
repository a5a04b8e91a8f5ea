// The desk's screen over a desk state fed by a scripted repository: which
// card buttons a tab, payment, connection and automatic acceptance give,
// the countdown chip, the tabs, the list's states, paging on scroll, the
// details pane and the app bar forms.
#include "core/network/connectivity_provider.h"
#include "core/network/network_service.h"
#include "core/network/reachability_checker.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/provider/order_countdown.h"
#include "online_order_module/repository/online_order_repository.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "online_order_module/service/online_order_push_handler.h"
#include "online_order_module/view/screens/online_order_screen.h"
#include "online_order_module/view/screens/reservation_screen.h"
#include "online_order_module/view/widgets/card/order_action_button.h"
#include "online_order_module/view/widgets/card/order_card_action_strip.h"
#include "online_order_module/view/widgets/card/order_countdown_chip.h"
#include "online_order_module/view/widgets/card/order_detail_card.h"
#include "online_order_module/view/widgets/details/view_details_screen.h"
#include "online_order_module/view/widgets/dialogs/decline_order_dialog.h"
#include "online_order_module/view/widgets/offline_banner.h"
#include "online_order_module/view/widgets/order_details_pane.h"
#include "online_order_module/view/widgets/order_list_pane.h"
#include "online_order_module/view/widgets/order_list_view.h"
#include "online_order_module/view/widgets/order_tab_widget.h"
#include "online_order_module/view/widgets/order_tabs_section.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "settings/online_order_notification/notification_device_source.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/manual_timers.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <map>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using onlineorder::DeskServices;
using onlineorder::OnlineOrderTab;
using onlineorder::OrderActionButton;
using onlineorder::OrderCardActionStrip;
using onlineorder::OrderDetailsModel;
using onlineorder::OrderListPane;
using Button = OrderCardActionStrip::Button;

namespace {

// The desk's clock starts from this fixed instant, so the placed times and countdowns below do not
// depend on when or where the tests run. It is in UTC and goes with the zero shop offset set in
// init().
const QDateTime kStart(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

// A connection the test switches by hand. set() changes the answer to a direct question before it
// reports the new status, so a listener that asks again while handling the report hears the same
// thing.
class FakeChecker final : public ReachabilityChecker {
public:
    bool online = true;
    QCoro::Task<bool> hasInternetAccess() override { co_return online; }
    void set(bool now)
    {
        online = now;
        report(now ? ReachabilityStatus::Connected : ReachabilityStatus::Disconnected);
    }
};

// Something for a coroutine to wait on: it awaits opened() and goes on when the signal is emitted.
// An emission nobody awaits yet is lost, so the repository stores a gate and awaits it in one
// stretch, with no return to the event loop between the two.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

OrderDetailsModel order(const QString &id, const Json &extra = Json::object())
{
    Json row{{"orderId", id.toStdString()}, {"delivery_method", "Take Away"}, {"payment_method", "Pay At Counter"}};
    // Fields in extra replace the defaults of the same name, so {"payment_method": "Online"} turns
    // the counter order into an online one and leaves the rest of the row as it was.
    for (const auto &[key, value] : extra.items())
        row[key] = value;
    return OrderDetailsModel::fromJson(row);
}

// Builds rows with ids counted from `from`, so that a second page can follow the first without
// repeating an id: orders("N", 10) gives N0 to N9, and orders("N", 10, 10) gives N10 to N19.
QList<OrderDetailsModel> orders(const QString &prefix, int count, int from = 0)
{
    QList<OrderDetailsModel> made;
    for (int i = from; i < from + count; ++i)
        made.append(order(prefix + QString::number(i)));
    return made;
}

// Lists answered from what the test queued per tab (a failure when the
// queue holds none); with `hold` set, each list call waits for release().
class ScriptedRepository final : public OnlineOrderRepository {
public:
    ScriptedRepository() : OnlineOrderRepository(nullptr) {}

    QCoro::Task<OnlineResult<onlineorder::OrderCountModel>> fetchOrderCount() override
    {
        co_return OnlineResult<onlineorder::OrderCountModel>{std::nullopt, counts};
    }
    QCoro::Task<OnlineResult<QList<OrderDetailsModel>>> fetchOrders(int, int start, OnlineOrderTab tab) override
    {
        // The offset is noted before any waiting, so a test can see that a page was asked for
        // while its answer is still held back.
        starts[tab].append(start);
        if (hold) {
            auto gate = std::make_shared<Gate>();
            gates.append(gate);
            co_await qCoro(gate.get(), &Gate::opened);
        }
        OnlineResult<QList<OrderDetailsModel>> result;
        // The queue is read after the gate, so a call that waited answers with what is queued when
        // it is released. Each answer uses up one page: a second load with nothing more queued
        // fails, and the tests get their failed reload that way.
        QList<QList<OrderDetailsModel>> &queue = pages[tab];
        if (queue.isEmpty())
            result.failure = ApiFailure{ApiFailure::Kind::NoInternet, std::nullopt, std::nullopt};
        else
            result.value = queue.takeFirst();
        co_return result;
    }
    QCoro::Task<OnlineResult<std::pair<bool, QString>>> refundOrder(QString, QString) override
    {
        // A refund waits whether or not hold is set, so the time in which it is running can be
        // looked at. The test has to call release() before it waits for the result, or the wait
        // would not end.
        auto gate = std::make_shared<Gate>();
        gates.append(gate);
        co_await qCoro(gate.get(), &Gate::opened);
        co_return OnlineResult<std::pair<bool, QString>>{std::nullopt, {true, QStringLiteral("ok")}};
    }
    void release()
    {
        // The waiting gates are copied and the list emptied before the first signal. A resumed
        // coroutine may run straight on into another held call, which adds a gate; that gate must
        // not change the list being walked and has to stay for the next release(). The copy also
        // keeps each gate alive while it emits.
        const auto waiting = gates;
        gates.clear();
        for (const auto &gate : waiting)
            emit gate->opened();
    }

    onlineorder::OrderCountModel counts;
    std::map<OnlineOrderTab, QList<QList<OrderDetailsModel>>> pages;
    // Start offsets of the list calls per tab, in the order they came. {0, 10} means one first
    // page and one following page, {0, 0} the first page asked for twice.
    std::map<OnlineOrderTab, QList<int>> starts;
    QList<std::shared_ptr<Gate>> gates;
    // Looked at when a list call begins. Setting it back to false does not free calls already
    // waiting; release() does that.
    bool hold = false;
};

// Notes the asset names instead of making a sound. isPlaying() stays true after the first play(),
// because stop() leaves the list as it is.
class RecordingSoundPlayer final : public SoundPlayer {
public:
    QStringList played;
    void play(const QString &assetName) override { played.append(assetName); }
    void stop() override {}
    void setLooping(bool) override {}
    bool isPlaying() const override { return !played.isEmpty(); }
};

// The device list, recording what the desk's pages held when it was asked.
class RecordingDevices final : public settings::NotificationDeviceSource {
public:
    std::function<int()> pagesAsked;
    QList<int> loadsAfterPages;

    QList<settings::NotificationDevice> devices() const override { return {}; }
    bool isLoading() const override { return false; }
    QCoro::Task<> getPosNotificationSetting() override
    {
        // The count is taken at the moment the desk asks for the devices, which turns the order of
        // the two requests into a number the test can compare. Without a callback it notes -1,
        // which no real count can be.
        loadsAfterPages.append(pagesAsked ? pagesAsked() : -1);
        co_return;
    }
    QCoro::Task<bool> updatePosNotificationSetting(QString, QString) override { co_return false; }
    void updateUserStatus(const QString &, const QString &) override {}
    QCoro::Task<> deletePosNotificationSetting(QString, QString) override { co_return; }
    QCoro::Task<QString> socketAPI() override { co_return QString(); }
};

// There is no default case, so a compiler that warns about unhandled enumerators will point here
// when Button grows. The view case leaves the switch for the last return, which also gives the
// function a result on every path.
QString nameOf(Button button)
{
    switch (button) {
    case Button::accept:
        return QStringLiteral("accept");
    case Button::decline:
        return QStringLiteral("decline");
    case Button::refund:
        return QStringLiteral("refund");
    case Button::voidOrder:
        return QStringLiteral("void");
    case Button::markPaid:
        return QStringLiteral("markPaid");
    case Button::sync:
        return QStringLiteral("sync");
    case Button::view:
        break;
    }
    return QStringLiteral("view");
}

// What the loops below ask a strip for. A strip returns null for a button it does not have, so
// walking this list finds out which ones were built. A new Button value has to be added here too,
// or those loops pass over it.
constexpr Button kButtons[] = {Button::accept,   Button::decline, Button::refund, Button::voidOrder,
                               Button::markPaid, Button::sync,    Button::view};

}   // namespace

// Qt Test runs the private slots: initTestCase() once, then init() and cleanup() around each test
// and around each row of a test that has a _data function. Preferences, navigator, toasts and the
// connection checker are shared by the whole run; desk, repository, timers and connectivity are
// made anew for each row.
class TestOnlineOrderDeskScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The store file is named before AppPref::init(), so that the preferences the tests write
        // go to the temporary directory.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        // Many checks compare with English wording such as "Missed (2)" or "Close", so the English
        // texts have to be loaded before any widget is built. The _data functions that call
        // l10n::tr() rely on this as well, since they run after initTestCase().
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        auto checker = std::make_unique<FakeChecker>();
        // The service takes the checker over in the next step, so the plain pointer is kept first.
        // It is how the tests switch the connection later on.
        m_checker = checker.get();
        NetworkService::setChecker(std::move(checker));
        m_window.resize(800, 600);
        m_window.show();
        CustomToast::setHost(&m_window);
        navigatorKey().attach(&m_screens);
        nav::registry().provide<nav::Id::VideoHelp>([this](const QString &key) { m_videoAsked.append(key); });
        nav::registry().provide<nav::Id::OnlineOrderNotificationSettings>([]() -> QWidget * {
            auto *devices = new QWidget;
            devices->setObjectName(QStringLiteral("notificationDevices"));
            return devices;
        });
    }

    void init()
    {
        // Preferences outlast a single test, so each one that decides what the desk shows is put
        // back to a known value here: device enabled, no automatic acceptance, no conversion,
        // three minutes until an order counts as missed, no shop time offset.
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("1")));
        QCoro::waitFor(AppPref::setAutoAcceptOnlineOrder(false));
        QCoro::waitFor(AppPref::setIsConvertToPOS(false));
        QCoro::waitFor(AppPref::setMissedOrderTime(3));
        QCoro::waitFor(AppPref::setShopTimezoneOffsetMinutes(0));
        // An earlier test that stopped at a failed check may have left the checker offline. The
        // answer is put right before the provider is built, the report is sent once the provider
        // exists, and the turn of the event loop lets it take effect before the test starts.
        m_checker->online = true;
        m_connectivity = std::make_unique<ConnectivityProvider>();
        m_checker->set(true);
        QTest::qWait(0);
        m_repository = std::make_unique<ScriptedRepository>();
        m_timers = std::make_unique<testsupport::ManualTimers>();
        // The desk works on the repository through a plain pointer, so the repository must outlive
        // it. cleanup() destroys the desk first, which is why the repository could be replaced
        // above.
        m_desk = std::make_unique<OnlineOrderProvider>(m_repository.get());
        m_desk->setTimerFactory(m_timers->factory());
        // The clock reads the same hand-moved time as the timers. Advancing the timers by one
        // second therefore also moves the desk's idea of now by one second, and ticks and
        // remaining time cannot drift apart.
        m_desk->setClock([this] { return kStart.addMSecs(m_timers->now().count()); });
    }

    void cleanup()
    {
        // Calls still held at a gate are let go while the desk and the repository both exist, and
        // the event loop gets a turn so that their remaining steps can run. Destroying the desk
        // first would let those steps resume on an object that is gone.
        m_repository->release();
        QTest::qWait(0);
        m_desk.reset();
        m_connectivity.reset();
        QTest::qWait(0);
    }

    // Each row names the situation and three lists: the buttons present, those of them that are
    // dimmed, and those that explain the dimming with a tooltip. The test sorts the lists before
    // comparing, so their order in a row has no meaning.
    void cardButtonsFollowTabPaymentAndConnection_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("autoAccept");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("tooltipped");

        const int fresh = int(OnlineOrderTab::newOrders);
        const int missed = int(OnlineOrderTab::missedOrders);
        const int progress = int(OnlineOrderTab::inProgress);
        const int done = int(OnlineOrderTab::completed);
        const QString counter = QStringLiteral("Pay At Counter");
        const QString web = QStringLiteral("Online");
        using L = QStringList;
        QTest::newRow("new") << fresh << false << counter << true << false << L{"accept", "decline", "view"} << L{}
                             << L{};
        // Automatic acceptance is the restaurant's choice: dimmed without a tooltip.
        QTest::newRow("new, auto-accept") << fresh << false << counter << true << true << L{"accept", "decline", "view"}
                                          << L{"accept", "decline"} << L{};
        // Automatic acceptance dims Accept and Decline on the New tab only; a missed order still
        // has to be decided by hand.
        QTest::newRow("missed, auto-accept")
            << missed << false << counter << true << true << L{"accept", "decline", "view"} << L{} << L{};
        // Being offline dims the same two buttons as automatic acceptance does, but here they
        // carry a tooltip. That is how the two reasons can be told apart.
        QTest::newRow("new, offline") << fresh << false << counter << false << false << L{"accept", "decline", "view"}
                                      << L{"accept", "decline"} << L{"accept", "decline"};
        // Sync belongs to an order that is to be paid online and is not paid yet. The counter
        // order in the first row is just as unpaid and has no such button.
        QTest::newRow("new, unpaid online")
            << fresh << false << web << true << false << L{"accept", "decline", "sync", "view"} << L{} << L{};
        // Refund needs a paid order, while Void is there on In progress and Completed either way.
        // The rows that follow change one of the two conditions at a time.
        QTest::newRow("in progress, paid")
            << progress << true << web << true << false << L{"refund", "void", "view"} << L{} << L{};
        QTest::newRow("in progress, unpaid")
            << progress << false << counter << true << false << L{"void", "view"} << L{} << L{};
        QTest::newRow("completed, paid") << done << true << counter << true << false << L{"refund", "void", "view"}
                                         << L{} << L{};
        // Mark paid appears only here, on a completed order without payment; the unpaid order in
        // progress above does not offer it.
        QTest::newRow("completed, unpaid")
            << done << false << counter << true << false << L{"void", "markPaid", "view"} << L{} << L{};
        // The payment method is written in lower case on purpose: Sync is expected all the same,
        // so the comparison must not depend on case. Offline, everything but View is dimmed and
        // explained.
        QTest::newRow("completed, unpaid online, offline")
            << done << false << QStringLiteral("online") << false << false << L{"void", "markPaid", "sync", "view"}
            << L{"void", "markPaid", "sync"} << L{"void", "markPaid", "sync"};
    }

    void cardButtonsFollowTabPaymentAndConnection()
    {
        QFETCH(int, tab);
        QFETCH(bool, paid);
        QFETCH(QString, method);
        QFETCH(bool, online);
        QFETCH(bool, autoAccept);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, tooltipped);
        QCoro::waitFor(AppPref::setAutoAcceptOnlineOrder(autoAccept));
        const OrderDetailsModel shownOrder = order(
            QStringLiteral("A1"), Json{{"order_paid_status", paid ? 1 : 0}, {"payment_method", method.toStdString()}});
        // The strip is built while the connection is still up, and the checker changes afterwards.
        // The offline rows thus also check that buttons already on screen follow the connection,
        // not just how they start out.
        OrderCardActionStrip strip(services(), shownOrder, OnlineOrderTab(tab), false);
        m_checker->set(online);
        QTest::qWait(0);
        // Makes sure the change has reached the provider; otherwise the button checks below would
        // be about the wrong connection state.
        QCOMPARE(m_connectivity->isOnline(), online);

        QStringList seen, dimmed, explained;
        for (Button which : kButtons) {
            OrderActionButton *button = strip.button(which);
            if (!button)
                continue;
            seen << nameOf(which);
            if (button->isDisabledState()) {
                dimmed << nameOf(which);
                // A dimmed look alone would still let a press through, so the button must be
                // disabled for Qt as well.
                QVERIFY(!button->isEnabled());
            }
            if (!button->toolTip().isEmpty()) {
                explained << nameOf(which);
                // The only tooltip expected is the one for a lost connection, so a tooltip on any
                // other ground fails here.
                QCOMPARE(button->toolTip(), QStringLiteral("No internet connection"));
            }
        }
        auto sorted = [](QStringList list) {
            list.sort();
            return list;
        };
        QCOMPARE(sorted(seen), sorted(shown));
        QCOMPARE(sorted(dimmed), sorted(disabled));
        QCOMPARE(sorted(explained), sorted(tooltipped));
        // The status menu only on In progress; the view button works offline.
        QCOMPARE(strip.statusDropdown() != nullptr, OnlineOrderTab(tab) == OnlineOrderTab::inProgress);
        QVERIFY(strip.button(Button::view)->isEnabled());
        // Going online again takes the dimming back.
        m_checker->set(true);
        QTest::qWait(0);
        // With automatic acceptance Accept and Decline stay dimmed on the New tab even when
        // online, so "everything is enabled again" holds only for the other rows.
        if (!autoAccept) {
            for (Button which : kButtons) {
                if (OrderActionButton *button = strip.button(which))
                    QVERIFY2(button->isEnabled(), qPrintable(nameOf(which)));
            }
        }
    }

    void busyButtonFollowsTheDeskWhereverTheActionStarted()
    {
        const OrderDetailsModel paid = order(QStringLiteral("R1"), Json{{"order_paid_status", 1}});
        OrderCardActionStrip strip(services(), paid, OnlineOrderTab::completed, false);
        OrderActionButton *refund = strip.button(Button::refund);
        QVERIFY(!refund->isBusy());
        // Started elsewhere (the details view): the card's button spins too.
        auto refunding = m_desk->refundOrder(QStringLiteral("R1"), QStringLiteral("cold"));
        // A QCoro task runs at once up to its first wait, here the gate in refundOrder(). The busy
        // state can therefore be checked without a turn of the event loop.
        QVERIFY(refund->isBusy());
        QVERIFY(!refund->isEnabled());
        // Only the action that is running spins; its neighbour on the same card does not.
        QVERIFY(!strip.button(Button::voidOrder)->isBusy());
        m_repository->release();
        QCoro::waitFor(std::move(refunding));
        QVERIFY(!refund->isBusy());
        QVERIFY(refund->isEnabled());
    }

    void countdownText_data()
    {
        QTest::addColumn<qint64>("remainingMs");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        // The text is minutes and seconds, kept between zero and the missed time. 90 000 ms is
        // 01:30.
        QTest::newRow("running") << qint64(90'000) << qint64(3) << QStringLiteral("01:30");
        QTest::newRow("part of a second is cut") << qint64(59'900) << qint64(3) << QStringLiteral("00:59");
        // 500 000 ms would read 08:20, but an order cannot have more time left than the missed
        // time allows, so the text stops at 03:00.
        QTest::newRow("over the missed time") << qint64(500'000) << qint64(3) << QStringLiteral("03:00");
        QTest::newRow("negative") << qint64(-5'000) << qint64(3) << QStringLiteral("00:00");
        // The limit comes from the second argument and is not fixed at three minutes: 600 000 ms
        // lies under 15 minutes and is shown in full.
        QTest::newRow("long missed time") << qint64(600'000) << qint64(15) << QStringLiteral("10:00");
    }

    void countdownText()
    {
        QFETCH(qint64, remainingMs);
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(onlineorder::countdownText(std::chrono::milliseconds(remainingMs), minutes), text);
    }

    void countdownChipTicksOnTheNewTabOnly()
    {
        // Placed 30 seconds before the clock's start, that is "16-12-2026 11.59.30 AM". Out of
        // three minutes, 2:30 are left. The locale is named because the AM/PM text would otherwise
        // follow the machine's settings.
        const QString placed = QLocale(QLocale::English, QLocale::UnitedStates)
                                   .toString(kStart.addSecs(-30), QStringLiteral("dd-MM-yyyy hh.mm.ss AP"));
        m_repository->pages[OnlineOrderTab::newOrders] = {
            {order(QStringLiteral("N1"), Json{{"placed_order_time", placed.toStdString()}})}};
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders, false, true));
        // The desk must be counting for this order before a chip is built, or the chip would have
        // nothing to show.
        QVERIFY(m_desk->countdownListenable(QStringLiteral("N1")));

        // The host is never shown, so isVisible() would be false for both chips. The checks use
        // isHidden(), which tells whether the chip itself was hidden.
        QWidget host;
        auto *chip = new onlineorder::OrderCountdownChip(m_desk.get(), QStringLiteral("N1"), false, &host);
        auto *none = new onlineorder::OrderCountdownChip(m_desk.get(), QStringLiteral("nobody"), false, &host);
        QVERIFY(!chip->isHidden());
        QCOMPARE(chip->text(), QStringLiteral("02:30"));
        QVERIFY(none->isHidden());
        // One second on the manual timers fires the tick and moves the clock, so the text goes
        // from 02:30 to 02:29 without real waiting.
        m_timers->advance(1s);
        QCOMPARE(chip->text(), QStringLiteral("02:29"));
        m_desk->selectTab(OnlineOrderTab::missedOrders);
        QVERIFY(chip->isHidden());
        m_desk->selectTab(OnlineOrderTab::newOrders);
        QVERIFY(!chip->isHidden());
    }

    void cardShowsMethodAndTotal_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("method");
        QTest::addColumn<double>("total");
        QTest::newRow("dine in") << QByteArray(R"({"delivery_method":"Dine In","tableNo":"7","totalAmount":12.5})")
                                 << QStringLiteral("Dine In - #7") << 12.5;
        // A home delivery whose manage_delivery is "own" is labelled as collected by the customer,
        // so the label cannot be taken from delivery_method alone.
        QTest::newRow("self collect") << QByteArray(
            R"({"delivery_method":"Home Delivery","manage_delivery":"own","totalAmount":9})")
                                      << QStringLiteral("Self Collect") << 9.0;
        // A discounted amount of 0 means there is no discount. Taken literally, it would show a
        // total of 0 for an order of 20.
        QTest::newRow("zero discount") << QByteArray(
            R"({"delivery_method":"Take Away","discounted_amount":0,"totalAmount":20})")
                                       << QStringLiteral("Take Away") << 20.0;
        // The discounted amount is the price to pay, not what is taken off: the card shows 15, not
        // 20 - 15 = 5.
        QTest::newRow("discounted") << QByteArray(
            R"({"delivery_method":"Take Away","discounted_amount":15,"totalAmount":20})")
                                    << QStringLiteral("Take Away") << 15.0;
    }

    void cardShowsMethodAndTotal()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, method);
        QFETCH(double, total);
        const OrderDetailsModel shown = OrderDetailsModel::fromJson(Json::parse(row.toStdString()));
        QCOMPARE(onlineorder::orderMethodLabel(shown), method);
        QCOMPARE(onlineorder::cardTotalAmount(shown), total);
    }

    void tabsFollowTheConversionPreference()
    {
        m_repository->counts.newOrdersCount = 3;
        m_repository->counts.missedOrdersCount = 2;
        QCoro::waitFor(m_desk->fetchOrderCount());
        QCoro::waitFor(AppPref::setIsConvertToPOS(true));
        onlineorder::OrderTabsSection section(services(), false);
        // With conversion on, In progress and Completed are left out and the other three tabs keep
        // their order.
        QVERIFY(section.tabs()
                == (QList<OnlineOrderTab>{OnlineOrderTab::newOrders, OnlineOrderTab::missedOrders,
                                          OnlineOrderTab::reservation}));
        QCOMPARE(section.tabWidget(OnlineOrderTab::newOrders)->shownText(), QStringLiteral("New (3)"));
        QVERIFY(section.tabWidget(OnlineOrderTab::newOrders)->isSelectedTab());
        QCOMPARE(section.tabWidget(OnlineOrderTab::missedOrders)->shownText(), QStringLiteral("Missed (2)"));

        QCoro::waitFor(AppPref::setIsConvertToPOS(false));
        // The section was built under the old preference, so it is told to read it again. With
        // conversion off all five tabs are there.
        section.refreshTabs();
        QCOMPARE(section.tabs().size(), 5);
        // A count redraws only its tab's text.
        m_repository->counts.missedOrdersCount = 4;
        QCoro::waitFor(m_desk->fetchOrderCount());
        QCOMPARE(section.tabWidget(OnlineOrderTab::missedOrders)->count(), 4);
        // The New count was not changed and must come through the second fetch as it was.
        QCOMPARE(section.tabWidget(OnlineOrderTab::newOrders)->count(), 3);

        // A tap makes the tab current and loads its first page.
        m_repository->pages[OnlineOrderTab::completed] = {orders(QStringLiteral("C"), 2)};
        QTest::mouseClick(section.tabWidget(OnlineOrderTab::completed), Qt::LeftButton);
        QTest::qWait(0);
        QVERIFY(m_desk->selectedTab() == OnlineOrderTab::completed);
        // Exactly one request, from the start: a tap must not load the first page twice.
        QCOMPARE(m_repository->starts[OnlineOrderTab::completed], QList<int>{0});
        QVERIFY(section.tabWidget(OnlineOrderTab::completed)->isSelectedTab());
        QVERIFY(!section.tabWidget(OnlineOrderTab::newOrders)->isSelectedTab());
    }

    void listShowsItsStates()
    {
        m_repository->hold = true;
        OrderListPane pane(services(), OnlineOrderTab::newOrders, false);
        // Nothing is loaded and nothing is loading, so the pane has no orders to show and says so
        // instead of showing a spinner.
        QCOMPARE(pane.shown(), OrderListPane::Shown::notFound);
        auto first = m_desk->getNewOrderData(OnlineOrderTab::newOrders, false, true);
        QCOMPARE(pane.shown(), OrderListPane::Shown::loading);
        // No page queued: the first load fails.
        m_repository->release();
        QCoro::waitFor(std::move(first));
        QCOMPARE(pane.shown(), OrderListPane::Shown::error);
        QVERIFY(!pane.errorText().isEmpty());

        // Retry asks for the first page again.
        m_repository->hold = false;
        // The page is queued before the click, because the retry may take it from the queue as
        // soon as it starts.
        m_repository->pages[OnlineOrderTab::newOrders] = {orders(QStringLiteral("N"), 2)};
        pane.retryButton()->click();
        QTest::qWait(0);
        // The failed load and the retry both start at 0; a failure must not move the position the
        // next load begins from.
        QCOMPARE(m_repository->starts[OnlineOrderTab::newOrders], (QList<int>{0, 0}));
        QCOMPARE(pane.shown(), OrderListPane::Shown::list);
        QCOMPARE(pane.list()->rows()->rowCount(), 2);

        // A reload that fails keeps the orders; while it runs the thin bar shows.
        m_repository->hold = true;
        // The retry used up the only queued page, so this reload will fail. With orders already
        // loaded the pane keeps the list and shows the thin bar, where the very first load showed
        // the loading state.
        auto reload = m_desk->getNewOrderData(OnlineOrderTab::newOrders, false, true);
        QVERIFY(pane.showsRefreshBar());
        m_repository->release();
        QCoro::waitFor(std::move(reload));
        QCOMPARE(pane.shown(), OrderListPane::Shown::list);
        QCOMPARE(pane.list()->rows()->rowCount(), 2);
        QVERIFY(!pane.showsRefreshBar());

        // A device not enabled for online orders: no orders, whatever was loaded.
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("0")));
        // The pane is told to read the changed flag. The orders stay in the desk behind the
        // notice, which is why the last step gets the list back with no page queued.
        pane.refresh();
        QCOMPARE(pane.shown(), OrderListPane::Shown::noPermission);
        QVERIFY(pane.enableButton());
        // Earlier toasts are closed so that the count below is about this click alone.
        CustomToast::closeAll();
        pane.enableButton()->click();
        QCOMPARE(CustomToast::shown().size(), 1);
        QCOMPARE(CustomToast::shown().constFirst().message,
                 l10n::tr("online_order_contact_admin_enable_online_orders"));
        // An empty flag does not count.
        QCoro::waitFor(AppPref::setDeviceFlag(QString()));
        pane.refresh();
        QCOMPARE(pane.shown(), OrderListPane::Shown::list);
    }

    void scrollingNearTheEndAsksForOnePage()
    {
        m_repository->pages[OnlineOrderTab::newOrders] = {orders(QStringLiteral("N"), 10)};
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders, false, true));
        OrderListPane pane(services(), OnlineOrderTab::newOrders, false);
        // The pane is kept low so that ten cards do not fit, and it is really shown, because cards
        // and scroll range depend on the layout.
        pane.resize(600, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QTest::qWait(0);
        QScrollBar *bar = pane.list()->verticalScrollBar();
        // The range has to be longer than the reach that triggers loading. If it were shorter, the
        // top of the list would already count as near the end, and the checks that follow would
        // prove nothing.
        QTRY_VERIFY(bar->maximum() > OrderListPane::kLoadMoreReach);
        // Cards are built as they come into view, not all at once.
        QVERIFY(pane.list()->cardAt(0));
        QVERIFY(!pane.list()->cardAt(9));

        // A list that does not move asks for nothing.
        QTest::qWait(20);
        QVERIFY(m_repository->starts[OnlineOrderTab::newOrders] == QList<int>{0});

        m_repository->hold = true;
        // The next page starts at 10, the number of orders already loaded, and brings N10 to N19.
        m_repository->pages[OnlineOrderTab::newOrders] = {orders(QStringLiteral("N"), 10, 10)};
        bar->setValue(bar->maximum());
        // Checked right after the scroll with no waiting, so the request has to come from the
        // scroll itself and not from a later event.
        QCOMPARE(m_repository->starts[OnlineOrderTab::newOrders], (QList<int>{0, 10}));
        QCOMPARE(pane.list()->rows()->rowCount(), 11);   // the spinner row
        // Scrolling on while the page loads asks for nothing more.
        bar->setValue(bar->maximum() - 10);
        // Moving back a little and to the end again gives two more scroll changes within reach of
        // the end. While a page is under way they must not start another, or the same orders would
        // be asked for twice.
        bar->setValue(bar->maximum());
        QCOMPARE(m_repository->starts[OnlineOrderTab::newOrders].size(), 2);

        m_repository->release();
        // 10 orders and 10 more; the extra row with the spinner is gone again.
        QTRY_COMPARE(pane.list()->rows()->rowCount(), 20);
        QVERIFY(!m_desk->tabState(OnlineOrderTab::newOrders).isLoadingMore);
    }

    void paneFollowsTheSelectionAndTheTab()
    {
        m_repository->pages[OnlineOrderTab::newOrders] = {orders(QStringLiteral("N"), 2)};
        m_repository->pages[OnlineOrderTab::missedOrders] = {{}};
        m_repository->pages[OnlineOrderTab::completed] = {orders(QStringLiteral("C"), 1)};
        QWidget host;
        host.resize(1200, 800);
        auto *screen = new onlineorder::OnlineOrderScreen(false, services(), &host);
        screen->resize(1200, 800);
        host.show();
        // Nobody has asked the desk for anything here: opening the screen loads the New tab by
        // itself, and only once.
        QTRY_COMPARE(m_repository->starts[OnlineOrderTab::newOrders].size(), 1);
        QVERIFY(!screen->isNarrow());
        QVERIFY(screen->appBar()->inherits("CustomAdminAppbar"));
        onlineorder::OrderDetailsPane *pane = screen->detailsPane(OnlineOrderTab::newOrders);
        QVERIFY(pane);
        // With a details pane beside the list, the first order is picked as soon as the page has
        // come.
        QTRY_COMPARE(pane->shownOrderId(), QStringLiteral("N0"));
        QVERIFY(qobject_cast<onlineorder::ViewDetailsScreen *>(pane->details()));

        onlineorder::OrderListView *list = screen->listPane(OnlineOrderTab::newOrders)->list();
        // A card does not exist until the list has built it, and cardAt() gives null until then,
        // so the test waits before using one.
        QTRY_VERIFY(list->cardAt(1));
        QVERIFY(list->cardAt(0)->isHighlighted());
        // The same button is used for opening and closing. Its text follows the selection, from
        // View to Close and back.
        OrderActionButton *view = list->cardAt(1)->actionStrip()->button(Button::view);
        view->click();
        QCOMPARE(pane->shownOrderId(), QStringLiteral("N1"));
        QVERIFY(list->cardAt(1)->isHighlighted());
        QVERIFY(!list->cardAt(0)->isHighlighted());
        QCOMPARE(view->text(), QStringLiteral("Close"));
        // Close empties the pane.
        view->click();
        QCOMPARE(pane->shownOrderId(), QString());
        QCOMPARE(view->text(), QStringLiteral("View"));

        // Another tab shows its own first order, or nothing when it has none.
        QTest::mouseClick(screen->tabsSection()->tabWidget(OnlineOrderTab::missedOrders), Qt::LeftButton);
        QTRY_VERIFY(screen->detailsPane(OnlineOrderTab::missedOrders));
        // The empty pane means something only after the load is over; before that it would be
        // empty on any tab.
        QTRY_VERIFY(!m_desk->tabState(OnlineOrderTab::missedOrders).isLoading);
        QCOMPARE(screen->detailsPane(OnlineOrderTab::missedOrders)->shownOrderId(), QString());
        QTest::mouseClick(screen->tabsSection()->tabWidget(OnlineOrderTab::completed), Qt::LeftButton);
        QTRY_COMPARE(screen->detailsPane(OnlineOrderTab::completed)->shownOrderId(), QStringLiteral("C0"));

        // The reservation tab shows the reservations, also on a device
        // without online orders.
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("0")));
        // The tab is changed on the desk and not by a click, so the screen has to follow the
        // desk's state whoever changes it.
        m_desk->selectTab(OnlineOrderTab::reservation);
        QVERIFY(qobject_cast<onlineorder::ReservationScreen *>(screen->currentBody()));
        m_desk->selectTab(OnlineOrderTab::completed);
        // The completed order C0 was loaded and shown a moment ago. On coming back, the device
        // flag counts for more than the orders already there.
        QCOMPARE(screen->listPane(OnlineOrderTab::completed)->shown(), OrderListPane::Shown::noPermission);
    }

    void appBarByHowTheDeskOpened_data()
    {
        QTest::addColumn<bool>("mainScreen");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("bar");
        QTest::newRow("main screen") << true << 1200 << QStringLiteral("QFrame");
        QTest::newRow("pushed, narrow") << false << 500 << QStringLiteral("CustomMobileAppBar");
        QTest::newRow("pushed, wide") << false << 1200 << QStringLiteral("CustomAdminAppbar");
    }

    void appBarByHowTheDeskOpened()
    {
        QFETCH(bool, mainScreen);
        QFETCH(int, width);
        QFETCH(QString, bar);
        m_repository->pages[OnlineOrderTab::newOrders] = {orders(QStringLiteral("N"), 1)};
        QWidget host;
        host.resize(width, 800);
        onlineorder::OnlineOrderScreen screen(mainScreen, services(), &host);
        // The narrow form begins below 600 pixels; the rows use 500 and 1200, well on either side.
        QCOMPARE(screen.isNarrow(), width < 600);
        // className() gives the exact class of the bar, so a class derived from the expected one
        // would not pass. "QFrame" therefore stands for a plain frame that is neither of the two
        // custom bars.
        QCOMPARE(QString::fromLatin1(screen.appBar()->metaObject()->className()), bar);
        QCOMPARE(screen.findChild<QToolButton *>(QStringLiteral("deskDrawerButton")) != nullptr, mainScreen);
        QCOMPARE(screen.findChild<QWidget *>(QStringLiteral("deskMobileHeader")) != nullptr, width < 600);
        QTest::qWait(0);
    }

    // A new order pushed on top while a Decline press is held: the list
    // keeps still until the release, the tap lands on the order pressed,
    // and its dialog names that order.
    void aPressLandsOnTheCardItBeganOn()
    {
        m_repository->pages[OnlineOrderTab::newOrders] = {
            {order(QStringLiteral("WEB-5102")), order(QStringLiteral("WEB-5001"))}};
        QCoro::waitFor(m_desk->getNewOrderData(OnlineOrderTab::newOrders, false, true));
        OrderListPane pane(services(), OnlineOrderTab::newOrders, false);
        pane.resize(600, 800);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QTRY_VERIFY(pane.list()->cardAt(1));
        // Looks the card up again on each call, because a row can belong to a different order once
        // the list has changed.
        const auto declineOf = [&pane](int row) {
            return pane.list()->cardAt(row)->actionStrip()->button(Button::decline);
        };
        OrderActionButton *decline = declineOf(0);
        // The point is taken in the pane's coordinates. The pane is a window of its own, so the
        // same point serves for events sent to its QWindow.
        const QPoint at = decline->mapTo(&pane, decline->rect().center());

        // Pressed and released where the window was touched, as a finger does.
        QWindow *window = pane.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        // Confirms that the press reached the Decline button; otherwise nothing is being held and
        // the rest of the test would say nothing.
        QVERIFY(decline->isDown());
        // The new order comes in on top. Had the list taken it at once, WEB-5102 would move down a
        // row and WEB-5200 would lie under the finger.
        m_repository->pages[OnlineOrderTab::newOrders] = {
            {order(QStringLiteral("WEB-5200")), order(QStringLiteral("WEB-5102")), order(QStringLiteral("WEB-5001"))}};
        QCoro::waitFor(m_desk->refreshNewOrdersInPlace());
        // The desk's own list changes straight away; only the list on screen waits. The two differ
        // until the press is over.
        QCOMPARE(m_desk->newOrders().size(), 3);
        QVERIFY(pane.list()->isHoldingForPress());
        // Whatever is due to the list's layout runs before the release.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The button has not moved although all pending layout work has run, so the release falls
        // on the same spot of the same button.
        QCOMPARE(decline->mapTo(&pane, decline->rect().center()), at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);

        QTRY_VERIFY_WITH_TIMEOUT(pane.findChild<onlineorder::DeclineOrderDialog *>(), 15000);
        auto *dialog = pane.findChild<onlineorder::DeclineOrderDialog *>();
        // The dialog must keep to the order that was pressed, even though the desk's first order
        // is now WEB-5200. Going by row number would name the wrong one.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Decline Order WEB-5102"));
        QStringList headings;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            headings << label->text();
        QVERIFY(headings.contains(QStringLiteral("Decline Order WEB-5102")));
        // The list takes the new order once the press is over.
        QTRY_COMPARE_WITH_TIMEOUT(pane.list()->rows()->rowCount(), 3, 15000);
        QVERIFY(!pane.list()->isHoldingForPress());
        QCOMPARE(pane.list()->rows()->record(0).key, QStringLiteral("WEB-5200"));
        dialog->reject();
        QTest::qWait(0);
    }

    // The desk says so while orders cannot arrive: offline first, else
    // while the push channel is down; nothing once both are back.
    void bannerShowsTheConnectionAndThePushChannel()
    {
        m_repository->pages[OnlineOrderTab::newOrders] = {orders(QStringLiteral("N"), 1)};
        QWidget host;
        host.resize(1200, 800);
        onlineorder::OnlineOrderScreen screen(false, services(), &host);
        auto *banner = screen.findChild<onlineorder::OfflineBanner *>(QStringLiteral("offlineBanner"));
        QVERIFY(banner);
        using Shown = onlineorder::OfflineBanner::Shown;
        QCOMPARE(banner->shown(), Shown::nothing);
        QVERIFY(banner->isHidden());

        m_desk->setPushChannelOff(true);
        QCOMPARE(banner->shown(), Shown::pushChannelDown);
        QVERIFY(!banner->isHidden());
        QCOMPARE(banner->text(), QStringLiteral("Online orders are not arriving: the connection is down"));
        // The push channel stays off through the loss of connection. The banner shows the more
        // basic trouble first and must come back to the push message, not to nothing, when the
        // connection returns.
        m_checker->set(false);
        QTest::qWait(0);
        QCOMPARE(banner->shown(), Shown::offline);
        QVERIFY(banner->text().startsWith(QLatin1String("No internet connection.")));
        m_checker->set(true);
        QTest::qWait(0);
        QCOMPARE(banner->shown(), Shown::pushChannelDown);
        m_desk->setPushChannelOff(false);
        QCOMPARE(banner->shown(), Shown::nothing);
        QVERIFY(banner->isHidden());
        QTest::qWait(0);
    }

    void pushedOrderRingsUnlessTheDeviceIsOff_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("rings");
        // No part of the program stores the flag yet: never stored must ring.
        QTest::newRow("never stored") << QString() << true;
        QTest::newRow("enabled") << QStringLiteral("1") << true;
        QTest::newRow("not enabled") << QStringLiteral("0") << false;
    }

    void pushedOrderRingsUnlessTheDeviceIsOff()
    {
        QFETCH(QString, flag);
        QFETCH(bool, rings);
        QCoro::waitFor(AppPref::setDeviceFlag(flag));
        // init() does not reset this preference, so the test puts it back itself at the end.
        QCoro::waitFor(AppPref::setIsAdminLogin(true));
        auto *sound = new RecordingSoundPlayer;
        setAudioPlayer(sound);
        // The pushed message names P0, so the page queued here holds an order with that id for the
        // desk to load.
        m_repository->pages[OnlineOrderTab::newOrders] = {orders(QStringLiteral("P"), 1)};
        OnlineOrderPushHandler handler(m_desk.get(), nullptr);
        QCoro::waitFor(handler.announce(Json::array({"77", "P0"})));
        // Sound and alert go together: with the flag at "0" there must be neither, otherwise
        // exactly one ring.
        QCOMPARE(sound->played, rings ? QStringList{QStringLiteral("caller_ringtone.mp3")} : QStringList());
        QCOMPARE(m_desk->newOrderAlert(), rings);
        // The recorder is read for the last time above, before the player is taken away.
        setAudioPlayer(nullptr);
        QCoro::waitFor(AppPref::setIsAdminLogin(false));
    }

    // The desk's own controls, pressed as a user would.
    void deskControlsReachWhatTheyName_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QStringList>("videoAsked");
        QTest::addColumn<QString>("screenShown");
        QTest::addColumn<QString>("toast");
        // An empty screenShown means the navigator must still show the page it started with, and
        // an empty toast means that none may appear. Every row thus also checks what the control
        // must leave alone.
        QTest::newRow("help video") << QStringLiteral("deskHelpButton") << false
                                    << QStringList{l10n::tr("online_order_online_order")} << QString() << QString();
        // The same button does two things: an administrator is taken to the device settings, while
        // a cashier, who may not change them, is told whom to ask.
        QTest::newRow("enable online orders, administrator")
            << QStringLiteral("enableOnlineOrderButton") << true << QStringList{}
            << QStringLiteral("notificationDevices") << QString();
        QTest::newRow("enable online orders, cashier")
            << QStringLiteral("enableOnlineOrderButton") << false << QStringList{} << QString()
            << l10n::tr("online_order_contact_admin_enable_online_orders");
    }

    void deskControlsReachWhatTheyName()
    {
        QFETCH(QString, control);
        QFETCH(bool, admin);
        QFETCH(QStringList, videoAsked);
        QFETCH(QString, screenShown);
        QFETCH(QString, toast);
        QCoro::waitFor(AppPref::setIsAdminLogin(admin));
        // This terminal is registered but not enabled for online orders.
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("0")));
        // A page with a known name is put under everything and replaces what an earlier row may
        // have pushed. A later look at the current page then tells whether the control opened
        // something.
        auto *below = new QWidget;
        below->setObjectName(QStringLiteral("below"));
        navigatorKey().pushAndRemoveAll(below);
        m_videoAsked.clear();
        CustomToast::closeAll();
        QWidget host;
        host.resize(500, 800);
        onlineorder::OnlineOrderScreen screen(false, services(), &host);
        QTest::qWait(0);
        // Looked up by object name and as QAbstractButton, so the test does not depend on which
        // kind of button the desk uses.
        auto *button = screen.findChild<QAbstractButton *>(control);
        QVERIFY(button);
        button->click();
        QTest::qWait(0);
        QCOMPARE(m_videoAsked, videoAsked);
        QCOMPARE(navigatorKey().current()->objectName(), screenShown.isEmpty() ? QStringLiteral("below") : screenShown);
        QCOMPARE(CustomToast::shown().size(), toast.isEmpty() ? 0 : 1);
        if (!toast.isEmpty())
            QCOMPARE(CustomToast::shown().constFirst().message, toast);
        QCoro::waitFor(AppPref::setIsAdminLogin(false));
    }

    // The device list is loaded once the New tab's first page has been asked
    // for, whatever the tab shows; a desk without a device list still opens.
    void openingTheDeskLoadsTheDevicesAfterTheFirstPage()
    {
        m_repository->pages[OnlineOrderTab::newOrders] = {orders(QStringLiteral("N"), 1)};
        // Declared before the screen and so destroyed after it, because the screen is given only a
        // pointer to it.
        RecordingDevices devices;
        devices.pagesAsked = [this] { return int(m_repository->starts[OnlineOrderTab::newOrders].size()); };
        DeskServices given = services();
        given.notifications = &devices;
        onlineorder::OnlineOrderScreen screen(false, given);
        // One entry means the devices were loaded once, and its value 1 means that one request for
        // the New tab's first page had already gone out.
        QTRY_COMPARE(devices.loadsAfterPages, QList<int>{1});

        onlineorder::OnlineOrderScreen without(false, services());
        QTest::qWait(0);
        // The second screen asks for the first page as well, which makes two. No page is left for
        // it, but only the request counts here, and the missing device list must not prevent it.
        QCOMPARE(m_repository->starts[OnlineOrderTab::newOrders].size(), 2);
    }

private:
    // Made afresh for each call, so it points at the objects of the current test. The pointers are
    // borrowed and hold only until cleanup(). The notifications member is not filled in; a test
    // that needs a device list adds its own.
    DeskServices services() const
    {
        DeskServices made;
        made.desk = m_desk.get();
        made.connectivity = m_connectivity.get();
        made.reservations = &m_reservations;
        return made;
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    QStackedWidget m_screens;
    QStringList m_videoAsked;
    // Not owned: the network service holds the checker.
    FakeChecker *m_checker = nullptr;
    std::unique_ptr<ConnectivityProvider> m_connectivity;
    std::unique_ptr<ScriptedRepository> m_repository;
    std::unique_ptr<testsupport::ManualTimers> m_timers;
    // Declared after the repository and the timers it uses. Members are destroyed in reverse
    // order, so the desk goes first even when cleanup() has not run.
    std::unique_ptr<OnlineOrderProvider> m_desk;
    // Shown on the reservation tab; these tests never load bookings.
    mutable ReservationProvider m_reservations{nullptr};
};

// Creates the application object before the test object, which the widget members above need. The
// moc output is included below because this source file itself declares Q_OBJECT classes.
QTEST_MAIN(TestOnlineOrderDeskScreen)
#include "tst_online_order_desk_screen.moc"
