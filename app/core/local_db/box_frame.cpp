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

quint32 readUint32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

bool checksumMatches(const char *frame, quint32 length)
{
    return crc32(frame, length - kChecksumBytes) == readUint32(frame + length - kChecksumBytes);
}

// Whether a good frame starts anywhere in the bytes after a cut-off frame:
// then the frame was not the last write but damage in the middle.
bool holdsGoodFrame(const char *data, qsizetype size)
{
    qsizetype budget = kResyncBudget;
    for (qsizetype offset = 1; offset + kMinFrameBytes <= size; ++offset) {
        const quint32 length = readUint32(data + offset);
        if (length < kMinFrameBytes || qsizetype(length) > size - offset)
            continue;
        budget -= length;
        if (budget < 0)
            return true;
        if (checksumMatches(data + offset, length))
            return true;
    }
    return false;
}

} // namespace

quint32 crc32(const char *data, qsizetype size)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    const auto *bytes = reinterpret_cast<const Bytef *>(data);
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

void appendDelete(QByteArray &out, const BoxKey &key)
{
    append(out, key, {});
}

ScanResult scan(const char *data, qsizetype size, const FrameVisitor &visit)
{
    ScanResult result;
    qsizetype pos = 0;
    const auto stop = [&](Stop reason, QString problem) {
        result.goodEnd = pos;
        result.stop = reason;
        result.problem = std::move(problem);
        return result;
    };
    while (pos < size) {
        const qsizetype left = size - pos;
        if (left < kLengthBytes)
            return stop(Stop::CutShort, QStringLiteral("%1 stray bytes at offset %2").arg(left).arg(pos));
        const quint32 length = readUint32(data + pos);
        if (length < kMinFrameBytes)
            return stop(Stop::Damaged, QStringLiteral("frame length %1 at offset %2").arg(length).arg(pos));
        if (qsizetype(length) > left) {
            if (holdsGoodFrame(data + pos, left))
                return stop(Stop::Damaged, QStringLiteral("frame length %1 at offset %2 runs past good frames").arg(length).arg(pos));
            return stop(Stop::CutShort, QStringLiteral("frame at offset %1 cut off after %2 of %3 bytes").arg(pos).arg(left).arg(length));
        }
        const char *frame = data + pos;
        if (!checksumMatches(frame, length))
            return stop(Stop::Damaged, QStringLiteral("checksum mismatch in the frame at offset %1").arg(pos));

        const char *cursor = frame + kLengthBytes;
        const char *valueEnd = frame + length - kChecksumBytes;
        const quint8 keyType = quint8(*cursor++);
        BoxKey key(quint32(0));
        if (keyType == 0) {
            if (valueEnd - cursor < 4)
                return stop(Stop::Damaged, QStringLiteral("short key in the frame at offset %1").arg(pos));
            key = BoxKey(readUint32(cursor));
            cursor += 4;
        } else if (keyType == 1) {
            const quint8 keyLength = quint8(*cursor++);
            if (valueEnd - cursor < keyLength || !QByteArrayView(cursor, keyLength).isValidUtf8())
                return stop(Stop::Damaged, QStringLiteral("bad text key in the frame at offset %1").arg(pos));
            key = BoxKey(QString::fromUtf8(cursor, keyLength));
            cursor += keyLength;
        } else {
            return stop(Stop::Damaged, QStringLiteral("unknown key type %1 in the frame at offset %2").arg(keyType).arg(pos));
        }
        const qsizetype valueSize = valueEnd - cursor;
        visit(key, valueSize == 0, cursor, valueSize);
        ++result.frameCount;
        pos += length;
    }
    result.goodEnd = pos;
    return result;
}

} // namespace localdb::frames
