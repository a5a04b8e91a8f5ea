// Every screen, page and dialog the registry offers, built by the real
// module setups after a demo login against the back end's stand-in on
// 127.0.0.1, and looked over as shown: no visible text under 9 px, no raw
// translation key, no button whose text or icon does not fit, no picture
// that does not load.
#include "demo_session.h"
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "admin_module/manage_staff/view/add_new_staff_dialog.h"
#include "admin_module/manage_staff/view/view_staff_dialog.h"
#include "authentication/provider/login_provider.h"
#include "backend_stub.h"
#include "core/di/service_registry.h"
#include "core/local_db/hive_database_manager.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_models.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "localization/language_provider.h"
#include "localization/layout_direction.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/widgets/cart_action_buttons.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "startup/composition_root.h"
#include "startup/hive_registrar.h"
#include "startup/process_start.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace {

// Drives a table of rows, each pairing a registry id with a function that opens it, as one
// data-driven test per row the registry offers. The session is started once; each row then begins
// from a blank base page, is opened by a zero-delay timer, and is examined by a repeating timer
// that gathers problems as text and closes the windows that came up. The table is rebuilt from the
// live menu on each call, so the login has to come first. Rows share the navigator, menu and cart,
// while the records of missing keys and pictures are cleared before each opening.
constexpr int kSmallestTextPx = 9;

using Opener = std::function<void()>;

// What the rows open things over: the screen on top of the navigator.
QWidget *context()
{
    // The openers call this when they run, not while the table is being built, so a dialog gets
    // the page that is current at that moment.
    return navigatorKey().current();
}

// The id is a template argument because call picks its signature by it at compile time. This form
// suits only ids whose call takes no arguments, and nothing is built until the returned function
// runs.
template<nav::Id id>
Opener screen()
{
    return [] { navigatorKey().push(nav::registry().call<id>()); };
}

// A page that another module's screen embeds, in a page of its own.
template<nav::Id id>
Opener embedded()
{
    return [] {
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        // The wrapper page is what the navigator holds, so the look-over starts there and reaches
        // the embedded widget as a descendant. The layout is what gives that widget a size; one
        // without width or height would be passed over.
        column->addWidget(nav::registry().call<id>(page));
        navigatorKey().push(page);
    };
}

Opener customization(bool reduced)
{
    // The flag is captured by value, since the opener runs long after this function has returned.
    return [reduced] { navigatorKey().push(nav::registry().call<nav::Id::Customization>(reduced)); };
}

Opener cartButtons(bool narrow)
{
    return [narrow] {
        auto *page = new QWidget;
        (new QVBoxLayout(page))->addWidget(nav::registry().call<nav::Id::CartActionButtons>(narrow, page));
        navigatorKey().push(page);
    };
}

// Called both while the table is built, to decide whether a row is skipped, and again when the row
// opens, so both go by the same rule. Returns a copy of the first match, or nothing when no
// category has sub-categories.
std::optional<menu::MenuCategoryModel> categoryWithSubCategories()
{
    for (const menu::MenuCategoryModel &category : getIt().get<menu::MenuProvider>().topLevelCategories()) {
        // The list can be absent as well as empty. Both are ruled out here, because
        // orderingInCategory takes front() of it without a further test.
        if (category.subCategory && !category.subCategory->empty())
            return category;
    }
    return std::nullopt;
}

// The ordering screen with a category that holds sub-categories chosen, and
// then (`inside`) one of those opened.
Opener orderingInCategory(bool inside)
{
    return [inside] {
        auto &menu = getIt().get<menu::MenuProvider>();
        // The screen is pushed before the category is chosen, so the choice is a change made while
        // the screen already exists.
        navigatorKey().push(nav::registry().call<nav::Id::OrderingScreen>());
        if (const auto category = categoryWithSubCategories()) {
            menu.setSelectedCategoryId(category->categryId.value_or(0));
            if (inside)
                menu.navigateToSubCategory(category->subCategory->front());
        }
    };
}

// The staff screen with its form (adding, or editing the first account) or
// the first account's details over it.
Opener staffScreenWith(const QString &shown)
{
    return [shown] {
        navigatorKey().push(nav::registry().call<nav::Id::ManageStaff>());
        auto &staff = getIt().get<managestaff::ManageStaffProvider>();
        // Both loads are waited for before the choice below, which depends on whether the staff
        // list is empty and may read its first entry.
        QCoro::waitFor(staff.getAllPOSUser());
        QCoro::waitFor(staff.getUserType());
        // With no accounts the edit and details variants fall back to the add form, which keeps
        // first() from being called on an empty list.
        if (shown == QLatin1String("add form") || staff.staffList().isEmpty()) {
            // The dialog is handed only the provider and a parent, so the mode, and for editing
            // the account, have to be set on the provider before present is called.
            staff.setIsUpdateStaff(false);
            managestaff::AddNewStaffDialog::present(staff, context());
        } else if (shown == QLatin1String("edit form")) {
            staff.setIsUpdateStaff(true, staff.staffList().first());
            managestaff::AddNewStaffDialog::present(staff, context());
        } else {
            managestaff::ViewStaffDialog::present(staff.staffList().first(), context());
        }
    };
}

