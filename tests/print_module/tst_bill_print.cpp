// The customer bill: its blocks read back from the PDF in order, the paper
// widths, the UAE tax wording; the bill job on the printer stand-in with its
// drawer kicks, success callback and the demo-mode preview.
#include "core/prefs/app_pref.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "print_module/helper/printing_method_helper.h"
#include "print_module/labels/print_labels.h"
#include "print_module/controller/bill_layout.h"
#include "drawn_dots.h"
#include "pdf_words.h"
#include "print_test_support.h"
#include "printer_stub.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QBuffer>
#include <QTest>
#include <QWidget>

using print::PrinterConfig;

namespace {

// One dine-in line whose figures add up: 2 x 55 gives the 110 subtotal, and the 10.5 tax brings
// the total to 120.5. The tests look for these values as printed text, so a change here must be
// carried into their expected strings. Callers choose the payment method because the drawer kicks
// depend on it.
PrintingObj sampleOrder(const QString &payment = QStringLiteral("Cash"))
{
    PrintingObj data;
    data.orderId = QStringLiteral("501");
    data.tableNo = QStringLiteral("T4");
    data.orderDetails.deliveryMethod = QStringLiteral("Dine In");
    data.orderDetails.paymentMethod = payment;
    data.orderDetails.subtotalAmount = 110;
    data.orderDetails.totalAmount = 120.5;
    orders::OrderItemModel item;
    item.orderItemId = 7;
    item.orderItemName = QStringLiteral("Paneer Tikka");
    item.orderItemQty = 2;
    item.orderItemPrice = 55;
    item.itemCartSubTotal = 110;
    data.items = {item};
    orders::OrderTaxModel tax;
    tax.taxName = QStringLiteral("GST");
    tax.taxAmount = 10.5;
    tax.taxPercentage = 5;
    data.taxes = {tax};
    return data;
}

// Builds the layout's inputs directly, without a PrinterProvider, with English labels by default;
// the Arabic tests replace primaryLabels and set primaryRtl afterwards. The print settings are
// taken from the preferences at this point, so a test that depends on one, such as uaeWording with
// its country, stores it before calling.
print::BillInputs billOf(const PrintingObj &data, bool is80mm)
{
    print::BillInputs in;
    in.items = data.items;
    in.deals = data.deals;
    in.taxes = data.taxes;
    in.primaryLabels = printlabels::labelsFor(QStringLiteral("en"));
    in.order = OrderInfo::of(data, data.orderId, true);
    in.netTotal = PrintingMethodHelper::getRoundOffValue(in.order.total);
    in.settings = print::PrintSettings::fromPrefs(is80mm ? QStringLiteral("80MM") : QStringLiteral("48MM"));
    in.shop.shopName = QStringLiteral("Spice Court");
    in.shop.shopAddress = QStringLiteral("12 Harbour Road");
    return in;
}

// simplified() turns line breaks and runs of spaces into single spaces, so a test can match text
// that spans rows, such as "Sub Total: Rs 110.00 GST Rs 10.50". The bill has to fit one page: any
// other count comes back as text like "<0 pages>", which then shows in the failure message. The
// buffer is declared before the document because the document reads from it and must not outlive
// it.
QString textOf(const QByteArray &pdf)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    return doc.pageCount() == 1 ? doc.getAllText(0).text().simplified()
                                : QStringLiteral("<%1 pages>").arg(doc.pageCount());
}

// By default the printer takes bills and no kitchen tickets; the job test swaps the two flags for
// its kitchen printer.
QString printerJson(quint16 port, bool is80mm, bool bill = true, bool kot = false)
{
    return lanPrinterJson(port, is80mm, bill, kot);
}

// A job counts as a kick when its bytes equal the kick command exactly, so a kick sent in the same
// job as a page would not be counted.
int kicksIn(const PrinterStub &stub)
{
    return int(std::count_if(stub.jobs().cbegin(), stub.jobs().cend(), [](const PrinterStub::Job &j) {
        return j.bytes == PrinterProvider::drawerKickCommand();
    }));
}

// Keeps the jobs that carry an image. Drawer kicks arrive as jobs of their own without one, so a
// page can be looked up by index here whatever kicks came before or after it.
QList<PrinterStub::Job> pagesIn(const PrinterStub &stub)
{
    QList<PrinterStub::Job> pages;
    for (const PrinterStub::Job &j : stub.jobs())
        if (!j.images.isEmpty())
            pages << j;
    return pages;
}

