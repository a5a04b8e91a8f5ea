// The marketing posters: the list reply and the poster record, file names,
// the downloads folder, and the downloads themselves against the stand-in
// and a fake back end: one poster as its own file, every poster in one ZIP
// archive that an independent unzip lists, and every failure told by a
// failure toast.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/marketing/marketing_material.h"
#include "settings/marketing/marketing_material_helper.h"
#include "settings/marketing/marketing_material_page.h"
#include "settings/marketing/marketing_provider.h"
#include "settings/marketing/zip_plugin.h"
#include "shared/navigation/app_registry.h"
#include "shared/toast/custom_toast.h"
#include "support/api_at.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using settings::MarketingMaterial;
using settings::MarketingProvider;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
namespace helper = settings::MarketingMaterialHelper;

namespace {

using namespace std::chrono_literals;

bool toastShown(CustomToast::Kind kind, const QString &prefix)
{
    for (const CustomToast::Shown &toast : CustomToast::shown())
        if (toast.kind == kind && toast.message.startsWith(prefix))
            return true;
    return false;
}

// What a toast's text holds before its first token.
QString textBefore(const char *key, const char *token)
{
    // Paths and reasons differ from run to run, so only the fixed start of a text can be compared:
    // "Saved to {path}" would give "Saved to ". A text without the token is used whole.
    const QString text = l10n::tr(key);
    const qsizetype at = text.indexOf(QLatin1String(token));
    return at < 0 ? text : text.left(at);
}

// Reads a poster from the folder the build names, to compare with what was downloaded. A file that
// cannot be read gives no bytes, and these do not match a real entry.
QByteArray posterFile(const char *name)
{
    QFile file(QStringLiteral(TABLORIX_TEST_POSTER_FOLDER "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty when unzip is not on the search path; the archive tests are skipped then.
QString unzipProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("unzip"));
}

// Returns what unzip printed, or a fixed text in place of it when the program crashed or reported
// an error, so a broken archive shows up as a mismatch and not as an empty result.
QByteArray runUnzip(const QStringList &arguments)
{
    QProcess process;
    process.start(unzipProgram(), arguments);
    process.waitForFinished(30000);
    // The exit code means something only after a normal exit, so both are checked.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? process.readAllStandardOutput()
                                                                                   : QByteArray("unzip failed");
}

// The entries of an archive as an independent unzip reads them: name and
// bytes, in the archive's order.
QList<std::pair<QString, QByteArray>> entriesOf(const QString &path)
{
    // With -Z1 unzip prints one entry name per line, and with -p the bytes of one entry and
    // nothing else. If the listing fails, the error text itself becomes the only name, and the
    // checks on names or their number fail.
    QList<std::pair<QString, QByteArray>> entries;
    const QStringList names =
        QString::fromUtf8(runUnzip({QStringLiteral("-Z1"), path})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &name : names)
        entries.append({name, runUnzip({QStringLiteral("-p"), path, name})});
    return entries;
}

// The archive tests need the ZIP plug-in and, to read the archive, unzip.
#define REQUIRE_ARCHIVES()                                                                                             \
    do {                                                                                                               \
        if (!zipPlugin().get())                                                                                        \
            QSKIP(qPrintable(zipPlugin().error()));                                                                    \
        if (unzipProgram().isEmpty())                                                                                  \
            QSKIP("unzip is not installed");                                                                           \
    } while (false)

// The back end sends the poster list as a JSON text inside the reply, so the list goes in as a
// string and dump() escapes its quotes.
QByteArray posterListReply(const QByteArray &list)
{
    nlohmann::ordered_json body{{"message", "SUCCESS"}, {"data", list.toStdString()}};
    return QByteArray::fromStdString(body.dump());
}

}   // namespace

class TestMarketingMaterials : public QObject {
    Q_OBJECT

private slots:
    // Sets up only what all tests share, the window for toasts and pages and the stored shop id.
    // No texts are loaded here: toasts are compared with l10n::tr, the same source they are
    // written from.
    void initTestCase()
    {
        m_window.resize(1280, 800);
        m_window.show();
        CustomToast::setHost(&m_window);
        AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    }

