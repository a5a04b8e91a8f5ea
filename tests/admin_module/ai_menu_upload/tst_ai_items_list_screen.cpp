// The review of a scanned menu, driven through its screen against a fake
// scanner and main API: "view menu" of the scan dialog opens it; a price
// edited in a row keeps only digits and points and shows as currency; items
// and categories go after the question, a category emptied of items stays
// with (0) and the last one gone leaves the empty text and an import of
// nothing; cancelling or tapping outside the question changes nothing; an
// open edit stays with its own entry when another goes; the import button is
// inert while the import runs, a refused import keeps the edits, and a
// successful one lands where the upload was started.
#include "admin_module/ai_menu_upload/ai_menu_upload_setup.h"
#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"
#include "admin_module/ai_menu_upload/view/ai_image_custom_button.h"
#include "admin_module/ai_menu_upload/view/ai_items_list_screen.h"
#include "admin_module/ai_menu_upload/view/ai_menu_delete_dialog.h"
#include "admin_module/ai_menu_upload/view/ai_menu_expansion_tile.h"
#include "admin_module/ai_menu_upload/view/upload_process_dialog.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"
#include "support/api_at.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace aimenu;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Used both to set the reply of the import and to look up the requests it made, so the canned
// answer and the counts always speak of the same address.
const QString kImportPath = QStringLiteral("/api/MenuMaster/AddMenuInTable");

// Two, two and one items make the five of the total. Prices come as a fraction, a string and whole
// numbers, so reading each form is part of every scan. Only Garlic Bread carries a description and
// a source image, which itemEditInTheRow() later expects unchanged, and Drinks has two entries so
// that one can go while the other stays.
const QByteArray kScan = R"({"status": "success", "shop_id": "1001", "menu_id": "m1", "total_files": 1,
  "total_items": 5, "total_categories": 3, "categories": [
    {"category": "Starters", "items": [
      {"name": "Garlic Bread", "description": "Toasted", "price": 4.5, "is_veg": true, "source_image": "p1.png"},
      {"name": "Tomato Soup", "price": "5"}]},
    {"category": "Drinks", "items": [
      {"name": "Cola", "price": 2}, {"name": "House Red", "price": 6.5, "is_alcohol": true}]},
    {"category": "Desserts", "items": [{"name": "Ice Cream", "price": 3}]}]})";

// A bare widget standing for a screen. Its object name is its only mark: the tests tell by it
// where the navigator ended up. It is made without a parent, and the caller passes it on at once.
QWidget *named(const QString &name)
{
    auto *screen = new QWidget;
    screen->setObjectName(name);
    return screen;
}

// Gives null both when the row does not exist and when the row has no button of that name. The
// search runs anew on each call, so callers need not keep a button across a change of the rows.
QAbstractButton *rowButton(AiMenuExpansionTileWidget *tile, int itemPosition, const char *name)
{
    QWidget *row = tile->itemRow(itemPosition);
    return row ? row->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr;
}

// A missing row or label gives an empty string, so a comparison with the expected text fails with
// a readable message instead of crashing on null.
QString rowText(AiMenuExpansionTileWidget *tile, int itemPosition, const char *name)
{
    QWidget *row = tile->itemRow(itemPosition);
    const QLabel *label = row ? row->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QString();
}

}   // namespace

// All test functions share one host window, one fake server and one menu provider. What they leave
// behind is undone by init() and cleanup(), so a test may change the menu, the prefs or the import
// reply, but must set for itself any pref it later checks.
class TestAiItemsListScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The prefs file lies in m_dir, and that directory is deleted together with this object.
    // Waiting for the flush here finishes the writing while the directory still exists.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void viewMenuOpensTheReview();
    void itemEditInTheRow_data();
    void itemEditInTheRow();
    void removingItemsAndCategories();
    void deleteQuestion_data();
    void deleteQuestion();
    void openEditStaysWithItsEntry();
    void refusedImportKeepsTheEdits();
    void importLandsByEntryPoint_data();
    void importLandsByEntryPoint();

