/*
 * Writes a report as a landscape A4 PDF: a heading, an optional summary row, then the tables, with
 * or without titles. Text is first measured and laid out into blocks, then drawn, since row
 * heights, column widths and page breaks must be known before anything is painted. A shared flow
 * object holds the vertical position on the page, and each drawing step starts there and moves it
 * down. Fonts are measured on the PDF device itself, so measured widths and drawn widths are in
 * the same unit. Rows are laid out and drawn one at a time, with cancelling and progress handled
 * between them.
 */
#include "admin_module/reports_module/helper/pdf_report_writer.h"

#include "admin_module/reports_module/helper/export_progress.h"
#include "print_module/service/print_page.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <vector>

namespace reports {

namespace {

// Lengths here are in points, which are also the device units, as the writer is set to 72 dots per
// inch.
constexpr double kPageMargin = 24;
constexpr double kCellPadding = 6;
constexpr double kBorderWidth = 0.5;
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr QRgb kTeal = 0xFF009688;
constexpr QRgb kDateGrey = 0xFF616161;
constexpr QRgb kTitleGrey = 0xFF424242;
constexpr QRgb kBorderGrey = 0xFFE0E0E0;

// A face of the document with its measures on the PDF device.
struct Face {
    // `device` must already have its final resolution, because the metrics are worked out for it
    // here and are not refreshed later.
    Face(const printpage::Theme &theme, double size, bool bold, QRgb rgb, QPaintDevice *device)
        : font(theme.font(style(size, bold))), metrics(font, device), color(QColor::fromRgba(rgb))
    {
    }

    static printpage::TextStyle style(double size, bool bold)
    {
        printpage::TextStyle style;
        style.size = size;
        style.bold = bold;
        return style;
    }

    // Declared before `metrics` on purpose: members are built in this order, and `metrics` is made
    // from `font`.
    QFont font;
    QFontMetricsF metrics;
    QColor color;
};

// A text ready to draw: on one line as it stands, or broken into lines no
// wider than the room it was given (a word longer than a line is cut).
struct TextBlock {
    // Not owned: points at the caller's string, which must stay alive and in place until the block
    // is drawn. It is what gets drawn when `lines` is null; a broken text is drawn from the
    // layout's own copy.
    const QString *text = nullptr;
    std::unique_ptr<QTextLayout> lines;
    double width = 0;
    double height = 0;
};

bool fitsOneLine(const QString &text, double naturalWidth, double room)
{
    // The 0.01 absorbs rounding. A column made exactly as wide as its text can come out a hair
    // narrower, as the measured widths are kept as float, and the text would then wrap for
    // nothing. A line break in the text always needs the full layout.
    return naturalWidth <= room + 0.01 && !text.contains(QLatin1Char('\n'));
}

TextBlock layOut(const QString &text, double naturalWidth, double room, const Face &face, QPaintDevice *device)
{
    TextBlock block;
    block.text = &text;
    // The cheap path, with no layout object. An empty cell comes this way too and still gets the
    // height of one line.
    if (fitsOneLine(text, naturalWidth, room)) {
        block.width = naturalWidth;
        block.height = face.metrics.height();
        return block;
    }
    QString shown = text;
    // QTextLayout breaks a line at the Unicode line separator and not at a plain newline, so the
    // newlines are swapped in a copy.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    block.lines = std::make_unique<QTextLayout>(shown, face.font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    block.lines->setTextOption(option);
    block.lines->setCacheEnabled(true);
    double y = 0;
    block.lines->beginLayout();
    // createLine gives an invalid line once the text is used up, which ends the loop. The width
    // has to be set before the height and natural width are read, as it decides how much text the
    // line takes.
    for (QTextLine line = block.lines->createLine(); line.isValid(); line = block.lines->createLine()) {
        line.setLineWidth(room);
        line.setPosition(QPointF(0, y));
        y += line.height();
        block.width = std::max(block.width, line.naturalTextWidth());
    }
    block.lines->endLayout();
    block.height = std::max(y, face.metrics.height());
    return block;
}

// Draws `block` with its top left at `at`, in the painter's font and pen.
void drawBlock(QPainter &painter, const TextBlock &block, QPointF at, const Face &face)
{
    if (block.lines)
        block.lines->draw(&painter, at);
    else if (!block.text->isEmpty())
        painter.drawText(QPointF(at.x(), at.y() + face.metrics.ascent()), *block.text);
}

// The printable area of the current page and how much of it is used.
class PageFlow {
public:
    PageFlow(QPdfWriter &writer, QPainter &painter)
        : m_writer(writer), painter(painter), width(writer.width()), height(writer.height())
    {
    }

