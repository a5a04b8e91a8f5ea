#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// Ordered JSON for everything that goes on the wire, into a stored JSON text
// or into a map form. Keys keep their insertion order, and a real number is
// always written with a fraction (12.0 stays "12.0") while an integer is
// written without one, so build amounts from doubles and counts from
// integers. QString is converted to and from UTF-8 here, at the edge.
namespace jsonutil {

using Json = nlohmann::ordered_json;

std::string toStd(const QString &text);
QString toQString(const std::string &text);

// A JSON string value of `text`.
inline Json str(const QString &text) { return Json(toStd(text)); }

// The compact JSON text of `value` (no spaces), as UTF-8 bytes or as text.
// Invalid UTF-8 inside strings is replaced rather than thrown on.
QByteArray dumpBytes(const Json &value);
QString dump(const Json &value);

// Parses a JSON text; on failure gives no value and, when asked, the
// parser's message.
std::optional<Json> parse(const QByteArray &utf8, QString *error = nullptr);
std::optional<Json> parse(const QString &text, QString *error = nullptr);

} // namespace jsonutil
