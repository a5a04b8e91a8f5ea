#pragma once

#include "shared/table/painted_delegate.h"

#include <functional>

// Used by the credit lists' .cpp files only.
namespace credit {

// The delegate of a credit list: on a phone each row is a card, padded
// `kCardPadding` inside; else each cell is white with its edge line. The
// list's own delegate paints what stands inside.
class CreditRowDelegate : public paintedrows::PaintedDelegate {
public:
    static constexpr int kCardPadding = 14;

    // `narrow` tells whether the list shows cards; `lastColumn` has no
    // edge line.
    CreditRowDelegate(std::function<bool()> narrow, int lastColumn, Pressed pressed, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const final;

protected:
    bool isNarrow() const { return m_narrow(); }
    // The card of the row in `cell`; `inner` is the card less its padding.
    virtual void paintCard(QPainter *painter, const QRect &cell, const QRect &inner,
                           const QModelIndex &index) const = 0;
    // One wide cell; `text` is the cell less its side margins.
    virtual void paintCell(QPainter *painter, const QRect &cell, const QRect &text, const QModelIndex &index) const = 0;

private:
    std::function<bool()> m_narrow;
    int m_lastColumn;
};

}   // namespace credit
