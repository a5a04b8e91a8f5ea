// Prints that come from no order: the estimate of the cart, the end-of-day
// summary, the fiscal reports, the expense voucher and the reservation list,
// their layouts read back from the PDF and the printers each one reaches.
#include "core/prefs/app_pref.h"
#include "pdf_capture.h"
#include "print_test_support.h"
#include "admin_module/reports_module/print/fiscal_layout.h"
#include "admin_module/reports_module/print/fiscal_report_printer.h"
#include "end_day_report_module/print/end_day_layout.h"
#include "end_day_report_module/print/end_day_summary_printer.h"
#include "print_module/controller/estimate_layout.h"
#include "print_module/controller/expense_reservation_layout.h"
#include "print_module/helper/print_logger.h"
#include "print_module/labels/print_labels.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using jsonutil::Json;
using Bookings = QList<print::ReservationLine>;
// Lets the reservation table carry whole booking lists as a data column, since addColumn and
// QFETCH move their values by metatype. The macro has to stand at global scope, so it comes before
// the unnamed namespace.
Q_DECLARE_METATYPE(Bookings)

namespace {

// The layout tests set these as primaryLabels, which is why the words they look for in the PDF
// text are English.
PrintLabels english()
{
    return printlabels::labelsFor(QStringLiteral("en"));
}

// The total is taken as given and not worked out from quantity and rate, so a caller keeps them in
// step itself, as with 2 at 5 making 10.
print::PrintLine lineOf(const QString &name, qint64 qty, double rate, double total)
{
    print::PrintLine line;
    line.name = name;
    line.quantity = qty;
    line.unitPrice = rate;
    line.total = total;
    return line;
}

// Reads a JSON array row by row in its order; "[]" gives an empty list, which the end-of-day job
// uses as a day without orders.
QList<endday::EndDayOrderModel> orderMethods(const char *json)
{
    QList<endday::EndDayOrderModel> out;
    for (const Json &row : Json::parse(json))
        out << endday::EndDayOrderModel::fromJson(row);
    return out;
}

// Take away only: cash 100, card 50; the day's grand total 150 from 3 orders.
const char *kTakeAway =
    "[{\"order_method\":\"Take Away\",\"payment_method\":"
    "\"[{\\\"Payment_Method\\\":\\\"Cash\\\",\\\"Amount\\\":\\\"100\\\",\\\"total_orders\\\":\\\"2\\\"},"
    "{\\\"Payment_Method\\\":\\\"Card\\\",\\\"Amount\\\":50,\\\"total_orders\\\":1},"
    "{\\\"Payment_Method\\\":\\\"Total_Amount\\\",\\\"Amount\\\":\\\"150\\\",\\\"total_orders\\\":\\\"3\\\"}]\"}]";

// Expects one JSON object, not an array. Callers wrap the result in a list themselves, because the
// end-of-day inputs hold a list of payment models.
endday::EndDayPaymentModel paymentsOf(const char *json)
{
    return endday::EndDayPaymentModel::fromJson(Json::parse(json));
}

// The figures are chosen to be told apart in the print. Cash 100 and card 50 make the grand total
// of 150, the tax "n/a" is not a number, the discount is an empty text, and the expense of 20
// matters only when expenses are merged.
const char *kPayments = R"({"payment_method_list":[{"payment_method":"Cash","amount":"100","total_orders":""},
    {"payment_method":"Card","amount":"50"},{"payment_method":"Grand Total","amount":"150","total_orders":"3"}],
    "tax_list":[{"tax_name":"VAT","tax_amount":"7.5"},{"tax_name":"Levy","tax_amount":"n/a"}],
    "category_sales_list":[{"cate_name":"Pizzas","total_quantity":"3"}],"total_discount":"","total_expense_amount":"20"})";

// The common day of the layout tests: an opening balance of 25 on top of the take-away orders and
// kPayments. Only the difference and the extra details vary here; mergeExpense keeps its default
// until a test sets it.
endday::EndDayInputs endDayOf(const QString &difference, bool extra)
{
    endday::EndDayInputs in;
    in.dateText = endday::endDayDateText(QDate(2026, 1, 1));
    in.difference = difference;
    in.extraDetails = extra;
    in.is80mm = true;
    in.openingBalance = 25;
    in.primaryLabels = english();
    in.orderMethods = orderMethods(kTakeAway);
    in.payments = {paymentsOf(kPayments)};
    in.shopName = QStringLiteral("Cafe");
    return in;
}