    // The small tolerance keeps summed fractions of a point from pushing content that exactly
    // fills the page onto the next one.
    bool fits(double h) const { return y + h <= height + 0.01; }
    bool atTop() const { return y <= 0; }
    void newPage()
    {
        m_writer.newPage();
        y = 0;
    }

private:
    QPdfWriter &m_writer;

public:
    QPainter &painter;
    const double width;
    const double height;
    double y = 0;
};

// One table: a header row repeated at the top of every page it runs on, a
// body row per data row, columns as wide as their content asks within the
// printable width.
class TableDrawer {
    struct Row {
        std::vector<TextBlock> cells;
        double height = 0;
    };

public:
    TableDrawer(PageFlow &flow, const Face &head, const Face &body, const PdfTableData &table)
        : m_flow(flow), m_head(head), m_body(body), m_table(table)
    {
        // The widest of the header and the rows decides the column count, so no cell is lost when
        // a row is longer than the header. At least one column keeps the later divisions by the
        // total width away from zero.
        m_columns = std::max<qsizetype>(1, table.headers.size());
        for (const QStringList &row : table.rows)
            m_columns = std::max(m_columns, row.size());
        // The order matters: the columns are computed from the measured widths, and the header row
        // is laid out in the finished columns.
        measure();
        layOutColumns();
        m_header = layOutRow(table.headers, m_headWidths.data(), m_head);
    }

    // The height of the header row with the first body row under it.
    double leadHeight() const { return m_header.height + layOutRow(m_table.rows.first(), naturalOf(0), m_body).height; }

    // Gives false when cancelled.
    bool draw(ExportProgress *progress, qint64 &done, qint64 total)
    {
        // Keeps the header from standing alone at the foot of a page. At the top of a page no
        // break is made, since a new page would offer no more room. The lead height reads the
        // first row, so the table must have one.
        if (!m_flow.fits(leadHeight()) && !m_flow.atTop())
            m_flow.newPage();
        drawRow(m_header.cells, m_header.height, m_head, QColor::fromRgba(kTeal), true);
        // A row taller than a page is cut at the page's foot.
        const double tallest = std::max(1.0, m_flow.height - m_header.height);
        for (qsizetype r = 0; r < m_table.rows.size(); ++r) {
            // Checked before each row, so a cancel takes effect within one row. What was drawn up
            // to then has already gone to the writer.
            if (progress && progress->isCancelled())
                return false;
            // Laid out only now, so the text layouts of just one body row are held at a time,
            // however long the table is.
            const Row row = layOutRow(m_table.rows[r], naturalOf(r), m_body);
            // Limited to what a page has left under the header, so the row is sure to fit after
            // the break below. drawRow clips the text that goes beyond.
            const double height = std::min(row.height, tallest);
            if (!m_flow.fits(height)) {
                m_flow.newPage();
                drawRow(m_header.cells, m_header.height, m_head, QColor::fromRgba(kTeal), true);
            }
            drawRow(row.cells, height, m_body, std::nullopt, false);
            // `done` belongs to the caller and runs on over all tables, so progress does not start
            // again with each one.
            if (progress)
                progress->report(++done, total);
        }
        return true;
    }

private:
    static const QString &cellOf(const QStringList &row, qsizetype column)
    {
        // Blocks keep a pointer to the string they show, so a missing cell needs an empty string
        // that outlives the call.
        static const QString empty;
        return column < row.size() ? row[column] : empty;
    }

    // The widths lie row after row in one array: with 4 columns, row 2 starts at index 8 and its
    // column 1 is at index 9.
    const float *naturalOf(qsizetype row) const { return m_bodyWidths.data() + row * m_columns; }

    // Every text is measured once; the widths serve the columns and the rows.
    void measure()
    {
        m_headWidths.resize(std::size_t(m_columns));
        for (qsizetype c = 0; c < m_columns; ++c)
            m_headWidths[std::size_t(c)] = float(m_head.metrics.horizontalAdvance(cellOf(m_table.headers, c)));
        m_bodyWidths.resize(std::size_t(m_table.rows.size() * m_columns));
        float *width = m_bodyWidths.data();
        // Writes in the same row by row order that naturalOf reads. Missing and empty cells get 0
        // without being measured.
        for (const QStringList &row : m_table.rows)
            for (qsizetype c = 0; c < m_columns; ++c)
                *width++ = c < row.size() && !row[c].isEmpty() ? float(m_body.metrics.horizontalAdvance(row[c])) : 0.f;
    }

