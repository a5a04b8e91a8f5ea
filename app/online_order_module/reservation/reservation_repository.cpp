/*
 * Fetches the two reservation lists and sends status changes, giving each outcome as an
 * OnlineResult. Both lists go through fetchReservations(), which takes the request together with a
 * function that knows where that reply keeps its rows. A reply that lists nothing gives an empty
 * list without a failure, while rows of the wrong shape fail the whole load. A status change is
 * also judged by the body of its reply, as a request that went through may still carry a refusal.
 */
#include "online_order_module/reservation/reservation_repository.h"

#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "online_order_module/repository/online_order_repository.h"

#include <optional>

using onlineorder::TableReservationModel;
using Json = nlohmann::ordered_json;

// Both numbers travel in the query: id 42 with status 1 is sent as tr_id=42 and status_id=1.
ApiRequest OnlineOrderEndpoints::changeTableReservationStatus(int id, int statusId)
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/ChangeTableReservationRequest_RMS"));
    request.query.addQueryItem(QStringLiteral("tr_id"), QString::number(id));
    request.query.addQueryItem(QStringLiteral("status_id"), QString::number(statusId));
    return request;
}

namespace {

QString reservationShopId()
{
    return AppPref::getShopId().value_or(QString());
}

// Where a list reply keeps its rows: nothing when it lists none (or is of
// another shape), else the value found, which must be a list.
using RowsOf = std::optional<Json> (*)(const Json &reply);

// The rows are a JSON text inside the JSON reply, so they are parsed a second time. A text of
// another shape, such as "{}", is returned as parsed and fails the list check in
// fetchReservations().
std::optional<Json> rowsInDataText(const Json &reply)
{
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_string())
        return std::nullopt;
    const std::string &rows = data->get_ref<const std::string &>();
    if (rows.empty() || rows == "[]")
        return std::nullopt;
    return jsonutil::parseOrDiscarded(rows);
}

// Here the rows are a plain array; a "result" of another type counts as no rows, not as a failure.
std::optional<Json> rowsInResult(const Json &reply)
{
    const auto rows = reply.find("result");
    if (rows == reply.end() || !rows->is_array())
        return std::nullopt;
    return *rows;
}

ApiFailure unreadableList()
{
    return ApiFailure{ApiFailure::Kind::Server, std::nullopt, std::nullopt};
}

QCoro::Task<OnlineResult<QList<TableReservationModel>>> fetchReservations(OnlineOrderApiClient *client,
                                                                          ApiRequest request, RowsOf rowsOf)
{
    auto sending = client->get(std::move(request));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<QList<TableReservationModel>> result;
    result.failure = reply.failure;
    // The failure is already copied, so this exit serves two cases: a failed reply keeps its
    // failure, and a good reply that is no object gives an empty list.
    if (!reply.ok() || !reply.value.is_object())
        co_return result;
    const std::optional<Json> rows = rowsOf(reply.value);
    if (!rows)
        co_return result;
    if (!rows->is_array()) {
        result.failure = unreadableList();
        co_return result;
    }
    // A row that is no object is no reservation: answering it would send id 0.
    for (const Json &row : *rows) {
        if (!row.is_object()) {
            result.failure = unreadableList();
            // Drops the rows read so far: if the third of five is bad, the first two are not
            // handed out beside the failure.
            result.value.clear();
            co_return result;
        }
        result.value.append(TableReservationModel::fromJson(row));
    }
    co_return result;
}

// Whether a reply says no in its body: a "success" or response code that
// is there and is not a yes.
bool refuses(const Json &reply)
{
    if (!reply.is_object())
        return false;
    bool judged = false;
    for (const char *key : {"success", "responseCode", "response_code", "ResponseCode"})
        judged = judged || reply.contains(key);
    // A body with none of these keys, such as one holding only a message, is not taken as a
    // refusal.
    return judged && !ApiClient::meetsSuccessRule(reply);
}

}   // namespace

ReservationRepository::ReservationRepository(OnlineOrderApiClient *client) : m_client(client) {}

QCoro::Task<OnlineResult<QList<TableReservationModel>>> ReservationRepository::fetchReservationsWithAllStatus()
{
    // The row function must fit the request: one that looks under the wrong key finds nothing and
    // gives an empty list, not a failure.
    return fetchReservations(m_client, OnlineOrderEndpoints::reservationListWithAllStatus(reservationShopId()),
                             &rowsInDataText);
}

QCoro::Task<OnlineResult<QList<TableReservationModel>>> ReservationRepository::fetchReservationRequests()
{
    return fetchReservations(m_client, OnlineOrderEndpoints::reservationRequestList(reservationShopId()),
                             &rowsInResult);
}

QCoro::Task<OnlineResult<bool>> ReservationRepository::changeReservationStatus(int id, int status)
{
    auto sending = m_client->get(OnlineOrderEndpoints::changeTableReservationStatus(id, status));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<bool> result;
    result.failure = reply.failure;
    // The body is judged only when the request itself went through, so an earlier failure is not
    // replaced.
    if (reply.ok() && refuses(reply.value)) {
        result.failure =
            ApiFailure{ApiFailure::Kind::Server, OnlineOrderApiClient::extractMessage(jsonutil::dumpBytes(reply.value)),
                       std::nullopt};
    }
    result.value = !result.failure;
    co_return result;
}
