// Platform channels end to end: the app's MethodChannel over the host's
// registry, and the host's window, launcher, dialog and screen services.
#include "core/platform/method_channel.h"
#include "engine/channel_names.h"
#include "engine/channel_registry.h"
#include "platform_services/platform_host.h"
#include "platform_services/register_platform_services.h"
#include "win32_window.h"

#include <QCoro/QCoroTask>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

using engine::MethodResult;
using platform::MethodChannel;

namespace {

// A hidden main window standing in for the engine window.
class FakeHost : public PlatformHost {
public:
    FakeHost() { m_window.Create(L"test", WindowPoint{10, 10}, WindowSize{640, 480}); }
    Win32Window &window() override { return m_window; }
    void whenShown(std::function<void()> callback) override
    {
        if (m_shown)
            callback();
        else
            m_pending.push_back(std::move(callback));
    }
    void endProcess(int code) override { endedWith = code; }
    void showNow()
    {
        m_shown = true;
        for (auto &c : std::exchange(m_pending, {}))
            c();
    }
    int endedWith = -1;

private:
    Win32Window m_window;
    bool m_shown = false;
    std::vector<std::function<void()>> m_pending;
};

MethodResult call(engine::PlatformChannels &channels, const char *channel, const QString &method,
                  const QVariant &args = {})
{
    return QCoro::waitFor(MethodChannel(QString::fromLatin1(channel), &channels).invokeMethod(method, args));
}

}   // namespace

class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestPlatformChannels : public QObject {
    Q_OBJECT

private slots:
    void unregisteredChannelFailsClearly();
    void noChannelsBoundFails();
    void handlerRegisteredInTheSameTurnAnswers();
    void repliesComeAfterWorkQueuedWithTheCall();
    void hostCallsReachTheAppHandler();
    void windowManagement();
    void windowManagementRejectsBadArguments_data();
    void windowManagementRejectsBadArguments();
    void readyToShowWaitsForTheFirstFrame();
    void windowSizeLimits();
    void fileDialogFilters_data();
    void fileDialogFilters();
    void launchingLinks();
    void primaryDisplay();
};

void TestPlatformChannels::unregisteredChannelFailsClearly()
{
    engine::ChannelRegistry channels;
    const MethodResult r = call(channels, "pos/bluetooth", QStringLiteral("scan"));
    QCOMPARE(r.kind(), MethodResult::Kind::Error);
    QCOMPARE(r.errorCode(), QString::fromLatin1(engine::kChannelNotRegistered));
    QVERIFY(r.errorMessage().contains(QLatin1String("pos/bluetooth")));
}

void TestPlatformChannels::noChannelsBoundFails()
{
    platform::bindChannels(nullptr);
    const MethodResult r =
        QCoro::waitFor(MethodChannel(QStringLiteral("pos/window_manager")).invokeMethod(QStringLiteral("show")));
    QVERIFY(!r.isSuccess());
    QCOMPARE(r.errorCode(), QString::fromLatin1(engine::kChannelNotRegistered));
}

void TestPlatformChannels::handlerRegisteredInTheSameTurnAnswers()
{
    // The app's entry point calls before the host has registered its services.
    engine::ChannelRegistry channels;
    std::optional<MethodResult> reply;
    channels.invokePlatform(QStringLiteral("pos/echo"), {QStringLiteral("ping"), 42},
                            [&](const MethodResult &r) { reply = r; });
    channels.setPlatformHandler(QStringLiteral("pos/echo"), [](const engine::MethodCall &c, engine::ReplyCallback cb) {
        cb(MethodResult::success(c.arguments));
    });
    QVERIFY(!reply);   // delivered on a later turn of the loop, never inside the call
    QTRY_VERIFY(reply.has_value());
    QVERIFY(reply->isSuccess());
    QCOMPARE(reply->value().toInt(), 42);
}

