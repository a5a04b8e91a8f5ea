#include "online_order_module/reservation/reservation_provider.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "online_order_module/repository/online_order_repository.h"

#include <QDebug>

#include <cmath>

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

int integer(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return 0;
    if (value->is_number_integer())
        return int(value->get<qint64>());
    if (value->is_number_float())
        return std::isfinite(value->get<double>()) ? int(std::trunc(value->get<double>())) : 0;
    if (value->is_string()) {
        bool ok = false;
        const int read = QString::fromStdString(value->get<std::string>()).trimmed().toInt(&ok);
        return ok ? read : 0;
    }
    return 0;
}

QString text(const Json &object, const char *key)
{
    const Json *value = member(object, key);
    if (!value)
        return QString();
    return value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString::fromStdString(value->dump());
}

QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

} // namespace

TableReservationModel TableReservationModel::fromJson(const Json &object)
{
    TableReservationModel model;
    if (!object.is_object())
        return model;
    model.trId = integer(object, "TR_Id");
    model.firstName = text(object, "TR_First_Name");
    model.lastName = text(object, "TR_Last_Name");
    model.email = text(object, "TR_Email");
    model.mobileNumber = text(object, "TR_Mobile_Number");
    model.noGuest = integer(object, "TR_No_Guest");
    model.description = text(object, "TR_Description");
    model.reservationDate = text(object, "TR_Reservation_Date");
    model.reservationTime = text(object, "TR_Reservation_Time");
    model.timeSlot = text(object, "TR_Time_Slot");
    model.accept = integer(object, "TR_Accept");
    return model;
}

ReservationRepository::ReservationRepository(OnlineOrderApiClient *client) : m_client(client) {}

QCoro::Task<OnlineResult<QList<TableReservationModel>>> ReservationRepository::fetchReservationsWithAllStatus()
{
    ApiRequest built = OnlineOrderEndpoints::reservationListWithAllStatus(shopId());
    auto sending = m_client->get(std::move(built));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<QList<TableReservationModel>> result;
    result.failure = reply.failure;
    if (!reply.ok() || !reply.value.is_object())
        co_return result;
    const auto data = reply.value.find("data");
    if (data == reply.value.end() || !data->is_string())
        co_return result;
    const std::string textData = data->get<std::string>();
    if (textData.empty() || textData == "[]")
        co_return result;
    const Json list = Json::parse(textData, nullptr, false);
    if (!list.is_array()) {
        result.failure = ApiFailure{ApiFailure::Kind::Server, std::nullopt, std::nullopt};
        co_return result;
    }
    for (const Json &row : list)
        result.value.append(TableReservationModel::fromJson(row));
    co_return result;
}

QCoro::Task<OnlineResult<QList<TableReservationModel>>> ReservationRepository::fetchReservationRequests()
{
    ApiRequest built = OnlineOrderEndpoints::reservationRequestList(shopId());
    auto sending = m_client->get(std::move(built));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<QList<TableReservationModel>> result;
    result.failure = reply.failure;
    if (!reply.ok() || !reply.value.is_object())
        co_return result;
    const auto rows = reply.value.find("result");
    if (rows == reply.value.end() || !rows->is_array())
        co_return result;
    for (const Json &row : *rows)
        result.value.append(TableReservationModel::fromJson(row));
    co_return result;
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
