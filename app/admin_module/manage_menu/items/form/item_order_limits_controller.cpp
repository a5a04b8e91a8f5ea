/*
 * Keeps the switches as plain flags and the typed quantities as text, and turns a text into a
 * number when a reader asks for it. Both error checks build on those readings, so a limit that is
 * switched off, blank or unreadable reports no error here. A flag change emits changed, which in
 * turn raises quantitiesChanged, while typing raises quantitiesChanged alone.
 */
#include "admin_module/manage_menu/items/form/item_order_limits_controller.h"

#include "admin_module/manage_menu/items/form/form_text.h"

namespace manageitem {

namespace {

std::optional<qint64> wholeNumber(bool on, const FormText &text)
{
    if (!on)
        return std::nullopt;
    const QString typed = text.trimmed();
    bool ok = false;
    // Text such as 2.5, or a number too large for 64 bits, clears ok and reads as absent instead
    // of 0.
    const qint64 value = typed.toLongLong(&ok, 10);
    if (typed.isEmpty() || !ok)
        return std::nullopt;
    return value;
}

}   // namespace

ItemOrderLimitsController::ItemOrderLimitsController(QObject *parent)
    : QObject(parent), m_max(new FormText(this)), m_min(new FormText(this))
{
    connect(this, &ItemOrderLimitsController::changed, this, &ItemOrderLimitsController::quantitiesChanged);
    connect(m_max, &FormText::textChanged, this, &ItemOrderLimitsController::quantitiesChanged);
    connect(m_min, &FormText::textChanged, this, &ItemOrderLimitsController::quantitiesChanged);
}

void ItemOrderLimitsController::seed(const ItemOrderLimits &limits)
{
    // Both texts stay silent until the function returns, so quantitiesChanged comes once, by way
    // of changed, when flags and numbers already agree. A listener connected straight to a text
    // hears nothing of this fill.
    const QSignalBlocker maxQuiet(m_max);
    const QSignalBlocker minQuiet(m_min);
    m_isSoldOut = limits.soldOut;
    m_hasMax = limits.maxOrderQty.has_value();
    m_hasMin = limits.minOrderQty.has_value();
    m_max->setText(limits.maxOrderQty ? QString::number(*limits.maxOrderQty) : QString());
    m_min->setText(limits.minOrderQty ? QString::number(*limits.minOrderQty) : QString());
    emit changed();
}

std::optional<qint64> ItemOrderLimitsController::maxQuantity() const
{
    return wholeNumber(m_hasMax, *m_max);
}

std::optional<qint64> ItemOrderLimitsController::minQuantity() const
{
    return wholeNumber(m_hasMin, *m_min);
}

std::optional<OrderLimitError> ItemOrderLimitsController::minError() const
{
    const auto min = minQuantity();
    if (!min)
        return std::nullopt;
    if (*min < 1)
        return OrderLimitError::belowOne;
    // A maximum below 1 reports its own error and is not compared.
    const auto max = maxQuantity();
    // A minimum of 5 with a maximum of 3 is an error; 5 with 5 passes.
    if (max && *max >= 1 && *max < *min)
        return OrderLimitError::minAboveMax;
    return std::nullopt;
}

std::optional<OrderLimitError> ItemOrderLimitsController::maxError() const
{
    const auto max = maxQuantity();
    if (max && *max < 1)
        return OrderLimitError::belowOne;
    return std::nullopt;
}

void ItemOrderLimitsController::setSoldOut(bool value)
{
    if (value == m_isSoldOut)
        return;
    m_isSoldOut = value;
    emit changed();
}

void ItemOrderLimitsController::setMaxLimit(bool value)
{
    if (value == m_hasMax)
        return;
    m_hasMax = value;
    emit changed();
}

void ItemOrderLimitsController::setMinLimit(bool value)
{
    if (value == m_hasMin)
        return;
    m_hasMin = value;
    emit changed();
}

void ItemOrderLimitsController::toggleExpanded()
{
    m_isExpanded = !m_isExpanded;
    emit changed();
}

}   // namespace manageitem