void TestPlatformChannels::repliesComeAfterWorkQueuedWithTheCall()
{
    // The app's start awaits a reply while the first frame is queued: the
    // frame must not wait for what the app does after the reply.
    engine::ChannelRegistry channels;
    channels.setPlatformHandler(QStringLiteral("pos/echo"), [](const engine::MethodCall &, engine::ReplyCallback cb) {
        cb(MethodResult::success());
    });
    QStringList order;
    channels.invokePlatform(QStringLiteral("pos/echo"), {QStringLiteral("ping"), {}},
                            [&](const MethodResult &) { order << QStringLiteral("reply"); });
    QTimer::singleShot(0, [&] { order << QStringLiteral("frame"); });
    QTRY_COMPARE(order.size(), 2);
    QCOMPARE(order, (QStringList{QStringLiteral("frame"), QStringLiteral("reply")}));
}

void TestPlatformChannels::hostCallsReachTheAppHandler()
{
    engine::ChannelRegistry channels;
    QStringList received;
    MethodChannel(QString::fromLatin1(engine::channels::kSingleInstance), &channels)
        .setMethodCallHandler([&](const engine::MethodCall &c) {
            received = c.arguments.toMap().value(QStringLiteral("arguments")).toStringList();
            return MethodResult::success();
        });
    std::optional<MethodResult> reply;
    channels.invokeApp(
        QString::fromLatin1(engine::channels::kSingleInstance),
        {QStringLiteral("onSecondInstance"), QVariantMap{{QStringLiteral("arguments"), QStringList{"a"}}}},
        [&](const MethodResult &r) { reply = r; });
    QTRY_VERIFY(reply.has_value());
    QVERIFY(reply->isSuccess());
    QCOMPARE(received, QStringList{"a"});
}

void TestPlatformChannels::windowManagement()
{
    engine::ChannelRegistry channels;
    FakeHost host;
    RegisterPlatformServices(channels, host);
    const char *wm = engine::channels::kWindowManager;

    QVERIFY(call(channels, wm, QStringLiteral("setTitle"), QVariantMap{{"title", "Tablorix POS"}}).isSuccess());
    QCOMPARE(host.window().GetHandle()->windowTitle(), QStringLiteral("Tablorix POS"));

    QVERIFY(call(channels, wm, QStringLiteral("setSize"), QVariantMap{{"width", 1000}, {"height", 700}}).isSuccess());
    QVERIFY(call(channels, wm, QStringLiteral("setPosition"), QVariantMap{{"x", 40}, {"y", 30}}).isSuccess());
    const QVariantMap bounds = call(channels, wm, QStringLiteral("getBounds")).value().toMap();
    QCOMPARE(bounds.value("width").toInt(), 1000);
    QCOMPARE(bounds.value("height").toInt(), 700);

    QCOMPARE(call(channels, wm, QStringLiteral("isVisible")).value().toBool(), false);
    QVERIFY(call(channels, wm, QStringLiteral("show")).isSuccess());
    QCOMPARE(call(channels, wm, QStringLiteral("isVisible")).value().toBool(), true);

    QCOMPARE(call(channels, wm, QStringLiteral("maximizeToSecondScreen")).kind(), MethodResult::Kind::NotImplemented);
}

void TestPlatformChannels::windowManagementRejectsBadArguments_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantMap>("args");
    QTest::newRow("size without height") << "setSize" << QVariantMap{{"width", 10}};
    QTest::newRow("negative size") << "setSize" << QVariantMap{{"width", -1}, {"height", 10}};
    QTest::newRow("position not a number") << "setPosition" << QVariantMap{{"x", "left"}, {"y", 1}};
}

void TestPlatformChannels::windowManagementRejectsBadArguments()
{
    QFETCH(QString, method);
    QFETCH(QVariantMap, args);
    engine::ChannelRegistry channels;
    FakeHost host;
    RegisterPlatformServices(channels, host);
    const QRect before = host.window().GetHandle()->geometry();
    const MethodResult r = call(channels, engine::channels::kWindowManager, method, args);
    QCOMPARE(r.errorCode(), QStringLiteral("bad-arguments"));
    QCOMPARE(host.window().GetHandle()->geometry(), before);
}

