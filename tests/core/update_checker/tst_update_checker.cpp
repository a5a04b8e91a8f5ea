// The desktop update check against a fake admin endpoint: the version
// comparison, the reply shapes, which dialog a check opens, the installer
// download and its hand-over to the success dialog.
#include "core/di/service_registry.h"
#include "shared/update_dialogs/update_dialog_presenter.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/update_dialogs/force_update_dialog.h"
#include "core/update_checker/installer_verifier.h"
#include "shared/update_dialogs/soft_update_dialog.h"
#include "core/update_checker/update_download_service.h"
#include "core/update_checker/update_provider.h"
#include "core/update_checker/update_repository.h"
#include "shared/update_dialogs/update_success_dialog.h"
#include "core/update_checker/version_compare.h"
#include "localization/asset_loader.h"
#include "shared/toast/custom_toast.h"
#include "support/api_at.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"
#include "support/test_file_opener.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;

// Runs the client, repository and provider chain against local HTTP servers and reads the outcome
// from dialogs on a shared window, files in a temporary folder and stored preferences. One server,
// one window and one file opener serve the whole run, while every test row gets its own chain,
// preference store and download folder. A test first registers its canned replies, then starts a
// check or download and turns the event loop until it ends. Teardown goes from the dialogs back to
// the client, the reverse of how they depend on each other. The metatype declared here lets a
// verdict be a column of test data.
Q_DECLARE_METATYPE(InstallerVerdict)

namespace {

const QString kVersionPath = QStringLiteral("/api/TablorixWD/GetPOSVersion");
const QString kInstallerPath = QStringLiteral("/windows-pos/tablorix-pos.exe");

// A version reply as the back end writes it: "data" is a text holding a JSON array.
QByteArray versionReply(const char *version, int updateType)
{
    // The quotes are escaped twice, so that the bytes sent still hold a backslash before each
    // inner quote. For "112.0.8" and 0 the body is
    // {"success":true,"data":"[{\"w_desktop_version\":\"112.0.8\",\"update_type\":0}]"}. The
    // version goes in as it is, so it must not contain quotes or backslashes.
    const QByteArray entries = QByteArray("[{\\\"w_desktop_version\\\":\\\"") + version
                               + "\\\",\\\"update_type\\\":" + QByteArray::number(updateType) + "}]";
    return QByteArray("{\"success\":true,\"data\":\"") + entries + "\"}";
}

// Listening on port 0 makes the system pick a free port, and closing the server again leaves
// nobody behind that number, so a connection to it is refused. Nothing reserves the port
// afterwards; use it at once.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Answers every request with the same bytes, then closes the connection:
// for replies the HTTP fake cannot give (a cut-off body, a redirect).
class RawHttpServer : public QTcpServer {
public:
    explicit RawHttpServer(QByteArray response) : m_response(std::move(response))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in pieces. They are gathered until the blank line that
                    // ends the header, and the reply is held back until then.
                    m_received += socket->readAll();
                    if (!m_received.contains("\r\n\r\n"))
                        return;
                    socket->write(m_response);
                    // The socket closes only after the written bytes have gone out, so the client
                    // gets the full canned response first. Closing is also what makes a body
                    // shorter than its Content-Length count as cut off.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Only meaningful after listen(), since the port is 0 before that.
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    QByteArray m_response;
    QByteArray m_received;
};

// Gives the same verdict for whatever path it is asked about and notes the path, so a test can
// choose how verification ends and see which files were handed over, and how often.
class FakeVerifier : public InstallerVerifier {
public:
    explicit FakeVerifier(InstallerVerdict verdict) : m_verdict(verdict) {}
    InstallerVerdict verify(const QString &path) const override
    {
        checked.append(path);
        return m_verdict;
    }
    // Mutable because verify() is const in the interface but has to record its calls.
    mutable QStringList checked;

private:
    InstallerVerdict m_verdict;
};

// Every file in the folder, hidden ones included.
QStringList filesIn(const QString &folder)
{
    // Hidden files count, so a partial download left under a hidden name would show up too. The
    // list comes sorted by name, which lets callers compare it with a fixed list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}   // namespace

// Qt Test runs the private slots in the order declared, and calls init() and cleanup() around
// every data row, not just around each function. A slot ending in _data fills the rows for the
// slot of the same name.
class TestUpdateChecker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionComparison_data();
    void versionComparison();
    void unusableRepliesOfferNothing_data();
    void unusableRepliesOfferNothing();
    void versionRequestReadsTheFirstEntry();
    void versionRequestTimesOut();
    void checkChoosesTheDialog_data();
    void checkChoosesTheDialog();
    void laterPostponesFurtherOptionalOffers();
    void downloadTakesTheFirstFreeName();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();
    void finishedDownloadOpensTheSuccessDialog_data();
    void finishedDownloadOpensTheSuccessDialog();
    void backendStubOffersNoUpdate();

private:
    // Points the existing client at another server. The repository and provider were built on that
    // client, so they need no rebuilding.
    void useAdmin(const QString &base) { m_client->setSettings(testsupport::settingsAt(base)); }
    QList<UpdateOfferDialog *> offerDialogs() const;
    UpdateSuccessDialog *successDialog() const;

    FakeHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Client, repository and provider are each built on the one before. Members are destroyed in
    // reverse order, so keep this order when adding to them.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<UpdateRepository> m_repository;
    std::unique_ptr<UpdateProvider> m_provider;
    // Not owned: it points into the verifier that m_provider holds, and must not be used once the
    // provider is reset or given another verifier.
    FakeVerifier *m_verifier = nullptr;
    QString m_downloads;
    // Lives through all tests as the parent of the dialogs, so whatever a test leaves on it has to
    // be removed in cleanup().
    QWidget m_window;
    QList<QUrl> m_opened;
    bool m_openerAnswer = true;
};

void TestUpdateChecker::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    // The dialogs load their pictures from the source tree; later checks require those pixmaps not
    // to be null.
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    m_window.resize(1000, 700);
    m_window.show();
    CustomToast::setHost(&m_window);
    getIt().registerInstance<UpdateOfferPresenter>(std::make_unique<UpdateDialogPresenter>());
    // The opener notes each URL instead of starting a program. It reads m_openerAnswer at the time
    // of the call, so a test can switch from success to failure halfway.
    testsupport::fileOpener().answer = [this](const QUrl &url) {
        m_opened.append(url);
        return m_openerAnswer;
    };
}

