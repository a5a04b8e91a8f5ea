#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;

namespace tax {

class TaxProvider;

// One card of the narrow lists: an item with its sizes, or a deal. A
// single-item or deal card is one part (tick box, name, warning line and a
// strip of base, tax and net amounts); a card of an item with named sizes has
// the item's name as its heading and one such part per size. A tap on a part
// switches that record.
struct ApplyTaxCard {
    enum class Kind { empty, single, multiSize, deal };

    // What one part shows.
    struct Part {
        QString label;
        QString warning;   // empty: none
        bool ticked = false;
        bool pale = false;
        QString base;
        QString tax;
        QString net;
    };

    QList<ItemTaxModel> group;
    std::optional<DealTaxModel> deal;
    QString key;

    static ApplyTaxCard forItem(QList<ItemTaxModel> group, QString key);
    static ApplyTaxCard forDeal(DealTaxModel deal);

    Kind kind() const;
    // The multi-size card's heading; empty for the others.
    QString heading() const;
    QList<Part> parts() const;
    // The height of the card's cell, the gap below it included.
    int height() const;
    // Where each part takes taps inside the card's `cell`, in part order.
    QList<QRect> partRects(const QRect &cell) const;
    QRect tickRect(const QRect &cell, int part) const;
    void paint(QPainter *painter, const QRect &cell) const;
    // Switches the record of `part`; false when refused or there is none.
    bool toggle(int part, TaxProvider &provider, const FoodShopTaxModel &tax) const;

    friend bool operator==(const ApplyTaxCard &, const ApplyTaxCard &) = default;
};

// One card per item group or per deal, with keys that tell them apart.
QList<ApplyTaxCard> itemCards(const QList<QList<ItemTaxModel>> &groups);
QList<ApplyTaxCard> dealCards(const QList<DealTaxModel> &deals);

}   // namespace tax
