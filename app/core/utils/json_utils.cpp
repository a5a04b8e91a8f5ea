#include "core/utils/json_utils.h"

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

QByteArray dumpBytes(const Json &value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString dump(const Json &value)
{
    return QString::fromUtf8(dumpBytes(value));
}

std::optional<Json> parse(const QByteArray &utf8, QString *error)
{
    try {
        return Json::parse(utf8.constData(), utf8.constData() + utf8.size());
    } catch (const Json::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<Json> parse(const QString &text, QString *error)
{
    return parse(text.toUtf8(), error);
}

} // namespace jsonutil
