// The fiscal (VAT) reports, the POS users and the items of one order.
#include "admin_module/reports_module/controller/report_provider.h"
#include "admin_module/reports_module/controller/report_provider_fetch.h"
#include "admin_module/reports_module/model/fiscal_report_models.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

namespace reports {

namespace {

// The stored shop id as a whole number; none (after the toast) otherwise.
std::optional<qint64> numericShopId()
{
    // Both a missing id and an id that is not a number end in the same check: ok starts as false
    // and only a successful conversion sets it. "42" gives 42, while "42a" gives the toast and no
    // value.
    const std::optional<QString> stored = AppPref::getShopId();
    bool ok = false;
    const qint64 id = stored ? stored->toLongLong(&ok) : 0;
    if (!ok) {
        CustomToast::showFailedCustomToast(l10n::tr("report_shop_id_not_found"));
        return std::nullopt;
    }
    return id;
}

}   // namespace

// The shop id is checked before the dates, so with both missing only the shop toast appears.
// Either early return comes before the clearing, which leaves a report already shown in place.
QCoro::Task<> ReportProvider::fetchFiscalDailyReport()
{
    const std::optional<qint64> shopId = numericShopId();
    if (!shopId)
        co_return;
    if (!m_startDate || !m_endDate) {
        CustomToast::showFailedCustomToast(l10n::tr("please_select_both_dates"));
        co_return;
    }
    // Emptied before the request, so the old days do not stand under the new dates while it runs.
    m_fiscalDaily.clear();
    // Shared by the two functions below: work fills it and apply reads it, and it lives as long as
    // either of them does.
    auto reports = std::make_shared<QList<FiscalDailyReportModel>>();
    // The dates are copied now, since the user may change or clear them before the work runs. The
    // repository takes the shop id between the two dates.
    std::function<QCoro::Task<>()> work = [this, reports, from = *m_startDate, to = *m_endDate, id = *shopId] {
        return reportfetch::storeInto(m_repository.fetchFiscalDailyReport(from, id, to), reports);
    };
    std::function<void(OperationOutcome)> apply = [this, reports](OperationOutcome outcome) {
        m_fiscalDaily = outcome == OperationOutcome::Succeeded ? *reports : QList<FiscalDailyReportModel>();
    };
    auto running = runFetch(QStringLiteral("fetchFiscalDailyReport"), m_fiscalDailyRequests, &m_fiscalDailyPending,
                            std::move(work), std::move(apply));
    co_await std::move(running);
}

// Needs no date check, as it asks by month and year. Those two are read from the members when the
// work runs, while the shop id is copied beforehand.
QCoro::Task<> ReportProvider::fetchFiscalMonthlyReport()
{
    const std::optional<qint64> shopId = numericShopId();
    if (!shopId)
        co_return;
    m_fiscalMonthly.reset();
    auto report = std::make_shared<FiscalMonthlyReportModel>();
    std::function<QCoro::Task<>()> work = [this, report, id = *shopId] {
        return reportfetch::storeInto(m_repository.fetchFiscalMonthlyReport(m_selectedMonth, id, m_selectedYear),
                                      report);
    };
    // The report is optional, so any outcome but success leaves no report at all instead of one
    // filled with zeros.
    std::function<void(OperationOutcome)> apply = [this, report](OperationOutcome outcome) {
        if (outcome == OperationOutcome::Succeeded)
            m_fiscalMonthly = *report;
        else
            m_fiscalMonthly.reset();
    };
    auto running = runFetch(QStringLiteral("fetchFiscalMonthlyReport"), m_fiscalMonthlyRequests,
                            &m_fiscalMonthlyPending, std::move(work), std::move(apply));
    co_await std::move(running);
}

// The requests are dropped first, so that an answer still under way no longer counts for the
// cleared state. The pending flags are then lowered by hand, without relying on a dropped fetch to
// do it, and one signal at the end announces the whole change.
void ReportProvider::resetFiscalReport()
{
    m_fiscalDailyRequests.dropAll();
    m_fiscalMonthlyRequests.dropAll();
    m_fiscalDailyPending = false;
    m_fiscalMonthlyPending = false;
    m_fiscalDaily.clear();
    m_fiscalMonthly.reset();
    emit changed();
}

// Runs without a loading flag, hence the null pointer. A server failure keeps the users already
// known, while a lost connection or a timeout empties the list.
QCoro::Task<> ReportProvider::fetchPosUsers()
{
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
    auto running =
        runFetch(QStringLiteral("fetchPosUsers"), m_posUserRequests, nullptr, std::move(work), std::move(apply));
    co_await std::move(running);
}

QCoro::Task<> ReportProvider::fetchOrderItemDetail(QString orderId)
{
    // Each order keeps its own spinner; the rows are those of the latest request.
    const int number = m_orderItemRequests.start();
    // Counts requests per order, since the same order can be asked for again before its first
    // answer; the index operator starts a new order at 0.
    ++m_orderItemLoads[orderId];
    emit changed();
    // Goes null when the provider is destroyed during the wait; the check after the await then
    // returns before a member is touched.
    const QPointer<ReportProvider> self(this);
    auto items = std::make_shared<QList<Json>>();
    std::function<QCoro::Task<>()> work = [this, items, orderId] {
        return reportfetch::storeInto(m_repository.fetchOrderItemDetail(orderId), items);
    };
    Operation operation{QStringLiteral("fetchOrderItemDetail"), nullptr, nullptr, {}, false, std::nullopt};
    auto running = runOperation(std::move(operation), std::move(work));
    const OperationOutcome outcome = co_await std::move(running);
    if (!self)
        co_return;
    // An answer overtaken by a later request is not shown, yet it still goes on to lower its own
    // order's count.
    if (outcome == OperationOutcome::Succeeded && m_orderItemRequests.isCurrent(number))
        m_orderItemDetail = *items;
    // Two requests for one order count 2; the first to end leaves 1 and the spinner stays, the
    // second reaches 0 and the entry is removed, so the map holds only orders still loading.
    if (--m_orderItemLoads[orderId] <= 0)
        m_orderItemLoads.remove(orderId);
    emit changed();
}

bool ReportProvider::isLoadingOrderItemDetail(const QString &orderId) const
{
    // Looks up without inserting: an order with no entry reads as 0 and so as not loading.
    return m_orderItemLoads.value(orderId) > 0;
}

}   // namespace reports