// Upper limit in milliseconds for the polling checks. They go on as soon as their condition holds,
// so a passing run does not spend this time.
constexpr int kWait = 30000;

}   // namespace

// The layout tests build a bill from billOf and read the PDF or the image back; the later ones
// call printBillNew on a PrinterProvider and look at what reached the stubs or the preview
// presenter. Preferences are global state shared by both groups, which is why init puts them back
// before every test and every data row.
class TestBillPrint : public QObject {
    Q_OBJECT

private slots:
    // A failed check here keeps the whole class from running. The English texts have to be loaded
    // first because demoPreviewWithoutPrintersSaysSo compares a toast with its English wording.
    void initTestCase()
    {
        QVERIFY(tablorix_test::loadEnglishTexts());
        startPrintTests(m_dir, m_window);
    }
    // Leaves no printers, no country, demo mode off and "Rs" as currency, the state that the
    // expected strings assume. The cash drawer preference is not among these, so a test that
    // counts kicks sets it itself.
    void init()
    {
        CustomToast::closeAll();
        // The preference setters are coroutines. waitFor runs the event loop until each has
        // finished, so the value is in place before the next step reads it.
        QCoro::waitFor(AppPref::setPrinterList({}));
        QCoro::waitFor(AppPref::setShopCountry(QString()));
        QCoro::waitFor(AppPref::setIsDemoMode(false));
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs")));
    }

    void blocksInOrder()
    {
        const QString text = textOf(print::buildBillPdf(billOf(sampleOrder(), true)));
        const QStringList order{QStringLiteral("Spice Court"),
                                QStringLiteral("Invoice No"),
                                QStringLiteral("Table Number"),
                                QStringLiteral("Item"),
                                QStringLiteral("Rate"),
                                QStringLiteral("Paneer Tikka"),
                                QStringLiteral("Sub Total"),
                                QStringLiteral("Total Tax"),
                                QStringLiteral("Net Total"),
                                QStringLiteral("P A I D"),
                                QStringLiteral("Thank You Visit Again")};
        // Each search starts where the previous match ended, so the loop proves order and not just
        // presence. If "Rate" stood before "Item", the search for it from behind "Item" would fail
        // even though the word is on the bill.
        qsizetype at = 0;
        for (const QString &piece : order) {
            const qsizetype found = text.indexOf(piece, at);
            QVERIFY2(found >= 0, qPrintable(piece + QStringLiteral(" missing after position ") + QString::number(at)
                                            + QStringLiteral(": ") + text));
            at = found + piece.size();
        }
        QVERIFY2(text.contains(QLatin1String("Rs 120.50")), qPrintable(text));
    }

    // "Remove: Onion" keeps its group whether group names print or not.
    void removalsKeepTheirGroup_data() { addRemovalRows(); }
    // The rows come from addRemovalRows, which the kitchen ticket test uses too, so bill and
    // ticket are held to the same printed lines for the same preference text.
    void removalsKeepTheirGroup()
    {
        QFETCH(bool, groupNames);
        QFETCH(QStringList, printed);
        PrintingObj order = sampleOrder();
        order.items.first().preferenceNames = QStringLiteral("Remove: Onion, Spice: Hot");
        print::BillInputs in = billOf(order, true);
        in.settings.showCategoryName = groupNames;
        const QStringList lines = PdfWords(print::buildBillPdf(in)).lines();
        // The item is found by the start of its line because on a bill the same line goes on with
        // quantity and figures. The check before the comparison matters: without a match there is
        // no position to count from.
        const auto item = std::find_if(lines.cbegin(), lines.cend(),
                                       [](const QString &l) { return l.startsWith(QLatin1String("Paneer Tikka")); });
        QVERIFY2(item != lines.cend(), qPrintable(lines.join(u'|')));
        // Takes exactly as many lines after the item as are expected. If "Remove: Onion" lost its
        // group or moved further down, the lists would differ; what follows those lines is not
        // looked at.
        QCOMPARE(lines.mid(item - lines.cbegin() + 1, printed.size()), printed);
    }

