// The category state over a stand-in repository: the search over a tree three
// levels deep, the order of a load, what each accepted, refused or failed
// change shows and whether it sends the menu-change notice, the guard against
// a second status switch, and the 10-second bound on a clock of the test's.
#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "category_fakes.h"
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/manual_timers.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace managecategory;
using namespace categorytest;

using menutest::toasts;

namespace {

// "Drinks[Cold drinks[Cola]],Food": names with their children, in order.
QString shape(const QList<ManageCategoryItemModel> &list)
{
    // Siblings keep the order they are given in, so comparing this text checks order and nesting
    // at once. A leaf gets no brackets, and a category without a name contributes an empty string.
    QStringList parts;
    for (const ManageCategoryItemModel &c : list) {
        QString part = c.cateName.value_or(QString());
        if (!c.children.isEmpty())
            part += QLatin1Char('[') + shape(c.children) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// The same notation for the provider's tree nodes, written with their keys instead of names, so
// Drinks over Cold drinks over Cola reads "cat_1[cat_2[cat_3]]".
QString treeShape(const QList<CategoryTreeNode> &nodes)
{
    QStringList parts;
    for (const CategoryTreeNode &node : nodes) {
        QString part = node.key;
        if (!node.children.isEmpty())
            part += QLatin1Char('[') + treeShape(node.children) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// What the last add gave.
qint64 g_addedId = -1;

}   // namespace

using Change = std::function<QCoro::Task<>(ManageCategoryProvider &)>;
// Test data columns store their values as QVariant, so both types must be known to the meta-type
// system. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(categorytest::Reply)

class TestCategoryState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Waits for the preference work before the members, m_dir among them, are destroyed.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void search_data();
    void search();
    void loadOrdersTopLevelNewestFirst();
    void loadFailures_data();
    void loadFailures();
    void changes_data();
    void changes();
    void secondStatusSwitchSendsNothing();
    void timeOutStopsWaitingOnly();
    void lateAnswerOfAnOlderLoadIsIgnored();
    void findsAtAnyDepthFirstMatchWins();

private:
    void load(QList<ManageCategoryItemModel> list);

    // The order of these members matters. They are destroyed from the bottom up, so m_state goes
    // before the timers, notices, repository and client it was built on.
    QTemporaryDir m_dir;
    QWidget m_window;
    ApiClient m_client;
    std::unique_ptr<FakeCategoryRepository> m_repository;
    std::unique_ptr<CountingMenuSync> m_notices;
    std::unique_ptr<menusync::MenuSyncProvider> m_menuSync;
    // One clock serves the whole run. Each init() hands its factory to a new provider, and time
    // moves only when a test calls advance().
    testsupport::ManualTimers m_timers;
    std::unique_ptr<ManageCategoryProvider> m_state;
};

void TestCategoryState::initTestCase()
{
    // The toasts are compared by their English wording, so the texts must be loaded before the
    // first provider reports anything.
    QVERIFY(tablorix_test::loadEnglishTexts());
    menutest::hostToasts(m_window, QSize(800, 600));
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
}

void TestCategoryState::init()
{
    CustomToast::closeAll();
    // The old provider goes first, because replacing m_repository below destroys the repository it
    // still works with.
    m_state.reset();
    m_repository = std::make_unique<FakeCategoryRepository>(m_client);
    m_notices = std::make_unique<CountingMenuSync>(m_client);
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    // The preferences were opened with 1001, so a recorded call ending in 77 proves that the
    // selected outlet was used and not that one.
    m_menuSync->setSelectedOutletId(QStringLiteral("77"));
    m_state = std::make_unique<ManageCategoryProvider>(*m_repository, *m_menuSync, *m_notices, m_timers.factory());
}

// Fills the state through a real load, then wipes the recorded calls and the toasts, so that a
// test afterwards sees just what its own steps caused.
void TestCategoryState::load(QList<ManageCategoryItemModel> list)
{
    m_repository->list = std::move(list);
    QCoro::waitFor(m_state->getCategories());
    m_repository->calls.clear();
    CustomToast::closeAll();
}

// Each row gives one expected result twice: "kept" by names from the filtered list, "tree" by keys
// from the tree. The two must agree, since the view can be built from either.
void TestCategoryState::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("tree");

    QTest::newRow("empty shows all") << QString() << "Food[Pizza[Thin crust]],Desserts,Drinks[Cold drinks[Cola],Juice]"
                                     << "cat_9,cat_5[cat_6[cat_7]],cat_1[cat_2[cat_3],cat_4]";
    // Only Cola contains the text. Cold drinks and Drinks stay as the path to it, while Juice, a
    // sibling off that path, is dropped.
    QTest::newRow("deepest match keeps its ancestors") << "cola"
                                                       << "Drinks[Cold drinks[Cola]]"
                                                       << "cat_1[cat_2[cat_3]]";
    // The text becomes "PiZ" after trimming and matches Pizza without regard to case. Thin crust
    // goes although its parent matched: a match keeps its ancestors, not its descendants.
    QTest::newRow("trimmed, any case, middle level") << "  PiZ  "
                                                     << "Food[Pizza]"
                                                     << "cat_5[cat_6]";
    // Drinks and Cold drinks both contain the text. Cola and Juice do not, so a matching parent
    // comes without them.
    QTest::newRow("match at two levels") << "drinks"
                                         << "Drinks[Cold drinks]"
                                         << "cat_1[cat_2]";
    // "crus" is found inside "Thin crust" at the third level, so both levels above it are kept.
    QTest::newRow("deep leaf by part of its name") << "crus"
                                                   << "Food[Pizza[Thin crust]]"
                                                   << "cat_5[cat_6[cat_7]]";
    // With no match the list and the tree are both empty, which the two empty strings stand for.
    QTest::newRow("nothing") << "tea"
                             << ""
                             << "";
}

void TestCategoryState::search()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, tree);
    load(deepTree());
    m_state->filterCategories(text);
    // The provider keeps the trimmed text as its query, so "  PiZ  " is stored as "PiZ".
    QCOMPARE(m_state->searchQuery(), text.trimmed());
    if (text.trimmed().isEmpty()) {
        // The loaded order: newest first.
        QCOMPARE(shape(m_state->filteredCategories()),
                 QStringLiteral("Desserts,Food[Pizza[Thin crust]],Drinks[Cold drinks[Cola],Juice]"));
    } else {
        QCOMPARE(shape(m_state->filteredCategories()), kept);
        QCOMPARE(treeShape(m_state->categoryTreeRoot().children), tree);
    }
    // The root node is there with its key "/" whatever the search finds, even when it has no
    // children left.
    QCOMPARE(m_state->categoryTreeRoot().key, QStringLiteral("/"));
    // The full list is untouched by a search.
    QCOMPARE(m_state->categories().size(), 3);
}

