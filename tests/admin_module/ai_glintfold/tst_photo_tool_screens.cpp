// The item photo tool's screens on the offscreen platform. Against the
// stand-in of the back end, on phone and desktop widths: an item's photo is
// picked, enhanced, put on a chosen background and saved, and the list shows
// the item's new picture, a PNG three times the preview box. Against fakes:
// the list loads nothing without a signed-in shop, filters at each
// keystroke and by category, and shows the image icon for an item without
// a picture or whose picture fails; the colour tiles and the picker follow
// the chosen colour; the capture keeps its corners and a translucent
// background clear; a processing view closed before the enhancer answers
// opens nothing; a refused save shows its failure and sends no notice.
#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "admin_module/ai_glintfold/repository/ai_glintfold_repository.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_dialog_widget.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_header_widget.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_item_list.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_item_widget.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_process_widget.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_result_widget.h"
#include "admin_module/ai_glintfold/view/ai_glintfold_screen.h"
#include "admin_module/ai_glintfold/view/background_color_picker.h"
#include "admin_module/ai_glintfold/view/glintfold_picture.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/asset_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/screenshot.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace aiglintfold;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// The visible widget of type T, wherever it is shown (a dialog or a page).
template<typename T>
T *shown()
{
    // Returns the first visible match or null, so callers poll it until the view appears. Hidden
    // widgets and those not yet shown are passed over; alive() counts them.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *view = qobject_cast<T *>(widget); view && view->isVisible())
            return view;
    }
    return nullptr;
}

// Counts existing widgets of the type, visible or not. A closed view counts until it is really
// destroyed, so a result of 0 proves that it was deleted and not just hidden.
template<typename T>
int alive()
{
    int count = 0;
    for (QWidget *widget : QApplication::allWidgets())
        count += qobject_cast<T *>(widget) ? 1 : 0;
    return count;
}

// Red rises from 100 to 139 across the default width (79 * 40 / 80 = 39) and the other channels
// are fixed. The alpha-free format makes the photo opaque, which the capture test relies on.
QString writePhoto(const QString &path, const QSize &size = QSize(80, 60))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(100 + (x * 40) / image.width(), 110, 120));
    image.save(path, "PNG");
    return path;
}

// Encodes a small one-colour picture in memory, to serve as the body of a fake picture reply.
QByteArray pngBytes(const QColor &color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reads the model, not the row widgets, so the names are right as soon as the filter has run, even
// before the rows have been built again.
QStringList rowNames(AiGlintfoldItemList *list)
{
    QStringList names;
    for (const GlintfoldItemRow &row : list->rows()->records())
        names << QString::fromStdString(row.item.value("item_Name", std::string()));
    return names;
}

// A menu of two categories; "Salads" has no name to offer in the filter.
const char kItemData[] = R"({"success": true, "data": [
    {"id": 5, "cate_name": "Pizza", "item_list": [
        {"item_Id": 11, "item_Name": "Margherita", "item_Image": "margherita.png", "shop_Id": 1001},
        {"item_Id": 12, "item_Name": "Pepperoni", "item_Image": ""}]},
    {"id": 6, "cate_name": "", "item_list": [{"item_Id": 13, "item_Name": "Greek Salad", "item_Image": "gone.png"}]},
    {"id": 7, "cate_name": "Drinks", "item_list": [{"item_Id": 14, "item_Name": "Cola"}]}]})";

}   // namespace

class TestPhotoToolScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void noShopLoadsNothing();
    void listFiltersAndThumbnails();
    void tilesFollowTheColour();
    void captureKeepsCornersClear_data();
    void captureKeepsCornersClear();
    void wholeFlowAgainstStub_data();
    void wholeFlowAgainstStub();
    void closedProcessingOpensNothing_data();
    void closedProcessingOpensNothing();
    void refusedSaveShowsFailure();

