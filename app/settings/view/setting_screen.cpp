/*
 * Builds the settings hub once in the constructor; afterwards its widgets are shown, hidden, sized
 * and restyled in place. Navigation cards come from a table and pass two filters: the registry
 * check while building, and isShown() in relayout(), which runs on resize, on show and when the
 * shop mode has changed. The preference cards pass a choice on and then draw themselves from
 * stored state, not from the click, so a refused change falls back. Provider news arrives through
 * follow(); the decimal buttons stand apart, drawn from AppPref and a flag of the screen.
 */
#include "settings/view/setting_screen.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/settings_app_bars.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace settings {

namespace {

// The two gaps are doubles because kCardGap enters the floating-point division in cardWidth();
// WrapLayout gets them cast to int, so a fractional value would make the layout and the computed
// width disagree.
constexpr double kCardGap = 6;
constexpr double kRowGap = 4;
constexpr int kChoiceGap = 8;
constexpr int kSmallRing = 18;

// A drop-down that leaves the wheel to the page until it is picked, so that
// scrolling the hub does not change the shop's date format.
class PageDropDown : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        // An ignored wheel event goes on to the parent widgets, which is how the surrounding
        // scroll area gets to move the page.
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }
};

// Turns a screen id into a plain function without arguments, so that the card table can hold its
// address and the screen is not created before its card is tapped.
template<nav::Id screen>
QWidget *openScreen()
{
    return nav::registry().call<screen>();
}

// The cards of the general section, in their order. Cards of screens that
// no module offers are left out by the registry check.
struct CardEntry {
    const char *titleKey;
    // Must be the same id as the template argument of `screen`: this one is checked against the
    // registry, the other is what a tap calls.
    nav::Id opens;
    QWidget *(*screen)();
    SettingScreen::Condition condition;
};

using Shown = SettingScreen::Condition;
// The order here is the order on the page and in shownCards(). A new screen needs just a new row,
// with its id written twice.
const CardEntry kGeneralCards[] = {
    {"setting_address_customization", nav::Id::AddressCustomizationSettings,
     &openScreen<nav::Id::AddressCustomizationSettings>, Shown::Counter},
    {"setting_pos_order_settings", nav::Id::OrderSettings, &openScreen<nav::Id::OrderSettings>, Shown::Counter},
    {"setting_change_password", nav::Id::ChangePasswordSettings, &openScreen<nav::Id::ChangePasswordSettings>,
     Shown::Always},
    {"setting_kds_terminal_settings", nav::Id::KdsTerminalSettings, &openScreen<nav::Id::KdsTerminalSettings>,
     Shown::Counter},
    {"setting_payment_methods", nav::Id::PaymentMethodSettings, &openScreen<nav::Id::PaymentMethodSettings>,
     Shown::Always},
    {"setting_online_order_notificatin_settings", nav::Id::OnlineOrderNotificationSettings,
     &openScreen<nav::Id::OnlineOrderNotificationSettings>, Shown::Online},
    {"setting_user_permissions", nav::Id::UserPermissions, &openScreen<nav::Id::UserPermissions>, Shown::Always},
    {"setting_item_code", nav::Id::ItemCodeSettings, &openScreen<nav::Id::ItemCodeSettings>, Shown::Counter},
    {"setting_non_discountable_items_categories", nav::Id::GroupDiscount, &openScreen<nav::Id::GroupDiscount>,
     Shown::Counter},
    {"setting_online_order_settings", nav::Id::OnlineOrderSettings, &openScreen<nav::Id::OnlineOrderSettings>,
     Shown::Always},
    {"setting_meal_slot_settings", nav::Id::MealSlotSettings, &openScreen<nav::Id::MealSlotSettings>, Shown::Always},
    {"setting_delivery_integration", nav::Id::DeliveryIntegrationSettings,
     &openScreen<nav::Id::DeliveryIntegrationSettings>, Shown::Always},
    {"setting_ordering_widget", nav::Id::OrderingWidgetSettings, &openScreen<nav::Id::OrderingWidgetSettings>,
     Shown::Always},
    {"setting_widget_setting", nav::Id::WidgetSettings, &openScreen<nav::Id::WidgetSettings>, Shown::Always},
    {"setting_marketing_material", nav::Id::MarketingMaterials, &openScreen<nav::Id::MarketingMaterials>,
     Shown::Always},
    {"setting_add_reason", nav::Id::VoidReasons, &openScreen<nav::Id::VoidReasons>, Shown::Counter},
    {"setting_manual_delivery_charge", nav::Id::ManualDeliveryChargeSettings,
     &openScreen<nav::Id::ManualDeliveryChargeSettings>, Shown::Counter},
    {"cfd_customer_display_settings", nav::Id::CfdSettings, &openScreen<nav::Id::CfdSettings>, Shown::WideWindow},
    {"setting_online_order_payout_setting", nav::Id::OnlineOrderPayoutSettings,
     &openScreen<nav::Id::OnlineOrderPayoutSettings>, Shown::RupeeCurrency},
};

