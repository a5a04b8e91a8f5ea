// The caption registry of the print scripts, the choice of a document's
// captions, and the right-to-left rules.
#include "print_module/labels/print_label_format.h"
#include "print_module/labels/print_labels.h"

#include <QTest>

namespace {

// Counts the captions of a record that equal the English ones, as a measure of how much was left
// untranslated. Of the 82 fields it looks at those with index 0 to 74, so the order of fields()
// matters: a caption added before the end of that range pushes another one out of it.
int sameAsEnglish(const PrintLabels &record)
{
    const PrintLabels &english = printlabels::labelsFor(QStringLiteral("latin"));
    int same = 0;
    // The translated captions, without "KOT".
    for (qsizetype i = 0; i < 75; ++i) {
        // A selector is a pointer to a member, so the same one picks the matching caption out of
        // both records.
        const PrintLabels::Selector field = PrintLabels::fields().at(i);
        // "KOT" is the same in each record and would add one to each count without saying anything
        // about the translation.
        if (field != &PrintLabels::kot && record.*field == english.*field)
            ++same;
    }
    return same;
}

}   // namespace

// The label functions are called directly and there is no fixture, so the tests do not depend on
// their order.
class TestPrintLabels : public QObject {
    Q_OBJECT

private slots:
    void registryHoldsEveryScript()
    {
        // The order is compared as well as the names, so a new script has to be added here at the
        // same place as in the registry.
        QCOMPARE(printlabels::scriptKeys(), QStringList({"latin",
                                                         "polish",
                                                         "spanish",
                                                         "german",
                                                         "malay",
                                                         "devanagari",
                                                         "gujarati",
                                                         "bengali",
                                                         "tamil",
                                                         "telugu",
                                                         "kannada",
                                                         "malayalam",
                                                         "gurmukhi",
                                                         "odia",
                                                         "arabic",
                                                         "urdu",
                                                         "hebrew",
                                                         "vietnamese",
                                                         "greek",
                                                         "cyrillic",
                                                         "thai",
                                                         "lao",
                                                         "myanmar",
                                                         "khmer",
                                                         "japanese",
                                                         "chinese_simplified",
                                                         "chinese_traditional",
                                                         "korean"}));
        // A caption added to the record or removed from it changes this number; the limit of 75 in
        // sameAsEnglish() then needs a look too.
        QCOMPARE(PrintLabels::fields().size(), 82);
        const PrintLabels &english = printlabels::labelsFor(QStringLiteral("latin"));
        QCOMPARE(english.thankYou, QStringLiteral("Thank You"));
        QCOMPARE(english.readyBy, QStringLiteral("Ready By"));
        QCOMPARE(english.copy, QStringLiteral("COPY"));
        // Goes through the records in full, latin included. Just the last check leaves latin out,
        // since it would match itself throughout.
        for (const QString &key : printlabels::scriptKeys()) {
            const PrintLabels &record = printlabels::labelsFor(key);
            // Trimmed first, so a caption made of blanks counts as missing. The message names the
            // script, as the loop gives no other hint where it stopped.
            for (const PrintLabels::Selector field : PrintLabels::fields())
                QVERIFY2(!(record.*field).trimmed().isEmpty(), qPrintable(key));
            QCOMPARE(record.kot, QStringLiteral("KOT"));
            // Two fields with one wording within each script: whoever changes one has to change
            // the other.
            QCOMPARE(record.payment, record.endDayPayment);
            // These seven hold the English text under each script, so translating one of them in a
            // single record fails here.
            for (const PrintLabels::Selector field :
                 {&PrintLabels::tableReservation, &PrintLabels::time, &PrintLabels::people, &PrintLabels::mobile,
                  &PrintLabels::comment, &PrintLabels::readyBy, &PrintLabels::copy})
                QCOMPARE(record.*field, english.*field);
            // Translated, not copied: a word or two may match English.
            if (key != QLatin1String("latin"))
                QVERIFY2(sameAsEnglish(record) <= 4, qPrintable(key + QStringLiteral(" repeats English captions")));
        }
    }

