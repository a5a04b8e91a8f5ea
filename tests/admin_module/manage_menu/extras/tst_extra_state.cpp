// The extras state over a stand-in repository: the search, the order of a
// load, what each accepted, refused or failed change shows, changes in the
// list and whether the menu-change notice goes out, the guards against a
// second request, the 15-second bound on a clock of the test's, a holder gone
// while its request runs, the size load, and the extra item form.
#include "admin_module/manage_menu/extras/state/extra_item_form_controller.h"
#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/prefs/app_pref.h"
#include "extra_fakes.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/manual_timers.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace manageextra;
using namespace extratest;

using menutest::toasts;

namespace {

// "Dips[Garlic Dip,Salsa],Sauces": names with their extras, in order.
QString shape(const QList<ManageExtraCategoryModel> &list)
{
    // A "-" marks a status other than 1 and a "!" a sold-out flag other than 0, so "Salsa-!" is
    // switched off and sold out. A category without extras gets no brackets.
    QStringList parts;
    for (const ManageExtraCategoryModel &c : list) {
        QString part = c.customCatName;
        if (c.status != 1)
            part += QLatin1Char('-');
        QStringList items;
        for (const ManageExtraItemModel &i : c.items)
            items << i.ingredientName + (i.status != 1 ? QStringLiteral("-") : QString())
                         + (i.soldOutFlag != 0 ? QStringLiteral("!") : QString());
        if (!items.isEmpty())
            part += QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

// A Change yields nothing, so it leaves the controller's answer here for changes() to read.
bool g_result = false;

}   // namespace

using Change = std::function<QCoro::Task<>(ManageExtraController &)>;
// The macro has to be at global scope, outside the unnamed namespace, before Change and Reply can
// be table columns.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(extratest::Reply)

class TestExtraState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Waits for the preferences to be flushed while the temporary directory still exists, since
    // m_dir is removed with the test object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void search_data();
    void search();
    void loadSortsNewestFirst();
    void loadFailures_data();
    void loadFailures();
    void changes_data();
    void changes();
    void savingUnderTheStoredNameSendsNothing();
    void duplicateNames();
    void secondRequestForTheSameIdIsRefused();
    void timeOutStopsWaitingOnly();
    void holderGoneMeanwhileNotifiesNothing();
    void sizesLoadOnce();
    void formSeeding_data();
    void formSeeding();
    void formBuild_data();
    void formBuild();

private:
    void load(QList<ManageExtraCategoryModel> list);

    // The controller is declared last and so destroyed first, before the repository, the menu sync
    // and the timers it was given. Moving it up would let it outlive them.
    QTemporaryDir m_dir;
    QWidget m_window;
    ApiClient m_client;
    std::unique_ptr<FakeExtraRepository> m_repository;
    std::unique_ptr<CountingMenuSync> m_notices;
    std::unique_ptr<menusync::MenuSyncProvider> m_menuSync;
    testsupport::ManualTimers m_timers;
    // The size source built in init() raises the count and reads the failure switch through this,
    // so a test can change m_sizesFail after the controller exists.
    int m_sizeLoads = 0;
    bool m_sizesFail = false;
    std::unique_ptr<ManageExtraController> m_state;
};

// The texts are loaded first because the tests compare toasts by their English wording. The 1001
// given to the preferences differs from the outlet 77 that init() selects, so the recorded calls
// show which of the two was used.
void TestExtraState::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    menutest::hostToasts(m_window, QSize(800, 600));
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
}

// Gives each test and each data row a fresh controller, repository and notice counter.
// sizesLoadOnce() also calls it directly to start over in the middle of a test.
void TestExtraState::init()
{
    CustomToast::closeAll();
    // The old controller goes first, since the objects it was built on are replaced right below.
    m_state.reset();
    m_repository = std::make_unique<FakeExtraRepository>(m_client);
    m_notices = std::make_unique<CountingMenuSync>(m_client);
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    // This outlet is the 77 seen at the end of recorded calls such as "list 77" and "save 0 Sides
    // 77".
    m_menuSync->setSelectedOutletId(QStringLiteral("77"));
    m_sizeLoads = 0;
    m_sizesFail = false;
    ExtraSizeSource sizes = [this](QString outlet) -> QCoro::Task<QList<ExtraSize>> {
        ++m_sizeLoads;
        m_repository->calls << QStringLiteral("sizes ") + outlet;
        // Going through the fake repository makes the size load obey its hold, so a test can keep
        // the load pending. It is also why "sizes 77" is looked for as the first call and not as
        // the sole one.
        auto waiting = m_repository->getExtras(outlet);
        co_await std::move(waiting);
        // The failure comes after the wait, so the load has really been under way when it fails.
        if (m_sizesFail)
            throw OperationFailure(QStringLiteral("no sizes"));
        QList<ExtraSize> offered{{1, QStringLiteral("Small")}, {2, QStringLiteral("Medium")}};
        co_return offered;
    };
    // The controller takes its timers from m_timers, so a timeout fires when a test advances that
    // clock and not after real seconds.
    m_state = std::make_unique<ManageExtraController>(*m_repository, *m_menuSync, sizes, m_timers.factory());
}