// One thing to open. The id and variant together name the row in the test output, so two rows with
// the same id need different variants.
struct Row {
    nav::Id id;
    QString variant;
    // Runs inside the event loop of the test. It may do nothing for a row with a skip text, as
    // everyScreen skips such a row before calling it.
    Opener open;
    // Why the row cannot be looked at offscreen; empty when it can.
    QString skip;
};

// Returns a copy of the first menu item the predicate accepts, or nothing. Rows use it twice with
// the same predicate: for the skip text and, when opened, for the item itself.
std::optional<menu::MenuItemModel> firstItem(const std::function<bool(const menu::MenuItemModel &)> &wanted)
{
    for (const menu::MenuItemModel &item : getIt().get<menu::MenuProvider>().allItems()) {
        if (wanted(item))
            return item;
    }
    return std::nullopt;
}

std::optional<menu::MenuDealModel> firstDeal()
{
    // The menu may not be loaded, and a loaded menu may carry no deal list or an empty one, so the
    // tests have to run in this order before first() is taken.
    const auto &current = getIt().get<menu::MenuProvider>().currentMenu();
    if (current && current->dealList && !current->dealList->isEmpty())
        return current->dealList->first();
    return std::nullopt;
}

// A cart with one plain item, as the settle and split screens are opened with.
orders::ActiveOrderModel draftOrder()
{
    CartProvider &cart = getIt().get<CartProvider>();
    // The cart provider is shared by all rows, so content left by an earlier row is used as it is
    // and no second item is added. If the menu has no item free of customization, the draft is
    // made from the cart as it stands.
    if (!cart.hasAnyCartContent()) {
        if (const auto item = firstItem([](const menu::MenuItemModel &i) { return i.itemWithoutAnyCustomization(); }))
            cart.addToCart(*item);
    }
    return DraftOrderFactory::fromCart(cart);
}

