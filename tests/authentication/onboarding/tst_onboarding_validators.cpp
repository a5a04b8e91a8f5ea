// The sign-up's field rules as one table: each row a rule, a value and the
// message it gives (empty when the value passes).
#include "authentication/onboarding/controller/onboarding_validators.h"
#include "localization/app_localizations.h"

#include <QLineEdit>
#include <QTest>

using onboarding::OnboardingValidators;
using onboarding::PasswordStrength;

// Calls the static rules directly, without a form or any state between rows. The data functions
// hold the cases and the matching test functions turn each row into one call and one comparison.
class TestOnboardingValidators : public QObject {
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("value");
        // The meaning depends on the rule: the field's name for "required", the first password for
        // "confirm", and unused by the others.
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        // Stands for both "no second value" and "no message"; an empty message is how a row says
        // that its value passes.
        const QString none;
        const QString invalid = QStringLiteral("validation_enter_valid_email_address");
        const QString weakPassword = QStringLiteral("validation_password_min_8_with_number");
        // Blanks alone count as empty, so the message is the required one and not the one for a
        // malformed address.
        QTest::newRow("e-mail empty") << "email"
                                      << "   " << none << "validation_email_is_required";
        QTest::newRow("e-mail plain") << "email"
                                      << "owner@company.in" << none << none;
        QTest::newRow("e-mail mail host under a domain") << "email"
                                                         << "owner@company.co.in" << none << none;
        // Blanks around an otherwise good address are tolerated, unlike in the password row below.
        QTest::newRow("e-mail blanks around") << "email"
                                              << "  owner@company.com " << none << none;
        QTest::newRow("e-mail no at sign") << "email"
                                           << "owner.company.com" << none << invalid;
        QTest::newRow("e-mail one-letter ending") << "email"
                                                  << "owner@company.c" << none << invalid;
        QTest::newRow("e-mail no dot after at") << "email"
                                                << "owner@company" << none << invalid;
        QTest::newRow("required blanks") << "required"
                                         << "   "
                                         << "Name"
                                         << "validation_field_is_required";
        QTest::newRow("required given") << "required"
                                        << "Spice"
                                        << "Name" << none;
        QTest::newRow("password empty") << "password"
                                        << "" << none << "password_is_required";
        // Seven letters and one digit make eight characters, the shortest length that passes. The
        // next two rows each break one half of the rule: no digit, then only four characters.
        QTest::newRow("password seven letters one digit") << "password"
                                                          << "abcdefg1" << none << none;
        QTest::newRow("password eight letters no digit") << "password"
                                                         << "abcdefgh" << none << weakPassword;
        QTest::newRow("password three letters one digit") << "password"
                                                          << "abc1" << none << weakPassword;
        // The leading blank counts: with six letters and a digit it makes eight characters. A
        // trimmed value would have seven and be refused.
        QTest::newRow("password not trimmed") << "password"
                                              << " abcdef1" << none << none;
        QTest::newRow("confirm empty") << "confirm"
                                       << ""
                                       << "abcdefg1"
                                       << "validation_please_confirm_your_password";
        QTest::newRow("confirm differs") << "confirm"
                                         << "abcdefg2"
                                         << "abcdefg1"
                                         << "validation_passwords_do_not_match";
        QTest::newRow("confirm same") << "confirm"
                                      << "abcdefg1"
                                      << "abcdefg1" << none;
    }

    void rules()
    {
        QFETCH(QString, rule);
        QFETCH(QString, value);
        QFETCH(QString, other);
        QFETCH(QString, message);
        // The rules return no value for a pass and the message for a refusal.
        std::optional<QString> result;
        // Rule names are matched one by one and the last branch takes whatever is left, so a new
        // rule needs its own branch here or its rows would be run as "confirm".
        if (rule == QLatin1String("email"))
            result = OnboardingValidators::validateEmail(value);
        else if (rule == QLatin1String("required"))
            result = OnboardingValidators::validateRequired(value, other);
        else if (rule == QLatin1String("password"))
            result = OnboardingValidators::validatePassword(value);
        else
            result = OnboardingValidators::validateConfirmPassword(value, other);
        QString expected;
        // The table holds message keys, so the text is looked up here. For the blank required
        // field, {fieldName} becomes "Name"; messages without that placeholder are unchanged.
        if (!message.isEmpty())
            expected = l10n::tr(message).replace(QStringLiteral("{fieldName}"), other);
        QCOMPARE(result.value_or(QString()), expected);
        // The comparison above can't tell a missing result from an empty one, since both become an
        // empty string. This check insists that a pass gives no value, never an empty message.
        QVERIFY(!result || !result->isEmpty());
    }

    void strength_data()
    {
        QTest::addColumn<QString>("value");
        // The grade travels as an int, so the enum needs no metatype of its own for the data
        // table.
        QTest::addColumn<int>("grade");
        QTest::newRow("empty") << "" << int(PasswordStrength::none);
        // This row and the next two change one thing at a time over eight characters: all lower
        // case is weak, an upper-case letter lifts it to medium, and a digit as well makes it
        // strong.
        QTest::newRow("eight lower case") << "abcdefgh" << int(PasswordStrength::weak);
        QTest::newRow("first upper") << "Abcdefgh" << int(PasswordStrength::medium);
        QTest::newRow("last a digit") << "Abcdefg1" << int(PasswordStrength::strong);
        // Three characters with an upper-case letter, a digit and a special one still reach
        // medium, so variety can make up for a short length, though not up to strong.
        QTest::newRow("upper digit special, short") << "A1!" << int(PasswordStrength::medium);
    }

    void strength()
    {
        QFETCH(QString, value);
        QFETCH(int, grade);
        QCOMPARE(int(OnboardingValidators::passwordStrength(value)), grade);
    }

    void emojiAreDroppedAsTyped()
    {
        QLineEdit field;
        OnboardingValidators::noEmojiFormatter(&field);
        field.setFocus();
        QTest::keyClicks(&field, QStringLiteral("Spice"));
        // keyClicks can't type these characters as plain keys, so they are inserted as text and
        // textEdited is emitted by hand, the signal that typing would raise.
        field.insert(QString::fromUtf8("\xF0\x9F\x8D\x9B Route \xE2\x98\x95"));
        emit field.textEdited(field.text());
        // Only the emoji go. The blanks on both sides of "Route" stay, which is why the expected
        // text ends in one.
        QCOMPARE(field.text(), QStringLiteral("Spice Route "));
        // The literal is split before "B" because a hex escape takes in every hex digit that
        // follows, and B is one: "\x8FB" would be read as a single, too large value. Adjacent
        // literals are joined only after the escapes are read.
        QCOMPARE(OnboardingValidators::withoutEmoji(QString::fromUtf8("A\xE2\x9D\xA4\xEF\xB8\x8F"
                                                                      "B")),
                 QStringLiteral("AB"));
    }
};

QTEST_MAIN(TestOnboardingValidators)
#include "tst_onboarding_validators.moc"
