#pragma once

#include "online_order_module/reservation/reservation_repository.h"
#include "online_order_module/reservation/table_reservation_model.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// State holder of the table reservations: the list of the last load (the
// pending requests or every reservation), the reservation screen's section
// and filters, and the accept or decline of a request. Notifies on every
// change.
class ReservationProvider : public QObject {
    Q_OBJECT

public:
    using RefreshAction = std::function<QCoro::Task<>()>;
    using Clock = std::function<QDateTime()>;

    // `refresh` reloads the desk's counts after a status change.
    explicit ReservationProvider(ReservationRepository *repository, RefreshAction refresh = {},
                                 QObject *parent = nullptr);

    // The pending booking requests replace the list (emptied on failure).
    QCoro::Task<> fetchNewTableReservation();
    // Every reservation replaces the list, unless the New requests section
    // is selected when the reply comes (the list stays; so on failure).
    QCoro::Task<> fetchReservationReportWithAllStatus();
    // Of both loads, only the reply to the latest one is applied and ends the
    // loading state: an older reply that comes late is dropped.

    // Accepts (1) or declines (2) a request; once the server took it, the
    // desk's counts and then the requests are reloaded. A refusal leaves
    // the list as it is and shows the server's message.
    QCoro::Task<> changeReservationStatus(int id, int status);
    bool isChangingReservationStatus(int id) const { return m_changing.value(id) > 0; }

    void selectSection(onlineorder::ReservationSection section);
    void setSearchText(const QString &text);
    // "All", "Pending", "Accepted" or "Declined".
    void setStatusFilter(const QString &value);
    void setSelectedDate(std::optional<QDate> date);
    void clearFilters();

    // The loaded list through the section (upcoming or past against now),
    // search, status and day filters, in the loaded order.
    QList<onlineorder::TableReservationModel> filteredReservations() const;
    // The accepted ones of filteredReservations() by date and time; those
    // whose date does not read go last.
    QList<onlineorder::TableReservationModel> printableReservations() const;

    bool isLoading() const { return m_loading; }
    // The failure text of the last load that was applied; none once one
    // succeeded. The screens show it with a retry while nothing is listed.
    const std::optional<QString> &loadFailure() const { return m_loadFailure; }
    QList<onlineorder::TableReservationModel> reservations() const { return m_reservations; }
    onlineorder::ReservationSection selectedSection() const { return m_section; }
    const QString &searchText() const { return m_searchText; }
    const QString &statusFilter() const { return m_statusFilter; }
    std::optional<QDate> selectedDate() const { return m_selectedDate; }

    // What "now" is for the upcoming and past sections; empty restores the
    // system clock.
    void setClock(Clock clock) { m_now = std::move(clock); }

signals:
    void changed();

private:
    QCoro::Task<> load(bool allStatus);
    QDateTime now() const;

    ReservationRepository *m_repository = nullptr;
    RefreshAction m_refresh;
    Clock m_now;
    RequestSequence m_loads;
    bool m_loading = false;
    std::optional<QString> m_loadFailure;
    QList<onlineorder::TableReservationModel> m_reservations;
    // Status changes running per reservation id.
    QHash<int, int> m_changing;
    onlineorder::ReservationSection m_section = onlineorder::ReservationSection::newRequests;
    QString m_searchText;
    QString m_statusFilter = QStringLiteral("All");
    std::optional<QDate> m_selectedDate;
};
