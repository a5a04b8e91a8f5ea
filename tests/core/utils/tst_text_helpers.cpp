/*
 * Table-driven checks of three text helpers: the e-mail check, the currency formatter and the
 * offset lookup for Windows zone names. Qt Test runs each slot that has a matching _data slot once
 * per row, and the slot fetches the columns by name and compares the result of one call.
 * initTestCase() runs before them all, fixes the process's time zone and points the preferences at
 * a file in a temporary folder. currencyFromPreferences() has no table: it counts on that store
 * holding no currency at first, then writes to it step by step.
 */
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/email_validator.h"
#include "core/utils/timezone_helper.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

class TstTextHelpers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void email_data();
    void email();

    void currency_data();
    void currency();
    void currencyFromPreferences();

    void timezone_data();
    void timezone();

private:
    // A member, not a local of initTestCase(), because the folder is deleted with its object and
    // the preferences file in it is used by later slots.
    QTemporaryDir m_dir;
};

void TstTextHelpers::initTestCase()
{
    // A machine zone that no row of the cases below shares: the local
    // fallback then shows as -570.
    qputenv("TZ", "Pacific/Marquesas");
    // qputenv() changes only the environment; tzset() makes the C library take the new zone over
    // before any slot asks for a local offset.
    tzset();
    QVERIFY(m_dir.isValid());
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

void TstTextHelpers::email_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << QStringLiteral("anna@example.com") << true;
    QTest::newRow("all local characters") << QStringLiteral("a_b%c+d-e.f@my-shop.co.uk") << true;
    // Blanks and tabs at the ends are ignored, while the blank in the middle of a later row makes
    // the address invalid.
    QTest::newRow("blanks around") << QStringLiteral("  anna@example.com \t") << true;
    QTest::newRow("two dots in a row") << QStringLiteral("an..na@example.com") << false;
    QTest::newRow("leading dot") << QStringLiteral(".anna@example.com") << false;
    QTest::newRow("trailing dot") << QStringLiteral("anna.@example.com") << false;
    QTest::newRow("label starts with hyphen") << QStringLiteral("anna@-shop.com") << false;
    QTest::newRow("label ends with hyphen") << QStringLiteral("anna@shop-.com") << false;
    QTest::newRow("one-letter last label") << QStringLiteral("anna@example.c") << false;
    QTest::newRow("digits in last label") << QStringLiteral("anna@example.c0m") << false;
    QTest::newRow("no dot after at") << QStringLiteral("anna@localhost") << false;
    QTest::newRow("blank inside") << QStringLiteral("an na@example.com") << false;
    QTest::newRow("non-ASCII") << QStringLiteral("jörg@example.com") << false;
    // Catches a check that looks at the first line only, which by itself would be a valid address.
    QTest::newRow("trailing line feed inside") << QStringLiteral("anna@example.com\nx") << false;
    QTest::newRow("empty") << QString() << false;
}

void TstTextHelpers::email()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(EmailValidator::isValid(text), valid);
}

void TstTextHelpers::currency_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two decimals") << 5.0 << QStringLiteral("Rs.") << 2 << QStringLiteral("Rs. 5.00");
    QTest::newRow("no decimals") << 5.0 << QStringLiteral("Rs.") << 0 << QStringLiteral("Rs. 5");
    // The minus sign stays with the number, after the symbol and its blank.
    QTest::newRow("negative") << -2.5 << QStringLiteral("Rs.") << 1 << QStringLiteral("Rs. -2.5");
    QTest::newRow("no grouping") << 1234567.5 << QStringLiteral("$") << 2 << QStringLiteral("$ 1234567.50");
    QTest::newRow("no symbol") << 5.0 << QString() << 2 << QStringLiteral("5.00");
}

