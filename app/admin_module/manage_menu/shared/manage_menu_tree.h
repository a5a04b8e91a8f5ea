#pragma once

#include <QColor>
#include <QTreeWidget>

namespace managemenu {

// A category tree without the view's own open markers: each level indented
// by kIndent and joined to its parent by square-jointed lines 1.5 wide in
// `lineColor`. Rows are not selectable and the tree takes no focus.
class BranchLineTree : public QTreeWidget {
public:
    static constexpr int kIndent = 24;

    BranchLineTree(const QColor &lineColor, QWidget *parent);

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    QColor m_lineColor;
};

}   // namespace managemenu
