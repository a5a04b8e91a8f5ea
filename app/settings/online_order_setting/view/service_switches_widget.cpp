/*
 * Builds two settings panels that mirror one shared provider: a pair of cards with switches, and a
 * row or column of tappable delivery modes with a save button. Input travels one way, from a
 * switch, tap or button press into a provider call, and the widgets do not record the new value
 * themselves. The provider's changed signal runs refresh(), which redraws everything from the
 * provider's state. Both constructors end with a refresh() too, so the first picture is drawn by
 * the same code as later ones. The provider is held by reference and must outlive both panels.
 */
#include "settings/online_order_setting/view/service_switches_widget.h"

#include "localization/app_localizations.h"
#include "settings/online_order_setting/provider/online_orders_settings_provider.h"
#include "settings/online_order_setting/view/common_widgets.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace onlineordersetting {

namespace {

using Provider = OnlineOrdersSettingsProvider;

// Hands the new icon and title labels back through the reference parameters, still empty, because
// the callers fill them differently: the order method's are rewritten at each refresh(), the
// pre-order's are set once. The switch arrives with another parent and is moved into the card,
// which from then on owns it along with both labels.
QFrame *serviceCard(const QString &objectName, QLabel *&icon, QLabel *&title, BusySwitch *control, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("role", QStringLiteral("settingInlineCard"));
    card->setFixedHeight(55);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 4, 14, 4);
    row->setSpacing(10);
    icon = new QLabel(card);
    row->addWidget(icon);
    title = new QLabel(card);
    AppTextStyles::semiBold(14).applyTo(title);
    row->addWidget(title);
    // The stretch takes up the spare width and so keeps the switch at the right edge.
    row->addStretch(1);
    control->setParent(card);
    row->addWidget(control);
    return card;
}

// The value is the key that is passed to the provider and looked up among its active options.
// Title and subtitle are translation keys, not display text, and the icon is an asset path.
struct Mode {
    const char *value;
    const char *title;
    const char *subtitle;
    const char *icon;
};

// The order here is the order on screen. PosDeliverySettingsWidget::refresh() also pairs card i
// with row i, so the cards must be built by walking this whole table from the start.
const Mode kModes[] = {
    {"shop", "setting_restaurant_delivery", "setting_your_team_delivers_the_order",
     "assets/online_order_setting/home_delivery_icon.svg"},
    {"thirdparty", "setting_third_party_delivery", "setting_restaurant_use_porter_rapido_or_any_other_third_party",
     "assets/online_order_setting/third_party_icon.svg"},
    {"self", "setting_self_pickup", "setting_customer_will_pickup_the_order_from_the_store",
     "assets/online_order_setting/self_pickup_icon.svg"},
};

// A delivery-mode card; a tap anywhere asks to toggle it.
class ModeCard : public QFrame {
public:
    // Keeps a reference to the mode, so the mode has to outlive the card; the rows of kModes do,
    // being static. The card has no icon, subtitle or colours until showSelected() is first
    // called, which the owner's refresh() does.
    ModeCard(const Mode &mode, Provider &provider, QWidget *parent) : QFrame(parent), m_mode(mode), m_provider(provider)
    {
        // The value makes the name differ per card, as in deliveryMode_shop. showSelected() uses
        // it as a style sheet selector, so that background and border land on this card and not on
        // the labels inside it.
        setObjectName(QStringLiteral("deliveryMode_%1").arg(QLatin1String(mode.value)));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
        setMinimumHeight(64);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(10);
        m_icon = new QLabel(this);
        row->addWidget(m_icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title = new QLabel(l10n::tr(mode.title), this);
        texts->addWidget(m_title);
        m_subtitle = new QLabel(this);
        // With Ignored, the width of the subtitle's text has no say in the layout. A long subtitle
        // would otherwise hold the card wide; now the card gets its width first and elide() cuts
        // the text to fit.
        m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_subtitle);
        row->addLayout(texts, 1);
        setAccessibleName(l10n::tr(mode.title));
    }

    // Only draws the state it is given and tells the provider nothing. The icon is rendered again
    // on each call because its colour is part of the pixmap. elide() comes last, since the text
    // style set just before it can change the font that it measures with.
    void showSelected(bool selected)
    {
        m_selected = selected;
        setAccessibleDescription(selected ? QStringLiteral("selected") : QStringLiteral("not selected"));
        setStyleSheet(selected
                          ? QStringLiteral("#%1 { background: #0AA89E; border-radius: 8px; }").arg(objectName())
                          : QStringLiteral("#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }")
                                .arg(objectName()));
        const QColor fore = selected ? QColor(Qt::white) : accentColour();
        m_icon->setPixmap(svgPixmap(QString::fromLatin1(m_mode.icon), QSize(26, 26), fore, devicePixelRatioF()));
        AppTextStyles::semiBold(14, selected ? QColor(Qt::white) : QColor(0x1F2933)).applyTo(m_title);
        AppTextStyles::body(12, selected ? QColor(Qt::white) : QColor(0x757575)).applyTo(m_subtitle);
        elide();
    }

protected:
    // Counts a tap when the left button is released inside the card, so dragging off before
    // letting go cancels it. The card does not change its own look here; that waits for the next
    // showSelected().
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_provider.toggleDeliveryOption(QString::fromLatin1(m_mode.value));
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        elide();
    }

private:
    // Starts from the full translated text each time, not from what the label shows, so words that
    // were cut come back when the card grows. The tooltip carries the whole text. Widths under 30
    // pixels are measured as 30, so a label that is 12 pixels wide still gets a few letters.
    void elide()
    {
        const QString text = l10n::tr(m_mode.subtitle);
        m_subtitle->setToolTip(text);
        m_subtitle->setText(
            m_subtitle->fontMetrics().elidedText(text, Qt::ElideRight, std::max(30, m_subtitle->width())));
    }

    const Mode &m_mode;
    Provider &m_provider;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    bool m_selected = false;
};

}   // namespace

