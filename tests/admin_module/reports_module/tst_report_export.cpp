// The report export writers end to end: a report of 5,000 rows written as a
// PDF and read back with Qt PDF (heading, summary, every row in order, the
// header row on every page, A4 landscape) and as a spreadsheet read back by
// openpyxl (numbers as numbers, texts as texts, the header style, fitted
// columns); the multi-table forms leave out tables without rows; free names
// never replace a file; nothing is left in the folder when there is no data,
// when the export is cancelled or when the disk refuses the file part way.
#include "support/pdf_text.h"
#include "admin_module/reports_module/helper/export_progress.h"
#include "admin_module/reports_module/helper/report_export_helper.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "print_module/model/font_option.h"
#include "print_module/service/print_font_loader.h"
#include "print_module/service/print_page.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <optional>
#include <stdexcept>

using namespace reports;

namespace {

// One line of a sales report, as a report screen holds it.
struct SaleRow {
    int number = 0;
    QString item;
    int quantity = 0;
    double amount = 0;
    QDate day;
};

// The rows depend only on their number, so a shorter report is the start of a longer one. Row 1 is
// "Chicken biryani", quantity 2, amount 1.25, on 2 March; row 5000 is "Paneer tikka", quantity 3,
// amount 6250, on 17 March. A count of 0 gives an empty list.
QList<SaleRow> salesOf(int count)
{
    static const QStringList items{
        QStringLiteral("Paneer tikka"), QStringLiteral("Chicken biryani"), QStringLiteral("Masala dosa"),
        // Long enough to wrap in its column.
        QStringLiteral("Family platter of grilled meats with two sauces, rice, salad, flatbread and a dessert of "
                       "the day")};
    QList<SaleRow> rows;
    // One row in four, such as 3 and 7, gets the long name. The remainder by 28 keeps the day
    // between 1 and 28 March.
    for (int i = 1; i <= count; ++i)
        rows.append({i, items[i % items.size()], i % 7 + 1, i * 1.25, QDate(2026, 3, 1).addDays(i % 28)});
    return rows;
}

// Padding to five digits keeps one order number from being the start of another, so a search for
// ORD-00001 does not stop at ORD-00010. The tests that search page text rely on this, up to 99,999
// rows.
QString orderText(int number)
{
    return QStringLiteral("ORD-%1").arg(number, 5, 10, QLatin1Char('0'));
}

// The column order is shared with saleTexts and saleValues, so a column added here needs its value
// in both.
const QStringList kHeaders{QStringLiteral("Order"), QStringLiteral("Item Name"), QStringLiteral("Quantity"),
                           QStringLiteral("Amount"), QStringLiteral("Date")};

// The PDF form, where each cell is text. The amount has two decimals whatever its value, so 6250
// becomes 6250.00.
QStringList saleTexts(const SaleRow &row)
{
    return {orderText(row.number), row.item, QString::number(row.quantity), QString::number(row.amount, 'f', 2),
            row.day.toString(QStringLiteral("dd-MM-yyyy"))};
}

// The spreadsheet form. Quantity and amount stay numbers, so they become numeric cells, while the
// date is already formatted and becomes a text cell.
QVariantList saleValues(const SaleRow &row)
{
    return {orderText(row.number), row.item, row.quantity, row.amount, row.day.toString(QStringLiteral("dd-MM-yyyy"))};
}

// Runs the event loop until the task is done and returns its result. A task that may throw has to
// be wrapped in failureOf first.
template<typename T>
T awaited(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// The export's failure as its text (QCoro::waitFor would wait for ever on a
// task that throws); empty when it did not fail.
QCoro::Task<QString> failureOf(QCoro::Task<std::optional<QString>> task)
{
    // The task came in by value, so this coroutine's frame owns it while it waits.
    QString error;
    try {
        // The saved path is dropped, as only the failure matters to the callers.
        co_await std::move(task);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    co_return error;
}

// The spreadsheet as openpyxl reads it: its sheets, the first sheet's size,
// its first rows and last row (each cell [kind, value]), the first cell's
// style and the widths of the columns.
const char kReadBack[] = R"PY(
import datetime, json, sys
try:
    import openpyxl
except ImportError:
    print("openpyxl missing")
    sys.exit(3)
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
def cell(c):
    v = c.value
    if v is None:
        return ["none", None]
    if isinstance(v, bool):
        return ["bool", v]
    if isinstance(v, (int, float)):
        return ["number", v]
    if isinstance(v, datetime.datetime):
        return ["datetime", v.isoformat()]
    return [type(v).__name__, v]
first = sheet.cell(row=1, column=1)
print(json.dumps({
    "sheets": book.sheetnames,
    "rows": sheet.max_row,
    "columns": sheet.max_column,
    "head": [[cell(c) for c in row] for row in sheet.iter_rows(min_row=1, max_row=min(sheet.max_row, int(sys.argv[2])))],
    "last": [cell(c) for c in sheet[sheet.max_row]],
    "style": {"bold": first.font.b, "color": first.font.color.rgb if first.font.color else None,
              "fill": first.fill.fgColor.rgb, "pattern": first.fill.fill_type,
              "horizontal": first.alignment.horizontal, "vertical": first.alignment.vertical},
    "widths": {k: d.width for k, d in sheet.column_dimensions.items() if d.customWidth},
    "formats": [c.number_format for c in sheet[min(sheet.max_row, 2)]],
}))
)PY";

// One of three outcomes. The tests look at skipped first, because a skipped reading has an empty
// error too and would otherwise pass for a good one with an empty book.
struct ReadBack {
    QJsonObject book;
    QString error;
    bool skipped = false;
};

// headRows limits how many rows come back in "head". The script cuts it to the sheet's own size,
// so asking for more than there are is harmless.
ReadBack readSpreadsheet(const QString &path, int headRows)
{
    // Debian's own Python, which python3-openpyxl serves (not a virtual
    // environment's first on the path).
    QProcess python;
    // With -c Python puts "-c" itself in argv[0], so the path is argv[1] and the row count
    // argv[2], as the script reads them.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kReadBack), path, QString::number(headRows)});
    // Without an interpreter at that path the reading counts as skipped and not as failed.
    if (!python.waitForStarted(30000))
        return {{}, {}, true};
    // A script that hangs is an error. The process is killed when the QProcess leaves scope.
    if (!python.waitForFinished(60000))
        return {{}, QStringLiteral("python did not finish: ") + python.errorString()};
    // Exit code 3 is the script's own sign that openpyxl is missing. It has to be looked at before
    // the general check below, which would report it as a failure.
    if (python.exitCode() == 3)
        return {{}, {}, true};
    const QByteArray out = python.readAllStandardOutput();
    if (python.exitCode() != 0)
        return {{}, QString::fromUtf8(python.readAllStandardError())};
    // Output that is not JSON gives an empty object, and the callers' comparisons then fail on it.
    return {QJsonDocument::fromJson(out).object(), {}};
}

QString pageText(QPdfDocument &pdf, int page)
{
    return testpdf::pageText(pdf, page);
}

// Refuses writes past `bytes` in every file of the process while it lives:
// a disk that fills up part way through an export.
class FileSizeLimit {
public:
    // Lowers only the soft limit. The limit holds for the whole process and so also for the thread
    // that writes the export.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default a write past the limit ends the process with this signal. Ignored, it lets
        // the write fail with an error that the exporter can report. The signal stays ignored
        // after the object is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Starting from the old values keeps the hard limit as it was, which is what lets the
        // destructor raise the soft one again without privileges.
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }
    // A copy would put the old limit back when it went, while the first object still counted on
    // the low one.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
};

}   // namespace