private:
    AiItemsListScreen *openReview(AiMenuEntryPoint entryPoint);
    AiMenuExpansionTileWidget *tile(int position) const;
    // Presses `deleteButton`, then the question's delete.
    void removeWith(QAbstractButton *deleteButton);
    QList<nlohmann::json> importBodies() const;

    QTemporaryDir m_dir;
    QStackedWidget m_host;
    FakeHttpServer m_fake;
    // Owned by the service registry, not by the test. It is the same object for every test
    // function, which is why init() resets it.
    AIMenuProvider *m_menu = nullptr;
    // A successful import can take the review off the stack and destroy it. The guarded pointer
    // then reads as null, which tile() and the end of importLandsByEntryPoint() check for.
    QPointer<AiItemsListScreen> m_screen;
};

// Runs once, and its order matters: the server must be started before its base URL is read, and
// the client settings and prefs are in place before the module is set up and the first scan is
// made.
void TestAiItemsListScreen::initTestCase()
{
    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    AppStyle::apply(*qApp);
    QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    // Named before init(), so that the prefs are loaded from and written to the temporary
    // directory.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    // The expected texts rest on these two prefs: with "$" and two decimals a price of 6.5 is
    // shown as "$ 6.50", and an edit of 4.5 opens as "4.50".
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$")));
    QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2")));

    QVERIFY(m_fake.start());
    // Set once, as no test changes the scan reply. The import reply is set again in init(),
    // because refusedImportKeepsTheEdits() replaces it.
    m_fake.reply("POST", QStringLiteral("/upload-menu"), CannedReply::json(kScan));
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(m_fake.baseUrl()));
    // The scanner is reached as a named service and not through an endpoint, so it needs an entry
    // of its own to lead to the same fake server.
    settings.setService(QString::fromLatin1(AiMenuRepository::kServiceName), {QUrl(m_fake.baseUrl()), QString()});
    testsupport::serverClient().setSettings(settings);

    // The module as the program sets it up, with stand-ins of the places an
    // import leads to.
    setupAiMenuUpload();
    m_menu = &getIt().get<AIMenuProvider>();
    // These are factories and not finished widgets, so each visit gets a new screen. The names
    // given here are the ones the expected stacks in importLandsByEntryPoint_data() end with.
    nav::registry().provide<nav::Id::ManageMenu>([] { return named(QStringLiteral("manageMenu")); });
    nav::registry().provide<nav::Id::AdminDashboard>([] { return named(QStringLiteral("adminDashboard")); });

    m_host.resize(1280, 800);
    navigatorKey().attach(&m_host);
    m_host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_host));
    CustomToast::setHost(&m_host);
}

// Gives each test, and each data row, the same start: "home" alone on the stack, an empty
// provider, an import that succeeds, and no recorded requests or toasts. Without the last two,
// importBodies() would count the imports of earlier tests and newestToast() could return an old
// message.
void TestAiItemsListScreen::init()
{
    // Focus is checked: the window is active again after any dialog.
    m_host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_host));
    navigatorKey().pushAndRemoveAll(named(QStringLiteral("home")));
    m_menu->resetState();
    m_fake.reply("POST", kImportPath, CannedReply::json("{}"));
    m_fake.clearRequests();
    CustomToast::closeAll();
}

