#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QObject>

namespace engine {
class PlatformChannels;
}

namespace cfd {

inline constexpr char kCustomerDisplayChannel[] = "pos/customer_display";
inline constexpr char kDisplayManagerChannel[] = "pos/display_manager";

// The counter's one sender of display messages. Each message is stamped with
// the app language, published for an in-app preview and, while a display is
// connected, passed to the host, which carries it to the display window.
class SecondaryDisplayService : public QObject {
    Q_OBJECT

public:
    // `channels`: the bound platform channels when null.
    explicit SecondaryDisplayService(engine::PlatformChannels *channels = nullptr, QObject *parent = nullptr);

    // Never fails towards its caller; messages leave in call order.
    void sendScreen(const nlohmann::ordered_json &message);

    // Whether a display window is up; the host says so on the display
    // manager channel.
    bool isConnected() const { return m_connected; }
    // Tells the host how to connect a display: "physical",
    // "simulate_connected" or "simulate_disconnected".
    void setConnectMode(const QString &mode);

signals:
    void connectedChanged(bool connected);
    // Every message given to sendScreen, with its "languageCode".
    void simulatorMessage(const nlohmann::ordered_json &message);

private:
    // What the host's "connectionChanged" says.
    void setConnected(bool connected);

    engine::PlatformChannels *m_channels;
    bool m_connected = false;
};

}   // namespace cfd