private:
    // `kitchen`: the menu-change notice's address, the main one when empty.
    void pointAt(const QString &main, const QString &enhancer, const QString &kitchen = QString());
    void makeTool();
    // Gives out plain pointers to objects this fixture owns, so makeTool() must have run first and
    // the views must be gone before cleanup() frees them.
    GlintfoldServices services() { return {m_tool.get(), m_menuSync.get()}; }
    AiGlintfoldScreen *openScreen(int width);
    AiGlintfoldResultWidget *openResult(int width, std::optional<QString> link = std::nullopt);
    void shoot(QWidget *widget, const QString &name);

    QTemporaryDir m_dir;
    QWidget m_window;
    // Owned by m_window through its parent; navigatorKey() shows its pages in it.
    QStackedWidget *m_host = nullptr;
    // What the picker will answer next. Empty stands for a cancelled pick; init() empties it
    // before each test.
    std::optional<QString> m_pick;
    // The provider holds on to the repository it was given, so each repository is declared before
    // its provider and is destroyed after it.
    std::unique_ptr<AiGlintfoldRepository> m_repository;
    std::unique_ptr<AiGlintfoldProvider> m_tool;
    std::unique_ptr<menusync::MenuSyncRepository> m_menuSyncRepository;
    std::unique_ptr<menusync::MenuSyncProvider> m_menuSync;
};

void TestPhotoToolScreens::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    AppStyle::apply(*static_cast<QApplication *>(QCoreApplication::instance()));
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    const QString cache = m_dir.filePath(QStringLiteral("pictures"));
    // The cache is created at its first use and writes into the temporary directory, so pictures
    // from an earlier run cannot satisfy a load. The path is captured by value because the factory
    // runs after this method has ended.
    getIt().registerLazySingleton<NetworkImageCache>([cache] { return std::make_unique<NetworkImageCache>(cache); });
    auto *column = new QVBoxLayout(&m_window);
    // Without margins the pages get the full window width, so the width passed to openScreen() is
    // the width the layout sees.
    column->setContentsMargins(0, 0, 0, 0);
    m_host = new QStackedWidget(&m_window);
    column->addWidget(m_host);
    navigatorKey().attach(m_host);
    CustomToast::setHost(&m_window);
    m_window.resize(1280, 800);
    // The window has to be shown: shown() and the visibility checks accept only widgets whose
    // parents are visible too.
    m_window.show();
}

void TestPhotoToolScreens::init()
{
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    // Messages of the test before would otherwise still be listed and upset the checks that expect
    // none.
    CustomToast::closeAll();
    m_pick.reset();
    // The landing screen under the tool's screen.
    navigatorKey().pushAndRemoveAll(new QWidget);
}

// Views go first and the objects they point to last. Reversing this would leave widgets holding
// pointers to a destroyed provider while they are being taken down.
void TestPhotoToolScreens::cleanup()
{
    navigatorKey().pushAndRemoveAll(new QWidget);
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(widget))
            widget->deleteLater();
    // deleteLater() waits for an event loop, and none need run between tests. Delivering the
    // deferred deletions here makes sure the dialogs are gone before the provider is freed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_tool.reset();
    m_repository.reset();
    m_menuSync.reset();
    m_menuSyncRepository.reset();
}

// Replaces the settings of the one client shared by the repositories, so it also redirects those
// that already exist. Main, Admin and, by default, the kitchen display share an address; the
// enhancer has its own.
void TestPhotoToolScreens::pointAt(const QString &main, const QString &enhancer, const QString &kitchen)
{
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(main));
    settings.setBaseUrl(ApiEndpoint::KitchenDisplay, QUrl(kitchen.isEmpty() ? main : kitchen));
    settings.setService(QString::fromLatin1(AiGlintfoldRepository::kServiceName), {QUrl(enhancer), QString()});
    testsupport::serverClient().setSettings(settings);
}

// Builds fresh objects for a test. The picker reads m_pick when it is called, not now, so a test
// can change the answer between two clicks on the same screen.
void TestPhotoToolScreens::makeTool()
{
    m_repository = std::make_unique<AiGlintfoldRepository>(testsupport::serverClient());
    m_tool = std::make_unique<AiGlintfoldProvider>(*m_repository, [this]() -> QCoro::Task<std::optional<QString>> {
        // A copy: a member named in co_return is moved out.
        std::optional<QString> pick = m_pick;
        co_return pick;
    });
    m_menuSyncRepository = std::make_unique<menusync::MenuSyncRepository>(testsupport::serverClient());
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_menuSyncRepository);
}

AiGlintfoldScreen *TestPhotoToolScreens::openScreen(int width)
{
    // The window is resized before the screen is built, so the screen starts out in the phone or
    // desktop layout under test.
    m_window.resize(width, 800);
    auto *screen = new AiGlintfoldScreen(services());
    navigatorKey().push(screen);
    return screen;
}