// Fills the controller through its own getExtras() and then forgets the calls and toasts of that
// load, so what a test compares afterwards comes from its own action.
void TestExtraState::load(QList<ManageExtraCategoryModel> list)
{
    m_repository->list = std::move(list);
    QCoro::waitFor(m_state->getExtras());
    m_repository->calls.clear();
    CustomToast::closeAll();
}

void TestExtraState::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // The categories stand in the order of their ids from high to low: Toppings 9, Sauces 5, Dips
    // 3.
    QTest::newRow("empty shows all") << QString() << "Toppings[Cheese,Olives,Jalapenos],Sauces,Dips[Garlic Dip,Salsa]";
    // The search text is trimmed and lowered first, so "  SAUC " finds Sauces.
    QTest::newRow("blanks and capitals") << "  SAUC "
                                         << "Sauces";
    // The match is on Olives alone, yet Cheese and Jalapenos stay: the search picks whole
    // categories and does not thin out their extras.
    QTest::newRow("an extra's name keeps all the category's extras") << "olive"
                                                                     << "Toppings[Cheese,Olives,Jalapenos]";
    QTest::newRow("both kinds") << "s"
                                << "Toppings[Cheese,Olives,Jalapenos],Sauces,Dips[Garlic Dip,Salsa]";
    QTest::newRow("nothing") << "tea"
                             << "";
}

void TestExtraState::search()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    load(seeded());
    m_state->filterCategories(text);
    // The query is stored in its trimmed, lowered form, not as typed.
    QCOMPARE(m_state->searchQuery(), text.trimmed().toLower());
    QCOMPARE(shape(m_state->filteredCategories()), shown);
    // The search narrows filteredCategories() and leaves the full list untouched, so dropping the
    // search needs no new request.
    QCOMPARE(m_state->categories().size(), 3);
    m_state->resetViewState();
    QCOMPARE(m_state->filteredCategories().size(), 3);
}

void TestExtraState::loadSortsNewestFirst()
{
    // The search is set before anything is loaded, to check that a later load applies it instead
    // of clearing it.
    m_state->filterCategories(QStringLiteral("dip"));
    load(seeded());
    QCOMPARE(shape(m_state->categories()),
             QStringLiteral("Toppings[Cheese,Olives,Jalapenos],Sauces,Dips[Garlic Dip,Salsa]"));
    // The search stays applied to a new load.
    QCOMPARE(shape(m_state->filteredCategories()), QStringLiteral("Dips[Garlic Dip,Salsa]"));
    QCoro::waitFor(m_state->getExtras());
    // load() cleared the calls of the first load, so this one entry belongs to the getExtras()
    // just above: one request, for outlet 77.
    QCOMPARE(m_repository->calls, QStringList{QStringLiteral("list 77")});
    QVERIFY(!m_state->isLoading());
}

void TestExtraState::loadFailures_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("kept");

    // A lost connection says nothing about the data, so the list already shown stays. The next row
    // has the opposite outcome: another failure leaves both lists empty.
    QTest::newRow("lost connection keeps the list") << Reply::NoConnection << "fail:No internet connection" << true;
    QTest::newRow("other failure empties it") << Reply::Fail << "fail:Failed to get extras" << false;
}

void TestExtraState::loadFailures()
{
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    QFETCH(bool, kept);
    load(seeded());
    // Set after load(), so the first load fills the list and the second one fails on it. Otherwise
    // "kept" would have nothing to keep.
    m_repository->reply = reply;
    QCoro::waitFor(m_state->getExtras());
    QCOMPARE(toasts(), toast);
    QCOMPARE(m_state->categories().isEmpty(), !kept);
    QCOMPARE(m_state->filteredCategories().isEmpty(), !kept);
    QVERIFY(!m_state->isLoading());
}

