#include "weight_scale/service/scale_line_buffer.h"

#include <QRegularExpression>

#include <algorithm>

namespace weightscale {

namespace {

constexpr char16_t kStartOfText = 0x02;

const QRegularExpression &lineSplitPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[\\r\\n]+"));
    return pattern;
}

}   // namespace

QStringList ScaleLineBuffer::feed(const QByteArray &chunk, std::chrono::milliseconds now, const LineFilter &keep)
{
    if (m_lastChunk && now - *m_lastChunk >= kLineTimeout)
        m_pending.clear();   // the rest of that line never came
    m_lastChunk = now;
    // Malformed bytes become U+FFFD. A start-of-text byte opens a line: what
    // was left unfinished before it was cut off.
    const QStringList parts = QString::fromUtf8(chunk).split(QChar(kStartOfText));
    m_pending += parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype lastBreak =
            std::max(m_pending.lastIndexOf(QLatin1Char('\n')), m_pending.lastIndexOf(QLatin1Char('\r')));
        m_pending.truncate(lastBreak + 1);
        m_pending += parts[i];
    }
    if (m_pending.size() > kMaxPending) {
        // A scale that never ends a line, or a flood, costs no more than this.
        m_pending.clear();
        return {};
    }
    if (!m_pending.contains(QLatin1Char('\n')) && !m_pending.contains(QLatin1Char('\r')))
        return {};
    const bool ended = m_pending.endsWith(QLatin1Char('\n')) || m_pending.endsWith(QLatin1Char('\r'));
    QStringList pieces = m_pending.split(lineSplitPattern());
    m_pending.clear();
    if (!ended)
        m_pending = pieces.takeLast();
    QStringList lines;
    for (const QString &piece : std::as_const(pieces)) {
        const QString line = piece.trimmed();
        if (!line.isEmpty() && (!keep || keep(line)))
            lines.append(line);
    }
    QStringList published;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool newest = i == lines.size() - 1;
        if (!newest && m_lastPublished && now - *m_lastPublished < kSpacing)
            continue;
        m_lastPublished = now;
        published.append(lines[i]);
    }
    return published;
}

void ScaleLineBuffer::clear()
{
    m_pending.clear();
    m_lastPublished.reset();
    m_lastChunk.reset();
}

}   // namespace weightscale
