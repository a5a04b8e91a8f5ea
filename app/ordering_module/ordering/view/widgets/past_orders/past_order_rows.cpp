/*
 * Turns a past order record into the texts and the row colour that the wide table and the phone
 * card draw. The small functions in pastrows keep no state; the model's columns and the painting
 * delegates call the same ones, so a wording changed here changes in both layouts. The model
 * factory at the end pairs a translation key with a function that reads one cell's text from the
 * record, and gives the columns a shared answer for the roles that mark unsynced orders.
 */
#include "ordering_module/ordering/view/widgets/past_orders/past_order_rows.h"

#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "local_database_source/models/order_method.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QColor>

namespace ordering::pastrows {

QString orNotAvailable(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("N/A") : text;
}

QString orderMethodText(const orders::PastOrderObjectModel &object)
{
    // Dine in is recognised by the method's id, not by its text. A method text of "Dine In" at
    // table 5 gives "Dine In#5"; with other ids the table number is left out.
    if (object.deliveryMethodId == orders::orderMethodId(orders::OrderMethod::DineIn))
        return object.deliveryMethod + QLatin1Char('#') + object.tableNo;
    return object.deliveryMethod;
}

QString dateText(const orders::PastOrderModel &order)
{
    // The pattern holds the time of day alone, since the board lists one selected day and the
    // screen's day button names it.
    return AppUtils::formatDateTime(order.transDate, QStringLiteral("hh:mm a"));
}

QString totalText(const orders::PastOrderModel &order)
{
    // The status is compared with its exact spelling and case; other statuses leave the bare
    // amount.
    const QString total = CurrencyFormatter::toCurrency(order.orderObject.getBillNetTotal());
    // Money given back: the row says so where the money stands.
    if (order.orderStatus == QLatin1String("Refunded"))
        return total + QStringLiteral(" (") + l10n::tr("report_refunded") + QLatin1Char(')');
    return total;
}

QString paymentLabel(const orders::PastOrderModel &order)
{
    return orNotAvailable(order.orderObject.paymentMethod);
}

bool isCreditAccount(const QString &methodName)
{
    // Letter case is ignored, but the whole name has to match, so extra spaces or words make it a
    // different method.
    return methodName.toLower() == QLatin1String("credit account");
}

bool hasSplitPayments(const orders::PastOrderModel &order)
{
    return !order.orderObject.splitPaymentDetails.isEmpty();
}

QString splitPaymentsLabel(int count)
{
    return QStringLiteral("View(") + QString::number(count) + QLatin1Char(')');
}

QString keyOf(const orders::PastOrderModel &order)
{
    return order.posOrderId;
}

QList<int> columnShares()
{
    // One share per column in the model's order, 17 in sum, with the widest for the customer at
    // index 3. Adding, removing or moving a column means changing this list and kPaymentColumn,
    // which is now the last index, 7.
    return {2, 2, 2, 3, 2, 2, 2, 2};
}

}   // namespace ordering::pastrows

namespace ordering {

PastOrderTableModel *newPastOrderTableModel(QObject *parent)
{
    using Column = PastOrderTableModel::Column;
    using orders::PastOrderModel;
    using namespace pastrows;
    const auto cell = [](QString key, std::function<QString(const PastOrderModel &)> text) {
        Column column{std::move(key), std::move(text)};
        // Unsynced orders carry the legend's red under every cell.
        column.roleData = [](const PastOrderModel &order, int role) -> QVariant {
            if (role == NotSyncedRole)
                return !order.isSync;
            // The fill is only given for unsynced orders; otherwise the invalid QVariant below
            // tells the delegates to paint no background.
            if (role == Qt::BackgroundRole && !order.isSync) {
                QColor red(theme::kFailureRed);
                red.setAlphaF(0.3);
                return red;
            }
            return {};
        };
        return column;
    };
    QList<Column> columns{
        cell(QStringLiteral("order_detail_date"), [](const PastOrderModel &o) { return orNotAvailable(dateText(o)); }),
        cell(QStringLiteral("order_detail_order_id"),
             [](const PastOrderModel &o) { return orNotAvailable(o.posOrderId); }),
        cell(QStringLiteral("order_detail_captain"),
             [](const PastOrderModel &o) { return orNotAvailable(o.orderObject.captainName); }),
        cell(QStringLiteral("order_detail_customer"),
             [](const PastOrderModel &o) { return orNotAvailable(o.orderObject.userName); }),
        cell(QStringLiteral("order_detail_mobile"),
             [](const PastOrderModel &o) { return orNotAvailable(o.orderObject.userMobile); }),
        // An empty method name is "N/A" even for a table.
        cell(QStringLiteral("order_detail_order_type"),
             [](const PastOrderModel &o) {
                 return o.orderObject.deliveryMethod.isEmpty() ? QStringLiteral("N/A") : orderMethodText(o.orderObject);
             }),
        cell(QStringLiteral("order_detail_total_amount"), [](const PastOrderModel &o) { return totalText(o); }),
        cell(QStringLiteral("order_detail_payment_method"),
             [](const PastOrderModel &o) {
                 // The label counts the parts of the split, so three payments read "View(3)".
                 return hasSplitPayments(o) ? splitPaymentsLabel(int(o.orderObject.splitPaymentDetails.size()))
                                            : paymentLabel(o);
             }),
    };
    return new PastOrderTableModel(std::move(columns), keyOf, parent);
}

}   // namespace ordering
