#include "online_order_module/model/online_order_models.h"

#include "core/utils/text_form.h"

#include <QRegularExpression>

#include <cmath>
#include <string>
#include <vector>

namespace onlineorder {

namespace {

const Json *valueAt(const Json &row, const char *key)
{
    const auto found = row.find(key);
    return found == row.end() ? nullptr : &*found;
}

QString text(const Json &row, const char *key)
{
    return rowText(valueAt(row, key));
}

int integer(const Json &row, const char *key)
{
    return rowInteger(valueAt(row, key));
}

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

}   // namespace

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

std::optional<QString> OrderDetailsModel::overBounds(const Json &row)
{
    qsizetype lines = 0;
    qsizetype longestText = 0;
    std::string longestAt;
    // Depth first over an explicit stack: a deep row cannot exhaust the call stack.
    std::vector<std::pair<const Json *, std::string>> pending{{&row, std::string()}};
    while (!pending.empty()) {
        auto [value, key] = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            // UTF-8 bytes are never fewer than the characters they encode.
            const std::string &text = value->get_ref<const std::string &>();
            if (qsizetype(text.size()) > kMaxTextChars) {
                const qsizetype chars = QString::fromStdString(text).size();
                if (chars > kMaxTextChars && chars > longestText) {
                    longestText = chars;
                    longestAt = key;
                }
            }
        } else if (value->is_array()) {
            lines += qsizetype(value->size());
            for (const Json &entry : *value)
                pending.emplace_back(&entry, key);
        } else if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it)
                pending.emplace_back(&it.value(), it.key());
        }
    }
    if (lines > kMaxLines)
        return QStringLiteral("%1 lines (over %2)").arg(lines).arg(kMaxLines);
    if (longestText > 0)
        return QStringLiteral("a text of %1 characters in \"%2\" (over %3)")
            .arg(longestText)
            .arg(QString::fromStdString(longestAt).left(40))
            .arg(kMaxTextChars);
    return std::nullopt;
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

}   // namespace onlineorder
