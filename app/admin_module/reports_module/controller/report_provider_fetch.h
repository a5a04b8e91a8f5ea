#pragma once

// The fetch pattern of the report state holder, shared by its source files;
// not for other modules.

#include "admin_module/reports_module/controller/report_provider.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "shared/operation/run_operation.h"

#include <memory>

namespace reports::reportfetch {

// Awaits `running` and keeps its value in `into`; a failure passes on.
template<typename T>
QCoro::Task<> storeInto(QCoro::Task<T> running, std::shared_ptr<T> into)
{
    *into = co_await std::move(running);
}

inline bool empties(unsigned emptyOn, OperationOutcome outcome, unsigned lost, unsigned timedOut, unsigned failed)
{
    switch (outcome) {
    case OperationOutcome::NoConnection:
        return emptyOn & lost;
    case OperationOutcome::TimedOut:
        return emptyOn & timedOut;
    case OperationOutcome::Failed:
        return emptyOn & failed;
    case OperationOutcome::Succeeded:
        break;
    }
    return false;
}

}   // namespace reports::reportfetch

namespace reports {

template<typename Row>
QCoro::Task<> ReportProvider::fetchPaged(QString name, ReportState<Row> &state, FetchRule rule, PageQuery<Row> query,
                                         std::function<void()> afterApply)
{
    auto page = std::make_shared<PaginatedResponseModel<Row>>();
    std::function<QCoro::Task<>()> work = [query = std::move(query), page]() {
        return reportfetch::storeInto(query(), page);
    };
    std::function<void(OperationOutcome)> apply = [&state, rule, page,
                                                   afterApply = std::move(afterApply)](OperationOutcome outcome) {
        if (outcome == OperationOutcome::Succeeded) {
            state.rows = std::move(page->items);
            state.currentPage = page->currentPage;
            state.totalPages = page->totalPages;
            state.totalRecords = page->totalRecords;
            if (rule.keepsAmount)
                state.totalAmount = page->totalAmount;
        } else if (reportfetch::empties(rule.emptyOn, outcome, EmptyOnLostConnection, EmptyOnTimeout, EmptyOnError)) {
            state.rows.clear();
            if (rule.zeroFiguresOnError && outcome == OperationOutcome::Failed) {
                state.totalRecords = 0;
                state.totalAmount = 0;
            }
        }
        if (afterApply)
            afterApply();
    };
    auto running = runStateFetch(std::move(name), state, std::move(work), std::move(apply));
    co_await std::move(running);
}

template<typename Row>
QCoro::Task<> ReportProvider::runStateFetch(QString name, ReportState<Row> &state, std::function<QCoro::Task<>()> work,
                                            std::function<void(OperationOutcome)> apply)
{
    std::function<void(OperationOutcome)> marked = [&state, apply = std::move(apply)](OperationOutcome outcome) {
        const bool succeeded = outcome == OperationOutcome::Succeeded;
        state.failed = !succeeded;
        state.loaded = state.loaded || succeeded;
        apply(outcome);
    };
    auto running = runFetch(std::move(name), state.m_requests, &state.isLoading, std::move(work), std::move(marked));
    co_await std::move(running);
}

template<typename Row>
void ReportProvider::setPageOpen(ReportState<Row> &state, int page, QCoro::Task<> (ReportProvider::*fetch)())
{
    state.currentPage = page;
    (this->*fetch)();   // runs on by itself; its task may go
    emit changed();
}

template<typename Row>
void ReportProvider::setPageGuarded(ReportState<Row> &state, int page, QCoro::Task<> (ReportProvider::*fetch)())
{
    if (page != 1 && (page <= 0 || page > state.totalPages))
        return;
    state.currentPage = page;
    (this->*fetch)();
}

template<typename Row>
void ReportProvider::resetRows(ReportState<Row> &state)
{
    // A fetch still under way belongs to the state before the reset. A new
    // period starts at its first page with no figures: a page or a total
    // of the period before would not be this period's.
    state.m_requests.dropAll();
    state.isLoading = false;
    state.rows.clear();
    state.currentPage = 1;
    state.totalPages = 1;
    state.totalRecords = 0;
    state.totalAmount = 0;
    state.failed = false;
    state.loaded = false;
    emit changed();
}

}   // namespace reports
