#pragma once

#include <QString>

class CartProvider;

namespace menu {
class MenuProvider;
}
namespace nav {
class Registry;
}

namespace ordering {

// What one scanned code led to.
enum class BarcodeOutcome { ignored, notFound, soldOut, variantRequired, added, routed };

// Puts the item of a scanned barcode into the cart: a size's code adds that
// size at its price; an item's own code adds the plain item, except that a
// weighed or open-price item goes through the item tap (scale or weight
// dialog, price dialog) instead of entering at its list price. One toast.
class BarcodeOrderingHelper {
public:
    static BarcodeOutcome addBarcodeToCart(const QString &code, menu::MenuProvider &menu, CartProvider &cart,
                                           const nav::Registry &registry);
    // Asks the camera scanner for a code; the desktop's answers none at once.
    static void scanAndAddToCart();
};

// The scan entries of the ordering workspace.
void provideBarcodeOrderingEntries(nav::Registry &entries);

}   // namespace ordering
