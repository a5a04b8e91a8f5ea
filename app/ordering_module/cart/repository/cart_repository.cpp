/*
 * Builds the cart's lines and computes each change on a copied list. Both insert methods first
 * look for a line that matches the new unit and raise its quantity, and append a line from
 * createCartItem when none matches or the preference keeps equal items apart. Quantity changes go
 * through withQuantity, which derives the amounts and the weight anew, so these stay in step with
 * the count. No cart state is held here: the caller passes the list in and has to store the one it
 * gets back.
 */
#include "ordering_module/cart/repository/cart_repository.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"

namespace {

// Absent menu and preference values are written "null", on both sides of a
// comparison, so two adds of an item without size or weight still merge.
QString textOf(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

QString textOf(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

bool isValidIndex(const QList<CartItemModel> &lines, int index)
{
    return index >= 0 && index < lines.size();
}

}   // namespace

// The stored weight covers the whole line, so it is divided by the current quantity before it is
// multiplied by the new one. A line with a unit, weight "1.5" and quantity 3 goes to quantity 4 as
// 1.5 / 3 * 4 = 2, which formatWeight then turns into text. A line without a unit keeps its weight
// text as it is, and a quantity of 0 or below does too, which keeps the division away from zero.
QString CartRepository::scaledWeight(const CartItemModel &line, qint64 quantity)
{
    if (line.unit.isEmpty() || line.quantity <= 0)
        return line.weight;
    bool ok = false;
    double weight = line.weight.toDouble(&ok);
    // A text that is no number, such as the "null" written by textOf, counts as 0.
    if (!ok)
        weight = 0;
    return AppUtils::formatWeight(weight / double(line.quantity) * double(quantity));
}

// A line of several units carries their joint weight while a menu item carries that of one, so
// insertIntoCart needs this value to compare the two.
QString CartRepository::baseWeight(const CartItemModel &line)
{
    return scaledWeight(line, 1);
}

// Amounts are the unit price times the quantity, not the old amount plus a step: 2.50 at quantity
// 3 gives 7.50 whatever the line held before. The change set is filled by position, so its values
// must keep the order of the fields in CartItemModel::Changes; the last one leaves the note alone.
CartItemModel CartRepository::withQuantity(const CartItemModel &line, qint64 quantity)
{
    const double amount = line.orderItemPrice * double(quantity);
    return line.copyWith({quantity, quantity, scaledWeight(line, quantity), amount, amount, std::nullopt});
}

// Taxes set on the item itself win, and those of a size are read only when the item has none.
QList<orders::OrderItemTaxModel> CartRepository::mapTaxes(const menu::MenuItemModel &item, const QString &sizeId)
{
    QList<menu::MenuItemTaxModel> taxes = item.itemTaxList.value_or(QList<menu::MenuItemTaxModel>{});
    if (taxes.isEmpty() && item.sizeListWidget && !item.sizeListWidget->isEmpty()) {
        const QList<menu::MenuItemSizeModel> &sizes = *item.sizeListWidget;
        // An id that matches no size, including "null", leaves the first size chosen.
        const menu::MenuItemSizeModel *chosen = &sizes.first();
        for (const menu::MenuItemSizeModel &size : sizes) {
            if (size.sizeId && *size.sizeId == sizeId) {
                chosen = &size;
                break;
            }
        }
        taxes = chosen->itemTaxList.value_or(QList<menu::MenuItemTaxModel>{});
    }
    QList<orders::OrderItemTaxModel> lineTaxes;
    lineTaxes.reserve(taxes.size());
    for (const menu::MenuItemTaxModel &tax : taxes) {
        orders::OrderItemTaxModel t;
        t.taxName = tax.taxname.value_or(QString());
        t.taxPercentage = tax.taxpercentage.value_or(0);
        t.taxType = tax.taxType ? *tax.taxType : QStringLiteral("0");
        // Only name, rate and type come from the menu; the amount starts at 0.
        t.taxAmount = 0;
        lineTaxes.append(t);
    }
    return lineTaxes;
}

// Makes a line of exactly one unit, so the unit price and both subtotals start out equal to
// `price`. Missing numbers become 0 and missing names become empty, but category, shop and weight
// go through textOf and become "null".
CartItemModel CartRepository::createCartItem(const menu::MenuItemModel &item, const QString &sizeId,
                                             const QString &sizeName, double price, double sizePrice) const
{
    const QString shopId = textOf(AppPref::getShopId());
    CartItemModel line;
    line.orderItemCategory = textOf(item.itemCategoryId);
    line.itemCategoryId = item.itemCategoryId.value_or(0);
    line.orderItemPriceWeight = 0;
    line.itemShopId = shopId;
    line.orderItemPrice = price;
    line.orderItemCustPrice = 0;
    line.subTotal = price;
    line.itemCartSubTotal = price;
    line.unit = item.unit.value_or(QString());
    line.weight = textOf(item.weight);
    line.orderItemQty = 1;
    line.orderItemId = item.itemId.value_or(0);
    line.orderItemName = item.itemName.value_or(QString());
    line.orderSize = sizeName;
    line.orderSizePrice = sizePrice;
    line.itemNotes = item.note.value_or(QString());
    line.itemStatus = 1;
    line.quantity = 1;
    line.cancelQuantity = 0;
    line.orderItemSubtypeId = sizeId;
    line.shopId = shopId;
    line.itemTax = mapTaxes(item, sizeId);
    return line;
}

QList<CartItemModel> CartRepository::insertIntoCart(const menu::MenuItemModel &item,
                                                    const QList<CartItemModel> &lines) const
{
    QList<CartItemModel> out = lines;
    const QString sizeId = textOf(item.sizeId);
    // An item without an id or a price is never merged, as there is nothing to compare; it gets a
    // line of its own, with a missing price taken as 0.
    if (!AppPref::getIsSeperateQty() && item.itemId && item.price) {
        const QString weight = textOf(item.weight);
        for (qsizetype i = 0; i < out.size(); ++i) {
            const CartItemModel &line = out.at(i);
            // A line with extras, preferences or a note is not plain, so a plain unit must not
            // join it even at the same price and size.
            if (line.orderItemId == *item.itemId && line.orderItemSubtypeId == sizeId && baseWeight(line) == weight
                && line.orderItemPrice == *item.price && line.customizationDetails.isEmpty()
                && line.preferenceNames.isEmpty() && line.itemNotes.isEmpty()) {
                out[i] = withQuantity(line, line.quantity + 1);
                return out;
            }
        }
    }
    out.append(createCartItem(item, sizeId, QString(), item.price.value_or(0), 0));
    return out;
}

// The extras are compared through their two texts, not through the lists of ids and descriptions,
// and weight takes no part. On a match the line keeps the lists it already has.
QList<CartItemModel> CartRepository::insertIntoCartWithExtras(
    const menu::MenuItemModel &item, const QList<CartItemModel> &lines,
    const QList<orders::OrderCustomDescModel> &customDesc, const QList<orders::OrderCustomizationIdModel> &customIds,
    const QString &customizationDetails, double price, double sizePrice, const QString &sizeId, const QString &sizeName,
    const QString &preferenceNames) const
{
    QList<CartItemModel> out = lines;
    if (!AppPref::getIsSeperateQty() && item.itemId) {
        for (qsizetype i = 0; i < out.size(); ++i) {
            const CartItemModel &line = out.at(i);
            if (line.orderItemId == *item.itemId && line.orderItemSubtypeId == sizeId
                && line.customizationDetails == customizationDetails && line.preferenceNames == preferenceNames
                && line.orderItemPrice == price && line.itemNotes.isEmpty()) {
                out[i] = withQuantity(line, line.quantity + 1);
                return out;
            }
        }
    }
    CartItemModel line = createCartItem(item, sizeId, sizeName, price, sizePrice);
    line.customIds = customIds;
    line.customDesc = customDesc;
    line.customizationDetails = customizationDetails;
    line.preferenceNames = preferenceNames;
    out.append(line);
    return out;
}

QList<CartItemModel> CartRepository::updateItemNote(const QList<CartItemModel> &lines, int index,
                                                    const QString &note) const
{
    if (!isValidIndex(lines, index))
        return lines;
    QList<CartItemModel> out = lines;
    // Only the note is set, so copyWith changes nothing else. A line with a note no longer takes
    // in later adds, since both insert methods ask for an empty one.
    CartItemModel::Changes changes;
    changes.itemNotes = note;
    out[index] = out.at(index).copyWith(changes);
    return out;
}

QList<CartItemModel> CartRepository::updateQuantityByIndex(const QList<CartItemModel> &lines, int index,
                                                           int quantity) const
{
    if (!isValidIndex(lines, index))
        return lines;
    QList<CartItemModel> out = lines;
    if (quantity > 0)
        out[index] = withQuantity(out.at(index), quantity);
    else
        out.removeAt(index);
    return out;
}

// At quantity 1 the new quantity is 0, which makes updateQuantityByIndex remove the line.
QList<CartItemModel> CartRepository::decrementQuantityByIndex(const QList<CartItemModel> &lines, int index) const
{
    if (!isValidIndex(lines, index))
        return lines;
    return updateQuantityByIndex(lines, index, int(lines.at(index).quantity - 1));
}

QList<CartItemModel> CartRepository::incrementQuantityByIndex(const QList<CartItemModel> &lines, int index) const
{
    if (!isValidIndex(lines, index))
        return lines;
    QList<CartItemModel> out = lines;
    out[index] = withQuantity(out.at(index), out.at(index).quantity + 1);
    return out;
}
