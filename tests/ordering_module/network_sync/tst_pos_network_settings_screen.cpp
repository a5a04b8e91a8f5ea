// The terminal sync settings screen on a real engine over loopback: the
// spinner before the engine has loaded, the address check of the connect
// form, the QR text of the main device, the warnings, the start-up role
// prompt, and the small pieces the screen is made of.
#include "support/free_port.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/network_sync/view/lan_kit.h"
#include "ordering_module/network_sync/view/lan_role_choice_dialog.h"
#include "ordering_module/network_sync/view/pos_network_sections.h"
#include "ordering_module/network_sync/view/pos_network_settings_screen.h"

#include "sync_test_setup.h"

#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace netsync;

// Runs the terminal sync settings screen, its cards and its dialogs against a live engine and
// checks what they show and store. A Device bundles a store, a network service and the engine on
// one loopback address; a test builds widgets on that engine, sends clicks and keys, then reads
// back the widgets, the engine and AppPref. Preferences are shared by the whole process, so init()
// clears the role state before a test or data row starts. Much of the work finishes in the event
// loop, which is why many checks poll with QTRY macros. Tests that start an engine stop its server
// at the end, because later tests listen on the same address and port.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<netsync::LanRole>)

namespace {

const quint16 kPort = testsupport::freeLoopbackPort();
const QString kMain = QStringLiteral("127.0.0.1");

// One device with its own store; not loaded until asked.
struct Device {
    // With loadNow false the engine exists but has not loaded, which lets a test look at the state
    // before loading and then call load() itself.
    explicit Device(const QString &ip, bool loadNow = true) : service(PosNetworkOptions::onLoopback(ip, kPort))
    {
        synctest::initStore(store, dir.path());
        // The engine keeps working through these pointers, so the store is initialised first and
        // both objects must outlive it.
        engine = std::make_unique<PosNetworkProvider>(&service, &store);
        engine->setSyncedOrders(&side);
        if (loadNow)
            QCoro::waitFor(engine->load());
    }

    // Member order matters: destruction runs backwards, so the engine goes first, then the objects
    // it was given, and the directory holding the store's files goes last.
    QTemporaryDir dir;
    localdb::LocalStore store;
    PosNetworkService service;
    synctest::MapOrders side;
    std::unique_ptr<PosNetworkProvider> engine;
};

// Puts the shared preferences back to a device that has chosen no role, knows no main device and
// advertises no address. Shop id S1 stays set because the QR text and the captain's handshake
// below expect it.
QCoro::Task<> resetRole()
{
    co_await AppPref::setLanRole(QString());
    co_await AppPref::setMainDeviceIp(QString());
    co_await AppPref::setAdvertisedIp(QString());
    co_await AppPref::setShopId(QStringLiteral("S1"));
}

// Finds dialogs by object name among the top-level windows; a dialog with a parent is still a
// window of its own. Hidden ones are skipped, so a dialog that has closed but is not yet deleted
// does not count as open.
QList<QDialog *> openDialogs(const QString &name)
{
    QList<QDialog *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->objectName() == name && dialog->isVisible())
            found.append(dialog);
    }
    return found;
}

}   // namespace

class TestPosNetworkSettingsScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        synctest::initProcess(m_prefs);
        // Hides the real network interfaces of the machine running the test. With a list present
        // the QR card would take its first address and store it, and the expected QR texts would
        // depend on the machine.
        MainDeviceQrCard::listInterfaceIps = [] { return QStringList(); };
    }
    // Qt Test calls this before each test function and again before each data row, so a role or
    // address stored by one row cannot leak into the next.
    void init() { QCoro::waitFor(resetRole()); }

    void spinnerUntilReady();
    void roleOptionsSwitchCards();
    void invalidAddressRefused_data();
    void invalidAddressRefused();
    void connectGetsTheParsedAddress();
    void qrCarriesTheAdvertisedAddress();
    void queueChangesRedrawOnlyTheQueue();
    void duplicateMainOverRejection();
    void peerRows();
    void warningRows_data();
    void warningRows();
    void rolePromptOnce();
    void rolePromptTerminalOpensTheForm();
    void peerNames_data();
    void peerNames();
    void kitPieces();
    void confirmDialog();

