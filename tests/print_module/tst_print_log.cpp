// The print log: its line form, the memory ring and the file's trim.
#include "print_module/helper/print_logger.h"
#include "support/test_print_log.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Splitting at each line feed turns a closing one into a last empty string: "a\n" gives {"a", ""}.
// A file that can't be opened gives an empty list instead.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

}   // namespace

// Qt Test runs every test on this one object, in declared order, with init() before each test and
// each data row.
class TestPrintLog : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        testsupport::printLog().folder = m_dir.path() + QStringLiteral("/docs/nested");
        // A fixed clock lets the tests compare whole lines, stamp included.
        testsupport::printLog().clock = [] { return QDateTime(QDate(2025, 3, 7), QTime(9, 5, 2, 450)); };
        testsupport::printLog().lines.clear();
        QFile::remove(PrintLogger::logFilePath());
    }

    void lineForm()
    {
        // The 450 ms are dropped from the stamp.
        QCOMPARE(PrintLogger::formatLine(QDateTime(QDate(2025, 3, 7), QTime(9, 5, 2, 450)), QStringLiteral("hello")),
                 QStringLiteral("[2025-03-07 09:05:02] hello"));
        PrintLogger::log(QStringLiteral("first"));
        // The first line creates the file, folders included.
        QCOMPARE(fileLines(PrintLogger::logFilePath()), (QStringList{"[2025-03-07 09:05:02] first", ""}));
        QCOMPARE(PrintLogger::inMemoryLogs(), QStringList{"[2025-03-07 09:05:02] first"});
    }

    void errorEntrySpansLines()
    {
        // The trace already ends in a line feed, and the expected list has a single empty string
        // at its end, so no blank line may follow the entry.
        PrintLogger::logError(QStringLiteral("PrinterProvider.sendBytesToPrinter (LAN)"),
                              QStringLiteral("Connection refused"), QStringLiteral("#0 send\n#1 dispatch\n"));
        QCOMPARE(
            fileLines(PrintLogger::logFilePath()),
            (QStringList{"[2025-03-07 09:05:02] ERROR in PrinterProvider.sendBytesToPrinter (LAN): Connection refused",
                         "StackTrace:", "#0 send", "#1 dispatch", ""}));
    }

    void memoryKeepsTheLastThousand()
    {
        for (int i = 1; i <= 1001; ++i)
            PrintLogger::log(QString::number(i));
        const QStringList lines = PrintLogger::inMemoryLogs();
        QCOMPARE(lines.size(), 1000);
        // The "] " pins the whole message: "12" would also end in "2". With 1001 entries, number 1
        // has dropped out.
        QVERIFY(lines.first().endsWith(QLatin1String("] 2")));
        QVERIFY(lines.last().endsWith(QLatin1String("] 1001")));
    }

    void fileIsCutBackPastTwoMebibytes_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineBytes");
        // The kept counts include the line logged after filling the file, hence 601 for 600 lines
        // under the limit.
        QTest::addColumn<int>("kept");
        // 600 long lines pass 2 MiB: cut to the last 500.
        QTest::newRow("many long lines") << 600 << 4000 << 500;
        // 400 huge lines pass 2 MiB too, but 500 lines or fewer stay.
        QTest::newRow("few huge lines") << 400 << 6000 << 401;
        // Under the limit nothing is cut.
        QTest::newRow("under the limit") << 600 << 100 << 601;
    }
    void fileIsCutBackPastTwoMebibytes()
    {
        QFETCH(int, lines);
        QFETCH(int, lineBytes);
        QFETCH(int, kept);
        {
            // The inner block closes the file, and so flushes it, before log() looks at it. QFile
            // makes no folders itself, so docs/nested must exist by now.
            QFile file(PrintLogger::logFilePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int i = 0; i < lines; ++i)
                file.write(QByteArray::number(i) + ' ' + QByteArray(lineBytes, 'x') + '\n');
        }
        PrintLogger::log(QStringLiteral("newest"));
        QStringList after = fileLines(PrintLogger::logFilePath());
        QCOMPARE(after.takeLast(), QString());   // ends with one line feed
        QCOMPARE(after.size(), kept);
        QCOMPARE(after.last(), QStringLiteral("[2025-03-07 09:05:02] newest"));
        if (kept == 500)
            QVERIFY(after.first().startsWith(QStringLiteral("101 ")));
    }

    void unwritableFolderLeavesLoggingWorking()
    {
        // A plain file stands where a folder is needed, so creating "docs" beneath it fails
        // whatever the user's rights.
        QFile blocker(m_dir.path() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        testsupport::printLog().folder = blocker.fileName() + QStringLiteral("/docs");
        PrintLogger::log(QStringLiteral("still here"));
        QCOMPARE(PrintLogger::inMemoryLogs().size(), 1);
    }

private:
    // Shared by all tests and deleted with the object; init() removes just the log file between
    // them.
    QTemporaryDir m_dir;
};

// No GUI application is needed here. The moc include below is required because the Q_OBJECT class
// lives in a .cpp file.
QTEST_GUILESS_MAIN(TestPrintLog)
#include "tst_print_log.moc"
