/*
 * Keeps the variant list together with side tables keyed by sizeId: typed texts, stock holders,
 * set-up marks and stored ids. applyList is the one place that swaps the list, and it prunes the
 * side tables to match. The records in m_variants can lag behind the typing, so changes to the
 * list start from drafts(), which lays the texts over the records, and go back through replace.
 */
#include "admin_module/manage_menu/items/form/item_variants_controller.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "localization/app_localizations.h"

#include <algorithm>

namespace manageitem {

namespace {

// A null text reads as absent, so the empty fields of an unlisted size can be checked without a
// crash.
std::optional<double> draftNumber(const FormText *text)
{
    return text ? ItemInventoryController::parseNumber(text->text()) : std::nullopt;
}

}   // namespace

void VariantDraftFields::fill(const AssignedVariantModel &variant) const
{
    // The three texts are created together, so a null price stands for all of them.
    if (!price)
        return;
    price->setText(variant.price);
    originalPrice->setText(variant.originalPrice);
    deductQty->setText(variant.deductQty);
}

std::optional<QString> VariantDraftFields::priceError() const
{
    const auto value = draftNumber(price);
    if (value && *value > 0)
        return std::nullopt;
    return l10n::tr("managemenu_enter_a_price");
}

std::optional<QString> VariantDraftFields::originalPriceError() const
{
    // The original price is optional: blank passes and so does 0, while a negative or unreadable
    // value gives the error.
    if (!originalPrice || originalPrice->trimmed().isEmpty())
        return std::nullopt;
    const auto value = draftNumber(originalPrice);
    if (value && *value >= 0)
        return std::nullopt;
    return l10n::tr("managemenu_enter_valid_price");
}

std::optional<QString> VariantDraftFields::deductQtyError() const
{
    const auto value = draftNumber(deductQty);
    if (value && *value > 0)
        return std::nullopt;
    return l10n::tr("managemenu_enter_deduct_qty");
}

QList<AssignedVariantModel> ItemVariantsController::drafts() const
{
    QList<AssignedVariantModel> result;
    // Copies the record, so the typed texts go into the result and m_variants stays as it was.
    for (AssignedVariantModel variant : m_variants) {
        const VariantDraftFields fields = m_fields.value(variant.sizeId);
        if (fields.price) {
            variant.price = fields.price->trimmed();
            variant.originalPrice = fields.originalPrice->trimmed();
            variant.deductQty = fields.deductQty->trimmed();
        }
        result.append(variant);
    }
    return result;
}

double ItemVariantsController::lowestPrice() const
{
    // The optional tells "no variant yet" from a price of 0. With prices 12 and 9 the first sets
    // 12 and the second lowers it to 9.
    std::optional<double> lowest;
    for (const AssignedVariantModel &variant : m_variants) {
        const double price = draftNumber(m_fields.value(variant.sizeId).price).value_or(0);
        if (!lowest || price < *lowest)
            lowest = price;
    }
    return lowest.value_or(0);
}

std::optional<AssignedVariantModel> ItemVariantsController::firstInvalid(bool requireDeduct)
{
    for (const AssignedVariantModel &variant : m_variants) {
        const VariantDraftFields fields = m_fields.value(variant.sizeId);
        if (fields.priceError() || fields.originalPriceError() || (requireDeduct && fields.deductQtyError())) {
            // Notifies on the first failure alone; nothing in this class switches the errors off
            // again.
            if (!m_showErrors) {
                m_showErrors = true;
                emit changed();
            }
            return variant;
        }
    }
    return std::nullopt;
}

VariantDraftFields ItemVariantsController::fieldsOf(int sizeId) const
{
    return m_fields.value(sizeId);
}

void ItemVariantsController::replace(const QList<AssignedVariantModel> &list)
{
    applyList(list);
    emit changed();
}

void ItemVariantsController::applyList(const QList<AssignedVariantModel> &list)
{
    QSet<int> listed;
    for (const AssignedVariantModel &variant : list)
        listed.insert(variant.sizeId);
    for (auto it = m_fields.begin(); it != m_fields.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        // The texts are deleted by hand because the hash holds bare pointers. erase yields the
        // next entry, so the loop advances the iterator itself only for sizes that stay.
        delete it->price;
        delete it->originalPrice;
        delete it->deductQty;
        it = m_fields.erase(it);
    }
    for (auto it = m_stock.begin(); it != m_stock.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = m_stock.erase(it);
    }
    // Marks and stored ids go with the dropped sizes, so a size listed again later starts as new.
    m_configured.intersect(listed);
    for (auto it = m_storedIds.begin(); it != m_storedIds.end();)
        it = listed.contains(it.key()) ? std::next(it) : m_storedIds.erase(it);
    for (const AssignedVariantModel &variant : list) {
        if (const auto found = m_fields.constFind(variant.sizeId); found != m_fields.cend()) {
            // A size that stays has its texts set from the list, so typing survives only when the
            // list carries it, as one from drafts() does.
            found->fill(variant);
            continue;
        }
        VariantDraftFields fields{new FormText(this), new FormText(this), new FormText(this)};
        // Filled before the connection is made, so the first values of a new variant do not raise
        // typed.
        fields.fill(variant);
        for (FormText *text : {fields.price, fields.originalPrice, fields.deductQty})
            connect(text, &FormText::textChanged, this, &ItemVariantsController::typed);
        m_fields.insert(variant.sizeId, fields);
    }
    m_variants = list;
}

void ItemVariantsController::remove(int sizeId)
{
    // Starts from drafts() because replace refills the texts of the remaining variants; passing
    // m_variants would undo unsaved typing.
    QList<AssignedVariantModel> rest = drafts();
    rest.removeIf([sizeId](const AssignedVariantModel &variant) { return variant.sizeId == sizeId; });
    replace(rest);
}

void ItemVariantsController::setSoldOut(int sizeId, bool soldOut)
{
    QList<AssignedVariantModel> list = drafts();
    for (AssignedVariantModel &variant : list) {
        if (variant.sizeId == sizeId)
            variant.soldOutFlag = soldOut ? 1 : 0;
    }
    replace(list);
}

bool ItemVariantsController::canRemove(int sizeId) const
{
    // A size without a stock holder gives null here and can be removed.
    const ItemInventoryController *stock = m_stock.value(sizeId);
    return !(stock && stock->hasSavedStock() && stock->storedStock() > 0);
}

ItemInventoryController &ItemVariantsController::inventoryFor(int sizeId, const ItemInventoryController *defaults)
{
    // An existing holder is returned untouched and defaults is ignored. The reference holds until
    // applyList drops the size and deletes the holder.
    if (ItemInventoryController *stock = m_stock.value(sizeId))
        return *stock;
    auto *stock = new ItemInventoryController(this);
    stock->setUnitScope(m_purchaseInScope, m_sellingInScope);
    if (defaults)
        stock->copyStockFrom(*defaults);
    m_stock.insert(sizeId, stock);
    return *stock;
}

void ItemVariantsController::markConfigured(int sizeId)
{
    m_configured.insert(sizeId);
    emit changed();
}

int ItemVariantsController::configuredCount() const
{
    return int(std::count_if(m_variants.cbegin(), m_variants.cend(),
                             [this](const AssignedVariantModel &variant) { return isConfigured(variant.sizeId); }));
}

std::pair<QStringList, QList<AssignedVariantModel>>
ItemVariantsController::keepStocked(const QList<AssignedVariantModel> &list) const
{
    QStringList names;
    QList<AssignedVariantModel> merged = list;
    // Example: S, M and L are held and list has S alone. If M has saved stock of 4 and L has none,
    // the result is the name of M and the list S, M. Taking drafts() lets M keep its typed texts.
    const QList<AssignedVariantModel> current = drafts();
    for (const AssignedVariantModel &variant : current) {
        const bool kept = std::any_of(list.begin(), list.end(),
                                      [&](const AssignedVariantModel &v) { return v.sizeId == variant.sizeId; });
        if (kept)
            continue;
        const ItemInventoryController *stock = m_stock.value(variant.sizeId);
        if (stock && stock->hasSavedStock() && stock->storedStock() > 0) {
            names.append(variant.sizeName);
            merged.append(variant);
        }
    }
    return {names, merged};
}

void ItemVariantsController::seed(const QList<AssignedVariantModel> &variants, const QHash<int, qint64> &storedIds,
                                  const QList<std::pair<int, ItemInventorySettings>> &settings)
{
    // Runs first, because the check below uses m_fields to tell which sizes are listed.
    applyList(variants);
    m_storedIds = storedIds;
    for (const auto &[sizeId, each] : settings) {
        // Stock of a size the item does not list would outlive every replace.
        if (!m_fields.contains(sizeId))
            continue;
        inventoryFor(sizeId).seed(each);
        m_configured.insert(sizeId);
    }
    emit changed();
}

void ItemVariantsController::setUnitScope(bool purchase, bool selling)
{
    // Remembered as well as passed on, since inventoryFor gives these flags to holders it creates
    // later.
    m_purchaseInScope = purchase;
    m_sellingInScope = selling;
    for (ItemInventoryController *stock : std::as_const(m_stock))
        stock->setUnitScope(purchase, selling);
}

ItemVariantsController::Snapshot ItemVariantsController::snapshot() const
{
    Snapshot snapshot{m_configured, drafts(), m_storedIds, {}};
    for (const AssignedVariantModel &variant : m_variants) {
        if (const ItemInventoryController *stock = m_stock.value(variant.sizeId))
            snapshot.inventories.append({variant.sizeId, stock->snapshot()});
    }
    return snapshot;
}

void ItemVariantsController::restore(const Snapshot &snapshot)
{
    // Brings back the texts of variants removed since the snapshot, so the size checks below find
    // them; inventoryFor then recreates their stock holders where needed.
    applyList(snapshot.drafts);
    for (const auto &[sizeId, settings] : snapshot.inventories) {
        if (m_fields.contains(sizeId))
            inventoryFor(sizeId).seed(settings);
    }
    // The marks are replaced, not merged: a size set up after the snapshot loses its mark even
    // where its stock holder stays.
    m_configured.clear();
    for (const int sizeId : snapshot.configured) {
        if (m_fields.contains(sizeId))
            m_configured.insert(sizeId);
    }
    m_storedIds = snapshot.storedIds;
    emit changed();
}

}   // namespace manageitem