// Each row pairs a change with one kind of reply and lists its traces: the returned value, the
// toast, the number of notices, the list and the calls joined by "|". In the rows a notice goes
// out for accepted changes and for no others.
void TestExtraState::changes_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("notices");
    QTest::addColumn<QString>("after");   // the list; empty: unchanged
    QTest::addColumn<QString>("calls");

    const QString unchanged;
    // The name is typed with blanks around it, and the recorded "save 0 Sides 77" shows it
    // trimmed. No id is given, which the fake records as 0.
    const Change addCategory = [](ManageExtraController &s) -> QCoro::Task<> {
        auto saving = s.saveCategory(std::nullopt, QStringLiteral("  Sides "));
        g_result = co_await std::move(saving);
    };
    const Change deleteCategory = [](ManageExtraController &s) -> QCoro::Task<> {
        auto deleting = s.deleteCategory(group(5, "Sauces"));
        g_result = co_await std::move(deleting);
    };
    const Change deleteExtra = [](ManageExtraController &s) -> QCoro::Task<> {
        // A stale copy of the category: the current one is changed.
        auto deleting = s.deleteItem(group(9, "Toppings"), extra(92, "Olives"));
        g_result = co_await std::move(deleting);
    };
    // An id of 0 makes saveItem() add the extra to category 3. The next change passes id 32, which
    // makes it an update.
    const Change addExtra = [](ManageExtraController &s) -> QCoro::Task<> {
        auto saving = s.saveItem(3, extra(0, "Mayo"));
        g_result = co_await std::move(saving);
    };
    const Change updateExtra = [](ManageExtraController &s) -> QCoro::Task<> {
        auto saving = s.saveItem(3, extra(32, "Salsa"));
        g_result = co_await std::move(saving);
    };
    // The switches return no value, so g_result is simply set to the expected true. For them the
    // toast, the notices and the list tell success from failure.
    const Change categoryOff = [](ManageExtraController &s) -> QCoro::Task<> {
        g_result = true;
        auto switching = s.toggleCategoryStatus(group(3, "Dips"));
        co_await std::move(switching);
    };
    // The copy handed in has status 2 while Sauces in the list has 1. The new value is worked out
    // from the copy, so 1 is sent and the list ends as it began.
    const Change categoryStatus2On = [](ManageExtraController &s) -> QCoro::Task<> {
        g_result = true;
        auto switching = s.toggleCategoryStatus(group(5, "Sauces", {}, 2));
        co_await std::move(switching);
    };
    const Change extraOff = [](ManageExtraController &s) -> QCoro::Task<> {
        g_result = true;
        auto switching = s.toggleItemStatus(group(3, "Dips"), extra(31, "Garlic Dip"));
        co_await std::move(switching);
    };
    const Change soldOut = [](ManageExtraController &s) -> QCoro::Task<> {
        g_result = true;
        auto switching = s.toggleItemStock(group(3, "Dips"), extra(32, "Salsa"));
        co_await std::move(switching);
    };
    // The fourth argument is the sold-out flag. The value 2 is neither 0 nor 1 and shows on which
    // side other values fall.
    const Change soldOut2Available = [](ManageExtraController &s) -> QCoro::Task<> {
        g_result = true;
        auto switching = s.toggleItemStock(group(3, "Dips"), extra(32, "Salsa", 1, 2));
        co_await std::move(switching);
    };
    // Takes plain string literals and converts them to QString here, because the columns are
    // fetched as QString and the types have to match exactly.
    const auto row = [](const char *name, Change change, Reply reply, bool result, const char *toast, int notices,
                        QString after, const char *calls) {
        QTest::newRow(name) << change << reply << result << QString::fromUtf8(toast) << notices << after
                            << QString::fromUtf8(calls);
    };
    const char *all = "Toppings[Cheese,Olives,Jalapenos],Sauces,Dips[Garlic Dip,Salsa]";
    Q_UNUSED(all);
    // An accepted save is followed by a reload, seen as "list 77". The reload shows no toast of
    // its own, and since the fake still serves the same list, the shape stays as before.
    row("add category, refreshed silently", addCategory, Reply::Accept, true, "ok:Done", 1, unchanged,
        "save 0 Sides 77|list 77");
    // A refusal shows the server's own words in a detail toast, and no reload follows. A thrown
    // failure, in the next row, shows a general text instead.
    row("add category refused", addCategory, Reply::Refuse, false, "detail:Server says no", 0, unchanged,
        "save 0 Sides 77");
    row("add category failed", addCategory, Reply::Fail, false, "fail:Failed to save extra category", 0, unchanged,
        "save 0 Sides 77");
    row("add category offline", addCategory, Reply::NoConnection, false, "fail:No internet connection", 0, unchanged,
        "save 0 Sides 77");
    // An accepted delete takes the category out of the list in place, so no "list 77" follows the
    // call.
    row("delete category", deleteCategory, Reply::Accept, true, "ok:Done", 1,
        "Toppings[Cheese,Olives,Jalapenos],Dips[Garlic Dip,Salsa]", "delete category 5");
    row("delete category refused", deleteCategory, Reply::Refuse, false, "detail:Server says no", 0, unchanged,
        "delete category 5");
    // Cheese and Jalapenos remain although the category handed in had no extras: the id finds the
    // category in the current list, and that one is changed.
    row("delete extra", deleteExtra, Reply::Accept, true, "ok:Done", 1,
        "Toppings[Cheese,Jalapenos],Sauces,Dips[Garlic Dip,Salsa]", "delete extra 92");
    row("delete extra failed", deleteExtra, Reply::Fail, false, "fail:Failed to delete extra", 0, unchanged,
        "delete extra 92");
    row("add extra", addExtra, Reply::Accept, true, "ok:Done", 1, unchanged, "add extra 3 Mayo 77|list 77");
    row("update extra", updateExtra, Reply::Accept, true, "ok:Done", 1, unchanged, "update extra 32|list 77");
    row("save extra refused", updateExtra, Reply::Refuse, false, "detail:Server says no", 0, unchanged,
        "update extra 32");
    row("save extra failed", addExtra, Reply::Fail, false, "fail:Failed to save extra", 0, unchanged,
        "add extra 3 Mayo 77");
    // An accepted switch also changes the list in place. The last number of the call is the new
    // status: Dips was on, so 0 is sent, and the "-" appears in the list.
    row("category off", categoryOff, Reply::Accept, true, "ok:Extra category disabled", 1,
        "Toppings[Cheese,Olives,Jalapenos],Sauces,Dips-[Garlic Dip,Salsa]", "category status 3 0");
    // Status 1 alone means on. For a 2 the next switch therefore turns the category on and sends
    // 1.
    row("status 2 counts as off: switched on", categoryStatus2On, Reply::Accept, true, "ok:Extra category enabled", 1,
        unchanged, "category status 5 1");
    // A refused switch comes back as a bare false without the server's words, so the toast is the
    // same general text as for a failure.
    row("category switch refused", categoryOff, Reply::Refuse, true, "fail:Failed to update status", 0, unchanged,
        "category status 3 0");
    row("category switch offline", categoryOff, Reply::NoConnection, true, "fail:No internet connection", 0, unchanged,
        "category status 3 0");
    row("extra off", extraOff, Reply::Accept, true, "ok:Extra disabled", 1,
        "Toppings[Cheese,Olives,Jalapenos],Sauces,Dips[Garlic Dip-,Salsa]", "extra status 31 0");
    row("extra switch failed", extraOff, Reply::Fail, true, "fail:Failed to update status", 0, unchanged,
        "extra status 31 0");
    row("sold out", soldOut, Reply::Accept, true, "ok:Extra marked as Sold Out", 1,
        "Toppings[Cheese,Olives,Jalapenos],Sauces,Dips[Garlic Dip,Salsa!]", "sold out 1 32 77");
    // Any flag but 0 means sold out, so from 2 the switch goes to 0 and the toast says available.
    row("flag 2 counts as sold out: made available", soldOut2Available, Reply::Accept, true,
        "ok:Extra marked as Available", 1, unchanged, "sold out 0 32 77");
    row("sold out refused", soldOut, Reply::Refuse, true, "fail:Failed to update stock status", 0, unchanged,
        "sold out 1 32 77");
}

