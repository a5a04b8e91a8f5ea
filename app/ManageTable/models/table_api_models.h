#pragma once

#include "core/utils/json_utils.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The records of the table-management replies and requests. Every key is
// required: a missing key, null or a value of another kind makes fromJson
// throw textform::MapFormError, which callers treat like a failed call.
namespace managetable {

using Json = jsonutil::Json;

namespace required {
const Json &at(const Json &map, const char *key);
int integer(const Json &map, const char *key);
QString text(const Json &map, const char *key);
bool flag(const Json &map, const char *key);
}   // namespace required

// One floor of the floor-list reply.
struct FloorModel {
    int floorId = 0;
    QString floorName;
    int shopId = 0;

    static FloorModel fromJson(const Json &json);
    Json toJson() const;
    friend bool operator==(const FloorModel &, const FloorModel &) = default;
};

// One service type of the service-type reply.
struct ServiceObject {
    int id = 0;
    QString serviceType;
    QString childName;
    QString icon;

    static ServiceObject fromJson(const Json &json);
    Json toJson() const;
    friend bool operator==(const ServiceObject &, const ServiceObject &) = default;
};

// One table the add-tables call created.
struct AddTable {
    int serviceId = 0;
    QString serviceType;
    QString childName;
    QString sectionName;
    QString icon;
    int childId = 0;
    QString childNumber;
    int floorId = 0;
    QString floor;
    QString shape;
    int positionX = 0;
    int positionY = 0;
    int width = 0;
    int height = 0;

    static AddTable fromJson(const Json &json);
    Json toJson() const;
    friend bool operator==(const AddTable &, const AddTable &) = default;
};

// One table's rectangle for the bulk position update; an absent real goes
// out as 0.0.
struct UpdateTablePositionRequest {
    int childId = 0;
    int floorId = 0;
    std::optional<double> positionX;
    std::optional<double> positionY;
    std::optional<double> width;
    std::optional<double> height;
    QString shopId;

    // Absent or null reals read as none.
    static UpdateTablePositionRequest fromJson(const Json &json);
    Json toJson() const;
    friend bool operator==(const UpdateTablePositionRequest &, const UpdateTablePositionRequest &) = default;
};

// The common reply shape: success, data (a list of T), message, responseCode.
template<typename T>
struct ApiResponse {
    bool success = false;
    QList<T> data;
    QString message;
    int responseCode = 0;

    static ApiResponse fromJson(const Json &json, const std::function<T(const Json &)> &convert);
    Json toJson() const;
};

// The list under "data"; throws when it is missing or not a list.
const Json &requiredList(const Json &map, const char *key);

template<typename T>
ApiResponse<T> ApiResponse<T>::fromJson(const Json &json, const std::function<T(const Json &)> &convert)
{
    ApiResponse<T> response;
    response.success = required::flag(json, "success");
    for (const Json &element : requiredList(json, "data"))
        response.data.append(convert(element));
    response.message = required::text(json, "message");
    response.responseCode = required::integer(json, "responseCode");
    return response;
}

template<typename T>
Json ApiResponse<T>::toJson() const
{
    Json data = Json::array();
    for (const T &element : this->data)
        data.push_back(element.toJson());
    return Json{
        {"success", success}, {"data", data}, {"message", jsonutil::toStd(message)}, {"responseCode", responseCode}};
}

}   // namespace managetable
