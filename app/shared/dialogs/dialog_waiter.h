#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <type_traits>
#include <utility>

class QDialog;

// Relays a dialog's end to a coroutine that must not depend on the dialog
// still existing when it resumes.
class DialogWaiter : public QObject {
    Q_OBJECT

signals:
    void closed(int result);
};

// Opens a dialog without blocking and completes with its result when it has
// closed (QDialog::Rejected when it was destroyed first). The dialog is
// not deleted here.
QCoro::Task<int> awaitDialog(QDialog *dialog);
// The same, with `show` opening the dialog in place of QDialog::open().
QCoro::Task<int> awaitDialog(QDialog *dialog, std::function<void()> show);

// awaitDialog, then the dialog is deleted (later, so that what its result
// set off can still read it). A dialog deleted on close instead could take
// the delivery of its own result with it.
QCoro::Task<int> runDialog(QDialog *dialog);

// runDialog that gives what `read` takes from the closed dialog (a default
// value when the dialog was destroyed first), read before it is deleted.
template<typename Dialog, typename Read>
auto askDialog(Dialog *dialog, Read read) -> QCoro::Task<std::invoke_result_t<Read &, const Dialog &>>
{
    QPointer<Dialog> alive = dialog;
    auto waiting = awaitDialog(dialog);
    co_await std::move(waiting);
    if (!alive)
        co_return {};
    auto value = read(std::as_const(*alive));
    alive->deleteLater();
    co_return value;
}
