// Every language shipped beside English holds the same keys, with texts that
// keep what the screens rely on: placeholders, line breaks, tags and the
// spaces at either end. A text left in English must be listed as such.
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"

#include "core/utils/json_utils.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSourceDir = QStringLiteral(TABLORIX_SOURCE_DIR);

// Result of reading one module file: either `json` is set or `error` says why not. Callers test
// `json` and put `error` into their report.
struct ModuleText {
    std::optional<jsonutil::Json> json;
    QString error;   // why it did not read; empty when it did
};

ModuleText readModule(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("file missing")};
    QString error;
    // Uses the parser the program has, so a file passes here only if the program could read it as
    // well.
    std::optional<jsonutil::Json> json = jsonutil::parse(file.readAll(), &error);
    if (!json)
        return {std::nullopt, QStringLiteral("the program cannot read it: ") + error};
    // An array is valid JSON but has no keys, and the callers go through the entries by name.
    if (!json->is_object())
        return {std::nullopt, QStringLiteral("the program cannot read it: not a JSON object")};
    return {std::move(json), {}};
}

// Entries of an allowed-identical list: one key or text a line, "#" comments.
QSet<QString> readList(const QString &path)
{
    QSet<QString> entries;
    QFile file(path);
    // A missing list counts as an empty one, so a language that needs no exceptions needs no file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    while (!file.atEnd()) {
        // Everything from the first "#" on is cut, then the spaces: `menu  # a loan word` gives
        // `menu`, and a pure comment line gives nothing. An entry can therefore not contain a "#"
        // itself.
        const QString line = QString::fromUtf8(file.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (!line.isEmpty())
            entries.insert(line);
    }
    return entries;
}

// What of a text a translation has to keep, each compared as a whole.
struct Marks {
    QMap<QString, int> numbered;   // %1, %2: any order
    QMap<QString, int> named;      // {name}: any order
    int lineBreaks = 0;
    // Counted by the whole tag with its attributes, so a changed attribute is a difference while a
    // changed order is not.
    QMap<QString, int> tags;
    // The whitespace itself and not its length, so a tab in place of a space is a difference.
    QString leading;
    QString trailing;
};

// Shared by marksOf() and holdsLetters(), so both agree on what a placeholder is. The pattern is
// built on the first call and kept.
const QRegularExpression &numberedPattern()
{
    static const QRegularExpression pattern(QStringLiteral("%\\d+"));
    return pattern;
}

const QRegularExpression &namedPattern()
{
    // Case counts: {name} and {Name} are two placeholders. Empty braces match too, but braces with
    // a space inside do not.
    static const QRegularExpression pattern(QStringLiteral("\\{[A-Za-z0-9_]*\\}"));
    return pattern;
}

// The result ignores order but keeps repeats. "Pay %1 of %2" and "%2: %1 zahlen" both give one %1
// and one %2 and so compare equal.
QMap<QString, int> countMatches(const QRegularExpression &pattern, const QString &text)
{
    QMap<QString, int> counts;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        ++counts[it.next().captured()];
    return counts;
}

Marks marksOf(const QString &text)
{
    // A letter has to follow "<" or "</", so a comparison sign with a space after it, as in "a <
    // b", is no tag.
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^>]*>"));
    Marks marks;
    marks.numbered = countMatches(numberedPattern(), text);
    marks.named = countMatches(namedPattern(), text);
    // The text has been through the JSON parser by now, so a `\n` of the file is a real line break
    // here.
    marks.lineBreaks = int(text.count(QLatin1Char('\n')));
    marks.tags = countMatches(tag, text);
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    marks.leading = text.left(start);
    qsizetype end = text.size();
    // Stopping at `start` keeps the two ends from overlapping: a text of two spaces has both in
    // `leading` and an empty `trailing`.
    while (end > start && text.at(end - 1).isSpace())
        --end;
    marks.trailing = text.mid(end);
    return marks;
}

