/*
 * Lays out the close-of-day slip and renders it as PDF bytes. The lambdas in buildEndDaySummaryPdf
 * append to one shared list, so the order of their calls is the order on paper: heading, opening
 * balance, a block per order method, the optional details and the payment table. The totals come
 * from the report models, the captions from the label format. Unreadable numbers go one of two
 * ways: some count as 0, others throw and no slip is returned at all.
 */
#include "end_day_report_module/print/end_day_layout.h"

#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/date_text.h"
#include "core/utils/text_form.h"
#include "print_module/labels/print_label_format.h"

#include <stdexcept>

namespace endday {

namespace {

using namespace printpage;

// For figures where a silent 0 would misstate the close. The exception leaves the whole build, and
// printEndDaySummary catches it and shows the reason.
double strictDouble(const QString &text)
{
    const auto value = textform::decimalOfText(text);
    if (!value)
        throw std::invalid_argument("Invalid double");
    return *value;
}

// For figures the slip can do without, such as the discount: text that is no number counts as 0.
double parsedOrZero(const QString &text)
{
    return textform::decimalOfText(text).value_or(0);
}

// 500 prints "500.0", 12.5 "12.5".
QString plainDecimal(double value)
{
    return textform::textOf(jsonutil::Json(value)).value_or(QStringLiteral("0.0"));
}

// The name has to match exactly, and the first match wins. The pointer leads into the caller's
// list, so it holds only as long as that list is left unchanged.
const endday::EndDayOrderModel *methodRecord(const QList<endday::EndDayOrderModel> &records, const char *name)
{
    for (const endday::EndDayOrderModel &record : records)
        if (record.orderMethod == QLatin1String(name))
            return &record;
    return nullptr;
}

NodePtr endDayRow(const QString &label, const QString &value, const TextStyle &style)
{
    TextOptions end;
    end.align = Align::End;
    BoxStyle spacing;
    spacing.padTop = 1;
    spacing.padBottom = 1;
    return box(
        row({flex(text(label, style)), autoCell(text(value, style, end))}, MainAlign::SpaceBetween, CrossAlign::Center),
        spacing);
}

}   // namespace

QByteArray buildEndDaySummaryPdf(const EndDayInputs &in)
{
    // The scale applies to every text size: 1.5 makes the shop name 21 and the rows 15. Zero or
    // less falls back to 1, as the text would otherwise have no usable size.
    double s = AppPref::getFontSizeForPrint();
    if (s <= 0)
        s = 1;
    TextStyle shop, plain, strong;
    shop.size = 14 * s;
    shop.bold = true;
    plain.size = 10 * s;
    strong.size = 10 * s;
    strong.bold = true;
    const PrintLabelFormat fmt(in.primaryLabels, in.secondaryLabels, in.primaryRtl, in.secondaryRtl);
    const auto l = [&](PrintLabels::Selector sel) { return fmt.l(sel); };
    const auto money = [](double v) { return CurrencyFormatter::toCurrency(v); };
    // On an empty list value(0) gives a default report, where an index would be out of range. Its
    // totals are all 0, so the tax, category, discount and cash blocks drop out and the payment
    // table has no rows.
    const endday::EndDayPaymentModel payment = in.payments.value(0);

    QList<NodePtr> c;
    TextOptions centredText;
    centredText.align = Align::Center;
    const auto centred = [&](const QString &t, const TextStyle &st) { c << center(text(t, st, centredText)); };
    const auto rule = [&] { c << divider(); };
    const auto line = [&](const QString &label, const QString &value, const TextStyle &st) {
        c << endDayRow(label, value, st);
    };

    centred(in.shopName, shop);
    centred(in.dateText, plain);
    centred(l(&PrintLabels::orders), strong);
    rule();
    line(l(&PrintLabels::openingBalance), plainDecimal(in.openingBalance), strong);
    rule();

    // Prints one order method, or nothing when it has no record or no orders. The count comes from
    // the Total_Amount entry, so a record that lacks this entry is skipped even if it has payment
    // rows.
    const auto methodBlock = [&](const char *name, PrintLabels::Selector caption, bool ruleBeforeTotal) {
        const endday::EndDayOrderModel *record = methodRecord(in.orderMethods, name);
        if (!record || record->totalOrdersCount() <= 0)
            return;
        line(l(caption), l(&PrintLabels::orders) + QStringLiteral(" : ") + QString::number(record->totalOrdersCount()),
             strong);
        rule();
        // The totals entry is held back here because it closes the block as its own line below.
        for (const endday::PaymentMethod &entry : record->paymentMethods)
            if (entry.name != QLatin1String("Total_Amount"))
                line(entry.name, money(entry.amount), plain);
        if (ruleBeforeTotal)
            rule();
        line(l(&PrintLabels::total), money(record->totalAmountForMethod()), strong);
        rule();
    };
    // These names are compared with the records' order_method text. The sequence on paper is fixed
    // here whatever the order of the list, and a record with another name is not printed.
    methodBlock("Take Away", &PrintLabels::takeAway, true);
    methodBlock("Dine In", &PrintLabels::dineIn, true);
    methodBlock("Delivery", &PrintLabels::homeDelivery, false);

    if (in.extraDetails) {
        if (payment.totalTaxAmount() > 0) {
            line(l(&PrintLabels::taxName), l(&PrintLabels::amount), strong);
            rule();
            for (const endday::TaxModel &tax : payment.taxes) {
                // An unreadable tax still gets its line, with a bare 0, which agrees with the
                // total below where it also counts as 0.
                const auto amount = textform::decimalOfText(tax.taxAmount);
                line(tax.taxName, amount ? money(*amount) : QStringLiteral("0"), plain);
            }
            rule();
            line(l(&PrintLabels::totalTax), money(payment.totalTaxAmount()), strong);
            rule();
        }
        if (payment.totalQuantity() > 0) {
            line(l(&PrintLabels::categoryName), l(&PrintLabels::qty), strong);
            rule();
            // Quantities are printed as plain decimals, so 3 reads "3.0".
            for (const endday::CategorySales &entry : payment.categorySales)
                line(entry.categoryName, plainDecimal(entry.quantity), plain);
            rule();
            line(l(&PrintLabels::total), money(payment.totalQuantity()), strong);
            rule();
        }
        const double discount = parsedOrZero(payment.totalDiscount);
        if (discount > 0) {
            line(l(&PrintLabels::totalDiscount), money(discount), strong);
            rule();
        }
        // The cash taken only decides whether the line appears. The figure printed is
        // expectedCash: with 200 taken, an opening balance of 50 and no merged expenses it shows
        // 250.
        const double cash = payment.totalCashPayment();
        if (cash > 0) {
            line(l(&PrintLabels::actualCash), money(payment.expectedCash(in.openingBalance, in.mergeExpense)), strong);
            rule();
        }
        // A shortfall is printed too, with its sign.
        const double difference = strictDouble(in.difference);
        // Read only within the extra details, so a difference that is no number stops the slip
        // when they are on and goes unnoticed when they are off. An exact 0 prints no line.
        if (difference != 0) {
            line(l(&PrintLabels::difference), money(difference), strong);
            rule();
        }
    }

    TextOptions right;
    right.align = Align::End;
    // The proportions 4, 40 and 60 are repeated in the rows below; a change has to be made in both
    // places or the headings no longer stand over their columns.
    c << row({flex(fmt.headerCell(&PrintLabels::endDayPayment, strong), 4),
              fixed(40, fmt.headerCell(&PrintLabels::orders, strong, Align::End)),
              fixed(60, fmt.headerCell(&PrintLabels::amount, strong, Align::End))},
             MainAlign::Start, CrossAlign::Start);
    rule();
    for (const endday::PaymentMethodData &entry : payment.paymentMethods) {
        const bool isGrandTotal = entry.paymentMethod == QLatin1String("Grand Total");
        if (isGrandTotal)
            rule();
        // Only the grand total shows its number of orders. The other rows keep an empty cell, so
        // that the amount stays in its column.
        const QString orders = isGrandTotal ? entry.totalOrders : QString();
        // The opening balance is added to the grand total alone: "1200" with an opening balance of
        // 100 prints 1300. An unreadable grand total counts as 0 before that, while an unreadable
        // amount in another row throws.
        const double amount =
            isGrandTotal ? parsedOrZero(entry.amount) + in.openingBalance : strictDouble(entry.amount);
        c << row({flex(text(entry.paymentMethod, strong), 4), fixed(40, text(orders, plain, right)),
                  fixed(60, text(money(amount), strong, right))},
                 MainAlign::Start, CrossAlign::Center);
    }
    rule();
    centred(l(&PrintLabels::poweredBy) + QStringLiteral(" Tablorix"), plain);
    centred(l(&PrintLabels::thankYou), strong);

    return renderPdf(column(c, CrossAlign::Stretch), rollPage(in.is80mm, fmt.baseDirection()), in.theme);
}

QString endDayDateText(const QDate &date)
{
    // The pattern shows no time, so midnight merely completes the QDateTime.
    return DateText::format(QDateTime(date, QTime(0, 0)), QStringLiteral("d MMMM yyyy"));
}

}   // namespace endday
