#pragma once

#include "admin_module/reports_module/controller/paged_report.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

namespace reports {

// An export's gathering stopped by the user: no file is to be written.
struct ExportCancelled {};

// The gathering of an export's rows: the whole period of a report, by its
// unpaged query, or, for "Year Wise" (which has no unpaged form), by every
// page of its paged query.
class ReportExport : public QObject {
    Q_OBJECT

public:
    ReportExport(ReportFilter &filter, ReportRepository &repository, QObject *parent = nullptr);

    // Whether the unpaged query covers the filter's period.
    bool canExportReportWithoutPagination() const;

    // The rows of the whole period behind `source`. Fails when that fails,
    // or gives no rows while `loadedRows` has some (the period is then not
    // what the server holds), and with ExportCancelled once cancel()
    // stopped it; never gives the loaded page in place of the period.
    template<typename Row>
    QCoro::Task<QList<Row>> gather(ExportSource<Row> source, QList<Row> loadedRows,
                                   std::function<Row(const Json &)> rowParser);
    // The same for a report of the report table.
    template<typename Row>
    QCoro::Task<QList<Row>> gather(const PagedReport<Row> &report, QList<Row> loadedRows)
    {
        return gather<Row>(report.exportSource(), std::move(loadedRows), &Row::fromJson);
    }
    // Stops the gathering under way after the page in flight; nothing is
    // written from it.
    void cancel();

signals:
    // An export read `page` of the `totalPages` of its period's paged query.
    void exportPageGathered(int page, int totalPages);

private:
    // One export page: how many rows it held and the total pages it gave.
    struct ExportPage {
        qsizetype rows = 0;
        int totalPages = 0;
    };

    // The gathering free of the row type: collects with the paged query
    // (`readPage`) or the unpaged one (`takeRow`); false when the loaded
    // rows are to be used.
    QCoro::Task<bool> gatherRows(QString exportPath, std::function<void(const Json &)> takeRow,
                                 std::function<QCoro::Task<ExportPage>(int page)> readPage, bool hasLoadedRows);
    template<typename Row>
    static QCoro::Task<ExportPage> appendPage(QCoro::Task<PaginatedResponseModel<Row>> fetching,
                                              std::shared_ptr<QList<Row>> rows);

    ReportFilter &m_filter;
    ReportRepository &m_repository;
    RequestSequence m_gatherings;
};

template<typename Row>
QCoro::Task<typename ReportExport::ExportPage>
ReportExport::appendPage(QCoro::Task<PaginatedResponseModel<Row>> fetching, std::shared_ptr<QList<Row>> rows)
{
    const PaginatedResponseModel<Row> page = co_await std::move(fetching);
    rows->append(page.items);
    const ExportPage read{page.items.size(), page.totalPages};
    co_return read;
}

template<typename Row>
QCoro::Task<QList<Row>> ReportExport::gather(ExportSource<Row> source, QList<Row> loadedRows,
                                             std::function<Row(const Json &)> rowParser)
{
    auto rows = std::make_shared<QList<Row>>();
    std::function<void(const Json &)> takeRow = [rows, rowParser](const Json &row) { rows->append(rowParser(row)); };
    std::function<QCoro::Task<ExportPage>(int)> readPage = [rows, readPage = source.readPage](int page) {
        return appendPage<Row>(readPage(page), rows);
    };
    auto gathering = gatherRows(std::move(source.path), std::move(takeRow), std::move(readPage), !loadedRows.isEmpty());
    const bool gathered = co_await std::move(gathering);
    QList<Row> result = gathered ? *rows : std::move(loadedRows);
    co_return result;
}

}   // namespace reports
