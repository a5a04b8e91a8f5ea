#pragma once

#include <QDialog>

class QPushButton;
class QToolButton;

namespace reports {

class ReportDataTable;
class OrderItemDetail;

// The items of the order loaded last (OrderItemDetail::items):
// name and quantity, or the weight with its unit where the item was
// weighed. Read-only; its close icon, its close button or a tap outside
// closes it.
class ItemDetailDialog : public QDialog {
    Q_OBJECT

public:
    ItemDetailDialog(const OrderItemDetail &items, QWidget *parent = nullptr);

    // Over `context`'s window, deleted once closed. The items buttons call
    // this after fetchOrderItemDetail, if their screen is still shown.
    static ItemDetailDialog *open(QWidget *context, const OrderItemDetail &items);

    ReportDataTable *table() const { return m_table; }
    QToolButton *closeIcon() const { return m_closeIcon; }
    QPushButton *closeButton() const { return m_closeButton; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    const OrderItemDetail &m_items;
    ReportDataTable *m_table;
    QToolButton *m_closeIcon;
    QPushButton *m_closeButton;
};

}   // namespace reports
