// The counter's customisation: the bill round-off kept on the stand-in and
// read back as the till uses it, the rule replies the back end may give,
// the stored forms of the settings, the switch cards, the layout choice and
// the theme and font settings.
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "core/utils/app_utils.h"
#include "customization/provider/customization_provider.h"
#include "customization/round_off/round_off_repository.h"
#include "customization/view/category_view_selection.h"
#include "customization/view/customization_screen.h"
#include "customization/view/customization_tiles.h"
#include "customization/view/theme_font_settings.h"
#include "ordering_module/menu/models/menu_type.h"
#include "shared/controls/toggle_switch.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using customization::CustomizationProvider;
using customization::CustomizationScreen;
using customization::RoundOffRepository;

namespace {

// The chain from client to repository to provider that the slots work on. The sound factory
// returns no player, so nothing is played, and the provider's failure messages are collected in
// failures instead of being shown as toasts.
struct Setup {
    // The failure callback captures this, so a Setup has to stay where it was built; the slots
    // create it in place and never copy or move it.
    explicit Setup(const ApiSettings &settings)
        : client(settings), repository(client), provider(
                                                    repository, [] { return std::unique_ptr<SoundPlayer>(); },
                                                    [this](const QString &text) { failures.append(text); })
    {
    }
    // The order of the members matters: they are built from top to bottom and destroyed in
    // reverse. The repository is given the client, the provider is given the repository, and
    // failures exists before the provider that may append to it and is still there when the
    // provider goes.
    ApiClient client;
    RoundOffRepository repository;
    QStringList failures;
    CustomizationProvider provider;
};

// Joins the three stored round-off settings into one text such as "on 6 +", so that one comparison
// checks switch, step index and sign together. It reads the preferences, not the provider, and so
// shows what was really stored.
QString ruleNow()
{
    return QStringLiteral("%1 %2 %3")
        .arg(AppPref::getIsRoundOff() ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(AppPref::getRoundOffType())
        .arg(AppPref::getRoundOffMode());
}

}   // namespace

// The slots share one preferences store. init() puts back only the shop id and the round-off rule;
// other settings carry over from slot to slot, so a slot that needs a certain start sets it
// itself, as layoutChoice() does with the menu type.
class TestCustomization : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
    }

    void init()
    {
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setIsRoundOff(false));
        QCoro::waitFor(AppPref::setRoundOffType(0));
        QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("\u00B1")));
    }

    // The rule chosen on the screen is what the back end keeps, what a
    // fresh read brings back and what the next bill is rounded by.
    void roundOffReachesTheBackEndAndTheBill()
    {
        // Declared before the Setup so that it is destroyed after it: the back end is still there
        // as long as the client is.
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        Setup s(standIn.settings());
        QCoro::waitFor(s.provider.setRoundOff(true));
        // Index 6 is the step 1.0 (see ruleNames_data()) and "+" rounds up, so 12.30 becomes 13.0
        // below.
        QCoro::waitFor(s.provider.applyRoundOff(QStringLiteral("+"), 6));
        QVERIFY(s.failures.isEmpty());
        QCOMPARE(AppUtils::getRoundOffValue(12.30), 13.0);

        // Spoils the local index on purpose. Without this, the "on 6 +" below would hold even if
        // the fetch stored nothing.
        QCoro::waitFor(AppPref::setRoundOffType(0));
        QVERIFY(QCoro::waitFor(s.repository.fetchRoundOffType()));
        QCOMPARE(ruleNow(), QStringLiteral("on 6 +"));

        // Switching off leaves index and sign stored but stops the rounding: 12.30 comes back as
        // it is.
        QCoro::waitFor(s.provider.setRoundOff(false));
        QCOMPARE(ruleNow(), QStringLiteral("off 6 +"));
        QCOMPARE(AppUtils::getRoundOffValue(12.30), 12.30);
        // Switched on again, the rule kept on the back end comes back.
        QCoro::waitFor(AppPref::setRoundOffType(2));
        QCoro::waitFor(s.provider.setRoundOff(true));
        QCOMPARE(ruleNow(), QStringLiteral("on 6 +"));
        QVERIFY(s.failures.isEmpty());
    }

    // Each row gives a reply body, whether the fetch reports success, and the rule stored
    // afterwards. ruleReplies() starts from "off 3 -", so a 3 or a "-" in the expected text is a
    // part the reply did not change.
    void ruleReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("rule");
        // The back end's reply: its "data" is the rule list as JSON text.
        const auto reply = [](const nlohmann::ordered_json &rules) {
            const nlohmann::ordered_json body = {{"success", true}, {"data", rules.dump()}};
            return QByteArray::fromStdString(body.dump());
        };
        using J = nlohmann::ordered_json;
        // J::array() fixes the outer level as a list with one object in it; with bare braces the
        // JSON library would decide by itself between list and object. A row with only a flag sets
        // the switch and leaves index and sign alone.
        QTest::newRow("flag 0") << reply(J::array({{{"flag", 0}}})) << true << QString::fromUtf8("off 3 -");
        QTest::newRow("flag 1") << reply(J::array({{{"flag", 1}}})) << true << QString::fromUtf8("on 3 -");
        // A named rule switches rounding on. The sign is taken from the name, and the index from
        // "value": "5" is the index 5, not the 0.5 in the name.
        QTest::newRow("named rule") << reply(J::array({{{"name", "Round Off - 0.5"}, {"value", "5"}}})) << true
                                    << QString::fromUtf8("on 5 -");
        // A name without any sign counts as "+", replacing the "-" stored before.
        QTest::newRow("no sign") << reply(J::array({{{"name", "Nearest"}, {"value", "1"}}})) << true
                                 << QString::fromUtf8("on 1 +");
        // A text that is no number keeps the old index 3, but the sign from the name is still
        // stored and the rule goes on; the fetch counts as a success.
        QTest::newRow("value not a number") << reply(J::array({{{"name", "Round Off \u00b1 1.0"}, {"value", "x"}}}))
                                            << true << QString::fromUtf8("on 3 \u00B1");
        // An empty list is a valid answer that changes nothing.
        QTest::newRow("empty list") << reply(J::array()) << true << QString::fromUtf8("off 3 -");
        // The reply itself is valid JSON, but the text inside "data" is cut off, so it is the
        // second parse that fails.
        QTest::newRow("data not JSON") << QByteArray::fromStdString(J{{"success", true}, {"data", "[{"}}.dump())
                                       << false << QString::fromUtf8("off 3 -");
        // A number where a text is expected fails the whole reply: the "+" of the name is not
        // stored either, so no half-read rule is left behind.
        QTest::newRow("value not text") << reply(J::array({{{"name", "Round Off + 1.0"}, {"value", 6}}})) << false
                                        << QString::fromUtf8("off 3 -");
        QTest::newRow("not JSON") << QByteArray("<html>") << false << QString::fromUtf8("off 3 -");
    }

    void ruleReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, rule);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/api/tablorixwd/getRoundoffType"), testsupport::CannedReply::json(body));
        // Index 3 and "-" differ from what init() stores, so a setting left alone can be told from
        // one set back to its start.
        QCoro::waitFor(AppPref::setRoundOffType(3));
        QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("-")));
        Setup s(testsupport::settingsAt(server.baseUrl()));
        QCOMPARE(QCoro::waitFor(s.repository.fetchRoundOffType()), ok);
        QCOMPARE(ruleNow(), rule);
    }

    // Offline the switch still takes effect on this terminal, and says the
    // back end did not hear of it.
    void roundOffOfflineStaysOnWithAFailureToast()
    {
        // Nothing answers at this address, so each request fails. Each of the two changes below is
        // stored locally first of all and adds one message: one after the switch, two after the
        // rule.
        Setup s(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        QCoro::waitFor(s.provider.setRoundOff(true));
        QVERIFY(AppPref::getIsRoundOff());
        QCOMPARE(s.failures.size(), 1);
        QCoro::waitFor(s.provider.applyRoundOff(QStringLiteral("-"), 4));
        QCOMPARE(ruleNow(), QStringLiteral("on 4 -"));
        QCOMPARE(s.failures.size(), 2);
    }

    // Checks what the setters write and how odd stored values are read back. It runs offline,
    // since these settings live in the preferences.
    void storedForms()
    {
        Setup s(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        // The alpha byte 0x40 is dropped and six upper-case hex digits are stored. Small parts
        // keep their leading zero, so (1, 2, 3) becomes "010203".
        s.provider.setItemCardColor(QColor::fromRgba(0x400AA89E));
        QCOMPARE(AppPref::getItemCardColor(), std::optional<QString>(QStringLiteral("0AA89E")));
        s.provider.setItemCardColor(QColor(1, 2, 3));
        QCOMPARE(AppPref::getItemCardColor(), std::optional<QString>(QStringLiteral("010203")));
        // A reset stores the default colour as a value; it does not empty the setting.
        s.provider.resetItemCardColor();
        QCOMPARE(AppPref::getItemCardColor(), std::optional<QString>(QStringLiteral("0AA89E")));

        s.provider.setItemImage(false);
        QCOMPARE(AppPref::getIsItemImage(), QStringLiteral("false"));
        // The switch is kept as text and "True" with a capital does not read as on, so whatever
        // writes this setting has to use the lower-case form.
        QCoro::waitFor(AppPref::setISItemImage(QStringLiteral("True")));
        QVERIFY(!s.provider.isItemImage());

        QVERIFY(!s.provider.navigationPending());
        s.provider.setItemPrice(false);
        QVERIFY(!s.provider.navigationPending());
        // This switch is read back through getIsVerticalOrderDetails(), without being negated.
        // Unlike the item price, it also marks a navigation as pending.
        s.provider.setHorizontalOrders(true);
        QVERIFY(AppPref::getIsVerticalOrderDetails());
        QVERIFY(s.provider.navigationPending());
        // Clears the mark left by the orders switch; otherwise the next check would pass even if
        // the category view did not set it.
        s.provider.consumeNavigation();
        s.provider.setCategoryViewType(QStringLiteral("h"));
        QVERIFY(s.provider.navigationPending());
        QCOMPARE(s.provider.menuType(), menu::MenuType::horizontal);
        QCoro::waitFor(AppPref::setMenuType(QStringLiteral("One_Column")));
        QCOMPARE(s.provider.menuType(), menu::MenuType::vertical);
        // Step indices end at 7, so a stored 9 is read as 7 and remains an entry of the list.
        QCoro::waitFor(AppPref::setRoundOffType(9));
        QCOMPARE(s.provider.roundOffTypeIndex(), 7);
    }

    // Pairs of index and step amount, with the first and the last index among them: 0 is 0.0005
    // and 7 is 10.0. Whole amounts keep one decimal in the name.
    void ruleNames_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("nearest 0.05") << QStringLiteral("\u00B1") << 2 << QStringLiteral("Round Off \u00B1 0.05");
        QTest::newRow("up 1.0") << QStringLiteral("+") << 6 << QStringLiteral("Round Off + 1.0");
        QTest::newRow("down 0.25") << QStringLiteral("-") << 4 << QStringLiteral("Round Off - 0.25");
        QTest::newRow("smallest") << QStringLiteral("+") << 0 << QStringLiteral("Round Off + 0.0005");
        QTest::newRow("largest") << QStringLiteral("-") << 7 << QStringLiteral("Round Off - 10.0");
    }

    // The dropdown's values name the rule and read back as sign and step.
    void ruleNames()
    {
        QFETCH(QString, sign);
        QFETCH(int, index);
        QFETCH(QString, name);
        QCOMPARE(customization::roundOffRuleName(sign, index), name);
        // The way back from the built name. It yields the sign and the index, not the amount:
        // "Round Off - 0.25" gives "-" and 4.
        const auto parsed = customization::parseRoundOffRule(name);
        QVERIFY(parsed);
        QCOMPARE(parsed->first, sign);
        QCOMPARE(parsed->second, index);
    }

    // Both sides of each limit: 600 and 900 already belong to the wider layout. At 1280 three
    // cards share the row, (1280 - 110 - 12) / 3 = 386 each.
    void cardsPerRow()
    {
        QCOMPARE(customization::cardsPerRow(599), 1);
        QCOMPARE(customization::cardsPerRow(600), 2);
        QCOMPARE(customization::cardsPerRow(899), 2);
        QCOMPARE(customization::cardsPerRow(900), 3);
        QCOMPARE(customization::cardWidth(1280), (1280 - 110 - 12) / 3);
    }

    // Shop mode decides the sections; the online-order switches write the
    // settings the push handler reads.
    void screenSectionsAndOnlineSwitches()
    {
        Setup s(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        CustomizationScreen::ShopMode mode{true, false};
        // The lambda holds mode by reference, so the slot can change the shop mode later without
        // building a new screen.
        CustomizationScreen screen(s.provider, false, {[&mode] { return mode; }, {}});
        screen.resize(1280, 800);
        // Looks a section up by object name at each call, so that no pointer found before a
        // rebuild() is used after it.
        const auto find = [&screen](const char *name) { return screen.findChild<QWidget *>(QLatin1String(name)); };
        QVERIFY(find("roundOffTile"));
        QVERIFY(!find("customization_settings_auto_accept_online_orders"));
        // The new mode shows only once rebuild() has asked for it; after that the round-off
        // section is gone and the online-order switches are there.
        mode = {false, true};
        screen.rebuild();
        QVERIFY(!find("roundOffTile"));
        auto *accept = find("customization_settings_auto_accept_online_orders")->findChild<ToggleSwitch *>();
        // Stored as the opposite of what the click has to give, so a click that wrote nothing
        // would fail the check. The bill switch below is tested the other way round, from true to
        // false.
        QCoro::waitFor(AppPref::setAutoAcceptOnlineOrder(false));
        accept->click();
        QVERIFY(AppPref::getAutoAcceptOnlineOrder());
        QVERIFY(accept->isChecked());
        auto *bill = find("customization_settings_online_order_bill_auto_print")->findChild<ToggleSwitch *>();
        QCoro::waitFor(AppPref::setOnlineAutoBillPrint(true));
        bill->click();
        QVERIFY(!AppPref::getOnlineAutoBillPrint());
    }

    void minutesEntry()
    {
        int saved = 10;
        // The tile reads and writes the value only through these two functions; saved stands for
        // the stored setting.
        customization::MinuteInputTile tile(
            QStringLiteral("t"), QStringLiteral("d"), [&saved] { return saved; }, [&saved](int v) { saved = v; });
        // The button is enabled only for an entry that is valid and differs from the saved value:
        // the unchanged 10 and the 0 leave it disabled, 15 enables it, and once 15 is saved it is
        // disabled again.
        QVERIFY(!tile.setButton()->isEnabled());
        tile.entry()->setText(QStringLiteral("0"));
        QVERIFY(!tile.setButton()->isEnabled());
        tile.entry()->setText(QStringLiteral("15"));
        QVERIFY(tile.isDirty());
        tile.setButton()->click();
        QCOMPARE(saved, 15);
        QVERIFY(!tile.setButton()->isEnabled());
        // setText() passes by a validator but is cut at the field's maximum length, so this shows
        // that the limit of three digits is a length limit.
        tile.entry()->setText(QStringLiteral("1234"));
        QCOMPARE(tile.entry()->text().size(), 3);
    }

    void layoutChoice()
    {
        Setup s(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        // Starts from another layout, so that the grid's card is not yet the current one when it
        // is clicked.
        QCoro::waitFor(AppPref::setMenuType(QStringLiteral("v")));
        customization::CategoryViewSelectionScreen screen(s.provider);
        screen.resize(1000, 700);
        screen.show();
        QCOMPARE(customization::offeredLayouts(false).size(), 4);
        QCOMPARE(customization::offeredLayouts(true).size(), 3);
        QTRY_VERIFY(screen.findChild<QFrame *>(QStringLiteral("category_grid_view")));
        auto *grid = screen.findChild<QFrame *>(QStringLiteral("category_grid_view"));
        QVERIFY(!grid->property("current").toBool());
        // The position puts the click near the frame's corner; by default Qt Test would click its
        // centre.
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(AppPref::getMenuType(), QStringLiteral("category_grid_view"));
        QVERIFY(s.provider.navigationPending());
        // The card is looked up again at each try, not taken from grid, because the choice may
        // have replaced the cards.
        QTRY_VERIFY(screen.findChild<QFrame *>(QStringLiteral("category_grid_view"))
                    && screen.findChild<QFrame *>(QStringLiteral("category_grid_view"))->property("current").toBool());
    }

    // The slider's positions run from 0 to 14 and the values fit equal steps from 0.8 to 3.5:
    // position 1 is 0.8 + 2.7 / 14 = 0.993, shown as 99%. No position is exactly 100%, which is
    // why the label of 1.0 is checked on its own.
    void printScale()
    {
        QCOMPARE(customization::printScaleLabel(customization::printScaleAt(0)), QStringLiteral("80%"));
        QCOMPARE(customization::printScaleLabel(customization::printScaleAt(1)), QStringLiteral("99%"));
        QCOMPARE(customization::printScaleLabel(customization::printScaleAt(14)), QStringLiteral("350%"));
        QCOMPARE(customization::printScaleLabel(1.0), QStringLiteral("100%"));
    }

    void fontSlidersStoreAtOnce()
    {
        Setup s(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        customization::ThemeAndFontSettingsScreen screen(s.provider, nullptr);
        // A slider limits what it is given to its range, so 30 arrives as its maximum and 25.0 is
        // stored. The value is in the preferences at once, without a save step.
        screen.itemFontSlider()->setValue(30);
        QCOMPARE(AppPref::getItemNameFontSize(), 25.0);
        screen.categoryFontSlider()->setValue(18);
        QCOMPARE(AppPref::getCategoryNameFontSize(), 18.0);
        screen.printSlider()->setValue(14);
        QCOMPARE(AppPref::getFontSizeForPrint(), 3.5);
    }

private:
    // Kept for the whole run, because the preferences file lies in this folder and the folder is
    // deleted with the object.
    QTemporaryDir m_dir;
};

TABLORIX_GUARDED_TEST_MAIN(TestCustomization)
#include "tst_customization.moc"