// All tests write to one documents folder inside a temporary home. The init slot empties that
// folder before each test, so savedFiles lists just what the running test has left there.
class TestReportExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Waits for the preferences to be flushed while the temporary folder still exists.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void pdfOf5000RowsReadsBack();
    void aRowAloneOnTheLastPageReadsBack();
    void spreadsheetOf5000RowsReadsBack();
    void cellKinds();
    void datesAndAmountsAreTyped_data();
    void datesAndAmountsAreTyped();
    void summaryRow_data();
    void summaryRow();
    void multipleTablesLeaveOutEmptyOnes();
    void freeNamesNeverReplaceAFile();
    void nothingToExportWritesNothing_data();
    void nothingToExportWritesNothing();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();
    void failedWriteLeavesNothing_data();
    void failedWriteLeavesNothing();
    void printFontsMakeTheTheme();
    void screenshots();

private:
    QString documents() const { return m_home.filePath(QStringLiteral("Documents")); }
    // Every file in the documents folder, hidden ones too.
    QStringList savedFiles() const
    {
        // Hidden files are listed so that a scratch file left behind by a writer shows up. Folders
        // are not listed, only files.
        return QDir(documents()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir m_home;
    // A widget can only be built once the application object exists, which QTEST_MAIN creates
    // before the test object.
    QWidget m_window;
};

void TestReportExport::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The documents folder, where exports and print fonts go, is the test's own.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // Qt looks for the documents folder through the XDG settings first. With these unset it falls
    // back to Documents under HOME, the same path that documents() builds.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    // The store is named before init, so the preferences are read from and written to the
    // temporary home.
    AppPref::setStoreFile(m_home.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    // English is loaded because the tests compare messages by their text.
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    m_window.resize(900, 700);
    m_window.show();
    // Toasts need a window to appear in, and nothingToExportWritesNothing reads the newest one.
    CustomToast::setHost(&m_window);
}

void TestReportExport::init()
{
    // This removes the folder itself and not just its files, so it has to be made again before the
    // test.
    QDir(documents()).removeRecursively();
    QVERIFY(QDir().mkpath(documents()));
    // An empty font list takes away what printFontsMakeTheTheme sets up, so the order of the tests
    // does not change the fonts.
    QCoro::waitFor(AppPref::setCachedFontList(QString()));
    // Without this the newest toast could be one left by an earlier test.
    CustomToast::closeAll();
}

void TestReportExport::pdfOf5000RowsReadsBack()
{
    // The day is taken before and after the export, and either may stand in the heading, so a run
    // over midnight still passes.
    const QString before = appclock::today().toString(QStringLiteral("dd-MM-yyyy"));
    ExportProgress progress;
    QList<std::pair<qint64, qint64>> reported;
    // The test object is the receiver and lives on this thread, so reports from the writer's
    // thread are queued and the list is touched only here. They arrive while awaited runs the
    // event loop.
    connect(&progress, &ExportProgress::progressed, this, [&](qint64 done, qint64 total) {
        reported.append({done, total});
    });
    // The total fits the rows: 1.25 times the sum of 1 to 5000, which is 12,502,500, makes
    // 15,628,125.
    const SummaryMetrics summary{{QStringLiteral("Total Orders"), QStringLiteral("5000")},
                                 {QStringLiteral("Total Sales"), QStringLiteral("15628125.00")}};
    const std::optional<QString> path =
        awaited(ReportExportHelper::exportToPdf(salesOf(5000), QStringLiteral("Total Sales"), kHeaders,
                                                QStringLiteral("Total Sales"), saleTexts, summary, &progress));
    const QString after = appclock::today().toString(QStringLiteral("dd-MM-yyyy"));
    QVERIFY(path);
    QCOMPARE(*path, QDir(documents()).filePath(QStringLiteral("Total Sales.pdf")));
    // The finished file is alone in the folder, so no scratch file is left beside it.
    QCOMPARE(savedFiles(), QStringList{QStringLiteral("Total Sales.pdf")});

    QPdfDocument pdf;
    QCOMPARE(pdf.load(*path), QPdfDocument::Error::None);
    // More than 100 pages for 5,000 rows means fewer than 50 rows a page on average, which the
    // wrapped names help to bring about.
    QVERIFY2(pdf.pageCount() > 100, qPrintable(QString::number(pdf.pageCount())));
    const QSizeF page = pdf.pagePointSize(0);
    // A4 landscape is 297 by 210 mm, or 841.89 by 595.28 points. One point of tolerance allows for
    // rounding in the file.
    QVERIFY2(std::abs(page.width() - 841.89) < 1 && std::abs(page.height() - 595.28) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));

    const QString first = pageText(pdf, 0);
    QVERIFY(first.contains(QStringLiteral("Report Name: Total Sales")));
    QVERIFY(first.contains(QStringLiteral("Date: ") + before) || first.contains(QStringLiteral("Date: ") + after));
    QVERIFY(first.contains(QStringLiteral("Total Orders: 5000")));
    // simplified() turns the line breaks of the wrapped cell into single spaces, so the phrase is
    // found wherever the column broke it.
    QVERIFY(first.contains(QStringLiteral("Total Sales: 15628125.00")));
    // The wrapped item name reads whole, its words in order.
    QVERIFY(first.simplified().contains(QStringLiteral("two sauces, rice, salad, flatbread")));

    // Every row once and in order; the header row on every page, the heading
    // on the first only.
    QString all;
    for (int p = 0; p < pdf.pageCount(); ++p) {
        const QString text = pageText(pdf, p);
        QVERIFY2(text.contains(QStringLiteral("Item Name")) && text.contains(QStringLiteral("Quantity")),
                 qPrintable(QStringLiteral("page %1 has no header row").arg(p + 1)));
        // Compares in both directions: the first page must have the heading and the others must
        // not.
        QCOMPARE(text.contains(QStringLiteral("Report Name:")), p == 0);
        all += text;
    }
    // Each search starts where the last number was found. A row that is missing, or stands before
    // its predecessor, is not found from there on and gives -1.
    qsizetype at = 0;
    for (int n = 1; n <= 5000; ++n) {
        const qsizetype found = all.indexOf(orderText(n), at);
        QVERIFY2(found >= 0, qPrintable(orderText(n) + QStringLiteral(" is missing or out of order")));
        at = found;
    }
    // The last row's amount, 5000 times 1.25, in the two decimals of saleTexts.
    QVERIFY(all.contains(QStringLiteral("6250.00")));

    // Progress rose to the end, about once a percent.
    QVERIFY(!reported.isEmpty());
    QCOMPARE(reported.last(), (std::pair<qint64, qint64>(5000, 5000)));
    // One report for each percent from 0 to 100 makes 101 at the most, so the writer must not
    // report each of the 5,000 rows.
    QVERIFY(reported.size() <= 101);
    // The count has to rise with each report; a repeated value fails as well.
    for (qsizetype i = 1; i < reported.size(); ++i)
        QVERIFY(reported[i].first > reported[i - 1].first);
}

