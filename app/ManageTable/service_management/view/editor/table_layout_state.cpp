/*
 * Computes where tables sit on the editor canvas and how they react to drags and resizes.
 * ensureRects comes first: it decides whether a new placement is due and has initRects fill the
 * rectangles and ids, two lists that share one index. applyTransformation then works on a copy of
 * the rectangles and writes it back only when nothing collides, noting the indices it touched.
 * takeMovedRects hands those over by id and forgets them. The width of the last placement serves
 * as the canvas width for later steps.
 */
#include "ManageTable/service_management/view/editor/table_layout_state.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace managetable {

double TableLayoutState::snapToGrid(double value)
{
    return std::round(value / kGridSize) * kGridSize;
}

QRectF TableLayoutState::snapRectToGrid(const QRectF &rect)
{
    return QRectF(snapToGrid(rect.left()), snapToGrid(rect.top()), snapToGrid(rect.width()), snapToGrid(rect.height()));
}

// The right edge is handled before the left, so the left margin wins for a box that is too wide:
// 400 wide in 360 goes to -60 and then back to 20. There is no limit at the bottom.
QRectF TableLayoutState::ensureRectInBounds(const QRectF &rect, double maxWidth)
{
    QRectF moved = rect;
    if (moved.left() + moved.width() > maxWidth - kGridSize)
        moved.moveLeft(maxWidth - moved.width() - kGridSize);
    if (moved.left() < kGridSize)
        moved.moveLeft(kGridSize);
    if (moved.top() < kGridSize)
        moved.moveTop(kGridSize);
    return moved;
}

// At width 360 with 3 columns: (360 - 40 - 40) / 3 = 93.3, which snaps to 100. The clamp to 80 and
// 120 lies on the grid, so the result is 80, 100 or 120.
double TableLayoutState::calculateResponsiveSize(int columns, double maxWidth)
{
    const int clamped = std::clamp(columns, 1, 4);
    const double size = (maxWidth - 40 - kGridSize * (clamped - 1)) / clamped;
    return snapToGrid(std::clamp(size, 80.0, 120.0));
}

// The comparison is strict, so shrunk rectangles that just touch do not overlap. With inset 5, a
// right edge at 100 and a left edge at 90 both become 95 and pass.
bool TableLayoutState::overlaps(const QRectF &a, const QRectF &b, double inset)
{
    const QRectF x = a.adjusted(inset, inset, -inset, -inset);
    const QRectF y = b.adjusted(inset, inset, -inset, -inset);
    return x.left() < y.right() && y.left() < x.right() && x.top() < y.bottom() && y.top() < x.bottom();
}

bool TableLayoutState::checkForOverlap(const QRectF &rect) const
{
    return std::any_of(m_rects.cbegin(), m_rects.cend(),
                       [&](const QRectF &placed) { return overlaps(rect, placed, 2); });
}

// The largest bottom value, which is the lowest point on screen; 0 when nothing is placed.
double TableLayoutState::getHighestBottomPosition() const
{
    double bottom = 0;
    for (const QRectF &rect : m_rects)
        bottom = std::max(bottom, rect.bottom());
    return bottom;
}

