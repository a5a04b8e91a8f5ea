// The page toolkit: page sizes, measured height, cells, line limits,
// direction, each text's own reading order and its line breaks, dividers,
// images, barcodes and fonts from bytes, checked on the PDF and on the page
// rendered back; and the page drawn straight at a printer's dots as its PDF
// renders.
#include "drawn_dots.h"
#include "pdf_words.h"
#include "print_module/service/print_page.h"

#include <QFile>
#include <QPainter>
#include <QTest>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

using namespace printpage;

namespace {

// Black columns of a rendered row, as [first, last] pixel indexes.
QPair<int, int> blackSpan(const QImage &image, int y)
{
    // Both stay -1 on a row without a dark pixel, and callers test for that to skip empty rows.
    // Grey below 128 counts as black, so the faint side of a smoothed edge is left out.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// Counts the rows holding at least one dark pixel, with fromY itself included. A fromY at or past
// the image's height gives 0.
int darkRowsBelow(const QImage &image, int fromY)
{
    int rows = 0;
    for (int y = fromY; y < image.height(); ++y)
        rows += blackSpan(image, y).first >= 0 ? 1 : 0;
    return rows;
}

QString decoded(const QImage &page)
{
    // The view only points at these pixels, so the grey copy has to live until the barcode is
    // read. Its stride is passed along because QImage pads each row to a multiple of four bytes.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    return QString::fromStdString(ZXing::ReadBarcode(view).text());
}

// A blank node draws nothing itself; the box around it paints the background, which gives a solid
// rectangle of known size whose edges can be measured.
NodePtr blackBox(double width, double height)
{
    BoxStyle style;
    style.background = QColor(Qt::black);
    return box(blank(width, height), style);
}

// A page of most kinds of node, with its right-to-left text in a face read
// from bytes as the downloaded print fonts are.
NodePtr sampleContent(const QString &kind, Theme &theme)
{
    // The theme is changed in one case only, "right to left" with a font that opens and loads. The
    // caller must therefore build the content first and render it with the same theme afterwards.
    // A kind that no branch names, such as "lines", gets just the common part.
    TextStyle body;
    body.size = 9;
    TextStyle bold = body;
    bold.bold = true;
    bold.size = 12;
    TextStyle struck = body;
    struck.lineThrough = true;
    if (kind == QLatin1String("one word"))
        return text(QStringLiteral("Total"), bold);   // narrower than the page
    QList<NodePtr> lines;
    lines << center(text(QStringLiteral("The Copper Kettle"), bold)) << divider({4, 1, 3});
    // The fixed cells take 18 + 40 = 58 pt. On the wide roll, 204.3 pt less 8 pt of margins, about
    // 138 pt is left for the name, which is long enough to wrap.
    for (int i = 0; i < 6; ++i)
        lines << row({fixed(18, text(QString::number(i + 1), body)),
                      flex(text(QStringLiteral("Chicken tikka wrap with extra cheese, no onion %1").arg(i), body)),
                      fixed(40, text(QStringLiteral("%1.50").arg(i * 3), body, {Align::End}))});
    lines << text(QStringLiteral("2 X Paneer Tikka"), struck) << divider();
    if (kind == QLatin1String("right to left")) {
        // Without this file the theme stays as it was and the text is drawn with whatever face the
        // system finds. Both drawings under comparison then use that same face, so the test still
        // holds.
        QFile file(QStringLiteral("/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf"));
        if (file.open(QIODevice::ReadOnly))
            if (const std::optional<QString> family = Theme::loadFont(file.readAll()))
                theme.fallbacks = {*family};
        // Arabic words and a Latin weight share one text here, so both reading orders meet within
        // a line; the row below does the same across two cells.
        lines << text(QStringLiteral("\u0634\u0627\u064a \u0628\u0627\u0644\u062d\u0644\u064a\u0628 0.250 kg"), bold)
              << row({flex(text(QStringLiteral("\u0627\u0644\u0645\u062c\u0645\u0648\u0639"), body)),
                      autoCell(text(QStringLiteral("12.50"), body))});
    } else if (kind == QLatin1String("pictures")) {
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The temporary painter ends with this statement, so painting is over before the picture
        // is handed to image().
        QPainter(&picture).fillRect(5, 5, 30, 10, Qt::black);
        BoxStyle framed;
        framed.border = 1;
        framed.padLeft = framed.padRight = framed.padTop = framed.padBottom = 3;
        // The 80 × 40 box has the picture's own 2:1 shape, so it is filled by doubling 40 × 20
        // without empty bands.
        lines << box(text(QStringLiteral("Table 12"), bold), framed) << center(image(picture, 80, 40))
              << center(qr(QStringLiteral("upi://pay?pa=shop@bank&am=12.50"), 80))
              << center(code128(QStringLiteral("ITEM-00042"), 140, 30, body));
    } else if (kind == QLatin1String("shrunk")) {
        TextStyle big;
        big.size = 20;
        // At size 20 this text is far wider than 80 pt, so the node has to scale its content down.
        lines << fitDown(column({text(QStringLiteral("Margherita Pizza with basil"), big)}), 80, 20);
    }
    return column(lines, CrossAlign::Stretch);
}

}   // namespace

// A slot whose name ends in _data fills the table for the test of the same name, which then runs
// once per row and reads its columns with QFETCH. The class has no fields, so no test depends on
// what another left behind.
class TestPrintPage : public QObject {
    Q_OBJECT

private slots:
    void pageSizes()
    {
        // Roll widths are dots at 203 to the inch turned into points at 72 to the inch: 576 × 72 /
        // 203 is about 204.3 pt, and 384 × 72 / 203 about 136.2 pt.
        QCOMPARE(rollPage(true).width, 576 * 72.0 / 203);
        QCOMPARE(rollPage(false).width, 384 * 72.0 / 203);
        LaidOutPage laid;
        const QByteArray pdf = renderPdf(column({gap(10), gap(20)}), rollPage(true), Theme{}, &laid);
        QCOMPARE(laid.height, 38.0);   // content and two 4 pt margins
        // This looks for the text of the page box in the raw PDF, so it fixes the six decimals as
        // well as the size. The start of the file is printed on failure.
        QVERIFY2(pdf.contains("/MediaBox [0 0 204.295567 38.000000]"), pdf.left(600).constData());
        QCOMPARE(pdfPageCount(pdf), 1);

        // Sticker sheets are measured in millimetres, without margins.
        Page sheet;
        sheet.width = mmToPoints(40);
        // A height given by the caller stands although the content is only 10 pt tall, while the
        // roll above took its height from its content.
        sheet.height = mmToPoints(160);
        sheet.margin = 0;
        renderPdf(blank(10, 10), sheet, Theme{}, &laid);
        QCOMPARE(laid.width, 40 * 72 / 25.4);
        QCOMPARE(laid.height, 160 * 72 / 25.4);
    }