// Opens the result view directly, without an enhancement before it. With no link given it has just
// the picked photo to show, so tests of the colours and the capture need no enhancer.
AiGlintfoldResultWidget *TestPhotoToolScreens::openResult(int width, std::optional<QString> link)
{
    m_window.resize(width, 800);
    const QString photo = writePhoto(m_dir.filePath(QStringLiteral("picked.png")));
    return AiGlintfoldResultWidget::open(&m_window, services(), {photo, QStringLiteral("11"), QStringLiteral("null")},
                                         std::move(link));
}

// Pictures of the screens for a person to look at, when asked for.
void TestPhotoToolScreens::shoot(QWidget *widget, const QString &name)
{
    if (!testshot::wanted())
        return;
    // Rows and dialogs waiting for deletion are removed first, so that they do not appear in the
    // picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    testshot::shoot(widget, QStringLiteral("photo-tool-") + name);
}

// The fake would answer with a full menu, so an empty list here comes from no request being sent
// and not from an empty reply.
void TestPhotoToolScreens::noShopLoadsNothing()
{
    FakeHttpServer fake;
    QVERIFY(fake.start());
    fake.reply("GET", QStringLiteral("/api/MenuMaster/GetItemDetailsByShopIdMasterWithSoldOUtNew"),
               CannedReply::json(kItemData));
    pointAt(fake.baseUrl(), fake.baseUrl());
    makeTool();
    QCoro::waitFor(AppPref::setShopId(QString()));

    AiGlintfoldScreen *screen = openScreen(1280);
    // Lets work that the screen has queued run first; otherwise the absence of requests would only
    // show that nothing had had time to start.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QVERIFY(fake.requests().isEmpty());
    QCOMPARE(screen->shownPage(), screen->emptyText());
    QCOMPARE(screen->emptyText()->text(), QStringLiteral("No items found"));
}

