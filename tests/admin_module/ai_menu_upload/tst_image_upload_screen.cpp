// The menu upload screen over the shared menu-import state: each visit
// starts empty, the layout turns at a body 900 wide, drops keep menu files
// only (without a toast), the header counts the files, the replace note
// shows for an admin scan over an existing menu only, the meta line's sizes,
// and the scan button opening the scan dialog and running one scan against
// a fake scanner.
#include "admin_module/ai_menu_upload/ai_menu_upload_setup.h"
#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/model/menu_file.h"
#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"
#include "admin_module/ai_menu_upload/view/image_upload_screen.h"
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace aimenu;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Pictures of what was shown, for a person to look at, where asked for.
void shoot(QWidget *widget, const QString &name)
{
    testshot::shoot(widget, name);
}

// Reads the file names from the row labels in the widget tree rather than from the provider, so a
// test sees what is on screen. Labels that exist but are hidden are left out, and the names come
// in child order, which the comparisons rely on.
QStringList shownNames(const ImageUploadScreen *screen)
{
    // New rows show on the next turn of the loop.
    QCoreApplication::processEvents();
    QStringList names;
    for (const QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("menuFileName")))
        if (label->isVisibleTo(screen))
            names << label->text();
    return names;
}

}   // namespace

// The window, the client and the temporary directory last for the whole run, while the repository,
// the provider and the screen are made anew for each test. Tests change state through the provider
// or through real events and then check both the provider and the widgets.
class TestImageUploadScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The preference store lies in m_dir, which is removed when this object goes, so the flush is
    // waited for before that.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void everyVisitStartsEmpty();
    void layoutTurnsAt900_data();
    void layoutTurnsAt900();
    void dropKeepsMenuFilesOnly();
    void headerCountsAndRowsRemove();
    void replaceNoteByEntry_data();
    void replaceNoteByEntry();
    void sizeText_data();
    void sizeText();
    void metaLine();
    void boxAndBrowseOpenThePicker();
    void scanOpensTheDialogAndScansOnce();

private:
    ImageUploadScreen *open(int width, AiMenuEntryPoint entryPoint = AiMenuEntryPoint::admin,
                            bool hasExistingMenu = true);
    // With a format it writes a real picture; without one it writes ten bytes of plain text,
    // whatever the extension in the name says.
    QString file(const QString &name, const char *format = nullptr);
    void drop(QWidget *zone, const QStringList &paths);

    QTemporaryDir m_dir;
    QWidget m_window;
    // Each of these three is handed a reference to the one before it. Members are destroyed in
    // reverse order, so keep them declared client, repository, provider.
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<AiMenuRepository> m_repository;
    std::unique_ptr<AIMenuProvider> m_menu;
    QStringList m_toPick;
    int m_picks = 0;
};

void TestImageUploadScreen::initTestCase()
{
    testsupport::serverClient();   // the client the module's repository takes
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(*qApp);
    QVERIFY(
        QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QStringLiteral("US")})));
    // The store file is set before init(), so that the shop id below goes into the temporary
    // directory.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(FakeHttpServer::closedBaseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    m_window.resize(1280, 800);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    CustomToast::setHost(&m_window);
}

// Runs before every test and every data row, so no picked file or pick count carries over from the
// one before.
void TestImageUploadScreen::init()
{
    m_repository = std::make_unique<AiMenuRepository>(*m_client);
    m_toPick.clear();
    m_picks = 0;
    // Takes the place of the file dialog. It reads m_toPick through this at each call, so a test
    // can set the list after the provider is built. There is nothing to wait for inside, so the
    // task ends with the list at once.
    m_menu = std::make_unique<AIMenuProvider>(*m_repository, [this]() -> QCoro::Task<QStringList> {
        ++m_picks;
        QStringList chosen = m_toPick;
        co_return chosen;
    });
    CustomToast::closeAll();
}

// The order matters: dialogs and screens go first because they work on the provider, then the
// provider, then the repository it refers to.
void TestImageUploadScreen::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(widget))
            delete widget;
    // Direct children only, since deleting one also deletes everything below it; a recursive list
    // would still hold those freed pointers.
    for (QWidget *child : m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
    CustomToast::closeAll();
    m_menu.reset();
    m_repository.reset();
}

// Returns a screen that is ready to use and belongs to m_window, so cleanup() deletes it. The
// reset empties the provider, so files a test wants on the screen must be added after this call.
ImageUploadScreen *TestImageUploadScreen::open(int width, AiMenuEntryPoint entryPoint, bool hasExistingMenu)
{
    m_window.resize(width, 800);
    auto *screen = new ImageUploadScreen(*m_menu, entryPoint, hasExistingMenu, &m_window);
    screen->setGeometry(0, 0, width, 800);
    // Past the reset that follows the first frame.
    QSignalSpy reset(m_menu.get(), &AIMenuProvider::changed);
    screen->show();
    if (reset.isEmpty())
        reset.wait(5000);
    return screen;
}