    void cellsAndDirection_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // 576 dots: 4 pt margins are 11.3 dots; the 45 pt cell is 127 dots.
        QTest::newRow("left to right") << false << 576 - 11 - 127 << 576 - 12;
        // The mirror of the row above: the cell now spans dots 11 to 138 instead of 438 to 564.
        QTest::newRow("right to left") << true << 11 << 11 + 127;
    }
    void cellsAndDirection()
    {
        QFETCH(bool, rtl);
        // The flexible cell takes the width left over and pushes the black one to the far end of
        // the row, so the black span shows which end that is.
        const NodePtr content = row({flex(blank(1, 20)), fixed(45, blackBox(45, 20))});
        const Page page = rollPage(true, rtl ? Direction::Rtl : Direction::Ltr);
        const QImage image = renderPdfPage(renderPdf(directionScope(content, page.direction), page, Theme{}), 0, 576);
        QFETCH(int, first);
        QFETCH(int, last);
        // The page is 28 pt high with the box from 4 to 24 pt, so the middle row always cuts
        // through it. One dot of slack on each side covers rounding.
        const auto span = blackSpan(image, image.height() / 2);
        QVERIFY2(qAbs(span.first - first) <= 1 && qAbs(span.second - last) <= 1,
                 qPrintable(QStringLiteral("%1..%2").arg(span.first).arg(span.second)));
    }