// A failed check leaves a test function at once, perhaps with the question still open. It is
// rejected first, so that it does not stand over the next test.
void TestAiItemsListScreen::cleanup()
{
    if (AiMenuDeleteDialog *dialog = testsupport::openDialog<AiMenuDeleteDialog>())
        dialog->reject();
    navigatorKey().pushAndRemoveAll(named(QStringLiteral("home")));
    // Objects given to deleteLater() are destroyed now and not at some later turn of the event
    // loop, so widgets of this test do not show up in the lookups of the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Scans a small picture through the provider and stacks "home", "upload" and the review, in that
// order. It returns null when the scan did not succeed. Callers wrap the call in QVERIFY, since
// that macro returns without a value and cannot be used in a function that returns a pointer.
AiItemsListScreen *TestAiItemsListScreen::openReview(AiMenuEntryPoint entryPoint)
{
    const QString path = m_dir.filePath(QStringLiteral("menu.png"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    image.save(path, "PNG");
    m_menu->addFiles({MenuFileRef::fromPath(path)});
    QCoro::waitFor(m_menu->getScannedMenu());
    if (m_menu->scanStatus() != AiScanStatus::success)
        return nullptr;
    // What the review was opened over: the upload screen.
    navigatorKey().push(named(QStringLiteral("upload")));
    m_screen = new AiItemsListScreen(entryPoint);
    navigatorKey().push(m_screen);
    return m_screen;
}

// Positions count the cards as they are now. Once the first card is removed, tile(0) is the former
// second one, so callers ask again after each removal. A missing screen or a position past the end
// gives null.
AiMenuExpansionTileWidget *TestAiItemsListScreen::tile(int position) const
{
    const QList<AiMenuExpansionTileWidget *> tiles =
        m_screen ? m_screen->tiles() : QList<AiMenuExpansionTileWidget *>();
    return position < tiles.size() ? tiles.at(position) : nullptr;
}

// The question is looked up right after the click, so it has to open without blocking. Its closing
// may take some turns of the event loop and is therefore waited for. A failed check here returns
// from this helper only, and the caller goes on to its own checks.
void TestAiItemsListScreen::removeWith(QAbstractButton *deleteButton)
{
    QVERIFY(deleteButton);
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    AiMenuDeleteDialog *dialog = testsupport::openDialog<AiMenuDeleteDialog>();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<AiMenuDeleteDialog>());
}

// Parsed so that tests compare content, not the spelling of the JSON. The parser throws on a body
// that is not valid JSON. The size of the list also serves as the number of imports sent, refused
// ones included.
QList<nlohmann::json> TestAiItemsListScreen::importBodies() const
{
    QList<nlohmann::json> bodies;
    for (const testsupport::RecordedRequest &request : m_fake.requestsTo(kImportPath))
        bodies << nlohmann::json::parse(request.body.toStdString());
    return bodies;
}

// Does the scan itself instead of calling openReview(), because here the dialog has to open the
// review. An entry point other than the usual admin one is used, so that its passing from the
// dialog to the screen can be seen.
void TestAiItemsListScreen::viewMenuOpensTheReview()
{
    navigatorKey().push(named(QStringLiteral("upload")));
    const QString path = m_dir.filePath(QStringLiteral("menu.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    image.save(path, "PNG");
    m_menu->addFiles({MenuFileRef::fromPath(path)});
    // Opened before the scan starts, so it is there while the provider works. open() does not
    // block, which lets the test go on to wait for the scan.
    UploadProcessDialog dialog(*m_menu, AiMenuEntryPoint::dummyMenuReplace, &m_host);
    dialog.open();
    QCoro::waitFor(m_menu->getScannedMenu());
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("scanViewMenu")), Qt::LeftButton);

    // The cast gives null if any other screen is on top, so the next check covers both that a
    // screen was opened and that it is the review.
    m_screen = qobject_cast<AiItemsListScreen *>(navigatorKey().current());
    QVERIFY(m_screen);
    QCOMPARE(m_screen->entryPoint(), AiMenuEntryPoint::dummyMenuReplace);
    QStringList titles;
    for (AiMenuExpansionTileWidget *shown : m_screen->tiles()) {
        titles << shown->titleLabel()->text();
        QVERIFY(!shown->isExpanded());
    }
    QCOMPARE(titles, (QStringList{QStringLiteral("Starters (2)"), QStringLiteral("Drinks (2)"),
                                  QStringLiteral("Desserts (1)")}));
    QVERIFY(m_screen->emptyText()->isHidden());
    QCOMPARE(m_screen->importButton()->text(), QStringLiteral("Confirm & Add Items"));
    QVERIFY(m_screen->importButton()->isEnabled());
    QTest::mouseClick(tile(1)->expandButton(), Qt::LeftButton);
    QVERIFY(tile(1)->isExpanded());
    QCOMPARE(rowText(tile(1), 1, "aiItemName"), QStringLiteral("House Red"));
    QCOMPARE(rowText(tile(1), 1, "aiItemPrice"), QStringLiteral("$ 6.50"));
}

void TestAiItemsListScreen::itemEditInTheRow_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");   // empty: the save is refused
    // The letters are dropped: "1a2.5b" leaves "12.5" in the field, which is saved as 12.5 and
    // shown as "$ 12.50".
    QTest::newRow("letters typed") << "1a2.5b" << false << "12.5"
                                   << "$ 12.50";
    // Pasting does not pass through single key presses, so it is tried apart: the comma, the space
    // and the currency sign go, leaving "1250.75". The shown text is taken from the formatter, so
    // this row does not fix how thousands are written.
    QTest::newRow("pasted with a comma") << "1,250.75 €" << true << "1250.75" << CurrencyFormatter::toCurrency(1250.75);
    // Zero is a price like any other and must be saved, not taken for a missing one.
    QTest::newRow("zero") << "0" << false << "0"
                          << "$ 0.00";
    // Both points are allowed characters and stay in the field, but "1.2.5" is not a number. The
    // refusal therefore comes on saving and not while typing.
    QTest::newRow("two points") << "1.2.5" << false << "1.2.5"
                                << "";
}

void TestAiItemsListScreen::itemEditInTheRow()
{
    QFETCH(QString, entered);
    QFETCH(bool, pasted);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QVERIFY(openReview(AiMenuEntryPoint::admin));
    AiMenuExpansionTileWidget *starters = tile(0);
    starters->setExpanded(true);
    QTest::mouseClick(rowButton(starters, 0, "aiItemEdit"), Qt::LeftButton);
    QLineEdit *name = starters->itemNameField();
    QLineEdit *price = starters->itemPriceField();
    QVERIFY(name->isVisible() && price->isVisible());
    QCOMPARE(name->text(), QStringLiteral("Garlic Bread"));
    QCOMPARE(price->text(), QStringLiteral("4.50"));   // with the shop's two decimals
    QVERIFY(name->hasFocus());

    QTest::keyClicks(name, QStringLiteral(" Loaf"));
    // With everything selected, a paste replaces the old "4.50". The typed case deletes it first,
    // so in both cases the field holds only what was entered.
    price->selectAll();
    if (pasted) {
        QGuiApplication::clipboard()->setText(entered);
        price->paste();
    } else {
        QTest::keyClick(price, Qt::Key_Backspace);
        QTest::keyClicks(price, entered);
    }
    QCOMPARE(price->text(), field);
    QTest::mouseClick(rowButton(starters, 0, "aiItemSave"), Qt::LeftButton);

    // A copy taken after the press on save. In the refused case it must still hold 4.5, the
    // scanned price, while the edit stays open on item 0 with the entered text in place.
    const MenuItemModel saved = m_menu->categories().at(0).items.at(0);
    if (shown.isEmpty()) {
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Please enter valid price"));
        QCOMPARE(m_menu->editingItemIndex(), std::optional<int>(0));
        QCOMPARE(price->text(), field);
        QCOMPARE(saved.price, 4.5);
        return;
    }
    QVERIFY(!m_menu->editingItemIndex());
    QCOMPARE(rowText(starters, 0, "aiItemName"), QStringLiteral("Garlic Bread Loaf"));
    QCOMPARE(rowText(starters, 0, "aiItemPrice"), shown);
    QCOMPARE(saved.price, field.toDouble());
    // What the row does not show travels as it came.
    QCOMPARE(saved.description, QStringLiteral("Toasted"));
    QVERIFY(saved.isVeg && !saved.isAlcohol);
    QCOMPARE(saved.sourceImage, QStringLiteral("p1.png"));
}

// Empties the menu step by step: both drinks, then the three categories. The tile kept in `drinks`
// is used across both item removals, so the card must survive a change of its items.
void TestAiItemsListScreen::removingItemsAndCategories()
{
    QVERIFY(openReview(AiMenuEntryPoint::onboarding));
    AiMenuExpansionTileWidget *drinks = tile(1);
    drinks->setExpanded(true);
    QTest::mouseClick(rowButton(drinks, 0, "aiItemDelete"), Qt::LeftButton);
    AiMenuDeleteDialog *question = testsupport::openDialog<AiMenuDeleteDialog>();
    QVERIFY(question);
    QCOMPARE(question->findChild<QLabel *>(QStringLiteral("deleteConfirmTitle"))->text(),
             QStringLiteral("Remove Item"));
    QCOMPARE(question->confirmButton()->text(), QStringLiteral("Delete"));
    QCOMPARE(question->cancelButton()->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<AiMenuDeleteDialog>());
    QCOMPARE(drinks->titleLabel()->text(), QStringLiteral("Drinks (1)"));
    QCOMPARE(drinks->itemRowCount(), 1);
    QCOMPARE(rowText(drinks, 0, "aiItemName"), QStringLiteral("House Red"));

    // Emptied, the category stays until it is removed itself.
    removeWith(rowButton(drinks, 0, "aiItemDelete"));
    QCOMPARE(drinks->titleLabel()->text(), QStringLiteral("Drinks (0)"));
    QCOMPARE(m_screen->tiles().size(), 3);
    // The total follows each removal: five scanned items less the two drinks.
    QCOMPARE(m_menu->scanResponse()->totalItems, qint64(3));

    QTest::mouseClick(tile(0)->deleteButton(), Qt::LeftButton);
    QVERIFY(testsupport::openDialog<AiMenuDeleteDialog>());
    QCOMPARE(testsupport::openDialog<AiMenuDeleteDialog>()
                 ->findChild<QLabel *>(QStringLiteral("deleteConfirmMessage"))
                 ->text(),
             QStringLiteral("Are you sure you want to remove all items with this category?"));
    QTest::mouseClick(testsupport::openDialog<AiMenuDeleteDialog>()->confirmButton(), Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<AiMenuDeleteDialog>());
    // Starters is gone by now. Position 0 is first the empty Drinks card and then, once that is
    // removed, Desserts.
    removeWith(tile(0)->deleteButton());
    removeWith(tile(0)->deleteButton());
    QVERIFY(m_screen->tiles().isEmpty());
    QVERIFY(m_screen->emptyText()->isVisible());
    QCOMPARE(m_screen->emptyText()->text(), QStringLiteral("No menu items to preview. Scan your menu files first."));

    // Still importable: nothing, counted as nothing.
    QTest::mouseClick(m_screen->importButton(), Qt::LeftButton);
    QTRY_COMPARE(importBodies().size(), 1);
    const nlohmann::json body = importBodies().first();
    QVERIFY(body["categories"].is_array() && body["categories"].empty());
    QCOMPARE(body["total_items"].get<int>(), 0);
    QCOMPARE(body["total_categories"].get<int>(), 0);
    // Waits for the import to finish, so that its reply does not arrive while the next test is
    // being prepared.
    QTRY_VERIFY(!m_menu->isAddingMenu());
}

void TestAiItemsListScreen::deleteQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("tap outside") << "outside" << int(QDialog::Rejected);
    QTest::newRow("delete") << "delete" << int(QDialog::Accepted);
}

