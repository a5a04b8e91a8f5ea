/*
 * Draws one table of the live map with a QPainter: its shape, its centred text, an optional
 * service icon and an optional merge badge. paintTableShape leads: TableShapeGeometry places the
 * parts, insetsFor cuts out the room for text, and drawColumn fits the lines into it. A table with
 * order details takes a second path, where TableDetailLines picks the lines and tableFontSizes
 * their sizes. The widget keeps a spec and repaints from it. The one state shared between paints
 * is the picture cache in servicePicture.
 */
#include "ManageTable/live_map/table_shape_widget.h"

#include "core/utils/currency_formatter.h"
#include "local_database_source/models/active_order_model.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace managetable {

namespace {

// Height kept free above the body. The icon disc reaches 18 above the body's top edge, so with
// this band it stays inside the box.
constexpr double kIconBand = 18;
constexpr double kLineGap = 2;

struct Insets {
    double left, top, right, bottom;
};

// A map repaints every table often: each drawing is read once per size.
QPixmap servicePicture(const QString &asset, QSize size, qreal ratio)
{
    // Shared by all painted tables and never emptied, with no lock, so calls must stay on one
    // thread. The pixel ratio is part of the key, as in "a.svg|24x24@2", so a screen of another
    // density gets its own picture.
    static QHash<QString, QPixmap> drawn;
    const QString key = asset + QLatin1Char('|') + QString::number(size.width()) + QLatin1Char('x')
                        + QString::number(size.height()) + QLatin1Char('@') + QString::number(ratio);
    const auto found = drawn.constFind(key);
    if (found != drawn.cend())
        return *found;
    const QPixmap picture = svgPixmap(asset, size, std::nullopt, ratio);
    // A picture that could not be drawn is not kept, so the next paint tries again.
    if (!picture.isNull())
        drawn.insert(key, picture);
    return picture;
}

// Margins between the body and its text. On the hexagon and the circle, details get more room than
// a plain label: a circle 100 wide keeps 16 free on each side when plain, 13 with details.
Insets insetsFor(shop::ServiceShape shape, const QRectF &body, bool plain, bool hasIcon)
{
    const double w = body.width();
    const double h = body.height();
    Insets insets{};
    switch (shape) {
    case shop::ServiceShape::hexagon:
        insets =
            plain ? Insets{0.14 * w, 0.22 * h, 0.14 * w, 0.22 * h} : Insets{0.12 * w, 0.15 * h, 0.12 * w, 0.15 * h};
        break;
    case shop::ServiceShape::circle: {
        const double f = (plain ? 0.16 : 0.13) * w;
        insets = {f, f, f, f};
        break;
    }
    default:
        insets = plain ? Insets{0.08 * w, 0.08 * w, 0.08 * w, 0.08 * w} : Insets{6, 6, 6, 6};
    }
    // The icon disc covers the top 18 of the body, so text starts at 20 or lower.
    if (hasIcon)
        insets.top = std::max(insets.top, 20.0);
    return insets;
}

struct Line {
    QString text;
    double size;
    int weight;
    int maxLines;
};

QFont fontOf(const Line &line)
{
    QFont font;
    // Rounds to whole pixels, so 13.7 becomes 14, and keeps at least 1, since QFont does not
    // accept a pixel size of zero.
    font.setPixelSize(std::max(1, int(std::lround(line.size))));
    font.setWeight(QFont::Weight(line.weight));
    return font;
}

// Draws the lines as one centred column scaled down (never up) into `area`.
void drawColumn(QPainter &painter, const QList<Line> &lines, const QRectF &area, double columnWidth)
{
    double height = 0;
    double width = 0;
    QList<QSizeF> sizes;
    for (const Line &line : lines) {
        const QFontMetricsF metrics(fontOf(line));
        const double w = metrics.horizontalAdvance(line.text);
        // A line that may wrap and is wider than the column reserves the height of all its rows,
        // whether or not the text fills them.
        const int rows = line.maxLines > 1 && w > columnWidth ? line.maxLines : 1;
        const QSizeF size(rows > 1 ? columnWidth : w, metrics.height() * rows);
        sizes.append(size);
        width = std::max(width, size.width());
        height += size.height();
    }
    height += kLineGap * std::max<qsizetype>(lines.size() - 1, 0);
    // An empty list ends here, before the divisions below.
    if (height <= 0 || width <= 0)
        return;
    // One factor for both directions: a column 120 by 40 in an area of 60 by 30 gets min(1, 0.5,
    // 0.75) = 0.5.
    const double scale = std::min({1.0, area.width() / width, area.height() / height});
    // The shift and scale are taken back at the end, because the icon and badge are painted
    // afterwards in box coordinates.
    painter.save();
    painter.translate(area.center());
    painter.scale(scale, scale);
    double y = -height / 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        painter.setFont(fontOf(lines[i]));
        const QRectF box(-sizes[i].width() / 2, y, sizes[i].width(), sizes[i].height());
        const bool wraps = lines[i].maxLines > 1;
        painter.drawText(box, Qt::AlignCenter | (wraps ? Qt::TextWordWrap : 0), lines[i].text);
        y += sizes[i].height() + kLineGap;
    }
    painter.restore();
}

}   // namespace

