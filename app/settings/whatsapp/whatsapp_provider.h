#pragma once

#include "settings/whatsapp/notification_item.h"
#include "settings/whatsapp/whatsapp_repository.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class ApiClient;
class ApiResult;

namespace settings {

// The shop's automatic WhatsApp messages: the message count, whether the
// outside service's token is stored, and one switch per kind. One instance
// for the process. The token itself is never kept: only a digest to tell
// whether a typed one is the stored one, and its last four characters.
class WhatsappProvider : public QObject {
    Q_OBJECT

public:
    explicit WhatsappProvider(ApiClient &client, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    int totalMessages() const { return m_totalMessages; }
    bool hasApiKey() const { return !m_apiKeyDigest.isEmpty(); }
    // The stored token's last four characters; empty when none is stored.
    const QString &apiKeyTail() const { return m_apiKeyTail; }
    // Whether `token` (blanks around it ignored) is the stored token.
    bool isStoredApiKey(const QString &token) const;
    const QList<NotificationCategory> &categories() const { return m_categories; }
    const QHash<QString, bool> &savedStatuses() const { return m_savedStatuses; }

    // The count, the token and the switches, loaded together. Never throws.
    QCoro::Task<> getAllData();
    QCoro::Task<> getNotificationCount();
    QCoro::Task<> getApiKey();
    QCoro::Task<> getNotificationSettings();
    // Stores the token; accepted: read back and the success toast.
    QCoro::Task<> addApiKey(QString token);
    // Flips the switch of that kind; no request.
    void toggleNotificationStatus(const QString &notificationType);
    // Sends the switches that differ from the stored ones, all at once. The
    // success toast only when every reply succeeded, else the failure
    // toast; the stored switches are loaded again either way.
    QCoro::Task<> saveSettings();

signals:
    void changed();

private:
    // The toast of a failed call; true when `result` failed in transport.
    static void toastFailure(const ApiResult &result, const char *operation);
    void setApiKey(const QString &token);

    WhatsappRepository m_repository;
    bool m_isLoading = false;
    bool m_isSaving = false;
    int m_totalMessages = 0;
    QByteArray m_apiKeyDigest;
    QString m_apiKeyTail;
    QList<NotificationCategory> m_categories;
    QHash<QString, bool> m_savedStatuses;
};

}   // namespace settings
