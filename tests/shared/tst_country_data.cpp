// The country table and its lookups: rows and order against the source
// text, ISO and calling-code lookups, tax names, labels and symbols.
#include "shared/country/country_code_helper.h"
#include "shared/country/country_data.h"

#include <QFile>
#include <QTest>

#include <optional>

using OptText = std::optional<QString>;
// Test columns hold metatype values, so the optional is declared as one; it keeps "no value" apart
// from an empty string.
Q_DECLARE_METATYPE(OptText)

namespace {
// A bare std::nullopt streamed into a row would have its own type and not match an OptText column.
OptText none()
{
    return std::nullopt;
}
// Wraps the literal for the same reason: streamed directly it would become a plain QString, which
// the column type check rejects.
OptText text(const char *value)
{
    return QString::fromUtf8(value);
}
}   // namespace

// Covers two lookups with different rules. CountryData falls back to the first row, Afghanistan,
// when nothing matches, while CountryCodeHelper answers with no value. They also settle shared
// calling codes differently, so an expected value from one cannot be carried over to the other.
class TestCountryData : public QObject {
    Q_OBJECT

private slots:
    void tableHoldsEveryRowInOrder();
    void everyCountryHasATaxName();
    void byIso_data();
    void byIso();
    void taxAndCurrency_data();
    void taxAndCurrency();
    void dialCodeFromIso_data();
    void dialCodeFromIso();
    void isoFromDialCode_data();
    void isoFromDialCode();
};

void TestCountryData::tableHoldsEveryRowInOrder()
{
    const QList<CountryModel> &rows = CountryData::countries();
    // Adding or removing a country means changing this count, the ISO count further down and the
    // source text together.
    QCOMPARE(rows.size(), 240);
    QCOMPARE(rows.first().isoCode(), QStringLiteral("AF"));
    QCOMPARE(rows.last().isoCode(), QStringLiteral("ZW"));

    // The rows, written back in the source's own form, stand in the source
    // text in the same order (a stale or hand-edited table fails here).
    QFile source(QStringLiteral(TABLORIX_SOURCE_DIR "/scripts/country_table.txt"));
    // The directory is fixed at compile time by the macro, so the test does not depend on where it
    // is started.
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString textForm = QString::fromUtf8(source.readAll());
    // The search position only moves forward, so a row that stands earlier in the text than its
    // predecessor is not found.
    qsizetype from = 0;
    for (const CountryModel &row : rows) {
        // India gives IN "India" +91 followed by its two lengths, joined by an en dash and not a
        // hyphen. The text file has to use the same character.
        const QString entry = QStringLiteral("%1 \"%2\" %3 %4–%5")
                                  .arg(row.isoCode(), row.name(), row.dialCode())
                                  .arg(row.minLength())
                                  .arg(row.maxLength());
        const qsizetype at = textForm.indexOf(entry, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("out of order or missing: ") + entry));
        from = at + entry.size();
    }

    // Alphabetical by the English name as written, and one row per ISO code.
    QSet<QString> codes;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The strict comparison also rules out two equal names. QString compares by character code
        // here, not by the rules of a locale.
        if (i > 0)
            QVERIFY2(rows[i - 1].name() < rows[i].name(), qPrintable(rows[i].name()));
        codes.insert(rows[i].isoCode());
    }
    // A set drops duplicates, so a repeated ISO code would leave fewer than 240.
    QCOMPARE(codes.size(), 240);
    QCOMPARE(CountryData::byIso(QStringLiteral("IN")).toString(), QStringLiteral("CountryModel(India, IN, +91)"));
    // Name and calling code differ from India's row, yet the two are equal because the ISO code
    // matches.
    QVERIFY(CountryModel(QStringLiteral("X"), QStringLiteral("IN"), QStringLiteral("+1"), 1, 1)
            == CountryData::byIso(QStringLiteral("IN")));
}

// Countries without such a tax pass as well, since they carry a name of their own, such as "No
// Tax" for KY.
void TestCountryData::everyCountryHasATaxName()
{
    // "Tax" is the answer for a country missing from the tax-name table.
    for (const CountryModel &row : CountryData::countries())
        QVERIFY2(CountryData::taxNameForIso(row.isoCode()) != QStringLiteral("Tax"), qPrintable(row.isoCode()));
}

// Input is trimmed and its case ignored, and a calling code works with or without its plus. Where
// several countries share a code, the first row in the alphabetical table wins: Canada before the
// United States, Kazakhstan before Russia.
void TestCountryData::byIso_data()
{
    QTest::addColumn<OptText>("code");
    QTest::addColumn<QString>("iso");
    QTest::newRow("nothing") << none() << "AF";
    QTest::newRow("empty") << text("") << "AF";
    QTest::newRow("blanks") << text("   ") << "AF";
    QTest::newRow("unknown") << text("ZZ") << "AF";
    QTest::newRow("lower case with blanks") << text(" in ") << "IN";
    QTest::newRow("calling code") << text("91") << "IN";
    QTest::newRow("calling code with plus") << text("+91") << "IN";
    QTest::newRow("+1 is Canada, the first +1 row") << text("1") << "CA";
    QTest::newRow("+1 with plus") << text("+1") << "CA";
    QTest::newRow("+7 is Kazakhstan") << text("7") << "KZ";
    QTest::newRow("44") << text("44") << "GB";
    QTest::newRow("+590 first row") << text("+590") << "GP";
    QTest::newRow("+672 first row") << text("672") << "AQ";
    // The whole number is matched, so this is not taken for +1 with digits left over.
    QTest::newRow("NANP area code") << text("1242") << "BS";
}