// Builds the whole table anew on every call. Its length and order stay the same, which the index
// handed from everyScreen_data to everyScreen relies on; only the skip texts of some rows depend
// on the menu.
QList<Row> rows()
{
    using nav::Id;
    // Makes a skip text: noItem("deal") gives "the demo menu has no deal".
    const auto noItem = [](const char *what) {
        return QStringLiteral("the demo menu has no %1").arg(QLatin1String(what));
    };
    // Each entry is id, variant, opener, skip text. An opener that needs menu data repeats the
    // lookup of its skip text, so the item is fetched fresh when the row runs.
    QList<Row> all{
        {Id::LandingPage, {}, screen<Id::LandingPage>(), {}},
        {Id::WelcomeDashboard, {}, screen<Id::WelcomeDashboard>(), {}},
        {Id::AdminDashboard, {}, screen<Id::AdminDashboard>(), {}},
        {Id::OrderingScreen, {}, screen<Id::OrderingScreen>(), {}},
        {Id::OrderingScreen, QStringLiteral("a category with sub-categories"), orderingInCategory(false),
         categoryWithSubCategories() ? QString() : noItem("category with sub-categories")},
        {Id::OrderingScreen, QStringLiteral("inside a sub-category"), orderingInCategory(true),
         categoryWithSubCategories() ? QString() : noItem("category with sub-categories")},
        {Id::CashierLogin, {}, screen<Id::CashierLogin>(), {}},
        {Id::MobileOnboarding, {}, screen<Id::MobileOnboarding>(), {}},
        {Id::RestaurantOnboarding, {}, screen<Id::RestaurantOnboarding>(), {}},
        {Id::PartnerRestaurantList, {}, screen<Id::PartnerRestaurantList>(), {}},
        {Id::SupportTicket, {}, screen<Id::SupportTicket>(), {}},
        {Id::LanguageSelection, {}, screen<Id::LanguageSelection>(), {}},
        {Id::LanguageSelectionAfterDemo, {}, screen<Id::LanguageSelectionAfterDemo>(), {}},
        {Id::OnlineOrders, {}, screen<Id::OnlineOrders>(), {}},
        {Id::OnlineOrdersStandalone, {}, screen<Id::OnlineOrdersStandalone>(), {}},
        {Id::TableReservations, {}, screen<Id::TableReservations>(), {}},
        {Id::PrinterSettings, {}, screen<Id::PrinterSettings>(), {}},
        {Id::PrinterCustomization, {}, screen<Id::PrinterCustomization>(), {}},
        {Id::LabelPrinterDesign, {}, screen<Id::LabelPrinterDesign>(), {}},
        {Id::RealTimeOfferHome, {}, screen<Id::RealTimeOfferHome>(), {}},
        {Id::WeightScaleSettings, {}, screen<Id::WeightScaleSettings>(), {}},
        {Id::Customization, QStringLiteral("full"), customization(false), {}},
        {Id::Customization, QStringLiteral("reduced"), customization(true), {}},
        {Id::Reports, {}, screen<Id::Reports>(), {}},
        {Id::TotalSalesReport, {}, screen<Id::TotalSalesReport>(), {}},
        {Id::TodaySalesReport, {}, screen<Id::TodaySalesReport>(), {}},
        {Id::VoidOrderReport, {}, screen<Id::VoidOrderReport>(), {}},
        {Id::DiscountOrderReport, {}, screen<Id::DiscountOrderReport>(), {}},
        {Id::RefundDetailsReport, {}, screen<Id::RefundDetailsReport>(), {}},
        {Id::TaxSummaryReport, {}, screen<Id::TaxSummaryReport>(), {}},
        {Id::ExpenseTransReport, {}, screen<Id::ExpenseTransReport>(), {}},
        {Id::CustomerListReport, {}, screen<Id::CustomerListReport>(), {}},
        {Id::CustomerListByRevenueReport, {}, screen<Id::CustomerListByRevenueReport>(), {}},
        {Id::SearchCustomerReport, {}, screen<Id::SearchCustomerReport>(), {}},
        {Id::RazorpayPayoutReport, {}, screen<Id::RazorpayPayoutReport>(), {}},
        {Id::TableReservationReport, {}, screen<Id::TableReservationReport>(), {}},
        {Id::SalesByItemReport, {}, screen<Id::SalesByItemReport>(), {}},
        {Id::SalesByVariantReport, {}, screen<Id::SalesByVariantReport>(), {}},
        {Id::SalesByCategoryReport, {}, screen<Id::SalesByCategoryReport>(), {}},
        {Id::SalesByTopSellingReport, {}, screen<Id::SalesByTopSellingReport>(), {}},
        {Id::SalesByIngredientsReport, {}, screen<Id::SalesByIngredientsReport>(), {}},
        {Id::SalesBySessionReport, {}, screen<Id::SalesBySessionReport>(), {}},
        {Id::WeightedAverageTransactionReport, {}, screen<Id::WeightedAverageTransactionReport>(), {}},
        {Id::SalesByPosUserReport, {}, screen<Id::SalesByPosUserReport>(), {}},
        {Id::ComparisonReport, {}, screen<Id::ComparisonReport>(), {}},
        {Id::ComparisonProductReport, {}, screen<Id::ComparisonProductReport>(), {}},
        {Id::DailyClosingReport, {}, screen<Id::DailyClosingReport>(), {}},
        {Id::PosEndDayReport, {}, screen<Id::PosEndDayReport>(), {}},
        {Id::FiscalReport, {}, screen<Id::FiscalReport>(), {}},
        {Id::Expenses, {}, screen<Id::Expenses>(), {}},
        {Id::EndDay, {}, screen<Id::EndDay>(), {}},
        {Id::PosNetworkSettings, {}, screen<Id::PosNetworkSettings>(), {}},
        {Id::ManageMenu, {}, screen<Id::ManageMenu>(), {}},
        {Id::AddMenuItem, {}, [] { navigatorKey().push(nav::registry().call<Id::AddMenuItem>([](bool) {})); }, {}},
        {Id::EditMenuItem,
         {},
         [] { navigatorKey().push(nav::registry().call<Id::EditMenuItem>(qint64(101), [](bool) {})); },
         {}},
        {Id::ItemOptions, {}, [] { navigatorKey().push(nav::registry().call<Id::ItemOptions>(qint64(101))); }, {}},
        {Id::AiMenuUpload, {}, [] { navigatorKey().push(nav::registry().call<Id::AiMenuUpload>(false, true)); }, {}},
        {Id::OnboardingMenuUploadStep,
         {},
         [] { navigatorKey().push(nav::registry().call<Id::OnboardingMenuUploadStep>([] {}, [] {})); },
         {}},
        {Id::OnboardingQuestions, {}, screen<Id::OnboardingQuestions>(), {}},
        {Id::AdditionalMenu, {}, screen<Id::AdditionalMenu>(), {}},
        {Id::TaxSettings, {}, screen<Id::TaxSettings>(), {}},
        {Id::Settings, {}, screen<Id::Settings>(), {}},
        {Id::CfdSettings, {}, screen<Id::CfdSettings>(), {}},
        {Id::AddressCustomizationSettings, {}, screen<Id::AddressCustomizationSettings>(), {}},
        {Id::GroupDiscount, {}, screen<Id::GroupDiscount>(), {}},
        {Id::ItemCodeSettings, {}, screen<Id::ItemCodeSettings>(), {}},
        {Id::VoidReasons, {}, screen<Id::VoidReasons>(), {}},
        {Id::OrderSettings, {}, screen<Id::OrderSettings>(), {}},
        {Id::PaymentMethodSettings, {}, screen<Id::PaymentMethodSettings>(), {}},
        {Id::OrderingWidgetSettings, {}, screen<Id::OrderingWidgetSettings>(), {}},
        {Id::WidgetSettings, {}, screen<Id::WidgetSettings>(), {}},
        {Id::ManualDeliveryChargeSettings, {}, screen<Id::ManualDeliveryChargeSettings>(), {}},
        {Id::ChangePasswordSettings, {}, screen<Id::ChangePasswordSettings>(), {}},
        {Id::KdsTerminalSettings, {}, screen<Id::KdsTerminalSettings>(), {}},
        {Id::MealSlotSettings, {}, screen<Id::MealSlotSettings>(), {}},
        {Id::OnlineOrderNotificationSettings, {}, screen<Id::OnlineOrderNotificationSettings>(), {}},
        {Id::OnlineOrderPayoutSettings, {}, screen<Id::OnlineOrderPayoutSettings>(), {}},
        {Id::OnlineOrderSettings, {}, screen<Id::OnlineOrderSettings>(), {}},
        {Id::DeliveryIntegrationSettings, {}, screen<Id::DeliveryIntegrationSettings>(), {}},
        {Id::MarketingMaterials, {}, screen<Id::MarketingMaterials>(), {}},
        {Id::UserPermissions, {}, screen<Id::UserPermissions>(), {}},
        {Id::AiGlintfold, {}, screen<Id::AiGlintfold>(), {}},
        {Id::DownloadQrCode, {}, screen<Id::DownloadQrCode>(), {}},
        {Id::ManageTables, {}, screen<Id::ManageTables>(), {}},
        {Id::ManageStaff, {}, screen<Id::ManageStaff>(), {}},
        {Id::ManageStaff, QStringLiteral("add form"), staffScreenWith(QStringLiteral("add form")), {}},
        {Id::ManageStaff, QStringLiteral("edit form"), staffScreenWith(QStringLiteral("edit form")), {}},
        {Id::ManageStaff, QStringLiteral("details"), staffScreenWith(QStringLiteral("details")), {}},
        {Id::ItemDeals, {}, screen<Id::ItemDeals>(), {}},
        {Id::ManageDeliveryZone, {}, screen<Id::ManageDeliveryZone>(), {}},
        {Id::SalesDashboard, {}, screen<Id::SalesDashboard>(), {}},
        {Id::CustomerManagement, {}, screen<Id::CustomerManagement>(), {}},
        {Id::CreditManagement, {}, screen<Id::CreditManagement>(), {}},
        {Id::AddCreditCustomer, {}, screen<Id::AddCreditCustomer>(), {}},
        {Id::RestaurantProfile, {}, screen<Id::RestaurantProfile>(), {}},
        {Id::VideoTutorial, {}, screen<Id::VideoTutorial>(), {}},
        {Id::Coupons, {}, screen<Id::Coupons>(), {}},
        {Id::RestaurantRefer, {}, screen<Id::RestaurantRefer>(), {}},
        {Id::ReferAndEarn, {}, screen<Id::ReferAndEarn>(), {}},
        {Id::Whatsapp, {}, screen<Id::Whatsapp>(), {}},
        {Id::BioLink, {}, screen<Id::BioLink>(), {}},

        {Id::LanguagePickerButton, {}, embedded<Id::LanguagePickerButton>(), {}},
        {Id::OrdersBoardPage, {}, embedded<Id::OrdersBoardPage>(), {}},
        {Id::TableMapPage, {}, embedded<Id::TableMapPage>(), {}},
        {Id::OrderingBanner, {}, embedded<Id::OrderingBanner>(), {}},
        {Id::SeatStrip, {}, embedded<Id::SeatStrip>(), {}},
        {Id::CartActionButtons, QStringLiteral("wide"), cartButtons(false), {}},
        {Id::CartActionButtons, QStringLiteral("narrow"), cartButtons(true), {}},

        {Id::ClearCartDialog, {}, [] { nav::registry().call<Id::ClearCartDialog>(context()); }, {}},
        {Id::OpenBalanceDialog, {}, [] { nav::registry().call<Id::OpenBalanceDialog>(context()); }, {}},
        {Id::OpenSettleScreen, {}, [] { nav::registry().call<Id::OpenSettleScreen>(draftOrder(), false); }, {}},
        {Id::OpenSplitBill, {}, [] { nav::registry().call<Id::OpenSplitBill>(draftOrder()); }, {}},
        {Id::OpenPlaceOrderDialog,
         QStringLiteral("place"),
         [] {
             // Called for its effect on the cart, which it fills when empty; the draft it returns
             // is not needed here.
             draftOrder();
             nav::registry().call<Id::OpenPlaceOrderDialog>(context(), false);
         },
         {}},
        {Id::OpenPlaceOrderDialog,
         QStringLiteral("hold"),
         [] {
             draftOrder();
             nav::registry().call<Id::OpenPlaceOrderDialog>(context(), true);
         },
         {}},
        {Id::OpenQuickSettleDialog,
         {},
         [] {
             draftOrder();
             nav::registry().call<Id::OpenQuickSettleDialog>(context(), false);
         },
         {}},
        {Id::SyncDialog, {}, [] { nav::registry().call<Id::SyncDialog>(context()); }, {}},
        {Id::SyncOrderDialog, {}, [] { nav::registry().call<Id::SyncOrderDialog>(context()); }, {}},
        {Id::LogOutDialog, {}, [] { nav::registry().call<Id::LogOutDialog>(context(), QStringLiteral("logout")); }, {}},
        {Id::AskQuantity, {}, [] { nav::registry().call<Id::AskQuantity>(context(), 2); }, {}},
        {Id::AskNote, {}, [] { nav::registry().call<Id::AskNote>(context(), QStringLiteral("no onions")); }, {}},
        {Id::OpenCustomerPopup, {}, [] { nav::registry().call<Id::OpenCustomerPopup>(); }, {}},
        {Id::OpenWeightDialog,
         {},
         [] {
             // The same predicate decides the skip text below. If the two were to differ, the row
             // could run, open nothing and be reported as showing nothing.
             if (const auto item = firstItem([](const menu::MenuItemModel &i) { return i.isItemContainWeight(); }))
                 nav::registry().call<Id::OpenWeightDialog>(*item, [](double, double, double) {});
         },
         firstItem([](const menu::MenuItemModel &i) { return i.isItemContainWeight(); }) ? QString()
                                                                                         : noItem("weighed item")},
        {Id::OpenAddOn,
         {},
         [] {
             // This row needs one item with both sizes and extras; an item with just one of them
             // is passed over, both here and in the skip text.
             if (const auto item = firstItem([](const menu::MenuItemModel &i) {
                     return i.isVariantAvailable() && i.isCustomizationAvailable();
                 }))
                 nav::registry().call<Id::OpenAddOn>(*item, true, item->isChoicesAvailable(), true);
         },
         firstItem([](const menu::MenuItemModel &i) { return i.isVariantAvailable() && i.isCustomizationAvailable(); })
             ? QString()
             : noItem("item with sizes and extras")},
        {Id::OpenOpenPrice,
         {},
         [] { nav::registry().call<Id::OpenOpenPrice>(QStringLiteral("Market Fish"), 12.5, [](double) {}); },
         {}},
        {Id::OpenDeal,
         {},
         [] {
             if (const auto deal = firstDeal())
                 nav::registry().call<Id::OpenDeal>(*deal);
         },
         firstDeal() ? QString() : noItem("deal")},
        {Id::OpenPartnerForgotPassword,
         {},
         [] { nav::registry().call<Id::OpenPartnerForgotPassword>(QStringLiteral("partner@demo-group.test")); },
         {}},
        {Id::ThemeAndFontSettings, {}, [] { nav::registry().call<Id::ThemeAndFontSettings>(); }, {}},
        {Id::VideoHelp, {}, [] { nav::registry().call<Id::VideoHelp>(l10n::tr("manage_table_title")); }, {}},
        {Id::ShowLoginLoading, {}, [] { nav::registry().call<Id::ShowLoginLoading>(); }, {}},
        {Id::OpenRestaurantLoginOptions, {}, [] { nav::registry().call<Id::OpenRestaurantLoginOptions>(); }, {}},
        {Id::OpenStartApp, {}, [] { nav::registry().call<Id::OpenStartApp>(); }, {}},
        {Id::OpenLanguageSelectionAfterDemo,
         {},
         [] { nav::registry().call<Id::OpenLanguageSelectionAfterDemo>(); },
         {}},
        {Id::OpenOrders, {}, [] { nav::registry().call<Id::OpenOrders>(); }, {}},
        {Id::OpenOnlineOrders, {}, [] { nav::registry().call<Id::OpenOnlineOrders>(); }, {}},
        {Id::OpenTableMap, QStringLiteral("wide"), [] { nav::registry().call<Id::OpenTableMap>(false); }, {}},
        {Id::OpenTableMap, QStringLiteral("narrow"), [] {},
         QStringLiteral("on a phone the ordering screen's tables tab is the map (the TableMapPage row)")},
        {Id::ScanAndAddToCart, {}, [] {}, QStringLiteral("opens the camera, which the test machine does not have")},
    };
    return all;
}

