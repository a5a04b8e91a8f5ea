/*
 * Builds the requests behind the void reasons and returns the client's task for each, without
 * looking at the answer. The two reads go to different endpoints, Main for the types and Web for
 * the shop's list, and ask for JSON. The four writes all pass through change(), which sends them
 * to Main. Each request copies the timeout as it is built, so setTimeout() affects later calls
 * alone.
 */
#include "settings/void_reason/void_reason_repository.h"

#include "core/network/api_client.h"

namespace settings {

QCoro::Task<ApiResult> VoidReasonRepository::getMasterReasons()
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/MasterReason/MasterReason"));
    request.timeout = m_timeout;
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> VoidReasonRepository::getShopReasons(const QString &shopId)
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Web, QString::fromLatin1("/api/TablorixWD/GetAllVoidReasonForShop"));
    request.query.addQueryItem(QString::fromLatin1("shop_id"), shopId);
    request.timeout = m_timeout;
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

// Sends every new reason with status "1". The typed text goes through queryLiteral, while the shop
// id and the number are added as they are.
QCoro::Task<ApiResult> VoidReasonRepository::insertReason(const QString &shopId, const QString &reason, int reasonId)
{
    return change(QStringLiteral("/api/MasterReason/InsertShopVoidReason"),
                  {{QStringLiteral("shop_id"), shopId},
                   {QStringLiteral("reason"), queryLiteral(reason)},
                   {QStringLiteral("status"), QStringLiteral("1")},
                   {QStringLiteral("reason_id"), QString::number(reasonId)}});
}

// `id` is the shop's own reason and `reasonId` the type it falls under. Both are plain ints, so
// swapping them would compile: id 12 under type 3 must go out as id=12 and reason_id=3.
QCoro::Task<ApiResult> VoidReasonRepository::updateReason(const QString &shopId, const QString &reason, int id,
                                                          int reasonId)
{
    return change(QStringLiteral("/api/MasterReason/UpdateShopVoidReason"),
                  {{QStringLiteral("shop_id"), shopId},
                   {QStringLiteral("reason"), queryLiteral(reason)},
                   {QStringLiteral("id"), QString::number(id)},
                   {QStringLiteral("reason_id"), QString::number(reasonId)}});
}

// `status` is sent unchecked, so the caller decides which values are valid.
QCoro::Task<ApiResult> VoidReasonRepository::setReasonStatus(const QString &shopId, int id, int status)
{
    return change(QStringLiteral("/api/UserMaster/UpdateShopVoidReasonStatus"),
                  {{QStringLiteral("shop_id"), shopId},
                   {QStringLiteral("id"), QString::number(id)},
                   {QStringLiteral("status"), QString::number(status)}});
}

QCoro::Task<ApiResult> VoidReasonRepository::deleteReason(const QString &shopId, int id)
{
    return change(QStringLiteral("/api/UserMaster/DeleteShopVoidReason"),
                  {{QStringLiteral("shop_id"), shopId}, {QStringLiteral("id"), QString::number(id)}});
}

QCoro::Task<ApiResult> VoidReasonRepository::change(const QString &path,
                                                    const QList<std::pair<QString, QString>> &query)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, path);
    // addQueryItem appends, so the query keeps the order of the list and a key given twice would
    // be sent twice.
    for (const auto &[key, value] : query)
        request.query.addQueryItem(key, value);
    request.timeout = m_timeout;
    request.successRule = SuccessRule::AnyBody;
    return m_client.send(std::move(request));
}

}   // namespace settings