void TestCountryData::byIso()
{
    QFETCH(OptText, code);
    QFETCH(QString, iso);
    QCOMPARE(CountryData::byIso(code).isoCode(), iso);
    // The calling-code lookup has to land on the same row for the same input: " in " gives India's
    // +91, and no value gives Afghanistan's code.
    QCOMPARE(CountryData::dialCodeForIso(code), CountryData::byIso(iso).dialCode());
}

void TestCountryData::taxAndCurrency_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("taxName");
    QTest::addColumn<QString>("taxIdLabel");
    QTest::addColumn<QString>("symbol");
    QTest::newRow("IN") << "IN"
                        << "GST"
                        << "GSTIN"
                        << "Rs.";
    // An unknown code takes the tax name and label of the fallback country, not the generic "Tax".
    QTest::newRow("unknown is Afghanistan") << "xx"
                                            << "Sales Tax"
                                            << "Sales Tax Number"
                                            << "$";
    QTest::newRow("AE") << "AE"
                        << "VAT"
                        << "TRN"
                        << "AED";
    QTest::newRow("BD") << "BD"
                        << "VAT"
                        << "VAT Number"
                        << "৳";
    // A "No ..." tax name goes with the plain label "Tax ID", not with "No GST Number".
    QTest::newRow("HK: No GST") << "HK"
                                << "No GST"
                                << "Tax ID"
                                << "HK$";
    QTest::newRow("KY: No Tax") << "KY"
                                << "No Tax"
                                << "Tax ID"
                                << "$";
    QTest::newRow("CA") << "CA"
                        << "GST/HST"
                        << "BN"
                        << "$";
    // Here the label is the tax name plus "Number", as for BD and LU; IN, AE, CA and FR have
    // wordings of their own.
    QTest::newRow("PR") << "PR"
                        << "IVU"
                        << "IVU Number"
                        << "$";
    QTest::newRow("fr lower case") << "fr"
                                   << "TVA"
                                   << "Numéro TVA"
                                   << "€";
    QTest::newRow("+44") << "+44"
                         << "VAT"
                         << "VAT Number"
                         << "£";
    QTest::newRow("91") << "91"
                        << "GST"
                        << "GSTIN"
                        << "Rs.";
    // A country can have a tax name and still lack a symbol, in which case "$" is the answer.
    QTest::newRow("LU not in symbols") << "LU"
                                       << "TVA"
                                       << "TVA Number"
                                       << "$";
}

void TestCountryData::taxAndCurrency()
{
    QFETCH(QString, code);
    QFETCH(QString, taxName);
    QFETCH(QString, taxIdLabel);
    QFETCH(QString, symbol);
    QCOMPARE(CountryData::taxNameForIso(code), taxName);
    QCOMPARE(CountryData::taxIdLabelForIso(code), taxIdLabel);
    QCOMPARE(CountryData::currencySymbolForIso(code), symbol);
}

// This lookup ignores case but does not trim: "je" is found and " IN" is not, whereas byIso
// accepts " in ".
void TestCountryData::dialCodeFromIso_data()
{
    QTest::addColumn<OptText>("iso");
    QTest::addColumn<OptText>("dial");
    QTest::newRow("nothing") << none() << none();
    QTest::newRow("je lower case") << text("je") << text("+44");
    QTest::newRow("IM") << text("IM") << text("+44");
    QTest::newRow("PR has its own area code") << text("PR") << text("+1787");
    QTest::newRow("US") << text("US") << text("+1");
    QTest::newRow("CA") << text("CA") << text("+1");
    // The country table does list AQ, under +672; this helper still answers with no value.
    QTest::newRow("AQ has no entry") << text("AQ") << none();
    QTest::newRow("IO has no entry") << text("IO") << none();
    QTest::newRow("blank before IN") << text(" IN") << none();
    QTest::newRow("VA") << text("VA") << text("+379");
    QTest::newRow("AU") << text("AU") << text("+61");
    // The shared code +61 is given for AU alone.
    QTest::newRow("CX shares with AU") << text("CX") << none();
}

void TestCountryData::dialCodeFromIso()
{
    QFETCH(OptText, iso);
    QFETCH(OptText, dial);
    QCOMPARE(CountryCodeHelper::getDialCodeFromIso(iso), dial);
}

// In this direction outer blanks are trimmed and the plus is optional, but a blank inside the
// number is kept and prevents a match.
void TestCountryData::isoFromDialCode_data()
{
    QTest::addColumn<OptText>("dial");
    QTest::addColumn<OptText>("iso");
    QTest::newRow("nothing") << none() << none();
    QTest::newRow("+7") << text("+7") << text("RU");
    QTest::newRow("44") << text("44") << text("GB");
    QTest::newRow("+91 with blanks") << text(" +91 ") << text("IN");
    // byIso answers CA for the same input. The two also differ on +7 (RU here, KZ there) and +672
    // (NF here, AQ there).
    QTest::newRow("+1 is US here") << text("+1") << text("US");
    QTest::newRow("+246") << text("+246") << none();
    QTest::newRow("+1242") << text("+1242") << text("BS");
    QTest::newRow("inner blank") << text("+1 242") << none();
    QTest::newRow("+672 is Norfolk Island") << text("+672") << text("NF");
    QTest::newRow("empty") << text("") << none();
}

void TestCountryData::isoFromDialCode()
{
    QFETCH(OptText, dial);
    QFETCH(OptText, iso);
    // Both sides are optionals, so an empty string in place of no value would fail.
    QCOMPARE(CountryCodeHelper::getIsoFromDialCode(dial), iso);
}

QTEST_GUILESS_MAIN(TestCountryData)
#include "tst_country_data.moc"
