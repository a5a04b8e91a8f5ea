/*
 * Keeps the filter that the reports share, runs their server requests and narrows the loaded table
 * reservations. Each filter setter stores its value and emits changed(); none of them starts a
 * request. A request passes through runFetch(), which numbers it, runs its work through
 * unlessOvertaken() inside runOperation(), and applies the outcome only if no newer request took
 * over. Reservation filtering works on rows already held, so a new status or search text needs no
 * reload. Captions and the year list are worked out from the filter and today() on each call.
 */
#include "admin_module/reports_module/controller/report_provider.h"
#include "core/utils/app_clock.h"

#include "admin_module/reports_module/controller/report_provider_fetch.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/json_utils.h"

#include <QPointer>

#include <exception>

namespace reports {

namespace {

// Runs `work`; a failure of a request that a newer one overtook is dropped
// here, so that it shows no toast either.
QCoro::Task<> unlessOvertaken(std::function<QCoro::Task<>()> work, std::function<bool()> isCurrent)
{
    // The failure is kept until the handler has ended, then judged. An overtaken request thus
    // finishes as if it had succeeded, and runFetch() drops it by its own check.
    std::exception_ptr failure;
    try {
        // The `work` parameter lives in this coroutine's frame, so whatever its closure captured
        // outlasts the awaited task.
        QCoro::Task<> running = work();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && isCurrent())
        std::rethrow_exception(failure);
}

}   // namespace

ReportProvider::ReportProvider(ReportRepository &repository, std::function<QDate()> today, QObject *parent)
    : QObject(parent), m_repository(repository), m_today(std::move(today))
{
    // `this->` is needed: the parameter `today` hides the method here and has already been moved
    // from.
    m_selectedYear = this->today().year();
}

ReportProvider::~ReportProvider() = default;

// Calendar order matters: setSelectedMonth() takes a name's position plus one as the month number.
const QStringList &ReportProvider::monthNames()
{
    static const QStringList names{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                   QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                   QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                   QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

QDate ReportProvider::today() const
{
    return m_today ? m_today() : appclock::today();
}

QCoro::Task<> ReportProvider::runFetch(QString name, RequestSequence &requests, bool *busy,
                                       std::function<QCoro::Task<>()> work, std::function<void(OperationOutcome)> apply)
{
    // The number is taken before anything is awaited, so requests count as newer or older by when
    // they began, not by when their replies arrive.
    const int number = requests.start();
    if (busy)
        *busy = true;
    emit changed();
    // The provider may be destroyed while the request is awaited. `self` is tested before
    // `requests`, because a sequence held by the provider is gone with it.
    const QPointer<ReportProvider> self(this);
    std::function<bool()> isCurrent = [self, &requests, number] { return self && requests.isCurrent(number); };
    // `isCurrent` is copied, not moved, since it is asked again after the await.
    std::function<QCoro::Task<>()> guarded = [work = std::move(work), isCurrent] {
        return unlessOvertaken(work, isCurrent);
    };
    // Flag and notice are this holder's own: only the latest request clears them.
    Operation operation{std::move(name), nullptr, nullptr, {}, false, std::nullopt};
    auto running = runOperation(std::move(operation), std::move(guarded));
    const OperationOutcome outcome = co_await std::move(running);
    // Nothing of the provider may be touched before this check. An overtaken request also leaves
    // `busy` raised, because the newer one still under way will lower it.
    if (!isCurrent())
        co_return;
    // The outcome is applied before the flag drops and changed() is emitted, so listeners find the
    // new figures and the lowered flag together.
    apply(outcome);
    if (busy)
        *busy = false;
    emit changed();
}

// ---- the shared filter ----

void ReportProvider::prepareFilterChange(const QString &period)
{
    m_reportPeriod = period;
    m_selectedDate.reset();
    m_startDate.reset();
    m_endDate.reset();
    m_selectedMonth = 1;
    m_selectedMonthName = monthNames().first();
    m_selectedYear = today().year();
    emit changed();
}

void ReportProvider::setReportPeriod(const QString &period)
{
    m_reportPeriod = period;
    emit changed();
}

void ReportProvider::setSelectedDate(std::optional<QDate> date)
{
    m_selectedDate = date;
    emit changed();
}

void ReportProvider::setStartDate(std::optional<QDate> date)
{
    m_startDate = date;
    emit changed();
}

void ReportProvider::setEndDate(std::optional<QDate> date)
{
    m_endDate = date;
    emit changed();
}

void ReportProvider::setComparisonType(const QString &type)
{
    // Lines of another type would show under this type's captions should
    // its load fail.
    if (type != m_comparisonType)
        m_comparison.rows.clear();
    m_comparisonType = type;
    emit changed();
}

void ReportProvider::resetDatePicker()
{
    m_selectedDate.reset();
    m_startDate.reset();
    m_endDate.reset();
    emit changed();
}

// "March" is at index 2 and gives 3; an unknown name is at -1 and gives 0. The match is exact,
// including case, and the name is stored even when unknown.
void ReportProvider::setSelectedMonth(const QString &name)
{
    m_selectedMonthName = name;
    m_selectedMonth = int(monthNames().indexOf(name)) + 1;
    emit changed();
}

// Number and name are held separately and must change together, as periodCaption() prints the
// name.
void ReportProvider::resetMonth()
{
    m_selectedMonth = 1;
    m_selectedMonthName = monthNames().first();
    emit changed();
}

void ReportProvider::setSelectedYear(int year)
{
    m_selectedYear = year;
    emit changed();
}

void ReportProvider::resetYear()
{
    m_selectedYear = today().year();
    emit changed();
}

void ReportProvider::setSelectedPosUser(std::optional<QString> userName)
{
    m_selectedPosUser = std::move(userName);
    emit changed();
}

void ReportProvider::setSearchQueryForSalesByCategory(const QString &text)
{
    m_searchQueryForSalesByCategory = text;
    emit changed();
}

void ReportProvider::setSearchQueryForSalesByItems(const QString &text)
{
    m_searchQueryForSalesByItems = text;
    emit changed();
}

// Newest first: in 2026 the list runs from 2026 down to 2022.
QList<int> ReportProvider::years() const
{
    const int current = today().year();
    QList<int> years;
    for (int back = 0; back < 5; ++back)
        years.append(current - back);
    return years;
}

// Any other period text gives true, even one that periodCaption() does not know.
bool ReportProvider::isDateVisible() const
{
    return m_reportPeriod != QLatin1String("Year Wise") && m_reportPeriod != QLatin1String("This Week");
}

QString ReportProvider::dayCaption(const std::optional<QDate> &date)
{
    return date ? date->toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("-");
}

QString ReportProvider::rangeCaption(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    return dayCaption(from) + QStringLiteral(" to ") + dayCaption(to);
}

QString ReportProvider::periodCaption() const
{
    // Read once, so that both ends of a week's range rest on the same day even if midnight passes
    // in between.
    const QDate now = today();
    if (m_reportPeriod == QLatin1String("Today"))
        return dayCaption(now);
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday. Thursday 05-03-2026 is day 4, so 1 - 4
    // steps back three days to 02-03-2026; on a Monday both ends are the same day.
    if (m_reportPeriod == QLatin1String("This Week"))   // the server's week starts on Monday
        return rangeCaption(now.addDays(1 - now.dayOfWeek()), now);
    if (m_reportPeriod == QLatin1String("Day Wise"))
        return dayCaption(m_selectedDate);
    if (m_reportPeriod == QLatin1String("Month Wise"))
        return m_selectedMonthName + QLatin1Char(' ') + QString::number(m_selectedYear);
    if (m_reportPeriod == QLatin1String("Year Wise"))
        return QStringLiteral("Year ") + QString::number(m_selectedYear);
    if (m_reportPeriod == QLatin1String("Custom"))
        return rangeCaption(m_startDate, m_endDate);
    return m_reportPeriod;
}

// Follows the shop's date format, unlike dayCaption(), whose pattern is fixed. Midnight only fills
// the time part that QDateTime requires.
QString ReportProvider::formatDateOrPlaceholder(const std::optional<QDate> &date) const
{
    if (date)
        return AppUtils::formatDate(QDateTime(*date, QTime(0, 0)));
    return AppUtils::validDateFormat(AppPref::getShopDateFormat());
}

double ReportProvider::getRoundOffValue(double amount)
{
    return AppUtils::getRoundOffValue(amount);
}

// Each order is rounded before it is added, so the total matches the sum of the rounded amounts.
// Under a rule rounding to whole units, 10.4 and 10.4 would give 20, where rounding the sum would
// give 21. No orders give 0.
double ReportProvider::dailyClosingTotalSalesAmount() const
{
    double total = 0;
    for (const DailyClosingOrder &order : m_dailyClosing.rows)
        total += getRoundOffValue(order.totalAmount);
    return total;
}

// ---- table reservations ----

void ReportProvider::filterByStatus(int status)
{
    // Stored first, because applyReservationFilters() reads the status and search text from the
    // members.
    m_reservationStatus = status;
    applyReservationFilters();
    emit changed();
}

void ReportProvider::searchByPhoneAndNumber(const QString &text)
{
    m_reservationSearch = text;
    applyReservationFilters();
    emit changed();
}

// Rebuilds the shown list from all loaded rows and leaves those untouched, so loosening a filter
// brings rows back. It must run again whenever the loaded rows, the status or the search text
// change.
void ReportProvider::applyReservationFilters()
{
    const QString search = m_reservationSearch.toLower();
    QList<TableReservationModel> shown;
    for (const TableReservationModel &reservation : std::as_const(m_reservations.rows)) {
        // Status 3 stands for all and skips the comparison; any other value must equal the
        // reservation's own status.
        if (m_reservationStatus != 3 && reservation.trAccept != m_reservationStatus)
            continue;
        if (!search.isEmpty()) {
            // Joining the names lets a search run across both: "ann le" finds Ann Lee. A match in
            // either the phone number or the name is enough.
            const QString fullName = reservation.trFirstName + QLatin1Char(' ') + reservation.trLastName;
            if (!reservation.trMobileNumber.toLower().contains(search) && !fullName.toLower().contains(search))
                continue;
        }
        shown.append(reservation);
    }
    m_shownReservations = std::move(shown);
}

}   // namespace reports