QString shown(const QMap<QString, int> &counts)
{
    QStringList parts;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        parts.append(it.value() == 1 ? it.key() : QStringLiteral("%1 x%2").arg(it.key()).arg(it.value()));
    // An empty map reads "none", so a message about a lost placeholder still names both sides.
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

QString quoted(const QString &text)
{
    QString escaped = text;
    // A line break is written out as \n so that each problem stays on one line of the joined
    // report.
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Holds letters once the placeholders are taken out: "%1 %" may stay as it is.
bool holdsLetters(const QString &text)
{
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QString rest = text;
    // The placeholders go first because a name such as {count} has letters of its own. "%1 / %2 %"
    // leaves only signs and spaces, so there is nothing to translate.
    rest.remove(numberedPattern()).remove(namedPattern());
    return letter.match(rest).hasMatch();
}

// Adds one line to `wrong` for each kind of mark that differs, and leaves it alone when all agree.
// Several kinds can differ in one text, and each is then named.
void compareMarks(const QString &english, const QString &text, QStringList &wrong)
{
    const Marks want = marksOf(english);
    const Marks got = marksOf(text);
    // Both values go into a single arg() call, which fills them in one pass. They contain %1 and
    // %2 themselves, and a chain of calls would replace those. "%N" has no digit and stays as
    // written.
    if (want.numbered != got.numbered)
        wrong.append(QStringLiteral("%N placeholders differ: English %1, here %2")
                         .arg(shown(want.numbered), shown(got.numbered)));
    if (want.named != got.named)
        wrong.append(
            QStringLiteral("{name} placeholders differ: English %1, here %2").arg(shown(want.named), shown(got.named)));
    if (want.lineBreaks != got.lineBreaks)
        wrong.append(
            QStringLiteral("line breaks differ: English %1, here %2").arg(want.lineBreaks).arg(got.lineBreaks));
    if (want.tags != got.tags)
        wrong.append(QStringLiteral("HTML tags differ: English %1, here %2").arg(shown(want.tags), shown(got.tags)));
    if (want.leading != got.leading)
        wrong.append(QStringLiteral("leading whitespace differs: English %1, here %2")
                         .arg(quoted(want.leading), quoted(got.leading)));
    if (want.trailing != got.trailing)
        wrong.append(QStringLiteral("trailing whitespace differs: English %1, here %2")
                         .arg(quoted(want.trailing), quoted(got.trailing)));
}

// Every problem of one language, one line each naming language, module and
// key. `root` holds assets/lang/ and tests/translations/same_as_english/.
QStringList translationProblems(const QString &root, const QString &code, const QStringList &modules)
{
    const QDir base(root);
    const QString listDir = QStringLiteral("tests/translations/same_as_english/");
    const QSet<QString> everyLanguage = readList(base.filePath(listDir + QStringLiteral("all.txt")));
    const QSet<QString> ownList = readList(base.filePath(listDir + code + QStringLiteral(".txt")));

    QStringList problems;
    // An empty key stands for a problem of the whole module, and the key part of the line is left
    // out. `what` may hold %1, so all parts are filled in one arg() call here too.
    auto note = [&](const QString &module, const QString &key, const QString &what) {
        problems.append(key.isEmpty() ? QStringLiteral("%1 / %2: %3").arg(code, module, what)
                                      : QStringLiteral("%1 / %2 / %3: %4").arg(code, module, key, what));
    };

    // Has to be complete before any translation is compared, since a stray key may belong to a
    // module that comes later. A key found in two English modules keeps the later one.
    QHash<QString, QString> moduleOfKey;   // English key -> its module
    // The lists may name a text in place of a key, and the check of old entries below needs these
    // to recognise it.
    QSet<QString> englishTexts;
    QMap<QString, jsonutil::Json> english;
    for (const QString &module : modules) {
        const ModuleText read = readModule(base.filePath(QStringLiteral("assets/lang/en/%1.json").arg(module)));
        if (!read.json) {
            note(module, {}, QStringLiteral("English: ") + read.error);
            // An English module that cannot be read is reported once and left out of `english`, so
            // its translation is not compared with nothing.
            continue;
        }
        for (const auto &[name, value] : read.json->items()) {
            moduleOfKey.insert(QString::fromStdString(name), module);
            if (value.is_string())
                englishTexts.insert(QString::fromStdString(value.get<std::string>()));
        }
        english.insert(module, *read.json);
    }

    for (auto it = english.constBegin(); it != english.constEnd(); ++it) {
        const QString &module = it.key();
        const jsonutil::Json &en = it.value();
        const ModuleText read = readModule(base.filePath(QStringLiteral("assets/lang/%1/%2.json").arg(code, module)));
        if (!read.json) {
            note(module, {}, read.error);
            // One line for the module is enough; going on would report each of its keys as
            // missing.
            continue;
        }
        const jsonutil::Json &translated = *read.json;
        // The keys are compared in both directions: this loop finds English keys the translation
        // lacks, the next one finds keys that English lacks.
        for (const auto &[name, value] : en.items()) {
            if (!translated.contains(name))
                note(module, QString::fromStdString(name), QStringLiteral("missing"));
        }
        for (const auto &[name, value] : translated.items()) {
            const QString key = QString::fromStdString(name);
            if (!en.contains(name)) {
                // Empty when no English module has the key. Otherwise the key sits in the wrong
                // file, and as a later module wins a duplicate, it could replace the text of its
                // real owner.
                const QString owner = moduleOfKey.value(key);
                note(module, key,
                     owner.isEmpty()
                         ? QStringLiteral("not a key of English")
                         : QStringLiteral("belongs to %1.json; here it would override that text").arg(owner));
                continue;
            }
            const jsonutil::Json &source = en.at(name);
            // The type is tested first, so the text is not asked of a number such as 5. The
            // `continue` also keeps a blank text from being reported again for its whitespace.
            if (!value.is_string() || QString::fromStdString(value.get<std::string>()).trimmed().isEmpty()) {
                note(module, key, QStringLiteral("empty or not a text"));
                continue;
            }
            // An English value that is not a text has no marks to keep, so a non-blank translated
            // text is all that is asked for.
            if (!source.is_string())
                continue;
            const QString englishText = QString::fromStdString(source.get<std::string>());
            const QString text = QString::fromStdString(value.get<std::string>());
            QStringList wrong;
            compareMarks(englishText, text, wrong);
            for (const QString &what : std::as_const(wrong))
                note(module, key, what);
            // The translators' own quick check takes a key or a text in either list.
            const bool listed = everyLanguage.contains(key) || everyLanguage.contains(englishText)
                                || ownList.contains(key) || ownList.contains(englishText);
            // An identical text is reported only if it has letters outside its placeholders and
            // neither its key nor the text is listed.
            if (text == englishText && holdsLetters(englishText) && !listed)
                note(module, key,
                     QStringLiteral("same as English %1: translate it, or list the key in same_as_english/%2.txt")
                         .arg(quoted(englishText), code));
        }
    }
    // Finds entries left behind when English changed. Only the language's own list is checked:
    // all.txt holds "WhatsApp" in the fixtures, and most of their English files do not.
    for (const QString &entry : ownList) {
        if (!moduleOfKey.contains(entry) && !englishTexts.contains(entry))
            problems.append(QStringLiteral("%1 / same_as_english/%1.txt: lists \"%2\", which is no key of English")
                                .arg(code, entry));
    }
    // The own list is a hash set with no fixed order, so sorting gives the same report on each
    // run.
    problems.sort();
    return problems;
}

QtMessageHandler g_previous = nullptr;
// Filled by captureDuplicates() during the load in shippedLanguage(), and cleared there before
// each language.
QStringList g_duplicates;

// Keeps the warnings about duplicate keys and drops other warnings, since missing and unreadable
// files are already found by translationProblems(). Messages of other types go on to the earlier
// handler.
void captureDuplicates(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("Duplicate Key")))
        g_duplicates.append(message.trimmed());
    else if (g_previous && type != QtWarningMsg)
        g_previous(type, context, message);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The fixture folders do not exist yet, so the whole path above the file is made first.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}   // namespace

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void rulesOnFixtures_data();
    void rulesOnFixtures();
    void shippedLanguage_data();
    void shippedLanguage();
};

