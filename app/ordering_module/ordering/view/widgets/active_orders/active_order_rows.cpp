/*
 * Turns the store's ticket entries into rows for the table model, with a text key per ticket and
 * five columns read from the entry. The key says which ticket a row stands for, while row equality
 * also compares the content, so a changed ticket can be told from a new one.
 */
#include "ordering_module/ordering/view/widgets/active_orders/active_order_rows.h"

#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"

namespace ordering {

QString activeTicketKey(const ActiveOrderProvider::KotEntry &entry)
{
    // Ticket 7 of order A1 gives A1/7. KotBoardView::cardKey and the live set in
    // ActiveOrderScreen::layOut spell the key the same way, so a change here must be made there
    // too.
    return entry.second.orderId + QLatin1Char('/') + entry.first.kotId;
}

ActiveTicketRow ActiveTicketRow::of(const ActiveOrderProvider::KotEntry &entry)
{
    // Copies the entry once; copies of the row share it.
    return {activeTicketKey(entry), std::make_shared<const ActiveOrderProvider::KotEntry>(entry)};
}

QList<ActiveTicketRow> activeTicketRows(const QList<ActiveOrderProvider::KotEntry> &entries)
{
    QList<ActiveTicketRow> rows;
    rows.reserve(entries.size());
    for (const ActiveOrderProvider::KotEntry &entry : entries)
        rows.append(ActiveTicketRow::of(entry));
    return rows;
}

ActiveOrderTableModel *newActiveOrderTableModel(QObject *parent)
{
    using Row = ActiveTicketRow;
    QList<ActiveOrderTableModel::Column> columns{
        {QStringLiteral("order_detail_order_id"), [](const Row &r) { return (*r).second.orderId; }},
        {QStringLiteral("order_detail_kot_no"), [](const Row &r) { return (*r).first.kotId; }},
        {QStringLiteral("order_detail_order_type"),
         [](const Row &r) { return (*r).second.orderDetails.deliveryMethod; }},
        {QStringLiteral("order_detail_customer"), [](const Row &r) { return (*r).second.customerDetails.userName; }},
        {QStringLiteral("order_detail_date"), [](const Row &r) { return kotTimeText((*r).first.kotDateTime); }},
    };
    return new ActiveOrderTableModel(
        std::move(columns), [](const Row &r) { return r.key; }, parent);
}

}   // namespace ordering