void TestExtraState::changes()
{
    QFETCH(Change, change);
    QFETCH(Reply, reply);
    QFETCH(bool, result);
    QFETCH(QString, toast);
    QFETCH(int, notices);
    QFETCH(QString, after);
    QFETCH(QString, calls);
    load(seeded());
    const QString before = shape(m_state->categories());
    // Changed after load(), which needs an accepting reply to fill the list.
    m_repository->reply = reply;
    // Starts from the opposite of what is expected, so a change that ends without storing its
    // answer fails the comparison.
    g_result = !result;
    QCoro::waitFor(change(*m_state));
    QCOMPARE(g_result, result);
    QCOMPARE(toasts(), toast);
    QCOMPARE(m_notices->sent, notices);
    QCOMPARE(m_repository->calls.join(QLatin1Char('|')), calls);
    QCOMPARE(shape(m_state->categories()), after.isEmpty() ? before : after);
    // No search is active, so the shown list has to follow the full one after the change.
    QCOMPARE(shape(m_state->filteredCategories()), shape(m_state->categories()));
    QVERIFY(!m_state->isSavingCategory() && !m_state->isSavingItem());
    // The ids 3, 5 and 9 are categories and 31, 32 and 92 extras. A busy mark left behind after a
    // refusal or failure would block later requests for that id.
    for (qint64 id : {3, 5, 9, 31, 32, 92}) {
        QVERIFY(!m_state->isDeletingCategory(id) && !m_state->isDeletingItem(id));
        QVERIFY(!m_state->isUpdatingCategoryStatus(id) && !m_state->isUpdatingItemStatus(id)
                && !m_state->isUpdatingItemStock(id));
    }
}

