/*
 * Builds the page that customises one item and turns the choices into either a cart line or a
 * result for the caller. The section widgets and this page share one ItemCustomizationProvider:
 * the sections are handed it, and its changed signal makes the page recompute the total. The
 * button leads through the mandatory checks and, for an open-price item, a price dialog to
 * _performAddToCart, which reads the choices back from the provider and closes the page.
 */
#include "ordering_module/menu/view/screens/menu_add_on_screen.h"
#include "ordering_module/menu/view/screens/menu_page.h"

#include "core/di/service_registry.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "ordering_module/menu/view/widgets/change_item_price_dialog.h"
#include "ordering_module/menu/view/widgets/menu_add_on/add_on_sections.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace menu {

// Copies the item and its three lists, so the page does not depend on the caller's item staying
// alive; the provider and the cart are kept by reference and pointer and have to outlive it.
MenuAddOnScreen::MenuAddOnScreen(const MenuItemModel &item, Options options, ItemCustomizationProvider &provider,
                                 CartProvider *cart, QWidget *parent)
    : QWidget(parent), m_item(item), m_options(std::move(options)), m_provider(provider), m_cart(cart),
      m_sizes(item.sizeListWidget.value_or(QList<MenuItemSizeModel>())),
      m_extras(item.foodItemCustomizationwidgetList.value_or(QList<MenuCustomizationModel>())),
      m_preferences(item.fooditemprefrencewidgetList.value_or(QList<MenuPreferenceModel>()))
{
    setObjectName(QStringLiteral("menuAddOnScreen"));
    // Only a size list that is there can be shown.
    m_options.showVariants = m_options.showVariants && !m_sizes.isEmpty();
    const bool narrow = Responsive::isMobile(parent ? parent : navigatorKey().context());
    const QString title = item.itemName.value_or(QString());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(menuPageAppBar(
        title, narrow, [this] { closeScreen(); }, this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *sections = new QVBoxLayout(body);
    sections->setContentsMargins(16, 16, 16, 16);
    sections->setSpacing(16);
    if (m_options.showVariants)
        sections->addWidget(new SizeSectionWidget(m_sizes, m_extras, m_provider, narrow, body));
    if (m_options.showExtras)
        sections->addWidget(new ExtrasSectionWidget(m_extras, m_provider, narrow, body));
    if (m_options.showPreferences)
        sections->addWidget(new PreferenceSectionWidget(m_preferences, m_provider, narrow, body));
    sections->addStretch();
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("addOnBottomBar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 10, 16, 10);
    auto *totals = new QVBoxLayout;
    totals->addWidget(new QLabel(l10n::tr("total_amount"), bar));
    m_total = new QLabel(bar);
    m_total->setObjectName(QStringLiteral("addOnTotal"));
    totals->addWidget(m_total);
    barRow->addLayout(totals, 1);
    m_addButton =
        new QPushButton(m_options.onSaved ? l10n::tr("order_detail_save") : l10n::tr("order_detail_add_to_cart"), bar);
    m_addButton->setObjectName(QStringLiteral("addOnAddButton"));
    m_addButton->setMinimumHeight(44);
    m_addButton->setProperty("variant", "addOnAdd");
    barRow->addWidget(m_addButton);
    column->addWidget(bar);

    connect(m_addButton, &QPushButton::clicked, this, &MenuAddOnScreen::_handleAddToCart);
    connect(&m_provider, &ItemCustomizationProvider::changed, this, &MenuAddOnScreen::refreshTotal);
    // Needed once by hand, as no changed signal has come yet.
    refreshTotal();
}

// Finds the size whose id matches the provider's choice and falls back to the first one, so a null
// result means the item has no sizes. A size without an id is never matched, even when no choice
// has been made.
const MenuItemSizeModel *MenuAddOnScreen::_selectedSize() const
{
    if (m_sizes.isEmpty())
        return nullptr;
    for (const MenuItemSizeModel &size : m_sizes) {
        if (size.sizeId.has_value() && size.sizeId == m_provider.selectedVariantId())
            return &size;
    }
    return &m_sizes.first();
}

// The chosen size's price replaces the item's own price when sizes are shown.
double MenuAddOnScreen::_getBasePrice() const
{
    if (m_options.showVariants) {
        const MenuItemSizeModel *size = _selectedSize();
        return size ? size->price.value_or(0) : 0;
    }
    return m_item.price.value_or(0);
}

// An item at 5.00 with a chosen size at 8.00 and extras of 1.50 shows 9.50; without the size
// section it would be 6.50.
double MenuAddOnScreen::shownTotal() const
{
    return _getBasePrice() + (m_options.showExtras ? m_provider.getExtrasTotalPrice(m_extras) : 0);
}

void MenuAddOnScreen::refreshTotal()
{
    m_total->setText(CurrencyFormatter::toCurrency(shownTotal()));
}

void MenuAddOnScreen::_handleAddToCart()
{
    // Sections that are not shown are not checked, as the user could not fill them in.
    if (m_options.showExtras && !m_provider.validateMandatoryExtras(m_extras)) {
        CustomToast::showFailedCustomToast(l10n::tr("menu_screen_please_select_required_add_ons"));
        return;
    }
    if (m_options.showPreferences && !m_provider.validateMandatoryPreferences(m_preferences)) {
        CustomToast::showFailedCustomToast(l10n::tr("menu_screen_please_select_required_choices"));
        return;
    }
    // An open-price item gets its price from the dialog, which starts at the base price; the add
    // happens in its callback, so this method ends here.
    if (m_item.openPrice.value_or(0) == 1) {
        QPointer<MenuAddOnScreen> self(this);
        ChangeItemPriceDialog::present(
            m_item.itemName.value_or(QString()), _getBasePrice(),
            [self](double price) {
                if (self)
                    self->_performAddToCart(price);
            },
            this);
        return;
    }
    _performAddToCart(_getBasePrice());
}

// Gathers the choices of the shown sections, hands them over and closes the page. basePrice is the
// size's or item's price, or the one typed in the dialog: typing 10.00 with extras of 1.50 gives a
// cart line at 11.50, while sizePrice stays the size's listed price.
void MenuAddOnScreen::_performAddToCart(double basePrice)
{
    QList<orders::OrderCustomizationIdModel> customIds;
    QList<orders::OrderCustomDescModel> customDesc;
    QString details;
    double extrasTotal = 0;
    if (m_options.showExtras) {
        customIds = m_provider.buildCustomIds(m_extras);
        customDesc = m_provider.buildCustomDesc(m_extras);
        details = m_provider.buildCustomizationDetails(m_extras);
        extrasTotal = m_provider.getExtrasTotalPrice(m_extras);
    }
    const QString preferences = m_options.showPreferences ? m_provider.getPrefrenceString(m_preferences) : QString();
    QString sizeName;
    // The item's own size id holds unless the size section is shown.
    QString sizeId = m_item.sizeId.value_or(QString());
    double sizePrice = 0;
    if (m_options.showVariants) {
        // Not null: the constructor switches showVariants off for an empty size list, and
        // _selectedSize falls back to the first entry otherwise.
        const MenuItemSizeModel *size = _selectedSize();
        sizeName = size->sizeName.value_or(QString());
        sizeId = size->sizeId.value_or(QString());
        sizePrice = size->price.value_or(0);
    }
    // A caller's callback takes precedence over the cart, even when both are given, as in a deal
    // pick.
    if (m_options.onSaved) {
        m_options.onSaved(DealItemCustomizationResult{extrasTotal, sizeName, sizePrice, sizeId, customIds, customDesc,
                                                      details, preferences});
    } else if (m_cart) {
        m_cart->addToCartWithCustomization(customDesc, customIds, details, m_item, sizeId, basePrice + extrasTotal,
                                           sizePrice, sizeName, preferences);
    }
    // Comes last, since the handover still uses the page's members.
    closeScreen();
}

void MenuAddOnScreen::closeScreen()
{
    closeMenuPage(this);
}

}   // namespace menu
