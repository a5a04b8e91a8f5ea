// The shop's manual delivery charges: the wire's amounts text, what a
// download keeps and stores for the settle screen, the list's local edits,
// a save that the server refuses (failure toast, changes kept), the screen's
// question before unsaved changes are left, and the round trip through the
// back end's stand-in to the amounts the settle screen offers.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "settings/manual_delivery_charge/manual_delivery_charge_provider.h"
#include "settings/manual_delivery_charge/manual_delivery_charge_screen.h"
#include "shared/controls/toggle_switch.h"
#include "shared/toast/custom_toast.h"
#include "support/api_at.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using settings::ManualDeliveryChargeProvider;
using settings::ManualDeliveryChargeScreen;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kGet = QStringLiteral("/api/UserMaster/GetTablorixDeliveryChargeManual");
const QString kSave = QStringLiteral("/api/UserMaster/AddTablorixDeliveryChargeManual");

// Builds a download reply in which the amounts are a JSON text inside the JSON, so their quotes
// need a backslash: ["5", 7.5] goes in as [\"5\", 7.5]. The status is put in unquoted, which lets
// a caller send either the number 1 or the text "1". Only quotes are escaped, so charges must hold
// no backslash of its own.
QByteArray record(const QByteArray &charges, const QByteArray &status)
{
    QByteArray quoted = charges;
    quoted.replace('"', "\\\"");
    return R"({"message":"Success","data":[{"shop_id":"1001","delivery_charges":")" + quoted + R"(","status":)" + status
           + "}]}";
}

// Gives the kinds in the order shown, so comparing the whole list checks the number of toasts as
// well as their kind.
QList<CustomToast::Kind> toastKinds()
{
    QList<CustomToast::Kind> kinds;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        kinds << shown.kind;
    return kinds;
}

}   // namespace

class TestManualDeliveryCharges : public QObject {
    Q_OBJECT

private slots:
    // The window has to exist and be the toast host before a save can report anything, and the
    // store file is named before the preferences load from it.
    void initTestCase()
    {
        // The save test compares a toast with its English wording, so the texts must be loaded.
        QVERIFY(tablorix_test::loadEnglishTexts());
        QVERIFY(m_server.start());
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_client = std::make_unique<ApiClient>(testsupport::settingsAt(m_server.baseUrl()));
    }

    // Toasts and recorded requests are shared by all tests; both are emptied because tests count
    // them exactly.
    void init()
    {
        CustomToast::closeAll();
        m_server.clearRequests();
    }