void TestExtraState::savingUnderTheStoredNameSendsNothing()
{
    load(seeded());
    // The name is trimmed before it is compared with the stored "Dips". The save counts as done,
    // so the answer is true although no request, and therefore no notice, goes out.
    QVERIFY(QCoro::waitFor(m_state->saveCategory(3, QStringLiteral(" Dips "))));
    QCOMPARE(toasts(), QStringLiteral("ok:No changes to save"));
    QVERIFY(m_repository->calls.isEmpty());
    QCOMPARE(m_notices->sent, 0);
    // Letter case counts: a rename to "DIPS" is sent.
    QVERIFY(QCoro::waitFor(m_state->saveCategory(3, QStringLiteral("DIPS"))));
    // Looks at the first call because an accepted save adds the reload after it.
    QCOMPARE(m_repository->calls.first(), QStringLiteral("save 3 DIPS 77"));
    // Blanks only: nothing at all.
    m_repository->calls.clear();
    // Unlike an unchanged name, a blank one answers false.
    QVERIFY(!QCoro::waitFor(m_state->saveCategory(std::nullopt, QStringLiteral("   "))));
    QVERIFY(m_repository->calls.isEmpty());
}

void TestExtraState::duplicateNames()
{
    load(seeded());
    m_state->filterCategories(QStringLiteral("dips"));
    // Every category counts, not only the shown ones.
    QVERIFY(m_state->isDuplicateCategoryName(QStringLiteral("  toppINGS ")));
    // The second argument is the category being edited. Category 3 is Dips itself and may keep its
    // name, while in the next line category 9 would clash with it.
    QVERIFY(!m_state->isDuplicateCategoryName(QStringLiteral("dips"), 3));
    QVERIFY(m_state->isDuplicateCategoryName(QStringLiteral("dips"), 9));
    // A blank name is no duplicate, so an empty field does not bring up the wrong message.
    QVERIFY(!m_state->isDuplicateCategoryName(QStringLiteral("  ")));
    QVERIFY(!m_state->isDuplicateCategoryName(QStringLiteral("Sides")));
    // Category 9 is found although the search for "dips" hides it. With no id or an unknown one
    // the lookup gives null, so callers have to check before they use the result.
    QCOMPARE(m_state->findCategoryById(9)->customCatName, QStringLiteral("Toppings"));
    QVERIFY(!m_state->findCategoryById(std::nullopt));
    QVERIFY(!m_state->findCategoryById(4));
}

// Uses the fake's hold to keep requests pending, so that a second one can be made while the first
// still runs.
void TestExtraState::secondRequestForTheSameIdIsRefused()
{
    load(seeded());
    m_repository->hold = true;
    auto first = m_state->deleteCategory(group(5, "Sauces"));
    // A QCoro task starts running when it is called, so the mark is set already, before anything
    // awaits the task.
    QVERIFY(m_state->isDeletingCategory(5));
    // The refusal comes at once. Had this call reached the held repository, waitFor would not
    // return.
    QVERIFY(!QCoro::waitFor(m_state->deleteCategory(group(5, "Sauces"))));
    auto switching = m_state->toggleItemStock(group(3, "Dips"), extra(32, "Salsa"));
    auto again = m_state->toggleItemStock(group(3, "Dips"), extra(32, "Salsa"));
    // The switch yields no value, so being finished while the repository is still holding is the
    // sign that it was turned away.
    QVERIFY(again.isReady());
    // A status switch of the same extra runs beside its stock switch.
    auto status = m_state->toggleItemStatus(group(3, "Dips"), extra(32, "Salsa"));
    // Five calls were made and three went out: the repeated delete and the repeated stock switch
    // are missing.
    QCOMPARE(m_repository->calls, (QStringList{QStringLiteral("delete category 5"), QStringLiteral("sold out 1 32 77"),
                                               QStringLiteral("extra status 32 0")}));
    m_repository->open();
    QVERIFY(QCoro::waitFor(std::move(first)));
    QCoro::waitFor(std::move(switching));
    QCoro::waitFor(std::move(status));
    // Each switch changed only its own field of the current copy.
    QCOMPARE(shape(m_state->categories()),
             QStringLiteral("Toppings[Cheese,Olives,Jalapenos],Dips[Garlic Dip,Salsa-!]"));

    m_repository->calls.clear();
    m_repository->hold = true;
    auto saving = m_state->saveCategory(std::nullopt, QStringLiteral("Sides"));
    // The two saves have different names and still exclude each other: without an id there is one
    // mark for saving a category, not one per name.
    QVERIFY(!QCoro::waitFor(m_state->saveCategory(std::nullopt, QStringLiteral("Wraps"))));
    QCOMPARE(m_repository->calls, QStringList{QStringLiteral("save 0 Sides 77")});
    m_repository->open();
    QVERIFY(QCoro::waitFor(std::move(saving)));
}