void TestPhotoToolScreens::listFiltersAndThumbnails()
{
    FakeHttpServer fake;
    QVERIFY(fake.start());
    // The items wait until the categories are in: the item data's categories, which come last, stay.
    CannedReply items = CannedReply::json(kItemData);
    // Only the first load is held back, to fix the order of the two replies. The second reply
    // serves the screen opened again at the end, which must load without help.
    CannedReply waiting = items;
    waiting.held = true;
    fake.replySequence("GET", QStringLiteral("/api/MenuMaster/GetItemDetailsByShopIdMasterWithSoldOUtNew"),
                       {waiting, items});
    fake.reply("GET", QStringLiteral("/api/MenuMaster/GetCategoryShopWise"),
               CannedReply::json(R"({"success": true, "data": [{"id": 5, "cate_name": "Pizza"}]})"));
    CannedReply picture{200, pngBytes(Qt::darkGreen), "image/png"};
    // Only this picture has a canned reply. "gone.png" has none, which makes its load fail.
    fake.reply("GET", QStringLiteral("/FoodItemImages/margherita.png"), picture);
    pointAt(fake.baseUrl(), fake.baseUrl());
    makeTool();

    AiGlintfoldScreen *screen = openScreen(1280);
    AiGlintfoldItemList *list = screen->list();
    QTRY_COMPARE(fake.heldCount(), 1);
    // One category shows that the shorter category reply has been taken in while the items are
    // still held; the loader must stay until those arrive as well.
    QTRY_COMPARE(m_tool->categoryList().size(), 1);
    QCOMPARE(screen->shownPage(), screen->loader());
    fake.releaseHeld();
    QTRY_COMPARE(list->rows()->rowCount(), 4);
    QTRY_VERIFY(!m_tool->isLoading());
    QCOMPARE(screen->shownPage(), static_cast<QWidget *>(list));
    QCOMPARE(rowNames(list), (QStringList{QStringLiteral("Cola"), QStringLiteral("Greek Salad"),
                                          QStringLiteral("Pepperoni"), QStringLiteral("Margherita")}));
    QCOMPARE(fake.requests().first().query.queryItemValue(QStringLiteral("ShopId")), QStringLiteral("1001"));

    // Two columns filled row by row.
    QTRY_VERIFY(list->rowAt(3));
    const QRect first = list->visualRect(list->rows()->index(0, 0));
    const QRect second = list->visualRect(list->rows()->index(1, 0));
    const QRect third = list->visualRect(list->rows()->index(2, 0));
    QCOMPARE(second.top(), first.top());
    QVERIFY(second.left() > first.left());
    QCOMPARE(third.left(), first.left());
    QCOMPARE(list->rowAt(0)->height(), AiGlintfoldItemList::kWideRowHeight);

    // The picture loads; a missing one, an empty name and a failed load show the icon.
    QTRY_COMPARE(list->rowAt(3)->thumbnail()->state(), GlintfoldPicture::State::shown);
    // The version query makes the address differ from that of an earlier load, so a replaced
    // picture under the same name is not mistaken for the cached one.
    QVERIFY(
        list->rowAt(3)->thumbnail()->url().toString().contains(QStringLiteral("/FoodItemImages/margherita.png?v=")));
    // Row 0 is Cola, which has no picture field, and row 2 is Pepperoni, whose field is empty.
    // Neither has anything to wait for, so no polling is needed, unlike for the failing load of
    // row 1.
    QCOMPARE(list->rowAt(0)->thumbnail()->state(), GlintfoldPicture::State::none);
    QCOMPARE(list->rowAt(2)->thumbnail()->state(), GlintfoldPicture::State::none);
    QTRY_COMPARE(list->rowAt(1)->thumbnail()->state(), GlintfoldPicture::State::failed);
    QVERIFY(list->rowAt(1)->thumbnail()->image().isNull());
    shoot(&m_window, QStringLiteral("list-wide"));

    // The filter offers the categories that have an id and a name.
    QComboBox *categories = screen->header()->categoryDropdown();
    QStringList offered;
    for (int index = 0; index < categories->count(); ++index)
        offered << categories->itemText(index);
    QCOMPARE(offered,
             (QStringList{QStringLiteral("All Categories"), QStringLiteral("Pizza"), QStringLiteral("Drinks")}));
    QCOMPARE(categories->currentText(), QStringLiteral("All Categories"));

    // Each keystroke filters at once.
    QLineEdit *search = screen->header()->searchItemWidget();
    QCOMPARE(search->placeholderText(), QStringLiteral("Search Item Name"));
    // Typing in mixed case shows that case is ignored: "er" is in Pepperoni and Margherita but not
    // in Greek Salad. The added "o" leaves only Pepperoni, and Backspace must widen the list
    // again.
    QTest::keyClicks(search, QStringLiteral("eR"));
    QCOMPARE(rowNames(list), (QStringList{QStringLiteral("Pepperoni"), QStringLiteral("Margherita")}));
    QTest::keyClick(search, Qt::Key_O);
    QCOMPARE(rowNames(list), QStringList{QStringLiteral("Pepperoni")});
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(rowNames(list), (QStringList{QStringLiteral("Pepperoni"), QStringLiteral("Margherita")}));
    // The guarded pointer turns null when its row is destroyed, which is how the check below tells
    // a rebuilt row from one that was kept.
    const QPointer<AiGlintfoldItemWidget> built = list->rowAt(1);
    search->clear();
    QCOMPARE(list->rows()->rowCount(), 4);
    // Each change of the list builds its rows, and asks for their pictures, anew.
    QTRY_VERIFY(!built && list->rowAt(3));
    QTRY_COMPARE(list->rowAt(3)->thumbnail()->state(), GlintfoldPicture::State::shown);

    // activated() stands for a choice made by the user; changing the index from code would not
    // send it. The tool then holds the category id as text.
    emit categories->activated(categories->findText(QStringLiteral("Pizza")));
    QCOMPARE(m_tool->selectedCategoryId(), QStringLiteral("5"));
    QCOMPARE(rowNames(list), (QStringList{QStringLiteral("Pepperoni"), QStringLiteral("Margherita")}));
    // Cola matches the text but is not in Pizza, so nothing is left and the empty page shows.
    // Clearing the field keeps the category, which leaves two rows and not four.
    QTest::keyClicks(search, QStringLiteral("co"));
    QCOMPARE(screen->shownPage(), screen->emptyText());
    search->clear();
    QCOMPARE(list->rows()->rowCount(), 2);

    // Opened again: filters cleared, an empty field, everything listed.
    navigatorKey().pop();
    // The provider is the same as before and still had Pizza selected, so the full list proves
    // that opening the screen clears the filters.
    AiGlintfoldScreen *again = openScreen(400);
    QTRY_COMPARE(again->list()->rows()->rowCount(), 4);
    QTRY_VERIFY(!m_tool->isLoading());
    QVERIFY(again->header()->searchItemWidget()->text().isEmpty());
    QCOMPARE(again->header()->categoryDropdown()->currentText(), QStringLiteral("All Categories"));
    QVERIFY(again->list()->isNarrow());
    QTRY_VERIFY(again->list()->rowAt(1));
    // In the phone layout the second item also starts at the left edge, so there is a single
    // column; in the wide layout it stood to the right of the first.
    QCOMPARE(again->list()->visualRect(again->list()->rows()->index(1, 0)).left(), 0);
    shoot(&m_window, QStringLiteral("list-phone"));
}