    // Toasts and the navigation registry are global, so both are emptied before a test looks at
    // them.
    void init()
    {
        CustomToast::closeAll();
        nav::registry().clear();
    }

    void cleanup()
    {
        // Takes down pages, dialogs and toasts left on the shared window. Direct children are
        // enough, as each deletes its own.
        qDeleteAll(m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void listReply_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<qint64>>("ids");
        // The first poster has both ids and takes 7, the second has only "id", as text, and takes
        // 4, and the empty record is still listed with no title and id 0.
        QTest::newRow("both ids: the first wins") << posterListReply(
            "[{\"food_marketing_material_id\":7,\"id\":3,\"title\":\"A\"},{\"id\":\"4\",\"title\":\"B\"},{}]")
                                                  << true << QStringList{"A", "B", ""} << QList<qint64>{7, 4, 0};
        // An empty text and, in the next row, a body of blanks both mean no posters; neither is an
        // error.
        QTest::newRow("empty data text") << posterListReply("") << true << QStringList{} << QList<qint64>{};
        QTest::newRow("blank body") << QByteArray("  ") << true << QStringList{} << QList<qint64>{};
        // The list placed directly under "data" is refused, because a text is expected there.
        QTest::newRow("data not a text") << QByteArray("{\"data\":[{\"id\":1}]}") << false << QStringList{}
                                         << QList<qint64>{};
        // One entry that is not a record makes the whole list unreadable; the good one before it
        // is not kept.
        QTest::newRow("a poster not a map")
            << posterListReply("[{\"id\":1},2]") << false << QStringList{} << QList<qint64>{};
    }

    void listReply()
    {
        QFETCH(QByteArray, raw);
        QFETCH(bool, readable);
        QFETCH(QStringList, titles);
        QFETCH(QList<qint64>, ids);
        QString error;
        const std::optional<QList<MarketingMaterial>> read = settings::readMarketingMaterials(raw, &error);
        QCOMPARE(read.has_value(), readable);
        // An unreadable reply has no posters to compare, so its row ends here.
        if (!read)
            return;
        QStringList readTitles;
        QList<qint64> readIds;
        for (const MarketingMaterial &material : *read) {
            readTitles.append(material.title);
            readIds.append(material.id);
        }
        QCOMPARE(readTitles, titles);
        QCOMPARE(readIds, ids);
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Weekend Offer" << QStringList{} << "jpg"
                               << "Weekend Offer.jpg";
        // The number goes between the name and the suffix, not after the suffix.
        QTest::newRow("taken once") << "Weekend Offer" << QStringList{"Weekend Offer.jpg"} << "jpg"
                                    << "Weekend Offer_1.jpg";
        QTest::newRow("removed characters") << " a<b>c:\"d/e\\f|g?h*i " << QStringList{} << "jpg"
                                            << "abcdefghi.jpg";
        // The dots stay, but without slashes they are only part of one file name, and the file
        // remains in the chosen folder.
        QTest::newRow("a path is no path") << "../../etc/passwd" << QStringList{} << "jpg"
                                           << "....etcpasswd.jpg";
        // A title with nothing left is not refused: the name is then the bare suffix, and the next
        // row shows it numbered like any other.
        QTest::newRow("nothing left") << " */? " << QStringList{} << "jpg"
                                      << ".jpg";
        QTest::newRow("nothing left, taken") << "**" << QStringList{".jpg"} << "jpg"
                                             << "_1.jpg";
        // The number is raised until a name is free: the plain name and _1 exist, so _2 is taken.
        QTest::newRow("archive, two taken")
            << "Marketing_Materials" << QStringList{"Marketing_Materials.zip", "Marketing_Materials_1.zip"} << "zip"
            << "Marketing_Materials_2.zip";
    }

    void fileNames()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, existing);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        // Empty files will do, because only their existence counts in the search for a free name.
        for (const QString &name : existing) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString path = helper::freePath(folder.path(), helper::cleanFileName(title), suffix);
        QCOMPARE(QFileInfo(path).fileName(), expected);
        // The path must lie directly in the folder given, whatever the title held.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    }

