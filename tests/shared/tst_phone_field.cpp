// Phone numbers: the validator's messages, the picker's search and its
// debounce, and the phone and country fields driven like a user would.
#include "shared/country/country_data.h"
#include "shared/phone_field/app_phone_number.h"
#include "shared/phone_field/country_dropdown_field.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/phone_field/country_picker_dialog.h"
#include "shared/phone_field/phone_field_provider.h"
#include "shared/phone_field/phone_validator_service.h"
#include "support/english_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using OptText = std::optional<QString>;
// Qt Test keeps column values in QVariant, so the optional has to be declared as a metatype before
// addColumn and QFETCH can use it. An empty optional stands for no text or no message, which
// differs from an empty string.
Q_DECLARE_METATYPE(OptText)

namespace {
QStringList isoCodes(const QList<CountryModel> &countries)
{
    QStringList codes;
    for (const CountryModel &country : countries)
        codes.append(country.isoCode());
    return codes;
}
}   // namespace

class TestPhoneField : public QObject {
    Q_OBJECT

private slots:
    // The expected messages are in English, so the texts are loaded once before the other tests;
    // if that fails, Qt Test skips them.
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }
    void validatorMessages_data();
    void validatorMessages();
    void search_data();
    void search();
    void onlyTheTextThatStandsStillIsApplied();
    void disposedProviderIgnoresLateTimersAndCalls();
    void choosingTheShownCountryIsSilent();

    void phoneFieldTakesDigitsAndValidates();
    void pickerChoiceCallsBackEvenForTheShownCountry();
    void pickerSearchShowsNoCountriesFound();
    void fixedCountryDoesNotOpenThePicker();
    void dropdownReportsEveryChoice();
};

void TestPhoneField::validatorMessages_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<OptText>("value");
    QTest::addColumn<bool>("required");
    QTest::addColumn<OptText>("message");
    const OptText valid;
    // An empty string and no value at all give the same answer; blanks alone count as empty too,
    // as the optional case below shows by passing.
    QTest::newRow("empty, required") << "IN" << OptText("") << true << OptText("Phone number is required");
    QTest::newRow("nothing, required") << "IN" << OptText() << true << OptText("Phone number is required");
    QTest::newRow("blanks, optional") << "IN" << OptText("   ") << false << valid;
    QTest::newRow("too short") << "IN" << OptText("12345") << true
                               << OptText("Phone number must be at least 10 digits");
    QTest::newRow("too long") << "IN" << OptText("12345678901") << true
                              << OptText("Phone number must not exceed 10 digits");
    QTest::newRow("ten with blanks") << "IN" << OptText(" 9876543210 ") << true << valid;
    // With the hyphen the text has 11 characters, one over the limit for India, yet the message is
    // about digits: the characters are checked before the length.
    QTest::newRow("hyphen") << "IN" << OptText("98765-43210") << true
                            << OptText("Phone number must contain only digits");
    // Ten digits of another script: the count is right, but just 0 to 9 are accepted.
    QTest::newRow("non-ASCII digits") << "IN" << OptText("٩٨٧٦٥٤٣٢١٠") << true
                                      << OptText("Phone number must contain only digits");
    // Germany has a range, 6 to 13 digits, so both ends pass and 5 fails; India's lower and upper
    // limits are both 10.
    QTest::newRow("Germany 6") << "DE" << OptText("123456") << true << valid;
    QTest::newRow("Germany 13") << "DE" << OptText("1234567890123") << true << valid;
    QTest::newRow("Germany 5") << "DE" << OptText("12345") << true << OptText("Phone number must be at least 6 digits");
    QTest::newRow("Niue 4") << "NU" << OptText("1234") << true << valid;
    QTest::newRow("Niue 5") << "NU" << OptText("12345") << true << OptText("Phone number must not exceed 4 digits");
}

void TestPhoneField::validatorMessages()
{
    QFETCH(QString, country);
    QFETCH(OptText, value);
    QFETCH(bool, required);
    QFETCH(OptText, message);
    QCOMPARE(PhoneValidatorService::validate(value, CountryData::byIso(country), required), message);
}

