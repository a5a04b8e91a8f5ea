#include "admin_module/reports_module/controller/report_export.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace reports {

ReportExport::ReportExport(ReportFilter &filter, ReportRepository &repository, QObject *parent)
    : QObject(parent), m_filter(filter), m_repository(repository)
{
}

bool ReportExport::canExportReportWithoutPagination() const
{
    return m_filter.reportPeriod() != QLatin1String("Year Wise");
}

QCoro::Task<bool> ReportExport::gatherRows(QString exportPath, std::function<void(const Json &)> takeRow,
                                           std::function<QCoro::Task<ExportPage>(int page)> readPage,
                                           bool hasLoadedRows)
{
    const int number = m_gatherings.start();
    const bool everyPage = !canExportReportWithoutPagination();
    std::exception_ptr failure;
    qsizetype gathered = 0;
    try {
        if (everyPage) {
            // No unpaged form of the period: read the paged query to its end.
            for (int page = 1;; ++page) {
                auto reading = readPage(page);
                const ExportPage read = co_await std::move(reading);
                if (!m_gatherings.isCurrent(number))
                    break;
                gathered += read.rows;
                emit exportPageGathered(page, std::max(page, read.totalPages));
                if (read.rows == 0 || page >= read.totalPages)
                    break;
            }
        } else {
            std::function<void(const Json &)> counting = [&gathered, takeRow](const Json &row) {
                takeRow(row);
                ++gathered;
            };
            auto fetching = m_repository.fetchRowsWithoutPagination(std::move(exportPath), std::move(counting));
            co_await std::move(fetching);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!m_gatherings.isCurrent(number))
        throw ExportCancelled{};
    if (failure)
        qWarning().noquote() << QLatin1String("exportReportWithoutPagination failed: ") + describeFailure(failure);
    else if (gathered > 0)
        co_return true;
    // A file of the loaded page would pass for the whole period (its heading
    // names the period): nothing is written. Only a period the server says
    // is empty, with nothing loaded either, exports as "no data".
    if (failure || hasLoadedRows)
        throw std::runtime_error("the rows of the whole period could not be loaded, so nothing was written");
    co_return false;
}

void ReportExport::cancel()
{
    m_gatherings.dropAll();
}

}   // namespace reports
