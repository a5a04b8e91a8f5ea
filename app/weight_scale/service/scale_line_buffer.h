#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace weightscale {

// Turns the scale's byte chunks into the lines worth publishing: complete
// lines only, trimmed, empty ones skipped, at most one per spacing interval
// except the newest line of each chunk. Text without a line break waits for
// the next chunk, up to a bounded length; a line cut off is dropped rather
// than joined to the next one: when the next chunk comes after the line
// time-out, or when a start-of-text byte (STX) opens the next line.
class ScaleLineBuffer {
public:
    static constexpr qsizetype kMaxPending = 2048;   // UTF-16 code units
    static constexpr std::chrono::milliseconds kSpacing{60};
    // A line's bytes follow each other within a few milliseconds at 9600
    // baud; a pause this long ends whatever was left unfinished.
    static constexpr std::chrono::milliseconds kLineTimeout{50};

    // Decides whether a complete line is worth publishing at all.
    using LineFilter = std::function<bool(const QString &line)>;

    // The lines to publish from this chunk, oldest first; `now` is the
    // moment the chunk arrived, and becomes the last publication's time
    // when anything is published. Every complete line is shown to `keep`
    // (when given), in order; one it refuses publishes nothing and is not
    // the chunk's newest line.
    QStringList feed(const QByteArray &chunk, std::chrono::milliseconds now, const LineFilter &keep = {});
    void clear();
    const QString &pending() const { return m_pending; }

private:
    QString m_pending;
    std::optional<std::chrono::milliseconds> m_lastPublished;
    std::optional<std::chrono::milliseconds> m_lastChunk;
};

}   // namespace weightscale