void TestPhoneField::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("91") << "91" << QStringList{"IN"};
    // The match is on Ukraine's name. The United Kingdom has the code GB and no "uk" in its name,
    // so it is not found.
    QTest::newRow("uk is Ukraine only") << "uk" << QStringList{"UA"};
    // The name may match in its middle, which brings in IO; the results keep the order of the
    // country list rather than putting the best match first.
    QTest::newRow("ind") << "ind" << QStringList{"IO", "IN", "ID"};
    QTest::newRow("blanks and capitals") << " IND " << QStringList{"IO", "IN", "ID"};
    QTest::newRow("zz") << "zz" << QStringList{};
}

void TestPhoneField::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, codes);
    QCOMPARE(isoCodes(PhoneFieldProvider::filterCountries(query)), codes);
    QCOMPARE(PhoneFieldProvider::filterCountries(QString()).size(), 240);

    // Every "+1" row, with or without the plus.
    const QStringList plusOne = isoCodes(PhoneFieldProvider::filterCountries(QStringLiteral("1")));
    // Digits are matched from the start of the dial code: India's +91 also holds a 1 but is not a
    // "+1" row.
    QCOMPARE(plusOne.size(), 25);
    QCOMPARE(plusOne.first(), QStringLiteral("AS"));
    QCOMPARE(plusOne.last(), QStringLiteral("VI"));
    QCOMPARE(isoCodes(PhoneFieldProvider::filterCountries(QStringLiteral("+1"))), plusOne);
}

void TestPhoneField::onlyTheTextThatStandsStillIsApplied()
{
    // With a delay of 0 ms the timer still fires only from the event loop. The three calls below
    // run without returning to it, so each one replaces the text before and the search stays
    // pending.
    PhoneFieldProvider provider(std::nullopt, false, 0ms);
    QSignalSpy changes(&provider, &PhoneFieldProvider::changed);
    provider.onSearchChanged(QStringLiteral("i"));
    provider.onSearchChanged(QStringLiteral("in"));
    provider.onSearchChanged(QStringLiteral("ind"));
    QVERIFY(provider.isSearchPending());
    QTRY_VERIFY_WITH_TIMEOUT(!provider.isSearchPending(), 5000);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(provider.searchQuery(), QStringLiteral("ind"));
    QCOMPARE(provider.filteredCountries().size(), 3);

    // The same text again changes nothing; clearing returns the whole list.
    provider.onSearchChanged(QStringLiteral("ind"));
    QTRY_VERIFY_WITH_TIMEOUT(!provider.isSearchPending(), 5000);
    QCOMPARE(changes.size(), 1);
    // Clearing does not wait for the timer, so the signal is there at once; a second clearing
    // finds nothing to change and sends none.
    provider.clearSearch();
    QCOMPARE(changes.size(), 2);
    QCOMPARE(provider.filteredCountries().size(), 240);
    provider.clearSearch();
    QCOMPARE(changes.size(), 2);
}

void TestPhoneField::disposedProviderIgnoresLateTimersAndCalls()
{
    PhoneFieldProvider provider(QStringLiteral("IN"), true, 0ms);
    int changes = 0;
    connect(&provider, &PhoneFieldProvider::changed, this, [&] { ++changes; });
    provider.onSearchChanged(QStringLiteral("ger"));
    provider.dispose();
    // The wait runs the event loop for far longer than the 0 ms delay, so a timer left running
    // would have fired by the checks below.
    QTest::qWait(20);
    provider.onCountrySelected(CountryData::byIso(QStringLiteral("DE")));
    QCOMPARE(changes, 0);
    QCOMPARE(provider.filteredCountries().size(), 240);
    QCOMPARE(provider.selectedCountry().isoCode(), QStringLiteral("IN"));
    // Validation still answers.
    QCOMPARE(provider.validate(QString()), OptText("Phone number is required"));
}

