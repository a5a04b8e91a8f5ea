// The settings hub over the store-settings holder and a fake back end: the
// cards follow the shop mode and the window's width, and the decimal places,
// date format and shop mode set in place show what the server holds.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/setting_screen.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QScrollBar>
#include <QScrollArea>

#include <algorithm>
#include <memory>

using settings::SettingProvider;
using settings::SettingScreen;
using testsupport::CannedReply;

namespace {

// These strings serve twice: shownCards() reports them, and opened() records them on a click, so
// one expected list can check both what is shown and what opens.
const QString kAddress = QStringLiteral("setting_address_customization");
const QString kOrders = QStringLiteral("setting_pos_order_settings");
const QString kPayments = QStringLiteral("setting_payment_methods");
const QString kItemCodes = QStringLiteral("setting_item_code");
const QString kNoDiscount = QStringLiteral("setting_non_discountable_items_categories");
const QString kVoidReasons = QStringLiteral("setting_add_reason");
const QString kEmbedCode = QStringLiteral("setting_ordering_widget");
const QString kPageLook = QStringLiteral("setting_widget_setting");
const QString kPermissions = QStringLiteral("setting_user_permissions");
const QString kDisplay = QStringLiteral("cfd_customer_display_settings");
// Toasts are compared with this text as it stands, so a failure without a reason of its own from
// the server must show exactly this.
const QString kFailure = QStringLiteral("something_went_wrong_please_try_again");

// The fake server answers by method and path. The updates are registered under GET like the reads,
// so a change of verb in the provider leaves these replies unmatched.
const QString kDecimalPath = QStringLiteral("/api/DashboardMaster/UpdateDecimalPoint");
const QString kGetDatePath = QStringLiteral("/api/ShopSettings/GetDateFormat");
const QString kUpdateDatePath = QStringLiteral("/api/ShopSettings/UpdateDateFormat");
const QString kGetModePath = QStringLiteral("/api/FoodUserMaster/GetShopModSetting");
const QString kUpdateModePath = QStringLiteral("/api/FoodUserMaster/UpdateShopModSetting");

// Success toasts are skipped, so a test that expects an empty list only says that nothing failed.
// init() closes the toasts first, so that an earlier test's failures are not counted.
QStringList failures()
{
    QStringList texts;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        if (shown.kind == CustomToast::Kind::Failure)
            texts << shown.message;
    return texts;
}

// Joins the values of all selected buttons instead of stopping at the first. Two selected at once
// would give "23", and none an empty string, so comparing with one value also proves that a single
// choice is marked.
QString selectedDecimal(const SettingScreen &hub)
{
    QString selected;
    for (const QPushButton *choice : hub.findChildren<QPushButton *>(QStringLiteral("decimalChoice")))
        if (choice->property("selected").toBool())
            selected += choice->property("value").toString();
    return selected;
}

// std::all_of is true for an empty list, so the check for buttons comes first; without it a hub
// with no choices would count as enabled. A false result means at least one is disabled, not that
// all are.
bool decimalChoicesEnabled(const SettingScreen &hub)
{
    const QList<QPushButton *> choices = hub.findChildren<QPushButton *>(QStringLiteral("decimalChoice"));
    return !choices.isEmpty() && std::all_of(choices.begin(), choices.end(), [](auto *c) { return c->isEnabled(); });
}

// Null when no button carries the value. decimalPlaces() clicks the result directly, so its rows
// must name a value the card offers.
QPushButton *decimalChoice(const SettingScreen &hub, const QString &value)
{
    for (QPushButton *choice : hub.findChildren<QPushButton *>(QStringLiteral("decimalChoice")))
        if (choice->property("value").toString() == value)
            return choice;
    return nullptr;
}

// The radios are found by object name, built from the mode: 1 gives "settingMode1". Renaming them
// in the screen makes this return null.
QRadioButton *modeRadio(const SettingScreen &hub, int mode)
{
    return hub.findChild<QRadioButton *>(QStringLiteral("settingMode%1").arg(mode));
}

ProgressSpinner *modeRing(const SettingScreen &hub, int mode)
{
    return hub.findChild<ProgressSpinner *>(QStringLiteral("settingModeBusy%1").arg(mode));
}

}   // namespace

