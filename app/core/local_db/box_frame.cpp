/*
 * Builds and parses the length-prefixed, checksummed frames that make up a box file. On writing,
 * the length goes in as a placeholder and is filled in once the value has been appended; the
 * checksum comes last because it covers the length too. On reading, a loop parses one frame at a
 * time and hands each good one to the visitor. After a bad one it tries the following offsets
 * until a whole frame checks out, and the outcome of that search decides between skipping ahead
 * and stopping.
 */
#include "core/local_db/box_frame.h"

#include "core/local_db/value_io.h"

#include <QByteArrayView>
#include <QtEndian>

#include <zlib.h>

#include <limits>

namespace localdb::frames {

namespace {

// Looking for good frames after a cut-off one costs at most this many
// checksummed bytes; past it the bytes are treated as holding frames.
constexpr qsizetype kResyncBudget = 64 * 1024 * 1024;

// Works at unaligned addresses, which the search needs because it steps byte by byte.
quint32 readUint32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

// `length` must already be known to be at least kMinFrameBytes and to lie within the buffer, since
// the stored checksum is found by counting back from it.
bool checksumMatches(const char *frame, quint32 length)
{
    return crc32(frame, length - kChecksumBytes) == readUint32(frame + length - kChecksumBytes);
}

// One frame at the start of `data`, read whole, or what is wrong with it.
struct FrameRead {
    quint32 length = 0;
    BoxKey key{quint32(0)};
    const char *value = nullptr;
    qsizetype valueSize = 0;
    bool runsPastEnd = false;
    QString problem;   // empty for a good frame
};

// The length is validated before the checksum reads that many bytes, and the key is parsed only
// once the checksum matched. runsPastEnd marks data that ends too early, which lets scan() tell an
// unfinished write from damage.
FrameRead readFrame(const char *frame, qsizetype left)
{
    FrameRead read;
    if (left < kLengthBytes) {
        read.runsPastEnd = true;
        read.problem = QStringLiteral("%1 stray bytes").arg(left);
        return read;
    }
    read.length = readUint32(frame);
    if (read.length < kMinFrameBytes) {
        read.problem = QStringLiteral("frame length %1").arg(read.length);
        return read;
    }
    if (qsizetype(read.length) > left) {
        read.runsPastEnd = true;
        read.problem = QStringLiteral("frame cut off after %1 of %2 bytes").arg(left).arg(read.length);
        return read;
    }
    if (!checksumMatches(frame, read.length)) {
        read.problem = QStringLiteral("checksum mismatch");
        return read;
    }
    const char *cursor = frame + kLengthBytes;
    const char *valueEnd = frame + read.length - kChecksumBytes;
    const quint8 keyType = quint8(*cursor++);
    if (keyType == 0) {
        // The minimum length has room for an empty text key but not for an integer key: a 10-byte
        // frame has 1 byte left here, and 13 bytes is the least that passes.
        if (valueEnd - cursor < 4) {
            read.problem = QStringLiteral("short key");
            return read;
        }
        read.key = BoxKey(readUint32(cursor));
        cursor += 4;
    } else if (keyType == 1) {
        const quint8 keyLength = quint8(*cursor++);
        if (valueEnd - cursor < keyLength || !QByteArrayView(cursor, keyLength).isValidUtf8()) {
            read.problem = QStringLiteral("bad text key");
            return read;
        }
        read.key = BoxKey(QString::fromUtf8(cursor, keyLength));
        cursor += keyLength;
    } else {
        read.problem = QStringLiteral("unknown key type %1").arg(keyType);
        return read;
    }
    read.value = cursor;
    read.valueSize = valueEnd - cursor;
    return read;
}

enum class Search { Found, None, GaveUp };

// The next good frame at or after `from`. Checksumming candidates stops
// after the budget: the rest then counts as damaged, not as found.
Search nextGoodFrame(const char *data, qsizetype size, qsizetype from, qsizetype *found)
{
    qsizetype budget = kResyncBudget;
    for (qsizetype offset = from; offset + kMinFrameBytes <= size; ++offset) {
        const quint32 length = readUint32(data + offset);
        const quint8 keyType = quint8(data[offset + kLengthBytes]);
        // These tests look at five bytes and drop a candidate before its whole length would be
        // checksummed.
        if (length < kMinFrameBytes || qsizetype(length) > size - offset || keyType > 1)
            continue;
        // Charged before the checksum runs: after one false candidate of 40 MiB, a second one
        // exceeds the 64 MiB and ends the search unread.
        budget -= length;
        if (budget < 0)
            return Search::GaveUp;
        if (readFrame(data + offset, size - offset).problem.isEmpty()) {
            *found = offset;
            return Search::Found;
        }
    }
    return Search::None;
}

}   // namespace

quint32 crc32(const char *data, qsizetype size)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    const auto *bytes = reinterpret_cast<const Bytef *>(data);
    // zlib takes the size as a uInt, so longer data goes in pieces with the running checksum
    // carried over.
    while (size > 0) {
        const uInt chunk = uInt(qMin<qsizetype>(size, std::numeric_limits<uInt>::max()));
        crc = ::crc32(crc, bytes, chunk);
        bytes += chunk;
        size -= chunk;
    }
    return quint32(crc);
}

