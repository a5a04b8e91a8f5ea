/*
 * Puts the dashboard page together and feeds it from state shared with the report screens. build
 * lays out the cards, the chart and three list panels, then connects the filter and the report
 * holders to the refresh methods, which copy the first rows of each report into the table models.
 * The first showEvent starts fetchDashbaordData, which loads everything and then swaps the loader
 * for the page. The links of the panels check a permission before they open the full report.
 * Because filter and holders are shared, changes made in a report screen arrive here too.
 */
#include "admin_module/dashboard/view/dashboard_overview_screen.h"

#include "admin_module/dashboard/controller/dashboard_provider.h"
#include "admin_module/dashboard/view/dashboard_cards_widget.h"
#include "admin_module/dashboard/view/dashboard_format.h"
#include "admin_module/dashboard/view/dashboard_list_panel.h"
#include "admin_module/dashboard/view/sales_overview_chart.h"
#include "admin_module/reports_module/controller/report_filter.h"
#include "admin_module/reports_module/controller/report_states.h"
#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/responsive.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace dashboard {

namespace {

using reports::SalesByCategoryModel;
using reports::SalesByTopSellingModel;
using reports::TotalSalesModel;

// Limits the tables only; whether a link shows is decided from the full list of rows.
constexpr int kShownRows = 5;
const QString kToday = QStringLiteral("Today");

// A list shorter than the limit, or an empty one, comes back whole.
template<typename Row>
QList<Row> firstRows(const QList<Row> &rows)
{
    return rows.mid(0, std::min<qsizetype>(rows.size(), kShownRows));
}

// One column, its fields set one by one: GCC 12 fails on a brace list that
// leaves the later fields to their defaults.
template<typename Row>
RecordColumn<Row> column(const QString &headerKey, std::function<QString(const Row &)> text,
                         Qt::Alignment alignment = Qt::AlignCenter)
{
    RecordColumn<Row> made;
    made.headerKey = headerKey;
    made.text = std::move(text);
    made.alignment = alignment;
    return made;
}

// Two columns have a fallback for a value that is missing or empty: the point-of-sale id gives way
// to the order id, and the split payment text to the plain payment method.
QList<RecordColumn<TotalSalesModel>> orderColumns()
{
    using Row = TotalSalesModel;
    return {
        column<Row>(QStringLiteral("dashboard_overview_order_id"),
                    [](const Row &r) { return r.posOrderId && !r.posOrderId->isEmpty() ? *r.posOrderId : r.orderId; }),
        column<Row>(QStringLiteral("dashboard_overview_customer"), [](const Row &r) { return r.name; }),
        column<Row>(QStringLiteral("dashboard_overview_mobile_no"),
                    [](const Row &r) { return r.mobileNo.isEmpty() ? QStringLiteral("-") : r.mobileNo; }),
        column<Row>(QStringLiteral("dashboard_overview_date_time"),
                    [](const Row &r) { return AppUtils::formatDate(r.transDate); }),
        column<Row>(QStringLiteral("dashboard_overview_payment_type"),
                    [](const Row &r) {
                        return r.splitPaymentMethod && !r.splitPaymentMethod->isEmpty() ? *r.splitPaymentMethod
                                                                                        : r.paymentMethod;
                    }),
        column<Row>(QStringLiteral("dashboard_overview_amount"),
                    [](const Row &r) { return CurrencyFormatter::toCurrency(r.totalAmount); }),
        column<Row>(QStringLiteral("dashboard_overview_order_type"), [](const Row &r) { return r.deliveryMethodName; }),
    };
}

// The bar keeps the two ids apart: "1" with "23" gives "1|23", while "12" with "3" gives "12|3".
// Without it both rows would share one key. An order without the second id ends in the bar.
QString orderKey(const TotalSalesModel &r)
{
    return r.orderId + QLatin1Char('|') + r.posOrderId.value_or(QString());
}

// Compares every field that the order columns read. A column that starts to read another field
// needs it here too, or a change in that field would not count as a difference.
bool sameOrder(const TotalSalesModel &a, const TotalSalesModel &b)
{
    return a.transDate == b.transDate && a.orderId == b.orderId && a.name == b.name
           && a.splitPaymentMethod == b.splitPaymentMethod && a.mobileNo == b.mobileNo
           && a.paymentMethod == b.paymentMethod && a.deliveryMethodName == b.deliveryMethodName
           && a.totalAmount == b.totalAmount && a.posOrderId == b.posOrderId;
}

// The header keys are empty because this panel is built without a header.
QList<RecordColumn<SalesByTopSellingModel>> topSellingColumns()
{
    using Row = SalesByTopSellingModel;
    return {
        column<Row>(
            QString(), [](const Row &r) { return r.itemName; }, Qt::AlignLeft | Qt::AlignVCenter),
        column<Row>(
            QString(),
            [](const Row &r) {
                // Makes a cell of two lines, the amount above the quantity sold. The decimal
                // setting is read each time the text is made, so no copy of it can go stale here.
                return CurrencyFormatter::toCurrency(r.totalAmount) + QLatin1Char('\n')
                       + l10n::tr("dashboard_overview_sold") + QStringLiteral(" : ")
                       + soldQuantity(r.weight, r.unit, r.totalQuantity, weightDecimals());
            },
            Qt::AlignRight | Qt::AlignVCenter),
    };
}

// Covers the fields behind both columns, weight and unit included, since soldQuantity writes them
// into the second one.
bool sameTopSelling(const SalesByTopSellingModel &a, const SalesByTopSellingModel &b)
{
    return a.itemName == b.itemName && a.totalQuantity == b.totalQuantity && a.totalAmount == b.totalAmount
           && a.weight == b.weight && a.unit == b.unit;
}

QList<RecordColumn<SalesByCategoryModel>> categoryColumns()
{
    using Row = SalesByCategoryModel;
    return {
        column<Row>(
            QString(), [](const Row &r) { return r.cateName; }, Qt::AlignLeft | Qt::AlignVCenter),
        column<Row>(
            QString(), [](const Row &r) { return CurrencyFormatter::toCurrency(r.totalAmount); },
            Qt::AlignRight | Qt::AlignVCenter),
    };
}

}   // namespace

