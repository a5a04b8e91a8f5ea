/*
 * Walks the user through a deal group by group and puts the finished deal into the cart. openDeal
 * stores the deal in DealProvider, the screen draws the provider's selected group, and a tapped
 * card goes through pickDealItem, which records the pick directly or after the add-on page. Both
 * ways end in advanceDeal, which moves the provider to the next group or completes the deal. The
 * provider's changed signal brings the new group back to the screen, so the screen holds no picks
 * itself.
 */
#include "ordering_module/menu/view/screens/deal_screen.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/deal_provider.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "ordering_module/menu/view/screens/menu_add_on_screen.h"
#include "ordering_module/menu/view/screens/menu_page.h"
#include "ordering_module/menu/view/widgets/menu_item_grid.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/toast/custom_toast.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace menu {

namespace {

// Follows a recorded pick: moves on to the next group, or for the last group builds the deal, adds
// it to the cart and schedules the close. The pick has to be stored before this runs, since
// buildCartDeal takes its contents from the provider.
void advanceDeal(DealProvider &deals, CartProvider &cart, int group, std::function<void()> close)
{
    // With 3 groups, picks in groups 0 and 1 select 1 and 2; for group 2 the test 2 < 2 fails and
    // the deal is built.
    if (group < deals.groupCount() - 1) {
        deals.setSelectedGroupIndex(group + 1);
        return;
    }
    // No result means no cart entry and no close, so the screen and its selections stay as they
    // are.
    const std::optional<CartDealModel> deal = deals.buildCartDeal();
    if (!deal)
        return;
    cart.addDealToCart(*deal);
    // After this frame: the tap that got here is still running.
    QPointer<DealProvider> holder(&deals);
    // A pick from the add-on page still has that page's own close ahead of it; waiting a turn of
    // the event loop lets it leave the navigator before the deal screen does.
    QTimer::singleShot(0, [holder, close = std::move(close)] {
        if (close)
            close();
        if (holder)
            holder->resetDealSelections();
    });
}

}   // namespace

bool openDeal(const MenuDealModel &deal, DealProvider &deals, const CartProvider &cart)
{
    const int method = cart.selectedMethod() ? int(*cart.selectedMethod()) : 0;
    if (!DealProvider::isOfferedFor(deal, method)) {
        CustomToast::showFailedCustomToast(l10n::tr("menu_screen_deal_is_not_available_for_this_order"));
        return false;
    }
    // Set after the check, so a refused deal leaves the one in the provider untouched.
    deals.setCurrentDeal(deal);
    return true;
}

// Records the item with its id and name; the size, price and customisation fields keep their
// defaults.
void selectSimpleDealItem(DealProvider &deals, CartProvider &cart, int group, const MenuItemModel &item,
                          std::function<void()> close)
{
    CartDealItemModel pick;
    pick.groupIndex = group;
    pick.itemId = item.itemId.value_or(0);
    pick.itemName = item.itemName.value_or(QString());
    deals.selectItemForGroup(group, pick);
    advanceDeal(deals, cart, group, std::move(close));
}

// The counterpart for an item that came back from the add-on page: size, extras and choices are
// copied into the pick. basePrice takes the size's price and extraPrice the extras' sum
// separately, so a size at 8.00 with extras of 1.50 is stored as 8.00 and 1.50, not 9.50.
void takeCustomizedDealItem(DealProvider &deals, CartProvider &cart, int group, const MenuItemModel &item,
                            const DealItemCustomizationResult &result, std::function<void()> close)
{
    CartDealItemModel pick;
    pick.groupIndex = group;
    pick.itemId = item.itemId.value_or(0);
    pick.itemName = item.itemName.value_or(QString());
    pick.sizeName = result.sizeName;
    pick.basePrice = result.sizePrice;
    pick.sizeId = result.sizeId;
    pick.customIds = result.customIds;
    pick.customDesc = result.customDesc;
    pick.preferenceNames = result.preferenceNames;
    pick.extraPrice = result.extrasTotal;
    deals.selectItemForGroup(group, pick);
    advanceDeal(deals, cart, group, std::move(close));
}

