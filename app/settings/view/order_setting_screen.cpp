/*
 * Shows one order type at a time out of three, each with its preference switches and a
 * service-charge form. An index from 0 to 2 ties everything together: it selects the row of
 * kOrderTypes, the widgets in m_types, the segment button and the stacked pages. refresh() copies
 * provider flags, downloaded charges and preferences into the widgets, while relayout() handles
 * what depends on the width or the selected segment. Switches write to the local preferences; the
 * charge buttons run coroutines that call the provider and, on success, set its flags and download
 * the charges again.
 */
#include "settings/view/order_setting_screen.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/settings_app_bars.h"
#include "shared/controls/toggle_switch.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QAction>
#include <QButtonGroup>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace settings {

namespace {

using ProviderFlag = bool (SettingProvider::*)() const;
using ProviderSetter = void (SettingProvider::*)(bool);

// A preference switch of an order type; a null label means none.
struct OrderSwitchInfo {
    const char *labelKey = nullptr;
    const char *preference = nullptr;   // also the switch's object name
    // Both pointers are null in an empty slot. refreshOnce() calls get only where buildSwitches()
    // created a switch, so a slot with a label needs both functions.
    bool (*get)() = nullptr;
    QCoro::Task<bool> (*set)(bool) = nullptr;
};

// What differs between the three order types, in tab order.
struct OrderTypeInfo {
    // Identifies the type towards the provider: chargeOf() looks the charge up by it, and adding
    // or updating a charge passes it along.
    int methodId;
    // Start of the widgets' object names: "takeAway" with the suffix "Form" gives "takeAwayForm".
    const char *objectPrefix;
    const char *captionKey;
    const char *titleKey;
    const char *iconAsset;
    ProviderFlag isAdded;
    ProviderFlag isEdit;
    // The provider's getters behind this are named after a disabled button, yet true enables the
    // add button: refreshOnce() passes the value to setEnabled() unchanged.
    ProviderFlag isAddAllowed;
    ProviderSetter setAdded;
    ProviderSetter setEdit;
    ProviderSetter setAddAllowed;
    std::array<OrderSwitchInfo, 2> switches;
};

// The position in this table is the type index used throughout, so reordering rows moves segments
// and pages with them. m_types is indexed by the same number and needs an entry for each row. Home
// delivery has one switch; its second slot stays empty.
const std::array<OrderTypeInfo, 3> kOrderTypes = {{
    {kTakeAwayMethod,
     "takeAway",
     "take_away",
     "setting_take_away_service_charges",
     "assets/takeAwayOnlineOrder.svg",
     &SettingProvider::isTakeAwayChargeAdded,
     &SettingProvider::isTakeAwayChargeEdit,
     &SettingProvider::isTakeAwayButtonDisabled,
     &SettingProvider::setIsTakeAwayChargeAdded,
     &SettingProvider::setIsTakeAwayChargeEdit,
     &SettingProvider::setIsTakeAwayButtonDisabled,
     {{{"setting_enable_take_away_orders", "isTakeAway", &AppPref::getIsTakeAway, &AppPref::setIsTakeAway},
       {"setting_place_order_dialog", "isPlaceOrderDialogTA", &AppPref::getIsPlaceOrderDialogTA,
        &AppPref::setIsPlaceOrderDialogTA}}}},
    {kDineInMethod,
     "dineIn",
     "dine_in",
     "setting_dine_in_service_charges",
     "assets/dining.svg",
     &SettingProvider::isDineInChargeAdded,
     &SettingProvider::isDineInChargeEdit,
     &SettingProvider::isDineInButtonDisabled,
     &SettingProvider::setIsDineInChargeAdded,
     &SettingProvider::setIsDineInChargeEdit,
     &SettingProvider::setIsDineInButtonDisabled,
     {{{"setting_enable_dine_in_orders", "isDineIn", &AppPref::getIsDineIn, &AppPref::setIsDineIn},
       {"setting_place_order_dialog", "isPlaceOrderDialogDI", &AppPref::getIsPlaceOrderDialogDI,
        &AppPref::setIsPlaceOrderDialogDI}}}},
    {kHomeDeliveryMethod,
     "homeDelivery",
     "home_delivery",
     "setting_home_delivery_service_charges",
     "assets/delivery.svg",
     &SettingProvider::isDeliveryChargeAdded,
     &SettingProvider::isDeliveryChargeEdit,
     &SettingProvider::isDeliveryButtonDisabled,
     &SettingProvider::setIsDeliveryChargeAdded,
     &SettingProvider::setIsDeliveryChargeEdit,
     &SettingProvider::setIsDeliveryButtonDisabled,
     {{{"setting_enable_home_delivery_orders", "isHomeDelivery", &AppPref::getIsHomeDelivery,
        &AppPref::setIsHomeDelivery},
       {}}}},
}};

constexpr int kChargeButtonHeight = 48;
constexpr int kChargeIconSize = 18;
constexpr int kSegmentIconSize = 20;
// The loader is the first widget in m_formPages, which shifts the form of a type to 1 + type.
constexpr int kLoaderPage = 0;

QString orderObjectName(int type, const char *suffix)
{
    return QLatin1String(kOrderTypes[type].objectPrefix) + QLatin1String(suffix);
}

// setText() moves the cursor to the end and clears selection and undo history, so an unchanged
// text is left alone. It also lets the loop in refresh() settle, since equal text sends no
// textChanged.
void setTextIfOther(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

// The percent sign at the end of the percentage field.
QIcon percentSignIcon(const QWidget *field)
{
    const qreal ratio = field->devicePixelRatioF();
    // The pixmap holds real pixels while the painter works in logical ones: at a ratio of 2 it is
    // 32 by 32 pixels and is still drawn on as 16 by 16, which keeps the sign sharp.
    QPixmap pixmap(QSize(16, 16) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(theme::color(theme::kGrey500));
    painter.setFont(AppTextStyles::body(14).font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("%"));
    return QIcon(pixmap);
}

// A percentage such as 12.5: up to three whole digits and two decimals, no
// sign. A comma typed as the decimal mark becomes a point, so "7,5" is not
// taken for 75. Whether it is at most 100 is the provider's check.
class PercentageValidator : public QRegularExpressionValidator {
public:
    // The validator matches the whole text, so "12.5", "100" and the half-typed "12." pass, while
    // "1234", "1.234" and "-5" are refused. Since each part is optional, an empty field passes
    // too.
    explicit PercentageValidator(QObject *parent)
        : QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}(\\.[0-9]{0,2})?")), parent)
    {
    }

    State validate(QString &input, int &position) const override
    {
        // Changes the field's own text. One character replaces one, so the cursor position stays
        // right.
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        return QRegularExpressionValidator::validate(input, position);
    }
};

QWidget *labelledField(const QString &label, QLineEdit *field, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label, holder);
    caption->setWordWrap(true);
    AppTextStyles::semiBold(14).applyTo(caption);
    column->addWidget(caption);
    // The field arrives without a parent; from here on the holder owns it.
    field->setParent(holder);
    field->setMinimumHeight(44);
    column->addWidget(field);
    return holder;
}

}   // namespace

