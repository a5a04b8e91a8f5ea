// The table bookings of the demo restaurant: the pending requests, every
// booking of every status, and the accept or decline of a request, kept for
// the rest of the run. Unless the seed lists its own ("table_reservations"),
// the bookings lie around the day the stand-in starts, so that the upcoming
// and past sections both have some.
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QDate>
#include <QHttpServerRequest>

#include <cctype>
#include <exception>
#include <string>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;

// Gives a record in the request list's key style. Status 0 is a request still waiting for an
// answer, 1 an accepted one and 2 a declined one. The date goes out as day/month/year text.
json booking(int id, const char *first, const char *last, const char *mobile, int guests, const char *notes,
             const QDate &day, const char *time, const char *slot, int status)
{
    return {{"TR_Id", id},
            {"TR_First_Name", first},
            {"TR_Last_Name", last},
            {"TR_Email", std::string(first) + "." + last + "@example.com"},
            {"TR_Mobile_Number", mobile},
            {"TR_No_Guest", guests},
            {"TR_Description", notes},
            {"TR_Reservation_Date", day.toString(QStringLiteral("dd/MM/yyyy")).toStdString()},
            {"TR_Reservation_Time", time},
            {"TR_Time_Slot", slot},
            {"TR_Accept", status}};
}

// Day offsets from `today` put two bookings in the past, one on the day itself and four ahead.
// Three of the seven (101, 102 and 107) have status 0, so a fresh run starts with three pending
// requests. Booking 106 has a slot but no exact time.
json bookingsAround(const QDate &today)
{
    return json::array({
        booking(101, "Priya", "Nair", "+1 555 0101", 4, "Window table if possible", today.addDays(2), "07:30 PM",
                "07:00 PM - 08:00 PM", 0),
        booking(102, "Marco", "Rossi", "+1 555 0102", 2, "", today.addDays(5), "12:15 PM", "12:00 PM - 01:00 PM", 0),
        booking(103, "Aisha", "Khan", "+1 555 0103", 6, "Birthday, a cake at 9", today.addDays(1), "08:00 PM",
                "08:00 PM - 09:00 PM", 1),
        booking(104, "Tom", "Becker", "+1 555 0104", 3, "", today.addDays(-3), "01:00 PM", "01:00 PM - 02:00 PM", 1),
        booking(105, "Lena", "Moreau", "+1 555 0105", 8, "Needs a high chair", today.addDays(-1), "09:00 PM",
                "09:00 PM - 10:00 PM", 2),
        booking(106, "Sam", "Okafor", "+1 555 0106", 2, "", today, "", "06:00 PM - 07:00 PM", 1),
        booking(107, "Yuki", "Tanaka", "+1 555 0107", 5, "Vegetarian menu", today.addDays(9), "06:45 PM",
                "06:30 PM - 07:30 PM", 0),
    });
}

// The all-status list names its keys in lower camel case ("tR_Id"), as that
// call of the back end does; the request list keeps "TR_Id".
json lowerCamel(const json &reservation)
{
    json out = json::object();
    // Only the first letter of each top-level key changes and the order of the keys stays. The
    // cast to unsigned char is needed because std::tolower is undefined for negative char values.
    for (const auto &[key, value] : reservation.items()) {
        std::string name = key;
        name[0] = char(std::tolower(static_cast<unsigned char>(name[0])));
        out[name] = value;
    }
    return out;
}

// The name of the query item is passed in because the routes spell it differently: "shop_id" for
// the full list, "Shop_id" for the requests. The seed must hold the id as text, since value()
// throws on another type.
bool isReservationShop(const json &seed, const QHttpServerRequest &request, const char *name)
{
    return queryValue(request, name) == seed.value("shop", json::object()).value("shop_id", "");
}

json refusal(const char *message)
{
    return {{"success", false}, {"response_code", 0}, {"message", message}};
}

// The whole text must be a number: "12" gives 12, while "12abc" stops after two characters and
// gives -1. std::stoi throws on empty or too large input, and that gives -1 too.
int wholeNumberOf(const std::string &text)
{
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        return used == text.size() ? value : -1;
    } catch (const std::exception &) {
        return -1;
    }
}

}   // namespace

int BackendStub::pendingReservations() const
{
    int pending = 0;
    // A booking without "TR_Accept" reads as -1 and so is not counted as pending.
    for (const json &reservation : m_reservations)
        pending += reservation.value("TR_Accept", -1) == 0 ? 1 : 0;
    return pending;
}

void BackendStub::registerReservationRoutes()
{
    // The bookings are copied out of the seed, so an answer changes m_reservations and leaves
    // m_seed as it was. This has to be filled before a route or pendingReservations() reads it.
    m_reservations =
        m_seed.contains("table_reservations") ? m_seed["table_reservations"] : bookingsAround(appclock::today());
    route(QStringLiteral("/api/TablorixWD/GetReservationList_withAllstatus"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json rows = json::array();
              // Another shop's id gets an empty list and still a success, not a refusal.
              if (isReservationShop(m_seed, request, "shop_id"))
                  for (const json &reservation : m_reservations)
                      rows.push_back(lowerCamel(reservation));
              // Here "data" is the list written out as JSON text, which the caller has to parse
              // again; the request list below sends a real array under "result".
              return reply({{"success", true}, {"response_code", 1}, {"data", rows.dump()}});
          });
    route(QStringLiteral("/api/admin/GetReservationRequestList/"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json rows = json::array();
              if (isReservationShop(m_seed, request, "Shop_id"))
                  for (const json &reservation : m_reservations)
                      if (reservation.value("TR_Accept", -1) == 0)
                          rows.push_back(reservation);
              return reply({{"success", true}, {"result", rows}});
          });
    route(QStringLiteral("/api/TablorixWD/ChangeTableReservationRequest_RMS"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const int id = wholeNumberOf(queryValue(request, "tr_id"));
              const int status = wholeNumberOf(queryValue(request, "status_id"));
              // Checked before the search, so a status that is not a number (-1) or a return to
              // pending (0) is refused whatever the booking.
              if (status != 1 && status != 2)
                  return reply(refusal("Unknown reservation status"));
              for (json &reservation : m_reservations) {
                  if (reservation.value("TR_Id", -1) != id)
                      continue;
                  // A booking can be answered once. A second answer is refused even when it
                  // repeats the first, and the stored status stays.
                  if (reservation.value("TR_Accept", -1) != 0)
                      return reply(refusal("This reservation has already been answered"));
                  // The loop's reference is not const, so this writes into m_reservations itself:
                  // the booking leaves the request list and the pending count at once, while the
                  // full list shows its new status.
                  reservation["TR_Accept"] = status;
                  return reply({{"success", true},
                                {"response_code", 1},
                                {"message", status == 1 ? "Reservation accepted" : "Reservation declined"}});
              }
              return reply(refusal("Reservation not found"));
          });
}
