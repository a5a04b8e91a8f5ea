/*
 * Turns show and resize events into applyLayout() calls, made when the answer of
 * Responsive::isMobile() changes.
 */
#include "authentication/view/shared/responsive_screen.h"

#include "shared/responsive.h"

void ResponsiveScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    check();
}

void ResponsiveScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        check();
}

void ResponsiveScreen::check()
{
    const bool phone = Responsive::isMobile(this);
    if (m_phone == phone)
        return;
    // Stored before the call, so a resize caused by applyLayout() does not run it again.
    m_phone = phone;
    applyLayout(phone);
}
