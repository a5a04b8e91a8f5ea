// The language screens over a real LanguageProvider: grid geometry, that a
// tap changes the language in place, search and "No language found", the
// first-run form, and the picker with its fresh start from the landing page.
#include "chrome_fixture.h"

#include "localization/language_provider.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/controls/custom_search_field.h"
#include "shared/language/language_card.h"
#include "shared/language/language_picker_button.h"
#include "shared/language/language_selection_screen.h"
#include "shared/language/screens_follow_language.h"
#include "shared/app_bars/chrome_pictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace chrometest;

// The tests share the navigator stack, the registered landing page and the loaded texts, which
// belong to the whole process. init() rebuilds the stack for each run, while the language provider
// exists only once a test has called context(). Tests that read translated texts after a change go
// back to English at their end, because the loaded texts outlast the provider.
class TestLanguageScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void columns_data();
    void columns();
    void cardWidth();
    void tapChangesTheLanguageInPlace();
    void screensUnderItReadTheNewLanguage();
    void aSecondChoiceBeforeTheFirstLoadedWins();
    void searchAndNoMatch_data();
    void searchAndNoMatch();
    void everyOpeningStartsWithAllCards();
    void localeOutsideTheTable();
    void headerByForm_data();
    void headerByForm();
    void continueLeavesForTheLandingPage();
    void cardsFitTheWindow_data();
    void cardsFitTheWindow();
    void pickerLabel_data();
    void pickerLabel();
    void pickerChoiceRestartsFromTheLandingPage();
    void pickerSearch();

private:
    // Call it once per test: a second call destroys the provider that earlier contexts and screens
    // point to.
    ChromeContext context();

    std::unique_ptr<Chrome> m_chrome;
    // Declared after the chrome, so it is also destroyed before it, the same order cleanup() uses.
    std::unique_ptr<LanguageProvider> m_language;
    // Counts how often the landing page was built, which shows that a restart happened exactly
    // once.
    int m_landings = 0;
};

void TestLanguageScreens::initTestCase()
{
    installQuietTranslations();
    // The location line is read as the user sees it.
    loadEnglish();
}

// Runs before each test function and again for each data row, so counts and stack depth start
// afresh.
void TestLanguageScreens::init()
{
    m_chrome = std::make_unique<Chrome>();
    m_landings = 0;
    offer<nav::Id::LandingPage>([this] {
        ++m_landings;
        auto *page = new QWidget;
        // The name lets tests recognise the page on the stack without keeping a pointer to it.
        page->setObjectName(QStringLiteral("landing"));
        return page;
    });
    // Leaves one blank page at the bottom, so depth is 1 before a test pushes anything.
    navigatorKey().pushAndRemoveAll(new QWidget);
}

void TestLanguageScreens::cleanup()
{
    m_language.reset();
    m_chrome.reset();
}

ChromeContext TestLanguageScreens::context()
{
    ChromeContext built = m_chrome->context();
    m_language = std::make_unique<LanguageProvider>();
    // A plain pointer: the fixture stays the owner, and screens built from this context must not
    // outlive the provider.
    built.language = m_language.get();
    return built;
}

// Both limits belong to the wider layout: 600 already has two columns and 900 already has three.
void TestLanguageScreens::columns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("599") << 599.0 << 1;
    QTest::newRow("600") << 600.0 << 2;
    QTest::newRow("899") << 899.0 << 2;
    QTest::newRow("900") << 900.0 << 3;
}

void TestLanguageScreens::columns()
{
    QFETCH(double, width);
    QFETCH(int, columns);
    QCOMPARE(LanguageSelectionScreen::columnsFor(width), columns);
}

void TestLanguageScreens::cardWidth()
{
    // Worked through: 1000 - 110 - 12 = 878, and 878 / 3 is about 292.67. The division is inexact,
    // hence the tolerance.
    QVERIFY(qAbs(LanguageSelectionScreen::calculateItemWidth(1000, 3) - (1000 - 110 - 12) / 3.0) < 1e-9);
    QVERIFY(qAbs(LanguageSelectionScreen::calculateItemWidth(1000, 3) - 292.67) < 0.01);
    // With a single column the deduction is just 16: 400 - 16 = 384.
    QCOMPARE(LanguageSelectionScreen::calculateItemWidth(400, 1), 384.0);
}

