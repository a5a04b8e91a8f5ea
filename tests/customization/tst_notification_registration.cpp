// A terminal's registration for pushed online orders against the stand-in:
// which flag a new terminal gets, a terminal already listed in another
// letter case only signed in again, the sign-in status and its toasts, and
// this terminal's own flag when the back end is slow to answer.
#include "backend_stub.h"
#include "help_test_setup.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "customization/notification/pos_notification_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using customization::PosNotificationProvider;
using json = nlohmann::ordered_json;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// The device id init() stores and details() reports, so registration, sign-in status and flag
// lookup all name the same device. Its letters are lower case, so the data row that lists it in
// capitals differs from it by case alone.
const QString kThisTerminal = QStringLiteral("c41d-this-terminal");
const QString kFlagPath = QStringLiteral("/api/UserMaster/GetPosNotificationSettingByDeviceId");
const QString kStatusPath = QStringLiteral("/api/UserMaster/UpdatePosNotificationStatus");

// What the terminal says about itself when it registers. Each value is a string, even
// isPhysicalDevice: "true" here has to arrive at the back end as "1".
json details()
{
    return {{"model", "Windows 11 Pro"},     {"manufacturer", "Acme"}, {"isPhysicalDevice", "true"},
            {"systemVersion", "10.0.22631"}, {"name", "BAR-TILL"},     {"id", kThisTerminal.toStdString()}};
}

// "device_id=flag/status" for every kept device, in order.
QStringList keptDevices(const BackendStub &stub)
{
    QStringList out;
    // A seed without the list counts as no devices. A device without a status would print as -1,
    // which no expected row contains, so the gap shows up in the comparison.
    for (const json &device : stub.seed().value("notification_devices", json::array()))
        out << QStringLiteral("%1=%2/%3")
                   .arg(QString::fromStdString(device.value("device_id", "")),
                        QString::fromStdString(device.value("flag", "")), QString::number(device.value("status", -1)));
    return out;
}

// An already listed device in the back end's own form. The flag is a string while the status is a
// number; keptDevices() reads them with those types, and a number for the flag would make the JSON
// library throw.
json device(const char *id, const char *flag, int status)
{
    return {{"device_id", id},    {"user_id", "1"}, {"name", "FRONT"},
            {"model", "Windows"}, {"flag", flag},   {"status", status}};
}

}   // namespace

