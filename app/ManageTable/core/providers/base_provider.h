#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace managetable {

// Base of the dining-area state holders: a busy flag and the text of the
// last failed operation, both announced through changed().
class BaseProvider : public QObject {
    Q_OBJECT

public:
    explicit BaseProvider(QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }

    void setLoading(bool loading);
    // Runs `operation` busy; a failure's text is kept in errorMessage() and
    // the failure passed on. The busy flag is cleared either way.
    QCoro::Task<> handleAsync(std::function<QCoro::Task<>()> operation);

signals:
    void changed();

protected:
    void notify() { emit changed(); }

private:
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
};

}   // namespace managetable