    static double longestWord(const QString &text, const QFontMetricsF &metrics)
    {
        // Splitting at any white space covers line breaks too; a text of blanks alone gives 0. The
        // pattern is static, so it is compiled once for all cells.
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        double longest = 0;
        for (const QString &word : text.split(blanks, Qt::SkipEmptyParts))
            longest = std::max(longest, metrics.horizontalAdvance(word));
        return longest;
    }

    // Settles m_widths in one of three ways: stretched when everything fits on one line, shrunk
    // towards the longest words when it does not, or scaled below them when even those are too
    // wide. Each way makes the columns add up to the printable width.
    void layOutColumns()
    {
        const double padding = 2 * kCellPadding;
        std::vector<double> natural(std::size_t(m_columns), padding);
        for (qsizetype c = 0; c < m_columns; ++c)
            natural[std::size_t(c)] = std::max(natural[std::size_t(c)], m_headWidths[std::size_t(c)] + padding);
        for (qsizetype r = 0; r < m_table.rows.size(); ++r)
            for (qsizetype c = 0; c < m_columns; ++c)
                natural[std::size_t(c)] = std::max(natural[std::size_t(c)], naturalOf(r)[c] + padding);
        const double room = m_flow.width;
        const double wanted = std::accumulate(natural.begin(), natural.end(), 0.0);
        m_widths = natural;
        // Natural widths of 100 and 297 in a room of 794 are both doubled, to 200 and 594.
        if (wanted <= room) {
            // Spread the spare width in proportion, so the table spans the page.
            for (double &w : m_widths)
                w *= room / wanted;
            return;
        }
        // Too wide: every column keeps its longest word where it can, and
        // the rest of the width goes in proportion to what each one lacks.
        std::vector<double> least(std::size_t(m_columns), padding);
        const auto widen = [&](qsizetype c, const QString &text, float width, const QFontMetricsF &metrics) {
            double &floor = least[std::size_t(c)];
            // A word is no wider than the text it stands in, so a text that is within the floor as
            // a whole cannot raise it and need not be split.
            if (width + padding > floor)
                floor = std::max(floor, longestWord(text, metrics) + padding);
        };
        for (qsizetype c = 0; c < m_columns; ++c)
            widen(c, cellOf(m_table.headers, c), m_headWidths[std::size_t(c)], m_head.metrics);
        for (qsizetype r = 0; r < m_table.rows.size(); ++r)
            for (qsizetype c = 0; c < m_columns; ++c)
                widen(c, cellOf(m_table.rows[r], c), naturalOf(r)[c], m_body.metrics);
        const double floors = std::accumulate(least.begin(), least.end(), 0.0);
        // Even the longest words do not fit side by side. All columns shrink by the same factor,
        // and layOut then breaks inside words.
        if (floors >= room) {
            for (qsizetype c = 0; c < m_columns; ++c)
                m_widths[std::size_t(c)] = least[std::size_t(c)] * room / floors;
            return;
        }
        // Above zero here, as `wanted` is over the room and `floors` under it. With a room of 794,
        // natural widths 900 and 494 and floors 300 and 294, the spare 200 is split by the lacks
        // of 600 and 200: the columns become 450 and 344.
        const double lack = wanted - floors;
        for (qsizetype c = 0; c < m_columns; ++c) {
            const std::size_t i = std::size_t(c);
            m_widths[i] = least[i] + (room - floors) * (natural[i] - least[i]) / lack;
        }
    }

    // `natural` must point at m_columns unpadded widths measured with the same face. The result
    // has one cell per column, also for a short row, and drawRow relies on that when it indexes
    // the cells. The tallest cell sets the row height.
    Row layOutRow(const QStringList &row, const float *natural, const Face &face) const
    {
        Row laid;
        laid.cells.reserve(std::size_t(m_columns));
        double tallest = 0;
        for (qsizetype c = 0; c < m_columns; ++c) {
            laid.cells.push_back(layOut(cellOf(row, c), natural[c], m_widths[std::size_t(c)] - 2 * kCellPadding, face,
                                        m_flow.painter.device()));
            tallest = std::max(tallest, laid.cells.back().height);
        }
        laid.height = tallest + 2 * kCellPadding;
        return laid;
    }

