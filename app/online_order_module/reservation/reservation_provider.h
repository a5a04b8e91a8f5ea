#pragma once

#include "online_order_module/api/online_order_api_client.h"
#include "print_module/controller/print_line.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// One table booking as the back end lists it.
struct TableReservationModel {
    int trId = 0;
    QString firstName;
    QString lastName;
    QString email;
    QString mobileNumber;
    int noGuest = 0;
    QString description;
    QString reservationDate;   // day/month/year
    QString reservationTime;   // "07:30 PM"
    QString timeSlot;
    int accept = 0;   // 0 pending, 1 accepted, 2 declined

    // Each key read as "tR_Id" first, then "TR_Id".
    static TableReservationModel fromJson(const nlohmann::ordered_json &object);
};

// What the printed reservation list shows of a booking.
print::ReservationLine toPrintLine(const TableReservationModel &reservation);

enum class ReservationSection { newRequests, all, upcoming, past };

// The reservation calls, over the shared OnlineOrderApiClient.
class ReservationRepository {
public:
    explicit ReservationRepository(OnlineOrderApiClient *client);
    virtual ~ReservationRepository() = default;

    // `data` is a JSON text of the list; a text that is not a list fails.
    virtual QCoro::Task<OnlineResult<QList<TableReservationModel>>> fetchReservationsWithAllStatus();
    // `result` is the list.
    virtual QCoro::Task<OnlineResult<QList<TableReservationModel>>> fetchReservationRequests();

private:
    OnlineOrderApiClient *m_client = nullptr;
};

// State holder of the table reservations: what the push channel's booking
// alert and the desk load. Notifies on every change.
class ReservationProvider : public QObject {
    Q_OBJECT

public:
    using RefreshAction = std::function<QCoro::Task<>()>;

    explicit ReservationProvider(ReservationRepository *repository, RefreshAction refresh = {},
                                 QObject *parent = nullptr);

    // The pending booking requests replace the list (emptied on failure).
    QCoro::Task<> fetchNewTableReservation();
    // Every reservation; shown unless the New requests section is selected.
    QCoro::Task<> fetchReservationReportWithAllStatus();

    bool isLoading() const { return m_loading; }
    QList<TableReservationModel> reservations() const { return m_reservations; }
    ReservationSection selectedSection() const { return m_section; }
    void selectSection(ReservationSection section);

signals:
    void changed();

private:
    ReservationRepository *m_repository = nullptr;
    RefreshAction m_refresh;
    bool m_loading = false;
    QList<TableReservationModel> m_reservations;
    ReservationSection m_section = ReservationSection::newRequests;
};
