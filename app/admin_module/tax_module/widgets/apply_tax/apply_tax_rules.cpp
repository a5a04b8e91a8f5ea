/*
 * Turns tax records into table rows and holds the rules for their ticks, amounts and taps. Item
 * records pass through groupItems() and then buildItemRows(), deals straight through
 * buildDealRows(); both builders finish by numbering repeated keys. The amount functions pick
 * among the fields of a record and fall back when one is missing. toggleItem() and toggleDeal()
 * refuse a record with the other type of tax, or else start the provider's operation and return
 * without waiting for it.
 */
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_rules.h"

#include "admin_module/tax_module/provider/tax_provider.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tax::applytax {

namespace {

// A missing id is written as a word so that it stays apart from id 0: item 12 without a size id
// gives the row key 12-null, with size id 0 it gives 12-0.
QString idText(std::optional<int> id)
{
    return id ? QString::number(*id) : QStringLiteral("null");
}

QString itemRowKey(const ItemTaxModel &record)
{
    return idText(record.itemId) + QLatin1Char('-') + idText(record.itemSizeId);
}

void refuseOtherType()
{
    CustomToast::showFailedCustomToast(l10n::tr("other_type_of_tax_applied"));
}

}   // namespace

QString groupKey(const ItemTaxModel &record)
{
    return idText(record.itemId) + QLatin1Char('-') + record.itemName.value_or(QStringLiteral("null"));
}

QList<QList<ItemTaxModel>> groupItems(const QList<ItemTaxModel> &records)
{
    QList<QList<ItemTaxModel>> groups;
    QHash<QString, qsizetype> placeOf;
    for (const ItemTaxModel &record : records) {
        const QString key = groupKey(record);
        const auto found = placeOf.constFind(key);
        if (found == placeOf.constEnd()) {
            // The size before the append is the index the new group is about to get, so this must
            // come first. Records A, B, A give the groups A A and B.
            placeOf.insert(key, groups.size());
            groups.append({record});
        } else {
            groups[*found].append(record);
        }
    }
    return groups;
}

bool hasSizes(const QList<ItemTaxModel> &group)
{
    return std::any_of(group.cbegin(), group.cend(), [](const ItemTaxModel &record) {
        return !record.sizeName.value_or(QString()).trimmed().isEmpty();
    });
}

void makeKeysUnique(QList<QString> &keys)
{
    QHash<QString, int> seen;
    for (QString &key : keys) {
        // Counts the key as it came in, before a suffix is added, so x, x, x become x, x#2, x#3.
        // The first one keeps its plain key.
        const int times = ++seen[key];
        if (times > 1)
            key += QLatin1Char('#') + QString::number(times);
    }
}

namespace {

template<typename Rows>
void uniqueKeys(Rows &rows)
{
    QList<QString> keys;
    keys.reserve(rows.size());
    for (const auto &row : rows)
        keys.append(row.key);
    makeKeysUnique(keys);
    for (qsizetype index = 0; index < rows.size(); ++index)
        rows[index].key = keys.at(index);
}

}   // namespace

QList<RowSpec> buildItemRows(const QList<QList<ItemTaxModel>> &groups)
{
    QList<RowSpec> rows;
    for (const QList<ItemTaxModel> &group : groups) {
        if (group.isEmpty())
            continue;
        // Without a named size the group gets one row, and records after its first are not listed.
        if (!hasSizes(group)) {
            rows.append({RowKind::single, group.first(), {}, itemRowKey(group.first())});
            continue;
        }
        rows.append(
            {RowKind::groupHeader, group.first(), {}, QStringLiteral("header-") + idText(group.first().itemId)});
        for (const ItemTaxModel &record : group)
            rows.append({RowKind::size, record, {}, itemRowKey(record)});
    }
    // Runs over the finished list because repeats can come from different groups: two groups with
    // item id 7 but different names both start with header-7, and the second becomes header-7#2.
    uniqueKeys(rows);
    return rows;
}

QList<RowSpec> buildDealRows(const QList<DealTaxModel> &deals)
{
    QList<RowSpec> rows;
    rows.reserve(deals.size());
    for (const DealTaxModel &deal : deals)
        rows.append({RowKind::deal, {}, deal, QStringLiteral("deal-") + QString::number(deal.dealId)});
    uniqueKeys(rows);
    return rows;
}

QString sizeLabel(const ItemTaxModel &record)
{
    const QString name = record.sizeName.value_or(QString());
    return name.trimmed().isEmpty() ? QStringLiteral("Standard") : name;
}

