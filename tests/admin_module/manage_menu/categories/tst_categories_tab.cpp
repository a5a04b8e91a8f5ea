// The categories tab and its add and edit dialog on the offscreen platform.
// Against the stand-in: a three-level tree built through the dialog, the
// leaf renamed and given a picture, a sub-category switched off and gone
// from the counter's menu. Against a held stand-in repository: a second
// switch while the first change runs sends nothing, and the dialog's rules
// for names and modes.
#include "admin_module/manage_menu/categories/dialogs/add_category_dialog.h"
#include "admin_module/manage_menu/categories/repository/manage_category_repository.h"
#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/categories/tab/categories_tab.h"
#include "admin_module/manage_menu/categories/tab/category_widgets.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "category_fakes.h"
#include "core/di/service_registry.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/network_image_cache.h"
#include "core/image/picked_pictures.h"
#include "core/image/pixabay_repository.h"
#include "core/prefs/app_pref.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/stand_in.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace managecategory;
using namespace categorytest;
using json = nlohmann::ordered_json;

namespace {

// Searches all toasts on show, not just the newest, since one save can raise several. The text
// must match exactly.
bool toasted(const QString &message)
{
    for (const CustomToast::Shown &shown : CustomToast::shown()) {
        if (shown.message == message)
            return true;
    }
    return false;
}

// Searches depth first through the counter's menu. The result points into the JSON passed in, so
// that must outlive it. An entry without an id counts as 0, so 0 is no use as a search id.
const json *counterCategory(const json &categories, qint64 id)
{
    for (const json &category : categories) {
        if (category.value("CategryId", 0LL) == id)
            return &category;
        const auto below = category.find("SubCategory");
        // A leaf may lack the list or hold something other than an array there; both mean nothing
        // below.
        if (below == category.end() || !below->is_array())
            continue;
        if (const json *found = counterCategory(*below, id))
            return found;
    }
    return nullptr;
}

// Ids are given out by the server, so tests find a new category by its exact name. 0 means not
// found, which lets callers wait until the result is no longer 0; it also makes the search go on
// to the next branch.
qint64 idNamed(const QList<ManageCategoryItemModel> &list, const QString &name)
{
    for (const ManageCategoryItemModel &category : list) {
        if (category.cateName == name)
            return category.id.value_or(0);
        if (const qint64 below = idNamed(category.children, name))
            return below;
    }
    return 0;
}

}   // namespace

class TestCategoriesTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The preferences were opened in m_dir, so pending writes are finished while the folder still
    // exists.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void threeLevelsBuiltRenamedAndPictured();
    void secondSwitchWhileOneRunsSendsNothing();
    void deleteAsksFirst();
    void dialogRules_data();
    void dialogRules();
    void pickedPictureRemovedAfterTheSave_data();
    void pickedPictureRemovedAfterTheSave();

private:
    void startStub();
    CategoriesTab *openTab(ManageCategoryProvider &state, int width);
    AddCategoryDialog *openedDialog();
    void save(AddCategoryDialog *dialog, const QString &name);
    QWidget *row(qint64 id) const;
    void shoot(QWidget *widget, const char *name);

    // Holds the preferences, the picture cache and the pictures the tests write; it is removed
    // with the test object.
    QTemporaryDir m_dir;
    // Parent of the tabs and dialogs and host of the toasts. It lives through all tests, so
    // nothing may be left open on it.
    QWidget m_window;
    json m_seed;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ManageCategoryRepository> m_repository;
    std::unique_ptr<FakeCategoryRepository> m_fake;
    std::unique_ptr<CountingMenuSync> m_notices;
    std::unique_ptr<menusync::MenuSyncRepository> m_menuSyncRepository;
    std::unique_ptr<menusync::MenuSyncProvider> m_menuSync;
    std::unique_ptr<ManageCategoryProvider> m_state;
    // Turns null once the tab is deleted, so row() and cleanup() can use it in tests that open no
    // tab.
    QPointer<CategoriesTab> m_tab;
};

