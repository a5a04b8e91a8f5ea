// The menu import as the owner goes through it, against the stand-in of the
// back end and its menu scanner: two menu photos dropped on the upload screen
// are scanned, the review's price of one dish is corrected and another dish
// removed, the import is confirmed, and the counter's menu then offers the
// dishes as reviewed and nothing of the menu before.
#include "admin_module/ai_menu_upload/ai_menu_upload_setup.h"
#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/view/ai_items_list_screen.h"
#include "admin_module/ai_menu_upload/view/ai_menu_delete_dialog.h"
#include "admin_module/ai_menu_upload/view/ai_menu_expansion_tile.h"
#include "admin_module/ai_menu_upload/view/image_upload_screen.h"
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "backend_stub.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace aimenu;

namespace {

// Does nothing, not even wait, unless pictures are wanted, so an ordinary run is not slowed down.
void shoot(QWidget *widget, const QString &name)
{
    if (!testshot::wanted())
        return;
    // A removed row's space is given back over a few turns of the loop.
    QTest::qWait(100);
    testshot::shoot(widget, name, {.window = true});
}

QString writePhoto(const QString &path, const QColor &colour)
{
    QImage image(320, 480, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPG");
    return path;
}

// An empty screen that can be told apart only by its object name, which is how the test sees where
// the navigator has arrived.
QWidget *named(const QString &name)
{
    auto *screen = new QWidget;
    screen->setObjectName(name);
    return screen;
}

// Walks the rows until itemRow() returns null past the last one. The position is written only on a
// match, so after a miss the caller still has its old value. A row without a name label is passed
// over.
QWidget *itemRowNamed(AiMenuExpansionTileWidget *tile, const QString &name, int *position)
{
    for (int index = 0; QWidget *row = tile->itemRow(index); ++index) {
        const QLabel *label = row->findChild<QLabel *>(QStringLiteral("aiItemName"));
        if (label && label->text() == name) {
            *position = index;
            return row;
        }
    }
    return nullptr;
}

}   // namespace

class TestMenuImportFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void droppedPhotosReviewedAndImported();

private:
    QTemporaryDir m_dir;
    QStackedWidget m_host;
    std::unique_ptr<BackendStub> m_stub;
};

void TestMenuImportFlow::initTestCase()
{
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(*qApp);
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    // Named before init(), so that the preferences live in the temporary folder.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    // The currency sign and the two decimals decide how prices are shown; the corrected price is
    // later expected as "$ 4.75".
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$")));
    QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));

    quint16 port = 0;
    standin::start(m_stub, port);
    // A failed check in standin::start() returns only from there, so the setup has to stop here
    // itself.
    if (QTest::currentTestFailed())
        return;
    testsupport::serverClient().setSettings(standin::settingsFor(port));
    // The module as the program sets it up: the scan dialog opens the review.
    setupAiMenuUpload();

    // The screen that follows an import is replaced by an empty named one; reaching it is the sign
    // that the import went through.
    nav::registry().provide<nav::Id::ManageMenu>([] { return named(QStringLiteral("manageMenu")); });
    m_host.resize(1280, 800);
    navigatorKey().attach(&m_host);
    m_host.show();
    // The clicks below need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_host));
    CustomToast::setHost(&m_host);
}