void TestPhotoToolScreens::tilesFollowTheColour()
{
    pointAt(FakeHttpServer::closedBaseUrl(), FakeHttpServer::closedBaseUrl());
    makeTool();
    AiGlintfoldResultWidget *result = openResult(1280);
    QTRY_VERIFY(views::isShown(result));
    const QList<BackgroundTile *> &tiles = result->colorTiles();
    QCOMPARE(tiles.size(), 7);
    // Collects the index of each marked tile and not just the first, so the comparisons also catch
    // two tiles marked at once.
    auto chosen = [&] {
        QList<int> on;
        for (int index = 0; index < tiles.size(); ++index)
            if (tiles.at(index)->isChosen())
                on << index;
        return on;
    };
    QCOMPARE(chosen(), QList<int>{0});
    QVERIFY(!result->pickerTile()->isChosen());

    QTest::mouseClick(tiles.at(6), Qt::LeftButton);
    QCOMPARE(m_tool->selectedColorIndex(), 6);
    QCOMPARE(m_tool->selectedBgColor(), QColor(Qt::black));
    QCOMPARE(chosen(), QList<int>{6});
    QCOMPARE(result->previewBox()->look().ground, QColor(Qt::black));

    // Cancel changes nothing; Select takes the picked colour as index -1.
    QTest::mouseClick(result->pickerTile(), Qt::LeftButton);
    BackgroundColorPicker *picker = nullptr;
    // The search is repeated until the picker is visible, and each attempt stores its result. The
    // extra parentheses keep the assignment a single value inside the macro.
    QTRY_VERIFY((picker = shown<BackgroundColorPicker>()));
    QCOMPARE(picker->windowTitle(), QStringLiteral("Pick Background Color"));
    QCOMPARE(picker->color().rgba(), QColor(Qt::black).rgba());
    QCOMPARE(picker->area()->size(), QSize(300, 210));
    // The top right corner of the area: full saturation and value of the hue (red).
    QTest::mouseClick(picker->area(), Qt::LeftButton, {}, QPoint(299, 0));
    QCOMPARE(picker->color().red(), 255);
    QVERIFY(picker->color().green() < 5 && picker->color().blue() < 5);
    QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    QTRY_VERIFY(!shown<BackgroundColorPicker>());
    QCOMPARE(m_tool->selectedColorIndex(), 6);

    QTest::mouseClick(result->pickerTile(), Qt::LeftButton);
    QTRY_VERIFY((picker = shown<BackgroundColorPicker>()));
    // Hue is given as a fraction of the circle: 1/3 is 120 degrees, which at full saturation and
    // value is pure green, 0, 255, 0. Its lightness is (1 + 0) / 2, shown as 50%.
    picker->setHsv(1.0 / 3, 1, 1, 1);
    // The text is split at double spaces and its second field compared, so the label in front and
    // whatever follows do not matter.
    QCOMPARE(picker->rgbText()->text().section(QStringLiteral("  "), 1, 1), QStringLiteral("0, 255, 0"));
    QVERIFY(picker->hslText()->text().startsWith(QStringLiteral("HSL  120°, 100%, 50%")));
    shoot(picker, QStringLiteral("picker"));
    QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("selectButton")), Qt::LeftButton);
    QTRY_VERIFY(!shown<BackgroundColorPicker>());
    QCOMPARE(m_tool->selectedColorIndex(), -1);
    QCOMPARE(m_tool->selectedBgColor().rgb(), QColor(0, 255, 0).rgb());
    // Index -1 matches none of the tiles, so the mark moves from the black tile to the picker
    // tile.
    QVERIFY(chosen().isEmpty());
    QVERIFY(result->pickerTile()->isChosen());
    shoot(result->window(), QStringLiteral("result-wide"));
}

