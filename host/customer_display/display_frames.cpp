/*
 * Turns frames into length-prefixed bytes and back. Encoding streams the map behind a blank header
 * and fills in the length afterwards; decoding gathers bytes until a body is whole and then checks
 * it strictly. Both directions share the key names and the stream version, and each holds the body
 * to a size limit.
 */
#include "display_frames.h"

#include <QtEndian>

#include <new>

namespace customer_display {

namespace {

constexpr qsizetype kHeaderBytes = 4;

const QString &methodKey()
{
    static const QString key = QStringLiteral("method");
    return key;
}

const QString &argumentsKey()
{
    static const QString key = QStringLiteral("arguments");
    return key;
}

// One body; false when it is not exactly one map with a method name.
bool decodeBody(QByteArrayView body, Frame &frame)
{
    // Wraps the body without copying it, so `bytes` is valid only while the decoder's buffer stays
    // unchanged, which holds until this function returns.
    const QByteArray bytes = QByteArray::fromRawData(body.data(), body.size());
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    QVariantMap map;
    try {
        in >> map;
    } catch (const std::bad_alloc &) {
        // A garbled count asked for a list larger than memory.
        return false;
    }
    // Bytes left over after the map mean that the length and the body disagree, so they are
    // refused as well.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    const QVariant method = map.value(methodKey());
    if (method.typeId() != QMetaType::QString || method.toString().isEmpty())
        return false;
    frame.method = method.toString();
    frame.arguments = map.value(argumentsKey());
    return true;
}

}   // namespace

EncodedFrame encodeFrame(const Frame &frame, quint32 maxBytes)
{
    QVariantMap map{{methodKey(), frame.method}};
    if (frame.arguments.isValid())
        map.insert(argumentsKey(), frame.arguments);

    EncodedFrame encoded;
    QByteArray bytes(kHeaderBytes, '\0');
    {
        // Append mode keeps the four header bytes in place and writes the body behind them.
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(kStreamVersion);
        out << map;
        if (out.status() != QDataStream::Ok) {
            encoded.error = FrameError::Malformed;
            return encoded;
        }
    }
    const qsizetype body = bytes.size() - kHeaderBytes;
    if (body > qsizetype(maxBytes)) {
        encoded.error = FrameError::TooLarge;
        return encoded;
    }
    // The length counts the body alone: a body of 300 bytes gets the header 00 00 01 2C.
    qToBigEndian(quint32(body), bytes.data());
    encoded.bytes = std::move(bytes);
    return encoded;
}

FrameError FrameDecoder::feed(QByteArrayView bytes, QList<Frame> &frames)
{
    if (m_error != FrameError::None)
        return m_error;
    m_buffer.append(bytes);
    qsizetype at = 0;
    // With 26 bytes held and a first length of 20, the frame takes 24 and `at` moves to 24; the 2
    // bytes left are too few for a header and wait for the next piece.
    while (m_buffer.size() - at >= kHeaderBytes) {
        const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + at);
        if (length > m_maxBytes) {
            m_error = FrameError::TooLarge;
            break;
        }
        if (m_buffer.size() - at - kHeaderBytes < qsizetype(length))
            break;
        Frame frame;
        if (!decodeBody(QByteArrayView(m_buffer).sliced(at + kHeaderBytes, length), frame)) {
            m_error = FrameError::Malformed;
            break;
        }
        frames.append(std::move(frame));
        at += kHeaderBytes + qsizetype(length);
    }
    // Frames completed before the bad one stay in `frames`, so the caller receives them together
    // with the error.
    if (m_error != FrameError::None)
        m_buffer = QByteArray();
    else
        m_buffer.remove(0, at);   // once per piece, not per frame
    return m_error;
}

const char *frameErrorText(FrameError error)
{
    switch (error) {
    case FrameError::None:
        return "no error";
    case FrameError::TooLarge:
        return "a frame over the size limit";
    case FrameError::Malformed:
        return "a frame that does not decode";
    }
    return "unknown";
}

}   // namespace customer_display