// "In place" means that the same screen and the same card objects are asked before and after the
// change.
void TestLanguageScreens::tapChangesTheLanguageInPlace()
{
    LanguageSelectionScreen screen(false, context());
    screen.resize(1000, 700);
    screen.show();
    QCOMPARE(screen.visibleCards().size(), 37);
    QCOMPARE(screen.selectedTitle(), QStringLiteral("English - Default"));
    // English is the first card of the table and the choice at the start.
    QVERIFY(screen.visibleCards().first()->isSelected());

    LanguageCard *german = nullptr;
    for (LanguageCard *card : screen.visibleCards())
        if (card->text() == QLatin1String("German - Deutsch"))
            german = card;
    QVERIFY(german);
    QTest::mouseClick(german, Qt::LeftButton, {}, german->rect().center());
    // The click only starts the change and the texts load afterwards, so the locale is polled for
    // up to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_language->locale().name(), QStringLiteral("de_DE"), 5000);
    // The stored preference holds the language without the country: "de", not "de_DE".
    QCOMPARE(AppPref::getLanguageCode(), QStringLiteral("de"));
    // The pointer from before the change is used on purpose: a card list built anew would leave it
    // dangling.
    QTRY_VERIFY_WITH_TIMEOUT(german->isSelected(), 5000);
    QVERIFY(!screen.visibleCards().first()->isSelected());
    QCOMPARE(screen.selectedTitle(), QStringLiteral("German - Deutsch"));
    QVERIFY(screen.isVisible());
}

