// The scan dialog follows the shared holder through real scans against a
// fake scanner: a refused scan and a lost connection end in the error view
// with their own message, a scan that found nothing still succeeds; only the
// dialog's buttons close it, and "view menu" leaves the result and the files
// for the review it opens with the dialog's entry point.
#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace aimenu;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

// The review the dialog hands a successful scan over to; each test says what
// it records.
class RecordingReview final : public MenuScanReview {
public:
    // Runs inside open, so a test can record the state at the very moment of the handover. While
    // it is empty, open does nothing.
    std::function<void(AiMenuEntryPoint)> seen;
    void open(AiMenuEntryPoint entryPoint) override
    {
        if (seen)
            seen(entryPoint);
    }
};

// Drives the dialog with the real provider, repository and API client; only the server and the
// review behind it are replaced. Each test builds its repository, provider and dialog in that
// order, so they go away in reverse and the dialog never outlives the provider it follows. The
// client, the window, the preferences and the registered review are shared by all tests. A test
// that scans must therefore first point the client at its own address.
class TestUploadProcessDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The flush is waited for while the temporary folder still exists, because the preference file
    // lies in it.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void scanOutcomeView_data();
    void scanOutcomeView();
    void viewMenuHandsOverToTheReview();
    void cardFitsAPhoneWindow();
    void barFollowsTheUpload_data();
    void barFollowsTheUpload();
    void textsReadInEnglish();

private:
    ApiSettings settingsFor(const QString &url) const;
    QString menuPng();

    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<ApiClient> m_client;
    // Not owned: the service registry holds the instance, and this pointer only lets a test set
    // the callback.
    RecordingReview *m_review = nullptr;
};

// Gives both endpoints and the scanner service the same address, so one fake server, or one closed
// port, answers for them all.
ApiSettings TestUploadProcessDialog::settingsFor(const QString &url) const
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(url));
    settings.setService(QString::fromLatin1(AiMenuRepository::kServiceName), {QUrl(url), QString()});
    return settings;
}

// Writes a real picture file and returns its path. Repeated calls overwrite the same file, so
// tests must not expect two different pictures from it.
QString TestUploadProcessDialog::menuPng()
{
    const QString path = m_dir.filePath(QStringLiteral("menu.png"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    image.save(path, "PNG");
    return path;
}

void TestUploadProcessDialog::initTestCase()
{
    // Set before the preferences are initialised, so that the run works on a file in the temporary
    // folder.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // Starts on a closed address, so a test that sets up no server cannot reach one by accident.
    m_client = std::make_unique<ApiClient>(settingsFor(FakeHttpServer::closedBaseUrl()));
    // The review the dialog hands over to, as the module's setup registers it.
    m_review =
        static_cast<RecordingReview *>(&getIt().registerInstance<MenuScanReview>(std::make_unique<RecordingReview>()));
    // The window has to be clearly wider than the card, or the check for its full 420 width would
    // not hold.
    m_window.resize(900, 700);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestUploadProcessDialog::init()
{
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    CustomToast::closeAll();
}

void TestUploadProcessDialog::cleanup()
{
    // The callback holds references to locals of the test that just ended, so it must not be left
    // in place for the next one.
    m_review->seen = {};
}

void TestUploadProcessDialog::scanOutcomeView_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("messageKey");
    const int error = int(UploadProcessDialog::View::error);
    // The server's own word, busy, is not what the user sees: a refused scan shows the text about
    // unreadable images.
    QTest::newRow("refused") << "500" << error
                             << "managemenu_no_menu_items_extracted_from_any_image__provide_clearer_images";
    QTest::newRow("no server") << "closed" << error << "managemenu_no_internet_connection_1";
    // An empty key marks a row without an error message, and the label check is then skipped.
    QTest::newRow("found nothing") << "empty" << int(UploadProcessDialog::View::success) << "";
}

void TestUploadProcessDialog::scanOutcomeView()
{
    QFETCH(QString, way);
    QFETCH(int, view);
    QFETCH(QString, messageKey);
    // Declared before the repository, provider and dialog, so the server outlives them. In the
    // closed row it is never started.
    FakeHttpServer fake;
    if (way == QLatin1String("closed")) {
        m_client->setSettings(settingsFor(FakeHttpServer::closedBaseUrl()));
    } else {
        QVERIFY(fake.start());
        fake.reply("POST", QStringLiteral("/upload-menu"),
                   way == QLatin1String("500")
                       ? CannedReply::json("{\"detail\": \"busy\"}", 500)
                       : CannedReply::json(R"({"status": "success", "shop_id": "1001", "menu_id": "m1",
                                               "total_files": 1, "total_items": 0, "total_categories": 0,
                                               "categories": []})"));
        m_client->setSettings(settingsFor(fake.baseUrl()));
    }
    AiMenuRepository repository(*m_client);
    AIMenuProvider menu(repository);
    menu.addFiles({MenuFileRef::fromPath(menuPng())});

    UploadProcessDialog dialog(menu, AiMenuEntryPoint::admin, &m_window);
    // Opens without blocking, unlike exec, so the test can go on to start the scan itself.
    dialog.open();
    QCOMPARE(dialog.view(), UploadProcessDialog::View::loading);
    // The task is kept and waited for only after the next check, which lets the test see the
    // dialog while the scan is still under way.
    auto scanning = menu.getScannedMenu();
    QCOMPARE(dialog.view(), UploadProcessDialog::View::loading);
    QCoro::waitFor(std::move(scanning));
    QCOMPARE(int(dialog.view()), view);
    if (!messageKey.isEmpty())
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("scanErrorMessage"))->text(), l10n::tr(messageKey));

    // Escape, the close button of the window and a tap outside all go
    // through reject: the outcome stays on screen.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.reject();
    QVERIFY(dialog.isVisible());

    if (dialog.view() == UploadProcessDialog::View::error) {
        // Read before the click, to show that closing the error view changes neither the status
        // nor the picked files.
        const AiScanStatus status = menu.scanStatus();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("scanClose")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(menu.scanStatus(), status);
        QCOMPARE(menu.pickedFiles().size(), 1);   // ready to scan again
    }
}

