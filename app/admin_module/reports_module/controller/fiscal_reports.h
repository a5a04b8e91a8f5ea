#pragma once

#include "admin_module/reports_module/controller/report_filter.h"
#include "admin_module/reports_module/controller/report_holder.h"
#include "admin_module/reports_module/model/fiscal_report_models.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace reports {

// The fiscal (VAT) reports: the daily ones of the filter's range and the
// monthly one of its month and year, for the stored (numeric) shop id.
class FiscalReports : public ReportHolder {
    Q_OBJECT

public:
    FiscalReports(ReportFilter &filter, ReportRepository &repository, QObject *parent = nullptr);

    bool isLoading() const { return m_dailyPending || m_monthlyPending; }
    const QList<FiscalDailyReportModel> &dailyReports() const { return m_daily; }
    const std::optional<FiscalMonthlyReportModel> &monthlyReport() const { return m_monthly; }
    QCoro::Task<> fetchDaily();
    QCoro::Task<> fetchMonthly();
    void reset();

private:
    ReportFilter &m_filter;
    ReportRepository &m_repository;
    bool m_dailyPending = false;
    bool m_monthlyPending = false;
    RequestSequence m_dailyRequests;
    RequestSequence m_monthlyRequests;
    QList<FiscalDailyReportModel> m_daily;
    std::optional<FiscalMonthlyReportModel> m_monthly;
};

}   // namespace reports
