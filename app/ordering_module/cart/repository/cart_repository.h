#pragma once

#include "ordering_module/cart/cart_item_model.h"
#include "local_database_source/models/menu/menu_models.h"

#include <QList>
#include <QString>

// Turns menu items into cart lines and changes lines by position. Every call
// returns a new list when something changed and the given list unchanged when
// the request is refused; lines are never edited in place.
class CartRepository {
public:
    virtual ~CartRepository() = default;

    // One unit of an item taken without options, merged into an equal plain
    // line unless the shop keeps equal items apart.
    QList<CartItemModel> insertIntoCart(const menu::MenuItemModel &item, const QList<CartItemModel> &lines) const;
    // One unit of an item configured on the add-on screen; `price` is the
    // unit price with size and extras.
    QList<CartItemModel> insertIntoCartWithExtras(const menu::MenuItemModel &item, const QList<CartItemModel> &lines,
                                                  const QList<orders::OrderCustomDescModel> &customDesc,
                                                  const QList<orders::OrderCustomizationIdModel> &customIds,
                                                  const QString &customizationDetails, double price, double sizePrice,
                                                  const QString &sizeId, const QString &sizeName,
                                                  const QString &preferenceNames) const;

    QList<CartItemModel> updateItemNote(const QList<CartItemModel> &lines, int index, const QString &note) const;
    // A quantity of 0 or below removes the line.
    QList<CartItemModel> updateQuantityByIndex(const QList<CartItemModel> &lines, int index, int quantity) const;
    QList<CartItemModel> decrementQuantityByIndex(const QList<CartItemModel> &lines, int index) const;
    QList<CartItemModel> incrementQuantityByIndex(const QList<CartItemModel> &lines, int index) const;

    // The line at a new quantity: amounts and a weighed line's weight follow.
    static CartItemModel withQuantity(const CartItemModel &line, qint64 quantity);
    // The weight text of one unit of the line.
    static QString baseWeight(const CartItemModel &line);

private:
    CartItemModel createCartItem(const menu::MenuItemModel &item, const QString &sizeId, const QString &sizeName,
                                 double price, double sizePrice) const;
    static QList<orders::OrderItemTaxModel> mapTaxes(const menu::MenuItemModel &item, const QString &sizeId);
    static QString scaledWeight(const CartItemModel &line, qint64 quantity);
};