// The last page of a report that holds its header and one row: that row is
// written and read back like any other (a reader that took such a page for
// vertical writing lost it).
void TestReportExport::aRowAloneOnTheLastPageReadsBack()
{
    // Counts the order numbers from 1 to rows that stand on one page. It works because each number
    // has the same width.
    const auto rowsOn = [](QPdfDocument &pdf, int page, int rows) {
        const QString text = pageText(pdf, page);
        int count = 0;
        for (int n = 1; n <= rows; ++n)
            count += text.contains(orderText(n)) ? 1 : 0;
        return count;
    };
    // Without a summary the first page holds only the heading, the header row and data rows. Both
    // exports below go through here, so their layout is the same.
    const auto exported = [](int rows) {
        return awaited(ReportExportHelper::exportToPdf(salesOf(rows), QStringLiteral("Sales"), kHeaders,
                                                       QStringLiteral("Sales"), saleTexts, {}, nullptr));
    };
    // How many rows the first page and a following page hold.
    std::optional<QString> path = exported(100);
    QVERIFY(path);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(*path), QPdfDocument::Error::None);
    // With a third page present the second one must be full, so the count taken from it is what a
    // whole page holds and not a remainder.
    QVERIFY(pdf.pageCount() >= 3);
    const int first = rowsOn(pdf, 0, 100);
    const int next = rowsOn(pdf, 1, 100);
    QVERIFY(first > 0 && next > 0);
    // The document is closed and its file removed, so the next export finds the folder empty and
    // the same object can load the new file.
    pdf.close();
    QVERIFY(QFile::remove(*path));

    // One row more than two pages hold. If the first page took 20 rows and the next 22, this would
    // be 43. Since salesOf repeats the same leading rows, the page breaks fall in the same places
    // as before.
    const int rows = first + next + 1;
    path = exported(rows);
    QVERIFY(path);
    QCOMPARE(pdf.load(*path), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 3);
    // Exactly one row, and by the next check it is the last one. The header row must stand above
    // it as on other pages.
    QCOMPARE(rowsOn(pdf, 2, rows), 1);
    QVERIFY(pageText(pdf, 2).contains(orderText(rows)));
    QVERIFY(pageText(pdf, 2).contains(QStringLiteral("Item Name")));
}