    // An Arabic bill's column headings sit over their own columns: the item
    // heading at the right edge, each figure's heading at its column's left
    // (end) edge, none running into the next.
    void rightToLeftHeadingsSitOverTheirColumns()
    {
        print::BillInputs in = billOf(sampleOrder(), true);
        in.primaryLabels = printlabels::labelsFor(QStringLiteral("arabic"));
        in.primaryRtl = true;
        const PdfWords words(print::buildBillPdf(in));
        const printpage::Page page = printpage::rollPage(true, printpage::Direction::Rtl);
        const double right = page.width - page.margin;
        // Columns from the right: item (the rest), quantity 25, rate 40, amount 45.
        const QRectF item = words.boxOf(in.primaryLabels.item);
        QVERIFY2(!item.isNull(), qPrintable(words.text()));
        QVERIFY2(item.right() > right - 3, qPrintable(QString::number(item.right())));
        // Position of the heading row in the text. The heading lookups below pass it along,
        // because a label's words may also occur elsewhere on the bill.
        const qsizetype headings = words.text().indexOf(in.primaryLabels.item);
        // The quantity heading is longer than its column and wraps: it stays in it.
        const QRectF qty = words.boxOf(in.primaryLabels.qty.left(3), headings);
        // Seen from the left edge, the amount column takes 45 and the rate column 40, so quantity
        // starts at margin + 85 and, being 25 wide, ends at margin + 110. One unit of slack is
        // allowed on either side. The first three letters are enough to locate the wrapped
        // heading.
        QVERIFY2(!qty.isNull() && qty.left() > page.margin + 85 - 1 && qty.right() < page.margin + 110 + 1,
                 qPrintable(QStringLiteral("%1..%2").arg(qty.left()).arg(qty.right())));
        // Left edges of the two figure columns: amount begins at the margin itself, and rate
        // begins 45 further in, past the amount column. A heading may be off by less than 3.
        const struct {
            QString label;
            double columnLeft;
        } heads[] = {{in.primaryLabels.rate, page.margin + 45}, {in.primaryLabels.amount, page.margin}};
        for (const auto &head : heads) {
            const QRectF box = words.boxOf(head.label, headings);
            QVERIFY2(!box.isNull(), qPrintable(head.label + QStringLiteral(" missing: ") + words.text()));
            QVERIFY2(
                qAbs(box.left() - head.columnLeft) < 3,
                qPrintable(head.label + QStringLiteral(" at %1, column at %2").arg(box.left()).arg(head.columnLeft)));
        }
        // The figures under them follow: the amount at the left edge.
        const QRectF amount = words.boxOf(QStringLiteral("110.00"));
        QVERIFY2(!amount.isNull() && amount.left() < page.margin + 3, qPrintable(QString::number(amount.left())));
    }

    // The printers get the bill drawn straight at their dots; the preview
    // and the Star kit get its PDF. Both are the same page.
    void printedDotsAreThePdfsDots_data()
    {
        QTest::addColumn<bool>("is80mm");
        QTest::addColumn<QString>("language");
        QTest::newRow("wide") << true << "en";
        QTest::newRow("narrow") << false << "en";
        QTest::newRow("arabic") << true << "arabic";
    }
    // The second item has a name that wraps and a note below it, so the two ways of drawing must
    // agree on line breaks and row heights as well as on single-line text.
    void printedDotsAreThePdfsDots()
    {
        QFETCH(bool, is80mm);
        QFETCH(QString, language);
        PrintingObj order = sampleOrder();
        orders::OrderItemModel noted = order.items.first();
        noted.orderItemName = QStringLiteral("Chicken tikka wrap with a name long enough to wrap on narrow paper");
        noted.itemNotes = QStringLiteral("Extra cheese, no onion");
        order.items.append(noted);
        print::BillInputs in = billOf(order, is80mm);
        in.primaryLabels = printlabels::labelsFor(language);
        in.primaryRtl = language == QLatin1String("arabic");
        const int dots = is80mm ? 576 : 384;
        const QImage drawn = print::billDocument(in).image(dots);
        const QImage rendered = printpage::renderPdfPage(print::buildBillPdf(in), 0, dots);
        // The sizes are compared first: a line broken differently changes the page height and
        // shows up here, before the dots are compared one against the other.
        QCOMPARE(drawn.size(), rendered.size());
        // The two images come from different drawing paths, so a small difference below 0.02 is
        // accepted. billIgnoresTheScreensDirection compares each path with itself and therefore
        // asks for equal images.
        const double stray = strayDots(drawn, rendered);
        QVERIFY2(stray < 0.02, qPrintable(QString::number(stray)));
    }

