/*
 * Bridges Qt dialog signals to coroutines: a waiter living in the coroutine frame collects the
 * dialog's end, and runDialog() adds the deferred deletion.
 */
#include "shared/dialogs/dialog_waiter.h"

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QPointer>

QCoro::Task<int> awaitDialog(QDialog *dialog)
{
    return awaitDialog(dialog, [dialog] { dialog->open(); });
}

QCoro::Task<int> awaitDialog(QDialog *dialog, std::function<void()> show)
{
    DialogWaiter waiter;
    bool ended = false;
    const auto end = [&waiter, &ended](int result) {
        // finished and destroyed can both arrive; the first one sets the result.
        if (ended)
            return;
        ended = true;
        emit waiter.closed(result);
    };
    QObject::connect(dialog, &QDialog::finished, &waiter, end);
    QObject::connect(dialog, &QObject::destroyed, &waiter, [end] { end(QDialog::Rejected); });
    // Listens before show(), so a dialog that closes within show() is not missed.
    auto closing = qCoro(&waiter, &DialogWaiter::closed);
    show();
    const int result = co_await std::move(closing);
    co_return result;
}

QCoro::Task<int> runDialog(QDialog *dialog)
{
    QPointer<QDialog> alive = dialog;
    auto waiting = awaitDialog(dialog);
    const int result = co_await std::move(waiting);
    if (alive)
        alive->deleteLater();
    co_return result;
}