// Each row gives the English and German common.json, the German exception list and the start of
// the one problem expected. A null array means that the file is not written, which differs from an
// empty file.
void TestTranslations::rulesOnFixtures_data()
{
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QByteArray>("translated");   // null: no file
    QTest::addColumn<QByteArray>("ownList");
    QTest::addColumn<QString>("problem");   // empty: none expected

    // A second module, always translated right, for keys that cross modules.
    const QByteArray fine = R"({"save": "Save", "pay": "Pay %1 of %2", "hello": "Hello {name}"})";
    QTest::newRow("all translated") << fine
                                    << QByteArray(
                                           R"({"save": "Speichern", "pay": "%2: %1 zahlen", "hello": "Hallo {name}"})")
                                    << QByteArray() << QString();
    QTest::newRow("dropped key") << QByteArray(R"({"save": "Save", "close": "Close"})")
                                 << QByteArray(R"({"save": "Speichern"})") << QByteArray()
                                 << QStringLiteral("de / common / close: missing");
    QTest::newRow("extra key") << QByteArray(R"({"save": "Save"})")
                               << QByteArray(R"({"save": "Speichern", "safe": "Sicher"})") << QByteArray()
                               << QStringLiteral("de / common / safe: not a key of English");
    // The key is at home in report.json, which rulesOnFixtures() adds to each row, so the message
    // must name that module and not call the key unknown.
    QTest::newRow("key of another module")
        << QByteArray(R"({"save": "Save"})") << QByteArray(R"({"save": "Speichern", "report_title": "Bericht"})")
        << QByteArray() << QStringLiteral("de / common / report_title: belongs to report.json");
    QTest::newRow("dropped numbered placeholder")
        << QByteArray(R"({"pay": "Pay %1 of %2"})") << QByteArray(R"({"pay": "%1 zahlen"})") << QByteArray()
        << QStringLiteral("de / common / pay: %N placeholders differ");
    QTest::newRow("renamed named placeholder")
        << QByteArray(R"({"hello": "Hello {name}"})") << QByteArray(R"({"hello": "Hallo {Name}"})") << QByteArray()
        << QStringLiteral("de / common / hello: {name} placeholders differ");
    QTest::newRow("moved placeholders") << QByteArray(R"({"by": "{count} orders by {name}", "of": "%1 of %2"})")
                                        << QByteArray(R"({"by": "Von {name}: {count} Bestellungen", "of": "%2 / %1"})")
                                        << QByteArray() << QString();
    QTest::newRow("lost trailing space") << QByteArray(R"({"located": "You are in: "})")
                                         << QByteArray(R"({"located": "Sie sind in:"})") << QByteArray()
                                         << QStringLiteral("de / common / located: trailing whitespace differs");
    QTest::newRow("lost leading space") << QByteArray(R"({"unit": " pcs"})") << QByteArray(R"({"unit": "Stk"})")
                                        << QByteArray()
                                        << QStringLiteral("de / common / unit: leading whitespace differs");
    // In the raw string this is a backslash and an n; the JSON parser turns it into the line break
    // that is counted.
    QTest::newRow("lost line break") << QByteArray(R"({"two": "First\nSecond"})")
                                     << QByteArray(R"({"two": "Erste Zweite"})") << QByteArray()
                                     << QStringLiteral("de / common / two: line breaks differ");
    // Both the opening and the closing tag are gone, but tags are compared as one kind, so one
    // problem is expected.
    QTest::newRow("lost tag") << QByteArray(R"({"bold": "<b>Total</b>"})") << QByteArray(R"({"bold": "Summe"})")
                              << QByteArray() << QStringLiteral("de / common / bold: HTML tags differ");
    QTest::newRow("empty text") << QByteArray(R"({"save": "Save"})") << QByteArray(R"({"save": "  "})") << QByteArray()
                                << QStringLiteral("de / common / save: empty or not a text");
    QTest::newRow("number for a text") << QByteArray(R"({"save": "Save"})") << QByteArray(R"({"save": 5})")
                                       << QByteArray() << QStringLiteral("de / common / save: empty or not a text");
    QTest::newRow("same as English") << QByteArray(R"({"menu": "Menu"})") << QByteArray(R"({"menu": "Menu"})")
                                     << QByteArray() << QStringLiteral("de / common / menu: same as English \"Menu\"");
    QTest::newRow("same as English, key listed")
        << QByteArray(R"({"menu": "Menu"})") << QByteArray(R"({"menu": "Menu"})")
        << QByteArray("# kept in German kitchens\nmenu  # a loan word\n") << QString();
    // Allowed through all.txt, which lists the text "WhatsApp"; the key `share` is in no list.
    QTest::newRow("same as English, brand of every language")
        << QByteArray(R"({"share": "WhatsApp"})") << QByteArray(R"({"share": "WhatsApp"})") << QByteArray()
        << QString();
    QTest::newRow("same as English without letters")
        << QByteArray(R"({"ratio": "%1 / %2 %"})") << QByteArray(R"({"ratio": "%1 / %2 %"})") << QByteArray()
        << QString();
    // The translation is right in itself, so the old list entry is the one thing left to report.
    QTest::newRow("list names a key English lacks")
        << fine << QByteArray(R"({"save": "Speichern", "pay": "%1 von %2", "hello": "Hallo {name}"})")
        << QByteArray("menu_gone\n") << QStringLiteral("de / same_as_english/de.txt: lists \"menu_gone\"");
    // The comma before the closing brace is what makes this invalid JSON.
    QTest::newRow("broken JSON") << QByteArray(R"({"save": "Save"})") << QByteArray(R"({"save": "Speichern",})")
                                 << QByteArray() << QStringLiteral("de / common: the program cannot read it");
    QTest::newRow("not an object") << QByteArray(R"({"save": "Save"})") << QByteArray(R"(["Speichern"])")
                                   << QByteArray() << QStringLiteral("de / common: the program cannot read it");
    QTest::newRow("module file missing") << QByteArray(R"({"save": "Save"})") << QByteArray() << QByteArray()
                                         << QStringLiteral("de / common: file missing");
}