private:
    QTemporaryDir m_prefs;
};

// Before load() the screen has no status card at all; the same screen object builds its cards once
// the engine is ready, without being reopened.
void TestPosNetworkSettingsScreen::spinnerUntilReady()
{
    Device device(QStringLiteral("127.0.0.7"), false);
    PosNetworkSettingsScreen screen(*device.engine, false);
    QVERIFY(screen.isLoading());
    QVERIFY(!screen.statusCard());
    QCoro::waitFor(device.engine->load());
    QVERIFY(!screen.isLoading());
    QVERIFY(screen.statusCard() && screen.qrCard());
    // No role is stored at this point, so this is the default: an undecided device acts as main.
    QCOMPARE(screen.roleCard()->selected(), LanRole::main);
    QTRY_COMPARE(screen.statusCard()->chipText(), l10n::tr("local_server_live"));
    QCOMPARE(screen.statusCard()->addressText(), QStringLiteral("127.0.0.7"));
    // With no peers the header is the bare label; peerRows() shows the count that is appended once
    // one connects.
    QCOMPARE(screen.connectedDevicesHeader(), l10n::tr("local_server_connected_devices"));
    QVERIFY(screen.peerList()->findChild<QWidget *>(QStringLiteral("emptyPeers")));
    QCoro::waitFor(device.engine->stopServer());
}

// Picking a role option changes which cards are shown and nothing else. The engine keeps its role
// and its server until an address is submitted, so a user can look at the terminal form and go
// back.
void TestPosNetworkSettingsScreen::roleOptionsSwitchCards()
{
    Device device(QStringLiteral("127.0.0.7"));
    PosNetworkSettingsScreen screen(*device.engine, false);
    QTest::mouseClick(screen.roleCard()->option(LanRole::posTerminal), Qt::LeftButton);
    QVERIFY(screen.showsTerminalForm());
    QCOMPARE(screen.roleCard()->selected(), LanRole::posTerminal);
    // The engine is not touched: the device stays main until it connects.
    QCOMPARE(device.engine->role(), LanRole::main);
    QVERIFY(device.engine->isRunning());
    QCOMPARE(screen.connectForm()->linkText(), QString());
    QTest::mouseClick(screen.roleCard()->option(LanRole::main), Qt::LeftButton);
    QVERIFY(!screen.showsTerminalForm());
    QVERIFY(screen.statusCard());
    // Going back to main is not a stored choice either, so the start-up prompt would still have a
    // reason to ask.
    QVERIFY(!device.engine->hasChosenRole());
    QCoro::waitFor(device.engine->stopServer());
}

void TestPosNetworkSettingsScreen::invalidAddressRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fieldText");
    QTest::newRow("three groups") << QString("192.168.1") << QString("192.168.1");
    QTest::newRow("empty") << QString("") << QString("");
    QTest::newRow("letters cannot be typed") << QString("abc") << QString("");
    QTest::newRow("octet too large") << QString("300.1.1.1") << QString("300.1.1.1");
}

void TestPosNetworkSettingsScreen::invalidAddressRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, fieldText);
    Device device(QStringLiteral("127.0.0.7"));
    // Passing true opens the screen with the terminal form already showing, even though the
    // engine's role is main.
    PosNetworkSettingsScreen screen(*device.engine, true);
    ConnectMainForm *form = screen.connectForm();
    QVERIFY(form);
    // Sent as key presses because setting the text directly would bypass a validator on the field.
    QTest::keyClicks(form->addressField()->field(), typed);
    QCOMPARE(form->addressField()->field()->text(), fieldText);
    QTest::mouseClick(form->connectButton(), Qt::LeftButton);
    QCOMPARE(form->addressField()->errorText(), std::optional<QString>(l10n::tr("local_server_ip_invalid")));
    // A refused address must leave no trace: the role, the chosen flag and the stored main address
    // are all as they were before the click.
    QCOMPARE(device.engine->role(), LanRole::main);
    QVERIFY(!device.engine->hasChosenRole());
    QCOMPARE(AppPref::getMainDeviceIp(), QString());
    // Typing again clears the error.
    QTest::keyClicks(form->addressField()->field(), QStringLiteral("1"));
    // The error goes on any edit, not when the address becomes valid: "192.168.1" plus "1" gives
    // "192.168.11", which still has three groups, yet the message is gone.
    QCOMPARE(form->addressField()->errorText(), std::nullopt);
    QCoro::waitFor(device.engine->stopServer());
}

