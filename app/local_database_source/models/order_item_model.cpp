/*
 * Turns order lines and their customisation entries into maps and back, builds changed copies of a
 * line, and folds equal lines into one. The map conversions pass through the recordfields
 * templates, so the keys are not spelled out here. Merging works on top of the copy step: a text
 * key decides which lines belong together, the copy carries the summed numbers, and the weight,
 * which is text, is added separately. The two formatting methods only read the line and return
 * display texts.
 */
#include "local_database_source/models/order_item_model.h"

#include "local_database_source/models/order_fields.h"

#include <vector>

namespace orders {

Json OrderCustomizationIdModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

OrderCustomizationIdModel OrderCustomizationIdModel::fromMap(const Json &map)
{
    return recordfields::fromForm<OrderCustomizationIdModel, recordfields::MapForm>(map);
}

Json OrderCustomDescModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

OrderCustomDescModel OrderCustomDescModel::fromMap(const Json &map)
{
    return recordfields::fromForm<OrderCustomDescModel, recordfields::MapForm>(map);
}

// An empty optional keeps the line's own value, while 0 is a real value: passing 0 for the cancel
// quantity resets it, passing nullopt leaves it alone.
OrderItemModel OrderItemModel::copyWith(std::optional<qint64> newQuantity, std::optional<qint64> newOrderItemQty,
                                        std::optional<double> newSubTotal, std::optional<double> newItemCartSubTotal,
                                        std::optional<qint64> newCancelQuantity) const
{
    OrderItemModel copy = *this;
    copy.quantity = newQuantity.value_or(quantity);
    copy.orderItemQty = newOrderItemQty.value_or(orderItemQty);
    copy.subTotal = newSubTotal.value_or(subTotal);
    copy.itemCartSubTotal = newItemCartSubTotal.value_or(itemCartSubTotal);
    copy.cancelQuantity = newCancelQuantity.value_or(cancelQuantity);
    // The print-time lines belong to the original only. Equality compares them too, so a copy of a
    // line that has some is not equal to it even with no arguments.
    copy.onlineCombineLines.clear();
    return copy;
}

namespace {

// Two lines merge exactly when these five parts give the same text; a difference in another field,
// such as the notes, does not keep them apart. Name "Tea", price 2.5, size "L" and no extras give
// "Tea_2.5_L__".
QString mergeKey(const OrderItemModel &line)
{
    // 17 significant digits give one text per distinct double.
    return line.orderItemName + QLatin1Char('_') + QString::number(line.orderItemPrice, 'g', 17) + QLatin1Char('_')
           + line.orderSize + QLatin1Char('_') + line.customizationDetails + QLatin1Char('_') + line.preferenceNames;
}

// The sum of two weight texts; the first one when either is no number.
QString addWeights(const QString &first, const QString &second)
{
    bool okFirst = false;
    bool okSecond = false;
    const double a = first.trimmed().toDouble(&okFirst);
    const double b = second.trimmed().toDouble(&okSecond);
    if (!okFirst || !okSecond)
        return first;
    // Fifteen digits hide binary rounding noise: "0.1" and "0.2" give "0.3", not
    // "0.30000000000000004".
    return QString::number(a + b, 'g', 15);
}

}   // namespace

QList<OrderItemModel> OrderItemModel::aggregate(const QList<OrderItemModel> &lines, bool keepSeparate)
{
    if (keepSeparate)
        return lines;
    QList<OrderItemModel> result;
    // Runs parallel to result: keys[i] is the key of result[i], so both must grow together.
    std::vector<QString> keys;
    for (const OrderItemModel &line : lines) {
        const QString key = mergeKey(line);
        qsizetype at = -1;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == key) {
                at = qsizetype(i);
                break;
            }
        }
        if (at < 0) {
            keys.push_back(key);
            result.append(line);
            continue;
        }
        // Refers into result, so the sum is built aside and written back once its weight is in.
        // Fields not summed, the cancel quantity among them, stay those of the first line.
        // Quantities 2 and 3 with subtotals 5.00 and 7.50 become 5 and 12.50.
        const OrderItemModel &merged = result[at];
        OrderItemModel sum =
            merged.copyWith(merged.quantity + line.quantity, merged.orderItemQty + line.orderItemQty,
                            merged.subTotal + line.subTotal, merged.itemCartSubTotal + line.itemCartSubTotal);
        sum.weight = addWeights(merged.weight, line.weight);
        result[at] = sum;
    }
    return result;
}

QStringList OrderItemModel::formattedPreferences() const
{
    QStringList out;
    // Splitting an empty text still yields one empty piece, which would come out as a lone ": ".
    if (preferenceNames.isEmpty())
        return out;
    for (const QString &piece : preferenceNames.split(QLatin1Char(','))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        const QString group = parts.value(0).trimmed();
        // A piece without a colon keeps an empty option, and text after a second colon is dropped:
        // "Size:Large, Milk" gives "Size: Large" and "Milk: ".
        const QString option = parts.size() > 1 ? parts.at(1).trimmed() : QString();
        out.append(group + QLatin1String(": ") + option);
    }
    return out;
}

QStringList OrderItemModel::formattedCustomizations() const
{
    QStringList out;
    for (const OrderCustomDescModel &desc : customDesc)
        out.append(desc.itemCustCategory + QLatin1String(": ") + desc.itemCustValues);
    return out;
}

Json OrderItemModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

OrderItemModel OrderItemModel::fromMap(const Json &map)
{
    return recordfields::fromForm<OrderItemModel, recordfields::MapForm>(map);
}

}   // namespace orders