TableShapeDetails TableShapeDetails::forOrder(const orders::ActiveOrderModel &order)
{
    return {CurrencyFormatter::toCurrency(order.orderTotalAmount), order.orderDetails.orderPersonName,
            order.isBillPrinted, false};
}

TableShapeGeometry TableShapeGeometry::of(shop::ServiceShape shape, double width, double height)
{
    const double avail = std::max(height - kIconBand, 1.0);
    double bodyW = 0;
    double bodyH = 0;
    if (shape == shop::ServiceShape::rectangle) {
        bodyW = width;
        bodyH = std::min(avail, width * 0.5675675675675675);
    } else {
        bodyW = bodyH = std::min(width, avail);
    }
    TableShapeGeometry geometry;
    // Example for a rectangle in a box 185 by 130: 112 is left under the band, the body becomes
    // 185 by 105 and starts at 3.5 + 18 = 21.5.
    geometry.body = QRectF((width - bodyW) / 2, (avail - bodyH) / 2 + kIconBand, bodyW, bodyH);
    geometry.icon = QRectF(width / 2 - 18, geometry.body.top() - 18, 36, 36);
    const double badge = std::clamp(bodyW * 0.2, 16.0, 22.0);
    geometry.badge =
        QRectF(geometry.body.left() + bodyW - 0.8 * badge, geometry.body.top() - 0.2 * badge, badge, badge);
    return geometry;
}

// Solves for the detail size at which all lines fill the height: gaps of 2 come off first, the
// label counts as 1.4 details, and a row takes 1.2 times its font size. One label line and two
// others in an area 100 wide and 60 high give 56 / 4.08 = 13.7 for details and 19.2 for the label.
// Where the lower limit of 10 wins, the text may be too tall, and drawColumn scales it down.
TableFontSizes tableFontSizes(int labelLines, int otherLines, double innerHeight, double innerWidth)
{
    const double byHeight =
        (innerHeight - 2.0 * (labelLines + otherLines - 1)) / ((1.4 * labelLines + otherLines) * 1.2);
    const double detail = std::clamp(std::min(byHeight, innerWidth / (4.5 * 1.2)), 10.0, 18.0);
    return {detail, std::clamp(detail * 1.4, 13.0, 26.0)};
}

TableDetailLines TableDetailLines::of(const TableShapeSpec &spec)
{
    TableDetailLines lines;
    const TableShapeDetails &d = spec.details;
    if (d.onHold)
        lines.details.append(l10n::tr("manage_table_hold_order"));
    if (d.amountText)
        lines.details.append(*d.amountText);
    if (d.orderTaker && !d.orderTaker->isEmpty())
        lines.details.append(QStringLiteral("#") + *d.orderTaker);
    if (d.billPrinted)
        lines.details.append(l10n::tr("manage_table_bill_printed"));
    // The seat count joins the label line only if there are details and the label is not merged.
    // Four seats with just an amount give one other line on an unmerged table, two on a merged
    // one.
    if (spec.seatCount) {
        lines.seatInline = !lines.details.isEmpty() && !spec.hasMergedLabel;
        lines.seatOwnLine = !lines.seatInline;
    }
    lines.otherLines = int(lines.details.size()) + (lines.seatOwnLine ? 1 : 0);
    return lines;
}

