// Page rasterising: the exact ESC/POS bytes of a synthetic image, the
// printer widths and the first-page rule.
#include "core/prefs/app_pref.h"
#include "print_module/service/pdf_rasterizer.h"
#include "print_test_support.h"
#include "printer_stub.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

using print::PdfRasterizer;
using print::RasterJob;

namespace {

// PNG is lossless, so the grey values 127 and 128 reach the rasterizer exactly as they were set.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The spaces in the argument only group the bytes for the reader. They are taken out before
// decoding, so "1d76 30" gives the three bytes 1d, 76 and 30.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// 10 × 2 grey pixels: black at (0,0), (9,0) and (1,1); grey 127 prints,
// 128 does not.
QImage synthetic()
{
    // A width of 10 is no multiple of 8, so each row needs 2 bytes and ends in 6 padding bits.
    QImage image(10, 2, QImage::Format_Grayscale8);
    image.fill(255);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(9, 0, qRgb(0, 0, 0));
    image.setPixel(1, 1, qRgb(127, 127, 127));
    image.setPixel(2, 1, qRgb(128, 128, 128));
    return image;
}

// Returns the bytes per row named by the first raster command, or -1 when there is none. The two
// bytes after the 4-byte command hold the number, low byte first: 48 00 is 72.
int rowBytesOf(const QByteArray &bytes)
{
    // The length 4 is given because the command ends in a zero byte, at which a plain C string
    // would stop.
    const qsizetype at = bytes.indexOf(QByteArray("\x1d\x76\x30\x00", 4));
    // The casts to uchar keep a byte above 0x7f from turning negative before the two halves are
    // joined.
    return at < 0 ? -1 : int(uchar(bytes.at(at + 4))) | (int(uchar(bytes.at(at + 5))) << 8);
}

// Reads the row count that follows the row width, low byte first: 2c 01 is 300. Only the first
// command counts, so a page sent in several bands would report the height of its first band.
int heightOf(const QByteArray &bytes)
{
    const qsizetype at = bytes.indexOf(QByteArray("\x1d\x76\x30\x00", 4));
    return at < 0 ? -1 : int(uchar(bytes.at(at + 6))) | (int(uchar(bytes.at(at + 7))) << 8);
}

}   // namespace

