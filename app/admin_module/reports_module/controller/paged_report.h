#pragma once

#include "admin_module/reports_module/controller/report_definitions.h"
#include "admin_module/reports_module/controller/report_fetch.h"
#include "admin_module/reports_module/controller/report_filter.h"
#include "admin_module/reports_module/controller/report_holder.h"

#include <functional>
#include <memory>

namespace reports {

// What an export of a report gathers the whole period by: the unpaged
// query's path for the filter, and a page of the paged query for the
// filter as it was when the export began.
template<typename Row>
struct ExportSource {
    QString path;
    std::function<QCoro::Task<PaginatedResponseModel<Row>>(int page)> readPage;
};

// The state of one report shown a page at a time, made from its entry of
// the report table: its loaded page and figures, and its fetch, page change
// and reset. A fetch raises the flag, awaits one repository call for the
// filter's period and the held page, copies the page, turns a failure into
// a toast (the table's rule says whether the rows go too) and lowers the
// flag; a reply that a newer fetch overtook is dropped.
template<typename Row>
class PagedReport : public ReportHolder {
public:
    PagedReport(const ReportDefinition<Row> &definition, ReportFilter &filter, ReportRepository &repository)
        : m_definition(definition), m_filter(filter), m_repository(repository)
    {
    }

    const ReportDefinition<Row> &definition() const { return m_definition; }
    const ReportState<Row> &state() const { return m_state; }

    QCoro::Task<> fetch();
    // By the table's page rule; the page's fetch runs on by itself.
    void setPage(int page);
    // A fetch still under way belongs to the state before the reset.
    void reset();
    // Called after a reply is applied, before the notice (the reservations'
    // own filters).
    void setAfterApply(std::function<void()> afterApply) { m_afterApply = std::move(afterApply); }

    // Only for a report with an export form.
    ExportSource<Row> exportSource() const;

private:
    ReportQueryValues values() const
    {
        return m_filter.queryValues(
            m_definition.subject == Subject::PosUser ? m_filter.selectedPosUser().value_or(QString()) : QString());
    }
    void apply(OperationOutcome outcome, PaginatedResponseModel<Row> &page);

    const ReportDefinition<Row> &m_definition;
    ReportFilter &m_filter;
    ReportRepository &m_repository;
    ReportState<Row> m_state;
    RequestSequence m_requests;
    std::function<void()> m_afterApply;
};

namespace reportfetch {

inline bool empties(unsigned emptyOn, OperationOutcome outcome)
{
    switch (outcome) {
    case OperationOutcome::NoConnection:
        return emptyOn & EmptyOnLostConnection;
    case OperationOutcome::TimedOut:
        return emptyOn & EmptyOnTimeout;
    case OperationOutcome::Failed:
        return emptyOn & EmptyOnError;
    case OperationOutcome::Succeeded:
        break;
    }
    return false;
}

// The rows and figures of a fetch's outcome.
inline void markOutcome(bool &failed, bool &loaded, OperationOutcome outcome)
{
    const bool succeeded = outcome == OperationOutcome::Succeeded;
    failed = !succeeded;
    loaded = loaded || succeeded;
}

}   // namespace reportfetch

template<typename Row>
QCoro::Task<> PagedReport<Row>::fetch()
{
    auto page = std::make_shared<PaginatedResponseModel<Row>>();
    std::function<QCoro::Task<>()> work = [this, page] {
        return reportfetch::storeInto(m_definition.page(m_repository, values(), m_state.currentPage), page);
    };
    std::function<void(OperationOutcome)> applying = [this, page](OperationOutcome outcome) { apply(outcome, *page); };
    auto running =
        reportfetch::runFetch(this, QString::fromLatin1(m_definition.operation), m_requests, &m_state.isLoading,
                              std::move(work), std::move(applying), [this] { emit changed(); });
    co_await std::move(running);
}

template<typename Row>
void PagedReport<Row>::apply(OperationOutcome outcome, PaginatedResponseModel<Row> &page)
{
    reportfetch::markOutcome(m_state.failed, m_state.loaded, outcome);
    const FetchRule &rule = m_definition.rule;
    if (outcome == OperationOutcome::Succeeded) {
        m_state.rows = std::move(page.items);
        m_state.currentPage = page.currentPage;
        m_state.totalPages = page.totalPages;
        m_state.totalRecords = page.totalRecords;
        if (rule.keepsAmount)
            m_state.totalAmount = page.totalAmount;
    } else if (reportfetch::empties(rule.emptyOn, outcome)) {
        m_state.rows.clear();
        if (rule.zeroFiguresOnError && outcome == OperationOutcome::Failed) {
            m_state.totalRecords = 0;
            m_state.totalAmount = 0;
        }
    }
    if (m_afterApply)
        m_afterApply();
}

template<typename Row>
void PagedReport<Row>::setPage(int page)
{
    if (m_definition.paging == PageRule::Guarded) {
        if (page != 1 && (page <= 0 || page > m_state.totalPages))
            return;
        m_state.currentPage = page;
        fetch();   // runs on by itself; its task may go
        return;
    }
    m_state.currentPage = page;
    fetch();   // runs on by itself; its task may go
    emit changed();
}

template<typename Row>
void PagedReport<Row>::reset()
{
    m_requests.dropAll();
    m_state.clear();
    if (m_afterApply)
        m_afterApply();
    emit changed();
}

template<typename Row>
ExportSource<Row> PagedReport<Row>::exportSource() const
{
    const ReportQueryValues asked = values();
    ExportSource<Row> source;
    source.path = ReportRepository::unpagedPath(*m_definition.exportAs, asked, m_filter.today());
    source.readPage = [query = m_definition.page, repository = &m_repository, asked](int page) {
        return query(*repository, asked, page);
    };
    return source;
}

}   // namespace reports
