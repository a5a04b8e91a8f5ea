/*
 * Turns table-management calls into requests to the main API and their replies into JSON objects.
 * The public methods only name a path and fill a query or a body; getWith() or postWith() builds
 * the request from them, and both await sendForObject(), which alone decides what counts as a
 * usable reply. The client is held by reference and used across suspensions, so it has to outlive
 * the repository and its running calls.
 */
#include "ManageTable/data/repositories/api_repository.h"

#include "ManageTable/utils/common_functions.h"
#include "core/network/api_client.h"
#include "shared/operation/run_operation.h"

namespace managetable {

namespace {

// Ends in a slash: the paths passed to getWith() and postWith() are appended as they are and must
// not begin with one.
const QString kPrefix = QStringLiteral("/api/TableMaster/");

// Starts from an explicit array so that an empty list is sent as [] and not as null.
Json integers(const QList<int> &ids)
{
    Json list = Json::array();
    for (int id : ids)
        list.push_back(id);
    return list;
}

// The reply as a map; an empty body is none. Read here rather than by the
// client so that a 200 without a body is not a bad reply.
QCoro::Task<Json> sendForObject(ApiClient &client, ApiRequest request)
{
    // Copied before the request is moved into send(), because the failure message below still
    // needs it.
    const QString path = request.path;
    request.successRule = SuccessRule::AnyBody;
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // A refusal goes back as the reply it is: the callers read its flag and message.
    if (const ApiError *refused = result.refusal())
        co_return refused->body;
    const ::ApiResponse &response = requireOk(result);
    // A body of nothing but white space counts as empty too: a reply of one line break gives a
    // null Json, not a parse failure.
    if (response.raw.trimmed().isEmpty())
        co_return Json();
    std::optional<Json> parsed = jsonutil::parse(response.raw);
    // Valid JSON of another kind is refused like broken text: the bodies [1,2] and null both end
    // in the exception.
    if (!parsed || !parsed->is_object())
        throw OperationFailure(QStringLiteral("the reply of %1 is not a JSON object").arg(path));
    // The dereferenced optional is not moved from by itself, so the explicit move spares a copy of
    // the whole reply.
    co_return std::move(*parsed);
}

}   // namespace

ApiRepository::ApiRepository(ApiClient &client) : m_client(client) {}

// The parameters are taken by value because the coroutine keeps running after the caller's
// arguments are gone.
QCoro::Task<Json> ApiRepository::getWith(QString path, QList<std::pair<QString, QString>> query)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, kPrefix + path);
    for (const auto &[name, value] : query)
        request.query.addQueryItem(name, queryLiteral(value));
    auto sending = sendForObject(m_client, std::move(request));
    Json reply = co_await std::move(sending);
    co_return reply;
}

QCoro::Task<Json> ApiRepository::postWith(QString path, Json body)
{
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, kPrefix + path, std::move(body));
    auto sending = sendForObject(m_client, std::move(request));
    Json reply = co_await std::move(sending);
    co_return reply;
}

// Like the other public calls this is no coroutine itself: it hands on the task of getWith(),
// which already owns its arguments.
QCoro::Task<Json> ApiRepository::getAllMainServices()
{
    return getWith(QStringLiteral("getAllServices"), {});
}

QCoro::Task<Json> ApiRepository::getAllServiceWithChildList(QString shopId)
{
    // This path takes the parameter as shopId, while the other queries here spell it shop_id; the
    // two are not interchangeable.
    return getWith(QStringLiteral("GetAllSeviceChildList"), {{QStringLiteral("shopId"), shopId}});
}

QCoro::Task<Json> ApiRepository::getFloorsForService(QString shopId)
{
    return getWith(QStringLiteral("GetFloorForService"), {{QStringLiteral("shop_id"), shopId}});
}

// Adding, renaming and deleting a floor all go out as GET requests with their values in the query,
// not as a body.
QCoro::Task<Json> ApiRepository::addFloorForService(QString name, QString shopId)
{
    return getWith(QStringLiteral("AddFloorForService"),
                   {{QStringLiteral("name"), name}, {QStringLiteral("shop_id"), shopId}});
}

