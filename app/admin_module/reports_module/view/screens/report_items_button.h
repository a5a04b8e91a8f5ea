#pragma once

#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace reports {

class OrderItemDetail;

// The details cell of an order row: a small accent button ("items" unless
// another label key is given), painted by its table, that loads the order's
// items and then, while its table is still shown, opens the order item
// dialog over it. While that order's items load it shows a white spinner
// instead of its label; each row follows its own order id.
class ReportItemsButton : public QObject {
    Q_OBJECT

public:
    ReportItemsButton(OrderItemDetail &items, ReportDataTable *table, QString labelKey);

    QString label() const;
    bool isSpinning(const QString &orderId) const;
    // What a tap on the row of `orderId` does.
    QCoro::Task<> open(QString orderId);

private:
    OrderItemDetail &m_items;
    ReportDataTable *m_table;
    QString m_labelKey;
};

// The items button of every row of `table` in `column`, for rows that carry
// an order id.
template<typename Row>
void addItemsButton(ReportTable<Row> *table, int column, OrderItemDetail &items,
                    QString labelKey = QStringLiteral("items"))
{
    auto *button = new ReportItemsButton(items, table, std::move(labelKey));
    typename ReportTable<Row>::CellButton cell;
    cell.label = [button](const Row &) { return button->label(); };
    cell.busy = [button](const Row &row) { return button->isSpinning(row.orderId); };
    cell.pressed = [button](const Row &row) { button->open(row.orderId); };
    table->setCellButton(column, std::move(cell));
}

}   // namespace reports