void TestPosNetworkSettingsScreen::connectGetsTheParsedAddress()
{
    Device device(QStringLiteral("127.0.0.7"));
    PosNetworkSettingsScreen screen(*device.engine, true);
    ConnectMainForm *form = screen.connectForm();
    // A fifth group: the check finds the address in it, and only that goes on.
    QTest::keyClicks(form->addressField()->field(), QStringLiteral("127.0.0.1.5"));
    // Return submits the form just as the connect button does.
    QTest::keyClick(form->addressField()->field(), Qt::Key_Return);
    QTRY_COMPARE(device.engine->mainDeviceIp(), kMain);
    QCOMPARE(device.engine->role(), LanRole::posTerminal);
    QTRY_COMPARE(AppPref::getMainDeviceIp(), kMain);
    QCOMPARE(form->addressField()->errorText(), std::nullopt);
    // No service listens on the main address in this test, so the link stays in its connecting
    // state and the text is stable to compare.
    QCOMPARE(form->linkText(), l10n::tr("local_server_connecting_to_main"));
    // On a terminal the main option stays unselected until the engine is main.
    QCOMPARE(screen.roleCard()->selected(), LanRole::posTerminal);
    QCoro::waitFor(device.engine->stopServer());
}

// Checks where the address in the QR text comes from: a typed address wins, an empty field falls
// back to the device's own address, and a listed interface is taken when nothing is stored.
void TestPosNetworkSettingsScreen::qrCarriesTheAdvertisedAddress()
{
    Device device(QStringLiteral("127.0.0.7"));
    PosNetworkSettingsScreen screen(*device.engine, false);
    MainDeviceQrCard *card = screen.qrCard();
    QCOMPARE(card->qrText(), QStringLiteral(R"({"type":"tablorix-main","ip":"127.0.0.7","shopId":"S1","v":2})"));
    QLineEdit *field = card->advertisedField()->field();
    // The surrounding spaces are typed on purpose: both the QR text and the stored preference must
    // hold the trimmed address.
    QTest::keyClicks(field, QStringLiteral(" 192.168.1.20 "));
    QCOMPARE(card->qrText(), QStringLiteral(R"({"type":"tablorix-main","ip":"192.168.1.20","shopId":"S1","v":2})"));
    QCOMPARE(AppPref::getAdvertisedIp(), QStringLiteral("192.168.1.20"));
    field->clear();
    QCOMPARE(card->qrText(), QStringLiteral(R"({"type":"tablorix-main","ip":"127.0.0.7","shopId":"S1","v":2})"));
    QVERIFY(!card->findChild<QLabel *>(QStringLiteral("qrCode"))->pixmap().isNull());
    QCoro::waitFor(device.engine->stopServer());

    // With interfaces listed and nothing stored, the first one is taken.
    QCoro::waitFor(AppPref::setAdvertisedIp(QString()));
    MainDeviceQrCard::listInterfaceIps = [] { return QStringList{"10.0.0.5", "10.0.0.6"}; };
    // The function is static and shared with later tests. The guard restores it even when a failed
    // QCOMPARE returns early from this one.
    const auto restore = qScopeGuard([] { MainDeviceQrCard::listInterfaceIps = [] { return QStringList(); }; });
    MainDeviceQrCard listed(*device.engine);
    // Polled because the card may fill its list after its constructor returns.
    QTRY_COMPARE(listed.interfaceIps(), (QStringList{"10.0.0.5", "10.0.0.6"}));
    QCOMPARE(listed.advertisedIp(), QStringLiteral("10.0.0.5"));
    // The automatic pick is written to the preferences too, not just shown.
    QCOMPARE(AppPref::getAdvertisedIp(), QStringLiteral("10.0.0.5"));
}

