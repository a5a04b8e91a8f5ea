#include "ManageTable/core/providers/base_provider.h"

#include "core/utils/failure_text.h"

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
    setLoading(true);
    m_errorMessage.reset();
    emit changed();
    std::exception_ptr failure;
    try {
        auto running = operation();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        m_errorMessage = failureText(failure);
        emit changed();
    }
    setLoading(false);
    if (failure)
        std::rethrow_exception(failure);
}

}   // namespace managetable
