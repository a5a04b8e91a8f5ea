/*
 * Checks, compares and prints keys, with an out-of-range integer kept as 0 plus a cleared valid
 * flag instead of being wrapped to another key.
 */
#include "core/local_db/box_key.h"

namespace localdb {

BoxKey::BoxKey(qint64 key)
    : m_key(quint32(key >= 0 && key <= qint64(0xFFFFFFFFu) ? key : 0)), m_valid(key >= 0 && key <= qint64(0xFFFFFFFFu))
{
}

BoxKey::BoxKey(const BoxKey &other) = default;
BoxKey::BoxKey(BoxKey &&other) noexcept = default;
BoxKey &BoxKey::operator=(const BoxKey &other) = default;
BoxKey &BoxKey::operator=(BoxKey &&other) noexcept = default;
BoxKey::~BoxKey() = default;

bool operator==(const BoxKey &a, const BoxKey &b)
{
    return a.m_valid == b.m_valid && a.m_key == b.m_key;
}

// Invalid keys sort before valid ones, so BoxKey(-1) is less than BoxKey(0) although both hold 0.
// Otherwise the variant compares its alternative first, which puts integers before texts.
bool operator<(const BoxKey &a, const BoxKey &b)
{
    return a.m_valid != b.m_valid ? !a.m_valid : a.m_key < b.m_key;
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