void TestCategoriesTab::initTestCase()
{
    // The program's look, for the pictures of the screens.
    AppStyle::apply(*static_cast<QApplication *>(QCoreApplication::instance()));
    CustomToast::setHost(&m_window);
    // 1001 is the shop id that appears again in the expected calls, as in "list 1001".
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
    standin::loadSeed(m_seed);
    if (QTest::currentTestFailed())
        return;
    // These are built at first use and then shared by all tests, so the image provider's selected
    // picture passes from one test to the next unless something resets it.
    getIt().registerLazySingleton<PixabayRepository>(
        [] { return std::make_unique<PixabayRepository>(testsupport::serverClient()); });
    getIt().registerLazySingleton<AppImageProvider>(
        [] { return std::make_unique<AppImageProvider>(getIt().get<PixabayRepository>()); });
    const QString cache = m_dir.filePath(QStringLiteral("pictures"));
    // The path is captured by value, because the lambda runs after this function has returned.
    getIt().registerLazySingleton<NetworkImageCache>([cache] { return std::make_unique<NetworkImageCache>(cache); });
}

void TestCategoriesTab::init()
{
    // toasted() looks at everything on show, so an old message could make a later test pass.
    CustomToast::closeAll();
    m_window.show();
}

void TestCategoriesTab::cleanup()
{
    // The tab refers to m_state, and m_state to the sync provider and the repositories, so they go
    // in that order, with the server last. Deleting a null tab does nothing.
    delete m_tab;
    m_state.reset();
    m_menuSync.reset();
    m_menuSyncRepository.reset();
    m_notices.reset();
    m_fake.reset();
    m_repository.reset();
    m_stub.reset();
}

void TestCategoriesTab::startStub()
{
    quint16 port = 0;
    standin::start(m_stub, port, {.seed = &m_seed});
    // A failure in start() does not leave this function by itself; without the return, the objects
    // below would be built for a server that is not running.
    if (QTest::currentTestFailed())
        return;
    ApiSettings settings = standin::settingsFor(port);
    settings.setBaseUrl(ApiEndpoint::KitchenDisplay, QUrl(standin::urlOf(port)));
    // The client is shared by the whole program. These settings stay until another test replaces
    // them, which is why dialogRules() sets its own.
    testsupport::serverClient().setSettings(settings);
    m_repository = std::make_unique<ManageCategoryRepository>(testsupport::serverClient());
    m_menuSyncRepository = std::make_unique<menusync::MenuSyncRepository>(testsupport::serverClient());
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_menuSyncRepository);
    m_state = std::make_unique<ManageCategoryProvider>(*m_repository, *m_menuSync, *m_menuSyncRepository);
}

CategoriesTab *TestCategoriesTab::openTab(ManageCategoryProvider &state, int width)
{
    // The width decides between tree and cards, so the window gets its size before the tab is
    // made. No layout ties the two together: a test that resizes the window must also set the
    // tab's geometry.
    m_window.resize(width, 800);
    m_tab = new CategoriesTab(state, &m_window);
    m_tab->setGeometry(m_window.rect());
    m_tab->show();
    return m_tab;
}

AddCategoryDialog *TestCategoriesTab::openedDialog()
{
    AddCategoryDialog *dialog = nullptr;
    // The macro returns without a value when it fails, which a function returning a pointer cannot
    // do, hence the lambda. After a timeout the function still goes on, and the result may be null
    // or a hidden dialog.
    [&] { QTRY_VERIFY((dialog = m_window.findChild<AddCategoryDialog *>()) && dialog->isVisible()); }();
    // After its first frame it has set the selected picture.
    QTest::qWait(0);
    return dialog;
}

// Returns once the dialog has been destroyed, so the caller's pointer is dead afterwards. It suits
// saves that succeed; a refused name keeps the dialog open and would run into the timeout.
void TestCategoriesTab::save(AddCategoryDialog *dialog, const QString &name)
{
    const QPointer<AddCategoryDialog> open(dialog);
    dialog->nameField()->setText(name);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!open, 15000);
}

