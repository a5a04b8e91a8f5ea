#pragma once

#include "core/network/api_client.h"
#include "core/utils/signal_wait.h"
#include "shared/operation/run_operation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace manageitem {

// Opens when a bounded call has finished.
class LimitGate : public QObject {
    Q_OBJECT

signals:
    void opened();
};

namespace detail {

template<typename T>
struct LimitState {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QPointer<LimitGate> gate;
};

template<>
struct LimitState<void> {
    std::exception_ptr error;
    bool done = false;
    QPointer<LimitGate> gate;
};

template<typename T>
QCoro::Task<> runLimited(QCoro::Task<T> task, std::shared_ptr<LimitState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            state->value.emplace(co_await std::move(task));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    if (state->gate)
        emit state->gate->opened();
}

}   // namespace detail

// The task's result, or an OperationFailure of the time-out kind once `limit`
// has passed. The call is not cancelled: it runs on and its late answer is
// dropped, so it must keep alive what it uses.
template<typename T>
QCoro::Task<T> withinLimit(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    auto state = std::make_shared<detail::LimitState<T>>();
    std::unique_ptr<LimitGate, void (*)(LimitGate *)> gate(new LimitGate, [](LimitGate *g) { g->deleteLater(); });
    state->gate = gate.get();
    auto running = detail::runLimited<T>(std::move(task), state);
    Q_UNUSED(running);
    if (!state->done) {
        SignalWait waiting(gate.get(), &LimitGate::opened, limit);
        co_await waiting;
    }
    if (!state->done) {
        ApiError error;
        error.kind = ApiErrorKind::Timeout;
        error.message = QStringLiteral("no answer within the form's limit");
        throw OperationFailure(std::move(error));
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state->value);
}

}   // namespace manageitem
