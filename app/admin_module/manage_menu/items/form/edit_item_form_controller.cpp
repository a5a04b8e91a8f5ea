/*
 * Fills the item form from a stored item and sends the edited values back. The load coroutine
 * fetches the detail and the stock units, and apply spreads them over the base form, its inventory
 * and variant controllers and the options controller. The save coroutine lets the base class check
 * the fields and build the request, sends it with imageChange, and leaves the outcome to
 * settleSave. An item id must be set by load first, since save refuses an id of 0. Both coroutines
 * keep a QPointer to the form and touch no member after a wait once the form is gone.
 */
#include "admin_module/manage_menu/items/form/edit_item_form_controller.h"

#include "core/utils/time_bound.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/form/item_form_texts.h"
#include "admin_module/manage_menu/items/form/item_inventory_controller.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/items/form/item_order_limits_controller.h"
#include "admin_module/manage_menu/items/form/item_variants_controller.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/network/api_client.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QLocale>
#include <QPointer>
#include <QUrl>

#include <cmath>

namespace manageitem {

namespace {

// The detail and the stock units, asked for side by side; the units are
// there before the detail is applied, since stored stock names them by id.
QCoro::Task<std::optional<StoreItemDetailModel>> detailWithUnits(ManageItemRepository &repository, qint64 itemId,
                                                                 QString shopId, QPointer<EditItemFormController> form)
{
    // QCoro tasks start when they are created, so this request is already running while the units
    // load; the wait is about the longer of the two, not their sum.
    auto detail = repository.getItemDetail(itemId, std::move(shopId));
    if (form) {
        // A failed unit load does not throw here: loadUnitListIfNeeded catches it and shows its
        // own toast, so the detail is still returned.
        auto units = form->loadInventoryUnitsIfNeeded();
        co_await std::move(units);
    }
    co_return co_await std::move(detail);
}

}   // namespace

EditItemFormController::EditItemFormController(ManageItemRepository &repository, menusync::MenuSyncProvider &menuSync,
                                               AppImageProvider &images, QObject *parent)
    : ItemFormController(repository, menuSync, images, parent), m_options(new ItemOptionsController(this))
{
}

QCoro::Task<> EditItemFormController::load(qint64 itemId)
{
    m_itemId = itemId;
    m_isLoading = true;
    m_loadFailed = false;
    emit changed();
    QPointer<EditItemFormController> alive(this);
    std::optional<StoreItemDetailModel> stored;
    std::exception_ptr failure;
    try {
        auto loading = asyncutil::boundedBy(detailWithUnits(m_repository, itemId, m_menuSync.selectedOutletId(), alive),
                                            requestLimit(), formLimitPassed());
        stored = co_await std::move(loading);
    } catch (...) {
        // Kept rather than shown here, because the form may have been destroyed during the wait;
        // the alive check has to come first.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        m_loadFailed = true;
        showCallFailure(failure, "managemenu_failed_to_load_item_details");
    } else if (!stored) {
        m_loadFailed = true;
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_failed_to_load_item_details"));
    } else {
        apply(*stored);
    }
    m_isLoading = false;
    emit changed();
}

void EditItemFormController::apply(const StoreItemDetailModel &stored)
{
    const ItemDetailModel &detail = stored.detail;
    nameText().setText(detail.itemName);
    descriptionText().setText(detail.description);
    barcodeText().setText(detail.barcode);
    // A price of 0 or below becomes an empty field; 12.0 becomes "12".
    priceText().setText(detail.price > 0 ? priceTextOf(detail.price) : QString());
    originalPriceText().setText(stored.originalPrice);
    setCategory(detail.categoryId, detail.categoryName);
    setVeg(detail.isVeg);
    setAllowPriceChange(detail.openPrice);
    setItemType(stored.itemType);
    orderLimits().seed(stored.orderLimits);
    m_storedImageName = detail.imageName;
    // The selection becomes a web address here, which is how imageChange later tells the untouched
    // stored image from a newly picked file.
    m_images.setSelectedImage(detail.hasImage() ? std::optional<QString>(storedImageUrl(detail.imageName))
                                                : std::nullopt);
    // Stays empty for an item without stock tracking, which also makes batchTrackingPerVariant
    // false.
    m_storedLevel = stored.trackInventory ? std::optional<InventoryLevel>(stored.inventoryLevel) : std::nullopt;
    inventory().seed(stored.itemSettings(inventoryUnits()));
    // Size id to stock id; buildInventoryRequest looks variants up in it and sends 0 for one that
    // has no entry.
    QHash<int, qint64> storedIds;
    for (const auto &[sizeId, variant] : stored.variantStock)
        storedIds.insert(sizeId, variant.stockId);
    variants().seed(detail.variants, storedIds, stored.variantSettings(inventoryUnits()));
    m_options->seed(detail.choices, detail.extras, detail.variants, detail.customizationOrder);
    if (!detail.unit.isEmpty()) {
        // Not awaited: the form switches to weight at once, and the unit is picked when the list
        // has loaded, possibly after load has cleared its loading flag.
        auto selecting = selectUnitBySymbol(detail.unit);
        Q_UNUSED(selecting);
    }
}

QCoro::Task<bool> EditItemFormController::save()
{
    if (isSaving() || m_itemId == 0)
        co_return false;
    std::optional<SaveItemInventoryRequest> request =
        buildInventoryRequest(m_itemId, m_options->choices(), m_options->extras());
    // The check that failed has already shown its toast.
    if (!request)
        co_return false;
    setSaving(true);

    QPointer<EditItemFormController> alive(this);
    menusync::MenuSyncProvider &menuSync = m_menuSync;
    std::optional<ItemWriteResult> result;
    std::exception_ptr failure;
    try {
        // The request and the image change are taken before the wait, so edits made while the save
        // runs are not part of it.
        auto saving =
            asyncutil::boundedBy(m_repository.editItem(std::move(*request), imageChange(), menuSync.selectedOutletId()),
                                 requestLimit(), formLimitPassed());
        result = co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    // The result lives in the coroutine frame, so the true outcome can still be returned, but
    // settleSave is a member and can no longer be called.
    if (!alive)
        co_return result && result->success;

    // An exception leaves the result empty, which settleSave receives as "no answer" together with
    // the failure; a refusal by the server arrives as false with its message.
    auto settling = settleSave(result ? std::optional<bool>(result->success) : std::nullopt,
                               result ? result->message : QString(), failure, "managemenu_failed_to_update_item");
    const bool saved = co_await std::move(settling);
    if (!alive)
        co_return saved;
    // Cleared only after settling, so a second save is turned away until the menu notice is done
    // too.
    setSaving(false);
    co_return saved;
}

QString EditItemFormController::itemName() const
{
    return nameText().trimmed();
}

bool EditItemFormController::isVariantLevel() const
{
    // Reads the level now chosen in the form, not storedLevel, and counts it only while tracking
    // is on.
    return inventory().isTracking() && inventory().level() == InventoryLevel::variant;
}

QStringList EditItemFormController::applyVariants(const QList<AssignedVariantModel> &list)
{
    auto [kept, merged] = variants().keepStocked(list);
    variants().replace(merged);
    // Must follow replace, as drafts has to give the merged list, including the variants kept for
    // their stock.
    m_options->replaceVariants(variants().drafts());
    return kept;
}

ItemImageChange EditItemFormController::imageChange() const
{
    // No selection means removal, also for an item that had no image. A web address keeps the
    // stored name; anything else is taken as a new image's path.
    const std::optional<QString> selected = imagePath();
    if (!selected || selected->isEmpty())
        return RemoveItemImage{};
    // Only the stored image is a web address here.
    if (selected->startsWith(QLatin1String("http")))
        return KeepItemImage{m_storedImageName};
    return ReplaceItemImage{*selected};
}

QString EditItemFormController::priceTextOf(double value)
{
    // The bound keeps the cast within qint64 and in the range where a double holds whole numbers
    // exactly; infinity and NaN never reach the cast.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString EditItemFormController::storedImageUrl(const QString &fileName)
{
    // The file name is encoded before it joins the path, so "a/b.png" becomes "a%2Fb.png".
    // StrictMode takes that as already encoded; the default mode would encode the percent sign
    // again and give "a%252Fb.png".
    QUrl url = serverSettings().baseUrl(ApiEndpoint::Admin);
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The name is one segment: a slash or ".." in it cannot leave the folder.
    url.setPath(base + QStringLiteral("FoodItemImages/") + QString::fromLatin1(QUrl::toPercentEncoding(fileName)),
                QUrl::StrictMode);
    return url.toString();
}

}   // namespace manageitem
