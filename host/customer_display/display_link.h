#pragma once

#include "display_frames.h"

#include <QObject>

#include <functional>

class QLocalSocket;

namespace engine {
class PlatformChannels;
}

namespace customer_display {

// The display process's end of the counter's socket: says "ready" once
// connected, hands each "updateCart" to the app's handler on
// "pos/customer_display", and reports the end of the link, after which the
// display has nothing to show.
class DisplayLink : public QObject {
public:
    enum Exit {
        CounterGone = 0,   // the counter closed the link
        Unreachable = 2,   // no counter answers on the name
        BadFrame = 3,      // the counter sent what does not decode
    };

    // `ended` runs once, with the exit code of the display process.
    DisplayLink(engine::PlatformChannels &channels, std::function<void(int)> ended, QObject *parent = nullptr);
    ~DisplayLink() override;

    // Call once the app's entry has returned: its handler is then in place.
    void connectTo(const QString &serverName);

private:
    void read();
    void end(int code);

    engine::PlatformChannels &m_channels;
    std::function<void(int)> m_ended;
    QLocalSocket *m_socket;
    FrameDecoder m_decoder;
    bool m_wasConnected = false;
};

}   // namespace customer_display
