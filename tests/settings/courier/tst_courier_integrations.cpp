// The courier integrations against the stand-in and a fake back end: only
// the courier shown is loaded, so Validate never sends one courier's key
// under the other's name; the blank check holds at every width; a refusal
// is a failure toast and keeps the form; the saved secret never comes back
// to the device nor reaches a log line.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/courier/courier_provider.h"
#include "settings/courier/delivery_integration_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/toast/custom_toast.h"
#include "support/api_at.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using settings::CourierProvider;
using settings::DeliveryIntegrationScreen;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using Validation = CourierProvider::Validation;

namespace {

// Request paths are matched exactly, so the odd spellings and casing have to stay as they are. The
// two GET paths load what is saved for a courier, and the two POST paths carry what Validate
// sends.
const QString kLalamoveDetails = QStringLiteral("/api/Delivery/GetlalamoveWD");
const QString kPorterDetails = QStringLiteral("/api/Delivery/GetPorterdetaildsWD");
const QString kSavePorter = QStringLiteral("/api/Delivery/SavePorterData");
const QString kSaveLalamove = QStringLiteral("/api/Delivery/SaveLalaMoveData");

// Filled by keepLog while it is installed and emptied by init(), so a test sees just the lines
// logged during its own run.
QStringList g_log;

// A plain function, because qInstallMessageHandler takes a function pointer and cannot carry
// state; that is why the lines go to a global. It does not pass messages on, so nothing logged
// while it is installed reaches the previous handler. A test must put that handler back.
void keepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log.append(message);
}

// Looks through the toasts CustomToast has on record and needs both kind and text to match, so the
// right words shown as the wrong kind do not count. Toasts from an earlier step count as well,
// which is why tests call CustomToast::closeAll() between steps.
bool toastShown(CustomToast::Kind kind, const QString &message)
{
    for (const CustomToast::Shown &toast : CustomToast::shown())
        if (toast.kind == kind && toast.message == message)
            return true;
    return false;
}

// ordered_json keeps members in the order they arrived, while plain nlohmann::json would sort
// them, so dump() can be compared with the literal wire text. With exceptions turned off, a body
// that is not JSON becomes a discarded value and fails the comparison instead of throwing.
nlohmann::ordered_json bodyOf(const testsupport::RecordedRequest &request)
{
    return nlohmann::ordered_json::parse(request.body.toStdString(), nullptr, false);
}

}   // namespace

