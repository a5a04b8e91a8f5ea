/*
 * Shows what a period brought in, once per order type and once per payment method, and writes the
 * same rows to a PDF or a spreadsheet. The dailyClosing holder is the single source: the get-data
 * hook starts its fetch, refreshReport copies its rows into tables and cards, and
 * exportDailyClosing reads those rows again for the file. The window's width decides between
 * tables and cards, and an empty list swaps its section for a text. The amounts of the rows pass
 * through one round-off helper, so screen and files agree. The widgets have to exist before
 * refreshReport runs, as it uses them unchecked.
 */
#include "admin_module/reports_module/view/screens/daily_closing_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace reports {

namespace closing_parts {

// These two titles serve both as the phone's headings and as the table titles in the PDF.
const QString kOrdersTitle = QStringLiteral("Orders Summary");
const QString kPaymentsTitle = QStringLiteral("Payments Summary");

// The caption of the amount columns in the files.
QString amountHeader()
{
    // The currency stands in the caption because the amount cells of the files are written without
    // it.
    return l10n::tr("total_amount") + QStringLiteral(" (") + orderreport::currencyText() + QLatin1Char(')');
}

// For the cards, which have no column caption to carry the currency. The amount is rounded by
// amountText.
QString currencyAmount(double amount)
{
    return orderreport::currencyText() + QLatin1Char(' ') + DailyClosingReportScreen::amountText(amount);
}

// Table cells, cards, PDF and spreadsheet all reach the round-off through here. An amount that
// bypassed it could differ between the screen and the file.
double rounded(double amount)
{
    return DailyClosingReport::roundOff(amount);
}

// The label starts without words; refreshReport sets them on each run.
QLabel *emptyText(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppTextStyles::body(16, theme::color(theme::kGrey500)).applyTo(label);
    return label;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    AppTextStyles::semiBold(18, theme::color(theme::kTextPrimary)).applyTo(label);
    return label;
}

QVBoxLayout *cardColumn(QWidget *holder)
{
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    return column;
}

void clear(QVBoxLayout *column)
{
    // takeAt only detaches the item and returns null once the column is empty, which ends the
    // loop. A layout item does not own its widget, so both are deleted, the widget first because
    // it is reached through the item. Without that the old cards would stay on as children of the
    // holder.
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// One card: `left` over `lowerLeft`, `right` over `lowerRight`; the lower
// line only when `lowerLeft` is given.
QFrame *card(QWidget *parent, const QString &left, const QString &right, const QColor &rightColor,
             const QString &lowerLeft = {}, const QString &lowerRight = {})
{
    QFrame *frame = screenparts::whiteCard(QStringLiteral("dailyClosingCard"), parent);
    auto *lines = new QGridLayout(frame);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->setHorizontalSpacing(12);
    // The left column takes the spare width, so the right one stays as narrow as its text and
    // keeps to the edge.
    lines->setColumnStretch(0, 1);
    const QColor text = theme::color(theme::kTextPrimary);
    const auto place = [&](const QString &shown, int row, int column, const TextStyle &style) {
        auto *label = new QLabel(shown, frame);
        // Names come from the data. Plain text keeps the label from reading one that contains
        // markup as rich text.
        label->setTextFormat(Qt::PlainText);
        // A long name on the left wraps; counts and amounts on the right stay on one line.
        label->setWordWrap(column == 0);
        label->setAlignment((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        style.applyTo(label);
        lines->addWidget(label, row, column);
    };
    place(left, 0, 0, AppTextStyles::semiBold(15, text));
    place(right, 0, 1, AppTextStyles::semiBold(15, rightColor));
    // Payment cards pass no lower texts and end up with a single line. A `lowerRight` given
    // without `lowerLeft` is not shown.
    if (!lowerLeft.isEmpty()) {
        place(lowerLeft, 1, 0, AppTextStyles::body(14, theme::color(theme::kGrey500)));
        place(lowerRight, 1, 1, AppTextStyles::semiBold(14, text));
    }
    return frame;
}

// Period chips, no first load: the screen opens on "Day Wise" with both
// lists empty and waits for get data.
ReportScreenSetup setupOf(const ReportHolders &holders, DailyClosingReportScreen *screen)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("daily_closing_report");
    setup.chips = periodItems({QString::fromLatin1(period::kDayWise), QString::fromLatin1(period::kMonthWise),
                               QString::fromLatin1(period::kCustom)});
    // The hooks keep their own copy of `holders`, because they run long after this function has
    // returned.
    setup.hooks.reset = [holders] { holders.reports.dailyClosing.reset(); };
    // What the first frame runs; no chip of this report loads by itself.
    setup.hooks.load = [holders]() -> QCoro::Task<> {
        // The old figures go before the filter is put back on "Day Wise", so no rows of another
        // period stay under that chip.
        holders.reports.dailyClosing.reset();
        holders.filter.prepareFilterChange(QString::fromLatin1(period::kDayWise));
        // Makes the lambda a coroutine although it awaits nothing. It runs to its end in one go
        // when called.
        co_return;
    };
    setup.hooks.getData = [holders]() -> QCoro::Task<> {
        // Started, not awaited: the loader in place of the tables shows the wait.
        auto loading = holders.reports.dailyClosing.fetch();
        // Dropping a QCoro task does not cancel it: the fetch goes on after this hook has
        // finished.
        Q_UNUSED(loading);
        co_return;
    };
    // `screen` is still under construction when this setup is made. The hooks may store the
    // pointer, but nothing here may call through it yet.
    setup.hooks.exportExcel = [screen] { return screen->exportDailyClosing(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportDailyClosing(false); };
    setup.emptyKey = QStringLiteral("no_order_records");
    // One loader for both tables; each list tells its own emptiness.
    setup.paging = ReportPaging::listOf(holders.reports.dailyClosing);
    // Has to come after the assignment above, which replaces the whole paging.
    setup.paging.empty = [] { return false; };
    return setup;
}

}   // namespace closing_parts

// The setup is built before the base class, so setupOf gets a `this` that it can only pass on to
// the hooks.
DailyClosingReportScreen::DailyClosingReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, closing_parts::setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("DailyClosingReportScreen"));
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("dailyClosingTotal"));
    m_total->setWordWrap(true);
    AppTextStyles::semiBold(20, theme::color(theme::kTextPrimary)).applyTo(m_total);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dailyClosingContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    using Order = DailyClosingOrder;
    const RecordColumn<Order> orderCount = orderreport::countColumn("numbers_of_orders", &Order::totalOrders);
    m_ordersTable = new ReportTable<Order>(
        {orderreport::textColumn<Order>("type_of_order", [](const Order &row) { return row.deliveryMethodName; }),
         orderCount,
         orderreport::amountColumn<Order>("total_amount",
                                          [](const Order &row) { return closing_parts::rounded(row.totalAmount); })},
        {}, content);
    m_ordersTable->setObjectName(QStringLiteral("dailyClosingOrdersTable"));

