// Every key that the program's code hands to the lookup as a literal has its
// English text in the shipped assets, so no screen shows a raw key.
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Both the assets and the scanned app folder are found below this path, so the test reads the
// source tree itself. The macro has to expand to a string literal, which is all QStringLiteral
// accepts.
const QString kSourceDir = QStringLiteral(TABLORIX_SOURCE_DIR);

// Calls `visit(i, c)` for each character from `from` that stands outside a
// string literal, until `visit` returns false.
template<typename Visit>
void walkOutsideStrings(const QString &text, qsizetype from, Visit visit)
{
    // The walk starts in code, so `from` must not point inside a literal; a start there would swap
    // text and code for the rest of the walk.
    bool inString = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            // Stepping over the character after a backslash keeps an escaped quote from ending the
            // literal early.
            if (c == u'\\')
                ++i;
            else if (c == u'"')
                inString = false;
            continue;
        }
        if (c == u'"')
            inString = true;
        else if (!visit(i, c))
            return;
    }
}

// The text of a call's argument list, from just after "(" to its ")".
QString argumentsAt(const QString &text, qsizetype open)
{
    // The opening parenthesis lies before `open`, so it is counted here. For `tr("a", f(x))` the
    // depth runs 1, 2, 1, 0 and the result is `"a", f(x)`.
    int depth = 1;
    QString arguments;
    walkOutsideStrings(text, open, [&](qsizetype i, QChar c) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0) {
            arguments = text.mid(open, i - open);
            return false;
        }
        return true;
    });
    // Still empty when the call is not closed before the text ends; literalKeys() then finds no
    // key in it.
    return arguments;
}

// The keys an argument names as literals: the whole argument, or the
// branches of a choice ("a" or cond ? "a" : "b"). Adjacent literals join.
QStringList literalKeys(const QString &argument)
{
    // Anchored at both ends, so an argument with anything beside its literals gives no key. Group
    // 1 takes the whole run of adjacent literals, which `piece` then cuts up.
    static const QRegularExpression literal(
        QStringLiteral(R"re(^\s*(?:QStringLiteral\(|QLatin1String\()?\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)?\s*$)re"));
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QStringList branches{argument};
    // Split a top-level choice "cond ? a : b" (nested choices in b too).
    QStringList keys;
    // Works as a queue: the two branches go to the back and are examined in turn. In `c ? "a" : d
    // ? "b" : "c"` the first split leaves `"a"` and `d ? "b" : "c"`, and the second is split
    // again.
    while (!branches.isEmpty()) {
        const QString branch = branches.takeFirst();
        int depth = 0;
        qsizetype question = -1;
        qsizetype colon = -1;
        // Takes the first "?" outside parentheses and the first single ":" after it. The neighbour
        // checks pass over "::", so a qualified name in a branch does not split it.
        walkOutsideStrings(branch, 0, [&](qsizetype i, QChar c) {
            if (c == u'(')
                ++depth;
            else if (c == u')')
                --depth;
            else if (depth == 0 && c == u'?' && question < 0)
                question = i;
            else if (depth == 0 && c == u':' && question >= 0 && colon < 0
                     && !(i + 1 < branch.size() && branch.at(i + 1) == u':') && !(i > 0 && branch.at(i - 1) == u':'))
                colon = i;
            return true;
        });
        // The condition is dropped here, so a literal compared in it, such as "USB" in the nested
        // test row, is not mistaken for a key.
        if (question >= 0 && colon > question) {
            branches.append(branch.mid(question + 1, colon - question - 1));
            branches.append(branch.mid(colon + 1));
            continue;
        }
        const QRegularExpressionMatch whole = literal.match(branch);
        // A computed branch is passed over without an error, while a literal in the other branch
        // still counts.
        if (!whole.hasMatch())
            continue;
        QString key;
        for (auto it = piece.globalMatch(whole.captured(1)); it.hasNext();)
            key += it.next().captured(1);
        keys.append(key);
    }
    return keys;
}