void TestReportExport::spreadsheetOf5000RowsReadsBack()
{
    // The second text is the file's name and the last one the sheet's name, which is compared
    // further down.
    const std::optional<QString> path = awaited(ReportExportHelper::exportToExcel(
        salesOf(5000), QStringLiteral("Sales By Items"), kHeaders, saleValues, QStringLiteral("Sales By Items")));
    QVERIFY(path);
    QCOMPARE(*path, QDir(documents()).filePath(QStringLiteral("Sales By Items.xlsx")));
    QCOMPARE(savedFiles(), QStringList{QStringLiteral("Sales By Items.xlsx")});

    const ReadBack read = readSpreadsheet(*path, 3);
    if (read.skipped)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    const QJsonObject &book = read.book;
    QCOMPARE(book[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("Sales By Items")});
    // The header row and 5,000 data rows.
    QCOMPARE(book[QStringLiteral("rows")].toInt(), 5001);
    QCOMPARE(book[QStringLiteral("columns")].toInt(), 5);

    const QJsonArray head = book[QStringLiteral("head")].toArray();
    // The script gives each cell as a pair of kind and value, so the expected headers are built as
    // pairs too.
    QJsonArray headers;
    for (const QString &header : kHeaders)
        headers.append(QJsonArray{QStringLiteral("str"), header});
    QCOMPARE(head[0].toArray(), headers);
    // Row 2 holds the first data row: numbers are numeric cells.
    const QJsonArray firstRow = head[1].toArray();
    QCOMPARE(firstRow[0].toArray(), (QJsonArray{QStringLiteral("str"), QStringLiteral("ORD-00001")}));
    // Row 1 has quantity 1 % 7 + 1 = 2 and amount 1.25, and its day is 1 March plus one. The date
    // was handed over as text, so its cell is a text.
    QCOMPARE(firstRow[2].toArray(), (QJsonArray{QStringLiteral("number"), 2}));
    QCOMPARE(firstRow[3].toArray(), (QJsonArray{QStringLiteral("number"), 1.25}));
    QCOMPARE(firstRow[4].toArray(), (QJsonArray{QStringLiteral("str"), QStringLiteral("02-03-2026")}));
    const QJsonArray last = book[QStringLiteral("last")].toArray();
    QCOMPARE(last[0].toArray(), (QJsonArray{QStringLiteral("str"), QStringLiteral("ORD-05000")}));
    QCOMPARE(last[3].toArray(), (QJsonArray{QStringLiteral("number"), 6250}));

    const QJsonObject style = book[QStringLiteral("style")].toObject();
    QCOMPARE(style[QStringLiteral("bold")].toBool(), true);
    // openpyxl gives colours as alpha, red, green and blue, so the leading FF means opaque and the
    // whole is white on a coloured fill.
    QCOMPARE(style[QStringLiteral("color")].toString(), QStringLiteral("FFFFFFFF"));
    QCOMPARE(style[QStringLiteral("fill")].toString(), QStringLiteral("FF0AA89E"));
    QCOMPARE(style[QStringLiteral("pattern")].toString(), QStringLiteral("solid"));
    QCOMPARE(style[QStringLiteral("horizontal")].toString(), QStringLiteral("center"));
    QCOMPARE(style[QStringLiteral("vertical")].toString(), QStringLiteral("center"));

    // Each column as wide as its longest text: the long item name widest,
    // the short order numbers narrower than it.
    const QJsonObject widths = book[QStringLiteral("widths")].toObject();
    // The script lists only columns with a width of their own, so this also proves that all five
    // were fitted.
    QCOMPARE(widths.keys(), (QStringList{"A", "B", "C", "D", "E"}));
    // Widths are counted in characters. The long name has 96 and an order number has 9, and the
    // bounds leave room for padding.
    QVERIFY(widths["B"].toDouble() > 90);
    QVERIFY(widths["A"].toDouble() >= 9 && widths["A"].toDouble() < 20);
}

// How each kind of value reaches its cell.
void TestReportExport::cellKinds()
{
    // One value of each kind. Among them are a text that looks like a number, two empty values and
    // 2 to the power of 40, which does not fit in 32 bits.
    const QVariantList values{12.5,
                              QStringLiteral("12.5"),
                              QVariant(),
                              42,
                              qlonglong(1) << 40,
                              std::numeric_limits<double>::quiet_NaN(),
                              true,
                              QString()};
    // A text stays a text even if it reads as a number. Unset and null values leave the cell
    // empty. A cell has no number form for NaN, so it arrives as the text "nan", and a bool as
    // "true".
    const QJsonArray expected{QJsonArray{"number", 12.5},
                              QJsonArray{"str", "12.5"},
                              QJsonArray{"none", QJsonValue()},
                              QJsonArray{"number", 42},
                              QJsonArray{"number", double(qlonglong(1) << 40)},
                              QJsonArray{"str", "nan"},
                              QJsonArray{"str", "true"},
                              QJsonArray{"none", QJsonValue()}};
    QStringList headers;
    // As many headers as values, so each value stands under a column of its own.
    for (qsizetype i = 0; i < values.size(); ++i)
        headers.append(QStringLiteral("Value %1").arg(i + 1));
    const std::optional<QString> path = awaited(ReportExportHelper::exportRowsToExcel(
        QList<QVariantList>{values}, QStringLiteral("Kinds"), headers, QStringLiteral("Kinds")));
    QVERIFY(path);
    const ReadBack read = readSpreadsheet(*path, 2);
    if (read.skipped)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    // Index 0 of "head" is the header row and index 1 the only data row.
    const QJsonArray row = read.book[QStringLiteral("head")].toArray()[1].toArray();
    QCOMPARE(row.size(), expected.size());
    // Compared one at a time, so a failure names the value by its position and shows the cell that
    // was read.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(row[i] == expected[i],
                 qPrintable(QStringLiteral("value %1: %2")
                                .arg(i + 1)
                                .arg(QString::fromUtf8(QJsonDocument(row[i].toArray()).toJson()))));
}

