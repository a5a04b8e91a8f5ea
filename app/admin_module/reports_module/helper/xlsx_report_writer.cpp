/*
 * Writes a report's tables below one another on a single worksheet through libxlsxwriter.
 * writeXlsxReport() opens the workbook, prepares the shared cell formats and feeds each header and
 * row to a SheetWriter, which picks the cell kind from the value's type and records how wide each
 * column must be. Column widths are set once all rows are in, and closing the workbook then
 * produces the file. A cancel or an exception before that point frees the workbook unwritten.
 */
#include "admin_module/reports_module/helper/xlsx_report_writer.h"

#include "admin_module/reports_module/helper/export_progress.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaType>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace reports {

namespace {

constexpr lxw_color_t kHeaderBackground = 0x0AA89E;
constexpr lxw_color_t kHeaderText = 0xFFFFFF;
// The widest column a spreadsheet accepts, in characters.
constexpr double kWidestColumn = 255;

// What the C library opens files by: UTF-8 for the Windows build, which
// turns it into a wide name, the file system's own form elsewhere.
QByteArray fileNameBytes(const QString &path)
{
#ifdef _WIN32
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

[[noreturn]] void writerFailed(lxw_error error)
{
    throw std::runtime_error(std::string("Cannot write the spreadsheet: ") + lxw_strerror(error));
}

// Turns the library's status codes into exceptions, so that a failed cell write ends the export
// instead of leaving a gap in the sheet.
void check(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        writerFailed(error);
}

// Frees a workbook that was never closed (a cancel or a failure), so that
// nothing is written.
struct OpenWorkbook {
    // Non-null means this object still owns the workbook; writeXlsxReport() clears it before
    // handing the workbook to workbook_close().
    lxw_workbook *book = nullptr;
    ~OpenWorkbook()
    {
        if (book)
            lxw_workbook_free(book);
    }
};

// Bool is not in the list, so a truth value is written as its text rather than as 1 or 0.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Character cells the text takes in its longest line, East Asian wide
// characters counting two.
double textWidth(const QString &text)
{
    // Two Latin letters, a line break and two Chinese characters give lines of 2 and 4, so the
    // result is 4.
    double widest = 0;
    double line = 0;
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        char32_t c = it->unicode();
        // A character outside the basic plane takes two QChars; joining them keeps it from being
        // counted twice and lets the range test below see its real code.
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (c == u'\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
                          || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
                          || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
        line += wide ? 2 : 1;
    }
    // The last line has no break after it, so it is compared here.
    return std::max(widest, line);
}

// The text a number shows in a cell of the general format.
QString numberText(double value)
{
    return QString::number(value, 'g', 11);
}

// The cell styles of the values that are more than a number or a text.
struct CellFormats {
    lxw_format *header = nullptr;
    lxw_format *amount = nullptr;
    // Used to measure an amount's width, and has to match the decimals in the `amount` format's
    // pattern.
    int amountDecimals = 2;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;
};

// Nothing is checked here; cell() passes only a valid day from 1900 on.
lxw_datetime cellDateTime(const QDate &date, const QTime &time)
{
    lxw_datetime moment{};
    moment.year = date.year();
    moment.month = date.month();
    moment.day = date.day();
    moment.hour = time.hour();
    moment.min = time.minute();
    moment.sec = time.second();
    return moment;
}

// Writes the cells of one worksheet and keeps the widest content seen in each fitted column. The
// sheet and the formats belong to the workbook, which has to outlive this object. fitColumns()
// comes last, when all widths are known.
class SheetWriter {
public:
    // A negative `fitColumns` counts as zero. Columns past that number are still written but keep
    // the default width.
    SheetWriter(lxw_worksheet *sheet, CellFormats formats, qsizetype fitColumns)
        : m_sheet(sheet), m_formats(formats), m_header(formats.header),
          m_widths(std::size_t(std::max<qsizetype>(0, fitColumns)), 0)
    {
    }

    void header(lxw_row_t row, const QStringList &headers)
    {
        for (qsizetype c = 0; c < headers.size(); ++c) {
            text(row, c, headers[c], m_header);
            // Bold text runs a little wider.
            fit(c, textWidth(headers[c]) * 1.1);
        }
    }

    // The order of the tests matters: amounts and dates carry their own formats and are handled
    // first, then plain numbers, and whatever is left is written as text.
    void cell(lxw_row_t row, qsizetype column, const QVariant &value)
    {
        if (value.metaType() == QMetaType::fromType<ExportAmount>()) {
            const double amount = value.value<ExportAmount>().value;
            if (!std::isfinite(amount)) {
                // Passed on as a plain double, the amount reaches the branch below that writes
                // infinity and NaN as text.
                cell(row, column, QVariant(amount));
                return;
            }
            check(worksheet_write_number(m_sheet, row, lxw_col_t(column), amount, m_formats.amount));
            // Measured as displayed: 1234.5 with two decimals shows as "1234.50" and needs 7
            // characters.
            fit(column, double(QString::number(amount, 'f', m_formats.amountDecimals).size()));
            return;
        }
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
            const bool withTime = value.typeId() == QMetaType::QDateTime;
            // The day and time as the screens show them, in the moment's own zone.
            const QDateTime moment = value.toDateTime();
            const QDate day = withTime ? moment.date() : value.toDate();
            // A date the sheet cannot count (none, or before 1900) writes no cell.
            if (!day.isValid() || day.year() < 1900)
                return;
            lxw_datetime cellMoment = cellDateTime(day, withTime ? moment.time() : QTime(0, 0));
            check(worksheet_write_datetime(m_sheet, row, lxw_col_t(column), &cellMoment,
                                           withTime ? m_formats.dateTime : m_formats.date));
            // The lengths of "dd-mm-yyyy hh:mm" and "dd-mm-yyyy".
            fit(column, withTime ? 16 : 10);
            return;
        }
        if (isNumber(value)) {
            const double number = value.toDouble();
            // Infinity and NaN have no cell form; their text stands in.
            if (!std::isfinite(number)) {
                text(row, column, numberText(number), nullptr);
                fit(column, textWidth(numberText(number)));
                return;
            }
            check(worksheet_write_number(m_sheet, row, lxw_col_t(column), number, nullptr));
            fit(column, double(numberText(number).size()));
            return;
        }
        if (!value.isValid() || value.isNull())
            return;
        const QString shown = value.toString();
        text(row, column, shown, nullptr);
        fit(column, textWidth(shown));
    }

    // Adds two characters of margin and caps the result: content 10 wide gives 12, content 300
    // wide gives 255. A column with nothing measured stays at the default width.
    void fitColumns()
    {
        for (std::size_t c = 0; c < m_widths.size(); ++c)
            if (m_widths[c] > 0)
                check(worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                                           std::min(kWidestColumn, m_widths[c] + 2), nullptr));
    }

private:
    // With a format given, an empty text still goes to the library, so a header without text keeps
    // its coloured cell.
    void text(lxw_row_t row, qsizetype column, const QString &value, lxw_format *format)
    {
        // An empty text writes no cell, as the library does.
        if (value.isEmpty() && !format)
            return;
        check(worksheet_write_string(m_sheet, row, lxw_col_t(column), value.toUtf8().constData(), format));
    }

