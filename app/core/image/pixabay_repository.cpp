/*
 * Searches Pixabay for photos and returns the hits as raw JSON objects in the order of the reply.
 * searchRequest builds the query; getPixabayImages sends it and separates failures, thrown as
 * OperationFailure with a common prefix, from searches without results, which give an empty list.
 */
#include "core/image/pixabay_repository.h"

#include "core/operation/operation_failure.h"

namespace {

using json = nlohmann::ordered_json;

QString failurePrefix()
{
    return QStringLiteral("Failed to get pixabay images: ");
}

}   // namespace

ApiRequest PixabayRepository::searchRequest(const QString &query) const
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/"));
    request.service = QString::fromLatin1(kServiceName);
    // The key is looked up by request.service, so the service has to be set first.
    request.query.addQueryItem(QStringLiteral("key"), m_client.settings().service(request.service).key);
    request.query.addQueryItem(QStringLiteral("q"), query);
    request.query.addQueryItem(QStringLiteral("image_type"), QStringLiteral("photo"));
    request.query.addQueryItem(QStringLiteral("pretty"), QStringLiteral("true"));
    request.successRule = SuccessRule::AnyJson;
    return request;
}

QCoro::Task<QList<nlohmann::ordered_json>> PixabayRepository::getPixabayImages(QString query,
                                                                               std::chrono::milliseconds timeout)
{
    ApiRequest request = searchRequest(query);
    request.timeout = timeout;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        ApiError error = result.error();
        // A server error shows the status and raw reply, as in "Failed to get pixabay images: 500
        // <reply>"; other kinds keep their own message after the prefix.
        if (error.kind == ApiErrorKind::ServerError)
            error.message =
                failurePrefix() + QString::number(error.status) + QLatin1Char(' ') + QString::fromUtf8(error.raw);
        else
            error.message = failurePrefix() + error.message;
        throw OperationFailure(std::move(error));
    }
    const json &body = result.value().body;
    QList<json> hits;
    if (!body.is_object())
        throw OperationFailure(failurePrefix() + QStringLiteral("the reply is not a JSON object"));
    const auto total = body.find("total");
    // A missing, non-numeric, zero or negative total counts as no results, and "hits" is then not
    // looked at.
    if (total == body.end() || !total->is_number() || !(total->get<double>() > 0))
        co_return hits;
    const auto found = body.find("hits");
    if (found == body.end() || found->is_null())
        co_return hits;
    if (!found->is_array())
        throw OperationFailure(failurePrefix() + QStringLiteral("\"hits\" is not a list"));
    // Copied one by one, because `body` refers into `result`, which ends with this coroutine.
    for (const json &hit : *found)
        hits.append(hit);
    co_return hits;
}
