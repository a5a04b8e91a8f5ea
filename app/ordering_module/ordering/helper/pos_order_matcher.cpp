/*
 * Compares two JSON copies of an order and stops at the first difference: time, then method, then
 * total, then lines. Plain fields are compared as trimmed text, amounts as finite numbers. Item
 * and deal lists become sorted signatures that are compared as strings, and nothing is kept
 * between calls.
 */
#include "ordering_module/ordering/helper/pos_order_matcher.h"

#include "core/utils/text_form.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <optional>
#include <string_view>

namespace ordering {

namespace {

using jsonutil::Json;

QString trimmedText(const Json &value)
{
    return textform::textOr(value).trimmed();
}

std::optional<double> numberOf(const Json &value)
{
    bool ok = false;
    const double number = trimmedText(value).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

bool sameAmount(const Json &a, const Json &b)
{
    const std::optional<double> x = numberOf(a);
    const std::optional<double> y = numberOf(b);
    // An unreadable amount on either side fails the match; 12.50 and 12.504 agree, 12.50 and 12.52
    // do not.
    return x && y && std::abs(*x - *y) < 0.01;
}

// "id:qty" per line, sorted, so that line order and 2 against 2.0 do not count.
QString lineSignature(const Json &lines, std::string_view idKey, std::string_view qtyKey)
{
    // A value that is no list signs like an empty list, so absent deals equal [].
    if (!lines.is_array())
        return QString();
    QStringList entries;
    for (const Json &line : lines) {
        if (!line.is_object())
            continue;
        const Json &qty = textform::at(line, qtyKey);
        const std::optional<double> number = numberOf(qty);
        // Item 7 with 2.0 and with "2" both give "7:2"; a quantity that is no number keeps its
        // text.
        const QString qtyText =
            number ? QString::number(*number, 'g', QLocale::FloatingPointShortest) : trimmedText(qty);
        entries.append(trimmedText(textform::at(line, idKey)) + QLatin1Char(':') + qtyText);
    }
    entries.sort();
    return entries.join(QLatin1Char(','));
}

}   // namespace

bool PosOrderMatcher::isSameOrder(const Json &local, const Json &server)
{
    const QString time = trimmedText(textform::at(local, "delivery_datetime"));
    // Two orders without a time do not match, although their texts are equal.
    if (time.isEmpty() || time != trimmedText(textform::at(server, "delivery_datetime")))
        return false;
    if (trimmedText(textform::at(local, "delivery_method_id"))
        != trimmedText(textform::at(server, "delivery_method_id")))
        return false;
    if (!sameAmount(textform::at(local, "total_amount"), textform::at(server, "total_amount")))
        return false;
    return lineSignature(textform::at(local, "items"), "order_itemid", "order_item_qty")
               == lineSignature(textform::at(server, "items"), "order_itemid", "order_item_qty")
           && lineSignature(textform::at(local, "deals"), "order_dealid", "order_deal_qty")
                  == lineSignature(textform::at(server, "deals"), "order_dealid", "order_deal_qty");
}

}   // namespace ordering
