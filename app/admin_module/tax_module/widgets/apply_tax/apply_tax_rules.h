#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QList>
#include <QRect>
#include <QString>

class QObject;
class QPainter;

namespace tax {

class TaxProvider;

// What the record views show of the server's amounts and how one record is
// switched. Nothing here computes a tax from the rate: the amounts are the
// server's, only picked and added.
namespace applytax {

// The kind of one line of the item table.
enum class RowKind {
    single,        // an item without sizes
    groupHeader,   // the heading over the sizes of one item
    size,          // one size under its heading
    deal,
};

// One line of the item table, told apart from the others by `key` so that a
// reload keeps the list's place.
struct RowSpec {
    RowKind kind = RowKind::single;
    ItemTaxModel item;
    DealTaxModel deal;
    QString key;

    friend bool operator==(const RowSpec &, const RowSpec &) = default;
};

// Records of one item (same id and name) side by side, groups in the order
// of their first records.
QList<QList<ItemTaxModel>> groupItems(const QList<ItemTaxModel> &records);
QString groupKey(const ItemTaxModel &record);
// Whether a record of the group has a size name that is not blank.
bool hasSizes(const QList<ItemTaxModel> &group);

// A heading and one line per size for an item with named sizes; its first
// record alone otherwise.
QList<RowSpec> buildItemRows(const QList<QList<ItemTaxModel>> &groups);
QList<RowSpec> buildDealRows(const QList<DealTaxModel> &deals);
// Keys made unique in order ("#2", "#3", ... on repeats), so that records
// the server sends twice still get rows of their own.
void makeKeysUnique(QList<QString> &keys);

// The line of a size: its name, or "Standard" for a blank one.
QString sizeLabel(const ItemTaxModel &record);

bool isTicked(const ItemTaxModel &record);
bool isTicked(const DealTaxModel &deal);
bool hasOtherTax(const ItemTaxModel &record);

double baseAmount(const ItemTaxModel &record);
double taxAmount(const ItemTaxModel &record);
double netAmount(const ItemTaxModel &record);
double baseAmount(const DealTaxModel &deal);
double taxAmount(const DealTaxModel &deal);
double netAmount(const DealTaxModel &deal);

// Refuses a record that carries a tax of the other type with the failure
// toast; otherwise applies the tax (or takes it off when it is applied) on
// this one record. False when refused.
bool toggleItem(TaxProvider &provider, const ItemTaxModel &record, const FoodShopTaxModel &tax);
bool toggleDeal(TaxProvider &provider, const DealTaxModel &deal, const FoodShopTaxModel &tax);

// The tick box of a record: teal and ticked, empty, or pale where it cannot
// be ticked.
void paintTickBox(QPainter *painter, const QRect &box, bool ticked, bool pale);
inline constexpr int kTickBoxSize = 20;

}   // namespace applytax

}   // namespace tax
