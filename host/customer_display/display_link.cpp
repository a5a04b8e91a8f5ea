/*
 * Drives the display's end of the link from the signals of one socket: received bytes pass through
 * the decoder, and cart updates go on to the app's channel. A refused connection, a closed link
 * and a bad frame all lead to end(), which hands one exit code to the callback. m_wasConnected
 * tells a counter that never answered from one that went away.
 */
#include "display_link.h"

#include "engine/channel_names.h"
#include "engine/platform_channels.h"

#include <QDebug>
#include <QLocalSocket>

namespace customer_display {

DisplayLink::DisplayLink(engine::PlatformChannels &channels, std::function<void(int)> ended, QObject *parent)
    : QObject(parent), m_channels(channels), m_ended(std::move(ended)), m_socket(new QLocalSocket(this))
{
    connect(m_socket, &QLocalSocket::connected, this, [this] {
        m_wasConnected = true;
        m_socket->write(encodeFrame(Frame{QStringLiteral("ready"), {}}).bytes);
    });
    connect(m_socket, &QLocalSocket::readyRead, this, [this] { read(); });
    connect(m_socket, &QLocalSocket::disconnected, this, [this] { end(CounterGone); });
    connect(m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        if (!m_wasConnected) {
            qWarning().noquote() << "Customer display: the counter cannot be reached:" << m_socket->errorString();
            end(Unreachable);
        } else if (m_socket->state() == QLocalSocket::UnconnectedState) {
            end(CounterGone);
        }
    });
}

DisplayLink::~DisplayLink()
{
    // No signal of the socket may reach this object's members once its destruction has begun.
    m_socket->disconnect(this);
}

void DisplayLink::connectTo(const QString &serverName)
{
    m_socket->connectToServer(serverName);
}

void DisplayLink::read()
{
    QList<Frame> frames;
    const FrameError error = m_decoder.feed(m_socket->readAll(), frames);
    // Updates decoded ahead of a bad frame are still passed on; the error is dealt with after
    // them.
    for (Frame &frame : frames) {
        if (frame.method == QLatin1String("updateCart"))
            m_channels.invokeApp(QString::fromLatin1(engine::channels::kCustomerDisplay),
                                 engine::MethodCall{frame.method, std::move(frame.arguments)}, {});
        else
            qDebug().noquote() << "Customer display: unknown method from the counter:" << frame.method;
    }
    if (error != FrameError::None) {
        qWarning().noquote() << "Customer display: leaving after" << frameErrorText(error);
        end(BadFrame);
    }
}

void DisplayLink::end(int code)
{
    if (!m_ended)
        return;
    // The callback is moved out first, so a second call returns at the top. The signals are cut
    // before abort(), whose own disconnect would otherwise come back here.
    auto ended = std::exchange(m_ended, {});
    m_socket->disconnect(this);
    m_socket->abort();
    ended(code);
}

}   // namespace customer_display
