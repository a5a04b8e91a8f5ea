/*
 * Turns held orders into the display rows of the held board and sets up the table model that
 * serves them. holdOrderRows gives each row its list position and a key, HoldOrderTableRow::of
 * formats the fields, and the model gets that key as the mark of a row.
 */
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_rows.h"

#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "local_database_source/models/past_order_model.h"
#include "localization/app_localizations.h"

#include <QHash>

namespace ordering {

// Leaves `key` empty: telling twins apart needs the whole list, so holdOrderRows fills it in.
HoldOrderTableRow HoldOrderTableRow::of(const orders::HoldOrderModel &order, int index)
{
    HoldOrderTableRow row;
    row.index = index;
    row.time = AppUtils::formatDateTime(order.holdTime, QStringLiteral("hh:mm a"));
    row.customer = order.customerDetails.userName;
    row.mobile = order.customerDetails.userMobile.isEmpty() ? QStringLiteral("N/A") : order.customerDetails.userMobile;
    row.orderType = order.orderType;
    // The order is first turned into a past order, so the total comes from that model's net bill
    // calculation.
    row.total = CurrencyFormatter::toCurrency(orders::PastOrderObjectModel::fromHoldOrder(order).getBillNetTotal());
    return row;
}

QList<HoldOrderTableRow> holdOrderRows(const QList<orders::HoldOrderModel> &orders)
{
    // Held orders carry no id: the time held, who and what, and a counter
    // for the rare twins.
    QList<HoldOrderTableRow> rows;
    QHash<QString, int> seen;
    for (int i = 0; i < orders.size(); ++i) {
        const orders::HoldOrderModel &order = orders.at(i);
        HoldOrderTableRow row = HoldOrderTableRow::of(order, i);
        const QString base = QString::number(order.holdTime.toMSecsSinceEpoch()) + QLatin1Char('|')
                             + order.customerDetails.userName + QLatin1Char('|') + order.orderType;
        // The count starts at 0 and is raised after use: two orders with the same base get "#0"
        // and "#1". It goes by list order, so once the first twin is gone the second becomes "#0"
        // in the next list.
        row.key = base + QLatin1Char('#') + QString::number(seen[base]++);
        rows.append(row);
    }
    return rows;
}

QString holdOrdersEmptyText(OrderType filter)
{
    if (filter == OrderType::all)
        return l10n::tr("order_detail_no_hold_orders_found");
    return QStringLiteral("No Hold Orders found for \"%1\"").arg(orderTypeLabel(filter));
}

HoldOrderTableModel *newHoldOrderTableModel(QObject *parent)
{
    using Column = HoldOrderTableModel::Column;
    // The action column must stay at position 5, the value of kHoldActionColumn, because the table
    // puts its buttons there. Its text is empty so that nothing shows behind them.
    QList<Column> columns{
        {QStringLiteral("order_detail_date"), [](const HoldOrderTableRow &r) { return r.time; }},
        {QStringLiteral("order_detail_customer"), [](const HoldOrderTableRow &r) { return r.customer; }},
        {QStringLiteral("order_detail_mobile"), [](const HoldOrderTableRow &r) { return r.mobile; }},
        {QStringLiteral("order_detail_order_type"), [](const HoldOrderTableRow &r) { return r.orderType; }},
        {QStringLiteral("order_detail_total_amount"), [](const HoldOrderTableRow &r) { return r.total; }},
        {QStringLiteral("order_detail_action"), [](const HoldOrderTableRow &) { return QString(); }},
    };
    return new HoldOrderTableModel(
        std::move(columns), [](const HoldOrderTableRow &r) { return r.key; }, parent);
}

}   // namespace ordering
