// The web store's settings: what the repository sends and how it reads the
// replies, the state holder's pending changes and their partial saves, the
// missed-order minutes kept on a failed download, the settings screen's
// charge field, and the owner's changes kept by the stand-in across its
// restart.
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/online_order_setting/provider/online_orders_settings_provider.h"
#include "settings/online_order_setting/repository/online_order_setting_repository.h"
#include "settings/online_order_setting/view/method_panels.h"
#include "settings/online_order_setting/view/online_order_settings_screen.h"
#include "shared/toast/custom_toast.h"
#include "stub_store.h"
#include "support/api_at.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace onlineordersetting;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Ends in a slash so that a test adds just the route's name; the minutes are read under another
// path and so stand whole.
const QString kWeb = QStringLiteral("/api/TablorixWD/");
const QString kMissed = QStringLiteral("/api/WidgetMaster/GetMissedOrderTiming");

// Wraps a list the way the web store's routes reply: data is not an array but a text that itself
// holds JSON. A list [{"id":4}] goes out as "data":"[{\"id\":4}]". The row "list not text" in
// reads_data() sends the bare array instead and expects a failure.
QByteArray webList(const QByteArray &listJson)
{
    // A JSON value built from a std::string is a string and is not parsed, so dump() adds the
    // outer quotes and escapes the inner ones. Pasting listJson in directly would send an array.
    return QByteArray(R"({"message":"SUCCESS","data":)")
           + QByteArray(nlohmann::ordered_json(listJson.toStdString()).dump().c_str()) + "}";
}

// The task's value, or the message it failed with (waitFor would not end
// on a throw).
template<typename T>
std::pair<std::optional<T>, QString> outcomeOf(QCoro::Task<T> task)
{
    // The task comes in as a parameter, not a capture, so the coroutine's own frame holds it while
    // it is suspended. Just OperationFailure is turned into a text; another exception type would
    // still leave the coroutine.
    auto guarded = [](QCoro::Task<T> running) -> QCoro::Task<std::pair<std::optional<T>, QString>> {
        std::pair<std::optional<T>, QString> ended;
        try {
            ended.first = co_await std::move(running);
        } catch (const OperationFailure &failure) {
            ended.second = failure.message();
        }
        // One half is filled: first on success, second on failure. T may itself be an optional, so
        // a filled first can still hold "nothing found".
        co_return ended;
    };
    return QCoro::waitFor(guarded(std::move(task)));
}

// Looks for the exact text among the toasts CustomToast still lists. A toast from an earlier step
// of the same test matches too, since init() clears them between tests, not between steps.
bool toastSaid(const QString &message)
{
    for (const CustomToast::Shown &shown : CustomToast::shown())
        if (shown.message == message)
            return true;
    return false;
}

}   // namespace

class TestOnlineOrderSettings : public QObject {
    Q_OBJECT

private slots:
    // The order matters: the preferences get their file before they are read, the assets their
    // root before the texts are loaded, and the server is listening before its base URL goes into
    // the client.
    void initTestCase()
    {
        // Points the preferences at a temporary directory, so that the run neither reads nor
        // changes the ones of the machine it runs on.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        QVERIFY(m_server.start());
        m_client = std::make_unique<ApiClient>(testsupport::settingsAt(m_server.baseUrl()));
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
        // The toasts' clock stands still at zero, so no time passes by it however slowly a test
        // runs.
        CustomToast::setClock([] { return std::chrono::milliseconds(0); });
    }

    // Runs before every test and every data row, so toastSaid() and requestsTo() answer for the
    // current row alone.
    void init()
    {
        CustomToast::closeAll();
        m_server.clearRequests();
    }