// Null until the tab has built the row. Rows may be rebuilt after a change, so tests ask again
// each time instead of keeping the pointer.
QWidget *TestCategoriesTab::row(qint64 id) const
{
    return m_tab ? m_tab->findChild<QWidget *>(QStringLiteral("categoryRow_%1").arg(id)) : nullptr;
}

// Pictures of the screens for a person to look at, when asked for.
void TestCategoriesTab::shoot(QWidget *widget, const char *name)
{
    testshot::shoot(widget, QStringLiteral("categories-tab-%1").arg(QString::fromLatin1(name)));
}

void TestCategoriesTab::threeLevelsBuiltRenamedAndPictured()
{
    startStub();
    CategoriesTab *tab = openTab(*m_state, 1280);
    auto *tree = tab->findChild<QTreeWidget *>(QStringLiteral("categoryTree"));
    // The seed has 8 top-level categories; the one added below makes 9.
    QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 8, 10000);
    QCOMPARE(tab->addButton()->text(), QStringLiteral("managemenu_add_category"));

    // Top level, from the tab's add button.
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    AddCategoryDialog *dialog = openedDialog();
    QCOMPARE(dialog->title(), QStringLiteral("managemenu_add_category"));
    // The blanks around the name are there on purpose: the category must turn up as "Sweets".
    save(dialog, QStringLiteral("  Sweets "));
    QTRY_VERIFY(idNamed(m_state->categories(), QStringLiteral("Sweets")) != 0);
    const qint64 top = idNamed(m_state->categories(), QStringLiteral("Sweets"));
    QTRY_VERIFY(row(top));
    QCOMPARE(tree->topLevelItemCount(), 9);

    // A sub-category, then one below it, from the rows' add controls.
    row(top)->findChild<managemenu::ManageMenuButton *>(QStringLiteral("addSubCategoryButton"))->click();
    dialog = openedDialog();
    QCOMPARE(dialog->title(), QStringLiteral("managemenu_add_sub_category"));
    QCOMPARE(dialog->nameLabel(), QStringLiteral("managemenu_sub_category_name"));
    save(dialog, QStringLiteral("Cakes"));
    QTRY_VERIFY(idNamed(m_state->categories(), QStringLiteral("Cakes")) != 0);
    const qint64 sub = idNamed(m_state->categories(), QStringLiteral("Cakes"));
    QTRY_VERIFY(row(sub));
    // Adding from the new sub-category's own row makes its parent the second level, which gives
    // the third.
    row(sub)->findChild<managemenu::ManageMenuButton *>(QStringLiteral("addSubCategoryButton"))->click();
    save(openedDialog(), QStringLiteral("Cheesecakes"));
    QTRY_VERIFY(idNamed(m_state->categories(), QStringLiteral("Cheesecakes")) != 0);
    const qint64 leaf = idNamed(m_state->categories(), QStringLiteral("Cheesecakes"));
    // Finding the names is not enough, since they could sit at the wrong level; this checks who is
    // whose child.
    QCOMPARE(m_state->findCategoryById(top)->children.at(0).id, sub);
    QCOMPARE(m_state->findCategoryById(sub)->children.at(0).id, leaf);
    QTRY_VERIFY(row(leaf));
    // The subtitle counts direct children. Sweets has Cakes below it and Cheesecakes below that,
    // yet it shows 1. A leaf shows its items instead.
    QCOMPARE(row(top)->findChild<QLabel *>(QStringLiteral("categorySubtitle"))->text(),
             QStringLiteral("1 managemenu_sub_categories"));
    QCOMPARE(row(leaf)->findChild<QLabel *>(QStringLiteral("categorySubtitle"))->text(),
             QStringLiteral("0 managemenu_items"));
    // Without items anywhere below, the top one may be deleted; Pizzas may not.
    QVERIFY(row(top)->findChild<managemenu::ManageMenuDeleteButton *>(QStringLiteral("deleteButton")));
    // A category that may not be deleted has no delete button at all, rather than a disabled one.
    QVERIFY(!row(1)->findChild<managemenu::ManageMenuDeleteButton *>(QStringLiteral("deleteButton")));

    // Rename the leaf and give it a picture.
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(QColor(230, 120, 40));
    // The picture has to be a real file, because saving uploads its contents.
    const QString file = m_dir.filePath(QStringLiteral("cheesecake.png"));
    QVERIFY(image.save(file));
    row(leaf)->findChild<managemenu::ManageMenuEditButton *>(QStringLiteral("editButton"))->click();
    dialog = openedDialog();
    QCOMPARE(dialog->title(), QStringLiteral("managemenu_edit_sub_category"));
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Cheesecakes"));
    // Page 0 is shown while no picture is selected and page 1 once there is one.
    QCOMPARE(dialog->imageArea()->currentIndex(), 0);
    // Setting the picture on the shared provider takes the place of choosing a file. The dialog
    // must follow at once, as the next check does not wait.
    getIt().get<AppImageProvider>().setSelectedImage(file);
    QCOMPARE(dialog->imageArea()->currentIndex(), 1);
    shoot(dialog, "dialog-1280");
    save(dialog, QStringLiteral("Baked cheesecakes"));
    QTRY_COMPARE(m_state->findCategoryById(leaf)->cateName, QStringLiteral("Baked cheesecakes"));
    const QString picture = m_state->findCategoryById(leaf)->cateImage.value_or(QString());
    QVERIFY(!picture.isEmpty());
    QVERIFY(m_stub->uploadedCategoryPicture(picture));
    QVERIFY(toasted(QStringLiteral("managemenu_category_image_uploaded_successfully")));

    // Switch the sub-category off: it leaves the counter's menu with its leaf.
    QVERIFY(counterCategory(m_stub->counterMenu()["CategoryList"], sub));
    QTRY_VERIFY(row(sub));
    auto *actions = row(sub)->findChild<CategoryActionButtons *>();
    QVERIFY(actions->statusSwitch()->value());
    actions->statusSwitch()->click();
    // 0 is off. By the time the new status can be seen, the category must no longer be marked as
    // updating.
    QTRY_VERIFY_WITH_TIMEOUT(m_state->findCategoryById(sub)->status == 0, 10000);
    QVERIFY(!m_state->isUpdatingStatusCategoryId(sub));
    // Kept in a variable so that all three lookups search the same menu. The top category must
    // still be there: switching off hides what is below, not what is above.
    const json menu = m_stub->counterMenu();
    QVERIFY(!counterCategory(menu["CategoryList"], sub));
    QVERIFY(!counterCategory(menu["CategoryList"], leaf));
    QVERIFY(counterCategory(menu["CategoryList"], top));
    QTRY_VERIFY(row(sub));
    // Looked up afresh, since `actions` may belong to a row that has been replaced.
    QVERIFY(!row(sub)->findChild<CategoryActionButtons *>()->statusSwitch()->value());

    // Pictures: the tree unfolded, the phone cards, the dialog on a phone.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setExpanded(true);
    QTest::qWait(300);
    shoot(tab, "tab-1280");
    // At 400 the tab changes from the tree to cards and shortens the text on its add button.
    m_window.resize(400, 800);
    tab->setGeometry(m_window.rect());
    QTRY_VERIFY(tab->findChild<QWidget *>(QStringLiteral("categoryCard_%1").arg(top)));
    QCOMPARE(tab->addButton()->text(), QStringLiteral("managemenu_add"));
    auto *card = tab->findChild<QWidget *>(QStringLiteral("categoryCard_%1").arg(top));
    card->findChild<QToolButton *>(QStringLiteral("subCategoriesFold"))->click();
    QTest::qWait(300);
    shoot(tab, "tab-400");
    card->findChild<managemenu::ManageMenuEditButton *>(QStringLiteral("editButton"))->click();
    dialog = openedDialog();
    QCOMPARE(dialog->title(), QStringLiteral("managemenu_edit_category"));
    QVERIFY(dialog->width() <= 400);
    shoot(dialog, "dialog-400");
    dialog->reject();
}