// The models of the three lists.
struct DashboardOverviewScreen::Models {
    Models();

    // The panels hold plain pointers to these three members, so the struct has to stay at one
    // address as long as the screen uses it.
    RecordTableModel<TotalSalesModel> orders;
    RecordTableModel<SalesByTopSellingModel> topSelling;
    RecordTableModel<SalesByCategoryModel> categories;
};

// The key of a top-selling row joins name and unit, so one item sold both by weight and by piece
// gives two rows with different keys. A category is known by its name alone.
DashboardOverviewScreen::Models::Models()
    : orders(orderColumns(), &orderKey),
      topSelling(topSellingColumns(),
                 [](const SalesByTopSellingModel &r) { return r.itemName + QLatin1Char('|') + r.unit; }),
      categories(categoryColumns(), [](const SalesByCategoryModel &r) { return r.cateName; })
{
}

// Takes its collaborators from the registry; the other constructor accepts them from the caller
// and does all the work.
DashboardOverviewScreen::DashboardOverviewScreen(QWidget *parent)
    : DashboardOverviewScreen(DashboardScreenContext::fromRegistry(), parent)
{
}

// The models are created in the initialiser list because build already passes their addresses to
// the panels.
DashboardOverviewScreen::DashboardOverviewScreen(DashboardScreenContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_models(new Models)
{
    setObjectName(QStringLiteral("dashboardOverviewScreen"));
    AppStyle::paintWhite(this);
    build();
}

DashboardOverviewScreen::~DashboardOverviewScreen()
{
    // Models is not a QObject, so no parent deletes it. This runs before QWidget deletes the child
    // panels; a Qt view lets go of a model that is destroyed under it, so the tables are not left
    // with a dangling pointer.
    delete m_models;
}

void DashboardOverviewScreen::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *bar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("dashboard_overview_title"),
                                      m_context.chrome, this);
    root->addWidget(bar);
    m_stack = new QStackedLayout;
    root->addLayout(m_stack, 1);
    // The first widget added to a stacked layout becomes the current one, so the loader shows
    // until fetchDashbaordData switches to the page.
    m_stack->addWidget(commonLoader());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dashboardBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar always there, the width left for the page stays the same whether or not its
    // content is taller than the window.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    // Kept because resizeEvent sets the page margins through it.
    m_column = column;
    column->setSpacing(16);

    m_cards = new DashboardCardsWidget(*m_context.dashboard, page);
    column->addWidget(m_cards);
    m_chart = new SalesOverviewChart(*m_context.dashboard, page);
    column->addWidget(m_chart);
    m_orderList =
        new DashboardListPanel(QStringLiteral("dashboard_overview_order_list"),
                               QStringLiteral("dashboard_overview_no_recent_orders"), &m_models->orders, true, page);
    column->addWidget(m_orderList);
    auto *halves = new QHBoxLayout;
    halves->setSpacing(16);
    m_topSelling = new DashboardListPanel(QStringLiteral("dashboard_overview_top_selling_item"),
                                          QStringLiteral("dashboard_overview_no_top_selling_items"),
                                          &m_models->topSelling, false, page);
    m_byCategory =
        new DashboardListPanel(QStringLiteral("dashboard_overview_sales_by_category"),
                               QStringLiteral("dashboard_overview_no_sales_data"), &m_models->categories, false, page);
    // Aligned to the top, each half keeps its own height; otherwise the shorter panel would be
    // stretched to match the taller one.
    halves->addWidget(m_topSelling, 1, Qt::AlignTop);
    halves->addWidget(m_byCategory, 1, Qt::AlignTop);
    column->addLayout(halves);
    // Takes up spare height at the bottom, so the panels are not pulled apart in a tall window.
    column->addStretch(1);
    m_scroll->setWidget(page);
    m_stack->addWidget(m_scroll);

    connect(m_orderList->viewAll(), &QPushButton::clicked, this, &DashboardOverviewScreen::openTotalSales);
    connect(m_topSelling->viewAll(), &QPushButton::clicked, this, &DashboardOverviewScreen::openTopSelling);
    connect(m_byCategory->viewAll(), &QPushButton::clicked, this, &DashboardOverviewScreen::openSalesByCategory);

    // Has to be set before the first refreshOrders, which compares it with the current period. If
    // the filter already stands on the day, orders held from before appear at once; with another
    // period the table starts empty.
    m_lastPeriod = m_context.filter->reportPeriod();
    connect(m_context.filter, &reports::ReportFilter::changed, this, &DashboardOverviewScreen::refreshOrders);
    connect(&m_context.reports->totalSales, &reports::ReportHolder::changed, this,
            &DashboardOverviewScreen::refreshOrders);
    connect(&m_context.reports->salesByTopSelling, &reports::ReportHolder::changed, this,
            &DashboardOverviewScreen::refreshTopSelling);
    connect(&m_context.reports->salesByCategory, &reports::ReportHolder::changed, this,
            &DashboardOverviewScreen::refreshCategories);
    // The holders may have been filled before this screen existed, and no signal would report
    // those rows.
    refreshOrders();
    refreshTopSelling();
    refreshCategories();
}

void DashboardOverviewScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The same panels at every width; a phone's window keeps narrower edges.
    const int edge = Responsive::isMobile(this) ? 10 : 20;
    m_column->setContentsMargins(edge, 16, edge, 24);
}

void DashboardOverviewScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it comes back into view, so the flag keeps the loading
    // to once for each screen.
    if (m_started)
        return;
    m_started = true;
    // After the first frame has been drawn.
    QTimer::singleShot(0, this, [this] { fetchDashbaordData(); });
}

QCoro::Task<> DashboardOverviewScreen::fetchDashbaordData()
{
    // The coroutine can outlive the screen, which may be closed while a reply is awaited. The
    // guarded pointer turns null then and is tested before any member is touched again.
    const QPointer<DashboardOverviewScreen> self(this);
    DashboardProvider *dashboard = m_context.dashboard;
    reports::ReportStates *reports = m_context.reports;
    // Set before the loads start, so that refreshOrders has seen the day as the period by the time
    // the day's rows arrive and lets them into the table.
    m_context.filter->setReportPeriod(kToday);
    // All five run at once; the indicator goes when the last has ended.
    std::vector<QCoro::Task<>> running;
    // A QCoro task starts running when it is called, not when it is awaited, so every load is
    // under way before the loop begins. Loads of 1, 1, 4, 2 and 1 seconds therefore take about 4
    // seconds together, not 9.
    running.push_back(dashboard->fetchOrderSummary());
    running.push_back(dashboard->fetchOrderOverview(DashboardProvider::kThisWeek));
    running.push_back(reports->totalSales.fetch());
    running.push_back(reports->salesByTopSelling.fetch());
    running.push_back(reports->salesByCategory.fetch());
    for (QCoro::Task<> &task : running) {
        // The try block sits inside the loop so that one failed load is logged and the remaining
        // ones are still awaited. Around the loop it would end the waiting at the first error.
        try {
            co_await std::move(task);
        } catch (const std::exception &error) {
            qDebug().noquote() << QString::fromUtf8(error.what());
        }
    }
    // Nothing is left to update when the screen has gone; the loop above used only the coroutine's
    // own variables.
    if (!self)
        co_return;
    self->m_loading = false;
    // Reached after failed loads as well, so the page then appears with whatever the state holds,
    // and panels without rows show their empty text.
    self->m_stack->setCurrentWidget(self->m_scroll);
}