void TestPhoneField::choosingTheShownCountryIsSilent()
{
    PhoneFieldProvider provider(QStringLiteral("+91"), false);
    QSignalSpy changes(&provider, &PhoneFieldProvider::changed);
    // Everything but the ISO code differs from the India on show, and still no signal comes:
    // countries are the same when their codes are.
    provider.onCountrySelected(
        CountryModel(QStringLiteral("Other name"), QStringLiteral("IN"), QStringLiteral("+0"), 1, 1));
    QCOMPARE(changes.size(), 0);
    // The lookup also takes dial codes. Of the 25 rows under "+1" it gives Canada.
    provider.onCountrySelected(CountryData::byIso(QStringLiteral("1")));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(provider.selectedCountry().isoCode(), QStringLiteral("CA"));
    QCOMPARE(AppPhoneNumber(QStringLiteral("9876543210"), QStringLiteral("IN"), QStringLiteral("+91")).toString(),
             QStringLiteral("AppPhoneNumber(+91 9876543210 [IN])"));
}

void TestPhoneField::phoneFieldTakesDigitsAndValidates()
{
    QWidget window;
    // The window is declared before the field so that the field is destroyed first and leaves its
    // parent. The other way round the window would delete a child that lives on the stack.
    CountryPhoneField field({QStringLiteral("91"), QStringLiteral("Phone"), true, true, 0ms}, &window);
    window.show();
    QStringList edits;
    connect(&field, &CountryPhoneField::changed, this, [&](const QString &text) { edits.append(text); });
    QCOMPARE(field.prefix()->text(), QStringLiteral("+91 ▾"));

    // Typing "98a7-6" leaves 9876: the letter and the hyphen are dropped before changed is sent,
    // so no listener sees "98a".
    QTest::keyClicks(field.input(), QStringLiteral("98a7-6"));
    QCOMPARE(field.text(), QStringLiteral("9876"));
    QCOMPARE(edits.last(), QStringLiteral("9876"));
    QVERIFY(!edits.contains(QStringLiteral("98a")));
    QCOMPARE(field.validate(), OptText("Phone number must be at least 10 digits"));
    // validate() also shows or hides the message. isVisibleTo asks for the state within the
    // window, whether or not the window itself is on screen.
    QVERIFY(field.errorLabel()->isVisibleTo(&window));

    // Text the form puts in is kept, so the validator can refuse it.
    field.setText(QStringLiteral("98765-43210"));
    QCOMPARE(field.validate(), OptText("Phone number must contain only digits"));
    field.setText(QStringLiteral("9876543210"));
    QCOMPARE(field.validate(), OptText());
    QVERIFY(!field.errorLabel()->isVisibleTo(&window));
    QCOMPARE(field.phoneNumber(),
             AppPhoneNumber(QStringLiteral("9876543210"), QStringLiteral("IN"), QStringLiteral("+91")));

    field.setRequired(false);
    field.setText(QString());
    QCOMPARE(field.validate(), OptText());
}