ServiceSwitchesWidget::ServiceSwitchesWidget(Provider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("ServiceSwitchesWidget"));
    // Decided once, at construction, and measured on the parent when there is one. A later resize
    // does not turn the row into a column.
    const bool phone = Responsive::isMobile(parent ? parent : this);
    m_row = new QBoxLayout(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    m_method = new BusySwitch(QStringLiteral("orderMethodSwitch"), this);
    m_methodCard = serviceCard(QStringLiteral("orderMethodCard"), m_methodIcon, m_methodTitle, m_method, this);
    // The returned value is dropped here; what the switch shows afterwards is decided by
    // refresh().
    connect(m_method, &BusySwitch::flipped, this, [this](bool on) {
        auto sending = m_provider.updateOrderMethodStatus(on);
        Q_UNUSED(sending);
    });
    // Local pointers are enough, because this icon and title stay the same for every order method.
    QLabel *preorderIcon = nullptr;
    QLabel *preorderTitle = nullptr;
    m_preorder = new BusySwitch(QStringLiteral("preorderSwitch"), this);
    m_preorderCard = serviceCard(QStringLiteral("preorderCard"), preorderIcon, preorderTitle, m_preorder, this);
    preorderTitle->setText(l10n::tr("setting_pre-order"));
    preorderIcon->setPixmap(svgPixmap(QStringLiteral("assets/online_order_setting/pre_order_icon.svg"), QSize(28, 28),
                                      std::nullopt, devicePixelRatioF()));
    connect(m_preorder, &BusySwitch::flipped, this, [this](bool on) {
        auto sending = m_provider.updatePreorderStatus(on);
        Q_UNUSED(sending);
    });
    m_row->addWidget(m_methodCard);
    m_row->addWidget(m_preorderCard);
    // In a row, the trailing stretch leaves the spare width at the right instead of spreading the
    // cards apart.
    if (!phone)
        m_row->addStretch(1);
    connect(&m_provider, &Provider::changed, this, &ServiceSwitchesWidget::refresh);
    refresh();
}

void ServiceSwitchesWidget::refresh()
{
    const int position = m_provider.selectedorderingMethodsIndex();
    // Take away is the fallback: a position that is neither dine in nor home delivery gets its
    // title, and below its icon.
    const char *title = position == Provider::kDineIn         ? "setting_enable_dine_in"
                        : position == Provider::kHomeDelivery ? "setting_enable_home_delivery"
                                                              : "setting_enable_take_away";
    const char *icon = position == Provider::kDineIn         ? "assets/online_order_setting/dine_in_icon.svg"
                       : position == Provider::kHomeDelivery ? "assets/online_order_setting/home_delivery_icon.svg"
                                                             : "assets/online_order_setting/take_away.svg";
    m_methodTitle->setText(l10n::tr(title));
    m_methodIcon->setPixmap(svgPixmap(QString::fromLatin1(icon), QSize(28, 28), std::nullopt, devicePixelRatioF()));
    // The setting can be absent, and then both switches show off. The statuses are numbers of
    // which 1 alone means on, so 0 or 2 also shows off. The busy flags are passed separately and
    // do not depend on the setting.
    const std::optional<OrderMethodSetting> &setting = m_provider.methodSetting();
    m_method->showValue(setting && setting->methodStatus == 1, m_provider.methodStatusBusy());
    m_preorder->showValue(setting && setting->preorderStatus == 1, m_provider.preorderBusy());
    // The pre-order switch has been given its value above even when its card is hidden, so it is
    // already right when the card comes back.
    m_preorderCard->setVisible(position != Provider::kDineIn);
}

PosDeliverySettingsWidget::PosDeliverySettingsWidget(Provider &provider, QWidget *parent)
    : QFrame(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("PosDeliverySettingsWidget"));
    const bool phone = Responsive::isMobile(parent ? parent : this);
    m_save = new CommonSaveButton(QStringLiteral("deliveryOptionSaveButton"));
    auto *card = new SettingCard(l10n::tr("setting_select_delivery_mode"), QString(), m_save, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto *modes = new QBoxLayout(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    modes->setSpacing(12);
    for (const Mode &mode : kModes) {
        auto *modeCard = new ModeCard(mode, m_provider, card);
        // Stored as QFrame pointers because ModeCard is local to this file and the header cannot
        // name it.
        m_modes.append(modeCard);
        modes->addWidget(modeCard, 1);
    }
    card->body()->addLayout(modes);
    // Taps on the cards only reach toggleDeliveryOption(); this button is what asks the provider
    // to save them, all in one call.
    connect(m_save, &CommonSaveButton::pressed, this, [this] {
        auto saving = m_provider.saveDeliveryOptionChanges();
        Q_UNUSED(saving);
    });
    connect(&m_provider, &Provider::changed, this, &PosDeliverySettingsWidget::refresh);
    refresh();
}

void PosDeliverySettingsWidget::refresh()
{
    m_save->setState(m_provider.hasUnsavedDeliveryOptionChanges(), m_provider.deliverySaveBusy());
    const QStringList active = m_provider.activeDeliveryOptions();
    // The cast holds because the constructor appends nothing but ModeCards. Each card is tested on
    // its own, so several can be lit at once: with shop and self active, the first and third cards
    // show selected and the second does not.
    for (int i = 0; i < m_modes.size(); ++i)
        static_cast<ModeCard *>(m_modes.at(i))->showSelected(active.contains(QLatin1String(kModes[i].value)));
}

}   // namespace onlineordersetting