struct DecimalChoice {
    const char *label;   // a translation key when `translated`
    bool translated;
    // Compared as text with the stored decimal type, so it has to be spelled exactly as AppPref
    // keeps it.
    const char *value;
};
const DecimalChoice kDecimalChoices[] = {
    {"setting_none", true, "0"},
    {"0.0", false, "1"},
    {"0.00", false, "2"},
    {"0.000", false, "3"},
};

struct ModeEntry {
    const char *labelKey;
    qint64 value;
};
// The values are shop modes as SettingProvider::mods() reports them; isShown() counts mode 2 as
// both counter and online.
const ModeEntry kModes[] = {{"setting_pos_mode", 0}, {"setting_online_mode", 1}, {"setting_both", 2}};

// A card of the card width: as tall as its content is at that width (the
// wrapping rows place a card by its size hint).
class WidthCard : public QFrame {
public:
    using QFrame::QFrame;

    QSize sizeHint() const override
    {
        const QSize natural = QFrame::sizeHint();
        // relayout() sets a fixed width, which also sets the minimum width: at 296 the hint is 296
        // by the height the wrapped title needs there. Before that the minimum is 0 and the
        // natural width is used.
        const int width = minimumWidth() > 0 ? minimumWidth() : natural.width();
        return {width, hasHeightForWidth() ? heightForWidth(width) : natural.height()};
    }
};

// A card of the hub: the title on at most two lines and a forward arrow; a
// tap anywhere on it opens its screen.
class SettingCard : public WidthCard {
public:
    // Keeps the function and does not call it; a new screen is made for each tap.
    SettingCard(const QString &title, QWidget *(*screen)(), QWidget *parent) : WidthCard(parent), m_screen(screen)
    {
        setObjectName(QStringLiteral("settingCard"));
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 12, 14);
        auto *label = new QLabel(title, this);
        label->setWordWrap(true);
        // Caps the title at two lines plus 2 pixels of slack: with a line spacing of 17 that is 36
        // pixels. Longer titles are cut off.
        label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
        row->addWidget(label, 1);
        auto *arrow = new QLabel(this);
        arrow->setPixmap(svgPixmap(QStringLiteral("assets/chrome/chevron_right.svg"), QSize(18, 18),
                                   theme::color(theme::kGrey500), devicePixelRatioF()));
        row->addWidget(arrow);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The card that took the press also gets the release, wherever the pointer is by then, so
        // the position check lets a user drag off the card to cancel.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            navigatorKey().push(m_screen());
    }

private:
    QWidget *(*m_screen)();
};

QWidget *sectionTitle(const QString &title, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 8, 0, 4);
    column->setSpacing(6);
    auto *label = new QLabel(title, holder);
    label->setProperty("role", QStringLiteral("accentTitle"));
    column->addWidget(label);
    column->addWidget(dialogparts::divider(holder));
    return holder;
}

