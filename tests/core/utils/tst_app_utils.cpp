/*
 * Checks rounding, price and weight formatting, and date formatting and parsing in AppUtils
 * against fixed expected values. The setup slot must succeed first: it sets a German default
 * locale and opens the preference store in a temporary directory. Table-driven tests take their
 * rounding rule, decimal count or date pattern as arguments, while two slots write to AppPref and
 * then call the overloads that take no such argument. Those two share the one store, so a value
 * written by one slot is still there for the slots after it.
 */
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Qt Test runs the private slots in declaration order. A slot ending in _data is not a test
// itself: it fills a table, and the slot with the same name less the suffix runs once for each
// row.
class TstAppUtils : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void roundOff_data();
    void roundOff();
    void wholeStepsComeBackUnchanged();
    void roundOffFromPreferences();

    void decimals_data();
    void decimals();
    void formatPrice_data();
    void formatPrice();
    void formatWeight_data();
    void formatWeight();

    void formatDate_data();
    void formatDate();
    void formatDateTime();
    void formatDateString_data();
    void formatDateString();
    void tryParseDateTime_data();
    void tryParseDateTime();
    void tryParseZonedDateTime_data();
    void tryParseZonedDateTime();
    void preferencesDriveTheDatePattern();

private:
    // Holds the preference file for the whole run. It is a member because the directory is deleted
    // with the object, and a local in initTestCase() would vanish before the tests that write
    // preferences.
    QTemporaryDir m_dir;
};

// Runs before the other slots, and a failed check here stops the rest from running.
void TstAppUtils::initTestCase()
{
    // Month and AM/PM names must stay English whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(m_dir.isValid());
    // The path is given before init() so that the store opens in the temporary directory.
    // waitFor() spins an event loop until the coroutine ends, which makes the isOpen() check below
    // meaningful.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(AppPref::isOpen());
}