// Takes the JSON of a single day; a report over several days is built by listing the results in
// the order in which they should print.
reports::FiscalDailyReportModel dayOf(const char *json)
{
    return reports::FiscalDailyReportModel::fromJson(Json::parse(json));
}

// The parameters follow the needs of the tests, not the order of the fields. Mobile number and
// slot default to empty, so a booking can leave them out and the layout's handling of missing
// values is seen.
print::ReservationLine bookingOf(const QString &date, const QString &time, const QString &first, int guests,
                                 const QString &mobile = {}, const QString &slot = {})
{
    print::ReservationLine line;
    line.reservationDate = date;
    line.reservationTime = time;
    line.timeSlot = slot;
    line.firstName = first;
    line.guests = guests;
    line.mobileNumber = mobile;
    return line;
}

}   // namespace

// Two kinds of test share this class. Layout tests hand inputs straight to a PDF builder and
// search the text read back. Job tests save printers in the preferences, run a print through
// PdfCapturingPrinter and look at which printers got pages and which toasts were shown.
// Preferences and toasts are global state, so the tests depend on init() putting both back.
class TestReportPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The toast tests compare full English messages such as "No Printer Found!", so the texts
        // have to be loaded first. A failure here makes Qt Test skip the whole class.
        QVERIFY(tablorix_test::loadEnglishTexts());
        startPrintTests(m_dir, m_window);
    }
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the printers, decimals or toasts of the one before.
    void init()
    {
        // Several tests count toasts or read the last one, so leftovers from an earlier row would
        // change their result.
        CustomToast::closeAll();
        // An empty list is the starting point that noPrinterFound relies on; the job tests save
        // their own printers over it. The setters are coroutines, and waitFor runs each to its end
        // before the next line.
        QCoro::waitFor(AppPref::setPrinterList({}));
        // The currency, the two decimals and the shop name come back in expected texts such as "Rs
        // 100.00" and "Cafe", so changing one of them here breaks those checks.
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs")));
        QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));
        QCoro::waitFor(AppPref::setShopName(QStringLiteral("Cafe")));
    }

    // Builds the same estimate twice from one input object, first with the quantity in front of
    // the name and then with columns of its own.
    void estimateLayout()
    {
        print::EstimateInputs in;
        in.primaryLabels = english();
        in.qtyOnLeft = true;
        print::PrintLine pizza = lineOf(QStringLiteral("Pizza"), 2, 5, 10);
        // Given in lower case and expected as "LARGE": the layout turns the size into capitals.
        pizza.size = QStringLiteral("large");
        // Extras and preferences print as group and choice joined by a colon, here "Sauce: Mayo"
        // and "Spice: Hot". The third value of each entry is left unset.
        pizza.extras = {{QStringLiteral("Sauce"), QStringLiteral("Mayo"), std::nullopt}};
        pizza.preferences = {{QStringLiteral("Spice"), QStringLiteral("Hot"), std::nullopt}};
        in.lines = {pizza};
        // The total is a ready text and prints behind the currency as it stands: "10.5" gives "Rs
        // 10.5" and not "Rs 10.50", although two decimals are set.
        in.total = QStringLiteral("10.5");
        const QString narrow = pdfTextOf(print::buildEstimatePdf(in));
        QVERIFY2(narrow.contains(QLatin1String("Item")) && narrow.contains(QLatin1String("Amount")),
                 qPrintable(narrow));
        // With qtyOnLeft the quantity has moved into the item text, "2 X Pizza", so neither the
        // quantity nor the rate has a heading.
        QVERIFY(!narrow.contains(QLatin1String("Qty")));
        QVERIFY(!narrow.contains(QLatin1String("Rate")));
        for (const char *expected : {"2 X Pizza", "LARGE", "Spice: Hot", "Sauce: Mayo", "Rs 10.5", "Thank You"})
            QVERIFY2(narrow.contains(QLatin1String(expected)), expected);
        // Both flags change together, so the checks below hold for the pair and do not tell which
        // flag brings the columns back.
        in.qtyOnLeft = false;
        in.is80mm = true;
        const QString wide = pdfTextOf(print::buildEstimatePdf(in));
        QVERIFY(wide.contains(QLatin1String("Qty")) && wide.contains(QLatin1String("Rate")));
        // Unlike the total, the rate is a number and is formatted with the saved decimals, so 5
        // becomes "5.00".
        QVERIFY(wide.contains(QLatin1String("5.00")));
    }

    // Every saved printer gets the estimate, whatever its roles.
    void estimateJob_data()
    {
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QString>("total");
        // The estimate has no total of its own to pass in, so the job adds up the lines: 10.5 +
        // 4.25 = 14.75. Without decimals the same sum is rounded to 15, not cut to 14.
        QTest::newRow("two decimals") << "2"
                                      << "Rs 14.75";
        QTest::newRow("no decimals") << "0"
                                     << "Rs 15";
    }
    void estimateJob()
    {
        QFETCH(QString, decimals);
        QFETCH(QString, total);
        // Replaces the two decimals set by init() and has to happen before printEst, which formats
        // the total during the job.
        QCoro::waitFor(AppPref::setDecimalType(decimals));
        // The two printers have no role flag set in common, so serving both shows that the flags
        // do not choose who gets an estimate.
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Sticker"), false, false, false, true),
                                     capturedPrinterJson(QStringLiteral("Receipt"), true, true, false, false)}));
        PdfCapturingPrinter provider;
        const bool printed = QCoro::waitFor(provider.printEst(QList<print::PrintLine>{
            lineOf(QStringLiteral("Tea"), 1, 10.5, 10.5), lineOf(QStringLiteral("Cake"), 1, 4.25, 4.25)}));
        QVERIFY(printed);
        // The order counts as well as the names: printers are served in the order in which they
        // were saved.
        QCOMPARE(provider.printersServed(), (QStringList{"Sticker", "Receipt"}));
        QVERIFY2(pdfTextOf(provider.pages.last().pdf).contains(total),
                 qPrintable(pdfTextOf(provider.pages.last().pdf)));
    }

    // Three different jobs run against the empty printer list left by init(). Each must end by
    // itself with one toast, which makes three in all.
    void noPrinterFound()
    {
        PdfCapturingPrinter provider;
        endday::EndDaySummaryPrinter endDay(provider);
        // The estimate reports its outcome to the caller, so here the result is checked to be
        // false; the two jobs after it are judged by their toasts alone.
        QVERIFY(!QCoro::waitFor(provider.printEst(QList<print::PrintLine>{lineOf(QStringLiteral("Tea"), 1, 1, 1)})));
        QCoro::waitFor(endDay.printEndDaySummary(QStringLiteral("0"), {}, {}));
        QCoro::waitFor(provider.printTableReservations(QList<print::ReservationLine>{}, QStringLiteral("today")));
        QCOMPARE(CustomToast::shown().size(), 3);
        for (const CustomToast::Shown &toast : CustomToast::shown())
            QCOMPARE(toast.message, QStringLiteral("No Printer Found!"));
        // The early exit has to lower the busy flags too, or a job that printed nothing would go
        // on looking as if it were running.
        QVERIFY(!endDay.isEndDayPrinting() && !provider.isReservationPrinting());
    }

    // A saved printer that does not read ends the print after the ones before it.
    void unreadablePrinterStopsThePrint()
    {
        // The unreadable entry stands between two good ones, so one run shows both halves of the
        // rule: Receipt before it is served and Other after it is not.
        QCoro::waitFor(AppPref::setPrinterList(
            {capturedPrinterJson(QStringLiteral("Receipt"), true, true, false, false), QStringLiteral("not json"),
             capturedPrinterJson(QStringLiteral("Other"), true, true, false, false)}));
        PdfCapturingPrinter provider;
        // The estimate's failure comes out of the awaited task as well as in a toast, so it is
        // caught here and its text compared.
        const QString failure = QCoro::waitFor(
            failureOf(provider.printEst(QList<print::PrintLine>{lineOf(QStringLiteral("Tea"), 1, 1, 1)})));
        QVERIFY2(failure.contains(QLatin1String("not valid JSON")), qPrintable(failure));
        // The estimate's caller only logs the failure: the user is told here.
        const auto toasts = CustomToast::shown();
        // Looks through all the toasts instead of taking the last, so the check does not depend on
        // what else was shown or in which order.
        QVERIFY2(std::any_of(toasts.cbegin(), toasts.cend(),
                             [](const CustomToast::Shown &t) {
                                 return t.kind == CustomToast::Kind::Failure
                                        && t.message.startsWith(QLatin1String("Estimate not printed: "))
                                        && t.message.contains(QLatin1String("not valid JSON"));
                             }),
                 "no failure toast");
        QCOMPARE(provider.printersServed(), QStringList{"Receipt"});
        // The capture adds up over jobs. Without clearing it, the Receipt page of the estimate
        // would be counted with those of the fiscal job below.
        provider.pages.clear();
        reports::FiscalReportPrinter fiscal(provider);
        // Awaited without failureOf: this job stops at the same entry but lets no exception out,
        // and it must still lower its busy flag.
        QCoro::waitFor(fiscal.printFiscalDailyReport({}));
        QCOMPARE(provider.printersServed(), QStringList{"Receipt"});
        QVERIFY(!fiscal.isFiscalReportPrinting());
    }

    void endDayRecords()
    {
        // The payment methods inside an order row are JSON text within JSON, hence the doubly
        // escaped quotes in kTakeAway, and fromJson has to parse them a second time.
        const auto methods = orderMethods(kTakeAway);
        // The Total_Amount row repeats the sum of the other rows and must not be added to them.
        // Cash and card make 2 + 1 = 3 orders and 100 + 50 = 150; counting all the rows would give
        // 6 and 300.
        QCOMPARE(methods.first().totalOrdersCount(), qint64(3));
        QCOMPARE(methods.first().totalAmountForMethod(), 150.0);
        const endday::EndDayPaymentModel payments = paymentsOf(kPayments);
        QCOMPARE(payments.totalCashPayment(), 100.0);
        // The tax "n/a" adds nothing instead of failing the sum, which leaves 7.5 from the VAT
        // row.
        QCOMPARE(payments.totalTaxAmount(), 7.5);
        QCOMPARE(payments.totalQuantity(), 3.0);
        // An inner payment text that does not parse gives an order method without payments;
        // reading the record does not throw.
        QCOMPARE(
            endday::EndDayOrderModel::fromJson(Json::parse(R"({"payment_method":"not json"})")).paymentMethods.size(),
            0);
    }

    // The grand total holds the opening balance; a shortfall prints with its
    // sign; a day without dine-in or delivery orders prints only take away.
    void endDayLayout()
    {
        // The money lines can be traced from endDayOf and kPayments: actual cash is the opening 25
        // plus cash 100, so 125.00, and the grand total is 25 plus 150, so 175.00. The difference
        // of -12.5 is printed beside them and changes neither.
        const QString text = pdfTextOf(endday::buildEndDaySummaryPdf(endDayOf(QStringLiteral("-12.5"), true)));
        for (const char *expected :
             {"Cafe",        "1 January 2026", "Opening Balance", "25.0",      "Take Away",  "Orders : 3",
              "Rs 100.00",   "Rs 150.00",      "Tax Name",        "Levy",      "Rs 7.50",    "Pizzas",
              "3.0",         "Rs 3.00",        "Actual Cash",     "Rs 125.00", "Difference", "-12.50",
              "Grand Total", "Rs 175.00"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + QLatin1Char('\n') + text));
        QVERIFY(!text.contains(QLatin1String("Dine In")));
        QVERIFY(!text.contains(QLatin1String("Home Delivery")));
        // total_discount is an empty text in kPayments, and a discount without a value gets no
        // line.
        QVERIFY(!text.contains(QLatin1String("Total Discount")));
        // The position in the extracted text stands for the order on paper: the order methods come
        // before the taxes.
        QVERIFY(text.indexOf(QLatin1String("Take Away")) < text.indexOf(QLatin1String("Tax Name")));
    }

    // Each row bends one input of the common day and names texts that must appear and texts that
    // must not, since most of these rules are about leaving a line out.
    void endDayEdges_data()
    {
        QTest::addColumn<QString>("difference");
        QTest::addColumn<bool>("extra");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // A difference of zero drops the Difference line but keeps the actual cash.
        QTest::newRow("no difference, summary button")
            << "0" << true << false << QStringList{"Actual Cash"} << QStringList{"Difference"};
        QTest::newRow("surplus") << "5" << true << false << QStringList{"Difference", "Rs 5.00"} << QStringList{};
        // Merging takes the expenses out of the cash: 25 + 100 - 20 = 105. The unmerged 125.00
        // must be gone, not printed next to it.
        QTest::newRow("expenses merged") << "0" << true << true << QStringList{"Rs 105.00"} << QStringList{"Rs 125.00"};
        // The difference of -3 would print with extra details on, so its absence comes from the
        // switch and not from the value. The grand total stays in either case.
        QTest::newRow("no extra details") << "-3" << false << false << QStringList{"Grand Total"}
                                          << QStringList{"Tax Name", "Actual Cash", "Difference"};
    }
    void endDayEdges()
    {
        QFETCH(QString, difference);
        QFETCH(bool, extra);
        QFETCH(bool, merge);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        endday::EndDayInputs in = endDayOf(difference, extra);
        in.mergeExpense = merge;
        const QString text = pdfTextOf(endday::buildEndDaySummaryPdf(in));
        for (const QString &expected : present)
            QVERIFY2(text.contains(expected), qPrintable(expected));
        for (const QString &unexpected : absent)
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected));
    }

    // A missing order method or payment list prints; an amount that is not a
    // number is a failure toast, not silence.
    void endDayJob_data()
    {
        QTest::addColumn<QString>("methods");
        QTest::addColumn<QString>("payments");
        QTest::addColumn<bool>("endDayLabelOnly");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("toast");
        // An empty payments text stands for no payment list at all. One page is still expected, so
        // a day without records is not treated as an error.
        QTest::newRow("no records at all") << "[]"
                                           << "" << false << 1 << "";
        QTest::newRow("take away only") << kTakeAway << kPayments << false << 1 << "";
        // No saved printer fits this row, yet no toast is expected: the "No Printer Found!"
        // message belongs to an empty printer list.
        QTest::newRow("label printer is no end-of-day printer") << kTakeAway << kPayments << true << 0 << "";
        // A payment amount is read more strictly than a tax amount. "ten" stops the summary before
        // any page goes out, while the tax "n/a" in kPayments is passed over.
        QTest::newRow("amount not a number")
            << kTakeAway << R"({"payment_method_list":[{"payment_method":"Cash","amount":"ten"}]})" << false << 0
            << "End of day summary not printed: Invalid double";
    }
    void endDayJob()
    {
        QFETCH(QString, methods);
        QFETCH(QString, payments);
        QFETCH(bool, endDayLabelOnly);
        QFETCH(int, pages);
        QFETCH(QString, toast);
        // Preferences outlive a row and init() does not touch this one, so it is emptied here. An
        // empty opening balance prints as 0.0, which is checked below.
        QCoro::waitFor(AppPref::setOpenBalance(QString()));
        // Kitchen differs from Till in its role flags and must not get a page in any row, so one
        // page means Till alone.
        QCoro::waitFor(AppPref::setPrinterList(
            {capturedPrinterJson(QStringLiteral("Till"), true, true, false, endDayLabelOnly, true),
             capturedPrinterJson(QStringLiteral("Kitchen"), true, false, true, false, false)}));
        PdfCapturingPrinter provider;
        endday::EndDaySummaryPrinter endDay(provider);
        QList<endday::EndDayPaymentModel> paymentList;
        // An empty text is not valid JSON and cannot go through paymentsOf, so the list is left
        // empty instead.
        if (!payments.isEmpty())
            paymentList << paymentsOf(payments.toUtf8().constData());
        QCoro::waitFor(
            endDay.printEndDaySummary(QStringLiteral("0"), orderMethods(methods.toUtf8().constData()), paymentList));
        // Holds for the row that fails as well: the busy flag is lowered on the way out, whatever
        // ended the job.
        QVERIFY(!endDay.isEndDayPrinting());
        QCOMPARE(provider.pages.size(), pages);
        // With no toast shown the comparison is against an empty text, so the rows that print also
        // check that they print quietly.
        QCOMPARE(CustomToast::shown().isEmpty() ? QString() : CustomToast::shown().last().message, toast);
        // Rows without a page stop here, since first() must not be called on an empty list.
        if (pages) {
            QCOMPARE(provider.pages.first().printer, QStringLiteral("Till"));
            const QString text = pdfTextOf(provider.pages.first().pdf);
            QVERIFY2(text.contains(QLatin1String("Opening Balance")) && text.contains(QLatin1String("0.0")),
                     qPrintable(text));
            QVERIFY(text.contains(QLatin1String("Payment")));
        }
    }

    // The day has no leading zero and the month is written out: 5 March 2026, not 05.
    void endDayDate()
    {
        QCOMPARE(endday::endDayDateText(QDate(2026, 3, 5)), QStringLiteral("5 March 2026"));
        QVERIFY(endday::endDayDateText(QDate(2027, 1, 1)).startsWith(QLatin1String("1 January")));
    }

    // Covers how loosely the fiscal records are read: numbers may come as numbers or as text, and
    // missing entries turn into zeros or unset values.
    void fiscalRecords()
    {
        // The raw strings carry the delimiter j because "A (20%)" holds a closing bracket followed
        // by a quote, which would end a plain raw string early.
        const auto day = dayOf(
            R"j({"reportNumber":"7","reportDate":"05-03-2026","netSalesByVat":[{"label":"A (20%)","netSales":"100"}],
            "vatAmount":[{"label":"A","vatAmount":20}]})j");
        QCOMPARE(day.reportNumber, qint64(7));
        // The report date is read day first, so 05-03-2026 is 5 March and not 3 May.
        QCOMPARE(day.reportDate.date(), QDate(2026, 3, 5));
        // The record's label is "A (20%)", but the amount is found under the bare letter. A letter
        // the report lacks gives 0.0, as B does in the next check.
        QCOMPARE(day.netSalesFor(QStringLiteral("A")), 100.0);
        QCOMPARE(day.vatAmountFor(QStringLiteral("B")), 0.0);
        // A fixed clock is passed in so that the fallback for a missing period start can be
        // compared exactly.
        const QDateTime now(QDate(2026, 2, 10), QTime(9, 0));
        const auto month = reports::FiscalMonthlyReportModel::fromJson(
            Json::parse(R"j({"reportInformation":{"month":2,"year":2026,"startReportNo":"3","lastReportNo":9},
                            "salesSummary":[{"label":"A (20%)","value":5}],"totals":{"totalVat":"1.5"}})j"),
            now);
        // The JSON has no periodStart, so the given time takes its place. A missing end is not
        // filled in here and stays unset.
        QCOMPARE(month.periodStart, now);
        QVERIFY(!month.periodEnd);
        QCOMPARE(month.firstReportNumber, std::optional<qint64>(3));
        QCOMPARE(month.lastReportNumber, std::optional<qint64>(9));
        // The row for A holds "value" and no "netSales", so the lookup finds no net sales and
        // gives 0.0.
        QCOMPARE(month.netSalesFor(QStringLiteral("A")), 0.0);
        QCOMPARE(month.totalVat, 1.5);
    }

    // Two days, given as report 4 and then report 2, show how the summary is formed: VAT 2 + 1 =
    // 3.00, gross 12.5 + 4 = 16.50, and ranges that run from the first entry to the last.
    void fiscalDailyLayout()
    {
        reports::FiscalDailyInputs in;
        in.is80mm = true;
        in.primaryLabels = english();
        in.shopName = QStringLiteral("Cafe");
        in.reports = {
            dayOf(
                R"({"reportNumber":4,"reportDate":"01-03-2026","referenceCurrency":"EUR","totalVat":2,"grossSales":12.5,
                                "netSalesByVat":[{"label":"A","netSales":10.5}],"vatAmount":[{"label":"A","vatAmount":2},{"label":"Z","vatAmount":9}]})"),
            dayOf(R"({"reportNumber":2,"reportDate":"02-03-2026","referenceCurrency":"EUR","totalVat":1,"grossSales":4,
                                "netSalesByVat":[{"label":"B","netSales":3}]})")};
        const QString text = pdfTextOf(reports::buildFiscalDailyReportPdf(in));
        // "4 - 2" shows that report numbers keep the order of the list and are not sorted. A date
        // without a time prints as midnight, and a letter without an amount as 0.00 EUR.
        for (const char *expected : {"Daily Fiscal Report", "01/03/2026 00:00", "Reports No: 4", "Sales at A",
                                     "10.50 EUR", "Sales at B", "0.00 EUR", "Summary", "01/03/2026 - 02/03/2026",
                                     "4 - 2", "3.00 EUR", "16.50 EUR", "Powered By Tablorix"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + QLatin1Char('\n') + text));
        QVERIFY2(!text.contains(QLatin1String("Z Tax")), "a label only in the VAT amounts is not printed");
        // With no reports the builder still returns a document with its closing line, but the
        // summary, which needs a first and a last report, is left out.
        in.reports.clear();
        const QString empty = pdfTextOf(reports::buildFiscalDailyReportPdf(in));
        QVERIFY(empty.contains(QLatin1String("Thank You")) && !empty.contains(QLatin1String("Summary")));
    }

    void fiscalMonthlyLayout()
    {
        reports::FiscalMonthlyInputs in;
        in.is80mm = true;
        in.primaryLabels = english();
        // The start of the period is given but its end is not, so the layout closes the period at
        // the end of the month: February 2026 runs to 28/02/2026 23:59.
        in.report = reports::FiscalMonthlyReportModel::fromJson(
            Json::parse(R"({"reportInformation":{"month":2,"year":2026,"periodStart":"01-02-2026 08:00"},
                "vatRates":[{"letter":"A","percentage":20},{"letter":"","percentage":5}],
                "salesSummary":[{"label":"A","netSales":100}],"vatCollected":[{"label":"A","vatAmount":20}],
                "totals":{"totalVat":20,"totalGrossSales":120,"totalNetSales":100,"referenceCurrency":"EUR"}})"));
        const QString text = pdfTextOf(reports::buildFiscalMonthlyReportPdf(in));
        for (const char *expected :
             {"Monthly Fiscal Report", "01/02/2026 08:00", "28/02/2026 23:59", "20.00%", "100.00 EUR", "120.00 EUR"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + QLatin1Char('\n') + text));
        QVERIFY2(!text.contains(QLatin1String("5.00%")), "a rate without a letter is left out");
        QVERIFY2(!text.contains(QLatin1String("Reports No")), "no report numbers, no line");
    }

    // Fiscal reports go to every saved printer, unlike the end-of-day summary. Each job serves
    // both printers in saved order, and a blank month or an empty list of days still prints.
    void fiscalJobPrintsEverywhere()
    {
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Sticker"), false, false, false, true),
                                     capturedPrinterJson(QStringLiteral("Receipt"), true, true, false, false)}));
        PdfCapturingPrinter provider;
        reports::FiscalReportPrinter fiscal(provider);
        QCoro::waitFor(fiscal.printFiscalMonthlyReport(reports::FiscalMonthlyReportModel()));
        QCoro::waitFor(fiscal.printFiscalDailyReport({}));
        QCOMPARE(provider.printersServed(), (QStringList{"Sticker", "Receipt", "Sticker", "Receipt"}));
        QVERIFY(!fiscal.isFiscalReportPrinting());
    }

    void expenseDate_data()
    {
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("date");
        // The column holds JSON text, so "null" here becomes a JSON null in the expense. Without a
        // usable creation time the voucher falls back to exp_date, printed as it was received.
        QTest::newRow("no creation time") << "null"
                                          << "Date: 2026-03-05";
        QTest::newRow("unreadable creation time") << R"({"Value":"soon"})"
                                                  << "Date: 2026-03-05";
        // The value is in milliseconds since 1970 and means noon UTC on 5 March 2026. Only the
        // year is compared, because the local date and time depend on the zone of the machine.
        QTest::newRow("creation time") << R"({"Value":"/Date(1772712000000)/"})"
                                       << "2026";
    }
    void expenseDate()
    {
        QFETCH(QString, created);
        QFETCH(QString, date);
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Receipt"), true, true, false, false)}));
        Json expense =
            Json::parse(R"({"exp_date":"2026-03-05","exp_category_name":"Gas","amount":"12.5","reason":"Refill",
                                       "payment_type":"Cash","pos_user_name":"Asha"})");
        // Parsed before it is assigned; assigning the column's text itself would store a string
        // where the rows mean null or an object.
        expense["created_date"] = Json::parse(created.toStdString());
        PdfCapturingPrinter provider;
        QCoro::waitFor(provider.printExpenses(expense));
        QCOMPARE(provider.pages.size(), 1);
        const QString text = pdfTextOf(provider.pages.first().pdf);
        // The amount is text and prints unformatted, so 12.5 stays "Rs 12.5" with two decimals
        // set. "Cafe" comes from the preferences filled by init(), not from the expense.
        for (const char *expected : {"Expense", "Cafe", "User Name: Asha", "Category: Gas", "Reason: Refill",
                                     "Payment Mode: Cash", "Amount: Rs 12.5"})
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + QLatin1Char('\n') + text));
        QVERIFY2(text.contains(date), qPrintable(text));
    }

    void reservationList_data()
    {
        QTest::addColumn<Bookings>("bookings");
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Both bookings are for Day A, so the date is not repeated above them and only the head
        // shows a day. The second has a time of blanks, which counts as missing and lets the slot
        // "Dinner" show. No booking has a comment, so that heading is absent.
        QTest::newRow("one date, no band")
            << QList<print::ReservationLine>{bookingOf(QStringLiteral("Day A"), QStringLiteral("7 PM"),
                                                       QStringLiteral("Ravi"), 4),
                                             bookingOf(QStringLiteral("Day A"), QStringLiteral("   "),
                                                       QStringLiteral("Mia"), 0, QStringLiteral("555"),
                                                       QStringLiteral("Dinner"))}
            << "Cafe" << QStringList{"Cafe", "Table Reservation", "(Friday)", "7 PM", "Ravi", "4", "Dinner", "555"}
            << QStringList{"Day A", "Comment"};
        // Two different dates each get a band with their own name. The empty shop name checks that
        // the head does without it.
        QTest::newRow("two dates, two bands")
            << QList<print::ReservationLine>{bookingOf(QStringLiteral("Day A"), QStringLiteral("7 PM"),
                                                       QStringLiteral("Ravi"), 2),
                                             bookingOf(QStringLiteral("Day B"), {}, QStringLiteral("Mia"), 2)}
            << "" << QStringList{"Day A", "Day B"} << QStringList{"Cafe"};
    }
    void reservationList()
    {
        QFETCH(Bookings, bookings);
        QFETCH(QString, shop);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        print::ReservationListInputs in;
        in.primaryLabels = english();
        in.reservations = bookings;
        in.shopName = shop;
        in.dateText = QStringLiteral("Friday");
        const QString text = pdfTextOf(print::buildTableReservationPdf(in));
        for (const QString &expected : present)
            QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
        for (const QString &unexpected : absent)
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + QLatin1Char('\n') + text));
        // Picks out the two-date row, since both rows have two bookings and only that one has no
        // shop. The column headings must appear once for the list, not again under each band.
        if (bookings.size() == 2 && shop.isEmpty())
            QCOMPARE(text.count(QLatin1String("Time")), 1);
    }

private:
    // Folder and window are handed to startPrintTests once, so they are members that last for all
    // the tests and not locals of initTestCase.
    QTemporaryDir m_dir;
    QWidget m_window;
};

// Creates the application object that the widgets and the event loop need. The moc include has to
// follow, because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReportPrint)
#include "tst_report_print.moc"
