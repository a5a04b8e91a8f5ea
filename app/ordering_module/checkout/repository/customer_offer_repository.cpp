/*
 * Asks the server for customers' claimed offers that match a keyword and an order method, and
 * turns the reply into offer models. A failed request leaves as an exception, while a reply of an
 * unexpected shape gives an empty list. The caller can thus tell a search that failed from one
 * that found nothing.
 */
#include "ordering_module/checkout/repository/customer_offer_repository.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"

#include <chrono>

// A null client is allowed; the registered one is then looked up at the time of the search.
CustomerOfferRepository::CustomerOfferRepository(ApiClient *client) : m_client(client) {}

// The keyword is taken by value because the coroutine may outlive the caller's string while it
// waits for the reply.
QCoro::Task<QList<CustomerOfferModel>> CustomerOfferRepository::searchCustomerOffers(QString keyword,
                                                                                     int orderMethodId) const
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1(kSearchPath));
    // Texts pass through queryLiteral before they enter the query; the order method is a plain
    // number and needs no such step.
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(AppPref::getShopId().value_or(QString())));
    request.query.addQueryItem(QStringLiteral("search_keyword"), queryLiteral(keyword));
    request.query.addQueryItem(QStringLiteral("order_method"), QString::number(orderMethodId));
    request.timeout = std::chrono::seconds(15);
    request.successRule = SuccessRule::AnyJson;
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    const ApiResult result = co_await client.send(std::move(request));
    if (!result) {
        const ApiError &error = result.error();
        // A server error is reported with its status number in the message; other failures keep
        // the client's error whole, so the caller can still see their kind.
        if (error.kind == ApiErrorKind::ServerError)
            throw OperationFailure(QStringLiteral("Failed to search customer offers: %1").arg(error.status));
        throw OperationFailure(error);
    }
    QList<CustomerOfferModel> offers;
    const nlohmann::ordered_json &body = result.value().body;
    // The type is checked before the key is looked up, since the reply may be a list or a bare
    // value instead of an object.
    if (!body.is_object() || !body.contains("data") || !body["data"].is_array())
        co_return offers;
    for (const nlohmann::ordered_json &element : body["data"]) {
        if (element.is_object())
            offers.append(CustomerOfferModel::fromJson(element));
    }
    co_return offers;
}