void TestAiItemsListScreen::deleteQuestion()
{
    QFETCH(QString, answer);
    QFETCH(int, result);
    QVERIFY(openReview(AiMenuEntryPoint::admin));
    const QList<MenuCategoryModel> before = m_menu->categories();
    QTest::mouseClick(tile(0)->deleteButton(), Qt::LeftButton);
    AiMenuDeleteDialog *question = testsupport::openDialog<AiMenuDeleteDialog>();
    QVERIFY(question);
    QCOMPARE(question->width(), 400);
    // Both are filled when the question closes. Left empty and at -1, they show that the finished
    // signal never came. The number of categories is taken inside the handler because afterwards
    // it could no longer be told whether the deletion came before or after the closing.
    std::optional<int> closedWith;
    qsizetype categoriesWhenClosed = -1;
    connect(question, &QDialog::finished, this, [&](int closed) {
        closedWith = closed;
        categoriesWhenClosed = m_menu->categories().size();
    });

    if (answer == QLatin1String("cancel")) {
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    } else if (answer == QLatin1String("outside")) {
        QWidget *layer = m_host.findChild<QWidget *>(QStringLiteral("dismissLayer"));
        QVERIFY(layer);
        // A point near the corner of the layer. The layer is named "dismissLayer" and is looked up
        // in the host window, not in the question.
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(10, 10));
    } else {
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    }
    QTRY_VERIFY(!testsupport::openDialog<AiMenuDeleteDialog>());
    QCOMPARE(closedWith, std::optional<int>(result));
    if (result == QDialog::Rejected) {
        // `before` is a copy made ahead of the question, so this compares the whole content and
        // not just the number of categories.
        QCOMPARE(m_menu->categories(), before);
        QCOMPARE(m_screen->tiles().size(), 3);
    } else {
        // Deleted before the question closed.
        QCOMPARE(categoriesWhenClosed, qsizetype(2));
        QCOMPARE(tile(0)->titleLabel()->text(), QStringLiteral("Drinks (2)"));
    }
}