void TestReportExport::datesAndAmountsAreTyped_data()
{
    // The decimal setting as the preference stores it, and the number format an amount cell must
    // get from it.
    QTest::addColumn<QString>("decimalType");
    QTest::addColumn<QString>("amountFormat");
    QTest::newRow("two decimals") << "2"
                                  << "0.00";
    QTest::newRow("three decimals") << "3"
                                    << "0.000";
    QTest::newRow("whole amounts") << "0"
                                   << "0";
}

void TestReportExport::datesAndAmountsAreTyped()
{
    QFETCH(QString, decimalType);
    QFETCH(QString, amountFormat);
    const QString before = AppPref::getDecimalType();
    // Set before the values are built and exported, so both steps see the setting under test.
    QCoro::waitFor(AppPref::setDecimalType(decimalType));
    // The same 12.5 goes in twice, once through exportAmount and once as a plain number. Only
    // their formats may differ. The last value is an invalid date.
    const QVariantList values{QDate(2026, 3, 5), QDateTime(QDate(2026, 3, 5), QTime(14, 30)), exportAmount(12.5), 12.5,
                              QDate()};
    const std::optional<QString> path = awaited(ReportExportHelper::exportRowsToExcel(
        QList<QVariantList>{values}, QStringLiteral("Typed"), {"Day", "Moment", "Amount", "Quantity", "No day"},
        QStringLiteral("Typed")));
    // Put back before the first check, because a failing check leaves the function at once and
    // would hand the setting on to later tests.
    QCoro::waitFor(AppPref::setDecimalType(before));
    QVERIFY(path);
    const ReadBack read = readSpreadsheet(*path, 2);
    if (read.skipped)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    const QJsonArray row = read.book[QStringLiteral("head")].toArray()[1].toArray();
    // A day without a time reads back as midnight, and its format shows the date alone.
    QCOMPARE(row[0], (QJsonArray{"datetime", "2026-03-05T00:00:00"}));
    QCOMPARE(row[1], (QJsonArray{"datetime", "2026-03-05T14:30:00"}));
    QCOMPARE(row[2], (QJsonArray{"number", 12.5}));
    QCOMPARE(row[3], (QJsonArray{"number", 12.5}));
    // An invalid date leaves its cell empty.
    QCOMPARE(row[4], (QJsonArray{"none", QJsonValue()}));
    // The formats are those of row 2, the data row, in the order of the columns.
    const QJsonArray formats = read.book[QStringLiteral("formats")].toArray();
    QCOMPARE(formats[0].toString(), QStringLiteral("dd-mm-yyyy"));
    QCOMPARE(formats[1].toString(), QStringLiteral("dd-mm-yyyy hh:mm"));
    QCOMPARE(formats[2].toString(), amountFormat);
    // A number that is no amount keeps the general format.
    QCOMPARE(formats[3].toString(), QStringLiteral("General"));
}

void TestReportExport::summaryRow_data()
{
    QTest::addColumn<SummaryMetrics>("summary");
    QTest::newRow("two entries") << SummaryMetrics{{QStringLiteral("Orders"), QStringLiteral("12")},
                                                   {QStringLiteral("Net Sales"), QStringLiteral("99.00")}};
    QTest::newRow("none") << SummaryMetrics{};
}

// The entries share one row between the heading and the table; without
// entries there is no row.
void TestReportExport::summaryRow()
{
    QFETCH(SummaryMetrics, summary);
    const std::optional<QString> path = awaited(ReportExportHelper::exportToPdf(
        salesOf(3), QStringLiteral("Summary"), kHeaders, QStringLiteral("Summary"), saleTexts, summary));
    QVERIFY(path);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(*path), QPdfDocument::Error::None);
    const QString text = pageText(pdf, 0);
    // Gives the box around a piece of text on the first page, or a null box if it is not there.
    // The position in the text is used as the position on the page, so the text must be taken
    // unchanged from pageText.
    const auto boxOf = [&](const QString &piece) {
        const qsizetype at = text.indexOf(piece);
        return at < 0 ? QRectF() : pdf.getSelectionAtIndex(0, int(at), int(piece.size())).boundingRectangle();
    };
    const QRectF heading = boxOf(QStringLiteral("Report Name: Summary"));
    const QRectF header = boxOf(QStringLiteral("Item Name"));
    QVERIFY(!heading.isNull() && !header.isNull());
    // Without entries it is enough that their text is absent, as there are no boxes to compare.
    if (summary.isEmpty()) {
        QVERIFY(!text.contains(QStringLiteral("Orders:")));
        return;
    }
    const QRectF left = boxOf(QStringLiteral("Orders: 12"));
    const QRectF right = boxOf(QStringLiteral("Net Sales: 99.00"));
    QVERIFY(!left.isNull() && !right.isNull());
    // Centres less than one point apart mean that both entries stand on the same line, and the
    // next check puts the first to the left of the second.
    QVERIFY(std::abs(left.center().y() - right.center().y()) < 1);
    QVERIFY(left.right() < right.left());
    // Heights are counted downwards here, so this orders the three from top to bottom as heading,
    // summary and table header without any overlap.
    QVERIFY(heading.bottom() < left.top() && left.bottom() < header.top());
}