// Creates the file in the temporary directory and returns its full path. The picture format is
// passed to save() explicitly, so it does not depend on how the extension is spelled, as with
// "Lunch Menu.JPEG".
QString TestImageUploadScreen::file(const QString &name, const char *format)
{
    const QString path = m_dir.filePath(name);
    if (format) {
        QImage image(240, 120, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path, format);
    } else {
        QFile text(path);
        text.open(QIODevice::WriteOnly);
        text.write("not a menu");
    }
    return path;
}

// Sends the enter and drop events straight to the zone, without a real drag. sendEvent() returns
// only after delivery, so the local mime data outlives both events. A failed QVERIFY here is
// recorded but leaves only this helper, not the test that called it.
void TestImageUploadScreen::drop(QWidget *zone, const QStringList &paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    const QPointF middle = QPointF(zone->rect().center());
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zone, &dropped);
}

void TestImageUploadScreen::everyVisitStartsEmpty()
{
    // What an earlier visit left: files, and a scan that ended.
    m_menu->addFiles({MenuFileRef::fromPath(file(QStringLiteral("old.png"), "PNG"))});
    ImageUploadScreen *screen = open(1280);
    QVERIFY(m_menu->pickedFiles().isEmpty());
    QCOMPARE(m_menu->scanStatus(), AiScanStatus::idle);
    QVERIFY(shownNames(screen).isEmpty());
    QVERIFY(screen->findChild<QLabel *>(QStringLiteral("menuNoFiles")));
    QVERIFY(screen->dropZone()->isEnabled());
    QVERIFY(!screen->scanButton()->isEnabled());
}

// 900 and 899 sit on the two sides of the turn: 900 itself is still wide.
void TestImageUploadScreen::layoutTurnsAt900_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::newRow("900") << 900 << true;
    QTest::newRow("899") << 899 << false;
    QTest::newRow("phone") << 400 << false;
}

void TestImageUploadScreen::layoutTurnsAt900()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    ImageUploadScreen *screen = open(width);
    QCOMPARE(screen->isWide(), wide);
    QVERIFY(!screen->dockedActions()->isVisibleTo(screen));
    if (wide) {
        QVERIFY(screen->scanButton());
        QVERIFY(!screen->scanButton()->isEnabled());
    } else {
        // In the narrow layout the button is null until a file is picked, not merely disabled as
        // in the wide one.
        QVERIFY(!screen->scanButton());
    }

    m_menu->addFiles({MenuFileRef::fromPath(file(QStringLiteral("menu.jpg"), "JPG"))});
    // Narrow: the docked bar comes with the first file; wide never has one.
    QCOMPARE(screen->dockedActions()->isVisibleTo(screen), !wide);
    // The button is asked for again instead of being kept from above, because in the narrow layout
    // there was none before the first file.
    QVERIFY(screen->scanButton() && screen->scanButton()->isEnabled());
    QVERIFY(screen->scanButton()->isVisibleTo(screen));
    QCOMPARE(shownNames(screen), QStringList{QStringLiteral("menu.jpg")});
    shoot(screen, QStringLiteral("upload_%1").arg(width));
}

void TestImageUploadScreen::dropKeepsMenuFilesOnly()
{
    ImageUploadScreen *screen = open(1280);
    const QString photo = file(QStringLiteral("Lunch Menu.JPEG"), "JPG");
    // The zone must accept a drag that mixes kinds; the sorting out happens at the drop. The text
    // file comes first, so one unfit file must not end the search.
    drop(screen->dropZone(), {file(QStringLiteral("notes.txt")), photo});
    QVERIFY(!screen->isDragging());
    QCOMPARE(m_menu->pickedFiles(), QList<MenuFileRef>{MenuFileRef::fromPath(photo)});
    QCOMPARE(shownNames(screen), QStringList{QStringLiteral("Lunch Menu.JPEG")});
    QVERIFY(testsupport::toastTexts().isEmpty());

    // The same photo again: still one row.
    drop(screen->dropZone(), {photo});
    QCOMPARE(shownNames(screen).size(), 1);

    // Hovering marks the box; leaving it clears the mark.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(photo)});
    // The event is sent by hand because drop() would also finish the drag, and the mark has to be
    // seen while it is still hovering.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(screen->dropZone(), &enter);
    QVERIFY(screen->isDragging());
    QDragLeaveEvent leave;
    QApplication::sendEvent(screen->dropZone(), &leave);
    QVERIFY(!screen->isDragging());
}