// A card of the preferences: its title over what `column` gets.
struct TitledCard {
    QFrame *card = nullptr;
    QVBoxLayout *column = nullptr;
};
// The caller adds its controls to the returned column, below the title. The card is a WidthCard,
// so its height follows its content once relayout() has fixed the width.
TitledCard titledCard(const QString &objectName, const QString &title, QWidget *parent)
{
    auto *card = new WidthCard(parent);
    card->setObjectName(objectName);
    card->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(10);
    auto *label = new QLabel(title, card);
    label->setObjectName(QStringLiteral("settingInlineTitle"));
    column->addWidget(label);
    return {card, column};
}

// A property the style sheet selects on; the widget is styled again.
void setStyleFlag(QWidget *widget, const char *name, bool on)
{
    // A property that was not set yet reads as false, so switching a fresh widget to false does
    // nothing. The early return also spares the restyling when the state has not changed.
    if (widget->property(name).toBool() == on)
        return;
    widget->setProperty(name, on);
    // Qt does not evaluate property selectors again when a dynamic property changes; without this
    // pair the widget would keep its old look.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

}   // namespace

// Defined here because the header only forward-declares SettingsAppBars, and unique_ptr needs the
// complete type to delete it.
SettingScreen::~SettingScreen() = default;

SettingScreen::SettingScreen(SettingProvider &settings, QWidget *parent) : QWidget(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("SettingScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The phone bar carries the help video of the hub's topic.
    SettingsAppBars::Options bars;
    bars.helpVideo = true;
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr("settings"), column, this, std::move(bars));

    auto *scroller = new QScrollArea(this);
    m_scroller = scroller;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroller);
    auto *sections = new QVBoxLayout(body);
    m_sections = sections;
    sections->setSpacing(8);

    sections->addWidget(sectionTitle(l10n::tr("setting_general_settings"), body));
    auto *grid = new WrapLayout(int(kCardGap), int(kRowGap));
    for (const CardEntry &entry : kGeneralCards) {
        // A screen that is not offered gets no card at all, so m_cards holds just the cards that
        // relayout() may show or hide.
        if (!nav::registry().offers(entry.opens))
            continue;
        const QString key = QString::fromLatin1(entry.titleKey);
        m_cards.append({key, new SettingCard(l10n::tr(key), entry.screen, body), entry.condition});
        grid->addWidget(m_cards.last().widget);
    }
    sections->addLayout(grid);

    sections->addWidget(sectionTitle(l10n::tr("setting_preferences"), body));
    auto *preferences = new WrapLayout(int(kCardGap), int(kRowGap));
    // Kept apart from m_cards because these two have no condition: relayout() sets their width but
    // leaves their visibility alone.
    m_inlineCards = {buildDecimalCard(body), buildDateFormatCard(body)};
    for (QWidget *card : std::as_const(m_inlineCards))
        preferences->addWidget(card);
    sections->addLayout(preferences);

    sections->addWidget(sectionTitle(l10n::tr("setting_pos_mode"), body));
    auto *modes = new WrapLayout(int(kCardGap), int(kRowGap));
    for (const ModeEntry &mode : kModes)
        modes->addWidget(buildModeCard(l10n::tr(QString::fromLatin1(mode.labelKey)), mode.value, body));
    sections->addLayout(modes);

    sections->addStretch(1);
    scroller->setWidget(body);
    column->addWidget(scroller, 1);

    // Connected after the cards are built, since follow() uses the drop-down and the radios
    // without checking them for null.
    connect(&m_settings, &SettingProvider::changed, this, &SettingScreen::follow);
    showDecimalType();
    showDateFormat();
    showMode();
    relayout();
    // The stored pattern shows until the server's answer arrives.
    auto refreshing = m_settings.getDateFormat();
    Q_UNUSED(refreshing);
}

