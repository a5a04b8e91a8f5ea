/*
 * Builds the option cards of the back-office home from the openers held in the navigation
 * registry. The constructor gathers card descriptions into four lists, dropping those without an
 * action, and buildSection turns a non-empty list into a titled block of widgets. One further
 * card, chosen by the shop mode, sits in a holder at the head of the quick setup section, so
 * refreshFirstCard can replace it on a settings change while the other cards stay as built. A tap
 * runs the closure stored with the card, which opens a screen or a dialog, in some cases after a
 * connectivity check.
 */
#include "admin_module/admin_dashboard/view/widgets/admin_dashboard_options.h"

#include "admin_module/admin_dashboard/view/widgets/custom_admin_card_widget.h"
#include "core/network/connectivity_provider.h"
#include "localization/app_localizations.h"
#include "settings/provider/setting_provider.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/redirect_admin_dialog.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString icon(const QString &name)
{
    return QStringLiteral("assets/admin_dashboard/") + name;
}

void showRedirectAdminDialog()
{
    // open() returns at once instead of waiting for an answer, so the dialog lives on the heap and
    // WA_DeleteOnClose frees it when it is closed.
    auto *dialog = new RedirectAdminDialog({}, navigatorKey().context());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}   // namespace

// The lists are filled first, then the first card is built, and the sections come last:
// buildSection looks at m_firstCard to decide whether the quick section has a leading card, so
// refreshFirstCard must have run by then.
AdminDashboardOptions::AdminDashboardOptions(bool isMobile, const AdminDashboardContext &context, QWidget *parent)
    : QWidget(parent), m_isMobile(isMobile), m_context(context)
{
    setObjectName(QStringLiteral("adminDashboardOptions"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    const nav::Registry &o = nav::registry();
    const bool posMode = m_context.isPosOrHybridMode();
    // A card needs both its condition and an action. navTo and onlineNav hand back an empty
    // function for an unwired opener, so such a card is dropped here even if its condition is
    // true.
    auto add = [](QList<Card> &cards, bool shown, Card card) {
        if (shown && card.onTap)
            cards.append(std::move(card));
    };

    QList<Card> quick;
    // std::function converts to bool only explicitly, hence bool(...) where the opener alone
    // decides; the && in the mode-dependent cards converts it by itself. The empty title makes
    // makeCard translate the key, and the empty last field means no banner.
    add(quick, bool(o.get<nav::Id::ManageMenu>()),
        {QStringLiteral("manage_menu"),
         {},
         icon(QStringLiteral("manage_menu.svg")),
         navTo(o.get<nav::Id::ManageMenu>()),
         {}});
    add(quick, bool(o.get<nav::Id::AdditionalMenu>()),
        {QStringLiteral("additional_menu"),
         {},
         icon(QStringLiteral("addAdditionalMenuIcon.svg")),
         navTo(o.get<nav::Id::AdditionalMenu>()),
         {}});
    add(quick, bool(o.get<nav::Id::TaxSettings>()),
        {QStringLiteral("tax_settings"),
         {},
         icon(QStringLiteral("tax_settings.svg")),
         navTo(o.get<nav::Id::TaxSettings>()),
         {}});
    add(quick, bool(o.get<nav::Id::Settings>()),
        {QStringLiteral("settings"),
         {},
         icon(QStringLiteral("settings.svg")),
         onlineNav(o.get<nav::Id::Settings>()),
         {}});
    add(quick, bool(o.get<nav::Id::AiGlintfold>()),
        {QStringLiteral("ai_glintfold"),
         {},
         icon(QStringLiteral("ai_glintfold.svg")),
         navTo(o.get<nav::Id::AiGlintfold>()),
         {}});
    add(quick, bool(o.get<nav::Id::DownloadQrCode>()),
        {QStringLiteral("downlode_qr_download_qr_code"),
         {},
         icon(QStringLiteral("download_qr_code.svg")),
         navTo(o.get<nav::Id::DownloadQrCode>()),
         {}});
    add(quick, bool(o.get<nav::Id::ManageTables>()),
        {QStringLiteral("manage_tables"),
         {},
         icon(QStringLiteral("manage_table.svg")),
         navTo(o.get<nav::Id::ManageTables>()),
         {}});
    add(quick, posMode && o.get<nav::Id::ManageStaff>(),
        {QStringLiteral("manage_staff"),
         {},
         icon(QStringLiteral("manage_staff.svg")),
         navTo(o.get<nav::Id::ManageStaff>()),
         {}});
    // The one quick card without a condition. It keeps this list non-empty, so buildSection does
    // not drop the section and m_firstHolder stays alive; refreshFirstCard uses that pointer
    // without a null check.
    add(quick, true,
        {QStringLiteral("kds_category_mapper"),
         {},
         icon(QStringLiteral("kds_category.svg")),
         &showRedirectAdminDialog,
         {}});
    add(quick, bool(o.get<nav::Id::ItemDeals>()),
        {QStringLiteral("item_deals"),
         {},
         icon(QStringLiteral("item_deals.svg")),
         navTo(o.get<nav::Id::ItemDeals>()),
         {}});
    add(quick, bool(o.get<nav::Id::ManageDeliveryZone>()),
        {QStringLiteral("manage_delivery_zone"),
         {},
         icon(QStringLiteral("manage_delivery.svg")),
         navTo(o.get<nav::Id::ManageDeliveryZone>()),
         {}});
    add(quick, bool(o.get<nav::Id::PrinterSettings>()),
        {QStringLiteral("printer_setting_printer_settings"),
         {},
         icon(QStringLiteral("printer_settings.svg")),
         navTo(o.get<nav::Id::PrinterSettings>()),
         {}});

    QList<Card> operations;
    add(operations, !isMobile && o.get<nav::Id::SalesDashboard>(),
        {QStringLiteral("dashboard"),
         {},
         icon(QStringLiteral("dashboard.svg")),
         navTo(o.get<nav::Id::SalesDashboard>()),
         {}});
    add(operations, posMode && o.get<nav::Id::Expenses>(),
        {QStringLiteral("manage_expenses"),
         {},
         icon(QStringLiteral("expense.svg")),
         navTo(o.get<nav::Id::Expenses>()),
         {}});
    add(operations, bool(o.get<nav::Id::Reports>()),
        {QStringLiteral("reports"), {}, icon(QStringLiteral("reports.svg")), navTo(o.get<nav::Id::Reports>()), {}});
    add(operations, bool(o.get<nav::Id::CustomerManagement>()),
        {QStringLiteral("customer_management"),
         {},
         icon(QStringLiteral("customer_management.svg")),
         navTo(o.get<nav::Id::CustomerManagement>()),
         {}});
    add(operations, bool(o.get<nav::Id::CreditManagement>()),
        {QStringLiteral("credit_management"),
         {},
         icon(QStringLiteral("credit_management.svg")),
         navTo(o.get<nav::Id::CreditManagement>()),
         {}});
    add(operations, bool(o.get<nav::Id::RestaurantProfile>()),
        {QStringLiteral("restaurant_profile"),
         {},
         icon(QStringLiteral("restaurant_profile.svg")),
         navTo(o.get<nav::Id::RestaurantProfile>()),
         {}});
    // Phones only. The fixed title bypasses translation, and the picture path is written in full
    // because it lies outside the folder that icon() prepends.
    add(operations, isMobile && o.get<nav::Id::LanguageSelection>(),
        {QStringLiteral("Languages"),
         QStringLiteral("Languages"),
         QStringLiteral("assets/languageIcon.svg"),
         onlineNav(o.get<nav::Id::LanguageSelection>()),
         {}});
    add(operations, bool(o.get<nav::Id::VideoTutorial>()),
        {QStringLiteral("video_tutorial"),
         {},
         icon(QStringLiteral("video_tutorial.svg")),
         navTo(o.get<nav::Id::VideoTutorial>()),
         {}});

    QList<Card> marketing;
    add(marketing, bool(o.get<nav::Id::RealTimeOfferHome>()),
        {QStringLiteral("happy_hour"),
         {},
         icon(QStringLiteral("real_time_offer.svg")),
         onlineNav(o.get<nav::Id::RealTimeOfferHome>()),
         l10n::tr("get_customer_with_in_minutes")});
    add(marketing, bool(o.get<nav::Id::Coupons>()),
        {QStringLiteral("coupon_codes"),
         {},
         icon(QStringLiteral("coupon_code.svg")),
         navTo(o.get<nav::Id::Coupons>()),
         {}});
    add(marketing, bool(o.get<nav::Id::RestaurantRefer>()),
        {QStringLiteral("restaurant_refer_restaurant_referral"),
         {},
         icon(QStringLiteral("restaurant_refer.svg")),
         navTo(o.get<nav::Id::RestaurantRefer>()),
         {}});
    add(marketing, bool(o.get<nav::Id::ReferAndEarn>()),
        {QStringLiteral("refer_and_earn_title"),
         {},
         icon(QStringLiteral("refer_earn.svg")),
         navTo(o.get<nav::Id::ReferAndEarn>()),
         {}});
    add(marketing, bool(o.get<nav::Id::Whatsapp>()),
        {QStringLiteral("WhatsApp Automation"), QStringLiteral("WhatsApp Automation"),
         icon(QStringLiteral("whatsapp_auto.svg")), onlineNav(o.get<nav::Id::Whatsapp>()),
         QStringLiteral("Growth Tool")});
    add(marketing, bool(o.get<nav::Id::BioLink>()),
        {QStringLiteral("bio_link"),
         {},
         icon(QStringLiteral("bio_link.svg")),
         onlineNav(o.get<nav::Id::BioLink>()),
         l10n::tr("recommended")});

    QList<Card> account;
    // This opener takes arguments, so it is wrapped in a lambda, and a lambda makes onTap
    // non-empty whatever it captured. The check in add could not catch an unwired dialog, hence
    // the test out here.
    if (o.get<nav::Id::LogOutDialog>()) {
        add(account, true,
            {QStringLiteral("logout"),
             {},
             icon(QStringLiteral("logout.svg")),
             [opener = o.get<nav::Id::LogOutDialog>()] { opener(navigatorKey().context(), QStringLiteral("Admin")); },
             {}});
    }

    // The first card gets a holder of its own so that it can be deleted and rebuilt in place: the
    // holder keeps its slot in the section's layout and only its content changes.
    m_firstHolder = new QWidget(this);
    m_firstHolder->setObjectName(QStringLiteral("firstCardHolder"));
    auto *holderLayout = new QVBoxLayout(m_firstHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    refreshFirstCard();

    buildSection(quick, QStringLiteral("quick_setup"), QStringLiteral("everything_you_need_to_start_strong"), true,
                 m_firstHolder);
    buildSection(operations, QStringLiteral("operations"), QStringLiteral("run_your_restaurant_smoothly_every_day"),
                 false);
    buildSection(marketing, QStringLiteral("powerful_marketing_tool"),
                 QStringLiteral("tools_loved_by_restaurants_doubling_their_weekly_orders"), false);
    buildSection(account, QStringLiteral("order_detail_logout"), {}, false);

    // Without a setting provider there is no signal to follow and the first card stays as built.
    // With this as the receiver, Qt drops the connection when the panel is destroyed.
    if (m_context.settings)
        connect(m_context.settings, &settings::SettingProvider::changed, this,
                &AdminDashboardOptions::refreshFirstCard);
}

// The opener is copied into the closure, so the card works from its own copy, not from the
// registry entry. An empty opener gives an empty function, the sign by which add leaves the card
// out.
std::function<void()> AdminDashboardOptions::navTo(const std::function<QWidget *()> &opener) const
{
    if (!opener)
        return {};
    return [opener] { chrome::openOnTop(opener); };
}

// Connectivity is checked at the tap, not when the card is built, so a card made offline works
// once the connection is back. The closure holds this; the cards that own it are descendants of
// the panel and go away with it.
std::function<void()> AdminDashboardOptions::onlineNav(const std::function<QWidget *()> &opener) const
{
    if (!opener)
        return {};
    return [this, opener] {
        if (isInternetAvailable())
            chrome::openOnTop(opener);
    };
}

bool AdminDashboardOptions::isInternetAvailable() const
{
    // A missing connectivity object counts as online, so without one no tap is blocked and no
    // toast appears.
    const bool online = !m_context.chrome.connectivity || m_context.chrome.connectivity->isOnline();
    if (!online)
        CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
    return online;
}

std::optional<AdminDashboardOptions::Card> AdminDashboardOptions::firstCard() const
{
    const nav::Registry &o = nav::registry();
    const QString picture = icon(QStringLiteral("start_order.svg"));
    if (m_context.isPosOrHybridMode()) {
        // Both are required because the action calls reset, and calling an empty std::function
        // throws. There is no fallback to the online-orders card in this mode.
        if (!o.get<nav::Id::OrderingScreen>() || !o.get<nav::Id::ResetCart>())
            return std::nullopt;
        return Card{QStringLiteral("start_order"),
                    {},
                    picture,
                    [reset = o.get<nav::Id::ResetCart>(), opener = o.get<nav::Id::OrderingScreen>()] {
                        // The reset runs before the ordering screen is opened, so the screen
                        // starts from the state the reset leaves.
                        reset();
                        chrome::openAlone(opener);
                    },
                    {}};
    }
    if (!o.get<nav::Id::OnlineOrdersStandalone>())
        return std::nullopt;
    return Card{QStringLiteral("online_order_online_order"),
                {},
                picture,
                [opener = o.get<nav::Id::OnlineOrdersStandalone>()] { chrome::openAlone(opener); },
                {}};
}

void AdminDashboardOptions::refreshFirstCard()
{
    const bool posMode = m_context.isPosOrHybridMode();
    // An empty optional equals neither true nor false, so the constructor's call gets past this
    // test. After that, true against true returns here and keeps the card; true against false
    // rebuilds it.
    if (m_firstCardPosMode == posMode)
        return;
    m_firstCardPosMode = posMode;
    // The list and hash entries go first: deleting the widget clears the QPointer m_firstCard, and
    // neither entry could be found through it afterwards. The cleared pointer also records that
    // there is no first card if none is built below.
    if (m_firstCard) {
        m_cards.removeAll(m_firstCard);
        m_keys.remove(m_firstCard);
        delete m_firstCard;
    }
    const std::optional<Card> card = firstCard();
    if (card) {
        m_firstCard = makeCard(*card, m_firstHolder);
        m_firstHolder->layout()->addWidget(m_firstCard);
        m_cards.prepend(m_firstCard);
    }
    // With no card the holder is hidden, not removed, so a later mode change can fill and show it
    // again.
    m_firstHolder->setVisible(bool(card));
    // The holder's size or visibility may have changed, so the layout around it must drop its
    // cached sizes. During construction that is m_column, afterwards the layout of the quick
    // section's card area.
    if (QLayout *flow = m_firstHolder->parentWidget() ? m_firstHolder->parentWidget()->layout() : nullptr)
        flow->invalidate();
}

CustomAdminCardWidget *AdminDashboardOptions::makeCard(const Card &card, QWidget *parent)
{
    const QString title = card.title.isEmpty() ? l10n::tr(card.key) : card.title;
    auto *widget = new CustomAdminCardWidget(card.onTap, title, card.icon, m_isMobile, card.banner, parent);
    widget->setProperty("cardKey", card.key);
    // m_keys is indexed by raw pointer and does not follow deletions, so code that deletes a card
    // has to remove its entry, as refreshFirstCard does.
    m_keys.insert(widget, card.key);
    return widget;
}

void AdminDashboardOptions::buildSection(const QList<Card> &cards, const QString &title, const QString &subtitle,
                                         bool isFirst, QWidget *firstCardHolder)
{
    const bool hasFirst = firstCardHolder && m_firstCard;
    // Listed cards or a filled holder are each enough for a section. With cards but no first card
    // the hidden holder is still placed, ready for a later mode change.
    if (cards.isEmpty() && !hasFirst) {
        delete firstCardHolder;
        if (firstCardHolder == m_firstHolder)
            m_firstHolder = nullptr;
        return;
    }
    m_sectionKeys.append(title);
    auto *section = new QWidget(this);
    section->setObjectName(QStringLiteral("section_") + title);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(sectionHeader(title, subtitle, isFirst));

    auto *cardsArea = new QWidget(section);
    QLayout *layout = nullptr;
    if (m_isMobile) {
        auto *list = new QVBoxLayout(cardsArea);
        list->setSpacing(10);
        layout = list;
    } else {
        layout = new WrapLayout(16, 8, cardsArea);
    }
    layout->setContentsMargins(0, 0, 0, 0);
    if (firstCardHolder) {
        firstCardHolder->setParent(cardsArea);
        layout->addWidget(firstCardHolder);
    }
    for (const Card &card : cards) {
        CustomAdminCardWidget *widget = makeCard(card, cardsArea);
        layout->addWidget(widget);
        m_cards.append(widget);
    }
    column->addWidget(cardsArea);
    m_column->addWidget(section);
}

QWidget *AdminDashboardOptions::sectionHeader(const QString &title, const QString &subtitle, bool isFirst)
{
    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    // m_column has no spacing, so this margin makes the gap between sections: 20 pixels above a
    // later header, 0 above the first.
    column->setContentsMargins(0, isFirst ? 0 : 20, 0, 0);
    column->setSpacing(4);
    auto *titleLabel = new QLabel(l10n::tr(title), header);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    QFont titleFont = AppTextStyles::body(m_isMobile ? 18 : 22, theme::color(theme::kBlack)).font;
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    column->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto *subtitleLabel = new QLabel(l10n::tr(subtitle), header);
        subtitleLabel->setObjectName(QStringLiteral("sectionSubtitle"));
        subtitleLabel->setWordWrap(true);
        AppTextStyles::body(m_isMobile ? 13 : 15, QColor(0, 0, 0, 140)).applyTo(subtitleLabel);
        column->addWidget(subtitleLabel);
    }
    return header;
}

QStringList AdminDashboardOptions::cardKeys() const
{
    QStringList keys;
    // The first card stands first, whatever the order it was (re)built in.
    if (m_firstCard)
        keys.append(m_keys.value(m_firstCard));
    // The null test skips cards already destroyed; the second test keeps the first card, which
    // m_cards holds too, from being listed twice.
    for (const auto &card : m_cards)
        if (card && card != m_firstCard)
            keys.append(m_keys.value(card));
    return keys;
}

CustomAdminCardWidget *AdminDashboardOptions::card(const QString &key) const
{
    // The search goes by key, not by the displayed title; the first match wins and an unknown key
    // gives null.
    for (const auto &card : m_cards)
        if (card && m_keys.value(card) == key)
            return card;
    return nullptr;
}

void AdminDashboardOptions::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width of a card's content depends on the window's width, so it is worked out again after
    // a resize. On phones fitContent returns at once.
    for (const auto &card : m_cards)
        if (card)
            card->fitContent();
}