// As from the drawer: a screen opened from its builder, one pushed as it
// is, and the language screen on top. Choosing German reaches the first
// one under it; the language screen itself stays the same one.
void TestLanguageScreens::screensUnderItReadTheNewLanguage()
{
    const ChromeContext chrome = context();
    // Ties this test's provider to the navigator; without it the screens further down the stack
    // would keep their old texts.
    l10n::followLanguageOnScreens(*m_language, navigatorKey());
    // A plain label reads its text once, when it is made. A German text later therefore proves
    // that the builder ran again.
    auto reportsScreen = [] {
        auto *screen = new QLabel(l10n::tr("total_amount"));
        screen->setObjectName(QStringLiteral("reports"));
        return screen;
    };
    chrome::openOnTop(reportsScreen);
    auto *kept = new QLabel(l10n::tr("total_amount"));
    chrome::openOnTop(kept);
    // The context is captured by value, so the builder does not depend on this function's local
    // variable.
    chrome::openOnTop([chrome]() -> QWidget * { return new LanguageSelectionScreen(false, chrome); });
    auto *screen = qobject_cast<LanguageSelectionScreen *>(navigatorKey().current());
    QVERIFY(screen);
    // The blank page from init() plus the three screens opened here.
    QCOMPARE(navigatorKey().depth(), 4);

    LanguageCard *german = nullptr;
    for (LanguageCard *card : screen->visibleCards())
        if (card->text() == QLatin1String("German - Deutsch"))
            german = card;
    QVERIFY(german);
    // Created after the pushes, so only what follows the click is counted, and one language change
    // has to give exactly one signal.
    QSignalSpy rebuilt(&navigatorKey(), &Navigator::changed);
    QTest::mouseClick(german, Qt::LeftButton, {}, german->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(rebuilt.count(), 1, 5000);
    QCOMPARE(l10n::tr("total_amount"), QStringLiteral("Gesamtbetrag"));
    QTRY_VERIFY_WITH_TIMEOUT(german->isSelected(), 5000);
    // The language screen was opened from a builder too, yet it must not be replaced while the
    // user is on it.
    QCOMPARE(navigatorKey().current(), screen);
    // The language screen stays, in the new language.
    QCOMPARE(screen->searchField()->placeholderText(), QStringLiteral("Sprachen suchen"));
    QStringList texts;
    for (const QLabel *label : screen->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("Gewählte Sprache")) && texts.contains(QStringLiteral("Sprachen")),
             qPrintable(texts.join(u'|')));

    QVERIFY(navigatorKey().pop());
    QCOMPARE(kept->text(), QStringLiteral("Total Amount"));   // pushed as it was: no way to make it again
    QVERIFY(navigatorKey().pop());
    // Fetched from the navigator again, because the label made before the change has been replaced
    // by a new one.
    auto *reports = qobject_cast<QLabel *>(navigatorKey().current());
    QVERIFY(reports);
    QCOMPARE(reports->objectName(), QStringLiteral("reports"));
    QCOMPARE(reports->text(), QStringLiteral("Gesamtbetrag"));

    // Back to English the same way, from a fresh language screen.
    chrome::openOnTop([chrome]() -> QWidget * { return new LanguageSelectionScreen(false, chrome); });
    // Opening the screen must not count, so the spy is emptied after the push and before the
    // change.
    rebuilt.clear();
    // Also puts the shared texts back into English for the tests that follow.
    QCoro::waitFor(m_language->changeLanguage(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
    QTRY_COMPARE_WITH_TIMEOUT(rebuilt.count(), 1, 5000);
    QVERIFY(navigatorKey().pop());
    QCOMPARE(qobject_cast<QLabel *>(navigatorKey().current())->text(), QStringLiteral("Total Amount"));
}

// German, then Japanese before German's texts have loaded: the screens end
// up in Japanese, whichever load finishes last.
void TestLanguageScreens::aSecondChoiceBeforeTheFirstLoadedWins()
{
    const ChromeContext chrome = context();
    l10n::followLanguageOnScreens(*m_language, navigatorKey());
    chrome::openOnTop([] { return new QLabel(l10n::tr("total_amount")); });
    chrome::openOnTop([chrome]() -> QWidget * { return new LanguageSelectionScreen(false, chrome); });
    // QCoro tasks start running when they are created, so both changes are under way before either
    // is awaited. Awaiting the first before starting the second would remove the overlap this test
    // is about.
    auto german = m_language->changeLanguage(l10n::Locale{QStringLiteral("de"), QStringLiteral("DE")});
    auto japanese = m_language->changeLanguage(l10n::Locale{QStringLiteral("ja"), QStringLiteral("JP")});
    QCoro::waitFor(std::move(german));
    QCoro::waitFor(std::move(japanese));
    // Polled, because the texts may settle only after both tasks are done.
    QTRY_COMPARE_WITH_TIMEOUT(l10n::tr("total_amount"), QStringLiteral("合計金額"), 5000);
    QVERIFY(navigatorKey().pop());
    // The label below the language screen has to follow as well, not just the lookup.
    QTRY_COMPARE_WITH_TIMEOUT(qobject_cast<QLabel *>(navigatorKey().current())->text(), QStringLiteral("合計金額"),
                              5000);
    QCoro::waitFor(m_language->changeLanguage(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
    QTRY_COMPARE_WITH_TIMEOUT(qobject_cast<QLabel *>(navigatorKey().current())->text(), QStringLiteral("Total Amount"),
                              5000);
}

// The match ignores case and looks anywhere in the title: "ind" is found inside "Hindi" and at the
// start of "Indonesian", and the results keep table order.
void TestLanguageScreens::searchAndNoMatch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("no match") << "zz" << QStringList{};
    QTest::newRow("capitals") << "SPAN" << QStringList{QStringLiteral("Spanish - Español")};
    QTest::newRow("native name") << "Español" << QStringList{QStringLiteral("Spanish - Español")};
    QTest::newRow("two rows") << "ind"
                              << QStringList{QStringLiteral("Hindi - हिंदी"),
                                             QStringLiteral("Indonesian - Bahasa Indonesia")};
}

void TestLanguageScreens::searchAndNoMatch()
{
    QFETCH(QString, search);
    QFETCH(QStringList, titles);
    LanguageSelectionScreen screen(false, context());
    screen.resize(1000, 700);
    screen.show();
    // As typed (keyClicks only types ASCII).
    screen.searchField()->setText(search);
    // The full screen writes its search text through to the provider, unlike the picker, which
    // keeps its own.
    QCOMPARE(m_language->searchQuery(), search);
    QStringList shown;
    for (const LanguageCard *card : screen.visibleCards())
        shown.append(card->text());
    QCOMPARE(shown, titles);
    // The message and the cards exclude each other: it shows exactly when the result is empty.
    QCOMPARE(screen.showsNoLanguageFound(), titles.isEmpty());
}

void TestLanguageScreens::everyOpeningStartsWithAllCards()
{
    ChromeContext built = context();
    // Stands for a search left over from an earlier opening; it would narrow the list to a few
    // cards.
    m_language->setSearchQuery(QStringLiteral("ger"));
    LanguageSelectionScreen screen(false, built);
    screen.resize(1000, 700);
    screen.show();
    QTRY_COMPARE_WITH_TIMEOUT(screen.visibleCards().size(), 37, 5000);
    // The stored search itself is cleared, not merely ignored by this screen.
    QCOMPARE(m_language->searchQuery(), QString());
}

// The language is accepted although no card stands for it. The title then says so, and no card is
// marked, not even English as a default.
void TestLanguageScreens::localeOutsideTheTable()
{
    ChromeContext built = context();
    LanguageSelectionScreen screen(false, built);
    screen.show();
    QCoro::waitFor(m_language->changeLanguage(l10n::Locale{QStringLiteral("sw"), QStringLiteral("KE")}));
    QCOMPARE(screen.selectedTitle(), QStringLiteral("Not Found"));
    for (const LanguageCard *card : screen.visibleCards())
        QVERIFY2(!card->isSelected(), qPrintable(card->text()));
}

// The header column holds the expected class name, so renaming either bar class means changing it
// here.
void TestLanguageScreens::headerByForm_data()
{
    QTest::addColumn<bool>("initial");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("header");   // empty: none
    QTest::newRow("desktop") << false << 1000 << "CustomAdminAppbar";
    QTest::newRow("phone") << false << 400 << "CustomMobileAppBar";
    QTest::newRow("first run, desktop") << true << 1000 << "";
    QTest::newRow("first run, phone") << true << 400 << "";
}

void TestLanguageScreens::headerByForm()
{
    QFETCH(bool, initial);
    QFETCH(int, width);
    QFETCH(QString, header);
    LanguageSelectionScreen screen(initial, context());
    screen.resize(width, 700);
    screen.show();
    // The first-run form has no header at either width, so the class name may be read only in the
    // other branch.
    if (header.isEmpty())
        QVERIFY(!screen.header());
    else
        QCOMPARE(QString::fromLatin1(screen.header()->metaObject()->className()), header);
    // The continue button and the location line belong to the first-run form and must be absent
    // from the other one.
    QCOMPARE(screen.continueButton() != nullptr, initial);
    QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("locationLine")) != nullptr, initial);
}

void TestLanguageScreens::continueLeavesForTheLandingPage()
{
    // Made with new, as it goes onto the navigator stack and is taken off it again by the click.
    auto *screen = new LanguageSelectionScreen(true, context());
    m_chrome->host.resize(400, 800);
    navigatorKey().pushAndRemoveAll(screen);
    // Copied out before the click, since the screen may be gone afterwards.
    const QString location = screen->findChild<QLabel *>(QStringLiteral("locationLine"))->text();
    QVERIFY2(location.startsWith(QLatin1String("Current Location: ")), qPrintable(location));
    QTest::mouseClick(screen->continueButton(), Qt::LeftButton);
    QCOMPARE(m_landings, 1);
    // A depth of 1 shows that the landing page replaced the stack; pushed on top, it would give 2
    // and leave a way back.
    QCOMPARE(navigatorKey().depth(), 1);
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("landing"));
}