void TestCategoryState::loadOrdersTopLevelNewestFirst()
{
    QList<ManageCategoryItemModel> list = deepTree();
    list.append(category(0, "No id"));
    // Removes the id altogether, which is a different case from the id 0 that the helper was
    // given.
    list.last().id.reset();
    // These children arrive as 40, 2, 90 and must stay so. Sorting applies to the top level alone,
    // where the ids run 9, 5, 1 and the category without an id comes last.
    list[2].children = {category(40, "Later"), category(2, "Earlier"), category(90, "Last")};
    load(list);
    QCOMPARE(shape(m_state->categories()),
             QStringLiteral("Desserts,Food[Pizza[Thin crust]],Drinks[Later,Earlier,Last],No id"));
    QVERIFY(!m_state->isLoading());
    // The list came for the selected outlet.
    m_repository->reply = Reply::Accept;
    // load() cleared the recorded calls, so this second load must be the single entry in the log.
    QCoro::waitFor(m_state->getCategories());
    QCOMPARE(m_repository->calls, QStringList{QStringLiteral("list 77")});
}

void TestCategoryState::loadFailures_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("kept");

    QTest::newRow("lost connection keeps the list") << Reply::NoConnection << "fail:No internet connection" << true;
    QTest::newRow("other failure empties it") << Reply::Fail << "fail:Failed to get categories" << false;
}

