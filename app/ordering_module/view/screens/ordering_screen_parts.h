#pragma once

#include <QDialog>
#include <QFrame>
#include <QList>

#include <functional>

class CartProvider;
class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;
class QSequentialAnimationGroup;

// The phone's three tabs: "Menu", "Orders", "Tables". A tab whose page is
// not offered is hidden.
class MenuTabBar : public QFrame {
    Q_OBJECT

public:
    MenuTabBar(int selected, const QList<bool> &offered, std::function<void(int)> onSelect, QWidget *parent = nullptr);
    void setSelected(int index);
    int selected() const { return m_selected; }
    QPushButton *tab(int index) const { return m_tabs.value(index); }

private:
    QList<QPushButton *> m_tabs;
    int m_selected = 0;
};

// The phone's bottom bar: the items' and deals' subtotal and the pill that
// opens the cart, over a pulsing red glow.
class ViewCartButton : public QFrame {
    Q_OBJECT

public:
    ViewCartButton(CartProvider &cart, std::function<void()> onOpen, QWidget *parent = nullptr);
    QString totalText() const;
    QPushButton *pill() const { return m_pill; }

private:
    void refresh();
    CartProvider &m_cart;
    QLabel *m_total;
    QPushButton *m_pill;
    QGraphicsOpacityEffect *m_glow;
    QSequentialAnimationGroup *m_pulse;
    double m_shownAmount = -1;
};

// The menu-sync prompt; only its button closes it, and then opens the sync.
class UpdateMenuDialog : public QDialog {
    Q_OBJECT

public:
    UpdateMenuDialog(std::function<void()> openSync, QWidget *parent = nullptr);
    void reject() override {}
    QPushButton *syncButton() const { return m_sync; }

private:
    QPushButton *m_sync;
};