    // Seven scripts with four captions each. The columns are compared as exact text, so blanks and
    // accents count.
    void tellingRows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("thankYou");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("unpaid");
        QTest::addColumn<QString>("netTotal");
        // The net total is not a literal translation in Polish: it reads "SUMA PLN", with the
        // currency as part of the caption.
        QTest::newRow("polish") << "polish"
                                << "Dziękujemy"
                                << "Z A P Ł A C O N O"
                                << "N I E Z A P Ł A C O N O"
                                << "SUMA PLN";
        // The spacing belongs to the caption: one blank between letters and three between words,
        // as in "N O   P A G A D O".
        QTest::newRow("spanish") << "spanish"
                                 << "Gracias"
                                 << "P A G A D O"
                                 << "N O   P A G A D O"
                                 << "Total neto";
        QTest::newRow("malay") << "malay"
                               << "Terima Kasih"
                               << "D I B A Y A R"
                               << "B E L U M   D I B A Y A R"
                               << "Jumlah Bersih";
        QTest::newRow("arabic") << "arabic"
                                << "شكراً لكم"
                                << "مدفوع"
                                << "غير مدفوع"
                                << "الإجمالي الصافي";
        // The escaped quotation mark in the last caption is part of the Hebrew text.
        QTest::newRow("hebrew") << "hebrew"
                                << "תודה"
                                << "שולם"
                                << "לא שולם"
                                << "סה\"כ נטו";
        QTest::newRow("japanese") << "japanese"
                                  << "ありがとうございます"
                                  << "お支払い済み"
                                  << "未払い"
                                  << "純合計";
        QTest::newRow("korean") << "korean"
                                << "감사합니다"
                                << "결제 완료"
                                << "미결제"
                                << "순합계";
    }
    void tellingRows()
    {
        // Just the key is fetched by hand; QTEST looks up the expected values by the column names.
        QFETCH(QString, key);
        const PrintLabels &record = printlabels::labelsFor(key);
        QTEST(record.thankYou, "thankYou");
        QTEST(record.paid, "paid");
        QTEST(record.unpaid, "unpaid");
        QTEST(record.netTotal, "netTotal");
    }

    // Five more captions that the polish row of tellingRows does not read, compared letter for
    // letter.
    void polishFiscalWording()
    {
        const PrintLabels &polish = printlabels::labelsFor(QStringLiteral("polish"));
        QCOMPARE(polish.invoiceNo, QStringLiteral("Numer"));
        QCOMPARE(polish.totalTax, QStringLiteral("Suma PTU"));
        QCOMPARE(polish.summary, QStringLiteral("PODSUMOWANIE"));
        QCOMPARE(polish.salesAt, QStringLiteral("Sprzedaż w strefie"));
        QCOMPARE(polish.preOrder, QStringLiteral("ZAMÓWIENIE Z WYPRZEDZENIEM"));
    }

    // No key, an empty key and an unknown key all give the complete English record, so a caller
    // always has captions to print and needs no check of its own.
    void unknownKeysFallBackToLatin()
    {
        const PrintLabels &english = printlabels::labelsFor(QStringLiteral("latin"));
        QCOMPARE(printlabels::labelsFor(std::nullopt), english);
        QCOMPARE(printlabels::labelsFor(QString()), english);
        QCOMPARE(printlabels::labelsFor(QStringLiteral("klingon")), english);
    }

    // Each row gives the two scripts and the switch, then the caption for the total, the one for
    // "KOT" and whether the page runs from right to left. An empty secondary script means none;
    // the test turns it into an absent value.
    void captionsOfADocument_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<bool>("dual");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("kot");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("latin alone") << "latin"
                                     << "" << false << "Total"
                                     << "KOT" << false;
        // Dual printing is on, yet the caption stays "Total" and does not become "Total / Total".
        QTest::newRow("same key twice") << "latin"
                                        << "latin" << true << "Total"
                                        << "KOT" << false;
        // A secondary script alone changes nothing: without the switch the German caption is left
        // out.
        QTest::newRow("secondary without dual") << "latin"
                                                << "german" << false << "Total"
                                                << "KOT" << false;
        // The primary caption comes first and " / " stands between the two. "KOT" is the same in
        // both languages and so appears once.
        QTest::newRow("bilingual") << "latin"
                                   << "german" << true << "Total / Summe"
                                   << "KOT" << false;
        // Arabic on its own is the one row here that turns the page round.
        QTest::newRow("arabic alone") << "arabic"
                                      << "" << false << "الإجمالي"
                                      << "KOT" << true;
        // The same primary script as above, but joined by latin: a document in both directions
        // keeps the left-to-right base.
        QTest::newRow("arabic with latin") << "arabic"
                                           << "latin" << true << "الإجمالي / Total"
                                           << "KOT" << false;
        // The keys differ here and the texts agree, as Spanish also says "Total". So it is the
        // captions that are compared, not just the script keys.
        QTest::newRow("equal texts once") << "spanish"
                                          << "latin" << true << "Total"
                                          << "KOT" << false;
    }
    void captionsOfADocument()
    {
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(bool, dual);
        const PrintLabelFormat format = PrintLabelFormat::forScripts(
            primary, secondary.isEmpty() ? std::nullopt : std::optional<QString>(secondary), dual);
        QTEST(format.l(&PrintLabels::total), "total");
        QTEST(format.l(&PrintLabels::kot), "kot");
        QTEST(format.baseDirection() == printpage::Direction::Rtl, "rtl");
    }

    void rightToLeftScripts()
    {
        // Each key is compared with the expected answer, so of the 28 scripts exactly these three
        // count as right-to-left; a new script of that kind has to be added here.
        for (const QString &key : printlabels::scriptKeys())
            QCOMPARE(printlabels::isRtlScript(key), key == "arabic" || key == "urdu" || key == "hebrew");
        // A missing script counts as left-to-right, in line with the fallback to latin.
        QVERIFY(!printlabels::isRtlScript(std::nullopt));
    }

    void rightToLeftCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("urdu name") << "عمران خان" << true;
        QTest::newRow("hebrew") << "שלום" << true;
        // U+0710 lies in the Syriac block, beyond the basic Arabic one that ends at U+06FF.
        QTest::newRow("syriac") << QString(QChar(0x0710)) << true;
        // U+FEFC is an Arabic ligature near the upper end of its block, so a range that stops too
        // early would miss it.
        QTest::newRow("presentation form B") << QString(QChar(0xFEFC)) << true;
        QTest::newRow("latin and digits") << "Table 12B" << false;
        // The emoji is stored as the two units D83D and DE00, and neither may be taken for a
        // right-to-left character.
        QTest::newRow("emoji") << "Ali 😀" << false;
        // U+1EE00 (Arabic mathematical) as a pair: its units are no RTL characters.
        QTest::newRow("astral pair") << QString::fromUcs4(U"\U0001EE00") << false;
        QTest::newRow("empty") << "" << false;
    }
    void rightToLeftCharacters()
    {
        QFETCH(QString, text);
        QTEST(printlabels::hasRtlChars(text), "rtl");
    }

    void rowsLayOut()
    {
        // Bilingual caption parts and an RTL value render on one page.
        const PrintLabelFormat format =
            PrintLabelFormat::forScripts(QStringLiteral("arabic"), QStringLiteral("latin"), true);
        const printpage::TextStyle style;
        // Arabic with latin has a left-to-right base, so the Arabic name in the last row runs
        // against the direction of its page. The default theme is used, so no font has to be
        // downloaded.
        const QByteArray pdf = printpage::renderPdf(
            printpage::column({format.line(&PrintLabels::thankYou, style, printpage::Align::Center, true),
                               format.headerCell(&PrintLabels::qty, style, printpage::Align::Right),
                               format.detailRow(&PrintLabels::name, QStringLiteral("عمران"), style)}),
            printpage::rollPage(true, format.baseDirection()), printpage::Theme{});
        // Checks that the three kinds of row can be laid out together and fit on one page; how
        // they look is not compared.
        QCOMPARE(printpage::pdfPageCount(pdf), 1);
    }
};

// Supplies main() for this test program, followed by the moc output of the class above, which is
// defined in this source file.
QTEST_MAIN(TestPrintLabels)
#include "tst_print_labels.moc"