// The provider remembers an open edit by index, and a removal further up shifts the indexes. Each
// part removes an entry in front of the open one, or the open one itself, and then checks where
// the edit ended up.
void TestAiItemsListScreen::openEditStaysWithItsEntry()
{
    QVERIFY(openReview(AiMenuEntryPoint::admin));
    // A name open in the last card, typed into, when the first card goes.
    QTest::mouseClick(tile(2)->editButton(), Qt::LeftButton);
    QLineEdit *desserts = tile(2)->categoryNameField();
    QVERIFY(desserts->isVisible() && desserts->hasFocus());
    desserts->selectAll();
    QTest::keyClicks(desserts, QStringLiteral("Sweets"));
    removeWith(tile(0)->deleteButton());
    QCOMPARE(m_screen->tiles().size(), 2);
    QCOMPARE(tile(1)->category().category, QStringLiteral("Desserts"));
    // Compares the pointers: the very same field has moved from position 2 to position 1 with its
    // card. A new field filled with the same text would not pass.
    QCOMPARE(tile(1)->categoryNameField(), desserts);
    QVERIFY(desserts->isVisible());
    QCOMPARE(desserts->text(), QStringLiteral("Sweets"));
    QVERIFY(!tile(0)->categoryNameField()->isVisible());
    QTest::mouseClick(tile(1)->saveButton(), Qt::LeftButton);
    QCOMPARE(m_menu->categories().at(0).category, QStringLiteral("Drinks"));
    QCOMPARE(m_menu->categories().at(1).category, QStringLiteral("Sweets"));
    QCOMPARE(tile(1)->titleLabel()->text(), QStringLiteral("Sweets (1)"));

    // An item open when an item before it goes.
    AiMenuExpansionTileWidget *drinks = tile(0);
    drinks->setExpanded(true);
    QTest::mouseClick(rowButton(drinks, 1, "aiItemEdit"), Qt::LeftButton);
    drinks->itemPriceField()->selectAll();
    QTest::keyClicks(drinks->itemPriceField(), QStringLiteral("7"));
    removeWith(rowButton(drinks, 0, "aiItemDelete"));
    QCOMPARE(drinks->itemRowCount(), 1);
    // House Red has moved from row 1 to row 0. That its row offers the save button shows that the
    // edit moved with it, and saving must then write 7 over its 6.5.
    QVERIFY(rowButton(drinks, 0, "aiItemSave"));
    QCOMPARE(drinks->itemPriceField()->text(), QStringLiteral("7"));
    QTest::mouseClick(rowButton(drinks, 0, "aiItemSave"), Qt::LeftButton);
    QCOMPARE(m_menu->categories().at(0).items.size(), 1);
    QCOMPARE(m_menu->categories().at(0).items.at(0).name, QStringLiteral("House Red"));
    QCOMPARE(m_menu->categories().at(0).items.at(0).price, 7.0);

    // What is open goes with its entry.
    QTest::mouseClick(tile(1)->editButton(), Qt::LeftButton);
    removeWith(tile(1)->deleteButton());
    // An index left behind would point past the end or at another entry, so removing the open
    // entry has to clear it. For an item, both the item index and its category index go.
    QVERIFY(!m_menu->editingCategoryIndex());
    QTest::mouseClick(rowButton(drinks, 0, "aiItemEdit"), Qt::LeftButton);
    removeWith(rowButton(drinks, 0, "aiItemDelete"));
    QVERIFY(!m_menu->editingItemIndex() && !m_menu->editingItemCategoryIndex());
    QVERIFY(!drinks->itemNameField()->isVisible());
}