    using Payment = DailyClosingPayment;
    // paymentName fills the first column here as well as in the cards and files, so a payment
    // without a method reads the same everywhere.
    m_paymentsTable = new ReportTable<Payment>(
        {orderreport::textColumn<Payment>("type_of_payment", &paymentName),
         orderreport::amountColumn<Payment>("total_amount",
                                            [](const Payment &row) { return closing_parts::rounded(row.amount); })},
        {}, content);
    m_paymentsTable->setObjectName(QStringLiteral("dailyClosingPaymentsTable"));

    m_ordersHeading = closing_parts::heading(closing_parts::kOrdersTitle, content);
    m_ordersCards = new QWidget(content);
    m_ordersCards->setObjectName(QStringLiteral("dailyClosingOrderCards"));
    m_ordersCardColumn = closing_parts::cardColumn(m_ordersCards);
    m_ordersEmpty = closing_parts::emptyText(content);
    m_ordersEmpty->setObjectName(QStringLiteral("dailyClosingOrdersEmpty"));
    m_paymentsHeading = closing_parts::heading(closing_parts::kPaymentsTitle, content);
    m_paymentsCards = new QWidget(content);
    m_paymentsCards->setObjectName(QStringLiteral("dailyClosingPaymentCards"));
    m_paymentsCardColumn = closing_parts::cardColumn(m_paymentsCards);
    m_paymentsEmpty = closing_parts::emptyText(content);
    m_paymentsEmpty->setObjectName(QStringLiteral("dailyClosingPaymentsEmpty"));
    // The order of this list is the order on screen: the orders section, then the payments. A box
    // layout gives hidden widgets no room, so the parts that refreshReport hides leave no gap.
    const QList<QWidget *> parts{m_ordersHeading,   m_ordersTable,   m_ordersCards,   m_ordersEmpty,
                                 m_paymentsHeading, m_paymentsTable, m_paymentsCards, m_paymentsEmpty};
    for (QWidget *part : parts)
        column->addWidget(part);

