#pragma once

#include "ordering_module/ordering/controller/order_parts.h"

#include "local_database_source/models/shop/reference_models.h"

#include <QWidget>

#include <functional>
#include <optional>

class BusyButton;
class CheckOutProvider;
namespace print {
class OrderPrinter;
}
class QLabel;
class QLineEdit;
namespace ordering {
}

// The tendered amount's text and whether the next key replaces it.
struct TenderedKeypad {
    QString text;
    bool replaceOnNextKey = true;

    // A key: a digit, "." or "back".
    TenderedKeypad press(const QString &key) const;
};

// The payment step: the amount due, the amount tendered typed on a keypad,
// the change and the button that settles with the chosen method.
class SettlePaymentWidget : public QWidget {
    Q_OBJECT

public:
    using Settle = std::function<void(std::optional<shop::OfflinePaymentMethodDataModel> method, double tendered)>;

    SettlePaymentWidget(CheckOutProvider &checkout, const ordering::OrderParts &orders, print::OrderPrinter *printer,
                        Settle settle, QWidget *parent = nullptr);

    QLineEdit *tenderedField() const { return m_tendered; }
    QLabel *changeLine() const { return m_change; }
    QLabel *insufficientLine() const { return m_insufficient; }
    BusyButton *settleButton() const { return m_settle; }
    double tenderedAmount() const { return m_tenderedAmount; }

    void pressKey(const QString &key);

protected:
    // The counter's keyboard types the amount as the keypad does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTenderedChanged();
    void refreshDue();
    void refreshChange();
    void refreshButton();

    CheckOutProvider &m_checkout;
    ordering::OrderParts m_orders;
    print::OrderPrinter *m_printer;
    Settle m_onSettle;
    TenderedKeypad m_keypad;
    double m_tenderedAmount = 0;
    QLabel *m_due = nullptr;
    QLineEdit *m_tendered = nullptr;
    QLabel *m_change = nullptr;
    QLabel *m_insufficient = nullptr;
    BusyButton *m_settle = nullptr;
};