void TestAiItemsListScreen::refusedImportKeepsTheEdits()
{
    QVERIFY(openReview(AiMenuEntryPoint::admin));
    // Set to the opposite of what a successful import leaves in this flow, so that any change made
    // by the refused one would show. importLandsByEntryPoint() uses the same start.
    QCoro::waitFor(AppPref::setIsDummyData(true));
    QCoro::waitFor(AppPref::setIsUpdateMenu(false));
    QTest::mouseClick(tile(0)->editButton(), Qt::LeftButton);
    tile(0)->categoryNameField()->selectAll();
    QTest::keyClicks(tile(0)->categoryNameField(), QStringLiteral("Openers"));
    QTest::mouseClick(tile(0)->saveButton(), Qt::LeftButton);
    CannedReply refused = CannedReply::json("{}", 500);
    // The server holds the answer back until releaseHeld(). This keeps the import running long
    // enough to check the button's text and its state, and to press it a second time.
    refused.held = true;
    m_fake.reply("POST", kImportPath, refused);

    AiImageCustomButton *import = m_screen->importButton();
    QTest::mouseClick(import, Qt::LeftButton);
    QTRY_COMPARE(m_fake.heldCount(), 1);
    QCOMPARE(import->text(), QStringLiteral("Adding Items..."));
    QVERIFY(!import->isEnabled());
    QTest::mouseClick(import, Qt::LeftButton);
    m_fake.releaseHeld();
    QTRY_VERIFY(!m_menu->isAddingMenu());
    // Counted only after the import has ended, so a request caused by the second press would have
    // been recorded too.
    QCOMPARE(m_fake.requestsTo(kImportPath).size(), 1);

    QCOMPARE(testsupport::newestToast(), QStringLiteral("Failed to add menu"));
    QCOMPARE(navigatorKey().current(), m_screen.data());
    QCOMPARE(tile(0)->titleLabel()->text(), QStringLiteral("Openers (2)"));
    QCOMPARE(m_menu->categories().size(), 3);
    QVERIFY(AppPref::getIsDummyData() && !AppPref::getIsUpdateMenu());
    QCOMPARE(import->text(), QStringLiteral("Confirm & Add Items"));
    QVERIFY(import->isEnabled());

    // Pressed again, it sends the same reviewed menu.
    m_fake.reply("POST", kImportPath, CannedReply::json("{}"));
    QTest::mouseClick(import, Qt::LeftButton);
    QTRY_COMPARE(importBodies().size(), 2);
    // The refused request is the first body and the repeated one the second. Being equal, they
    // show that the failure changed nothing in the menu, the renamed category included.
    QVERIFY(importBodies().at(1) == importBodies().at(0));
    QCOMPARE(importBodies().at(1)["categories"][0]["category"].get<std::string>(), std::string("Openers"));
    QTRY_COMPARE(navigatorKey().current()->objectName(), QStringLiteral("manageMenu"));
}

