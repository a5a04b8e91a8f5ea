// The short texts of printed bills (round-off, tax rows, grouped toppings
// and preferences, mobile numbers), the bill's content switches and the QR
// image of a bill.
#include "core/prefs/app_pref.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/printing_method_helper.h"
#include "print_module/model/print_settings.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

// Checks the text helpers mostly through tables: each row gives an input and the exact text or
// number expected from it. The helpers read their switches from AppPref, so tests first store the
// preferences they need and wait for the write, and the cases share one store in a temporary
// folder. The order of the tests therefore matters, and a test that changes a shared switch puts
// it back. The last cases go through PrinterProvider, one for stored settings and change signals,
// one reading a generated QR image back with ZXing.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

using Groups = PrintingMethodHelper::GroupedTexts;

namespace {

// The type picks the rounding step and the mode the direction: ± to the nearest step, + up, -
// down. Each setter is waited for, so the helper called next sees all three values.
void setRoundOff(bool on, qint64 type, const QString &mode)
{
    QCoro::waitFor(AppPref::setIsRoundOff(on));
    QCoro::waitFor(AppPref::setRoundOffType(type));
    QCoro::waitFor(AppPref::setRoundOffMode(mode));
}

// In the rows below type "1" is a tax contained in the price and "0" one added on top.
orders::OrderTaxModel tax(const QString &name, const QString &type, double rate, double amount)
{
    orders::OrderTaxModel line;
    line.taxName = name;
    line.taxType = type;
    line.taxPercentage = rate;
    line.taxAmount = amount;
    return line;
}

}   // namespace

