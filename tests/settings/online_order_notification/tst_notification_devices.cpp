// The notification devices against the local stand-in of the back end: the
// shop's two terminals listed, the only one receiving online orders kept on
// at every width, the other switched on and off and deleted, this
// terminal's row known in any letter case, and the failures the state
// holder tells.
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "customization/notification/pos_notification_provider.h"
#include "localization/app_localizations.h"
#include "settings/online_order_notification/online_order_notification_setting_screen.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>

using customization::PosNotificationProvider;
using settings::NotificationDevice;
using settings::OnlineOrderNotificationSettingScreen;

namespace {

const QString kFront = QStringLiteral("b7f3c2a9-front-counter");
const QString kKitchen = QStringLiteral("4e1d8b60-kitchen-pass");

QStringList flagsOf(const QList<NotificationDevice> &devices)
{
    QStringList flags;
    for (const NotificationDevice &device : devices)
        flags.append(device.deviceId + QLatin1Char('=') + device.flag);
    return flags;
}

}   // namespace

class TestNotificationDevices : public QObject {
    Q_OBJECT

private slots:
    // The shop as it stands once its front counter has taken the pushed
    // orders (the stand-in's seed leaves the role to the first terminal).
    void initTestCase()
    {
        m_host.start();
        standin::loadSeed(m_seed);
        for (nlohmann::ordered_json &device : m_seed["notification_devices"])
            if (device.value("device_id", "") == kFront.toStdString()) {
                device["flag"] = "1";
                device["status"] = 1;
            }
    }