QString rowName(const Row &row)
{
    // The result serves as the data tag of the row, and keepPictures derives its file names from
    // that tag.
    return row.variant.isEmpty() ? nav::idName(row.id)
                                 : nav::idName(row.id) + QStringLiteral(" (") + row.variant + u')';
}

// ---- what is looked at ----

QString shownText(const QWidget *widget)
{
    // A label that carries a pixmap counts as having no text, so lookOver leaves it alone.
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    // The placeholder is what a user sees in an empty field, so it is checked in place of the
    // missing text.
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text().isEmpty() ? field->placeholderText() : field->text();
    // An empty result makes lookOver pass the widget by, unless it is a button, whose icon may
    // still need checking.
    return QString();
}

// The text as drawn: mnemonic markers gone, rich text reduced to its words.
QString plain(const QWidget *widget, QString text)
{
    // An AutoText label leaves it to Qt to guess whether its text is rich, so the same guess is
    // made here. Tags are removed only where they would be interpreted; in a plain-text label an
    // angle bracket is real text.
    if (const auto *label = qobject_cast<const QLabel *>(widget);
        label
        && (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))) {
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        text.remove(tag);
    }
    if (qobject_cast<const QAbstractButton *>(widget)) {
        // A doubled ampersand stands for a literal one, so it is parked as a control character
        // while the single markers are removed. "Save && &Exit" becomes "Save & Exit"; without the
        // parking step both kinds would vanish.
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    // Text made only of spaces ends up empty here and so counts as no text.
    return text.trimmed();
}

