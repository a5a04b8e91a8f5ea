/*
 * Turns an update offer into one of the two update dialogs and answers whether a screen or dialog
 * is still there. Objects arrive as plain QObjects and are cast to widgets; null or a non-widget
 * counts as not shown, and offer() then returns null.
 */
#include "shared/update_dialogs/update_dialog_presenter.h"

#include "shared/navigation/navigator.h"
#include "shared/update_dialogs/force_update_dialog.h"
#include "shared/update_dialogs/soft_update_dialog.h"

#include <QWidget>

bool UpdateDialogPresenter::isStillShown(const QWidget *context)
{
    if (!context)
        return false;
    if (context->isVisible())
        return true;
    const Navigator &navigator = navigatorKey();
    // A covered screen is invisible, so the walk goes up the parents: a button on such a screen
    // counts once its screen is reached.
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (navigator.contains(w))
            return true;
    }
    return false;
}

bool UpdateDialogPresenter::isShown(const QObject *context) const
{
    return isStillShown(qobject_cast<const QWidget *>(context));
}

bool UpdateDialogPresenter::isOpen(const QObject *dialog) const
{
    const auto *widget = qobject_cast<const QWidget *>(dialog);
    return widget && widget->isVisible();
}

QObject *UpdateDialogPresenter::offer(QObject *context, const QString &version, bool mandatory,
                                      UpdateProvider &provider)
{
    auto *screen = qobject_cast<QWidget *>(context);
    if (!screen)
        return nullptr;
    QWidget *parent = screen->window();
    if (mandatory)
        return ForceUpdateDialog::show(parent, version, provider);
    return SoftUpdateDialog::show(parent, version, provider);
}
