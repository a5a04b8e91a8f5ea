// The counter's sender of display messages over a fake host.

#include "cfd/services/secondary_display_service.h"

#include "cfd/fake_channels.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/json_variant.h"
#include "support/log_capture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

using namespace cfd;
using cfdtest::FakeChannels;
using jsonutil::Json;

namespace {

// Exercises SecondaryDisplayService against fake channels that record outgoing calls and can play
// the host's side. Screens go out on the display channel, while the connection flag comes in and
// the connect mode goes out on the manager channel. Tests that look at sent screens must first
// report a connection, since without one a screen is only previewed through simulatorMessage. The
// language preference is shared and reset to "ar" before each test, which is the code the expected
// messages carry.
const QString kDisplay = QStringLiteral("pos/customer_display");
const QString kManager = QStringLiteral("pos/display_manager");

// Keys keep the order in which they are written, which the tests comparing dumped text depend on.
Json cart(const char *orderNo)
{
    return Json{{"screen", "cart"}, {"orderNo", orderNo}};
}

// Picks the sender's error lines out of the captured log, so that unrelated lines do not upset the
// count.
QStringList errorLines()
{
    QStringList out;
    for (const QString &line : testsupport::LogCapture::lines())
        if (line.startsWith(QLatin1String("[SecondaryDisplayService] sendScreen error: ")))
            out.append(line);
    return out;
}

}   // namespace

class TstSecondaryDisplayService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void notConnectedOnlyPreviews();
    void languageCodeIsStampedOnACopy();
    void hostTellsTheConnection();
    void sendsInOrderWhileConnected();
    void eachFailureGivesOneLine();
    void connectModeGoesToTheHost();

private:
    QTemporaryDir m_dir;
};

