/*
 * Translates between websocket text frames and the packet structs, holding no state of its own. An
 * incoming frame is peeled in two steps: parseEnginePacket() takes off the transport digit, then
 * its payload goes to parseHandshake() for an open packet or parseSocketPacket() for a message.
 * eventOf() finally splits an event's list into name and arguments. The encode functions build
 * complete frames with both type digits already in front.
 */
#include "core/socket/socket_io_packet.h"

#include "core/utils/json_utils.h"

namespace socketio {

namespace {

std::optional<Json> parseJson(QStringView text, QString *error = nullptr)
{
    return jsonutil::parse(text.toUtf8(), error);
}

// Compact JSON on one line. Invalid UTF-8 is replaced, where the library's default would throw.
QString dump(const Json &value)
{
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A whole number of milliseconds from the handshake, positive.
std::optional<std::chrono::milliseconds> duration(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number())
        return std::nullopt;
    const double ms = found->get<double>();
    // The bounds are checked on the double, before the cast, so a huge number cannot overflow the
    // integer. Written as a negation, the first test would refuse a NaN too.
    if (!(ms > 0) || ms > 86400000.0)
        return std::nullopt;
    return std::chrono::milliseconds(qint64(ms));
}

// The default namespace is left out of a frame; "/orders" becomes "/orders,", the comma separating
// it from what follows.
QString namespacePrefix(const QString &nsp)
{
    return nsp.isEmpty() || nsp == QLatin1String("/") ? QString() : nsp + QLatin1Char(',');
}

}   // namespace

// The frame 42["a"] gives type Message with payload 2["a"]; a lone "2" is a Ping with an empty
// payload. The range check ensures that the cast yields a declared enumerator.
Parsed<EnginePacket> parseEnginePacket(const QString &frame)
{
    if (frame.isEmpty())
        return Parsed<EnginePacket>::failure(QStringLiteral("empty frame"));
    const QChar first = frame.at(0);
    if (first < QLatin1Char('0') || first > QLatin1Char('6'))
        return Parsed<EnginePacket>::failure(QStringLiteral("unknown Engine.IO packet type"));
    return Parsed<EnginePacket>{EnginePacket{EngineType(first.unicode() - '0'), frame.mid(1)}, {}};
}

// The session id and both ping times are required, the latter because the client's watchdog is
// computed from them. A missing or unusable maxPayload just keeps its default.
Parsed<Handshake> parseHandshake(const QString &payload)
{
    const std::optional<Json> parsed = parseJson(payload);
    if (!parsed || !parsed->is_object())
        return Parsed<Handshake>::failure(QStringLiteral("open packet is not a JSON object"));
    const Json &object = *parsed;
    const auto sid = object.find("sid");
    if (sid == object.end() || !sid->is_string() || sid->get<std::string>().empty())
        return Parsed<Handshake>::failure(QStringLiteral("open packet without a session id"));
    const auto interval = duration(object, "pingInterval");
    const auto timeout = duration(object, "pingTimeout");
    if (!interval || !timeout)
        return Parsed<Handshake>::failure(QStringLiteral("open packet without valid ping times"));
    Handshake handshake;
    handshake.sid = QString::fromStdString(sid->get<std::string>());
    handshake.pingInterval = *interval;
    handshake.pingTimeout = *timeout;
    const auto maxPayload = object.find("maxPayload");
    if (maxPayload != object.end() && maxPayload->is_number_integer() && maxPayload->get<qint64>() > 0)
        handshake.maxPayload = maxPayload->get<qint64>();
    return Parsed<Handshake>{handshake, {}};
}

// Reads from left to right with `at` as the cursor. For 2/orders,17["x",1] the type is Event, the
// namespace "/orders" moves the cursor to 9, the ack id 17 moves it to 11, and the rest is the
// JSON data.
Parsed<Packet> parseSocketPacket(const QString &payload)
{
    using Result = Parsed<Packet>;
    if (payload.isEmpty())
        return Result::failure(QStringLiteral("empty Socket.IO packet"));
    const QChar first = payload.at(0);
    if (first < QLatin1Char('0') || first > QLatin1Char('6'))
        return Result::failure(QStringLiteral("unknown Socket.IO packet type"));
    Packet packet;
    packet.type = PacketType(first.unicode() - '0');
    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck)
        return Result::failure(QStringLiteral("binary packets are not supported"));

