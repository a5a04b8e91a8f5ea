/*
 * Builds the settings page and keeps it in step with the window. rebuild() throws away the child
 * widgets and creates the app bar, the scroll area and the sections anew, and layoutCards() then
 * sets the widths of the cards. A resize needs the full rebuild only when it crosses the phone
 * boundary; otherwise new widths are enough. The tiles read and write their settings through
 * closures and refresh themselves, so the screen listens to the provider for one purpose: to
 * replace the navigation stack with a fresh ordering screen after a layout change.
 */
#include "customization/view/customization_screen.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "customization/provider/customization_provider.h"
#include "customization/view/customization_tiles.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/wrap_layout.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace customization {

int cardsPerRow(int width)
{
    return width < 600 ? 1 : width < 900 ? 2 : 3;
}

int cardWidth(int width)
{
    const int n = cardsPerRow(width);
    // Both side margins together: rebuild() sets 8 on each side of a narrow page and 55 on each
    // side of a wide one.
    const int margin = width < 600 ? 16 : 110;
    // Takes the margins and the gaps of 6 off the width and shares the rest, with 120 as the
    // floor. A width of 1000 gives 3 cards of (1000 - 110 - 12) / 3 = 292.
    return qMax(120, (width - margin - (n - 1) * 6) / n);
}

// The provider is kept by reference and used again in the destructor, so it must outlive the
// screen.
CustomizationScreen::CustomizationScreen(CustomizationProvider &provider, bool fromOnlineOrders, Hooks hooks,
                                         QWidget *parent)
    : QWidget(parent), m_provider(provider), m_fromOnlineOrders(fromOnlineOrders), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("CustomizationScreen"));
    AppStyle::paintWhite(this);
    connect(&provider, &CustomizationProvider::changed, this, &CustomizationScreen::handleNavigation);
    rebuild();
}

CustomizationScreen::~CustomizationScreen()
{
    // Ends a sound demo that may still be playing when the page closes. It asks for no
    // notification, because the screen is already being destroyed.
    m_provider.stopSoundDemo(false);
}

void CustomizationScreen::handleNavigation()
{
    // Runs on every change of the provider, but acts only when a layout setting has asked for
    // navigation. If no ordering screen is registered, the request stays pending.
    if (!m_provider.navigationPending() || !nav::registry().offers(nav::Id::OrderingScreen))
        return;
    // Cleared before the navigation is queued, so another changed signal arriving in between does
    // not queue a second one. The queued call captures nothing of this screen, which may be gone
    // by the time it runs.
    m_provider.consumeNavigation();
    // Out of the notifying call: the stack being replaced holds this screen.
    QTimer::singleShot(0, [] { navigatorKey().pushAndRemoveAll(nav::registry().call<nav::Id::OrderingScreen>()); });
}

void CustomizationScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The stored value is 0 or 1 after a build, so this is true only when the window has crossed
    // the phone boundary.
    if (int(Responsive::isMobile(this)) != m_builtNarrow)
        rebuild();
    else
        layoutCards();
    // Once the scroll area has given the body its new width.
    QTimer::singleShot(0, this, &CustomizationScreen::layoutCards);
}

void CustomizationScreen::layoutCards()
{
    // m_body and m_sections are set together in rebuild(), so this one check covers both.
    if (!m_body)
        return;
    // The cards share the room the page leaves them (its margins and scroll
    // bar off), in as many columns as the window's width asks for.
    const int n = cardsPerRow(this->width());
    const QMargins margins = m_sections->contentsMargins();
    // Never less than 120 for each column, so that a body which has not been given its real width
    // yet does not produce tiny or negative cards.
    const int room = qMax(n * 120, m_body->width() - margins.left() - margins.right());
    // cardWidth() knows only the window, so the smaller value wins. With a window of 1000 and a
    // body of 980, the room is 980 - 110 = 870 and a card gets (870 - 12) / 3 = 286 rather than
    // 292, and three still fit in a row.
    const int width = qMin(cardWidth(this->width()), (room - (n - 1) * 6) / n);
    // The search is recursive because the cards sit inside the section holders. The role check is
    // needed since other widgets, such as QLabel, are frames too.
    for (QFrame *card : m_body->findChildren<QFrame *>()) {
        if (card->property("role") == QLatin1String("customizationCard"))
            card->setFixedWidth(width);
    }
}

