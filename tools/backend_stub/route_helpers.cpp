#include "route_helpers.h"

#include <QHttpServerRequest>
#include <QUrlQuery>

namespace stubroutes {

QHttpServerResponse reply(const nlohmann::ordered_json &body, QHttpServerResponse::StatusCode status)
{
    return QHttpServerResponse("application/json", QByteArray::fromStdString(body.dump()), status);
}

std::string queryValue(const QHttpServerRequest &request, const char *name)
{
    return request.query().queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
}

std::string text(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    return value.is_null() ? std::string() : value.dump();
}

} // namespace stubroutes
