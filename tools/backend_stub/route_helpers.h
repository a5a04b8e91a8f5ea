#pragma once

#include <QHttpServerResponse>

#include <nlohmann/json.hpp>

#include <string>

class QHttpServerRequest;

// What the route files of the stand-in share.
namespace stubroutes {

// A JSON reply with `body`.
QHttpServerResponse reply(const nlohmann::ordered_json &body,
                          QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok);

// The decoded value of the query item `name`, empty when absent.
std::string queryValue(const QHttpServerRequest &request, const char *name);

// A value as text: a text as it is, null as empty, anything else as JSON.
std::string text(const nlohmann::ordered_json &value);

// The request's JSON body; discarded when it is not JSON.
nlohmann::ordered_json jsonBody(const QHttpServerRequest &request);

// ASCII letters in lower case, for e-mails and user names.
std::string lowered(std::string value);

}   // namespace stubroutes