bool hasOtherTax(const ItemTaxModel &record)
{
    return record.isDiffrentTax.value_or(false);
}

bool isTicked(const ItemTaxModel &record)
{
    // An applied tax of the other type never shows as a tick, even when isTax is set.
    return record.isTax.value_or(false) && !hasOtherTax(record);
}

bool isTicked(const DealTaxModel &deal)
{
    return deal.isTax && !deal.isDiffrentTax;
}

double baseAmount(const ItemTaxModel &record)
{
    return record.netPrice.value_or(0);
}

double taxAmount(const ItemTaxModel &record)
{
    double sum = 0;
    // The amounts arrive as text; one that gives no number counts as 0 instead of spoiling the
    // sum. 1.50 and 0.75 add up to 2.25.
    for (const ItemTaxEntry &entry : record.taxList.value_or(QList<ItemTaxEntry>()))
        sum += textform::decimalOfText(entry.amountText).value_or(0);
    return sum;
}

double netAmount(const ItemTaxModel &record)
{
    // The type decides which field is the net amount. A missing type becomes -1 and so takes the
    // default branch together with unknown types.
    switch (record.taxType.value_or(-1)) {
    case 1:
        return record.itemPrice.value_or(0);
    case 0:
        return record.finalAmount.value_or(0);
    default:
        return record.netPrice.value_or(0);
    }
}

double baseAmount(const DealTaxModel &deal)
{
    return deal.netPrice.value_or(deal.dealPrice);
}

double taxAmount(const DealTaxModel &deal)
{
    double sum = 0;
    for (const TaxList &entry : deal.taxList.value_or(QList<TaxList>()))
        sum += entry.taxAmount.value_or(0);
    return sum;
}

double netAmount(const DealTaxModel &deal)
{
    switch (deal.taxType.value_or(-1)) {
    case 1:
        return deal.dealPrice;
    case 0:
        // Without a final amount it is put together from the parts: a deal price of 10 with tax
        // entries of 0.50 and 0.30 gives 10.80.
        return deal.finalAmount.value_or(deal.dealPrice + taxAmount(deal));
    default:
        return deal.netPrice.value_or(deal.dealPrice);
    }
}

bool toggleItem(TaxProvider &provider, const ItemTaxModel &record, const FoodShopTaxModel &tax)
{
    if (hasOtherTax(record)) {
        refuseOtherType();
        return false;
    }
    // The provider outlives every screen; its operation reports by itself.
    auto toggling = provider.setItemsTax(!record.isTax.value_or(false), {record}, tax.foodShopTaxId.value_or(0),
                                         tax.taxType.value_or(0));
    // The callback is empty because nothing here waits for the outcome. The provider is the
    // context, not a widget, so the caller may be destroyed meanwhile. True therefore means
    // started, not succeeded.
    QCoro::connect(std::move(toggling), &provider, [] {});
    return true;
}

bool toggleDeal(TaxProvider &provider, const DealTaxModel &deal, const FoodShopTaxModel &tax)
{
    if (deal.isDiffrentTax) {
        refuseOtherType();
        return false;
    }
    auto toggling = provider.setDealTax(!deal.isTax, deal, tax.foodShopTaxId.value_or(0), tax.taxType.value_or(0));
    QCoro::connect(std::move(toggling), &provider, [] {});
    return true;
}

void paintTickBox(QPainter *painter, const QRect &box, bool ticked, bool pale)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The inset of 1 leaves room for half of the 1.6 wide outline, which would otherwise spill
    // over the box. A box of 20 gives a frame of 18, and the check mark scales with that frame.
    const QRectF frame = QRectF(box).adjusted(1, 1, -1, -1);
    if (ticked) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::color(theme::kBrandTeal));
        painter->drawRoundedRect(frame, 4, 4);
        QPainterPath check;
        check.moveTo(frame.left() + frame.width() * 0.24, frame.top() + frame.height() * 0.52);
        check.lineTo(frame.left() + frame.width() * 0.42, frame.top() + frame.height() * 0.70);
        check.lineTo(frame.left() + frame.width() * 0.78, frame.top() + frame.height() * 0.32);
        painter->setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(check);
    } else {
        painter->setPen(QPen(theme::color(pale ? theme::kGrey300 : theme::kGrey500), 1.6));
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(frame, 4, 4);
    }
    painter->restore();
}

}   // namespace tax::applytax
