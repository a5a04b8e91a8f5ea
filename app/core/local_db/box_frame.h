#pragma once

#include "core/local_db/box_key.h"
#include "core/local_db/value.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace localdb {

class AdapterRegistry;

// The frames of a box file: length (4 bytes, little-endian, the whole frame),
// key (0 and a 32-bit integer, or 1, a length byte and UTF-8), the typed
// value (absent in a frame that deletes the key) and the CRC-32 of all the
// bytes before it, as zlib computes it.
namespace frames {

inline constexpr qsizetype kLengthBytes = 4;
inline constexpr qsizetype kChecksumBytes = 4;
// The shortest frame: length, an empty text key, checksum.
inline constexpr qsizetype kMinFrameBytes = kLengthBytes + 2 + kChecksumBytes;

quint32 crc32(const char *data, qsizetype size);

// Appends one frame for `key` whose value the writer function appends (or
// none, for a frame that deletes the key). Throws WriteError.
void append(QByteArray &out, const BoxKey &key, const std::function<void(QByteArray &)> &writeValue);
void appendValue(QByteArray &out, const BoxKey &key, const Value &value, const AdapterRegistry &adapters);
void appendDelete(QByteArray &out, const BoxKey &key);

// How reading a box file ended.
enum class Stop {
    EndOfFile,   // the last good frame ends the file
    CutShort,    // the last frame ends past the end of the file: a write that did not finish
    Damaged,     // bytes after the last good frame that hold no good frame and are no cut-off write
};

struct ScanResult {
    qsizetype goodEnd = 0;   // the end of the last good frame
    Stop stop = Stop::EndOfFile;
    QString problem;   // what was wrong, for a stop other than EndOfFile
    int frameCount = 0;
    // Damaged stretches with good frames after them: skipped, and reading
    // went on at the next frame whose length, key and checksum hold.
    int skippedStretches = 0;
    qsizetype skippedBytes = 0;
    QString skipProblem;   // what was wrong at the first of them

    bool damaged() const { return stop == Stop::Damaged || skippedStretches > 0; }
};

// One good frame: its key, whether it deletes the key, and its value bytes.
using FrameVisitor = std::function<void(const BoxKey &key, bool deletes, const char *value, qsizetype valueSize)>;

// Reads every good frame from the start; a frame that is not good is
// skipped up to the next good one.
ScanResult scan(const char *data, qsizetype size, const FrameVisitor &visit);

}   // namespace frames

}   // namespace localdb