// Every queued event notifies: the code and the status chip stay as drawn.
void TestPosNetworkSettingsScreen::queueChangesRedrawOnlyTheQueue()
{
    Device device(QStringLiteral("127.0.0.7"));
    PosNetworkSettingsScreen screen(*device.engine, false);
    // Waiting for the live state first matters: the change to it could itself replace the chip and
    // would look like a redraw caused by the queue.
    QTRY_COMPARE(screen.statusCard()->chipText(), l10n::tr("local_server_live"));
    auto *code = screen.qrCard()->findChild<QLabel *>(QStringLiteral("qrCode"));
    QVERIFY(code && !code->pixmap().isNull());
    // The cache key identifies the pixmap's contents, so an equal key later shows that no new code
    // was drawn.
    const qint64 drawn = code->pixmap().cacheKey();
    // QPointer turns null when the chip is destroyed, which reveals a card that was rebuilt even
    // if its text came out the same.
    QPointer<LanStatusChip> chip = screen.statusCard()->findChild<LanStatusChip *>();
    QVERIFY(chip);
    // The screen is never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the alert would appear if the screen did.
    QVERIFY(!screen.pendingAlert()->isVisibleTo(&screen));

    // A peer that is stored but not connected makes broadcasts pile up: three orders, Q0 to Q2,
    // for this one absent peer give the three pending events expected below.
    socketdb::PersistentPeer away;
    away.ip = QStringLiteral("127.0.0.8");
    QVERIFY(device.store.box<socketdb::PersistentPeer>(QString::fromLatin1(socketdb::kPeerBox)).add(away));
    for (int i = 0; i < 3; ++i) {
        jsonutil::Json order = jsonutil::Json::object();
        order["orderId"] = QStringLiteral("Q%1").arg(i).toStdString();
        device.engine->broadcast(PosNetworkEvent::upsert(QStringLiteral("127.0.0.7"), order));
    }
    QCOMPARE(device.engine->pendingEventCount(), 3);
    // Runs pending deleteLater() calls now. Without this a replaced chip would still be alive and
    // the QPointer check would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screen.pendingAlert()->isVisibleTo(&screen));
    QCOMPARE(code->pixmap().cacheKey(), drawn);
    QVERIFY(chip);
    QCOMPARE(screen.statusCard()->chipText(), l10n::tr("local_server_live"));
    QCoro::waitFor(device.engine->stopServer());
}

// The main device here is a bare service without an engine, so the test scripts its answer: any
// handshake gets a duplicateMain rejection. The terminal must turn that into a reason, the other
// device's address and a banner.
void TestPosNetworkSettingsScreen::duplicateMainOverRejection()
{
    // A main device that turns this terminal away as a second main device.
    PosNetworkService main(PosNetworkOptions::onLoopback(kMain, kPort));
    main.onEvent = [&main](const PosNetworkEvent &event, const QString &address) {
        if (event.action == PosEventAction::handshake)
            main.sendTo(address, PosNetworkEvent::rejected(kMain, QStringLiteral("duplicateMain")));
    };
    QCoro::waitFor(main.startServer());
    Device terminal(QStringLiteral("127.0.0.2"));
    PosNetworkSettingsScreen screen(*terminal.engine, false);
    QCOMPARE(screen.banner()->text(), QString());
    QCoro::waitFor(terminal.engine->connectToMainDevice(kMain));
    // The rejection comes back over the socket after connectToMainDevice() has returned, so it has
    // to be waited for.
    QTRY_VERIFY(terminal.engine->rejectionReason().has_value());
    QVERIFY(terminal.engine->duplicateMainIp().has_value());
    QCOMPARE(screen.banner()->text(),
             l10n::tr("local_server_duplicate_main_warning").replace(QLatin1String("{ip}"), kMain));
    const QString mainRole = l10n::tr("local_server_role_main");
    // The label appears twice because the peer gave no name: its role stands in as the name, and
    // the detail part then repeats the role before the address.
    QTRY_COMPARE(screen.peerList()->rowTexts(), QStringList{mainRole + " | " + mainRole + " \u00B7 127.0.0.1"});
    QCoro::waitFor(terminal.engine->stopServer());
    QCoro::waitFor(main.stopServer());
}

