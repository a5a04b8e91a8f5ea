#pragma once

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>

// Whether the internet is reachable, for screens that decide whether to call
// the server. Notifies (changed()) only when the value changes.
class ConnectivityProvider : public QObject {
    Q_OBJECT

public:
    // Asks once at once and follows the reachability status from then on.
    explicit ConnectivityProvider(QObject *parent = nullptr);
    ~ConnectivityProvider() override;

    // True until a check answers otherwise.
    bool isOnline() const { return m_isOnline; }

    // A fresh answer, applied by the same rule.
    QCoro::Task<> checkNetwork();

    // Ends the subscription to the status changes.
    void dispose();

signals:
    void changed();

private:
    void apply(bool online);

    bool m_isOnline = true;
    QMetaObject::Connection m_subscription;
};
