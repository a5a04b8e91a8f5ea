/*
 * Turns the JSON maps of the table service into typed models and back. The fromJson methods read
 * their fields through the helpers in `required`, and the first missing or null field throws
 * MapFormError, so no half-filled model reaches the caller. The toJson methods write under the
 * same keys that are read. Only the position request has fields that may be empty, and these go
 * through optionalReal and realOrZero instead.
 */
#include "ManageTable/models/table_api_models.h"

#include "core/utils/text_form.h"

namespace managetable {

namespace required {

// A null value counts as missing, so {"floor_id": null} fails just like an empty map. The result
// refers into `map`, which must outlive it.
const Json &at(const Json &map, const char *key)
{
    // Tested first, so that a list or a number gets a message of its own instead of one about a
    // missing key.
    if (!map.is_object())
        throw textform::MapFormError(std::string("a reply element holding \"") + key + "\" is not a map");
    const auto found = map.find(key);
    if (found == map.end() || found->is_null())
        throw textform::MapFormError(std::string("\"") + key + "\" is missing");
    return *found;
}

int integer(const Json &map, const char *key)
{
    return textform::strictInteger(at(map, key), key);
}

QString text(const Json &map, const char *key)
{
    return textform::strictText(at(map, key), key);
}

bool flag(const Json &map, const char *key)
{
    return textform::strictFlag(at(map, key), key);
}

}   // namespace required

namespace {

std::optional<double> optionalReal(const Json &map, const char *key)
{
    const Json &value = textform::at(map, key);
    // Unlike in required::at, a null is no error here and gives an empty optional; any other value
    // must still pass strictNumber.
    if (value.is_null())
        return std::nullopt;
    return textform::strictNumber(value, key);
}

Json realOrZero(const std::optional<double> &value)
{
    // An empty value and a real zero look the same once written: an empty width goes out as 0.0
    // and is read back as 0, no longer as empty.
    return Json(value.value_or(0.0));
}

}   // namespace

const Json &requiredList(const Json &map, const char *key)
{
    // An empty list passes; its elements are left to the caller.
    const Json &list = required::at(map, key);
    if (!list.is_array())
        throw textform::MapFormError(std::string("\"") + key + "\" is not a list");
    return list;
}

FloorModel FloorModel::fromJson(const Json &json)
{
    // Values are matched by position. Swapping floor_id and shop_id would still compile, as both
    // are integers.
    return FloorModel{required::integer(json, "floor_id"), required::text(json, "floor_name"),
                      required::integer(json, "shop_id")};
}

Json FloorModel::toJson() const
{
    return Json{{"floor_id", floorId}, {"floor_name", jsonutil::toStd(floorName)}, {"shop_id", shopId}};
}

ServiceObject ServiceObject::fromJson(const Json &json)
{
    // Three texts stand in a row here, so their order must follow the fields of the struct.
    return ServiceObject{required::integer(json, "id"), required::text(json, "service_type"),
                         required::text(json, "child_name"), required::text(json, "icon")};
}

Json ServiceObject::toJson() const
{
    return Json{{"id", id},
                {"service_type", jsonutil::toStd(serviceType)},
                {"child_name", jsonutil::toStd(childName)},
                {"icon", jsonutil::toStd(icon)}};
}

AddTable AddTable::fromJson(const Json &json)
{
    AddTable t;
    t.serviceId = required::integer(json, "service_id");
    t.serviceType = required::text(json, "service_type");
    t.childName = required::text(json, "child_name");
    t.sectionName = required::text(json, "section_name");
    t.icon = required::text(json, "icon");
    t.childId = required::integer(json, "child_id");
    t.childNumber = required::text(json, "child_number");
    t.floorId = required::integer(json, "floor_id");
    t.floor = required::text(json, "floor");
    t.shape = required::text(json, "shape");
    t.positionX = required::integer(json, "positionX");
    t.positionY = required::integer(json, "positionY");
    t.width = required::integer(json, "width");
    t.height = required::integer(json, "height");
    return t;
}

Json AddTable::toJson() const
{
    using jsonutil::toStd;
    return Json{{"service_id", serviceId},
                {"service_type", toStd(serviceType)},
                {"child_name", toStd(childName)},
                {"section_name", toStd(sectionName)},
                {"icon", toStd(icon)},
                {"child_id", childId},
                {"child_number", toStd(childNumber)},
                {"floor_id", floorId},
                {"floor", toStd(floor)},
                {"shape", toStd(shape)},
                {"positionX", positionX},
                {"positionY", positionY},
                {"width", width},
                {"height", height}};
}

UpdateTablePositionRequest UpdateTablePositionRequest::fromJson(const Json &json)
{
    UpdateTablePositionRequest r;
    r.childId = required::integer(json, "child_id");
    r.floorId = required::integer(json, "floor_id");
    // These four may be null, while AddTable requires them as integers. The shop_id below is text
    // here but an integer in FloorModel.
    r.positionX = optionalReal(json, "positionX");
    r.positionY = optionalReal(json, "positionY");
    r.width = optionalReal(json, "width");
    r.height = optionalReal(json, "height");
    r.shopId = required::text(json, "shop_id");
    return r;
}

Json UpdateTablePositionRequest::toJson() const
{
    return Json{{"child_id", childId},
                {"floor_id", floorId},
                {"positionX", realOrZero(positionX)},
                {"positionY", realOrZero(positionY)},
                {"width", realOrZero(width)},
                {"height", realOrZero(height)},
                {"shop_id", jsonutil::toStd(shopId)}};
}

}   // namespace managetable