QWidget *SettingScreen::buildDecimalCard(QWidget *parent)
{
    const auto [card, column] =
        titledCard(QStringLiteral("settingDecimalCard"), l10n::tr("setting_decimal_point"), parent);
    // The buttons stay in m_decimalChoices and carry their value as a property, which
    // showDecimalType() compares with the stored one to find the selected button.
    auto *choices = new WrapLayout(kChoiceGap, kChoiceGap);
    for (const DecimalChoice &choice : kDecimalChoices) {
        const QString label =
            choice.translated ? l10n::tr(QString::fromLatin1(choice.label)) : QString::fromLatin1(choice.label);
        auto *button = new QPushButton(label, card);
        button->setObjectName(QStringLiteral("decimalChoice"));
        button->setCursor(Qt::PointingHandCursor);
        const QString value = QString::fromLatin1(choice.value);
        button->setProperty("value", value);
        // Dropping the returned task does not stop the coroutine: a QCoro task starts at once and
        // runs on without its handle.
        connect(button, &QPushButton::clicked, this, [this, value] {
            auto choosing = chooseDecimalType(value);
            Q_UNUSED(choosing);
        });
        m_decimalChoices.append(button);
        choices->addWidget(button);
    }
    column->addLayout(choices);
    return card;
}

QWidget *SettingScreen::buildDateFormatCard(QWidget *parent)
{
    const auto [card, column] =
        titledCard(QStringLiteral("settingDateFormatCard"), l10n::tr("setting_date_format"), parent);
    m_dateFormats = new PageDropDown(card);
    // A combo box takes focus from the wheel by default. StrongFocus leaves tab and click, without
    // which the hasFocus() test in PageDropDown would pass on the first turn of the wheel.
    m_dateFormats->setFocusPolicy(Qt::StrongFocus);
    m_dateFormats->setObjectName(QStringLiteral("settingDateFormat"));
    // The visible text is the pattern with a sample in brackets; the bare pattern goes in as item
    // data, which is what is looked up and sent.
    for (const QString &pattern : SettingProvider::dateFormats())
        m_dateFormats->addItem(pattern + QStringLiteral("  (") + AppUtils::previewOf(pattern) + QLatin1Char(')'),
                               pattern);
    m_dateFormats->setMinimumHeight(40);
    // The style sheet takes the native arrow away: our own, and the ring in
    // its place while a change is out.
    auto *inside = new QHBoxLayout(m_dateFormats);
    inside->setContentsMargins(0, 0, 10, 0);
    inside->addStretch(1);
    m_dateArrow = new QLabel(m_dateFormats);
    m_dateArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dateArrow->setPixmap(svgPixmap(QStringLiteral("assets/chrome/chevron_down.svg"), QSize(16, 16),
                                     theme::color(theme::kGrey500), devicePixelRatioF()));
    inside->addWidget(m_dateArrow);
    m_dateSpinner = new ProgressSpinner(kSmallRing, theme::color(theme::kBrandTeal), m_dateFormats);
    m_dateSpinner->setObjectName(QStringLiteral("settingDateFormatBusy"));
    inside->addWidget(m_dateSpinner);
    // activated comes from the user's choice and not from setCurrentIndex(), so showDateFormat()
    // can set the index without starting a request.
    connect(m_dateFormats, &QComboBox::activated, this, [this](int index) {
        auto choosing = chooseDateFormat(m_dateFormats->itemData(index).toString());
        Q_UNUSED(choosing);
    });
    column->addWidget(m_dateFormats);
    return card;
}

QWidget *SettingScreen::buildModeCard(const QString &label, qint64 value, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("settingModeCard"));
    card->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(new QLabel(label, card));
    ModeChoice choice;
    choice.value = value;
    choice.radio = new QRadioButton(card);
    choice.radio->setObjectName(QStringLiteral("settingMode%1").arg(value));
    // Checked only by the shop mode the holder has, never by the click.
    choice.radio->setAutoExclusive(false);
    // The radio has no text of its own, as the label is a separate widget; this gives screen
    // readers the name.
    choice.radio->setAccessibleName(label);
    // The same room for the radio and the ring, so the card keeps its size.
    choice.radio->setMinimumWidth(kSmallRing);
    // By the time clicked arrives the radio has already toggled itself; chooseMode() puts it back
    // to the provider's mode.
    connect(choice.radio, &QRadioButton::clicked, this, [this, value] { chooseMode(value); });
    row->addWidget(choice.radio);
    choice.spinner = new ProgressSpinner(kSmallRing, theme::color(theme::kBrandTeal), card);
    choice.spinner->setObjectName(QStringLiteral("settingModeBusy%1").arg(value));
    row->addWidget(choice.spinner);
    m_modes.append(choice);
    return card;
}