void TestCategoriesTab::secondSwitchWhileOneRunsSendsNothing()
{
    ApiClient &client = testsupport::serverClient();
    m_fake = std::make_unique<FakeCategoryRepository>(client);
    m_fake->list = deepTree();
    m_notices = std::make_unique<CountingMenuSync>(client);
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    m_state = std::make_unique<ManageCategoryProvider>(*m_fake, *m_menuSync, *m_notices);
    openTab(*m_state, 1280);
    QTRY_VERIFY(row(9));
    // Set after the rows have appeared; a gate closed earlier would hold the first list call too,
    // and the tab would stay empty.
    m_fake->hold = true;
    auto *actions = row(9)->findChild<CategoryActionButtons *>();
    actions->statusSwitch()->click();
    // Checked without waiting: the category must be marked in the same step as the click, or a
    // quick second click could slip through.
    QVERIFY(m_state->isUpdatingStatusCategoryId(9));
    QVERIFY(actions->statusSwitch()->isLoading());
    actions->statusSwitch()->click();
    // Desserts starts with status 1, so the click sends 0. The exact match is followed by a count
    // of all status calls, because a second click might have sent "status 9 1" instead.
    QCOMPARE(m_fake->calls.count(QStringLiteral("status 9 0")), 1);
    QCOMPARE(m_fake->calls.filter(QStringLiteral("status")).size(), 1);
    // Lets the held call finish. The count is taken again afterwards, in case the second click had
    // merely been queued.
    m_fake->open();
    QTRY_VERIFY(!m_state->isUpdatingStatusCategoryId(9));
    QCOMPARE(m_fake->calls.filter(QStringLiteral("status")).size(), 1);
    // One change of status gives one notice that the menu has changed.
    QCOMPARE(m_notices->sent, 1);
}