// One width for each column count: 400 gives one, 700 two and 1280 three.
void TestLanguageScreens::cardsFitTheWindow_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("phone") << 400;
    QTest::newRow("two columns") << 700;
    QTest::newRow("three columns") << 1280;
}

void TestLanguageScreens::cardsFitTheWindow()
{
    QFETCH(int, width);
    LanguageSelectionScreen screen(false, context());
    screen.resize(width, 720);
    screen.show();
    // Lets pending layout events run, so the geometry read below is the final one.
    QTest::qWait(0);
    const QList<LanguageCard *> cards = screen.visibleCards();
    const int columns = LanguageSelectionScreen::columnsFor(width);
    // Row by row in table order, none cut at the right edge.
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QRect box = cards[i]->geometry();
        // QRect::right() is left + width - 1, so a card that ends exactly at the parent's edge
        // still passes.
        QVERIFY(box.right() < cards[i]->parentWidget()->width());
        // With three columns, card 4 (4 % 3 = 1) must share its top with card 3, while card 3
        // starts a row and must lie below card 2.
        if (i % columns != 0)
            QCOMPARE(box.top(), cards[i - 1]->geometry().top());
        else if (i > 0)
            QVERIFY(box.top() > cards[i - 1]->geometry().bottom());
    }
}

// A wide window shows the language's own name, a narrow one its code in capitals. English reads
// "English" here, without the "Default" of its card title.
void TestLanguageScreens::pickerLabel_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("label");
    QTest::newRow("Chinese, desktop") << "zh" << 1000 << QStringLiteral("中文");
    QTest::newRow("English, desktop") << "en" << 1000 << "English";
    QTest::newRow("Chinese, phone") << "zh" << 400 << "ZH";
    QTest::newRow("English, phone") << "en" << 400 << "EN";
}