bool SettingScreen::isShown(Condition condition, qint64 mods, double windowWidth)
{
    switch (condition) {
    case Condition::Always:
        return true;
    case Condition::Counter:
        // Mode 2 passes here and under Online; a value outside 0 to 2 passes neither, which hides
        // both groups and leaves the cards that do not depend on the mode.
        return mods == 0 || mods == 2;
    case Condition::Online:
        return mods == 1 || mods == 2;
    case Condition::WideWindow:
        return !Responsive::isMobileWidth(windowWidth);
    case Condition::RupeeCurrency:
        return AppPref::getShopCurrency() == QStringLiteral("Rs.");
    }
    // Reached only by a value outside the enumeration; such a card stays hidden.
    return false;
}

int SettingScreen::cardsPerRow(double windowWidth)
{
    if (windowWidth < 600)
        return 1;
    return windowWidth < 900 ? 2 : 3;
}

double SettingScreen::cardWidth(double windowWidth)
{
    const int perRow = cardsPerRow(windowWidth);
    const double margin = Responsive::isMobileWidth(windowWidth) ? 16 : 100;
    // A window of 1000 has 3 cards per row and margin 100: (1000 - 100 - 2 * 6) / 3 = 296. A
    // window of 400 has one card, no gap and margin 16, which gives 384.
    return (windowWidth - margin - (perRow - 1) * kCardGap) / perRow;
}

QStringList SettingScreen::shownCards() const
{
    QStringList shown;
    for (const Card &card : m_cards) {
        // isHidden() tells whether the card itself was hidden. isVisible() would also be false
        // while the window is not on screen, and the list would come out empty.
        if (!card.widget->isHidden())
            shown.append(card.titleKey);
    }
    return shown;
}

void SettingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void SettingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Measured again on show, because the screen may have been built before it had its place in a
    // window.
    relayout();
}

void SettingScreen::relayout()
{
    const double width = Responsive::windowWidth(this);
    const bool phone = Responsive::isMobileWidth(width);
    m_appBars->showFor(phone);
    // Room for the scroll bar inside the margin the card width leaves; on a
    // phone that margin is too narrow for it, so the bar's width comes off
    // the cards.
    const int side = phone ? 8 : 40;
    // At a window width of 1000 the side margins use 80 of the 100 that cardWidth() leaves, so 20
    // remain for the scroll bar. On a phone the right margin is dropped and the left 8 fits in the
    // 16.
    m_sections->setContentsMargins(side, 12, phone ? 0 : side, 24);
    const int bar = phone ? m_scroller->verticalScrollBar()->sizeHint().width() : 0;
    // The cast rounds down, so a row of cards does not outgrow the window by a pixel and wrap
    // early. The lower bound of 0 keeps a very narrow window from giving a negative width.
    const int cardWidthPx = qMax(0, int(cardWidth(width)) - bar);
    // Remembers the mode this layout was made for; follow() compares against it to see whether the
    // set of cards is out of date.
    m_shownMods = m_settings.mods();
    for (const Card &card : std::as_const(m_cards)) {
        card.widget->setVisible(isShown(card.condition, m_shownMods, width));
        card.widget->setFixedWidth(cardWidthPx);
    }
    for (QWidget *card : std::as_const(m_inlineCards))
        card->setFixedWidth(cardWidthPx);
}

void SettingScreen::follow()
{
    // The provider's signal also comes for changes that leave the cards alone, so the full layout
    // runs only when the mode differs. The decimal card is not redrawn here: its state is in
    // AppPref and m_decimalUpdating, and chooseDecimalType() redraws it.
    if (m_settings.mods() != m_shownMods)
        relayout();
    showDateFormat();
    showMode();
}

