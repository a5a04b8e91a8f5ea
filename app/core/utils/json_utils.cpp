#include "core/utils/json_utils.h"

#include "core/utils/log_text.h"

namespace jsonutil {

std::string toStd(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}

QString toQString(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Json str(const QString &text)
{
    return Json(toStd(text));
}

QByteArray dumpBytes(const Json &value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString dump(const Json &value)
{
    return QString::fromUtf8(dumpBytes(value));
}

bool withinDepth(std::string_view utf8, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : utf8) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit)
                return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

std::optional<Json> parse(std::string_view utf8, QString *error)
{
    if (!withinDepth(utf8)) {
        if (error)
            *error = QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxDepth);
        return std::nullopt;
    }
    try {
        return Json::parse(utf8.begin(), utf8.end());
    } catch (const Json::exception &e) {
        // The parser quotes the token it stopped at, which may be a whole
        // unterminated string of the sender's choosing, or a password or
        // key of the reply: the error keeps where and why it stopped.
        if (error) {
            QString message = QString::fromUtf8(e.what());
            const qsizetype quoted = message.indexOf(QLatin1String("; last read:"));
            if (quoted >= 0)
                message.truncate(quoted);
            *error = logtext::bounded(message);
        }
        return std::nullopt;
    }
}

std::optional<Json> parse(const QByteArray &utf8, QString *error)
{
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())), error);
}

std::optional<Json> parse(const QString &text, QString *error)
{
    return parse(text.toUtf8(), error);
}

Json parseOrDiscarded(std::string_view utf8)
{
    std::optional<Json> value = parse(utf8);
    return value ? std::move(*value) : Json(Json::value_t::discarded);
}

}   // namespace jsonutil
