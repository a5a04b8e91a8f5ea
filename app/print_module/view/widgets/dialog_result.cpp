/*
 * Turns a dialog's finished or destroyed signal, whichever comes first, into the end of a
 * co_await.
 */
#include "print_module/view/widgets/dialog_result.h"

#include "core/utils/completion_token.h"

#include <QDialog>
#include <QTimer>

#include <memory>

namespace printview {

QCoro::Task<int> openDialog(QDialog *dialog)
{
    asyncutil::CompletionToken closed;
    // Shared with the finished handler, so the result can still be read after the dialog is gone.
    auto result = std::make_shared<int>(QDialog::Rejected);
    const auto finish = [closed] { QTimer::singleShot(0, [closed]() mutable { closed.complete(); }); };
    QObject::connect(dialog, &QDialog::finished, dialog, [result, finish](int r) {
        *result = r;
        finish();
    });
    // A dialog that deletes itself on close raises this after finished too, so complete() can be
    // called twice.
    QObject::connect(dialog, &QObject::destroyed, finish);
    dialog->open();
    co_await closed;
    co_return *result;
}

}   // namespace printview
