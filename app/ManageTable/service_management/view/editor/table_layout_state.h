#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace managetable {

// One table as the canvas places it: its id and its stored rectangle, each
// part of which may be missing.
struct CanvasTable {
    QString id;
    std::optional<double> positionX;
    std::optional<double> positionY;
    std::optional<double> width;
    std::optional<double> height;
};

// The geometry behind the editor canvas, without widgets: the placement of
// a service's tables on a 20-pixel grid, the drag and resize steps of one
// table or of the selected group, and the moves waiting to be committed.
class TableLayoutState {
public:
    static constexpr double kGridSize = 20;

    // Halves go away from zero: 10 gives 20, -10 gives -20.
    static double snapToGrid(double value);
    // Left and top snapped, and width and height on their own.
    static QRectF snapRectToGrid(const QRectF &rect);
    // Moved, never resized, to keep 20 pixels off the left, top and right.
    static QRectF ensureRectInBounds(const QRectF &rect, double maxWidth);
    // The side of a table without a stored size.
    static double calculateResponsiveSize(int columns, double maxWidth);
    // Strict overlap of two rectangles each shrunk by `inset` on every side.
    static bool overlaps(const QRectF &a, const QRectF &b, double inset);

    // Against the placed rectangles, each shrunk by 2 (4 pixels may be shared).
    bool checkForOverlap(const QRectF &rect) const;
    double getHighestBottomPosition() const;
    QRectF findNonOverlappingPosition(const QRectF &rect, double maxWidth) const;

    // Places the tables again when the floor, the tables or the width (by
    // more than 50) changed, dropping moves not committed; true when it did.
    bool ensureRects(const QString &floorId, const QList<CanvasTable> &tables, double maxWidth);
    void initRects(const QList<CanvasTable> &tables, double maxWidth);

    // One drag or resize step of the box at `index`; false when the step is
    // refused (a collision) and nothing changed. `selectedTableIds` is the
    // editor's whole selection, in selection order.
    bool applyTransformation(int index, const QRectF &result, const QStringList &selectedTableIds);

    // The moved tables' rectangles by id, emptied; empty when nothing moved.
    QHash<QString, QRectF> takeMovedRects();
    bool hasMoves() const { return !m_movedIndices.isEmpty(); }

    const QList<QRectF> &rects() const { return m_rects; }
    const QStringList &tableIds() const { return m_ids; }
    std::optional<double> lastWidth() const { return m_lastWidth; }

private:
    QList<QRectF> m_rects;
    QStringList m_ids;
    QSet<int> m_movedIndices;
    std::optional<double> m_lastWidth;
    std::optional<QString> m_lastKey;
};

}   // namespace managetable
