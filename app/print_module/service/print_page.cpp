/*
 * Lays out a tree of nodes in points and draws it into a PDF or straight into a grey image. The
 * factory functions build the tree; renderPdf and renderImage then call layout on the root, which
 * passes a width limit down and stores the sizes in the nodes, and paint, which reads them. Layout
 * must therefore run before paint, and a tree holds the state of its latest layout. Barcode
 * modules and the pages of finished PDFs come from the print plug-in.
 */
#include "print_module/service/print_page.h"

#include "print_module/service/print_plugin.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace printpage {

// ---- theme ----

namespace {

// Reads four bytes without a check of its own, so the caller has to make sure that at + 4 lies
// within the bytes.
quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData()) + at);
}

// Whether every table of a TrueType or OpenType font lies within the bytes.
// A font cut short still registers and has its character map, yet prints
// nothing for the glyphs past the cut.
bool tablesWithin(const QByteArray &font)
{
    // The fixed header is 12 bytes long, with the tag at 0 and the number of tables at 4.
    if (font.size() < 12)
        return false;
    const quint32 tag = bigEndian32(font, 0);
    if (tag != 0x00010000 && tag != 0x4f54544f /* OTTO */ && tag != 0x74727565 /* true */)
        return true;   // a collection or another format: the font database judges it
    const int tables = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(font.constData()) + 4);
    // The directory takes 16 bytes a table, so ten tables need 12 + 160 = 172 bytes before the
    // loop may read the records.
    if (12 + qsizetype(tables) * 16 > font.size())
        return false;
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + qsizetype(i) * 16;
        // A record holds its table's offset at 8 and its length at 12: offset 1000 and length 500
        // need a font of at least 1500 bytes. Both are converted before the sum, so that on a
        // 64-bit build two large values do not wrap around and pass.
        if (qsizetype(bigEndian32(font, record + 8)) + qsizetype(bigEndian32(font, record + 12)) > font.size())
            return false;
    }
    return true;
}

}   // namespace

// The font's bytes are the key, so the same file loaded twice is registered with the font database
// once. Failures give nullopt and are not remembered; a font with several families goes by its
// first.
std::optional<QString> Theme::loadFont(const QByteArray &trueType)
{
    static QHash<QByteArray, QString> loaded;
    const auto found = loaded.constFind(trueType);
    if (found != loaded.cend())
        return *found;
    if (!tablesWithin(trueType))
        return std::nullopt;
    const int id = QFontDatabase::addApplicationFontFromData(trueType);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return std::nullopt;
    loaded.insert(trueType, families.first());
    return families.first();
}

// With one family for the four faces, bold and italic come from the weight and slant that font()
// sets, which Qt finds in the family or synthesises.
Theme Theme::ofFamily(const QString &family, QStringList fallbacks)
{
    return Theme{family, family, family, family, std::move(fallbacks)};
}