// The delete is held and the clock moved by hand. After 14 seconds it still waits; one more second
// makes 15 and ends it with false.
void TestExtraState::timeOutStopsWaitingOnly()
{
    load(seeded());
    m_repository->hold = true;
    auto deleting = m_state->deleteCategory(group(5, "Sauces"));
    m_timers.advance(std::chrono::seconds(14));
    QVERIFY(!deleting.isReady());
    m_timers.advance(std::chrono::seconds(1));
    QVERIFY(!QCoro::waitFor(std::move(deleting)));
    QCOMPARE(toasts(), QStringLiteral("fail:Timeout! Please check your internet connection"));
    // The id is free again, so the user can repeat the delete after the timeout.
    QVERIFY(!m_state->isDeletingCategory(5));
    // The late answer is ignored: the category stays until a reload.
    m_repository->open();
    // Gives the late answer a chance to be handled. Without it the checks below would pass simply
    // because nothing had arrived yet.
    QCoreApplication::processEvents();
    QCOMPARE(m_state->categories().size(), 3);
    QCOMPARE(m_notices->sent, 0);
}

// Covers two ways of losing the holder during a request: dispose() keeps the object but silences
// it, and destruction takes it away altogether.
void TestExtraState::holderGoneMeanwhileNotifiesNothing()
{
    load(seeded());
    // Disposed: the change still lands, nobody is told.
    m_repository->hold = true;
    auto deleting = m_state->deleteItem(group(3, "Dips"), extra(31, "Garlic Dip"));
    // Created after the delete has started, so the signal for its beginning is not counted and 0
    // is the right number.
    QSignalSpy spy(m_state.get(), &ManageExtraController::changed);
    m_state->dispose();
    m_repository->open();
    QVERIFY(QCoro::waitFor(std::move(deleting)));
    QCOMPARE(spy.count(), 0);
    // Dips has the lowest id and is therefore last. It had Garlic Dip and Salsa, and one of them
    // is left.
    QCOMPARE(m_state->categories().last().items.size(), 1);
    // Destroyed: the running request ends without touching it.
    m_repository->hold = true;
    auto switching = m_state->toggleCategoryStatus(group(3, "Dips"));
    auto saving = m_state->saveItem(3, extra(0, "Mayo"));
    m_state.reset();
    m_repository->open();
    QCoro::waitFor(std::move(switching));
    // The save still reports the server's success to its caller, although the controller that
    // began it is gone.
    QVERIFY(QCoro::waitFor(std::move(saving)));
    // The one notice belongs to the delete in the first half, which went out in spite of
    // dispose(). The two requests that outlived the controller add none.
    QCOMPARE(m_notices->sent, 1);
}

void TestExtraState::sizesLoadOnce()
{
    m_repository->hold = true;
    auto first = m_state->loadSizesIfNeeded();
    QVERIFY(m_state->isLoadingSizes());
    auto second = m_state->loadSizesIfNeeded();
    // A second load during the first ends at once and starts no request, so two forms opened
    // quickly share one load.
    QVERIFY(second.isReady());
    m_repository->open();
    QCoro::waitFor(std::move(first));
    QCOMPARE(m_sizeLoads, 1);
    QCOMPARE(m_repository->calls.first(), QStringLiteral("sizes 77"));
    QCOMPARE(m_state->sizes().size(), 2);
    // The sizes are there by now, so the call returns without using the source and the count stays
    // at 1.
    QCoro::waitFor(m_state->loadSizesIfNeeded());
    QCOMPARE(m_sizeLoads, 1);

    // A failed load leaves no sizes, and the next form asks again.
    init();
    m_sizesFail = true;
    QCoro::waitFor(m_state->loadSizesIfNeeded());
    QCOMPARE(toasts(), QStringLiteral("fail:Failed to load sizes"));
    QVERIFY(m_state->sizes().isEmpty() && !m_state->isLoadingSizes());
    // A failure is not remembered as loaded, so this asks a second time and the count reaches 2.
    QCoro::waitFor(m_state->loadSizesIfNeeded());
    QCOMPARE(m_sizeLoads, 2);

    // Variant masters handed in: nothing to load.
    init();
    // Sizes handed in from outside fill the same list, so loadSizesIfNeeded() finds it filled and
    // the source stays unused.
    m_state->setVariantMasters({{4, QStringLiteral("Large")}});
    QCoro::waitFor(m_state->loadSizesIfNeeded());
    QCOMPARE(m_sizeLoads, 0);
    QCOMPARE(m_state->sizes().first().name, QStringLiteral("Large"));
}

using Sizes = QList<ManageExtraItemSizeModel>;
// Lets a list of size rows be a column of formSeeding_data(). The alias also keeps the comma-free
// type name the macro needs.
Q_DECLARE_METATYPE(Sizes)

