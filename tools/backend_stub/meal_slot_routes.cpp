// The shop's meal slots on the stand-in: listing, adding, changing and
// deleting them. A slot's times are the program's slot-time text
// ("7:05 AM"); a window that does not end after it starts is refused, as
// the program's own form refuses it.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTime>

#include <algorithm>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::accepted;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// "7:05 AM", "12:30 pm": the minutes since midnight.
std::optional<int> minutesOf(const std::string &slotTime)
{
    // Trimming and upper case let " 12:30 pm " pass like "12:30 PM". 7:05 AM gives 425, 12:30 PM
    // gives 750 and 12:05 AM gives 5.
    const QTime time =
        QTime::fromString(QString::fromStdString(slotTime).trimmed().toUpper(), QStringLiteral("h:mm AP"));
    // Unreadable text must not come back as 0, since 0 is a valid time, midnight.
    if (!time.isValid())
        return std::nullopt;
    return time.hour() * 60 + time.minute();
}

// Returns the list inside the seed itself, so changes through the reference change the state. A
// missing or wrongly typed member is replaced by an empty array, which means that even a listing
// creates the key.
json &slotsOf(json &seed)
{
    json &kept = seed["meal_slots"];
    if (!kept.is_array())
        kept = json::array();
    return kept;
}

// The slot of the body's or query's id, or nullptr.
json *findSlot(json &seed, const std::string &id)
{
    if (id.empty())
        return nullptr;
    // The pointer returned leads into the seed's array and is good only until a slot is added or
    // erased. Ids are compared as text, so the number in a slot matches the id from a query.
    for (json &slot : slotsOf(seed)) {
        if (text(slot.value("id", json())) == id)
            return &slot;
    }
    return nullptr;
}

// What a valid body says, or the refusal's reason.
std::optional<std::string> problemOf(const json &body)
{
    // The checks run in a fixed order and the first failure gives the reason. This one must lead,
    // because value() throws on other JSON types. Shop and slot id are not looked at here; the
    // handlers check those.
    if (!body.is_object())
        return "the body is not a JSON object";
    const std::string name = text(body.value("meal_slot_name", json()));
    // Trimmed only for the test: a name of blanks is refused, but an accepted name is stored with
    // the blanks it came with.
    if (QString::fromStdString(name).trimmed().isEmpty())
        return "meal_slot_name is required";
    const std::optional<int> start = minutesOf(text(body.value("start_time", json())));
    const std::optional<int> end = minutesOf(text(body.value("end_time", json())));
    if (!start || !end)
        return "start_time and end_time must read like 7:05 AM";
    // Both times lie in the same day. 10:00 PM to 2:00 AM is 1320 against 120 and is refused, as
    // are equal times and an end at 12:00 AM, which counts as 0.
    if (*start >= *end)
        return "End time must be after start time";
    return std::nullopt;
}

}   // namespace

void BackendStub::registerMealSlotRoutes()
{
    // The test is for the key, not for an empty list, so a shop that has deleted all its slots
    // does not get the three samples back. It must come before slotsOf(), which creates the key.
    if (!m_seed.contains("meal_slots")) {
        const std::string shopId = text(m_seed.value("shop", json::object()).value("shop_id", json()));
        json &kept = slotsOf(m_seed);
        kept.push_back({{"id", 1},
                        {"shop_id", shopId},
                        {"meal_slot_name", "Breakfast"},
                        {"start_time", "7:00 AM"},
                        {"end_time", "11:00 AM"}});
        kept.push_back({{"id", 2},
                        {"shop_id", shopId},
                        {"meal_slot_name", "Lunch"},
                        {"start_time", "12:00 PM"},
                        {"end_time", "3:30 PM"}});
        kept.push_back({{"id", 3},
                        {"shop_id", shopId},
                        {"meal_slot_name", "Dinner"},
                        {"start_time", "6:00 PM"},
                        {"end_time", "10:30 PM"}});
    }
    const QString base = QStringLiteral("/api/UserMaster");
    route(
        base + QStringLiteral("/GetMealSlotSettings"), QHttpServerRequest::Method::Get,
        [this](const QHttpServerRequest &request) {
            // Another shop is no error here: it gets success with an empty list, while the
            // changing calls refuse it.
            const bool ours = isSeededShop(m_seed, queryValue(request, "shop_id"));
            return reply({{"success", true}, {"message", "Success"}, {"data", ours ? slotsOf(m_seed) : json::array()}});
        });
    route(base + QStringLiteral("/AddMealSlotSettings"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // The empty text avoids calling value() on a body that is not an object, which would
              // throw.
              const std::string shopId = body.is_object() ? text(body.value("shop_id", json())) : std::string();
              if (!isSeededShop(m_seed, shopId))
                  return refusal("unknown shop");
              if (const std::optional<std::string> problem = problemOf(body))
                  return refusal(*problem);
              json &kept = slotsOf(m_seed);
              // One above the highest id rather than the number of slots: with 1 and 3 left after
              // a deletion the next is 4, where counting would give 3 again. An id that is not a
              // number reads as 0 and does not matter. An empty list starts at 1.
              long long next = 1;
              for (const json &slot : kept)
                  next = std::max(next, QString::fromStdString(text(slot.value("id", json()))).toLongLong() + 1);
              kept.push_back({{"id", next},
                              {"shop_id", shopId},
                              {"meal_slot_name", text(body.value("meal_slot_name", json()))},
                              {"start_time", text(body.value("start_time", json()))},
                              {"end_time", text(body.value("end_time", json()))}});
              return accepted();
          });
    route(base + QStringLiteral("/UpdateMealSlotSettings"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              // The pointer stays good through the handler, as problemOf() reads only the body and
              // the list itself does not change size.
              json *slot = findSlot(m_seed, text(body.value("id", json())));
              if (!slot)
                  return refusal("no such meal slot");
              // Checked in full before the first assignment, so a refused change leaves the slot
              // untouched. The id and the shop of the slot are never rewritten.
              if (const std::optional<std::string> problem = problemOf(body))
                  return refusal(*problem);
              (*slot)["meal_slot_name"] = text(body.value("meal_slot_name", json()));
              (*slot)["start_time"] = text(body.value("start_time", json()));
              (*slot)["end_time"] = text(body.value("end_time", json()));
              return accepted();
          });
    route(base + QStringLiteral("/DeleteMealSlotSettings"), QHttpServerRequest::Method::Delete,
          [this](const QHttpServerRequest &request) {
              // The delete call carries shop and id in the query, not in a body as the other
              // changes do.
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return refusal("unknown shop");
              const std::string id = queryValue(request, "id");
              // Looked up only to refuse an unknown id; the pointer is not kept, because the erase
              // below would invalidate it.
              if (!findSlot(m_seed, id))
                  return refusal("no such meal slot");
              stubroutes::eraseById(slotsOf(m_seed), id);
              return accepted();
          });
}