QFont Theme::font(const TextStyle &style) const
{
    const QString &face = style.bold ? (style.italic ? boldItalic : bold) : (style.italic ? italic : regular);
    QFont f;
    // The chosen face leads and the fallbacks follow, so Qt turns to them for the glyphs the face
    // lacks.
    QStringList families{face};
    families += fallbacks;
    f.setFamilies(families);
    // Qt refuses a point size of zero or less, hence the floor.
    f.setPointSizeF(std::max(0.5, style.size));
    f.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    f.setItalic(style.italic);
    // Unhinted glyph widths grow in step with the size, so lines measured at 72 dots an inch still
    // fit when renderImage scales the drawing up.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

namespace {

// Left, centre or right on the page for an alignment in a direction.
// Absolute, so that a right-to-left text does not mirror it again.
Qt::Alignment horizontal(Align align, Direction direction)
{
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Left:
        return Qt::AlignLeft | Qt::AlignAbsolute;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case Align::End:
        return (direction == Direction::Rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
    case Align::Start:
        break;
    }
    return (direction == Direction::Rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

// The direction a text reads in by itself: that of its first letter outside
// isolates; digits and signs alone read left to right.
Direction ownDirection(const QString &text)
{
    return text.isRightToLeft() ? Direction::Rtl : Direction::Ltr;
}

// The distance from the left edge for a child with that much room to spare: with 40 to spare in
// Rtl, Start gives 40, Center 20 and End 0. Stretch is placed like Start, as it widens the column
// and not the child.
double crossOffset(CrossAlign align, double room, Direction direction)
{
    switch (align) {
    case CrossAlign::Center:
        return room / 2;
    case CrossAlign::End:
        return direction == Direction::Rtl ? 0 : room;
    case CrossAlign::Start:
    case CrossAlign::Stretch:
        break;
    }
    return direction == Direction::Rtl ? room : 0;
}

// ---- text ----

class TextNode final : public Node {
public:
    TextNode(QList<Span> spans, TextOptions options) : m_spans(std::move(spans)), m_options(options) {}

    // Joins the spans into one string with a format range for each, breaks it into lines over the
    // full width and reports the width of the widest line. It can run again with another width, as
    // SizedNode does when it searches for a scale, so the results of the last run are cleared
    // first.
    QSizeF layout(double maxWidth, const Context &ctx) override
    {
        m_lines.clear();
        m_cutWord = false;
        // The text reads in its own direction; where it sits follows the page.
        m_place = ctx.direction;
        QString all;
        QList<QTextLayout::FormatRange> formats;
        for (const Span &span : m_spans) {
            QString piece = span.text;
            // The isolate marks keep a span with its own direction from reordering its neighbours.
            // They belong to the string, so the range counts them: a marked span of 5 characters
            // covers 7.
            if (span.direction)
                piece = QChar(span.direction == Direction::Rtl ? 0x2067 : 0x2066) + piece + QChar(0x2069);
            QTextLayout::FormatRange range;
            range.start = int(all.size());
            range.length = int(piece.size());
            range.format.setFont(ctx.theme->font(span.style));
            range.format.setForeground(span.style.color);
            formats.append(range);
            all += piece;
        }
        // A direction given in the options wins; otherwise the joined text decides for itself,
        // whatever the page's direction.
        m_direction = m_options.direction.value_or(ownDirection(all));
        const QFont base = ctx.theme->font(m_spans.isEmpty() ? TextStyle{} : m_spans.first().style);
        m_layout = std::make_unique<QTextLayout>(all, base, ctx.device);
        m_layout->setFormats(formats);
        QTextOption option;
        option.setTextDirection(m_direction == Direction::Rtl ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(m_options.wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        option.setAlignment(horizontal(m_options.align, m_place));
        QTextOption anywhere = option;
        anywhere.setWrapMode(QTextOption::WrapAnywhere);
        m_layout->setTextOption(option);
        // A cell squeezed to nothing still lays its text out, over one point.
        const double width = std::max(1.0, maxWidth);
        m_layout->beginLayout();
        double y = 0;
        double widest = 0;
        bool cut = false;
        for (;;) {
            QTextLine line = m_layout->createLine();
            if (!line.isValid())
                break;
            // createLine has just shown that more text follows, so the cut is real. The surplus
            // line is not added to m_lines and adds no height.
            if (m_options.maxLines > 0 && m_lines.size() == m_options.maxLines) {
                cut = true;
                break;
            }
            line.setLineWidth(width);
            // The hundredth of a point absorbs rounding. Breaking anywhere is switched on for this
            // one line and off again before the next, so that later words wrap whole. m_cutWord is
            // how a fitting box above learns that a wider layout is needed.
            if (m_options.wrap && line.naturalTextWidth() > width + 0.01) {
                // Only a word longer than the whole line gets cut.
                m_layout->setTextOption(anywhere);
                line.setLineWidth(width);
                m_layout->setTextOption(option);
                m_cutWord = true;
            }
            line.setPosition(QPointF(0, y));
            y += line.height();
            widest = std::max(widest, line.naturalTextWidth());
            m_lines.append(line.lineNumber());
        }
        m_layout->endLayout();
        m_elided.reset();
        // The shortened text gets a layout of its own, in the first span's font, and takes the
        // place of the last kept line at the same y; that is why the line leaves m_lines. Its
        // height is already in y and stays counted.
        if (cut && m_options.ellipsis && !m_lines.isEmpty()) {
            // The last kept line runs on to the end of the text, cut with "…".
            const QTextLine last = m_layout->lineAt(m_lines.last());
            const QString rest = all.mid(last.textStart());
            const QFontMetricsF metrics(base, ctx.device);
            const QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
            m_elided = std::make_unique<QTextLayout>(elided, base, ctx.device);
            m_elided->setTextOption(option);
            m_elided->beginLayout();
            QTextLine line = m_elided->createLine();
            line.setLineWidth(width);
            line.setPosition(QPointF(0, last.y()));
            m_elided->endLayout();
            widest = std::max(widest, line.naturalTextWidth());
            m_lines.removeLast();
        }
        // Rounding up, 57.123 to 57.13, keeps the reported width from falling below what the text
        // needs; the line width remains the upper limit.
        m_width = std::min(width, std::ceil(widest * 100) / 100);
        // Lines were laid out over the full width; move them into the natural width.
        m_shift = 0;
        // Alignment has placed the lines within the full width, while the parent is told the
        // natural one. Centred text 80 wide in 200 starts at 60, and the shift of -(200 - 80) / 2
        // = -60 brings it back to 0; aligned right, the shift is -120.
        const Qt::Alignment h = horizontal(m_options.align, m_place);
        if (h & Qt::AlignRight)
            m_shift = -(width - m_width);
        else if (h & Qt::AlignHCenter)
            m_shift = -(width - m_width) / 2;
        m_height = y;
        return {m_width, m_height};
    }

    bool cutsWords() const override { return m_cutWord; }

    // A text aligned on purpose keeps that alignment across a wider cell.
    std::optional<double> placeInCell(double room) const override
    {
        // No value leaves the place to the row, which uses the start of the cell. Otherwise the
        // result is the offset from the cell's left edge: with 30 to spare, Right gives 30, Center
        // 15 and Left 0.
        if (m_options.align == Align::Start)
            return std::nullopt;
        const Qt::Alignment h = horizontal(m_options.align, m_place);
        if (h & Qt::AlignRight)
            return room;
        if (h & Qt::AlignHCenter)
            return room / 2;
        return 0.0;
    }

    void paint(QPainter &painter, const Context &) const override
    {
        if (!m_layout)
            return;
        const QPointF at(m_shift, 0);
        for (int n : m_lines) {
            const QTextLine line = m_layout->lineAt(n);
            line.draw(&painter, at);
            strike(painter, line, at);
        }
        if (m_elided) {
            const QTextLine line = m_elided->lineAt(0);
            line.draw(&painter, at);
            strike(painter, line, at);
        }
    }

private:
    // Draws one stroke across the whole line in the first span's style, which decides for the
    // other spans too. It lies at 65 % of the ascent, so an ascent of 10 puts it 6.5 below the top
    // of the line.
    void strike(QPainter &painter, const QTextLine &line, QPointF at) const
    {
        const TextStyle &style = m_spans.isEmpty() ? TextStyle{} : m_spans.first().style;
        if (!style.lineThrough)
            return;
        const double y = at.y() + line.y() + line.ascent() * 0.65;
        const double x = at.x() + line.x() + line.cursorToX(line.textStart());
        const double x2 = at.x() + line.x() + line.cursorToX(line.textStart() + line.textLength());
        painter.save();
        painter.setPen(QPen(style.color, style.decorationThickness));
        // In right-to-left text the first character lies to the right of the last, so the two ends
        // are put in order.
        painter.drawLine(QPointF(std::min(x, x2), y), QPointF(std::max(x, x2), y));
        painter.restore();
    }

    QList<Span> m_spans;
    TextOptions m_options;
    // m_direction is the order the text reads in, while m_place is the page's direction, which
    // Start and End follow. They differ for a Latin name on an Arabic page.
    Direction m_direction = Direction::Ltr;
    Direction m_place = Direction::Ltr;
    bool m_cutWord = false;
    std::unique_ptr<QTextLayout> m_layout;
    std::unique_ptr<QTextLayout> m_elided;
    // Line numbers within m_layout that paint draws; a last line replaced by m_elided is not among
    // them.
    QList<int> m_lines;
    double m_width = 0;
    double m_height = 0;
    double m_shift = 0;
};

// ---- containers ----

class ColumnNode final : public Node {
public:
    ColumnNode(QList<NodePtr> children, CrossAlign cross) : m_children(std::move(children)), m_cross(cross) {}

    // Stacks the children, offering each the full width. The column itself takes the full width
    // when it has to place children across it: for a cross alignment other than Start, with a
    // child that fills the width, and in Rtl, where Start is the right edge. Otherwise it is as
    // wide as its widest child.
    QSizeF layout(double maxWidth, const Context &ctx) override
    {
        m_direction = ctx.direction;
        m_sizes.clear();
        double width = 0;
        double height = 0;
        for (const NodePtr &child : m_children) {
            const QSizeF size = child->layout(maxWidth, ctx);
            m_sizes.append(size);
            width = std::max(width, child->fillsWidth() ? maxWidth : size.width());
            height += size.height();
        }
        // This is what the parent is told. A column that is wide merely because of Center, End or
        // Rtl does not count as filling the width.
        m_fills =
            m_cross == CrossAlign::Stretch
            || std::any_of(m_children.cbegin(), m_children.cend(), [](const NodePtr &c) { return c->fillsWidth(); });
        m_width = m_fills || m_cross != CrossAlign::Start ? maxWidth : width;
        if (m_direction == Direction::Rtl)
            m_width = maxWidth;
        return {m_width, height};
    }

    void paint(QPainter &painter, const Context &ctx) const override
    {
        double y = 0;
        for (int i = 0; i < m_children.size(); ++i) {
            const QSizeF &size = m_sizes.at(i);
            const double x = crossOffset(m_cross, m_width - size.width(), m_direction);
            // Restoring after each child keeps x and y measured from the column's own corner
            // instead of adding up from child to child.
            painter.save();
            painter.translate(x, y);
            m_children.at(i)->paint(painter, ctx);
            painter.restore();
            y += size.height();
        }
    }

    bool fillsWidth() const override { return m_fills; }
    bool cutsWords() const override
    {
        return std::any_of(m_children.cbegin(), m_children.cend(), [](const NodePtr &c) { return c->cutsWords(); });
    }

private:
    QList<NodePtr> m_children;
    CrossAlign m_cross;
    QList<QSizeF> m_sizes;
    Direction m_direction = Direction::Ltr;
    double m_width = 0;
    bool m_fills = false;
};

// Sets cells side by side. Layout hands out the width by kind, first to fixed cells, then to auto
// cells at their natural width, and the remainder to flexible cells; paint then spreads what is
// still free by the main alignment.
class RowNode final : public Node {
public:
    RowNode(QList<Cell> cells, MainAlign main, CrossAlign cross)
        : m_cells(std::move(cells)), m_main(main), m_cross(cross)
    {
    }

    QSizeF layout(double maxWidth, const Context &ctx) override
    {
        m_direction = ctx.direction;
        const int n = int(m_cells.size());
        m_widths = QList<double>(n, 0);
        m_sizes = QList<QSizeF>(n);
        double used = 0;
        int flexTotal = 0;
        for (int i = 0; i < n; ++i) {
            const Cell &cell = m_cells.at(i);
            if (cell.kind == Cell::Kind::Fixed) {
                m_sizes[i] = cell.node->layout(cell.width, ctx);
                m_widths[i] = cell.width;
                used += cell.width;
            } else if (cell.kind == Cell::Kind::Flex) {
                flexTotal += std::max(1, cell.flex);
            }
        }
        // Auto cells are measured in order, so an early wide one leaves less, down to nothing, for
        // those after it.
        for (int i = 0; i < n; ++i) {
            const Cell &cell = m_cells.at(i);
            if (cell.kind != Cell::Kind::Auto)
                continue;
            m_sizes[i] = cell.node->layout(std::max(0.0, maxWidth - used), ctx);
            m_widths[i] = m_sizes[i].width();
            used += m_widths[i];
        }
        const double free = std::max(0.0, maxWidth - used);
        for (int i = 0; i < n; ++i) {
            const Cell &cell = m_cells.at(i);
            if (cell.kind != Cell::Kind::Flex)
                continue;
            // With 200 points, 50 fixed and 30 taken by auto cells, flex 1 and flex 2 share 120 as
            // 40 and 80. A flex below 1 counts as 1 here as in flexTotal, which is thus at least 1
            // whenever this line runs.
            m_widths[i] = free * std::max(1, cell.flex) / flexTotal;
            m_sizes[i] = cell.node->layout(m_widths[i], ctx);
            used += m_widths[i];
        }
        // Flexible cells and alignments other than Start need the whole width to work with; a
        // plain row is as wide as its cells, up to the limit.
        m_fills = flexTotal > 0 || m_main != MainAlign::Start;
        m_width = m_fills ? maxWidth : std::min(maxWidth, used);
        m_used = used;
        m_height = 0;
        for (const QSizeF &size : m_sizes)
            m_height = std::max(m_height, size.height());
        return {m_width, m_height};
    }

    void paint(QPainter &painter, const Context &ctx) const override
    {
        const int n = int(m_cells.size());
        // Flexible cells have already taken up the spare width, so with one in the row next to
        // nothing is left here. Cells that exceed the row give 0, not a negative gap.
        const double free = std::max(0.0, m_width - m_used);
        double x = 0;
        double between = 0;
        switch (m_main) {
        case MainAlign::Center:
            x = free / 2;
            break;
        case MainAlign::End:
            x = free;
            break;
        case MainAlign::SpaceBetween:
            // Three cells with 60 to spare get 30 between them. A single cell has no gap, and the
            // test also avoids a division by zero.
            between = n > 1 ? free / (n - 1) : 0;
            break;
        case MainAlign::Start:
            break;
        }
        for (int i = 0; i < n; ++i) {
            // x counts from the start edge in both directions and is mirrored for Rtl: the first
            // cell, 50 wide in a row of 200, then has its left edge at 150.
            const double cellWidth = m_widths.at(i);
            const QSizeF &size = m_sizes.at(i);
            // A child narrower than its fixed or flexible cell sits at the
            // cell's start unless it is aligned in it.
            const double cellLeft = m_direction == Direction::Rtl ? m_width - x - cellWidth : x;
            const double room = std::max(0.0, cellWidth - size.width());
            // Text aligned on purpose answers with its own offset. The rest go to the start side,
            // which for Rtl means all the room lies to their left.
            const std::optional<double> placed = m_cells.at(i).node->placeInCell(room);
            double childX = cellLeft + placed.value_or(m_direction == Direction::Rtl ? room : 0);
            double y = 0;
            if (m_cross == CrossAlign::Center)
                y = (m_height - size.height()) / 2;
            else if (m_cross == CrossAlign::End)
                y = m_height - size.height();
            painter.save();
            painter.translate(childX, y);
            m_cells.at(i).node->paint(painter, ctx);
            painter.restore();
            x += cellWidth + between;
        }
    }

    bool fillsWidth() const override { return m_fills; }
    bool cutsWords() const override
    {
        return std::any_of(m_cells.cbegin(), m_cells.cend(), [](const Cell &c) { return c.node->cutsWords(); });
    }

private:
    QList<Cell> m_cells;
    MainAlign m_main;
    CrossAlign m_cross;
    QList<double> m_widths;
    QList<QSizeF> m_sizes;
    Direction m_direction = Direction::Ltr;
    // m_used is the sum of the cell widths and can exceed m_width when fixed cells ask for more
    // than there is.
    double m_width = 0, m_used = 0, m_height = 0;
    bool m_fills = false;
};

// Empty space. gap makes it with zero width, so it adds height to a column without widening it.
class BlankNode final : public Node {
public:
    BlankNode(double width, double height) : m_width(width), m_height(height) {}
    QSizeF layout(double maxWidth, const Context &) override { return {std::min(maxWidth, m_width), m_height}; }
    void paint(QPainter &, const Context &) const override {}

private:
    double m_width, m_height;
};

// A black rule halfway down its height, solid when dash is 0 or less, otherwise dashed with gaps
// as long as the dashes.
class DividerNode final : public Node {
public:
    explicit DividerNode(DividerStyle style) : m_style(style) {}
    QSizeF layout(double maxWidth, const Context &) override
    {
        m_width = maxWidth;
        return {maxWidth, m_style.height};
    }
    void paint(QPainter &painter, const Context &) const override
    {
        const double y = m_style.height / 2;
        painter.save();
        // The rule is filled rectangles without a pen, as an outline would add to the thickness
        // and to the dashes.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const double t = m_style.thickness;
        if (m_style.dash <= 0) {
            painter.drawRect(QRectF(0, y - t / 2, m_width, t));
        } else {
            // Dashes of 2 start at 0, 4, 8 and so on, and the last is cut at the edge: over a
            // width of 9 the one at 8 is 1 long.
            for (double x = 0; x < m_width; x += 2 * m_style.dash)
                painter.drawRect(QRectF(x, y - t / 2, std::min(m_style.dash, m_width - x), t));
        }
        painter.restore();
    }
    bool fillsWidth() const override { return true; }

private:
    DividerStyle m_style;
    double m_width = 0;
};

// A frame around a child. Padding and border count within the width, and the vertical margins lie
// outside the frame. In a width of 200, with 5 of padding on either side and a border of 1, the
// child is offered 188.
class BoxNode final : public Node {
public:
    BoxNode(NodePtr child, BoxStyle style) : m_child(std::move(child)), m_style(style) {}
    QSizeF layout(double maxWidth, const Context &ctx) override
    {
        const BoxStyle &s = m_style;
        const double inner = std::max(0.0, maxWidth - s.padLeft - s.padRight - 2 * s.border);
        m_childSize = m_child->layout(inner, ctx);
        m_fills = s.fullWidth || m_child->fillsWidth();
        m_width = m_fills ? maxWidth : std::min(maxWidth, m_childSize.width() + s.padLeft + s.padRight + 2 * s.border);
        // The height of the frame alone, to which background and border are drawn; the margins are
        // added to the reported size and not to this.
        m_boxHeight = m_childSize.height() + s.padTop + s.padBottom + 2 * s.border;
        m_direction = ctx.direction;
        return {m_width, m_boxHeight + s.marginTop + s.marginBottom};
    }
    void paint(QPainter &painter, const Context &ctx) const override
    {
        const BoxStyle &s = m_style;
        const QRectF frame(0, s.marginTop, m_width, m_boxHeight);
        painter.save();
        if (s.background) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*s.background);
            painter.drawRect(frame);
        }
        if (s.border > 0) {
            painter.setPen(QPen(Qt::black, s.border));
            painter.setBrush(Qt::NoBrush);
            // A pen draws centred on the edge, so the rectangle moves in by half the border to
            // keep the line inside the frame.
            painter.drawRect(frame.adjusted(s.border / 2, s.border / 2, -s.border / 2, -s.border / 2));
        }
        const double inner = m_width - s.padLeft - s.padRight - 2 * s.border;
        double x = s.border + s.padLeft;
        // In Rtl the spare inner width goes to the left of the child, which then ends at the right
        // padding.
        if (m_direction == Direction::Rtl)
            x += inner - m_childSize.width();
        painter.translate(x, s.marginTop + s.border + s.padTop);
        m_child->paint(painter, ctx);
        painter.restore();
    }
    bool fillsWidth() const override { return m_fills; }
    bool cutsWords() const override { return m_child->cutsWords(); }

private:
    NodePtr m_child;
    BoxStyle m_style;
    QSizeF m_childSize;
    double m_width = 0, m_boxHeight = 0;
    bool m_fills = false;
    Direction m_direction = Direction::Ltr;
};

// Takes the whole width and centres the child by the size it reported, so the page's direction has
// no part in where it sits.
class CenterNode final : public Node {
public:
    explicit CenterNode(NodePtr child) : m_child(std::move(child)) {}
    QSizeF layout(double maxWidth, const Context &ctx) override
    {
        m_childSize = m_child->layout(maxWidth, ctx);
        m_width = maxWidth;
        return {maxWidth, m_childSize.height()};
    }
    void paint(QPainter &painter, const Context &ctx) const override
    {
        painter.save();
        painter.translate((m_width - m_childSize.width()) / 2, 0);
        m_child->paint(painter, ctx);
        painter.restore();
    }
    bool fillsWidth() const override { return true; }
    bool cutsWords() const override { return m_child->cutsWords(); }

private:
    NodePtr m_child;
    QSizeF m_childSize;
    double m_width = 0;
};

// A box of given height, and of given width unless less is offered. A plain one clips a child that
// is too large; with m_fitDown the child is scaled down until it fits.
class SizedNode final : public Node {
    // If keeping words whole takes a smaller scale than this, the box gives up on it and uses the
    // layout at its plain width.
    static constexpr double kSmallestWholeScale = 0.2;

public:
    SizedNode(NodePtr child, double width, double height, bool fitDown)
        : m_child(std::move(child)), m_width(width), m_height(height), m_fitDown(fitDown)
    {
    }
    QSizeF layout(double maxWidth, const Context &ctx) override
    {
        m_direction = ctx.direction;
        const double width = std::min(maxWidth, m_width);
        if (m_fitDown) {
            // Laid out without a height limit, then shrunk to fit both ways.
            m_childSize = m_child->layout(width, ctx);
            m_scale = scaleToFit(width);
            if (m_child->cutsWords()) {
                // A word longer than its line: the largest scale at which the
                // content, laid out that much wider, fits and keeps its words.
                double fits = 0, over = 1;
                // Halves the range 16 times, down to 1/65536, taking it that a scale below a
                // fitting one fits too. If the words need 1.6 times the width and the height
                // allows it, fits nears 0.625. If no trial succeeds it stays 0, and the threshold
                // below keeps that from becoming a divisor.
                for (int i = 0; i < 16; ++i) {
                    const double mid = (fits + over) / 2;
                    // A trial lays the child out anew and overwrites m_childSize. As the last
                    // trial may be a failed one, the child is laid out once more after the loop.
                    if (fitsWhole(width, mid, ctx))
                        fits = mid;
                    else
                        over = mid;
                }
                // Below that a fixed cell cuts its words whatever the scale.
                m_childSize = m_child->layout(fits >= kSmallestWholeScale ? width / fits : width, ctx);
                m_scale = scaleToFit(width);
            }
        } else {
            m_childSize = m_child->layout(width, ctx);
            m_scale = 1;
        }
        m_outer = width;
        return {width, m_height};
    }
    void paint(QPainter &painter, const Context &ctx) const override
    {
        painter.save();
        // The clip is set before scaling and so is in the box's own units; intersecting it keeps
        // the clip of a box further out.
        painter.setClipRect(QRectF(0, 0, m_outer, m_height), Qt::IntersectClip);
        // In Rtl a plain child is held by its right edge, so one that is too wide loses its left
        // end.
        if (m_direction == Direction::Rtl && !m_fitDown)
            painter.translate(m_outer - m_childSize.width(), 0);
        painter.scale(m_scale, m_scale);
        m_child->paint(painter, ctx);
        painter.restore();
    }

private:
    // The scale that brings the content as last laid out into the box.
    double scaleToFit(double width) const
    {
        // Neither ratio exceeds 1, so content is shrunk and not enlarged. Content of 120 × 50 in a
        // box of 100 × 40 gives 0.833 and 0.8, and the smaller one makes both sides fit.
        const double sx = m_childSize.width() > width ? width / m_childSize.width() : 1.0;
        const double sy = m_childSize.height() > m_height ? m_height / m_childSize.height() : 1.0;
        return std::min(sx, sy);
    }
    // Whether the content, laid out `1 / scale` times wider, fits at that
    // scale without a cut word.
    bool fitsWhole(double width, double scale, const Context &ctx)
    {
        if (scale <= 0)
            return false;
        // At scale 0.5 a box 100 wide lays the child out over 200, and a resulting height of 70
        // counts as 35 against the box.
        m_childSize = m_child->layout(width / scale, ctx);
        return !m_child->cutsWords() && m_childSize.height() * scale <= m_height + 0.01;
    }

    NodePtr m_child;
    double m_width, m_height;
    bool m_fitDown;
    QSizeF m_childSize;
    double m_scale = 1, m_outer = 0;
    Direction m_direction = Direction::Ltr;
};

// Changes the direction for one subtree through a copy of the context. Layout and paint both do
// so, since the nodes below have to see the same direction in either pass; siblings keep the outer
// one.
class DirectionNode final : public Node {
public:
    DirectionNode(NodePtr child, Direction direction) : m_child(std::move(child)), m_direction(direction) {}
    QSizeF layout(double maxWidth, const Context &ctx) override
    {
        Context inner = ctx;
        inner.direction = m_direction;
        return m_child->layout(maxWidth, inner);
    }
    void paint(QPainter &painter, const Context &ctx) const override
    {
        Context inner = ctx;
        inner.direction = m_direction;
        m_child->paint(painter, inner);
    }
    bool fillsWidth() const override { return m_child->fillsWidth(); }
    bool cutsWords() const override { return m_child->cutsWords(); }
    std::optional<double> placeInCell(double room) const override { return m_child->placeInCell(room); }

private:
    NodePtr m_child;
    Direction m_direction;
};

// A picture fitted, centred, into its box; barcodes keep their modules sharp.
class ImageNode final : public Node {
public:
    ImageNode(QImage picture, double width, double height, bool sharp)
        : m_picture(std::move(picture)), m_width(width), m_height(height), m_sharp(sharp)
    {
    }
    QSizeF layout(double maxWidth, const Context &) override
    {
        m_box = QSizeF(std::min(maxWidth, m_width), m_height);
        return m_box;
    }
    void paint(QPainter &painter, const Context &) const override
    {
        if (m_picture.isNull())
            return;
        // A picture of 200 × 100 in a box of 100 × 100 becomes 100 × 50 and sits 25 from the top.
        // A sharp one is stretched over the whole box instead, because the bars of a Code 128 are
        // a picture just one pixel high.
        QSizeF fitted = QSizeF(m_picture.size()).scaled(m_box, Qt::KeepAspectRatio);
        if (m_sharp)
            fitted = m_box;
        const QRectF target((m_box.width() - fitted.width()) / 2, (m_box.height() - fitted.height()) / 2,
                            fitted.width(), fitted.height());
        painter.save();
        // Smoothing would blend neighbouring modules into grey at their edges, which a scanner or
        // the black-and-white threshold could misread.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !m_sharp);
        painter.drawImage(target, m_picture);
        painter.restore();
    }

private:
    QImage m_picture;
    double m_width, m_height;
    bool m_sharp;
    QSizeF m_box;
};

// Asks black for the column and row of each pixel and stores one bit, index 1 being black. The
// picture has one pixel per module; ImageNode enlarges it when painting.
QImage bitsImage(int width, int height, const std::function<bool(int, int)> &black)
{
    QImage out(width, height, QImage::Format_Mono);
    out.setColor(0, qRgb(255, 255, 255));
    out.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(x, y, black(x, y) ? 1 : 0);
    return out;
}

}   // namespace

// The single span has no direction of its own, so no isolate marks are added and the text's first
// letter can decide.
NodePtr text(const QString &content, const TextStyle &style, const TextOptions &options)
{
    return std::make_shared<TextNode>(QList<Span>{Span{content, style, std::nullopt}}, options);
}

NodePtr spans(QList<Span> pieces, const TextOptions &options)
{
    return std::make_shared<TextNode>(std::move(pieces), options);
}

NodePtr column(QList<NodePtr> children, CrossAlign cross)
{
    return std::make_shared<ColumnNode>(std::move(children), cross);
}
NodePtr row(QList<Cell> cells, MainAlign main, CrossAlign cross)
{
    return std::make_shared<RowNode>(std::move(cells), main, cross);
}
NodePtr gap(double height)
{
    return std::make_shared<BlankNode>(0, height);
}
NodePtr blank(double width, double height)
{
    return std::make_shared<BlankNode>(width, height);
}
NodePtr divider(const DividerStyle &style)
{
    return std::make_shared<DividerNode>(style);
}
NodePtr box(NodePtr child, const BoxStyle &style)
{
    return std::make_shared<BoxNode>(std::move(child), style);
}
NodePtr center(NodePtr child)
{
    return std::make_shared<CenterNode>(std::move(child));
}
NodePtr sized(NodePtr child, double width, double height)
{
    return std::make_shared<SizedNode>(std::move(child), width, height, false);
}
NodePtr fitDown(NodePtr child, double width, double height)
{
    return std::make_shared<SizedNode>(std::move(child), width, height, true);
}
NodePtr directionScope(NodePtr child, Direction direction)
{
    return std::make_shared<DirectionNode>(std::move(child), direction);
}

// Decodes right away, so bad bytes throw while the document is being built and not when it is
// drawn.
NodePtr image(const QByteArray &bytes, double width, double height)
{
    QImage picture;
    if (!picture.loadFromData(bytes))
        throw std::runtime_error("image bytes do not decode");
    return image(picture, width, height);
}

NodePtr image(const QImage &picture, double width, double height)
{
    return std::make_shared<ImageNode>(picture, width, height, false);
}

namespace {

// Gives the plug-in or throws with the name of what was to be drawn and the loader's reason, so
// the callers need no null check.
const print::PrintPlugin &codePlugin(const char *what)
{
    const print::PrintPlugin *plugin = print::printPlugin().get();
    if (!plugin)
        throw std::runtime_error(std::string(what) + " cannot be drawn: " + print::printPlugin().error().toStdString());
    return *plugin;
}

}   // namespace

// The bars are drawn over the given width and height. With a text style the payload is centred
// below them in a strip 1.3 times its size, so text of 10 points makes the node 13 points taller
// than height.
NodePtr code128(const QString &payload, double width, double height, std::optional<TextStyle> textStyle)
{
    const print::BarcodeModules bars = codePlugin("A Code 128 barcode").code128(payload);
    if (!bars.error.isEmpty())
        throw std::runtime_error("Code 128 cannot carry this text: " + bars.error.toStdString());
    const QImage image = bitsImage(bars.width, 1, [&](int x, int) { return bars.dark.at(x) != 0; });
    NodePtr barsNode = std::make_shared<ImageNode>(image, width, height, true);
    if (!textStyle)
        return barsNode;
    TextOptions options;
    options.align = Align::Center;
    return column({barsNode, sized(center(text(payload, *textStyle, options)), width, textStyle->size * 1.3)},
                  CrossAlign::Center);
}

// The level is held to 0 to 3, the range of libqrencode's four correction levels, and a negative
// quiet zone counts as 0. A code of 21 modules with a quiet zone of 2 gives a picture 25 pixels
// wide.
QImage qrModules(const QString &payload, int level, int quietZone)
{
    const print::BarcodeModules code = codePlugin("A QR code").qr(payload.toUtf8(), std::clamp(level, 0, 3));
    if (!code.error.isEmpty())
        throw std::runtime_error("the text does not fit a QR code");
    const int w = code.width;
    const int quiet = std::max(0, quietZone);
    return bitsImage(w + 2 * quiet, w + 2 * quiet, [&](int x, int y) {
        // Counted from the code's own corner, pixels of the quiet zone are negative or reach w.
        // The bounds are tested before the module is looked up, and such pixels come out white.
        x -= quiet;
        y -= quiet;
        return x >= 0 && y >= 0 && x < w && y < w && code.dark.at(y * w + x) != 0;
    });
}

// The quiet zone of 2 counts towards size: 25 modules over 100 points are 4 points each, which
// leaves 84 for a code of 21 modules.
NodePtr qr(const QString &payload, double size, int level)
{
    return std::make_shared<ImageNode>(qrModules(payload, level, 2), size, size, true);
}

// Sets no height; for a page without one, the render functions take the height of the content.
Page rollPage(bool is80mm, Direction direction)
{
    Page page;
    page.width = dotsToPoints(is80mm ? 576 : 384);
    page.direction = direction;
    return page;
}

namespace {

// The writer keeps page sizes in whole points; the page's box is written
// with its exact size instead, in text of the same length so that the
// cross-reference offsets stay right.
void exactMediaBox(QByteArray &pdf, double width, double height)
{
    // A page of 204.094 × 500.5 points was written as 205.000000 and 501.000000. It becomes
    // 204.094000 and 500.500000, which takes up the same number of bytes.
    const int w = int(std::ceil(width));
    const int h = int(std::ceil(height));
    const QByteArray written =
        "/MediaBox [0 0 " + QByteArray::number(w) + ".000000 " + QByteArray::number(h) + ".000000]";
    const QByteArray exact =
        "/MediaBox [0 0 " + QByteArray::number(width, 'f', 6) + " " + QByteArray::number(height, 'f', 6) + "]";
    // Rounding up can add a digit: 99.5 was written as 100.000000, one character longer than
    // 99.500000. Such a page keeps its whole points, since a shorter text would shift the offsets.
    if (exact.size() != written.size())
        return;
    pdf.replace(written, exact);
}

}   // namespace

// The nodes mirror their positions for Rtl themselves, so the painter is held to one direction and
// does not add a mirroring of its own.
void keepDocumentDirection(QPainter &painter)
{
    painter.setLayoutDirection(Qt::LeftToRight);
}

QByteArray renderPdf(const NodePtr &root, const Page &page, const Theme &theme, LaidOutPage *laidOut)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots an inch one painter unit is one point, the unit the nodes measure in.
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("Tablorix POS"));
    Context ctx{&theme, &writer, page.direction};
    const double contentWidth = std::max(1.0, page.width - 2 * page.margin);
    // Layout has to come before the painter starts: the page size depends on the content's height
    // and must be set before the first page begins.
    const QSizeF size = root->layout(contentWidth, ctx);
    // A height given for the page wins. Otherwise the page is as long as the content with both
    // margins, and at least one point.
    const double height = page.height.value_or(std::max(1.0, size.height() + 2 * page.margin));
    // Whole points rounded up, so nothing of the content falls off the page.
    writer.setPageSize(QPageSize(QSizeF(std::ceil(page.width), std::ceil(height)), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    {
        // The inner block ends the painter before the buffer is closed, because the writer
        // completes the PDF, its cross-reference table included, when painting ends.
        QPainter painter(&writer);
        keepDocumentDirection(painter);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(page.margin, page.margin);
        // In Rtl a root narrower than the content area moves to the right edge; one that fills the
        // width has nowhere to go.
        if (page.direction == Direction::Rtl && !root->fillsWidth())
            painter.translate(contentWidth - size.width(), 0);
        root->paint(painter, ctx);
    }
    buffer.close();
    QByteArray pdf = buffer.data();
    exactMediaBox(pdf, page.width, height);
    // The caller gets the exact size in points, not the size rounded up for the writer.
    if (laidOut)
        *laidOut = {page.width, height};
    return pdf;
}

QImage renderImage(const NodePtr &root, const Page &page, const Theme &theme, int widthPx)
{
    if (widthPx <= 0 || page.width <= 0)
        return {};
    // Measured at 72 dots an inch, as on the PDF writer, so that lines break
    // and wrap where they do in the PDF; the drawing is then scaled to the dots.
    QImage measure(1, 1, QImage::Format_Grayscale8);
    measure.setDotsPerMeterX(qRound(72 / 0.0254));
    measure.setDotsPerMeterY(qRound(72 / 0.0254));
    Context ctx{&theme, &measure, page.direction};
    const double contentWidth = std::max(1.0, page.width - 2 * page.margin);
    const QSizeF size = root->layout(contentWidth, ctx);
    const double height = page.height.value_or(std::max(1.0, size.height() + 2 * page.margin));
    // A page 192 points wide on 384 dots gives a scale of 2, so a height of 100 points takes 200
    // rows.
    const double scale = widthPx / page.width;
    const int heightPx = std::max(1, int(std::lround(height * scale)));
    QImage out(widthPx, heightPx, QImage::Format_Grayscale8);
    out.fill(255);
    {
        QPainter painter(&out);
        keepDocumentDirection(painter);
        // With smoothing off, edges are not blurred into grey levels that the raster threshold
        // would have to settle.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        // Scaling comes first, so the margin and all that the nodes draw stay in points.
        painter.scale(scale, scale);
        painter.translate(page.margin, page.margin);
        if (page.direction == Direction::Rtl && !root->fillsWidth())
            painter.translate(contentWidth - size.width(), 0);
        root->paint(painter, ctx);
    }
    return out;
}

// The root is a shared pointer: copies of a document share one tree and the state that layout
// writes into it, so they must not be drawn at the same time.
Document::Document(NodePtr root, Page page, Theme theme)
    : m_root(std::move(root)), m_page(std::move(page)), m_theme(std::move(theme))
{
}

Document Document::ofPdf(QByteArray pdf)
{
    Document document;
    document.m_pdf = std::move(pdf);
    return document;
}

QByteArray Document::pdf() const
{
    // A document holds either a tree or finished PDF bytes. A tree is laid out and drawn anew on
    // each call; the bytes are returned as given.
    return m_root ? renderPdf(m_root, m_page, m_theme) : m_pdf;
}

QImage Document::image(int widthPx) const
{
    // A tree goes straight to pixels without a PDF in between. Finished bytes need the plug-in to
    // render their first page, and empty ones give a null image.
    if (m_root)
        return renderImage(m_root, m_page, m_theme, widthPx);
    return m_pdf.isEmpty() ? QImage() : renderPdfPage(m_pdf, 0, widthPx);
}

int pdfPageCount(const QByteArray &pdf)
{
    const print::PrintPlugin *plugin = print::printPlugin().get();
    // Without a plug-in the count is 0, the same answer as for a document that does not load.
    return plugin ? plugin->pdfPageCount(pdf) : 0;
}

QImage renderPdfPage(const QByteArray &pdf, int index, int widthPx)
{
    const print::PrintPlugin *plugin = print::printPlugin().get();
    return plugin ? plugin->renderPdfPage(pdf, index, widthPx) : QImage();
}

}   // namespace printpage
