#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLayout;
class QToolButton;
class QVBoxLayout;
class ProgressSpinner;

// Takes every item out of the layout; its widgets go at the next turn.
void clearCartLayout(QLayout *layout);

// The row of a cart line or deal: name, a centre element (the quantity
// counter) and the amount, in columns 4 : 4 : 3 like the panel's header.
class CartItemRow : public QWidget {
    Q_OBJECT

public:
    CartItemRow(const QString &name, QWidget *centre, const QString &amount, QWidget *parent = nullptr);
    void setAmount(const QString &amount);
    QString amountText() const;

private:
    QLabel *m_amount;
};

// One detail under a row: label, bold value, an optional price (struck
// through when it is "Free") and an optional remove icon.
class CartDetailRow : public QWidget {
    Q_OBJECT

public:
    CartDetailRow(const QString &label, const QString &value, std::optional<QString> price = std::nullopt,
                  std::function<void()> onRemove = {}, QWidget *parent = nullptr);
    QString text() const;
    // The price label; nullptr without a price.
    QLabel *priceLabel() const { return m_price; }
    QToolButton *removeButton() const { return m_remove; }

private:
    QString m_text;
    QLabel *m_price = nullptr;
    QToolButton *m_remove = nullptr;
};

// The light grey box holding a row's details; hidden when it has none.
class CartDetailsBox : public QFrame {
    Q_OBJECT

public:
    explicit CartDetailsBox(const QList<CartDetailRow *> &rows, QWidget *parent = nullptr);
    QList<CartDetailRow *> rows() const { return m_rows; }

private:
    QList<CartDetailRow *> m_rows;
};

// A white box with a coloured border and a tag over its top-left corner.
class CartGroupContainer : public QFrame {
    Q_OBJECT

public:
    CartGroupContainer(const QColor &border, const QColor &labelColor, const QString &label,
                       const QList<QWidget *> &children, QWidget *parent = nullptr);
    QString label() const { return m_label; }
    // The column below the tag, for children added later.
    QVBoxLayout *childColumn() const { return m_column; }

private:
    QString m_label;
    QVBoxLayout *m_column;
};

// The raised button of the cart; while busy it shows a small spinner in
// place of its label and ignores taps.
class CartCustomButton : public QPushButton {
    Q_OBJECT

public:
    CartCustomButton(const QString &label, std::function<void()> onTap, const QColor &background, int radius = 6,
                     int padding = 12, QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    QString m_label;
    std::function<void()> m_onTap;
    ProgressSpinner *m_spinner;
    bool m_busy = false;
};

// Minus, the quantity box and plus. The box follows the reader on refresh().
// A tap on the box runs setQuantity with the shown number, for the creator
// to ask for a new one; without setQuantity the box does nothing.
class CartQuantityCounter : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<int()> quantity;
        std::function<void()> increment;
        std::function<void()> decrement;
        std::function<void(int)> setQuantity;
    };
    explicit CartQuantityCounter(Actions actions, QWidget *parent = nullptr);
    void refresh();
    int shownQuantity() const;
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QPushButton *quantityBox() const { return m_box; }

private:
    Actions m_actions;
    QToolButton *m_minus;
    QToolButton *m_plus;
    QPushButton *m_box;
};
