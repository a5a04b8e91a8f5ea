#pragma once

#include <QHttpServerResponse>

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>
#include <string>

class QHttpServerRequest;
class QImage;

// What the route files of the stand-in share.
namespace stubroutes {

// A JSON reply with `body`.
QHttpServerResponse reply(const nlohmann::ordered_json &body,
                          QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok);

// A drawn picture as a PNG reply's bytes.
QByteArray pngBytes(const QImage &image);

// The decoded value of the query item `name`, empty when absent.
std::string queryValue(const QHttpServerRequest &request, const char *name);

// A value as text: a text as it is, null as empty, anything else as JSON.
std::string text(const nlohmann::ordered_json &value);

// A finite number, or a text holding one; 0 otherwise.
double number(const nlohmann::ordered_json &value);

// The request's JSON body; discarded when it is not JSON.
nlohmann::ordered_json jsonBody(const QHttpServerRequest &request);

// ASCII letters in lower case, for e-mails and user names.
std::string lowered(std::string value);

// The seed's top categories of the menu, made when missing.
nlohmann::ordered_json &menuCategories(nlohmann::ordered_json &seed);

// Every category of `categories` at any depth, parents first.
void eachCategory(nlohmann::ordered_json &categories, const std::function<void(nlohmann::ordered_json &)> &visit);

// {"success": true, "message": "Success"}, status 200.
QHttpServerResponse accepted();
// {"success": false, "message": ...}, status 400.
QHttpServerResponse refusal(const std::string &message);
// Takes the entries whose "id", as text, is `id` out of the array `list`.
void eraseById(nlohmann::ordered_json &list, const std::string &id);
// Whether `shopId` is the seeded shop's id.
bool isSeededShop(const nlohmann::ordered_json &seed, const std::string &shopId);

// One part of a multipart/form-data body.
struct FormPart {
    std::string name;
    std::string fileName;   // empty for a text field
    QByteArray body;
};

// The parts of the request's form; none when the body is not a form.
std::optional<QList<FormPart>> formParts(const QHttpServerRequest &request);

}   // namespace stubroutes