    void cleanup()
    {
        // Only direct children are deleted, since each takes its own children along; a recursive
        // list would hold pointers that are already gone by the time they are reached.
        qDeleteAll(m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        // Objects given to deleteLater wait for an event loop that does not run between tests, so
        // their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void amountsText_data()
    {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QList<double>{} << QStringLiteral("[]");
        QTest::newRow("whole") << QList<double>{10} << QStringLiteral("[10.0]");
        QTest::newRow("two") << QList<double>{10, 12.5} << QStringLiteral("[10.0, 12.5]");
        // Each amount takes the shortest text that reads back as the same number, with at least
        // one decimal: 0.1 stays 0.1 and 0 becomes 0.0.
        QTest::newRow("shortest") << QList<double>{0.1, 2.25, 0} << QStringLiteral("[0.1, 2.25, 0.0]");
    }

    void amountsText()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(QString, text);
        QCOMPARE(ManualDeliveryChargeProvider::amountsText(amounts), text);
        // Checks the way back as well. The expected list is wrapped in an optional so that "[]"
        // must parse to an empty list and not to no value at all.
        QCOMPARE(ManualDeliveryChargeProvider::parseAmounts(text), std::optional<QList<double>>(amounts));
    }

    // Each case starts from a loaded [1.0] switched on.
    void downloads_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("stored");   // the preference afterwards
        // What the first download leaves in the provider and in the preference; rows that keep the
        // old state expect exactly these.
        const QList<double> kept{1};
        const QString old = QStringLiteral("[1.0]");
        QTest::newRow("10.0 and 20.5") << CannedReply::json(record("[10.0, 20.5]", "1")) << true
                                       << QList<double>{10, 20.5} << true << QStringLiteral("[10.0, 20.5]");
        // The preference takes the server's text untouched: written anew from the numbers it would
        // read [10.0, 20.5].
        QTest::newRow("text as received") << CannedReply::json(record("[10,20.50]", "1")) << true
                                          << QList<double>{10, 20.5} << true << QStringLiteral("[10,20.50]");
        // Amounts may come as number texts; the list holds them as numbers, the preference still
        // as they came.
        QTest::newRow("number texts") << CannedReply::json(record(R"(["5", 7.5])", "1")) << true
                                      << QList<double>{5, 7.5} << true << QStringLiteral(R"(["5", 7.5])");
        // Only the number 1 switches the charges on. The text "1" leaves them off, though the
        // amounts of the same reply are taken.
        QTest::newRow("status as text is off") << CannedReply::json(record("[3.0]", "\"1\"")) << true
                                               << QList<double>{3} << false << QStringLiteral("[3.0]");
        QTest::newRow("status 0") << CannedReply::json(record("[]", "0")) << true << QList<double>{} << false
                                  << QStringLiteral("[]");
        // A null counts as a successful read with no charges: the list empties, but the switch and
        // the stored text stay. The empty list in the next row counts as a failed read and changes
        // nothing.
        QTest::newRow("data null empties, stores nothing")
            << CannedReply::json(R"({"message":"Success","data":null})") << true << QList<double>{} << true << old;
        QTest::newRow("empty data keeps") << CannedReply::json(R"({"data":[]})") << false << kept << true << old;
        // One unreadable amount refuses the whole reply, so the 5.0 before it is not taken either.
        QTest::newRow("amount not a number keeps")
            << CannedReply::json(record(R"([5.0, "abc"])", "1")) << false << kept << true << old;
        QTest::newRow("amounts not a list keeps")
            << CannedReply::json(record("5.0", "1")) << false << kept << true << old;
        QTest::newRow("server error keeps") << CannedReply::json("{}", 500) << false << kept << true << old;
        QTest::newRow("cut body keeps") << CannedReply::json("{\"data\":[") << false << kept << true << old;
    }

    // Loads [1.0], makes the provider dirty, then downloads again with the row's reply and
    // compares the provider with the preferences.
    void downloads()
    {
        QFETCH(CannedReply, reply);
        QFETCH(bool, read);
        QFETCH(QList<double>, amounts);
        QFETCH(bool, enabled);
        QFETCH(QString, stored);
        ManualDeliveryChargeProvider provider(*m_client);
        m_server.reply("GET", kGet, CannedReply::json(record("[1.0]", "1")));
        QVERIFY(QCoro::waitFor(provider.getManualDeliveryCharge()));
        provider.addDeliveryCharge(QStringLiteral("4"));
        QVERIFY(provider.hasUnsavedDeliveryCharges());
        // Adding 4 and removing it brings the list back to [1.0], yet the changes still count as
        // unsaved: the mark follows the edits, not a comparison with what was loaded.
        provider.deleteDeliveryCharge(1);

        // Replaces the reply of the first download, which is answered from the same path.
        m_server.reply("GET", kGet, reply);
        QCOMPARE(QCoro::waitFor(provider.getManualDeliveryCharge()), read);
        QCOMPARE(provider.deliveryCharges(), amounts);
        QCOMPARE(provider.isDeliveryChargeEnabled(), enabled);
        QCOMPARE(AppPref::getManualDeliveryCharges(), stored);
        QCOMPARE(AppPref::getIsDeliveryChargeEnabled(), enabled);
        // A download that was read drops the local changes and their mark; one that failed leaves
        // both.
        QCOMPARE(provider.hasUnsavedDeliveryCharges(), !read);
        QVERIFY(!provider.isDeliveryChargeLoading());
        QCOMPARE(m_server.requestsTo(kGet).last().query.queryItemValue(QStringLiteral("shop_id")),
                 QStringLiteral("1001"));
    }