// Rows must stream their values in the order of the addColumn() calls and with exactly those
// types, hence the qint64() casts. The rows show the step behind each type: 0 is 0.0005, 1 is
// 0.005, 2 is 0.05, 3 is 0.1, 4 is 0.25, 5 is 0.5, 6 is 1 and 7 is 10.
void TstAppUtils::roundOff_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("expected");

    const QString nearest = QStringLiteral("±");
    const QString up = QStringLiteral("+");
    const QString down = QStringLiteral("-");
    // 12.34 is 246.8 steps of 0.05, so nearest and up both give 247 steps, 12.35, while down gives
    // 246 steps, 12.3.
    QTest::newRow("12.34 nearest 0.05") << 12.34 << true << qint64(2) << nearest << 12.35;
    QTest::newRow("12.34 up 0.05") << 12.34 << true << qint64(2) << up << 12.35;
    QTest::newRow("12.34 down 0.05") << 12.34 << true << qint64(2) << down << 12.3;
    // A tie in nearest mode goes away from zero, so 12.5 becomes 13 and -12.5 becomes -13.
    QTest::newRow("12.5 nearest 1") << 12.5 << true << qint64(6) << nearest << 13.0;
    QTest::newRow("-12.5 nearest 1") << -12.5 << true << qint64(6) << nearest << -13.0;
    QTest::newRow("12.325 nearest 0.05 half") << 12.325 << true << qint64(2) << nearest << 12.35;
    QTest::newRow("1.11 up 0.005") << 1.11 << true << qint64(1) << up << 1.11;
    QTest::newRow("1.111 up 0.005") << 1.111 << true << qint64(1) << up << 1.115;
    QTest::newRow("19.9 down 0.1") << 19.9 << true << qint64(3) << down << 19.9;
    QTest::newRow("19.95 down 0.1") << 19.95 << true << qint64(3) << down << 19.9;
    // In doubles 0.3 / 0.05 is 5.999999999999999, so a bare floor would give 5 steps, 0.25. An
    // amount already on a step must stay where it is.
    QTest::newRow("0.3 down 0.05") << 0.3 << true << qint64(2) << down << 0.3;
    QTest::newRow("4.35 down 0.05") << 4.35 << true << qint64(2) << down << 4.35;
    QTest::newRow("0.7 up 0.1") << 0.7 << true << qint64(3) << up << 0.7;
    QTest::newRow("1.2345 up 0.0005") << 1.2345 << true << qint64(0) << up << 1.2345;
    QTest::newRow("10.1 up 0.25") << 10.1 << true << qint64(4) << up << 10.25;
    // 0.1 + 0.2 is 0.30000000000000004, a hair above 60 steps of 0.005. Rounding up must ignore
    // that residue and not climb to 0.305.
    QTest::newRow("a sum's residue: 0.1 + 0.2 up 0.005") << 0.1 + 0.2 << true << qint64(1) << up << 0.3;
    QTest::newRow("1.0025 nearest 0.005 half") << 1.0025 << true << qint64(1) << nearest << 1.005;
    QTest::newRow("-1.0025 nearest 0.005 half") << -1.0025 << true << qint64(1) << nearest << -1.005;
    // Up means towards positive infinity, not away from zero: -246.8 steps become -246, which is
    // -12.3. The down row further on gives -247 steps, -12.35.
    QTest::newRow("-12.34 up 0.05") << -12.34 << true << qint64(2) << up << -12.3;
    // A tiny amount is still more than nothing, so up takes it to a full step. Tolerance for
    // residue must therefore scale with the amount; a fixed tolerance wider than 1e-12 would
    // swallow this one.
    QTest::newRow("1e-12 up 0.005") << 1e-12 << true << qint64(1) << up << 0.005;
    QTest::newRow("1e-12 nearest 0.005") << 1e-12 << true << qint64(1) << nearest << 0.0;
    QTest::newRow("10.74 nearest 0.5") << 10.74 << true << qint64(5) << nearest << 10.5;
    QTest::newRow("1234 nearest 10") << 1234.0 << true << qint64(7) << nearest << 1230.0;
    QTest::newRow("1235 nearest 10") << 1235.0 << true << qint64(7) << nearest << 1240.0;
    QTest::newRow("-12.34 down 0.05") << -12.34 << true << qint64(2) << down << -12.35;
    // From here on the rule does not apply, and the amount must come back as it went in: rounding
    // switched off, a type outside 0 to 7, or a mode other than the three known signs.
    QTest::newRow("switched off") << 12.34 << false << qint64(2) << nearest << 12.34;
    QTest::newRow("type 8") << 12.34 << true << qint64(8) << nearest << 12.34;
    QTest::newRow("type -1") << 12.34 << true << qint64(-1) << up << 12.34;
    QTest::newRow("unknown mode") << 12.34 << true << qint64(2) << QStringLiteral("~") << 12.34;
    QTest::newRow("empty mode") << 12.34 << true << qint64(2) << QString() << 12.34;
}

void TstAppUtils::roundOff()
{
    QFETCH(double, amount);
    QFETCH(bool, enabled);
    QFETCH(qint64, type);
    QFETCH(QString, mode);
    QFETCH(double, expected);
    // Exact comparison: the result is the double nearest to the decimal.
    QCOMPARE(AppUtils::getRoundOffValue(amount, RoundOffRule{enabled, type, mode}), expected);
}

// Sweeps multiples of each step through the three modes; an amount already on a step must not move
// in any of them.
void TstAppUtils::wholeStepsComeBackUnchanged()
{
    const QStringList modes = {QStringLiteral("±"), QStringLiteral("+"), QStringLiteral("-")};
    // Types 0 to 7 are the ones with a step. The result of roundOffStep() is dereferenced
    // directly, so a wider range here needs a check first.
    for (qint64 type = 0; type <= 7; ++type) {
        const double step = *AppUtils::roundOffStep(type);
        // The multipliers mix zero, small values and large ones, since division error differs from
        // one quotient to the next.
        for (int k : {0, 1, 3, 7, 19, 222, 871, 1999, 12345}) {
            // The amount as a shop would type it, from its decimal text.
            const double amount = QString::number(k * step, 'f', 4).toDouble();
            for (const QString &mode : modes) {
                const double got = AppUtils::getRoundOffValue(amount, RoundOffRule{true, type, mode});
                // Uses != because QCOMPARE on doubles accepts a small relative difference. The
                // message prints 17 significant digits, enough to tell two neighbouring doubles
                // apart.
                if (got != amount)
                    QFAIL(qPrintable(QStringLiteral("%1 at step %2 mode %3 gave %4")
                                         .arg(amount, 0, 'g', 17)
                                         .arg(step)
                                         .arg(mode)
                                         .arg(got, 0, 'g', 17)));
            }
        }
    }
}