void TestPlatformChannels::readyToShowWaitsForTheFirstFrame()
{
    engine::ChannelRegistry channels;
    FakeHost host;
    RegisterPlatformServices(channels, host);
    std::optional<MethodResult> reply;
    channels.invokePlatform(QString::fromLatin1(engine::channels::kWindowManager),
                            {QStringLiteral("waitUntilReadyToShow"), {}}, [&](const MethodResult &r) { reply = r; });
    QTest::qWait(20);
    QVERIFY(!reply);
    host.showNow();
    QTRY_VERIFY(reply.has_value());
    QVERIFY(reply->isSuccess());
}

void TestPlatformChannels::windowSizeLimits()
{
    engine::ChannelRegistry channels;
    FakeHost host;
    RegisterPlatformServices(channels, host);
    QVERIFY(call(channels, engine::channels::kWindowSize, QStringLiteral("setMinimumSize"),
                 QVariantMap{{"width", 800}, {"height", 600}})
                .isSuccess());
    QCOMPARE(host.window().GetHandle()->minimumSize(), QSize(800, 600));
    host.window().Resize(WindowSize{500, 400});
    QCOMPARE(host.window().GetHandle()->size(), QSize(800, 600));
}

void TestPlatformChannels::fileDialogFilters_data()
{
    QTest::addColumn<QVariantList>("types");
    QTest::addColumn<QString>("filters");
    QTest::newRow("none") << QVariantList{} << QString();
    QTest::newRow("labelled, dots trimmed")
        << QVariantList{QVariantMap{{"label", "Images"}, {"extensions", QStringList{"png", ".jpg"}}}}
        << QStringLiteral("Images (*.png *.jpg)");
    QTest::newRow("two types, one unlabelled")
        << QVariantList{QVariantMap{{"label", "Sheets"}, {"extensions", QStringList{"xlsx"}}},
                        QVariantMap{{"extensions", QStringList{"csv"}}}}
        << QStringLiteral("Sheets (*.xlsx);;*.csv (*.csv)");
    QTest::newRow("no extensions means any file")
        << QVariantList{QVariantMap{{"label", "All files"}}} << QStringLiteral("All files (*)");
}

void TestPlatformChannels::fileDialogFilters()
{
    QFETCH(QVariantList, types);
    QFETCH(QString, filters);
    QCOMPARE(FileDialogNameFilters(types), filters);
}

void TestPlatformChannels::launchingLinks()
{
    engine::ChannelRegistry channels;
    FakeHost host;
    RegisterPlatformServices(channels, host);
    UrlSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("tablorix-test"), &sink, "open");
    const char *launcher = engine::channels::kUrlLauncher;

    const MethodResult launched =
        call(channels, launcher, QStringLiteral("launch"), QVariantMap{{"url", "tablorix-test://orders?id=7"}});
    QVERIFY(launched.isSuccess());
    QCOMPARE(launched.value().toBool(), true);
    QCOMPARE(sink.opened, QList<QUrl>{QUrl(QStringLiteral("tablorix-test://orders?id=7"))});

    const MethodResult relative = call(channels, launcher, QStringLiteral("launch"), QVariantMap{{"url", "orders"}});
    QCOMPARE(relative.errorCode(), QStringLiteral("bad-arguments"));
    QCOMPARE(sink.opened.size(), 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("tablorix-test"));
}

void TestPlatformChannels::primaryDisplay()
{
    engine::ChannelRegistry channels;
    FakeHost host;
    RegisterPlatformServices(channels, host);
    const MethodResult r = call(channels, engine::channels::kScreenRetriever, QStringLiteral("getPrimaryDisplay"));
    QVERIFY(r.isSuccess());
    const QVariantMap size = r.value().toMap().value("size").toMap();
    QVERIFY(size.value("width").toInt() > 0);
    QVERIFY(size.value("height").toInt() > 0);
    QVERIFY(r.value().toMap().value("scaleFactor").toDouble() > 0);
}

QTEST_MAIN(TestPlatformChannels)
#include "tst_platform_channels.moc"
