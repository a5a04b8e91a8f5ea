/*
 * Gives each table of a section a rectangle that overlaps no earlier one. Tables are handled in
 * list order: a complete stored rectangle is tried where it is, any other table gets a default
 * square at a running cursor, and findFreeSlot moves whichever collides. Because earlier tables
 * hold their place, the order of the list affects the result. The signature covers the same
 * geometry as text, so that two inputs can be compared without a layout.
 */
#include "ManageTable/live_map/table_layout_calculator.h"

#include <QMap>

#include <algorithm>
#include <cmath>

namespace managetable {

namespace {

// Serves both as the grid that values snap to and as the gap kept between tables.
constexpr double kStep = 20;

// The comparisons are strict, so rectangles that only touch at an edge do not overlap.
bool overlapsAny(const QList<QRectF> &placed, const QRectF &rect)
{
    return std::any_of(placed.cbegin(), placed.cend(), [&rect](const QRectF &p) {
        return rect.right() > p.left() && rect.left() < p.right() && rect.bottom() > p.top() && rect.top() < p.bottom();
    });
}

// Tries the wanted place, then a gap within an existing row, then the space between two rows, and
// at last a new line below everything. The size is never changed.
QRectF findFreeSlot(const QList<QRectF> &placed, const QRectF &rect, double placingWidth, double lowest)
{
    if (!overlapsAny(placed, rect))
        return rect;
    const double w = rect.width();
    const double h = rect.height();
    // Tops are snapped so that nearly level tables form one row: 195 and 204 both go to 200. The
    // map is sorted by key, so upper rows are searched first.
    QMap<double, QList<QRectF>> rows;
    for (const QRectF &p : placed)
        rows[TableLayoutCalculator::snap(p.top())].append(p);
    for (auto &row : rows)
        std::sort(row.begin(), row.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const double key = it.key();
        double x = kStep;
        for (const QRectF &p : it.value()) {
            // x already includes the gap on the left, so one more step is needed on the right: at
            // x 20 a width of 100 needs the next table to start at 140 or later.
            if (p.left() - x >= w + kStep) {
                const QRectF candidate(x, key, w, h);
                // The row alone is not enough to judge by, as a tall table from a row above may
                // reach into this gap.
                if (!overlapsAny(placed, candidate))
                    return candidate;
            }
            x = p.right() + kStep;
        }
        if (x + w <= placingWidth - 10) {
            const QRectF candidate(x, key, w, h);
            if (!overlapsAny(placed, candidate))
                return candidate;
        }
    }
    const QList<double> keys = rows.keys();
    for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
        double bottom = 0;
        for (const QRectF &p : rows.value(keys[i]))
            bottom = std::max(bottom, p.bottom());
        // With a row ending at 120 and the next at 240, a height of 100 just fits: it is placed
        // from 140 to 240 and touches the next row without overlapping.
        if (keys[i + 1] - bottom < h + kStep)
            continue;
        for (double x = kStep; x + w < placingWidth - 10; x += kStep) {
            const QRectF candidate(x, bottom + kStep, w, h);
            if (!overlapsAny(placed, candidate))
                return candidate;
        }
    }
    // Nothing placed reaches below lowest, so this spot is free whatever the width.
    return QRectF(kStep, lowest + kStep, w, h);
}

// 17 significant digits keep different doubles different in the text, and "null" keeps a missing
// value apart from 0.
QString plain(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'g', 17) : QStringLiteral("null");
}

}   // namespace

double TableLayoutCalculator::snap(double value)
{
    return std::round(value / kStep) * kStep;
}

// The 40 stands for a step at both outer edges. A width of 400 gives 3 columns and a side of
// 106.67, which snaps to 100.
double TableLayoutCalculator::defaultTableSize(double width)
{
    const int columns = std::clamp(int(std::floor(width / (snap(100) + kStep))), 1, 4);
    const double side = (width - 40 - kStep * (columns - 1)) / columns;
    return snap(std::clamp(side, 80.0, 120.0));
}

TableLayoutResult TableLayoutCalculator::calculate(const QList<shop::TableChild> &tables, double width)
{
    // At least 140, so that one square of 100 fits with a step on either side.
    const double placingWidth = std::max(width, snap(100) + 40);
    const double side = defaultTableSize(placingWidth);
    TableLayoutResult result;
    double lowest = 0;
    double rightmost = 0;
    double cx = kStep;
    double cy = kStep;
    for (const shop::TableChild &table : tables) {
        const double w = table.width.value_or(0);
        const double h = table.height.value_or(0);
        QRectF candidate;
        // A stored rectangle counts only with both coordinates and a positive size; negative
        // coordinates are moved to 0.
        if (table.positionX && table.positionY && w > 0 && h > 0)
            candidate = QRectF(std::max(*table.positionX, 0.0), std::max(*table.positionY, 0.0), w, h);
        else
            candidate = QRectF(cx, cy, side, side);
        const QRectF placed = findFreeSlot(result.rects, candidate, placingWidth, lowest);
        result.rects.append(placed);
        lowest = std::max(lowest, placed.bottom());
        rightmost = std::max(rightmost, placed.right());
        cx = placed.right() + kStep;
        // At width 400 with squares of 100, tables start at 20, 140 and 260; the next would end at
        // 480, so a new row begins below everything placed so far.
        if (cx + side > placingWidth) {
            cy = lowest + kStep;
            cx = kStep;
        }
    }
    // Stored tables may lie beyond the given width, and then the result grows to include them.
    result.width = std::max(rightmost + kStep, width);
    result.height = tables.isEmpty() ? 0 : lowest + kStep;
    return result;
}

// Only the width, the ids and the stored geometry go in, so a change of status leaves the text the
// same, while reordering the tables changes it.
QString TableLayoutCalculator::signature(const QList<shop::TableChild> &tables, double width)
{
    QString text = QString::number(width, 'f', 1);
    for (const shop::TableChild &table : tables) {
        text += QLatin1Char('|') + table.id + QLatin1Char(':') + plain(table.positionX) + QLatin1Char(':')
                + plain(table.positionY) + QLatin1Char(':') + plain(table.width) + QLatin1Char(':')
                + plain(table.height);
    }
    return text;
}

}   // namespace managetable
