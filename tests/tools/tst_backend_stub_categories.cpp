// The stand-in's categories through the program's own category repository:
// the tree reads as the program expects, a three-level tree is added,
// renamed and given a picture that the picture folder then serves, a taken
// name is refused, a category switched off leaves the counter's menu with
// its items and sub-categories, and one that holds items is not deleted.
#include "admin_module/manage_menu/categories/repository/manage_category_repository.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "stub_requests.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace managecategory;
using json = nlohmann::ordered_json;

using stubtest::Reply;
using stubtest::send;

namespace {

const json *counterCategory(const json &categories, long long id)
{
    for (const json &category : categories) {
        if (category.value("CategryId", 0LL) == id)
            return &category;
        // A category without an array of sub-categories is a leaf, so the search moves on to its
        // next sibling.
        const auto below = category.find("SubCategory");
        if (below == category.end() || !below->is_array())
            continue;
        if (const json *found = counterCategory(*below, id))
            return found;
    }
    return nullptr;
}

// The same depth-first search for the repository's own models. The pointer refers to an element of
// the list passed in, so assigning a new tree to that list ends its use.
const ManageCategoryItemModel *findIn(const QList<ManageCategoryItemModel> &list, qint64 id)
{
    for (const ManageCategoryItemModel &category : list) {
        if (category.id == id)
            return &category;
        if (const ManageCategoryItemModel *below = findIn(category.children, id))
            return below;
    }
    return nullptr;
}

// Sets just the name and the parent and leaves the other fields at their defaults. Without a
// parent the record stands for a top-level category.
ManageCategoryItemModel named(const char *name, std::optional<qint64> parent = std::nullopt)
{
    ManageCategoryItemModel record;
    record.cateName = QString::fromUtf8(name);
    record.parentId = parent;
    return record;
}

}   // namespace

class TestBackendStubCategories : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Waits for the flush while m_dir, which holds the preference file, still exists; the folder
    // is removed with the test object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void seededTreeReadsAsTheProgramExpects();
    void threeLevelsAddedRenamedAndPictured();
    void switchedOffLeavesTheCounterMenu();
    void deleteRemovesOnlyCategoriesWithoutItems();

private:
    QList<ManageCategoryItemModel> tree() const
    {
        return QCoro::waitFor(m_repository->getCategories(QStringLiteral("1001")));
    }
    // Fetches the menu directly over HTTP, past the repository. A body that is not an object, or
    // data without a CategoryList, gives an empty array, in which no id is found.
    json counterMenu() const
    {
        const Reply menu =
            send(m_port, QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026?shop_id=1001"));
        return menu.body.is_object() ? menu.body["data"].value("CategoryList", json::array()) : json::array();
    }

    json m_seed;
    QTemporaryDir m_dir;
    // The host for toasts. Being a widget, it needs a QApplication before the test object is
    // built.
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageCategoryRepository> m_repository;
    quint16 m_port = 0;
};

// The store file is set before AppPref::init(), which keeps the test's preferences in the
// temporary folder. Shop 1001 is also the shop the repository calls below name.
void TestBackendStubCategories::initTestCase()
{
    QString error;
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &m_seed, &error), qPrintable(error));
    CustomToast::setHost(&m_window);
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
}

void TestBackendStubCategories::init()
{
    m_stub = std::make_unique<BackendStub>(m_seed);
    m_port = m_stub->listen(0);
    QVERIFY(m_port != 0);
    m_client = stubtest::clientOn(m_port);
    m_repository = std::make_unique<ManageCategoryRepository>(*m_client);
    CustomToast::closeAll();
}

// Takes things down in the reverse order of init(), so that the repository goes before the client
// it was built on, and the client before its server.
void TestBackendStubCategories::cleanup()
{
    m_repository.reset();
    m_client.reset();
    m_stub.reset();
}

void TestBackendStubCategories::seededTreeReadsAsTheProgramExpects()
{
    const QList<ManageCategoryItemModel> all = tree();
    // Counts top-level categories only; Hot Drinks (3) sits in the children of category 2 and is
    // not one of the 8.
    QCOMPARE(all.size(), 8);
    const ManageCategoryItemModel *pizzas = findIn(all, 1);
    QVERIFY(pizzas);
    QCOMPARE(pizzas->cateName, QStringLiteral("Pizzas"));
    QCOMPARE(pizzas->cateImage, QStringLiteral("pizzas.png"));
    QCOMPARE(pizzas->status, 1);
    QCOMPARE(pizzas->itemCount, 8);
    const ManageCategoryItemModel *hot = findIn(all, 3);
    QVERIFY(hot);
    QCOMPARE(hot->parentId, 2);
    QCOMPARE(findIn(all, 2)->children.size(), 1);
    // A shop the seed does not know gives an empty list, not the tree of shop 1001.
    QVERIFY(QCoro::waitFor(m_repository->getCategories(QStringLiteral("9999"))).isEmpty());
}