    qsizetype at = 1;
    if (at < payload.size() && payload.at(at) == QLatin1Char('/')) {
        const qsizetype comma = payload.indexOf(QLatin1Char(','), at);
        // Without a comma the namespace runs to the end, as in "1/orders".
        const qsizetype end = comma < 0 ? payload.size() : comma;
        packet.nsp = payload.mid(at, end - at);
        at = comma < 0 ? end : comma + 1;
    }
    const qsizetype idStart = at;
    // isDigit() also accepts digits of other scripts, hence the ASCII limit.
    while (at < payload.size() && payload.at(at).isDigit() && payload.at(at).unicode() < 128)
        ++at;
    if (at > idStart) {
        // Fifteen digits always fit a qint64, so the conversion below cannot overflow.
        if (at - idStart > 15)
            return Result::failure(QStringLiteral("ack id out of range"));
        packet.ackId = payload.mid(idStart, at - idStart).toLongLong();
    }
    const QStringView rest = QStringView(payload).mid(at);
    if (!rest.isEmpty()) {
        QString error;
        std::optional<Json> data = parseJson(rest, &error);
        if (!data)
            return Result::failure(QStringLiteral("Socket.IO packet data is not JSON: ") + error);
        packet.data = std::move(*data);
    }

    // The data's shape is checked per type here, so that later steps can rely on it: an event has
    // a name in front, and a CONNECT_ERROR holds an object or a string. CONNECT may come without
    // data.
    switch (packet.type) {
    case PacketType::Connect:
        if (!packet.data.is_null() && !packet.data.is_object())
            return Result::failure(QStringLiteral("CONNECT data is not an object"));
        break;
    case PacketType::Disconnect:
        break;
    case PacketType::Event:
        if (!packet.data.is_array() || packet.data.empty() || !packet.data.front().is_string())
            return Result::failure(QStringLiteral("EVENT data is not a list starting with a name"));
        break;
    case PacketType::Ack:
        if (!packet.ackId || !packet.data.is_array())
            return Result::failure(QStringLiteral("ACK without id or argument list"));
        break;
    case PacketType::ConnectError:
        if (!packet.data.is_object() && !packet.data.is_string())
            return Result::failure(QStringLiteral("CONNECT_ERROR without a reason"));
        break;
    // Already refused above; listed to keep the switch complete.
    case PacketType::BinaryEvent:
    case PacketType::BinaryAck:
        break;
    }
    return Result{std::move(packet), {}};
}

// ["sendOrderId",[7,42]] gives the name "sendOrderId" and the arguments [[7,42]]. Data of another
// shape gives an empty name and no arguments.
Event eventOf(const Packet &packet)
{
    Event event;
    if (!packet.data.is_array() || packet.data.empty() || !packet.data.front().is_string())
        return event;
    event.name = QString::fromStdString(packet.data.front().get<std::string>());
    for (auto it = std::next(packet.data.begin()); it != packet.data.end(); ++it)
        event.args.push_back(*it);
    return event;
}

QString encodePong()
{
    return QStringLiteral("3");
}

// "4" is the Engine.IO message and "0" the Socket.IO CONNECT: "40" for the default namespace,
// "40/orders," for another.
QString encodeConnect(const QString &nsp)
{
    return QStringLiteral("40") + namespacePrefix(nsp);
}

QString encodeDisconnect(const QString &nsp)
{
    return QStringLiteral("41") + namespacePrefix(nsp);
}

// Event "shopId" with ["42"] in the default namespace gives 42["shopId","42"]. A list is spread
// into separate arguments, so one argument that is itself a list must be wrapped: [[1,2]]. No ack
// id is sent.
QString encodeEvent(const QString &nsp, const QString &event, const Json &args)
{
    Json list = Json::array();
    list.push_back(event.toStdString());
    if (args.is_array()) {
        for (const Json &arg : args)
            list.push_back(arg);
    } else {
        list.push_back(args);
    }
    return QStringLiteral("42") + namespacePrefix(nsp) + dump(list);
}

}   // namespace socketio
