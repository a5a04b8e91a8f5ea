/*
 * Gives the report screens a common shell: app bars, filter bar, scrolling content, pager and the
 * handling of loading, empty and failed states. A derived constructor must call setContent once
 * its table exists, since until then refresh does nothing. The first show then queues the first
 * load, and each change of the filter or of a followed holder leads back to refresh, which redraws
 * from the callbacks in the setup's paging.
 */
#include "admin_module/reports_module/view/screens/report_screen_frame.h"

#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/custom_pagination.h"
#include "shared/responsive.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QEvent>
#include <QFrame>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace reports {

namespace {

constexpr int kMargin = 16;

// Wraps the plain page callback as a task, the form the get-data hook takes. It finishes as soon
// as the page is asked for, not when the rows arrive.
QCoro::Task<> askForPage(std::function<void(int)> setPage, int page)
{
    setPage(page);   // the page's load runs on by itself; the table's loader shows it
    co_return;
}

}   // namespace

ReportScreenFrame::ReportScreenFrame(const ReportHolders &holders, ReportScreenSetup setup, QWidget *parent)
    : QWidget(parent), m_holders(holders), m_setup(std::move(setup))
{
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, theme::color(theme::kShellBackground));
    setPalette(ground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const QString title = m_setup.fixedTexts ? m_setup.titleKey : l10n::tr(m_setup.titleKey);
    ChromeContext chrome;
    // Without a registered context the bar gets a default-constructed one.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_wideBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    outer->addWidget(m_wideBar);
    MobileAppBarOptions options;
    options.title = title;
    m_phoneBar = new CustomMobileAppBar(options, {}, this);
    outer->addWidget(m_phoneBar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("reportScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget(m_scroll);
    page->setAutoFillBackground(false);
    m_scroll->setWidget(page);
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    m_column->setSpacing(kMargin);
    // Must come before the filter bar is made, as the bar is handed the hooks there. The callback
    // is captured by copy, so the hook does not depend on this frame.
    if (m_setup.getData == ReportLoad::FirstPage && m_setup.paging.setPage)
        m_setup.hooks.getData = [setPage = m_setup.paging.setPage] { return askForPage(setPage, 1); };
    m_filterBar = new ReportFilterBar(m_holders.filter, m_setup.chips, m_setup.hooks, page);
    m_column->addWidget(m_filterBar);
    outer->addWidget(m_scroll, 1);

    m_pager = new CustomPagination(
        1, 1, 0, m_setup.paging.pageSize,
        [this](int chosen) {
            if (m_setup.paging.setPage)
                m_setup.paging.setPage(chosen);
        },
        this);
    m_pager->setContentsMargins(kMargin, 8, kMargin, 8);
    outer->addWidget(m_pager);

    connect(&m_holders.filter, &ReportFilter::changed, this, &ReportScreenFrame::refresh);
    if (m_setup.paging.source)
        follow(*m_setup.paging.source);
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

void ReportScreenFrame::follow(const ReportHolder &holder)
{
    connect(&holder, &ReportHolder::changed, this, &ReportScreenFrame::refresh);
}

// Asks whether the pager would show within this frame, so the answer holds even while the screen
// itself is hidden. Returns null when refresh has hidden it for lack of records.
CustomPagination *ReportScreenFrame::pager() const
{
    return m_pager->isVisibleTo(this) ? m_pager : nullptr;
}

// Either widget may be null. The paging's loading and empty callbacks are called without a check,
// here and in refresh, so each setup has to provide them.
void ReportScreenFrame::setContent(QWidget *summary, QWidget *table)
{
    QWidget *page = m_scroll->widget();
    if (summary) {
        summary->setParent(page);
        m_column->addWidget(summary);
        m_summary = summary;
    }
    // In a box of its own, whose size hint keeps the table's fixed height.
    auto *box = new QWidget;
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    if (table)
        boxColumn->addWidget(table);
    const QString emptyText = m_setup.fixedTexts ? m_setup.emptyKey : l10n::tr(m_setup.emptyKey);
    m_state = new ReportStateBuilder(m_setup.paging.loading(), m_setup.paging.empty(), emptyText, box, page);
    if (m_setup.hooks.load)
        m_state->setRetry([this] { retry(); });
    m_column->addWidget(m_state);
    m_column->addStretch(1);
    // The table grows with its rows; the switch around it sizes by its shown page.
    if (table)
        table->installEventFilter(this);
    refresh();
}

bool ReportScreenFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes of the state widget itself are left out, so its own layout change does not ask for
    // another. The event is only observed and goes on to its target.
    if (event->type() == QEvent::Resize && m_state && watched != m_state)
        m_state->updateGeometry();
    return QWidget::eventFilter(watched, event);
}

// A screen can be shown many times, but the flag lets just the first showing start a load.
void ReportScreenFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    // After the first frame, as the opener has readied the shared state by then.
    QTimer::singleShot(0, this, &ReportScreenFrame::firstLoad);
}

void ReportScreenFrame::firstLoad()
{
    if (m_setup.firstLoad == ReportLoad::FirstPage) {
        if (m_setup.paging.setPage)
            m_setup.paging.setPage(1);
    } else if (m_setup.hooks.load) {
        m_setup.hooks.load();
    }
}

void ReportScreenFrame::retry()
{
    // The page held, for the period and filter held: what failed to load.
    if (m_setup.hooks.load)
        m_setup.hooks.load();   // runs on by itself; the table's loader shows it
}

bool ReportScreenFrame::hasFigures() const
{
    // A report that gives no hasFigures callback counts as having its figures, which leaves its
    // exports enabled.
    return m_setup.paging.hasFigures ? m_setup.paging.hasFigures() : true;
}

QString ReportScreenFrame::periodCaption() const
{
    // Without period chips the shared filter's period does not apply to the report, so the caption
    // is empty.
    return m_setup.chips.isEmpty() ? QString() : m_holders.filter.periodCaption();
}

// With the caption "May", "Refund Details" becomes "Refund Details - May"; with an empty caption
// the title stays as it is.
QString ReportScreenFrame::exportTitle(const QString &title) const
{
    const QString period = periodCaption();
    return period.isEmpty() ? title : title + QStringLiteral(" - ") + period;
}

void ReportScreenFrame::refresh()
{
    if (!m_state)
        return;   // the report's parts are not made yet
    const ReportPaging &paging = m_setup.paging;
    // The derived screen fills its table first, so the state and pager set below go with the new
    // rows.
    refreshReport();
    // The failed callback is optional; without it a load never counts as failed.
    const bool failed = paging.failed && paging.failed();
    m_state->setState(paging.loading(), paging.empty(), failed);
    const bool figures = hasFigures();
    if (m_summary)
        screenparts::showFigures(m_summary, figures);
    // An export writes the period's figures: only once they have loaded.
    for (ExportReportButton *button : findChildren<ExportReportButton *>()) {
        // Buttons are looked up on each refresh, so ones a derived screen adds later are covered
        // too.
        button->setEnabled(figures);
        button->setToolTip(figures ? QString() : l10n::tr("export_needs_loaded_report"));
    }
    const int records = paging.totalRecords();
    // A click on a caption sorts the rows loaded: one page of several.
    const bool severalPages = paging.setPage && records > 0 && paging.totalPages() > 1;
    // With 45 records on 3 pages the tables are told that sorting covers one page; with a single
    // page, no records or no page callback they are not.
    for (ReportDataTable *table : findChildren<ReportDataTable *>())
        table->setSortsOnePage(severalPages);
    // With no records the pager is hidden and keeps its previous numbers.
    m_pager->setVisible(records > 0);
    if (records > 0)
        m_pager->setPage(paging.currentPage(), paging.totalPages(), records);
}

// Exactly one of the two bars is left visible. Called once during construction and again as the
// window changes.
void ReportScreenFrame::fitToWindow()
{
    const bool phone = Responsive::isMobile(this);
    m_wideBar->setVisible(!phone);
    m_phoneBar->setVisible(phone);
}

}   // namespace reports
