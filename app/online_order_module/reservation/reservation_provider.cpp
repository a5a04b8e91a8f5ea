/*
 * Keeps one list of table reservations and narrows it for the screen and for printing. Both public
 * fetches run through load(), which gives each request a ticket from m_loads and applies only the
 * reply to the latest one. A status change goes to the repository first and, once taken, awaits
 * the refresh action and then a new load of the requests. The filter setters store their value and
 * emit changed() without asking the server. filteredReservations() works its result out anew from
 * m_reservations at each call, and printableReservations() builds on that result.
 */
#include "online_order_module/reservation/reservation_provider.h"
#include "core/utils/app_clock.h"

#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <algorithm>

using onlineorder::ReservationSection;
using onlineorder::TableReservationModel;

namespace {

// The status code of a status filter text; -1 matches no reservation.
int statusValue(const QString &filter)
{
    if (filter == QLatin1String("Pending"))
        return 0;
    if (filter == QLatin1String("Accepted"))
        return 1;
    if (filter == QLatin1String("Declined"))
        return 2;
    // "All" ends here as well, but filteredReservations() skips the status test for it, so -1 only
    // takes effect for a text that is none of the known ones.
    return -1;
}

void logReservationFailure(const char *what, const ApiFailure &failure, const QString &note = QString())
{
    qDebug().noquote() << QString::fromLatin1(what) + failure.toString() + note + QLatin1Char('\n');
}

}   // namespace

ReservationProvider::ReservationProvider(ReservationRepository *repository, RefreshAction refresh, QObject *parent)
    : QObject(parent), m_repository(repository), m_refresh(std::move(refresh))
{
}

QDateTime ReservationProvider::now() const
{
    return m_now ? m_now() : appclock::now();
}

QCoro::Task<> ReservationProvider::fetchNewTableReservation()
{
    return load(false);
}

QCoro::Task<> ReservationProvider::fetchReservationReportWithAllStatus()
{
    return load(true);
}

