// Reading JSON and single values that come from outside: nesting past the
// depth limit, values of the wrong kind read as text, numbers that would
// wrap, and outside text bounded in log lines.
#include "core/utils/json_utils.h"
#include "core/utils/log_text.h"
#include "core/utils/text_form.h"

#include <QTest>

using Json = jsonutil::Json;

namespace {

// The openers come first and then as many closers: nested(2) gives [[]], and a depth of 0 gives an
// empty text.
QByteArray nested(int depth, char open = '[', char close = ']')
{
    return QByteArray(depth, open) + QByteArray(depth, close);
}

// A map of 300 members, the last 50 of them repeating earlier keys.
QByteArray manyMembers()
{
    QByteArray members;
    // The key is i % 250, so 250 to 299 come back to the keys 0 to 49: key "0" is written first
    // with 0 and later with 250, and 250 distinct keys remain.
    for (int i = 0; i < 300; ++i)
        members += (i ? ",\"" : "\"") + QByteArray::number(i % 250) + "\":" + QByteArray::number(i);
    return "{" + members + "}";
}

// The kind of every value, in order: dump() writes 5 alike for a signed and
// an unsigned whole number.
QString kindsOf(const Json &value)
{
    // Writes the value's own kind first and then walks into its members, depth first. Iterating a
    // map yields its values and not its keys, so the keys are left to the comparison of the dumps.
    QString out = QString::number(int(value.type()));
    if (value.is_structured()) {
        for (const Json &inner : value)
            out += QLatin1Char(' ') + kindsOf(inner);
    }
    return out;
}

}   // namespace