// Runs for a change of the filter and for a change of the rows, and cannot tell which one called
// it. The table is therefore filled only when the period is the day now and was the day at the
// previous call.
void DashboardOverviewScreen::refreshOrders()
{
    const QString period = m_context.filter->reportPeriod();
    const QList<TotalSalesModel> &rows = m_context.reports->totalSales.state().rows;
    // Rows loaded for another period by a report screen that shares the
    // state are not the day's: the table keeps what it shows.
    if (period == kToday && m_lastPeriod == kToday)
        m_models->orders.replaceRecords(firstRows(rows), &sameOrder);
    // Stored after the test on purpose of the order of signals: when the filter goes back to the
    // day, its own signal comes while the rows may still belong to the old period, so that call is
    // skipped. The next signal from the rows finds the day twice and fills the table.
    m_lastPeriod = period;
    // Follows the rows held in the shared state, even when the table above was left as it was.
    m_orderList->setHasRows(!rows.isEmpty());
}

// With eight rows held, the table gets the first five and the link shows; with none, the model is
// emptied, the panel turns to its empty text and the link goes.
void DashboardOverviewScreen::refreshTopSelling()
{
    const QList<SalesByTopSellingModel> &rows = m_context.reports->salesByTopSelling.state().rows;
    m_models->topSelling.replaceRecords(firstRows(rows), &sameTopSelling);
    m_topSelling->setHasRows(!rows.isEmpty());
}

void DashboardOverviewScreen::refreshCategories()
{
    const QList<SalesByCategoryModel> &rows = m_context.reports->salesByCategory.state().rows;
    // The comparison covers both things a category row displays, its name and its amount.
    m_models->categories.replaceRecords(firstRows(rows),
                                        [](const SalesByCategoryModel &a, const SalesByCategoryModel &b) {
                                            return a.cateName == b.cateName && a.totalAmount == b.totalAmount;
                                        });
    m_byCategory->setHasRows(!rows.isEmpty());
}

// A refusal also shows a message to the user, so this belongs in the answer to a click and not in
// a silent check, such as one that decides whether to show a link.
bool DashboardOverviewScreen::mayOpen(settings::ReportPermission permission) const
{
    if (m_context.mayView(permission))
        return true;
    CustomToast::showFailedCustomToast(l10n::tr("dashboard_overview_you_do_not_have_access"));
    return false;
}

// Opens the report with the filter and the held rows as they are, unlike openSalesByCategory.
void DashboardOverviewScreen::openTotalSales()
{
    if (mayOpen(settings::ReportPermission::totalSales))
        chrome::openOnTop<nav::Id::TotalSalesReport>();
}

void DashboardOverviewScreen::openTopSelling()
{
    if (mayOpen(settings::ReportPermission::salesByTopSelling))
        chrome::openOnTop<nav::Id::SalesByTopSellingReport>();
}

void DashboardOverviewScreen::openSalesByCategory()
{
    // Leaves before anything is changed, so a refused click does not disturb the filter and rows
    // that other screens share.
    if (!mayOpen(settings::ReportPermission::salesByCategory))
        return;
    // The report opens on the day, from its first page.
    m_context.filter->setReportPeriod(kToday);
    // Comes before the report is opened, so the new screen finds the period and the cleared state
    // already in place.
    m_context.reports->salesByCategory.reset();
    chrome::openOnTop<nav::Id::SalesByCategoryReport>();
}

}   // namespace dashboard