void TestImageUploadScreen::headerCountsAndRowsRemove()
{
    ImageUploadScreen *screen = open(1280);
    // The label exists from the start and is only hidden while there are no files, so this one
    // pointer serves the whole test.
    auto *count = screen->findChild<QLabel *>(QStringLiteral("menuFileCount"));
    QVERIFY(count);
    QCoreApplication::processEvents();
    QVERIFY(!count->isVisibleTo(screen));
    const QString pdf = file(QStringLiteral("drinks.pdf"));
    m_menu->addFiles({MenuFileRef::fromPath(file(QStringLiteral("a.png"), "PNG"))});
    QCOMPARE(count->text(), l10n::tr("managemenu_1_file"));
    QVERIFY(count->isVisibleTo(screen));
    m_menu->addFiles({MenuFileRef::fromPath(pdf)});
    QCOMPARE(count->text(), QStringLiteral("2 files"));
    QCOMPARE(shownNames(screen), (QStringList{QStringLiteral("a.png"), QStringLiteral("drinks.pdf")}));
    shoot(screen, QStringLiteral("upload_two_files"));

    // The first row's delete button takes that file off.
    const auto removes = screen->findChildren<managemenu::ManageMenuDeleteButton *>(QStringLiteral("menuFileRemove"));
    QCOMPARE(removes.size(), 2);
    QTest::mouseClick(removes.first(), Qt::LeftButton);
    QCOMPARE(m_menu->pickedFiles(), QList<MenuFileRef>{MenuFileRef::fromPath(pdf)});
    // The provider's list changes with the click, but the row may leave the screen a little later,
    // so this check retries.
    QTRY_COMPARE(shownNames(screen), QStringList{QStringLiteral("drinks.pdf")});
    QCOMPARE(count->text(), l10n::tr("managemenu_1_file"));
}

// Replacing the sample menu gives the dummyMenuReplace entry point and no note, even with a menu
// present. Otherwise the entry point is admin and the note follows hasExistingMenu.
void TestImageUploadScreen::replaceNoteByEntry_data()
{
    QTest::addColumn<bool>("replacesSampleMenu");
    QTest::addColumn<bool>("hasExistingMenu");
    QTest::addColumn<int>("entryPoint");
    QTest::addColumn<bool>("note");
    QTest::newRow("menu screens") << false << true << int(AiMenuEntryPoint::admin) << true;
    QTest::newRow("empty-menu card") << false << false << int(AiMenuEntryPoint::admin) << false;
    QTest::newRow("sample menu") << true << true << int(AiMenuEntryPoint::dummyMenuReplace) << false;
}

// Through the navigation entry the rest of the program opens it by.
void TestImageUploadScreen::replaceNoteByEntry()
{
    QFETCH(bool, replacesSampleMenu);
    QFETCH(bool, hasExistingMenu);
    QFETCH(int, entryPoint);
    QFETCH(bool, note);
    // The registry is shared by the whole process and this test runs once per row, so the module
    // is registered on the first row only.
    if (!nav::registry().offers(nav::Id::AiMenuUpload))
        setupAiMenuUpload();
    QWidget *page = nav::registry().call<nav::Id::AiMenuUpload>(replacesSampleMenu, hasExistingMenu);
    auto *screen = qobject_cast<ImageUploadScreen *>(page);
    QVERIFY(screen);
    // The parent makes cleanup() delete the page. setParent() also hides a widget, so show() has
    // to come after it.
    page->setParent(&m_window);
    page->setGeometry(0, 0, 1280, 800);
    page->show();
    QCOMPARE(int(screen->entryPoint()), entryPoint);
    QCOMPARE(screen->showsReplaceNote(), note);
    QCoreApplication::processEvents();
    QWidget *shown = screen->findChild<QWidget *>(QStringLiteral("menuReplaceNote"));
    // Without the note, the widget may be either absent or hidden; both count as not shown.
    QCOMPARE(shown != nullptr && shown->isVisibleTo(screen), note);
}

// Below 1048576 bytes the size is in whole kilobytes with halves rounded up: 1535 / 1024 is just
// under 1.5 and gives 1, 1536 / 1024 is 1.5 and gives 2. The unit is chosen before rounding, so
// 1048575 gives "1024 KB" and not "1.0 MB". From there on it is megabytes with one decimal.
void TestImageUploadScreen::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << qint64(0) << "0 KB";
    QTest::newRow("half a kilobyte rounds up") << qint64(512) << "1 KB";
    QTest::newRow("just under one and a half") << qint64(1535) << "1 KB";
    QTest::newRow("one and a half") << qint64(1536) << "2 KB";
    QTest::newRow("a byte short of a megabyte") << qint64(1048575) << "1024 KB";
    QTest::newRow("one megabyte") << qint64(1048576) << "1.0 MB";
    QTest::newRow("one and a half megabytes") << qint64(1572864) << "1.5 MB";
}