// The server, preferences, host window and navigation registry last for the whole run, while the
// client, provider and hub are built anew for each test. A test sets its canned replies, calls
// openHub(), acts on the widgets, and then compares the widgets, the provider, the preferences and
// the requests received. Replies marked as held let it look at the busy state before the answer
// arrives.
class TstSettingsHub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The server has to be up before init() asks it for its base address.
        QVERIFY(m_server.start());
        // The file is set before AppPref::init(), so that the run keeps its preferences in the
        // temporary directory.
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_window.resize(1280, 800);
        m_window.show();
        // Toasts hang on this lasting window and not on the hub, which is replaced from test to
        // test.
        CustomToast::setHost(&m_window);
    }

    // Order matters here: the preferences are written before the provider is built, because it
    // takes its first mode, decimal places and date pattern from them.
    void init()
    {
        CustomToast::closeAll();
        m_opened.clear();
        nav::Registry &registry = nav::registry();
        registry.clear();
        // Each factory records its card's name in m_opened and hands back a blank widget, so a
        // click can be checked without building the real screen.
        registry.provide<nav::Id::AddressCustomizationSettings>([this] { return opened(kAddress); });
        registry.provide<nav::Id::OrderSettings>([this] { return opened(kOrders); });
        registry.provide<nav::Id::PaymentMethodSettings>([this] { return opened(kPayments); });
        registry.provide<nav::Id::ItemCodeSettings>([this] { return opened(kItemCodes); });
        registry.provide<nav::Id::GroupDiscount>([this] { return opened(kNoDiscount); });
        registry.provide<nav::Id::VoidReasons>([this] { return opened(kVoidReasons); });
        registry.provide<nav::Id::OrderingWidgetSettings>([this] { return opened(kEmbedCode); });
        registry.provide<nav::Id::WidgetSettings>([this] { return opened(kPageLook); });
        registry.provide<nav::Id::UserPermissions>([this] { return opened(kPermissions); });
        registry.provide<nav::Id::CfdSettings>([this] { return opened(kDisplay); });
        // The holder starts from these, and its downloads write them.
        QCoro::waitFor(AppPref::setPosMode(2));
        QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));
        QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY")));
        // The server's pattern equals the stored one, so the refresh on opening changes nothing in
        // tests about other things. It also replaces the held reply that dateFormat() leaves on
        // this path.
        m_server.reply("GET", kGetDatePath, CannedReply::json(R"({"data":{"dateFormat":"DD/MM/YYYY"}})"));
        // Tests compare exact request counts, such as one update per click, so the count has to
        // start from nothing.
        m_server.clearRequests();
        ApiSettings api;
        api.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(api);
        m_state = std::make_unique<SettingProvider>(*m_client, m_store);
    }

    // The client goes before its holder: a reply deleted with it never
    // reaches a holder that is gone.
    void cleanup()
    {
        // The hub was built on *m_state, so it goes before the provider does.
        m_hub.reset();
        m_client.reset();
        m_state.reset();
    }

    // The factories capture this test object, while the registry outlives it, so they are dropped
    // before the object is destroyed.
    void cleanupTestCase() { nav::registry().clear(); }

    // The modes are 0 for counter, 1 for online and 2 for both.
    void cardsFollowTheShopMode_data()
    {
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("cards");
        // The order counts, since string lists are compared item by item. kDisplay stands last so
        // that the narrow row can cut it off.
        const QStringList all{kAddress,    kOrders,    kPayments, kPermissions, kItemCodes,
                              kNoDiscount, kEmbedCode, kPageLook, kVoidReasons, kDisplay};
        QTest::newRow("counter, wide") << 0 << 1280 << all;
        // Online mode alone drops five of the ten: addresses, orders, item codes, non-discountable
        // items and void reasons.
        QTest::newRow("online, wide") << 1 << 1280
                                      << QStringList{kPayments, kPermissions, kEmbedCode, kPageLook, kDisplay};
        QTest::newRow("both, wide") << 2 << 1280 << all;
        // mid(0, 9) keeps indexes 0 to 8 and so leaves out only kDisplay, which needs a window of
        // at least 600; 599 is the widest that hides it.
        QTest::newRow("both, narrow") << 2 << 599 << all.mid(0, 9);
        QTest::newRow("online, narrow") << 1 << 400 << QStringList{kPayments, kPermissions, kEmbedCode, kPageLook};
    }

    // Each shown card opens its own screen.
    void cardsFollowTheShopMode()
    {
        QFETCH(int, mods);
        QFETCH(int, width);
        QFETCH(QStringList, cards);
        // The mode is loaded before the hub is built, so the first layout already follows it.
        useMode(mods);
        openHub(width);
        QCOMPARE(m_hub->shownCards(), cards);
        // Hidden cards stay in the widget tree, so they are skipped by visibility. The clicks
        // follow the tree's order, which must match that of shownCards() for the last comparison
        // to hold.
        for (QFrame *card : m_hub->findChildren<QFrame *>(QStringLiteral("settingCard")))
            if (card->isVisible())
                QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(m_opened, cards);
    }

    void conditions_data()
    {
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("mods");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("shown");
        using C = SettingScreen::Condition;
        const QString rupee = QStringLiteral("Rs.");
        QTest::newRow("counter in counter mode") << int(C::Counter) << 0 << 1280.0 << rupee << true;
        QTest::newRow("counter in online mode") << int(C::Counter) << 1 << 1280.0 << rupee << false;
        QTest::newRow("counter in both") << int(C::Counter) << 2 << 1280.0 << rupee << true;
        QTest::newRow("online in counter mode") << int(C::Online) << 0 << 1280.0 << rupee << false;
        QTest::newRow("online in online mode") << int(C::Online) << 1 << 1280.0 << rupee << true;
        QTest::newRow("online in both") << int(C::Online) << 2 << 1280.0 << rupee << true;
        // Narrow, online and without a currency: the values that turn the other conditions off
        // leave this one on.
        QTest::newRow("always, narrow, online") << int(C::Always) << 1 << 400.0 << QString() << true;
        // The limit is inclusive: 599 hides the card and 600 shows it.
        QTest::newRow("wide at 599") << int(C::WideWindow) << 2 << 599.0 << rupee << false;
        QTest::newRow("wide at 600") << int(C::WideWindow) << 2 << 600.0 << rupee << true;
        // Shown although the window is narrow and the mode online, so only the currency decides.
        // The rows below show that the match is exact, in case, full stop and spaces.
        QTest::newRow("rupee: Rs.") << int(C::RupeeCurrency) << 1 << 400.0 << rupee << true;
        QTest::newRow("rupee: Rs") << int(C::RupeeCurrency) << 2 << 1280.0 << QStringLiteral("Rs") << false;
        QTest::newRow("rupee: rs.") << int(C::RupeeCurrency) << 2 << 1280.0 << QStringLiteral("rs.") << false;
        QTest::newRow("rupee: padded") << int(C::RupeeCurrency) << 2 << 1280.0 << QStringLiteral(" Rs.") << false;
        QTest::newRow("rupee: other") << int(C::RupeeCurrency) << 2 << 1280.0 << QStringLiteral("$") << false;
        QTest::newRow("rupee: blank") << int(C::RupeeCurrency) << 2 << 1280.0 << QString() << false;
    }

    void conditions()
    {
        QFETCH(int, condition);
        QFETCH(int, mods);
        QFETCH(double, width);
        QFETCH(QString, currency);
        QFETCH(bool, shown);
        // isShown() is not given the currency, so it has to be in the preferences before the call.
        QCoro::waitFor(AppPref::setShopCurrency(currency));
        QCOMPARE(SettingScreen::isShown(SettingScreen::Condition(condition), mods, width), shown);
    }

    // The widths sit on both sides of the two steps: a second card fits from 600, a third from
    // 900.
    void cardsPerRowAsLaidOut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perRow");
        QTest::newRow("599") << 599 << 1;
        QTest::newRow("600") << 600 << 2;
        QTest::newRow("899") << 899 << 2;
        QTest::newRow("900") << 900 << 3;
        QTest::newRow("1280") << 1280 << 3;
    }

    void cardWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("cardWidth");
        QTest::newRow("400: one, phone margin") << 400.0 << 384.0;
        QTest::newRow("599: one") << 599.0 << 583.0;
        // 600 - 100 leaves 500; less one gap of 6 that is 494, or 247 for each of two cards. At
        // 400 there is one card and no gap, so 400 - 16 = 384.
        QTest::newRow("600: two, wide margin") << 600.0 << 247.0;
        QTest::newRow("899: two") << 899.0 << 396.5;
        // 900 - 100 leaves 800; two gaps of 6 make it 788, shared by three cards.
        QTest::newRow("900: three") << 900.0 << 788.0 / 3;
        QTest::newRow("1280: three") << 1280.0 << 1168.0 / 3;
    }

    // (W - margin - gaps) / cards per row, the margin 16 on phones, else 100.
    void cardWidth()
    {
        QFETCH(double, width);
        QFETCH(double, cardWidth);
        // QCOMPARE allows for rounding in doubles, which the widths divided by three need.
        QCOMPARE(SettingScreen::cardWidth(width), cardWidth);
    }

    // The cards of the first two sections share the width, and as many fit
    // on a row as the width gives.
    void cardsPerRowAsLaidOut()
    {
        QFETCH(int, width);
        QFETCH(int, perRow);
        openHub(width);
        // On a phone the scroll bar takes its width off the cards, so that
        // they stay clear of the window's edges.
        auto *scroller = m_hub->findChild<QScrollArea *>();
        const int bar = width < 600 ? scroller->verticalScrollBar()->sizeHint().width() : 0;
        // Widgets have whole pixels, so the fraction is cut off: at 1280, 1168 / 3 = 389.33 gives
        // 389. The bar comes off after that.
        const int cardWidth = int(SettingScreen::cardWidth(width)) - bar;
        QList<QFrame *> shown;
        for (QFrame *card : m_hub->findChildren<QFrame *>(QStringLiteral("settingCard")))
            if (card->isVisible())
                shown << card;
        // Three cards are the least that can fill the widest row, and shown.first() below needs a
        // list that is not empty.
        QVERIFY(shown.size() >= 3);
        // The layout may settle only after the window is shown, so this line waits; once it holds,
        // the checks below can compare at once.
        QTRY_COMPARE(shown.first()->width(), cardWidth);
        for (const QFrame *card : std::as_const(shown)) {
            QCOMPARE(card->width(), cardWidth);
            // A card's own x is relative to its parent, so it is mapped to the viewport to measure
            // the space to the visible edges. Both checks are strict: touching an edge fails.
            const QPoint left = card->mapTo(scroller->viewport(), QPoint(0, 0));
            QVERIFY(left.x() > 0);
            QVERIFY(left.x() + card->width() < scroller->viewport()->width());
        }
        // Cards with the same y as the first form the first row, and their number is what the
        // width should give.
        const int firstRow = int(std::count_if(shown.begin(), shown.end(),
                                               [&](const QFrame *card) { return card->y() == shown.first()->y(); }));
        QCOMPARE(firstRow, perRow);
        for (const char *name : {"settingDecimalCard", "settingDateFormatCard"})
            QCOMPARE(m_hub->findChild<QFrame *>(QString::fromLatin1(name))->width(), cardWidth);
        const bool sideBySide = m_hub->findChild<QFrame *>(QStringLiteral("settingDecimalCard"))->y()
                                == m_hub->findChild<QFrame *>(QStringLiteral("settingDateFormatCard"))->y();
        // With one card per row the two settings cards must stand one above the other; from two on
        // they share a row.
        QCOMPARE(sideBySide, perRow > 1);
    }

    // "kept" is what the preference and the card hold after the answer; an empty "failure" means
    // that no toast is expected.
    void decimalPlaces_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("failure");
        QTest::newRow("accepted") << QStringLiteral("3") << 200 << QByteArray(R"({"success":true})")
                                  << QStringLiteral("3") << QString();
        // Zero places is a real choice, not a missing one. The empty object also shows that a
        // status 200 without a success flag counts as accepted.
        QTest::newRow("none accepted") << QStringLiteral("0") << 200 << QByteArray("{}") << QStringLiteral("0")
                                       << QString();
        QTest::newRow("refused") << QStringLiteral("3") << 500 << QByteArray("{}") << QStringLiteral("2") << kFailure;
        QTest::newRow("not JSON") << QStringLiteral("1") << 200 << QByteArray("<html>") << QStringLiteral("2")
                                  << kFailure;
        // Choosing the value already set still sends a request, and its failure is reported. The
        // date format differs: there the current pattern sends nothing.
        QTest::newRow("same again, refused")
            << QStringLiteral("2") << 500 << QByteArray("{}") << QStringLiteral("2") << kFailure;
        // A status 200 that says no: prices keep two places, and the server says why.
        QTest::newRow("refused in the body")
            << QStringLiteral("3") << 200 << QByteArray(R"({"success":false,"message":"Not allowed for this shop"})")
            << QStringLiteral("2") << QStringLiteral("Not allowed for this shop");
        // The body refuses by its code but gives no message, so the general failure text is shown.
        QTest::newRow("refused by code, no reason")
            << QStringLiteral("3") << 200 << QByteArray(R"({"response_code":"0"})") << QStringLiteral("2") << kFailure;
    }

    // The choice shows at once; one the server refuses goes back, in the
    // preference as on the card, with the failure toast.
    void decimalPlaces()
    {
        QFETCH(QString, chosen);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kept);
        QFETCH(QString, failure);
        m_server.reply("GET", kDecimalPath, CannedReply::json(body, status));
        openHub(1280);
        QCOMPARE(selectedDecimal(*m_hub), QStringLiteral("2"));

        // click() runs the handler before it returns, and no events are processed until the wait
        // below. The three checks in between therefore see the state before the answer, without a
        // held reply.
        decimalChoice(*m_hub, chosen)->click();
        QCOMPARE(selectedDecimal(*m_hub), chosen);
        QCOMPARE(AppPref::getDecimalType(), chosen);
        QVERIFY(!decimalChoicesEnabled(*m_hub));   // one answer at a time

        // The buttons being enabled again marks the answer as handled, so what was kept can be
        // read from here on.
        QTRY_VERIFY(decimalChoicesEnabled(*m_hub));
        QCOMPARE(m_server.requestsTo(kDecimalPath).size(), 1);
        QCOMPARE(AppPref::getDecimalType(), kept);
        QCOMPARE(selectedDecimal(*m_hub), kept);
        QCOMPARE(failures(), failure.isEmpty() ? QStringList{} : QStringList{failure});
    }

    void dateFormat_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accepted") << QStringLiteral("YYYY-MM-DD") << 200 << QByteArray(R"({"success":true})")
                                  << QStringLiteral("YYYY-MM-DD");
        // A refusal falls back to MM/DD/YYYY, which the server sent on opening, and not to the
        // stored DD/MM/YYYY. Three different patterns keep the cases apart.
        QTest::newRow("refused") << QStringLiteral("MMM DD, YYYY") << 200 << QByteArray(R"({"success":false})")
                                 << QStringLiteral("MM/DD/YYYY");
        QTest::newRow("server error") << QStringLiteral("YYYY-MM-DD") << 500 << QByteArray("{}")
                                      << QStringLiteral("MM/DD/YYYY");
    }

    // Opening shows the stored pattern until the server's arrives; a change
    // disables the drop-down with a ring until the answer, and a failed one
    // shows the pattern before it.
    void dateFormat()
    {
        QFETCH(QString, chosen);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        CannedReply refresh = CannedReply::json(R"({"data":{"dateFormat":"MM/DD/YYYY"}})");
        // The refresh is held so that the stored pattern can be seen before the server's replaces
        // it.
        refresh.held = true;
        m_server.reply("GET", kGetDatePath, refresh);
        CannedReply answer = CannedReply::json(body, status);
        answer.held = true;
        m_server.reply("GET", kUpdateDatePath, answer);
        openHub(1280);
        auto *box = m_hub->findChild<QComboBox *>(QStringLiteral("settingDateFormat"));
        auto *ring = box->findChild<ProgressSpinner *>();
        QCOMPARE(box->count(), int(SettingProvider::dateFormats().size()));
        // The label carries a sample date after the pattern. The bare pattern is the item's data,
        // which the other checks read.
        QCOMPARE(box->itemText(0), QStringLiteral("DD/MM/YYYY  (01/09/2026)"));
        // Once the request is held at the server, the box is known to show the stored pattern
        // while the answer is still out.
        QTRY_COMPARE(m_server.heldCount(), 1);
        QCOMPARE(box->currentData().toString(), QStringLiteral("DD/MM/YYYY"));
        m_server.releaseHeld();
        QTRY_COMPARE(box->currentData().toString(), QStringLiteral("MM/DD/YYYY"));
        QVERIFY(box->isEnabled() && !ring->isVisible());

        choose(box, chosen);
        QTRY_COMPARE(m_server.heldCount(), 1);
        QVERIFY(!box->isEnabled());
        QVERIFY(ring->isVisible());
        m_server.releaseHeld();
        QTRY_VERIFY(box->isEnabled());
        QVERIFY(!ring->isVisible());
        QCOMPARE(box->currentData().toString(), shown);
        // The provider must agree with the box, or a rebuilt hub would show another pattern.
        QCOMPARE(m_state->dateFormat(), shown);
        // The pattern shown equals the chosen one only in the accepted row, so every other row
        // expects the failure toast.
        QCOMPARE(failures(), shown == chosen ? QStringList{} : QStringList{kFailure});
    }

    void choosingTheCurrentPatternSendsNothing()
    {
        openHub(1280);
        auto *box = m_hub->findChild<QComboBox *>(QStringLiteral("settingDateFormat"));
        // choose() emits activated even when the index stays the same, so the handler does run and
        // has to notice that nothing changed.
        choose(box, QStringLiteral("DD/MM/YYYY"));
        // An update would have started at once.
        QVERIFY(!m_state->isDateFormatUpdating());
        QVERIFY(box->isEnabled());
        QVERIFY(failures().isEmpty());
    }

    // Scrolling the page over the drop-down leaves the pattern alone.
    void wheelOverTheDropDownScrollsThePage()
    {
        openHub(1280);
        auto *box = m_hub->findChild<QComboBox *>(QStringLiteral("settingDateFormat"));
        // Without focus the wheel is meant for the page. A plain QComboBox steps through its items
        // on the wheel even then, under most styles.
        QVERIFY(!box->hasFocus());
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        // -120 is one notch down, which would move the box on to its next item. It stands on the
        // first, so a notch up could not show a change.
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(box, &wheel);
        QCOMPARE(box->currentData().toString(), QStringLiteral("DD/MM/YYYY"));
        QVERIFY(!m_state->isDateFormatUpdating());
    }

    // A changed mode changes the cards in place; a refused one leaves the
    // radios and the cards as they were.
    void cardsFollowAModeChange()
    {
        // The first update is accepted and the second fails, in the order of the two clicks below.
        m_server.replySequence("GET", kUpdateModePath,
                               {CannedReply::json(R"({"success":true})"), CannedReply::json("{}", 500)});
        useMode(2);
        openHub(1280);
        QCOMPARE(m_hub->shownCards().size(), 10);
        QVERIFY(modeRadio(*m_hub, 2)->isChecked());

        QTest::mouseClick(modeRadio(*m_hub, 1), Qt::LeftButton);
        QTRY_COMPARE(m_hub->shownCards(), (QStringList{kPayments, kPermissions, kEmbedCode, kPageLook, kDisplay}));
        // The radios are hidden while an update runs, so their being visible marks its end.
        QTRY_VERIFY(modeRadio(*m_hub, 1)->isVisible());
        QVERIFY(modeRadio(*m_hub, 1)->isChecked());
        QVERIFY(!modeRadio(*m_hub, 2)->isChecked());

        QTest::mouseClick(modeRadio(*m_hub, 0), Qt::LeftButton);
        // Waits for the second request first, so that the next wait cannot pass on the idle state
        // before the click took effect.
        QTRY_COMPARE(m_server.requestsTo(kUpdateModePath).size(), 2);
        QTRY_VERIFY(!m_state->isPosModeLoading() && modeRadio(*m_hub, 0)->isVisible());
        QCOMPARE(m_state->mods(), 1);
        QVERIFY(!modeRadio(*m_hub, 0)->isChecked());
        QVERIFY(modeRadio(*m_hub, 1)->isChecked());
        QCOMPARE(m_hub->shownCards(), (QStringList{kPayments, kPermissions, kEmbedCode, kPageLook, kDisplay}));

        // The mode already set is no change.
        QTest::mouseClick(modeRadio(*m_hub, 1), Qt::LeftButton);
        QVERIFY(modeRadio(*m_hub, 1)->isChecked());
        // Checked straight after the click: a started update would show here as loading or as a
        // hidden radio.
        QVERIFY(!m_state->isPosModeLoading() && modeRadio(*m_hub, 1)->isVisible());
    }

    // Opens in mode 2, from the preference init() wrote, so clicking mode 0 is a real change.
    void shopModeBusyDisablesTheRadios()
    {
        CannedReply held = CannedReply::json(R"({"success":true})");
        held.held = true;
        m_server.reply("GET", kUpdateModePath, held);
        openHub(1280);
        QTest::mouseClick(modeRadio(*m_hub, 0), Qt::LeftButton);
        QTRY_COMPARE(m_server.heldCount(), 1);
        // The whole group is busy, not just the radio clicked, so that no second change can start
        // before the answer.
        for (int mode : {0, 1, 2}) {
            QVERIFY(modeRing(*m_hub, mode)->isVisible());
            QVERIFY(!modeRadio(*m_hub, mode)->isVisible());
            QVERIFY(!modeRadio(*m_hub, mode)->isEnabled());
        }
        // click() does nothing on a disabled button, so the request count stays at one.
        modeRadio(*m_hub, 1)->click();
        QCOMPARE(m_server.requestsTo(kUpdateModePath).size(), 1);

        m_server.releaseHeld();
        QTRY_VERIFY(modeRadio(*m_hub, 0)->isVisible());
        for (int mode : {0, 1, 2}) {
            QVERIFY(!modeRing(*m_hub, mode)->isVisible());
            // The modes exclude each other: after the answer only the radio for 0 is checked.
            QCOMPARE(modeRadio(*m_hub, mode)->isChecked(), mode == 0);
        }
        QCOMPARE(m_state->mods(), 0);
    }

