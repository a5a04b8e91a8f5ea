/*
 * Keeps the state common to the item forms, checks it and turns it into one save request. Field
 * texts, stock, order limits and variants live in child objects, while the plain setters here
 * store a value and emit changed only if it differs. A save goes through buildInventoryRequest,
 * which stops at the first problem with a toast, and after the server call through settleSave,
 * which reports the outcome and announces the menu change. Unit lists are fetched on first need
 * and then reused. Coroutines that use the form after a wait check a QPointer first.
 */
#include "admin_module/manage_menu/items/form/item_form_controller.h"

#include "core/utils/time_bound.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_form_texts.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_order_limits_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/utils/signal_wait.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

#include <cmath>

namespace manageitem {

namespace {

// A typed amount; none for a blank, a bad or an endless text.
std::optional<double> typedNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void refuse(const char *key)
{
    CustomToast::showFailedCustomToast(l10n::tr(key));
}

}   // namespace

ItemFormController::ItemFormController(ManageItemRepository &repository, menusync::MenuSyncProvider &menuSync,
                                       AppImageProvider &images, QObject *parent)
    : QObject(parent), m_repository(repository), m_menuSync(menuSync), m_images(images), m_name(new FormText(this)),
      m_price(new FormText(this)), m_originalPrice(new FormText(this)), m_description(new FormText(this)),
      m_barcode(new FormText(this)), m_inventory(new ItemInventoryController(this)),
      m_orderLimits(new ItemOrderLimitsController(this)), m_variants(new ItemVariantsController(this))
{
    // Passing the member's own value emits nothing; the call serves to hand the starting unit
    // scope to the inventory and the variants.
    setItemType(m_itemType);
    applyUnitScope(m_itemType != ItemType::sellOnly, m_itemType != ItemType::purchaseOnly);
}

ItemFormController::~ItemFormController() = default;

std::optional<QString> ItemFormController::imagePath() const
{
    return m_images.selectedImage();
}

void ItemFormController::setItemType(ItemType type)
{
    // The scope is pushed even for an unchanged type, and before changed is emitted, so listeners
    // find the child controllers already updated. For sellOnly the scope is purchase false,
    // selling true; a type that is neither sellOnly nor purchaseOnly gets both.
    const bool changedType = type != m_itemType;
    m_itemType = type;
    applyUnitScope(type != ItemType::sellOnly, type != ItemType::purchaseOnly);
    if (changedType)
        emit changed();
}

void ItemFormController::applyUnitScope(bool purchase, bool selling)
{
    m_inventory->setUnitScope(purchase, selling);
    m_variants->setUnitScope(purchase, selling);
}

void ItemFormController::setVeg(bool value)
{
    if (value == m_isVeg)
        return;
    m_isVeg = value;
    emit changed();
}

void ItemFormController::setAllowPriceChange(bool value)
{
    if (value == m_allowPriceChange)
        return;
    m_allowPriceChange = value;
    emit changed();
}

void ItemFormController::setCategory(int id, const QString &name)
{
    // The name is compared as well, so a renamed category with the same id still counts as a
    // change.
    if (m_categoryId == id && m_categoryName == name)
        return;
    m_categoryId = id;
    m_categoryName = name;
    emit changed();
}

void ItemFormController::setUnit(const std::optional<ItemUnitModel> &unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    emit changed();
}

void ItemFormController::setSoldBy(ItemSoldBy soldBy)
{
    if (soldBy == m_soldBy)
        return;
    m_soldBy = soldBy;
    // An item sold by piece carries no unit; dropping it here means that switching back to weight
    // needs a fresh choice before validate passes.
    if (soldBy == ItemSoldBy::each)
        m_unit.reset();
    emit changed();
    if (soldBy == ItemSoldBy::weight) {
        // Not awaited: the load runs on by itself and reports through changed. It ends at once if
        // the units are already there.
        auto loading = loadUnitsIfNeeded();
        Q_UNUSED(loading);
    }
}

// The symbol is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<> ItemFormController::selectUnitBySymbol(QString symbol)
{
    if (symbol.isEmpty())
        co_return;
    if (m_soldBy != ItemSoldBy::weight) {
        // Set directly rather than through setSoldBy, which would start a unit load of its own;
        // the one below is awaited instead.
        m_soldBy = ItemSoldBy::weight;
        emit changed();
    }
    QPointer<ItemFormController> alive(this);
    auto loading = loadUnitsIfNeeded();
    co_await std::move(loading);
    if (!alive)
        co_return;
    // The first match wins, and case is ignored, so a stored "KG" finds "kg". Without a match, or
    // with an empty list after a failed load, the unit stays as it was.
    for (const ItemUnitModel &unit : std::as_const(m_units)) {
        if (unit.unitCode.compare(symbol, Qt::CaseInsensitive) == 0) {
            setUnit(unit);
            break;
        }
    }
}

void ItemFormController::clearImage()
{
    m_images.setSelectedImage(std::nullopt);
}

QCoro::Task<> ItemFormController::loadUnitsIfNeeded()
{
    return loadUnitListIfNeeded(m_units, m_isLoadingUnits, &ItemFormController::unitsLoadFinished,
                                &ManageItemRepository::getUnits);
}

QCoro::Task<> ItemFormController::loadInventoryUnitsIfNeeded()
{
    return loadUnitListIfNeeded(m_inventoryUnits, m_isLoadingInventoryUnits,
                                &ItemFormController::inventoryUnitsLoadFinished,
                                &ManageItemRepository::getInventoryUnits);
}

// One routine serves both unit lists; the caller picks the list, its loading flag, the signal that
// ends the load and the repository call. The list and flag are references to members of this form,
// so after a wait they may be used only once the alive check has passed.
QCoro::Task<> ItemFormController::loadUnitListIfNeeded(QList<ItemUnitModel> &units, bool &isLoading,
                                                       void (ItemFormController::*finished)(),
                                                       QCoro::Task<QList<ItemUnitModel>> (ManageItemRepository::*ask)())
{
    // Only a filled list counts as loaded; after a failure or an empty answer the next call asks
    // again.
    if (!units.isEmpty())
        co_return;
    if (isLoading) {
        // The running load's own bound ends it; this wait only backs it up.
        SignalWait waiting(this, finished, m_requestLimit * 2);
        co_await waiting;
        // Returns whether or not the other load succeeded, so callers have to cope with an empty
        // list.
        co_return;
    }
    // Set before the first wait, so that a second caller joins this load instead of sending
    // another request.
    isLoading = true;
    emit changed();
    QPointer<ItemFormController> alive(this);
    std::optional<QList<ItemUnitModel>> loaded;
    std::exception_ptr failure;
    try {
        auto asking = asyncutil::boundedBy((m_repository.*ask)(), m_requestLimit, formLimitPassed());
        loaded = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (loaded) {
        units = *loaded;
        if (units.isEmpty())
            refuse("managemenu_no_units_available");
    } else {
        showCallFailure(failure, "managemenu_failed_to_load_units");
    }
    isLoading = false;
    emit changed();
    // Sent after failures as well, otherwise callers waiting on this load would sit until their
    // own time limit. The flag is cleared first, so a woken caller sees the load as finished.
    emit(this->*finished)();
}

// Checks name, category, price and unit in that order and shows a toast for the first that fails,
// so the user gets one message per attempt.
std::optional<ValidatedItem> ItemFormController::validate(bool requirePrice)
{
    const QString name = m_name->trimmed();
    if (name.isEmpty()) {
        refuse("managemenu_please_enter_the_item_name");
        return std::nullopt;
    }
    if (!m_categoryId) {
        refuse("managemenu_please_select_a_category");
        return std::nullopt;
    }
    // A blank or unreadable price counts as 0. That is refused when a price is required; with
    // variants it passes, and buildInventoryRequest sends the lowest variant price instead.
    const double price = typedNumber(m_price->text()).value_or(0);
    if (requirePrice && !(price > 0)) {
        refuse("managemenu_please_enter_a_valid_item_price");
        return std::nullopt;
    }
    const bool byWeight = m_soldBy == ItemSoldBy::weight;
    if (byWeight && (!m_unit || m_unit->unitCode.isEmpty())) {
        refuse("managemenu_please_select_a_unit");
        return std::nullopt;
    }
    // The unit code is filled only for an item sold by weight, where the check above has made sure
    // it is not empty.
    return ValidatedItem{*m_categoryId, name, price, byWeight ? m_unit->unitCode : QString()};
}

bool ItemFormController::isStockReady(const ItemInventoryController &stock, bool batch, bool expiry,
                                      const QString &name)
{
    // The batches are looked at only once the stock itself has no error, so a single message is
    // shown.
    std::optional<QString> error = stock.stockError();
    if (!error && batch)
        error = stock.batchError(expiry);
    if (!error)
        return true;
    // With a name the toast reads like "Large: " followed by the error, which tells the user which
    // variant to open.
    CustomToast::showFailedCustomToast(name.isEmpty() ? *error : name + QStringLiteral(": ") + *error);
    return false;
}

bool ItemFormController::areVariantsReady(bool batch, bool expiry)
{
    if (!m_variants->hasVariants()) {
        refuse("managemenu_add_variants_to_track_stock");
        return false;
    }
    for (const AssignedVariantModel &variant : m_variants->variants()) {
        const ItemInventoryController *stock = m_variants->inventoryOf(variant.sizeId);
        // Each variant needs a stock form that has been set up; the first one without it stops the
        // check and is named in the toast.
        if (!stock || !m_variants->isConfigured(variant.sizeId)) {
            CustomToast::showFailedCustomToast(setUpStockFor(variant.sizeName));
            return false;
        }
        // A variant without saved stock follows its own batch and expiry switches when the form
        // tracks batches per variant; otherwise the item's switches apply. With the item's batch
        // switch off and the new variant's on, its batches are still checked.
        const bool own = batchTrackingPerVariant() && !stock->hasSavedStock();
        const bool variantBatch = own ? stock->isBatchTracking() : batch;
        const bool variantExpiry = own ? (stock->isBatchTracking() && stock->isExpiryTracking()) : expiry;
        if (!isStockReady(*stock, variantBatch, variantExpiry, variant.sizeName))
            return false;
    }
    return true;
}

std::optional<SaveItemInventoryRequest>
ItemFormController::buildInventoryRequest(qint64 itemId, std::optional<QList<AssignedChoiceModel>> choices,
                                          std::optional<QList<AssignedExtraModel>> extras)
{
    const bool hasVariants = m_variants->hasVariants();
    // With variants the item's own price is not required, since each variant brings one.
    const std::optional<ValidatedItem> item = validate(!hasVariants);
    if (!item)
        return std::nullopt;
    if (m_orderLimits->maxError() || m_orderLimits->minError()) {
        refuse("managemenu_please_fix_order_limits");
        return std::nullopt;
    }
    const bool tracking = m_inventory->isTracking();
    const bool itemLevel = tracking && m_inventory->level() == InventoryLevel::item;
    const bool variantLevel = tracking && m_inventory->level() == InventoryLevel::variant;
    // The flags are nested: batches count only while stock is tracked, and expiry only while
    // batches are. A switch left on under one that is off is therefore sent as false.
    const bool batch = tracking && m_inventory->isBatchTracking();
    const bool expiry = batch && m_inventory->isExpiryTracking();
    if (itemLevel && !isStockReady(*m_inventory, batch, expiry))
        return std::nullopt;
    if (variantLevel && !areVariantsReady(batch, expiry))
        return std::nullopt;
    if (m_variants->firstInvalid(itemLevel)) {
        refuse("managemenu_fix_variant_details");
        return std::nullopt;
    }

    // All checks are done by now; from here on the request is only filled in.
    SaveItemInventoryRequest request;
    for (const AssignedVariantModel &draft : m_variants->drafts()) {
        const ItemInventoryController *stock = m_variants->inventoryOf(draft.sizeId);
        ItemVariantRequest variant;
        // A variant that is not among the stored ids gets 0.
        variant.stockId = int(m_variants->storedIds().value(draft.sizeId, 0));
        variant.sizeId = draft.sizeId;
        variant.sizeName = draft.sizeName;
        // A blank price is sent as 0, whereas a blank original price stays unset.
        variant.price = typedNumber(draft.price).value_or(0);
        variant.originalPrice = typedNumber(draft.originalPrice);
        variant.barcode = draft.barcode;
        variant.unit = item->unitCode;
        if (itemLevel)
            variant.deductQty = typedNumber(draft.deductQty);
        variant.soldOut = draft.soldOutFlag == 1;
        if (variantLevel && stock)
            variant.stock = stock->stockRequest();
        // Batches are handed over only for stock that has not been saved yet.
        if (stock && !stock->hasSavedStock())
            variant.batches = stock->batches();
        // Same condition as in areVariantsReady; keep the two in step, so that the flags sent are
        // the ones the batches were checked against. Expiry again needs batch tracking.
        if (batchTrackingPerVariant() && stock && !stock->hasSavedStock())
            variant.ownFlags =
                VariantTrackingFlags{stock->isBatchTracking(), stock->isBatchTracking() && stock->isExpiryTracking()};
        request.variants.append(variant);
    }
    request.itemId = itemId;
    request.categoryId = item->categoryId;
    request.itemName = item->name;
    // With variants of 80, 120 and 150 the item itself is sent with 80, and its original price
    // below is left unset.
    request.price = hasVariants ? m_variants->lowestPrice() : item->price;
    request.description = m_description->trimmed();
    request.isVeg = m_isVeg;
    request.soldByWeight = m_soldBy == ItemSoldBy::weight;
    request.unit = item->unitCode;
    request.barcode = m_barcode->trimmed();
    if (!hasVariants)
        request.originalPrice = typedNumber(m_originalPrice->text());
    request.openPrice = m_allowPriceChange;
    request.soldOut = m_orderLimits->isSoldOut();
    request.minOrderQty = m_orderLimits->minQuantity();
    request.maxOrderQty = m_orderLimits->maxQuantity();
    request.itemType = m_itemType;
    request.trackInventory = tracking;
    request.inventoryLevel = m_inventory->level();
    request.batchTracking = batch;
    request.expiryTracking = expiry;
    if (itemLevel) {
        // Stock on the item goes out only at item level. Batches are added when none of it has
        // been saved; with saved stock the field keeps its initial value, and at other levels it
        // is set to an empty list.
        request.itemStock = m_inventory->stockRequest();
        if (!m_inventory->hasSavedStock())
            request.itemBatches = m_inventory->batches();
    } else {
        request.itemBatches = QList<InventoryBatch>();
    }
    request.imagePath = imagePath();
    request.choices = std::move(choices);
    request.extras = std::move(extras);
    return request;
}

// Three outcomes: true means saved, false means the server refused and the message says why, and
// no value means the call itself failed and the failure is shown under the given key.
QCoro::Task<bool> ItemFormController::settleSave(std::optional<bool> success, QString message,
                                                 std::exception_ptr failure, const char *failureKey)
{
    QPointer<ItemFormController> alive(this);
    if (success && *success) {
        CustomToast::showCustomToast(message);
        auto announcing = announceMenuChange();
        co_await std::move(announcing);
        // The save has succeeded even if the form was closed during the notice, so true is
        // returned either way; only the image selection needs a living form.
        if (alive)
            clearImage();
        co_return true;
    }
    if (success)
        CustomToast::showDetailedFailedCustomToast(message);
    else
        showCallFailure(failure, failureKey);
    co_return false;
}

QCoro::Task<> ItemFormController::announceMenuChange()
{
    menusync::MenuSyncProvider &sync = m_menuSync;
    QPointer<ItemFormController> alive(this);
    // A notice holder that the form owns leaves it while the notice runs, so
    // that closing the screen meanwhile does not cut the notice off.
    std::unique_ptr<menusync::MenuSyncProvider> kept;
    if (sync.parent() == this) {
        // Detached first, so that the form's destructor does not delete it as a child. From then
        // on the coroutine owns it: it goes back to a form that is still alive, and is deleted
        // with the coroutine's locals if the form has gone. A holder with another parent is left
        // alone.
        sync.setParent(nullptr);
        kept.reset(&sync);
    }
    auto announcing = sync.updateMenuChange();
    co_await std::move(announcing);
    if (alive && kept)
        kept.release()->setParent(this);
}

void ItemFormController::setSaving(bool saving)
{
    if (saving == m_isSaving)
        return;
    m_isSaving = saving;
    emit changed();
}

}   // namespace manageitem
