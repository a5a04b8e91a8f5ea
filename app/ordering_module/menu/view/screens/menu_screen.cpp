/*
 * Assembles the main ordering screen: categories, search boxes, item grid, a row of action buttons
 * and, on wide windows, the cart beside them. One of three arrangements is built according to
 * MenuType, out of the same building blocks. The state lives in MenuProvider and CartProvider;
 * taps and typing write to them, and their changed signals switch the stacked pages and refresh
 * the labels. Other modules are reached through the navigation registry, and a button whose entry
 * is not offered is left out. The pointers in Private have to be set before build runs.
 */
#include "ordering_module/menu/view/screens/menu_screen.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/screens/cart_screen.h"
#include "ordering_module/cart/view/widgets/cart_content.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "ordering_module/menu/view/widgets/category_widgets.h"
#include "ordering_module/menu/view/widgets/menu_item_grid.h"
#include "shared/controls/custom_search_field.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using menu::MenuType;

namespace {

// Failed load: the grid's place holds this until a retry succeeds.
QWidget *menuErrorView(std::function<void()> retry, QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("menuErrorView"));
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    auto *icon = new QLabel(QStringLiteral("\u26A0"), view);
    icon->setAlignment(Qt::AlignCenter);
    icon->setProperty("role", "failureIcon");
    column->addWidget(icon);
    for (const QString &text :
         {l10n::tr("menu_screen_failed_to_load_menu"), l10n::tr("menu_screen_check_your_connection_or_local_data")}) {
        auto *label = new QLabel(text, view);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    auto *button = new QPushButton(QStringLiteral("↻  ") + l10n::tr("retry"), view);
    button->setObjectName(QStringLiteral("menuRetry"));
    button->setProperty("variant", "retry");
    QObject::connect(button, &QPushButton::clicked, view, [retry = std::move(retry)] { retry(); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

// Adds the count from 1 up: 3 gives "Orders (3)" for the label "Orders", 0 gives the bare label.
QString countLabel(const QString &label, int count)
{
    return count >= 1 ? label + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')') : label;
}

}   // namespace

// Widgets and handlers of one screen. Pointers to widgets stay null when the chosen arrangement
// does not build them, so the refresh methods test them first.
struct MenuScreen::Private {
    MenuScreen *q = nullptr;
    menu::MenuProvider *menu = nullptr;
    CartProvider *cart = nullptr;
    ordering::ActiveOrderProvider *orders = nullptr;
    // The cart's itemAddedCount when last looked at; onCartChanged compares with it to tell an
    // added item from other changes.
    int lastCartChangeCount = 0;
    CartScrollPosition cartScroll;   // the cart panel's own, kept with the screen
    QString lastMenuName;
    // Fixed in the constructor from the window width; a later resize does not alter the
    // arrangement.
    bool phone = false;
    bool built = false;

    CustomSearchField *itemCode = nullptr;
    CustomSearchField *itemName = nullptr;
    QStackedLayout *gridStack = nullptr;
    QWidget *loader = nullptr;
    QWidget *errorView = nullptr;
    QScrollArea *gridScroll = nullptr;
    QStackedLayout *contentStack = nullptr;   // category grid or items
    QWidget *categoryGrid = nullptr;
    QWidget *backToCategory = nullptr;
    QList<QPushButton *> countButtons;

    // Builds the items area as a stack of three pages. It is created once per screen whatever the
    // arrangement, and build calls refreshGridState afterwards to pick the page that fits the
    // provider's state.
    QWidget *buildMenuGrid()
    {
        auto *holder = new QWidget(q);
        gridStack = new QStackedLayout(holder);
        loader = commonLoader(holder);
        errorView = menuErrorView([m = menu] { m->retryLoad(); }, holder);
        gridScroll = new QScrollArea(holder);
        gridScroll->setObjectName(QStringLiteral("menuGridScroll"));
        gridScroll->setWidgetResizable(true);
        gridScroll->setFrameShape(QFrame::NoFrame);
        gridScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Already styled by the policy's layout: set through the look helper.
        AppStyle::setLook(gridScroll->verticalScrollBar(), "variant", QStringLiteral("thinAccent"));
        gridScroll->setWidget(new menu::MenuItemGridView(*menu, *cart, gridScroll));
        gridStack->addWidget(loader);
        gridStack->addWidget(errorView);
        gridStack->addWidget(gridScroll);
        return holder;
    }

    // Loading wins over an error, so a retry shows the loader while it runs, even if hasError were
    // still set.
    void refreshGridState()
    {
        if (!gridStack)
            return;
        if (menu->isLoading() || menu->isAdditionalMenuLoading())
            gridStack->setCurrentWidget(loader);
        else if (menu->hasError())
            gridStack->setCurrentWidget(errorView);
        else
            gridStack->setCurrentWidget(gridScroll);
    }

    // The cart panel, with the seat strip on top when seat-wise ordering is on and a module offers
    // one. The setting is read once, while the panel is built.
    QWidget *buildCartScreen()
    {
        auto *holder = new QWidget(q);
        auto *box = new QVBoxLayout(holder);
        box->setContentsMargins(4, 8, 4, 8);
        if (AppPref::getIsSeatWiseOrdering()) {
            if (const auto strip = nav::registry().get<nav::Id::SeatStrip>())
                box->addWidget(strip(holder));
        }
        box->addWidget(new CartScreen(*cart, &cartScroll, holder));
        return holder;
    }

    QPushButton *actionButton(const QString &name, const QString &label, bool filled, QWidget *parent)
    {
        auto *button = new QPushButton(label, parent);
        button->setObjectName(name);
        button->setMinimumHeight(45);
        button->setProperty("variant", "menuAction");
        button->setProperty("filled", filled);
        return button;
    }

    // Builds the row from what the navigation registry offers at this moment; a click asks the
    // registry again, so an entry withdrawn since does nothing. On a phone the online-orders
    // button is the one that can appear, as the others need a wide window.
    QWidget *actionButtons()
    {
        using nav::Id;
        const nav::Registry &hooks = nav::registry();
        auto *row = new QWidget(q);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        countButtons.clear();
        if (!phone && hooks.offers(Id::OpenOrders)) {
            auto *orders = actionButton(QStringLiteral("ordersButton"), QString(), true, row);
            // Looks the registry up afresh at each call, and shows the label without a number when
            // no count is offered.
            auto refresh = [orders] {
                const nav::Registry &now = nav::registry();
                const int count = now.offers(Id::ActiveOrderCount) ? now.call<Id::ActiveOrderCount>() : 0;
                orders->setText(countLabel(l10n::tr("menu_screen_active_orders"), count));
            };
            refresh();
            QObject::connect(orders, &QPushButton::clicked, orders,
                             [] { nav::registry().callIfOffered<Id::OpenOrders>(); });
            QObject::connect(cart, &CartProvider::changed, orders, refresh);
            // Placed orders land in the store after the cart is cleared, and
            // synced ones never touch the cart.
            if (!this->orders && getIt().isRegistered<ordering::ActiveOrderProvider>())
                this->orders = &getIt().get<ordering::ActiveOrderProvider>();
            // The member, not the button of the same name: the store given to the constructor or,
            // failing that, the registered one. With neither, the label follows the cart alone.
            if (this->orders)
                QObject::connect(this->orders, &ordering::ActiveOrderProvider::changed, orders, refresh);
            layout->addWidget(orders, 1);
        }
        if (hooks.offers(Id::OpenOnlineOrders) && hooks.offers(Id::IsOnlineMode) && hooks.call<Id::IsOnlineMode>()) {
            auto *online = actionButton(QStringLiteral("onlineOrdersButton"), QString(), false, row);
            const int count = hooks.offers(Id::NewOnlineOrderCount) ? hooks.call<Id::NewOnlineOrderCount>() : 0;
            online->setText(countLabel(l10n::tr("menu_screen_online_orders"), count));
            QObject::connect(online, &QPushButton::clicked, online,
                             [] { nav::registry().callIfOffered<Id::OpenOnlineOrders>(); });
            layout->addWidget(online, 1);
        }
        if (!phone && hooks.offers(Id::ClearCartDialog)) {
            auto *clear = actionButton(QStringLiteral("clearCartButton"), QStringLiteral("Cart"), false, row);
            // An empty cart gets a toast instead of the dialog; the check is made at the tap, as
            // the content changes while the button stays.
            QObject::connect(clear, &QPushButton::clicked, clear, [c = cart] {
                if (c->hasAnyCartContent())
                    nav::registry().callIfOffered<Id::ClearCartDialog>(navigatorKey().context());
                else
                    CustomToast::showFailedCustomToast(l10n::tr("menu_screen_cart_is_already_empty"));
            });
            layout->addWidget(clear);
        }
        if (!phone && hooks.offers(Id::OpenCustomerPopup))
            layout->addWidget(buildCustomerButton(row));
        // Nothing offered: the empty row is hidden so it takes no space.
        if (layout->count() == 0)
            row->hide();
        return row;
    }

    // Take Away or Home Delivery before the seat's order is placed: the
    // customer's name (or "Customer"), and a cross that drops pending details.
    QWidget *buildCustomerButton(QWidget *parent)
    {
        auto *holder = new QWidget(parent);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        auto *customer = actionButton(QStringLiteral("customerButton"), QString(), false, holder);
        customer->setMaximumWidth(130);
        auto *clear = new QPushButton(QStringLiteral("\u2715"), holder);
        clear->setObjectName(QStringLiteral("clearPendingCustomer"));
        clear->setFixedSize(18, 18);
        clear->setProperty("variant", "clearBadge");
        row->addWidget(customer);
        row->addWidget(clear);
        QObject::connect(customer, &QPushButton::clicked, customer,
                         [] { nav::registry().callIfOffered<nav::Id::OpenCustomerPopup>(); });
        QObject::connect(clear, &QPushButton::clicked, clear, [c = cart] { c->clearPendingCustomerDetails(); });
        auto refresh = [c = cart, holder, customer, clear] {
            const std::optional<orders::OrderMethod> method = c->selectedMethod();
            // With no method chosen the optional equals neither value and the holder stays hidden;
            // the same goes once the active order is no longer empty.
            const bool shown = (method == orders::OrderMethod::TakeAway || method == orders::OrderMethod::HomeDelivery)
                               && c->isActiveOrderEmpty();
            holder->setVisible(shown);
            const std::optional<orders::OrderCustomerModel> pending = c->pendingCustomerDetails();
            const QString name = pending ? pending->userName.trimmed() : QString();
            // A blank name or "guest" in upper or lower case shows the general label, so "  Guest
            // " does too after trimming.
            customer->setText(name.isEmpty() || name.compare(QLatin1String("guest"), Qt::CaseInsensitive) == 0
                                  ? l10n::tr("menu_screen_customer")
                                  : name);
            clear->setVisible(pending.has_value());
        };
        QObject::connect(cart, &CartProvider::changed, holder, refresh);
        refresh();
        return holder;
    }

    // Creates the two search boxes, which write straight to the provider's search terms.
    // horizontalView means the category strip runs across the top: the margins differ and, on a
    // wide window, the menu dropdown shares the row. leadingAction may be null.
    QWidget *searchFields(bool horizontalView, QWidget *leadingAction)
    {
        auto *holder = new QWidget(q);
        auto *outer = new QVBoxLayout(holder);
        outer->setContentsMargins(0, horizontalView ? 10 : 6, 0, horizontalView ? 4 : 6);
        outer->setSpacing(6);
        itemCode = new CustomSearchField(
            phone ? l10n::tr("menu_screen_code_here") : l10n::tr("menu_screen_search_itemcode"),
            [m = menu](const QString &text) { m->setSearchItemCode(text); }, holder);
        itemCode->setObjectName(QStringLiteral("itemCodeSearch"));
        itemName = new CustomSearchField(
            phone ? l10n::tr("menu_screen_item_here") : l10n::tr("menu_screen_search_item"),
            [m = menu](const QString &text) { m->setSearchItemName(text); }, holder);
        itemName->setObjectName(QStringLiteral("itemNameSearch"));
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        // A phone has no room beside the boxes, so the action gets a line of its own.
        if (leadingAction && phone) {
            outer->addWidget(leadingAction);
        } else if (leadingAction) {
            row->addWidget(leadingAction);
        }
        if (horizontalView && !phone)
            row->addWidget(new menu::AdditionalMenuDropdown(*menu, false, holder), 1);
        row->addWidget(itemCode, 1);
        row->addWidget(itemName, 1);
        outer->addLayout(row);
        return holder;
    }

    void clearSearchFields()
    {
        // Skipped just when boxes and provider are all empty, so a term left in the provider is
        // cleared even if the boxes show nothing.
        if (itemCode && itemName && itemCode->text().isEmpty() && itemName->text().isEmpty()
            && menu->searchItemCode().isEmpty() && menu->searchItemName().isEmpty())
            return;
        if (itemCode) {
            // The field's signals are blocked so that the provider hears of the change once,
            // through clearSearch, and not box by box.
            const QSignalBlocker block(itemCode);
            itemCode->clear();
        }
        if (itemName) {
            const QSignalBlocker block(itemName);
            itemName->clear();
        }
        menu->clearSearch();
    }

    void onCartChanged()
    {
        // A cart signal that leaves the count alone, say at 4, keeps the search; when the count
        // goes from 4 to 5 the search is cleared for the next item.
        if (cart->itemAddedCount() == lastCartChangeCount)
            return;
        lastCartChangeCount = cart->itemAddedCount();
        clearSearchFields();
    }

    // Builds the category cards with a loader and an empty notice as alternatives. The refresh
    // closure does the work: it runs here once and again on the provider's changed signal, and
    // keeps the last drawn state to skip needless rebuilds.
    QWidget *buildCategoryGrid()
    {
        auto *holder = new QWidget(q);
        holder->setObjectName(QStringLiteral("categoryGrid"));
        auto *stack = new QStackedLayout(holder);
        auto *loading = commonLoader(holder);
        auto *none = new QLabel(l10n::tr("managemenu_no_categories_found"), holder);
        none->setAlignment(Qt::AlignCenter);
        auto *scroll = new QScrollArea(holder);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        stack->addWidget(loading);
        stack->addWidget(none);
        stack->addWidget(scroll);
        // Rebuilt only when the loading flag or the categories change.
        auto last = std::make_shared<std::optional<std::pair<bool, QList<menu::MenuCategoryModel>>>>();
        // The connection holds a copy of this closure; the shared pointer makes both copies use
        // the same remembered state.
        auto refresh = [this, stack, loading, none, scroll, last] {
            std::pair<bool, QList<menu::MenuCategoryModel>> key{menu->isLoading(), menu->visibleTopLevelCategories()};
            if (*last && (*last)->first == key.first && menu::isSameCategoryList((*last)->second, key.second))
                return;
            *last = std::move(key);
            // Returning here is no dead end, as the end of loading changes the key and lets the
            // next call through.
            if (menu->isLoading()) {
                stack->setCurrentWidget(loading);
                return;
            }
            const QList<menu::MenuCategoryModel> &categories = menu->visibleTopLevelCategories();
            if (categories.isEmpty()) {
                stack->setCurrentWidget(none);
                return;
            }
            auto *content = new QWidget;
            auto *grid = new QGridLayout(content);
            const int columns = phone ? 2 : 5;
            grid->setSpacing(phone ? 8 : 12);
            grid->setContentsMargins(0, 8, 0, 8);
            for (int i = 0; i < categories.size(); ++i) {
                const menu::MenuCategoryModel category = categories[i];
                grid->addWidget(new menu::SubCategoryCard(
                                    category.categryName.value_or(QString()), category.categryImage.value_or(QString()),
                                    [m = menu, category] { m->setSelectedCategoryForGridView(category); }, content),
                                i / columns, i % columns);
            }
            // Gives the spare height to the first row after the cards: 12 categories in 5 columns
            // fill rows 0 to 2, and (12 + 4) / 5 = 3 is the row that stretches.
            grid->setRowStretch(int((categories.size() + columns - 1) / columns), 1);
            scroll->setWidget(content);
            stack->setCurrentWidget(scroll);
        };
        QObject::connect(menu, &menu::MenuProvider::changed, holder, refresh);
        refresh();
        return holder;
    }

    // The category-grid layout: categories until one is chosen or a search
    // runs, then the items with a way back.
    void refreshCategoryGridLayout()
    {
        if (!contentStack)
            return;
        if (menu->selectedMenuName() != lastMenuName) {
            // Noted before the reset is scheduled, so the changed signals that follow do not
            // schedule it again.
            lastMenuName = menu->selectedMenuName();
            // Another menu makes the chosen category stale. Clearing waits for the event loop
            // because this method runs inside the provider's changed signal; q as context drops
            // the call if the screen goes first.
            QTimer::singleShot(0, q, [m = menu] { m->setSelectedCategoryForGridView(std::nullopt); });
        }
        // A failed load shows its error view (in the items' place), never
        // "No categories found".
        const bool showItems = menu->hasError() || menu->isSearchActive() || menu->selectedGridCategory().has_value();
        if (backToCategory)
            backToCategory->setVisible(menu->selectedGridCategory().has_value());
        // Index 0 is the category grid and 1 the items, in the order build adds them.
        contentStack->setCurrentIndex(showItems ? 1 : 0);
    }

    QWidget *buildBackToCategoryButton()
    {
        auto *button =
            actionButton(QStringLiteral("backToCategory"), QStringLiteral("\u2190  Back to Category"), false, q);
        button->setFixedHeight(45);
        // Both have to be cleared: a chosen category and a running search each keep the items on
        // show.
        QObject::connect(button, &QPushButton::clicked, q, [this] {
            menu->setSelectedCategoryForGridView(std::nullopt);
            clearSearchFields();
        });
        return button;
    }

    // Lays out the screen once, for one MenuType. The signal connections come after the widgets
    // they switch, and each is followed by a direct refresh, since nothing may have been signalled
    // yet.
    void build(MenuType type)
    {
        auto *root = new QHBoxLayout(q);
        root->setContentsMargins(0, 0, 0, 0);
        root->setSpacing(0);
        // Made first but added last, so it closes the row; a phone has no cart panel here.
        QWidget *cartPanel = phone ? nullptr : buildCartScreen();

        if (type == MenuType::vertical || type == MenuType::twoColumn) {
            const bool two = type == MenuType::twoColumn;
            auto *categoryColumn = new QWidget(q);
            auto *cc = new QVBoxLayout(categoryColumn);
            cc->setContentsMargins(8, 8, 0, 8);
            cc->setSpacing(10);
            cc->addWidget(new menu::AdditionalMenuDropdown(*menu, false, categoryColumn));
            cc->addWidget(new menu::CategoryListView(Qt::Vertical, two, *menu, categoryColumn), 1);
            auto *main = new QWidget(q);
            auto *mc = new QVBoxLayout(main);
            mc->setContentsMargins(8, 8, 8, 8);
            mc->setSpacing(0);
            mc->addWidget(actionButtons());
            mc->addSpacing(10);
            mc->addWidget(searchFields(false, nullptr));
            mc->addWidget(buildMenuGrid(), 1);
            // Stretch shares the width: on a wide window 1 : 4 : 2 for categories, items and cart,
            // or 2 : 4 : 2 with two category columns; on a phone 1 : 2 or 2 : 2.
            root->addWidget(categoryColumn, two ? 2 : 1);
            root->addWidget(main, phone ? 2 : 4);
        } else if (type == MenuType::horizontal) {
            auto *main = new QWidget(q);
            auto *mc = new QVBoxLayout(main);
            mc->setContentsMargins(8, 8, 8, 8);
            mc->setSpacing(0);
            mc->addWidget(actionButtons());
            if (phone) {
                mc->addSpacing(10);
                mc->addWidget(new menu::AdditionalMenuDropdown(*menu, true, main));
            }
            mc->addWidget(searchFields(true, nullptr));
            mc->addWidget(new menu::CategoryListView(Qt::Horizontal, false, *menu, main));
            mc->addSpacing(10);
            mc->addWidget(buildMenuGrid(), 1);
            root->addWidget(main, 2);
        } else {
            // The remaining types: a full-size category grid takes turns with the items in
            // contentStack.
            auto *main = new QWidget(q);
            auto *mc = new QVBoxLayout(main);
            mc->setContentsMargins(8, 8, 8, 8);
            mc->setSpacing(0);
            auto *top = new QHBoxLayout;
            top->setSpacing(10);
            auto *dropdown = new menu::AdditionalMenuDropdown(*menu, false, main);
            dropdown->setFixedWidth(150);
            top->addWidget(dropdown, 0, Qt::AlignLeft);
            top->addWidget(actionButtons(), 1);
            mc->addLayout(top);
            mc->addSpacing(10);
            // Created before the search row that takes it in and before the first
            // refreshCategoryGridLayout, which sets its visibility.
            backToCategory = buildBackToCategoryButton();
            mc->addWidget(searchFields(false, backToCategory));
            mc->addSpacing(10);
            auto *content = new QWidget(main);
            contentStack = new QStackedLayout(content);
            categoryGrid = buildCategoryGrid();
            contentStack->addWidget(categoryGrid);
            contentStack->addWidget(buildMenuGrid());
            mc->addWidget(content, 1);
            root->addWidget(main, phone ? 3 : 5);
            // Taken over before the first refresh, or that refresh would see a switch of menu and
            // drop the chosen category.
            lastMenuName = menu->selectedMenuName();
            QObject::connect(menu, &menu::MenuProvider::changed, q, [this] { refreshCategoryGridLayout(); });
            refreshCategoryGridLayout();
        }
        if (cartPanel)
            root->addWidget(cartPanel, 2);
        QObject::connect(menu, &menu::MenuProvider::changed, q, [this] { refreshGridState(); });
        refreshGridState();
    }
};

// Takes menu and cart from the service registry, where both have to be registered already.
MenuScreen::MenuScreen(MenuType type, QWidget *parent)
    : MenuScreen(type, getIt().get<menu::MenuProvider>(), getIt().get<CartProvider>(), parent)
{
}

// Works on the given providers, held as plain pointers, so they have to outlive the screen.
MenuScreen::MenuScreen(MenuType type, menu::MenuProvider &menu, CartProvider &cart, QWidget *parent,
                       ordering::ActiveOrderProvider *orders)
    : QWidget(parent), m_type(type), d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("menuScreen"));
    d->q = this;
    d->menu = &menu;
    d->cart = &cart;
    d->orders = orders;
    // Starts from the current count, so items added before the screen opened do not clear a
    // search.
    d->lastCartChangeCount = cart.itemAddedCount();
    // Without a parent the width counts as 0 and the wide arrangement is used.
    const double windowWidth = parent ? Responsive::windowWidth(parent) : 0;
    d->phone = windowWidth > 0 && Responsive::isMobileWidth(windowWidth);
    connect(&cart, &CartProvider::changed, this, [this] { d->onCartChanged(); });
    d->build(type);
}

MenuScreen::~MenuScreen()
{
    // A search never outlives the screen.
    QPointer<menu::MenuProvider> menu(d->menu);
    // The clearing is put off to the event loop, so listeners are not told of it while the screen
    // is being taken down. No context object is given, because this one is going away; the
    // QPointer guards against the provider going first.
    QTimer::singleShot(0, [menu] {
        if (menu)
            menu->clearSearch();
    });
}