    // Widths only grow, so the tables sharing a column end up with the widest need of them all.
    void fit(qsizetype column, double width)
    {
        if (column < qsizetype(m_widths.size()))
            m_widths[std::size_t(column)] = std::max(m_widths[std::size_t(column)], width);
    }

    lxw_worksheet *m_sheet;
    CellFormats m_formats;
    lxw_format *m_header;
    // One entry for each fitted column, in characters; 0 means nothing was measured.
    std::vector<double> m_widths;
};

}   // namespace

// Two decimals give "0.00"; zero or fewer give "0", without a trailing point.
QString amountNumberFormat(int decimals)
{
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
}

// Brings a name within the spreadsheet rules for sheet names, which workbook_add_worksheet()
// enforces: none of the listed characters, at most 31 characters, no apostrophe at either end.
// "A/B" becomes "A_B".
QString validSheetName(const QString &name)
{
    QString valid;
    for (const QChar c : name)
        valid.append(QStringLiteral("[]:*?/\\").contains(c) ? QLatin1Char('_') : c);
    // If the 31st unit is the first half of a surrogate pair, the cut moves to 30 so that no half
    // character remains.
    if (valid.size() > 31)
        valid.truncate(valid[30].isHighSurrogate() ? 30 : 31);
    while (valid.startsWith(QLatin1Char('\'')))
        valid.remove(0, 1);
    // Trimming comes after the cut, because shortening the name can leave an apostrophe at its new
    // end.
    while (valid.endsWith(QLatin1Char('\'')))
        valid.chop(1);
    // A name that was empty or made only of apostrophes has nothing left by now, and a sheet
    // cannot be nameless.
    return valid.isEmpty() ? QStringLiteral("Sheet1") : valid;
}