bool looksLikeKey(const QString &text)
{
    // The whole text has to match, with at least one underscore between letters or digits, and may
    // end in a space and a number. "manage_table_title" and "table_no 4" match; "Total" and "Table
    // 4" do not.
    static const QRegularExpression key(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+( \d+)?$)"));
    return key.match(text).hasMatch();
}

QString describe(const QWidget *widget, const QString &text)
{
    // The class name stands in when a widget has no object name, so a problem can still be traced
    // to a kind of widget.
    const QString name =
        widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
    // The text is cut to 40 characters. Reports are later compared as strings, so two widgets with
    // the same name, text and problem end up as one line.
    return name + QStringLiteral(" \"") + text.left(40) + u'"';
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    // Lines are measured one by one because horizontalAdvance treats its text as a single line and
    // would add the widths together.
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Why the button's text or icon does not fit, or nothing.
QString fitProblem(const QAbstractButton *button, const QString &text)
{
    const QFontMetrics metrics(button->font());
    // Breaks plus one: "Add" and "Item" with a line break between them count as two lines. Empty
    // text counts as none, which turns off the height check for text below.
    const int lines = text.isEmpty() ? 0 : int(text.count(QLatin1Char('\n'))) + 1;
    const int textWidth = text.isEmpty() ? 0 : widestLine(metrics, text);
    const bool icon = !button->icon().isNull();
    // The plain contents rectangle serves for tool buttons; for push buttons it is replaced below
    // by the area the style reports.
    QRect room = button->contentsRect();
    int needed = textWidth;
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        // The option is filled in by hand because QPushButton's own initStyleOption is protected.
        // The style needs the text, icon and flat flag to work out the content area of this
        // particular button.
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        // Four pixels are allowed between icon and text. A text 50 px wide beside a 16 px icon
        // needs 70 px, while the icon alone needs 16.
        if (icon)
            needed += push->iconSize().width() + (text.isEmpty() ? 0 : 4);
    } else if (const auto *tool = qobject_cast<const QToolButton *>(button)) {
        // An icon-only tool button does not draw its text, so the text width counts only if there
        // is no icon. With the text under the icon neither branch applies, and the text width
        // alone stands.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly || text.isEmpty())
            needed = icon ? tool->iconSize().width() : textWidth;
        else if (icon && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            needed += tool->iconSize().width() + 4;
    } else {
        return QString();   // check boxes and radio buttons grow with their text
    }
    // Two pixels of slack are allowed: content that needs 70 px passes with 68 px of room and is
    // reported with 67.
    if (needed > room.width() + 2)
        return QStringLiteral("needs %1 px across, has %2").arg(needed).arg(room.width());
    // Text height is held against the full height of the button, not the content area. Two lines
    // of 15 px need 30, so a button 28 px high passes and one of 27 px is reported.
    if (lines > 0 && lines * metrics.height() > button->height() + 2)
        return QStringLiteral("needs %1 px down, has %2").arg(lines * metrics.height()).arg(button->height());
    // Only a button without text has its icon height checked, and this time against the content
    // area.
    if (icon && text.isEmpty() && button->iconSize().height() > room.height() + 2)
        return QStringLiteral("icon needs %1 px down, has %2").arg(button->iconSize().height()).arg(room.height());
    return QString();
}

// `fit`: the buttons too, once the layouts have settled.
void lookOver(QWidget *root, QStringList &problems, bool fit)
{
    QList<QWidget *> widgets{root};
    // findChildren leaves out the root itself, so the list starts with it. It also finds dialogs
    // parented to the root, which may be looked over again as windows of their own; the caller
    // removes the repeated reports.
    widgets += root->findChildren<QWidget *>();
    for (QWidget *widget : std::as_const(widgets)) {
        // A widget is visible only if its ancestors are shown too, so the hidden pages of a stack
        // are passed over.
        if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
            continue;
        const QString raw = shownText(widget);
        const QString text = plain(widget, raw);
        // Buttons without text go on, as their icon still has to fit.
        if (text.isEmpty() && !qobject_cast<QAbstractButton *>(widget))
            continue;
        if (!text.isEmpty()) {
            // QFontInfo gives the size of the font really used, in pixels even where it was set in
            // points. A size of 9 px passes and 8 px is reported.
            const int pixels = QFontInfo(widget->font()).pixelSize();
            if (pixels < kSmallestTextPx)
                problems.append(describe(widget, text) + QStringLiteral(": text of %1 px").arg(pixels));
            if (looksLikeKey(text))
                problems.append(describe(widget, text) + QStringLiteral(": a raw translation key"));
        }
        if (auto *button = qobject_cast<QAbstractButton *>(widget); button && fit) {
            if (text.isEmpty() && button->icon().isNull())
                continue;
            // This string hides the bool parameter of the same name for the rest of the block; it
            // is empty when the button fits.
            const QString fit = fitProblem(button, text);
            if (!fit.isEmpty())
                problems.append(describe(widget, text) + QStringLiteral(": does not fit its button (") + fit + u')');
        }
    }
}

// The host window passes this test too, so callers have to exclude it themselves.
bool isOurWindow(const QWidget *widget)
{
    // The toasts are looked at with the screen they stand on.
    return widget->isVisible() && widget->isWindow() && !widget->inherits("CustomToast");
}

// Calls back for each window shown while it lives.
class ShowWatcher : public QObject {
public:
    // Filtering on the application object lets one watcher see the events of windows that do not
    // exist yet.
    explicit ShowWatcher(std::function<void(QWidget *)> shown) : m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }
    // The callback in everyScreen refers to local variables there, so no event may reach it once
    // the watcher is gone.
    ~ShowWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Child widgets receive show events as well, hence the isWindow test. The callback runs
        // before the window handles the event itself, and returning false afterwards lets the
        // event go on as usual.
        if (event->type() == QEvent::Show) {
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow())
                m_shown(widget);
        }
        return false;
    }

