/*
 * Small controls for choosing add-ons: a tappable card, a plus and minus stepper, a "no" button
 * and two labels. They hold only what they display. Taps go out through callbacks or to
 * ItemCustomizationProvider, and the new state comes back through setMarks, set or the provider's
 * changed signal. A control therefore does not alter its own selection or quantity when pressed.
 */
#include "ordering_module/menu/view/widgets/menu_add_on/add_on_controls.h"

#include "localization/app_localizations.h"
#include "ordering_module/menu/controller/item_customization_provider.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace menu {

namespace {

constexpr int kCardWidth = 120;

}   // namespace

void showSoldOutToast()
{
    CustomToast::showFailedCustomToast(l10n::tr("menu_screen_sold_out"));
}

SoldOutBadge::SoldOutBadge(bool narrow, QWidget *parent) : QLabel(l10n::tr("menu_screen_sold_out_badge"), parent)
{
    setObjectName(QStringLiteral("soldOutBadge"));
    setAlignment(Qt::AlignCenter);
    setProperty("narrow", narrow);
}

RequiredIndicatorWidget::RequiredIndicatorWidget(bool narrow, QWidget *parent)
    : QLabel(l10n::tr("menu_screen_required"), parent)
{
    setObjectName(QStringLiteral("requiredIndicator"));
    setProperty("narrow", narrow);
}

// Whether the item is sold out is fixed for the card's life, as the badge is created only here. A
// sold-out card stays enabled, so that a tap can still explain why nothing is added.
AddOnSelectionCard::AddOnSelectionCard(const QString &title, const QString &priceText, bool soldOut,
                                       std::function<void()> onTap, bool narrow, QWidget *parent)
    : QFrame(parent), m_onTap(std::move(onTap)), m_soldOut(soldOut)
{
    setObjectName(QStringLiteral("addOnSelectionCard"));
    setFixedWidth(kCardWidth);
    setCursor(Qt::PointingHandCursor);
    setProperty("soldOut", soldOut);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 10, 8, 10);
    column->setSpacing(2);
    if (m_soldOut)
        column->addWidget(new SoldOutBadge(narrow, this), 0, Qt::AlignHCenter);
    // Created for every card but kept hidden; restyle shows it only while the "no" mark is on.
    m_noTag = new QLabel(l10n::tr("menu_screen_no_tag"), this);
    m_noTag->setObjectName(QStringLiteral("noTag"));
    m_noTag->hide();
    column->addWidget(m_noTag, 0, Qt::AlignRight);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    // Room for three lines and a small margin: a line spacing of 16 gives 52 pixels. A longer
    // title is cut off, so it cannot stretch the card.
    m_title->setMaximumHeight(m_title->fontMetrics().lineSpacing() * 3 + 4);
    column->addWidget(m_title);
    // An empty price text creates no label, so the card leaves no gap for it.
    if (!priceText.isEmpty()) {
        m_price = new QLabel(priceText, this);
        m_price->setObjectName(QStringLiteral("cardPrice"));
        m_price->setAlignment(Qt::AlignCenter);
        column->addWidget(m_price);
    }
    restyle();
}

// Takes both marks together, so a change of both restyles once; a call that changes neither does
// no styling work.
void AddOnSelectionCard::setMarks(bool selected, bool no)
{
    if (selected == m_selected && no == m_no)
        return;
    m_selected = selected;
    m_no = no;
    restyle();
}

void AddOnSelectionCard::restyle()
{
    AppStyle::setLook(this, "selected", m_selected);
    AppStyle::setLook(this, "no", m_no);
    m_noTag->setVisible(m_no);
}

// The sold-out test comes first, so the callback is never run for a sold-out card.
void AddOnSelectionCard::tap()
{
    if (m_soldOut) {
        showSoldOutToast();
        return;
    }
    if (m_onTap)
        m_onTap();
}

void AddOnSelectionCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Counts as a tap only when the left button is released inside the card. Qt sends the release
    // to the widget that was pressed, so dragging off the card before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QFrame::mouseReleaseEvent(event);
}

StepButton::StepButton(bool plus, QWidget *parent)
    : QPushButton(plus ? QStringLiteral("+") : QStringLiteral("−"), parent)
{
    setObjectName(plus ? QStringLiteral("plusButton") : QStringLiteral("minusButton"));
    setFlat(true);
    // The shared button padding would leave a 28-pixel button no room for its sign.
    setProperty("variant", "symbol");
    setFixedSize(28, 28);
    // Connected once and reads m_action at each click, so setAction can swap the action without
    // reconnecting and without old actions piling up.
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    // Starts without an action, and so disabled, until setAction supplies one.
    setAction({});
}

// The action also decides whether the button is enabled: an empty function greys it out.
void StepButton::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    setEnabled(bool(m_action));
}

QuantityStepperWidget::QuantityStepperWidget(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("quantityStepper"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    m_minus = new StepButton(false, this);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("quantityText"));
    m_value->setAlignment(Qt::AlignCenter);
    m_value->setMinimumWidth(24);
    m_plus = new StepButton(true, this);
    row->addWidget(m_minus);
    row->addWidget(m_value);
    row->addWidget(m_plus);
}

// Shows the quantity it is given and does not count by itself; after a step the owner must call
// this again with the new number. An empty callback disables its side: quantity 1 with no decrease
// shows "1" with only plus active.
void QuantityStepperWidget::set(int quantity, std::function<void()> increase, std::function<void()> decrease)
{
    m_quantity = quantity;
    m_value->setText(QString::number(quantity));
    m_plus->setAction(std::move(increase));
    m_minus->setAction(std::move(decrease));
}

NoButtonWidget::NoButtonWidget(ItemCustomizationProvider &provider, const QString &groupKey, bool narrow,
                               QWidget *parent)
    : QPushButton(l10n::tr("menu_screen_no"), parent), m_provider(provider), m_groupKey(groupKey)
{
    setObjectName(QStringLiteral("noButton"));
    setProperty("narrow", narrow);
    // The click changes only the provider. The button's look follows through refresh when the
    // provider signals the change, so it also follows changes made elsewhere.
    connect(this, &QPushButton::clicked, this, [this] { m_provider.toggleNoForPreference(m_groupKey); });
    connect(&m_provider, &ItemCustomizationProvider::changed, this, &NoButtonWidget::refresh);
    // Picks up a "no" mode that was already on before the button was made, as no signal would come
    // for it.
    refresh();
}

// The provider's signal does not say which group changed, so every such button checks its own
// group and restyles only when the shown state differs.
void NoButtonWidget::refresh()
{
    const int on = m_provider.isNoModeOn(m_groupKey) ? 1 : 0;
    if (on == m_shownOn)
        return;
    m_shownOn = on;
    AppStyle::setLook(this, "on", on == 1);
}

}   // namespace menu
