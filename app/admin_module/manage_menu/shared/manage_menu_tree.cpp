/*
 * Replaces the tree view's branch drawing with plain connector lines. For each row drawBranches
 * walks up to the top level, then handles one column per level: the row's own column gets the
 * elbow, the outer ones carry the lines of ancestors that have more siblings below.
 */
#include "admin_module/manage_menu/shared/manage_menu_tree.h"

#include <QPainter>

namespace managemenu {

BranchLineTree::BranchLineTree(const QColor &lineColor, QWidget *parent) : QTreeWidget(parent), m_lineColor(lineColor)
{
    setObjectName(QStringLiteral("categoryTree"));
    setHeaderHidden(true);
    setIndentation(kIndent);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
}

void BranchLineTree::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    QList<QModelIndex> chain;   // the row, then its parents up to the top level
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        chain.append(i);
    const int depth = int(chain.size()) - 1;
    if (depth <= 0)
        return;
    painter->save();
    QPen pen(m_lineColor);
    pen.setWidthF(1.5);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    const int midY = rect.center().y();
    for (int column = 0; column < depth; ++column) {
        // Column `column` carries the lines of the rows at depth column + 1.
        const QModelIndex &node = chain.at(depth - 1 - column);
        // Columns are measured back from the right edge of `rect`. For depth 2 with that edge at
        // 48, they start at 0 and 24 and their lines stand at 12 and 36.
        const int left = rect.right() + 1 - (depth - column) * kIndent;
        const int x = left + kIndent / 2;
        const bool more = node.sibling(node.row() + 1, 0).isValid();
        // For a last sibling the line stops at the middle of the row; otherwise it runs on to meet
        // the next one.
        if (column == depth - 1) {
            painter->drawLine(x, rect.top(), x, more ? rect.bottom() : midY);
            painter->drawLine(x, midY, left + kIndent - 2, midY);
        } else if (more) {
            // Keeps an ancestor's line unbroken past the rows of its subtree.
            painter->drawLine(x, rect.top(), x, rect.bottom());
        }
    }
    painter->restore();
}

}   // namespace managemenu