void TestPhoneField::pickerChoiceCallsBackEvenForTheShownCountry()
{
    QWidget window;
    CountryPhoneField field({QStringLiteral("IN"), {}, false, true, 0ms}, &window);
    window.show();
    QList<QString> chosen;
    connect(&field, &CountryPhoneField::countryChanged, this,
            [&](const CountryModel &country) { chosen.append(country.isoCode()); });
    // Two signals are kept apart: countryChanged reports a choice, even of the country already
    // shown, while the provider's changed reports a real change of state.
    QSignalSpy providerChanges(&field.provider(), &PhoneFieldProvider::changed);

    // QPointer turns null when the dialog is deleted, which is how the test sees that it is gone.
    // The deletion may need the event loop, hence the waits below.
    QPointer<CountryPickerDialog> picker = field.openPicker();
    QVERIFY(picker);
    QCOMPARE(picker->list()->count(), 240);
    picker->selectCountry(CountryData::byIso(QStringLiteral("IN")));
    QCOMPARE(chosen, QList<QString>{QStringLiteral("IN")});
    QCOMPARE(providerChanges.size(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(picker.isNull(), 5000);

    // A click on a row picks that row's country and closes the picker.
    picker = field.openPicker();
    QListWidget *list = picker->list();
    // The unfiltered picker lists the countries in the order of CountryData::countries(), so an
    // index there is the row here.
    QListWidgetItem *row = list->item(CountryData::countries().indexOf(CountryData::byIso(QStringLiteral("DE"))));
    // A row further down may be out of view. Without the scroll its rectangle could lie outside
    // the viewport and the click would miss it.
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    QCOMPARE(chosen.last(), QStringLiteral("DE"));
    QCOMPARE(field.prefix()->text(), QStringLiteral("+49 ▾"));
    QTRY_VERIFY_WITH_TIMEOUT(picker.isNull(), 5000);

    // The form changes the initial code: the country follows, no callback.
    field.setInitialCountryCode(QStringLiteral("+44"));
    QCOMPARE(field.selectedCountry().isoCode(), QStringLiteral("GB"));
    QCOMPARE(chosen.size(), 2);
}

void TestPhoneField::pickerSearchShowsNoCountriesFound()
{
    QWidget window;
    CountryPhoneField field({std::nullopt, {}, false, true, 0ms}, &window);
    window.show();
    QCOMPARE(field.selectedCountry().isoCode(), QStringLiteral("AF"));
    QPointer<CountryPickerDialog> picker = field.openPicker();
    QTest::keyClicks(picker->searchBox(), QStringLiteral("zz"));
    QTRY_VERIFY_WITH_TIMEOUT(picker->emptyText()->isVisible(), 5000);
    QCOMPARE(picker->emptyText()->text(), QStringLiteral("No countries found"));
    picker->reject();
    QTRY_VERIFY_WITH_TIMEOUT(picker.isNull(), 5000);

    // The next opening starts from the whole list.
    picker = field.openPicker();
    QCOMPARE(picker->list()->count(), 240);
    // Both the text and the filter must be gone, or the box would be blank over an empty list.
    QVERIFY(picker->searchBox()->text().isEmpty());
    picker->reject();
}

void TestPhoneField::fixedCountryDoesNotOpenThePicker()
{
    QWidget window;
    CountryPhoneField field({QStringLiteral("IN"), {}, false, false, 0ms}, &window);
    window.show();
    // The arrow after the dial code appears only where the picker can be opened.
    QCOMPARE(field.prefix()->text(), QStringLiteral("+91"));
    QTest::mouseClick(field.prefix(), Qt::LeftButton);
    QVERIFY(window.findChildren<CountryPickerDialog *>().isEmpty());
    QVERIFY(!field.openPicker());
    field.setInitialCountryCode(QStringLiteral("DE"));
    QCOMPARE(field.prefix()->text(), QStringLiteral("+49"));
}

void TestPhoneField::dropdownReportsEveryChoice()
{
    QWidget window;
    CountryDropdownField dropdown(QStringLiteral("ZZ"), &window, 0ms);
    window.show();
    QVERIFY(dropdown.text().startsWith(QStringLiteral("Afghanistan")));
    QList<QString> chosen;
    connect(&dropdown, &CountryDropdownField::countryChosen, this,
            [&](const CountryModel &country) { chosen.append(country.isoCode()); });
    QTest::mouseClick(&dropdown, Qt::LeftButton);
    auto pickers = dropdown.findChildren<CountryPickerDialog *>();
    QCOMPARE(pickers.size(), 1);
    pickers.first()->selectCountry(CountryData::byIso(QStringLiteral("AF")));
    QCOMPARE(chosen, QList<QString>{QStringLiteral("AF")});
    // Lower case is accepted by the lookup: "in" gives India.
    dropdown.openPicker()->selectCountry(CountryData::byIso(QStringLiteral("in")));
    QCOMPARE(chosen.last(), QStringLiteral("IN"));
    QVERIFY(dropdown.text().startsWith(QStringLiteral("India")));
}

QTEST_MAIN(TestPhoneField)
#include "tst_phone_field.moc"