private:
    QWidget *opened(const QString &card)
    {
        m_opened << card;
        return new QWidget;
    }

    // Sets the mode the way the app gets it, through a server reply and getPosMode(), so the
    // reading of the reply is covered too. A failed QCOMPARE returns from this helper only, and
    // the calling test runs on.
    void useMode(int mods)
    {
        m_server.reply("GET", kGetModePath,
                       CannedReply::json(QStringLiteral(R"({"data":[{"mods":%1}]})").arg(mods).toUtf8()));
        QCoro::waitFor(m_state->getPosMode());
        QCOMPARE(m_state->mods(), mods);
    }

    // Resized before it is shown, so that the first layout already has the wanted width. The wait
    // for exposure is needed because the tests ask isVisible() and send mouse clicks.
    void openHub(int width)
    {
        m_hub = std::make_unique<SettingScreen>(*m_state);
        m_hub->resize(width, 800);
        m_hub->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_hub.get()));
    }

    // setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so it is
    // emitted by hand. findData() gives -1 for a pattern the box lacks.
    static void choose(QComboBox *box, const QString &pattern)
    {
        const int index = box->findData(pattern);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    testsupport::FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    // Removes its directory, and the preferences file in it, when the test object is destroyed.
    QTemporaryDir m_prefs;
    // One store serves the providers of all tests and is not emptied in between.
    localdb::LocalStore m_store;
    QWidget m_window;
    std::unique_ptr<SettingProvider> m_state;
    std::unique_ptr<SettingScreen> m_hub;
    // Names of the cards opened since init(), in the order of the clicks.
    QStringList m_opened;
};

// Builds the QApplication that the widgets need and runs the private slots. The class with
// Q_OBJECT is defined in a .cpp, so its moc output has to be included below.
QTEST_MAIN(TstSettingsHub)
#include "tst_settings_hub.moc"
