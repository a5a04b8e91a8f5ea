/*
 * Loads the daily fiscal reports of a date range and the monthly report of one month, each for the
 * shop id kept in the preferences. Both fetches first check their input and stop with a toast if
 * it is unusable, then empty the old result and run the request. Each has its own request sequence
 * and pending flag, so a daily fetch does not overtake a monthly one. reset() drops both.
 */
#include "admin_module/reports_module/controller/fiscal_reports.h"

#include "admin_module/reports_module/controller/report_fetch.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <memory>

namespace reports {

namespace {

// The stored shop id as a whole number; none (after the toast) otherwise.
std::optional<qint64> numericShopId()
{
    const std::optional<QString> stored = AppPref::getShopId();
    // ok stays false when no id is stored, and toLongLong sets it to false for a text that is no
    // whole number or doesn't fit. "42" gives 42; "42a" and a missing id both end in the toast.
    bool ok = false;
    const qint64 id = stored ? stored->toLongLong(&ok) : 0;
    if (!ok) {
        CustomToast::showFailedCustomToast(l10n::tr("report_shop_id_not_found"));
        return std::nullopt;
    }
    return id;
}

}   // namespace

FiscalReports::FiscalReports(ReportFilter &filter, ReportRepository &repository, QObject *parent)
    : ReportHolder(parent), m_filter(filter), m_repository(repository)
{
}

QCoro::Task<> FiscalReports::fetchDaily()
{
    // Checked before anything is cleared, so a missing id leaves the reports already shown in
    // place.
    const std::optional<qint64> shopId = numericShopId();
    if (!shopId)
        co_return;
    const std::optional<QDate> start = m_filter.startDate();
    const std::optional<QDate> end = m_filter.endDate();
    if (!start || !end) {
        CustomToast::showFailedCustomToast(l10n::tr("please_select_both_dates"));
        co_return;
    }
    m_daily.clear();
    auto reports = std::make_shared<QList<FiscalDailyReportModel>>();
    // The dates and the id are copied in, so this request keeps the range that was checked above
    // even if the filter changes.
    std::function<QCoro::Task<>()> work = [this, reports, from = *start, to = *end, id = *shopId] {
        return reportfetch::storeInto(m_repository.fetchFiscalDailyReport(from, id, to), reports);
    };
    // Any failure leaves the list empty, so an older range's reports are never shown as the answer
    // to this one.
    std::function<void(OperationOutcome)> apply = [this, reports](OperationOutcome outcome) {
        m_daily = outcome == OperationOutcome::Succeeded ? *reports : QList<FiscalDailyReportModel>();
    };
    auto running =
        reportfetch::runFetch(this, QStringLiteral("fetchFiscalDailyReport"), m_dailyRequests, &m_dailyPending,
                              std::move(work), std::move(apply), [this] { emit changed(); });
    co_await std::move(running);
}

QCoro::Task<> FiscalReports::fetchMonthly()
{
    const std::optional<qint64> shopId = numericShopId();
    if (!shopId)
        co_return;
    m_monthly.reset();
    auto report = std::make_shared<FiscalMonthlyReportModel>();
    std::function<QCoro::Task<>()> work = [this, report, id = *shopId] {
        return reportfetch::storeInto(
            m_repository.fetchFiscalMonthlyReport(m_filter.selectedMonth(), id, m_filter.selectedYear()), report);
    };
    std::function<void(OperationOutcome)> apply = [this, report](OperationOutcome outcome) {
        if (outcome == OperationOutcome::Succeeded)
            m_monthly = *report;
        else
            m_monthly.reset();
    };
    auto running =
        reportfetch::runFetch(this, QStringLiteral("fetchFiscalMonthlyReport"), m_monthlyRequests, &m_monthlyPending,
                              std::move(work), std::move(apply), [this] { emit changed(); });
    co_await std::move(running);
}

void FiscalReports::reset()
{
    // Both sequences are dropped before the results are cleared, so a late reply can't bring them
    // back.
    m_dailyRequests.dropAll();
    m_monthlyRequests.dropAll();
    m_dailyPending = false;
    m_monthlyPending = false;
    m_daily.clear();
    m_monthly.reset();
    emit changed();
}

}   // namespace reports
