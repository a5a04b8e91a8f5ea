#pragma once

#include <QStyledItemDelegate>

class QListView;

namespace onlineorder {

// Gives each row of a desk list the height of the card built for it, or an
// estimate until it is built; the cards draw themselves.
class OrderRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kEstimatedCardHeight = 190;
    static constexpr int kLoadingRowHeight = 64;

    explicit OrderRowDelegate(QListView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row's card was built or changed its height.
    void rowMeasured(const QModelIndex &index) { emit sizeHintChanged(index); }

private:
    QListView *m_view;
};

}   // namespace onlineorder
