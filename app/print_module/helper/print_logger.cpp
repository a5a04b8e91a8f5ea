/*
 * Stamps a message, keeps it in memory, echoes it to the debug console and then appends it to the
 * file, so a file that can't be written costs only the file copy. The folder, clock and kept lines
 * live in the book that book() finds, shared by the logging and path methods. A failed write is
 * reported on the console alone, since logging it would run into the same write again.
 */
#include "print_module/helper/print_logger.h"

#include "core/di/service_registry.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

PrintLogBook &book()
{
    // Looked up on each call, so a book registered later takes over at once; lines already kept in
    // the fallback book stay there.
    if (PrintLogBook *registered = getIt().find<PrintLogBook>())
        return *registered;
    static PrintLogBook own;
    return own;
}

QString documentsFolder()
{
    const QString &folder = book().folder;
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}

// Appends the line; cuts the file back once it is past the limit.
bool appendToFile(const QString &line, QString *error)
{
    const QString path = PrintLogger::logFilePath();
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    file.close();
    if (size <= PrintLogger::kFileLimitBytes)
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // The newline that closes the file leaves an empty last piece, which must not count as one of
    // the kept lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Few but long lines can pass the size limit too: 300 lines of 10 KB are left whole.
    if (lines.size() <= PrintLogger::kKeptFileLines)
        return true;
    lines = lines.mid(lines.size() - PrintLogger::kKeptFileLines);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = file.errorString();
        return false;
    }
    file.write(lines.join('\n') + '\n');
    return true;
}

}   // namespace

QString PrintLogger::formatLine(const QDateTime &localTime, const QString &message)
{
    // An ISO stamp may end in a zone such as "Z" or "+02:00"; its first 19 characters stop right
    // after the seconds.
    const QString stamp = localTime.toString(Qt::ISODate).replace(QLatin1Char('T'), QLatin1Char(' ')).left(19);
    return QLatin1Char('[') + stamp + QLatin1String("] ") + message;
}

QString PrintLogger::logFilePath()
{
    const QString folder = documentsFolder();
    QDir().mkpath(folder);
    return folder + QLatin1String("/printer_logs.txt");
}

void PrintLogger::log(const QString &message)
{
    PrintLogBook &s = book();
    const QDateTime now = s.clock ? s.clock() : QDateTime::currentDateTime();
    const QString line = formatLine(now, message);
    s.lines.append(line);
    while (s.lines.size() > kMemoryLines)
        s.lines.removeFirst();
    qDebug().noquote() << line;
    QString error;
    if (!appendToFile(line, &error))
        qDebug().noquote() << "Error writing printer log to file: " + error;
}

void PrintLogger::logError(const QString &place, const QString &error, const QString &stackTrace)
{
    // One entry in memory, but several lines in the file, where each counts towards the kept ones.
    // Trimming drops the newline left over when there is no stack trace.
    log((QLatin1String("ERROR in ") + place + QLatin1String(": ") + error + QLatin1String("\nStackTrace:\n")
         + stackTrace)
            .trimmed());
}

QStringList PrintLogger::inMemoryLogs()
{
    return book().lines;
}