    // The platform's downloads folder, made when missing: never a folder
    // named after the variable with a backslash.
    void downloadsFolderIsThePlatformsAndIsMade()
    {
        QTemporaryDir sandbox;
        // Not created here, nor is its parent, so finding it afterwards shows that the helper made
        // it. The blank in the name checks that the path is taken whole.
        const QString wanted = sandbox.filePath(QStringLiteral("home/Downloads here"));
        QDir().mkpath(sandbox.filePath(QStringLiteral("config")));
        QFile dirs(sandbox.filePath(QStringLiteral("config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"" + wanted.toUtf8() + "\"\n");
        // Closing writes the buffered line to disk; the helper reads this file next.
        dirs.close();
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        // On Linux Qt looks for user-dirs.dirs in this folder, which leads the lookup to the
        // sandbox and away from the user's own downloads.
        qputenv("XDG_CONFIG_HOME", sandbox.filePath(QStringLiteral("config")).toUtf8());
        QString error;
        const std::optional<QString> folder = helper::getDownloadDirectory(&error);
        // Put back before any check, since a failing check leaves the function at once and would
        // pass the changed variable on to later tests. A null value means the variable was not
        // set, so it is removed again and not set to empty.
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
        QVERIFY2(folder, qPrintable(error));
        QCOMPARE(QDir::fromNativeSeparators(*folder), wanted);
        QVERIFY(QFileInfo(wanted).isDir());
        QVERIFY(!folder->contains(QLatin1String("HOME")));
    }

    // Every poster with an image in one archive, listed by unzip, holding
    // the stand-in's images as they are; the next one gets "_1".
    void everyPosterInOneArchive()
    {
        // Has to stand in the test function itself: QSKIP returns from the function it is expanded
        // in.
        REQUIRE_ARCHIVES();
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        QTemporaryDir downloads;
        // The folder is captured by reference and must therefore be declared before the provider.
        MarketingProvider provider(client,
                                   [&downloads](QString *) -> std::optional<QString> { return downloads.path(); });
        QCoro::waitFor(provider.fetchMarketingMaterials());
        QCOMPARE(provider.marketingMaterials().size(), 4);
        // Three names for four posters, as one of them has no image.
        const QStringList images = provider.downloadableImages();
        QCOMPARE(images, (QStringList{"weekend_offer.jpg", "free_delivery.jpg", "new_menu.jpg"}));
        const std::optional<QString> path = QCoro::waitFor(provider.downloadAllImagesAsZip(images));
        QVERIFY(path);
        QCOMPARE(QFileInfo(*path).fileName(), QStringLiteral("Marketing_Materials.zip"));
        QVERIFY(toastShown(CustomToast::Kind::Success, textBefore("setting_all_materials_downloaded_to", "{path}")));
        QVERIFY(!provider.isDownloadingAll());

        QHash<QString, QByteArray> entries;
        QStringList listed;
        for (const auto &[name, bytes] : entriesOf(*path)) {
            listed.append(name);
            entries.insert(name, bytes);
        }
        // Sorted first, so the test does not depend on the order of entries within the archive.
        listed.sort();
        QCOMPARE(listed, (QStringList{"image_1.jpg", "image_2.jpg", "image_3.jpg"}));
        // Entries are named by their place in the list passed in, not by poster: weekend_offer.jpg
        // is first and new_menu.jpg third. Equal bytes show that the images were stored unchanged.
        QCOMPARE(entries.value(QStringLiteral("image_1.jpg")), posterFile("weekend_offer.jpg"));
        QCOMPARE(entries.value(QStringLiteral("image_3.jpg")), posterFile("new_menu.jpg"));
        QVERIFY(!entries.value(QStringLiteral("image_2.jpg")).isEmpty());

        // The first archive is still in the folder, so this one must take a new name and not
        // overwrite it.
        const std::optional<QString> again = QCoro::waitFor(provider.downloadAllImagesAsZip(images));
        QVERIFY(again);
        QCOMPARE(QFileInfo(*again).fileName(), QStringLiteral("Marketing_Materials_1.zip"));
        // Nothing half-written is left beside them.
        QCOMPARE(QDir(downloads.path()).entryList(QDir::Files).size(), 2);
    }

    // A failed image leaves a gap in the numbering; none at all is a failure
    // toast and no file; a slow archive says so once, then ends well.
    void archiveFailures()
    {
        REQUIRE_ARCHIVES();
        FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/MarketingMaterialPosterImages/a.jpg"),
                     CannedReply{200, "AAAA", "image/jpeg"});
        server.reply("GET", QStringLiteral("/MarketingMaterialPosterImages/b.jpg"), CannedReply{404, "", "text/plain"});
        CannedReply slow{200, "CCCC", "image/jpeg"};
        // This reply waits until the test releases it, which keeps the download open long enough
        // to look at it midway.
        slow.held = true;
        server.reply("GET", QStringLiteral("/MarketingMaterialPosterImages/c.jpg"), slow);
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        QTemporaryDir downloads;
        MarketingProvider provider(client,
                                   [&downloads](QString *) -> std::optional<QString> { return downloads.path(); });
        // A tiny delay brings up the slow-connection notice at once, without the usual wait.
        provider.setSlowNoticeDelay(1ms);
        // The coroutine starts running with this call. It is kept and not awaited yet, so the test
        // can watch the notice and the busy flag while it is under way.
        auto downloading = provider.downloadAllImagesAsZip({"a.jpg", "b.jpg", "c.jpg"});
        QTRY_VERIFY(toastShown(CustomToast::Kind::Information, l10n::tr("setting_please_wait_the_internet_is_slow")));
        QVERIFY(provider.isDownloadingAll());
        // Waits until the request for the third image has arrived, so that there is a held reply
        // to release.
        QTRY_COMPARE(server.heldCount(), 1);
        server.releaseHeld();
        // A QCoro task can be moved but not copied.
        const std::optional<QString> path = QCoro::waitFor(std::move(downloading));
        QVERIFY(path);
        const QList<std::pair<QString, QByteArray>> entries = entriesOf(*path);
        QStringList names;
        for (const auto &entry : entries)
            names.append(entry.first);
        names.sort();
        // The numbers are places in the request: b.jpg was second and failed, so image_2.jpg is
        // left out and c.jpg is still image_3.jpg.
        QCOMPARE(names, (QStringList{"image_1.jpg", "image_3.jpg"}));

        // Removes the toasts of the first archive, or its success would be found by the check
        // below.
        CustomToast::closeAll();
        const std::optional<QString> none = QCoro::waitFor(provider.downloadAllImagesAsZip({"b.jpg"}));
        QVERIFY(!none);
        QVERIFY(toastShown(CustomToast::Kind::Failure, l10n::tr("setting_no_valid_images_to_include_in_zip")));
        // Every text starts with an empty prefix, so this rules out a success toast of any
        // wording.
        QVERIFY(!toastShown(CustomToast::Kind::Success, QString()));
        // The one file is the archive made before; the failed attempt added none.
        QCOMPARE(QDir(downloads.path()).entryList(QDir::Files).size(), 1);
    }

    // One poster twice: its title, then the title with "_1"; a failed one
    // is a failure toast and writes nothing.
    void onePoster()
    {
        FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/MarketingMaterialPosterImages/a.jpg"),
                     CannedReply{200, "JPEGBYTES", "image/jpeg"});
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        QTemporaryDir downloads;
        MarketingProvider provider(client,
                                   [&downloads](QString *) -> std::optional<QString> { return downloads.path(); });
        // The colon and the question mark are dropped from the title, which gives "Happy Hour".
        const std::optional<QString> first = QCoro::waitFor(provider.downloadImage("a.jpg", "Happy: Hour?"));
        const std::optional<QString> second = QCoro::waitFor(provider.downloadImage("a.jpg", "Happy: Hour?"));
        QVERIFY(first && second);
        QCOMPARE(QFileInfo(*first).fileName(), QStringLiteral("Happy Hour.jpg"));
        QCOMPARE(QFileInfo(*second).fileName(), QStringLiteral("Happy Hour_1.jpg"));
        QFile saved(*first);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The image is written byte for byte as it was received.
        QCOMPARE(saved.readAll(), QByteArray("JPEGBYTES"));
        QVERIFY(toastShown(CustomToast::Kind::Success, textBefore("setting_image_downloaded_to", "{path}")));

        CustomToast::closeAll();
        // No reply was set for this name, so the download cannot succeed.
        QVERIFY(!QCoro::waitFor(provider.downloadImage("missing.jpg", "Missing")));
        QVERIFY(toastShown(CustomToast::Kind::Failure, textBefore("setting_image_not_downloaded", "{reason}")));
        QVERIFY(!provider.isDownloadingImage());
        // Both files come from the two successful downloads.
        QCOMPARE(QDir(downloads.path()).entryList(QDir::Files).size(), 2);
    }

