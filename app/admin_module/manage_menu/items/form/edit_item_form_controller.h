#pragma once

#include "admin_module/manage_menu/items/form/item_form_controller.h"

#include <QStringList>

namespace manageitem {

class ItemOptionsController;

// The form of a stored item: loads its detail into the form, holds its
// assigned customisations and saves the changes with what became of the
// item's image.
class EditItemFormController : public ItemFormController {
    Q_OBJECT

public:
    EditItemFormController(ManageItemRepository &repository, menusync::MenuSyncProvider &menuSync,
                           AppImageProvider &images, QObject *parent = nullptr);

    ItemOptionsController &options() const { return *m_options; }
    qint64 itemId() const { return m_itemId; }
    const QString &storedImageName() const { return m_storedImageName; }
    const std::optional<InventoryLevel> &storedLevel() const { return m_storedLevel; }
    bool isLoading() const { return m_isLoading; }
    bool loadFailed() const { return m_loadFailed; }

    // Never fails: failures set loadFailed and show a toast.
    QCoro::Task<> load(qint64 itemId);
    // True when the changes were saved; false at once while a save runs.
    QCoro::Task<bool> save();

    QString itemName() const;
    bool isVariantLevel() const;
    bool batchTrackingPerVariant() const override { return m_storedLevel.has_value(); }
    // Applies the variants the assignment screen returned; the names of
    // those kept because they still hold stock.
    QStringList applyVariants(const QList<AssignedVariantModel> &list);
    ItemImageChange imageChange() const;

    // A whole number without a fraction (12), else the shortest text that
    // reads back as the same number (12.5).
    static QString priceTextOf(double value);
    // The stored image's web address.
    static QString storedImageUrl(const QString &fileName);

private:
    void apply(const StoreItemDetailModel &stored);

    ItemOptionsController *m_options;
    qint64 m_itemId = 0;
    QString m_storedImageName;
    std::optional<InventoryLevel> m_storedLevel;
    bool m_isLoading = false;
    bool m_loadFailed = false;
};

}   // namespace manageitem