private:
    std::function<void(QWidget *)> m_shown;
};

}   // namespace

// Qt Test runs initTestCase first and cleanupTestCase last, and calls everyScreen once for each
// row that everyScreen_data adds. The members live through all of it, so a row has to undo or
// reset what would disturb the next one.
class TestEveryScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyOfferedScreenHasARow();
    void everyScreen_data();
    void everyScreen();

private:
    void closeEverythingNew(const QList<QPointer<QWidget>> &before);
    void keepPictures(const QList<QWidget *> &shown);

    // Declared first and so destroyed last: the session and the host are gone before the folder is
    // removed.
    QTemporaryDir m_dir;
    DemoSession m_session;
    QStackedWidget m_host;
    // The blank page under the current row. The pointer turns null by itself if the page is
    // deleted.
    QPointer<QWidget> m_base;
    // The menu's choice after the login, which every row starts from.
    int m_startCategory = 0;
    // Set when the run is skipped for want of a translation, because cleanupTestCase is still
    // called then.
    bool m_languageMissing = false;
};

void TestEveryScreen::initTestCase()
{
    // TABLORIX_TEST_LANGUAGE: the same rows in another language, once its
    // texts are in the tree.
    const QString language = qEnvironmentVariable("TABLORIX_TEST_LANGUAGE");
    // A language counts as present if it has a folder of its name under assets/lang in the source
    // tree. Skipping in initTestCase skips all the tests of the class.
    if (!language.isEmpty() && !QDir(QStringLiteral(TABLORIX_SOURCE_DIR "/assets/lang/") + language).exists()) {
        m_languageMissing = true;
        QSKIP(qPrintable(QStringLiteral("not translated yet: ") + language));
    }
    startDemoSession(m_session, m_dir, m_host);
    // A failed check inside startDemoSession returns only from that function, so the failure has
    // to be asked for here before the session is used.
    if (QTest::currentTestFailed())
        return;
    if (!language.isEmpty()) {
        auto &chosen = getIt().get<LanguageProvider>();
        l10n::followLayoutDirection(chosen);
        // The change is a coroutine; waiting for it to finish is what makes the comparison below
        // meaningful.
        QCoro::waitFor(chosen.changeLanguage(l10n::Locale{language, QString()}));
        QCOMPARE(l10n::AppLocalizations::current()->locale().languageCode, language);
    }
    // Taken before any row runs, since rows that open a category change the choice in the shared
    // provider.
    m_startCategory = getIt().get<menu::MenuProvider>().selectedCategoryId();
    closeEverythingNew({});
}

