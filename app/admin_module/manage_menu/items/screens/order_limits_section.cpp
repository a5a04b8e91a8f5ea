/*
 * Shows a section that folds open to three cards with switches: sold out, maximum and minimum
 * quantity per order. The switches and the expand button only call the limits controller, and its
 * signals bring the result back. The changed signal leads to refresh(), which sets switches, texts
 * and visibility, while quantitiesChanged leads to refreshErrors(), which sets just the messages
 * under the fields. The controller is held by reference and must outlive the section's use of it.
 */
#include "admin_module/manage_menu/items/screens/order_limits_section.h"

#include "admin_module/manage_menu/items/form/item_form_texts.h"
#include "admin_module/manage_menu/items/form/item_order_limits_controller.h"
#include "admin_module/manage_menu/items/screens/item_form_fields.h"
#include "localization/app_localizations.h"
#include "shared/controls/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace manageitem {

namespace {

// The parts of a card that the section needs later. It owns nothing: the widgets belong to the
// frame, and the frame to its parent.
struct LimitCard {
    QFrame *frame;
    QLabel *description;
    ToggleSwitch *toggle;
};

// The frame's own layout is the outer column, with the texts and the switch as its first line.
// Callers add further content below through frame->layout().
LimitCard limitCard(const QString &title, const QString &description, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setProperty("role", "itemLimitCard");
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(title, frame);
    name->setProperty("role", "itemLimitTitle");
    name->setWordWrap(true);
    texts->addWidget(name);
    auto *text = new QLabel(description, frame);
    text->setProperty("role", "itemOptionText");
    text->setWordWrap(true);
    texts->addWidget(text);
    row->addLayout(texts, 1);
    auto *toggle = new ToggleSwitch(frame);
    toggle->setAccessibleName(title);
    toggle->setAccessibleDescription(description);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addLayout(row);
    return {frame, text, toggle};
}

// An empty result means no error. A value other than belowOne is taken as the minimum being above
// the maximum, and that message names the maximum: with a maximum of 5 and a minimum of 8 it is
// given 5.
QString errorText(const std::optional<OrderLimitError> &error, const ItemOrderLimitsController &limits)
{
    if (!error)
        return {};
    if (*error == OrderLimitError::belowOne)
        return l10n::tr("managemenu_enter_one_or_more");
    return minimumAboveMaximum(limits.maxQuantity().value_or(0));
}

}   // namespace

OrderLimitsSection::OrderLimitsSection(ItemOrderLimitsController &limits, bool phone, QWidget *parent)
    : AddItemSectionCard(l10n::tr("managemenu_availability_and_order_limits"), phone, parent), m_limits(limits)
{
    setObjectName(QStringLiteral("orderLimitsSection"));
    m_expand = new QPushButton(this);
    m_expand->setProperty("variant", "outlined");
    connect(m_expand, &QPushButton::clicked, this, [this] { m_limits.toggleExpanded(); });
    setTrailing(m_expand);

    m_cards = new QWidget(this);
    auto *column = new QVBoxLayout(m_cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The card starts with the "off" text whatever the state is; the refresh at the end of the
    // constructor puts in the right one.
    const LimitCard soldOut =
        limitCard(l10n::tr("managemenu_mark_as_sold_out"), l10n::tr("managemenu_sold_out_off"), m_cards);
    m_soldOutText = soldOut.description;
    m_soldOut = soldOut.toggle;
    connect(m_soldOut, &ToggleSwitch::clicked, this, [this](bool on) { m_limits.setSoldOut(on); });
    column->addWidget(soldOut.frame);

    // Makes a card with a quantity field under its texts. It hands back two things: the switch as
    // the result, and the field through the reference to the member pointer.
    const auto quantityCard = [&](const char *title, const char *description, FormText &text, const QString &hint,
                                  MenuTextField *&field) {
        const LimitCard card = limitCard(l10n::tr(title), l10n::tr(description), m_cards);
        field = new MenuTextField(text, l10n::tr("managemenu_quantity_per_order") + QStringLiteral("*"),
                                  FieldKind::quantity, card.frame);
        field->setHint(hint);
        field->setMaximumWidth(320);
        card.frame->layout()->addWidget(field);
        column->addWidget(card.frame);
        return card.toggle;
    };
    m_maxSwitch = quantityCard("managemenu_maximum_order_quantity", "managemenu_maximum_order_quantity_description",
                               limits.maxQuantityText(), QStringLiteral("10"), m_maxField);
    m_minSwitch = quantityCard("managemenu_minimum_order_quantity", "managemenu_minimum_order_quantity_description",
                               limits.minQuantityText(), QStringLiteral("1"), m_minField);
    connect(m_maxSwitch, &ToggleSwitch::clicked, this, [this](bool on) { m_limits.setMaxLimit(on); });
    connect(m_minSwitch, &ToggleSwitch::clicked, this, [this](bool on) { m_limits.setMinLimit(on); });
    setBody(m_cards);

    // The signals report later changes only, so both methods are also called once by hand. They
    // use the members set above and have to stay last.
    connect(&limits, &ItemOrderLimitsController::changed, this, &OrderLimitsSection::refresh);
    connect(&limits, &ItemOrderLimitsController::quantitiesChanged, this, &OrderLimitsSection::refreshErrors);
    refresh();
    refreshErrors();
}

void OrderLimitsSection::refresh()
{
    m_expand->setText(l10n::tr(m_limits.isExpanded() ? "managemenu_show_less" : "managemenu_show_more"));
    m_cards->setVisible(m_limits.isExpanded());
    m_soldOut->setChecked(m_limits.isSoldOut());
    m_soldOutText->setText(l10n::tr(m_limits.isSoldOut() ? "managemenu_sold_out_on" : "managemenu_sold_out_off"));
    m_maxSwitch->setChecked(m_limits.hasMax());
    m_minSwitch->setChecked(m_limits.hasMin());
    // Switching a limit off just hides its field here; the typed text is not touched.
    m_maxField->setVisible(m_limits.hasMax());
    m_minField->setVisible(m_limits.hasMin());

    // The subtitle names the limits that are on, in the order sold out, maximum, minimum, so they
    // can be read while the cards are folded away. With none on, it falls back to the general
    // text.
    QStringList on;
    if (m_limits.isSoldOut())
        on << l10n::tr("managemenu_sold_out");
    if (m_limits.hasMax())
        on << l10n::tr("managemenu_max_quantity_short");
    if (m_limits.hasMin())
        on << l10n::tr("managemenu_min_quantity_short");
    setSubtitle(on.isEmpty() ? l10n::tr("managemenu_order_limits_subtitle") : orderLimitsTurnedOn(on));
}

// Both messages are worked out each time, whichever field was edited, because the minimum is also
// judged against the maximum. An empty text becomes no error at all, which clears the field's
// message.
void OrderLimitsSection::refreshErrors()
{
    const QString maxError = errorText(m_limits.maxError(), m_limits);
    const QString minError = errorText(m_limits.minError(), m_limits);
    m_maxField->setError(maxError.isEmpty() ? std::nullopt : std::optional<QString>(maxError));
    m_minField->setError(minError.isEmpty() ? std::nullopt : std::optional<QString>(minError));
}

}   // namespace manageitem
