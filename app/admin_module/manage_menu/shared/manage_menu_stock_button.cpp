/*
 * Shows the stock state as a button and holds back input while busy. Busy does not disable the
 * widget: the press, release and key handlers swallow their events instead, and m_spin keeps the
 * painted spinner moving. A click changes nothing here; the state moves only through setAvailable
 * and setBusy.
 */
#include "admin_module/manage_menu/shared/manage_menu_stock_button.h"

#include "admin_module/manage_menu/shared/manage_menu_painting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace managemenu {

ManageMenuStockButton::ManageMenuStockButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Matches m_available's starting value, because setAvailable(true) on a new button returns
    // early and would not set the name.
    setAccessibleName(QStringLiteral("Available"));
    // The spinner turns with the clock; a repaint now and then moves it.
    m_spin.setInterval(50);
    connect(&m_spin, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void ManageMenuStockButton::setAvailable(bool available)
{
    if (m_available == available)
        return;
    m_available = available;
    setAccessibleName(available ? QStringLiteral("Available") : QStringLiteral("Sold Out"));
    update();
}

void ManageMenuStockButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (busy)
        m_spin.start();
    else
        m_spin.stop();
    update();
}

QSize ManageMenuStockButton::sizeHint() const
{
    return paint::kStockButtonSize;
}

void ManageMenuStockButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painting keeps its fixed size and is centred in height: a widget 40 high puts the
    // 30-high button at y 5.
    const QRect area(QPoint(0, (height() - paint::kStockButtonSize.height()) / 2), paint::kStockButtonSize);
    paint::stockButton(&painter, area, m_available, m_busy);
}

void ManageMenuStockButton::mousePressEvent(QMouseEvent *event)
{
    // Accepted rather than ignored, so the event does not pass on to the parent widget.
    if (m_busy) {
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void ManageMenuStockButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_busy) {
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void ManageMenuStockButton::keyPressEvent(QKeyEvent *event)
{
    if (m_busy) {
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}   // namespace managemenu
