#include "online_order_module/reservation/reservation_provider.h"

#include "core/utils/json_utils.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/repository/online_order_repository.h"

#include <QDebug>

#include <cctype>
#include <optional>

using Json = nlohmann::ordered_json;

namespace {

const Json *member(const Json &object, const char *upperKey)
{
    std::string lower(upperKey);
    lower[0] = char(std::tolower(static_cast<unsigned char>(lower[0])));
    for (const std::string &key : {lower, std::string(upperKey)}) {
        const auto found = object.find(key);
        if (found != object.end() && !found->is_null())
            return &*found;
    }
    return nullptr;
}

int memberInteger(const Json &object, const char *key)
{
    return onlineorder::rowInteger(member(object, key));
}

QString memberText(const Json &object, const char *key)
{
    return onlineorder::rowText(member(object, key));
}

QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

}   // namespace

TableReservationModel TableReservationModel::fromJson(const Json &object)
{
    TableReservationModel model;
    if (!object.is_object())
        return model;
    model.trId = memberInteger(object, "TR_Id");
    model.firstName = memberText(object, "TR_First_Name");
    model.lastName = memberText(object, "TR_Last_Name");
    model.email = memberText(object, "TR_Email");
    model.mobileNumber = memberText(object, "TR_Mobile_Number");
    model.noGuest = memberInteger(object, "TR_No_Guest");
    model.description = memberText(object, "TR_Description");
    model.reservationDate = memberText(object, "TR_Reservation_Date");
    model.reservationTime = memberText(object, "TR_Reservation_Time");
    model.timeSlot = memberText(object, "TR_Time_Slot");
    model.accept = memberInteger(object, "TR_Accept");
    return model;
}

print::ReservationLine toPrintLine(const TableReservationModel &reservation)
{
    return {reservation.firstName,   reservation.lastName,        reservation.mobileNumber,    reservation.noGuest,
            reservation.description, reservation.reservationDate, reservation.reservationTime, reservation.timeSlot};
}

ReservationRepository::ReservationRepository(OnlineOrderApiClient *client) : m_client(client) {}

namespace {

// The rows a list reply holds: none listed, a list, or (not a list) a malformed one.
using RowsOf = std::optional<Json> (*)(const Json &reply);

std::optional<Json> rowsInDataText(const Json &reply)
{
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_string())
        return std::nullopt;
    const std::string textData = data->get<std::string>();
    if (textData.empty() || textData == "[]")
        return std::nullopt;
    return jsonutil::parseOrDiscarded(textData);
}

std::optional<Json> rowsInResult(const Json &reply)
{
    const auto rows = reply.find("result");
    if (rows == reply.end() || !rows->is_array())
        return std::nullopt;
    return *rows;
}

QCoro::Task<OnlineResult<QList<TableReservationModel>>> fetchReservations(OnlineOrderApiClient *client,
                                                                          ApiRequest request, RowsOf rowsOf)
{
    auto sending = client->get(std::move(request));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<QList<TableReservationModel>> result;
    result.failure = reply.failure;
    if (!reply.ok() || !reply.value.is_object())
        co_return result;
    const std::optional<Json> rows = rowsOf(reply.value);
    if (!rows)
        co_return result;
    if (!rows->is_array()) {
        result.failure = ApiFailure{ApiFailure::Kind::Server, std::nullopt, std::nullopt};
        co_return result;
    }
    for (const Json &row : *rows)
        result.value.append(TableReservationModel::fromJson(row));
    co_return result;
}

}   // namespace

QCoro::Task<OnlineResult<QList<TableReservationModel>>> ReservationRepository::fetchReservationsWithAllStatus()
{
    return fetchReservations(m_client, OnlineOrderEndpoints::reservationListWithAllStatus(shopId()), &rowsInDataText);
}

QCoro::Task<OnlineResult<QList<TableReservationModel>>> ReservationRepository::fetchReservationRequests()
{
    return fetchReservations(m_client, OnlineOrderEndpoints::reservationRequestList(shopId()), &rowsInResult);
}

ReservationProvider::ReservationProvider(ReservationRepository *repository, RefreshAction refresh, QObject *parent)
    : QObject(parent), m_repository(repository), m_refresh(std::move(refresh))
{
}

void ReservationProvider::selectSection(ReservationSection section)
{
    m_section = section;
    emit changed();
}

QCoro::Task<> ReservationProvider::fetchNewTableReservation()
{
    m_loading = true;
    emit changed();
    auto loading = m_repository->fetchReservationRequests();
    const OnlineResult<QList<TableReservationModel>> result = co_await std::move(loading);
    if (result.ok()) {
        m_reservations = result.value;
    } else {
        qDebug().noquote() << "Error fetching new table reservation: " + result.failure->toString() + QLatin1Char('\n');
        m_reservations.clear();
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_load_reservations"));
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<> ReservationProvider::fetchReservationReportWithAllStatus()
{
    m_loading = true;
    emit changed();
    auto loading = m_repository->fetchReservationsWithAllStatus();
    const OnlineResult<QList<TableReservationModel>> result = co_await std::move(loading);
    if (result.ok()) {
        if (m_section != ReservationSection::newRequests)
            m_reservations = result.value;
    } else {
        qDebug().noquote() << "Error fetching reservation report: " + result.failure->toString() + QLatin1Char('\n');
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_load_reservations"));
    }
    m_loading = false;
    emit changed();
}
