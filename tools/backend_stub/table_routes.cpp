// The table editor's calls: service types, floors added, renamed and
// deleted, tables added, edited, placed, moved and deleted. Changes go into
// the seed's dining area for the rest of the run, so the next download of
// services and floors shows them.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>

#include <algorithm>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::jsonBody;
using stubroutes::queryValue;
using stubroutes::reply;

// The refusal envelope: `data` is an empty array here too, so a caller finds the same four keys
// and the same type of `data` as in a plain success from tableDone().
json failed(const char *message)
{
    return {{"success", false}, {"message", message}, {"responseCode", 0}, {"data", json::array()}};
}

json tableDone(json data = json::array())
{
    return {{"success", true}, {"message", "Success"}, {"responseCode", 1}, {"data", std::move(data)}};
}

// Reads an id or count that may come as a JSON integer or as text. Anything else, such as null, a
// fraction or an object, gives -1, which therefore stands for "no number" throughout these routes.
long long number(const json &value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_string()) {
        try {
            // std::stoll stops at the first character that is no digit, so "12a" reads as 12.
            // Empty text and a number too large for long long throw, and both end as -1 below.
            return std::stoll(value.get<std::string>());
        } catch (const std::exception &) {
        }
    }
    return -1;
}

// Every table entry with its floor entry, in seed order.
template<typename Visit>
void forEachTable(json &area, Visit visit)
{
    // Indexing with [] adds a null where a key is absent, and a loop over null runs zero times, so
    // an area without services is simply skipped. The visitor may change the entries it is given
    // but must not grow or shrink these three lists, as that would invalidate the running loops.
    for (json &service : area["services"])
        for (json &floor : service["floor_list"])
            for (json &table : floor["service_list"])
                visit(service, floor, table);
}

// Finds the floor's entry inside one service, or appends an empty one, so the result is never
// null. The pointer leads into `floor_list` and holds only until that list next grows or shrinks.
json *floorEntry(json &service, long long floorId)
{
    for (json &floor : service["floor_list"])
        if (number(floor["floor_id"]) == floorId)
            return &floor;
    service["floor_list"].push_back({{"floor_id", floorId}, {"service_list", json::array()}});
    return &service["floor_list"].back();
}

// Table numbers are unique over the whole dining area, not per floor or service, and are compared
// as exact text, so "1" and "01" differ. `exceptId` leaves out the table being edited: table 7 may
// be saved again under the number it already has.
bool numberTaken(json &area, const std::string &childNumber, long long exceptId = -1)
{
    bool taken = false;
    forEachTable(area, [&](json &, json &, json &table) {
        taken = taken || (table.value("child_number", "") == childNumber && number(table["child_id"]) != exceptId);
    });
    return taken;
}

// Removes the tables `drop` picks; floors and services left empty stay.
template<typename Drop>
int removeTables(json &area, Drop drop)
{
    int removed = 0;
    for (json &service : area["services"]) {
        for (json &floor : service["floor_list"]) {
            // Survivors are gathered in a new list, because erasing from `service_list` inside its
            // own loop would invalidate the loop. Their order is kept. References to tables taken
            // before this call must not be used after it.
            json kept = json::array();
            for (json &table : floor["service_list"]) {
                if (drop(floor, table))
                    ++removed;
                else
                    kept.push_back(table);
            }
            floor["service_list"] = kept;
        }
    }
    return removed;
}

// The table ids a bulk request names, or an empty list when `child_id` is absent or no array.
// Repeated ids stay in the list; the callers only ask whether an id occurs, so a repeat has no
// further effect.
std::vector<long long> idsOf(const json &body)
{
    std::vector<long long> ids;
    // The body is const here, and [] on a const object requires the key to exist, hence contains()
    // first.
    if (body.contains("child_id") && body["child_id"].is_array())
        for (const json &id : body["child_id"])
            ids.push_back(number(id));
    return ids;
}

}   // namespace