// The overload without a rule takes it from the preferences: off leaves 12.34 alone, then type 2
// with mode "-" brings it down to 12.3.
void TstAppUtils::roundOffFromPreferences()
{
    QCoro::waitFor(AppPref::setIsRoundOff(false));
    QCOMPARE(AppUtils::getRoundOffValue(12.34), 12.34);
    QCoro::waitFor(AppPref::setIsRoundOff(true));
    QCoro::waitFor(AppPref::setRoundOffType(2));
    QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("-")));
    QCOMPARE(AppUtils::getRoundOffValue(12.34), 12.3);
    // Switches rounding off again so that later slots do not inherit the rule set above.
    QCoro::waitFor(AppPref::setIsRoundOff(false));
}

// Only the exact texts "1", "2" and "3" count in these rows. Others give 0 decimals, even " 2",
// because blanks are not trimmed.
void TstAppUtils::decimals_data()
{
    QTest::addColumn<QString>("decimalType");
    QTest::addColumn<int>("expected");
    QTest::newRow("1") << QStringLiteral("1") << 1;
    QTest::newRow("2") << QStringLiteral("2") << 2;
    QTest::newRow("3") << QStringLiteral("3") << 3;
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("4") << QStringLiteral("4") << 0;
    QTest::newRow(" 2") << QStringLiteral(" 2") << 0;
    QTest::newRow("empty") << QString() << 0;
}

void TstAppUtils::decimals()
{
    QFETCH(QString, decimalType);
    QFETCH(int, expected);
    QCOMPARE(AppUtils::decimalPointOf(decimalType), expected);
}

// Halves are judged on the decimal a person would read, not on the stored binary value, and go
// away from zero. The rows also cover the sign of zero, very large and very small amounts, and
// residue from arithmetic.
void TstAppUtils::formatPrice_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2.5 with 3") << 2.5 << 3 << QStringLiteral("2.500");
    QTest::newRow("2.5 with 0") << 2.5 << 0 << QStringLiteral("3");
    QTest::newRow("3.5 with 0") << 3.5 << 0 << QStringLiteral("4");
    QTest::newRow("-2.5 with 0") << -2.5 << 0 << QStringLiteral("-3");
    QTest::newRow("-0.5 with 0") << -0.5 << 0 << QStringLiteral("-1");
    QTest::newRow("-0.125 with 2") << -0.125 << 2 << QStringLiteral("-0.13");
    QTest::newRow("-0.375 with 2") << -0.375 << 2 << QStringLiteral("-0.38");
    QTest::newRow("-1.005 a decimal half") << -1.005 << 2 << QStringLiteral("-1.01");
    // A negative amount that rounds to zero must lose its sign, or a price would read "-0" or
    // "-0.00".
    QTest::newRow("-0.4 with 0 is no -0") << -0.4 << 0 << QStringLiteral("0");
    QTest::newRow("-0.001 with 2 is no -0.00") << -0.001 << 2 << QStringLiteral("0.00");
    QTest::newRow("negative zero") << -0.0 << 2 << QStringLiteral("0.00");
    QTest::newRow("0.125 with 2") << 0.125 << 2 << QStringLiteral("0.13");
    QTest::newRow("0.375 with 2") << 0.375 << 2 << QStringLiteral("0.38");
    // The double for 1.005 lies slightly below it, so plain printf-style rounding would give 1.00.
    // Read as the decimal 1.005 it is a half and becomes 1.01.
    QTest::newRow("1.005 a decimal half") << 1.005 << 2 << QStringLiteral("1.01");
    QTest::newRow("2.675 a decimal half") << 2.675 << 2 << QStringLiteral("2.68");
    // The counterpart of the row above: this amount is truly below the half, so the tolerance must
    // not be wide enough to lift it.
    QTest::newRow("1.0049999 below the half") << 1.0049999 << 2 << QStringLiteral("1.00");
    QTest::newRow("1.015 a decimal half") << 1.015 << 2 << QStringLiteral("1.02");
    QTest::newRow("0.005 up to a cent") << 0.005 << 2 << QStringLiteral("0.01");
    // Rounding the last digit up has to carry through both nines into the whole part.
    QTest::newRow("9.995 carries") << 9.995 << 2 << QStringLiteral("10.00");
    QTest::newRow("0.0005 with 3") << 0.0005 << 3 << QStringLiteral("0.001");
    QTest::newRow("a sum's residue: 0.145 x 3") << 0.145 * 3 << 2 << QStringLiteral("0.44");
    QTest::newRow("a product's residue: 4.35 x 100") << 4.35 * 100 << 0 << QStringLiteral("435");
    // With 17 decimals the residue of the sum would show as a final 4, so it must be gone before
    // the digits are written.
    QTest::newRow("a sum's residue: 0.1 + 0.2") << 0.1 + 0.2 << 17 << QStringLiteral("0.30000000000000000");
    // 1e20 exceeds the range of a 64-bit integer, so scaling the amount into one would break this
    // row.
    QTest::newRow("1e20 with 2") << 1e20 << 2 << QStringLiteral("100000000000000000000.00");
    QTest::newRow("1e-300 with 2") << 1e-300 << 2 << QStringLiteral("0.00");
    // The German default locale would write a decimal comma; the expected text has a point and no
    // group separators.
    QTest::newRow("1234567.891 no grouping") << 1234567.891 << 2 << QStringLiteral("1234567.89");
    QTest::newRow("12 with 2") << 12.0 << 2 << QStringLiteral("12.00");
    QTest::newRow("-7.25 with 1") << -7.25 << 1 << QStringLiteral("-7.3");
}

