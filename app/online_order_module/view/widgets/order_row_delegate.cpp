/*
 * Sizes the rows of a list whose cards are widgets set on the rows: a built card is measured at
 * the width it gets, any other row gets a fixed guess, and nothing is painted here.
 */
#include "online_order_module/view/widgets/order_row_delegate.h"

#include <QListView>

namespace onlineorder {

OrderRowDelegate::OrderRowDelegate(QListView *view) : QStyledItemDelegate(view), m_view(view) {}

QSize OrderRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The spacing is taken off on both sides; the width stays at least 1.
    const int width = std::max(1, m_view->viewport()->width() - 2 * m_view->spacing());
    if (const QWidget *built = m_view->indexWidget(index)) {
        const int height = built->hasHeightForWidth() ? built->heightForWidth(width) : built->sizeHint().height();
        // Never less than the card's own minimum height.
        return {width, std::max(height, built->minimumSizeHint().height())};
    }
    const bool loadingRow = index.data(Qt::UserRole).toBool();
    return {width, loadingRow ? kLoadingRowHeight : kEstimatedCardHeight};
}

void OrderRowDelegate::paint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const {}

}   // namespace onlineorder