void TestTranslations::rulesOnFixtures()
{
    QFETCH(QByteArray, english);
    QFETCH(QByteArray, translated);
    QFETCH(QByteArray, ownList);
    QFETCH(QString, problem);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    writeFile(root.filePath(QStringLiteral("assets/lang/en/common.json")), english);
    // The report module is correct in both languages, so any problem found comes from the row's
    // own files.
    writeFile(root.filePath(QStringLiteral("assets/lang/en/report.json")), R"({"report_title": "Sales report"})");
    writeFile(root.filePath(QStringLiteral("assets/lang/de/report.json")), R"({"report_title": "Verkaufsbericht"})");
    if (!translated.isNull())
        writeFile(root.filePath(QStringLiteral("assets/lang/de/common.json")), translated);
    writeFile(root.filePath(QStringLiteral("tests/translations/same_as_english/all.txt")), "WhatsApp\n");
    if (!ownList.isNull())
        writeFile(root.filePath(QStringLiteral("tests/translations/same_as_english/de.txt")), ownList);

    const QStringList problems =
        translationProblems(root.path(), QStringLiteral("de"), {QStringLiteral("common"), QStringLiteral("report")});
    if (problem.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        return;
    }
    // Exactly one problem, so a row also fails when a second rule fires on the same fault. The
    // expected text is only the start of the line, as the details follow it.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().startsWith(problem), qPrintable(problems.first()));
}

