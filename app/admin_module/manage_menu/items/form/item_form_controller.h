#pragma once

#include "admin_module/manage_menu/items/model/item_detail_model.h"
#include "admin_module/manage_menu/items/model/item_option_models.h"
#include "admin_module/manage_menu/items/model/save_item_inventory_request.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>

class AppImageProvider;

namespace menusync {
class MenuSyncProvider;
}

namespace manageitem {

class FormText;
class ItemInventoryController;
class ItemOrderLimitsController;
class ItemVariantsController;
class ManageItemRepository;

// What the form's checks let through.
struct ValidatedItem {
    int categoryId = 0;
    QString name;
    double price = 0;
    QString unitCode;   // "" unless sold by weight
};

// The values typed and picked for one menu item, its stock, variants and
// order-limit holders, the two unit lists, the checks and the save request.
// One per open item screen; the add and edit forms add the flows. The
// item's image is the shared image state's selected image.
class ItemFormController : public QObject {
    Q_OBJECT

public:
    // How long a server call of the form is waited for.
    static constexpr std::chrono::milliseconds kRequestLimit{20000};

    ItemFormController(ManageItemRepository &repository, menusync::MenuSyncProvider &menuSync, AppImageProvider &images,
                       QObject *parent = nullptr);
    ~ItemFormController() override;

    FormText &nameText() const { return *m_name; }
    FormText &priceText() const { return *m_price; }
    FormText &originalPriceText() const { return *m_originalPrice; }
    FormText &descriptionText() const { return *m_description; }
    FormText &barcodeText() const { return *m_barcode; }
    ItemInventoryController &inventory() const { return *m_inventory; }
    ItemOrderLimitsController &orderLimits() const { return *m_orderLimits; }
    ItemVariantsController &variants() const { return *m_variants; }

    const std::optional<int> &categoryId() const { return m_categoryId; }
    const QString &categoryName() const { return m_categoryName; }
    ItemSoldBy soldBy() const { return m_soldBy; }
    const std::optional<ItemUnitModel> &unit() const { return m_unit; }
    const QList<ItemUnitModel> &units() const { return m_units; }
    bool isLoadingUnits() const { return m_isLoadingUnits; }
    const QList<ItemUnitModel> &inventoryUnits() const { return m_inventoryUnits; }
    bool isLoadingInventoryUnits() const { return m_isLoadingInventoryUnits; }
    ItemType itemType() const { return m_itemType; }
    bool isVeg() const { return m_isVeg; }
    bool allowPriceChange() const { return m_allowPriceChange; }
    bool isSaving() const { return m_isSaving; }
    // A picked local file, the stored image's web address, or none.
    std::optional<QString> imagePath() const;
    // Whether each variant's stock keeps batch and expiry switches of its own.
    virtual bool batchTrackingPerVariant() const { return false; }

    // Each notifies only on a change.
    void setItemType(ItemType type);
    void applyUnitScope(bool purchase, bool selling);
    void setVeg(bool value);
    void setAllowPriceChange(bool value);
    void setCategory(int id, const QString &name);
    void setUnit(const std::optional<ItemUnitModel> &unit);
    // Weight starts the sale-unit load; each clears the unit.
    void setSoldBy(ItemSoldBy soldBy);
    // Sold by weight at once; the unit whose code matches, ignoring case,
    // once the sale units are there.
    QCoro::Task<> selectUnitBySymbol(QString symbol);
    void clearImage();

    // Concurrent callers share one request; an empty or failed list is asked
    // for again next time. Never fail: failures are toasts.
    QCoro::Task<> loadUnitsIfNeeded();
    QCoro::Task<> loadInventoryUnitsIfNeeded();

    // The first failing rule shows its toast and gives none.
    std::optional<ValidatedItem> validate(bool requirePrice);
    // None after a refusal's toast.
    std::optional<SaveItemInventoryRequest>
    buildInventoryRequest(qint64 itemId = 0, std::optional<QList<AssignedChoiceModel>> choices = std::nullopt,
                          std::optional<QList<AssignedExtraModel>> extras = std::nullopt);

    // Tests shorten the wait.
    void setRequestLimit(std::chrono::milliseconds limit) { m_requestLimit = limit; }

signals:
    void changed();
    void unitsLoadFinished();
    void inventoryUnitsLoadFinished();

protected:
    void setSaving(bool saving);
    // Sends the menu-change notice; it goes out also when the form is closed
    // meanwhile, since the item was saved.
    QCoro::Task<> announceMenuChange();
    // What follows the save's answer (none when it failed with `failure`):
    // when saved, its message, the menu-change notice and the image choice
    // cleared; else the server's reason or the failure toast, the form
    // keeping everything as typed. True when saved.
    QCoro::Task<bool> settleSave(std::optional<bool> success, QString message, std::exception_ptr failure,
                                 const char *failureKey);
    std::chrono::milliseconds requestLimit() const { return m_requestLimit; }

    ManageItemRepository &m_repository;
    menusync::MenuSyncProvider &m_menuSync;
    AppImageProvider &m_images;

private:
    // One list of units, loaded once with its busy flag; a caller that comes
    // while it loads waits for that load's `finished`.
    QCoro::Task<> loadUnitListIfNeeded(QList<ItemUnitModel> &units, bool &isLoading,
                                       void (ItemFormController::*finished)(),
                                       QCoro::Task<QList<ItemUnitModel>> (ManageItemRepository::*ask)());
    // The item-level stock (no name) or a variant's: its error is a toast.
    bool isStockReady(const ItemInventoryController &stock, bool batch, bool expiry, const QString &name = {});
    bool areVariantsReady(bool batch, bool expiry);

    FormText *m_name;
    FormText *m_price;
    FormText *m_originalPrice;
    FormText *m_description;
    FormText *m_barcode;
    ItemInventoryController *m_inventory;
    ItemOrderLimitsController *m_orderLimits;
    ItemVariantsController *m_variants;
    std::optional<int> m_categoryId;
    QString m_categoryName;
    ItemSoldBy m_soldBy = ItemSoldBy::each;
    std::optional<ItemUnitModel> m_unit;
    QList<ItemUnitModel> m_units;
    bool m_isLoadingUnits = false;
    QList<ItemUnitModel> m_inventoryUnits;
    bool m_isLoadingInventoryUnits = false;
    ItemType m_itemType = ItemType::sellOnly;
    bool m_isVeg = true;
    bool m_allowPriceChange = false;
    bool m_isSaving = false;
    std::chrono::milliseconds m_requestLimit = kRequestLimit;
};

}   // namespace manageitem
