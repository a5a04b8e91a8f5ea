/*
 * Draws the looks of the category tree: the delegate supplies each parent row's arrow as if it
 * were the item's icon, and the widget paints the connecting lines in the indentation. Both work
 * from the model index alone and keep no state between rows, so each row is painted independently
 * and the line pieces must meet at the row edges.
 */
#include "print_module/view/widgets/category_tree_widget.h"

#include "shared/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

constexpr int kArrow = 12;

QPixmap arrowPixmap(bool open, qreal dpr)
{
    // Sized in device pixels, 24 by 24 at a ratio of 2, while the ratio set next keeps the drawing
    // coordinates at 12 by 12.
    QPixmap pixmap(QSize(kArrow, kArrow) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Open gives a triangle through (2,4), (10,4) and (6,9), pointing down; closed gives (4,2),
    // (9,6) and (4,10), pointing right.
    if (open) {
        path.moveTo(2, 4);
        path.lineTo(kArrow - 2, 4);
        path.lineTo(kArrow / 2.0, kArrow - 3);
    } else {
        path.moveTo(4, 2);
        path.lineTo(kArrow - 3, kArrow / 2.0);
        path.lineTo(4, kArrow - 2);
    }
    path.closeSubpath();
    p.fillPath(path, theme::color(theme::kTextPrimary));
    return pixmap;
}

// Puts the open/closed arrow where an item's icon goes: after the check box,
// before the name.
class ArrowDelegate final : public QStyledItemDelegate {
public:
    explicit ArrowDelegate(QTreeView *view) : QStyledItemDelegate(view), m_view(view) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!index.model()->hasChildren(index))
            return;
        const qreal dpr = m_view->devicePixelRatioF();
        // The items have no icon of their own, so the base class leaves this flag off and the
        // arrow would not be drawn without it.
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = QIcon(arrowPixmap(m_view->isExpanded(index), dpr));
        option->decorationSize = QSize(kArrow, kArrow);
    }

private:
    QTreeView *m_view;
};

bool hasNextSibling(const QModelIndex &index)
{
    return index.sibling(index.row() + 1, 0).isValid();
}

}   // namespace

CategoryTreeWidget::CategoryTreeWidget(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setIndentation(kIndent);
    setRootIsDecorated(true);
    setItemDelegate(new ArrowDelegate(this));
}

// Does not call the base class, which would paint the style's own open marker and lines. Each row
// draws one column per level, from the top level down to itself.
void CategoryTreeWidget::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QList<QModelIndex> chain;   // the item, then its parents up to the top level
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        chain.append(i);
    const int levels = int(chain.size());
    painter->save();
    QPen pen(theme::color(theme::kGrey500));
    pen.setWidth(1);
    painter->setPen(pen);
    const int midY = rect.center().y();
    for (int level = 0; level < levels; ++level) {
        // Column `level` counts from the top level; chain runs the other way.
        const QModelIndex &node = chain.at(levels - 1 - level);
        // Counts back from the right edge. For a second-level row with rect.right() at 47, the
        // columns start at 0 and 24, and their lines run at x 12 and 36.
        const int left = rect.right() + 1 - (levels - level) * kIndent;
        const int x = left + kIndent / 2;
        // The row's own column: the line goes on to the bottom only if a sibling follows,
        // otherwise it stops at the middle and forms a corner. The arm ends just short of the
        // content.
        if (level == levels - 1) {
            painter->drawLine(x, rect.top(), x, hasNextSibling(node) ? rect.bottom() : midY);
            painter->drawLine(x, midY, left + kIndent - 2, midY);
        } else if (hasNextSibling(node)) {
            // An ancestor's line passes through this row only while that ancestor has a sibling
            // further down to reach.
            painter->drawLine(x, rect.top(), x, rect.bottom());
        }
    }
    painter->restore();
}