    // The page as a user has it: the cards, the question before the
    // archive, the archive in the downloads folder; a card without an
    // image has nothing to download.
    void pageDownloadsTheArchive()
    {
        REQUIRE_ARCHIVES();
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        QTemporaryDir downloads;
        MarketingProvider provider(client,
                                   [&downloads](QString *) -> std::optional<QString> { return downloads.path(); });
        auto *page = new settings::MarketingMaterialPage(provider, &m_window);
        page->resize(m_window.size());
        page->show();
        // The page loads the list by itself, so the test polls for the four cards.
        QTRY_COMPARE(page->findChildren<settings::MarketingCardWidget *>().size(), 4);
        QTRY_VERIFY(!provider.isMarketingLoading());
        const QList<QToolButton *> buttons = page->findChildren<QToolButton *>(QStringLiteral("posterDownload"));
        QCOMPARE(buttons.size(), 4);
        QVERIFY(!buttons.last()->isEnabled());   // "Refer a Friend" has no image

        auto *all = page->findChild<QPushButton *>(QStringLiteral("posterDownloadAll"));
        QVERIFY(all && all->isEnabled());
        // This click only opens the question; the download starts when it is confirmed.
        QTest::mouseClick(all, Qt::LeftButton);
        QDialog *question = nullptr;
        QTRY_VERIFY((question = m_window.findChild<QDialog *>(QStringLiteral("posterDownloadQuestion"))));
        QTRY_VERIFY(question->isVisible());
        QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("posterDownloadConfirm")), Qt::LeftButton);
        // The page keeps the task to itself, so the archive appearing in the folder is the sign to
        // wait for.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(downloads.filePath(QStringLiteral("Marketing_Materials.zip"))),
                                 10000);
        // The file can be there before the provider has finished, so the busy flag is waited for
        // separately before the button is checked.
        QTRY_VERIFY(!provider.isDownloadingAll());
        QVERIFY(all->isEnabled());
        // Four cards but three entries, as the poster without an image adds nothing.
        QCOMPARE(entriesOf(downloads.filePath(QStringLiteral("Marketing_Materials.zip"))).size(), 3);
    }

private:
    QTemporaryDir m_prefs;
    QWidget m_window;
};

// Creates the full application before the test object, whose window member could not be built
// without it.
QTEST_MAIN(TestMarketingMaterials)
#include "tst_marketing_materials.moc"
