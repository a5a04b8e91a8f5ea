// The order lifecycle on the stand-in: settled-order uploads with their
// verify and past-order list, refund, void and payment change, the kitchen
// tickets and statuses, and the test online order. Orders live for the run;
// a void or refund keeps the order with its new status, which the reports,
// the end of day and a sale on account's ledger follow.
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QDateTime>

#include <algorithm>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// Parses the request body with exceptions switched off: malformed or empty text gives a discarded
// value instead of a throw. Callers test is_object(), which is false for that value as it is for
// an array or a bare number, and answer with badBody().
json orderBodyOf(const QHttpServerRequest &request)
{
    // Held in a local because the parse reads straight through its pointers; the end comes from
    // size(), so no terminator is relied on.
    const QByteArray raw = request.body();
    return json::parse(raw.constData(), raw.constData() + raw.size(), nullptr, false);
}

// The counter order of `orderId`, or none.
json *counterOrder(json &orders, const std::string &orderId)
{
    // Orders are keyed by POS order id while refund and void name the order_id, hence the scan.
    // The first match in insertion order wins, and an empty id matches nothing, so a request
    // without an id cannot pick an order stored without one. The pointer aims into the ordered
    // object, whose storage can move when an order is added: use it before inserting.
    for (auto &[id, order] : orders.items())
        if (!orderId.empty() && text(order["order_id"]) == orderId)
            return &order;
    return nullptr;
}

// The common 400 answer of the POST handlers here that need a JSON object; they return it before
// touching the stored orders.
QHttpServerResponse badBody()
{
    return reply({{"success", false}, {"message", "the body is not a JSON object"}},
                 QHttpServerResponse::StatusCode::BadRequest);
}

}   // namespace

// Finds the largest number among order ids of the form smallId, dash, digits, or 0 when there is
// none. With small id "7", the ids "7-9" and "7-0042" give 42, while "71-50" and "7-x1" are passed
// over.
long long BackendStub::highestUploadedNumber(const std::string &shopId, const std::string &smallId) const
{
    // find() rather than operator[], since this method is const and must not create the entry; a
    // state without orders yields 0.
    const auto orders = m_orderState.find("orders");
    if (orders == m_orderState.end() || !orders->is_object() || smallId.empty())
        return 0;
    const std::string prefix = smallId + "-";
    long long highest = 0;
    for (const auto &[id, order] : orders->items()) {
        // The size test asks for at least one character after the dash, so a bare "7-" is skipped.
        if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0)
            continue;
        // The demo's seeded orders and those of other shops carry their own shop.
        const std::string shop = order.is_object() ? text(order.value("shop_id", json())) : std::string();
        // Another shop's order is skipped even if its prefix matches; an order whose shop reads as
        // empty still counts.
        if (!shop.empty() && shop != shopId)
            continue;
        const std::string digits = id.substr(prefix.size());
        // Digits alone are let through, and at most 15 of them, which keeps std::stoll below from
        // throwing on bad or overflowing text.
        if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Compared as numbers, not text: "10" must beat "9", and leading zeros carry no weight.
        highest = std::max(highest, std::stoll(digits));
    }
    return highest;
}

