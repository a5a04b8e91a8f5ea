#pragma once

#include "admin_module/reports_module/controller/paged_report.h"

namespace reports {

// A report of one list without pages (the weighted average transaction,
// the comparison): a reply replaces the list, a failure keeps it.
template<typename Row>
class ListReport : public ReportHolder {
public:
    ListReport(const ListDefinition<Row> &definition, ReportFilter &filter, ReportRepository &repository)
        : m_definition(definition), m_filter(filter), m_repository(repository)
    {
    }

    const ReportState<Row> &state() const { return m_state; }

    QCoro::Task<> fetch()
    {
        auto list = std::make_shared<QList<Row>>();
        std::function<QCoro::Task<>()> work = [this, list] {
            return reportfetch::storeInto(m_definition.list(m_repository, m_filter), list);
        };
        std::function<void(OperationOutcome)> apply = [this, list](OperationOutcome outcome) {
            reportfetch::markOutcome(m_state.failed, m_state.loaded, outcome);
            if (outcome == OperationOutcome::Succeeded)
                m_state.rows = *list;
        };
        auto running =
            reportfetch::runFetch(this, QString::fromLatin1(m_definition.operation), m_requests, &m_state.isLoading,
                                  std::move(work), std::move(apply), [this] { emit changed(); });
        co_await std::move(running);
    }

    void reset()
    {
        m_requests.dropAll();
        m_state.clear();
        emit changed();
    }

    // The rows go, the figures and flags stay (the comparison type changed).
    void clearRows()
    {
        m_state.rows.clear();
        emit changed();
    }

private:
    const ListDefinition<Row> &m_definition;
    ReportFilter &m_filter;
    ReportRepository &m_repository;
    ReportState<Row> m_state;
    RequestSequence m_requests;
};

// The daily closing: orders by order method (with the current page) and
// payments by method, asked at once; a failure empties both.
class DailyClosingReport : public ReportHolder {
    Q_OBJECT

public:
    DailyClosingReport(ReportFilter &filter, ReportRepository &repository);

    const ReportState<DailyClosingOrder> &state() const { return m_state; }
    const QList<DailyClosingPayment> &payments() const { return m_payments; }
    // The orders' amounts, each rounded by the shop's rule.
    double totalSalesAmount() const;
    // The shop's round-off rule; the daily-closing tables use it too.
    static double roundOff(double amount);

    QCoro::Task<> fetch();
    void reset();

private:
    ReportFilter &m_filter;
    ReportRepository &m_repository;
    ReportState<DailyClosingOrder> m_state;
    QList<DailyClosingPayment> m_payments;
    RequestSequence m_requests;
};

// The table reservations, a page at a time, and those of them the screen's
// status and search filters keep.
class ReservationReport : public ReportHolder {
    Q_OBJECT

public:
    ReservationReport(ReportFilter &filter, ReportRepository &repository);

    PagedReport<TableReservationModel> &paged() { return m_paged; }
    const ReportState<TableReservationModel> &state() const { return m_paged.state(); }
    void setPage(int page) { m_paged.setPage(page); }
    const QList<TableReservationModel> &shown() const { return m_shown; }
    // 0 pending, 1 accepted, 2 declined, 3 all.
    int statusFilter() const { return m_status; }
    const QString &searchText() const { return m_search; }

    void filterByStatus(int status);
    void searchByPhoneAndNumber(const QString &text);

private:
    void applyFilters();

    PagedReport<TableReservationModel> m_paged;
    QList<TableReservationModel> m_shown;
    int m_status = 3;
    QString m_search;
};

}   // namespace reports