void TestTranslations::shippedLanguage_data()
{
    QTest::addColumn<QString>("code");
    QStringList waiting;
    for (const QString &code : l10n::supportedLanguageCodes()) {
        // English is what the others are compared with, so it gets no row.
        if (code == QLatin1String("en"))
            continue;
        if (QDir(kSourceDir + QStringLiteral("/assets/lang/") + code).exists())
            QTest::newRow(qPrintable(code)) << code;
        else
            waiting.append(code);
    }
    // All languages without a folder share one row, whose `code` is the list of codes joined by
    // spaces. It shows in the results as a skipped test.
    if (!waiting.isEmpty())
        QTest::newRow("not translated yet") << waiting.join(QLatin1Char(' '));
}

void TestTranslations::shippedLanguage()
{
    QFETCH(QString, code);
    // The space marks the joined row. With a single language waiting there is no space to see, so
    // the folder is looked for as well.
    if (code.contains(QLatin1Char(' ')) || !QDir(kSourceDir + QStringLiteral("/assets/lang/") + code).exists())
        QSKIP(qPrintable(QStringLiteral("not translated yet: ") + code));

    QStringList problems = translationProblems(kSourceDir, code, l10n::translationModules());

    // The program's own loader reads the language without a key of one
    // module shadowing another's.
    assets::setRoot(kSourceDir + QStringLiteral("/assets"));
    // Rows run in one process, so the cache is emptied and the files are read afresh for each
    // language.
    assets::clearCache();
    g_duplicates.clear();
    // Installed for the load alone. waitFor() returns when the load has ended, so its warnings are
    // caught before the earlier handler is put back.
    g_previous = qInstallMessageHandler(captureDuplicates);
    l10n::AppLocalizations localizations(l10n::Locale{code, {}});
    QCoro::waitFor(localizations.load());
    qInstallMessageHandler(g_previous);
    // Leaves no language behind for the next row.
    l10n::AppLocalizations::resetCurrent();
    // Joined to the problems from the direct comparison, so one failure lists both kinds.
    for (const QString &warning : std::as_const(g_duplicates))
        problems.append(code + QStringLiteral(" / loader: ") + warning);

    // Reported together at the end, so a translator sees the whole list for a language in one run.
    if (!problems.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1: %2 problems:\n").arg(code).arg(problems.size())
                         + problems.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