    setContent(m_total, content);
    // Comes last, because the callback runs refreshReport, which touches every widget made above.
    Responsive::followWindow(this, [this] { refreshReport(); });
}

// Carries no currency; amountHeader or currencyAmount adds it where it is wanted.
QString DailyClosingReportScreen::amountText(double amount)
{
    return AppUtils::formatPrice(closing_parts::rounded(amount));
}

QString DailyClosingReportScreen::paymentName(const DailyClosingPayment &row)
{
    return row.paymentMethod.isEmpty() ? QStringLiteral("Unknown") : row.paymentMethod;
}

// Cells follow the order of the headers, three for orders and two for payments. A row of 4 orders
// becomes the type's name, "4" and the formatted amount.
QList<PdfTableData> DailyClosingReportScreen::pdfTables(const QList<DailyClosingOrder> &orders,
                                                        const QList<DailyClosingPayment> &payments)
{
    PdfTableData orderTable;
    orderTable.title = closing_parts::kOrdersTitle;
    orderTable.headers = {l10n::tr("type_of_order"), l10n::tr("numbers_of_orders"), closing_parts::amountHeader()};
    for (const DailyClosingOrder &row : orders)
        orderTable.rows.append(
            QStringList{row.deliveryMethodName, QString::number(row.totalOrders), amountText(row.totalAmount)});
    PdfTableData paymentTable;
    paymentTable.title = closing_parts::kPaymentsTitle;
    paymentTable.headers = {l10n::tr("type_of_payment"), closing_parts::amountHeader()};
    for (const DailyClosingPayment &row : payments)
        paymentTable.rows.append(QStringList{paymentName(row), amountText(row.amount)});
    return {orderTable, paymentTable};
}

// Same columns as pdfTables, but without titles, and the count stays a number: 4 rather than the
// text "4".
QList<ExcelTableData> DailyClosingReportScreen::excelTables(const QList<DailyClosingOrder> &orders,
                                                            const QList<DailyClosingPayment> &payments)
{
    ExcelTableData orderTable;
    orderTable.headers = {l10n::tr("type_of_order"), l10n::tr("numbers_of_orders"), closing_parts::amountHeader()};
    for (const DailyClosingOrder &row : orders)
        orderTable.rows.append(QVariantList{row.deliveryMethodName, row.totalOrders,
                                            exportAmount(closing_parts::rounded(row.totalAmount))});
    ExcelTableData paymentTable;
    paymentTable.headers = {l10n::tr("type_of_payment"), closing_parts::amountHeader()};
    for (const DailyClosingPayment &row : payments)
        paymentTable.rows.append(QVariantList{paymentName(row), exportAmount(closing_parts::rounded(row.amount))});
    return {orderTable, paymentTable};
}

// Takes the holder's total as it stands, with no further round-off here. It goes into the PDF; the
// spreadsheet branch of the export does not use it.
SummaryMetrics DailyClosingReportScreen::summaryMetrics() const
{
    return {{l10n::tr("total_sales") + QStringLiteral(" (") + orderreport::currencyText() + QLatin1Char(')'),
             AppUtils::formatPrice(holders().reports.dailyClosing.totalSalesAmount())}};
}