void TestPhotoToolScreens::captureKeepsCornersClear_data()
{
    QTest::addColumn<QColor>("ground");
    QTest::newRow("opaque") << QColor(200, 30, 40);
    QTest::newRow("translucent") << QColor(20, 40, 220, 128);
}

// Checks the saved file pixel by pixel. Positions are written as points times 3, because the
// capture is drawn at three pixels a point: 360 x 220 becomes 1080 x 660.
void TestPhotoToolScreens::captureKeepsCornersClear()
{
    QFETCH(QColor, ground);
    pointAt(FakeHttpServer::closedBaseUrl(), FakeHttpServer::closedBaseUrl());
    makeTool();
    AiGlintfoldResultWidget *result = openResult(1280);
    QTRY_VERIFY(views::isShown(result));
    m_tool->updateBgColor(ground, -1);
    const QSize box = result->previewBox()->size();
    QCOMPARE(box, QSize(360, 220));

    const std::optional<QString> file = result->_captureWidgetToImage();
    QVERIFY(file);
    QVERIFY2(QFileInfo(*file).fileName().startsWith(QStringLiteral("enhanced_menu_")), qPrintable(*file));
    QCOMPARE(QFileInfo(*file).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QImage picture(*file);
    // The capture lands in the system's temporary folder, outside m_dir, so it is deleted as soon
    // as it has been read and before a failing check could leave it behind.
    QFile::remove(*file);
    QCOMPARE(picture.size(), box * 3);
    QVERIFY(picture.hasAlphaChannel());
    // Besides the four outermost pixels, (6, 6) is tested: two points in from both edges it still
    // lies outside the rounded corner, so a merely clipped corner pixel would not pass.
    for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
                                QPoint(picture.width() - 1, picture.height() - 1), QPoint(6, 6)})
        QCOMPARE(qAlpha(picture.pixel(corner)), 0);
    // Beside the photo, which is drawn whole in the middle: the background.
    const QColor beside = picture.pixelColor(10 * 3, 110 * 3);
    // A difference of 2 is allowed for rounding, which matters for the translucent ground with its
    // alpha of 128.
    QVERIFY2(qAbs(beside.alpha() - ground.alpha()) <= 2, qPrintable(QString::number(beside.alpha())));
    QVERIFY2(qAbs(beside.red() - ground.red()) <= 2 && qAbs(beside.blue() - ground.blue()) <= 2,
             qPrintable(beside.name(QColor::HexArgb)));
    // The photo itself is opaque.
    QCOMPARE(picture.pixelColor(180 * 3, 110 * 3).alpha(), 255);
}

void TestPhotoToolScreens::wholeFlowAgainstStub_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("desktop") << 1280;
    QTest::newRow("phone") << 400;
}

