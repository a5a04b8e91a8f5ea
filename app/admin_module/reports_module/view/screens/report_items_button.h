#pragma once

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QString>

class ProgressSpinner;

namespace reports {

class OrderItemDetail;

// The details cell of an order row: a small accent button ("items" unless
// another label key is given) that loads the order's items and then, while
// its screen is still shown, opens the order item dialog over it. While
// that order's items load it shows a white spinner instead of its label;
// each row follows its own order id.
class ReportItemsButton : public QPushButton {
    Q_OBJECT

public:
    ReportItemsButton(OrderItemDetail &items, QString orderId, QWidget *parent = nullptr,
                      QString labelKey = QStringLiteral("items"));

    const QString &orderId() const { return m_orderId; }
    // The row now stands for `orderId`; the spinner follows its loads.
    void refresh(const QString &orderId);
    bool isSpinning() const;

    // What a tap does.
    QCoro::Task<> open();

private:
    OrderItemDetail &m_items;
    QString m_orderId;
    QString m_labelKey;
    ProgressSpinner *m_spinner;
};

}   // namespace reports
