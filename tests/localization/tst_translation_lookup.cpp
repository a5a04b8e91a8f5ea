// The translated-string lookup over a temporary asset tree: module order and
// duplicates, missing and malformed files, legacy codes and overlapping loads.
#include "localization/app_localizations.h"
#include "localization/app_keys.h"
#include "localization/asset_loader.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds the messages logged since the last clear. Tests empty it midway when what a load logged
// should not count in the checks that follow.
QStringList g_log;
QtMessageHandler g_previous = nullptr;

// Records each message first, then passes it on unless it is a warning or debug output. The tests
// provoke warnings on purpose, and those would otherwise fill the test output.
void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_log.append(message);
    if (g_previous && type != QtWarningMsg && type != QtDebugMsg)
        g_previous(type, context, message);
}

QStringList logLinesContaining(const QString &needle)
{
    QStringList lines;
    for (const QString &line : std::as_const(g_log)) {
        if (line.contains(needle))
            lines.append(line);
    }
    return lines;
}

}   // namespace

class TestTranslationLookup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no test sees another's
    // files, cache, language or log.
    void init();
    void cleanup();

    void beforeAnyLoadEveryKeyIsItself();
    void laterModuleWinsADuplicateWithOneWarning();
    void missingModuleLogsOnceAndItsKeysFallBack();
    void fileWhoseRootIsNotAnObjectIsSkipped();
    void valuesAreStoredInTextForm();
    void legacyCodeReadsTheCurrentFolder();
    void missingTextShowsEnglishAndLogsOncePerModule();
    void supportedLanguages_data();
    void supportedLanguages();
    void newestRequestWinsOverlappingLoads();
    void keyHoldersFillTokensInOrder();
    void unknownKeysAndMissingPicturesAreNoted();

private:
    // Writes every module of `code` as an empty object, then the given files.
    void writeLanguage(const QString &code, const QMap<QString, QByteArray> &files = {});
    bool load(const QString &code);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTranslationLookup::init()
{
    // The new folder is made before the old one is released, and releasing it deletes the former
    // test's files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    assets::setRoot(m_dir->path());
    // The tests reuse the same paths, such as lang/en/common.json, with other contents. Without
    // this a cached file of an earlier test could answer for the new one.
    assets::clearCache();
    l10n::AppLocalizations::resetCurrent();
    g_log.clear();
    g_previous = qInstallMessageHandler(capture);
}

void TestTranslationLookup::cleanup()
{
    // The handler goes back first, so nothing is added to g_log between tests.
    qInstallMessageHandler(g_previous);
    l10n::AppLocalizations::resetCurrent();
}