void TestPhotoToolScreens::wholeFlowAgainstStub()
{
    QFETCH(int, width);
    std::unique_ptr<BackendStub> stub;
    quint16 port = 0;
    quint16 push = 0;
    standin::start(stub, port, {.pushPort = &push});
    if (QTest::currentTestFailed())
        return;
    const QString url = standin::urlOf(port);
    pointAt(url, url, standin::urlOf(push));
    makeTool();
    const bool narrow = width < 600;

    AiGlintfoldScreen *screen = openScreen(width);
    AiGlintfoldItemList *list = screen->list();
    QTRY_VERIFY_WITH_TIMEOUT(list->rows()->rowCount() > 0 && !m_tool->isLoading(), 10000);
    QTRY_VERIFY(list->rowAt(0));
    // A copy, since the save reloads the list and replaces its records; the old picture name is
    // needed afterwards for comparison.
    const nlohmann::ordered_json item = list->rows()->record(0).item;
    const qint64 itemId = item.value("item_Id", qint64(0));
    QVERIFY(itemId > 0);

    // A cancelled pick opens nothing.
    QTest::mouseClick(list->rowAt(0)->uploadButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!shown<AiGlintfoldDialogWidget>());

    m_pick = writePhoto(m_dir.filePath(QStringLiteral("dull.png")), QSize(120, 90));
    QTest::mouseClick(list->rowAt(0)->uploadButton(), Qt::LeftButton);
    AiGlintfoldDialogWidget *photoView = nullptr;
    QTRY_VERIFY((photoView = shown<AiGlintfoldDialogWidget>()));
    QCOMPARE(photoView->photo().path, *m_pick);
    QCOMPARE(photoView->photo().itemId, QString::number(itemId));
    // This item names no shop, and the missing id travels as the text "null". The save still works
    // because it uses the shop stored in the preferences.
    QCOMPARE(photoView->photo().shopId, QStringLiteral("null"));
    QCOMPARE(photoView->showImageWidget()->state(), GlintfoldPicture::State::shown);
    QCOMPARE(photoView->showImageWidget()->height(), 240);
    // The title label belongs to the wide dialog. On a phone the same view is a page of the
    // navigator, which the next check confirms.
    QCOMPARE(bool(photoView->findChild<QLabel *>(QStringLiteral("aiGlintfoldTitle"))), !narrow);
    if (narrow)
        QVERIFY(navigatorKey().isShowing(photoView));
    shoot(photoView->window(), QStringLiteral("photo-") + QString::number(width));

    QTest::mouseClick(photoView->aiProcessWidget(), Qt::LeftButton);
    AiGlintfoldResultWidget *result = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((result = shown<AiGlintfoldResultWidget>()), 10000);
    // The result must replace the two views before it. They are deleted later through the event
    // loop, so their number is polled down to 0.
    QTRY_COMPARE(alive<AiGlintfoldProcessWidget>(), 0);
    QTRY_COMPARE(alive<AiGlintfoldDialogWidget>(), 0);
    QCOMPARE(m_tool->state(), GlintfoldState::success);
    QTRY_COMPARE(result->previewBox()->state(), GlintfoldPicture::State::shown);
    // The link ends in the tool's timestamp, so a second enhancement with the same file name is
    // loaded afresh.
    QVERIFY(result->previewBox()->url().toString().endsWith(QStringLiteral("?v=") + m_tool->timestamp()));
    QCOMPARE(result->previewBox()->image().size(), QSize(120, 90));
    // The tile is 36 points wide on desktop and 35 on a phone, plus 4 in either case: 40 and 39 in
    // all.
    QCOMPARE(result->colorTiles().first()->width(), (narrow ? 35 : 36) + 4);
    QTest::mouseClick(result->colorTiles().at(2), Qt::LeftButton);
    // Measured now, because the view is destroyed after the save while the size is needed to check
    // the stored picture.
    const QSize box = result->previewBox()->size();
    shoot(result->window(), QStringLiteral("result-") + QString::number(width));

    const QString before = QString::fromStdString(item.value("item_Image", std::string()));
    QTest::mouseClick(result->useButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        testsupport::toastTexts(CustomToast::Kind::Success).contains(QStringLiteral("Image enhanced successfully")),
        10000);
    QTRY_COMPARE(alive<AiGlintfoldResultWidget>(), 0);
    // Exactly one notice: a successful save must tell the other screens once, neither skipping it
    // nor repeating it.
    QCOMPARE(stub->menuChangeNotices(), 1);
    QVERIFY(navigatorKey().isShowing(screen));

    // The reload shows the stored picture: the preview box at three pixels a point.
    QTRY_VERIFY_WITH_TIMEOUT(!m_tool->isLoading() && list->rowAt(0), 10000);
    // Row 0 is still the same item after the reload; the item id inside the new picture name
    // confirms it.
    const QString saved = QString::fromStdString(list->rows()->record(0).item.value("item_Image", std::string()));
    QVERIFY2(saved != before && saved.startsWith(QStringLiteral("item_%1_").arg(itemId)), qPrintable(saved));
    QTRY_COMPARE(list->rowAt(0)->thumbnail()->state(), GlintfoldPicture::State::shown);
    const std::optional<QByteArray> stored = stub->uploadedItemPicture(saved);
    QVERIFY(stored);
    const QImage picture = QImage::fromData(*stored);
    QCOMPARE(picture.size(), box * 3);
    // The list keeps the downloaded picture at its full size, so the thumbnail's image can be
    // compared directly with the stored one.
    QCOMPARE(list->rowAt(0)->thumbnail()->image().size(), picture.size());
    // The chosen background behind the photo.
    QCOMPARE(picture.pixelColor(8 * 3, box.height() / 2 * 3).rgb(), AiGlintfoldProvider::bgColors().at(2).rgb());
}