void TestLanguageScreens::pickerLabel()
{
    QFETCH(QString, language);
    QFETCH(int, width);
    QFETCH(QString, label);
    context();   // for its fresh language holder
    // A locale without a country is enough, because the label depends on the language alone.
    QCoro::waitFor(m_language->changeLanguage(l10n::Locale{language, QString()}));
    QWidget window;
    window.resize(width, 700);
    // The window owns the button and goes out of scope before cleanup() destroys the provider the
    // button points to.
    auto *button = new LanguagePickerButton(m_language.get(), {}, &window);
    window.show();
    QCOMPARE(button->label(), label);
}

void TestLanguageScreens::pickerChoiceRestartsFromTheLandingPage()
{
    context();   // for its fresh language holder
    QWidget window;
    window.resize(1000, 700);
    // Hands over the landing page builder that init() registered, so m_landings counts this
    // restart too.
    auto *button = new LanguagePickerButton(m_language.get(), nav::registry().get<nav::Id::LandingPage>(), &window);
    window.show();
    // The pointer turns null when the dialog is deleted, which is how the test later sees that it
    // is really gone and not just hidden. openPicker() returns while the dialog is still open.
    QPointer<QDialog> panel = button->openPicker();
    QVERIFY(panel);
    QVERIFY(panel->width() <= 420 && panel->height() <= 600);
    auto *picker = qobject_cast<LanguagePickerPanel *>(panel.data());
    // At a width of 1000 the picker is a dialog of limited size; at 400 it becomes a bottom sheet,
    // as pickerSearch() shows.
    QVERIFY(!picker->isBottomSheet());
    QAbstractButton *french = picker->row(QStringLiteral("French - Français"));
    QVERIFY(french);
    french->click();
    QTRY_VERIFY_WITH_TIMEOUT(!panel, 5000);
    // The restart comes after the language change, so the count is polled as well.
    QTRY_COMPARE_WITH_TIMEOUT(m_landings, 1, 5000);
    QCOMPARE(m_language->locale().name(), QStringLiteral("fr_FR"));
    QCOMPARE(button->label(), QStringLiteral("Français"));
    // The stack was replaced, so no page built in the old language is left beneath.
    QCOMPARE(navigatorKey().depth(), 1);
    QCOMPARE(navigatorKey().current()->objectName(), QStringLiteral("landing"));
}

void TestLanguageScreens::pickerSearch()
{
    context();   // for its fresh language holder
    // Set so that a picker reading the shared search would open with a shortened list instead of
    // 37 rows.
    m_language->setSearchQuery(QStringLiteral("ger"));
    QWidget window;
    window.resize(400, 800);
    auto *button = new LanguagePickerButton(m_language.get(), {}, &window);
    window.show();
    auto *picker = qobject_cast<LanguagePickerPanel *>(button->openPicker());
    QVERIFY(picker->isBottomSheet());
    // Its own search text, not the full screen's.
    QCOMPARE(picker->shownTitles().size(), 37);
    QTest::keyClicks(picker->searchField(), QStringLiteral("SPAN"));
    QCOMPARE(picker->shownTitles(), QStringList{QStringLiteral("Spanish - Español")});
    // Emptied first, as the keys typed next would otherwise be added after "SPAN".
    picker->searchField()->clear();
    QTest::keyClicks(picker->searchField(), QStringLiteral("zz"));
    QVERIFY(picker->shownTitles().isEmpty());
    QVERIFY(picker->showsNoLanguageFound());
    // Typing in the picker must leave the full screen's search as it was.
    QCOMPARE(m_language->searchQuery(), QStringLiteral("ger"));
    // No choice was made to close the picker, so it is closed here while its window still exists.
    picker->reject();
}

// These tests create widgets and therefore need the full QApplication, not the GUI-less main.
QTEST_MAIN(TestLanguageScreens)
#include "tst_language_screens.moc"