void TestCategoriesTab::deleteAsksFirst()
{
    ApiClient &client = testsupport::serverClient();
    m_fake = std::make_unique<FakeCategoryRepository>(client);
    m_fake->list = deepTree();
    m_notices = std::make_unique<CountingMenuSync>(client);
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    m_state = std::make_unique<ManageCategoryProvider>(*m_fake, *m_menuSync, *m_notices);
    openTab(*m_state, 1280);
    QTRY_VERIFY(row(4));
    // Juice holds nothing; Drinks holds Cola's items two levels down.
    QVERIFY(!row(1)->findChild<managemenu::ManageMenuDeleteButton *>(QStringLiteral("deleteButton")));
    // Opens the question from a freshly found row and answers it. A failed check in here leaves
    // the lambda but not the test.
    const auto confirm = [this](bool yes) {
        row(4)->findChild<managemenu::ManageMenuDeleteButton *>(QStringLiteral("deleteButton"))->click();
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_window.findChild<QDialog *>(QStringLiteral("deleteConfirmDialog"))));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("deleteConfirmMessage"))->text(),
                 QStringLiteral("managemenu_are_you_sure_you_want_to_delete managemenu_category 'Juice'?"));
        yes ? dialog->accept() : dialog->reject();
    };
    confirm(false);
    // Lets the refusal take effect before the log is checked for a delete.
    QTest::qWait(0);
    QVERIFY(m_fake->calls.filter(QStringLiteral("delete")).isEmpty());
    confirm(true);
    // Compares the whole list, so a second delete or one with another id would fail as well.
    QTRY_COMPARE(m_fake->calls.filter(QStringLiteral("delete")), QStringList{QStringLiteral("delete 4")});
    // The call should be over before cleanup() takes down the provider it belongs to.
    QTRY_VERIFY(!m_state->isDeletingId(4));
}