// addCategory() returns the id of the new category, or 0 when it is refused. Each level passes the
// id just returned as its parent, so the calls must run in this order. The flag is false for the
// top level and true for both levels below it.
void TestBackendStubCategories::threeLevelsAddedRenamedAndPictured()
{
    const qint64 top = QCoro::waitFor(m_repository->addCategory(named("Sweets"), false, QStringLiteral("1001")));
    QVERIFY(top > 0);
    const qint64 sub = QCoro::waitFor(m_repository->addCategory(named("Cakes", top), true, QStringLiteral("1001")));
    const qint64 subSub =
        QCoro::waitFor(m_repository->addCategory(named("Cheesecakes", sub), true, QStringLiteral("1001")));
    // Ids grow with each addition, which also rules out 0 for the two lower levels.
    QVERIFY(sub > top && subSub > sub);
    // A name the shop has, in any case, is refused with the words the program looks for.
    QCOMPARE(QCoro::waitFor(m_repository->addCategory(named("sweets"), false, QStringLiteral("1001"))), 0);

    QList<ManageCategoryItemModel> all = tree();
    QCOMPARE(findIn(all, top)->children.size(), 1);
    QCOMPARE(findIn(all, sub)->children.at(0).id, subSub);
    QCOMPARE(findIn(all, subSub)->parentId, sub);

    // The copy keeps the id and changes the name, so the update reaches the same category. It is a
    // copy of its own and stays valid when the tree is read again.
    ManageCategoryItemModel renamed = findIn(all, subSub)->copyWith(QStringLiteral("Baked cheesecakes"));
    QVERIFY(QCoro::waitFor(m_repository->updateCategory(renamed, QStringLiteral("1001"))));
    // Renaming Cakes to Sweets is refused because the top-level category made above holds that
    // name: the check covers renaming as well as adding, and crosses levels.
    QVERIFY(!QCoro::waitFor(
        m_repository->updateCategory(findIn(all, sub)->copyWith(QStringLiteral("Sweets")), QStringLiteral("1001"))));

    // The unusual size of 12 by 8 identifies the picture when it comes back from the server.
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    const QString file = m_dir.filePath(QStringLiteral("cheesecake.png"));
    QVERIFY(image.save(file));
    QVERIFY(QCoro::waitFor(m_repository->uploadCategoryImage(QString::number(subSub), file)));
    all = tree();
    const ManageCategoryItemModel *pictured = findIn(all, subSub);
    QCOMPARE(pictured->cateName, QStringLiteral("Baked cheesecakes"));
    const QString name = pictured->cateImage.value_or(QString());
    QVERIFY(!name.isEmpty());
    const Reply picture = send(m_port, QStringLiteral("/CategoryImages/") + name);
    QCOMPARE(picture.status, 200);
    QImage served;
    QVERIFY(served.loadFromData(picture.raw));
    QCOMPARE(served.size(), QSize(12, 8));
    // No new data keeps the picture; the counter's menu has the new leaf.
    QVERIFY(QCoro::waitFor(m_repository->uploadCategoryImage(QString::number(subSub), QString())));
    QCOMPARE(findIn(tree(), subSub)->cateImage, name);
    // Kept in a local because onCounter points into it and is used in later statements.
    const json menu = counterMenu();
    const json *onCounter = counterCategory(menu, subSub);
    QVERIFY(onCounter);
    QCOMPARE(onCounter->value("CategryName", std::string()), std::string("Baked cheesecakes"));
}

void TestBackendStubCategories::switchedOffLeavesTheCounterMenu()
{
    // Hot Drinks (3) is a sub-category of 2, with items of its own.
    QVERIFY(counterCategory(counterMenu(), 3));
    QVERIFY(QCoro::waitFor(m_repository->updateStatusOfCategory(QStringLiteral("3"), QStringLiteral("0"))));
    // The management tree still lists the category, with status 0, while the counter's menu leaves
    // it out.
    QCOMPARE(findIn(tree(), 3)->status, 0);
    QVERIFY(!counterCategory(counterMenu(), 3));
    // Finding the parent also shows that a menu did arrive, so the missing sub-category is not due
    // to an empty answer.
    QVERIFY(counterCategory(counterMenu(), 2));
    // A parent switched off takes its sub-categories along.
    QVERIFY(QCoro::waitFor(m_repository->updateStatusOfCategory(QStringLiteral("3"), QStringLiteral("1"))));
    // Category 3 was switched on again first, so its absence below can come only from its parent.
    QVERIFY(QCoro::waitFor(m_repository->updateStatusOfCategory(QStringLiteral("2"), QStringLiteral("0"))));
    QVERIFY(!counterCategory(counterMenu(), 2) && !counterCategory(counterMenu(), 3));
    QVERIFY(QCoro::waitFor(m_repository->updateStatusOfCategory(QStringLiteral("2"), QStringLiteral("1"))));
    // Category 3 returns without a call of its own: switching the parent off had not changed its
    // status for good.
    QVERIFY(counterCategory(counterMenu(), 3));
}

void TestBackendStubCategories::deleteRemovesOnlyCategoriesWithoutItems()
{
    // The refusal is caught inside a coroutine: waitFor does not pass it on.
    auto refusedDelete = [](ManageCategoryRepository *repository, qint64 id) -> QCoro::Task<bool> {
        // The exception comes out of the co_await, so the try block must enclose it here. Only a
        // CategoryRefusal counts as a refusal; a delete that finishes gives false, whatever its
        // own result.
        try {
            co_await repository->deleteCategory(id);
        } catch (const CategoryRefusal &) {
            co_return true;
        }
        co_return false;
    };
    // Category 1 has 8 items in the seed, so it must be refused and must still be in the tree
    // afterwards.
    QVERIFY(QCoro::waitFor(refusedDelete(m_repository.get(), 1)));
    QVERIFY(findIn(tree(), 1));
    // A category just added has no items, which makes it the case where deleting succeeds.
    const qint64 id = QCoro::waitFor(m_repository->addCategory(named("Empty"), false, QStringLiteral("1001")));
    QVERIFY(QCoro::waitFor(m_repository->deleteCategory(id)));
    QVERIFY(!findIn(tree(), id));
}

// The variant with an application object for widgets, which m_window needs.
QTEST_MAIN(TestBackendStubCategories)
#include "tst_backend_stub_categories.moc"