namespace {

// The row id comes before the size id. Both are qint64, so swapping them compiles without
// complaint; sizeRow(71, 1, ...) is stored row 71 for size 1.
ManageExtraItemSizeModel sizeRow(qint64 rowId, qint64 sizeId, const char *name, double price)
{
    ManageExtraItemSizeModel row;
    row.itemIngredientSizeId = rowId;
    row.sizeId = sizeId;
    row.sizeName = QString::fromUtf8(name);
    row.price = price;
    return row;
}

// The order matters: the texts of fields() and the price lists of formBuild_data() both go by
// Small, Medium, Large.
const QList<ExtraSize> kOffered{
    {1, QStringLiteral("Small")}, {2, QStringLiteral("Medium")}, {3, QStringLiteral("Large")}};

// Writes the form's state as one line. A "*" marks a ticked size, and the text after "=" is what
// its price field holds, so "Large*=2.5" is ticked and priced.
QString fields(const ExtraItemFormController &form)
{
    QStringList sizes;
    for (const ExtraSize &size : kOffered)
        sizes << QStringLiteral("%1%2=%3")
                     .arg(size.name)
                     .arg(form.isSizeSelected(size.id) ? QStringLiteral("*") : QString())
                     .arg(form.sizePrices.value(size.id));
    // The ids come in no dependable order, so they are sorted to make the text the same on each
    // run.
    QList<qint64> ticked = form.selectedSizeIds().values();
    std::sort(ticked.begin(), ticked.end());
    QStringList tickedText;
    for (qint64 id : ticked)
        tickedText << QString::number(id);
    return QStringLiteral("name=%1 price=%2 veg=%3 sized=%4 %5 ticked=%6 fields=%7")
        .arg(form.name, form.price)
        .arg(form.isVeg())
        .arg(form.hasSizes())
        .arg(sizes.join(QLatin1Char(' ')), tickedText.join(QLatin1Char(',')))
        .arg(form.sizePrices.size());
}

}   // namespace

void TestExtraState::formSeeding_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<qint64>("isSize");
    QTest::addColumn<double>("price");
    QTest::addColumn<Sizes>("rows");
    QTest::addColumn<QString>("seeded");

    // A new extra starts as vegetarian and has an empty price field for each offered size,
    // although none is ticked.
    QTest::newRow("adding") << false << qint64(0) << 0.0 << Sizes{}
                            << "name= price= veg=1 sized=0 Small= Medium= Large= ticked= fields=3";
    QTest::newRow("flat price, whole") << true << qint64(0) << 12.0 << Sizes{}
                                       << "name=Salsa price=12 veg=0 sized=0 Small= Medium= Large= ticked= fields=3";
    QTest::newRow("flat price with a fraction")
        << true << qint64(0) << 0.75 << Sizes{}
        << "name=Salsa price=0.75 veg=0 sized=0 Small= Medium= Large= ticked= fields=3";
    // A stored price of 0 shows as an empty field, so the user types a price instead of first
    // deleting a zero. Building with an empty flat price is an error, see formBuild_data().
    QTest::newRow("flat price 0 shows empty")
        << true << qint64(0) << 0.0 << Sizes{}
        << "name=Salsa price= veg=0 sized=0 Small= Medium= Large= ticked= fields=3";
    // With sizes on, the flat price of 5 is not shown. Whole prices appear without decimals here
    // too, 1.0 as "1".
    QTest::newRow("per-size prices")
        << true << qint64(1) << 5.0 << Sizes{sizeRow(71, 1, "Small", 1.0), sizeRow(72, 3, "Large", 2.5)}
        << "name=Salsa price= veg=0 sized=1 Small*=1 Medium= Large*=2.5 ticked=1,3 fields=3";
    // Size 9 is not among the offered ones. It stays ticked, but there are three price fields and
    // not four, so its 4.0 appears nowhere.
    QTest::newRow("a size no longer offered: ticked, no field")
        << true << qint64(1) << 0.0 << Sizes{sizeRow(71, 1, "Small", 1.0), sizeRow(79, 9, "Family", 4.0)}
        << "name=Salsa price= veg=0 sized=1 Small*=1 Medium= Large= ticked=1,9 fields=3";
}

void TestExtraState::formSeeding()
{
    QFETCH(bool, editing);
    QFETCH(qint64, isSize);
    QFETCH(double, price);
    QFETCH(Sizes, rows);
    QFETCH(QString, seeded);
    std::optional<ManageExtraItemModel> item;
    if (editing) {
        item = extra(32, "Salsa");
        item->isVeg = 0;
        item->isSize = isSize;
        item->price = price;
        item->sizes = rows;
    }
    const ExtraItemFormController form(item, kOffered);
    QCOMPARE(fields(form), seeded);
    // The stored row id is kept even for a size no longer offered, 79 for size 9, so the link to
    // the server's row is not lost by opening the form.
    if (editing && !rows.isEmpty())
        QCOMPARE(form.sizeRowIds().value(rows.last().sizeId), rows.last().itemIngredientSizeId);
}