void TestUploadProcessDialog::viewMenuHandsOverToTheReview()
{
    FakeHttpServer fake;
    QVERIFY(fake.start());
    fake.reply("POST", QStringLiteral("/upload-menu"),
               CannedReply::json(R"({"status": "success", "shop_id": "1001", "menu_id": "m2", "total_items": 1,
                                     "total_categories": 1, "categories": [{"category": "Soups", "items":
                                     [{"name": "Tomato Soup", "price": "4.50"}]}]})"));
    m_client->setSettings(settingsFor(fake.baseUrl()));
    AiMenuRepository repository(*m_client);
    AIMenuProvider menu(repository);
    menu.addFiles({MenuFileRef::fromPath(menuPng())});
    // A list instead of a flag, so that a second handover for one click would also fail the
    // comparison.
    QList<AiMenuEntryPoint> opened;
    std::optional<AiScanStatus> statusWhenOpened;
    // Starts as true, so the later check passes only if the callback ran and found no modal dialog
    // on screen.
    bool dialogShownWhenOpened = true;
    m_review->seen = [&](AiMenuEntryPoint entryPoint) {
        opened << entryPoint;
        statusWhenOpened = menu.scanStatus();
        dialogShownWhenOpened = QApplication::activeModalWidget() != nullptr;
    };

    // Uses the other entry point than the rest of the tests, so a dialog that passed on a fixed
    // one would be noticed.
    UploadProcessDialog dialog(menu, AiMenuEntryPoint::onboarding, &m_window);
    dialog.open();
    QCoro::waitFor(menu.getScannedMenu());
    QCOMPARE(dialog.view(), UploadProcessDialog::View::success);
    // Nothing is waited for after the click: closing, resetting the status and opening the review
    // must all happen within it.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("scanViewMenu")), Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(opened, QList<AiMenuEntryPoint>{AiMenuEntryPoint::onboarding});
    // The status is already idle when the review opens, but only the status was reset: the
    // response, the category and the picked file are still there for the review to use.
    QCOMPARE(statusWhenOpened, std::optional<AiScanStatus>(AiScanStatus::idle));
    QVERIFY(!dialogShownWhenOpened);
    QVERIFY(menu.scanResponse());
    QCOMPARE(menu.categories().size(), 1);
    QCOMPARE(menu.pickedFiles().size(), 1);
}