void pickDealItem(DealProvider &deals, CartProvider &cart, int group, const MenuItemModel &item,
                  std::function<void()> close)
{
    if (item.itemWithoutAnyCustomization()) {
        selectSimpleDealItem(deals, cart, group, item, std::move(close));
        return;
    }
    ItemCustomizationProvider &provider = getIt().get<ItemCustomizationProvider>();
    provider.resetForItem(item);
    MenuAddOnScreen::Options options;
    options.showVariants = item.isVariantAvailable();
    options.showPreferences = item.isChoicesAvailable();
    options.showExtras = item.isCustomizationAvailable();
    // The callback runs later, when the add-on page saves, so both providers are watched rather
    // than held by plain reference.
    QPointer<DealProvider> holder(&deals);
    QPointer<CartProvider> target(&cart);
    options.onSaved = [holder, target, group, item,
                       close = std::move(close)](const DealItemCustomizationResult &result) {
        if (holder && target)
            takeCustomizedDealItem(*holder, *target, group, item, result, close);
    };
    navigatorKey().push(new MenuAddOnScreen(item, std::move(options), provider, &cart));
}

// Builds the fixed frame once: app bar, deal name and price, Back button, stepper and scroll area.
// The name and price are read here and not updated later, so the deal has to be current before the
// screen is made.
DealScreen::DealScreen(DealProvider &deals, CartProvider &cart, QWidget *parent)
    : QWidget(parent), m_deals(deals), m_cart(cart)
{
    setObjectName(QStringLiteral("dealScreen"));
    setAttribute(Qt::WA_StyledBackground);
    const std::optional<MenuDealModel> deal = deals.currentDeal();
    const QString name = deal ? deal->dealName.value_or(QString()) : QString();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool narrow = Responsive::isMobile(parent ? parent : navigatorKey().context());
    column->addWidget(menuPageAppBar(
        name, narrow, [this] { closeScreen(); }, this));
    auto *page = new QWidget(this);
    auto *body = new QVBoxLayout(page);
    body->setContentsMargins(16, 8, 16, 8);
    body->setSpacing(0);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(name, page);
    title->setObjectName(QStringLiteral("dealName"));
    AppTextStyles::header(18).applyTo(title);
    titles->addWidget(title);
    auto *price =
        new QLabel(deal && deal->dealPrice ? CurrencyFormatter::toCurrency(*deal->dealPrice) : QString(), page);
    price->setObjectName(QStringLiteral("dealPrice"));
    titles->addWidget(price);
    header->addLayout(titles, 1);
    m_back = new QPushButton(l10n::tr("Settle_print_back"), page);
    m_back->setObjectName(QStringLiteral("dealBack"));
    m_back->setProperty("variant", "dealBack");
    // Steps back one group, from index 2 to 1 for example; from the first group it leaves the
    // screen.
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_deals.selectedGroupIndex() > 0)
            m_deals.setSelectedGroupIndex(m_deals.selectedGroupIndex() - 1);
        else
            closeScreen();
    });
    header->addWidget(m_back, 0, Qt::AlignTop);
    body->addLayout(header);
    body->addSpacing(20);
    m_stepper = new QWidget(page);
    m_stepper->setObjectName(QStringLiteral("dealGroupStepper"));
    m_stepper->setFixedHeight(40);
    body->addWidget(m_stepper);
    body->addSpacing(16);
    m_content = new QScrollArea(page);
    m_content->setWidgetResizable(true);
    m_content->setFrameShape(QFrame::NoFrame);
    body->addWidget(m_content, 1);
    column->addWidget(page, 1);

    // Redraws just for a group change; a changed signal that leaves the index alone keeps the
    // cards and the scroll position.
    connect(&m_deals, &DealProvider::changed, this, [this] {
        if (m_deals.selectedGroupIndex() != m_shownGroup)
            rebuildGroup();
    });
    rebuildGroup();
}

QList<QPushButton *> DealScreen::itemCards() const
{
    QList<QPushButton *> cards;
    if (QWidget *content = m_content->widget()) {
        for (MenuItemCard *card : content->findChildren<MenuItemCard *>())
            cards << card;
    }
    return cards;
}

void DealScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (DealProvider::itemColumns(Responsive::windowWidth(this)) != m_shownColumns)
        rebuildGroup();
}