void CustomizationScreen::rebuild()
{
    const bool narrow = Responsive::isMobile(this);
    m_builtNarrow = int(narrow);
    // A widget can hold only one layout, so the old one must go before the new column is
    // installed. Deleting a layout leaves its widgets alive, hence the next step, which deletes
    // the direct children together with everything inside them. This happens at once, so rebuild()
    // must not be called from a signal handler of one of those widgets.
    delete layout();
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = l10n::tr("customization_settings_settings_and_customization");
    if (narrow) {
        MobileAppBarOptions options;
        options.title = title;
        options.showHelpVideo = true;
        options.helpVideoKey = l10n::tr("video_settings_and_customization");
        column->addWidget(new CustomMobileAppBar(options, CustomMobileAppBar::registryVideoHelp(), this));
    } else {
        ChromeContext chrome;
        // Without a registered context the bar gets a default-constructed one.
        if (getIt().isRegistered<ChromeContext>())
            chrome = getIt().get<ChromeContext>();
        column->addWidget(new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this));
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Showing the bar permanently keeps the width for the cards the same whether or not the page
    // is long enough to scroll.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_body = new QWidget;
    m_sections = new QVBoxLayout(m_body);
    const int margin = narrow ? 8 : 55;
    m_sections->setContentsMargins(margin, 12, margin, 24);
    scroll->setWidget(m_body);
    column->addWidget(scroll, 1);

    CustomizationProvider &p = m_provider;
    // The wrap layout of the section opened last. add() and toggle() put their cards there, so
    // section() has to run before either of them.
    WrapLayout *cards = nullptr;
    auto section = [&](const char *key, bool header = true) {
        if (header) {
            auto *heading = new QLabel(l10n::tr(key), m_body);
            heading->setProperty("role", QStringLiteral("customizationSection"));
            m_sections->addWidget(heading);
        }
        auto *holder = new QWidget(m_body);
        cards = new WrapLayout(6, 6, holder);
        cards->setContentsMargins(0, 0, 0, 0);
        m_sections->addWidget(holder);
    };
    auto add = [&](QWidget *card) { cards->addWidget(card); };
    // The key serves as both the label and the object name of the tile. The write closure outlives
    // this call, which works because capturing the reference p refers to the provider itself and
    // not to the local name.
    auto toggle = [&](const char *key, std::function<bool()> read, void (CustomizationProvider::*write)(bool)) {
        auto *tile = new SettingTile(
            l10n::tr(key), p, std::move(read), [&p, write](bool on) { (p.*write)(on); }, m_body);
        tile->setObjectName(QString::fromLatin1(key));
        add(tile);
    };
    const ShopMode mode = m_hooks.shopMode ? m_hooks.shopMode() : ShopMode{};
    if (mode.pos) {
        // Opened from the online orders, the page leaves out this first heading; the cards below
        // it are still added.
        section("customization_settings_layout_settings", !m_fromOnlineOrders);
        add(makeCategoryViewNavigationTile(p, m_body));
        toggle(
            "customization_settings_item_image", [&p] { return p.isItemImage(); },
            &CustomizationProvider::setItemImage);
        // The getter is passed as it stands: the tile reads this preference directly, and the
        // provider is needed only for writing.
        toggle("customization_settings_item_price", &AppPref::getIsItemPrice, &CustomizationProvider::setItemPrice);
        toggle("customization_settings_fix_item_card", &AppPref::getIsFixedItemCard,
               &CustomizationProvider::setFixedItemCard);
        toggle("customization_settings_item_default_image", &AppPref::getIsItemDefaultImage,
               &CustomizationProvider::setItemDefaultImage);
        toggle("customization_settings_all_items_category", &AppPref::getIsAllItemsCategory,
               &CustomizationProvider::setAllItemsCategory);
        // Offered on wide screens only. Crossing the phone boundary rebuilds the page, which adds
        // or removes the card.
        if (!narrow)
            toggle("customization_settings_horizontal_orders", &AppPref::getIsVerticalOrderDetails,
                   &CustomizationProvider::setHorizontalOrders);
        add(makeSortingTile(p, m_body));

        section("customization_settings_input_interaction");
        toggle(
            "customization_settings_address_suggestion", [&p] { return p.isAddressSuggestion(); },
            &CustomizationProvider::setAddressSuggestion);
        toggle("customization_settings_car_number_for_take_away", &AppPref::getIsCarNumber,
               &CustomizationProvider::setCarNumber);
        toggle("customization_settings_whatsapp_number_field", &AppPref::getIsWhatsappField,
               &CustomizationProvider::setWhatsappField);
        toggle("setting_item_notes", &AppPref::getIsItemNotes, &CustomizationProvider::setItemNotes);

        section("customization_settings_order_processing");
        toggle("customization_settings_separate_quantity", &AppPref::getIsSeperateQty,
               &CustomizationProvider::setSeparateQty);
        toggle("customization_settings_auto_print_kot_on_delete_item", &AppPref::getIsDeleteItemAutoPrinter,
               &CustomizationProvider::setDeleteItemAutoPrint);
        toggle(
            "customization_settings_estimate", [&p] { return p.isEstimate(); }, &CustomizationProvider::setEstimate);
        toggle("customization_settings_generate_kot_print_bill", &AppPref::getGenerateKotForSettle,
               &CustomizationProvider::setGenerateKotForSettle);
        toggle("customization_settings_show_payment_method_quick_settle", &AppPref::getIsPaymentMethodQuickSettle,
               &CustomizationProvider::setPaymentMethodQuickSettle);
        toggle("printer_setting_auto_merge_kot", &AppPref::getIsMergeKOT, &CustomizationProvider::setMergeKOT);
        toggle("customization_settings_seat_wise_ordering", &AppPref::getIsSeatWiseOrdering,
               &CustomizationProvider::setSeatWiseOrdering);
        toggle("customization_settings_manual_quantity", &AppPref::getIsManualQuantity,
               &CustomizationProvider::setManualQuantity);
        toggle("customization_settings_default_pay_later_home_delivery", &AppPref::getIsPayLaterDefault,
               &CustomizationProvider::setPayLaterDefault);
        add(makeRoundOffTile(p, m_body));
        // The hook may be empty; the tile checks it before calling.
        add(makeActiveOrderSortingTile(p, m_hooks.resortActiveOrders, m_body));
    }
    if (mode.online) {
        section("customization_settings_online_orders");
        toggle(
            "customization_settings_online_order_bill_auto_print", [&p] { return p.isOnlineBillAutoPrint(); },
            &CustomizationProvider::setOnlineBillAutoPrint);
        toggle(
            "customization_settings_online_order_auto_kot_print", [&p] { return p.isOnlineKotAutoPrint(); },
            &CustomizationProvider::setOnlineKotAutoPrint);
        toggle(
            "customization_settings_auto_accept_online_orders", [&p] { return p.isAutoAcceptOnlineOrder(); },
            &CustomizationProvider::setAutoAcceptOnlineOrder);
        add(makeOnlineOrderSoundTile(p, m_body));
        // The minute tiles are given no provider, only one closure that reads the stored value and
        // one that writes it.
        add(new MinuteInputTile(
            l10n::tr("customization_settings_default_prep_time"),
            l10n::tr("customization_settings_default_prep_time_description"),
            [] { return int(AppPref::getDefaultPrepTimeMinutes()); },
            [&p](int minutes) { p.setDefaultPrepTimeMinutes(minutes); }, m_body));
        add(new MinuteInputTile(
            l10n::tr("customization_settings_prep_time_step"),
            l10n::tr("customization_settings_prep_time_step_description"),
            [] { return int(AppPref::getPrepTimeStepMinutes()); },
            [&p](int minutes) { p.setPrepTimeStepMinutes(minutes); }, m_body));
    }
    m_sections->addStretch();
    // Needed here as well as on resize, because a rebuild for a changed shop mode comes without a
    // resize event.
    layoutCards();
}

}   // namespace customization
