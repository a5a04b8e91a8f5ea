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

// The typed values of one variant; the texts belong to the variants holder,
// whose `typed` signal follows them.
struct VariantDraftFields {
    FormText *price = nullptr;
    FormText *originalPrice = nullptr;
    FormText *deductQty = nullptr;

    // Sets the three texts from the record; an equal text is left alone.
    void fill(const AssignedVariantModel &variant) const;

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
    const QHash<int, qint64> &storedIds() const { return m_storedIds; }
    // The variant's stock holder, or nullptr; never creates one.
    ItemInventoryController *inventoryOf(int sizeId) const { return m_stock.value(sizeId); }
    // The variant's stock holder, created when missing with the unit scope
    // and, from `defaults`, the units and conversion. Creating one does not
    // set the variant up.
    ItemInventoryController &inventoryFor(int sizeId, const ItemInventoryController *defaults = nullptr);
    bool isConfigured(int sizeId) const { return m_configured.contains(sizeId); }
    void markConfigured(int sizeId);
    // The listed variants whose stock is set up.
    int configuredCount() const;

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
    void setSoldOut(int sizeId, bool soldOut);
    // The names of the variants `list` drops that still hold saved stock,
    // and `list` followed by those variants.
    std::pair<QStringList, QList<AssignedVariantModel>> keepStocked(const QList<AssignedVariantModel> &list) const;
    // False while the variant's stock is held by the server and above 0.
    bool canRemove(int sizeId) const;
    // Each given stock is set up; a size that is not listed is left out.
    void seed(const QList<AssignedVariantModel> &variants, const QHash<int, qint64> &storedIds,
              const QList<std::pair<int, ItemInventorySettings>> &settings);
    // Passed to every variant's stock holder; does not notify itself.
    void setUnitScope(bool purchase, bool selling);
    bool hasStockData() const { return !m_configured.isEmpty(); }

    // What an editor that can be left without saving puts back.
    struct Snapshot {
        QSet<int> configured;
        QList<AssignedVariantModel> drafts;
        QHash<int, qint64> storedIds;
        QList<std::pair<int, ItemInventorySettings>> inventories;
    };
    Snapshot snapshot() const;
    // Variants, texts, set-up marks, stored ids and the stock of every
    // variant that had one come back; stock made since for a variant that
    // stays is kept as typed.
    void restore(const Snapshot &snapshot);

signals:
    void changed();
    // A typed text of some variant changed.
    void typed();

private:
    // `replace` without the notice, for the operations that notify once.
    void applyList(const QList<AssignedVariantModel> &list);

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