void TstAppUtils::formatPrice()
{
    QFETCH(double, amount);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(AppUtils::formatPrice(amount, decimals), expected);
}

// Weights keep up to three decimals in these rows and drop trailing zeros. "10" guards the whole
// part, where trimming zeros would turn it into "1", and 0.0004 must end as "0" without a stray
// point.
void TstAppUtils::formatWeight_data()
{
    QTest::addColumn<double>("weight");
    QTest::addColumn<QString>("expected");
    QTest::newRow("2.5") << 2.5 << QStringLiteral("2.5");
    QTest::newRow("3") << 3.0 << QStringLiteral("3");
    QTest::newRow("10") << 10.0 << QStringLiteral("10");
    QTest::newRow("0.125") << 0.125 << QStringLiteral("0.125");
    QTest::newRow("1.05") << 1.05 << QStringLiteral("1.05");
    QTest::newRow("0.0004") << 0.0004 << QStringLiteral("0");
    QTest::newRow("0") << 0.0 << QStringLiteral("0");
}

void TstAppUtils::formatWeight()
{
    QFETCH(double, weight);
    QFETCH(QString, expected);
    QCOMPARE(AppUtils::formatWeight(weight), expected);
}

// Each pattern is checked twice, through formatDateIn() and through previewOf(). Day and month are
// both below 10 in the two dates, so a missing leading zero shows up as well as a swapped order.
void TstAppUtils::formatDate_data()
{
    QTest::addColumn<QString>("shopPattern");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("preview");
    // 9 March 2024; the preview shows 1 September 2026.
    QTest::newRow("DD/MM/YYYY") << QStringLiteral("DD/MM/YYYY") << QStringLiteral("09/03/2024")
                                << QStringLiteral("01/09/2026");
    QTest::newRow("MM/DD/YYYY") << QStringLiteral("MM/DD/YYYY") << QStringLiteral("03/09/2024")
                                << QStringLiteral("09/01/2026");
    QTest::newRow("YYYY-MM-DD") << QStringLiteral("YYYY-MM-DD") << QStringLiteral("2024-03-09")
                                << QStringLiteral("2026-09-01");
    QTest::newRow("DD-MM-YYYY") << QStringLiteral("DD-MM-YYYY") << QStringLiteral("09-03-2024")
                                << QStringLiteral("01-09-2026");
    QTest::newRow("YYYY/MM/DD") << QStringLiteral("YYYY/MM/DD") << QStringLiteral("2024/03/09")
                                << QStringLiteral("2026/09/01");
    QTest::newRow("DD MMM YYYY") << QStringLiteral("DD MMM YYYY") << QStringLiteral("09 Mar 2024")
                                 << QStringLiteral("01 Sep 2026");
    QTest::newRow("MMM DD, YYYY") << QStringLiteral("MMM DD, YYYY") << QStringLiteral("Mar 09, 2024")
                                  << QStringLiteral("Sep 01, 2026");
    // The two functions differ on a pattern outside the known list: formatDateIn() falls back to
    // day/month/year with slashes, while previewOf() applies the pattern as given.
    QTest::newRow("unknown dd.MM.yyyy") << QStringLiteral("dd.MM.yyyy") << QStringLiteral("09/03/2024")
                                        << QStringLiteral("01.09.2026");
    // Patterns are case-sensitive. In Qt's format language "mm" means minutes, so the preview
    // shows 00 where the month would stand.
    QTest::newRow("lower case") << QStringLiteral("dd/mm/yyyy") << QStringLiteral("09/03/2024")
                                << QStringLiteral("01/00/2026");
}