// The handlers reach the seed through `this` when a request arrives, long after this function
// returned, so the stub must outlive its routes. Each request sees what earlier requests changed.
void BackendStub::registerTableRoutes()
{
    const auto seededShop = [this](const std::string &shopId) {
        return shopId == m_seed.value("shop", json::object()).value("shop_id", "");
    };
    // The explicit reference return matters: without it the lambda would return a copy and the
    // edits of the handlers would be lost. An area made here has no `service_types`, which is why
    // the handlers read that key with a fallback.
    const auto area = [this]() -> json & {
        if (!m_seed.contains("dining_area"))
            m_seed["dining_area"] = {{"floors", json::array()}, {"services", json::array()}};
        return m_seed["dining_area"];
    };

    route(QStringLiteral("/api/TableMaster/getAllServices"), QHttpServerRequest::Method::Get,
          [area] { return reply(tableDone(area().value("service_types", json::array()))); });
    route(QStringLiteral("/api/TableMaster/AddFloorForService"), QHttpServerRequest::Method::Get,
          [area, seededShop](const QHttpServerRequest &request) {
              const std::string name = queryValue(request, "name");
              if (!seededShop(queryValue(request, "shop_id")) || name.empty())
                  return reply(failed("Floor not added"));
              // The new id is one above the highest in use, and 1 when there are no floors: ids 1,
              // 2 and 5 give 6. Gaps are not refilled, but the id of a deleted highest floor can
              // come back.
              long long next = 1;
              for (const json &floor : area()["floors"])
                  next = std::max(next, number(floor["floor_id"]) + 1);
              const json floor{
                  {"floor_id", next}, {"floor_name", name}, {"shop_id", number(json(queryValue(request, "shop_id")))}};
              area()["floors"].push_back(floor);
              return reply(tableDone(json::array({floor})));
          });
    route(QStringLiteral("/api/TableMaster/updateFloorForService"), QHttpServerRequest::Method::Get,
          [area](const QHttpServerRequest &request) {
              // The query value is text, and number() takes JSON, so it is wrapped first. Tables
              // refer to their floor by id, so a new name needs no change in the services.
              const long long floorId = number(json(queryValue(request, "floor_id")));
              for (json &floor : area()["floors"]) {
                  if (number(floor["floor_id"]) == floorId) {
                      floor["floor_name"] = queryValue(request, "name");
                      return reply(tableDone());
                  }
              }
              return reply(failed("Floor not found"));
          });
    route(QStringLiteral("/api/TableMaster/DeleteFloor"), QHttpServerRequest::Method::Get,
          [area, seededShop](const QHttpServerRequest &request) {
              const long long floorId = number(json(queryValue(request, "floor_id")));
              json &floors = area()["floors"];
              const auto found = std::find_if(floors.begin(), floors.end(),
                                              [&](const json &floor) { return number(floor["floor_id"]) == floorId; });
              // The iterator is compared with end() before it is used, and an unknown shop gets
              // the same answer as an unknown floor.
              if (!seededShop(queryValue(request, "shop_id")) || found == floors.end())
                  return reply(failed("Floor not found"));
              // `floorId` was copied from the request, so it still serves for the table removal
              // after the floor itself is gone. Removing the tables also keeps a later floor that
              // gets the same id from inheriting them.
              floors.erase(found);
              // The floor's tables go with it.
              removeTables(area(),
                           [&](const json &floor, const json &) { return number(floor["floor_id"]) == floorId; });
              return reply(tableDone());
          });
    route(QStringLiteral("/api/TableMaster/addTablesInBulkForService"), QHttpServerRequest::Method::Post,
          [area, seededShop](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              // value() throws on anything but an object, so the type check has to come first. The
              // checks down to the service type run before the first table is added, so a refusal
              // adds no table.
              if (!body.is_object() || !seededShop(stubroutes::text(body.value("shop_id", json()))))
                  return reply(failed("Tables not added"));
              const long long serviceId = number(body.value("service_id", json()));
              const long long floorId = number(body.value("floor_id", json()));
              const json numbers = body.value("child_number", json::array());
              if (!numbers.is_array() || numbers.empty() || numbers.size() > 500)
                  return reply(failed("Tables not added"));
              // The numbers must be strings, and one that is already in use refuses the whole
              // batch instead of just that table.
              for (const json &childNumber : numbers)
                  if (!childNumber.is_string() || numberTaken(area(), childNumber.get<std::string>()))
                      return reply(failed("Table number already exists"));
              // This is a copy of the service types, and `type` points into it, so the copy must
              // live as long as `type` is used below.
              const json types = area().value("service_types", json::array());
              const auto type =
                  std::find_if(types.begin(), types.end(), [&](const json &t) { return number(t["id"]) == serviceId; });
              if (type == types.end())
                  return reply(failed("Unknown service"));
              json &services = area()["services"];
              auto service = std::find_if(services.begin(), services.end(),
                                          [&](const json &s) { return number(s["service_id"]) == serviceId; });
              // A service gets its entry in the dining area with its first table; the name and
              // icon are copied from the service type at that moment.
              if (service == services.end()) {
                  services.push_back({{"service_id", serviceId},
                                      {"service_type", (*type)["service_type"]},
                                      {"child_name", (*type)["child_name"]},
                                      {"service_icon", (*type)["icon"]},
                                      {"floor_list", json::array()}});
                  // Appending may move the list's storage, which leaves the earlier iterator
                  // unusable, so it is taken again from the end.
                  service = services.end() - 1;
              }
              // Table ids are unique across services and floors, as the update, move and delete
              // calls find a table by its id alone. With 14 as the highest id, a batch of two gets
              // 15 and 16.
              long long nextId = 1;
              forEachTable(area(), [&](json &, json &, json &table) {
                  nextId = std::max(nextId, number(table["child_id"]) + 1);
              });
              // Stays empty when the floor list has no such id; the name is used only in the
              // reply, not in the stored table.
              std::string floorName;
              for (const json &floor : area()["floors"])
                  if (number(floor["floor_id"]) == floorId)
                      floorName = floor.value("floor_name", "");
              json *floor = floorEntry(*service, floorId);
              const std::string section = stubroutes::text(body.value("section_name", json()));
              const std::string shape = stubroutes::text(body.value("shape", json()));
              json created = json::array();
              // Each table is written in two shapes: nested under its service and floor in the
              // seed, and as a flat record for the reply that repeats the service, icon and floor.
              // Position and size start at 0 until one of the update calls sets them.
              for (const json &childNumber : numbers) {
                  (*floor)["service_list"].push_back({{"section_name", section},
                                                      {"child_id", nextId},
                                                      {"child_number", childNumber},
                                                      {"no_of_person", number(body.value("no_of_person", json(0)))},
                                                      {"shape", shape},
                                                      {"positionX", 0},
                                                      {"positionY", 0},
                                                      {"width", 0},
                                                      {"height", 0}});
                  created.push_back({{"service_id", serviceId},
                                     {"service_type", (*service)["service_type"]},
                                     {"child_name", (*service)["child_name"]},
                                     {"section_name", section},
                                     {"icon", (*service)["service_icon"]},
                                     {"child_id", nextId},
                                     {"child_number", childNumber},
                                     {"floor_id", floorId},
                                     {"floor", floorName},
                                     {"shape", shape},
                                     {"positionX", 0},
                                     {"positionY", 0},
                                     {"width", 0},
                                     {"height", 0}});
                  ++nextId;
              }
              return reply(tableDone(created));
          });
    route(QStringLiteral("/api/TableMaster/updateChildService"), QHttpServerRequest::Method::Post,
          [area](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return reply(failed("Table not updated"));
              const long long childId = number(body.value("child_id", json()));
              const std::string childNumber = stubroutes::text(body.value("child_number", json()));
              // Passing the table's own id lets an edit that keeps the number go through. An empty
              // number is refused with the same message.
              if (childNumber.empty() || numberTaken(area(), childNumber, childId))
                  return reply(failed("Table number already exists"));
              json updated;
              forEachTable(area(), [&](json &, json &, json &table) {
                  if (number(table["child_id"]) != childId)
                      return;
                  table["child_number"] = childNumber;
                  // A field the request leaves out is not kept but reset: 0 persons, a "square"
                  // shape, and 0.0 for position and size. A caller must therefore send the full
                  // set of values.
                  table["no_of_person"] = number(body.value("no_of_person", json(0)));
                  table["shape"] = body.value("shape", json("square"));
                  for (const char *key : {"positionX", "positionY", "width", "height"})
                      table[key] = body.value(key, json(0.0));
                  updated = table;
              });
              // `updated` is still null when no table had the id, which tells a miss from a
              // success without a second search.
              return updated.is_null() ? reply(failed("Table not found")) : reply(tableDone(json::array({updated})));
          });
    route(QStringLiteral("/api/TableMaster/updateChildServiceInBulk"), QHttpServerRequest::Method::Post,
          [area](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object() || !body.contains("child_list") || !body["child_list"].is_array())
                  return reply(failed("Tables not updated"));
              for (const json &change : body["child_list"]) {
                  if (!change.is_object())
                      return reply(failed("Tables not updated"));
                  // Only position and size are touched here; number, persons and shape stay. An id
                  // that matches no table changes nothing and does not turn the reply into a
                  // refusal.
                  forEachTable(area(), [&](json &, json &, json &table) {
                      if (number(table["child_id"]) == number(change.value("child_id", json())))
                          for (const char *key : {"positionX", "positionY", "width", "height"})
                              table[key] = change.value(key, json(0.0));
                  });
              }
              return reply(tableDone());
          });
    route(QStringLiteral("/api/TableMaster/UpdateFloorOfChildInBulk"), QHttpServerRequest::Method::Post,
          [area](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return reply(failed("Tables not moved"));
              const std::vector<long long> ids = idsOf(body);
              const long long floorId = number(body.value("floor_id", json()));
              // The tables are copied out before removeTables() replaces the lists they are in.
              // The service id goes along because a move changes the floor, never the service.
              std::vector<std::pair<long long, json>> moving;   // service id, table
              for (json &service : area()["services"])
                  for (json &floor : service["floor_list"])
                      for (json &table : floor["service_list"])
                          if (std::count(ids.begin(), ids.end(), number(table["child_id"])))
                              moving.emplace_back(number(service["service_id"]), table);
              removeTables(area(), [&](const json &, const json &table) {
                  return std::count(ids.begin(), ids.end(), number(table["child_id"])) > 0;
              });
              // For example, table 7 of service 2 moved from floor 1 to floor 3 ends up last in
              // floor 3 of service 2, whose entry floorEntry() makes when there is none. A table
              // already on the target floor also goes to the end.
              for (const auto &[serviceId, table] : moving)
                  for (json &service : area()["services"])
                      if (number(service["service_id"]) == serviceId)
                          (*floorEntry(service, floorId))["service_list"].push_back(table);
              return reply(tableDone());
          });
    route(QStringLiteral("/api/TableMaster/DeleteChildServiceInBulk"), QHttpServerRequest::Method::Post,
          [area](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return reply(failed("Tables not deleted"));
              const std::vector<long long> ids = idsOf(body);
              const int removed = removeTables(area(), [&](const json &, const json &table) {
                  return std::count(ids.begin(), ids.end(), number(table["child_id"])) > 0;
              });
              // One removed table is enough for success, even when other ids of the request were
              // not found.
              return removed > 0 ? reply(tableDone()) : reply(failed("Tables not found"));
          });
}
