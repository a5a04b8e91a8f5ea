#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "admin_module/manage_menu/variants/model/manage_variant_model.h"
#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <optional>

namespace menusync {
class MenuSyncProvider;
}
namespace managevariant {
class ManageVariantRepository;
}

namespace manageitem {

class FormText;
class ManageItemRepository;

// What the variant assignment is opened with.
struct AssignVariantOptions {
    qint64 itemId = 0;   // 0 while the item is not stored yet
    QString itemName;
    QList<AssignedVariantModel> initialVariants;
    // Save assigns each chosen variant on the server; otherwise the choice
    // goes back to the caller's form, which stores it with the item.
    bool saveOnAssign = false;
    bool showOriginalPrice = false;
    bool requireDeductQty = false;
    std::optional<QString> deductUnit;
};

// The state of one opened variant assignment: the outlet's variant masters,
// the chosen ones with their price, barcode, original price and deduct
// quantity texts (kept for a variant also while it is unchosen), the sold-out
// marks, and the add, sold-out and save requests with their guards against
// repeated taps. Every request is awaited for at most kRequestLimit.
class AssignVariantController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kRequestLimit{15};

    // `timers` bounds the waits; tests hand in timers they fire themselves.
    AssignVariantController(AssignVariantOptions options, managevariant::ManageVariantRepository &variants,
                            ManageItemRepository &items, menusync::MenuSyncProvider &menuSync,
                            IntervalTimerFactory timers = {}, QObject *parent = nullptr);
    ~AssignVariantController() override;

    const AssignVariantOptions &options() const { return m_options; }
    // Newest first.
    const QList<managevariant::ManageVariantModel> &variantMasters() const { return m_masters; }
    bool isLoading() const { return m_isLoading; }
    bool isAdding() const { return m_isAdding; }
    bool isSaving() const { return m_isSaving; }
    int selectedCount() const { return int(m_selectedIds.size()); }
    bool canMarkSoldOut() const { return !m_options.saveOnAssign; }
    bool isSelected(int sizeId) const { return m_selectedIds.contains(sizeId); }
    bool isSoldOut(int sizeId) const { return m_soldOutIds.contains(sizeId); }
    bool isUpdatingSoldOut(int sizeId) const { return m_updatingSoldOutIds.contains(sizeId); }
    bool isStored(int sizeId) const { return m_storedIds.contains(sizeId); }

    // Made empty on first use; kept for the holder's life.
    FormText &priceControllerFor(int sizeId);
    FormText &barcodeControllerFor(int sizeId);
    FormText &originalPriceControllerFor(int sizeId);
    FormText &deductQtyControllerFor(int sizeId);

    // Never fails: failures are toasts.
    QCoro::Task<> loadVariants();
    // True when a master was created; it is then chosen.
    QCoro::Task<bool> addVariant(QString name);
    // Trimmed and in any letter case, against the loaded masters.
    bool isDuplicateVariantName(const QString &name) const;
    void toggleSelection(int sizeId);
    QCoro::Task<> toggleSoldOut(int sizeId);
    // The chosen variants in table order, or none when the screen must stay
    // open (a refused value, nothing accepted by the server, a repeated tap).
    QCoro::Task<std::optional<QList<AssignedVariantModel>>> save();

signals:
    void changed();

private:
    FormText &controllerIn(QHash<int, FormText *> &map, int sizeId);
    void setSoldOut(int sizeId, bool soldOut);
    // The values to return or send; none after the toast of the first refusal.
    std::optional<QList<AssignedVariantModel>> collectChosen() const;
    QCoro::Task<std::optional<QList<AssignedVariantModel>>> assignOnServer(QList<AssignedVariantModel> chosen);
    QString shopId() const;

    AssignVariantOptions m_options;
    managevariant::ManageVariantRepository &m_variants;
    ManageItemRepository &m_items;
    menusync::MenuSyncProvider &m_menuSync;
    IntervalTimerFactory m_timers;
    QList<managevariant::ManageVariantModel> m_masters;
    bool m_isLoading = false;
    bool m_isAdding = false;
    bool m_isSaving = false;
    QSet<int> m_selectedIds;
    QSet<int> m_storedIds;
    QSet<int> m_soldOutIds;
    QSet<int> m_updatingSoldOutIds;
    QHash<int, FormText *> m_priceTexts;
    QHash<int, FormText *> m_barcodeTexts;
    QHash<int, FormText *> m_originalPriceTexts;
    QHash<int, FormText *> m_deductTexts;
};

}   // namespace manageitem
