#include "online_order_module/model/online_order_models.h"

#include "core/utils/text_form.h"

#include <QRegularExpression>

#include <cmath>

namespace onlineorder {

namespace {

const Json *valueAt(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found == row.end() ? nullptr : &*found;
}

QString text(const Json &row, const char *key) { return rowText(valueAt(row, key)); }

int integer(const Json &row, const char *key) { return rowInteger(valueAt(row, key)); }

double real(const Json &row, const char *key)
{
    const auto found = row.find(key);
    if (found == row.end())
        return 0;
    if (found->is_number())
        return found->get<double>();
    if (found->is_string()) {
        bool ok = false;
        const double value = QString::fromStdString(found->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? value : 0;
    }
    return 0;
}

int countIn(const QString &text, const char *name)
{
    const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s*(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

int rowInteger(const Json *value)
{
    if (!value)
        return 0;
    if (value->is_number_integer())
        return textform::intOf(*value).value_or(0);
    if (value->is_number_float()) {
        const double number = value->get<double>();
        return std::isfinite(number) ? int(std::trunc(number)) : 0;
    }
    if (value->is_string()) {
        bool ok = false;
        const int number = QString::fromStdString(value->get<std::string>()).trimmed().toInt(&ok);
        return ok ? number : 0;
    }
    return 0;
}

QString rowText(const Json *value)
{
    if (!value || value->is_null())
        return QString();
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

OrderDetailsModel OrderDetailsModel::fromJson(const Json &row)
{
    OrderDetailsModel order;
    if (!row.is_object())
        return order;
    order.id = integer(row, "id");
    order.orderId = text(row, "orderId");
    order.shopId = integer(row, "shopId");
    order.userName = text(row, "userName");
    order.mobileNo = text(row, "mobileNo");
    order.address = text(row, "address");
    order.tableNo = text(row, "tableNo");
    order.paymentMethod = text(row, "payment_method");
    order.deliveryMethod = text(row, "delivery_method");
    order.totalAmount = real(row, "totalAmount");
    order.orderStatus = integer(row, "orderstatus");
    order.orderPaidStatus = integer(row, "order_paid_status");
    order.placedOrderTime = text(row, "placed_order_time");
    order.source = row;
    return order;
}

OrderCountModel OrderCountModel::fromString(const QString &text)
{
    OrderCountModel counts;
    if (text.isEmpty())
        return counts;
    counts.pendingOrdersCount = countIn(text, "PendingOrdersCount");
    counts.newOrdersCount = countIn(text, "NewOrdersCount");
    counts.deliveredOrdersCount = countIn(text, "DeliveredOrdersCount");
    counts.missedOrdersCount = countIn(text, "MissedOrdersCount");
    counts.tableRequestCount = countIn(text, "TableRequestCount");
    return counts;
}

QString OrderCountModel::toString() const
{
    return QStringLiteral("OrderCountModel(pendingOrdersCount: %1, newOrdersCount: %2, deliveredOrdersCount: %3, "
                          "missedOrdersCount: %4, tableRequestCount: %5)")
        .arg(pendingOrdersCount)
        .arg(newOrdersCount)
        .arg(deliveredOrdersCount)
        .arg(missedOrdersCount)
        .arg(tableRequestCount);
}

} // namespace onlineorder
