/*
 * Lays out the daily and the monthly fiscal report for a receipt roll and returns each as PDF
 * bytes. Both builders work alike: they set up styles and a label formatter, collect the VAT
 * labels or rates that decide which rows appear, append nodes from top to bottom to one list, and
 * hand that list as a column to renderPdf. The order of the appends is therefore the order on
 * paper. The daily report prints a section per report and then a summary over all of them, while
 * the monthly one prints a single report.
 */
#include "admin_module/reports_module/print/fiscal_layout.h"

#include "core/utils/app_utils.h"
#include "print_module/labels/print_label_format.h"

#include <QDate>
#include <QTime>

namespace reports {

namespace {

using namespace printpage;

QString fiscalAmount(double value, const QString &currency)
{
    return AppUtils::formatPrice(value, 2) + QLatin1Char(' ') + currency;
}

// An invalid time gives an empty text, so the row keeps its label and shows no value.
QString fiscalDateTime(const QDateTime &when)
{
    return when.isValid() ? AppUtils::formatDateTime(when, QStringLiteral("HH:mm")) : QString();
}

QString fiscalDate(const QDateTime &when)
{
    return when.isValid() ? AppUtils::formatDate(when) : QString();
}

// For rows whose label is put together at run time, such as the sales label followed by a VAT
// letter. The formatter's detailRow takes a fixed label selector and cannot serve there.
NodePtr valueRow(const QString &label, const QString &value, const TextStyle &style, Direction direction)
{
    BoxStyle spacing;
    spacing.padTop = 1.5;
    spacing.padBottom = 1.5;
    return box(row({flex(PrintLabelFormat::t(label, style, direction)),
                    autoCell(PrintLabelFormat::t(value, style, direction))},
                   MainAlign::SpaceBetween, CrossAlign::Center),
               spacing);
}

NodePtr dashedRule()
{
    DividerStyle dashed;
    dashed.dash = 3;
    return divider(dashed);
}

// strong has the size of plain and differs only in weight, so totals stand out while their rows
// stay in line with the rest.
struct FiscalStyles {
    TextStyle shop, title, heading, plain, strong;
    FiscalStyles()
    {
        shop.size = 14;
        shop.bold = true;
        title.size = 12;
        title.bold = true;
        heading.size = 10;
        heading.bold = true;
        plain.size = 9;
        strong.size = 9;
        strong.bold = true;
    }
};

}   // namespace

// The reports must come in order and share one currency: the summary takes its period and number
// range from the first and last entry, and adds amounts without converting them. With no reports,
// only the heading and the closing lines are printed.
QByteArray buildFiscalDailyReportPdf(const FiscalDailyInputs &in)
{
    const FiscalStyles st;
    const PrintLabelFormat fmt(in.primaryLabels, in.secondaryLabels, in.primaryRtl, in.secondaryRtl);
    const Direction dir = fmt.baseDirection();
    const auto l = [&](PrintLabels::Selector sel) { return fmt.l(sel); };
    TextOptions centredText;
    centredText.align = Align::Center;

    // Gathers the VAT labels of all reports before any is printed, so that each section and the
    // summary show the same rows in the same order. Labels keep the order of first appearance: A,
    // B in one report and B, C in the next give A, B, C. Empty labels get no row.
    QStringList labels;
    for (const reports::FiscalDailyReportModel &report : in.reports)
        for (const reports::FiscalVatValueModel &entry : report.netSalesByVat)
            if (!entry.label.isEmpty() && !labels.contains(entry.label))
                labels << entry.label;

    QList<NodePtr> c;
    c << center(text(in.shopName, st.shop, centredText));
    c << fmt.line(&PrintLabels::dailyFiscalReport, st.title, Align::Center, true) << divider();
    for (const reports::FiscalDailyReportModel &report : in.reports) {
        const QString currency = report.referenceCurrency;
        c << row({flex(PrintLabelFormat::t(fiscalDateTime(report.reportDate), st.strong, dir)),
                  autoCell(PrintLabelFormat::t(l(&PrintLabels::reportsNo) + QStringLiteral(": ")
                                                   + QString::number(report.reportNumber),
                                               st.strong, dir))},
                 MainAlign::SpaceBetween, CrossAlign::Center);
        c << gap(4);
        c << fmt.detailRow(&PrintLabels::salesStart, fiscalDateTime(report.salesStartTime), st.plain);
        c << fmt.detailRow(&PrintLabels::salesEnd, fiscalDateTime(report.salesEndTime), st.plain) << gap(4);
        // as_const keeps the loop from detaching the shared Qt list, which would copy it.
        for (const QString &label : std::as_const(labels))
            c << valueRow(l(&PrintLabels::salesAt) + QLatin1Char(' ') + label,
                          fiscalAmount(report.netSalesFor(label), currency), st.plain, dir);
        c << gap(4);
        // The tax rows use the same label list as the sales rows above, so the two blocks match
        // line by line.
        for (const QString &label : std::as_const(labels))
            c << valueRow(label + QLatin1Char(' ') + l(&PrintLabels::tax),
                          fiscalAmount(report.vatAmountFor(label), currency), st.plain, dir);
        c << dashedRule();
        c << fmt.detailRow(&PrintLabels::totalTax, fiscalAmount(report.totalVat, currency), st.strong);
        c << fmt.detailRow(&PrintLabels::grossSales, fiscalAmount(report.grossSales, currency), st.strong);
        c << fmt.detailRow(&PrintLabels::evidenceCurrency, currency, st.plain) << divider();
    }

    // first and last need a list that is not empty, so this guard must stay around the whole
    // summary.
    if (!in.reports.isEmpty()) {
        const reports::FiscalDailyReportModel &first = in.reports.first();
        const reports::FiscalDailyReportModel &last = in.reports.last();
        const QString currency = first.referenceCurrency;
        const QString equals(30, QLatin1Char('='));
        c << gap(8) << center(text(equals, st.strong, centredText));
        c << fmt.line(&PrintLabels::summary, st.heading, Align::Center, true);
        c << center(text(equals, st.strong, centredText)) << gap(4);
        c << fmt.detailRow(&PrintLabels::period,
                           fiscalDate(first.reportDate) + QStringLiteral(" - ") + fiscalDate(last.reportDate),
                           st.plain);
        c << fmt.detailRow(
            &PrintLabels::reportsNo,
            QString::number(first.reportNumber) + QStringLiteral(" - ") + QString::number(last.reportNumber), st.plain);
        c << fmt.detailRow(&PrintLabels::evidenceCurrency, currency, st.plain) << divider();
        // Adds up one figure over all reports; the function passed in picks the figure. Gross
        // sales of 100.50 and 50.25 give 150.75. It sums the stored values, and rounding to two
        // decimals happens only when fiscalAmount prints the result.
        const auto sumOf = [&](auto value) {
            double sum = 0;
            for (const reports::FiscalDailyReportModel &report : in.reports)
                sum += value(report);
            return sum;
        };
        // The inner function captures label by reference, which holds because sumOf calls it at
        // once and does not keep it.
        for (const QString &label : std::as_const(labels))
            c << valueRow(l(&PrintLabels::salesAt) + QLatin1Char(' ') + label,
                          fiscalAmount(sumOf([&](const auto &r) { return r.netSalesFor(label); }), currency), st.plain,
                          dir);
        c << gap(4);
        for (const QString &label : std::as_const(labels))
            c << valueRow(label + QLatin1Char(' ') + l(&PrintLabels::tax),
                          fiscalAmount(sumOf([&](const auto &r) { return r.vatAmountFor(label); }), currency), st.plain,
                          dir);
        c << dashedRule();
        c << fmt.detailRow(&PrintLabels::totalTax,
                           fiscalAmount(sumOf([](const auto &r) { return r.totalVat; }), currency), st.strong);
        c << fmt.detailRow(&PrintLabels::grossSales,
                           fiscalAmount(sumOf([](const auto &r) { return r.grossSales; }), currency), st.strong)
          << divider();
    }
    c << center(text(l(&PrintLabels::poweredBy) + QStringLiteral(" Tablorix"), st.plain, centredText));
    c << fmt.line(&PrintLabels::thankYou, st.strong, Align::Center, true);
    return renderPdf(column(c, CrossAlign::Stretch), rollPage(in.is80mm, dir), in.theme);
}

// Unlike the daily report, this one adds nothing up: the totals are printed as the report brings
// them. It also has no shop name line.
QByteArray buildFiscalMonthlyReportPdf(const FiscalMonthlyInputs &in)
{
    const FiscalStyles st;
    const PrintLabelFormat fmt(in.primaryLabels, in.secondaryLabels, in.primaryRtl, in.secondaryRtl);
    const Direction dir = fmt.baseDirection();
    const auto l = [&](PrintLabels::Selector sel) { return fmt.l(sel); };
    const reports::FiscalMonthlyReportModel &report = in.report;
    const QString currency = report.referenceCurrency;
    TextOptions centredText;
    centredText.align = Align::Center;

    // Drops rates without a letter, since the letter is both the row's label and the key for
    // looking up its amounts. The three blocks below share this list and so agree in rows and
    // order. Repeated letters are not merged.
    QList<reports::FiscalVatRateModel> rates;
    for (const reports::FiscalVatRateModel &rate : report.vatRates)
        if (!rate.letter.isEmpty())
            rates << rate;
    QString periodEnd;
    if (report.periodEnd) {
        periodEnd = fiscalDateTime(*report.periodEnd);
    } else {
        // Without a stored end, the period closes at the last second of the month. For February
        // 2024, 1 February plus 29 - 1 days gives the 29th, and the time prints as 23:59. A year
        // and month that form no date, such as month 0, leave the value empty.
        const QDate firstDay(int(report.year), int(report.month), 1);
        periodEnd = firstDay.isValid()
                        ? fiscalDateTime(QDateTime(firstDay.addDays(firstDay.daysInMonth() - 1), QTime(23, 59, 59)))
                        : QString();
    }

    QList<NodePtr> c;
    c << fmt.line(&PrintLabels::monthlyFiscalReport, st.title, Align::Center, true) << gap(8);
    c << fmt.detailRow(&PrintLabels::from, fiscalDateTime(report.periodStart), st.plain);
    c << fmt.detailRow(&PrintLabels::to, periodEnd, st.plain);
    c << fmt.detailRow(&PrintLabels::reportDate, fiscalDateTime(report.reportGeneratedDateTime), st.plain);
    // The range needs both ends; with only one of them known, the row is left out.
    if (report.firstReportNumber && report.lastReportNumber)
        c << fmt.detailRow(&PrintLabels::reportsNo,
                           QString::number(*report.firstReportNumber) + QStringLiteral(" - ")
                               + QString::number(*report.lastReportNumber),
                           st.plain);
    c << divider();
    // The percentage is printed as it stands, so it must already be in percent: 20 prints as
    // 20.00%, while 0.2 would print as 0.20%.
    for (const reports::FiscalVatRateModel &rate : std::as_const(rates))
        c << valueRow(rate.letter, QString::number(rate.percentage, 'f', 2) + QLatin1Char('%'), st.plain, dir);
    c << divider();
    // Amounts are looked up by letter, not by position, so the report's amounts need not follow
    // the order of its rates.
    for (const reports::FiscalVatRateModel &rate : std::as_const(rates))
        c << valueRow(l(&PrintLabels::salesAt) + QLatin1Char(' ') + rate.letter,
                      fiscalAmount(report.netSalesFor(rate.letter), currency), st.plain, dir);
    c << gap(4);
    for (const reports::FiscalVatRateModel &rate : std::as_const(rates))
        c << valueRow(rate.letter + QLatin1Char(' ') + l(&PrintLabels::tax),
                      fiscalAmount(report.vatCollectedFor(rate.letter), currency), st.plain, dir);
    c << divider();
    c << fmt.detailRow(&PrintLabels::totalTax, fiscalAmount(report.totalVat, currency), st.strong);
    c << fmt.detailRow(&PrintLabels::grossSales, fiscalAmount(report.totalGrossSales, currency), st.strong)
      << divider();
    c << center(text(l(&PrintLabels::poweredBy) + QStringLiteral(" Tablorix"), st.plain, centredText));
    c << fmt.line(&PrintLabels::thankYou, st.strong, Align::Center, true);
    return renderPdf(column(c, CrossAlign::Stretch), rollPage(in.is80mm, dir), in.theme);
}

}   // namespace reports