class TestNotificationRegistration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { helptest::prepare(m_dir, m_window); }

    // Runs before each test and each data row, so no row sees preferences changed by the one
    // before.
    void init()
    {
        // Toasts are compared as a whole list, so one left over from an earlier row would fail the
        // next.
        CustomToast::closeAll();
        // The preference setters are coroutines; waiting for them makes sure the values are stored
        // before the test body starts.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setDeviceId(kThisTerminal));
    }

    // Each row gives the devices listed beforehand, the expected outcome and the list afterwards.
    // The enum travels as an int, which needs no meta-type registration. In each row this terminal
    // is the last entry in kept, and the flag check at the end of the test relies on that.
    void aTerminalRegistersWithTheRightFlag_data()
    {
        QTest::addColumn<QByteArray>("listed");
        QTest::addColumn<int>("registration");
        QTest::addColumn<QStringList>("kept");
        using R = PosNotificationProvider::Registration;
        const QString me = kThisTerminal;
        // With nobody listed, no other device has flag 1, so the new terminal gets it: flag 1,
        // status 1.
        QTest::newRow("the shop's first terminal receives")
            << QByteArray("[]") << int(R::Added) << QStringList{me + QStringLiteral("=1/1")};
        // One device with flag 1 is enough for the newcomer to get 0. It is still signed in, hence
        // "=0/1".
        QTest::newRow("another terminal receives already")
            << QByteArray::fromStdString(json::array({device("front", "1", 1), device("pass", "0", 0)}).dump())
            << int(R::Added)
            << QStringList{QStringLiteral("front=1/1"), QStringLiteral("pass=0/0"), me + QStringLiteral("=0/1")};
        // The flag decides, not the sign-in status: front is signed in with status 1 but has flag
        // 0, so the new terminal gets 1.
        QTest::newRow("listed terminals, none receiving")
            << QByteArray::fromStdString(json::array({device("front", "0", 1)}).dump()) << int(R::Added)
            << QStringList{QStringLiteral("front=0/1"), me + QStringLiteral("=1/1")};
        // Only signed in again: its flag stays as the device screen left it.
        QTest::newRow("listed in capitals")
            << QByteArray::fromStdString(
                   json::array({device("front", "1", 1), device("C41D-THIS-TERMINAL", "0", 0)}).dump())
            << int(R::Known) << QStringList{QStringLiteral("front=1/1"), QStringLiteral("C41D-THIS-TERMINAL=0/1")};
    }
    void aTerminalRegistersWithTheRightFlag()
    {
        QFETCH(QByteArray, listed);
        QFETCH(int, registration);
        QFETCH(QStringList, kept);
        json seed;
        // A failed check inside a helper only leaves the helper, so the test has to ask for the
        // failure itself and stop.
        standin::loadSeed(seed);
        if (QTest::currentTestFailed())
            return;
        // Only the device list is replaced; the rest of the loaded seed stays as it was.
        seed["notification_devices"] = json::parse(listed.toStdString());
        standin::Options options;
        options.seed = &seed;
        const standin::Local standIn(options);
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        PosNotificationProvider devices(client);
        // No pause during registration, so the rows do not spend time waiting.
        devices.setRegistrationPause(std::chrono::milliseconds(0));
        const auto result =
            QCoro::waitFor(devices.addPosNotificationSetting(details(), 1001, 7, QStringLiteral("Asha")));
        QCOMPARE(int(result), registration);
        // The full list is compared in order, so a duplicate entry, a new terminal put anywhere
        // but last, or a changed flag on another device fails the row.
        QCOMPARE(keptDevices(*standIn.stub), kept);
        // A new device was appended, so the last entry is the one to inspect for the details sent
        // along.
        if (result == PosNotificationProvider::Registration::Added) {
            const json added = standIn.stub->seed()["notification_devices"].back();
            QCOMPARE(added.value("name", ""), std::string("BAR-TILL"));
            QCOMPARE(added.value("user_name", ""), std::string("Asha"));
            QCOMPARE(added.value("is_physical_device", ""), std::string("1"));
        } else {
            // A known terminal goes through the sign-in status update, and that is where this
            // toast comes from.
            QCOMPARE(testsupport::toastTexts(),
                     QStringList{QStringLiteral("Notification setting updated successfully!")});
        }
        // The flag this terminal then reads is the one it was given.
        const std::optional<QString> flag = QCoro::waitFor(devices.getFlag());
        // Takes the flag out of the expected text: "C41D-THIS-TERMINAL=0/1" gives "0/1" after the
        // equals sign, then "0". In that row the lookup must also find the entry despite the
        // different letter case.
        QCOMPARE(flag, std::optional<QString>(kept.last().section(QLatin1Char('='), 1).left(1)));
        // Reading the flag also stores it. The dereference is fine here because the comparison
        // above has already returned if no flag came.
        QCOMPARE(AppPref::getDeviceFlag(), *flag);
    }

    // A back end out of reach fails the login's registration; one that
    // refuses it does not.
    void registrationFailures_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<int>("registration");
        QTest::newRow("refused") << true << int(PosNotificationProvider::Registration::Refused);
        QTest::newRow("out of reach") << false << int(PosNotificationProvider::Registration::Unreachable);
    }
    // Both rows run the same registration; only the address the client is given differs.
    void registrationFailures()
    {
        QFETCH(bool, reachable);
        QFETCH(int, registration);
        FakeHttpServer api;
        QVERIFY(api.start());
        // An empty device list lets the registration get as far as the POST, which is then refused
        // with 400.
        api.reply("GET", QStringLiteral("/api/UserMaster/GetPosNotificationSetting"),
                  CannedReply::json(R"({"success":true,"data":[]})"));
        api.reply("POST", QStringLiteral("/api/UserMaster/AddPosNotificationSetting"),
                  CannedReply::json(R"({"success":false})", 400));
        ApiClient client(testsupport::settingsAt(reachable ? api.baseUrl() : FakeHttpServer::closedBaseUrl()));
        PosNotificationProvider devices(client);
        devices.setRegistrationPause(std::chrono::milliseconds(0));
        const auto result = QCoro::waitFor(devices.addPosNotificationSetting(details(), 1001, 7, QString()));
        QCOMPARE(int(result), registration);
        // With the closed address nothing reaches this server, so there is no request to look at.
        if (reachable) {
            const QList<testsupport::RecordedRequest> sent =
                api.requestsTo(QStringLiteral("/api/UserMaster/AddPosNotificationSetting"));
            // Exactly one request: a refusal is not tried again.
            QCOMPARE(sent.size(), qsizetype(1));
            const json body = json::parse(sent.first().body.toStdString());
            // Shop and user ids must be JSON numbers, since a string "1001" would not compare
            // equal. The flag below is the string "1", which follows from the empty list.
            QCOMPARE(body["shop_id"], json(1001));
            QCOMPARE(body["user_id"], json(7));
            QCOMPARE(body["product_name"], json("food product"));
            QCOMPARE(body["flag"], json("1"));
        }
    }

    // Signed in or out: the back end's answer as a toast.
    void deviceStatusToasts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("accepted") << 200 << QByteArray(R"({"success":true,"message":"ok"})")
                                  << QStringLiteral("Notification setting updated successfully!");
        // The HTTP status is 200 here, so the success field in the body decides, and the server's
        // message is shown unchanged.
        QTest::newRow("refused with the server's words")
            << 200 << QByteArray(R"({"success":false,"message":"No such device"})") << QStringLiteral("No such device");
        // Without a message the provider falls back on its own text, the same one an error status
        // gives.
        QTest::newRow("refused without words")
            << 200 << QByteArray(R"({"success":false})") << QStringLiteral("Failed to update notification setting.");
        QTest::newRow("an error status") << 500 << QByteArray("{}")
                                         << QStringLiteral("Failed to update notification setting.");
    }
    void deviceStatusToasts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, toast);
        FakeHttpServer api;
        QVERIFY(api.start());
        api.reply("GET", kStatusPath, CannedReply::json(reply, status));
        ApiClient client(testsupport::settingsAt(api.baseUrl()));
        PosNotificationProvider devices(client);
        // Status 0 is signing out. Only the status is passed in, so the device id checked below
        // comes from the stored preferences.
        QCoro::waitFor(devices.updateDeviceStatus(0));
        QCOMPARE(testsupport::toastTexts(), QStringList{toast});
        // value(0) gives an empty request if none was sent, so the comparisons fail instead of the
        // access going out of range.
        const QUrlQuery sent = api.requestsTo(kStatusPath).value(0).query;
        QCOMPARE(sent.queryItemValue(QStringLiteral("device_id")), kThisTerminal);
        QCOMPARE(sent.queryItemValue(QStringLiteral("status")), QStringLiteral("0"));
    }

    // The login waits for the flag behind its loader: a back end that never
    // answers gives up after the flag's time-out and keeps the stored flag.
    void aFlagThatNeverComesKeepsTheStoredOne()
    {
        FakeHttpServer api;
        QVERIFY(api.start());
        CannedReply never;
        never.never = true;
        api.reply("GET", kFlagPath, never);
        // A flag has to be stored first, or there would be nothing to show that the time-out left
        // it alone.
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("1")));
        ApiClient client(testsupport::settingsAt(api.baseUrl()));
        PosNotificationProvider devices(client);
        // Shortened so that the test waits about 200 ms for a reply that does not come.
        devices.setFlagTimeout(std::chrono::milliseconds(200));
        // No value means no answer, which the caller can tell apart from a flag of "0".
        QCOMPARE(QCoro::waitFor(devices.getFlag()), std::nullopt);
        QCOMPARE(AppPref::getDeviceFlag(), QStringLiteral("1"));
        // The question did go out, once, so the empty result comes from the waiting and not from a
        // call that was skipped.
        QCOMPARE(api.requestsTo(kFlagPath).size(), qsizetype(1));
    }

private:
    // Members rather than locals, so the directory and window last through all tests of the class.
    QTemporaryDir m_dir;
    QWidget m_window;
};

TABLORIX_GUARDED_TEST_MAIN(TestNotificationRegistration)
#include "tst_notification_registration.moc"