void TestUpdateChecker::init()
{
    // A fresh preference store per test, so postponed flags do not carry over.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    AppPref::setStoreFile(m_dir->filePath(QStringLiteral("preferences.json")));
    // The store file must be set before this call, so that the preferences load from the new
    // folder and not from where they pointed before.
    QCoro::waitFor(AppPref::init());
    // This is the installed version that the checks compare with, which makes the 112.0.8 used in
    // most replies exactly one patch newer.
    QCoro::waitFor(AppPref::setWindowsVersion());   // 112.0.7

    m_downloads = m_dir->filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(m_downloads));
    // The server is shared, so requests of earlier tests must go before a test counts its own.
    m_server.clearRequests();
    m_client = std::make_unique<ApiClient>(testsupport::settingsAt(m_server.baseUrl()));
    m_repository = std::make_unique<UpdateRepository>(*m_client);
    m_provider = std::make_unique<UpdateProvider>(*m_repository);
    m_provider->setDownloadFolder(m_downloads);
    auto verifier = std::make_unique<FakeVerifier>(InstallerVerdict::CannotVerify);
    // The raw pointer has to be taken before the move, which leaves the local unique_ptr empty.
    m_verifier = verifier.get();
    m_provider->setInstallerVerifier(std::move(verifier));
    m_opened.clear();
    m_openerAnswer = true;
    CustomToast::closeAll();
}

void TestUpdateChecker::cleanup()
{
    // The dialogs go before the provider, since an update dialog is given a reference to it.
    const auto dialogs = m_window.findChildren<QDialog *>();
    for (QDialog *dialog : dialogs)
        delete dialog;
    m_provider.reset();
    m_repository.reset();
    m_client.reset();
    // Lets the writes nobody waited for (postpone, download) reach the file.
    QVERIFY(QCoro::waitFor(AppPref::flush()));
    // Their waiters resume on later turns of the loop.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
}

// Counts only visible dialogs, because a closed one can remain a child of the window until it is
// deleted. Soft and forced offers share this base class, so both are found.
QList<UpdateOfferDialog *> TestUpdateChecker::offerDialogs() const
{
    QList<UpdateOfferDialog *> shown;
    const auto dialogs = m_window.findChildren<UpdateOfferDialog *>();
    for (UpdateOfferDialog *dialog : dialogs) {
        if (dialog->isVisible())
            shown.append(dialog);
    }
    return shown;
}

