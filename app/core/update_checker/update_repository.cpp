/*
 * Asks the admin endpoint for the newest build and reduces the reply to one optional UpdateModel.
 * fetchLatestVersion() sends the request and passes the body to parseReply(), which unpacks it and
 * leaves the entry's fields to UpdateModel::fromJson(). Failures end in the debug log, so the
 * caller sees only a missing value.
 */
#include "core/update_checker/update_repository.h"

#include "core/utils/json_utils.h"

#include "core/network/api_client.h"

#include <QDebug>

namespace {

using json = nlohmann::ordered_json;

ApiRequest versionRequest(std::chrono::milliseconds timeout)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/GetPOSVersion"));
    request.query.addQueryItem(QStringLiteral("app_id"), QStringLiteral("tablorix_pos"));
    request.timeout = timeout;
    // The reply carries no success flag: only its "data" counts.
    request.successRule = SuccessRule::AnyJson;
    return request;
}

void logFailure(const QString &error)
{
    qDebug().noquote() << QStringLiteral("UpdateRepository.fetchLatestVersion error: ") + error;
}

}   // namespace

UpdateRepository::UpdateRepository(ApiClient &client, std::chrono::milliseconds timeout)
    : m_client(client), m_timeout(timeout)
{
}

std::optional<UpdateModel> UpdateRepository::parseReply(const json &body, QString *error)
{
    // `error` must point to a string. Clearing it first lets an empty text mean "no version
    // offered" when no value is returned.
    error->clear();
    if (!body.is_object()) {
        *error = QStringLiteral("the reply is not a JSON object");
        return std::nullopt;
    }
    const auto data = body.find("data");
    if (data == body.end() || data->is_null())
        return std::nullopt;
    if (!data->is_string()) {
        *error = QStringLiteral("\"data\" is not a text");
        return std::nullopt;
    }
    const std::string &text = data->get_ref<const std::string &>();
    if (text.empty() || text == "null")
        return std::nullopt;
    // "data" is JSON inside a JSON string, so it needs a second parse: the text
    // [{"w_desktop_version":"1.2.0","update_type":1}] gives version 1.2.0, mandatory.
    const json entries = jsonutil::parseOrDiscarded(text);
    if (entries.is_discarded() || !entries.is_array()) {
        *error = QStringLiteral("\"data\" does not hold a JSON array");
        return std::nullopt;
    }
    if (entries.empty())
        return std::nullopt;
    // Entries after the first are ignored; a malformed first one sets `error` through fromJson().
    return UpdateModel::fromJson(entries.front(), error);
}

QCoro::Task<std::optional<UpdateModel>> UpdateRepository::fetchLatestVersion()
{
    ApiRequest request = versionRequest(m_timeout);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        logFailure(result.error().message);
        co_return std::nullopt;
    }
    QString error;
    std::optional<UpdateModel> model = parseReply(result.value().body, &error);
    // An empty error means the back end named no version, which is not logged as a failure.
    if (!model && !error.isEmpty())
        logFailure(error);
    co_return model;
}