    // Draws at the flow's current position and moves it to the row's lower edge. It does not look
    // for room itself, so the caller breaks the page first. Only the header asks for a rule above,
    // as a body row's upper border is the lower rule of the row before it.
    void drawRow(const std::vector<TextBlock> &cells, double height, const Face &face,
                 const std::optional<QColor> &background, bool ruleAbove)
    {
        QPainter &painter = m_flow.painter;
        const double top = m_flow.y;
        const double width = m_flow.width;
        if (background)
            painter.fillRect(QRectF(0, top, width, height), *background);
        painter.setFont(face.font);
        painter.setPen(face.color);
        double x = 0;
        for (qsizetype c = 0; c < m_columns; ++c) {
            const TextBlock &cell = cells[std::size_t(c)];
            const double column = m_widths[std::size_t(c)];
            const double room = height - 2 * kCellPadding;
            // Only a row cut to the page gets here. The text starts at the top, so its beginning
            // is what stays visible, and save and restore keep the clip from reaching the next
            // cells.
            if (cell.height > room + 0.01) {
                painter.save();
                painter.setClipRect(QRectF(x, top, column, height));
                drawBlock(painter, cell, QPointF(x + kCellPadding, top + kCellPadding), face);
                painter.restore();
            } else {
                // Centred in the row: a cell 10 high in a row of 32 starts 11 below the top.
                drawBlock(painter, cell, QPointF(x + kCellPadding, top + (height - cell.height) / 2), face);
            }
            x += column;
        }
        // Borders come after the background and the text, so the header fill does not cover them.
        painter.setPen(QPen(QColor::fromRgba(kBorderGrey), kBorderWidth));
        if (ruleAbove)
            painter.drawLine(QPointF(0, top), QPointF(width, top));
        painter.drawLine(QPointF(0, top + height), QPointF(width, top + height));
        x = 0;
        painter.drawLine(QPointF(0, top), QPointF(0, top + height));
        for (double column : m_widths) {
            x += column;
            painter.drawLine(QPointF(x, top), QPointF(x, top + height));
        }
        m_flow.y = top + height;
    }

    PageFlow &m_flow;
    const Face &m_head;
    const Face &m_body;
    const PdfTableData &m_table;
    qsizetype m_columns = 0;
    // Bare text widths without padding, unlike m_widths, which includes the padding of both sides.
    std::vector<float> m_headWidths;
    std::vector<float> m_bodyWidths;
    std::vector<double> m_widths;
    Row m_header;
};

// "Report Name: ..." at the left and "Date: ..." at the right, centred on
// each other, over a black rule.
void drawHeading(PageFlow &flow, const Face &name, const Face &date, const PdfReport &report)
{
    QPainter &painter = flow.painter;
    const QString right = QStringLiteral("Date: ") + report.date;
    const QString left = QStringLiteral("Report Name: ") + report.reportName;
    const double dateWidth = date.metrics.horizontalAdvance(right);
    // The date keeps its full width and the name wraps in what is left, with 16 points between
    // them. The lower bound keeps the room positive when the date takes the whole line.
    const double nameRoom = std::max(1.0, flow.width - dateWidth - 16);
    const TextBlock nameBlock = layOut(left, name.metrics.horizontalAdvance(left), nameRoom, name, painter.device());
    const TextBlock dateBlock = layOut(right, dateWidth, dateWidth, date, painter.device());
    const double height = std::max(nameBlock.height, dateBlock.height);
    painter.setFont(name.font);
    painter.setPen(name.color);
    drawBlock(painter, nameBlock, QPointF(0, flow.y + (height - nameBlock.height) / 2), name);
    painter.setFont(date.font);
    painter.setPen(date.color);
    drawBlock(painter, dateBlock, QPointF(flow.width - dateWidth, flow.y + (height - dateBlock.height) / 2), date);
    // The pen is 1 point wide and drawn centred on its line, so the extra 0.5 leaves a full
    // millimetre clear under the text. The same half is added again below before the 5 millimetre
    // gap.
    const double rule = flow.y + height + kPointsPerMm + 0.5;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(0, rule), QPointF(flow.width, rule));
    flow.y = rule + 0.5 + 5 * kPointsPerMm;
}

// The summary entries in one row, the space between them equal; entries
// that together are too wide share the width and wrap.
void drawSummary(PageFlow &flow, const Face &face, const SummaryMetrics &summary)
{
    QPainter &painter = flow.painter;
    QStringList texts;
    std::vector<double> widths;
    for (const auto &[label, value] : summary) {
        texts.append(label + QStringLiteral(": ") + value);
        widths.push_back(face.metrics.horizontalAdvance(texts.last()));
    }
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    const auto count = qsizetype(widths.size());
    const bool shared = total > flow.width;
    std::vector<TextBlock> blocks;
    double height = 0;
    // Starts only when `texts` is complete, because the blocks point into it and a later append
    // could move the strings.
    for (qsizetype i = 0; i < count; ++i) {
        const double room = shared ? flow.width / double(count) : widths[std::size_t(i)];
        blocks.push_back(layOut(texts[i], widths[std::size_t(i)], room, face, painter.device()));
        height = std::max(height, blocks.back().height);
    }
    // Three entries of 100 in a width of 794 leave gaps of 247, so the last one ends at the right
    // edge. A single entry stands at the left, and the test for it also avoids a division by zero.
    const double gap = shared || count < 2 ? 0 : (flow.width - total) / double(count - 1);
    painter.setFont(face.font);
    painter.setPen(face.color);
    double x = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const TextBlock &block = blocks[std::size_t(i)];
        drawBlock(painter, block, QPointF(x, flow.y + (height - block.height) / 2), face);
        x += shared ? flow.width / double(count) : widths[std::size_t(i)] + gap;
    }
    flow.y += height;
}

}   // namespace