    // A short figure aligned right in a 45 pt column ends at the column's
    // right edge, as amount columns must; an unaligned one starts at its left.
    void alignedTextInACell_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("atRightEdge");
        QTest::newRow("right") << int(Align::Right) << true;
        // No direction is passed to the page in this test, and End is expected at the same edge as
        // Right.
        QTest::newRow("end") << int(Align::End) << true;
        QTest::newRow("start") << int(Align::Start) << false;
    }
    void alignedTextInACell()
    {
        QFETCH(int, align);
        QFETCH(bool, atRightEdge);
        TextOptions options;
        // The table holds the alignment as an int, so it is cast back here.
        options.align = Align(align);
        TextStyle big;
        big.size = 20;
        const NodePtr content = row({flex(blank(1, 20)), fixed(45, text(QStringLiteral("1"), big, options))});
        const QImage image = renderPdfPage(renderPdf(content, rollPage(true), Theme{}), 0, 576);
        // Both start beyond the opposite edge so that the first dark row replaces them. If nothing
        // is drawn, right stays -1 and the check below reports it.
        int right = -1, left = 576;
        for (int y = 0; y < image.height(); ++y) {
            const auto span = blackSpan(image, y);
            if (span.first >= 0) {
                left = qMin(left, span.first);
                right = qMax(right, span.second);
            }
        }
        // The page's 576 dots less the right margin and the cell's own width: the cell starts at
        // dot 438.
        const int cellLeft = 576 - 11 - 127;
        QVERIFY2(right > 0, "the figure is drawn");
        // A digit has some white at its sides, so its ink may stop short of the cell's edge: up to
        // 20 dots at the right (545 or more), up to 8 at the left (446 or less).
        if (atRightEdge)
            QVERIFY2(right >= 576 - 11 - 20, qPrintable(QString::number(right)));
        else
            QVERIFY2(left <= cellLeft + 8, qPrintable(QString::number(left)));
    }

    void textFollowsTheDirectionScope()
    {
        TextStyle large;
        large.size = 20;
        // Renders one word in the given direction and joins the dark spans of all rows, giving the
        // first and last column with ink. Starting from {576, -1} lets any dark row replace both
        // ends.
        const auto inkOf = [&](Direction direction) {
            const Page page = rollPage(true, direction);
            const NodePtr content = directionScope(column({text(QStringLiteral("Total"), large)}), direction);
            const QImage image = renderPdfPage(renderPdf(content, page, Theme{}), 0, 576);
            QPair<int, int> ink{576, -1};
            for (int y = 0; y < image.height(); ++y) {
                const auto span = blackSpan(image, y);
                if (span.first >= 0)
                    ink = {std::min(ink.first, span.first), std::max(ink.second, span.second)};
            }
            return ink;
        };
        const auto ltr = inkOf(Direction::Ltr);
        const auto rtl = inkOf(Direction::Rtl);
        // The two checks mirror each other across 576 dots: 20 becomes 556 and 300 becomes 276.
        // Each asks that the word touches its own side and also stays clear of the other.
        QVERIFY2(ltr.first < 20 && ltr.second < 300,
                 qPrintable(QStringLiteral("%1..%2").arg(ltr.first).arg(ltr.second)));
        QVERIFY2(rtl.second > 556 && rtl.first > 276,
                 qPrintable(QStringLiteral("%1..%2").arg(rtl.first).arg(rtl.second)));
        // Spans keep their own styles in one run.
        TextStyle italic;
        italic.italic = true;
        LaidOutPage laid;
        renderPdf(
            spans({Span{QStringLiteral("Net Total"), {}, std::nullopt},
                   Span{QStringLiteral(" / \u0627\u0644\u0645\u062c\u0645\u0648\u0639"), italic, Direction::Rtl}}),
            rollPage(true), Theme{}, &laid);
        // The two margins alone make 8 pt, so anything above that means the spans were given a
        // height.
        QVERIFY(laid.height > 8);
    }

    // On a right-to-left page a text reads in its own direction: Latin
    // figures and words keep their order, Arabic words run right to left.
    void textReadsInItsOwnDirection_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("quantity and name") << "2 X Paneer Tikka"
                                           << "2"
                                           << "Paneer";
        QTest::newRow("weight and unit") << "0.250 kg"
                                         << "0.250"
                                         << "kg";
        // The word that comes first in the string is expected at the right, so the columns hold
        // the words in the reverse of their order in memory.
        QTest::newRow("arabic words") << QStringLiteral("\u0634\u0627\u064a \u0628\u0627\u0644\u062d\u0644\u064a\u0628")
                                      << QStringLiteral("\u0628\u0627\u0644\u062d\u0644\u064a\u0628")
                                      << QStringLiteral("\u0634\u0627\u064a");
    }
    void textReadsInItsOwnDirection()
    {
        QFETCH(QString, content);
        QFETCH(QString, left);
        QFETCH(QString, right);
        TextStyle style;
        style.size = 12;
        // Only the page is set to right-to-left; the text is not wrapped in a direction scope, so
        // its order has to come from its own characters.
        const Page page = rollPage(true, Direction::Rtl);
        const PdfWords words(renderPdf(column({text(content, style)}), page, Theme{}));
        const QRectF l = words.boxOf(left), r = words.boxOf(right);
        // A null box means the word was not found in the PDF. Checking this first keeps the
        // position check from passing or failing on empty rectangles.
        QVERIFY2(!l.isNull() && !r.isNull(), qPrintable(words.text()));
        // The left word must end before the right one begins, which rules out overlap as well as
        // wrong order. Half a point is allowed for rounding.
        QVERIFY2(l.right() <= r.left() + 0.5,
                 qPrintable(QStringLiteral("%1 at %2, %3 at %4").arg(left).arg(l.left()).arg(right).arg(r.left())));
        // Still at the page's start: its right edge.
        QRectF whole;
        // Uniting with a null rectangle returns the other one, so the sum can start empty and grow
        // to cover the whole text.
        for (const QString &word : content.split(u' '))
            whole |= words.boxOf(word);
        // The wide roll is about 204.3 pt, so the text has to reach past 197.3 pt.
        QVERIFY2(whole.right() > page.width - page.margin - 3, qPrintable(QString::number(whole.right())));
    }

    // Cells follow the page: on a right-to-left page the first cell is at the
    // right, and a cell's end is its left edge, whatever script it holds.
    void cellsFollowThePageDirection_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("arabic") << QStringLiteral("\u0627\u0644\u0635\u0646\u0641")
                                << QStringLiteral("\u0627\u0644\u0645\u0628\u0644\u063a");
        // Latin text reads left to right, yet its cells must still be placed from the right. This
        // row tells the page's direction apart from the text's own.
        QTest::newRow("latin") << "Item"
                               << "Amount";
    }
    void cellsFollowThePageDirection()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        TextStyle style;
        style.bold = true;
        const Page page = rollPage(true, Direction::Rtl);
        // On this page the 60 pt cell lies at the left, and End puts its text against the left
        // margin. The first cell takes the remaining width and starts at the right margin.
        const NodePtr heads = row({flex(text(first, style)), fixed(60, text(last, style, TextOptions{Align::End}))});
        const PdfWords words(renderPdf(column({heads}, CrossAlign::Stretch), page, Theme{}));
        const QRectF a = words.boxOf(first), b = words.boxOf(last);
        QVERIFY2(!a.isNull() && !b.isNull(), qPrintable(words.text()));
        QVERIFY2(a.right() > page.width - page.margin - 3, qPrintable(QString::number(a.right())));
        QVERIFY2(b.left() < page.margin + 3, qPrintable(QString::number(b.left())));
    }

    // A cell on a right-to-left page wraps between words; only a word longer
    // than the cell is cut.
    void wrapsBetweenWords_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<double>("cellWidth");
        QTest::addColumn<QStringList>("lines");
        // "Pizza" would follow "Margherita" if it fitted in 70 pt; it moves down whole instead,
        // and "Extra" then joins it.
        QTest::newRow("latin words") << "Margherita Pizza Extra Cheese" << 70.0
                                     << QStringList{"Margherita", "Pizza Extra", "Cheese"};
        QTest::newRow("arabic words") << QStringLiteral(
            "\u0628\u064a\u062a\u0632\u0627 \u0645\u0627\u0631\u063a\u0631\u064a\u062a\u0627 \u062c\u0628\u0646\u0629")
                                      << 35.0
                                      << QStringList{QStringLiteral("\u0628\u064a\u062a\u0632\u0627"),
                                                     QStringLiteral("\u0645\u0627\u0631\u063a\u0631\u064a\u062a\u0627"),
                                                     QStringLiteral("\u062c\u0628\u0646\u0629")};
        QTest::newRow("a word longer than its cell")
            << "Tea Supercalifragilistic" << 40.0 << QStringList{"Tea", "Supercal", "ifragilis", "tic"};
    }
    void wrapsBetweenWords()
    {
        QFETCH(QString, content);
        QFETCH(double, cellWidth);
        QFETCH(QStringList, lines);
        TextStyle style;
        style.size = 10;
        // The flexible blank fills the rest of the row, so the text's cell keeps exactly the width
        // under test.
        const NodePtr cell = row({fixed(cellWidth, text(content, style)), flex(blank(1, 1))});
        const PdfWords words(renderPdf(cell, rollPage(true, Direction::Rtl), Theme{}));
        const QStringList got = words.lines();
        if (QTest::currentDataTag() == QLatin1String("a word longer than its cell")) {
            // Where the long word is cut depends on the face; the short one stays whole.
            QVERIFY2(got.size() > 2 && got.first() == QLatin1String("Tea"), qPrintable(got.join(u'|')));
            // Joined without spaces, the pieces must spell the content again, so no letter is lost
            // or drawn twice at a cut. The content is copied because remove() changes the string
            // it is called on.
            QCOMPARE(got.join(QString()).remove(u' '), QString(content).remove(u' '));
            return;
        }
        QVERIFY2(got == lines, qPrintable(got.join(u'|')));
    }

    void lineLimitAndEllipsis()
    {
        const QString longText =
            QStringLiteral("Grilled chicken burger with extra cheese, onions and a side of fries").repeated(3);
        // Taking off the two 4 pt margins leaves the height of the text alone, so line counts can
        // be compared as multiples of one line.
        const auto heightOf = [&](const TextOptions &options) {
            LaidOutPage laid;
            renderPdf(text(longText, {}, options), rollPage(false), Theme{}, &laid);
            return laid.height - 8;
        };
        TextOptions one;
        // Without wrapping, the long text stays on one line, and that height becomes the unit for
        // the checks below.
        one.wrap = false;
        const double line = heightOf(one);
        TextOptions four;
        four.maxLines = 4;
        four.ellipsis = true;
        TextOptions unlimited;
        QCOMPARE(heightOf(four), 4 * line);
        // Shows that the text really needs more than four lines; otherwise the limit would not be
        // what holds the height down.
        QVERIFY(heightOf(unlimited) > 4 * line);
        // The limit must hold with or without the ellipsis, which therefore may not add a line or
        // change a line's height.
        four.ellipsis = false;
        QCOMPARE(heightOf(four), 4 * line);
    }

    void dividers()
    {
        DividerStyle dashed;
        dashed.dash = 6;
        dashed.thickness = 2;
        // The divider is the page's only content between equal margins, so the middle row of the
        // image runs through it.
        const QImage solid = renderPdfPage(renderPdf(divider(), rollPage(true), Theme{}), 0, 576);
        const QImage broken = renderPdfPage(renderPdf(divider(dashed), rollPage(true), Theme{}), 0, 576);
        int solidDots = 0, brokenDots = 0, runs = 0;
        bool inRun = false;
        for (int x = 0; x < 576; ++x) {
            solidDots += qGray(solid.pixel(x, solid.height() / 2)) < 128;
            const bool dark = qGray(broken.pixel(x, broken.height() / 2)) < 128;
            brokenDots += dark;
            // A dash is counted at its first dark dot, when the dot before it was light. For that,
            // inRun must be updated after the count.
            runs += dark && !inRun;
            inRun = dark;
        }
        // The line between the margins is about 196.3 pt or 553 dots, so 540 leaves some slack at
        // the ends.
        QVERIFY(solidDots > 540);
        // 6 pt on, 6 pt off across 196 pt: about 17 dashes holding half the dots.
        QVERIFY2(runs >= 15 && runs <= 18, qPrintable(QString::number(runs)));
        // Half of those 553 dots is about 277, in the middle of this range.
        QVERIFY(brokenDots > 250 && brokenDots < 300);
    }

    void imagesFitTheirBox()
    {
        QImage wide(100, 50, QImage::Format_RGB32);
        wide.fill(Qt::black);
        // 40 × 40 pt box: the picture is drawn 40 × 20 pt, centred.
        const QImage page = renderPdfPage(renderPdf(center(image(wide, 40, 40)), rollPage(true), Theme{}), 0, 576);
        // About 2.82 dots to the point, so the 40 pt picture should be some 113 dots wide.
        const double dotsPerPt = 576 / rollPage(true).width;
        // The box runs from 4 to 44 pt down the page, and this row at 24 pt is its middle.
        const auto [first, last] = blackSpan(page, qRound((4 + 20) * dotsPerPt));
        QVERIFY(qAbs((last - first + 1) - 40 * dotsPerPt) <= 2);
        QVERIFY(qAbs((first + last) / 2.0 - 288) <= 2);
        // The picture covers 14 to 34 pt, so the row at 9 pt lies in the box's empty upper band
        // and must have no ink. A picture stretched to fill the box would fail here.
        QCOMPARE(blackSpan(page, qRound((4 + 5) * dotsPerPt)).first, -1);
        // Bad bytes throw while the node is being built, before any rendering starts.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, image(QByteArray("not an image"), 10, 10));
    }

    void barcodesReadBack()
    {
        TextStyle caption;
        caption.size = 8;
        const QByteArray code =
            renderPdf(center(code128(QStringLiteral("ITEM-00042"), 160, 40, caption)), rollPage(true), Theme{});
        // Rendering at twice the printer's dots gives each bar more pixels for the reader to work
        // with.
        QCOMPARE(decoded(renderPdfPage(code, 0, 576 * 2)), QStringLiteral("ITEM-00042"));
        const QByteArray qrPdf =
            renderPdf(center(qr(QStringLiteral("upi://pay?pa=shop@bank&am=12.50"), 100)), rollPage(true), Theme{});
        QCOMPARE(decoded(renderPdfPage(qrPdf, 0, 576 * 2)), QStringLiteral("upi://pay?pa=shop@bank&am=12.50"));
        // Code 128 has no Arabic letters, so such content is refused when the node is built
        // instead of giving a code that reads back differently.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, code128(QStringLiteral("\u0627\u0644"), 100, 20));
    }

    void fontsFromBytes()
    {
        QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("DejaVu Sans is not installed");
        // Returns the family name found in the font's data, by which the theme then asks for it;
        // bytes that are no font give no value.
        const std::optional<QString> family = Theme::loadFont(file.readAll());
        QVERIFY(family);
        QCOMPARE(*family, QStringLiteral("DejaVu Sans"));
        QVERIFY(!Theme::loadFont(QByteArray("no font here")));
        const Theme theme = Theme::ofFamily(*family, {QStringLiteral("Helvetica")});
        // Order matters: the loaded family is asked first and the fallback serves what it lacks.
        QCOMPARE(theme.font({}).families(), (QStringList{"DejaVu Sans", "Helvetica"}));
        const QByteArray pdf = renderPdf(text(QStringLiteral("Net Total"), {}), rollPage(true), theme);
        // The PDF names the font without its space. Finding that name shows the loaded face was
        // used and not a substitute.
        QVERIFY(pdf.contains("DejaVuSans"));
    }

    void contentShrinksIntoItsLabel()
    {
        QList<NodePtr> lines;
        TextStyle big;
        big.size = 14;
        for (int i = 0; i < 12; ++i)
            lines.append(text(QStringLiteral("Line %1 of the sticker").arg(i), big));
        const double w = mmToPoints(40), h = mmToPoints(30);
        Page sheet;
        sheet.width = w;
        // The sheet is twice the label's height, so content that runs over the label would land in
        // the lower half and be seen. Twelve lines of size 14 need well over the label's 85 pt,
        // which forces the shrinking.
        sheet.height = h * 2;
        sheet.margin = 0;
        const QImage page = renderPdfPage(renderPdf(fitDown(column(lines), w, h), sheet, Theme{}), 0, 320);
        // Nothing is drawn below the label, and the last line is still there.
        QCOMPARE(darkRowsBelow(page, page.height() / 2 + 1), 0);
        // At 320 dots wide the sheet is about 480 high and the label ends near row 240. Ink is
        // required from row 228 on and ruled out from row 241 on, so the last line must end just
        // above the label's edge.
        QVERIFY(darkRowsBelow(page, page.height() / 2 - 12) > 0);
    }

    // The page a printer gets is drawn straight at its dots: the same dots
    // as its PDF rendered at that width, wherever the page puts them.
    void drawnLikeItsPdf_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("is80mm");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("wrapped lines") << "lines" << true << false;
        QTest::newRow("right to left") << "right to left" << true << true;
        QTest::newRow("pictures and codes") << "pictures" << true << false;
        QTest::newRow("narrow paper, shrunk") << "shrunk" << false << false;
        QTest::newRow("narrow right to left") << "right to left" << false << true;
        // Text narrower than the page has to be placed at the right, so a drawing that ignores the
        // page's start would differ from the PDF.
        QTest::newRow("one word at a right-to-left start") << "one word" << true << true;
    }
    void drawnLikeItsPdf()
    {
        QFETCH(QString, kind);
        QFETCH(bool, is80mm);
        QFETCH(bool, rtl);
        Theme theme;
        // This may add a fallback font to the theme, so it has to come before the theme is used
        // below.
        const NodePtr content = sampleContent(kind, theme);
        const Page page = rollPage(is80mm, rtl ? Direction::Rtl : Direction::Ltr);
        // The dots the roll's width was derived from, so one image pixel is one printer dot.
        const int dots = is80mm ? 576 : 384;
        const QImage rendered = renderPdfPage(renderPdf(content, page, theme), 0, dots);
        const Document document(content, page, theme);
        const QImage drawn = document.image(dots);
        // Sizes are compared first, since comparing dots means little between images of different
        // size.
        QCOMPARE(drawn.size(), rendered.size());
        QCOMPARE(drawn.format(), QImage::Format_Grayscale8);
        // Drawing straight to dots and rendering a PDF may smooth glyph edges differently, so up
        // to 2% may stray. The later checks compare two renderings of a PDF and allow only 0.1%.
        const double stray = strayDots(drawn, rendered);
        QVERIFY2(stray < 0.02, qPrintable(QString::number(stray)));
        // The document's own PDF is the same drawing.
        QVERIFY(strayDots(renderPdfPage(document.pdf(), 0, dots), rendered) < 0.001);
        // A page held as PDF bytes is rendered from them.
        QVERIFY(strayDots(Document::ofPdf(document.pdf()).image(dots), rendered) < 0.001);
        // An empty document and unreadable bytes both give a null image and do not throw, so
        // callers have to check for one.
        QVERIFY(Document().image(dots).isNull());
        QVERIFY(Document::ofPdf("not a pdf").image(dots).isNull());
    }

    // A word wider than the label makes the content shrink until it fits
    // whole, instead of being cut and then shrunk.
    void shrinkingKeepsWords()
    {
        TextStyle big;
        big.size = 24;
        // The label is about 70.9 × 42.5 pt, too narrow for "Margherita" at size 24.
        const double w = mmToPoints(25), h = mmToPoints(15);
        Page sheet;
        sheet.width = w;
        sheet.height = h;
        sheet.margin = 0;
        const NodePtr content = fitDown(column({text(QStringLiteral("Margherita Pizza"), big)}), w, h);
        const PdfWords words(renderPdf(content, sheet, Theme{}));
        // The lines may break between the two words or not at all, depending on the scale reached.
        // Any other line, such as a piece of a word, fails.
        for (const QString &line : words.lines())
            QVERIFY2(line == QLatin1String("Margherita") || line == QLatin1String("Pizza")
                         || line == QLatin1String("Margherita Pizza"),
                     qPrintable(words.lines().join(u'|')));
    }
};

// Fonts and text drawing need a GUI application object, which this macro creates before the tests
// run.
QTEST_MAIN(TestPrintPage)
#include "tst_print_page.moc"
