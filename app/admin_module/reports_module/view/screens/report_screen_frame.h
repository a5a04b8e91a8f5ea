#pragma once

#include "admin_module/reports_module/controller/report_holders.h"
// The filter panel's accessors need its parts whole.
#include "admin_module/reports_module/view/widgets/date_picker.h"
#include "admin_module/reports_module/view/widgets/get_data_button_widget.h"
#include "admin_module/reports_module/view/widgets/months_drop_down.h"
#include "admin_module/reports_module/view/widgets/report_filter_bar.h"
#include "admin_module/reports_module/view/widgets/years_drop_down.h"
#include "admin_module/reports_module/view/widgets/report_filter_item.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class CustomAdminAppbar;
class CustomMobileAppBar;
class CustomPagination;
class QScrollArea;
class QVBoxLayout;

namespace reports {

class ReportStateBuilder;

// Where a report's page figures and busy flag live, and how another page
// is asked for; `source` is the holder whose changes redraw the screen.
struct ReportPaging {
    const ReportHolder *source = nullptr;
    std::function<bool()> loading;
    std::function<bool()> empty;
    // The last load failed; the figures are the period's (see ReportState).
    std::function<bool()> failed;
    std::function<bool()> hasFigures;
    std::function<int()> currentPage;
    std::function<int()> totalPages;
    std::function<int()> totalRecords;
    std::function<void(int)> setPage;
    int pageSize = 50;

    // A holder with state() and setPage(int): a report of the report table,
    // the customer order search.
    template<typename Holder>
    static ReportPaging of(Holder &holder)
    {
        ReportPaging paging = listOf(holder);
        paging.currentPage = [&holder] { return holder.state().currentPage; };
        paging.totalPages = [&holder] { return holder.state().totalPages; };
        paging.totalRecords = [&holder] { return holder.state().totalRecords; };
        paging.setPage = [&holder](int page) { holder.setPage(page); };
        return paging;
    }

    // One list without pages: the pager never shows.
    template<typename Holder>
    static ReportPaging listOf(const Holder &holder)
    {
        ReportPaging paging;
        paging.source = &holder;
        paging.loading = [&holder] { return holder.state().isLoading; };
        paging.empty = [&holder] { return holder.state().rows.isEmpty(); };
        paging.failed = [&holder] { return holder.state().failed; };
        paging.hasFigures = [&holder] { return holder.state().hasFigures(); };
        paging.currentPage = [] { return 1; };
        paging.totalPages = [] { return 1; };
        paging.totalRecords = [] { return 0; };
        return paging;
    }
};

// How a load starts: by the report's own load of the page held, or by
// asking the paging for page 1 (whose change loads it).
enum class ReportLoad { PageHeld, FirstPage };

// What a report screen of the standard pattern is made of. The chips
// "Today" and "This Week" always run `hooks.load`; the first frame and the
// get-data button of the other periods load as `firstLoad` and `getData` say.
struct ReportScreenSetup {
    QString titleKey;
    QList<ReportFilterItem> chips;
    ReportFilterBarHooks hooks;
    QString emptyKey;
    ReportPaging paging;
    ReportLoad firstLoad = ReportLoad::PageHeld;
    ReportLoad getData = ReportLoad::PageHeld;
    // The title and the empty text are shown as written, not looked up.
    bool fixedTexts = false;
};

// The frame of a standard report screen: the back-office app bar (the
// narrow one on phones), one scrolling column of the period filter bar,
// the report's summary and its table (loader and empty text in its place),
// and the pager fixed under the column while the period has records. The
// report is loaded once after the first frame; every change of the filter
// or of the report's holder redraws the frame and calls refreshReport(). A report screen adds its
// summary and table with setContent() from its constructor.
//
// A failed load shows its error with Retry in the table's place (Retry runs
// the report's load again); the summary's figure lines give way to "no
// data" while the period has no figures of its own (loading, failed, not
// loaded yet), and the export buttons of the screen are offered only while
// it has.
class ReportScreenFrame : public QWidget {
    Q_OBJECT

public:
    ReportFilterBar *filterBar() const { return m_filterBar; }
    ReportStateBuilder *stateBuilder() const { return m_state; }
    // Null while the period has no records.
    CustomPagination *pager() const;
    CustomAdminAppbar *wideBar() const { return m_wideBar; }
    CustomMobileAppBar *phoneBar() const { return m_phoneBar; }
    const ReportHolders &holders() const { return m_holders; }
    ReportFilter &filter() const { return m_holders.filter; }
    // Whether the report shows the figures of its period (a load of it
    // succeeded and none is under way).
    bool hasFigures() const;
    // The period an export of this screen covers, for its heading and file
    // name ("Year 2026", "01-03-2026 to 05-03-2026"): the shared filter's
    // for a screen of period chips; empty for a report without a period.
    // A report with a period of its own (a day, a month) gives it.
    virtual QString periodCaption() const;
    // `title` with the period it covers: "Total Sales Report - Year 2026".
    QString exportTitle(const QString &title) const;

protected:
    ReportScreenFrame(const ReportHolders &holders, ReportScreenSetup setup, QWidget *parent = nullptr);

    // Once: `summary` (may be null) under the filter bar, `table` in the
    // loader/empty switch.
    void setContent(QWidget *summary, QWidget *table);
    // The report's own parts follow the holders (summary texts, rows).
    virtual void refreshReport() = 0;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A holder whose changes redraw the screen.
    void follow(const ReportHolder &holder);
    void firstLoad();
    void retry();
    void refresh();
    void fitToWindow();

    ReportHolders m_holders;
    ReportScreenSetup m_setup;
    CustomAdminAppbar *m_wideBar = nullptr;
    CustomMobileAppBar *m_phoneBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    ReportFilterBar *m_filterBar = nullptr;
    ReportStateBuilder *m_state = nullptr;
    QWidget *m_summary = nullptr;
    CustomPagination *m_pager = nullptr;
    bool m_loadStarted = false;
};

}   // namespace reports