QCoro::Task<> ReservationProvider::load(bool allStatus)
{
    const char *failed = allStatus ? "Error fetching reservation report: " : "Error fetching new table reservation: ";
    // Taken before the request goes out, so starting a load of either kind makes the replies still
    // awaited out of date.
    const int ticket = m_loads.start();
    m_loading = true;
    emit changed();
    auto loading =
        allStatus ? m_repository->fetchReservationsWithAllStatus() : m_repository->fetchReservationRequests();
    const OnlineResult<QList<TableReservationModel>> result = co_await std::move(loading);
    if (!m_loads.isCurrent(ticket)) {
        // A newer load is out or has been applied: this reply would undo it.
        if (!result.ok())
            logReservationFailure(failed, *result.failure, QStringLiteral(" (replaced by a newer load)"));
        // m_loading stays as it is: the newest load ends it, and clearing it here would show the
        // desk as idle while that load may still be out.
        co_return;
    }
    if (result.ok()) {
        // Cleared even when the reply is then kept out of the list, since the load itself
        // succeeded.
        m_loadFailure.reset();
        // The requests stay while their section is shown.
        if (!allStatus || m_section != ReservationSection::newRequests)
            m_reservations = result.value;
    } else {
        m_loadFailure = OnlineOrderFeedback::failureMessage(result.failure, l10n::tr("online_order_load_reservations"));
        logReservationFailure(failed, *result.failure);
        // The requests empty the list, the toast saying why; the all-status
        // load keeps what was shown.
        if (!allStatus)
            m_reservations.clear();
        CustomToast::showFailedCustomToast(*m_loadFailure);
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<> ReservationProvider::changeReservationStatus(int id, int status)
{
    // A count and not a flag: two changes of one id take it to 2, the first to end leaves 1, and
    // isChangingReservationStatus() stays true until the second brings it to 0.
    ++m_changing[id];
    emit changed();
    auto changing = m_repository->changeReservationStatus(id, status);
    const OnlineResult<bool> result = co_await std::move(changing);
    if (result.ok()) {
        CustomToast::showCustomToast(l10n::tr("online_order_reservation_status_changed"));
        if (m_refresh) {
            auto counting = m_refresh();
            co_await std::move(counting);
        }
        // Runs while the id is still marked as changing. It also takes a new ticket, so a list
        // requested before the change cannot overwrite the reloaded one.
        auto reloading = fetchNewTableReservation();
        co_await std::move(reloading);
    } else {
        logReservationFailure("Error changing reservation status: ", *result.failure);
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_change_reservation_status"));
    }
    // A second change of the same id may still be out; it ends its own mark.
    --m_changing[id];
    emit changed();
}

void ReservationProvider::selectSection(ReservationSection section)
{
    m_section = section;
    emit changed();
}

void ReservationProvider::setSearchText(const QString &text)
{
    m_searchText = text;
    emit changed();
}

void ReservationProvider::setStatusFilter(const QString &value)
{
    m_statusFilter = value;
    emit changed();
}

void ReservationProvider::setSelectedDate(std::optional<QDate> date)
{
    m_selectedDate = date;
    emit changed();
}

void ReservationProvider::clearFilters()
{
    m_searchText.clear();
    m_statusFilter = QStringLiteral("All");
    m_selectedDate.reset();
    emit changed();
}

QList<TableReservationModel> ReservationProvider::filteredReservations() const
{
    const bool upcoming = m_section == ReservationSection::upcoming;
    const bool past = m_section == ReservationSection::past;
    // Read once, so that every row is held against the same moment.
    const QDateTime moment = upcoming || past ? now() : QDateTime();
    const QString search = m_searchText.toLower();
    const bool byStatus = m_statusFilter != QLatin1String("All");
    const int status = statusValue(m_statusFilter);

    QList<TableReservationModel> kept;
    for (const TableReservationModel &reservation : m_reservations) {
        if (upcoming || past) {
            const std::optional<QDateTime> at = reservation.dateTime();
            // Both comparisons are strict: at 18:00 a booking for 17:59 is past, one for 18:01 is
            // upcoming, and one for 18:00 sharp is in neither section. A row without a readable
            // date and time is in neither as well.
            if (!at || (upcoming && !(*at > moment)) || (past && !(*at < moment)))
                continue;
        }
        if (!search.isEmpty()) {
            // The names are joined so that a search may run across both: "ann le" finds Ann Lee.
            const QString name = (reservation.firstName + QLatin1Char(' ') + reservation.lastName).toLower();
            if (!name.contains(search) && !reservation.mobileNumber.toLower().contains(search))
                continue;
        }
        if (byStatus && reservation.accept != status)
            continue;
        if (m_selectedDate) {
            const std::optional<QDate> day = reservation.date();
            if (!day || *day != *m_selectedDate)
                continue;
        }
        kept.append(reservation);
    }
    return kept;
}

QList<TableReservationModel> ReservationProvider::printableReservations() const
{
    struct Printable {
        std::optional<QDateTime> at;
        TableReservationModel reservation;
    };
    QList<Printable> accepted;
    for (const TableReservationModel &reservation : filteredReservations()) {
        if (reservation.accept != 1)
            continue;
        std::optional<QDateTime> at = reservation.dateTime();
        if (!at) {
            // A row with a readable day but no readable time counts as midnight, which puts it
            // ahead of the later bookings of that day and not among the undated ones.
            if (const std::optional<QDate> day = reservation.date())
                at = QDateTime(*day, QTime(0, 0));
        }
        accepted.append(Printable{at, reservation});
    }
    std::stable_sort(accepted.begin(), accepted.end(), [](const Printable &a, const Printable &b) {
        // With a date missing, only dated before undated counts as less. Two undated rows compare
        // as equal, which keeps the ordering valid for the sort, and the stable sort leaves them
        // in their loaded order.
        if (!a.at || !b.at)
            return a.at.has_value() && !b.at.has_value();
        return *a.at < *b.at;
    });
    QList<TableReservationModel> printable;
    printable.reserve(accepted.size());
    for (const Printable &entry : std::as_const(accepted))
        printable.append(entry.reservation);
    return printable;
}