// Returns the first visible success dialog, or null if there is none, which lets callers poll it
// while a download runs.
UpdateSuccessDialog *TestUpdateChecker::successDialog() const
{
    const auto dialogs = m_window.findChildren<UpdateSuccessDialog *>();
    for (UpdateSuccessDialog *dialog : dialogs) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// The rows fix three rules: segments compare as numbers from left to right, a missing segment
// counts as zero, and if either version cannot be read the answer is false, so no update is
// offered.
void TestUpdateChecker::versionComparison_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("newest");
    QTest::addColumn<bool>("newer");

    QTest::newRow("next patch") << "112.0.7"
                                << "112.0.8" << true;
    // As text "10" would sort before "7"; as numbers 10 is greater than 7.
    QTest::newRow("segments are numbers") << "112.0.7"
                                          << "112.0.10" << true;
    // The second segment decides, 1 against 0, so the missing third one does not matter.
    QTest::newRow("shorter but higher") << "112.0.7"
                                        << "112.1" << true;
    QTest::newRow("extra zero segment") << "112.0.7"
                                        << "112.0.7.0" << false;
    QTest::newRow("extra non-zero segment") << "112.0.7"
                                            << "112.0.7.1" << true;
    QTest::newRow("same") << "112.0.7"
                          << "112.0.7" << false;
    QTest::newRow("older") << "112.0.7"
                           << "111.9.9" << false;
    QTest::newRow("build suffix") << "112.0.7"
                                  << "112.0.7+140" << false;
    // Shows that a suffix is not simply cut off: 112.0.8 alone would be newer, but "8-beta" is not
    // a number and makes the whole version unreadable.
    QTest::newRow("suffix on a higher one") << "112.0.7"
                                            << "112.0.8-beta" << false;
    QTest::newRow("installed unset") << ""
                                     << "112.0.8" << false;
    QTest::newRow("newest empty") << "112.0.7"
                                  << "" << false;
    QTest::newRow("empty segment") << "112.0.7"
                                   << "112..8" << false;
    QTest::newRow("blank in segment") << "112.0.7"
                                      << "112.0. 8" << false;
    QTest::newRow("negative") << "112.0.7"
                              << "112.0.-8" << false;
    // "08" is read as 8, which is greater than 7.
    QTest::newRow("leading zeros") << "112.0.7"
                                   << "112.0.08" << true;
    // The last segment does not fit a 64-bit integer, yet must still compare as greater than 7 and
    // not count as unreadable.
    QTest::newRow("beyond 64 bits") << "112.0.7"
                                    << "112.0.99999999999999999999999" << true;
    // 113 would beat 112 in the first segment, but an installed version that cannot be read wins
    // no comparison.
    QTest::newRow("installed unreadable") << "112.0.x"
                                          << "113" << false;
}

void TestUpdateChecker::versionComparison()
{
    QFETCH(QString, installed);
    QFETCH(QString, newest);
    QFETCH(bool, newer);
    QCOMPARE(updates::isNewerVersion(installed, newest), newer);
}

void TestUpdateChecker::unusableRepliesOfferNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("data is the text null") << 200 << QByteArray("{\"success\":true,\"data\":\"null\"}");
    QTest::newRow("data is an empty array text") << 200 << QByteArray("{\"success\":true,\"data\":\"[]\"}");
    QTest::newRow("data is an empty text") << 200 << QByteArray("{\"data\":\"\"}");
    QTest::newRow("data is null") << 200 << QByteArray("{\"data\":null}");
    QTest::newRow("data missing") << 200 << QByteArray("{\"success\":true}");
    // The entry itself is complete and newer than the installed version; only the missing text
    // wrapping makes the reply unusable.
    QTest::newRow("data is an array, not a text")
        << 200 << QByteArray("{\"data\":[{\"w_desktop_version\":\"113.0.0\",\"update_type\":1}]}");
    QTest::newRow("data text is not JSON") << 200 << QByteArray("{\"data\":\"[{oops\"}");
    QTest::newRow("entry without version") << 200 << QByteArray("{\"data\":\"[{\\\"update_type\\\":1}]\"}");
    QTest::newRow("version not a text")
        << 200 << QByteArray("{\"data\":\"[{\\\"w_desktop_version\\\":113,\\\"update_type\\\":1}]\"}");
    QTest::newRow("update_type a text")
        << 200
        << QByteArray("{\"data\":\"[{\\\"w_desktop_version\\\":\\\"113.0.0\\\",\\\"update_type\\\":\\\"1\\\"}]\"}");
    QTest::newRow("body is an array") << 200 << QByteArray("[1,2]");
    // The body is a good offer of a newer version, so the status alone must be what rejects it.
    QTest::newRow("not 200") << 500 << versionReply("113.0.0", 1);
    QTest::newRow("garbage") << 200 << QByteArray("<html>down for maintenance</html>");
}