void TestAiItemsListScreen::importLandsByEntryPoint_data()
{
    QTest::addColumn<AiMenuEntryPoint>("entryPoint");
    QTest::addColumn<QStringList>("stack");   // bottom first; "review": the screen itself
    QTest::addColumn<bool>("menuReplaced");
    // From the menu administration the review gives way to "manageMenu" and the upload screen
    // stays below. A replaced demonstration menu clears the whole stack, while the sign-up wizard
    // stays on the review and leaves both prefs as they were.
    QTest::newRow("menu administration") << AiMenuEntryPoint::admin << QStringList{"home", "upload", "manageMenu"}
                                         << true;
    QTest::newRow("demonstration menu replaced")
        << AiMenuEntryPoint::dummyMenuReplace << QStringList{"adminDashboard"} << true;
    QTest::newRow("sign-up wizard") << AiMenuEntryPoint::onboarding << QStringList{"home", "upload", "review"} << false;
}

void TestAiItemsListScreen::importLandsByEntryPoint()
{
    QFETCH(AiMenuEntryPoint, entryPoint);
    QFETCH(QStringList, stack);
    QFETCH(bool, menuReplaced);
    QVERIFY(openReview(entryPoint));
    QCoro::waitFor(AppPref::setIsDummyData(true));
    QCoro::waitFor(AppPref::setIsUpdateMenu(false));

    // Reads the pages of the host window from the bottom up. The review is told by its pointer,
    // the others by their object names. Once the review is destroyed the pointer is null and
    // matches no page.
    const auto shownStack = [this] {
        QStringList names;
        for (int index = 0; index < m_host.count(); ++index)
            names << (m_host.widget(index) == m_screen ? QStringLiteral("review") : m_host.widget(index)->objectName());
        return names;
    };
    QTest::mouseClick(m_screen->importButton(), Qt::LeftButton);
    QTRY_COMPARE(importBodies().size(), 1);
    QTRY_VERIFY(!m_menu->isAddingMenu());
    QTRY_COMPARE(shownStack(), stack);
    // The navigator's own count has to agree with the pages in the host, so a page taken from one
    // but not from the other is noticed.
    QCOMPARE(navigatorKey().depth(), int(stack.size()));
    QCOMPARE(testsupport::newestToast(), QStringLiteral("Menu added successfully"));
    QCOMPARE(AppPref::getIsUpdateMenu(), menuReplaced);
    QCOMPARE(AppPref::getIsDummyData(), !menuReplaced);
    // The review was taken over: the holder starts afresh.
    QVERIFY(m_menu->categories().isEmpty() && !m_menu->scanResponse() && !m_menu->hasFiles());
    // Holds for the sign-up wizard only, where the review stays on top: with the provider emptied
    // it must show its empty text instead of the old cards.
    if (m_screen && navigatorKey().current() == m_screen)
        QVERIFY(m_screen->emptyText()->isVisible());
}

// Creates the application before the test object, which m_host needs, being a widget and a direct
// member. The include below supplies the meta-object code for a Q_OBJECT class declared in a
// source file.
QTEST_MAIN(TestAiItemsListScreen)
#include "tst_ai_items_list_screen.moc"
