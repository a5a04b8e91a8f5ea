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

// Where reading a box file stopped.
enum class Stop {
    EndOfFile, // every byte belongs to a good frame
    CutShort,  // the last frame ends past the end of the file: a write that did not finish
    Damaged,   // a frame with a wrong length, checksum or key, or good frames after a cut-off one
};

struct ScanResult {
    qsizetype goodEnd = 0; // the end of the last good frame
    Stop stop = Stop::EndOfFile;
    QString problem;       // what was wrong, for a stop other than EndOfFile
    int frameCount = 0;
};

// One good frame: its key, whether it deletes the key, and its value bytes.
using FrameVisitor = std::function<void(const BoxKey &key, bool deletes, const char *value, qsizetype valueSize)>;

// Reads frames from the start until the first one that is not good.
ScanResult scan(const char *data, qsizetype size, const FrameVisitor &visit);

} // namespace frames

} // namespace localdb
