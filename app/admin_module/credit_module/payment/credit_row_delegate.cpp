/*
 * Paints the frame of a credit list's rows and leaves the content to the subclass. Each paint asks
 * again whether the list is narrow, then takes either the card path or the cell path.
 */
#include "admin_module/credit_module/payment/credit_row_delegate.h"

#include "admin_module/credit_module/payment/credit_row_painting.h"
#include "shared/table/painted_rows.h"

#include <QPainter>

namespace credit {

CreditRowDelegate::CreditRowDelegate(std::function<bool()> narrow, int lastColumn, Pressed pressed, QObject *parent)
    : PaintedDelegate(std::move(pressed), parent), m_narrow(std::move(narrow)), m_lastColumn(lastColumn)
{
}

void CreditRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Keeps pens, fonts and clips set by the subclass from reaching the next cell.
    painter->save();
    if (isNarrow()) {
        const QRect card = paintedrows::cardRect(option.rect);
        paintedrows::paintCard(painter, card);
        paintCard(painter, option.rect, card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding), index);
    } else {
        painter->fillRect(option.rect, Qt::white);
        paintCell(painter, option.rect, option.rect.adjusted(12, 0, -12, 0), index);
        // Drawn after the content, so the edge line stays on top.
        rows::paintCellEdges(painter, option.rect, index.column() == m_lastColumn);
    }
    painter->restore();
}

}   // namespace credit
