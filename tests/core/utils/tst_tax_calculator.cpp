#include "core/utils/tax_calculator.h"

#include <QTest>

namespace {

struct ItemTax {
    QString taxName;
    double taxAmount = 0;
    QString taxType = QStringLiteral("0");
    double taxPercentage = 0;
};

struct SummaryTax {
    QString taxName;
    double taxAmount = 0;
    QString taxType;
    double taxPercentage = 0;
};

struct Line {
    double amount;
    QList<ItemTax> taxes;
};

// Leaves taxAmount at 0, so the amounts expected below can come only from the rate and the line's
// amount.
ItemTax tax(const QString &name, double rate, const QString &type)
{
    return ItemTax{name, 0, type, rate};
}

const auto amountOf = [](const Line &line) { return line.amount; };
const auto taxesOf = [](const Line &line) { return line.taxes; };

}   // namespace

class TstTaxCalculator : public QObject {
    Q_OBJECT

private slots:
    void totals_data();
    void totals();
    void summaryGroupsByNameRateAndType();
    void mergeKeepsRates();
};

void TstTaxCalculator::totals_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<double>("subTotal");
    QTest::addColumn<double>("exclusive");
    QTest::addColumn<double>("summed");

    const QString excl = QStringLiteral("0");
    const QString incl = QStringLiteral("1");
    QTest::newRow("no lines") << QList<Line>{} << 0.0 << 0.0 << 0.0;
    // The tax is the part inside the price: 118 - 118 / 1.18 = 18, and nothing is added on top.
    QTest::newRow("inclusive 18% of 118") << QList<Line>{{118, {tax("GST", 18, incl)}}} << 118.0 << 0.0 << 18.0;
    QTest::newRow("exclusive 18% of 118") << QList<Line>{{118, {tax("GST", 18, excl)}}} << 118.0 << 21.24 << 21.24;
    // The exclusive 10% is taken from the full 118 and not from the net 100, giving 11.8; with the
    // 18 already inside, the summary adds up to 29.8.
    QTest::newRow("both on one line") << QList<Line>{{118, {tax("GST", 18, incl), tax("Service", 10, excl)}}} << 118.0
                                      << 11.8 << 29.8;
    // Type "2" is neither of the two, so its 5 appears in the summary but not in the amount to
    // add.
    QTest::newRow("other type is listed, not added")
        << QList<Line>{{100, {tax("Odd", 5, QStringLiteral("2"))}}} << 100.0 << 0.0 << 5.0;
    QTest::newRow("line without taxes") << QList<Line>{{40, {}}, {60, {tax("VAT", 5, excl)}}} << 100.0 << 3.0 << 3.0;
    // The sign carries through: 5% of -20 is -1.
    QTest::newRow("negative line") << QList<Line>{{-20, {tax("VAT", 5, excl)}}} << -20.0 << -1.0 << -1.0;
}

void TstTaxCalculator::totals()
{
    QFETCH(QList<Line>, lines);
    QFETCH(double, subTotal);
    QFETCH(double, exclusive);
    QFETCH(double, summed);

    QCOMPARE(TaxCalculator::calculateSubTotal(lines, amountOf), subTotal);
    QCOMPARE(TaxCalculator::calculateTaxAmount(lines, amountOf, taxesOf), exclusive);
    const auto summary = TaxCalculator::generateTaxSummary<SummaryTax>(lines, amountOf, taxesOf);
    double sum = 0;
    for (const SummaryTax &entry : summary)
        sum += entry.taxAmount;
    // QCOMPARE allows doubles a small relative difference, which leaves no room around zero, so
    // rows that expect 0.0 need an exact zero.
    QCOMPARE(sum, summed);
    if (lines.isEmpty())
        QVERIFY(summary.isEmpty());
}

void TstTaxCalculator::summaryGroupsByNameRateAndType()
{
    const QString excl = QStringLiteral("0");
    const QString incl = QStringLiteral("1");
    const QList<Line> lines = {
        {10, {tax("VAT", 5, excl)}},
        {118, {tax("VAT", 12, excl), tax("GST", 18, incl)}},
        {30, {tax("VAT", 5.0, excl)}},
        {100, {tax("GST", 18, excl)}},
    };
    const auto summary = TaxCalculator::generateTaxSummary<SummaryTax>(lines, amountOf, taxesOf);
    // Five taxes make four entries, as the two VAT rates of 5 share one: 0.5 + 1.5 = 2.
    QCOMPARE(summary.size(), 4);
    // In the order first met, each with its own name, rate and type.
    QCOMPARE(summary[0].taxName, QStringLiteral("VAT"));
    QCOMPARE(summary[0].taxPercentage, 5.0);
    QCOMPARE(summary[0].taxType, excl);
    QCOMPARE(summary[0].taxAmount, 2.0);   // 10 and 30 merged
    QCOMPARE(summary[1].taxPercentage, 12.0);
    QCOMPARE(summary[1].taxAmount, 14.16);
    QCOMPARE(summary[2].taxName, QStringLiteral("GST"));
    QCOMPARE(summary[2].taxType, incl);
    // This 18 lies inside 118, while the last entry's 18 is added to 100; name, rate and amount
    // agree, so the type alone keeps them apart.
    QCOMPARE(summary[2].taxAmount, 18.0);
    QCOMPARE(summary[3].taxName, QStringLiteral("GST"));
    QCOMPARE(summary[3].taxType, excl);
    QCOMPARE(summary[3].taxAmount, 18.0);
}

void TstTaxCalculator::mergeKeepsRates()
{
    const QString excl = QStringLiteral("0");
    // The fields run name, amount, type, rate, so the VAT row is an amount of 2 at 10%.
    const QList<SummaryTax> stored = {{QStringLiteral("GST"), 5, excl, 5}, {QStringLiteral("VAT"), 2, excl, 10}};
    const QList<SummaryTax> added = {{QStringLiteral("GST"), 12, excl, 12},
                                     {QStringLiteral("GST"), 1, excl, 5},
                                     {QStringLiteral("GST"), 3, QStringLiteral("1"), 5}};
    const auto merged = TaxCalculator::mergeTaxSummaries(stored, added);
    // One name at two rates or of two types stays apart; equal rows add up.
    QCOMPARE(merged.size(), 4);
    QCOMPARE(merged[0].taxPercentage, 5.0);
    // The stored 5 and the added 1 share name, type and the 5% rate. Stored rows keep their
    // places, and unmatched added rows follow in their own order.
    QCOMPARE(merged[0].taxAmount, 6.0);
    QCOMPARE(merged[1].taxName, QStringLiteral("VAT"));
    QCOMPARE(merged[2].taxPercentage, 12.0);
    QCOMPARE(merged[2].taxAmount, 12.0);
    QCOMPARE(merged[3].taxType, QStringLiteral("1"));
    QCOMPARE(merged[3].taxAmount, 3.0);
}

QTEST_GUILESS_MAIN(TstTaxCalculator)
#include "tst_tax_calculator.moc"