    // The screens turn right to left in Arabic; paper keeps the bill's own
    // rules, so the bill is drawn the same under either direction.
    void billIgnoresTheScreensDirection_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("english bill") << "en";
        QTest::newRow("arabic bill") << "arabic";
    }
    void billIgnoresTheScreensDirection()
    {
        QFETCH(QString, language);
        print::BillInputs in = billOf(sampleOrder(), true);
        in.primaryLabels = printlabels::labelsFor(language);
        in.primaryRtl = language == QLatin1String("arabic");
        // Brackets and a closing "!" have no direction of their own. Under a right-to-left base
        // direction the "!" would move to the left end of the name, so this text reveals a layout
        // that follows the application's direction.
        in.order.customerName = QStringLiteral("Sam (table 4)!");
        const QImage leftToRight = print::billDocument(in).image(576);
        const QImage fromPdf = printpage::renderPdfPage(print::buildBillPdf(in), 0, 576);
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        // A failed QVERIFY returns from the test at once. The guard still puts the direction back
        // then, so the tests that follow do not run right to left.
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        // Two null images compare equal, so without this check a bill that was not drawn at all
        // would pass the next comparison.
        QVERIFY(!leftToRight.isNull());
        QVERIFY(print::billDocument(in).image(576) == leftToRight);
        QVERIFY(printpage::renderPdfPage(print::buildBillPdf(in), 0, 576) == fromPdf);
    }

    // A deal's taxes are in the order's total: the bill shows them beside
    // the items' taxes, one row per tax and rate, and in the total tax.
    void dealTaxesArePrinted_data()
    {
        QTest::addColumn<QString>("dealTax");
        QTest::addColumn<double>("percentage");
        QTest::addColumn<QString>("taxRows");
        QTest::newRow("a tax of its own") << "Sales Tax" << 8.0 << "GST Rs 10.50 Sales Tax Rs 1.28 Total Tax: Rs 11.78";
        QTest::newRow("the items' tax and rate") << "GST" << 5.0 << "GST Rs 11.78 Total Tax: Rs 11.78";
    }
    // The deal tax is 1.28 in both rows, so the total tax is 10.50 + 1.28 = 11.78 either way. With
    // a name of its own it gets its own row; as "GST" at 5 percent it matches the item tax and
    // joins its row, which then reads 11.78.
    void dealTaxesArePrinted()
    {
        QFETCH(QString, dealTax);
        QFETCH(double, percentage);
        QFETCH(QString, taxRows);
        PrintingObj order = sampleOrder();
        orders::OrderDealModel deal;
        deal.orderDealName = QStringLiteral("Pizza Night for One");
        deal.orderDealPrice = 16;
        orders::OrderDealTaxModel tax;
        tax.taxName = dealTax;
        tax.taxPercentage = percentage;
        tax.taxAmount = 1.28;
        deal.dealTaxes = {tax};
        order.deals = {deal};
        const QString text = textOf(print::buildBillPdf(billOf(order, true)));
        // The tax rows are matched together with the captions before and after them, so an extra,
        // missing or doubled row between "Sub Total" and "Net Total" fails the test.
        QVERIFY2(text.contains(QStringLiteral("Sub Total: Rs 110.00 ") + taxRows + QStringLiteral(" Net Total:")),
                 qPrintable(text));
    }

    void narrowPaperHasNoRate()
    {
        const QString text = textOf(print::buildBillPdf(billOf(sampleOrder(), false)));
        // Finding "Amount" first shows that the column headings were read at all; otherwise an
        // empty or unreadable page would satisfy the check that "Rate" is absent.
        QVERIFY2(text.contains(QLatin1String("Amount")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("Rate")), qPrintable(text));
    }

    void uaeWording_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("taxLabel");
        QTest::addColumn<QString>("netCaption");
        QTest::newRow("uae, no label") << "uae"
                                       << ""
                                       << "Net Total (Inc. VAT):";
        QTest::newRow("full name, own label") << "United Arab Emirates"
                                              << "TRN"
                                              << "Net Total (Inc. TRN):";
        QTest::newRow("elsewhere") << "India"
                                   << ""
                                   << "Net Total:";
    }
    // Both the short and the full country name switch to the tax wording, and an empty label falls
    // back to "VAT". The row from elsewhere expects the colon right after "Net Total", which "Net
    // Total (Inc. VAT):" does not contain, so it also proves that the wording is left out.
    void uaeWording()
    {
        QFETCH(QString, country);
        QFETCH(QString, taxLabel);
        QFETCH(QString, netCaption);
        QCoro::waitFor(AppPref::setShopCountry(country));
        print::BillInputs in = billOf(sampleOrder(), true);
        in.shop.taxLabel = taxLabel;
        const QString text = textOf(print::buildBillPdf(in));
        QVERIFY2(text.contains(netCaption), qPrintable(text));
        if (netCaption.contains(QLatin1String("Inc.")))
            QVERIFY2(text.contains(QStringLiteral("Sub Total (Excl. %1):").arg(taxLabel.isEmpty() ? "VAT" : taxLabel)),
                     qPrintable(text));
    }

    // Each printer gets a page of its own paper width; a settled cash bill
    // kicks the drawers of both bill printers after each print, and a copy
    // of an old bill kicks none.
    void jobPrintsEachWidthAndKicksDrawers_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<int>("kicksEach");
        // There are two bill printers, and after each one's page both drawers are kicked, so each
        // drawer opens twice. Each printer therefore receives three jobs: one page and two kicks.
        QTest::newRow("settled cash") << "Cash" << true << false << 2;
        QTest::newRow("settled card") << "Card" << true << false << 0;
        QTest::newRow("unsettled cash") << "Cash" << false << false << 0;
        QTest::newRow("cash bill printed again") << "Cash" << true << true << 0;
    }
    void jobPrintsEachWidthAndKicksDrawers()
    {
        QFETCH(QString, payment);
        QFETCH(bool, settled);
        QFETCH(bool, reprint);
        QFETCH(int, kicksEach);
        // Switched on for all rows, so that the rows expecting 0 kicks get their result from the
        // payment method, the unsettled state or the reprint flag and not from the preference.
        QCoro::waitFor(AppPref::setCashDrawerSetting(true));
        PrinterStub narrow(m_dir.filePath(QStringLiteral("narrow")));
        PrinterStub wide(m_dir.filePath(QStringLiteral("wide")));
        PrinterStub kitchen(m_dir.filePath(QStringLiteral("kitchen")));
        // Port 0 lets the system pick a free port. The stubs must be started before the printer
        // list is written, because port() is read for it.
        QVERIFY(narrow.start(QHostAddress::LocalHost, 0));
        QVERIFY(wide.start(QHostAddress::LocalHost, 0));
        QVERIFY(kitchen.start(QHostAddress::LocalHost, 0));
        QCoro::waitFor(AppPref::setPrinterList({printerJson(narrow.port(), false), printerJson(wide.port(), true),
                                                printerJson(kitchen.port(), true, false, true)}));
        PrinterProvider provider;
        int successes = 0;
        PrintingObj order = sampleOrder(payment);
        order.isReprint = reprint;
        QCoro::waitFor(provider.printBillNew(QStringLiteral("501"), order, settled, [&] { ++successes; }));
        // Two printers print, but the callback runs once for the whole bill.
        QCOMPARE(successes, 1);
        QVERIFY(!provider.isBillPrinting());
        QTRY_COMPARE_WITH_TIMEOUT(narrow.jobs().size(), 1 + kicksEach, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(wide.jobs().size(), 1 + kicksEach, kWait);
        // value(0) yields an empty entry when there is no page, so a missing page shows as width 0
        // against 384 instead of an access out of range.
        QCOMPARE(pagesIn(narrow).value(0).images.value(0).width(), 384);
        QCOMPARE(pagesIn(wide).value(0).images.value(0).width(), 576);
        QCOMPARE(kicksIn(narrow), kicksEach);
        QCOMPARE(kicksIn(wide), kicksEach);
        // Checked after both bill printers have all their jobs, so a bill wrongly sent to the
        // kitchen printer has had time to arrive.
        QVERIFY(kitchen.jobs().isEmpty());
    }

    // The one configured printer refuses the job. printBillNew still has to finish, or waitFor
    // would not return, and it must leave the callback uncalled.
    void noSuccessWhenEveryPrinterFails()
    {
        PrinterStub refusing(m_dir.filePath(QStringLiteral("refusing")));
        QVERIFY(refusing.start(QHostAddress::LocalHost, 0, PrinterStub::Mode::Refuse));
        QCoro::waitFor(AppPref::setPrinterList({printerJson(refusing.port(), true)}));
        PrinterProvider provider;
        int successes = 0;
        QCoro::waitFor(provider.printBillNew(QStringLiteral("501"), sampleOrder(), true, [&] { ++successes; }));
        QCOMPARE(successes, 0);
    }

    void demoModePreviewsAndSendsNothing()
    {
        QCoro::waitFor(AppPref::setIsDemoMode(true));
        PrinterStub narrow(m_dir.filePath(QStringLiteral("demo")));
        QVERIFY(narrow.start(QHostAddress::LocalHost, 0));
        QCoro::waitFor(AppPref::setPrinterList({printerJson(narrow.port(), false)}));
        PrinterProvider provider;
        QByteArray previewed;
        std::function<void()> printAction;
        // Takes the place of the preview window: the test keeps the PDF and the print action and
        // runs the action itself later.
        provider.setBillPreviewPresenter([&](QByteArray pdf, std::function<void()> onPrint) {
            previewed = pdf;
            printAction = std::move(onPrint);
        });
        QCoro::waitFor(provider.printBillNew(QStringLiteral("501"), sampleOrder(), true));
        QVERIFY(!previewed.isEmpty());
        QVERIFY2(!textOf(previewed).contains(QLatin1String("Rate")), "the preview follows the 58 mm printer");
        // Nothing signals that no job will come, so a short wait gives a wrongly sent one time to
        // arrive before the stub is checked.
        QTest::qWait(50);
        QVERIFY(narrow.jobs().isEmpty());
        // "Print Bill" prints through the same printers.
        printAction();
        // The action returns nothing to wait on, so the page is polled for. Going through pagesIn
        // means that a drawer kick cannot pass for the page.
        QTRY_VERIFY_WITH_TIMEOUT(!pagesIn(narrow).isEmpty(), kWait);
    }

    // A bill printed again says it is a copy; a new one does not.
    void copySaysSo()
    {
        QCoro::waitFor(AppPref::setIsDemoMode(true));
        PrinterProvider provider;
        QByteArray previewed;
        // Demo mode serves here to get at the PDF without a printer; the print action is ignored.
        // The second print overwrites the first one's bytes, so the "COPY" check reads the
        // reprint.
        provider.setBillPreviewPresenter([&](QByteArray pdf, std::function<void()>) { previewed = pdf; });
        PrintingObj order = sampleOrder();
        QCoro::waitFor(provider.printBillNew(QStringLiteral("501"), order, true));
        QVERIFY(!textOf(previewed).contains(QLatin1String("COPY")));
        order.isReprint = true;
        QCoro::waitFor(provider.printBillNew(QStringLiteral("501"), order, true));
        QVERIFY(textOf(previewed).contains(QLatin1String("COPY")));
    }

    void demoPreviewWithoutPrintersSaysSo()
    {
        QCoro::waitFor(AppPref::setIsDemoMode(true));
        PrinterProvider provider;
        QByteArray previewed;
        std::function<void()> printAction;
        provider.setBillPreviewPresenter([&](QByteArray pdf, std::function<void()> onPrint) {
            previewed = pdf;
            printAction = std::move(onPrint);
        });
        QCoro::waitFor(provider.printBillNew(QStringLiteral("501"), sampleOrder(), false));
        // With no printer to follow, the preview uses the wide layout, recognised by its "Rate"
        // column.
        QVERIFY(textOf(previewed).contains(QLatin1String("Rate")));
        printAction();
        // The missing printer is reported once the action runs, not when the preview is made. The
        // list has to be non-empty before last() is called on it, and init has closed earlier
        // toasts, so this one belongs to this test.
        QTRY_VERIFY(!CustomToast::shown().isEmpty());
        QCOMPARE(CustomToast::shown().last().message, QStringLiteral("No available printers found"));
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

// Creates the QApplication before the test object, which the QWidget member needs. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestBillPrint)
#include "tst_bill_print.moc"