void TestImageUploadScreen::sizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(menuFileSizeText(bytes), text);
}

void TestImageUploadScreen::metaLine()
{
    const QString png = m_dir.filePath(QStringLiteral("big.png"));
    QFile sized(png);
    QVERIFY(sized.open(QIODevice::WriteOnly));
    // Sets the length without writing a picture: 1572864 / 1048576 = 1.5. The kind in the meta
    // line therefore comes from the name, not the content.
    QVERIFY(sized.resize(1572864));
    sized.close();
    QCOMPARE(menuFileMeta(MenuFileRef::fromPath(png)), QStringLiteral("PNG   1.5 MB"));
    const QString pdf = file(QStringLiteral("WINE.PDF"));
    // The ten bytes that file() writes round down to 0 KB.
    QCOMPARE(menuFileMeta(MenuFileRef::fromPath(pdf)), QStringLiteral("PDF   0 KB"));
    // Gone from disk since it was picked: the kind alone.
    QVERIFY(QFile::remove(png));
    QCOMPARE(menuFileMeta(MenuFileRef::fromPath(png)), QStringLiteral("PNG"));
}

void TestImageUploadScreen::boxAndBrowseOpenThePicker()
{
    ImageUploadScreen *screen = open(1280);
    m_toPick = {file(QStringLiteral("menu.png"), "PNG")};
    QTest::mouseClick(screen->dropZone(), Qt::LeftButton, {}, QPoint(12, 12));
    QTRY_COMPARE(m_picks, 1);
    QCOMPARE(shownNames(screen), QStringList{QStringLiteral("menu.png")});
    QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("menuBrowseFiles")), Qt::LeftButton);
    QTRY_COMPARE(m_picks, 2);
    // The picker returned the same path both times, and a file already in the list is not added
    // again.
    QCOMPARE(m_menu->pickedFiles().size(), 1);
}

void TestImageUploadScreen::scanOpensTheDialogAndScansOnce()
{
    FakeHttpServer fake;
    QVERIFY(fake.start());
    CannedReply answer = CannedReply::json(R"({"status": "success", "shop_id": "1001", "menu_id": "m1",
        "total_items": 1, "total_categories": 1,
        "categories": [{"category": "Soups", "items": [{"name": "Tomato Soup", "price": "4.50"}]}]})");
    // The reply is held back until releaseHeld(), which keeps the scan running for as long as the
    // busy state is being checked.
    answer.held = true;
    fake.reply("POST", QStringLiteral("/upload-menu"), answer);
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(fake.baseUrl()));
    settings.setService(QString::fromLatin1(AiMenuRepository::kServiceName), {QUrl(fake.baseUrl()), QString()});
    // init() does not rebuild the client, so these settings stay for the rest of the run. Test
    // slots run in the order they are declared, and this one is last.
    m_client->setSettings(settings);

    // Uses the narrow layout, where the button sits in the docked bar, and an entry point other
    // than the default, so the check on the dialog proves that it was passed on.
    ImageUploadScreen *screen = open(899, AiMenuEntryPoint::dummyMenuReplace, true);
    m_menu->addFiles({MenuFileRef::fromPath(file(QStringLiteral("menu.png"), "PNG"))});
    managemenu::ManageMenuButton *scan = screen->scanButton();
    QVERIFY(scan && scan->isEnabled());
    QTest::mouseClick(scan, Qt::LeftButton);

    // The click has to return while the dialog is open; a dialog that blocked until closed would
    // keep the test from getting here.
    UploadProcessDialog *dialog = testsupport::openDialog<UploadProcessDialog>();
    QVERIFY(dialog);
    QCOMPARE(dialog->entryPoint(), AiMenuEntryPoint::dummyMenuReplace);
    QVERIFY(m_menu->isScanning());
    QVERIFY(scan->isBusy());
    // Waits until the upload has reached the server, so the second press falls in the middle of a
    // running scan.
    QTRY_COMPARE(fake.heldCount(), 1);
    // Busy: a second press starts nothing.
    scan->click();
    // One released reply means that the second press had sent no request of its own; the request
    // count below confirms it once the scan has ended.
    QCOMPARE(fake.releaseHeld(), 1);
    QTRY_COMPARE(m_menu->scanStatus(), AiScanStatus::success);
    QCOMPARE(dialog->view(), UploadProcessDialog::View::success);
    QCOMPARE(fake.requestsTo(QStringLiteral("/upload-menu")).size(), 1);
    QCOMPARE(m_menu->categories().size(), 1);
    QVERIFY(!scan->isBusy());
}

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestImageUploadScreen)
#include "tst_image_upload_screen.moc"