    // Covers the edits made before any save: adding with its refusals and limit, then editing and
    // deleting on a second provider. Refusals are returned as text keys, and an empty string means
    // the amount is accepted.
    void localEdits()
    {
        ManualDeliveryChargeProvider provider(*m_client);
        m_server.reply("GET", kGet, CannedReply::json(record("[10.0]", "1")));
        QVERIFY(QCoro::waitFor(provider.getManualDeliveryCharge()));

        // Adding: 10 is 10.0, "." is no amount, 0 is one.
        QCOMPARE(provider.refusalOfNewAmount(QStringLiteral("10")),
                 QStringLiteral("setting_delivery_charge_already_exists"));
        QCOMPARE(provider.refusalOfNewAmount(QStringLiteral(".")), QStringLiteral("setting_invalid_amount"));
        QCOMPARE(provider.refusalOfNewAmount(QStringLiteral("0")), QString());
        // An amount that cannot be read is passed over without a change, so the list is not marked
        // unsaved.
        provider.addDeliveryCharge(QStringLiteral("."));
        QVERIFY(!provider.hasUnsavedDeliveryCharges());
        // The list starts with 10, and the nine amounts 0 to 8 bring it to ten, the limit.
        for (int amount = 0; amount < 9; ++amount)
            provider.addDeliveryCharge(QString::number(amount));
        QCOMPARE(provider.deliveryCharges().size(), ManualDeliveryChargeProvider::kMaxCharges);
        // 99 is not in the list, so only the limit can refuse it.
        QCOMPARE(provider.refusalOfNewAmount(QStringLiteral("99")),
                 QStringLiteral("setting_you_can_only_add_up_to_10_delivery_charges"));
        // A duplicate is a duplicate even when the list is full.
        QCOMPARE(provider.refusalOfNewAmount(QStringLiteral("3")),
                 QStringLiteral("setting_delivery_charge_already_exists"));

        // Editing in place: refusals keep edit mode, the same amount changes nothing.
        ManualDeliveryChargeProvider fresh(*m_client);
        m_server.reply("GET", kGet, CannedReply::json(record("[10.0, 20.0, 30.0]", "1")));
        QVERIFY(QCoro::waitFor(fresh.getManualDeliveryCharge()));
        fresh.setSelectedDeliveryChargeIndex(1);
        QCOMPARE(fresh.confirmEdit(1, QString()), QStringLiteral("setting_please_enter_a_delivery_charge"));
        QCOMPARE(fresh.confirmEdit(1, QStringLiteral(".")), QStringLiteral("setting_invalid_amount"));
        // 30 belongs to another row and is refused; 20.0 below is the row's own amount and is not
        // held against itself.
        QCOMPARE(fresh.confirmEdit(1, QStringLiteral("30")), QStringLiteral("setting_delivery_charge_already_exists"));
        QCOMPARE(fresh.selectedDeliveryChargeIndex(), std::optional<int>(1));
        // Confirming the unchanged amount ends the edit without marking the list as unsaved.
        QCOMPARE(fresh.confirmEdit(1, QStringLiteral("20.0")), QString());
        QVERIFY(!fresh.hasUnsavedDeliveryCharges());
        QCOMPARE(fresh.selectedDeliveryChargeIndex(), std::nullopt);
        fresh.setSelectedDeliveryChargeIndex(1);
        // The new amount takes the old one's place in the middle; the list is not sorted or
        // appended to.
        QCOMPARE(fresh.confirmEdit(1, QStringLiteral("25")), QString());
        QCOMPARE(fresh.deliveryCharges(), (QList<double>{10, 25, 30}));
        QVERIFY(fresh.hasUnsavedDeliveryCharges());
        // Removing a row ends any edit.
        fresh.setSelectedDeliveryChargeIndex(2);
        // Row 2 was being edited, and after this deletion only rows 0 and 1 exist, so a kept index
        // would point past the end.
        fresh.deleteDeliveryCharge(0);
        QCOMPARE(fresh.deliveryCharges(), (QList<double>{25, 30}));
        QCOMPARE(fresh.selectedDeliveryChargeIndex(), std::nullopt);
    }