// Starts the run with an empty order table and then wires the handlers. Whatever the table held
// before is dropped, so orders must be seeded after this call. The handlers that use the table
// capture this, so the stub has to outlive them.
void BackendStub::registerOrderRoutes()
{
    // Uploaded orders by POS order id: {"object": text, "date": "yyyy-MM-dd", "ms": upload time,
    // "status": "Settled", "Void" or "Refunded", "reason", "pos_user_name": who settled it,
    // "uploaded": true}; the demo's seeded past orders lack the flag.
    m_orderState["orders"] = json::object();

    // A settled order voided or refunded: its new status and why, and a sale
    // on account given back to the customer's ledger.
    const auto endSale = [this](json &order, const char *status, const std::string &reason) {
        // The status changes first, so an order whose stored object cannot be parsed is still
        // ended and merely skips the ledger step.
        order["status"] = status;
        // A refunded order voided without a word keeps the refund's reason.
        if (!reason.empty() || text(order.value("reason", json())).empty())
            order["reason"] = reason;
        // The order's object is kept as text, so it is parsed into a copy here; the edits below
        // never reach the stored text.
        json object = json::parse(text(order.value("object", json())), nullptr, false);
        if (!object.is_object())
            return;
        // The name kept beside the order replaces whatever the object says, so the ledger call
        // gets the user who settled the sale.
        object["pos_user_name"] = order.value("pos_user_name", json(""));
        bookCreditSale(object, std::string(status) == "Void" ? "Voided" : "Refunded");
    };

    // Stores an upload under its POS order id. The id checks come before anything is written, so a
    // refused upload leaves no trace.
    route(QStringLiteral("/api/TablorixWD/SyncPosOrder"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = orderBodyOf(request);
              if (!body.is_object())
                  return badBody();
              const std::string id = text(body.value("pos_order_id", json()));
              json &orders = m_orderState["orders"];
              if (id.empty())
                  return reply({{"message", "pos_order_id is required"}});
              // A repeated upload stops here: the first copy keeps its status and reason, and the
              // credit sale and offer claim below are not run a second time.
              if (orders.contains(id))
                  return reply({{"message", "Order with this id already exists"}});
              // One clock reading serves both date and ms, so the two cannot fall on different
              // days around midnight.
              const QDateTime now = appclock::now();
              orders[id] = {{"object", text(body.value("pos_order_object", json()))},
                            {"order_id", text(body.value("order_id", json()))},
                            {"shop_id", text(body.value("shop_id", json()))},
                            {"date", now.toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
                            {"ms", now.toMSecsSinceEpoch()},
                            {"status", "Settled"},
                            {"reason", ""},
                            {"pos_user_name", text(body.value("pos_user_name", json()))},
                            {"uploaded", true}};
              bookCreditSale(body);
              redeemOfferClaim(body);
              return reply({{"message", "Your order is being placed!"}});
          });

    // Lets the sender verify its uploads: each requested id lands either in data with the stored
    // object text or in not_found, both in request order. An id asked for twice is answered twice.
    route(QStringLiteral("/api/PosOrder/GetPosOrdersByIds"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = orderBodyOf(request);
              if (!body.is_object() || !body.value("pos_order_ids", json()).is_array())
                  return badBody();
              json found = json::array();
              json missing = json::array();
              // A const reference, so a lookup cannot add an entry; operator[] on a const object
              // needs an existing key, which contains() checks first.
              const json &orders = m_orderState["orders"];
              for (const json &id : body["pos_order_ids"]) {
                  const std::string key = text(id);
                  if (orders.contains(key))
                      found.push_back({{"pos_order_id", key}, {"pos_order_object", orders[key]["object"]}});
                  else
                      missing.push_back(key);
              }
              return reply({{"message", "success"}, {"data", found}, {"not_found", missing}});
          });

    route(QStringLiteral("/api/TablorixWD/GetPosPastOrder"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string date = queryValue(request, "date");
              json rows = json::array();
              for (const auto &[id, order] : m_orderState["orders"].items()) {
                  // A voided order leaves the board, as it leaves the counter's.
                  if (order.value("date", std::string()) != date || order.value("status", std::string()) == "Void")
                      continue;
                  // The upload time goes out as milliseconds in a text wrapper: ms 1700000000000
                  // becomes "/Date(1700000000000)/".
                  rows.push_back({{"pos_order_id", id},
                                  {"order_id", order["order_id"]},
                                  {"order_status", order["status"]},
                                  {"trans_date", "/Date(" + std::to_string(order["ms"].get<qint64>()) + ")/"},
                                  {"order_object", order["object"]}});
              }
              return reply({{"success", true}, {"data", rows}});
          });

    // Tries the counter orders first and the online orders when no counter order has the id.
    // endSale is captured by copy because the local is gone once registration returns.
    route(QStringLiteral("/api/TablorixWD/OrderRefund"), QHttpServerRequest::Method::Get,
          [this, endSale](const QHttpServerRequest &request) {
              const std::string orderId = queryValue(request, "OrderID");
              if (json *order = counterOrder(m_orderState["orders"], orderId)) {
                  if ((*order)["status"] == "Void")
                      return reply({{"success", false}, {"message", "A voided order cannot be refunded"}});
                  // Refunding twice answers success both times, but the second call leaves the
                  // first reason and the ledger alone.
                  if ((*order)["status"] != "Refunded")
                      endSale(*order, "Refunded", queryValue(request, "Reason"));
                  return reply({{"success", true}, {"message", "Order refunded"}});
              }
              // An online order refunded from the desk: its reply as the desk reads it.
              if (dropOnlineOrder(orderId))
                  return reply({{"response_code", "1"}, {"message", "Success"}, {"data", "Order refunded"}});
              return reply({{"success", false}, {"message", "Order not found"}});
          });

    route(QStringLiteral("/api/TablorixWD/OrderVoid"), QHttpServerRequest::Method::Get,
          [this, endSale](const QHttpServerRequest &request) {
              const std::string orderId = queryValue(request, "OrderID");
              if (json *order = counterOrder(m_orderState["orders"], orderId)) {
                  // Voided once; a refunded order may still be voided.
                  if ((*order)["status"] == "Void")
                      return reply({{"message", "Fail"}});
                  // Also reached from "Refunded", so the status moves on to "Void"; the refund
                  // route refuses the way back.
                  endSale(*order, "Void", queryValue(request, "Reason"));
                  return reply({{"message", "Success"}});
              }
              if (dropOnlineOrder(orderId))
                  return reply({{"message", "Success"}});
              return reply({{"message", "Fail"}});
          });

    // Swaps the stored object text of the orders with this order_id; status, reason and date stay.
    // A later void or refund parses the new text, so it works from the changed payment.
    route(QStringLiteral("/api/UserMaster/UpdateFoodOrderPosObject"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = orderBodyOf(request);
              if (!body.is_object())
                  return badBody();
              const std::string orderId = text(body.value("order_id", json()));
              for (auto &[id, order] : m_orderState["orders"].items()) {
                  if (text(order["order_id"]) == orderId)
                      order["object"] = text(body.value("order_object", json()));
              }
              return reply({{"success", true}, {"message", "Payment method updated"}});
          });

    // Echoes the ticket's kot_id back as data; the ticket itself is not stored.
    route(QStringLiteral("/api/tablorixwd/SavePoskotOrder"), QHttpServerRequest::Method::Post,
          [](const QHttpServerRequest &request) {
              const json body = orderBodyOf(request);
              if (!body.is_object())
                  return badBody();
              return reply({{"success", true}, {"data", text(body.value("kot_id", json()))}});
          });

    // This route and the next two acknowledge without reading the request or changing state.
    route(QStringLiteral("/api/v1/order"), QHttpServerRequest::Method::Post, [](const QHttpServerRequest &) {
        return reply({{"success", true}});
    });
    route(QStringLiteral("/api/MenuMaster/updateKdsOrderQuantity"), QHttpServerRequest::Method::Get,
          [](const QHttpServerRequest &) {
              return reply({{"success", true}});
          });
    route(QStringLiteral("/api/MenuMaster/CancelPosKot"), QHttpServerRequest::Method::Get,
          [](const QHttpServerRequest &) {
              return reply({{"success", true}});
          });

    // Checks that the body is an object and stores nothing, so a test order appears in no list.
    route(QStringLiteral("/api/TablorixWD/SaveCartWD_TestOrder"), QHttpServerRequest::Method::Post,
          [](const QHttpServerRequest &request) {
              if (!orderBodyOf(request).is_object())
                  return badBody();
              return reply({{"success", true}, {"message", "Test order placed"}});
          });
}
