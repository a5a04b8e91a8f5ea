#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class CartProvider;
class QHBoxLayout;

namespace ordering {
class DineInSelection;
}

// The chips that choose which bucket of a seat-wise dine-in table gets the
// next items: the whole table, an add chip and one chip per seat. Shown
// only for the dine-in table that is the order store's selected table.
class SeatStrip : public QWidget {
    Q_OBJECT

public:
    SeatStrip(CartProvider &cart, ordering::DineInSelection &dineIn, QWidget *parent = nullptr);

    // Whether the strip takes any room.
    bool isShown() const { return m_shown; }
    // One text per chip: its label, and " (n)" when it counts items, and
    // " ×" when it can be removed.
    QStringList chipTexts() const { return m_texts; }

    void select(std::optional<int> seat);
    void removeSeat(int seat);

private:
    void rebuild();

    CartProvider &m_cart;
    ordering::DineInSelection &m_dineIn;
    QHBoxLayout *m_row;
    bool m_shown = false;
    QStringList m_texts;
};