QCoro::Task<Json> ApiRepository::updateFloorForService(int floorId, QString name)
{
    return getWith(QStringLiteral("updateFloorForService"),
                   {{QStringLiteral("floor_id"), QString::number(floorId)}, {QStringLiteral("name"), name}});
}

QCoro::Task<Json> ApiRepository::deleteFloor(QString floorId)
{
    return getWith(QStringLiteral("DeleteFloor"),
                   {{QStringLiteral("floor_id"), floorId}, {QStringLiteral("shop_id"), CommonFunctions::shopIdText()}});
}

// One request creates a table for each entry of `numbers`, and all of them share the floor, seat
// count, shape and section.
QCoro::Task<Json> ApiRepository::addBulkChildForService(QStringList numbers, int floorId, int persons,
                                                        QString sectionName, int serviceId, QString shape,
                                                        QString shopId)
{
    // The numbers stay strings, so the entries 7 and 8 are sent as ["7","8"];
    // updateSingleChildService() sends a single string under the same key.
    Json childNumbers = Json::array();
    for (const QString &number : numbers)
        childNumbers.push_back(jsonutil::toStd(number));
    // Each inner pair begins with a string key, which is what makes the outer braces a JSON
    // object. Position and size go out as zero for the whole batch.
    Json body{{"service_id", serviceId},
              {"floor_id", floorId},
              {"child_number", childNumbers},
              {"no_of_person", persons},
              {"shape", jsonutil::toStd(shape)},
              {"section_name", jsonutil::toStd(sectionName)},
              {"positionX", 0.0},
              {"positionY", 0.0},
              {"width", 0.0},
              {"height", 0.0},
              {"shop_id", jsonutil::toStd(shopId)}};
    return postWith(QStringLiteral("addTablesInBulkForService"), std::move(body));
}

// The four doubles come in the order height, positionX, positionY, width, which differs from the
// order in the body; swapped arguments would compile without a word.
QCoro::Task<Json> ApiRepository::updateSingleChildService(int childId, QString childNumber, int floorId, int persons,
                                                          int serviceId, QString shape, double height, double positionX,
                                                          double positionY, double width, QString shopId)
{
    Json body{{"child_id", childId},
              {"service_id", serviceId},
              {"floor_id", floorId},
              {"child_number", jsonutil::toStd(childNumber)},
              {"no_of_person", persons},
              {"shape", jsonutil::toStd(shape)},
              {"positionX", positionX},
              {"positionY", positionY},
              {"width", width},
              {"height", height},
              {"shop_id", jsonutil::toStd(shopId)}};
    return postWith(QStringLiteral("updateChildService"), std::move(body));
}

QCoro::Task<Json> ApiRepository::updateTablePositions(QList<UpdateTablePositionRequest> requests)
{
    // With no requests the body still carries child_list as an empty array.
    Json list = Json::array();
    for (const UpdateTablePositionRequest &request : requests)
        list.push_back(request.toJson());
    return postWith(QStringLiteral("updateChildServiceInBulk"), Json{{"child_list", list}});
}

QCoro::Task<Json> ApiRepository::updateFloorBulk(QList<int> childIds, int floorId, QString shopId)
{
    // Moving tables 3 and 5 to floor 2 sends child_id as [3,5] and floor_id as 2.
    Json body{{"shop_id", jsonutil::toStd(shopId)}, {"child_id", integers(childIds)}, {"floor_id", floorId}};
    return postWith(QStringLiteral("UpdateFloorOfChildInBulk"), std::move(body));
}

QCoro::Task<Json> ApiRepository::deleteBulkChildService(QList<int> childIds, QString shopId)
{
    Json body{{"shop_id", jsonutil::toStd(shopId)}, {"child_id", integers(childIds)}};
    return postWith(QStringLiteral("DeleteChildServiceInBulk"), std::move(body));
}

}   // namespace managetable