    void saveSendsTheWholeList()
    {
        ManualDeliveryChargeProvider provider(*m_client);
        // Loaded as switched off, so that the switch found on at the end must come from the save
        // and the download after it.
        m_server.reply("GET", kGet, CannedReply::json(record("[10.0]", "0")));
        QVERIFY(QCoro::waitFor(provider.getManualDeliveryCharge()));
        provider.addDeliveryCharge(QStringLiteral("12.5"));
        m_server.reply("POST", kSave, CannedReply::json(R"({"message":"Success"})"));
        // Set before the save because a successful save downloads again before it returns.
        m_server.reply("GET", kGet, CannedReply::json(record("[10.0, 12.5]", "1")));
        QVERIFY(QCoro::waitFor(provider.addManualDeliveryCharge(true)));

        const testsupport::RecordedRequest sent = m_server.requestsTo(kSave).last();
        QCOMPARE(sent.query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("1001"));
        QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
        // The amounts go as one text and the status as a number, the same shapes a download
        // expects. The comparison is byte for byte, so the order of the keys counts too.
        QCOMPARE(sent.body, QByteArray(R"({"shop_id":"1001","delivery_charges":"[10.0, 12.5]","status":1})"));
        // What shows afterwards is the server's.
        QCOMPARE(m_server.requestsTo(kGet).size(), 2);
        QVERIFY(provider.isDeliveryChargeEnabled());
        QVERIFY(!provider.hasUnsavedDeliveryCharges());
        QVERIFY(!provider.isDeliveryChargeSaving());
        QCOMPARE(CustomToast::shown().last().message, QStringLiteral("Changes saved successfully"));
        QCOMPARE(CustomToast::shown().last().kind, CustomToast::Kind::Success);
    }