void TestReportExport::multipleTablesLeaveOutEmptyOnes()
{
    // The table without rows comes first, so its title must be missing while the two after it keep
    // their order.
    const QList<PdfTableData> pdfTables{
        {{QStringLiteral("Payment")}, {}, QStringLiteral("Payments Table")},
        {{QStringLiteral("Method"), QStringLiteral("Amount")},
         {{QStringLiteral("Cash"), QStringLiteral("120.00")}, {QStringLiteral("Card"), QStringLiteral("80.00")}},
         QStringLiteral("Sales By Method")},
        {{QStringLiteral("Reason")}, {{QStringLiteral("Spilled")}}, QStringLiteral("Voids")}};
    // No name is given; these forms choose the file name and the report title themselves.
    const std::optional<QString> pdfPath = awaited(ReportExportHelper::exportMultipleTablesToPdf(
        {{QStringLiteral("Opening Cash"), QStringLiteral("50.00")}}, pdfTables));
    QVERIFY(pdfPath);
    QCOMPARE(QFileInfo(*pdfPath).fileName(), QStringLiteral("DailyClosingReport.pdf"));
    QPdfDocument pdf;
    QCOMPARE(pdf.load(*pdfPath), QPdfDocument::Error::None);
    const QString text = pageText(pdf, 0);
    QVERIFY(text.contains(QStringLiteral("Report Name: Daily Closing Report")));
    QVERIFY(text.contains(QStringLiteral("Opening Cash: 50.00")));
    QVERIFY(!text.contains(QStringLiteral("Payments Table")));
    QVERIFY(text.indexOf(QStringLiteral("Sales By Method")) < text.indexOf(QStringLiteral("Card")));
    QVERIFY(text.indexOf(QStringLiteral("Card")) < text.indexOf(QStringLiteral("Voids")));
    QVERIFY(text.indexOf(QStringLiteral("Voids")) < text.indexOf(QStringLiteral("Spilled")));

    // The empty table has four columns, more than the others, and the check of the widths at the
    // end depends on that.
    const QList<ExcelTableData> sheetTables{
        {{QStringLiteral("Payment"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {}},
        {{QStringLiteral("Method"), QStringLiteral("Amount")},
         {{QStringLiteral("Cash"), 120.0}, {QStringLiteral("Card"), 80.0}}},
        {{QStringLiteral("Reason")}, {{QStringLiteral("Spilled")}}}};
    const std::optional<QString> sheetPath = awaited(ReportExportHelper::exportMultipleTablesToExcel(sheetTables));
    QVERIFY(sheetPath);
    QCOMPARE(QFileInfo(*sheetPath).fileName(), QStringLiteral("DailyClosingReport.xlsx"));
    const ReadBack read = readSpreadsheet(*sheetPath, 10);
    if (read.skipped)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.book[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("closing_report_sheet")});
    const QJsonArray rows = read.book[QStringLiteral("head")].toArray();
    // Header, Cash and Card make three rows, then come two blank ones, then a header and Spilled.
    // Ten rows were asked for, so seven is the sheet's real length.
    QCOMPARE(rows.size(), 7);
    // Takes the row as the spreadsheet counts it, from 1, and returns the value half of its first
    // cell.
    const auto first = [&](int row) -> QJsonValue { return rows[row - 1].toArray()[0].toArray()[1]; };
    QCOMPARE(first(1), QJsonValue(QStringLiteral("Method")));
    // The amount in the Cash row, which must still be a number in this form.
    QCOMPARE(rows[1].toArray()[1].toArray(), (QJsonArray{QStringLiteral("number"), 120}));
    QCOMPARE(first(3), QJsonValue(QStringLiteral("Card")));
    // Two blank rows keep the tables apart, and none stand above the first table in place of the
    // skipped one.
    QVERIFY(first(4).isNull() && first(5).isNull());
    QCOMPARE(first(6), QJsonValue(QStringLiteral("Reason")));
    QCOMPARE(first(7), QJsonValue(QStringLiteral("Spilled")));
    // Fitted up to the widest header list given, the skipped table's too:
    // the empty fourth column keeps the default width.
    QCOMPARE(read.book[QStringLiteral("widths")].toObject().keys(), (QStringList{"A", "B"}));
}

void TestReportExport::freeNamesNeverReplaceAFile()
{
    const QDir folder(documents());
    // With the plain name and (1) both taken, the next free name is (2). The known content shows
    // later whether either file was touched.
    for (const QString &name : {QStringLiteral("Sales By Items.pdf"), QStringLiteral("Sales By Items(1).pdf")}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const std::optional<QString> pdf = awaited(ReportExportHelper::exportToPdf(
        salesOf(2), QStringLiteral("Sales By Items"), kHeaders, QStringLiteral("Sales By Items"), saleTexts));
    QCOMPARE(pdf, std::optional<QString>(folder.filePath(QStringLiteral("Sales By Items(2).pdf"))));
    // Only a file of the same kind counts.
    const std::optional<QString> sheet = awaited(ReportExportHelper::exportToExcel(
        salesOf(2), QStringLiteral("Sales By Items"), kHeaders, saleValues, QStringLiteral("Sales")));
    QCOMPARE(sheet, std::optional<QString>(folder.filePath(QStringLiteral("Sales By Items.xlsx"))));
    // Saved as an ordinary document, not kept private as a scratch file is.
    for (const QString &saved : {*pdf, *sheet})
        QVERIFY2(QFileInfo(saved).permissions().testFlag(QFileDevice::ReadOther), qPrintable(saved));
    for (const QString &name : {QStringLiteral("Sales By Items.pdf"), QStringLiteral("Sales By Items(1).pdf")}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept"));
    }
    // Asked directly once (2) has been saved, the helper goes on to (3).
    QCOMPARE(
        ReportExportHelper::_getUniqueFilePath(documents(), QStringLiteral("Sales By Items"), QStringLiteral(".pdf")),
        folder.filePath(QStringLiteral("Sales By Items(3).pdf")));
}

void TestReportExport::nothingToExportWritesNothing_data()
{
    // These names pick the call in the test below. A name that matches none of its branches falls
    // through to the spreadsheet of several tables, so a new row needs a branch of its own.
    QTest::addColumn<QString>("form");
    QTest::newRow("pdf") << "pdf";
    QTest::newRow("spreadsheet") << "xlsx";
    QTest::newRow("tables pdf, none") << "tables pdf none";
    QTest::newRow("tables pdf, all empty") << "tables pdf empty";
    QTest::newRow("tables spreadsheet, all empty") << "tables xlsx empty";
}

// Having no data is not an error: the export tells the user with a failure toast and returns no
// path instead of throwing.
void TestReportExport::nothingToExportWritesNothing()
{
    QFETCH(QString, form);
    std::optional<QString> path;
    if (form == QLatin1String("pdf"))
        path = awaited(ReportExportHelper::exportToPdf(QList<SaleRow>(), QStringLiteral("Empty"), kHeaders,
                                                       QStringLiteral("Empty"), saleTexts));
    else if (form == QLatin1String("xlsx"))
        path = awaited(ReportExportHelper::exportToExcel(QList<SaleRow>(), QStringLiteral("Empty"), kHeaders,
                                                         saleValues, QStringLiteral("Empty")));
    else if (form == QLatin1String("tables pdf none"))
        path = awaited(ReportExportHelper::exportMultipleTablesToPdf({}, {}));
    else if (form == QLatin1String("tables pdf empty"))
        path = awaited(ReportExportHelper::exportMultipleTablesToPdf(
            {{QStringLiteral("Cash"), QStringLiteral("1")}},
            {{kHeaders, {}, QStringLiteral("One")}, {kHeaders, {}, QStringLiteral("Two")}}));
    else
        path = awaited(ReportExportHelper::exportMultipleTablesToExcel({{kHeaders, {}}, {kHeaders, {}}}));
    QVERIFY(!path);
    QCOMPARE(testsupport::newestToast(), QStringLiteral("No data available to export"));
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    QVERIFY(savedFiles().isEmpty());
}

void TestReportExport::cancelLeavesNothing_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<bool>("whileWriting");
    // Asked on the writer's thread at its first report, the writer stops at
    // the next row; asked on this thread, the request may come when the file
    // is complete, and still nothing is kept.
    QTest::newRow("pdf, while writing") << true << true;
    QTest::newRow("pdf, as it finishes") << true << false;
    QTest::newRow("spreadsheet, while writing") << false << true;
    QTest::newRow("spreadsheet, as it finishes") << false << false;
}

void TestReportExport::cancelLeavesNothing()
{
    QFETCH(bool, pdf);
    QFETCH(bool, whileWriting);
    ExportProgress progress;
    // In the direct case this is written on the writer's thread. It is read only after awaited has
    // returned.
    qint64 lastDone = 0;
    // A direct connection runs the lambda on the thread that reports, in the middle of the
    // writing. The automatic one queues it to this thread, and the writer goes on meanwhile.
    connect(
        &progress, &ExportProgress::progressed, &progress,
        [&](qint64 done) {
            lastDone = done;
            progress.cancel();
        },
        whileWriting ? Qt::DirectConnection : Qt::AutoConnection);
    const std::optional<QString> path =
        pdf ? awaited(ReportExportHelper::exportToPdf(salesOf(5000), QStringLiteral("Cancelled"), kHeaders,
                                                      QStringLiteral("Cancelled"), saleTexts, {}, &progress))
            : awaited(ReportExportHelper::exportToExcel(salesOf(5000), QStringLiteral("Cancelled"), kHeaders,
                                                        saleValues, QStringLiteral("Cancelled"), &progress));
    // A cancelled export returns no path and does not throw, so a plain awaited is enough here.
    QVERIFY(!path);
    QVERIFY(progress.isCancelled());
    // Stopping early can only be asked of the direct case, since a queued request may come after
    // the last row.
    if (whileWriting)
        QVERIFY2(lastDone < 5000, qPrintable(QString::number(lastDone)));
    QCOMPARE(savedFiles(), QStringList());
}

void TestReportExport::failedWriteLeavesNothing_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("how");
    QTest::newRow("pdf, disk full part way") << true << "full";
    // The spreadsheet library writes its scratch files unchecked, so a full
    // disk is not seen there; a cell it refuses part way is.
    QTest::newRow("spreadsheet, a cell too long part way") << false << "too long";
    QTest::newRow("pdf, no folder") << true << "no folder";
    QTest::newRow("spreadsheet, no folder") << false << "no folder";
}

