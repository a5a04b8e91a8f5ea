// A report of 5,000 rows exported as the report screens export it: to an A4
// landscape PDF and to an .xlsx spreadsheet, each written on the export's
// worker thread and saved under its free name. Goal: under 2 s each on one
// core (taskset -c 0). The files go to a temporary documents folder, or to
// the folder given as the first argument (to look at them).
#include "bench_timing.h"
#include "admin_module/reports_module/helper/report_export_helper.h"
#include "core/prefs/app_pref.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>

#include <algorithm>

namespace {

// One made-up sale. The PDF gets it through texts(), the spreadsheet through values().
struct SaleRow {
    int number = 0;
    QString item;
    QString category;
    int quantity = 0;
    double amount = 0;
    QDate day;
};

// Makes the same rows on every call, since each field follows from the row number. Row 1 is
// Chicken biryani, Mains, quantity 2, amount 1.37, on 2 March 2026; the days stay within 1 to 28
// March.
QList<SaleRow> salesOf(int count)
{
    const QStringList items{QStringLiteral("Paneer tikka"), QStringLiteral("Chicken biryani"),
                            QStringLiteral("Masala dosa with coconut chutney and sambar"),
                            QStringLiteral("Mango lassi"), QStringLiteral("Family platter of grilled meats")};
    const QStringList categories{QStringLiteral("Starters"), QStringLiteral("Mains"), QStringLiteral("Drinks")};
    QList<SaleRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({i, items[i % items.size()], categories[i % categories.size()], i % 9 + 1, i * 1.37,
                     QDate(2026, 3, 1).addDays(i % 28)});
    return rows;
}

// The order of the columns is shared by hand with texts() and values(): a column added or moved
// here must change in both.
const QStringList kHeaders{QStringLiteral("Order No"), QStringLiteral("Item Name"), QStringLiteral("Category"),
                           QStringLiteral("Quantity"), QStringLiteral("Amount"),    QStringLiteral("Date")};

// Every cell as finished text for the PDF. The amount is fixed to two decimals, so row 1000 reads
// 1370.00.
QStringList texts(const SaleRow &row)
{
    return {QStringLiteral("ORD-%1").arg(row.number),
            row.item,
            row.category,
            QString::number(row.quantity),
            QString::number(row.amount, 'f', 2),
            row.day.toString(QStringLiteral("dd-MM-yyyy"))};
}

// Quantity and amount stay an int and a double inside their variants, so the spreadsheet export
// receives numbers; the order number and the day go as text, as in texts().
QVariantList values(const SaleRow &row)
{
    return {QStringLiteral("ORD-%1").arg(row.number),      row.item, row.category, row.quantity, row.amount,
            row.day.toString(QStringLiteral("dd-MM-yyyy"))};
}

// Takes a copy, so sorting leaves the caller's list in the order of the runs. The list must not be
// empty; an even count gives the upper of the two middle values.
double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

}   // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while the application object is built, so this has to come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QTemporaryDir home;
    const QString kept = argc > 1 ? QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath() : QString();
    // The documents folder is HOME's: never the user's own.
    qputenv("HOME", (kept.isEmpty() ? home.path() : kept).toLocal8Bit());
    // On Linux, Qt looks up the documents folder in user-dirs.dirs under the config folder. With
    // this variable unset, that folder is the new HOME's .config, so the user's own settings
    // cannot redirect the files.
    qunsetenv("XDG_CONFIG_HOME");
    // The preferences stay in the temporary folder even when the exports are kept elsewhere, and
    // the path must be set before init() reads it.
    AppPref::setStoreFile(home.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    const QList<SaleRow> rows = salesOf(bench::sized(5000, 200));
    const reports::SummaryMetrics summary{{QStringLiteral("Total Orders"), QStringLiteral("5000")},
                                          {QStringLiteral("Total Sales"), QStringLiteral("17131850.00")}};

    const int runs = bench::sized(5, 1);
    QList<double> pdfTimes, sheetTimes;
    QString pdfPath, sheetPath;
    // One run more than is counted, because run 0 is the warm-up: six in the full round, two in
    // the short one.
    for (int i = 0; i < runs + 1; ++i) {
        QElapsedTimer clock;
        clock.start();
        // Waits until the export is finished, so the time includes the worker thread's part. A
        // failed export becomes an empty path, which is checked once both clocks have been read.
        pdfPath =
            QCoro::waitFor(reports::ReportExportHelper::exportToPdf(rows, QStringLiteral("Sales By Items"), kHeaders,
                                                                    QStringLiteral("Sales By Items"), texts, summary))
                .value_or(QString());
        const double pdf = clock.nsecsElapsed() / 1e6;
        clock.restart();
        sheetPath =
            QCoro::waitFor(reports::ReportExportHelper::exportToExcel(rows, QStringLiteral("Sales By Items"), kHeaders,
                                                                      values, QStringLiteral("Sales By Items")))
                .value_or(QString());
        const double sheet = clock.nsecsElapsed() / 1e6;
        if (pdfPath.isEmpty() || sheetPath.isEmpty()) {
            QTextStream(stderr) << "an export gave no file\n";
            return 1;
        }
        // Each run starts from an empty folder, so that the names stay plain.
        if (kept.isEmpty() || i < runs) {
            // With a folder to keep, only the last run's pair is left: in the full round runs 0 to
            // 4 are removed and run 5 stays.
            QFile::remove(pdfPath);
            QFile::remove(sheetPath);
        }
        if (i == 0)
            continue;   // warm-up: fonts and the writers load once
        pdfTimes.append(pdf);
        sheetTimes.append(sheet);
    }
    QTextStream out(stdout);
    out << "report of " << rows.size() << " rows x " << kHeaders.size() << " columns, median of " << runs
        << " runs (goal: under 2000 ms each on one core)\n";
    out << "PDF          " << QString::number(median(pdfTimes), 'f', 0) << " ms (worst "
        << QString::number(*std::max_element(pdfTimes.begin(), pdfTimes.end()), 'f', 0) << " ms)\n";
    out << "spreadsheet  " << QString::number(median(sheetTimes), 'f', 0) << " ms (worst "
        << QString::number(*std::max_element(sheetTimes.begin(), sheetTimes.end()), 'f', 0) << " ms)\n";
    // The paths are those of the last run, the only files not removed.
    if (!kept.isEmpty())
        out << "kept: " << QDir::toNativeSeparators(pdfPath) << ", " << QDir::toNativeSeparators(sheetPath) << "\n";
    return 0;
}