// What build() gives: the error, or "sized price [size:row:price...]".
void TestExtraState::formBuild_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sized");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QList<qint64>>("ticked");
    QTest::addColumn<QStringList>("sizePrices");   // Small, Medium, Large
    QTest::addColumn<QString>("built");

    const QStringList none{QString(), QString(), QString()};
    // The name is checked on its trimmed text, so blanks alone are refused although the price is
    // fine.
    QTest::newRow("blank name") << "   " << false << "2" << QList<qint64>{} << none << "Please enter the extra name";
    QTest::newRow("flat price, name trimmed")
        << " Salsa " << false << " 1.5 " << QList<qint64>{} << none << "Salsa 0 1.5 []";
    // A typed 0 is a valid price, while the blank field in the next row is not read as 0.
    QTest::newRow("flat price 0 accepted") << "Salsa" << false << "0" << QList<qint64>{} << none << "Salsa 0 0 []";
    QTest::newRow("flat price blank") << "Salsa" << false << "" << QList<qint64>{} << none
                                      << "Please enter a valid price";
    QTest::newRow("flat price negative") << "Salsa" << false << "-1" << QList<qint64>{} << none
                                         << "Please enter a valid price";
    QTest::newRow("sizes, none ticked") << "Cheese" << true << "3" << QList<qint64>{} << QStringList{"1", "2", "3"}
                                        << "Please select at least one size";
    // Sizes 3 and 1 are ticked but come out as 1 and 3, the offered order. Small keeps its row 71
    // and Large, new to this extra, gets row 0. The "9" for unticked Medium is ignored, as is the
    // flat price "3", which is built as 0.
    QTest::newRow("per-size prices, in the offered order, unticked ignored")
        << "Cheese" << true << "3" << QList<qint64>{3, 1} << QStringList{"1", "9", " 2.5"}
        << "Cheese 1 0 [1:71:1,3:0:2.5]";
    // The error names the size that lacks a price, Medium, so the user knows which field to fill.
    QTest::newRow("a ticked size with no price") << "Cheese" << true << "" << QList<qint64>{1, 2}
                                                 << QStringList{"1", "", ""} << "Please enter a valid price for Medium";
    // Size 9 has no price field and is skipped rather than reported as missing a price. Medium
    // alone is built.
    QTest::newRow("a ticked size no longer offered is left out")
        << "Cheese" << true << "" << QList<qint64>{2, 9} << QStringList{"", "1.25", ""} << "Cheese 1 0 [2:0:1.25]";
}

// Builds from an edited extra that is switched off and sold out, so the last checks can tell
// carried-over values from defaults.
void TestExtraState::formBuild()
{
    QFETCH(QString, name);
    QFETCH(bool, sized);
    QFETCH(QString, price);
    QFETCH(QList<qint64>, ticked);
    QFETCH(QStringList, sizePrices);
    QFETCH(QString, built);
    ManageExtraItemModel edited = extra(32, "Old");
    edited.status = 0;
    edited.soldOutFlag = 1;
    edited.sizes = {sizeRow(71, 1, "Small", 1.0)};
    ExtraItemFormController form(edited, kOffered);
    // Start from the edited extra's one ticked size; tick what the row says.
    form.toggleSize(1);
    // The size ticked from the start has just been unticked, so these toggles begin from an empty
    // set. A toggle on a size still ticked would remove it instead.
    for (qint64 id : ticked)
        form.toggleSize(id);
    form.setHasSizes(sized);
    form.name = name;
    form.price = price;
    // Fills the three fields even for unticked sizes, to check that build() goes by the ticks and
    // not by which fields hold text.
    for (int i = 0; i < kOffered.size(); ++i)
        form.sizePrices[kOffered[i].id] = sizePrices[i];
    const auto result = form.build();
    // build() gives either an error text or a finished record. A row that expects a record but
    // gets an error fails here, with the error text in the output.
    if (const QString *error = std::get_if<QString>(&result)) {
        QCOMPARE(*error, built);
        return;
    }
    const ManageExtraItemModel &record = std::get<ManageExtraItemModel>(result);
    QStringList rows;
    for (const ManageExtraItemSizeModel &row : record.sizes)
        rows << QStringLiteral("%1:%2:%3").arg(row.sizeId).arg(row.itemIngredientSizeId).arg(row.price);
    // An extra without sizes ends in "[]", so a flat-price row also proves that the stored Small
    // row was dropped.
    QCOMPARE(QStringLiteral("%1 %2 %3 [%4]")
                 .arg(record.ingredientName)
                 .arg(record.isSize)
                 .arg(record.price)
                 .arg(rows.join(QLatin1Char(','))),
             built);
    // The edited extra's id, status and sold-out flag go along.
    QCOMPARE(record.ingredientId, 32);
    QCOMPARE(record.status, 0);
    QCOMPARE(record.soldOutFlag, 1);
}

// As the class with Q_OBJECT is defined in this .cpp, the moc output has to be included below it.
QTEST_MAIN(TestExtraState)
#include "tst_extra_state.moc"