void TestReportExport::failedWriteLeavesNothing()
{
    QFETCH(bool, pdf);
    QFETCH(QString, how);
    const bool noFolder = how == QLatin1String("no folder");
    if (noFolder) {
        // A file where the documents folder should be.
        QVERIFY(QDir(documents()).removeRecursively());
        // An ordinary file holds the folder's name, so the folder cannot be created. The file is
        // closed at the end of this block and stays on the disk.
        QFile blocker(documents());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QList<SaleRow> rows = salesOf(5000);
    // An xlsx cell holds at most 32,767 characters, so 40,000 are refused. Index 3000 is order
    // 3001, so the writer has 3,000 good rows behind it when it fails.
    if (how == QLatin1String("too long"))
        rows[3000].item = QString(40000, QLatin1Char('x'));
    QString error;
    {
        // The limit lives only in this block, so the checks below and the later tests write
        // without it.
        std::optional<FileSizeLimit> limit;
        if (how == QLatin1String("full"))
            limit.emplace(16 * 1024);
        // failureOf turns the exception into text, without which the wait would not end.
        error = pdf ? awaited(failureOf(ReportExportHelper::exportToPdf(rows, QStringLiteral("Broken"), kHeaders,
                                                                        QStringLiteral("Broken"), saleTexts)))
                    : awaited(failureOf(ReportExportHelper::exportToExcel(rows, QStringLiteral("Broken"), kHeaders,
                                                                          saleValues, QStringLiteral("Broken"))));
    }
    QVERIFY2(!error.isEmpty(), "the failure was not passed on");
    if (noFolder) {
        QVERIFY2(error.startsWith(QStringLiteral("Cannot create the folder")), qPrintable(error));
        // The file in the way must be left as it was and not replaced by a folder.
        QVERIFY(QFileInfo(documents()).isFile());
        // Removed here because init could not make the folder while a file has its name, and the
        // next test would fail.
        QVERIFY(QFile::remove(documents()));
        return;
    }
    if (!pdf)
        QVERIFY2(error.startsWith(QStringLiteral("Cannot write the spreadsheet: ")), qPrintable(error));
    QCOMPARE(savedFiles(), QStringList());
}

// The PDF theme comes from the print fonts: none while only Latin is set up,
// and the downloaded script's font as a fallback once it is there, which the
// PDF then carries.
void TestReportExport::printFontsMakeTheTheme()
{
    // The state that init leaves behind: no cached list and Latin as the primary script, for which
    // there is no theme.
    QCOMPARE(AppPref::getPrimaryPrintScript(), QStringLiteral("latin"));
    QVERIFY(!ReportExportHelper::_getExportTheme().has_value());

    QFile system(QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"));
    if (!system.open(QIODevice::ReadOnly))
        QSKIP("the Noto Arabic font is not installed");
    const QByteArray font = system.readAll();
    // The loader looks for its fonts under the documents folder. Each file is named after the
    // script code from the catalogue, here arabic.ttf.
    const QString fonts = QDir(documents()).filePath(QStringLiteral("print_fonts"));
    QVERIFY(QDir().mkpath(fonts));
    QFile copy(fonts + QStringLiteral("/arabic.ttf"));
    QVERIFY(copy.open(QIODevice::WriteOnly));
    copy.write(font);
    // Closed so that all its bytes are on the disk before the font is looked for.
    copy.close();
    const QByteArray catalogue =
        R"({"data":[{"id":1,"script_code":"latin","display_name":"Latin","native_sample":"Abc","font_url":"http://127.0.0.1:1/l.ttf"},)"
        R"({"id":2,"script_code":"arabic","display_name":"Arabic","native_sample":"abc","font_url":"http://127.0.0.1:1/a.ttf"}]})";
    // The list is parsed and written out again by the print module's own functions, so the
    // preference holds the form that its reader expects.
    QCoro::waitFor(
        AppPref::setCachedFontList(QString::fromUtf8(print::fontCatalogueText(print::parseFontCatalogue(catalogue)))));
    // The loader is told to forget the script once the file and the list are both in place, and
    // before the theme is asked for.
    print::PrintFontLoader::invalidate(QStringLiteral("arabic"));

    const std::optional<printpage::Theme> theme = ReportExportHelper::_getExportTheme();
    QVERIFY(theme.has_value());
    // The family's name comes from the font data itself, so the comparison does not depend on how
    // the installed font is named.
    const std::optional<QString> family = printpage::Theme::loadFont(font);
    QVERIFY(family);
    QCOMPARE(theme->fallbacks, QStringList{*family});

    // The item is in Arabic script, so writing this row needs the fallback font.
    const QList<QStringList> rows{{QStringLiteral("شاورما"), QStringLiteral("3")}};
    const std::optional<QString> path = awaited(ReportExportHelper::exportRowsToPdf(
        rows, QStringLiteral("Arabic"), {QStringLiteral("Item"), QStringLiteral("Qty")}, QStringLiteral("Arabic")));
    QVERIFY(path);
    QFile written(*path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY2(bytes.contains("NotoSansArabic"), "the Arabic print font is not in the PDF");
    // The PDF key under which a TrueType font's own data is embedded. With it the file carries the
    // font and does not just name it.
    QVERIFY(bytes.contains("/FontFile2"));
}

// The first two pages of a report and the closing report's first page as
// images, when TABLORIX_SCREENSHOT_PREFIX names where they go.
void TestReportExport::screenshots()
{
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX not set");
    // The total fits the sixty rows: 1.25 times 1,830 makes 2,287.50.
    const SummaryMetrics summary{{QStringLiteral("Total Orders"), QStringLiteral("60")},
                                 {QStringLiteral("Total Sales"), QStringLiteral("2287.50")}};
    const std::optional<QString> report = awaited(ReportExportHelper::exportToPdf(
        salesOf(60), QStringLiteral("Total Sales"), kHeaders, QStringLiteral("Total Sales"), saleTexts, summary));
    const std::optional<QString> closing = awaited(ReportExportHelper::exportMultipleTablesToPdf(
        {{QStringLiteral("Opening Cash"), QStringLiteral("50.00")}, {QStringLiteral("Orders"), QStringLiteral("2")}},
        {{{QStringLiteral("Method"), QStringLiteral("Amount")},
          {{QStringLiteral("Cash"), QStringLiteral("120.00")}, {QStringLiteral("Card"), QStringLiteral("80.00")}},
          QStringLiteral("Sales By Method")},
         {{QStringLiteral("Reason"), QStringLiteral("Orders")},
          {{QStringLiteral("Spilled"), QStringLiteral("1")}},
          QStringLiteral("Voids")}}));
    QVERIFY(report && closing);
    // A failing check leaves only this lambda, so the other images are still made while the test
    // counts as failed.
    const auto render = [&](const QString &path, int page, const QString &name) {
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QVERIFY(page < pdf.pageCount());
        // Two pixels a point make an A4 landscape page about 1684 by 1191 pixels.
        const QImage image = pdf.render(page, (pdf.pagePointSize(page) * 2).toSize());
        QVERIFY(!image.isNull());
        QVERIFY(testshot::save(image, QLatin1Char('-') + name));
    };
    render(*report, 0, QStringLiteral("report-pdf-page-1"));
    // The sixty rows must fill at least two pages, or the check of the page number in the lambda
    // fails.
    render(*report, 1, QStringLiteral("report-pdf-page-2"));
    render(*closing, 0, QStringLiteral("closing-report-pdf-page-1"));
}

// The window and the toasts are widgets, so this test needs a full application, unlike one run
// without a GUI.
QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