OrderSettingScreen::OrderSettingScreen(SettingProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("OrderSettingScreen"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBars = std::make_unique<SettingsAppBars>(l10n::tr("setting_pos_order_settings"), column, this);

    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *section = new QWidget(scroller);
    section->setObjectName(QStringLiteral("orderSettingsSection"));
    auto *body = new QVBoxLayout(section);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    body->addWidget(buildSelector(section));

    m_switchPages = new QStackedWidget(section);
    // Added in table order, so that the page index equals the type.
    for (int type = 0; type < int(kOrderTypes.size()); ++type)
        m_switchPages->addWidget(buildSwitches(type, m_switchPages));
    body->addWidget(m_switchPages);
    body->addWidget(dialogparts::divider(section));

    m_formPages = new QStackedWidget(section);
    auto *loading = new QWidget(m_formPages);
    loading->setObjectName(QStringLiteral("chargeLoader"));
    loading->setFixedHeight(200);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(commonLoader(loading));
    // Has to be added before the forms, because refreshOnce() counts on the loader being page 0.
    m_formPages->addWidget(loading);
    for (int type = 0; type < int(kOrderTypes.size()); ++type)
        m_formPages->addWidget(buildForm(type, m_formPages));
    body->addWidget(m_formPages);
    body->addStretch(1);
    scroller->setWidget(section);
    column->addWidget(scroller, 1);

    connect(&m_provider, &SettingProvider::changed, this, &OrderSettingScreen::refresh);
    // Both calls reach into the widgets of all three types, so they come after the selector, the
    // switches and the forms are built. refresh() also picks up charges and flags the provider
    // already has.
    relayout();
    refresh();
}

// The edit flags live in the provider and would outlast the screen, so that the next one opened
// would start in edit mode. The connection is cut first, which keeps changes made by these setters
// from calling refresh() on a screen that is being destroyed.
OrderSettingScreen::~OrderSettingScreen()
{
    disconnect(&m_provider, nullptr, this, nullptr);
    for (const OrderTypeInfo &info : kOrderTypes)
        (m_provider.*info.setEdit)(false);
}

QWidget *OrderSettingScreen::buildSelector(QWidget *parent)
{
    auto *selector = new QWidget(parent);
    auto *row = new QHBoxLayout(selector);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_segments = new QButtonGroup(selector);
    m_segments->setExclusive(true);
    for (int type = 0; type < int(kOrderTypes.size()); ++type) {
        auto *segment = new QPushButton(l10n::tr(kOrderTypes[type].captionKey), selector);
        segment->setObjectName(orderObjectName(type, "Segment"));
        segment->setProperty("variant", QStringLiteral("orderTypeSegment"));
        segment->setCheckable(true);
        segment->setCursor(Qt::PointingHandCursor);
        segment->setMinimumHeight(44);
        // A phone's third of the width may be less than the caption needs.
        segment->setMinimumWidth(1);
        segment->setIconSize(QSize(kSegmentIconSize, kSegmentIconSize));
        // The type index becomes the button id, which idClicked later hands to selectOrderType().
        m_segments->addButton(segment, type);
        row->addWidget(segment, 1);
        m_types[type].segment = segment;
    }
    // idClicked reports user clicks only, so the setChecked() in refreshOnce() does not select the
    // type again.
    connect(m_segments, &QButtonGroup::idClicked, this, &OrderSettingScreen::selectOrderType);
    return selector;
}

QWidget *OrderSettingScreen::buildSwitches(int type, QWidget *parent)
{
    auto *page = new QWidget(parent);
    TypeWidgets &widgets = m_types[type];
    widgets.switchRow = new QBoxLayout(QBoxLayout::LeftToRight, page);
    widgets.switchRow->setContentsMargins(0, 0, 0, 0);
    widgets.switchRow->setSpacing(10);
    for (std::size_t i = 0; i < widgets.switches.size(); ++i) {
        const OrderSwitchInfo &info = kOrderTypes[type].switches[i];
        // The skipped slot gets no widget, and refreshOnce() passes over it for that reason.
        if (!info.labelKey)
            continue;
        auto *row = new QFrame(page);
        row->setObjectName(QStringLiteral("orderSettingToggle"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(14, 10, 14, 10);
        auto *label = new QLabel(l10n::tr(info.labelKey), row);
        label->setWordWrap(true);
        AppTextStyles::semiBold(14).applyTo(label);
        line->addWidget(label, 1);
        auto *toggle = new ToggleSwitch(row);
        toggle->setObjectName(QLatin1String(info.preference));
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        // Stored on this terminal at once; nothing goes to the server.
        connect(toggle, &ToggleSwitch::clicked, this, [this, set = info.set](bool on) {
            set(on);
            // Reads the preferences back, so the switches show what get() returns and not merely
            // the click.
            refresh();
        });
        widgets.switchRow->addWidget(row, 1);
        widgets.switches[i] = toggle;
    }
    return page;
}

QWidget *OrderSettingScreen::buildForm(int type, QWidget *parent)
{
    TypeWidgets &widgets = m_types[type];
    auto *form = new QWidget(parent);
    form->setObjectName(orderObjectName(type, "Form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *title = new QLabel(l10n::tr(kOrderTypes[type].titleKey), form);
    title->setWordWrap(true);
    AppTextStyles::semiBold(16).applyTo(title);
    column->addWidget(title);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(16);
    widgets.name = new QLineEdit;
    widgets.name->setObjectName(orderObjectName(type, "Name"));
    widgets.name->setPlaceholderText(l10n::tr("setting_e_g_service_tax"));
    fields->addWidget(labelledField(l10n::tr("setting_charge_label"), widgets.name, form), 3);
    widgets.percentage = new QLineEdit;
    widgets.percentage->setObjectName(orderObjectName(type, "Percentage"));
    widgets.percentage->setPlaceholderText(QStringLiteral("0"));
    widgets.percentage->setValidator(new PercentageValidator(widgets.percentage));
    widgets.percentage->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    widgets.percentage->addAction(percentSignIcon(widgets.percentage), QLineEdit::TrailingPosition);
    fields->addWidget(labelledField(l10n::tr("setting_percentage (%)"), widgets.percentage, form), 2);
    column->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    widgets.add = chargeButton("setting_add_charges", "Add", type, false, form);
    widgets.edit = chargeButton("setting_edit_charges", "Edit", type, false, form);
    widgets.remove = chargeButton("setting_delete_charges", "Delete", type, true, form);
    widgets.update = chargeButton("setting_update_charges", "Update", type, false, form);
    // Hidden buttons take no room in the layout and the stretches are equal, so the visible ones
    // share the row: add or update alone fills it, edit and delete get half each.
    for (QPushButton *button : {widgets.add, widgets.edit, widgets.remove, widgets.update})
        buttons->addWidget(button, 1);
    column->addLayout(buttons);

    connect(widgets.add, &QPushButton::clicked, this, [this, type] { QCoro::connect(addCharge(type), this, [] {}); });
    connect(widgets.edit, &QPushButton::clicked, this, [this, type] { enterEditMode(type); });
    connect(widgets.update, &QPushButton::clicked, this,
            [this, type] { QCoro::connect(updateCharge(type), this, [] {}); });
    connect(widgets.remove, &QPushButton::clicked, this,
            [this, type] { QCoro::connect(deleteCharge(type), this, [] {}); });
    // The update button follows the text as typed, blanks not counting.
    const auto followText = [this, type] {
        const TypeWidgets &shown = m_types[type];
        shown.update->setEnabled(!shown.name->text().trimmed().isEmpty()
                                 && !shown.percentage->text().trimmed().isEmpty());
    };
    connect(widgets.name, &QLineEdit::textChanged, this, followText);
    connect(widgets.percentage, &QLineEdit::textChanged, this, followText);
    // textChanged reports changes only, so the first state is set by hand: with both fields empty
    // the update button starts disabled.
    followText();
    return form;
}

QPushButton *OrderSettingScreen::chargeButton(const char *labelKey, const char *objectSuffix, int type, bool danger,
                                              QWidget *parent)
{
    auto *button = new QPushButton(l10n::tr(labelKey), parent);
    button->setObjectName(orderObjectName(type, objectSuffix));
    button->setProperty("variant", QStringLiteral("chargeAction"));
    button->setProperty("danger", danger);
    button->setFixedHeight(kChargeButtonHeight);
    // Lets the button become narrower than its caption when a phone's row is too tight.
    button->setMinimumWidth(1);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(kChargeIconSize, kChargeIconSize));
    return button;
}

// Fields follow the provider, then the form shows the buttons of its state.
void OrderSettingScreen::refresh()
{
    // A field set here notifies the provider through its listener, which
    // comes back here: run again after this pass instead of inside it.
    if (m_inRefresh) {
        m_refreshAgain = true;
        return;
    }
    m_inRefresh = true;
    // Suppose a pass fills in a charge name and the field's listener leads back to refresh(): the
    // flag asks for one more pass, which finds the text already equal, changes nothing and ends
    // the loop.
    do {
        m_refreshAgain = false;
        refreshOnce();
    } while (m_refreshAgain);
    m_inRefresh = false;
}

// Two provider flags decide each form. Neither added nor editing: writable fields and the add
// button. Added but not editing: read-only fields with edit and delete. Editing, whether added or
// not: writable fields and update alone. Switches and buttons are set for all types, but texts are
// filled only for the selected one.
void OrderSettingScreen::refreshOnce()
{
    m_types[m_selected].segment->setChecked(true);
    m_switchPages->setCurrentIndex(m_selected);
    // While charges load, the loader covers whichever form is selected. Otherwise home delivery,
    // index 2, shows page 3.
    m_formPages->setCurrentIndex(m_provider.isServiceChargeLoading() ? kLoaderPage : 1 + m_selected);
    // Comes before the flags are read below, because a changed text can alter the add flag through
    // allowAddFromFields().
    fillFromCharges(m_selected);
    for (int type = 0; type < int(kOrderTypes.size()); ++type) {
        const OrderTypeInfo &info = kOrderTypes[type];
        TypeWidgets &widgets = m_types[type];
        for (std::size_t i = 0; i < widgets.switches.size(); ++i) {
            if (widgets.switches[i])
                widgets.switches[i]->setChecked(info.switches[i].get());
        }
        const bool added = (m_provider.*info.isAdded)();
        const bool editing = (m_provider.*info.isEdit)();
        widgets.name->setReadOnly(added && !editing);
        widgets.percentage->setReadOnly(added && !editing);
        widgets.add->setVisible(!added && !editing);
        widgets.add->setEnabled((m_provider.*info.isAddAllowed)());
        widgets.edit->setVisible(added && !editing);
        widgets.remove->setVisible(added && !editing);
        widgets.update->setVisible(editing);
    }
}

// Outside edit mode the shown type's fields hold its downloaded charge; with
// none downloaded they keep what was typed.
void OrderSettingScreen::fillFromCharges(int type)
{
    const OrderTypeInfo &info = kOrderTypes[type];
    // A provider change during editing must not overwrite what the user is typing.
    if ((m_provider.*info.isEdit)())
        return;
    const std::optional<ServiceCharge> charge = m_provider.chargeOf(info.methodId);
    if (!charge)
        return;
    setTextIfOther(m_types[type].name, charge->name);
    setTextIfOther(m_types[type].percentage, charge->percentage);
}

void OrderSettingScreen::selectOrderType(int type)
{
    // m_selected indexes the table, the widgets and the pages without further checks, so a number
    // outside the three types is dropped here.
    if (type < 0 || type >= int(kOrderTypes.size()))
        return;
    // Set before the flags change, so that a refresh caused by the setters already works on the
    // new type. Ending edit mode drops unsaved edits: when that type is shown again,
    // fillFromCharges() puts its downloaded charge back.
    m_selected = type;
    for (const OrderTypeInfo &info : kOrderTypes)
        (m_provider.*info.setEdit)(false);
    // Needed because the icon colour depends on the selection; refresh() does not touch icons.
    relayout();
    refresh();
}

void OrderSettingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void OrderSettingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // The download and the listeners belong to the first show only; later shows just adjust the
    // layout.
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame; the fields listen only once the charges are in,
    // so text typed before that does not enable the add button.
    QTimer::singleShot(0, this, [this] {
        // The delivered list is not used here, since fillFromCharges() asks the provider for the
        // charge it needs.
        QCoro::connect(m_provider.getServiceCharges(), this,
                       [this](const QList<ServiceCharge> &) { attachFieldListeners(); });
    });
}

void OrderSettingScreen::attachFieldListeners()
{
    // Connecting twice would run the check twice for each typed character, as connections to
    // lambdas are not recognised as duplicates.
    if (m_listening)
        return;
    m_listening = true;
    for (int type = 0; type < int(kOrderTypes.size()); ++type) {
        const auto listen = [this, type] { allowAddFromFields(type); };
        connect(m_types[type].name, &QLineEdit::textChanged, this, listen);
        connect(m_types[type].percentage, &QLineEdit::textChanged, this, listen);
    }
}

// Both fields must hold text: a label "Tax" with an empty percentage sets the flag to false. The
// result is kept in the provider, and the button itself changes in refreshOnce().
void OrderSettingScreen::allowAddFromFields(int type)
{
    const TypeWidgets &widgets = m_types[type];
    (m_provider.*kOrderTypes[type].setAddAllowed)(!widgets.name->text().isEmpty()
                                                  && !widgets.percentage->text().isEmpty());
}

// Sets the provider's flag and touches no widget; fields and buttons follow when refresh() next
// reads it.
void OrderSettingScreen::enterEditMode(int type)
{
    (m_provider.*kOrderTypes[type].setEdit)(true);
}

// Icons stand before the captions on wide windows only; phone labels are smaller.
void OrderSettingScreen::relayout()
{
    const bool phone = Responsive::isMobile(this);
    m_appBars->showFor(phone);
    const qreal ratio = devicePixelRatioF();
    const QColor white = theme::color(theme::kWhite);
    for (int type = 0; type < int(kOrderTypes.size()); ++type) {
        TypeWidgets &widgets = m_types[type];
        widgets.switchRow->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        // The selected segment gets a white icon and the others the text colour, so the icons must
        // be drawn again after a change of selection as well as of width.
        const QColor segmentTint = type == m_selected ? white : theme::color(theme::kTextPrimary);
        widgets.segment->setIcon(phone
                                     ? QIcon()
                                     : QIcon(svgPixmap(QLatin1String(kOrderTypes[type].iconAsset),
                                                       QSize(kSegmentIconSize, kSegmentIconSize), segmentTint, ratio)));
        const std::pair<QPushButton *, const char *> icons[] = {
            {widgets.add, "assets/void_reason/add_reason.svg"},
            {widgets.edit, "assets/table/images/edit.svg"},
            {widgets.remove, "assets/settings/delete_outline.svg"},
            {widgets.update, "assets/chrome/sync.svg"},
        };
        for (const auto &[button, asset] : icons) {
            // On a phone an empty icon is set explicitly, which removes one left from a wider
            // layout.
            button->setIcon(
                phone ? QIcon()
                      : QIcon(svgPixmap(QLatin1String(asset), QSize(kChargeIconSize, kChargeIconSize), white, ratio)));
            AppTextStyles::semiBold(phone ? 12 : 14).applyTo(button);
        }
    }
}

QCoro::Task<> OrderSettingScreen::addCharge(int type)
{
    // The screen may be closed while the request is running. The provider pointer is copied into
    // the coroutine, and after the first wait only this pointer and the static table row are used,
    // not members of the screen.
    SettingProvider *provider = &m_provider;
    const OrderTypeInfo &info = kOrderTypes[type];
    // Read before the first wait, while the fields are sure to exist.
    const QString name = m_types[type].name->text();
    const QString percentage = m_types[type].percentage->text();
    auto adding = provider->addCharges(name, info.methodId, percentage);
    // On failure the flags and the typed text stay as they are, so the user can press add again.
    if (!co_await std::move(adding)) {
        co_return;
    }
    CustomToast::showCustomToast(l10n::tr("setting_charges_added_successfully"));
    (provider->*info.setAdded)(true);
    (provider->*info.setEdit)(false);
    // The new charge is downloaded because updateCharge() and deleteCharge() need its id, which
    // they take from chargeOf().
    auto reloading = provider->getServiceCharges();
    co_await std::move(reloading);
}

QCoro::Task<> OrderSettingScreen::updateCharge(int type)
{
    SettingProvider *provider = &m_provider;
    const OrderTypeInfo &info = kOrderTypes[type];
    // Supplies the id of the charge to change. If none is downloaded for this type, nothing is
    // sent and edit mode stays on.
    const std::optional<ServiceCharge> charge = provider->chargeOf(info.methodId);
    if (!charge)
        co_return;
    // The field texts are read as arguments here, before the coroutine waits, so the screen is not
    // needed afterwards.
    auto updating = provider->updateCharges(charge->id, m_types[type].name->text(), info.methodId,
                                            m_types[type].percentage->text());
    if (!co_await std::move(updating)) {
        // Edit mode stays on, with the text as typed.
        co_return;
    }
    CustomToast::showCustomToast(l10n::tr("setting_charges_updated_successfully"));
    (provider->*info.setEdit)(false);
    // Outside edit mode the form shows the provider's copy of the charge, so that copy is fetched
    // again after the change.
    auto reloading = provider->getServiceCharges();
    co_await std::move(reloading);
}

QCoro::Task<> OrderSettingScreen::deleteCharge(int type)
{
    // Unlike adding and updating, deleting touches the fields after the wait. The guarded pointer
    // becomes null if the screen is destroyed meanwhile.
    QPointer<OrderSettingScreen> self(this);
    SettingProvider *provider = &m_provider;
    const OrderTypeInfo &info = kOrderTypes[type];
    const std::optional<ServiceCharge> charge = provider->chargeOf(info.methodId);
    if (!charge)
        co_return;
    // Without a downloaded charge there is no id to delete, so this point is not reached. On
    // failure the coroutine ends with the fields and flags untouched.
    auto deleting = provider->deleteCharges(charge->id);
    if (!co_await std::move(deleting)) {
        co_return;
    }
    CustomToast::showCustomToast(l10n::tr("setting_charges_deleted_successfully"));
    // fillFromCharges() leaves the fields alone when a type has no charge, so the deleted label
    // and percentage must be cleared here. The provider flags after this block are reset even if
    // the screen is gone, because the provider keeps them for the next one.
    if (self) {
        self->m_types[type].name->clear();
        self->m_types[type].percentage->clear();
    }
    (provider->*info.setEdit)(false);
    (provider->*info.setAdded)(false);
    auto reloading = provider->getServiceCharges();
    co_await std::move(reloading);
}

}   // namespace settings