void TstSecondaryDisplayService::initTestCase()
{
    // The store file is set before init(), so the preferences are kept in the temporary directory.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

void TstSecondaryDisplayService::init()
{
    QCoro::waitFor(AppPref::setLanguageCode(QStringLiteral("ar")));
}

void TstSecondaryDisplayService::notConnectedOnlyPreviews()
{
    FakeChannels channels;
    SecondaryDisplayService display(&channels);
    QStringList previewed;
    connect(&display, &SecondaryDisplayService::simulatorMessage, this,
            [&](const Json &shown) { previewed.append(jsonutil::dump(shown)); });
    QVERIFY(!display.isConnected());
    display.sendScreen(cart(""));
    QCOMPARE(previewed, QStringList{R"({"screen":"cart","orderNo":"","languageCode":"ar"})"});
    // Covers every channel, so neither the constructor nor the unsent screen may have called the
    // host.
    QVERIFY(channels.calls.isEmpty());
}

void TstSecondaryDisplayService::languageCodeIsStampedOnACopy()
{
    FakeChannels channels;
    SecondaryDisplayService display(&channels);
    QCOMPARE(channels.tellConnected(true).kind(), engine::MethodResult::Kind::Success);
    Json message = cart("A1");
    // Differs from the "ar" preference on purpose: the outgoing copy must say "ar" while the
    // caller's message still says "fr".
    message["languageCode"] = "fr";
    QList<Json> previewed;
    connect(&display, &SecondaryDisplayService::simulatorMessage, this,
            [&](const Json &shown) { previewed.append(shown); });
    display.sendScreen(message);
    QCOMPARE(QString::fromStdString(message["languageCode"].get<std::string>()), QStringLiteral("fr"));
    QCOMPARE(previewed.size(), 1);
    QCOMPARE(jsonutil::dump(previewed.at(0)),
             QStringLiteral(R"({"screen":"cart","orderNo":"A1","languageCode":"ar"})"));
    const QList<FakeChannels::Call> sent = channels.callsOn(kDisplay);
    QCOMPARE(sent.size(), 1);
    // The method name is expected to follow from the message's screen value, "cart".
    QCOMPARE(sent.at(0).call.method, QStringLiteral("updateCart"));
    // A map across the channel; its keys come in the map's own order.
    QCOMPARE(sent.at(0).call.arguments, jsonutil::toVariant(previewed.at(0)));
}

void TstSecondaryDisplayService::hostTellsTheConnection()
{
    FakeChannels channels;
    SecondaryDisplayService display(&channels);
    QSignalSpy changed(&display, &SecondaryDisplayService::connectedChanged);
    QVERIFY(channels.tellConnected(true).isSuccess());
    // A repeated report is still answered with success, but the single signal counted below shows
    // that only a real change is announced.
    QVERIFY(channels.tellConnected(true).isSuccess());
    QVERIFY(display.isConnected());
    QCOMPARE(changed.size(), 1);
    // A call the app does not know, or not a flag, changes nothing.
    QVERIFY(!channels.tellConnected(QStringLiteral("false")).isSuccess());
    // Filled in by the reply callback and read right after the call, so the fake has to answer
    // before invokeApp returns.
    engine::MethodResult other;
    channels.invokeApp(kManager, {QStringLiteral("screens"), QVariant()},
                       [&other](const engine::MethodResult &r) { other = r; });
    QCOMPARE(other.kind(), engine::MethodResult::Kind::NotImplemented);
    QVERIFY(display.isConnected());
    QVERIFY(channels.tellConnected(false).isSuccess());
    QVERIFY(!display.isConnected());
    QCOMPARE(changed.size(), 2);
    // The second emission is the disconnect, and its first argument carries the new flag.
    QCOMPARE(changed.at(1).at(0).toBool(), false);
}

void TstSecondaryDisplayService::sendsInOrderWhileConnected()
{
    FakeChannels channels;
    // With replies held back, a sender that waited for an answer would have recorded just the
    // first cart.
    channels.holdReplies = true;
    SecondaryDisplayService display(&channels);
    channels.tellConnected(true);
    // Each leaves before the last one's reply.
    for (const char *orderNo : {"1", "2", "3"})
        display.sendScreen(cart(orderNo));
    QStringList order;
    for (const FakeChannels::Call &call : channels.callsOn(kDisplay))
        order.append(call.call.arguments.toMap().value(QStringLiteral("orderNo")).toString());
    QCOMPARE(order, (QStringList{"1", "2", "3"}));
}

void TstSecondaryDisplayService::eachFailureGivesOneLine()
{
    testsupport::LogCapture log;
    FakeChannels channels;
    // Every call on the display channel now fails with this code and message, which the log line
    // joins as "not-connected: no display".
    channels.replies[kDisplay] =
        engine::MethodResult::error(QStringLiteral("not-connected"), QStringLiteral("no display"));
    SecondaryDisplayService display(&channels);
    channels.tellConnected(true);
    display.sendScreen(cart("1"));
    display.sendScreen(cart("2"));
    // Two failed sends must give two lines, so equal errors are not merged.
    QCOMPARE(errorLines(), (QStringList{"[SecondaryDisplayService] sendScreen error: not-connected: no display",
                                        "[SecondaryDisplayService] sendScreen error: not-connected: no display"}));
    // Not sent again, and still counted as connected.
    QCOMPARE(channels.callsOn(kDisplay).size(), 2);
    QVERIFY(display.isConnected());
}

void TstSecondaryDisplayService::connectModeGoesToTheHost()
{
    FakeChannels channels;
    SecondaryDisplayService display(&channels);
    // No connection has been reported here, so the mode must go out regardless of the connected
    // state. Its argument is the bare string, not a map.
    display.setConnectMode(QStringLiteral("simulate_connected"));
    const QList<FakeChannels::Call> calls = channels.callsOn(kManager);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).call.method, QStringLiteral("setConnectMode"));
    QCOMPARE(calls.at(0).call.arguments, QVariant(QStringLiteral("simulate_connected")));
}

QTEST_GUILESS_MAIN(TstSecondaryDisplayService)
#include "tst_secondary_display_service.moc"