    // Three ways to fail: an HTTP error, a refusal in the body of a reply, and no server to reach.
    // The last row's reply is never used, as its request goes to a closed address.
    void refusedSaveKeepsTheChanges_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<bool>("offline");
        QTest::newRow("server error") << CannedReply::json(R"({"message":"boom"})", 500) << false;
        QTest::newRow("refused in so many words") << CannedReply::json(R"({"success":false,"message":"no"})") << false;
        QTest::newRow("no connection") << CannedReply{} << true;
    }

    void refusedSaveKeepsTheChanges()
    {
        QFETCH(CannedReply, reply);
        QFETCH(bool, offline);
        ManualDeliveryChargeProvider provider(*m_client);
        m_server.reply("GET", kGet, CannedReply::json(record("[10.0]", "1")));
        QVERIFY(QCoro::waitFor(provider.getManualDeliveryCharge()));
        provider.addDeliveryCharge(QStringLiteral("15"));
        m_server.reply("POST", kSave, reply);
        // Declared before the provider that refers to it, so it is destroyed after it.
        ApiClient closed(testsupport::settingsAt(FakeHttpServer::closedBaseUrl()));
        ManualDeliveryChargeProvider cutOff(closed);
        // Lets one set of checks serve both cases. The cut-off provider has loaded nothing, so its
        // list holds only the 15 added below.
        ManualDeliveryChargeProvider &saving = offline ? cutOff : provider;
        if (offline)
            cutOff.addDeliveryCharge(QStringLiteral("15"));
        CustomToast::closeAll();

        // The switch turned off: refused, it stays on and the list stays.
        QVERIFY(!QCoro::waitFor(saving.addManualDeliveryCharge(false)));
        QVERIFY(saving.hasUnsavedDeliveryCharges());
        QCOMPARE(saving.deliveryCharges().last(), 15.0);
        // The loaded provider stays on although the save asked for off; the cut-off one was never
        // switched on by a download and is still off.
        QCOMPARE(saving.isDeliveryChargeEnabled(), !offline);
        QVERIFY(!saving.isDeliveryChargeSaving());
        // Exactly one toast, and no success among them.
        QCOMPARE(toastKinds(), QList<CustomToast::Kind>{CustomToast::Kind::Failure});
        QCOMPARE(m_server.requestsTo(kGet).size(), 1);   // no download after a refusal
    }

    // Works the real screen by key and mouse: an amount is typed and added, leaving is asked about
    // and declined, and a refused switch goes back.
    void leavingWithUnsavedChangesAsks()
    {
        m_server.reply("GET", kGet, CannedReply::json(record("[10.0]", "1")));
        ManualDeliveryChargeProvider provider(*m_client);
        // Owned by the window, so cleanup deletes it.
        auto *screen = new ManualDeliveryChargeScreen(provider, &m_window);
        screen->resize(m_window.size());
        screen->show();
        // The screen starts its own download, so there is no task to wait for; the test polls
        // until the amount arrives.
        QTRY_COMPARE_WITH_TIMEOUT(provider.deliveryCharges(), QList<double>{10}, 10000);
        auto *save = screen->findChild<QPushButton *>(QStringLiteral("saveChargesButton"));
        // The save button stays hidden as long as nothing is unsaved.
        QVERIFY(save && !save->isVisible());

        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("newAmountField"));
        QTest::keyClicks(field, QStringLiteral("7.5x"));   // the x is not taken
        QCOMPARE(field->text(), QStringLiteral("7.5"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("addAmountButton")), Qt::LeftButton);
        QCOMPARE(provider.deliveryCharges(), (QList<double>{10, 7.5}));
        QVERIFY(field->text().isEmpty());
        QVERIFY(save->isVisible());

        screen->requestBack();
        QDialog *question = nullptr;
        // Polls because the question need not be open when requestBack returns. The second pair of
        // parentheses marks the assignment inside the condition as meant.
        QTRY_VERIFY((question = m_window.findChild<QDialog *>(QStringLiteral("unsavedChangesDialog"))));
        // Declining keeps the screen open and the changes in place.
        question->reject();
        QVERIFY(screen->isVisible());
        QCOMPARE(provider.deliveryCharges(), (QList<double>{10, 7.5}));

        // A switch that the server refuses stays where it was.
        m_server.reply("POST", kSave, CannedReply::json("{}", 500));
        auto *toggle = screen->findChild<ToggleSwitch *>(QStringLiteral("deliveryChargeSwitch"));
        QVERIFY(toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton);
        // Straight after the click one of two things must hold: the switch already shows off, or a
        // save is under way.
        QVERIFY(!toggle->isChecked() || provider.isDeliveryChargeSaving());
        QTRY_VERIFY_WITH_TIMEOUT(!provider.isDeliveryChargeSaving(), 10000);
        // The server answered 500, so the switch is back on once the save has ended.
        QVERIFY(toggle->isChecked());
        QVERIFY(provider.hasUnsavedDeliveryCharges());
    }

    // The owner's amounts reach the back end and come back as the choices
    // the settle screen offers.
    void standInRoundTrip()
    {
        // Declared first so that the back end outlives the client and both providers.
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(testsupport::settingsAt(standIn.url()));
        ManualDeliveryChargeProvider owner(client);
        QVERIFY(QCoro::waitFor(owner.getManualDeliveryCharge()));
        QCOMPARE(owner.deliveryCharges(), (QList<double>{2.5, 5, 7.5}));   // the seed's
        QVERIFY(owner.isDeliveryChargeEnabled());
        // From [2.5, 5, 7.5] to [2.5, 5, 7.5, 10], and without the first to [5, 7.5, 10].
        owner.addDeliveryCharge(QStringLiteral("10"));
        owner.deleteDeliveryCharge(0);
        // Saved without naming a switch state; the charges were on, and the later download finds
        // them still on.
        QVERIFY(QCoro::waitFor(owner.addManualDeliveryCharge()));

        // Another terminal's login download.
        QCoro::waitFor(AppPref::setManualDeliveryCharges(QString()));
        ManualDeliveryChargeProvider till(client);
        QVERIFY(QCoro::waitFor(till.getManualDeliveryCharge()));
        QCOMPARE(till.deliveryCharges(), (QList<double>{5, 7.5, 10}));
        QVERIFY(AppPref::getIsDeliveryChargeEnabled());
        // Each amount of the stored text becomes one choice, with its decimal kept: 5 is offered
        // as "5.0".
        QCOMPARE(manualDeliveryChargeChoices(AppPref::getManualDeliveryCharges()), (QStringList{"5.0", "7.5", "10.0"}));

        // Switched off, the settle screen offers none.
        QVERIFY(QCoro::waitFor(owner.addManualDeliveryCharge(false)));
        QVERIFY(QCoro::waitFor(till.getManualDeliveryCharge()));
        QVERIFY(!AppPref::getIsDeliveryChargeEnabled());
    }

private:
    FakeHttpServer m_server;
    QTemporaryDir m_dir;
    // A widget as a member needs the application to exist first; QTEST_MAIN creates it before the
    // test object.
    QWidget m_window;
    // Made only after the server is up, and destroyed before it, being declared last.
    std::unique_ptr<ApiClient> m_client;
};

QTEST_MAIN(TestManualDeliveryCharges)
#include "tst_manual_delivery_charges.moc"