void TstAppUtils::formatDate()
{
    QFETCH(QString, shopPattern);
    QFETCH(QString, expected);
    QFETCH(QString, preview);
    QCOMPARE(AppUtils::formatDateIn(shopPattern, QDateTime(QDate(2024, 3, 9), QTime(18, 5))), expected);
    QCOMPARE(AppUtils::previewOf(shopPattern), preview);
}

void TstAppUtils::formatDateTime()
{
    // One time after noon and one just after midnight, as 00:30 must read 12:30 on a 12-hour
    // clock.
    const QDateTime evening(QDate(2024, 3, 9), QTime(18, 5, 7));
    const QDateTime morning(QDate(2024, 3, 9), QTime(0, 30));
    const QString shop = QStringLiteral("DD MMM YYYY");
    QCOMPARE(AppUtils::formatDateTimeIn(shop, evening), QStringLiteral("09 Mar 2024 06:05 PM"));
    QCOMPARE(AppUtils::formatDateTimeIn(shop, morning), QStringLiteral("09 Mar 2024 12:30 AM"));
    // "HH" stays on the 24-hour clock even with a marker, so 18:05 is followed by PM.
    QCOMPARE(AppUtils::formatDateTimeIn(shop, evening, QStringLiteral("HH:mm a")),
             QStringLiteral("09 Mar 2024 18:05 PM"));
    // Date and time are joined by one blank whatever the time pattern starts with, which leaves a
    // blank before the comma.
    QCOMPARE(AppUtils::formatDateTimeIn(shop, evening, QStringLiteral(", hh:mm a")),
             QStringLiteral("09 Mar 2024 , 06:05 PM"));
    QCOMPARE(AppUtils::formatDateTimeIn(shop, evening, QStringLiteral("HH:mm")), QStringLiteral("09 Mar 2024 18:05"));
    // An unknown date pattern replaces only the date part by the fallback; the time is still
    // appended.
    QCOMPARE(AppUtils::formatDateTimeIn(QStringLiteral("bogus"), evening), QStringLiteral("09/03/2024 06:05 PM"));
}