void TestUploadProcessDialog::barFollowsTheUpload_data()
{
    QTest::addColumn<double>("sent");
    QTest::addColumn<int>("maximum");   // 0: the moving bar of no known end
    QTest::addColumn<int>("value");
    QTest::newRow("nothing sent yet") << 0.0 << 0 << 0;
    // The share is rounded to whole percent: 0.426 is 42.6 and shows as 43, where cutting would
    // give 42.
    QTest::newRow("part sent") << 0.426 << 100 << 43;
    QTest::newRow("all sent, the scanner reads") << 1.0 << 0 << 0;
}

void TestUploadProcessDialog::barFollowsTheUpload()
{
    QFETCH(double, sent);
    QFETCH(int, maximum);
    QFETCH(int, value);
    AiMenuRepository repository(*m_client);
    AIMenuProvider menu(repository);
    UploadProcessDialog dialog(menu, AiMenuEntryPoint::admin, &m_window);
    // Child widgets are found by object name, so renaming one in the dialog breaks the lookup
    // here.
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("scanLoadingBar"));
    QVERIFY(bar);
    // A maximum of 0, with the minimum also 0, is how a Qt progress bar shows that the end is not
    // known.
    QCOMPARE(bar->maximum(), 0);
    // First brings the bar into its percent form. Without this step the rows for 0 and 1 would
    // pass even if the dialog ignored the signal, since the bar starts with a maximum of 0.
    emit menu.uploadProgressChanged(0.5);
    emit menu.uploadProgressChanged(sent);
    QCOMPARE(bar->maximum(), maximum);
    if (maximum > 0)
        QCOMPARE(bar->value(), value);
}

// The card keeps its 420 width on a wide window and narrows on a phone.
void TestUploadProcessDialog::cardFitsAPhoneWindow()
{
    AiMenuRepository repository(*m_client);
    AIMenuProvider menu(repository);
    UploadProcessDialog wide(menu, AiMenuEntryPoint::admin, &m_window);
    QCOMPARE(wide.width(), 420);
    // Never shown: its size alone is what the narrow dialog is measured against.
    QWidget phone;
    phone.resize(400, 800);
    UploadProcessDialog narrow(menu, AiMenuEntryPoint::admin, &phone);
    // At least 32 of the phone's width must stay free, so a 400 wide window allows a card of 368
    // at most.
    QVERIFY(narrow.width() <= 400 - 32);
}

// Every text of the three views has its English words, none shows its key.
void TestUploadProcessDialog::textsReadInEnglish()
{
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    // The texts are loaded before the dialog is built, so its labels and buttons are made with
    // English words.
    QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")}));
    AiMenuRepository repository(*m_client);
    AIMenuProvider menu(repository);
    UploadProcessDialog dialog(menu, AiMenuEntryPoint::admin, &m_window);
    QStringList texts;
    // The search also reaches widgets of views that are not showing, so all three views are
    // checked without running a scan.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    for (const QPushButton *button : dialog.findChildren<QPushButton *>())
        texts << button->text();
    texts.removeAll(QString());   // the pictures and the error message before a failure
    // Guards against a text that went missing, which the loop below could not notice. A label or
    // button added to the dialog changes this number.
    QCOMPARE(texts.size(), 7);
    // Translation keys are words joined by underscores, so an underscore on screen means that the
    // key was shown in place of its text.
    for (const QString &text : std::as_const(texts))
        QVERIFY2(!text.contains(QLatin1Char('_')), qPrintable(text));
    // The loaded language is shared by the whole process and is put back for whatever runs after
    // this test.
    l10n::AppLocalizations::resetCurrent();
}

// The tests create widgets, so they need a full QApplication.
QTEST_MAIN(TestUploadProcessDialog)
#include "tst_upload_process_dialog.moc"
