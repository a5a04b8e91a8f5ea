#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

class ApiClient;

namespace support {

// The support-ticket route of the user-master service on the API endpoint.
class SupportRepository {
public:
    explicit SupportRepository(ApiClient &client) : m_client(client) {}

    struct Ticket {
        QString category;
        QString message;
        std::optional<QString> phno;
        QString priority;
        QString shopId;
        QString subject;
    };

    // POST .../AddShopSupportTicket: true on status 200. A failure to reach
    // the back end within the time-out is false too, with its reason logged.
    QCoro::Task<bool> submitTicket(Ticket ticket);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    ApiClient &m_client;
    std::chrono::milliseconds m_timeout{30000};
};

}   // namespace support