// Tries places in order: the wanted one, a gap inside an existing row, the space between two rows,
// and last a new row under everything. The size is kept throughout.
QRectF TableLayoutState::findNonOverlappingPosition(const QRectF &rect, double maxWidth) const
{
    if (!checkForOverlap(rect))
        return rect;
    const double w = rect.width();
    const double h = rect.height();
    // Keyed by snapped top; QMap iterates in key order, so the rows are searched from the top
    // down.
    QMap<double, QList<QRectF>> rows;
    for (const QRectF &placed : m_rects)
        rows[snapToGrid(placed.top())].append(placed);
    for (QList<QRectF> &row : rows)
        std::stable_sort(row.begin(), row.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });

    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        double x = kGridSize;
        for (const QRectF &placed : row.value()) {
            // Asks for the width plus one grid step. With boxes at 20-120 and 260-360 and a width
            // of 100, x is 140 and 260 - 140 = 120 is just enough.
            if (placed.left() - x >= w + kGridSize) {
                const QRectF candidate(x, row.key(), w, h);
                // Checked against all rectangles, since a tall box from a row above may reach into
                // this gap.
                if (!checkForOverlap(candidate))
                    return candidate;
            }
            x = placed.right() + kGridSize;
        }
        if (maxWidth - x >= w + kGridSize) {
            const QRectF candidate(x, row.key(), w, h);
            if (!checkForOverlap(candidate))
                return candidate;
        }
    }

    const QList<double> keys = rows.keys();
    for (qsizetype k = 0; k + 1 < keys.size(); ++k) {
        double rowBottom = 0;
        for (const QRectF &placed : rows.value(keys.at(k)))
            rowBottom = std::max(rowBottom, placed.bottom());
        if (keys.at(k + 1) - rowBottom < h + kGridSize)
            continue;
        for (double x = kGridSize; x + w < maxWidth - kGridSize; x += kGridSize) {
            const QRectF candidate(x, rowBottom + kGridSize, w, h);
            if (!checkForOverlap(candidate))
                return candidate;
        }
    }
    // Needs no check, as it starts below every placed rectangle.
    return QRectF(kGridSize, getHighestBottomPosition() + kGridSize, w, h);
}

bool TableLayoutState::ensureRects(const QString &floorId, const QList<CanvasTable> &tables, double maxWidth)
{
    QStringList ids;
    for (const CanvasTable &table : tables)
        ids.append(table.id);
    const QString key = floorId + QLatin1Char('|') + ids.join(QLatin1Char(','));
    // Measured from the width of the last placement, not of the last call, so small changes add
    // up: from 800, a call with 840 changes nothing and one with 860 places again.
    const bool widthChanged = !m_lastWidth || std::abs(*m_lastWidth - maxWidth) > 50;
    // The key holds ids only. A changed stored position alone does not cause a new placement.
    if (m_rects.size() == tables.size() && m_lastKey == key && !widthChanged)
        return false;
    m_lastKey = key;
    m_lastWidth = maxWidth;
    // The indices refer to the old list and would point at the wrong tables after initRects.
    m_movedIndices.clear();
    initRects(tables, maxWidth);
    return true;
}

// Tables are placed one by one, each avoiding those before it, so their order matters. A table
// lacking any part of its stored rectangle takes the cursor position and the default side.
void TableLayoutState::initRects(const QList<CanvasTable> &tables, double maxWidth)
{
    m_rects.clear();
    m_ids.clear();
    const double side = calculateResponsiveSize(int(std::floor(maxWidth / 120)), maxWidth);
    double cursorX = kGridSize;
    double cursorY = kGridSize;
    for (const CanvasTable &table : tables) {
        QRectF candidate;
        if (!table.positionX || !table.positionY || !table.width || !table.height)
            candidate = QRectF(cursorX, cursorY, side, side);
        else
            candidate =
                ensureRectInBounds(QRectF(*table.positionX, *table.positionY, *table.width, *table.height), maxWidth);
        const QRectF placed = findNonOverlappingPosition(candidate, maxWidth);
        m_rects.append(placed);
        m_ids.append(table.id);
        cursorX = placed.right() + kGridSize;
        // When the next default box would cross the right edge, the cursor starts a new row under
        // everything placed so far.
        if (cursorX + side > maxWidth) {
            cursorX = kGridSize;
            cursorY = getHighestBottomPosition() + kGridSize;
        }
    }
}

