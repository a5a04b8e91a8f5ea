#pragma once

#include <QObject>

#include <nlohmann/json.hpp>

// Where the online-order channel's announcements of orders and bookings go.
// The module that takes online orders implements it; the push client only
// forwards, so that it knows nothing of orders, printers or reservations.
class OnlineOrderPushSink : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // "sendOrderId": the announcement as it came (normally [shop id, order id]).
    virtual void orderAnnounced(const nlohmann::ordered_json &payload) = 0;
    // "booktable": a table booking was made.
    virtual void tableBooked() = 0;
    // The online-order channel is connected; `afterLoss` when it had been up
    // before and went down, so announcements made meanwhile never came.
    virtual void channelConnected(bool afterLoss) { Q_UNUSED(afterLoss); }
};
