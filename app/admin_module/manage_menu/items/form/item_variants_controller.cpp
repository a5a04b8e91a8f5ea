#include "admin_module/manage_menu/items/form/item_variants_controller.h"

#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "localization/app_localizations.h"

#include <algorithm>

namespace manageitem {

namespace {

std::optional<double> number(const FormText *text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}   // namespace

std::optional<QString> VariantDraftFields::priceError() const
{
    const auto value = number(price);
    if (value && *value > 0)
        return std::nullopt;
    return l10n::tr("managemenu_enter_a_price");
}

std::optional<QString> VariantDraftFields::originalPriceError() const
{
    if (!originalPrice || originalPrice->trimmed().isEmpty())
        return std::nullopt;
    const auto value = number(originalPrice);
    if (value && *value >= 0)
        return std::nullopt;
    return l10n::tr("managemenu_enter_valid_price");
}

std::optional<QString> VariantDraftFields::deductQtyError() const
{
    const auto value = number(deductQty);
    if (value && *value > 0)
        return std::nullopt;
    return l10n::tr("managemenu_enter_deduct_qty");
}

QList<AssignedVariantModel> ItemVariantsController::drafts() const
{
    QList<AssignedVariantModel> result;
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
    std::optional<double> lowest;
    for (const AssignedVariantModel &variant : m_variants) {
        const double price = number(m_fields.value(variant.sizeId).price).value_or(0);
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
    QSet<int> listed;
    for (const AssignedVariantModel &variant : list)
        listed.insert(variant.sizeId);
    for (auto it = m_fields.begin(); it != m_fields.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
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
    m_configured.intersect(listed);
    for (auto it = m_storedIds.begin(); it != m_storedIds.end();)
        it = listed.contains(it.key()) ? std::next(it) : m_storedIds.erase(it);
    m_variants = list;
    for (const AssignedVariantModel &variant : list) {
        if (m_fields.contains(variant.sizeId))
            continue;
        VariantDraftFields fields{new FormText(this), new FormText(this), new FormText(this)};
        fields.price->setText(variant.price);
        fields.originalPrice->setText(variant.originalPrice);
        fields.deductQty->setText(variant.deductQty);
        for (FormText *text : {fields.price, fields.originalPrice, fields.deductQty})
            connect(text, &FormText::textChanged, this, &ItemVariantsController::typed);
        m_fields.insert(variant.sizeId, fields);
    }
    emit changed();
}

void ItemVariantsController::remove(int sizeId)
{
    QList<AssignedVariantModel> rest = drafts();
    rest.removeIf([sizeId](const AssignedVariantModel &variant) { return variant.sizeId == sizeId; });
    replace(rest);
}

std::pair<QStringList, QList<AssignedVariantModel>>
ItemVariantsController::keepStocked(const QList<AssignedVariantModel> &list) const
{
    QStringList names;
    QList<AssignedVariantModel> merged = list;
    const QList<AssignedVariantModel> current = drafts();
    for (const AssignedVariantModel &variant : current) {
        const bool kept = std::any_of(list.begin(), list.end(),
                                      [&](const AssignedVariantModel &v) { return v.sizeId == variant.sizeId; });
        if (kept)
            continue;
        const ItemInventoryController *stock = m_stock.value(variant.sizeId);
        if (stock && stock->isLocked() && stock->settings().storedOpeningStock > 0) {
            names.append(variant.sizeName);
            merged.append(variant);
        }
    }
    return {names, merged};
}

void ItemVariantsController::seed(const QList<AssignedVariantModel> &variants, const QHash<int, qint64> &storedIds,
                                  const QList<std::pair<int, ItemInventorySettings>> &settings)
{
    {
        const QSignalBlocker quiet(this);
        replace(variants);
    }
    m_storedIds = storedIds;
    for (const auto &[sizeId, each] : settings) {
        ItemInventoryController *stock = m_stock.value(sizeId);
        if (!stock) {
            stock = new ItemInventoryController(this);
            stock->setUnitScope(m_purchaseInScope, m_sellingInScope);
            m_stock.insert(sizeId, stock);
        }
        stock->seed(each);
        m_configured.insert(sizeId);
    }
    emit changed();
}

void ItemVariantsController::setUnitScope(bool purchase, bool selling)
{
    m_purchaseInScope = purchase;
    m_sellingInScope = selling;
    for (ItemInventoryController *stock : std::as_const(m_stock))
        stock->setUnitScope(purchase, selling);
}

}   // namespace manageitem