void TestUpdateChecker::unusableRepliesOfferNothing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_server.reply("GET", kVersionPath, CannedReply::json(body, status));

    // The same reply is used twice: first straight through the repository, then through the
    // provider, which must turn the missing result into no offer.
    QCOMPARE(QCoro::waitFor(m_repository->fetchLatestVersion()).has_value(), false);

    QSignalSpy changed(m_provider.get(), &UpdateProvider::changed);
    QCoro::waitFor(m_provider->checkForWindowsUpdate(&m_window));
    // A failed check still signals exactly once, so listeners learn that it has ended.
    QCOMPARE(changed.count(), 1);
    QVERIFY(!m_provider->isUpdateAvailable());
    QVERIFY(m_provider->latestVersion().isEmpty());
    QVERIFY(offerDialogs().isEmpty());
}

void TestUpdateChecker::versionRequestReadsTheFirstEntry()
{
    // The second entry differs in both version and type, so reading the wrong one would fail both
    // comparisons below.
    m_server.reply("GET", kVersionPath,
                   CannedReply::json("{\"data\":\"[{\\\"w_desktop_version\\\":\\\"112.0.9\\\",\\\"update_type\\\":1},"
                                     "{\\\"w_desktop_version\\\":\\\"1.0\\\",\\\"update_type\\\":0}]\"}"));
    const std::optional<UpdateModel> model = QCoro::waitFor(m_repository->fetchLatestVersion());
    QVERIFY(model);
    QCOMPARE(model->wDesktopVersion, QStringLiteral("112.0.9"));
    QCOMPARE(model->updateType, 1);

    const auto requests = m_server.requestsTo(kVersionPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().method, QByteArray("GET"));
    QCOMPARE(requests.first().query.query(), QStringLiteral("app_id=tablorix_pos"));
}

void TestUpdateChecker::versionRequestTimesOut()
{
    // Pins the production limit of 20 seconds, while the test itself runs with 150 milliseconds to
    // avoid waiting that long.
    QCOMPARE(UpdateRepository::kDefaultTimeout, std::chrono::milliseconds(20000));
    CannedReply silent;
    silent.never = true;
    m_server.reply("GET", kVersionPath, silent);
    UpdateRepository impatient(*m_client, std::chrono::milliseconds(150));
    // Declared after the repository it uses, so it is destroyed first.
    UpdateProvider provider(impatient);

    QCoro::waitFor(provider.checkForWindowsUpdate(&m_window));
    QVERIFY(!provider.isUpdateAvailable());
    QVERIFY(provider.latestVersion().isEmpty());
    // One request in total: a timed-out check is not tried again.
    QCOMPARE(m_server.requestsTo(kVersionPath).size(), 1);
}

// Type 0 is optional; the other types used here, 1 and 3, are mandatory. Either postponement flag
// silences an optional offer but not a mandatory one, and without the calling screen neither kind
// appears.
void TestUpdateChecker::checkChoosesTheDialog_data()
{
    QTest::addColumn<int>("updateType");
    QTest::addColumn<QString>("postponedBy");   // "", "dialog flag", "softwareUpdate"
    QTest::addColumn<bool>("callerShown");
    QTest::addColumn<QString>("expected");   // "none", "soft", "force"

    QTest::newRow("optional") << 0 << "" << true << "soft";
    QTest::newRow("optional, postponed") << 0 << "dialog flag" << true << "none";
    QTest::newRow("optional, softwareUpdate set") << 0 << "softwareUpdate" << true << "none";
    QTest::newRow("optional, caller gone") << 0 << "" << false << "none";
    QTest::newRow("mandatory") << 1 << "" << true << "force";
    QTest::newRow("mandatory, postponed") << 1 << "dialog flag" << true << "force";
    QTest::newRow("mandatory of another type") << 3 << "softwareUpdate" << true << "force";
    QTest::newRow("mandatory, caller gone") << 1 << "" << false << "none";
}