class TestPdfRasterizer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoro::waitFor(AppPref::init()); }

    void exactBytes_data()
    {
        QTest::addColumn<bool>("labelMode");
        QTest::addColumn<bool>("beep");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray head = hex("1b40");
        const QByteArray style = hex("1b4500 1b2d00 1c2e");
        // After the command come 2 bytes per row and 2 rows. Row 0 has dots 0 and 9 set, giving 80
        // 40. Row 1 has dot 1 set, giving 40 00; if grey 128 printed as well, its first byte would
        // be 60.
        const QByteArray image = hex("1d763000 0200 0200 8040 4000");
        const QByteArray tail = hex("1b6402 0a0a0a0a0a 1d5630");
        QTest::newRow("roll with beep") << false << true
                                        << head + hex("1b6131") + style + image + tail + hex("1b420309");
        QTest::newRow("roll without beep") << false << false << head + hex("1b6131") + style + image + tail;
        // A label ends right after the image: neither the tail nor the beep bytes follow, even
        // though beep is true in this row.
        QTest::newRow("label") << true << true << head + hex("1b6130") + style + image;
    }
    void exactBytes()
    {
        QFETCH(bool, labelMode);
        QFETCH(bool, beep);
        RasterJob job;
        job.image = png(synthetic());
        job.isLabelMode = labelMode;
        job.beep = beep;
        QTEST(PdfRasterizer::rasterizeToEscPos(job), "expected");
        // The same page handed over as its pixels.
        job.image.clear();
        // With image emptied, page is the only source of pixels, and the bytes must match those
        // from the PNG.
        job.page = synthetic();
        QTEST(PdfRasterizer::rasterizeToEscPos(job), "expected");
    }

    void rasterHeader()
    {
        // Sizes above 255 are written low byte first.
        QImage wide(2100, 300, QImage::Format_Grayscale8);
        wide.fill(255);
        // 2100 dots need 263 bytes a row, which is 0x0107 and goes out as 07 01. The height 300 is
        // 0x012c and goes out as 2c 01.
        QCOMPARE(PdfRasterizer::rasterImage(wide).left(8), hex("1d763000 0701 2c01"));
        // 570 dots: 72 bytes a row, the last 6 bits of each row empty.
        QImage black(570, 2, QImage::Format_Grayscale8);
        black.fill(0);
        const QByteArray bits = PdfRasterizer::rasterImage(black).mid(8);
        QCOMPARE(bits.size(), 144);
        // 570 is 71 × 8 + 2, so 71 bytes are full and the last one has only its two top bits set,
        // which is c0.
        QCOMPARE(bits.left(72), QByteArray(71, char(0xff)) + char(0xc0));
        RasterJob undecodable;
        undecodable.image = QByteArray("x");
        // Bytes that are no image must raise an error instead of giving an empty print.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, PdfRasterizer::rasterizeToEscPos(undecodable));
    }

    // A long bill went out as one raster command, more rows than many
    // printers take in one: it goes out in bands, read back as one page.
    void longPagesGoOutInBands_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("bands");
        QTest::newRow("one row") << 1 << QList<int>{1};
        QTest::newRow("one full band") << 2048 << QList<int>{2048};
        QTest::newRow("one row over") << 2049 << QList<int>{2048, 1};
        // 3 × 2048 = 6144 rows fill three bands, and the remaining 1714 form the last.
        QTest::newRow("60-item bill") << 7858 << QList<int>{2048, 2048, 2048, 1714};
    }
    void longPagesGoOutInBands()
    {
        QFETCH(int, height);
        QFETCH(QList<int>, bands);
        // Diagonal stripes, so that a band out of place or order shows.
        QImage page(576, height, QImage::Format_Grayscale8);
        // The pattern repeats every 7 rows, and 2048 leaves a remainder of 4 when divided by 7.
        // The four bands of the longest page therefore start at phases 0, 4, 1 and 5, so swapping
        // two of them changes the picture.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 576; ++x)
                page.scanLine(y)[x] = (x + y) % 7 < 3 ? 0 : 255;
        const QByteArray bytes = PdfRasterizer::rasterImage(page);

        QList<int> heights;
        qsizetype at = 0;
        // Walks from header to header: 8 header bytes, then 72 bytes (0x48) for each row. A wrong
        // row count puts the next step in the wrong place, where the header check fails.
        while (at < bytes.size()) {
            QCOMPARE(bytes.mid(at, 6), hex("1d763000 4800"));
            const int rows = int(uchar(bytes.at(at + 6))) | (int(uchar(bytes.at(at + 7))) << 8);
            heights << rows;
            at += 8 + qsizetype(72) * rows;
        }
        QCOMPARE(heights, bands);

        const PrinterStub::Parsed read = PrinterStub::parse(bytes);
        QCOMPARE(read.error, QString());
        QCOMPARE(read.pages.size(), 1);
        // Images of different formats do not compare equal, so the parsed page is converted to the
        // format of the original first.
        QCOMPARE(read.pages.first().convertToFormat(QImage::Format_Grayscale8), page);
    }

    void widths_data()
    {
        QTest::addColumn<bool>("is58mm");
        QTest::addColumn<bool>("labelMode");
        QTest::addColumn<double>("labelWidth");   // below 0: none
        QTest::addColumn<int>("dots");
        QTest::newRow("58 mm") << true << false << -1.0 << 384;
        QTest::newRow("80 mm") << false << false << -1.0 << 576;
        // The label rows work out at 8 dots per mm: 40 mm gives 320. 100 mm would give 800 and is
        // held to the 576 of the paper, and a width of 0 falls back to the paper width.
        QTest::newRow("40 mm label on 80 mm") << false << true << 40.0 << 320;
        QTest::newRow("100 mm label limited") << false << true << 100.0 << 576;
        QTest::newRow("label width 0") << false << true << 0.0 << 576;
        QTest::newRow("label width outside label mode") << true << false << 40.0 << 384;
    }
    void widths()
    {
        QFETCH(bool, is58mm);
        QFETCH(bool, labelMode);
        QFETCH(double, labelWidth);
        QFETCH(int, dots);
        // A negative number in the table stands for no width at all, while 0 is passed on as a
        // real value, so the two cases are tested apart.
        const std::optional<double> width = labelWidth < 0 ? std::nullopt : std::optional<double>(labelWidth);
        QCOMPARE(PdfRasterizer::widthDots(is58mm, labelMode, width), dots);
        // The rendered page has that width, its height in proportion.
        const QByteArray page = samplePage(3, !is58mm);
        const QByteArray bytes = QCoro::waitFor(PdfRasterizer::toEscPosBytes(page, is58mm, labelMode, width));
        // The division rounds up to whole bytes: 320 dots are 40 bytes, 576 are 72.
        QCOMPARE(rowBytesOf(bytes), (dots + 7) / 8);
        const QImage rendered = printpage::renderPdfPage(page, 0, dots);
        QCOMPARE(heightOf(bytes), rendered.height());
    }

    void onlyTheFirstPagePrints()
    {
        // Page 1: 100 pt tall and white; page 2: 400 pt tall and black.
        QByteArray pdf;
        {
            // The inner scope ends the painter, then the writer, then the buffer, so the PDF is
            // complete before pdf is read below.
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            // At 72 dots per inch one painter unit is one point, so the rectangles are given in
            // points.
            writer.setResolution(72);
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setPageSize(QPageSize(QSizeF(204, 100), QPageSize::Point));
            QPainter painter(&writer);
            painter.fillRect(QRectF(0, 0, 20, 20), Qt::black);
            // A new page size takes effect with the next newPage(), so it has to be set before
            // that call.
            writer.setPageSize(QPageSize(QSizeF(204, 400), QPageSize::Point));
            writer.newPage();
            painter.fillRect(QRectF(0, 0, 204, 400), Qt::black);
        }
        QCOMPARE(printpage::pdfPageCount(pdf), 2);
        const QByteArray bytes = QCoro::waitFor(PdfRasterizer::toEscPosBytes(pdf, false, false));
        // 100 pt on a page 204 pt wide scale to 282 dots. The second page would give 1129.
        QCOMPARE(heightOf(bytes), qRound(100 * 576 / 204.0));
        int black = 0;
        // Skips the 8 header bytes and takes just the pixel rows, so that the bits of the commands
        // around the image are not counted as black dots.
        const QByteArray bits = bytes.mid(bytes.indexOf(QByteArray("\x1d\x76\x30\x00", 4)) + 8, 72 * heightOf(bytes));
        // std::popcount accepts unsigned types only, hence the cast.
        for (char c : bits)
            black += std::popcount(uchar(c));
        // About the 20 × 20 pt square of page 1 (56 × 56 dots), not a black page.
        QVERIFY2(black > 2500 && black < 4000, qPrintable(QString::number(black)));
        // Data that merely starts like a PDF must end in this failure.
        QCOMPARE(QCoro::waitFor(failureOf(PdfRasterizer::toEscPosBytes("%PDF-garbage", false, false))),
                 QStringLiteral("Failed to render PDF page"));
    }
};

QTEST_MAIN(TestPdfRasterizer)
#include "tst_pdf_rasterizer.moc"