void TestEveryScreen::cleanupTestCase()
{
    // Without a language folder no session was started, so there is nothing to close or flush.
    if (m_languageMissing)
        return;
    closeEverythingNew({});
    navigatorKey().pushAndRemoveAll(new QWidget);
    // Waited for, so that the flush has ended before the members, the temporary folder among them,
    // are destroyed.
    QCoro::waitFor(AppPref::flush());
}

void TestEveryScreen::closeEverythingNew(const QList<QPointer<QWidget>> &before)
{
    // Closing one window can bring up another, so the list of windows is read afresh in each round
    // after pending events have run. The fixed number of rounds keeps a window that keeps coming
    // back from holding up the test.
    for (int round = 0; round < 3; ++round) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // The windows in the list passed in are left open; an empty list means that none but
            // the host and the toasts are spared.
            if (window == &m_host || !isOurWindow(window) || before.contains(window))
                continue;
            // Rejecting ends the loop of a dialog opened with exec(), so the code waiting on it
            // carries on as if the user had cancelled.
            if (auto *dialog = qobject_cast<QDialog *>(window))
                dialog->reject();
            else
                window->close();
        }
        QCoreApplication::processEvents();
    }
}

void TestEveryScreen::everyOfferedScreenHasARow()
{
    using nav::Id;
    // Work, questions and switches that show nothing of their own.
    const QList<Id> actions{
        Id::CloseLoginLoading,
        Id::ShowMenuTab,
        Id::ShowTablesTab,
        Id::RefreshOrderDetails,
        Id::AddBarcodeToCart,
        Id::ClearCart,
        Id::ResetCart,
        Id::ResetSelectedTable,
        Id::ExitApp,
        Id::IsOnlineMode,
        Id::ActiveOrderCount,
        Id::NewOnlineOrderCount,
        Id::ScaleReadingKg,
        Id::SelectedTable,
        Id::MayOpenTable,
        Id::HasActiveOrdersForUser,
        Id::PartnerIsLoggingIn,
        Id::ConnectPushChannels,
        Id::DisconnectPushChannels,
        Id::ReconnectPushChannels,
        Id::LoadPrintFonts,
        Id::PrintEstimate,
        Id::ReloadPrinters,
        Id::LoadDriverStaff,
        Id::SyncCustomers,
        Id::UpdateDeviceStatus,
        Id::PartnerLogin,
        Id::AdminForgotPassword,
        Id::AnnounceMenuChange,
    };
    QList<Id> covered;
    // A row counts as cover even if it has a skip text, so an id that cannot be shown here still
    // needs a row giving the reason.
    for (const Row &row : rows())
        covered.append(row.id);
    QStringList missing;
    for (Id id : nav::allIds()) {
        // An id the registry offers has to be in the table or among the actions above. A newly
        // offered one that is in neither is collected by name and fails the test.
        if (nav::registry().offers(id) && !covered.contains(id) && !actions.contains(id))
            missing.append(nav::idName(id));
    }
    QCOMPARE(missing, QStringList());
}