void TestCategoryState::loadFailures()
{
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    QFETCH(bool, kept);
    // Starts from a filled state. Otherwise a kept list and an emptied one would look the same.
    load(deepTree());
    m_repository->reply = reply;
    QCoro::waitFor(m_state->getCategories());
    QCOMPARE(toasts(), toast);
    // The full list, the filtered list and the tree must go or stay together, or the view would
    // show categories the state no longer has.
    QCOMPARE(m_state->categories().isEmpty(), !kept);
    QCOMPARE(m_state->filteredCategories().isEmpty(), !kept);
    QCOMPARE(m_state->categoryTreeRoot().children.isEmpty(), !kept);
    QVERIFY(!m_state->isLoading());
}

// One row for each pair of change and reply. "notices" is the number of menu-change notices sent,
// and "reloads" tells whether the list is fetched again afterwards.
void TestCategoryState::changes_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("notices");
    QTest::addColumn<bool>("reloads");

    // A Change returns no value, so the id an add gives travels through g_addedId. The lambdas
    // capture nothing and take the provider as a parameter, so a suspended coroutine does not
    // depend on the lambda object.
    const Change add = [](ManageCategoryProvider &s) -> QCoro::Task<> {
        auto adding = s.addCategory(category(0, "Soups"), false);
        g_addedId = co_await std::move(adding);
    };
    const Change addSub = [](ManageCategoryProvider &s) -> QCoro::Task<> {
        auto adding = s.addCategory(category(0, "Hot soups"), true);
        g_addedId = co_await std::move(adding);
    };
    const Change update = [](ManageCategoryProvider &s) -> QCoro::Task<> {
        auto updating = s.updateCategory(category(5, "Meals"));
        co_await std::move(updating);
    };
    // Id 6 is Pizza, on the second level, so the delete, status and image rows act on a
    // sub-category and not on a top-level one.
    const Change remove = [](ManageCategoryProvider &s) -> QCoro::Task<> {
        auto deleting = s.deleteCategory(6);
        co_await std::move(deleting);
    };
    const Change status = [](ManageCategoryProvider &s) -> QCoro::Task<> {
        auto switching = s.updateStatusOfCategory(QStringLiteral("6"), QStringLiteral("0"));
        co_await std::move(switching);
    };
    const Change image = [](ManageCategoryProvider &s) -> QCoro::Task<> {
        auto uploading = s.uploadCategoryImage(QStringLiteral("6"), std::nullopt);
        co_await std::move(uploading);
    };
    // "reloads" defaults to false. Just the accepted delete and the accepted status switch pass
    // true.
    const auto row = [](const char *name, Change change, Reply reply, const char *toast, int notices,
                        bool reloads = false) {
        QTest::newRow(name) << change << reply << QString::fromUtf8(toast) << notices << reloads;
    };
    row("add", add, Reply::Accept, "ok:Category added successfully", 1);
    row("add sub-category", addSub, Reply::Accept, "ok:Subcategory added successfully", 1);
    // A taken name on an add shows no toast, which the empty string checks. The same reply to an
    // update shows its failure toast.
    row("add, name taken", add, Reply::Taken, "", 0);
    row("add refused", add, Reply::Refuse, "detail:Server says no", 0);
    row("add failed", add, Reply::Fail, "fail:Failed to add category", 0);
    // A lost connection says so, whatever the change.
    row("add offline", add, Reply::NoConnection, "fail:No internet connection", 0);
    row("delete offline", remove, Reply::NoConnection, "fail:No internet connection", 0);
    row("image offline", image, Reply::NoConnection, "fail:No internet connection", 0);
    row("update", update, Reply::Accept, "ok:Category updated successfully", 1);
    row("update, name taken", update, Reply::Taken, "fail:Failed to update category", 0);
    row("update refused", update, Reply::Refuse, "detail:Server says no", 0);
    row("delete", remove, Reply::Accept, "ok:Category deleted successfully", 1, true);
    row("delete refused", remove, Reply::Refuse, "detail:Server says no", 0);
    row("delete failed", remove, Reply::Fail, "fail:Failed to delete category", 0);
    row("status", status, Reply::Accept, "ok:Status updated successfully", 1, true);
    row("status refused", status, Reply::Refuse, "detail:Server says no", 0);
    row("status failed", status, Reply::Fail, "fail:Failed to update status of category", 0);
    // An accepted image upload is reported to the user but sends no notice, unlike the other
    // accepted changes.
    row("image", image, Reply::Accept, "ok:Category image uploaded successfully", 0);
    row("image failed", image, Reply::Fail, "fail:Failed to upload category image", 0);
}

