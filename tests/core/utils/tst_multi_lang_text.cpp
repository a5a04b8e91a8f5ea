/*
 * Checks how MultiLangText splits a name by script, lays it out and styles it. In a mixed name the
 * ASCII words come first and the other script goes on a line below. Before the first test the
 * preference store is pointed at a temporary folder, so font sizes start from a fresh store. The
 * tests share that store: a size set in one stays for those after it.
 */
#include "core/prefs/app_pref.h"
#include "shared/controls/multi_lang_text.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

class TstMultiLangText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void format_data();
    void format();
    void styleFollowsTheFontSizePreference();
    void lineLimitCutsTheText();

private:
    QTemporaryDir m_dir;
};

void TstMultiLangText::initTestCase()
{
    QVERIFY(m_dir.isValid());
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

void TstMultiLangText::format_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("parts");

    const QString hindi = QStringLiteral("चिकन");
    QTest::newRow("ASCII only") << QStringLiteral("  Chicken  Burger ") << QStringLiteral("Chicken  Burger")
                                << QStringList{QStringLiteral("Chicken  Burger")};
    // With one script the shown text is the name trimmed at its ends, its inner space kept, while
    // the part for the other script loses that space.
    QTest::newRow("other script only") << QStringLiteral(" चिकन बर्गर ") << QStringLiteral("चिकन बर्गर")
                                       << QStringList{QStringLiteral("चिकनबर्गर")};
    // Taking the Hindi word out leaves the space on each side of it, so Chicken and Burger end up
    // two spaces apart.
    QTest::newRow("word between Latin words")
        << QStringLiteral("Chicken ") + hindi + QStringLiteral(" Burger") << QStringLiteral("Chicken  Burger\n") + hindi
        << QStringList{QStringLiteral("Chicken  Burger"), hindi};
    QTest::newRow("line break in two scripts")
        << QStringLiteral("Fried\nRice ") + hindi << QStringLiteral("Fried Rice\n") + hindi
        << QStringList{QStringLiteral("Fried Rice"), hindi};
    // A lone script keeps its line break when shown, though its part has a space there.
    QTest::newRow("line break in one script") << QStringLiteral(" Fried\nRice ") << QStringLiteral("Fried\nRice")
                                              << QStringList{QStringLiteral("Fried Rice")};
    // U+00A0 lies outside ASCII and is kept in neither part, so Tea and Cup close up.
    QTest::newRow("no-break space and accent") << QStringLiteral("Tea\u00A0Cup é") << QStringLiteral("TeaCup\né")
                                               << QStringList{QStringLiteral("TeaCup"), QStringLiteral("é")};
    QTest::newRow("delete character") << QStringLiteral("Cola\x7f Zero") << QStringLiteral("Cola Zero\n\x7f")
                                      << QStringList{QStringLiteral("Cola Zero"), QStringLiteral("\x7f")};
    QTest::newRow("surrogate pair") << QStringLiteral("Pizza \U0001F355") << QStringLiteral("Pizza\n\U0001F355")
                                    << QStringList{QStringLiteral("Pizza"), QStringLiteral("\U0001F355")};
    QTest::newRow("empty") << QString() << QString() << QStringList{};
}

void TstMultiLangText::format()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(QStringList, parts);
    QCOMPARE(MultiLangText::split(name), parts);
    QCOMPARE(MultiLangText::format(name), shown);
    // The second call is served from the cache and must agree.
    QCOMPARE(MultiLangText::format(name), shown);
    QCOMPARE(MultiLangText(name).displayText(), shown);
}

void TstMultiLangText::styleFollowsTheFontSizePreference()
{
    MultiLangText standard(QStringLiteral("Tea"));
    // The fresh store gives 14, and the factor 0.75 makes that 10.5 points.
    QCOMPARE(standard.style().font.pointSizeF(), 14 * 0.75);
    QCOMPARE(standard.style().font.weight(), QFont::Bold);
    QCOMPARE(standard.style().color, QColor(QStringLiteral("#27374D")));

    QCoro::waitFor(AppPref::setItemNameFontSize(20));
    MultiLangText larger(QStringLiteral("Tea"));
    QCOMPARE(larger.style().font.pointSizeF(), 20 * 0.75);

    MultiLangTextStyle over;
    over.color = QColor(Qt::red);
    // The override sets the colour alone, so size and weight must still come from the preference
    // and the defaults.
    MultiLangText red(QStringLiteral("Tea"), std::nullopt, over);
    QCOMPARE(red.style().color, QColor(Qt::red));
    QCOMPARE(red.style().font.pointSizeF(), 20 * 0.75);
    QCOMPARE(red.style().font.weight(), QFont::Bold);
}

void TstMultiLangText::lineLimitCutsTheText()
{
    const QString name = QStringLiteral("Grilled Chicken Caesar Salad With Extra Parmesan");
    MultiLangText free(name);
    MultiLangText limited(name, 2);
    // A quarter of the unwrapped width forces the free text past two lines, while 100000 holds the
    // name on one line and so measures a line's height.
    const int narrow = free.sizeHint().width() / 4;
    const int lineHeight = limited.heightForWidth(100000);
    QVERIFY(free.heightForWidth(narrow) > 2 * lineHeight);
    QVERIFY(limited.heightForWidth(narrow) > lineHeight);
    QVERIFY(limited.heightForWidth(narrow) <= 2 * lineHeight);
}

QTEST_MAIN(TstMultiLangText)
#include "tst_multi_lang_text.moc"
