#pragma once

#include <QWidget>

class CartContent;
class CartProvider;
struct CartScrollPosition;

// The cart panel; on a narrow window a page of its own with a top bar (back,
// scan, clear cart). The frame follows the window width.
class CartScreen : public QWidget {
    Q_OBJECT

public:
    // With the registry's cart.
    explicit CartScreen(QWidget *parent = nullptr);
    // `scroll` belongs to the creator, which keeps it across openings.
    CartScreen(CartProvider &cart, CartScrollPosition *scroll, QWidget *parent = nullptr);

    bool isNarrow() const { return m_narrow; }
    CartContent *content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild(bool narrow);
    void close();

    CartProvider &m_cart;
    CartScrollPosition *m_scroll;
    bool m_narrow = false;
    bool m_built = false;
    QWidget *m_frame = nullptr;
    CartContent *m_content = nullptr;
};
