/*
 * Shows one caller popup over the current screen and suspends a coroutine until it is gone,
 * without a nested event loop. showUntilClosed() opens the dialog with show(), waits on Closed and
 * then schedules the dialog's deletion; with no open screen it returns at once.
 */
#include "shared/caller_id/caller_id_popup.h"

#include "core/caller_id/caller_id_service.h"
#include "shared/caller_id/caller_id_dialog.h"
#include "shared/navigation/navigator.h"

#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <utility>

namespace {

// Resumes the awaiting coroutine on the turn after the popup is closed, or
// destroyed unclosed along with its window.
class Closed {
public:
    explicit Closed(QDialog *dialog) : m_dialog(dialog) {}
    bool await_ready() const noexcept { return m_dialog.isNull() || !m_dialog->isVisible(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // Closing the popup emits finished, and its later deletion emits destroyed as well. The
        // shared flag lets just the first through, as resuming the same suspension twice is
        // undefined.
        auto resumed = std::make_shared<bool>(false);
        auto resume = [waiting, resumed] {
            if (std::exchange(*resumed, true))
                return;
            // The zero timer lets the signal emission end first, so the coroutine's next steps do
            // not run inside the dialog's own close or destructor.
            QTimer::singleShot(0, [waiting] { waiting.resume(); });
        };
        QObject::connect(m_dialog.data(), &QDialog::finished, resume);
        QObject::connect(m_dialog.data(), &QObject::destroyed, resume);
    }
    void await_resume() const noexcept {}

private:
    QPointer<QDialog> m_dialog;
};

CallerIdDialog *openPopup(const CallerIdCall &call, const std::optional<shop::OfflineCustomerDataModel> &customer,
                          CallerOrderSink *orderSink, QWidget *context)
{
    auto *dialog = new CallerIdDialog(call, customer, orderSink, context);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

}   // namespace

bool DialogCallerIdPopup::canShow() const
{
    return navigatorKey().context() != nullptr;
}

QCoro::Task<> DialogCallerIdPopup::showUntilClosed(CallerIdCall call,
                                                   std::optional<shop::OfflineCustomerDataModel> customer,
                                                   CallerOrderSink *orderSink)
{
    QWidget *context = navigatorKey().context();
    if (!context)
        co_return;
    // The parent window can delete the dialog during the wait; the QPointer then reads null and
    // deleteLater() is skipped.
    QPointer<CallerIdDialog> dialog = openPopup(call, customer, orderSink, context);
    Closed closed(dialog.data());
    co_await closed;
    if (dialog)
        dialog->deleteLater();
}