    // Text and number are read alike, and whatever gives no minutes above zero falls back to 3:
    // "7" and 7 both give 7, while 0, -2, "abc" and a missing value give 3. These replies all
    // arrive as good ones; a failed download follows another rule, shown in
    // missedOrderMinutesKeptOnFailure().
    void missedOrderMinutes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("minutes");
        QTest::newRow("text") << QByteArray(R"({"data":[{"missed_order_min":"7"}]})") << 7;
        QTest::newRow("number") << QByteArray(R"({"data":[{"missed_order_min":7}]})") << 7;
        QTest::newRow("zero") << QByteArray(R"({"data":[{"missed_order_min":0}]})") << 3;
        QTest::newRow("negative") << QByteArray(R"({"data":[{"missed_order_min":-2}]})") << 3;
        QTest::newRow("not a number") << QByteArray(R"({"data":[{"missed_order_min":"abc"}]})") << 3;
        QTest::newRow("no minutes") << QByteArray(R"({"data":[{}]})") << 3;
        QTest::newRow("empty list") << QByteArray(R"({"data":[]})") << 3;
        QTest::newRow("no data") << QByteArray(R"({"message":"Success"})") << 3;
    }

    void missedOrderMinutes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, minutes);
        m_server.reply("GET", kMissed, CannedReply::json(body));
        OnlineOrderSettingRepository repository(*m_client);
        QCOMPARE(QCoro::waitFor(repository.getMissedOrderTiming()), minutes);
    }

    // A failed download keeps the minutes the shop set last.
    void missedOrderMinutesKeptOnFailure()
    {
        // Nine is chosen to differ from the fallback of 3: had the failure been turned into the
        // default and stored, the comparison below would read 3.
        QCoro::waitFor(AppPref::setMissedOrderTime(9));
        m_server.reply("GET", kMissed, CannedReply::json(R"({"message":"down"})", 500));
        OnlineOrderSettingRepository repository(*m_client);
        OnlineOrdersSettingsProvider provider(repository);
        QCoro::waitFor(provider.getMissedOrderTimeAPI());
        QCOMPARE(AppPref::getMissedOrderTime(), qint64(9));
        // The counterpart: a good reply does overwrite the stored minutes, 9 becoming 5. Without
        // it, a provider that never stored anything would pass the first half.
        m_server.reply("GET", kMissed, CannedReply::json(R"({"data":[{"missed_order_min":"5"}]})"));
        QCoro::waitFor(provider.getMissedOrderTimeAPI());
        QCOMPARE(AppPref::getMissedOrderTime(), qint64(5));
    }

    // Three endings are told apart: a row found, no row, and a failure. "No row" is a normal
    // answer and must not come out as a failure.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("found");
        QTest::newRow("a row") << webList(R"([{"id":4,"method_status":1,"custom_notes":null}])") << false << true;
        QTest::newRow("no row") << webList("[]") << false << false;
        // A message other than SUCCESS reads as "no setting" here and does not throw.
        QTest::newRow("other message") << QByteArray(R"({"message":"FAIL","data":"[]"})") << false << false;
        // The same row as a real array instead of a text: this breaks the reply's format and fails
        // the read.
        QTest::newRow("list not text") << QByteArray(R"({"message":"SUCCESS","data":[{"id":4}]})") << true << false;
        // One field of the wrong type is enough to fail the whole read; the number 20 is not
        // converted to text.
        QTest::newRow("prep time a number") << webList(R"([{"id":4,"prep_time":20}])") << true << false;
    }

    void reads()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        QFETCH(bool, found);
        m_server.reply("GET", kWeb + QStringLiteral("GetOrderMethodForShopAndMenu"), CannedReply::json(body));
        OnlineOrderSettingRepository repository(*m_client);
        // The repository reports a bad reply by throwing, so the call goes through outcomeOf(),
        // which hands back the message instead.
        const auto [setting, failure] = outcomeOf(repository.getOrderMethodSetting(1, 0));
        QCOMPARE(failure.isEmpty(), !fails);
        // A failed read has no value to look into, so just its message is checked. Otherwise
        // setting-> passes through the optional outcomeOf() added to the repository's own, which
        // is empty when the shop has no row.
        if (fails)
            QCOMPARE(failure, QStringLiteral("Failed to get order method setting"));
        else
            QCOMPARE(setting->has_value(), found);
    }

    // The status switch is refused by a body that says no, whatever the status.
    void onlineStatusRefusal_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << QByteArray(R"({"responseCode":"1","message":"Success"})") << true;
        // Silence counts as a yes: with neither success nor responseCode in the body, the change
        // is taken as accepted.
        QTest::newRow("no flag") << QByteArray("{}") << true;
        QTest::newRow("success false") << QByteArray(R"({"success":false,"message":"Store is closed"})") << false;
        QTest::newRow("response code 0") << QByteArray(R"({"responseCode":"0"})") << false;
    }

    // A refusal comes back as false and is not thrown, so waitFor() can be used directly, without
    // outcomeOf().
    void onlineStatusRefusal()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        m_server.reply("GET", QStringLiteral("/api/DashboardMaster/UpdateStoreOrderOnlineStatus"),
                       CannedReply::json(body));
        OnlineOrderSettingRepository repository(*m_client);
        QCOMPARE(QCoro::waitFor(repository.updateOnlineOrderStatus(0)), accepted);
    }

    // Stricter than the missed-order minutes: the text "1" reads as not required, and just the
    // number 1 as required. The second reply takes the place of the first on the same path.
    void commentsRequiredWantsTheNumber()
    {
        const QString path = QStringLiteral("/api/OrderMethodComments/GetCommentsRequired");
        OnlineOrderSettingRepository repository(*m_client);
        m_server.reply("GET", path, CannedReply::json(R"({"success":true,"data":{"comments_required":"1"}})"));
        QVERIFY(!QCoro::waitFor(repository.getCommentsRequired(1)));
        m_server.reply("GET", path, CannedReply::json(R"({"success":true,"data":{"comments_required":1}})"));
        QVERIFY(QCoro::waitFor(repository.getCommentsRequired(1)));
    }

    // A partly accepted save: the accepted change counts as saved, so that
    // undoing it later is a change again; the refused one stays pending.
    void partialPaymentSave()
    {
        // Assigning is answered with SUCCESS and taking away with FAIL, so that a save holding one
        // change of each kind is half accepted.
        m_server.reply("GET", kWeb + QStringLiteral("GetOrderingMethods"),
                       CannedReply::json(webList(R"([{"id":1,"delivery_method_name":"Take Away"}])")));
        m_server.reply("GET", kWeb + QStringLiteral("GetShopPaymentMethodFromOrderMethod"),
                       CannedReply::json(webList(R"([{"payment_method_id":1},{"payment_method_id":2}])")));
        m_server.reply("GET", kWeb + QStringLiteral("AssignPaymentMethodToShop"),
                       CannedReply::json(R"({"message":"SUCCESS"})"));
        m_server.reply("GET", kWeb + QStringLiteral("DeAssignPaymentMethodToShop"),
                       CannedReply::json(R"({"message":"FAIL"})"));
        OnlineOrderSettingRepository repository(*m_client);
        OnlineOrdersSettingsProvider provider(repository);
        QCoro::waitFor(provider.fetchOrderingMethods());
        QCoro::waitFor(provider.fetchSelectedPaymentMethods());
        // The stored set is {1, 2} and the ticks become {1, 3}, so the save has to assign 3 and
        // take away 2. With 3 accepted and 2 refused, the saved set becomes {1, 2, 3} while the
        // ticks stay {1, 3}.
        provider.togglePaymentMethod(3, true);
        provider.togglePaymentMethod(2, false);
        QVERIFY(!QCoro::waitFor(provider.savePaymentMethodChanges()));
        QVERIFY(toastSaid(QStringLiteral("Failed to update some payment methods.")));
        QCOMPARE(provider.savedPaymentMethodIds(), (QSet<int>{1, 2, 3}));
        QVERIFY(provider.hasUnsavedPaymentMethodChanges());   // the refused untick of 2
        // Ticking 2 again makes the ticks {1, 2, 3}, equal to the saved set, so nothing is
        // pending. Had the accepted 3 not been counted as saved, it would still show as a change.
        provider.togglePaymentMethod(2, true);
        QVERIFY(!provider.hasUnsavedPaymentMethodChanges());
        provider.togglePaymentMethod(3, false);
        QVERIFY(provider.hasUnsavedPaymentMethodChanges());
        // Forgets the first save's refused request for 2, so that the count below is about the
        // second save alone.
        m_server.clearRequests();
        // The result is left unread on purpose: what is checked is that just 3 is sent, as 2 is
        // ticked and saved again.
        QCoro::waitFor(provider.savePaymentMethodChanges());
        const QList<testsupport::RecordedRequest> sent =
            m_server.requestsTo(kWeb + QStringLiteral("DeAssignPaymentMethodToShop"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("payment_method_id")), QStringLiteral("3"));
    }

    // Works on the provider's memory alone: nothing is fetched or saved, so the stored set is
    // empty throughout.
    void paymentTicks()
    {
        OnlineOrderSettingRepository repository(*m_client);
        OnlineOrdersSettingsProvider provider(repository);
        provider.togglePaymentMethod(5, true);
        provider.togglePaymentMethod(5, false);   // the only one ticked
        QVERIFY(toastSaid(QStringLiteral("At least one payment method must be selected")));
        QCOMPARE(provider.selectedPaymentMethodIds(), QSet<int>{5});
        // With 5 and 6 ticked, 6 may go because 5 remains. The rule is about the last tick, not
        // about the one made first.
        provider.togglePaymentMethod(6, true);
        provider.togglePaymentMethod(6, false);
        QCOMPARE(provider.selectedPaymentMethodIds(), QSet<int>{5});
        QVERIFY(provider.hasUnsavedPaymentMethodChanges());   // 5 still differs from the stored none
    }

    // Every row starts from "shop", the provider's value before anything is loaded. A new option
    // is added at the end and a removed one leaves the others in place; "unsaved" compares the
    // result with that starting text.
    void deliveryToggles_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("unsaved");
        // Tapping the sole option leaves it on, so the text never becomes empty.
        QTest::newRow("the only one stays") << QStringList{"shop"} << "shop" << false;
        QTest::newRow("add self") << QStringList{"self"} << "shop,self" << true;
        QTest::newRow("remove shop") << QStringList{"self", "shop"} << "self" << true;
        QTest::newRow("self then partner") << QStringList{"self", "shop", "thirdparty"} << "self,thirdparty" << true;
        QTest::newRow("back to shop") << QStringList{"self", "self"} << "shop" << false;
        // Traced: "shop,self", then "self", then "self,shop". The option that comes back goes to
        // the end, not to its old place.
        QTest::newRow("order counts") << QStringList{"self", "shop", "shop"} << "self,shop" << true;
    }

    void deliveryToggles()
    {
        QFETCH(QStringList, taps);
        QFETCH(QString, options);
        QFETCH(bool, unsaved);
        OnlineOrderSettingRepository repository(*m_client);
        OnlineOrdersSettingsProvider provider(repository);
        for (const QString &tap : taps)
            provider.toggleDeliveryOption(tap);
        QCOMPARE(provider.deliveryOptions(), options);
        QCOMPARE(provider.hasUnsavedDeliveryOptionChanges(), unsaved);
    }

    void customerOptionPartialSave()
    {
        m_server.reply("GET", kWeb + QStringLiteral("getUserOptionDetails"),
                       CannedReply::json(webList(R"([{"id":1,"first_name":"1","last_name":1,"phone_no":1}])")));
        // The first request succeeds and the second is refused. Which of the two options is
        // refused depends on the order they are sent in, so the checks below hold for either.
        m_server.replySequence(
            "GET", kWeb + QStringLiteral("MakeUserDetailsOptional"),
            {CannedReply::json(R"({"message":"SUCCESS"})"), CannedReply::json(R"({"message":"FAIL"})")});
        OnlineOrderSettingRepository repository(*m_client);
        OnlineOrdersSettingsProvider provider(repository);
        QVERIFY(provider.firstNameEnabled());   // ticked while nothing is loaded
        QCoro::waitFor(provider.fetchUserOptionDetails());
        // Off and on again ends where the loaded details began, so nothing is pending. This would
        // fail if the text "1" of first_name had been read as unticked.
        provider.toggleFirstName(false);
        provider.toggleFirstName(true);
        QVERIFY(!provider.hasUnsavedCustomerOptionChanges());
        provider.toggleFirstName(false);
        provider.toggleLastName(false);
        QVERIFY(!QCoro::waitFor(provider.saveCustomerOptionChanges()));
        QVERIFY(toastSaid(QStringLiteral("Failed to update some options.")));
        QVERIFY(provider.hasUnsavedCustomerOptionChanges());
        // The one request is the fetch above. Loading again after a half-refused save would
        // replace the owner's pending choice with the stored value.
        QCOMPARE(m_server.requestsTo(kWeb + QStringLiteral("getUserOptionDetails")).size(), 1);   // no reload
    }

    // Label and amount travel in one query value, joined by four stars: "Packing & bag" and "10"
    // become "Packing & bag****10". A label holding the stars itself could not be told from the
    // joint.
    void chargeWire()
    {
        const QString path = kWeb + QStringLiteral("InsertDefaultEntryForShopOrderMethod");
        m_server.reply("GET", kWeb + QStringLiteral("GetOrderingMethods"),
                       CannedReply::json(webList(R"([{"id":1,"delivery_method_name":"Take Away"}])")));
        m_server.reply("GET", path, CannedReply::json(R"({"message":"SUCCESS"})"));
        m_server.reply("GET", kWeb + QStringLiteral("GetOrderMethodForShopAndMenu"), CannedReply::json(webList("[]")));
        OnlineOrderSettingRepository repository(*m_client);
        OnlineOrdersSettingsProvider provider(repository);
        QCoro::waitFor(provider.fetchOrderingMethods());
        // Refused by the provider before anything is sent; the empty request list below proves it.
        QVERIFY(!QCoro::waitFor(provider.updateOrderMethodCharge(QStringLiteral("Box****1"), QStringLiteral("10"))));
        QVERIFY(m_server.requestsTo(path).isEmpty());
        QVERIFY(
            QCoro::waitFor(provider.updateOrderMethodCharge(QStringLiteral("Packing & bag"), QStringLiteral("10"))));
        const QList<testsupport::RecordedRequest> sent = m_server.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        // Fully decoded, so that the ampersand compares as typed. Sent without encoding, it would
        // have ended the value at "Packing ".
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("method_status"), QUrl::FullyDecoded),
                 QStringLiteral("Packing & bag****10"));
        QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("flag")), QStringLiteral("order_method_charge"));
    }

    // The filter keeps the leading part that still reads as an amount with at most two decimals,
    // and cuts at the first character that does not fit. "12.345" is cut to "12.34", not rounded,
    // and "1a5" gives "1", not "15". A leading point stays without a zero before it.
    void amountFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("three decimals") << "12.345"
                                        << "12.34";
        QTest::newRow("letter after") << "12a"
                                      << "12";
        QTest::newRow("pasted") << "1a5"
                                << "1";
        QTest::newRow("two points") << "1.2.3"
                                    << "1.2";
        QTest::newRow("point first") << ".5"
                                     << ".5";
    }

    void amountFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(AdditionalChargeWidget::filteredAmount(typed), kept);
    }

    // The owner's story on the stand-in: delivery switched off for the web
    // store, a packing charge, a payment method taken away, a note for the
    // customers; each is there after the stand-in restarts on its store.
    void ownerChangesSurviveARestart()
    {
        QTemporaryDir storeDir;
        const QString storePath = storeDir.filePath(QStringLiteral("store.sqlite"));
        quint16 port = 0;
        std::unique_ptr<BackendStub> stub = standin::onStore(storePath, port);
        QVERIFY(stub);
        {
            // This block ends the first client, repository and provider before the restart, so
            // whatever is read back later comes from the store and not from their memory.
            ApiClient client(standin::settingsFor(port));
            OnlineOrderSettingRepository repository(client);
            OnlineOrdersSettingsProvider provider(repository);
            QCoro::waitFor(provider.initialApiCall());
            QCOMPARE(provider.orderTypeMenus(), (QStringList{"Take Away", "Dine In", "Home Delivery"}));
            QVERIFY(provider.methodSwitchedOn());
            // The status change applies to the method selected at that moment, so Home Delivery is
            // selected before it is switched off, and Take Away before the charge and the note are
            // saved.
            QCoro::waitFor(provider.updateSelectedorderingMethodsIndex(OnlineOrdersSettingsProvider::kHomeDelivery));
            QCoro::waitFor(provider.updateOrderMethodStatus(false));
            QVERIFY(!provider.methodSwitchedOn());
            QCoro::waitFor(provider.updateSelectedorderingMethodsIndex(OnlineOrdersSettingsProvider::kTakeAway));
            QVERIFY(
                QCoro::waitFor(provider.updateOrderMethodCharge(QStringLiteral("Packing"), QStringLiteral("1.50"))));
            QVERIFY(QCoro::waitFor(provider.updateCustomNotes(QStringLiteral("Ready in 20 minutes"))));
            provider.togglePaymentMethod(2, false);
            QVERIFY(QCoro::waitFor(provider.savePaymentMethodChanges()));
            // A toggle, not a choice: the options read back below are "shop" alone, so "self" was
            // on before and this tap takes it off.
            provider.toggleDeliveryOption(QStringLiteral("self"));
            QVERIFY(QCoro::waitFor(provider.saveDeliveryOptionChanges()));
        }
        stub.reset();
        stub = standin::onStore(storePath, port);
        QVERIFY(stub);
        // Built after the restart, because the port is read here.
        ApiClient client(standin::settingsFor(port));
        OnlineOrderSettingRepository repository(client);
        OnlineOrdersSettingsProvider provider(repository);
        QCoro::waitFor(provider.initialApiCall());
        QCOMPARE(provider.deliveryOptions(), QStringLiteral("shop"));
        // No method is selected first: the setting initialApiCall() loads is the one Take Away was
        // given, with its charge and note.
        QCOMPARE(provider.methodSetting()->orderMethodChargeLabel, QStringLiteral("Packing"));
        QCOMPARE(provider.methodSetting()->orderMethodChargeAmount, QStringLiteral("1.50"));
        QCOMPARE(provider.methodSetting()->customNotes, QStringLiteral("Ready in 20 minutes"));
        QCOMPARE(provider.selectedPaymentMethodIds(), QSet<int>{1});
        // The switch belongs to each method, so Home Delivery has to be selected before its "off"
        // can be seen.
        QCoro::waitFor(provider.updateSelectedorderingMethodsIndex(OnlineOrdersSettingsProvider::kHomeDelivery));
        QVERIFY(!provider.methodSwitchedOn());
        // The store's record is what every route answers.
        const nlohmann::ordered_json &kept = stub->seed().at("online_order_settings");
        QCOMPARE(kept.at("shop_delivery_option").get<std::string>(), std::string("shop"));
    }

    // The screen: the charge panel refuses the wire's separator in its label
    // and sends nothing; the customer details show for dine in only.
    void screenChargeAndPanels()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        OnlineOrderSettingRepository repository(client);
        OnlineOrdersSettingsProvider provider(repository);
        // The window is the parent, but the screen works on a provider local to this test, so it
        // is deleted by hand at the end and not left to the window.
        auto *screen = new OnlineOrderSettingsScreen(provider, nullptr, &m_window);
        screen->resize(1280, 760);
        screen->show();
        QTRY_VERIFY(!provider.initialLoading()
                    && screen->findChild<QWidget *>(QStringLiteral("TopOnlineOrderCardWidget")));
        auto *takeAway = screen->findChild<QPushButton *>(QStringLiteral("onlineOrderSideEntry1"));
        QVERIFY(takeAway);
        takeAway->click();
        // Waits for the panel and for the method's data, as both arrive after the click.
        QTRY_VERIFY(screen->findChild<AdditionalChargeWidget *>() && !provider.methodLoading());
        QVERIFY(!screen->findChild<CustomerDetailsOptionsWidget *>());
        auto *charge = screen->findChild<AdditionalChargeWidget *>();
        auto *label = charge->findChild<QLineEdit *>(QStringLiteral("chargeLabelField"));
        auto *amount = charge->findChild<QLineEdit *>(QStringLiteral("chargeAmountField"));
        label->setText(QStringLiteral("Box****2"));
        // Clears what the field was loaded with, so that the typed keys are the whole amount. They
        // go in one by one as an owner types: the third 9 of "3.999" is dropped. The amount is
        // then valid, which leaves the label as the reason for the refusal.
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("3.999"));
        QCOMPARE(amount->text(), QStringLiteral("3.99"));
        charge->findChild<QPushButton *>(QStringLiteral("chargeSave"))->click();
        // The refusal is an inline text in the panel, so all its labels are searched for the
        // translated message.
        bool refused = false;
        for (QLabel *shown : charge->findChildren<QLabel *>())
            refused = refused || shown->text() == l10n::tr("setting_charge_label_cannot_contain_stars");
        QVERIFY(refused);
        QVERIFY(!provider.chargeBusy());
        // The charge panel's pointers are not used after this click, since another method's panels
        // are shown.
        auto *dineIn = screen->findChild<QPushButton *>(QStringLiteral("onlineOrderSideEntry2"));
        dineIn->click();
        QTRY_VERIFY(screen->findChild<CustomerDetailsOptionsWidget *>() && !provider.methodLoading());
        // Goes before the provider, repository and client, which are destroyed as the test
        // returns.
        delete screen;
    }

private:
    // Members are destroyed in reverse order: the window, the client, the server it talks to, and
    // last the directory with the preferences file.
    QTemporaryDir m_dir;
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    QWidget m_window;
};

TABLORIX_GUARDED_TEST_MAIN(TestOnlineOrderSettings)
#include "tst_online_order_settings.moc"
