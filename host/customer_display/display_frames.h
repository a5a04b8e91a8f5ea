#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDataStream>
#include <QList>
#include <QString>
#include <QVariant>

// The frames between the counter and its customer display process: a 32-bit
// big-endian length, then that many bytes of a QDataStream holding one map
// {"method": text, "arguments": value}.
namespace customer_display {

// A frame whose body is larger than this drops the connection.
inline constexpr quint32 kMaxFrameBytes = 64u * 1024u * 1024u;

// Both peers are the same program, so the version only has to be fixed per
// build; a Qt older than 6.5 stops at the 6.4 form.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
inline constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_5;
#else
inline constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
#endif

struct Frame {
    QString method;
    QVariant arguments;   // none when the frame has no "arguments"
};

enum class FrameError {
    None,
    TooLarge,    // the body is over the limit
    Malformed,   // the body is no stream of a map with a method name
};

struct EncodedFrame {
    QByteArray bytes;   // header and body; empty on error
    FrameError error = FrameError::None;
};

// A frame ready to write; refused when a value cannot be streamed or the body
// would be over `maxBytes`, which the peer would drop.
EncodedFrame encodeFrame(const Frame &frame, quint32 maxBytes = kMaxFrameBytes);

// Takes a stream's bytes as they arrive, in pieces of any size, and yields
// its whole frames. The first frame over the limit or that does not decode
// stops it for good: the peer that sent it is dropped, so nothing after it
// is read. An oversize frame is refused from its header alone.
class FrameDecoder {
public:
    explicit FrameDecoder(quint32 maxBytes = kMaxFrameBytes) : m_maxBytes(maxBytes) {}

    // Appends the frames completed by `bytes` to `frames`; returns the error
    // that stopped the stream, now or before.
    FrameError feed(QByteArrayView bytes, QList<Frame> &frames);

    FrameError error() const { return m_error; }
    // Bytes held of a frame not yet whole.
    qsizetype pendingBytes() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
    quint32 m_maxBytes;
    FrameError m_error = FrameError::None;
};

// For the debug log.
const char *frameErrorText(FrameError error);

}   // namespace customer_display