// Shows a peer row in two stages, since a connection is listed before the device has said who it
// is. The captain is a bare service, so its handshake goes out exactly when the test sends it.
void TestPosNetworkSettingsScreen::peerRows()
{
    Device main(kMain);
    PosNetworkSettingsScreen screen(*main.engine, false);
    PosNetworkService captain(PosNetworkOptions::onLoopback(QStringLiteral("127.0.0.5"), kPort));
    QCoro::waitFor(captain.connectTo(kMain));
    // Before its handshake a peer has only its address to show.
    QTRY_COMPARE(screen.peerList()->rowTexts(), QStringList{"Device | 127.0.0.5"});
    QCOMPARE(screen.connectedDevicesHeader(), l10n::tr("local_server_connected_devices") + "  1");
    DeviceHandshake own;
    // Matches the shop id that resetRole() stores for the main device.
    own.shopId = QStringLiteral("S1");
    own.role = LanRole::captain;
    own.deviceType = QStringLiteral("android");
    own.captainName = QStringLiteral("Ravi");
    captain.sendTo(kMain, PosNetworkEvent::make(PosEventAction::handshake, QStringLiteral("127.0.0.5"), {},
                                                std::nullopt, own.toMap()));
    QTRY_COMPARE(screen.peerList()->rowTexts(),
                 QStringList{"Ravi | " + l10n::tr("local_server_role_captain") + " \u00B7 android \u00B7 127.0.0.5"});
    QVERIFY(screen.peerList()->findChild<LanSvgIcon *>());
    captain.disconnect(kMain);
    QCoro::waitFor(main.engine->stopServer());
}

// An empty text column means that no warning is expected. The second row sets both causes to show
// that the duplicate wins and carries no hint line.
void TestPosNetworkSettingsScreen::warningRows_data()
{
    QTest::addColumn<std::optional<QString>>("duplicate");
    QTest::addColumn<std::optional<QString>>("reason");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("second");
    const std::optional<QString> none;
    const QString hint = l10n::tr("local_server_rejected_hint");
    QTest::newRow("nothing") << none << none << QString() << QString();
    QTest::newRow("duplicate over shop mismatch")
        << std::optional<QString>(QStringLiteral("10.0.0.9")) << std::optional<QString>(QStringLiteral("shopMismatch"))
        << l10n::tr("local_server_duplicate_main_warning").replace("{ip}", "10.0.0.9") << QString();
    QTest::newRow("shop mismatch") << none << std::optional<QString>(QStringLiteral("shopMismatch"))
                                   << l10n::tr("local_server_rejected_shop_mismatch") << hint;
    QTest::newRow("other reason") << none << std::optional<QString>(QStringLiteral("notMain"))
                                  << l10n::tr("local_server_rejected_not_main") << hint;
    // Which side has to sign in; no advice to choose the role again.
    QTest::newRow("no shop on the main device")
        << none << std::optional<QString>(QStringLiteral("noShop")) << l10n::tr("local_server_rejected_no_shop_main")
        << l10n::tr("local_server_rejected_no_shop_hint");
    QTest::newRow("no shop here") << none << std::optional<QString>(QStringLiteral("noShop!here"))
                                  << l10n::tr("local_server_rejected_no_shop_here")
                                  << l10n::tr("local_server_rejected_no_shop_hint");
}

void TestPosNetworkSettingsScreen::warningRows()
{
    QFETCH(std::optional<QString>, duplicate);
    QFETCH(std::optional<QString>, reason);
    QFETCH(QString, text);
    QFETCH(QString, second);
    // "!here": this device has no shop.
    const bool here = reason && reason->endsWith(QLatin1String("!here"));
    // Cuts the marker off before the call: "noShop!here" becomes "noShop", and the "here" part is
    // passed on as the third argument, which is false when this device has no shop.
    if (here)
        reason = reason->section(QLatin1Char('!'), 0, 0);
    const std::optional<LanWarning> warning = lanWarningFor(duplicate, reason, !here);
    QCOMPARE(warning.has_value(), !text.isEmpty());
    if (!warning)
        return;
    QCOMPARE(warning->text, text);
    QCOMPARE(warning->secondLine, second);
    // Amber covers a duplicate main device and a missing shop, the other rejections are red. The
    // duplicate is tested first, so the row with both a duplicate and shopMismatch expects amber.
    QCOMPARE(warning->tone, duplicate || reason == QLatin1String("noShop") ? LanTone::amber : LanTone::red);
}