bool writeXlsxReport(const QString &path, const XlsxReport &report, ExportProgress *progress)
{
    // The library's own scratch files go to the temporary folder rather than
    // the C library's default, which may not be writable on Windows.
    QByteArray scratch = fileNameBytes(QDir::tempPath());
    lxw_workbook_options options{};
    options.tmpdir = scratch.data();
    const QByteArray file = fileNameBytes(path);
    // `scratch` and `file` are declared before the workbook, so they are destroyed after it and
    // their bytes stay valid as long as it exists.
    OpenWorkbook workbook{workbook_new_opt(file.constData(), &options)};
    if (!workbook.book)
        throw std::runtime_error("Cannot start the spreadsheet");

    lxw_worksheet *sheet = workbook_add_worksheet(workbook.book, validSheetName(report.sheetName).toUtf8().constData());
    if (!sheet)
        throw std::runtime_error("Cannot add the worksheet");
    // Formats belong to the workbook and are freed with it, so none is released here.
    lxw_format *header = workbook_add_format(workbook.book);
    format_set_bold(header);
    format_set_font_color(header, kHeaderText);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bg_color(header, kHeaderBackground);
    format_set_align(header, LXW_ALIGN_CENTER);
    // Horizontal and vertical alignment are kept separately, so this call does not undo the one
    // before.
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    CellFormats formats;
    formats.header = header;
    // The clamped value serves both the number pattern and the width measuring, which keeps the
    // two in step.
    formats.amountDecimals = std::clamp(report.amountDecimals, 0, 10);
    formats.amount = workbook_add_format(workbook.book);
    const QByteArray amountPattern = amountNumberFormat(formats.amountDecimals).toLatin1();
    format_set_num_format(formats.amount, amountPattern.constData());
    formats.date = workbook_add_format(workbook.book);
    format_set_num_format(formats.date, "dd-mm-yyyy");
    formats.dateTime = workbook_add_format(workbook.book);
    format_set_num_format(formats.dateTime, "dd-mm-yyyy hh:mm");

    // Only data rows count towards progress; headers and the gaps between tables do not.
    qint64 total = 0;
    for (const ExcelTableData &table : report.tables)
        total += table.rows.size();
    qint64 done = 0;
    SheetWriter writer(sheet, formats, report.fitColumns);
    lxw_row_t row = 0;
    for (const ExcelTableData &table : report.tables) {
        writer.header(row++, table.headers);
        for (const QVariantList &values : table.rows) {
            // Returning here leaves the workbook to its OpenWorkbook, which frees it without
            // writing the file.
            if (progress && progress->isCancelled())
                return false;
            for (qsizetype c = 0; c < values.size(); ++c)
                writer.cell(row, c, values[c]);
            ++row;
            if (progress)
                progress->report(++done, total);
        }
        // Leaves two empty rows between tables: after a header in row 0 and data in rows 1 to 3,
        // `row` is 4 and the next header goes to row 6.
        row += 2;
    }
    writer.fitColumns();

    // The owner lets go before the close, since check() may throw and the destructor would then
    // free the workbook a second time.
    lxw_workbook *book = workbook.book;
    workbook.book = nullptr;   // closing frees it, written or not
    // The library assembles the file during the close, so an unwritable path or a full disk is
    // reported here rather than by the cell writes.
    check(workbook_close(book));
    return true;
}

}   // namespace reports
