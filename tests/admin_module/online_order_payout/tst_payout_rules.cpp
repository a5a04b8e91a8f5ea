// The payout form's field checks and how the account list shows values:
// the e-mail rule (sub-domains, long top-level labels, the refused forms),
// phone, PAN, GST, IFSC and account numbers, the business type on the wire
// and the masking of account numbers and tax ids.
#include "admin_module/online_order_payout/view/payout_field_rules.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"

#include <QCoro/QCoroTask>
#include <QTest>

namespace rules = payout::rules;

// Runs the payout form's rules over tables of sample input. A check answers with an optional text:
// no value means the field passes, a value is the translated message to show. QtTest pairs each
// test slot with the slot of the same name ending in _data and calls it once per row, so a row's
// columns must match the QFETCH names and types. The English texts are loaded before the first
// row, because the expected messages are looked up by key at run time.
class TestPayoutRules : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once before the other slots, and a failure here skips the tests.
    void initTestCase()
    {
        // The asset root is set before the load starts. TABLORIX_SOURCE_DIR has to be a string
        // literal, since it is joined to "/assets" at compile time. waitFor then blocks until the
        // load coroutine has ended.
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    }

    // The mended rule: the old pattern's class "[\w-\.]" was no valid range
    // and its top-level label stopped at four letters.
    void email_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        // The last label has ten letters here and eleven in the photography row, so a short upper
        // limit on its length would refuse both.
        QTest::newRow("restaurant domain") << "owner@spice-route.restaurant" << true;
        QTest::newRow("two dots in the domain") << "orders@mail.spice-route.co.in" << true;
        QTest::newRow("long top-level label") << "hello@kitchen.photography" << true;
        QTest::newRow("hyphen and dot before the at") << "first-name.last@demo.in" << true;
        QTest::newRow("plus and underscore") << "a_b+payout@demo.com" << true;
        QTest::newRow("blanks around") << "  owner@demo.in  " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no at") << "owner.demo.in" << false;
        QTest::newRow("no dot after the at") << "owner@demo" << false;
        // One letter is refused while "in" passes above, so two letters is the least a top-level
        // label may have.
        QTest::newRow("one-letter top-level label") << "owner@demo.c" << false;
        QTest::newRow("digits as top-level label") << "owner@demo.123" << false;
        QTest::newRow("empty domain label") << "owner@demo..in" << false;
        QTest::newRow("label starting with a hyphen") << "owner@-demo.in" << false;
        // Single dots before the at are fine, as in "first-name.last"; it is the empty piece
        // between two dots that is refused.
        QTest::newRow("two dots before the at") << "owner..x@demo.in" << false;
        QTest::newRow("nothing before the at") << "@demo.in" << false;
        QTest::newRow("blank inside") << "own er@demo.in" << false;
        QTest::newRow("two ats") << "owner@@demo.in" << false;
    }

    void email()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        // No value means accepted, hence the negation in the comparison below.
        const std::optional<QString> failed = rules::email(address);
        QCOMPARE(!failed.has_value(), accepted);
        // The text may only be read when there is one. Every refused row expects the same message,
        // the empty address included.
        if (failed)
            QCOMPARE(*failed, l10n::tr("setting_please_enter_a_valid_email_address"));
    }

    void otherChecks_data()
    {
        // This column picks the rule in otherChecks; it is not passed to the rule.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");   // the key, empty when it passes
        QTest::newRow("phone of ten digits") << "phone"
                                             << "9876543210"
                                             << "";
        // Eleven characters with the blank, yet it passes, so the blank does not count towards the
        // ten digits.
        QTest::newRow("phone written in two groups") << "phone"
                                                     << "98765 43210"
                                                     << "";
        // Ten digits but a first digit that is not allowed: this gets the general message, while a
        // wrong length gets the one that speaks of 10 digits.
        QTest::newRow("phone starting with 5") << "phone"
                                               << "5876543210"
                                               << "setting_please_enter_a_valid_phone_number";
        QTest::newRow("phone of nine digits") << "phone"
                                              << "987654321"
                                              << "setting_please_enter_a_valid_10_digit_phone_number";
        QTest::newRow("pan") << "pan"
                             << "ABCDE1234F"
                             << "";
        QTest::newRow("pan of nine") << "pan"
                                     << "ABCDE1234"
                                     << "setting_please_enter_a_valid_10_character_pan_number";
        // Ten characters, so the length is right; four letters and five digits break the pattern
        // of five letters, four digits and one letter, which has its own message.
        QTest::newRow("pan of four letters") << "pan"
                                             << "ABCD12345F"
                                             << "setting_please_enter_a_valid_pan_number_in_the_format_abcde1234f";
        // GST is optional: a blank field passes, but once something is entered it needs 15
        // characters.
        QTest::newRow("gst blank") << "gst"
                                   << ""
                                   << "";
        QTest::newRow("gst of 15") << "gst"
                                   << "27ABCDE1234F1Z5"
                                   << "";
        QTest::newRow("gst of 14") << "gst"
                                   << "27ABCDE1234F1Z"
                                   << "setting_please_enter_a_valid_15_character_gst_number";
        // Eleven digits pass, so this rule looks at the length and not at the pattern of letters
        // and digits.
        QTest::newRow("ifsc of 11 whatever it holds") << "ifsc"
                                                      << "12345678901"
                                                      << "";
        QTest::newRow("ifsc of 10") << "ifsc"
                                    << "HDFC000005"
                                    << "setting_please_enter_a_valid_11_character_ifsc_code";
        // Nine is the lower limit. The rows with 8 and 19 digits sit just outside the range of 9
        // to 18.
        QTest::newRow("account of 9") << "account"
                                      << "123456789"
                                      << "";
        QTest::newRow("account of 8") << "account"
                                      << "12345678"
                                      << "setting_please_enter_a_valid_account_number_9_18_digits";
        QTest::newRow("account of 19") << "account"
                                       << "1234567890123456789"
                                       << "setting_please_enter_a_valid_account_number_9_18_digits";
        // Same length as the first entry and different only in the last digit, so the length check
        // passes and the mismatch is what gets reported.
        QTest::newRow("re-entered differs") << "again"
                                            << "123456780"
                                            << "setting_account_numbers_do_not_match";
        QTest::newRow("re-entered the same") << "again"
                                             << "123456789"
                                             << "";
    }

    void otherChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        std::optional<QString> failed;
        // The chain ends in a plain else, so a row with a new field name needs its own branch here
        // or it is checked as a re-entered account number.
        if (field == QLatin1String("phone"))
            failed = rules::phone(text);
        else if (field == QLatin1String("pan"))
            failed = rules::pan(text);
        else if (field == QLatin1String("gst"))
            failed = rules::gst(text);
        else if (field == QLatin1String("ifsc"))
            failed = rules::ifsc(text);
        else if (field == QLatin1String("account"))
            failed = rules::accountNumber(text);
        else
            failed = rules::accountNumber(text, QStringLiteral(" 123456789 "));
        // A pass is compared as an empty string on both sides, so the empty key is never looked
        // up. The bytes from toLatin1 live until the whole expression ends, long enough for tr to
        // read them.
        QCOMPARE(failed.value_or(QString()), message.isEmpty() ? QString() : l10n::tr(message.toLatin1().constData()));
    }

    // Blanks alone count as nothing entered. The message is the translated opening, a blank and
    // the field's label.
    void theRequiredMessageNamesTheField()
    {
        QCOMPARE(rules::required(QStringLiteral("Email Address"), QStringLiteral("   ")),
                 std::optional<QString>(l10n::tr("setting_please_enter") + QStringLiteral(" Email Address")));
        // The label loses both "(Optional)" and the star before it goes into the message.
        QCOMPARE(rules::required(QStringLiteral("GST Number (Optional) *"), QString()),
                 std::optional<QString>(l10n::tr("setting_please_enter") + QStringLiteral(" GST Number")));
        QCOMPARE(rules::required(QStringLiteral("City"), QStringLiteral("Pune")), std::nullopt);
    }

    void shownValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("masked");
        // Fourteen characters give ten bullets and the last four digits.
        QTest::newRow("account number") << "50100012345678"
                                        << "••••••••••5678";
        QTest::newRow("pan") << "ABCDE1234F"
                             << "••••••234F";
        QTest::newRow("four or fewer stay") << "1234"
                                            << "1234";
        // The blanks go first: "123456" leaves two bullets and 3456. Counting the trailing blank
        // would show only three digits.
        QTest::newRow("blanks around") << "  123456 "
                                       << "••3456";
    }

    void shownValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, masked);
        QCOMPARE(rules::masked(value), masked);
        // This check and the next do not depend on the row and simply repeat with each one. Blank
        // values show as a dash.
        QCOMPARE(rules::formatValue(QStringLiteral("   ")), QStringLiteral("-"));
        QCOMPARE(rules::businessTypeOnWire(QStringLiteral("Private Limited")), QStringLiteral("private_limited"));
    }
};

// The checks need no window, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestPayoutRules)
#include "tst_payout_rules.moc"
