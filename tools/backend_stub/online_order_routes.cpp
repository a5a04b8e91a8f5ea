// The online-order desk on the stand-in: the seeded web-store orders by tab
// (the pushed ones among the new), their counts, paging, and the desk's
// actions, which move the orders between the tabs for the run.
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QDateTime>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;
using Status = QHttpServerResponse::StatusCode;

// These are the keys of m_onlineDesk, and their order is the order in which an order is searched
// for.
constexpr const char *kTabs[] = {"new", "in_progress", "completed", "missed"};

// The restaurant's wall clock, as the web store writes an order's placing time.
QTimeZone shopZone(const json &seed)
{
    // A seed without shop details yields an empty object here, so the lookup of the zone goes on
    // without an exception.
    const QString windowsName =
        QString::fromStdString(text(seed.value("shop_details", json::object()).value("shop_timezone", json())));
    // Qt names zones by their IANA ids, while the seed holds a Windows name: "Eastern Standard
    // Time" becomes "America/New_York".
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(windowsName.toUtf8());
    const QTimeZone zone(iana);
    // An unknown name gives an empty id and so an invalid zone; the machine's own zone then stands
    // in.
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

// "placed_minutes_ago" of a seeded order becomes its placing time (and transdate) now.
void datePlacing(json &order, const QTimeZone &zone)
{
    // An order without the key is left untouched, with whatever times it already has.
    const auto minutes = order.find("placed_minutes_ago");
    if (minutes == order.end())
        return;
    // The minutes are counted back from the application's clock: 5 minutes ago adds -300 seconds.
    const QDateTime placed = appclock::nowUtc().addSecs(-60 * minutes->get<qint64>());
    // The number has been read by now, as the erase ends the iterator's use. With the key gone, a
    // second call leaves the order alone.
    order.erase(minutes);
    // The locale is fixed so that the AM or PM mark does not follow the machine's language. Five
    // past two in the afternoon on 3 March 2024 reads "03-03-2024 02.05.00 PM".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    order["placed_order_time"] =
        english.toString(placed.toTimeZone(zone), QStringLiteral("dd-MM-yyyy hh.mm.ss AP")).toStdString();
    // This is the same moment in milliseconds since the epoch, which does not depend on the shop's
    // zone.
    order["transdate"] = "/Date(" + std::to_string(placed.toMSecsSinceEpoch()) + ")/";
}

// The page is cut from the list in its present order: start 20 and limit 10 give the entries at
// indexes 20 to 29. A start past the end gives an empty list and still a success.
json listReply(const json &orders, const QHttpServerRequest &request)
{
    // The fallback is used for a value that is no integer and for a negative one. The conversions
    // to size_t below rely on this, since a negative number would become a huge one there.
    const auto number = [&request](const char *name, int fallback) {
        bool ok = false;
        const int value = QString::fromStdString(queryValue(request, name)).toInt(&ok);
        return ok && value >= 0 ? value : fallback;
    };
    const std::size_t start = std::size_t(number("start", 0));
    const std::size_t limit = std::size_t(number("limit", 10));
    json page = json::array();
    for (std::size_t i = start; i < orders.size() && page.size() < limit; ++i)
        page.push_back(orders[i]);
    return json{{"success", true}, {"response_code", "1"}, {"data", page}};
}

// Orders are looked up by "orderId", compared as text. The numeric "id" used for the push
// numbering is a separate key.
std::string idOf(const json &order)
{
    return text(order.value("orderId", json()));
}

// The tab list holding an order and its place there, or none.
std::pair<json *, json::iterator> locateIn(json &desk, const std::string &orderId)
{
    // The first match wins. The iterator returned holds until something is inserted into or erased
    // from that tab, so callers that move an order must not use it afterwards.
    for (const char *tab : kTabs) {
        json &orders = desk[tab];
        const auto found =
            std::find_if(orders.begin(), orders.end(), [&](const json &order) { return idOf(order) == orderId; });
        if (found != orders.end())
            return {&orders, found};
    }
    return {nullptr, {}};
}

// The moment a web order became a sale of the restaurant: accepted and paid,
// whichever came last. The end of day counts it in the session of that moment.
void stampSettled(json &order, bool accepted)
{
    // The stamp is written once: an order accepted and paid at noon keeps noon when it is
    // delivered at one. The paid status must be the number 1, since the text "1" does not compare
    // equal to it.
    if (accepted && order.value("order_paid_status", json()) == 1 && !order.contains("settled_ms"))
        order["settled_ms"] = appclock::nowUtc().toMSecsSinceEpoch();
}

// Unlike the desk's other refusals, this one carries the HTTP status 404 and names the id that was
// asked for.
QHttpServerResponse notFound(const std::string &orderId)
{
    return reply({{"success", false}, {"message", "Order " + orderId + " not found"}}, Status::NotFound);
}

}   // namespace

