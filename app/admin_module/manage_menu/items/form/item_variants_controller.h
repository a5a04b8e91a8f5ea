#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace manageitem {

class FormText;
class ItemInventoryController;

// The typed values of one variant; the texts belong to the variants holder.
struct VariantDraftFields {
    FormText *price = nullptr;
    FormText *originalPrice = nullptr;
    FormText *deductQty = nullptr;

    // Error keys, translated; none when the value is fine.
    std::optional<QString> priceError() const;
    std::optional<QString> originalPriceError() const;
    std::optional<QString> deductQtyError() const;
};

// The item form's variants with their typed prices and per-variant stock.
class ItemVariantsController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QList<AssignedVariantModel> &variants() const { return m_variants; }
    bool hasVariants() const { return !m_variants.isEmpty(); }
    bool showErrors() const { return m_showErrors; }
    const QSet<int> &configured() const { return m_configured; }
    const QHash<int, qint64> &storedIds() const { return m_storedIds; }
    // The stock holder of a variant, or nullptr before its stock is set up.
    ItemInventoryController *stockOf(int sizeId) const { return m_stock.value(sizeId); }

    // The variants with their typed texts, in list order.
    QList<AssignedVariantModel> drafts() const;
    // A blank or bad price counts 0; 0 without variants.
    double lowestPrice() const;
    // The first variant with a bad typed value; switches the errors on.
    std::optional<AssignedVariantModel> firstInvalid(bool requireDeduct);
    // Null fields for a size that is not listed.
    VariantDraftFields fieldsOf(int sizeId) const;

    // Keeps the typed values and stock of the variants still listed.
    void replace(const QList<AssignedVariantModel> &list);
    void remove(int sizeId);
    // The names of the variants `list` drops that still hold locked stock,
    // and `list` followed by those variants.
    std::pair<QStringList, QList<AssignedVariantModel>> keepStocked(const QList<AssignedVariantModel> &list) const;
    void seed(const QList<AssignedVariantModel> &variants, const QHash<int, qint64> &storedIds,
              const QList<std::pair<int, ItemInventorySettings>> &settings);
    void setUnitScope(bool purchase, bool selling);
    bool hasStockData() const { return !m_configured.isEmpty(); }

signals:
    void changed();
    // A typed text of some variant changed.
    void typed();

private:
    QList<AssignedVariantModel> m_variants;
    QHash<int, VariantDraftFields> m_fields;
    QHash<int, ItemInventoryController *> m_stock;
    QSet<int> m_configured;
    QHash<int, qint64> m_storedIds;
    bool m_showErrors = false;
    bool m_purchaseInScope = true;
    bool m_sellingInScope = true;
};

}   // namespace manageitem
