#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace ordering {

// Why an order operation failed; the state holders tell a lost connection
// and a time-out apart from the rest.
struct OrderFailure {
    enum class Kind {
        NoConnection,
        Timeout,
        // The back end already holds an uploaded order of that id.
        AlreadyExists,
        // Any other refusal, bad status or bad reply; `message` says which.
        Failed,
        // The local store could not be written.
        Store,
    };
    Kind kind = Kind::Failed;
    QString message;

    static constexpr char kAlreadyExistsText[] = "Order With this id already exists.";
};

// A value, or the failure that left none.
template<typename T>
class OrderResult {
public:
    // Only for awaiting: a result that says nothing was done.
    OrderResult() : m_value(OrderFailure{OrderFailure::Kind::Failed, QStringLiteral("no result")}) {}
    OrderResult(T value) : m_value(std::move(value)) {}
    OrderResult(OrderFailure failure) : m_value(std::move(failure)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const { return std::get<0>(m_value); }
    T &value() { return std::get<0>(m_value); }
    const OrderFailure &failure() const { return std::get<1>(m_value); }

private:
    std::variant<T, OrderFailure> m_value;
};

// For operations whose success carries nothing.
struct Done {};

}   // namespace ordering
