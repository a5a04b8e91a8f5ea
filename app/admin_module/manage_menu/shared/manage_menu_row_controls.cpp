/*
 * Wraps the painted row controls as real buttons. The square buttons only choose a painting by
 * kind; the switch also turns a click into a request and leaves the answer to its owner, through
 * setValue and setLoading. Its timer serves just to repaint the spinner.
 */
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"

#include "admin_module/manage_menu/shared/manage_menu_painting.h"

#include <QPainter>
#include <QTimer>

namespace managemenu {

ManageMenuSquareButton::ManageMenuSquareButton(Kind kind, QWidget *parent) : QAbstractButton(parent), m_kind(kind)
{
    setObjectName(kind == Kind::edit ? QStringLiteral("editButton") : QStringLiteral("deleteButton"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize ManageMenuSquareButton::sizeHint() const
{
    return {paint::kSquareButton, paint::kSquareButton};
}

void ManageMenuSquareButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_kind == Kind::edit ? paint::editButton(&painter, rect()) : paint::deleteButton(&painter, rect());
}

ManageMenuStatusSwitch::ManageMenuStatusSwitch(QWidget *parent) : QAbstractButton(parent), m_turn(new QTimer(this))
{
    setObjectName(QStringLiteral("statusSwitch"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    // The spinner follows the clock; repaint it while the request runs.
    m_turn->setInterval(40);
    connect(m_turn, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    // A click sends the opposite of the current value and leaves m_value alone, so the switch does
    // not move until setValue is called.
    connect(this, &QAbstractButton::clicked, this, [this] { emit changeRequested(!m_value); });
}

// Emits nothing, so an owner may call it while handling changeRequested without starting a loop.
void ManageMenuStatusSwitch::setValue(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    update();
}

void ManageMenuStatusSwitch::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    // Disabled, a second tap cannot start a second request.
    setEnabled(!loading);
    // The timer runs only while loading; at 40 ms the spinner, one turn a second, moves about 14
    // degrees a step.
    loading ? m_turn->start() : m_turn->stop();
    update();
}

QSize ManageMenuStatusSwitch::sizeHint() const
{
    return paint::kStatusSwitchSize;
}

void ManageMenuStatusSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint::statusSwitch(&painter, rect(), m_value, m_loading);
}

}   // namespace managemenu
