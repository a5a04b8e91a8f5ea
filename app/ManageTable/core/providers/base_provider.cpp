/*
 * Runs an asynchronous operation through runOperation with this object's busy flag and change
 * signal, keeps the text of a failure and rethrows it to the awaiting caller.
 */
#include "ManageTable/core/providers/base_provider.h"

#include "core/utils/failure_text.h"
#include "shared/operation/run_operation.h"

#include <QPointer>

#include <exception>

namespace managetable {

BaseProvider::BaseProvider(QObject *parent) : QObject(parent) {}

void BaseProvider::setLoading(bool loading)
{
    m_isLoading = loading;
    emit changed();
}

QCoro::Task<> BaseProvider::handleAsync(std::function<QCoro::Task<>()> operation)
{
    // The object can be destroyed while the operation is suspended, so the catch block checks this
    // guard before it touches a member.
    const QPointer<BaseProvider> self(this);
    // An earlier failure's text is dropped at the start, so it does not outlast a later success.
    m_errorMessage.reset();
    // No toast: the dining-area screens show the kept text, and the caller
    // gets the failure itself.
    Operation running{
        QStringLiteral("ManageTable operation"), this, &m_isLoading, [this] { emit changed(); }, false, std::nullopt};
    running.toasts = false;
    running.rethrow = true;
    try {
        auto task = runOperation(std::move(running), std::move(operation));
        co_await std::move(task);
    } catch (...) {
        if (self) {
            m_errorMessage = failureText(std::current_exception());
            emit changed();
        }
        throw;
    }
}

}   // namespace managetable