void paintTableShape(QPainter &painter, const TableShapeSpec &spec)
{
    const TableShapeGeometry g = TableShapeGeometry::of(spec.shape, spec.width, spec.height);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(spec.fillColor);
    switch (spec.shape) {
    case shop::ServiceShape::circle:
        painter.setPen(QPen(spec.borderColor, 1));
        painter.drawEllipse(g.body);
        break;
    case shop::ServiceShape::hexagon: {
        const QRectF b = g.body;
        QPainterPath path;
        path.moveTo(b.left() + b.width() / 2, b.top());
        path.lineTo(b.right(), b.top() + b.height() / 4);
        path.lineTo(b.right(), b.top() + 3 * b.height() / 4);
        path.lineTo(b.left() + b.width() / 2, b.bottom());
        path.lineTo(b.left(), b.top() + 3 * b.height() / 4);
        path.lineTo(b.left(), b.top() + b.height() / 4);
        path.closeSubpath();
        // Width 0 makes a cosmetic pen, one device pixel wide at any scale.
        painter.setPen(QPen(spec.borderColor, 0));
        painter.drawPath(path);
        break;
    }
    default: {
        const double radius = spec.shape == shop::ServiceShape::rectangle ? 4 : 8;
        painter.setPen(QPen(spec.borderColor, 1));
        // Moved in by half the pen width, so the border lies within the body.
        painter.drawRoundedRect(g.body.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    }

    // Depends on amount, hold and printed bill only: a spec with nothing but an order taker is
    // drawn plain, without the name.
    const bool plain = spec.details.isEmpty();
    const Insets in = insetsFor(spec.shape, g.body, plain, spec.serviceIcon.has_value());
    const QRectF inner = g.body.adjusted(in.left, in.top, -in.right, -in.bottom);
    const QString seat = spec.seatCount ? QString::number(*spec.seatCount) : QString();
    const QChar person(0x263A);
    QList<Line> lines;
    painter.setPen(Qt::black);
    if (plain) {
        if (spec.seatCount)
            lines.append({QString(person) + QStringLiteral(" - ") + seat, 12, 500, 1});
        lines.append({spec.label, 15, 700, spec.hasMergedLabel ? 2 : 1});
        // A merged label wraps at 60 or more even in a narrower body, and drawColumn then shrinks
        // the result.
        drawColumn(painter, lines, inner, std::max(inner.width(), 60.0));
    } else {
        const TableDetailLines detail = TableDetailLines::of(spec);
        const TableFontSizes sizes = tableFontSizes(spec.hasMergedLabel ? 2 : 1, detail.otherLines,
                                                    std::max(inner.height(), 1.0), std::max(inner.width(), 1.0));
        if (detail.seatOwnLine)
            lines.append({QString(person) + QStringLiteral(" - ") + seat, sizes.detail, 500, 1});
        lines.append({detail.seatInline ? spec.label + QStringLiteral("  ") + person + seat : spec.label, sizes.label,
                      700, spec.hasMergedLabel ? 2 : 1});
        for (const QString &text : detail.details)
            lines.append({text, sizes.detail, 600, 1});
        drawColumn(painter, lines, inner, std::max(inner.width(), 1.0));
    }

    if (spec.serviceIcon) {
        painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(g.icon);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QRect target = g.icon.adjusted(6, 6, -6, -6).toRect();
        const QPixmap picture = servicePicture(*spec.serviceIcon, target.size(), ratio);
        if (!picture.isNull())
            painter.drawPixmap(target, picture);
    }
    if (spec.showMergeBadge) {
        const QColor teal(0x0A, 0xA8, 0x9E);
        painter.setPen(QPen(spec.isSelected ? teal : QColor(0x9E, 0x9E, 0x9E), 1.5));
        painter.setBrush(spec.isSelected ? teal : QColor(Qt::white));
        painter.drawEllipse(g.badge);
        if (spec.isSelected) {
            const QRectF b = g.badge;
            // The tick is 0.65 of the badge wide: for a badge of 20 that is 13, running from 6.5
            // left of the centre, down to 4.3 below it, then up to 6.5 right and 4.3 above.
            const double m = b.width() * 0.65;
            const QPointF c = b.center();
            painter.setPen(QPen(Qt::white, 2));
            painter.drawPolyline(
                QPolygonF{{c.x() - m / 2, c.y()}, {c.x() - m / 8, c.y() + m / 3}, {c.x() + m / 2, c.y() - m / 3}});
        }
    }
}

TableShapeWidget::TableShapeWidget(TableShapeSpec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TableShapeWidget::setSpec(TableShapeSpec spec)
{
    m_spec = std::move(spec);
    update();
}

void TableShapeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Works on a copy with the widget's real size, so width and height in the kept spec have no
    // effect here and spec() returns them as set.
    TableShapeSpec spec = m_spec;
    spec.width = width();
    spec.height = height();
    paintTableShape(painter, spec);
}

}   // namespace managetable