void TestUpdateChecker::checkChoosesTheDialog()
{
    QFETCH(int, updateType);
    QFETCH(QString, postponedBy);
    QFETCH(bool, callerShown);
    QFETCH(QString, expected);

    if (postponedBy == QLatin1String("dialog flag"))
        QCoro::waitFor(AppPref::setIsWindowsUpdateDialog());
    else if (postponedBy == QLatin1String("softwareUpdate"))
        QCoro::waitFor(AppPref::setSoftwareUpdate());
    CannedReply answer = CannedReply::json(versionReply("112.0.8", updateType));
    // The delay keeps the request pending long enough for the screen to be deleted before the
    // answer arrives.
    answer.delay = std::chrono::milliseconds(30);
    m_server.reply("GET", kVersionPath, answer);

    // The calling screen, which may go while the answer is on its way.
    auto *screen = new QWidget(&m_window);
    screen->show();
    // The check is started but not yet waited for, which leaves room to delete the screen in
    // between. The provider must notice that its parent widget is gone when it resumes.
    auto checking = m_provider->checkForWindowsUpdate(screen);
    if (!callerShown)
        delete screen;
    QCoro::waitFor(std::move(checking));

    // The result is stored even when no dialog opens, so postponing or losing the screen hides the
    // offer but not the knowledge of an update.
    QVERIFY(m_provider->isUpdateAvailable());
    QCOMPARE(m_provider->latestVersion(), QStringLiteral("112.0.8"));
    const QList<UpdateOfferDialog *> dialogs = offerDialogs();
    if (expected == QLatin1String("none")) {
        QVERIFY(dialogs.isEmpty());
        return;
    }
    QCOMPARE(dialogs.size(), 1);
    UpdateOfferDialog *dialog = dialogs.first();
    const bool forced = qobject_cast<ForceUpdateDialog *>(dialog) != nullptr;
    QCOMPARE(forced, expected == QLatin1String("force"));
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("versionLabel"))->text().contains(QLatin1String("112.0.8")));
    QVERIFY(!dialog->isShowingProgress());
    QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("updatePicture"))->pixmap().isNull());
    // Neither Escape nor the window's close control dismisses an offer.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
    // close() returns false when the dialog refuses to close.
    QVERIFY(!dialog->close());
    QVERIFY(dialog->isVisible());

    // A second check while the offer is on screen does not stack another one.
    QCoro::waitFor(m_provider->checkForWindowsUpdate(&m_window));
    QCOMPARE(offerDialogs().size(), 1);
}

void TestUpdateChecker::laterPostponesFurtherOptionalOffers()
{
    m_server.reply("GET", kVersionPath, CannedReply::json(versionReply("112.0.8", 0)));
    QCoro::waitFor(m_provider->checkForWindowsUpdate(&m_window));
    QCOMPARE(offerDialogs().size(), 1);
    auto *soft = qobject_cast<SoftUpdateDialog *>(offerDialogs().first());
    QVERIFY(soft);

    QTest::mouseClick(soft->laterButton(), Qt::LeftButton);
    QVERIFY(offerDialogs().isEmpty());
    // Later sets both flags, and they can be read right after the click, without waiting for the
    // write to the file.
    QVERIFY(AppPref::getIsWindowsUpdateDialog());
    QCOMPARE(AppPref::getSoftwareUpdate(), std::optional<QString>(QStringLiteral("true")));

    QCoro::waitFor(m_provider->checkForWindowsUpdate(&m_window));
    QVERIFY(offerDialogs().isEmpty());
    QVERIFY(m_provider->isUpdateAvailable());
}

