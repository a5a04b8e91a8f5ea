#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Ordered JSON for everything that goes on the wire, into a stored JSON text
// or into a map form. Keys keep their insertion order, and a real number is
// always written with a fraction (12.0 stays "12.0") while an integer is
// written without one, so build amounts from doubles and counts from
// integers. QString is converted to and from UTF-8 here, at the edge.
namespace jsonutil {

using Json = nlohmann::ordered_json;

// The deepest nesting of lists and maps a parsed text may have. Real replies
// and files go a handful of levels deep; copying, writing and comparing a
// value recurse once per level, so a text nested far deeper would run them
// off the end of the stack.
inline constexpr int kMaxDepth = 256;

std::string toStd(const QString &text);
QString toQString(const std::string &text);

// A JSON string value of `text`.
Json str(const QString &text);

// The compact JSON text of `value` (no spaces), as UTF-8 bytes or as text.
// Invalid UTF-8 inside strings is replaced rather than thrown on.
QByteArray dumpBytes(const Json &value);
QString dump(const Json &value);

// Whether no list or map in `utf8` opens more than `limit` levels deep. One
// pass over the bytes, brackets inside strings not counted; says nothing of
// whether the rest is valid JSON.
bool withinDepth(std::string_view utf8, int limit = kMaxDepth);

// Parses a JSON text from outside (a reply, a pushed frame, a file): every
// such text is read here. A text that is not JSON, or that nests deeper than
// kMaxDepth, gives no value and, when asked, why. Nothing is logged here:
// the caller logs the failure once, saying what it was reading.
std::optional<Json> parse(std::string_view utf8, QString *error = nullptr);
std::optional<Json> parse(const QByteArray &utf8, QString *error = nullptr);
std::optional<Json> parse(const QString &text, QString *error = nullptr);
inline std::optional<Json> parse(const char *utf8, QString *error = nullptr)
{
    return parse(std::string_view(utf8), error);
}

// As parse(), for code that tests is_discarded(): the value, or a discarded
// value when the text does not read.
Json parseOrDiscarded(std::string_view utf8);
inline Json parseOrDiscarded(const QByteArray &utf8)
{
    return parseOrDiscarded(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

}   // namespace jsonutil
