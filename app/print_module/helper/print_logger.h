#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The print log: what the printing path did, step by step, so that trouble
// at a counter can be traced afterwards. Each line goes to memory (the last
// 1000), the debug console and "printer_logs.txt" in the documents folder,
// which is cut back to its last 500 lines once it passes 2 MiB. Logging
// never fails and never delays a print.

// What the log keeps: the folder of its file, the clock that stamps its lines
// and the last lines in memory. A service registry entry: the print module's
// setup registers the documents folder and the wall clock, tests register
// their own pointed at their sandbox. Until one is registered the log keeps
// its own with the same defaults.
struct PrintLogBook {
    QString folder;                     // empty: the documents folder
    std::function<QDateTime()> clock;   // empty: the wall clock
    QStringList lines;
};

class PrintLogger {
public:
    static constexpr int kMemoryLines = 1000;
    static constexpr qint64 kFileLimitBytes = 2 * 1024 * 1024;
    static constexpr int kKeptFileLines = 500;

    static void log(const QString &message);
    static void logError(const QString &place, const QString &error, const QString &stackTrace = QString());

    static QStringList inMemoryLogs();
    // "[2025-03-07 09:05:02] message".
    static QString formatLine(const QDateTime &localTime, const QString &message);
    // The log file's path, its folder created when missing.
    static QString logFilePath();

    // A flag as log lines write it.
    static QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
};