void SettingScreen::showDecimalType()
{
    const QString stored = AppPref::getDecimalType();
    for (QPushButton *choice : std::as_const(m_decimalChoices)) {
        // If the stored value matches none of the choices, no button is marked. While an update
        // runs the whole group is disabled.
        setStyleFlag(choice, "selected", choice->property("value").toString() == stored);
        choice->setEnabled(!m_decimalUpdating);
    }
}

void SettingScreen::showDateFormat()
{
    // findData() gives -1 for a pattern that is not in the list, and the box then shows no
    // selection instead of a wrong one.
    m_dateFormats->setCurrentIndex(m_dateFormats->findData(m_settings.dateFormat()));
    const bool busy = m_settings.isDateFormatUpdating();
    m_dateFormats->setEnabled(!busy);
    m_dateArrow->setVisible(!busy);
    m_dateSpinner->setVisible(busy);
}

void SettingScreen::showMode()
{
    const bool busy = m_settings.isPosModeLoading();
    for (const ModeChoice &choice : std::as_const(m_modes)) {
        // Checks come from the provider alone, so a mode asked for but not yet in force is not
        // shown as chosen. While loading, a ring replaces the radio in each card.
        choice.radio->setChecked(choice.value == m_settings.mods());
        choice.radio->setVisible(!busy);
        choice.radio->setEnabled(!busy);
        choice.spinner->setVisible(busy);
    }
}

// Stores the new value, asks the server, and undoes the store if it refuses. The value is taken by
// copy because the coroutine outlives the call that started it. For example, going from "2" to "3"
// with an answer of 0 puts "2" back and shows a toast.
QCoro::Task<> SettingScreen::chooseDecimalType(QString value)
{
    if (m_decimalUpdating)
        co_return;
    // The holder outlives the screen: a late answer still mends the
    // preference, and touches the screen only while it is open.
    QPointer<SettingScreen> self(this);
    // A local reference: reaching m_settings after an await would go through `this`, and the
    // screen may be gone by then.
    SettingProvider &settings = m_settings;
    const QString previous = AppPref::getDecimalType();
    auto storing = AppPref::setDecimalType(value);
    // Set before the first await, so a second click made while waiting meets the check at the top
    // and ends there.
    m_decimalUpdating = true;
    showDecimalType();
    co_await std::move(storing);
    auto updating = settings.updateDecimalPoint();
    const int accepted = co_await std::move(updating);
    if (accepted == 0) {
        // Amounts must not be shown with places the server does not have.
        if (AppPref::getDecimalType() == value) {
            auto restoring = AppPref::setDecimalType(previous);
            Q_UNUSED(restoring);
        }
        const QString reason = settings.decimalPointRefusal();
        CustomToast::showFailedCustomToast(reason.isEmpty() ? l10n::tr("something_went_wrong_please_try_again")
                                                            : reason);
    }
    if (!self)
        co_return;
    self->m_decimalUpdating = false;
    self->showDecimalType();
}

// Picking the current pattern again sends nothing. m_settings is read only before the await;
// afterwards the screen is touched through `self` alone.
QCoro::Task<> SettingScreen::chooseDateFormat(QString pattern)
{
    if (pattern == m_settings.dateFormat())
        co_return;
    QPointer<SettingScreen> self(this);
    auto updating = m_settings.updateDateFormat(pattern);
    const bool updated = co_await std::move(updating);
    if (!updated)
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
    // The drop-down already shows the picked entry, so after a refusal this takes it back to the
    // provider's pattern.
    if (self)
        self->showDateFormat();
}

void SettingScreen::chooseMode(qint64 value)
{
    // Decided first, so that a click on the mode in force, or one made while a change is running,
    // sends no request but still has its radio put right below.
    const bool choosing = !m_settings.isPosModeLoading() && value != m_settings.mods();
    // The radios show the holder's mode until it changes.
    showMode();
    if (!choosing)
        return;
    // The answer is not awaited here; the radios and cards are redrawn when the provider signals a
    // change.
    auto changing = m_settings.updatePosMode(int(value));
    Q_UNUSED(changing);
}

}   // namespace settings