// Gives false when cancelled, with an unfinished report already on the device, and throws
// std::runtime_error when painting cannot start. `progress` may be null; the export then runs to
// its end with no reports.
bool writePdfReport(QIODevice &device, const PdfReport &report, const printpage::Theme &theme, ExportProgress *progress)
{
    QPdfWriter writer(&device);
    writer.setResolution(72);   // one device unit is one point
    writer.setCreator(QStringLiteral("Tablorix POS"));
    writer.setTitle(report.reportName);
    // Set before painting begins, as the first page takes its layout from here and PageFlow reads
    // the printable size only once.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(kPageMargin, kPageMargin, kPageMargin, kPageMargin),
                                     QPageLayout::Point));
    // Declared after the writer, so it is destroyed first. On the early return for a cancel, its
    // destructor ends the painting while the writer still exists.
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("Cannot start the PDF document");
    printpage::keepDocumentDirection(painter);
    PageFlow flow(writer, painter);

    const Face name(theme, 20, true, kTeal, &writer);
    const Face date(theme, 10, false, kDateGrey, &writer);
    const Face summary(theme, 11, true, 0xFF000000, &writer);
    const Face title(theme, 14, true, kTitleGrey, &writer);
    const Face head(theme, 8, true, 0xFFFFFFFF, &writer);
    const Face body(theme, 8, false, 0xFF000000, &writer);

    drawHeading(flow, name, date, report);
    if (!report.summary.isEmpty()) {
        flow.y += 10;
        drawSummary(flow, summary, report.summary);
    }
    if (!report.titledTables)
        flow.y += 15;

    // Counted over all tables up front, so the percentage covers the whole report.
    qint64 total = 0;
    for (const PdfTableData &table : report.tables)
        total += table.rows.size();
    qint64 done = 0;
    for (const PdfTableData &table : report.tables) {
        // An empty table is left out together with its title. The drawer depends on this, since
        // its lead height reads the first row.
        if (table.rows.isEmpty())
            continue;
        // Built before the title is drawn, because the page break below needs the height of the
        // table's first rows.
        TableDrawer drawer(flow, head, body, table);
        if (report.titledTables) {
            flow.y += 20;
            const TextBlock heading =
                layOut(table.title, title.metrics.horizontalAdvance(table.title), flow.width, title, &writer);
            // The title stays with its table's first rows.
            if (!flow.fits(heading.height + 8 + drawer.leadHeight()) && !flow.atTop())
                flow.newPage();
            painter.setFont(title.font);
            painter.setPen(title.color);
            drawBlock(painter, heading, QPointF(0, flow.y), title);
            flow.y += heading.height + 8;
        }
        if (!drawer.draw(progress, done, total))
            return false;
    }
    // Finishes the document before success is returned, so the device has the whole PDF by then.
    painter.end();
    return true;
}

}   // namespace reports
