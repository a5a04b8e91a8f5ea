// Sticker labels: the stickers an order gives, the sheet they are laid out
// on, the label and barcode jobs on the label printers, and the labels that
// follow a kitchen ticket.
#include "print_test_support.h"
#include "core/prefs/app_pref.h"
#include "pdf_capture.h"
#include "pdf_words.h"
#include "print_module/controller/label_layout.h"
#include "print_module/helper/print_logger.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using BarcodeRequests = QList<PrinterProvider::BarcodeRequest>;
// QVariant carries the values of a data row, so a type of the program needs this declaration
// before addColumn and QFETCH can use it. It has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(PrintingObj)
Q_DECLARE_METATYPE(BarcodeRequests)

using print::LabelContentField;
using print::LabelDesignSettings;
using print::LabelStickerContent;

namespace {

// The count goes into both quantity fields, so the expected stickers don't depend on which of the
// two is read. The price is for one unit: 3 at 2.5 is expected as 7.50 on a sticker for the whole
// line.
orders::OrderItemModel itemOf(const QString &name, qint64 quantity, double price)
{
    orders::OrderItemModel item;
    item.orderItemName = name;
    item.quantity = quantity;
    item.orderItemQty = quantity;
    item.orderItemPrice = price;
    return item;
}

// The order id is padded with blanks on purpose: referenceAndOrderType expects a bare "88", which
// proves that the id is trimmed. Both lists are taken by value and moved in, so a caller can pass
// temporaries.
PrintingObj orderOf(QList<orders::OrderItemModel> items, QList<orders::OrderDealModel> deals = {},
                    const QString &method = QStringLiteral("Dine In"))
{
    PrintingObj data;
    data.orderId = QStringLiteral(" 88 ");
    data.orderDetails.deliveryMethod = method;
    data.items = std::move(items);
    data.deals = std::move(deals);
    return data;
}

// No price is set here, and the expected deal stickers end in an empty price field.
orders::OrderDealModel dealOf(const QString &name, qint64 quantity)
{
    orders::OrderDealModel deal;
    deal.orderDealName = name;
    deal.orderDealQty = quantity;
    return deal;
}

// Only the per-unit switch differs from a default design, so a changed result between two rows
// comes from that switch alone.
LabelDesignSettings designWith(bool separate)
{
    LabelDesignSettings design;
    design.separateLabelPerQty = separate;
    return design;
}

// Flattens the list to text such as "3x|Burger|$ 7.50", with a semicolon between stickers. One
// comparison then checks number, order and content at once, and a failure shows the whole list. No
// stickers give an empty text.
QString stickerTexts(const QList<LabelStickerContent> &stickers)
{
    QStringList parts;
    for (const LabelStickerContent &s : stickers)
        parts << s.quantity + QLatin1Char('|') + s.itemName + QLatin1Char('|') + s.price;
    return parts.join(QLatin1Char(';'));
}

}   // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. Preferences and toasts are shared by the whole
// process, so init resets them before each row.
class TestLabelPrint : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. The toast tests compare English wording, so the texts must be
    // loaded first; if that fails, QVERIFY leaves the slot and the tests don't run.
    void initTestCase()
    {
        QVERIFY(tablorix_test::loadEnglishTexts());
        startPrintTests(m_dir, m_window);
    }
    // Runs before every test function and every data row. The setters are coroutines, so each is
    // waited for; otherwise a test could start with the printers or switches of the row before it.
    void init()
    {
        // Tests read the last toast shown, so one left from an earlier row would be taken for the
        // result of this one.
        CustomToast::closeAll();
        QCoro::waitFor(AppPref::setPrinterList({}));
        QCoro::waitFor(AppPref::setCustomizeLableSetting(QString()));
        QCoro::waitFor(AppPref::setIsSeparateKotForEachItem(false));
        QCoro::waitFor(AppPref::setSectionPrinter(false));
    }

    void stickersOfAnOrder_data()
    {
        QTest::addColumn<PrintingObj>("order");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QString>("stickers");
        const auto burger = itemOf(QStringLiteral("Burger"), 3, 2.5);
        // With one label per unit a quantity of 3 gives three stickers, each marked 1x with the
        // unit price.
        QTest::newRow("per unit") << orderOf({burger}) << true << "1x|Burger|$ 2.50;1x|Burger|$ 2.50;1x|Burger|$ 2.50";
        // One sticker stands for the whole line, so its price is the line total: 3 x 2.50 = 7.50.
        QTest::newRow("per line") << orderOf({burger}) << false << "3x|Burger|$ 7.50";
        // A quantity of 0 still gives a sticker, and both the count and the price are those of one
        // unit.
        QTest::newRow("quantity 0 is one")
            << orderOf({itemOf(QStringLiteral("Tea"), 0, 1)}) << false << "1x|Tea|$ 1.00";
        // The per-unit switch is on here, yet a deal of 2 stays a single sticker marked 2x: the
        // switch splits items, not deals.
        QTest::newRow("deal once, no price")
            << orderOf({}, {dealOf(QStringLiteral("Family Box"), 2)}) << true << "2x|Family Box|";
        QTest::newRow("items before deals")
            << orderOf({itemOf(QStringLiteral("Tea"), 1, 1)}, {dealOf(QStringLiteral("Box"), 0)}) << false
            << "1x|Tea|$ 1.00;1x|Box|";
        QTest::newRow("empty order") << orderOf({}) << true << "";
    }
    void stickersOfAnOrder()
    {
        QFETCH(PrintingObj, order);
        QFETCH(bool, separate);
        QFETCH(QString, stickers);
        // The 2 is the number of decimals in the price, which is why 2.5 is expected as "$ 2.50".
        const auto made = print::LabelContentMapper::fromOrder(QStringLiteral("$"), 2, designWith(separate), order,
                                                               QStringLiteral("Cafe"));
        QCOMPARE(stickerTexts(made), stickers);
        for (const LabelStickerContent &sticker : made) {
            QCOMPARE(sticker.outletName, QStringLiteral("Cafe"));
            QVERIFY(sticker.barcode.isEmpty());
        }
    }

    void referenceAndOrderType_data()
    {
        QTest::addColumn<QString>("kotId");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("type");
        // A ticket id wins over the order id, and its blanks are trimmed: " K12 " becomes "K12".
        QTest::newRow("dine in, ticket id") << " K12 "
                                            << "Dine In"
                                            << "K12"
                                            << "DINE IN";
        // A ticket id of blanks counts as missing, so the order id 88 is used. The method is not
        // merely put in capitals: "Home Delivery" becomes the shorter "DELIVERY".
        QTest::newRow("delivery caption, order id") << "  "
                                                    << "Home Delivery"
                                                    << "88"
                                                    << "DELIVERY";
        QTest::newRow("no method") << ""
                                   << ""
                                   << "88"
                                   << "";
    }
    void referenceAndOrderType()
    {
        QFETCH(QString, kotId);
        QFETCH(QString, method);
        QFETCH(QString, ref);
        QFETCH(QString, type);
        PrintingObj order = orderOf({itemOf(QStringLiteral("Tea"), 1, 1)}, {}, method);
        order.kotId = kotId;
        const auto made = print::LabelContentMapper::fromOrder({}, 0, LabelDesignSettings(), order, {});
        // value(0) gives a default sticker when the list is empty, so a missing sticker fails the
        // comparison instead of reading past the end.
        QCOMPARE(made.value(0).orderRef, ref);
        QCOMPARE(made.value(0).orderType, type);
        // With no currency sign the blank before the amount stays, and 0 decimals drop the
        // fraction.
        QCOMPARE(made.value(0).price, QStringLiteral(" 1"));
    }

    void rowsFillUp()
    {
        QList<LabelStickerContent> three(3);
        three[2].itemName = QStringLiteral("last");
        // Three stickers in two columns fill the first row and leave the third alone in the
        // second. That row is still two wide, with an empty slot that must be tested before it is
        // dereferenced.
        const auto rows = print::layOutLabelRows(three, 2);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).size(), 2);
        QCOMPARE(rows.at(1).at(0)->itemName, QStringLiteral("last"));
        QVERIFY(!rows.at(1).at(1));
        // A column count of 0 is treated as 1, so three stickers give three rows.
        QCOMPARE(print::layOutLabelRows(three, 0).size(), 3);
        QVERIFY(print::layOutLabelRows({}, 1).isEmpty());
    }

    // Five 40 x 30 stickers with a 2 mm gap under each make a 40 x 160 mm strip.
    void sheetSize_data()
    {
        QTest::addColumn<int>("stickers");
        QTest::addColumn<double>("heightMm");
        // Each row takes the sticker and its gap, 30 + 2 = 32 mm, and five rows make 160 mm.
        QTest::newRow("five") << 5 << 160.0;
        QTest::newRow("none is one row") << 0 << 32.0;
    }
    void sheetSize()
    {
        QFETCH(int, stickers);
        QFETCH(double, heightMm);
        const QList<LabelStickerContent> contents(stickers,
                                                  LabelStickerContent::sample(QStringLiteral("$"), {}, false));
        const QSizeF size = pdfPageSize(print::buildLabelPdf(LabelDesignSettings(), contents, std::nullopt));
        // Sizes are compared in points. One point is about 0.35 mm, so the tolerance absorbs
        // rounding but would still reveal a missing 2 mm gap.
        QVERIFY2(qAbs(size.width() - printpage::mmToPoints(40)) < 1, qPrintable(QString::number(size.width())));
        QVERIFY2(qAbs(size.height() - printpage::mmToPoints(heightMm)) < 1, qPrintable(QString::number(size.height())));
    }

    void fieldsSwitchedOff()
    {
        LabelStickerContent sticker = LabelStickerContent::sample(QStringLiteral("$"), QStringLiteral("Cafe"), false);
        LabelDesignSettings design;
        design.enabledFields = {LabelContentField::itemName};
        const QString onlyName = pdfTextOf(print::buildLabelPdf(design, {sticker}, std::nullopt));
        QVERIFY2(onlyName.contains(QLatin1String("Cheese Burger")), qPrintable(onlyName));
        for (const char *hidden : {"Order #1042", "Cafe", "3x", "38.97", "Extras"})
            QVERIFY2(!onlyName.contains(QLatin1String(hidden)), hidden);

        // This replaces the earlier set rather than adding to it. The date must show without
        // bringing the order number along.
        design.enabledFields = {LabelContentField::dateTime, LabelContentField::itemNotes};
        const QString dated = pdfTextOf(print::buildLabelPdf(design, {sticker}, std::nullopt));
        QVERIFY(dated.contains(QLatin1String("25/07/2026 10:30 AM")));
        QVERIFY(dated.contains(QLatin1String("Note: Pack separately")));
        QVERIFY(!dated.contains(QLatin1String("Order #1042")));
    }

    // A big item name on a narrow sticker shrinks with the rest of the
    // sticker until its words fit whole.
    void bigNameKeepsItsWords()
    {
        LabelStickerContent sticker = LabelStickerContent::sample(QStringLiteral("$"), QStringLiteral("Cafe"), false);
        sticker.itemName = QStringLiteral("Margherita Quattro");
        LabelDesignSettings design;
        design.enabledFields = {LabelContentField::itemName};
        design.itemNameSize = QStringLiteral("40");
        const PdfWords words(print::buildLabelPdf(design, {sticker}, std::nullopt));
        // The name may break at its blank or stay on one line, but a line holding part of a word,
        // such as "Margh", fails.
        for (const QString &line : words.lines())
            QVERIFY2(line == QLatin1String("Margherita") || line == QLatin1String("Quattro")
                         || line == QLatin1String("Margherita Quattro"),
                     qPrintable(words.lines().join(u'|')));
    }

    void barcodeJob_data()
    {
        QTest::addColumn<BarcodeRequests>("requests");
        QTest::addColumn<bool>("labelPrinter");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("pages");
        using R = PrinterProvider::BarcodeRequest;
        // The second request has no code, so its five copies are dropped without a toast. The
        // three copies of the first go out together as one job.
        QTest::newRow("trimmed, blank skipped")
            << QList<R>{R(QStringLiteral("  ABC123 "), 3), R(QString(), 5)} << true << "" << 1;
        // A count of 0 leaves nothing to print and is reported like an empty selection, even
        // though a label printer exists.
        QTest::newRow("count 0") << QList<R>{R(QStringLiteral("ABC"), 0)} << true << "No barcodes selected to print"
                                 << 0;
        QTest::newRow("no label printer")
            << QList<R>{R(QStringLiteral("ABC"), 1)} << false << "Configure a printer for label printing first" << 0;
    }
    void barcodeJob()
    {
        QFETCH(BarcodeRequests, requests);
        QFETCH(bool, labelPrinter);
        QFETCH(QString, toast);
        QFETCH(int, pages);
        // Receipt holds the other roles but never the label role, the last flag, so a job sent to
        // the wrong printer shows up in the name check below.
        QCoro::waitFor(AppPref::setPrinterList(
            {capturedPrinterJson(QStringLiteral("Receipt"), true, true, true, false),
             capturedPrinterJson(QStringLiteral("Sticker"), false, false, false, labelPrinter)}));
        PdfCapturingPrinter provider;
        QCoro::waitFor(provider.printMultipleItemBarcodes(requests));
        // The busy flag must be down again after every outcome, including the rows that stop
        // before printing.
        QVERIFY(!provider.isLabelPrinting());
        QCOMPARE(provider.pages.size(), pages);
        QCOMPARE(CustomToast::shown().isEmpty() ? QString() : CustomToast::shown().last().message, toast);
        if (pages) {
            QCOMPARE(provider.pages.first().printer, QStringLiteral("Sticker"));
            const QString text = pdfTextOf(provider.pages.first().pdf);
            QCOMPARE(text.count(QLatin1String("ABC123")), 3);
            // Three rows of 30 + 2 mm give 96 mm.
            QVERIFY2(qAbs(pdfPageSize(provider.pages.first().pdf).height() - printpage::mmToPoints(96)) < 1,
                     "three stickers of 30 mm and their gaps");
        }
    }

    // A printer with the label and the ticket role gets the sheet and no
    // ticket; the labels follow the tickets once, also with one ticket per item.
    void labelsAfterKitchenTickets_data()
    {
        QTest::addColumn<bool>("printLabels");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QStringList>("served");
        // Two items with one ticket each give two Kitchen entries. Sticker appears once, last,
        // although its ticket role is set too.
        QTest::newRow("labels once after two tickets") << true << true << QStringList{"Kitchen", "Kitchen", "Sticker"};
        QTest::newRow("tickets only") << false << false << QStringList{"Kitchen"};
    }
    void labelsAfterKitchenTickets()
    {
        QFETCH(bool, printLabels);
        QFETCH(bool, separate);
        QFETCH(QStringList, served);
        QCoro::waitFor(AppPref::setIsSeparateKotForEachItem(separate));
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Kitchen"), true, false, true, false),
                                     capturedPrinterJson(QStringLiteral("Sticker"), false, false, true, true)}));
        PdfCapturingPrinter provider;
        QVERIFY(provider.hasLabelPrinter());
        QCoro::waitFor(provider.printKotNew(
            QStringLiteral("K12"), orderOf({itemOf(QStringLiteral("Tea"), 1, 1), itemOf(QStringLiteral("Cake"), 2, 3)}),
            printLabels));
        QCOMPARE(provider.printersServed(), served);
        if (printLabels) {
            const QString sheet = pdfTextOf(provider.pages.last().pdf);
            // The ticket id appears once per sticker, and there is one sticker per order line:
            // Cake has quantity 2 but adds only one.
            QCOMPARE(sheet.count(QLatin1String("K12")), 2);
        }
    }

    void labelPrintersFollowTheSavedList()
    {
        // The provider is created before any printer is saved, so the later checks prove that it
        // picks up a changed list without being rebuilt.
        PdfCapturingPrinter provider;
        QVERIFY(!provider.hasLabelPrinter());
        QVERIFY(!provider.getSelectedLabelPrinterConfig());
        // An entry that can't be parsed is skipped and doesn't hide the valid printer after it.
        QCoro::waitFor(AppPref::setPrinterList(
            {QStringLiteral("not json"), capturedPrinterJson(QStringLiteral("Sticker"), false, false, false, true)}));
        QVERIFY(provider.hasLabelPrinter());
        QCOMPARE(provider.getSelectedLabelPrinterConfig()->lable, QStringLiteral("Sticker"));
        // Unchanged saved texts give the cached list itself, decoded once.
        QVERIFY(provider.getLabelPrinters().isSharedWith(provider.getLabelPrinters()));
        // A label printer is configured by now, so the empty order is the only reason that nothing
        // is printed.
        QCoro::waitFor(provider.printLabels(QString(), orderOf({})));
        QVERIFY2(provider.pages.isEmpty(), "an order without items prints nothing");
    }

    void testLabel_data()
    {
        QTest::addColumn<bool>("labelPrinter");
        QTest::addColumn<QString>("toast");
        QTest::newRow("sent") << true << "Test label sent to Sticker";
        QTest::newRow("no label printer") << false << "Configure a printer for label printing first";
    }
    void testLabel()
    {
        QFETCH(bool, labelPrinter);
        QFETCH(QString, toast);
        // With an empty shop name the test label falls back to the built-in name checked at the
        // end.
        QCoro::waitFor(AppPref::setShopName(QString()));
        QCoro::waitFor(
            AppPref::setPrinterList({capturedPrinterJson(QStringLiteral("Sticker"), false, true, true, labelPrinter)}));
        PdfCapturingPrinter provider;
        QCoro::waitFor(provider.printLabelTest());
        // With no toast the index is -1, for which value() returns a default entry, so the
        // comparison fails cleanly.
        QCOMPARE(CustomToast::shown().value(CustomToast::shown().size() - 1).message, toast);
        QCOMPARE(provider.pages.size(), labelPrinter ? 1 : 0);
        if (labelPrinter)
            QVERIFY(pdfTextOf(provider.pages.first().pdf).contains(QLatin1String("TABLORIX POS")));
    }

private:
    QTemporaryDir m_dir;
    QWidget m_window;
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestLabelPrint)
#include "tst_label_print.moc"