// The prompt is requested before the engine has loaded and must wait, because whether a role is
// stored is not known until then. After that it appears once, however often the engine changes
// state.
void TestPosNetworkSettingsScreen::rolePromptOnce()
{
    Device device(QStringLiteral("127.0.0.7"), false);
    QWidget window;
    window.show();
    LanRoleChoiceDialog::promptOnUpgrade(*device.engine, [&window] { return &window; });
    QVERIFY(openDialogs("LanRoleChoiceDialog").isEmpty());
    QCoro::waitFor(device.engine->load());
    QTRY_COMPARE(openDialogs("LanRoleChoiceDialog").size(), 1);
    // Later changes ask nothing more.
    QCoro::waitFor(device.engine->stopServer());
    QCoro::waitFor(device.engine->startServer());
    QCOMPARE(openDialogs("LanRoleChoiceDialog").size(), 1);

    auto *dialog = static_cast<LanRoleChoiceDialog *>(openDialogs("LanRoleChoiceDialog").first());
    // The prompt cannot be dismissed without an answer: Escape, a direct reject() and a click on
    // the window behind it all leave it open.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->reject();
    QVERIFY(dialog->isVisible());
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(dialog->isVisible());

    // Main while already running as main by default still stores the role.
    QTest::mouseClick(dialog->mainButton(), Qt::LeftButton);
    QTRY_VERIFY(openDialogs("LanRoleChoiceDialog").isEmpty());
    QTRY_VERIFY(device.engine->hasChosenRole());
    QTRY_COMPARE(AppPref::getLanRole(), std::optional<QString>(QStringLiteral("main")));
    QTRY_VERIFY(device.engine->isRunning());

    // A device with a stored role is not asked.
    Device again(QStringLiteral("127.0.0.8"));
    // This device sees the role chosen above because preferences are shared by the process,
    // although its store is a new one.
    LanRoleChoiceDialog::promptOnUpgrade(*again.engine, [&window] { return &window; });
    // Gives the event loop time to open a prompt, since checking at once could miss one that
    // appears late.
    QTest::qWait(20);
    QVERIFY(openDialogs("LanRoleChoiceDialog").isEmpty());
    QCoro::waitFor(device.engine->stopServer());
    QCoro::waitFor(again.engine->stopServer());
}

// Choosing terminal in the prompt is not enough to store a role, because the main device's address
// is still needed. It opens the settings screen with the form showing and leaves the preferences
// alone.
void TestPosNetworkSettingsScreen::rolePromptTerminalOpensTheForm()
{
    Device device(QStringLiteral("127.0.0.7"));
    QWidget window;
    window.show();
    LanRoleChoiceDialog::show(*device.engine, &window);
    QTRY_COMPARE(openDialogs("LanRoleChoiceDialog").size(), 1);
    auto *dialog = static_cast<LanRoleChoiceDialog *>(openDialogs("LanRoleChoiceDialog").first());
    QVERIFY(dialog->terminalButton()->minimumHeight() >= 45);
    QTest::mouseClick(dialog->terminalButton(), Qt::LeftButton);
    QTRY_VERIFY(openDialogs("LanRoleChoiceDialog").isEmpty());
    // The screen is opened by the dialog through the navigator, so the test fetches it from there;
    // the cast gives null if another page is on top.
    auto *opened = qobject_cast<PosNetworkSettingsScreen *>(navigatorKey().current());
    QVERIFY(opened);
    QVERIFY(opened->showsTerminalForm());
    QCOMPARE(opened->roleCard()->selected(), LanRole::posTerminal);
    // Nothing stored: the question comes again at the next start.
    QVERIFY(!device.engine->hasChosenRole());
    QCOMPARE(AppPref::getLanRole().value_or(QString()), QString());
    QCoro::waitFor(device.engine->stopServer());
}

