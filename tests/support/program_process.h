#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

// Tests that start the real program and read its probe lines.
namespace testsupport {

// The users' program, as the run command builds it.
inline QString programPath()
{
    return QDir(qEnvironmentVariable("TABLORIX_BUILD_DIR")).filePath(QStringLiteral("tablorix_pos"));
}

// The same program with the test command channel (test_control/, built with
// TABLORIX_TEST_CONTROL), for the tests that drive it from outside.
inline QString channelProgramPath()
{
    return QDir(qEnvironmentVariable("TABLORIX_BUILD_DIR")).filePath(QStringLiteral("test_control/tablorix_pos"));
}

// Waits for a line of standard output that starts with `prefix`; false when
// the program ends or the wait runs out first.
inline bool waitForLine(QProcess &process, const QByteArray &prefix, QByteArray *line = nullptr, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (process.canReadLine()) {
            const QByteArray next = process.readLine().trimmed();
            if (next.startsWith(prefix)) {
                if (line)
                    *line = next;
                return true;
            }
        }
        if (process.state() == QProcess::NotRunning && !process.canReadLine())
            return false;
        process.waitForReadyRead(200);
    }
    return false;
}

}   // namespace testsupport