void TstTextHelpers::currency()
{
    QFETCH(double, amount);
    QFETCH(QString, symbol);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    // A null text in the table stands for "no symbol stored" and becomes nullopt; the test is
    // isNull(), so an empty but non-null text would be passed on as a symbol.
    const std::optional<QString> stored = symbol.isNull() ? std::nullopt : std::optional<QString>(symbol);
    QCOMPARE(CurrencyFormatter::toCurrency(amount, stored, decimals), expected);
}

void TstTextHelpers::currencyFromPreferences()
{
    // Nothing stored yet: the amount stands alone, never "null 5.00".
    QVERIFY(!AppPref::getShopCurrency());
    // With only the amount given, symbol and decimals come from the preferences; with nothing
    // stored the result has two decimals.
    QCOMPARE(CurrencyFormatter::toCurrency(5), QStringLiteral("5.00"));
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs.")));
    // The stored decimal type is a code, not a count of digits: "4" gives "Rs. 5" without
    // decimals, while "1" below gives one.
    QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("4")));
    QCOMPARE(CurrencyFormatter::toCurrency(5), QStringLiteral("Rs. 5"));
    QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("1")));
    QCOMPARE(CurrencyFormatter::toCurrency(-2.5), QStringLiteral("Rs. -2.5"));
}

void TstTextHelpers::timezone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("at");
    // A value streamed into a row must have its column's exact type, hence the qint64(...) around
    // each number.
    QTest::addColumn<qint64>("expected");

    const QDateTime winter(QDate(2025, 1, 15), QTime(12, 0), Qt::UTC);
    const QDateTime summer(QDate(2025, 7, 15), QTime(12, 0), Qt::UTC);
    QTest::newRow("Pacific in winter") << QStringLiteral("Pacific Standard Time") << winter << qint64(-480);
    QTest::newRow("Pacific in summer") << QStringLiteral("Pacific Standard Time") << summer << qint64(-420);
    QTest::newRow("Central Europe in summer") << QStringLiteral("W. Europe Standard Time") << summer << qint64(120);
    // January is summer time there: 600 minutes plus 60 make 660, so the offset has to follow the
    // date's own season in each hemisphere.
    QTest::newRow("AUS Eastern in January") << QStringLiteral("AUS Eastern Standard Time") << winter << qint64(660);
    QTest::newRow("Newfoundland in winter") << QStringLiteral("Newfoundland Standard Time") << winter << qint64(-210);
    QTest::newRow("Nepal") << QStringLiteral("Nepal Standard Time") << summer << qint64(345);
    QTest::newRow("India") << QStringLiteral("India Standard Time") << summer << qint64(330);
    QTest::newRow("Chatham in July") << QStringLiteral("Chatham Islands Standard Time") << summer << qint64(765);
    QTest::newRow("Line Islands") << QStringLiteral("Line Islands Standard Time") << summer << qint64(840);
    QTest::newRow("UTC") << QStringLiteral("UTC") << summer << qint64(0);
    // Names the zone database does not map fall back to the table.
    QTest::newRow("table only: Mid-Atlantic") << QStringLiteral("Mid-Atlantic Standard Time") << summer << qint64(-120);
    // Anything else gives the machine's local offset (Marquesas here).
    QTest::newRow("other case") << QStringLiteral("nepal standard time") << summer << qint64(-570);
    // Marquesas time is nine and a half hours behind UTC all year, -(9 * 60 + 30) = -570, so
    // winter and summer rows expect the same fallback.
    QTest::newRow("unknown") << QStringLiteral("Atlantis Standard Time") << winter << qint64(-570);
    QTest::newRow("empty") << QString() << winter << qint64(-570);
}

void TstTextHelpers::timezone()
{
    QFETCH(QString, name);
    QFETCH(QDateTime, at);
    QFETCH(qint64, expected);
    QCOMPARE(TimezoneHelper::windowsToOffsetMinutes(name, at), expected);
}

QTEST_GUILESS_MAIN(TstTextHelpers)
#include "tst_text_helpers.moc"
