#pragma once

#include <QTreeWidget>

// The menu tree of the category dialog: each level indented by 24 pixels
// and joined to its parent by lines; a category with children shows an
// arrow after its check box (down when open) and no other open marker.
class CategoryTreeWidget : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr int kIndent = 24;

    explicit CategoryTreeWidget(QWidget *parent = nullptr);

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
};
