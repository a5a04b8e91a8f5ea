/*
 * Turns a barcode into a cart line and shows the user what came of it. The code is trimmed and
 * looked up in the menu; the match is then refused, added directly or handed to the item tap, and
 * the returned outcome says which. The two registry entries lead to the same function with the
 * registered menu and cart, the camera entry after waiting for a code.
 */
#include "ordering_module/ordering/helper/barcode_ordering_helper.h"

#include "core/di/service_registry.h"
#include "core/scanner/barcode_scanner_service.h"
#include "localization/app_keys.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/view/widgets/menu_item_grid.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace ordering {

namespace {

// The size's own name wins; a null or empty one falls back to foodItemSize, and the result may
// still be empty.
QString sizeLabel(const menu::MenuItemSizeModel &size)
{
    if (size.sizeName && !size.sizeName->isEmpty())
        return *size.sizeName;
    return size.foodItemSize.value_or(QString());
}

QCoro::Task<> scanThenAdd(QPointer<QWidget> context)
{
    if (!getIt().isRegistered<BarcodeScannerService>())
        co_return;
    const std::optional<QString> code = co_await getIt().get<BarcodeScannerService>().scanBarcode();
    // The widget can be destroyed while the scan is awaited, which clears the QPointer; the code
    // is then dropped. A scan started without a navigator context ends here too.
    if (!code || !context)
        co_return;
    BarcodeOrderingHelper::addBarcodeToCart(*code, getIt().get<menu::MenuProvider>(), getIt().get<CartProvider>(),
                                            nav::registry());
}

}   // namespace

BarcodeOutcome BarcodeOrderingHelper::addBarcodeToCart(const QString &rawCode, menu::MenuProvider &menu,
                                                       CartProvider &cart, const nav::Registry &registry)
{
    const QString code = rawCode.trimmed();
    if (code.isEmpty())
        return BarcodeOutcome::ignored;
    const std::optional<menu::MenuBarcodeMatch> match = menu.findByBarcode(code);
    if (!match) {
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("order_detail_item_not_found_for_barcode"), {{"{code}", code}}));
        return BarcodeOutcome::notFound;
    }
    const menu::MenuItemModel &item = match->item;
    // Checked before the size is looked at, so a sold-out item blocks the codes of its sizes as
    // well.
    if (item.isSoldOut()) {
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_out_of_stock"));
        return BarcodeOutcome::soldOut;
    }
    QString shownName;
    if (!match->size) {
        // An item sold in sizes cannot be added by its own code, because that code does not tell
        // which size and price apply.
        if (item.isSizeAvailable.value_or(0) == 1) {
            CustomToast::showFailedCustomToast(l10n::tr("order_detail_please_scan_a_specific_variant_barcode_for"));
            return BarcodeOutcome::variantRequired;
        }
        // Weight and open price are asked as on a tap; a list price would be wrong.
        if (item.isItemContainWeight() || item.openPrice.value_or(0) == 1) {
            const menu::ItemTapOutcome tap = menu::handleItemTap(item, cart, registry);
            // Without an immediate addition the tap has taken over, so the success toast below
            // must not appear.
            if (tap != menu::ItemTapOutcome::addedToCart)
                return BarcodeOutcome::routed;
        } else {
            cart.addToCart(item);
        }
        shownName = item.itemName.value_or(QString());
    } else {
        const menu::MenuItemSizeModel &size = *match->size;
        if (size.soldOutFlag.value_or(0) == 1) {
            CustomToast::showFailedCustomToast(l10n::tr("order_detail_out_of_stock"));
            return BarcodeOutcome::soldOut;
        }
        const double price = size.price.value_or(0);
        // The size's price fills both price arguments, and the two empty lists mean that no
        // customisations are chosen by a scan.
        cart.addToCartWithCustomization({}, {}, QString(), item, size.sizeId.value_or(QString()), price, price,
                                        sizeLabel(size), QString());
        shownName = sizeLabel(size);
        if (shownName.isEmpty())
            shownName = item.itemName.value_or(QString());
    }
    CustomToast::showCustomToast(l10n::fillTokens(l10n::tr("order_detail_added_to_cart"), {{"{name}", shownName}}));
    return BarcodeOutcome::added;
}

void BarcodeOrderingHelper::scanAndAddToCart()
{
    // The returned task is dropped on purpose of the call being fire-and-forget: a QCoro task
    // starts at once and runs on without its handle.
    scanThenAdd(QPointer<QWidget>(navigatorKey().context()));
}

void provideBarcodeOrderingEntries(nav::Registry &entries)
{
    using nav::Id;
    entries.provide<Id::AddBarcodeToCart>([](QWidget *, const QString &code) {
        BarcodeOrderingHelper::addBarcodeToCart(code, getIt().get<menu::MenuProvider>(), getIt().get<CartProvider>(),
                                                nav::registry());
    });
    entries.provide<Id::ScanAndAddToCart>([] { BarcodeOrderingHelper::scanAndAddToCart(); });
}

}   // namespace ordering