// Text that cannot be read as a date comes back unchanged, and blank text becomes empty. A plain
// time after the date is carried over as text, so "9:00" gains no leading zero.
void TstAppUtils::formatDateString_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Shop pattern DD MMM YYYY.
    QTest::newRow("blanks") << QStringLiteral("   ") << QString();
    QTest::newRow("null") << QString() << QString();
    QTest::newRow("iso date") << QStringLiteral("2024-05-01") << QStringLiteral("01 May 2024");
    QTest::newRow("basic iso") << QStringLiteral("20240501") << QStringLiteral("01 May 2024");
    QTest::newRow("iso with T time") << QStringLiteral("2024-05-01T10:30:00") << QStringLiteral("01 May 2024 10:30:00");
    // The dot in the time becomes a colon and outer blanks go, but the marker keeps its case and
    // the hour is not converted.
    QTest::newRow("dotted time with marker")
        << QStringLiteral(" 2024-05-01 10.30 pm ") << QStringLiteral("01 May 2024 10:30 pm");
    QTest::newRow("iso with zone is a date alone")
        << QStringLiteral("2024-05-01T10:30:00Z") << QStringLiteral("01 May 2024");
    QTest::newRow("iso with fraction") << QStringLiteral("2024-05-01T10:30:00.123") << QStringLiteral("01 May 2024");
    // Day first wins when both readings are possible. In the next row 13 cannot be a month, so the
    // month-first reading is used.
    QTest::newRow("day first slash") << QStringLiteral("05/01/2024") << QStringLiteral("05 Jan 2024");
    QTest::newRow("month first when day first fails") << QStringLiteral("01/13/2024") << QStringLiteral("13 Jan 2024");
    QTest::newRow("text month") << QStringLiteral("1 Sep 2026") << QStringLiteral("01 Sep 2026");
    // February 2025 has 28 days, so day 31 runs three days into March. The all-numeric 31/02/2024
    // below is instead returned as it was.
    QTest::newRow("text month rolls over") << QStringLiteral("31 Feb 2025") << QStringLiteral("03 Mar 2025");
    QTest::newRow("month name first") << QStringLiteral("September-01-2026 9:00") << QStringLiteral("01 Sep 2026 9:00");
    QTest::newRow("word") << QStringLiteral("Tuesday") << QStringLiteral("Tuesday");
    QTest::newRow("unknown month word") << QStringLiteral("1 Foo 2026") << QStringLiteral("1 Foo 2026");
    QTest::newRow("time alone") << QStringLiteral("10:30") << QStringLiteral("10:30");
    QTest::newRow("impossible date") << QStringLiteral("31/02/2024") << QStringLiteral("31/02/2024");
}

void TstAppUtils::formatDateString()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(AppUtils::formatDateStringIn(QStringLiteral("DD MMM YYYY"), input), expected);
}

// An invalid QDateTime in the expected column stands for text that must not parse. A date without
// a time is expected at midnight.
void TstAppUtils::tryParseDateTime_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QDateTime>("expected");
    // With a marker, hour 12 is special: 12:15 AM is 00:15 and 12:15 PM stays 12:15, whereas
    // 1:05:09 p.m. adds twelve hours to give 13:05:09.
    QTest::newRow("12:15 AM") << QStringLiteral("05/01/2024 12:15 AM") << QDateTime(QDate(2024, 1, 5), QTime(0, 15));
    QTest::newRow("12:15 PM") << QStringLiteral("05/01/2024 12:15 PM") << QDateTime(QDate(2024, 1, 5), QTime(12, 15));
    QTest::newRow("p.m. with seconds") << QStringLiteral("05/01/2024 1:05:09 p.m.")
                                       << QDateTime(QDate(2024, 1, 5), QTime(13, 5, 9));
    QTest::newRow("month first") << QStringLiteral("01/13/2024") << QDateTime(QDate(2024, 1, 13), QTime(0, 0));
    QTest::newRow("month name") << QStringLiteral("Sep 1, 2026 9:00") << QDateTime(QDate(2026, 9, 1), QTime(9, 0));
    QTest::newRow("iso T") << QStringLiteral("2024-05-01T10:30:00") << QDateTime(QDate(2024, 5, 1), QTime(10, 30));
    // Here the marker does count: 10.30 pm is 22:30, although formatDateStringIn() copies the same
    // time as text.
    QTest::newRow("dotted") << QStringLiteral("2024-05-01 10.30 pm") << QDateTime(QDate(2024, 5, 1), QTime(22, 30));
    QTest::newRow("dd MMM yyyy") << QStringLiteral("01 sep 2026") << QDateTime(QDate(2026, 9, 1), QTime(0, 0));
    QTest::newRow("MMM dd yyyy") << QStringLiteral("Sep 01 2026 23:59") << QDateTime(QDate(2026, 9, 1), QTime(23, 59));
    QTest::newRow("blank") << QStringLiteral("  ") << QDateTime();
    QTest::newRow("word") << QStringLiteral("Tuesday 10:30") << QDateTime();
    QTest::newRow("time alone") << QStringLiteral("10:30") << QDateTime();
}