QCoro::Task<> DailyClosingReportScreen::exportDailyClosing(bool excel)
{
    // Both lists are copied before the first await, so a reload during the writing cannot change
    // the rows or mix two periods in one file.
    const QList<DailyClosingOrder> orders = holders().reports.dailyClosing.state().rows;
    const QList<DailyClosingPayment> payments = holders().reports.dailyClosing.payments();
    const std::optional<settings::ReportPermission> permission = settings::ReportPermission::dailyClosingReport;
    if (excel) {
        auto writing =
            ReportExportService::exportTablesToExcel(this, permission, excelTables(orders, payments), periodCaption());
        // A QCoro task can be moved but not copied, hence the move into the await.
        co_await std::move(writing);
    } else {
        auto writing = ReportExportService::exportTablesToPdf(this, permission, summaryMetrics(),
                                                              pdfTables(orders, payments), periodCaption());
        co_await std::move(writing);
    }
}

// Can run at any time and any number of times: texts, rows, cards and visibility are all set anew
// from the holder.
void DailyClosingReportScreen::refreshReport()
{
    const ReportHolders &holder = holders();
    m_total->setText(l10n::tr("total_sales") + QStringLiteral(" : ")
                     + AppUtils::formatPrice(holder.reports.dailyClosing.totalSalesAmount()));
    // Tables and cards are both filled whatever the width; the visibility below picks the form
    // that shows.
    m_ordersTable->setRows(holder.reports.dailyClosing.state().rows);
    m_paymentsTable->setRows(holder.reports.dailyClosing.payments());
    fillCards();

    const bool phone = Responsive::isMobile(this);
    const bool noOrders = holder.reports.dailyClosing.state().rows.isEmpty();
    const bool noPayments = holder.reports.dailyClosing.payments().isEmpty();
    // In each section exactly one of table, cards and empty text is visible, and the heading goes
    // with the cards. On a phone with 3 order types and no payments, the orders get heading and
    // cards, while the payments show just their text.
    m_ordersHeading->setVisible(phone && !noOrders);
    m_ordersTable->setVisible(!phone && !noOrders);
    m_ordersCards->setVisible(phone && !noOrders);
    m_ordersEmpty->setVisible(noOrders);
    m_ordersEmpty->setText(phone ? l10n::tr("no_order_records") : l10n::tr("no_order_records"));
    m_paymentsHeading->setVisible(phone && !noPayments);
    m_paymentsTable->setVisible(!phone && !noPayments);
    m_paymentsCards->setVisible(phone && !noPayments);
    m_paymentsEmpty->setVisible(noPayments);
    m_paymentsEmpty->setText(phone ? l10n::tr("no_payment_records") : l10n::tr("no_payment_records"));
}

void DailyClosingReportScreen::fillCards()
{
    // Without clearing first, each refresh or resize would add a second set of cards below the old
    // one.
    closing_parts::clear(m_ordersCardColumn);
    closing_parts::clear(m_paymentsCardColumn);
    const QColor accent = theme::color(theme::kBrandTeal);
    const QColor text = theme::color(theme::kTextPrimary);
    // A row with 4 orders gives a card with the type and "4 Orders" on top, and "Total Amount:"
    // with the amount below.
    for (const DailyClosingOrder &row : holders().reports.dailyClosing.state().rows)
        m_ordersCardColumn->addWidget(closing_parts::card(
            m_ordersCards, row.deliveryMethodName, QString::number(row.totalOrders) + QStringLiteral(" Orders"), accent,
            QStringLiteral("Total Amount:"), closing_parts::currencyAmount(row.totalAmount)));
    for (const DailyClosingPayment &row : holders().reports.dailyClosing.payments())
        m_paymentsCardColumn->addWidget(
            closing_parts::card(m_paymentsCards, paymentName(row), closing_parts::currencyAmount(row.amount), text));
}

}   // namespace reports
