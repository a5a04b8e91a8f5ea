// The shop's notification devices on the stand-in: the list the device
// screen shows, a terminal's registration at login and its signed-in
// status, a device's flag (whether it receives pushed online orders), its
// deletion, and one terminal's own flag. Kept under
// "notification_devices", seeded with two terminals of which one receives
// the orders.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// The result refers into the seed itself, so what a route changes through it is there for the next
// request. Indexing an absent key makes a null entry, which is then replaced by an empty array.
json &devicesOf(json &seed)
{
    json &kept = seed["notification_devices"];
    if (!kept.is_array())
        kept = json::array();
    return kept;
}

// The change of case goes through QString, so letters beyond ASCII are lowered too.
std::string lower(const std::string &value)
{
    return QString::fromStdString(value).toLower().toStdString();
}

// Ids are compared without regard to case: "ab-1" finds a row kept as "AB-1". An empty id finds
// nothing. The pointer leads into the kept array, so it must not be used after a row is added or
// erased.
json *findDevice(json &seed, const std::string &deviceId)
{
    for (json &device : devicesOf(seed))
        if (!deviceId.empty() && lower(text(device.value("device_id", json()))) == lower(deviceId))
            return &device;
    return nullptr;
}

// No status is passed here, so the caller learns of the refusal from "success": false in the body.
QHttpServerResponse refused(const std::string &message)
{
    return reply({{"success", false}, {"message", message}});
}

}   // namespace

// The handlers read m_seed at each request, so a change made through one route shows in the others
// at once. Registration posts a JSON body; the other routes, the updates and the deletion
// included, are GETs with their values in the query.
void BackendStub::registerNotificationDeviceRoutes()
{
    const QString base = QStringLiteral("/api/UserMaster");
    route(base + QStringLiteral("/GetPosNotificationSetting"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return refused("unknown shop");
              return reply({{"success", true}, {"message", "Success"}, {"data", devicesOf(m_seed)}});
          });
    route(base + QStringLiteral("/GetPosNotificationSettingByDeviceId"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return refused("unknown shop");
              // An unknown device is no refusal here: the reply is a success with an empty list.
              json data = json::array();
              if (const json *device = findDevice(m_seed, queryValue(request, "device_id")))
                  data.push_back(*device);
              return reply({{"success", true}, {"message", "Success"}, {"data", data}});
          });
    route(base + QStringLiteral("/AddPosNotificationSetting"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // The object check must come first, because value() throws on JSON that is not an
              // object.
              if (!body.is_object() || !isSeededShop(m_seed, text(body.value("shop_id", json()))))
                  return refusal("unknown shop");
              const std::string deviceId = text(body.value("device_id", json()));
              const std::string flag = text(body.value("flag", json()));
              // Both values are checked before anything is written, so a refused registration
              // leaves the list as it was.
              if (deviceId.empty() || (flag != "0" && flag != "1"))
                  return refusal("device_id and a flag of 0 or 1 are required");
              json device = {{"device_id", deviceId}, {"user_id", text(body.value("user_id", json()))}};
              // Each of these keys is written even if the body lacks it, so registered rows share
              // one set of keys.
              for (const char *field :
                   {"user_name", "name", "model", "manufacturer", "system_version", "is_physical_device"})
                  device[field] = text(body.value(field, json()));
              device["flag"] = flag;
              // Registering also marks the device as signed in. The status is kept as a number,
              // while the flag beside it stays text.
              device["status"] = 1;
              // A terminal registered twice keeps one row, the latest.
              if (json *known = findDevice(m_seed, deviceId))
                  *known = device;
              else
                  devicesOf(m_seed).push_back(device);
              return reply({{"success", true}, {"message", "Device added"}});
          });
    route(base + QStringLiteral("/UpdatePosNotificationStatus"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return refused("unknown shop");
              // The device is judged before the status, so an unknown device with a bad status is
              // answered "No such device".
              json *device = findDevice(m_seed, queryValue(request, "device_id"));
              const std::string status = queryValue(request, "status");
              if (!device)
                  return refused("No such device");
              if (status != "0" && status != "1")
                  return refused("status must be 0 or 1");
              (*device)["status"] = status == "1" ? 1 : 0;
              return reply({{"success", true}, {"message", "Status updated"}});
          });
    route(base + QStringLiteral("/UpdatePosNotificationSetting"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return refused("unknown shop");
              json *device = findDevice(m_seed, queryValue(request, "device_id"));
              const std::string flag = queryValue(request, "flag");
              if (!device)
                  return refused("No such device");
              // The flag is stored as the text it came in, the same form that registration writes.
              if (flag != "0" && flag != "1")
                  return refused("flag must be 0 or 1");
              (*device)["flag"] = flag;
              return reply({{"success", true}, {"message", "Notification setting updated"}});
          });
    route(base + QStringLiteral("/DeletePosNotificationSettingWithDeviceId"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return refused("unknown shop");
              const std::string deviceId = queryValue(request, "device_id");
              const json *device = findDevice(m_seed, deviceId);
              // The user must match as well as the device. A wrong user gets the same answer as an
              // unknown device, and the row stays.
              if (!device || text(device->value("user_id", json())) != queryValue(request, "user_id"))
                  return refused("No such device");
              json &devices = devicesOf(m_seed);
              // Erasing needs an iterator and findDevice gives a pointer, so the row is found
              // again by its address.
              for (auto it = devices.begin(); it != devices.end(); ++it)
                  if (&*it == device) {
                      devices.erase(it);
                      // The loop must end here, since the erase has made its iterator invalid.
                      break;
                  }
              return reply({{"success", true}, {"message", "Device deleted"}});
          });
}