void TestCategoryState::changes()
{
    QFETCH(Change, change);
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    QFETCH(int, notices);
    QFETCH(bool, reloads);
    load(deepTree());
    // Cleared before the change runs, so finding it true afterwards can only be the work of this
    // change.
    QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(false));
    m_repository->reply = reply;
    // Turns a task without a result into one that gives true, so that QVERIFY can confirm it ran
    // to its end. The function is taken by value and therefore lives in the coroutine's frame
    // until the await is over.
    auto run = [](Change running, ManageCategoryProvider &s) -> QCoro::Task<bool> {
        auto changing = running(s);
        co_await std::move(changing);
        co_return true;
    };
    // -1 marks "no add ran". The add rows overwrite it with the returned id, 57 when accepted and
    // 0 otherwise; the other rows leave it, and the id check is skipped for them.
    g_addedId = -1;
    QVERIFY(QCoro::waitFor(run(change, *m_state)));
    if (g_addedId != -1)
        QCOMPARE(g_addedId, notices > 0 ? 57 : 0);
    QCOMPARE(toasts(), toast);
    QCOMPARE(m_notices->sent, notices);
    // The stored flag must be set in exactly the rows that send a notice.
    QCOMPARE(AppPref::getIsDiscountGroupMenuSync(), notices > 0);
    QCOMPARE(m_repository->calls.contains(QStringLiteral("list 77")), reloads);
    // Adds and updates go for the selected outlet.
    for (const QString &call : std::as_const(m_repository->calls)) {
        // A status call is recorded as "status 6 0" and ends with the new status instead of an
        // outlet, so the check is limited to adds and updates.
        if (call.startsWith(QLatin1String("add")) || call.startsWith(QLatin1String("update")))
            QVERIFY2(call.endsWith(QLatin1String(" 77")), qPrintable(call));
    }
    // The busy marks must be cleared after a refusal or a failure as well as after success, or the
    // view would stay blocked.
    QVERIFY(!m_state->isAdding() && !m_state->isUpdating() && !m_state->isUploadingImage());
    QVERIFY(!m_state->isDeletingId(6) && !m_state->isUpdatingStatusCategoryId(6));
}

void TestCategoryState::secondStatusSwitchSendsNothing()
{
    load(deepTree());
    m_repository->hold = true;
    // Id 0 is tried as well, so the guard must treat it as a real id and not as "no category is
    // switching".
    for (const char *id : {"6", "0"}) {
        const qint64 number = QByteArray(id).toLongLong();
        // A QCoro task starts running when it is called, so the category is already marked before
        // anyone awaits the task.
        auto first = m_state->updateStatusOfCategory(QString::fromLatin1(id), QStringLiteral("0"));
        QVERIFY(m_state->isUpdatingStatusCategoryId(number));
        // The second switch has to finish by itself while the first is still held. If it waited
        // for the answer, this call would not return.
        QVERIFY(QCoro::waitFor([](ManageCategoryProvider &s, QString again) -> QCoro::Task<bool> {
            auto second = s.updateStatusOfCategory(std::move(again), QStringLiteral("1"));
            co_await std::move(second);
            co_return true;
        }(*m_state, QString::fromLatin1(id))));
        // The last word of a status entry is the wanted status, 0 from the first switch and 1 from
        // the second. One "status 6 0" and no "status 6 1" means the second was not sent.
        QCOMPARE(m_repository->calls.count(QStringLiteral("status %1 0").arg(QLatin1String(id))), 1);
        QCOMPARE(m_repository->calls.count(QStringLiteral("status %1 1").arg(QLatin1String(id))), 0);
        QCOMPARE(toasts(), QString());
        m_repository->open();
        QCoro::waitFor(std::move(first));
        QVERIFY(!m_state->isUpdatingStatusCategoryId(number));
        // Set again so that the next id also starts with an unanswered switch.
        m_repository->hold = true;
        CustomToast::closeAll();
    }
    m_repository->hold = false;
}

