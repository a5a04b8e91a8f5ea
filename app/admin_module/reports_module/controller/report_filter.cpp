/*
 * Keeps the choices that decide which period and subject a report covers, and turns them into
 * query values and captions. Setters store a value and emit changed(), while the const methods
 * derive their results from the stored fields and today() on each call. Only fetchPosUsers() talks
 * to the server, through reportfetch::runFetch, so that an overtaken reply cannot replace a newer
 * list. Periods are told apart by their exact text, so a renamed period has to be changed in each
 * comparison here.
 */
#include "admin_module/reports_module/controller/report_filter.h"

#include "admin_module/reports_module/controller/report_fetch.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"

#include <memory>

namespace reports {

ReportFilter::ReportFilter(ReportRepository &repository, std::function<QDate()> today, QObject *parent)
    : QObject(parent), m_repository(repository), m_today(std::move(today))
{
    // `this->` is needed because the parameter `today` hides the method, and the parameter has
    // already been moved into m_today.
    m_selectedYear = this->today().year();
}

const QStringList &ReportFilter::monthNames()
{
    static const QStringList names{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                   QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                   QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                   QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

QDate ReportFilter::today() const
{
    return m_today ? m_today() : appclock::today();
}

// Resets all the period's fields before one changed(), so listeners never meet the new period with
// the old dates; setReportPeriod() changes the text alone. The comparison type, POS user and
// search texts stay as they are.
void ReportFilter::prepareFilterChange(const QString &period)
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

void ReportFilter::setReportPeriod(const QString &period)
{
    m_reportPeriod = period;
    emit changed();
}

void ReportFilter::setSelectedDate(std::optional<QDate> date)
{
    m_selectedDate = date;
    emit changed();
}

void ReportFilter::setStartDate(std::optional<QDate> date)
{
    m_startDate = date;
    emit changed();
}

void ReportFilter::setEndDate(std::optional<QDate> date)
{
    m_endDate = date;
    emit changed();
}

void ReportFilter::setComparisonType(const QString &type)
{
    // Compared before the assignment, which would make both equal. Choosing the same type again
    // still emits changed(), but not comparisonTypeChanged().
    const bool another = type != m_comparisonType;
    m_comparisonType = type;
    if (another)
        emit comparisonTypeChanged();
    emit changed();
}

void ReportFilter::resetDatePicker()
{
    m_selectedDate.reset();
    m_startDate.reset();
    m_endDate.reset();
    emit changed();
}

void ReportFilter::setSelectedMonth(const QString &name)
{
    m_selectedMonthName = name;
    // indexOf() counts from 0 and gives -1 for a missing name: "March" is found at 2 and becomes
    // 3, an unknown name becomes 0. The name itself is stored either way.
    m_selectedMonth = int(monthNames().indexOf(name)) + 1;
    emit changed();
}

void ReportFilter::resetMonth()
{
    m_selectedMonth = 1;
    m_selectedMonthName = monthNames().first();
    emit changed();
}

void ReportFilter::setSelectedYear(int year)
{
    m_selectedYear = year;
    emit changed();
}

void ReportFilter::resetYear()
{
    m_selectedYear = today().year();
    emit changed();
}

void ReportFilter::setSelectedPosUser(std::optional<QString> userName)
{
    m_selectedPosUser = std::move(userName);
    emit changed();
}

void ReportFilter::setSearchQueryForSalesByCategory(const QString &text)
{
    m_searchQueryForSalesByCategory = text;
    emit changed();
}

void ReportFilter::setSearchQueryForSalesByItems(const QString &text)
{
    m_searchQueryForSalesByItems = text;
    emit changed();
}

QCoro::Task<> ReportFilter::fetchPosUsers()
{
    // The reply lands in this shared list first; m_posUsers changes only in `apply`, which runs
    // for the latest request alone.
    auto users = std::make_shared<QList<Json>>();
    std::function<QCoro::Task<>()> work = [this, users] {
        return reportfetch::storeInto(m_repository.fetchPosUsers(), users);
    };
    std::function<void(OperationOutcome)> apply = [this, users](OperationOutcome outcome) {
        if (outcome == OperationOutcome::Succeeded)
            m_posUsers = *users;
        else if (outcome != OperationOutcome::Failed)
            m_posUsers.clear();
    };
    // No busy flag is passed, so a screen learns of this load only through changed(), emitted at
    // the start and again once the latest request is done.
    auto running = reportfetch::runFetch(this, QStringLiteral("fetchPosUsers"), m_posUserRequests, nullptr,
                                         std::move(work), std::move(apply), [this] { emit changed(); });
    co_await std::move(running);
}

QList<int> ReportFilter::years() const
{
    const int current = today().year();
    QList<int> years;
    // Newest first: in 2026 the list is 2026, 2025, 2024, 2023, 2022.
    for (int back = 0; back < 5; ++back)
        years.append(current - back);
    return years;
}

bool ReportFilter::isDateVisible() const
{
    // Decided by exclusion, so a period text not known here counts as visible too.
    return m_reportPeriod != QLatin1String("Year Wise") && m_reportPeriod != QLatin1String("This Week");
}

QString ReportFilter::dayCaption(const std::optional<QDate> &date)
{
    return date ? date->toString(QStringLiteral("dd-MM-yyyy")) : QStringLiteral("-");
}

QString ReportFilter::rangeCaption(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    // With only a start date of 2 March 2026 the tokens become "02-03-2026" and "-"; the wording
    // around them comes from the translation.
    return l10n::fillTokens(l10n::tr("report_date_range"), {{"{from}", dayCaption(from)}, {"{to}", dayCaption(to)}});
}

QString ReportFilter::periodCaption() const
{
    // Read once, so that both ends of the week's range rest on the same day even around midnight.
    const QDate now = today();
    if (m_reportPeriod == QLatin1String("Today"))
        return dayCaption(now);
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday: on Thursday 5 March 2026 it is 4, so 1 -
    // 4 = -3 days leads back to Monday 2 March. The range ends today, not on Sunday.
    if (m_reportPeriod == QLatin1String("This Week"))   // the server's week starts on Monday
        return rangeCaption(now.addDays(1 - now.dayOfWeek()), now);
    if (m_reportPeriod == QLatin1String("Day Wise"))
        return dayCaption(m_selectedDate);
    // Takes the stored name rather than the month number, so a name without a valid number still
    // shows as it was given.
    if (m_reportPeriod == QLatin1String("Month Wise"))
        return m_selectedMonthName + QLatin1Char(' ') + QString::number(m_selectedYear);
    if (m_reportPeriod == QLatin1String("Year Wise"))
        return l10n::fillTokens(l10n::tr("report_year_caption"), {{"{year}", QString::number(m_selectedYear)}});
    if (m_reportPeriod == QLatin1String("Custom"))
        return rangeCaption(m_startDate, m_endDate);
    return m_reportPeriod;
}

QString ReportFilter::formatDateOrPlaceholder(const std::optional<QDate> &date) const
{
    if (date)
        return AppUtils::formatDate(QDateTime(*date, QTime(0, 0)));
    return AppUtils::validDateFormat(AppPref::getShopDateFormat());
}

ReportQueryValues ReportFilter::queryValues(QString subject) const
{
    // Filled by position: the order has to follow the fields of ReportQueryValues. The three dates
    // share one type, as do month and year, so swapping them would still compile. Every value goes
    // along, whatever the period.
    return {m_reportPeriod,  m_selectedDate, m_startDate,       m_endDate,
            m_selectedMonth, m_selectedYear, std::move(subject)};
}

}   // namespace reports