void DealScreen::rebuildStepper()
{
    // Deleting a layout leaves its widgets alive, and a widget accepts a new layout just when it
    // has none, so both the layout and the labels have to go.
    delete m_stepper->layout();
    // Direct children suffice: deleting them takes their own children along, and listing those too
    // would delete them twice.
    qDeleteAll(m_stepper->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    auto *row = new QHBoxLayout(m_stepper);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int selected = m_deals.selectedGroupIndex();
    for (int i = 0; i < m_deals.groupCount(); ++i) {
        if (i > 0) {
            auto *connector = new QLabel(m_stepper);
            connector->setFixedSize(28, 2);
            connector->setProperty("role", "stepConnector");
            // With index 1 of 3 groups selected, the line before pill 2 is done (0 < 1) and the
            // one before pill 3 is not (1 < 1); pills 1 and 2 are drawn active.
            connector->setProperty("done", i - 1 < selected);
            row->addWidget(connector);
        }
        auto *pill = new QLabel(l10n::tr("Settle_print_item") + QLatin1Char(' ') + QString::number(i + 1), m_stepper);
        pill->setObjectName(i <= selected ? QStringLiteral("stepPillActive") : QStringLiteral("stepPill"));
        pill->setAlignment(Qt::AlignCenter);
        row->addWidget(pill);
    }
    row->addStretch(1);
}

// Redraws stepper and cards from the provider. The shown group and column count are noted first,
// because the changed handler and resizeEvent compare against them.
void DealScreen::rebuildGroup()
{
    m_shownGroup = m_deals.selectedGroupIndex();
    m_shownColumns = DealProvider::itemColumns(Responsive::windowWidth(this));
    rebuildStepper();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dealGroupContent"));
    paintWhite(content);
    auto *sections = new QVBoxLayout(content);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(0);
    const std::optional<MenuDealModel> deal = m_deals.currentDeal();
    const QList<MenuDealGroupModel> groups =
        deal ? deal->itemGroupList.value_or(QList<MenuDealGroupModel>()) : QList<MenuDealGroupModel>();
    const int group = m_shownGroup;
    bool any = false;
    // An index outside the deal's groups, or no current deal, falls through to the no-items label.
    if (group >= 0 && group < groups.size()) {
        const CardDisplay display = CardDisplay::fromPrefs();
        for (const MenuCategoryModel &category : groups.at(group).categoryList.value_or(QList<MenuCategoryModel>())) {
            const QList<MenuItemModel> items = category.itemListWidget.value_or(QList<MenuItemModel>());
            if (items.isEmpty())
                continue;
            any = true;
            sections->addWidget(menuSectionHeader(category.categryName.value_or(QString()), content));
            auto *gridHolder = new QWidget(content);
            auto *grid = new QGridLayout(gridHolder);
            grid->setContentsMargins(0, 8, 0, 0);
            grid->setSpacing(10);
            for (int i = 0; i < items.size(); ++i) {
                // Copied, since the tap handler outlives the local list.
                const MenuItemModel item = items.at(i);
                QPointer<DealScreen> self(this);
                auto onTap = [self, item, group] {
                    if (self)
                        pickDealItem(self->m_deals, self->m_cart, group, item, [self] {
                            if (self)
                                self->closeScreen();
                        });
                };
                auto *card = new MenuItemCard(item.itemName.value_or(QString()), item.getEffectivePrice(),
                                              item.itemImage.value_or(QString()), onTap, item.isVeg.value_or(0) == 1,
                                              item.isSoldOut(), display, false, gridHolder);
                // With 3 columns, the fifth item (i = 4) goes to row 1, column 1; the column count
                // must not be 0 here.
                grid->addWidget(card, i / m_shownColumns, i % m_shownColumns);
            }
            // Equal stretch for empty columns too, so a lone item keeps one column's width instead
            // of filling the row.
            for (int c = 0; c < m_shownColumns; ++c)
                grid->setColumnStretch(c, 1);
            sections->addWidget(gridHolder);
            sections->addSpacing(16);
        }
    }
    if (!any) {
        auto *none = new QLabel(l10n::tr("menu_screen_no_item_found"), content);
        none->setObjectName(QStringLiteral("dealNoItems"));
        none->setAlignment(Qt::AlignCenter);
        sections->addWidget(none, 1);
    } else {
        sections->addStretch(1);
    }
    // The scroll area takes ownership and deletes the content shown before.
    m_content->setWidget(content);
}

void DealScreen::closeScreen()
{
    closeMenuPage(this);
}

}   // namespace menu