// The desk is filled from copies of the seed, so moving orders does not alter the seeded lists.
// The small helpers below are locals, and the handlers therefore capture them by value: they run
// long after this method has returned. m_push must exist before the call.
void BackendStub::registerOnlineOrderRoutes()
{
    const json seeded = m_seed.value("online_order_desk", json::object());
    const QTimeZone zone = shopZone(m_seed);
    for (const char *tab : kTabs) {
        json orders = seeded.value(tab, json::array());
        // The pushed orders go in front of the seeded new ones, so they lead the first page.
        if (std::string(tab) == "new") {
            // The orders the push channel announces are new ones too.
            json pushed = m_seed.value("online_orders", json::array());
            // Both ends of the inserted range must belong to one array, which is why the pushed
            // orders are first taken into a local.
            orders.insert(orders.begin(), pushed.begin(), pushed.end());
        }
        // Dating follows the merge, so the pushed orders get their placing time in the same pass.
        for (json &order : orders)
            datePlacing(order, zone);
        m_onlineDesk[tab] = std::move(orders);
    }
    // The highest whole-number id over all four tabs is sought; entries without one are passed
    // over. Ids 41 and 57 give 57, and a desk with no such id gives 0.
    qint64 highest = 0;
    for (const char *tab : kTabs)
        for (const json &order : m_onlineDesk[tab])
            if (order.is_object() && order.value("id", json()).is_number_integer())
                highest = std::max(highest, order["id"].get<qint64>());
    // This has to follow the filling of the desk, as the number is taken from the orders in it.
    m_push->setIdsAbove(highest);
    // Each order pushed later is the newest of the New tab.
    // Placed now on the restaurant's clock, as the seeded ones are: the
    // desk counts it down from that time.
    m_push->setNewOrderHandler([this, zone](const json &order) {
        // The order arrives as const, so the changes are made on a copy.
        json placed = order;
        // datePlacing does nothing without this key; zero minutes makes the placing time the
        // present moment.
        placed["placed_minutes_ago"] = 0;
        datePlacing(placed, zone);
        json &fresh = m_onlineDesk["new"];
        fresh.insert(fresh.begin(), std::move(placed));
    });

    const auto locate = [this](const std::string &orderId) { return locateIn(m_onlineDesk, orderId); };
    // Moves an order to the top of `tab`, as the newest there.
    const auto move = [this, locate](const std::string &orderId, const char *tab) -> json * {
        // The order may come from any tab, the target included; in that case it just rises to the
        // top.
        auto [from, at] = locate(orderId);
        if (!from)
            return nullptr;
        // The order is copied out before the erase, which ends the use of `at`.
        json order = *at;
        from->erase(at);
        json &to = m_onlineDesk[tab];
        to.insert(to.begin(), std::move(order));
        // The pointer leads to the new first row and holds until that tab's list changes again.
        return &to.front();
    };
    // The clock is read at each call, and the text is in the shop's zone. Its form differs from
    // the placing time: "03 Mar 2024 02:05 PM".
    const auto now = [zone] {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        return english.toString(appclock::nowUtc().toTimeZone(zone), QStringLiteral("dd MMM yyyy hh:mm AP"))
            .toStdString();
    };

    // Each handler keeps the tab's name and looks the list up at the request, so it serves the
    // orders as they stand then.
    const auto serveTab = [this](const QString &path, const char *tab) {
        route(path, QHttpServerRequest::Method::Get,
              [this, tab](const QHttpServerRequest &request) { return reply(listReply(m_onlineDesk[tab], request)); });
    };
    serveTab(QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized"), "new");
    serveTab(QStringLiteral("/api/Order/PendingOrdersWDDriver_optimized"), "in_progress");
    serveTab(QStringLiteral("/api/Order/DeliveredOrdersForPosOnlineOrderWD_optimized"), "completed");
    serveTab(QStringLiteral("/api/Order/MissedOrdersForPosOnlineOrderWD_optimized"), "missed");

    // The counts travel as one text, such as "PendingOrdersCount: 2, NewOrdersCount: 3" and so on.
    // Pending stands for the in-progress tab and Delivered for the completed one; the table
    // requests are counted outside the desk.
    route(QStringLiteral("/api/tablorixrms/OrdersCountForPos"), QHttpServerRequest::Method::Get, [this] {
        const std::string counts = "PendingOrdersCount: " + std::to_string(m_onlineDesk["in_progress"].size())
                                   + ", NewOrdersCount: " + std::to_string(m_onlineDesk["new"].size())
                                   + ", DeliveredOrdersCount: " + std::to_string(m_onlineDesk["completed"].size())
                                   + ", MissedOrdersCount: " + std::to_string(m_onlineDesk["missed"].size())
                                   + ", TableRequestCount: " + std::to_string(pendingReservations());
        return reply({{"success", true}, {"data", counts}});
    });

    route(
        QStringLiteral("/api/MenuMaster/MarkOrderAsMissing"), QHttpServerRequest::Method::Get,
        [this, locate, move](const QHttpServerRequest &request) {
            const std::string orderId = queryValue(request, "order_id");
            auto [tab, at] = locate(orderId);
            if (!tab)
                return notFound(orderId);
            // Tabs are told apart by the address of their list. An order already missed gets 409
            // and one that has gone further gets 400, so the caller can tell a repeated call from
            // a wrong one.
            if (tab == &m_onlineDesk["missed"])
                return reply({{"success", false}, {"message", "Order is already marked as missed"}}, Status::Conflict);
            if (tab != &m_onlineDesk["new"])
                return reply({{"success", false}, {"message", "Only a new order can be missed"}}, Status::BadRequest);
            (*move(orderId, "missed"))["orderstatus"] = 203;
            return reply({{"success", true}, {"message", "Order marked as missed"}});
        });

    // Accepting: into In progress with its ready time.
    const auto accept = [this, locate, move, now](const std::string &orderId, const std::string &readyTime,
                                                  bool settle) {
        // The tab is checked before the move, because afterwards it no longer shows where the
        // order came from.
        auto [tab, at] = locate(orderId);
        if (!tab)
            return notFound(orderId);
        // A missed order is still offered to the counter, which may take it late.
        if (tab != &m_onlineDesk["new"] && tab != &m_onlineDesk["missed"])
            return reply({{"success", false}, {"message", "Order has already been answered"}}, Status::BadRequest);
        // The lookup above has found the order, so move cannot return null here. The reference is
        // to the row in its new place, and the fields below are written there.
        json &order = *move(orderId, "in_progress");
        order["orderstatus"] = 1;
        order["ready_time"] = readyTime;
        order["approved_declined_time"] = now();
        // The payment has to be noted before the stamp below, which looks at the paid status.
        if (settle)
            order["order_paid_status"] = 1;
        // A prepaid order is stamped as settled now. An unpaid one gets no stamp yet and receives
        // it when a later payment is recorded.
        stampSettled(order, true);
        return reply({{"success", true}, {"message", "success"}});
    };
    route(QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi"),
          QHttpServerRequest::Method::Get, [accept](const QHttpServerRequest &request) {
              return accept(queryValue(request, "order_id"), queryValue(request, "ready_time"), false);
          });
    route(QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOS"), QHttpServerRequest::Method::Get,
          [accept](const QHttpServerRequest &request) {
              return accept(queryValue(request, "order_id"), queryValue(request, "ready_time"), false);
          });
    // Here the id is named OrderId, not order_id, and accepting marks the order as paid in the
    // same step.
    route(QStringLiteral("/api/TablorixRMS/Order_ApproveWDWithSettlement"), QHttpServerRequest::Method::Get,
          [accept](const QHttpServerRequest &request) {
              return accept(queryValue(request, "OrderId"), queryValue(request, "ready_time"), true);
          });

    // The status changes in place: the order stays in its tab and keeps its position.
    const auto setStatus = [locate](const std::string &orderId, int status) {
        auto [tab, at] = locate(orderId);
        if (!tab)
            return notFound(orderId);
        (*at)["orderstatus"] = status;
        return reply({{"success", true}, {"message", "success"}});
    };
    route(QStringLiteral("/api/TablorixRMS/ChangeOrderStatusForDriver"), QHttpServerRequest::Method::Get,
          [setStatus](const QHttpServerRequest &request) {
              // Text that is no number becomes 0 and is refused by the check below, which lets 2
              // and 100 through.
              const int status = QString::fromStdString(queryValue(request, "status")).toInt();
              if (status != 2 && status != 100)
                  return reply({{"success", false}, {"message", "Unknown status"}}, Status::BadRequest);
              return setStatus(queryValue(request, "OrderID"), status);
          });
    route(QStringLiteral("/api/TablorixRMS/Order_DispatchWD"), QHttpServerRequest::Method::Get,
          [setStatus, locate, now](const QHttpServerRequest &request) {
              const std::string orderId = queryValue(request, "OrderID");
              // An unknown order is passed over here, since setStatus below looks it up again and
              // gives the 404.
              if (auto [tab, at] = locate(orderId); tab)
                  (*at)["dispatched_time"] = now();
              return setStatus(orderId, 5);
          });
    route(QStringLiteral("/api/TablorixRMS/Order_DeliverWDPaid"), QHttpServerRequest::Method::Get,
          [move, now](const QHttpServerRequest &request) {
              const std::string orderId = queryValue(request, "OrderID");
              // The order is taken from whichever tab holds it, and the null result serves as the
              // test for an unknown id.
              json *order = move(orderId, "completed");
              if (!order)
                  return notFound(orderId);
              (*order)["orderstatus"] = 4;
              (*order)["deliveredTime"] = now();
              // A status other than 1 leaves the paid status alone, so an order paid earlier stays
              // paid.
              if (queryValue(request, "status") == "1")
                  (*order)["order_paid_status"] = 1;
              // Delivery counts as acceptance, so a paid order without a stamp gets one now.
              stampSettled(*order, true);
              return reply({{"success", true}, {"message", "success"}});
          });
    route(QStringLiteral("/api/TablorixRMS/Order_DeclineWD"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string orderId = queryValue(request, "OrderID");
              // A declined order has no tab of its own: it leaves the desk, and later calls with
              // its id get 404.
              if (!dropOnlineOrder(orderId))
                  return notFound(orderId);
              return reply({{"success", true}, {"message", "Order declined"}});
          });

    route(QStringLiteral("/api/MenuMaster/MarkOrderStatusAsPaid"), QHttpServerRequest::Method::Get,
          [this, locate](const QHttpServerRequest &request) {
              const std::string orderId = queryValue(request, "order_id");
              auto [tab, at] = locate(orderId);
              if (!tab)
                  return notFound(orderId);
              (*at)["order_paid_status"] = 1;
              // An order still in New is not accepted yet, so its payment is noted without a
              // stamp. Accepting it later finds it paid and stamps it then.
              stampSettled(*at, tab != &m_onlineDesk["new"]);
              return reply({{"success", true}, {"message", "Order marked as paid"}});
          });
    route(QStringLiteral("/api/RazorPaySync/UpdateRazorpayOrderPaidStatus"), QHttpServerRequest::Method::Get,
          [this, locate](const QHttpServerRequest &request) {
              const std::string orderId = queryValue(request, "order_id");
              auto [tab, at] = locate(orderId);
              if (!tab)
                  return notFound(orderId);
              // An order with another payment method is refused before its paid status is touched.
              if (text((*at)["payment_method"]) != "Online")
                  return reply({{"success", false}, {"message", "No online payment found for this order"}});
              (*at)["order_paid_status"] = 1;
              // The rule is the same as for marking an order paid: one still in New waits for its
              // acceptance.
              stampSettled(*at, tab != &m_onlineDesk["new"]);
              return reply({{"success", true}, {"message", "Payment captured"}});
          });

    // Courier bookings, found by the courier's own order id.
    const auto courierOrder = [this](const char *key, const std::string &courierId) -> json * {
        for (const char *tab : kTabs)
            for (json &order : m_onlineDesk[tab])
                if (!courierId.empty() && text(order.value(key, json())) == courierId)
                    return &order;
        return nullptr;
    };
    // The last part of the path reaches the handler as its first argument. Cancelling changes the
    // booking's status alone; the order stays in its tab with its own status.
    route(QStringLiteral("/api/Porter/cancel-order/<arg>"), QHttpServerRequest::Method::Post,
          [courierOrder](const QString &porterId, const QHttpServerRequest &) {
              json *order = courierOrder("porter_order_id", porterId.toStdString());
              if (!order)
                  return reply({{"success", false}, {"message", "Booking not found"}}, Status::NotFound);
              (*order)["porter_status"] = "cancelled";
              return reply({{"success", true}, {"message", "Booking cancelled"}});
          });
    route(QStringLiteral("/api/Porter/track-order/<arg>"), QHttpServerRequest::Method::Get,
          [courierOrder](const QString &porterId, const QHttpServerRequest &) {
              const json *order = courierOrder("porter_order_id", porterId.toStdString());
              if (!order)
                  return reply({{"success", false}, {"message", "Booking not found"}}, Status::NotFound);
              // A booking without a recorded status is reported with null.
              return reply({{"success", true}, {"data", {{"status", order->value("porter_status", json())}}}});
          });
    // This courier's id comes in the query, not in the path, and its cancelled state is spelled
    // "CANCELED", unlike the other courier's "cancelled".
    route(QStringLiteral("/api/LalaMove/CancelOrder"), QHttpServerRequest::Method::Delete,
          [courierOrder](const QHttpServerRequest &request) {
              json *order = courierOrder("lalamove_orderid", queryValue(request, "orderId"));
              if (!order)
                  return reply({{"success", false}, {"message", "Booking not found"}}, Status::NotFound);
              (*order)["lalamove_orderstatus"] = "CANCELED";
              return reply({{"success", true}, {"message", "Booking cancelled"}});
          });
}

// The order is removed from whichever tab holds it; false means that no tab did, and nothing has
// changed.
bool BackendStub::dropOnlineOrder(const std::string &orderId)
{
    auto [orders, at] = locateIn(m_onlineDesk, orderId);
    if (!orders)
        return false;
    orders->erase(at);
    return true;
}