void TestCategoryState::timeOutStopsWaitingOnly()
{
    load(deepTree());
    m_repository->hold = true;
    // Both calls start at the same moment of the manual clock, so one advance brings both to their
    // bound.
    auto loading = m_state->getCategories();
    auto deleting = m_state->deleteCategory(6);
    QVERIFY(m_state->isLoading() && m_state->isDeletingId(6));
    m_timers.advance(std::chrono::seconds(9));
    QVERIFY(m_state->isLoading());
    m_timers.advance(std::chrono::seconds(1));
    QCoro::waitFor(std::move(loading));
    QCoro::waitFor(std::move(deleting));
    // One message for each of the two calls, joined with "|".
    QCOMPARE(toasts(), QStringLiteral("fail:Timeout! Please check your internet connection|"
                                      "fail:Timeout! Please check your internet connection"));
    QVERIFY(!m_state->isLoading() && !m_state->isDeletingId(6));
    // Running out of time keeps the three loaded categories, as a lost connection does.
    QCOMPARE(m_state->categories().size(), 3);
    QCOMPARE(m_notices->sent, 0);
    // The late answer changes nothing.
    m_repository->list = {category(1, "Late")};
    m_repository->open();
    // Lets the released answers be delivered before the checks. Three categories, not the single
    // "Late" one, must remain.
    QCoreApplication::processEvents();
    QCOMPARE(m_state->categories().size(), 3);
    QCOMPARE(m_notices->sent, 0);
}

void TestCategoryState::lateAnswerOfAnOlderLoadIsIgnored()
{
    m_repository->hold = true;
    // This load starts first and is answered last. The one started below overtakes it.
    auto older = m_state->getCategories();
    m_repository->hold = false;
    m_repository->list = {category(2, "Newer")};
    QCoro::waitFor(m_state->getCategories());
    // The finished newer load decides this mark, even though the older call is still open.
    QVERIFY(!m_state->isLoading());
    m_repository->list = {category(1, "Older")};
    m_repository->open();
    // The overtaken call must still come to its end, but its answer may replace neither the list
    // nor the tree.
    QCoro::waitFor(std::move(older));
    QCOMPARE(shape(m_state->categories()), QStringLiteral("Newer"));
    QCOMPARE(treeShape(m_state->categoryTreeRoot().children), QStringLiteral("cat_2"));
}

void TestCategoryState::findsAtAnyDepthFirstMatchWins()
{
    QList<ManageCategoryItemModel> list = deepTree();
    // Juice gets a child with Cola's id 3. Both now sit on the third level, so the order of their
    // parents decides: Cold drinks comes before Juice, and Cola is found.
    list[2].children[1].children = {category(3, "Cola again")};
    load(list);
    QCOMPARE(m_state->findCategoryById(7)->cateName.value_or(QString()), QStringLiteral("Thin crust"));
    QCOMPARE(m_state->findCategoryById(3)->cateName.value_or(QString()), QStringLiteral("Cola"));
    QVERIFY(!m_state->findCategoryById(70));
    // The dialog's choice notifies only when it changes, and a reset clears it.
    int changes = 0;
    // Connected after the load, so the signals of loading are not counted.
    connect(m_state.get(), &ManageCategoryProvider::changed, this, [&changes] { ++changes; });
    m_state->setSelectedCategoryForDialog(*m_state->findCategoryById(7));
    m_state->setSelectedCategoryForDialog(*m_state->findCategoryById(7));
    QCOMPARE(changes, 1);
    m_state->filterCategories(QStringLiteral("cola"));
    m_state->resetViewState();
    QVERIFY(!m_state->selectedCategoryForDialog());
    QCOMPARE(m_state->searchQuery(), QString());
    // Without the reset the search for "cola" would leave one top-level category; three shows that
    // the filter was lifted along with the query.
    QCOMPARE(m_state->filteredCategories().size(), 3);
}

QTEST_MAIN(TestCategoryState)
#include "tst_category_state.moc"
