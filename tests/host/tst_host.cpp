// The host: argument conversion, DPI scaling, the title bar theme, and the
// real program's start, close, failure and hand-off to a running copy, and
// its customer display mode.
#include "customer_display/display_frames.h"
#include "utils.h"
#include "window_geometry.h"

#include "support/program_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

using testsupport::programPath;
using testsupport::waitForLine;

// The program with the probe lines on, offscreen. With the platform named on
// the command line (the arguments returned) rather than in the environment,
// the program reads the font configuration on a thread, as on a desktop.
QStringList prepare(QProcess &process, bool closeAfterFirstFrame, bool platformArgument = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (platformArgument)
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TABLORIX_HOST_PROBE"), QStringLiteral("1"));
    if (closeAfterFirstFrame)
        env.insert(QStringLiteral("TABLORIX_CLOSE_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (platformArgument)
        return {QStringLiteral("-platform"), QStringLiteral("offscreen")};
    return {};
}

}   // namespace

class TestHost : public QObject {
    Q_OBJECT

private slots:
    void utf8FromUtf16_data();
    void utf8FromUtf16();
    void commandLineArguments_data();
    void commandLineArguments();
    void scaleToDpi_data();
    void scaleToDpi();
    void titleBarTheme_data();
    void titleBarTheme();

    void closingTheWindowExitsWithZero_data();
    void closingTheWindowExitsWithZero();
    void missingAppExitsWithOneAndNoWindow_data();
    void missingAppExitsWithOneAndNoWindow();
    void secondStartHandsOverAndExits();
    void displayModeSaysReadyAndLeavesWithTheCounter_data();
    void displayModeSaysReadyAndLeavesWithTheCounter();
};

void TestHost::utf8FromUtf16_data()
{
    QTest::addColumn<QString>("utf16");
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("plain") << QStringLiteral("table-7") << QByteArray("table-7");
    QTest::newRow("accented") << QStringLiteral("caf\u00e9") << QByteArray("caf\xc3\xa9");
    QTest::newRow("surrogate pair") << QString::fromUtf16(u"\U0001F355") << QByteArray("\xf0\x9f\x8d\x95");
    QTest::newRow("unpaired high surrogate") << QString::fromUtf16(u"ab\xD83D"
                                                                   "c")
                                             << QByteArray();
    QTest::newRow("lone low surrogate at end") << QString::fromUtf16(u"ab\xDC00") << QByteArray();
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestHost::utf8FromUtf16()
{
    QFETCH(QString, utf16);
    QFETCH(QByteArray, utf8);
    const std::u16string_view text(reinterpret_cast<const char16_t *>(utf16.utf16()), size_t(utf16.size()));
    QCOMPARE(QByteArray::fromStdString(Utf8FromUtf16(text)), utf8);
}

void TestHost::commandLineArguments_data()
{
    QTest::addColumn<QList<QByteArray>>("argv");
    QTest::addColumn<QList<QByteArray>>("expected");
    QTest::newRow("no arguments") << QList<QByteArray>{"tablorix_pos"} << QList<QByteArray>{};
    QTest::newRow("plain and invalid") << QList<QByteArray>{"tablorix_pos", "--demo", "bad\xed\xa0\x80"}
                                       << QList<QByteArray>{"--demo", ""};
    QTest::newRow("truncated sequence") << QList<QByteArray>{"tablorix_pos", "x\xe2\x82"} << QList<QByteArray>{""};
    QTest::newRow("overlong form") << QList<QByteArray>{"tablorix_pos", "\xc0\xaf"} << QList<QByteArray>{""};
    QTest::newRow("multibyte") << QList<QByteArray>{"tablorix_pos", "\xe2\x82\xac"}
                               << QList<QByteArray>{"\xe2\x82\xac"};
}

void TestHost::commandLineArguments()
{
    QFETCH(QList<QByteArray>, argv);
    QFETCH(QList<QByteArray>, expected);
    std::vector<char *> pointers;
    for (QByteArray &arg : argv)
        pointers.push_back(arg.data());
    const std::vector<std::string> args = CommandLineArguments(int(pointers.size()), pointers.data());
    QList<QByteArray> got;
    for (const std::string &arg : args)
        got << QByteArray::fromStdString(arg);
    QCOMPARE(got, expected);
}

void TestHost::scaleToDpi_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("96 dpi") << 96.0 << QRect(10, 10, 1280, 720);
    QTest::newRow("120 dpi truncates 12.5") << 120.0 << QRect(12, 12, 1600, 900);
    QTest::newRow("144 dpi") << 144.0 << QRect(15, 15, 1920, 1080);
    QTest::newRow("192 dpi") << 192.0 << QRect(20, 20, 2560, 1440);
}

void TestHost::scaleToDpi()
{
    QFETCH(double, dpi);
    QFETCH(QRect, expected);
    const WindowRect r = ScaleToDpi(WindowPoint{10, 10}, WindowSize{1280, 720}, dpi);
    QCOMPARE(QRect(r.x, r.y, r.width, r.height), expected);
}

void TestHost::titleBarTheme_data()
{
    QTest::addColumn<int>("value");      // -1: not readable
    QTest::addColumn<int>("expected");   // -1: unchanged, 0 light, 1 dark
    QTest::newRow("dark app mode") << 0 << 1;
    QTest::newRow("light app mode") << 1 << 0;
    QTest::newRow("any other value is light") << 7 << 0;
    QTest::newRow("value absent") << -1 << -1;
}

void TestHost::titleBarTheme()
{
    QFETCH(int, value);
    QFETCH(int, expected);
    const auto theme = TitleBarThemeFromLightThemeValue(value < 0 ? std::nullopt : std::optional<std::uint32_t>(value));
    const int got = !theme ? -1 : (*theme == TitleBarTheme::Dark ? 1 : 0);
    QCOMPARE(got, expected);
}

void TestHost::closingTheWindowExitsWithZero_data()
{
    QTest::addColumn<bool>("platformArgument");
    QTest::newRow("platform in the environment") << false;
    QTest::newRow("font configuration read on a thread") << true;
}

void TestHost::closingTheWindowExitsWithZero()
{
    QFETCH(bool, platformArgument);
    QProcess program;
    program.start(programPath(), prepare(program, true, platformArgument));
    QByteArray line;
    QVERIFY2(waitForLine(program, "first-frame", &line), program.readAllStandardError().constData());
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void TestHost::missingAppExitsWithOneAndNoWindow_data()
{
    closingTheWindowExitsWithZero_data();
}

void TestHost::missingAppExitsWithOneAndNoWindow()
{
    QFETCH(bool, platformArgument);
    // The program alone in a folder without its data folder.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("tablorix_pos"));
    QVERIFY(QFile::copy(programPath(), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QProcess program;
    program.start(copy, prepare(program, true, platformArgument));
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY(!program.readAllStandardOutput().contains("first-frame"));
}

void TestHost::secondStartHandsOverAndExits()
{
    QProcess first;
    prepare(first, false);
    first.start(programPath(), {});
    QVERIFY2(waitForLine(first, "first-frame", nullptr), first.readAllStandardError().constData());

    QProcess second;
    prepare(second, true);
    second.start(programPath(), {QStringLiteral("--table"), QStringLiteral("7")});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(!second.readAllStandardOutput().contains("first-frame"));

    QByteArray announced;
    QVERIFY(waitForLine(first, "second-instance", &announced));
    QCOMPARE(announced, QByteArray(R"(second-instance ["--table","7"])"));

    // A copy that dies leaves its socket behind; the next start still runs.
    first.kill();
    QVERIFY(first.waitForFinished(30000));
    QProcess third;
    prepare(third, true);
    third.start(programPath(), {});
    QVERIFY2(waitForLine(third, "first-frame", nullptr), third.readAllStandardError().constData());
    QVERIFY(third.waitForFinished(30000));
    QCOMPARE(third.exitCode(), 0);
}

void TestHost::displayModeSaysReadyAndLeavesWithTheCounter_data()
{
    QTest::addColumn<QString>("placement");
    QTest::newRow("windowed") << QStringLiteral("--display-windowed");
    QTest::newRow("full screen") << QStringLiteral("--display-screen=0");
}

void TestHost::displayModeSaysReadyAndLeavesWithTheCounter()
{
    using namespace customer_display;
    QFETCH(QString, placement);
    QLocalServer counter;
    QVERIFY(counter.listen(QStringLiteral("tst-host-display-%1").arg(QCoreApplication::applicationPid())));
    QProcess display;
    prepare(display, false);
    display.start(programPath(),
                  {QStringLiteral("--customer-display=") + counter.serverName(), QStringLiteral("--display-windowed")});
    QVERIFY2(counter.waitForNewConnection(30000), display.readAllStandardError().constData());
    QLocalSocket *link = counter.nextPendingConnection();
    FrameDecoder decoder;
    QList<Frame> frames;
    while (frames.isEmpty() && link->waitForReadyRead(30000))
        QCOMPARE(decoder.feed(link->readAll(), frames), FrameError::None);
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().method, QStringLiteral("ready"));
    QVERIFY(waitForLine(display, "display-first-frame"));

    link->write(
        encodeFrame(Frame{QStringLiteral("updateCart"), QVariantMap{{QStringLiteral("screen"), "cart"}}}).bytes);
    QVERIFY(link->waitForBytesWritten(30000));
    // The counter is gone: the display leaves with it.
    link->disconnectFromServer();
    QByteArray ended;
    QVERIFY(waitForLine(display, "display-link-ended", &ended));
    QCOMPARE(ended, QByteArray("display-link-ended 0"));
    QVERIFY(display.waitForFinished(30000));
    QCOMPARE(display.exitStatus(), QProcess::NormalExit);
    QCOMPARE(display.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