void TestMenuImportFlow::droppedPhotosReviewedAndImported()
{
    // The same provider the screens work on, so the test can act through the widgets and read the
    // result here.
    AIMenuProvider &menu = getIt().get<AIMenuProvider>();
    navigatorKey().pushAndRemoveAll(named(QStringLiteral("home")));
    auto *upload = new ImageUploadScreen(menu, AiMenuEntryPoint::admin, true);
    // Past the reset that every visit begins with.
    QSignalSpy reset(&menu, &AIMenuProvider::changed);
    navigatorKey().push(upload);
    // The reset comes from the event loop after the push, not within it. Photos dropped before it
    // would be cleared away again.
    QVERIFY(reset.wait(5000));

    // Two photos of the printed menu dropped on the box.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(writePhoto(m_dir.filePath(QStringLiteral("menu page 1.jpg")), Qt::darkCyan)),
                  QUrl::fromLocalFile(writePhoto(m_dir.filePath(QStringLiteral("menu page 2.jpg")), Qt::darkRed))});
    const QPoint middle = upload->dropZone()->rect().center();
    // A drop is preceded by an enter event that the box must accept, so both are sent in that
    // order. The events only point to the mime data, which therefore has to outlive them.
    QDragEnterEvent enter(middle, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(upload->dropZone(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(middle), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(upload->dropZone(), &dropped);
    // sendEvent() delivers at once, so the files are already picked here with no turn of the loop.
    QCOMPARE(menu.pickedFiles().size(), 2);
    QCoreApplication::processEvents();
    shoot(upload, QStringLiteral("flow-1-upload"));

    QTest::mouseClick(upload->scanButton(), Qt::LeftButton);
    UploadProcessDialog *progress = nullptr;
    // The assignment is repeated with each try until the dialog is open, so the pointer is set
    // once the check passes.
    QTRY_VERIFY((progress = testsupport::openDialog<UploadProcessDialog>()));
    QTRY_COMPARE_WITH_TIMEOUT(progress->view(), UploadProcessDialog::View::success, 10000);
    if (testshot::wanted())
        QTest::qWait(400);   // past the fade-in, for the picture only
    shoot(progress, QStringLiteral("flow-2-scanned"));
    QTest::mouseClick(progress->findChild<QPushButton *>(QStringLiteral("scanViewMenu")), Qt::LeftButton);
    auto *review = qobject_cast<AiItemsListScreen *>(navigatorKey().current());
    // The cast gives null if the button led to any other screen.
    QVERIFY(review);

    // The price of the garlic bread was read wrong: corrected in its row.
    AiMenuExpansionTileWidget *starters = nullptr;
    AiMenuExpansionTileWidget *mains = nullptr;
    // Only the start of the title is compared, so a heading may carry more than the category's
    // name.
    for (AiMenuExpansionTileWidget *tile : review->tiles()) {
        if (tile->titleLabel()->text().startsWith(QStringLiteral("Starters")))
            starters = tile;
        if (tile->titleLabel()->text().startsWith(QStringLiteral("Mains")))
            mains = tile;
    }
    QVERIFY(starters && mains);
    // The tile has to be open before its rows can be clicked.
    starters->setExpanded(true);
    int position = -1;
    QWidget *bread = itemRowNamed(starters, QStringLiteral("Garlic Bread"), &position);
    QVERIFY(bread);
    QTest::mouseClick(bread->findChild<QAbstractButton *>(QStringLiteral("aiItemEdit")), Qt::LeftButton);
    QLineEdit *price = starters->itemPriceField();
    // The field already holds the scanned price; without emptying it the typed digits would be
    // added to it.
    price->selectAll();
    QTest::keyClick(price, Qt::Key_Backspace);
    QTest::keyClicks(price, QStringLiteral("4.75"));
    shoot(review, QStringLiteral("flow-3-price"));
    // The row is looked up again by its position, so nothing depends on the widget found before
    // editing still being there.
    QTest::mouseClick(starters->itemRow(position)->findChild<QAbstractButton *>(QStringLiteral("aiItemSave")),
                      Qt::LeftButton);
    QCOMPARE(starters->itemRow(position)->findChild<QLabel *>(QStringLiteral("aiItemPrice"))->text(),
             QStringLiteral("$ 4.75"));

    // The burger is not served any more: removed after the question.
    mains->setExpanded(true);
    QWidget *burger = itemRowNamed(mains, QStringLiteral("Beef Burger"), &position);
    QVERIFY(burger);
    QTest::mouseClick(burger->findChild<QAbstractButton *>(QStringLiteral("aiItemDelete")), Qt::LeftButton);
    // The click returns with the question open, so it can be fetched straight away.
    AiMenuDeleteDialog *question = testsupport::openDialog<AiMenuDeleteDialog>();
    QVERIFY(question);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<AiMenuDeleteDialog>());
    // The row is gone from the tile itself; the menu checks at the end show that the dish was not
    // imported either.
    QVERIFY(!itemRowNamed(mains, QStringLiteral("Beef Burger"), &position));
    // The dialog's shade goes with the next turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    shoot(review, QStringLiteral("flow-4-review"));

    QTest::mouseClick(review->importButton(), Qt::LeftButton);
    // The navigator moves on only after the import's exchange with the server, so this waits for
    // the screen instead of checking once.
    QTRY_COMPARE_WITH_TIMEOUT(navigatorKey().current()->objectName(), QStringLiteral("manageMenu"), 10000);

    // What the counter downloads as its menu.
    menu::MenuRepository menus(testsupport::serverClient());
    const menu::MenuFetch fetch = QCoro::waitFor(menus.getRestaurantMenu());
    // A QMap sorts its keys, so Drinks, Mains, Starters is alphabetical order and says nothing
    // about the menu's own. A category gets a key only through its items; one without any would
    // not appear.
    QMap<QString, QStringList> offered;
    double breadPrice = -1;
    for (const menu::MenuCategoryModel &category : fetch.menu.categoryList.value_or(QList<menu::MenuCategoryModel>()))
        for (const menu::MenuItemModel &item : category.itemListWidget.value_or(QList<menu::MenuItemModel>())) {
            offered[category.categryName.value_or(QString())] << item.itemName.value_or(QString());
            if (item.itemName == QStringLiteral("Garlic Bread"))
                breadPrice = item.price.value_or(-1);
        }
    // The import replaced the menu: only the reviewed categories and dishes.
    QCOMPARE(offered.keys(),
             (QStringList{QStringLiteral("Drinks"), QStringLiteral("Mains"), QStringLiteral("Starters")}));
    QVERIFY(offered.value(QStringLiteral("Starters")).contains(QStringLiteral("Garlic Bread")));
    // An exact list: the burger is gone and the other two keep their order.
    QCOMPARE(offered.value(QStringLiteral("Mains")),
             (QStringList{QStringLiteral("Grilled Salmon"), QStringLiteral("Mushroom Risotto")}));
    QCOMPARE(breadPrice, 4.75);
}

// Provides the QApplication that the widgets and the style need before the test object is built.
QTEST_MAIN(TestMenuImportFlow)
#include "tst_menu_import_flow.moc"
