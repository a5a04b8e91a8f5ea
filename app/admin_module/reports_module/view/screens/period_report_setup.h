#pragma once

// The frame setup of the paged reports over today, this week, a month, a
// year or a custom range whose get data asks for the first page (the void,
// discount and refunded orders, tax summary and expense reports). Included
// by their .cpp files only.

#include "admin_module/reports_module/view/screens/report_screen_frame.h"

namespace reports {

template<typename Screen, typename Row>
struct PeriodReportKind {
    const char *titleKey = nullptr;
    const char *emptyKey = nullptr;
    PagedReport<Row> ReportStates::*report = nullptr;
    QCoro::Task<> (Screen::*exportTo)(bool excel) = nullptr;
    ReportLoad firstLoad = ReportLoad::PageHeld;
};

template<typename Screen, typename Row>
ReportScreenSetup periodReportSetup(const ReportHolders &holders, Screen *screen,
                                    const PeriodReportKind<Screen, Row> &kind)
{
    ReportScreenSetup setup;
    setup.titleKey = QString::fromLatin1(kind.titleKey);
    setup.chips = periodItems({QString::fromLatin1(period::kToday), QString::fromLatin1(period::kThisWeek),
                               QString::fromLatin1(period::kMonthWise), QString::fromLatin1(period::kYearWise),
                               QString::fromLatin1(period::kCustom)});
    PagedReport<Row> &report = holders.reports.*kind.report;
    setup.hooks.reset = [&report] { report.reset(); };
    setup.hooks.load = [&report] { return report.fetch(); };
    setup.firstLoad = kind.firstLoad;
    setup.getData = ReportLoad::FirstPage;
    setup.hooks.exportExcel = [screen, exportTo = kind.exportTo] { return (screen->*exportTo)(true); };
    setup.hooks.exportPdf = [screen, exportTo = kind.exportTo] { return (screen->*exportTo)(false); };
    setup.emptyKey = QString::fromLatin1(kind.emptyKey);
    setup.paging = ReportPaging::of(report);
    return setup;
}

}   // namespace reports
