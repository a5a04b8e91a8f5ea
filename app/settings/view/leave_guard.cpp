/*
 * Filters the screen's events and sends back keys and the mouse's back button to requestBack(),
 * which leaves at once or waits for the dialog's answer. m_asking is set while the question is
 * open; m_closing is set on leaving and not reset.
 */
#include "settings/view/leave_guard.h"

#include "settings/view/unsaved_changes_dialog.h"
#include "shared/navigation/navigator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace settings {

// The screen is also the parent, so the guard does not outlive the widget it watches.
LeaveGuard::LeaveGuard(QWidget *screen, std::function<bool()> asks)
    : QObject(screen), m_screen(screen), m_asks(std::move(asks))
{
    screen->installEventFilter(this);
}

void LeaveGuard::requestBack()
{
    if (m_closing || m_asking)
        return;
    if (!m_asks()) {
        leave();
        return;
    }
    m_asking = true;
    UnsavedChangesDialog *dialog = UnsavedChangesDialog::present(m_screen);
    connect(dialog, &QDialog::finished, this, [this](int answer) {
        // Cleared for either answer, so staying lets the next back gesture ask again.
        m_asking = false;
        if (answer == QDialog::Accepted)
            leave();
    });
}

void LeaveGuard::leave()
{
    m_closing = true;
    // pop() takes no target, so it runs only while the navigator reports this screen as showing.
    if (navigatorKey().isShowing(m_screen))
        navigatorKey().pop();
}

bool LeaveGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen) {
        const bool backKey = event->type() == QEvent::KeyPress
                             && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
                                 || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Back);
        const bool backButton = event->type() == QEvent::MouseButtonRelease
                                && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton;
        if (backKey || backButton) {
            requestBack();
            event->accept();
            // Returning true keeps the event from the screen's own handlers.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}   // namespace settings
