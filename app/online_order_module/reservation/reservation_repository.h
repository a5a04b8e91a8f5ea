#pragma once

#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/reservation/table_reservation_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace OnlineOrderEndpoints {
// Accepts (1) or declines (2) the booking request `id`.
ApiRequest changeTableReservationStatus(int id, int statusId);
}   // namespace OnlineOrderEndpoints

// The reservation calls, over the shared OnlineOrderApiClient; the shop id
// is the stored one.
class ReservationRepository {
public:
    explicit ReservationRepository(OnlineOrderApiClient *client);
    virtual ~ReservationRepository() = default;

    // Every reservation: `data` is a JSON text of the list. A reply of
    // another shape is an empty list; a `data` text that is not a list of
    // objects fails.
    virtual QCoro::Task<OnlineResult<QList<onlineorder::TableReservationModel>>> fetchReservationsWithAllStatus();
    // The pending booking requests: `result` is the list.
    virtual QCoro::Task<OnlineResult<QList<onlineorder::TableReservationModel>>> fetchReservationRequests();
    // True once the server took the change. A reply that says no ("success"
    // false or a response code other than 1) fails with the server's
    // message, whatever its HTTP status.
    virtual QCoro::Task<OnlineResult<bool>> changeReservationStatus(int id, int status);

private:
    OnlineOrderApiClient *m_client = nullptr;
};