// An empty `calls` marks a row where the name is refused; dialogRules() takes a different path for
// it. Otherwise `calls` is the full log in order: the save, the picture step, then the reload.
void TestCategoriesTab::dialogRules_data()
{
    QTest::addColumn<bool>("isSub");
    QTest::addColumn<bool>("isEdit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("calls");

    const QString top = QStringLiteral("managemenu_category_name");
    const QString sub = QStringLiteral("managemenu_sub_category_name");
    QTest::newRow("blanks only are refused")
        << false << false << QStringLiteral("   ") << QStringLiteral("managemenu_add_category") << top << QStringList();
    QTest::newRow("empty sub-category refused")
        << true << false << QString() << QStringLiteral("managemenu_add_sub_category") << sub << QStringList();
    // "  Soups  " is sent as "Soups", and the fake answers with id 57. The picture step still runs
    // without a picture, so its line ends in a blank after 57.
    QTest::newRow("blanks around are dropped")
        << false << false << QStringLiteral("  Soups  ") << QStringLiteral("managemenu_add_category") << top
        << QStringList{QStringLiteral("add Soups top 1001"), QStringLiteral("image 57 "), QStringLiteral("list 1001")};
    QTest::newRow("sub-category added under its parent")
        << true << false << QStringLiteral("Cold soups") << QStringLiteral("managemenu_add_sub_category") << sub
        << QStringList{QStringLiteral("add Cold soups sub 1001"), QStringLiteral("image 57 "),
                       QStringLiteral("list 1001")};
    // An edit always sends the picture step, with the link of the unchanged picture.
    QTest::newRow("edit keeps the picture")
        << false << true << QStringLiteral("Drinks & more") << QStringLiteral("managemenu_edit_category") << top
        << QStringList{QStringLiteral("update 1 1001"), QStringLiteral("image 1 <link>"), QStringLiteral("list 1001")};
    // The update line in the log does not tell a sub-category from a top one, so here the title
    // and the label make the difference.
    QTest::newRow("edit of a sub-category")
        << true << true << QStringLiteral("Juices") << QStringLiteral("managemenu_edit_sub_category") << sub
        << QStringList{QStringLiteral("update 1 1001"), QStringLiteral("image 1 <link>"), QStringLiteral("list 1001")};
    QTest::newRow("edit with an empty name refused")
        << false << true << QStringLiteral(" ") << QStringLiteral("managemenu_edit_category") << top << QStringList();
}

void TestCategoriesTab::dialogRules()
{
    QFETCH(bool, isSub);
    QFETCH(bool, isEdit);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(QString, label);
    QFETCH(QStringList, calls);

    ApiSettings settings;
    // Gives picture links a known start, so that the expected link can be written out below. The
    // fake repository answers every call itself.
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(QStringLiteral("https://admin.example")));
    testsupport::serverClient().setSettings(settings);
    m_fake = std::make_unique<FakeCategoryRepository>(testsupport::serverClient());
    m_notices = std::make_unique<CountingMenuSync>(testsupport::serverClient());
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    m_state = std::make_unique<ManageCategoryProvider>(*m_fake, *m_menuSync, *m_notices);
    std::optional<ManageCategoryItemModel> edited;
    if (isEdit) {
        edited = category(1, "Drinks");
        edited->cateImage = QStringLiteral("drinks.png");
        // 9 matches the parent passed to the dialog below; 0 stands for the top level.
        edited->parentId = isSub ? 9 : 0;
    }
    AppImageProvider &images = getIt().get<AppImageProvider>();
    // The image provider outlives each dialog. A dialog that failed to replace this leftover would
    // attach it to the wrong category.
    images.setSelectedImage(QStringLiteral("/tmp/left-by-an-earlier-dialog.png"));
    AddCategoryDialog *dialog = CategoryDialogHelpers::openAddCategoryDialog(
        &m_window, *m_state, isSub, isSub ? std::optional<qint64>(9) : std::nullopt, edited);
    QTRY_VERIFY(dialog->isVisible());
    QTest::qWait(0);
    QCOMPARE(dialog->title(), title);
    QCOMPARE(dialog->nameLabel(), label);
    // The dialog sets the picture after its first frame: the current one, else none.
    const QString link = QStringLiteral("https://admin.example/CategoryImages/drinks.png");
    QCOMPARE(images.selectedImage(), isEdit ? std::optional<QString>(link) : std::nullopt);

    // Shows whether the dialog still exists, since a successful save destroys it.
    const QPointer<AddCategoryDialog> open(dialog);
    dialog->nameField()->setText(typed);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    if (calls.isEmpty()) {
        QVERIFY(toasted(QStringLiteral("managemenu_please_enter_category_name")));
        QVERIFY(open && open->isVisible());
        QVERIFY(m_fake->calls.isEmpty());
        // The window is shared, so a dialog left open here would still be there for the next row.
        open->reject();
        return;
    }
    QTRY_VERIFY(!open);
    // The rows mark the place of the link, because it is put together in this function; it must be
    // filled in before comparing.
    calls.replaceInStrings(QStringLiteral("<link>"), link);
    // No tab is open in this test, so the log holds the dialog's calls alone and can be compared
    // as a whole, order included.
    QCOMPARE(m_fake->calls, calls);
}