bool TableLayoutState::applyTransformation(int index, const QRectF &result, const QStringList &selectedTableIds)
{
    if (index < 0 || index >= m_rects.size())
        return false;
    const double canvasWidth = m_lastWidth.value_or(0);
    const QRectF old = m_rects.at(index);
    QRectF moved = snapRectToGrid(result);
    // Snapping turns a width below 10 into 0, so one grid step is the least size.
    if (moved.width() < kGridSize)
        moved.setWidth(kGridSize);
    if (moved.height() < kGridSize)
        moved.setHeight(kGridSize);
    QList<QRectF> proposed = m_rects;
    proposed[index] = moved;

    QHash<QString, int> indexOf;
    for (int i = 0; i < m_ids.size(); ++i)
        indexOf.insert(m_ids.at(i), i);
    const bool isSelected = selectedTableIds.contains(m_ids.value(index));
    QList<int> selected;
    // Ids that are not on this canvas are skipped, and repeated ones are taken once.
    for (const QString &id : selectedTableIds) {
        const auto found = indexOf.constFind(id);
        if (found != indexOf.cend() && !selected.contains(*found))
            selected.append(*found);
    }

    if (isSelected) {
        // The group follows the dragged box by the same offset and scale. If that box grows from
        // 100 to 120, a member 80 wide becomes 96 and snaps to 100.
        const QPointF offset = moved.topLeft() - old.topLeft();
        for (int j : std::as_const(selected)) {
            if (j == index)
                continue;
            const QRectF other = m_rects.at(j);
            proposed[j] = snapRectToGrid(QRectF(other.left() + offset.x(), other.top() + offset.y(),
                                                std::max(kGridSize, moved.width() / old.width() * other.width()),
                                                std::max(kGridSize, moved.height() / old.height() * other.height())));
        }
        double left = std::numeric_limits<double>::max();
        double top = std::numeric_limits<double>::max();
        double right = 0;
        for (int j : std::as_const(selected)) {
            left = std::min(left, proposed.at(j).left());
            top = std::min(top, proposed.at(j).top());
            right = std::max(right, proposed.at(j).right());
        }
        // One shift for the whole group keeps its spacing. On an 800-wide canvas a group reaching
        // 820 moves by 780 - 820 = -40; if it also sticks out on the left, the left correction
        // wins.
        double sx = left < kGridSize ? kGridSize - left : 0;
        const double sy = top < kGridSize ? kGridSize - top : 0;
        const double ox = right > canvasWidth - kGridSize ? (canvasWidth - kGridSize) - right : 0;
        if (sx != 0 || sy != 0 || ox != 0) {
            if (sx == 0)
                sx = ox;
            for (int j : std::as_const(selected))
                proposed[j].translate(sx, sy);
        }
    }

    // Up to 10 pixels may be shared both ways.
    constexpr double inset = 5;
    bool collides = false;
    if (selectedTableIds.isEmpty()) {
        for (int j = 0; j < proposed.size() && !collides; ++j)
            collides = j != index && overlaps(proposed.at(index), proposed.at(j), inset);
    } else {
        // Each selected table is tested against the unselected ones and then against later
        // members, so a pair inside the group is tested once.
        for (int a = 0; a < selected.size() && !collides; ++a) {
            const int s = selected.at(a);
            for (int j = 0; j < proposed.size() && !collides; ++j)
                collides = !selected.contains(j) && overlaps(proposed.at(s), proposed.at(j), inset);
            for (int b = a + 1; b < selected.size() && !collides; ++b)
                collides = overlaps(proposed.at(s), proposed.at(selected.at(b)), inset);
        }
    }
    if (collides)
        return false;

    // Reached only without a collision, so a refused step leaves rectangles and pending moves as
    // they were.
    m_rects[index] = proposed.at(index);
    m_movedIndices.insert(index);
    if (isSelected) {
        for (int j : std::as_const(selected)) {
            m_rects[j] = proposed.at(j);
            m_movedIndices.insert(j);
        }
    }
    return true;
}

QHash<QString, QRectF> TableLayoutState::takeMovedRects()
{
    QHash<QString, QRectF> moved;
    // Clearing afterwards means that a second call without a new step returns an empty hash.
    for (int index : std::as_const(m_movedIndices))
        if (index >= 0 && index < m_rects.size() && index < m_ids.size())
            moved.insert(m_ids.at(index), m_rects.at(index));
    m_movedIndices.clear();
    return moved;
}

}   // namespace managetable