void TestUpdateChecker::downloadTakesTheFirstFreeName()
{
    // With the plain name and (1) taken, the next free name is (2).
    for (const char *taken : {"tablorix-pos.exe", "tablorix-pos(1).exe"}) {
        QFile file(m_downloads + QLatin1Char('/') + QLatin1String(taken));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // At 200002 bytes the body is large enough to be likely to arrive in several pieces, so the
    // comparison below also covers joining them in order.
    const QByteArray installer = QByteArray("MZ") + QByteArray(200000, 'x');
    CannedReply body{200, installer, "application/octet-stream"};
    m_server.reply("GET", kInstallerPath, body);
    // Set beforehand so that the check further down can show that a finished download clears it.
    QCoro::waitFor(AppPref::setSoftwareUpdate());

    QList<bool> downloading;
    connect(m_provider.get(), &UpdateProvider::changed, this,
            [this, &downloading] { downloading.append(m_provider->isDownloading()); });
    QCoro::waitFor(m_provider->downloadUpdate());

    const QString expected = m_downloads + QStringLiteral("/tablorix-pos(2).exe");
    QCOMPARE(m_provider->downloadedFile(), std::optional<QString>(expected));
    // Exactly two signals: one when the download starts and one when it has ended.
    QCOMPARE(downloading, (QList<bool>{true, false}));
    QFile saved(expected);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), installer);
    // The bracket sorts before the dot, so the numbered names come ahead of the plain one. A
    // leftover temporary file would make the list longer.
    QCOMPARE(filesIn(m_downloads),
             (QStringList{QStringLiteral("tablorix-pos(1).exe"), QStringLiteral("tablorix-pos(2).exe"),
                          QStringLiteral("tablorix-pos.exe")}));
    // The verifier is asked once, and about the final name.
    QCOMPARE(m_verifier->checked, QStringList{expected});
    QCOMPARE(AppPref::getSoftwareUpdate(), std::nullopt);
    // The download has now taken (2), so the search moves on to (3).
    QCOMPARE(UpdateDownloadService::freeInstallerPath(m_downloads),
             m_downloads + QStringLiteral("/tablorix-pos(3).exe"));
}

void TestUpdateChecker::failedDownloadLeavesNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not found") << "not found";
    QTest::newRow("cut off") << "cut off";
    QTest::newRow("redirect") << "redirect";
    QTest::newRow("no connection") << "no connection";
}

void TestUpdateChecker::failedDownloadLeavesNoFile()
{
    QFETCH(QString, kind);

    // The redirect's target would serve an installer, were it followed.
    m_server.reply("GET", kInstallerPath, CannedReply{200, QByteArray("MZ-elsewhere"), "application/octet-stream"});
    std::unique_ptr<RawHttpServer> raw;
    if (kind == QLatin1String("not found")) {
        m_server.reply("GET", kInstallerPath, CannedReply::json("{\"message\":\"gone\"}", 404));
    } else if (kind == QLatin1String("cut off")) {
        // The header promises 5000 bytes but only 1200 follow before the connection closes, so
        // 3800 are missing although the status is 200.
        raw = std::make_unique<RawHttpServer>(QByteArray("HTTP/1.1 200 OK\r\n"
                                                         "Content-Type: application/octet-stream\r\n"
                                                         "Content-Length: 5000\r\n\r\n")
                                              + QByteArray(1200, 'x'));
    } else if (kind == QLatin1String("redirect")) {
        // The target is the shared server, which has an installer ready at that path and records
        // whether anyone asks for it.
        raw = std::make_unique<RawHttpServer>("HTTP/1.1 302 Found\r\nLocation: " + m_server.baseUrl().toLatin1()
                                              + kInstallerPath.toLatin1() + "\r\nContent-Length: 0\r\n\r\n");
    } else {
        useAdmin(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    }
    if (raw) {
        // Must come before baseUrl(), because the port is only assigned here.
        QVERIFY(raw->listen(QHostAddress::LocalHost, 0));
        useAdmin(raw->baseUrl());
    }

    // With the update dialog open, so that its button must come back.
    auto *dialog = ForceUpdateDialog::show(&m_window, QStringLiteral("112.0.8"), *m_provider);
    QTest::mouseClick(dialog->updateButton(), Qt::LeftButton);
    QVERIFY(m_provider->isDownloading());
    QVERIFY(dialog->isShowingProgress());
    QTRY_VERIFY_WITH_TIMEOUT(!m_provider->isDownloading(), 20000);

    QCOMPARE(m_provider->downloadedFile(), std::nullopt);
    QCOMPARE(filesIn(m_downloads), QStringList());
    // Only in the "not found" case is the shared server the admin itself. In the others a request
    // here would mean, for instance, that the redirect was followed.
    QVERIFY(m_server.requestsTo(kInstallerPath).isEmpty() || kind == QLatin1String("not found"));
    // Gives the event loop a turn, so that the dialog can react to the end of the download before
    // its state is read.
    QTest::qWait(0);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isShowingProgress());
    QCOMPARE(successDialog(), nullptr);
}