// Keys used in the sources under `folder`, each with the file it is in.
QList<std::pair<QString, QString>> usedKeys(const QString &folder)
{
    QList<std::pair<QString, QString>> used;
    static const QRegularExpression call(QStringLiteral(R"re(\bl10n::tr\()re"));
    // The lookbehind refuses `x.tr(`, `p->tr(` and `l10n::tr(`, so a qualified call is not counted
    // a second time by this pattern.
    static const QRegularExpression bareCall(QStringLiteral(R"re((?<![\w:.>])tr\()re"));
    QDirIterator files(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        // A file that brings the lookup in by name calls it bare as well.
        const bool bare = text.contains(QLatin1String("using l10n::tr;"));
        // Without the using line a bare tr( may well be QObject::tr, whose argument is no key of
        // ours.
        for (const QRegularExpression *pattern : {&call, &bareCall}) {
            if (pattern == &bareCall && !bare)
                continue;
            for (auto it = pattern->globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                // The match ends just after "(", which is the start argumentsAt() needs.
                for (const QString &key : literalKeys(argumentsAt(text, match.capturedEnd())))
                    used.append({key, QDir(kSourceDir).relativeFilePath(path)});
            }
        }
    }
    return used;
}

}   // namespace

class TestTranslationKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void literalKeysAreFound_data();
    void literalKeysAreFound();
    void everyUsedKeyHasEnglish_data();
    void everyUsedKeyHasEnglish();
};

void TestTranslationKeys::initTestCase()
{
    assets::setRoot(kSourceDir + QStringLiteral("/assets"));
    assets::clearCache();
    l10n::AppLocalizations english(l10n::Locale{QStringLiteral("en"), QString()});
    QVERIFY(QCoro::waitFor(english.load()));
    // load() can succeed with module files missing, so one known key proves that the English texts
    // really arrived.
    QVERIFY(l10n::AppLocalizations::current()->hasText(QStringLiteral("save")));
}

void TestTranslationKeys::literalKeysAreFound_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("plain") << R"("apply")" << QStringList{"apply"};
    QTest::newRow("wrapped") << R"(QStringLiteral("apply"))" << QStringList{"apply"};
    QTest::newRow("joined") << "\"printer_setting_\"\n  \"note\"" << QStringList{"printer_setting_note"};
    QTest::newRow("choice") << R"(busy ? "a_wait" : "a_go")" << QStringList{"a_wait", "a_go"};
    QTest::newRow("nested choice")
        << R"(t == QLatin1String("USB") ? "a_usb" : t == QLatin1String("LAN") ? "a_lan" : "a_x")"
        << QStringList{"a_usb", "a_lan", "a_x"};
    // "labelKey" is a literal, but it sits inside a larger expression and must not be reported as
    // a key.
    QTest::newRow("computed") << R"(tab->property("labelKey").toString().toUtf8().constData())" << QStringList{};
    QTest::newRow("a name") << "kTabKeys[i]" << QStringList{};
}

void TestTranslationKeys::literalKeysAreFound()
{
    QFETCH(QString, argument);
    QFETCH(QStringList, keys);
    QStringList found = literalKeys(argument);
    // Sorted on both sides because the order found depends on how the choices were split.
    found.sort();
    keys.sort();
    QCOMPARE(found, keys);
}

void TestTranslationKeys::everyUsedKeyHasEnglish_data()
{
    QTest::addColumn<QString>("folder");
    const QDir app(kSourceDir + QStringLiteral("/app"));
    for (const QString &module : app.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        QTest::newRow(qPrintable(module)) << app.filePath(module);
}

void TestTranslationKeys::everyUsedKeyHasEnglish()
{
    QFETCH(QString, folder);
    const auto current = l10n::AppLocalizations::current();
    QStringList missing;
    for (const auto &[key, file] : usedKeys(folder)) {
        // hasText() is asked because tr() would answer an unknown key with the key itself.
        if (!current->hasText(key))
            missing.append(key + QStringLiteral(" (") + file + QLatin1Char(')'));
    }
    // Two uses in one file give one line; uses in different files stay apart, as the file name is
    // part of the entry.
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
}

QTEST_GUILESS_MAIN(TestTranslationKeys)
#include "tst_translation_keys.moc"
