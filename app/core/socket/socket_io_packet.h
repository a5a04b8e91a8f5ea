#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

// The two layers of a Socket.IO v4 connection over a websocket: Engine.IO v4
// packets (one per text frame: a type digit and a payload) and, inside its
// message packets, Socket.IO v4 packets (type digit, optional namespace,
// optional ack id, JSON data). Parsing never throws: a frame that does not
// read gives an error text, for the caller to log and drop.
namespace socketio {

using Json = nlohmann::ordered_json;

// A value read from a frame, or why it could not be read.
template<typename T>
struct Parsed {
    std::optional<T> value;
    QString error;

    explicit operator bool() const { return value.has_value(); }
    static Parsed failure(QString why) { return Parsed{std::nullopt, std::move(why)}; }
};

enum class EngineType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

struct EnginePacket {
    EngineType type = EngineType::Noop;
    QString payload;
};

// The server's open packet ("0{...}").
struct Handshake {
    QString sid;
    std::chrono::milliseconds pingInterval{25000};
    std::chrono::milliseconds pingTimeout{20000};
    qint64 maxPayload = 1000000;
};

enum class PacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6
};

struct Packet {
    PacketType type = PacketType::Event;
    QString nsp = QStringLiteral("/");
    std::optional<qint64> ackId;
    Json data;   // null when the packet carries none
};

Parsed<EnginePacket> parseEnginePacket(const QString &frame);
Parsed<Handshake> parseHandshake(const QString &payload);
// A Socket.IO packet from an Engine.IO message payload. Binary packets are
// refused (nothing here sends or expects attachments); an event must be a
// list whose first entry is the event name.
Parsed<Packet> parseSocketPacket(const QString &payload);

// An event's name and its arguments (the list after the name).
struct Event {
    QString name;
    Json args = Json::array();
};
Event eventOf(const Packet &packet);

// Whole text frames as the client sends them.
QString encodePong();
QString encodeConnect(const QString &nsp);
QString encodeDisconnect(const QString &nsp);
// `args` is the list of arguments (a single value is sent as one argument).
QString encodeEvent(const QString &nsp, const QString &event, const Json &args);

}   // namespace socketio
