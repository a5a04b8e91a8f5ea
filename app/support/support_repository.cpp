/*
 * Builds the JSON body of a support ticket, posts it through the API client and reduces the result
 * to a bool. The reason for a failure goes only to the debug log, so callers can't tell one
 * failure from another.
 */
#include "support/support_repository.h"

#include "core/network/api_client.h"

#include <QDebug>

namespace support {

QCoro::Task<bool> SupportRepository::submitTicket(Ticket ticket)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["shop_id"] = ticket.shopId.toStdString();
    body["subject"] = ticket.subject.trimmed().toStdString();
    body["category"] = ticket.category.toStdString();
    body["message"] = ticket.message.trimmed().toStdString();
    body["priority_level"] = ticket.priority.toStdString();
    // Without a phone number the key is still sent, with a JSON null; a number that is present but
    // empty goes out as "".
    body["phno"] = ticket.phno ? nlohmann::ordered_json(ticket.phno->toStdString()) : nlohmann::ordered_json();
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/UserMaster/AddShopSupportTicket"), std::move(body));
    // Only the status counts: the reply's body is not read.
    request.successRule = SuccessRule::AnyBody;
    request.timeout = m_timeout;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok())
        qDebug().noquote() << "Error sending support ticket : " + apiFailureKind(result.error());
    co_return result.ok();
}

}   // namespace support