void TestPhotoToolScreens::closedProcessingOpensNothing_data()
{
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("enhanced") << true;
    QTest::newRow("refused") << false;
}

// The reply is held so that the view can be closed while the upload is under way. Both outcomes
// are tried, because success would open the result view and failure would show a message.
void TestPhotoToolScreens::closedProcessingOpensNothing()
{
    QFETCH(bool, succeeds);
    FakeHttpServer fake;
    QVERIFY(fake.start());
    CannedReply answer = succeeds ? CannedReply::json(R"({"data": {"processed": [{"download_url": "/out/a.png"}]}})")
                                  : CannedReply::json(R"({"detail": "busy"})", 500);
    answer.held = true;
    fake.reply("POST", QStringLiteral("/api/v1/upload"), answer);
    pointAt(FakeHttpServer::closedBaseUrl(), fake.baseUrl());
    makeTool();
    m_window.resize(1280, 800);
    const QString photo = writePhoto(m_dir.filePath(QStringLiteral("held.png")));

    // A guarded pointer, because the view deletes itself when closed; the test waits for it to
    // turn null before it lets the answer through.
    QPointer<AiGlintfoldProcessWidget> view =
        AiGlintfoldProcessWidget::open(&m_window, services(), {photo, QStringLiteral("11"), QStringLiteral("1001")});
    QTRY_COMPARE(fake.heldCount(), 1);
    QCOMPARE(m_tool->state(), GlintfoldState::processing);
    QVERIFY(view->findChild<QLabel *>(QStringLiteral("aiGlintfoldProcessNote")));
    shoot(view->window(), QStringLiteral("processing"));
    QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
    QTRY_VERIFY(!view);

    fake.releaseHeld();
    // The provider outlives the view and still finishes the upload: its state changes although
    // nobody is watching. Waiting for that change proves that the answer has been handled before
    // the absence of a result view is checked.
    QTRY_COMPARE(m_tool->state(), succeeds ? GlintfoldState::success : GlintfoldState::error);
    // Gives a queued reaction to the answer the chance to run, so that the two checks below would
    // notice it.
    QCoreApplication::processEvents();
    QCOMPARE(alive<AiGlintfoldResultWidget>(), 0);
    QVERIFY(CustomToast::shown().isEmpty());
}

void TestPhotoToolScreens::refusedSaveShowsFailure()
{
    FakeHttpServer fake;
    QVERIFY(fake.start());
    fake.reply("POST", QStringLiteral("/api/MenuMaster/ItemImageUpload"),
               CannedReply::json(R"({"success": false, "message": "Item not found"})"));
    // The notice's address would answer with success, so a notice sent by mistake would be
    // recorded as an ordinary request and found by the check at the end.
    fake.reply("POST", QStringLiteral("/api/v1/order/updatemenu"), CannedReply::json(R"({"success": true})"));
    pointAt(fake.baseUrl(), fake.baseUrl());
    makeTool();
    AiGlintfoldResultWidget *result = openResult(1280);
    QTRY_VERIFY(views::isShown(result));

    QTest::mouseClick(result->useButton(), Qt::LeftButton);
    QTRY_VERIFY(testsupport::toastTexts(CustomToast::Kind::Failure).contains(QStringLiteral("Failed to update image")));
    // The result view closes after a refused save as well, and the failure is told by the toast
    // alone.
    QTRY_COMPARE(alive<AiGlintfoldResultWidget>(), 0);
    // One request and no more: a refusal is final and the upload is not tried again.
    QCOMPARE(fake.requestsTo(QStringLiteral("/api/MenuMaster/ItemImageUpload")).size(), 1);
    QVERIFY(fake.requestsTo(QStringLiteral("/api/v1/order/updatemenu")).isEmpty());
    QVERIFY(testsupport::toastTexts(CustomToast::Kind::Success).isEmpty());
}

QTEST_MAIN(TestPhotoToolScreens)
#include "tst_photo_tool_screens.moc"