void TstAppUtils::tryParseDateTime()
{
    QFETCH(QString, input);
    QFETCH(QDateTime, expected);
    const auto parsed = AppUtils::tryParseDateTime(input);
    // Handled first, because the checks below dereference the result.
    if (!expected.isValid()) {
        QVERIFY(!parsed);
        return;
    }
    QVERIFY(parsed);
    QCOMPARE(*parsed, expected);
    // QDateTime equality compares instants, so on a machine running on UTC a UTC result would pass
    // the check above. The time spec is therefore checked by itself.
    QCOMPARE(parsed->timeSpec(), Qt::LocalTime);
}

// The rows write one instant, 18:00 UTC on 1 May 2024, with different offsets; only the fraction
// row is 250 ms later. The test body expects the text "01 May 2024" for every row, so a row for
// another day would need its own column.
void TstAppUtils::tryParseZonedDateTime_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QDateTime>("expectedUtc");
    const QDateTime utc1800(QDate(2024, 5, 1), QTime(18, 0), Qt::UTC);
    QTest::newRow("Z") << QStringLiteral("2024-05-01T18:00:00Z") << utc1800;
    // The offset is subtracted to reach UTC: 23:30 less 05:30 is 18:00. A negative offset is
    // added, as in 12:30 plus 05:30.
    QTest::newRow("+hh:mm") << QStringLiteral("2024-05-01T23:30:00+05:30") << utc1800;
    QTest::newRow("+hhmm") << QStringLiteral("2024-05-01T23:30:00+0530") << utc1800;
    QTest::newRow("-hh:mm") << QStringLiteral("2024-05-01T12:30:00-05:30") << utc1800;
    // 22:00 plus 20 hours is 42:00, which is 18:00 on the next day, so the date must move with the
    // time.
    QTest::newRow("-hh:mm over midnight") << QStringLiteral("2024-04-30T22:00:00-20:00") << utc1800;
    QTest::newRow("+hh:mm with a fraction") << QStringLiteral("2024-05-01T23:30:00.250+05:30") << utc1800.addMSecs(250);
    QTest::newRow("+hh:mm without seconds") << QStringLiteral("2024-05-01T23:30+05:30") << utc1800;
    QTest::newRow("blank before the zone") << QStringLiteral("2024-05-01 23:30:00 +05:30") << utc1800;
}

void TstAppUtils::tryParseZonedDateTime()
{
    QFETCH(QString, input);
    QFETCH(QDateTime, expectedUtc);
    const auto parsed = AppUtils::tryParseDateTime(input);
    QVERIFY(parsed);
    QCOMPARE(parsed->toUTC(), expectedUtc);
    // Re-written in the shop pattern, the text keeps the day of the instant.
    QCOMPARE(AppUtils::formatDateStringIn(QStringLiteral("DD MMM YYYY"), input), QStringLiteral("01 May 2024"));
}

// Changes the stored shop pattern and checks that the functions without a pattern argument follow
// it on the next call. This slot is declared last and leaves "dd.MM.yyyy" in the store, so a slot
// added after it would start with that pattern.
void TstAppUtils::preferencesDriveTheDatePattern()
{
    const QDateTime date(QDate(2024, 3, 9), QTime(18, 5));
    QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("MMM DD, YYYY")));
    QCOMPARE(AppUtils::dateFormat(), QStringLiteral("MMM DD, YYYY"));
    QCOMPARE(AppUtils::formatDateTime(date), QStringLiteral("Mar 09, 2024 06:05 PM"));
    // This pattern is not a known one, so formatting falls back to 09/03/2024, for a QDateTime as
    // well as for date text.
    QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(AppUtils::formatDate(date), QStringLiteral("09/03/2024"));
    QCOMPARE(AppUtils::formatDateString(QStringLiteral("2024-03-09")), QStringLiteral("09/03/2024"));
}

// Creates a QCoreApplication, whose event loop waitFor() can use, without needing a display. The
// .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstAppUtils)
#include "tst_app_utils.moc"