class TestPrintTextHelpers : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A fresh store each run: one case reads the defaults of a new installation.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        // Runs after the store file is chosen, so the preferences are loaded from the temporary
        // folder.
        QCoro::waitFor(AppPref::init());
        // The expected amounts in this file, such as RM 1.13 and 0.00, depend on these two
        // decimals and on the currency set next.
        QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("RM")));
    }
    // Pending preference writes land before the folder goes; written at
    // the process's end they would make the removed folder again.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void roundOff_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("rounded");
        QTest::addColumn<QString>("text");
        // Type 5 is a step of 0.5: 10.25 is 20.5 steps, the tie goes up to 21, giving 10.5. A
        // positive difference has a plus and no leading space; negative and zero ones start with a
        // space.
        QTest::newRow("half up to the step") << true << qint64(5) << "±" << 10.25 << 10.5 << "+0.25";
        QTest::newRow("down to the step") << true << qint64(5) << "±" << 10.24 << 10.0 << " -0.24";
        // 10.125 to the quarter is a tie (40.5 steps): away from zero; the
        // difference 0.125 is itself a tie that prints as 0.13, not 0.12.
        QTest::newRow("tie of steps and of decimals") << true << qint64(4) << "±" << 10.125 << 10.25 << "+0.13";
        // Away from zero means down here: -40.5 steps become -41, giving -10.25, and the
        // difference of -0.125 prints as -0.13.
        QTest::newRow("negative tie") << true << qint64(4) << "±" << -10.125 << -10.25 << " -0.13";
        QTest::newRow("up") << true << qint64(6) << "+" << 10.01 << 11.0 << "+0.99";
        // Type 7 works in tens, so 19.99 drops to 10.0 although 20 is far nearer.
        QTest::newRow("down") << true << qint64(7) << "-" << 19.99 << 10.0 << " -9.99";
        // A total already on a step must stay there. Dividing by a decimal step can land just
        // above a whole number, and plain rounding up would then add a step.
        QTest::newRow("no binary error") << true << qint64(1) << "+" << 1.11 << 1.11 << " 0.00";
        QTest::newRow("step index 8") << true << qint64(8) << "±" << 10.25 << 10.25 << " 0.00";
        // A mode that is none of the three leaves the total as it is, even with rounding switched
        // on.
        QTest::newRow("other mode") << true << qint64(5) << "~" << 10.25 << 10.25 << " 0.00";
        QTest::newRow("switched off") << false << qint64(5) << "±" << 10.25 << 10.25 << " 0.00";
    }
    void roundOff()
    {
        QFETCH(bool, on);
        QFETCH(qint64, type);
        QFETCH(QString, mode);
        QFETCH(double, total);
        setRoundOff(on, type, mode);
        const double rounded = PrintingMethodHelper::getRoundOffValue(total);
        QTEST(rounded, "rounded");
        // The text is made from the rounded total minus the original, so its sign shows what the
        // customer pays more or less: 10.0 - 10.24 gives -0.24.
        QTEST(PrintingMethodHelper::roundOffText(rounded - total), "text");
    }

    void taxRows_data()
    {
        QTest::addColumn<bool>("is80mm");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("label");
        QTest::newRow("included suffix") << true << "latin"
                                         << "VAT"
                                         << "1" << 5.0 << "VAT (5.0% included)";
        // The rate keeps the decimals it needs but at least one: 2.5 stays 2.5, and 5 is shown as
        // 5.0 in the row above.
        QTest::newRow("shortest rate") << true << "latin"
                                       << "GST"
                                       << "1" << 2.5 << "GST (2.5% included)";
        // The primary print script chooses the wording of the suffix, not just the letters.
        QTest::newRow("Polish form") << true << "polish"
                                     << "PTU A"
                                     << "1" << 23.0 << "PTU A (w tym 23.0%)";
        // The word is found in any letter case, and then no second suffix is added.
        QTest::newRow("already says included") << true << "latin"
                                               << "Tax INCLUDED"
                                               << "1" << 5.0 << "Tax INCLUDED";
        QTest::newRow("added on top") << true << "latin"
                                      << "Service tax"
                                      << "0" << 5.0 << "Service tax";
        // On narrow paper the label is cut to 12 characters, and a space at the cut is kept:
        // "Value Added " has exactly 12.
        QTest::newRow("58 mm cut") << false << "latin"
                                   << "Value Added Tax Standard Rt"
                                   << "0" << 5.0 << "Value Added ";
        // The cut comes after the suffix is added, so the suffix counts towards the 12 characters
        // and may end in the middle of a word.
        QTest::newRow("58 mm cuts the suffix") << false << "latin"
                                               << "VAT"
                                               << "1" << 5.0 << "VAT (5.0% in";
    }
    void taxRows()
    {
        QFETCH(bool, is80mm);
        QFETCH(QString, script);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(double, rate);
        QCoro::waitFor(AppPref::setPrimaryPrintScript(script));
        QCoro::waitFor(AppPref::setIsTax(true));
        QStringList labels, amounts;
        // The helper does no printing itself; it hands each row's label and amount to the
        // callback.
        PrintingMethodHelper::printTaxDetails(
            is80mm, [&](const QString &label, const QString &amount) { labels << label, amounts << amount; },
            {tax(name, type, rate, 1.125)});
        QCOMPARE(labels.size(), 1);
        QTEST(labels.first(), "label");
        // 1.125 is exact in binary and so a true tie at two decimals; it is rounded away from zero
        // to 1.13.
        QCOMPARE(amounts.first(), QStringLiteral("RM 1.13"));
        // Back to the usual script, as the preference outlives this row and later tests read the
        // same store.
        QCoro::waitFor(AppPref::setPrimaryPrintScript(QStringLiteral("latin")));
    }

    void taxRowsFollowTheSwitch()
    {
        QCoro::waitFor(AppPref::setIsTax(false));
        int rows = 0;
        PrintingMethodHelper::printTaxDetails(true, [&](const QString &, const QString &) { ++rows; },
                                              {tax("VAT", "0", 5, 1), tax("City", "0", 1, 1)});
        // With the switch off the callback is not called at all, rather than called with empty
        // texts.
        QCOMPARE(rows, 0);
        // Also leaves the tax switch on for the tests that follow.
        QCoro::waitFor(AppPref::setIsTax(true));
        PrintingMethodHelper::printTaxDetails(true, [&](const QString &, const QString &) { ++rows; },
                                              {tax("VAT", "0", 5, 1), tax("City", "0", 1, 1)});
        QCOMPARE(rows, 2);
    }

    void groupedTexts()
    {
        orders::OrderItemModel item;
        // The comma at the start yields no group, the two Spice entries join into one, and an
        // entry without a colon becomes a group holding one empty text.
        item.preferenceNames = QStringLiteral(",Spice:Hot,Spice:Mild,Extra cheese");
        // A repeated name joins its first group and keeps that place, so Toppings stays before
        // Sauce. Empty parts inside a value are dropped, but an entry that is empty altogether
        // still gives a group.
        item.customDesc = {{"Toppings", "Olives,,Ham"}, {"Sauce", "Mayo"}, {"Toppings", "Egg"}, {"", ""}};
        QCOMPARE(PrintingMethodHelper::getNewItemPreferences(item),
                 Groups({{"Spice", {"Hot", "Mild"}}, {"Extra cheese", {""}}}));
        QCOMPARE(PrintingMethodHelper::getNewItemToppings(item),
                 Groups({{"Toppings", {"Olives,Ham", "Egg"}}, {"Sauce", {"Mayo"}}, {"", {""}}}));
        QVERIFY(PrintingMethodHelper::parsePreferences(QString()).isEmpty());
    }

    // The bill keeps a choice's price but not the comma that closes a stored
    // entry: "Dips: 1 x Garlic Mayo(+$ 0.50)," read as a list cut short.
    void billChoices_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("shown");
        QTest::newRow("closing comma") << QStringList{"1 x Garlic Mayo(+$ 0.50),"} << "1 x Garlic Mayo(+$ 0.50)";
        // The second entry needs trimming on both sides of the comma's removal: " Ham , " becomes
        // "Ham ,", then "Ham ", then "Ham".
        QTest::newRow("two entries, each closed") << QStringList{"Olives,", " Ham , "} << "Olives, Ham";
        // Only a comma at the very end goes; the one inside 1,50 belongs to the price.
        QTest::newRow("a price with a decimal comma") << QStringList{"Cheese(+1,50),"} << "Cheese(+1,50)";
        QTest::newRow("inner comma kept") << QStringList{"Olives,Ham"} << "Olives,Ham";
        // An entry of a lone comma is empty once the comma is gone, so it must be left out after
        // that step and not before.
        QTest::newRow("empty entries left out") << QStringList{"", ",", "Egg"} << "Egg";
    }

    void billChoices()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, shown);
        QCOMPARE(PrintingMethodHelper::billChoices(values), shown);
    }

    void mobileWithoutCountryCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mobile");
        QTest::newRow("code and number") << "+91-9876543210"
                                         << "9876543210";
        QTest::newRow("no dash") << "9876543210"
                                 << "9876543210";
        // The result is the part between the first and second dash, so 900 is dropped as well as
        // the code 44.
        QTest::newRow("two dashes") << "44-7700-900"
                                    << "7700";
    }
    void mobileWithoutCountryCode()
    {
        QFETCH(QString, text);
        QTEST(PrintingMethodHelper::extractUserMobile(text), "mobile");
    }

    void createdDateFromEpochText()
    {
        QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD/MM/YYYY")));
        // Converted to local time, so the expected text holds in whatever time zone the test runs.
        const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1767225600000, QTimeZone::utc()).toLocalTime();
        // The milliseconds are picked out of the surrounding /Date(...)/ text.
        QCOMPARE(PrintingMethodHelper::formatCreatedDate(QStringLiteral("/Date(1767225600000)/")),
                 AppUtils::formatDateTime(instant));
        // Text without a number throws; it does not fall back to an empty or current date.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 PrintingMethodHelper::formatCreatedDate(QStringLiteral("none")));
    }

    // Has to stay ahead of providerOperationsStoreAndNotify: Qt Test runs the slots in the order
    // they are declared, and that test stores a footer and switches it on in the same file.
    void billSwitchesOfAFreshInstallation()
    {
        const print::PrintSettings fresh = print::PrintSettings::fromPrefs(QStringLiteral("48MM"));
        QVERIFY(!fresh.is80mm);
        QVERIFY(fresh.showShopLogo && fresh.showShopName && fresh.showShopAddress && fresh.showShopPhone
                && fresh.showWebsite && fresh.showTaxNumber && fresh.showTaxDetails && fresh.showOrderId
                && fresh.showOrderTime && fresh.showCustomerName && fresh.showOrderType && fresh.showPaymentType
                && fresh.showSubTotal && fresh.showPayment && fresh.showPoweredBy && fresh.showCaptainName);
        QVERIFY(!fresh.showRoundOff && !fresh.showCategoryName && !fresh.showCustomFooter && !fresh.showEInvoiceQr
                && !fresh.showInvoiceTitle && !fresh.showFssaiNumber && !fresh.qtyOnLeft && !fresh.fullItemName);
        QVERIFY(fresh.customFooterText.isEmpty());
        QVERIFY(print::PrintSettings::fromPrefs(QStringLiteral("80MM")).is80mm);
        // The paper size is compared exactly; 80mm in small letters is treated as narrow paper.
        QVERIFY(!print::PrintSettings::fromPrefs(QStringLiteral("80mm")).is80mm);
    }

    void providerOperationsStoreAndNotify()
    {
        PrinterProvider printers;
        QSignalSpy changed(&printers, &PrinterProvider::changed);
        printers.toggleTax(false);
        QCOMPARE(changed.size(), 1);
        // Settings are read from the store anew, which shows that the provider wrote the change
        // and did not just remember it. One toggle governs both the tax number and the tax rows.
        const print::PrintSettings noTax = print::PrintSettings::fromPrefs(QStringLiteral("80MM"));
        QVERIFY(!noTax.showTaxNumber && !noTax.showTaxDetails);
        printers.toggleTax(true);
        QCoro::waitFor(printers.setCustomFooter(QStringLiteral("See you")));
        QCoro::waitFor(printers.toggleCustomFooter(true));
        const print::PrintSettings footer = print::PrintSettings::fromPrefs(QStringLiteral("80MM"));
        QVERIFY(footer.showCustomFooter);
        QCOMPARE(footer.customFooterText, QStringLiteral("See you"));
        printers.setFontSizeForPrint(1.25);
        QCOMPARE(printers.fontSizeForPrint(), 1.25);
        QCOMPARE(AppPref::getFontSizeForPrint(), 1.25);
        printers.setExtraIndicatorStr(QString());
        QCOMPARE(AppPref::getExtraIndicator(), QString());
        // One signal for each of the six changes: tax off, tax on, footer text, footer switch,
        // font size and indicator.
        QCOMPARE(changed.size(), 6);
    }

    void qrImageDecodesToItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // The spaces around the text are removed before encoding, while @, & and = stay as they
        // are.
        QTest::newRow("payment link") << " upi://pay?pa=shop@bank&am=12.50 "
                                      << "upi://pay?pa=shop@bank&am=12.50";
        QTest::newRow("empty payee") << "upi://pay?pa=&am=3.00"
                                     << "upi://pay?pa=&am=3.00";
        // Characters a link cannot carry are percent-encoded from their UTF-8 bytes: ä is C3 A4,
        // and the inner space becomes %20.
        QTest::newRow("outside ASCII") << "https://x.test/ä b"
                                       << "https://x.test/%C3%A4%20b";
    }
    void qrImageDecodesToItsText()
    {
        QFETCH(QString, text);
        PrinterProvider printers;
        const QByteArray png = QCoro::waitFor(printers.generateQrCodeImage(text));
        QImage picture;
        QVERIFY(picture.loadFromData(png, "PNG"));
        QCOMPARE(picture.size(), QSize(200, 200));
        // The image has an alpha channel, so it is painted on a white sheet before it is read.
        QVERIFY(picture.hasAlphaChannel());
        // On white with a quiet zone, as on paper.
        QImage paper(260, 260, QImage::Format_Grayscale8);
        paper.fill(Qt::white);
        // 30 pixels on each side of the 200 pixel code fill the 260 pixel sheet. The temporary
        // painter is destroyed at the end of this statement, so the drawing is finished before the
        // pixels are read.
        QPainter(&paper).drawImage(30, 30, picture);
        // The view only refers to the pixels, so the sheet must outlive it. Lum is one grey byte
        // per pixel, matching Grayscale8, and the row length is passed because QImage may pad its
        // rows.
        const ZXing::ImageView view(paper.constBits(), paper.width(), paper.height(), ZXing::ImageFormat::Lum,
                                    int(paper.bytesPerLine()));
        // text() gives UTF-8 in a std::string because ZX_USE_UTF8 is defined before the ZXing
        // header is included.
        QTEST(QString::fromStdString(ZXing::ReadBarcode(view).text()), "decoded");
    }
};

QTEST_MAIN(TestPrintTextHelpers)
#include "tst_print_text_helpers.moc"