// The rows walk down the order of preference: captain name, device name, role label, and finally
// an empty string.
void TestPosNetworkSettingsScreen::peerNames_data()
{
    QTest::addColumn<QString>("captain");
    QTest::addColumn<QString>("device");
    QTest::addColumn<std::optional<LanRole>>("role");
    QTest::addColumn<QString>("name");
    const std::optional<LanRole> none;
    QTest::newRow("captain name first") << QString("Ravi") << QString("Tab") << std::optional(LanRole::captain)
                                        << QString("Ravi");
    QTest::newRow("device name") << QString("") << QString("Counter 2") << std::optional(LanRole::posTerminal)
                                 << QString("Counter 2");
    QTest::newRow("role label") << QString("") << QString("") << std::optional(LanRole::captain)
                                << l10n::tr("local_server_role_captain");
    QTest::newRow("nothing at all") << QString("") << QString("") << none << QString("");
}

void TestPosNetworkSettingsScreen::peerNames()
{
    QFETCH(QString, captain);
    QFETCH(QString, device);
    QFETCH(std::optional<LanRole>, role);
    QFETCH(QString, name);
    PeerInfo peer;
    // The address is set in all rows, yet the last one expects an empty name: displayName() does
    // not fall back to it.
    peer.ip = QStringLiteral("10.0.0.3");
    peer.captainName = captain;
    peer.deviceName = device;
    peer.role = role;
    QCOMPARE(PeerDisplayName::displayName(peer), name);
    QCOMPARE(LanRoleLabel::label(std::nullopt), QString());
}

// Covers the fallbacks of the small widgets: a chip given both an asset and a pixmap shows the
// asset, and an icon without its own size or colour takes them from its parent's properties, or
// else from fixed defaults.
void TestPosNetworkSettingsScreen::kitPieces()
{
    const QPixmap icon = lanGlyph(LanGlyph::check, Qt::green);
    LanStatusChip both(QStringLiteral("Live"), icon, QStringLiteral("assets/onServer.svg"), LanTone::green);
    QCOMPARE(both.shownAsset(), QStringLiteral("assets/onServer.svg"));
    LanStatusChip plain(QStringLiteral("Live"), icon, QString(), LanTone::green);
    QCOMPARE(plain.shownAsset(), QString());

    QWidget bare;
    // The icon is on the stack and has a parent, so it must be declared after that parent. It is
    // then destroyed first and the parent does not try to delete it.
    LanSvgIcon lone(QStringLiteral("assets/onServer.svg"), std::nullopt, std::nullopt, &bare);
    QCOMPARE(lone.iconSize(), 24);
    QCOMPARE(lone.iconColor(), LanStyles::darkText());
    QWidget ambient;
    ambient.setProperty("lanIconSize", 32);
    ambient.setProperty("lanIconColor", QColor(Qt::red));
    LanSvgIcon inside(QStringLiteral("assets/onServer.svg"), std::nullopt, std::nullopt, &ambient);
    QCOMPARE(inside.iconSize(), 32);
    QCOMPARE(inside.iconColor(), QColor(Qt::red));
}

void TestPosNetworkSettingsScreen::confirmDialog()
{
    QWidget window;
    window.show();
    for (const bool confirm : {true, false}) {
        // Starts as the opposite of the expected answer, so the final comparison passes only if
        // the dialog really delivered one.
        bool result = !confirm;
        bool done = false;
        // The coroutine uses these locals by reference after it suspends. The lambda is kept in a
        // named variable, and the loop waits for done before either goes out of scope.
        auto ask = [&]() -> QCoro::Task<> {
            result = co_await LanConfirmDialog::show(&window, "Stop?", "Really", "Stop");
            done = true;
        };
        // The returned task is dropped on purpose: the coroutine runs until the dialog is waiting,
        // and the test can then act as the user. Awaiting it here would block before any click.
        ask();
        QTRY_COMPARE(openDialogs("LanConfirmDialog").size(), 1);
        QDialog *dialog = openDialogs("LanConfirmDialog").first();
        if (confirm)
            QTest::mouseClick(dialog->findChild<QPushButton *>("lanConfirm"), Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);   // closed without a choice
        QTRY_VERIFY(done);
        QCOMPARE(result, confirm);
    }
}

// Widgets and pixmaps need a QApplication, which this macro creates.
QTEST_MAIN(TestPosNetworkSettingsScreen)
#include "tst_pos_network_settings_screen.moc"
