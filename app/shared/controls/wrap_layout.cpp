/*
 * Places items in rows and starts a new row when the next item does not fit. arrange() either sets
 * the geometries or only returns the height, so heightForWidth() and setGeometry() break rows
 * alike. The layout owns its items and deletes them at its end.
 */
#include "shared/controls/wrap_layout.h"

#include <QGuiApplication>
#include <QStyle>
#include <QWidget>

WrapLayout::WrapLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent)
    : QLayout(parent), m_horizontal(horizontalSpacing), m_vertical(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *WrapLayout::takeAt(int index)
{
    // The null for an index out of range is what ends the destructor's loop.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize WrapLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    return size;
}

void WrapLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapLayout::arrange(const QRect &rect, bool apply) const
{
    const Qt::LayoutDirection direction =
        parentWidget() ? parentWidget()->layoutDirection() : QGuiApplication::layoutDirection();
    int x = rect.x();
    int y = rect.y();
    int rowHeight = 0;
    bool rowEmpty = true;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // In a width of 100 with items 40 wide and gaps of 10, the second ends at 90 and the third
        // would end at 140, so it wraps. An item wider than the whole row is still placed, alone
        // on its row.
        if (!rowEmpty && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += rowHeight + m_vertical;
            rowHeight = 0;
            rowEmpty = true;
        }
        // Rows fill from the right in a right-to-left language.
        if (apply)
            item->setGeometry(QStyle::visualRect(direction, rect, QRect(QPoint(x, y), hint)));
        x += hint.width() + m_horizontal;
        rowHeight = std::max(rowHeight, hint.height());
        rowEmpty = false;
    }
    return y + rowHeight - rect.y();
}