void append(QByteArray &out, const BoxKey &key, const std::function<void(QByteArray &)> &writeValue)
{
    const QString invalid = key.invalidReason();
    if (!invalid.isEmpty())
        throw WriteError(invalid);
    // Kept as an offset, not a pointer, because the appends below may reallocate the buffer.
    const qsizetype start = out.size();
    out.append(kLengthBytes, '\0');
    if (key.isInteger()) {
        char bytes[5];
        bytes[0] = 0;
        qToLittleEndian(key.integer(), bytes + 1);
        out.append(bytes, 5);
    } else {
        const QByteArray utf8 = key.text().toUtf8();
        out.append(char(1));
        out.append(char(quint8(utf8.size())));
        out.append(utf8);
    }
    if (writeValue)
        writeValue(out);
    const qsizetype length = out.size() - start + kChecksumBytes;
    if (length > qsizetype(std::numeric_limits<quint32>::max())) {
        out.truncate(start);
        throw WriteError(QStringLiteral("value too large for one frame"));
    }
    qToLittleEndian(quint32(length), out.data() + start);
    char checksum[4];
    qToLittleEndian(crc32(out.constData() + start, length - kChecksumBytes), checksum);
    out.append(checksum, 4);
}

// Leaves `out` as it was when anything throws, including a value writer that fails half way, so
// frames gathered earlier in the same buffer stay intact.
void appendValue(QByteArray &out, const BoxKey &key, const Value &value, const AdapterRegistry &adapters)
{
    const qsizetype start = out.size();
    try {
        append(out, key, [&](QByteArray &bytes) {
            ValueWriter writer(bytes, adapters);
            writer.writeValue(value);
        });
    } catch (...) {
        out.truncate(start);
        throw;
    }
}

// An empty value is what marks a deletion: scan() reports a frame without value bytes as one.
void appendDelete(QByteArray &out, const BoxKey &key)
{
    append(out, key, {});
}

ScanResult scan(const char *data, qsizetype size, const FrameVisitor &visit)
{
    ScanResult result;
    qsizetype pos = 0;
    while (pos < size) {
        const FrameRead frame = readFrame(data + pos, size - pos);
        if (frame.problem.isEmpty()) {
            visit(frame.key, frame.valueSize == 0, frame.value, frame.valueSize);
            ++result.frameCount;
            pos += frame.length;
            result.goodEnd = pos;
            continue;
        }
        const QString problem = frame.problem + QStringLiteral(" at offset %1").arg(pos);
        qsizetype next = 0;
        const Search search = nextGoodFrame(data, size, pos + 1, &next);
        if (search == Search::Found) {
            if (result.skippedStretches++ == 0)
                result.skipProblem = problem;
            // With good frames at 0 to 40 and 60 to 100 and damage between them, this adds 20
            // bytes, and the scan ends with goodEnd 100 and one skipped stretch.
            result.skippedBytes += next - pos;
            pos = next;
            continue;
        }
        // Nothing good follows: a write that did not finish, or damage.
        result.stop = frame.runsPastEnd && search == Search::None ? Stop::CutShort : Stop::Damaged;
        result.problem = problem;
        return result;
    }
    return result;
}

}   // namespace localdb::frames