// The tests share one window, one preferences file and the global log. Qt Test calls
// initTestCase() once, then init() and cleanup() around each test and each data row. A provider,
// client and server live inside the test that makes them.
class TestCourierIntegrations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The window is really shown because tests read isVisible() and send mouse clicks and
        // keys, which need visible widgets.
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
        // The store file is named before AppPref::init(), so the test's preferences go to the
        // temporary directory.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // This shop id turns up again later: it is the shopId member in validationBodies() and the
        // ending of the seeded key pk-demo-lalamove-1001.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    }

    void init()
    {
        // Toasts and the registry are reached through static calls and outlive a test. A failure
        // toast left from the previous data row would satisfy the next row's check at once.
        CustomToast::closeAll();
        nav::registry().clear();
        g_log.clear();
    }

    void cleanup()
    {
        // Deletes the screens that tests parent to the shared window. Direct children are enough,
        // as each takes its own children with it; a recursive list would also hold pointers
        // already freed along with their parents.
        qDeleteAll(m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        // Carries out pending deleteLater() calls now, so no half-dead object lives on into the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The seeded shop has Lalamove linked and no Porter account. Opening
    // loads Lalamove alone; Porter then shows an empty form, and Validate
    // refuses it instead of sending Lalamove's key as Porter's.
    void onlyTheCourierShownIsLoaded()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        CourierProvider provider(client);
        // Installed before the first load, so the log check at the end covers loading, the refused
        // Validate and the accepted one.
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        QCoro::waitFor(provider.openScreen());
        QCOMPARE(provider.selectedDeliveryMethod(), QStringLiteral("Lalamove"));
        QCOMPARE(provider.apiKey(), QStringLiteral("pk-demo-lalamove-1001"));
        // The secret itself stays empty while hasSavedSecret() is true: the provider reports that
        // one exists without holding its value.
        QVERIFY(provider.apiSecret().isEmpty());   // never held on the device
        QVERIFY(provider.hasSavedSecret());
        QCOMPARE(provider.deliveryProcess(), QStringLiteral("1"));
        // value_or turns an unset country into an empty string, so a missing value shows as an
        // ordinary mismatch.
        QCOMPARE(provider.selectedCountry().value_or(QString()), QStringLiteral("Malaysia"));
        QVERIFY(provider.countryList().contains(QStringLiteral("Singapore")));

        // Switching has to clear the Lalamove key and dispatch mode, although Porter has nothing
        // to put in their place. If the old key stayed, the Validate below would find the field
        // filled and send it.
        QCoro::waitFor(provider.chooseDeliveryMethod(QStringLiteral("Porter")));
        QVERIFY(provider.apiKey().isEmpty());
        QVERIFY(provider.deliveryProcess().isEmpty());
        QCOMPARE(QCoro::waitFor(provider.validateSelected()), Validation::MissingFields);
        QVERIFY(toastShown(CustomToast::Kind::Failure, l10n::tr("please_fill_all_required_fields")));
        QVERIFY(standIn.stub->seed()["couriers"]["porter"].is_null());

        // Porter typed and sent, with no dispatch mode chosen: manual.
        provider.setApiKey(QStringLiteral("  porter-key-77 "));
        QCOMPARE(QCoro::waitFor(provider.validateSelected()), Validation::Accepted);
        QVERIFY(toastShown(CustomToast::Kind::Success, l10n::tr("setting_porter_integration_validated")));
        // The key was typed with two spaces in front and one behind and is stored as
        // porter-key-77, so it is trimmed on the way out. Lalamove's own entry must come through
        // the Porter save unchanged.
        const nlohmann::ordered_json porter = standIn.stub->seed()["couriers"]["porter"];
        QCOMPARE(porter.value("api_key", ""), "porter-key-77");
        QCOMPARE(porter.value("delivery_process", ""), "0");
        QCOMPARE(standIn.stub->seed()["couriers"]["lalamove"].value("api_key", ""), "pk-demo-lalamove-1001");
        // Put back before the loop, so no message can be appended to g_log while it is being
        // walked.
        qInstallMessageHandler(previous);
        for (const QString &line : std::as_const(g_log)) {
            QVERIFY2(!line.contains(QLatin1String("sk-demo-lalamove")), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("porter-key")), qPrintable(line));
        }
    }

    // A load that another courier overtook lands nowhere.
    void aLateLoadOfTheOtherCourierIsDropped()
    {
        FakeHttpServer server;
        QVERIFY(server.start());
        CannedReply lalamove =
            CannedReply::json("{\"Result\":{\"status\":true,\"result\":[{\"api_key\":\"lala-key\",\"api_secret\":"
                              "\"lala-secret\",\"delivery_process\":\"1\",\"country\":\"Malaysia\"}]}}");
        // A held reply is kept by the server until releaseHeld(). That makes the overlap of the
        // two loads certain instead of a matter of timing.
        lalamove.held = true;
        server.reply("GET", kLalamoveDetails, lalamove);
        server.reply("GET", kPorterDetails, CannedReply::json("{\"Result\":{\"status\":true,\"result\":[]}}"));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CourierProvider provider(client);
        // Started but not awaited, since waiting here would block on the held reply. The task is
        // kept so that its end can be awaited below.
        auto loading = provider.loadSelectedDetails();
        // The Lalamove request must have reached the server before the courier changes; otherwise
        // there would be no late reply to drop.
        QTRY_COMPARE(server.heldCount(), 1);
        QCoro::waitFor(provider.chooseDeliveryMethod(QStringLiteral("Porter")));
        server.releaseHeld();
        // Waits until the overtaken load has handled its reply in full. Checking any earlier could
        // pass simply because the reply had not been processed yet.
        QCoro::waitFor(std::move(loading));
        QVERIFY(provider.apiKey().isEmpty());
        QVERIFY(!provider.hasSavedSecret());
        // Key, saved-secret mark and country all come with the late reply (lala-key, lala-secret,
        // Malaysia), so a trace of any of them would show that it was applied.
        QVERIFY(!provider.selectedCountry());
        QCOMPARE(QCoro::waitFor(provider.validateSelected()), Validation::MissingFields);
        QVERIFY(server.requestsTo(kSavePorter).isEmpty());
    }

    // The same check on a narrow and a wide window: nothing blank is sent.
    void blankFieldsAreRefusedAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("courier");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("secret");
        // Five blank cases at two widths make ten rows. Porter needs just a key, while Lalamove
        // needs a key and a secret; text made of spaces counts as blank for both.
        for (const int width : {400, 1280}) {
            const QByteArray at = QByteArray::number(width);
            QTest::newRow(at + ", Porter, no key") << width << "Porter"
                                                   << ""
                                                   << "";
            QTest::newRow(at + ", Porter, blank key") << width << "Porter"
                                                      << "   "
                                                      << "";
            QTest::newRow(at + ", Lalamove, no secret") << width << "Lalamove"
                                                        << "k-1"
                                                        << "";
            QTest::newRow(at + ", Lalamove, blank secret") << width << "Lalamove"
                                                           << "k-1"
                                                           << "  ";
            QTest::newRow(at + ", Lalamove, no key") << width << "Lalamove"
                                                     << ""
                                                     << "s-1";
        }
    }

    void blankFieldsAreRefusedAtEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, courier);
        QFETCH(QString, key);
        QFETCH(QString, secret);
        FakeHttpServer server;
        QVERIFY(server.start());
        // An empty result list stands for a shop with nothing saved, so the fields start blank and
        // hold just what the row types.
        server.reply("GET", kLalamoveDetails, CannedReply::json("{\"result\":[]}"));
        server.reply("GET", kPorterDetails, CannedReply::json("{\"result\":[]}"));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CourierProvider provider(client);
        m_window.resize(width, 800);
        auto *screen = new DeliveryIntegrationScreen(provider, &m_window);
        screen->resize(m_window.size());
        screen->show();
        // Waits for the screen's opening request before another courier is picked, so the choice
        // follows the initial load instead of racing it.
        QTRY_COMPARE(server.requestsTo(kLalamoveDetails).size(), 1);
        auto *choice = screen->findChild<QComboBox *>(QStringLiteral("courierChoice"));
        QVERIFY(choice);
        choice->setCurrentIndex(choice->findText(courier));
        // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the
        // signal is sent by hand to act as the user picking the courier.
        emit choice->activated(choice->currentIndex());
        QTRY_COMPARE(provider.selectedDeliveryMethod(), courier);
        auto *keyField = screen->findChild<QLineEdit *>(QStringLiteral("courierApiKey"));
        auto *secretField = screen->findChild<QLineEdit *>(QStringLiteral("courierApiSecret"));
        QCOMPARE(keyField->echoMode(), QLineEdit::Password);
        QCOMPARE(secretField->echoMode(), QLineEdit::Password);
        QTest::keyClicks(keyField, key);
        // Keys go to the secret field when the chosen courier's form shows it. The Porter rows
        // carry an empty secret, so nothing is lost when it is hidden.
        if (secretField->isVisible())
            QTest::keyClicks(secretField, secret);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("courierValidate")), Qt::LeftButton);
        QTRY_VERIFY(toastShown(CustomToast::Kind::Failure, l10n::tr("please_fill_all_required_fields")));
        // The toast alone does not prove that nothing was sent. The short wait lets a wrongly sent
        // request arrive before the two checks below.
        QTest::qWait(50);
        QVERIFY(server.requestsTo(kSavePorter).isEmpty());
        QVERIFY(server.requestsTo(kSaveLalamove).isEmpty());
        // The window is shared, and later screens take their size from it, so the width set in
        // initTestCase() is put back.
        m_window.resize(1280, 800);
    }

    // A refusal is a failure toast with the server's words, and the form
    // keeps what was typed; once accepted, the secret leaves the form, and
    // the next visit shows it as saved, never in clear.
    void refusalKeepsTheFormAndTheSecretStaysMasked()
    {
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        CourierProvider provider(client);
        auto *screen = new DeliveryIntegrationScreen(provider, &m_window);
        screen->resize(m_window.size());
        screen->show();
        auto *keyField = screen->findChild<QLineEdit *>(QStringLiteral("courierApiKey"));
        auto *secretField = screen->findChild<QLineEdit *>(QStringLiteral("courierApiSecret"));
        auto *country = screen->findChild<QComboBox *>(QStringLiteral("courierCountry"));
        // The countries arrive after the screen is shown. Once Singapore is in the list, the
        // opening load has got far enough for the field checks below.
        QTRY_VERIFY(country->findData(QStringLiteral("Singapore")) >= 0);
        QCOMPARE(keyField->text(), QStringLiteral("pk-demo-lalamove-1001"));
        QVERIFY(secretField->text().isEmpty());
        // The placeholder is the one sign in the field that a secret is saved, as the text itself
        // stays empty.
        QVERIFY(!secretField->placeholderText().isEmpty());

        // A saved secret is not sent back: Validate asks for it again.
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("courierValidate")), Qt::LeftButton);
        QTRY_VERIFY(toastShown(CustomToast::Kind::Failure, l10n::tr("please_fill_all_required_fields")));

        // A market the back end does not serve is refused.
        CustomToast::closeAll();
        // Set on the provider directly, past the combo box, so that a country the server refuses
        // can reach it.
        provider.setSelectedCountry(QStringLiteral("Atlantis"));
        QTest::keyClicks(secretField, QStringLiteral("sk-new-secret"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("courierValidate")), Qt::LeftButton);
        QTRY_VERIFY(toastShown(CustomToast::Kind::Failure, QStringLiteral("Please select a country")));
        QCOMPARE(secretField->text(), QStringLiteral("sk-new-secret"));
        QCOMPARE(keyField->text(), QStringLiteral("pk-demo-lalamove-1001"));
        QCOMPARE(standIn.stub->seed()["couriers"]["lalamove"].value("api_secret", ""), "sk-demo-lalamove-1001");

        CustomToast::closeAll();
        country->setCurrentIndex(country->findData(QStringLiteral("Singapore")));
        // As with the courier choice, setCurrentIndex() alone does not count as a user's pick. The
        // country set above on the provider gives way through this signal.
        emit country->activated(country->currentIndex());
        QTest::mouseClick(screen->findChild<QRadioButton *>(QStringLiteral("courierManual")), Qt::LeftButton);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("courierValidate")), Qt::LeftButton);
        QTRY_VERIFY(toastShown(CustomToast::Kind::Success, l10n::tr("setting_lalamove_integration_validated")));
        const nlohmann::ordered_json saved = standIn.stub->seed()["couriers"]["lalamove"];
        QCOMPARE(saved.value("api_secret", ""), "sk-new-secret");
        QCOMPARE(saved.value("country", ""), "Singapore");
        // The seeded dispatch mode was "1"; the click on the manual button makes it "0". Key and
        // secret are not typed again, so this save also shows that the form kept them after the
        // refusal.
        QCOMPARE(saved.value("delivery_process", ""), "0");
        QVERIFY(secretField->text().isEmpty());
        QVERIFY(provider.hasSavedSecret());
    }

    // What goes on the wire, member by member, in order.
    void validationBodies()
    {
        FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("POST", kSaveLalamove, CannedReply::json("{\"success\":true}"));
        server.reply("POST", kSavePorter, CannedReply::json("{\"message\":\"Invalid key\"}", 500));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        // Base addresses are handed to the provider and appear in the bodies as lalamovebaseurl
        // and porterbaseurl. The .invalid names are reserved and never resolve; requests still go
        // to the fake server.
        settings::CourierSettings addresses;
        addresses.porterApiBaseUrl = QStringLiteral("https://porter.invalid/v1");
        addresses.lalamoveApiBaseUrl = QStringLiteral("https://lalamove.invalid/v3");
        CourierProvider provider(client, addresses);
        provider.setApiKey(QStringLiteral(" lk "));
        provider.setApiSecret(QStringLiteral(" ls "));
        // No details were loaded first, so this body shows the defaults: country is null when none
        // was chosen, and the dispatch mode is "0". The spaces around lk and ls are gone.
        QCOMPARE(QCoro::waitFor(provider.validateSelected()), Validation::Accepted);
        const QList<testsupport::RecordedRequest> lalamove = server.requestsTo(kSaveLalamove);
        QCOMPARE(lalamove.size(), 1);
        QCOMPARE(bodyOf(lalamove.front()).dump(),
                 "{\"ApiKey\":\"lk\",\"ApiSecret\":\"ls\",\"country\":null,\"shopId\":\"1001\",\"t1\":\"LalaMove\","
                 "\"delivery_process_lala\":\"0\",\"lalamovebaseurl\":\"https://lalamove.invalid/v3\"}");
        QCOMPARE(lalamove.front().headers.value("content-type"), QByteArray("application/json"));

        // Unlike chooseDeliveryMethod(), this setter leaves the typed key in place. The Porter
        // body below therefore carries lk again, though without a secret or country.
        provider.setSelectedDeliveryMethod(QStringLiteral("Porter"));
        provider.setDeliveryProcess(QStringLiteral("1"));
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        QCOMPARE(QCoro::waitFor(provider.validateSelected()), Validation::Refused);
        qInstallMessageHandler(previous);
        QCOMPARE(bodyOf(server.requestsTo(kSavePorter).front()).dump(),
                 "{\"ApiKey\":\"lk\",\"shopId\":\"1001\",\"t1\":\"Porter\",\"delivery_process\":\"1\","
                 "\"porterbaseurl\":\"https://porter.invalid/v1\"}");
        QVERIFY(toastShown(CustomToast::Kind::Failure, QStringLiteral("Invalid key")));
        QVERIFY(g_log.contains(QStringLiteral("Porter Integration Status Code: 500")));
        // The field keeps its spaces while the body carried lk: trimming applies to what is sent,
        // not to what the user typed.
        QCOMPARE(provider.apiKey(), QStringLiteral(" lk "));
    }

    void marketList_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("countries");
        // Kept is the country in the saved details. With no usable market list it is the sole
        // entry, which makes it the expected result for the three replies that must be ignored.
        const QStringList before{QStringLiteral("Kept")};
        QTest::newRow("markets") << QByteArray(
            "{\"status\":true,\"result\":[{\"country\":\"Malaysia\"},{\"country\":\"Singapore\"}]}")
                                 << QStringList{QStringLiteral("Malaysia"), QStringLiteral("Singapore")};
        QTest::newRow("status false") << QByteArray("{\"status\":false,\"result\":[{\"country\":\"Malaysia\"}]}")
                                      << before;
        // The text "true" is not accepted in place of the boolean, so this reply is ignored like a
        // false one.
        QTest::newRow("status as text") << QByteArray("{\"status\":\"true\",\"result\":[{\"country\":\"Malaysia\"}]}")
                                        << before;
        QTest::newRow("no result") << QByteArray("{\"status\":true}") << before;
    }

    // The market list replaces the old one only on a reply that says so.
    void marketList()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, countries);
        FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", kLalamoveDetails,
                     CannedReply::json("{\"result\":[{\"api_key\":\"k\",\"api_secret\":\"s\",\"country\":\"Kept\"}]}"));
        server.reply("GET", QStringLiteral("/api/Delivery/GetLalaMoveMarket"), CannedReply::json(reply));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CourierProvider provider(client);
        QCoro::waitFor(provider.openScreen());
        QCOMPARE(provider.countryList(), countries);
        // The saved country stays selected even in the first row, where the new list holds
        // Malaysia and Singapore but not Kept.
        QCOMPARE(provider.selectedCountry().value_or(QString()), QStringLiteral("Kept"));
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

// QTEST_MAIN creates the application object before the test object. That order matters because
// m_window is a widget held by value, and a widget cannot be built without a QApplication.
QTEST_MAIN(TestCourierIntegrations)
#include "tst_courier_integrations.moc"