void TestCategoriesTab::pickedPictureRemovedAfterTheSave_data()
{
    QTest::addColumn<bool>("isEdit");
    QTest::addColumn<bool>("fails");
    QTest::newRow("added, picture sent") << false << false;
    QTest::newRow("edited, picture sent") << true << false;
    QTest::newRow("edited, sending failed") << true << true;
}

// The dialog must delete a picked picture's temporary file once the save is over, whether or not
// the sending worked, and must clear the shared selection.
void TestCategoriesTab::pickedPictureRemovedAfterTheSave()
{
    QFETCH(bool, isEdit);
    QFETCH(bool, fails);

    m_fake = std::make_unique<FakeCategoryRepository>(testsupport::serverClient());
    // With Fail every call throws after it has been logged, the category update included. The
    // check below still expects the picture call in the log, so the picture step has to run after
    // a failed update.
    m_fake->reply = fails ? Reply::Fail : Reply::Accept;
    m_notices = std::make_unique<CountingMenuSync>(testsupport::serverClient());
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    m_state = std::make_unique<ManageCategoryProvider>(*m_fake, *m_menuSync, *m_notices);
    std::optional<ManageCategoryItemModel> edited;
    if (isEdit)
        edited = category(1, "Drinks");
    AddCategoryDialog *dialog =
        CategoryDialogHelpers::openAddCategoryDialog(&m_window, *m_state, false, std::nullopt, edited);
    QTRY_VERIFY(dialog->isVisible());
    QTest::qWait(0);

    // A picture the image services wrote for this form.
    const QString file = m_dir.filePath(QStringLiteral("picked-%1-%2.png").arg(int(isEdit)).arg(int(fails)));
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(file));
    // Registers the file as a picked picture. The checks at the end expect both the file and this
    // entry to be gone.
    pickedpictures::remember(file);
    AppImageProvider &images = getIt().get<AppImageProvider>();
    images.setSelectedImage(file);

    const QPointer<AddCategoryDialog> open(dialog);
    dialog->nameField()->setText(QStringLiteral("Soups"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTRY_VERIFY(!open);
    // An edit uses the record's own id, 1, and an add the 57 returned by the fake. The path shows
    // that the picture was handed over before its file was removed.
    QVERIFY(m_fake->calls.contains(QStringLiteral("image %1 %2").arg(isEdit ? 1 : 57).arg(file)));
    QVERIFY(!QFile::exists(file));
    QVERIFY(!pickedpictures::isRemembered(file));
    QCOMPARE(images.selectedImage(), std::nullopt);
}

QTEST_MAIN(TestCategoriesTab)
#include "tst_categories_tab.moc"