void TestTranslationLookup::writeLanguage(const QString &code, const QMap<QString, QByteArray> &files)
{
    QDir folder(m_dir->filePath(QStringLiteral("lang/") + code));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    // Each module gets a valid empty file, so a "Could not load" error can come only from a file
    // the test itself removed or spoiled.
    for (const QString &module : l10n::translationModules()) {
        QFile file(folder.filePath(module + QStringLiteral(".json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const QString path = folder.filePath(it.key() + QStringLiteral(".json"));
        // A null array means the module's file is to be absent. It was written by the loop above,
        // so the name must be one of translationModules(), or the removal fails.
        if (it.value().isNull()) {
            QVERIFY(QFile::remove(path));
            continue;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(it.value());
    }
}

bool TestTranslationLookup::load(const QString &code)
{
    // This object is gone when the helper returns. The tests ask tr() and current() afterwards, so
    // what was loaded has to outlive it.
    l10n::AppLocalizations localizations(l10n::Locale{code, {}});
    return QCoro::waitFor(localizations.load());
}

void TestTranslationLookup::beforeAnyLoadEveryKeyIsItself()
{
    // With no language loaded, tr() hands back the key, and the key holders do the same through
    // their methods. The third key has no token to fill, so "Rice" does not appear.
    QCOMPARE(l10n::tr("common"), QStringLiteral("common"));
    QCOMPARE(l10n::AppKeys::common().name(), QStringLiteral("name"));
    QCOMPARE(l10n::ManageMenuKeys().setUpStockFor(QStringLiteral("Rice")),
             QStringLiteral("managemenu_set_up_stock_for"));
}

// `save` stands in both files. The settings module comes later in the module order, so its text
// replaces the one from common, while `total` is left alone.
void TestTranslationLookup::laterModuleWinsADuplicateWithOneWarning()
{
    writeLanguage(QStringLiteral("en"), {{QStringLiteral("common"), R"({"save": "Save", "total": "Total"})"},
                                         {QStringLiteral("settings"), R"({"save": "Save settings"})"}});
    QVERIFY(load(QStringLiteral("en")));

    QCOMPARE(l10n::tr("save"), QStringLiteral("Save settings"));
    QCOMPARE(l10n::tr("total"), QStringLiteral("Total"));
    // Comparing the whole list checks the wording, including its leading space, and also that the
    // warning came exactly once.
    QCOMPARE(logLinesContaining(QStringLiteral("Duplicate Key")),
             QStringList{QStringLiteral(" Localization Warning: Duplicate Key 'save' found in settings.json")});
    QVERIFY(logLinesContaining(QStringLiteral("Localization Error")).isEmpty());
}

void TestTranslationLookup::missingModuleLogsOnceAndItsKeysFallBack()
{
    // The null array removes common.json. The load is still expected to succeed, with the other
    // modules in use.
    writeLanguage(QStringLiteral("de"), {{QStringLiteral("common"), QByteArray()},
                                         {QStringLiteral("settings"), R"({"setting_status": "Zustand"})"}});
    QVERIFY(load(QStringLiteral("de")));

    QCOMPARE(l10n::tr("setting_status"), QStringLiteral("Zustand"));
    // The tree holds no English folder either, so nothing can stand in for the text and the key is
    // shown.
    QCOMPARE(l10n::tr("name"), QStringLiteral("name"));
    QCOMPARE(logLinesContaining(QStringLiteral("Localization Error")),
             QStringList{QStringLiteral("❌ Localization Error: Could not load 'common.json' for language 'de'.")});
}

void TestTranslationLookup::fileWhoseRootIsNotAnObjectIsSkipped()
{
    // The raw string for tax ends at the first `)"`, so the file holds `{"tax_amount": "Montant`
    // with neither closing quote nor brace. The settings file is valid JSON, but an array. The two
    // reach the same result by different routes.
    writeLanguage(QStringLiteral("fr"), {{QStringLiteral("common"), R"({"name": "Nom"})"},
                                         {QStringLiteral("settings"), R"(["setting_status", "Statut"])"},
                                         {QStringLiteral("tax"), R"({"tax_amount": "Montant)"}});
    QVERIFY(load(QStringLiteral("fr")));

    QCOMPARE(l10n::tr("name"), QStringLiteral("Nom"));
    QCOMPARE(l10n::tr("setting_status"), QStringLiteral("setting_status"));
    QCOMPARE(l10n::tr("tax_amount"), QStringLiteral("tax_amount"));
    const QStringList errors = logLinesContaining(QStringLiteral("Localization Error"));
    QCOMPARE(errors.size(), 2);
    // The errors come in module order, settings before tax.
    QVERIFY(errors.at(0).contains(QStringLiteral("'settings.json'")));
    QVERIFY(errors.at(1).contains(QStringLiteral("'tax.json'")));
}

void TestTranslationLookup::valuesAreStoredInTextForm()
{
    // A number, a boolean and a fraction must come out as the text JSON would show.
    writeLanguage(QStringLiteral("en"), {{QStringLiteral("common"), R"({"five": 5, "yes": true, "half": 0.5})"}});
    QVERIFY(load(QStringLiteral("en")));
    QCOMPARE(l10n::tr("five"), QStringLiteral("5"));
    QCOMPARE(l10n::tr("yes"), QStringLiteral("true"));
    QCOMPARE(l10n::tr("half"), QStringLiteral("0.5"));
    // Nothing at all may have been logged since init(), so the conversion has to happen without a
    // warning.
    QVERIFY(g_log.isEmpty());
}

void TestTranslationLookup::legacyCodeReadsTheCurrentFolder()
{
    writeLanguage(QStringLiteral("id"), {{QStringLiteral("common"), R"({"name": "Nama"})"}});
    // Only lang/id exists, so finding "Nama" shows that the old code "in" was mapped to it.
    QVERIFY(load(QStringLiteral("in")));
    QCOMPARE(l10n::tr("name"), QStringLiteral("Nama"));

    // A code that is not a plain language subtag never names a folder.
    writeLanguage(QStringLiteral("fr"), {{QStringLiteral("common"), R"({"name": "Nom"})"}});
    g_log.clear();
    // Taken as a path from lang/, this code would lead back to lang/fr and answer "Nom". Getting
    // the bare key shows that the folder was not read.
    QVERIFY(load(QStringLiteral("../lang/fr")));
    QCOMPARE(l10n::tr("name"), QStringLiteral("name"));
    // Each module reports its own error, and yet load() returns true.
    QCOMPARE(logLinesContaining(QStringLiteral("Localization Error")).size(), l10n::translationModules().size());
}

void TestTranslationLookup::missingTextShowsEnglishAndLogsOncePerModule()
{
    // Three cases are laid out here: `name` is in both languages, `total` is missing from a German
    // file that exists, and `setting_status` belongs to a German file that does not exist.
    writeLanguage(QStringLiteral("en"), {{QStringLiteral("common"), R"({"name": "Name", "total": "Total"})"},
                                         {QStringLiteral("settings"), R"({"setting_status": "Status"})"}});
    writeLanguage(QStringLiteral("de"), {{QStringLiteral("common"), R"({"name": "Bezeichnung"})"},
                                         {QStringLiteral("settings"), QByteArray()}});
    QVERIFY(load(QStringLiteral("de")));
    // The load has already logged the removed settings.json; only the misses of the lookups below
    // should count.
    g_log.clear();

    QCOMPARE(l10n::tr("name"), QStringLiteral("Bezeichnung"));
    QCOMPARE(l10n::tr("total"), QStringLiteral("Total"));
    QCOMPARE(l10n::tr("total"), QStringLiteral("Total"));
    QCOMPARE(l10n::tr("setting_status"), QStringLiteral("Status"));
    QCOMPARE(l10n::tr("nowhere"), QStringLiteral("nowhere"));
    const QStringList misses = logLinesContaining(QStringLiteral("showing English"));
    // One for `total`, although it was asked for twice, and one for `setting_status`. `nowhere` is
    // in neither language, so it shows the key and adds no such line.
    QCOMPARE(misses.size(), 2);
    QVERIFY(misses.at(0).contains(QStringLiteral("common.json")));
    QVERIFY(misses.at(1).contains(QStringLiteral("settings.json")));

    // English itself has nothing to fall back on and logs no misses.
    QVERIFY(load(QStringLiteral("en")));
    g_log.clear();
    QCOMPARE(l10n::tr("nowhere"), QStringLiteral("nowhere"));
    QVERIFY(g_log.isEmpty());
}

void TestTranslationLookup::supportedLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("country");
    QTest::addColumn<bool>("supported");
    // An empty country is enough, as support hangs on the language.
    QTest::newRow("pt without country") << "pt"
                                        << "" << true;
    QTest::newRow("pt_BR") << "pt"
                           << "BR" << true;
    // "in" has to count as Indonesian here just as it does when the files are read, while "iw"
    // below maps to a language that is not on offer.
    QTest::newRow("legacy in") << "in"
                               << "ID" << true;
    QTest::newRow("swahili") << "sw"
                             << "KE" << false;
    QTest::newRow("hebrew via iw") << "iw"
                                   << "IL" << false;
}

void TestTranslationLookup::supportedLanguages()
{
    QFETCH(QString, language);
    QFETCH(QString, country);
    QFETCH(bool, supported);
    QCOMPARE(l10n::AppLocalizationsDelegate::isSupported(l10n::Locale{language, country}), supported);
    // These totals are fixed on purpose of the check: whoever adds or removes a language or a
    // module has to change the number here too.
    QCOMPARE(l10n::supportedLanguageCodes().size(), 37);
    QCOMPARE(l10n::translationModules().size(), 38);
}

// load() starts running when it is called and pauses at its first real wait, so two calls can
// overlap on one thread. The order of the calls, not of their endings, decides which language
// stays.
void TestTranslationLookup::newestRequestWinsOverlappingLoads()
{
    writeLanguage(QStringLiteral("fr"), {{QStringLiteral("common"), R"({"name": "Nom"})"}});
    writeLanguage(QStringLiteral("de"), {{QStringLiteral("common"), R"({"name": "Name DE"})"}});
    QVERIFY(load(QStringLiteral("fr")));   // its files are cached from now on

    // German is asked for first and reads from disk; French is asked for
    // later and, cached, finishes first. The older German load must not
    // replace it when it finishes.
    l10n::AppLocalizations german(l10n::Locale{QStringLiteral("de"), QStringLiteral("DE")});
    l10n::AppLocalizations french(l10n::Locale{QStringLiteral("fr"), QStringLiteral("FR")});
    QCoro::Task<bool> germanLoad = german.load();
    // Shows that the German load is truly pending; had it finished at once, the rest would not
    // test an overlap.
    QVERIFY(!germanLoad.isReady());
    QCOMPARE(l10n::tr("name"), QStringLiteral("Nom"));   // the previous language answers meanwhile
    QCoro::Task<bool> frenchLoad = french.load();
    QVERIFY(QCoro::waitFor(std::move(frenchLoad)));
    // The older load reports false because a newer request overtook it. "Nom" was also the text
    // before either load, so the two return values tell more here than the text below does.
    QVERIFY(!QCoro::waitFor(std::move(germanLoad)));

    QCOMPARE(l10n::AppLocalizations::current()->locale().languageCode, QStringLiteral("fr"));
    QCOMPARE(l10n::tr("name"), QStringLiteral("Nom"));
}

void TestTranslationLookup::keyHoldersFillTokensInOrder()
{
    // The last key holds a curly apostrophe, given as its three UTF-8 bytes. That needs an
    // ordinary literal, since a raw string would keep the escapes as text; the two adjacent pieces
    // join into one key.
    writeLanguage(QStringLiteral("en"),
                  {{QStringLiteral("managemenu"),
                    R"({"managemenu_variant_stock_summary": "Stock {stock}, alert {alert}",
                        "managemenu_batches_need_update": "{batched} of {stock}; again {batched}"})"},
                   {QStringLiteral("local_server"), R"({"local_server_pending_sync_message": "{count} waiting"})"},
                   {QStringLiteral("free_offer"), "{\"free_offer_looks_like_you_haven\xE2\x80\x99t_created_any_free_"
                                                  "item_on_total_bill_offers\": \"None yet\"}"}});
    QVERIFY(load(QStringLiteral("en")));

    const l10n::ManageMenuKeys menu;
    // The stock value carries a later token: it is filled as well.
    QCOMPARE(menu.variantStockSummary(QStringLiteral("4 {alert}"), QStringLiteral("2")),
             QStringLiteral("Stock 4 2, alert 2"));
    // {batched} stands twice in the text and both places get the 3.
    QCOMPARE(menu.batchesNeedUpdate(QStringLiteral("3"), QStringLiteral("5")), QStringLiteral("3 of 5; again 3"));
    QCOMPARE(l10n::AppKeys::localServer().localServerPendingSyncMessage(0), QStringLiteral("0 waiting"));

    // The eager holder keeps the texts of the language it was made in.
    const l10n::FreeOfferKeys before = l10n::AppKeys::freeOffer();
    QCOMPARE(before.looksLikeYouHaventCreatedAnyFreeItemOnTotalBillOffers, QStringLiteral("None yet"));
    l10n::AppLocalizations::resetCurrent();
    QCOMPARE(before.looksLikeYouHaventCreatedAnyFreeItemOnTotalBillOffers, QStringLiteral("None yet"));
    QVERIFY(l10n::AppKeys::freeOffer().looksLikeYouHaventCreatedAnyFreeItemOnTotalBillOffers.startsWith(
        QStringLiteral("free_offer_looks_like")));
}

void TestTranslationLookup::unknownKeysAndMissingPicturesAreNoted()
{
    writeLanguage(QStringLiteral("en"), {{QStringLiteral("common"), R"({"name": "Name"})"}});
    // The temporary folder itself is the asset root, so "assets/table/round.svg" is looked for at
    // table/round.svg below it. An empty file will do, as resolve() is tested here for presence
    // alone.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("table")));
    QFile shipped(m_dir->filePath(QStringLiteral("table/round.svg")));
    QVERIFY(shipped.open(QIODevice::WriteOnly));
    shipped.close();
    QVERIFY(load(QStringLiteral("en")));
    // init() does not empty these two records, and other tests look up unknown keys too, so they
    // are cleared right before the calls that count.
    l10n::clearMissingKeys();
    assets::clearMissingPictures();

    QCOMPARE(l10n::tr("name"), QStringLiteral("Name"));
    QCOMPARE(l10n::tr("Settle_print_back"), QStringLiteral("Settle_print_back"));
    // Asked a second time to show that a key is listed once, however often it is missed.
    l10n::tr("Settle_print_back");
    QCOMPARE(l10n::missingKeys(), QStringList{QStringLiteral("Settle_print_back")});
    QVERIFY(l10n::AppLocalizations::current()->hasText(QStringLiteral("name")));
    QVERIFY(!l10n::AppLocalizations::current()->hasText(QStringLiteral("Settle_print_back")));

    // The first file exists and is not noted. The second is a missing picture and is noted by the
    // path it was asked for. The third is missing too, but is no picture.
    assets::resolve(QStringLiteral("assets/table/round.svg"));
    assets::resolve(QStringLiteral("assets/table/round.png"));
    assets::resolve(QStringLiteral("assets/lang/xx/common.json"));
    QCOMPARE(assets::missingPictures(), QStringList{QStringLiteral("assets/table/round.png")});
}

QTEST_GUILESS_MAIN(TestTranslationLookup)
#include "tst_translation_lookup.moc"
