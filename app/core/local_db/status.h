#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace localdb {

// The outcome of a store operation: success, or the reason it failed.
class Status {
public:
    Status() = default;
    static Status failure(QString error) { return Status(std::move(error)); }

    bool ok() const { return m_error.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

private:
    explicit Status(QString error) : m_error(error.isEmpty() ? QStringLiteral("unknown error") : std::move(error)) {}

    QString m_error;
};

// A value or the reason there is none.
template<typename T>
class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status failure) : m_error(failure.error()) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const QString &error() const { return m_error; }
    Status status() const { return ok() ? Status() : Status::failure(m_error); }

private:
    std::optional<T> m_value;
    QString m_error;
};

}   // namespace localdb