    void init()
    {
        CustomToast::closeAll();
        QCoro::waitFor(AppPref::setDeviceId(QStringLiteral("this-terminal")));
        standin::start(m_stub, m_port, {&m_seed, &m_pushPort});
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port, m_pushPort));
        m_devices = std::make_unique<PosNotificationProvider>(*m_client);
        QCoro::waitFor(m_devices->getPosNotificationSetting());
        QCOMPARE(flagsOf(m_devices->devices()),
                 QStringList({kFront + QStringLiteral("=1"), kKitchen + QStringLiteral("=0")}));
    }

    void cleanup()
    {
        m_host.clear();
        m_screen = nullptr;
        m_devices.reset();
        m_client.reset();
        m_stub.reset();
    }

    void theSeededDevicesAsListed()
    {
        const QList<NotificationDevice> devices = m_devices->devices();
        QCOMPARE(devices.at(0).name, QStringLiteral("FRONT-COUNTER"));
        QCOMPARE(devices.at(0).model, QStringLiteral("Windows 11 Pro"));
        QCOMPARE(devices.at(0).userId, std::optional<QString>(QStringLiteral("1")));
        QVERIFY(devices.at(0).signedIn);
        QVERIFY(!devices.at(1).signedIn);
        openScreen(1280);
        QCOMPARE(m_screen->list()->model()->rowCount(), 2);
        QVERIFY(!m_screen->isLoaderShown());
    }

    // The mended fault: the narrow rows used to send the last online
    // device's "0"; now both widths warn and send nothing.
    void theLastOnlineDeviceStaysOn_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 500;
    }

    void theLastOnlineDeviceStaysOn()
    {
        QFETCH(int, width);
        openScreen(width);
        QCOMPARE(m_screen->isNarrow(), width < 600);
        QTest::mouseClick(m_screen->list()->viewport(), Qt::LeftButton, {}, m_screen->offlineRect(0).center());
        QDialog *warning = nullptr;
        QTRY_VERIFY((warning = testsupport::openDialog<QDialog>(QStringLiteral("deviceWarningDialog"))));
        QTest::mouseClick(warning->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QTRY_VERIFY(!testsupport::openDialog<QDialog>(QStringLiteral("deviceWarningDialog")));
        PosNotificationProvider another(*m_client);
        QCoro::waitFor(another.getPosNotificationSetting());
        QCOMPARE(flagsOf(another.devices()).first(), kFront + QStringLiteral("=1"));
        QVERIFY(testsupport::toastTexts().isEmpty());
    }

    // Another device switched on after the confirmation; then the first may
    // go off. What the stand-in keeps is what every terminal reads.
    void theRoleMovesToTheOtherDevice_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 500;
    }

    void theRoleMovesToTheOtherDevice()
    {
        QFETCH(int, width);
        openScreen(width);
        // No: nothing is sent.
        QTest::mouseClick(m_screen->list()->viewport(), Qt::LeftButton, {}, m_screen->onlineRect(1).center());
        answer(QStringLiteral("cancelButton"));
        QTRY_VERIFY(!m_screen->isSwitching());
        QCOMPARE(m_devices->devices().at(1).flag, QStringLiteral("0"));
        QTest::mouseClick(m_screen->list()->viewport(), Qt::LeftButton, {}, m_screen->onlineRect(1).center());
        answer(QStringLiteral("confirmButton"));
        QTRY_COMPARE(m_devices->devices().at(1).flag, QStringLiteral("1"));
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                     QStringList{QStringLiteral("Notification setting updated successfully!")});
        // Two are on now: the first may go off.
        QTRY_VERIFY(!m_devices->isLoading() && !m_screen->isSwitching());
        CustomToast::closeAll();
        QTest::mouseClick(m_screen->list()->viewport(), Qt::LeftButton, {}, m_screen->offlineRect(0).center());
        QTRY_COMPARE(m_devices->devices().at(0).flag, QStringLiteral("0"));
        PosNotificationProvider another(*m_client);
        QCoro::waitFor(another.getPosNotificationSetting());
        QCOMPARE(flagsOf(another.devices()),
                 QStringList({kFront + QStringLiteral("=0"), kKitchen + QStringLiteral("=1")}));
    }

    // Wide rows send an Offline device's "0" again; narrow ones leave it.
    void offlineOfAnOfflineDevice_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sent");
        QTest::newRow("wide") << 1280 << true;
        QTest::newRow("narrow") << 500 << false;
    }

    void offlineOfAnOfflineDevice()
    {
        QFETCH(int, width);
        QFETCH(bool, sent);
        openScreen(width);
        QTest::mouseClick(m_screen->list()->viewport(), Qt::LeftButton, {}, m_screen->offlineRect(1).center());
        if (sent)
            QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                         QStringList{QStringLiteral("Notification setting updated successfully!")});
        else
            QTest::qWait(50);
        QCOMPARE(testsupport::toastTexts().isEmpty(), !sent);
        QCOMPARE(m_devices->devices().at(1).flag, QStringLiteral("0"));
    }

    void thisTerminalInAnyLetterCase()
    {
        QCoro::waitFor(AppPref::setDeviceId(kKitchen.toUpper()));
        QVERIFY(OnlineOrderNotificationSettingScreen::isCurrentDevice(m_devices->devices().at(1)));
        QVERIFY(!OnlineOrderNotificationSettingScreen::isCurrentDevice(m_devices->devices().at(0)));
        NotificationDevice unnamed;
        QCoro::waitFor(AppPref::setDeviceId(QString()));
        QVERIFY(!OnlineOrderNotificationSettingScreen::isCurrentDevice(unnamed));
        QCoro::waitFor(AppPref::setDeviceId(kKitchen.toUpper()));
        openScreen(1280);
        QVERIFY(m_screen->deleteRect(1).isValid());
        // This terminal's row has no delete to tap.
        QTest::mouseClick(m_screen->list()->viewport(), Qt::LeftButton, {}, m_screen->deleteRect(1).center());
        QTest::qWait(50);
        QVERIFY(!testsupport::openDialog<QDialog>(QStringLiteral("deviceConfirmationDialog")));
    }

    void anotherDeviceDeleted()
    {
        openScreen(1280);
        QTest::mouseClick(m_screen->list()->viewport(), Qt::LeftButton, {}, m_screen->deleteRect(1).center());
        answer(QStringLiteral("confirmButton"));
        QTRY_COMPARE(m_devices->devices().size(), 1);
        QCOMPARE(m_screen->list()->model()->rowCount(), 1);
        PosNotificationProvider another(*m_client);
        QCoro::waitFor(another.getPosNotificationSetting());
        QCOMPARE(flagsOf(another.devices()), QStringList{kFront + QStringLiteral("=1")});
    }

    // The state holder's own rules, on replies the stand-in does not give.
    void repliesTheStandInDoesNotGive()
    {
        testsupport::FakeHttpServer fake;
        QVERIFY(fake.start());
        ApiClient client(testsupport::settingsAt(fake.baseUrl()));
        PosNotificationProvider devices(client);
        const QString list = QStringLiteral("/api/UserMaster/GetPosNotificationSetting");
        fake.reply(
            "GET", list,
            testsupport::CannedReply::json(
                R"({"success":true,"data":[{"device_id":"a","flag":1,"status":"1"},{"device_id":"b","status":1}]})"));
        QCoro::waitFor(devices.getPosNotificationSetting());
        QCOMPARE(devices.devices().size(), 2);
        // A flag of the number 1 is online; a status of the text "1" is not signed in.
        QVERIFY(devices.devices().at(0).isOnline());
        QVERIFY(!devices.devices().at(0).signedIn);
        QVERIFY(devices.devices().at(1).signedIn);
        QVERIFY(!devices.devices().at(0).userId);
        // Another status keeps the list, with the failure toast.
        fake.reply("GET", list, testsupport::CannedReply::json(R"({"message":"down"})", 500));
        QCoro::waitFor(devices.getPosNotificationSetting());
        QCOMPARE(devices.devices().size(), 2);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("something_went_wrong_please_try_again")});
        // No data at all is an empty list.
        fake.reply("GET", list, testsupport::CannedReply::json(R"({"success":true,"data":null})"));
        QCoro::waitFor(devices.getPosNotificationSetting());
        QVERIFY(devices.devices().isEmpty());
        // A refused change keeps the flag and shows the server's words.
        CustomToast::closeAll();
        fake.reply("GET", QStringLiteral("/api/UserMaster/UpdatePosNotificationSetting"),
                   testsupport::CannedReply::json(R"({"success":false,"message":"Device is locked"})"));
        QVERIFY(!QCoro::waitFor(devices.updatePosNotificationSetting(QStringLiteral("a"), QStringLiteral("0"))));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{QStringLiteral("Device is locked")});
        // A deletion answered with 204 is done: the list is loaded again.
        fake.clearRequests();
        fake.reply("GET", QStringLiteral("/api/UserMaster/DeletePosNotificationSettingWithDeviceId"),
                   testsupport::CannedReply{204, QByteArray()});
        QCoro::waitFor(devices.deletePosNotificationSetting(QStringLiteral("1"), QStringLiteral("a")));
        QCOMPARE(fake.requestsTo(list).size(), 1);
        // An unknown id changes nothing and tells nobody.
        QSignalSpy changes(&devices, &settings::NotificationDeviceSource::changed);
        devices.updateUserStatus(QStringLiteral("zzz"), QStringLiteral("1"));
        QCOMPARE(changes.count(), 0);
    }

    // This terminal's flag is what the back end holds for it; none keeps
    // the stored one.
    void thisTerminalsFlag()
    {
        QCoro::waitFor(AppPref::setDeviceFlag(QStringLiteral("keep")));
        QCoro::waitFor(AppPref::setDeviceId(QStringLiteral("unknown-terminal")));
        QCOMPARE(QCoro::waitFor(m_devices->getFlag()), std::nullopt);
        QCOMPARE(AppPref::getDeviceFlag(), QStringLiteral("keep"));
        QCoro::waitFor(AppPref::setDeviceId(kFront));
        QCOMPARE(QCoro::waitFor(m_devices->getFlag()), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(AppPref::getDeviceFlag(), QStringLiteral("1"));
    }

private:
    void openScreen(int width)
    {
        m_host.resize(width);
        m_screen = new OnlineOrderNotificationSettingScreen(*m_devices);
        navigatorKey().push(m_screen);
        QTRY_VERIFY(m_screen->isVisible());
        // Laid out at the window's width before a row is tapped.
        QTRY_VERIFY(m_screen->list()->viewport()->width() > width / 2);
        QTRY_VERIFY(m_screen->onlineRect(1).isValid());
    }

    void answer(const QString &button)
    {
        QDialog *asked = nullptr;
        QTRY_VERIFY((asked = testsupport::openDialog<QDialog>(QStringLiteral("deviceConfirmationDialog"))));
        QTest::mouseClick(asked->findChild<QPushButton *>(button), Qt::LeftButton);
        QTRY_VERIFY(!testsupport::openDialog<QDialog>(QStringLiteral("deviceConfirmationDialog")));
    }

    testsupport::SettingsScreenHost m_host;
    nlohmann::ordered_json m_seed;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    quint16 m_pushPort = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<PosNotificationProvider> m_devices;
    OnlineOrderNotificationSettingScreen *m_screen = nullptr;
};

TABLORIX_GUARDED_TEST_MAIN(TestNotificationDevices)
#include "tst_notification_devices.moc"
