#include "core/local_db/box_key.h"

namespace localdb {

BoxKey::BoxKey(qint64 key)
    : m_key(quint32(key >= 0 && key <= qint64(0xFFFFFFFFu) ? key : 0)), m_valid(key >= 0 && key <= qint64(0xFFFFFFFFu))
{
}

QString BoxKey::invalidReason() const
{
    if (!m_valid)
        return QStringLiteral("an integer key must lie between 0 and 4294967295");
    if (isText() && std::get<1>(m_key).toUtf8().size() > kMaxTextBytes)
        return QStringLiteral("a text key must not exceed 255 UTF-8 bytes");
    return {};
}

QString BoxKey::toString() const
{
    if (isText())
        return QLatin1Char('"') + std::get<1>(m_key) + QLatin1Char('"');
    return m_valid ? QString::number(std::get<0>(m_key)) : QStringLiteral("(invalid)");
}

}   // namespace localdb
