// The real program's start on a machine whose stored state is damaged.
#include "support/socket_dir.h"
#include "support/fake_http_server.h"
#include "support/program_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::programPath;
using testsupport::waitForLine;

// Starts the program as its own process, with its folders and back end addresses redirected to
// places the test owns and a directory blocking one box file. It then waits for the first frame,
// the error report at the fake server and the files of other boxes. Server, canned reply and
// blocking directory must be ready before the process starts, because its start uses them.
class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    void unopenableBoxDoesNotStopTheStart();
};

void TestProgramStart::unopenableBoxDoesNotStopTheStart()
{
    testsupport::FakeHttpServer backEnd;
    QVERIFY(backEnd.start());
    backEnd.reply("POST", QStringLiteral("/api/TablorixWD/LogErrorPOS"),
                  testsupport::CannedReply::json(R"({"success":true})"));

    QTemporaryDir home(testsupport::socketDirTemplate());   // the runtime folder too
    const QDir store(home.filePath(QStringLiteral("Documents/TablorixPOS")));
    QVERIFY(store.mkpath(QStringLiteral(".")));
    // A folder where the box's file should be: no file can be opened there.
    QVERIFY(store.mkpath(QStringLiteral("activeordersdatabase.hive")));

    QProcess program;
    // Copied from the system so the child keeps what it needs to run, such as its search paths;
    // only the entries below are replaced.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("TABLORIX_PREFS_FILE"), home.filePath(QStringLiteral("prefs.json")));
    env.insert(QStringLiteral("TABLORIX_API_URL"), backEnd.baseUrl());
    env.insert(QStringLiteral("TABLORIX_ADMIN_URL"), backEnd.baseUrl());
    env.insert(QStringLiteral("TABLORIX_WEB_URL"), backEnd.baseUrl());
    env.insert(QStringLiteral("TABLORIX_HOST_PROBE"), QStringLiteral("1"));
    program.setProcessEnvironment(env);
    program.start(programPath(), {});
    QVERIFY2(waitForLine(program, "first-frame"), program.readAllStandardError().constData());

    // The failure reaches the back end; every other box opened.
    QTRY_VERIFY_WITH_TIMEOUT(!backEnd.requestsTo(QStringLiteral("/api/TablorixWD/LogErrorPOS")).isEmpty(), 20000);
    // first() is valid because the wait above ended with at least one request.
    const QByteArray report = backEnd.requestsTo(QStringLiteral("/api/TablorixWD/LogErrorPOS")).first().body;
    QVERIFY2(report.toLower().contains("activeordersdatabase"), report.constData());
    // Polled, since boxes may still be opening after the first frame. The menu box is then checked
    // just once, so it has to exist by the time this file does.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(store.filePath(QStringLiteral("pastordersdatabase.hive"))).isFile(), 20000);
    QVERIFY(QFileInfo(store.filePath(QStringLiteral("menu_database.hive"))).isFile());
    QVERIFY(QFileInfo(store.filePath(QStringLiteral("activeordersdatabase.hive"))).isFile());

    // Asks the program to end and kills it only after ten seconds, so a hanging child cannot block
    // the run.
    program.terminate();
    if (!program.waitForFinished(10000))
        program.kill();
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_program_start.moc"