// Qt Test runs each slot once for every row of the _data slot that shares its name, so a new case
// is a new row. The column names and types there must match the QFETCH lines.
class TestOutsideText : public QObject {
    Q_OBJECT

private slots:
    void depthLimit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        // The limit itself is still accepted and the first refusal comes one level deeper, so this
        // row and the next pin both sides of the boundary.
        QTest::newRow("lists at the limit") << nested(jsonutil::kMaxDepth) << true;
        QTest::newRow("lists one past the limit") << nested(jsonutil::kMaxDepth + 1) << false;
        QTest::newRow("lists 100000 deep") << nested(100000) << false;
        // Each round opens one more map under the key "a", and the innermost value is 1. The
        // closers match in number, so the text is well formed and depth is the sole reason to
        // refuse it.
        QByteArray maps;
        for (int i = 0; i < 100000; ++i)
            maps += "{\"a\":";
        maps += "1" + QByteArray(100000, '}');
        QTest::newRow("maps 100000 deep") << maps << false;
        // With no closing bracket the text is malformed as well as too deep, so it has to be
        // refused on either ground.
        QTest::newRow("unclosed lists 100000 deep") << QByteArray(100000, '[') << false;
        // Brackets inside strings, escaped quotes included, are text.
        QTest::newRow("brackets in a string")
            << QByteArray("[\"" + QByteArray(1000, '[') + "\\\"" + QByteArray(1000, '{') + "\"]") << true;
        QTest::newRow("plain reply") << QByteArray(R"({"success":true,"data":[{"id":1,"tags":["a"]}]})") << true;
    }

    void depthLimit()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        QString error;
        const std::optional<Json> value = jsonutil::parse(text, &error);
        QCOMPARE(value.has_value(), read);
        // The second entry point reports the same refusal as a discarded value instead of an empty
        // optional, so the two must agree on every row.
        QCOMPARE(jsonutil::parseOrDiscarded(text).is_discarded(), !read);
        if (!read)
            QVERIFY(!error.isEmpty());
    }

    // The reader builds the value itself: it must come out as the library's
    // own reader makes it, kinds, key order and repeated keys included.
    void readsAsTheLibrary_data()
    {
        // The rows carry no expected value: the test gets it by giving the same bytes to the
        // library's reader.
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("keys in their order") << QByteArray(R"({"z":1,"a":2,"m":{"y":true,"b":null}})");
        // The second "a" replaces the value 1 with a map but keeps the place ahead of "b".
        QTest::newRow("repeated key: first place, last value") << QByteArray(R"({"a":1,"b":2,"a":{"c":3}})");
        QTest::newRow("repeated key inside a list of maps") << QByteArray(R"([{"k":1,"k":2},{"k":"x","j":[],"k":{}}])");
        // The three numbers cover the three number kinds: -7 is signed, 18446744073709551615 is
        // 2^64 - 1 and fits unsigned only, and 2.0 must stay a real although it is whole.
        QTest::newRow("every kind") << QByteArray(
            R"({"i":-7,"u":18446744073709551615,"r":2.0,"s":"long enough to leave the small buffer",)"
            R"("t":true,"f":false,"n":null,"l":[1,[2,[3]],{}],"e":{}})");
        QTest::newRow("a bare value") << QByteArray(R"("text")");
        // The doubled backslashes leave JSON escapes in the bytes, so the reader has to decode a
        // quote inside a key, and é and a line break inside a value.
        QTest::newRow("escapes") << QByteArray("{\"q\\\"k\":\"a\\u00e9\\n\"}");
        QTest::newRow("many members") << manyMembers();
    }

    void readsAsTheLibrary()
    {
        QFETCH(QByteArray, text);
        const std::optional<Json> value = jsonutil::parse(text);
        // Stops the test here on a refusal, since the lines below dereference the optional.
        QVERIFY(value);
        const Json expected = Json::parse(text.constData(), text.constData() + text.size());
        QCOMPARE(QByteArray::fromStdString(value->dump()), QByteArray::fromStdString(expected.dump()));
        QCOMPARE(kindsOf(*value), kindsOf(expected));
    }

    void malformedTextIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("text after the value") << QByteArray(R"({"a":1} x)");
        QTest::newRow("unclosed map") << QByteArray(R"({"a":[1,2)");
        QTest::newRow("missing value") << QByteArray(R"({"a":})");
        QTest::newRow("empty") << QByteArray();
    }

    void malformedTextIsRefused()
    {
        QFETCH(QByteArray, text);
        QString error;
        QVERIFY(!jsonutil::parse(text, &error));
        QVERIFY(!error.isEmpty());
        // A later read on the thread starts afresh.
        QCOMPARE(QByteArray::fromStdString(jsonutil::parse(QByteArray(R"({"b":[{"c":1}]})"))->dump()),
                 QByteArray(R"({"b":[{"c":1}]})"));
    }

    void depthRefusalSaysSo()
    {
        QString error;
        QVERIFY(!jsonutil::parse(nested(100000), &error));
        // The number is written out here, so a changed limit that reaches the message needs this
        // text changed too.
        QVERIFY2(error.contains(QLatin1String("deeper than 256")), qPrintable(error));
    }

    // The parser quotes the token it stopped at; an unterminated string of
    // megabytes must not come back whole in the error.
    void parseErrorIsBounded()
    {
        QString error;
        // The string opens and never closes, so the token the parser stops at is all four million
        // characters.
        QVERIFY(!jsonutil::parse(QByteArray("[\"") + QByteArray(4'000'000, 'x'), &error));
        QVERIFY2(error.size() < 400, qPrintable(QString::number(error.size())));
    }

    // A reply cut off inside a secret must not carry the secret into the
    // error, which reaches log lines and error reports.
    void parseErrorQuotesNoReplyText()
    {
        QString error;
        QVERIFY(!jsonutil::parse(QByteArray("{\"items\":[{\"admin_password\":\"Adm1n-S3cret"), &error));
        // The position must survive while the quoted text goes, so the error still tells where
        // reading stopped.
        QVERIFY2(!error.contains(QLatin1String("S3cret")) && error.contains(QLatin1String("line 1")),
                 qPrintable(error));
    }

    void valueReadAsText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QByteArray(R"("Grill")") << QStringLiteral("Grill");
        QTest::newRow("markup text stays a text") << QByteArray(R"("<b>admin</b>")") << QStringLiteral("<b>admin</b>");
        QTest::newRow("integer") << QByteArray("12") << QStringLiteral("12");
        QTest::newRow("negative integer") << QByteArray("-7") << QStringLiteral("-7");
        // This is 2^64 - 1, which would come out as -1 if it were read through a signed 64-bit
        // number.
        QTest::newRow("largest unsigned")
            << QByteArray("18446744073709551615") << QStringLiteral("18446744073709551615");
        QTest::newRow("real") << QByteArray("12.5") << QStringLiteral("12.5");
        // A real keeps its fraction even when whole, so 2.0 stays apart from the integer 2.
        QTest::newRow("whole real") << QByteArray("2.0") << QStringLiteral("2.0");
        QTest::newRow("small real, no exponent") << QByteArray("0.0001") << QStringLiteral("0.0001");
        // QString::number with its default six digits would give 1.23457e+14 here and lose the
        // digits.
        QTest::newRow("large real, no exponent")
            << QByteArray("123456789012345.5") << QStringLiteral("123456789012345.5");
        QTest::newRow("flag") << QByteArray("true") << QStringLiteral("true");
        // A null QString in this column means that the value has no text, and the test then
        // expects the fallback. Lists and maps, even a list around a null, belong here.
        QTest::newRow("list of null") << QByteArray("[null]") << QString();
        QTest::newRow("empty list") << QByteArray("[]") << QString();
        QTest::newRow("map") << QByteArray(R"({"b":"admin"})") << QString();
        QTest::newRow("null") << QByteArray("null") << QString();
        // Without an exponent this number would take 309 digits, so it counts as no text rather
        // than as a very long one.
        QTest::newRow("real past any id") << QByteArray("1e308") << QString();
        QTest::newRow("negative real past any id") << QByteArray("-1e15") << QString();
    }

    void valueReadAsText()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        // The value is set under a key so that the lookup by name and the direct read can be
        // compared on the same data. The parse result is dereferenced unchecked, so each row must
        // hold valid JSON.
        const Json map = {{"name", *jsonutil::parse(value)}};
        QCOMPARE(textform::text(map, "name"), text);
        // QString compares null and empty as equal, so the check above can't tell them apart; the
        // fallback shows that a missing text was recognised.
        QCOMPARE(textform::text(map, "name", QStringLiteral("fallback")),
                 text.isNull() ? QStringLiteral("fallback") : text);
        // The value itself reads alike.
        QCOMPARE(textform::textOr(map["name"]), text.isNull() ? QString("") : text);
        QCOMPARE(textform::textOr(map["name"], QStringLiteral("fallback")),
                 text.isNull() ? QStringLiteral("fallback") : text);
    }

    void intRange_data()
    {
        QTest::addColumn<QByteArray>("value");
        // An empty optional stands for a number that doesn't fit an int.
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("int") << QByteArray("42") << std::optional<int>(42);
        QTest::newRow("text") << QByteArray(R"("42")") << std::optional<int>(42);
        QTest::newRow("int max") << QByteArray("2147483647") << std::optional<int>(2147483647);
        // Written as a subtraction because 2147483648 doesn't fit an int, so the plain literal
        // would have a wider type before the minus is applied.
        QTest::newRow("int min") << QByteArray("-2147483648") << std::optional<int>(-2147483647 - 1);
        QTest::newRow("one past int max") << QByteArray("2147483648") << std::optional<int>();
        // The number is 2^32 + 1, so keeping just the low 32 bits would turn it into a plausible
        // 1.
        QTest::newRow("wraps to 1 as 32 bits") << QByteArray("4294967297") << std::optional<int>();
        QTest::newRow("wraps to -1 as 64 bits") << QByteArray("18446744073709551615") << std::optional<int>();
        QTest::newRow("past 64 bits") << QByteArray("99999999999999999999999") << std::optional<int>();
        QTest::newRow("text past int") << QByteArray(R"("4294967297")") << std::optional<int>();
    }

    void intRange()
    {
        QFETCH(QByteArray, value);
        QFETCH(std::optional<int>, expected);
        const Json parsed = *jsonutil::parse(value);
        QCOMPARE(textform::intOf(parsed), expected);
        // Text rows are skipped here, and so is the row past 64 bits, which the library reads as a
        // real. For the rest strictInteger must throw exactly where intOf answers with nothing.
        if (parsed.is_number_integer()) {
            if (expected)
                QCOMPARE(textform::strictInteger(parsed, "n"), *expected);
            else
                QVERIFY_THROWS_EXCEPTION(textform::MapFormError, textform::strictInteger(parsed, "n"));
        }
    }

    // A record that fixes a text: absent and null are none (strictText's
    // empty text), an empty text is still a text, anything else refuses.
    void strictTexts_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("absent") << QByteArray("{}") << false << std::optional<QString>();
        // A list has no keys, so asking it for "t" counts as absent and is not refused.
        QTest::newRow("not a map") << QByteArray(R"(["t"])") << false << std::optional<QString>();
        QTest::newRow("null") << QByteArray(R"({"t":null})") << false << std::optional<QString>();
        // The spaces at both ends are expected back: a strict text is decoded but not trimmed.
        QTest::newRow("text") << QByteArray(R"({"t":" Caf\u00e9 "})") << false
                              << std::optional<QString>(QStringLiteral(" Café "));
        // The optional holds a value here, an empty text, unlike the rows above, where it holds
        // none.
        QTest::newRow("empty text") << QByteArray(R"({"t":""})") << false << std::optional<QString>(QString(""));
        QTest::newRow("number") << QByteArray(R"({"t":12})") << true << std::optional<QString>();
        QTest::newRow("flag") << QByteArray(R"({"t":true})") << true << std::optional<QString>();
        QTest::newRow("list") << QByteArray(R"({"t":["a"]})") << true << std::optional<QString>();
        QTest::newRow("map") << QByteArray(R"({"t":{"a":1}})") << true << std::optional<QString>();
    }

    void strictTexts()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, refused);
        QFETCH(std::optional<QString>, expected);
        const Json parsed = *jsonutil::parse(map);
        // A refused row ends here, as both readers throw and there is no value to compare with the
        // expected column.
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(textform::MapFormError, textform::strictOptionalTextAt(parsed, "t"));
            QVERIFY_THROWS_EXCEPTION(textform::MapFormError, textform::strictTextAt(parsed, "t"));
            return;
        }
        QCOMPARE(textform::strictOptionalTextAt(parsed, "t"), expected);
        // strictTextAt returns a plain text, so none and empty both come out empty; the optional
        // form above is the one that keeps them apart.
        QCOMPARE(textform::strictTextAt(parsed, "t"), expected.value_or(QString()));
    }

    // Whatever stands under a key, as text: what has no text form of its
    // own keeps its JSON.
    void anyText_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("absent") << QByteArray("{}") << std::optional<QString>();
        QTest::newRow("null") << QByteArray(R"({"t":null})") << std::optional<QString>();
        QTest::newRow("text") << QByteArray(R"({"t":"a b"})") << std::optional<QString>(QStringLiteral("a b"));
        QTest::newRow("whole number") << QByteArray(R"({"t":12})") << std::optional<QString>(QStringLiteral("12"));
        QTest::newRow("real") << QByteArray(R"({"t":2.5})") << std::optional<QString>(QStringLiteral("2.5"));
        // The exponent is kept here, whereas the readers in valueReadAsText give no text for a
        // real this large.
        QTest::newRow("huge real") << QByteArray(R"({"t":1e300})") << std::optional<QString>(QStringLiteral("1e+300"));
        QTest::newRow("flag") << QByteArray(R"({"t":true})") << std::optional<QString>(QStringLiteral("true"));
        // Lists and maps come back as compact JSON, with no space after the comma or colon.
        QTest::newRow("list") << QByteArray(R"({"t":[1,"a"]})") << std::optional<QString>(QStringLiteral(R"([1,"a"])"));
        QTest::newRow("map") << QByteArray(R"({"t":{"a":1}})") << std::optional<QString>(QStringLiteral(R"({"a":1})"));
    }

    void anyText()
    {
        QFETCH(QByteArray, map);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(textform::anyTextAt(*jsonutil::parse(map), "t"), expected);
    }

    void logLinesAreBounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("short") << QStringLiteral("+44 20 7946 0000") << QStringLiteral("+44 20 7946 0000");
        // A text of exactly kMaxChars passes unchanged, with no length note; the cut begins with
        // longer ones.
        QTest::newRow("at the limit") << QString(logtext::kMaxChars, QLatin1Char('9'))
                                      << QString(logtext::kMaxChars, QLatin1Char('9'));
        QTest::newRow("40 MB") << QString(40'000'000, QLatin1Char('9'))
                               << QString(logtext::kMaxChars, QLatin1Char('9')) + QStringLiteral("… (40000000 chars)");
    }

    void logLinesAreBounded()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(logtext::bounded(text), logged);
        // The byte form counts UTF-8 bytes. The rows hold ASCII text, one byte per character, so
        // the count stays 40000000 and just the unit word differs; a row with other characters
        // would need its own expectation.
        QCOMPARE(logtext::bounded(text.toUtf8()),
                 QString(logged).replace(QLatin1String("chars"), QLatin1String("bytes")));
    }
};

QTEST_GUILESS_MAIN(TestOutsideText)
#include "tst_outside_text.moc"