void TestUpdateChecker::finishedDownloadOpensTheSuccessDialog_data()
{
    QTest::addColumn<InstallerVerdict>("verdict");
    QTest::addColumn<bool>("link");
    QTest::newRow("signature valid") << InstallerVerdict::Valid << true;
    QTest::newRow("cannot verify") << InstallerVerdict::CannotVerify << false;
    QTest::newRow("signature invalid") << InstallerVerdict::Invalid << false;
}

void TestUpdateChecker::finishedDownloadOpensTheSuccessDialog()
{
    QFETCH(InstallerVerdict, verdict);
    QFETCH(bool, link);
    // Replaces the verifier from init(), so m_verifier must not be used in this test.
    m_provider->setInstallerVerifier(std::make_unique<FakeVerifier>(verdict));
    m_server.reply("GET", kVersionPath, CannedReply::json(versionReply("112.0.8", 0)));
    m_server.reply("GET", kInstallerPath, CannedReply{200, QByteArray("MZ-installer"), "application/octet-stream"});

    QCoro::waitFor(m_provider->checkForWindowsUpdate(&m_window));
    QCOMPARE(offerDialogs().size(), 1);
    // A guarded pointer, as the offer may be deleted once the success dialog takes over; gone and
    // merely hidden are both accepted below.
    QPointer<UpdateOfferDialog> offer = offerDialogs().first();
    QTest::mouseClick(offer->updateButton(), Qt::LeftButton);
    QVERIFY(offer->isShowingProgress());

    QTRY_VERIFY_WITH_TIMEOUT(successDialog() != nullptr, 20000);
    QVERIFY(!offer || !offer->isVisible());
    QCOMPARE(m_provider->downloadedFile(), std::nullopt);   // taken by the dialog
    UpdateSuccessDialog *success = successDialog();
    const QString saved = m_downloads + QStringLiteral("/tablorix-pos.exe");
    QCOMPARE(success->file(), std::optional<QString>(saved));
    QVERIFY(success->pathLabel());
    QVERIFY(!success->findChild<QLabel *>(QStringLiteral("successPicture"))->pixmap().isNull());
    QCOMPARE(success->offersToOpen(), link);
    // Only a valid signature gives a clickable link, which needs rich text. Otherwise the path is
    // shown as plain text, so nothing in it is read as markup.
    QCOMPARE(success->pathLabel()->textFormat(), link ? Qt::RichText : Qt::PlainText);
    QVERIFY(success->pathLabel()->text().contains(QDir::toNativeSeparators(saved)));

    if (link) {
        // Emits the label's signal directly, which follows the same route as a click without
        // having to hit the link's position in the text.
        emit success->pathLabel()->linkActivated(QUrl::fromLocalFile(saved).toString());
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(saved)});
        // The system cannot open it: the user is told where it is.
        m_openerAnswer = false;
        success->openFile();
        QCOMPARE(CustomToast::shown().size(), 1);
        QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Could not open file at ") + saved);
    } else {
        // Calling openFile() directly shows that the dialog itself refuses, beyond just not
        // showing a link.
        success->openFile();
        QVERIFY(m_opened.isEmpty());
    }

    QPointer<UpdateSuccessDialog> closing = success;
    QTest::mouseClick(success->closeButton(), Qt::LeftButton);
    // The dialog may be deleted on a later turn of the event loop, so this polls until the guarded
    // pointer becomes null.
    QTRY_VERIFY(!closing);
    QVERIFY(m_window.isVisible());
}

void TestUpdateChecker::backendStubOffersNoUpdate()
{
    // Stays in scope to the end of the test, since both the check and the download below go to its
    // address.
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    useAdmin(standIn.url());

    QCoro::waitFor(m_provider->checkForWindowsUpdate(&m_window));
    // The stub reports the program's own version. Equal versions are not newer, so the check
    // succeeds and still offers nothing.
    QCOMPARE(m_provider->latestVersion(), AppPref::programVersion());
    QVERIFY(!m_provider->isUpdateAvailable());
    QVERIFY(offerDialogs().isEmpty());

    // Called without an offer: the download must end by itself and leave neither a result nor a
    // file.
    QCoro::waitFor(m_provider->downloadUpdate());
    QCOMPARE(m_provider->downloadedFile(), std::nullopt);
    QCOMPARE(filesIn(m_downloads), QStringList());
}

// Creates the application object before the test object, which is needed because m_window is a
// widget member.
QTEST_MAIN(TestUpdateChecker)
#include "tst_update_checker.moc"