void TestEveryScreen::everyScreen_data()
{
    // Only the position in the table is passed on; everyScreen builds the table again and takes
    // the row from there.
    QTest::addColumn<int>("row");
    const QList<Row> all = rows();
    // The index counts through the full table, so rows that are not offered leave gaps without
    // shifting the others.
    for (int i = 0; i < all.size(); ++i) {
        // What no built module offers is on the start's not-built list instead.
        if (nav::registry().offers(all[i].id))
            QTest::newRow(qPrintable(rowName(all[i]))) << i;
    }
}

// TABLORIX_SHOTS_DIR, when set, keeps a picture of what each row showed.
void TestEveryScreen::keepPictures(const QList<QWidget *> &shown)
{
    const QString folder = qEnvironmentVariable("TABLORIX_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    // Each run of characters other than letters, digits and underscores becomes one hyphen, to
    // suit a file name: "Screen (add form)" turns into "Screen-add-form-".
    const QString row = QString::fromLatin1(QTest::currentDataTag())
                            .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("-"));
    // Numbers the pictures of one row in the order shown, the page before the windows over it. A
    // page is grabbed together with the window it stands in.
    int n = 0;
    for (QWidget *root : shown)
        root->window()->grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, row).arg(n++));
}

void TestEveryScreen::everyScreen()
{
    QFETCH(int, row);
    // A local copy that outlives the event loop below, because the timer that opens the row holds
    // only a reference to it.
    const Row entry = rows().at(row);
    if (!entry.skip.isEmpty())
        QSKIP(qPrintable(entry.skip));

    // An earlier row may have left another category chosen, and the provider is shared.
    getIt().get<menu::MenuProvider>().setSelectedCategoryId(m_startCategory);
    // A known blank page at the bottom lets the inspector tell whether the row pushed a page: the
    // current page is then no longer this one.
    m_base = new QWidget;
    navigatorKey().pushAndRemoveAll(m_base);
    QCoreApplication::processEvents();
    // Windows already open are not the row's, so they are neither examined nor closed. Guarded
    // pointers are used because one of them may be deleted while the row runs.
    QList<QPointer<QWidget>> before;
    for (QWidget *window : QApplication::topLevelWidgets())
        before.append(window);
    // Both records gather entries as texts and pictures are asked for, so they are emptied just
    // before opening to hold what this row causes.
    l10n::clearMissingKeys();
    assets::clearMissingPictures();

    // Looked over from a timer, so that a dialog that waits in its own loop
    // is looked at (and closed) while it waits.
    QStringList problems;
    bool done = false;
    bool shownAny = false;
    // Counts the inspector's ticks, so that the full look-over waits until the row has had time to
    // build and lay itself out.
    int turns = 0;
    // A dialog that ends its work at once (a sync with nothing to send)
    // closes itself early: its texts are looked at as it shows.
    const ShowWatcher watcher([&](QWidget *window) {
        if (window == &m_host || before.contains(window) || window->inherits("CustomToast"))
            return;
        shownAny = true;
        // Button sizes are left out here, since the layouts may not have settled when the show
        // event arrives.
        lookOver(window, problems, false);
    });
    QTimer inspector;
    connect(&inspector, &QTimer::timeout, this, [&] {
        QList<QWidget *> shown;
        // A row that only opens a dialog leaves the base page current, and a blank page is not
        // worth examining.
        if (QWidget *top = navigatorKey().current(); top && top != m_base)
            shown.append(top);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window != &m_host && isOurWindow(window) && !before.contains(window))
                shown.append(window);
        }
        shownAny = shownAny || !shown.isEmpty();
        // At 20 ms a tick, the look-over comes on the fifth, about 100 ms after the start. The
        // earlier ticks only note whether anything was visible, which counts even if it has gone
        // by then.
        if (++turns < 5)
            return;
        // Stopped first, because closing the windows below processes events and could otherwise
        // run this function again inside itself.
        inspector.stop();
        for (QWidget *root : std::as_const(shown))
            lookOver(root, problems, true);
        // Taken before the windows are closed, while they still look as they did when examined.
        keepPictures(shown);
        if (!shownAny)
            problems.append(QStringLiteral("nothing was shown"));
        for (const QString &key : l10n::missingKeys())
            problems.append(QStringLiteral("no English text for the key \"%1\"").arg(key));
        for (const QString &picture : assets::missingPictures())
            problems.append(QStringLiteral("the picture %1 does not load").arg(picture));
        // Closing from inside the timer is what releases an opener that is blocked in a dialog's
        // own loop.
        closeEverythingNew(before);
        done = true;
    });
    inspector.start(20);
    // Opened from the event loop rather than called directly: a dialog that blocks here still lets
    // the inspector's timer fire, whereas a direct call would never reach the wait below.
    QTimer::singleShot(0, this, [&entry] { entry.open(); });
    // Processes events until the inspector has finished. The limit is far above the 100 ms usually
    // needed, to leave time for openers that load data first.
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    // An opener released by the first closing may go on and show something more, so windows are
    // closed once again before the next row.
    closeEverythingNew(before);
    navigatorKey().pushAndRemoveAll(new QWidget);
    // The look at show time and the later one can report the same text twice.
    problems.removeDuplicates();
    // The test fails with the full list, one problem to a line, rather than stopping at the first.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestEveryScreen)
#include "tst_every_screen.moc"
