/*
 * Holds what the owner enters for one extra and turns it into a record to save. The constructor
 * fills the fields from an existing extra, the setters change food type and ticks and emit
 * changed, and the three public text fields are written directly without a signal. build checks
 * the input and returns the first error or the record; it changes nothing, so it can be called
 * again after a correction.
 */
#include "admin_module/manage_menu/extras/state/extra_item_form_controller.h"

#include "core/utils/text_form.h"
#include "localization/app_keys.h"

#include <QLocale>

#include <cmath>

namespace manageextra {

namespace {

// A typed price: a finite number not below 0.
std::optional<double> typedPrice(const QString &text)
{
    const std::optional<double> value = textform::decimalOfText(text);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

}   // namespace

ExtraItemFormController::ExtraItemFormController(std::optional<ManageExtraItemModel> item, QList<ExtraSize> sizes,
                                                 QObject *parent)
    : QObject(parent), m_item(std::move(item)), m_sizes(std::move(sizes))
{
    // Every offered size gets an empty field first; the loop below uses the presence of a field to
    // tell whether a stored size is still offered.
    for (const ExtraSize &size : std::as_const(m_sizes))
        sizePrices.insert(size.id, QString());
    if (!m_item)
        return;
    name = m_item->ingredientName;
    // A flat price of 0 leaves the field blank instead of showing "0".
    if (m_item->isSize != 1 && m_item->price > 0)
        price = trimZeros(m_item->price);
    m_isVeg = m_item->isVeg == 1;
    m_hasSizes = m_item->isSize == 1;
    for (const ManageExtraItemSizeModel &row : std::as_const(m_item->sizes)) {
        m_selectedSizeIds.insert(row.sizeId);
        m_sizeRowIds.insert(row.sizeId, row.itemIngredientSizeId);
        if (sizePrices.contains(row.sizeId))
            sizePrices[row.sizeId] = trimZeros(row.price);
    }
}

QString ExtraItemFormController::trimZeros(double price)
{
    // Below 1e15 a whole double is exact and fits qint64. The finite test comes first because
    // converting NaN or infinity to an integer is undefined.
    if (std::isfinite(price) && std::floor(price) == price && std::fabs(price) < 1e15)
        return QString::number(qint64(price));
    return QString::number(price, 'g', QLocale::FloatingPointShortest);
}

void ExtraItemFormController::setVeg(bool veg)
{
    if (m_isVeg == veg)
        return;
    m_isVeg = veg;
    emit changed();
}

void ExtraItemFormController::setHasSizes(bool hasSizes)
{
    if (m_hasSizes == hasSizes)
        return;
    // Ticks and typed prices are kept, so switching back brings them up again.
    m_hasSizes = hasSizes;
    emit changed();
}

void ExtraItemFormController::toggleSize(qint64 sizeId)
{
    // remove tells whether the id was there, so a ticked size is unticked and any other is ticked.
    if (!m_selectedSizeIds.remove(sizeId))
        m_selectedSizeIds.insert(sizeId);
    emit changed();
}

std::variant<QString, ManageExtraItemModel> ExtraItemFormController::build() const
{
    ManageExtraItemModel record;
    record.ingredientName = name.trimmed();
    if (record.ingredientName.isEmpty())
        return l10n::tr("managemenu_please_enter_the_extra_name");
    record.ingredientId = m_item ? m_item->ingredientId : 0;
    record.isVeg = m_isVeg ? 1 : 0;
    // The form has no field for status or sold-out flag, so an edit carries over the stored
    // values.
    record.status = m_item ? m_item->status : 1;
    record.soldOutFlag = m_item ? m_item->soldOutFlag : 0;
    if (m_hasSizes) {
        if (m_selectedSizeIds.isEmpty())
            return l10n::tr("managemenu_please_select_at_least_one_size");
        // In the order offered; a ticked size no longer offered is left out.
        for (const ExtraSize &size : m_sizes) {
            if (!m_selectedSizeIds.contains(size.id))
                continue;
            const std::optional<double> value = typedPrice(sizePrices.value(size.id));
            if (!value)
                return l10n::fillTokens(l10n::tr("managemenu_extra_enter_valid_price_for"), {{"{size}", size.name}});
            ManageExtraItemSizeModel row;
            // A size priced before keeps its server row: with row 31 stored for size 4, size 4
            // sends 31, while a newly ticked size 5 sends 0.
            row.itemIngredientSizeId = m_sizeRowIds.value(size.id, 0);
            row.sizeId = size.id;
            row.sizeName = size.name;
            row.price = *value;
            record.sizes.append(row);
        }
        record.isSize = 1;
        // The flat price text is not checked on this path, so a bad leftover there does not block
        // saving.
        record.price = 0;
        return record;
    }
    const std::optional<double> value = typedPrice(price);
    if (!value)
        return l10n::tr("managemenu_extra_please_enter_a_valid_price");
    record.isSize = 0;
    record.price = *value;
    return record;
}

}   // namespace manageextra
