// The select-category dialog on the offscreen platform over a stand-in
// repository: it reloads and clears the search, marks the item's category,
// folds and unfolds, counts sub-categories and items, gives a sub-category
// three levels down, and gives nothing when closed.
#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/categories/view/select_category_dialog.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "category_fakes.h"
#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace managecategory;
using namespace categorytest;

class TestSelectCategoryDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void picksASubCategoryThreeLevelsDown();
    void closingGivesNothingAndKeepsTheChoice();

private:
    SelectCategoryDialog *openDialog();
    QWidget *row(qint64 id) const;
    static bool marked(QWidget *row);

    QTemporaryDir m_dir;
    QWidget m_window;
    ApiClient m_client;
    std::unique_ptr<FakeCategoryRepository> m_repository;
    std::unique_ptr<CountingMenuSync> m_notices;
    std::unique_ptr<menusync::MenuSyncProvider> m_menuSync;
    std::unique_ptr<ManageCategoryProvider> m_state;
    // Becomes null when the dialog is deleted, which is how the tests see that it is really gone
    // and not just hidden.
    QPointer<SelectCategoryDialog> m_dialog;
};

void TestSelectCategoryDialog::initTestCase()
{
    menutest::hostToasts(m_window, QSize(1000, 800));
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
}

void TestSelectCategoryDialog::init()
{
    // As in any test here the provider must go before the repository it uses is replaced.
    m_state.reset();
    m_repository = std::make_unique<FakeCategoryRepository>(m_client);
    m_repository->list = deepTree();
    m_notices = std::make_unique<CountingMenuSync>(m_client);
    m_menuSync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    // No outlet is selected on the menu sync, so the loads are expected for 1001, the value the
    // preferences were opened with.
    m_state = std::make_unique<ManageCategoryProvider>(*m_repository, *m_menuSync, *m_notices);
}

SelectCategoryDialog *TestSelectCategoryDialog::openDialog()
{
    SelectCategoryDialog *dialog = nullptr;
    // On failure the macro leaves its function with a plain return, which a function that returns
    // a pointer cannot do. The lambda takes that return, and the callers verify the pointer.
    [&] {
        QTRY_VERIFY_WITH_TIMEOUT((dialog = m_window.findChild<SelectCategoryDialog *>()) && dialog->isVisible(), 10000);
    }();
    m_dialog = dialog;
    return dialog;
}

// Finds a row by its object name, such as "categoryRow_7". Gives null before the dialog is open,
// after it is deleted, and for an id without a row, so waiting loops can call it early.
QWidget *TestSelectCategoryDialog::row(qint64 id) const
{
    return m_dialog ? m_dialog->findChild<QWidget *>(QStringLiteral("categoryRow_%1").arg(id)) : nullptr;
}

// The highlight and the radio button are two separate signs of one choice, and both must be on.
// The row must exist and contain a frame and a radio button.
bool TestSelectCategoryDialog::marked(QWidget *row)
{
    const QFrame *card = row->findChild<QFrame *>();
    return card->property("highlight").toBool() && row->findChild<QRadioButton *>()->isChecked();
}

void TestSelectCategoryDialog::picksASubCategoryThreeLevelsDown()
{
    // Leaves a search behind on purpose, so that the dialog has something to clear.
    m_state->filterCategories(QStringLiteral("cola"));
    // The task runs up to its first wait and stays pending while the test drives the dialog. Its
    // result is collected further down.
    auto picking = pickCategory(&m_window, *m_state, QStringLiteral("7"));
    SelectCategoryDialog *dialog = openDialog();
    QVERIFY(dialog);
    // The rows and the preselection both depend on the reload, so the test waits for the two
    // together.
    QTRY_VERIFY_WITH_TIMEOUT(row(7) && m_state->selectedCategoryForDialog(), 10000);
    // Every opening reloads the list and clears the search.
    QCOMPARE(m_repository->calls.count(QStringLiteral("list 1001")), 1);
    QCOMPARE(m_state->searchQuery(), QString());
    auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("categoryTree"));
    QCOMPARE(tree->topLevelItemCount(), 3);

    // The item's category is marked but neither unfolded nor scrolled to.
    QVERIFY(marked(row(7)));
    // The parents of the chosen category are not marked along with it.
    QVERIFY(!marked(row(5)) && !marked(row(6)));
    // The row exists although its parents are folded; it is just not visible yet.
    QVERIFY(!row(7)->isVisible());
    // No language is loaded here, so the chips show the text keys. Food has a child and counts
    // sub-categories; the leaves Desserts and Cola count items, with separate keys for one and for
    // several.
    QCOMPARE(row(5)->findChild<QLabel *>(QStringLiteral("countChip"))->text(), QStringLiteral("managemenu_sub_count"));
    QCOMPARE(row(9)->findChild<QLabel *>(QStringLiteral("countChip"))->text(), QStringLiteral("managemenu_item_count"));
    QCOMPARE(row(3)->findChild<QLabel *>(QStringLiteral("countChip"))->text(),
             QStringLiteral("managemenu_items_count"));
    // A category without children gets no arrow, as there is nothing to unfold.
    QVERIFY(!row(9)->findChild<QToolButton *>(QStringLiteral("foldArrow")));

    // Unfolding takes the arrows; a tap there chooses nothing.
    QTest::mouseClick(row(5)->findChild<QToolButton *>(QStringLiteral("foldArrow")), Qt::LeftButton);
    // Pizza's row lies inside Food, so its arrow can be clicked only after Food was unfolded.
    QTest::mouseClick(row(6)->findChild<QToolButton *>(QStringLiteral("foldArrow")), Qt::LeftButton);
    QTRY_VERIFY(row(7)->isVisible());
    QVERIFY(dialog->isVisible());
    QCOMPARE(row(6)->findChild<QToolButton *>(QStringLiteral("foldArrow"))->arrowType(), Qt::DownArrow);

    // Pick the sub-category three levels down by its card.
    m_state->setSelectedCategoryForDialog(*m_state->findCategoryById(1));
    // The choice was moved to category 1 just before, so the 7 found below must come from this
    // click and not from the preselection.
    QTest::mouseClick(row(7), Qt::LeftButton);
    const std::optional<CategorySelection> picked = QCoro::waitFor(std::move(picking));
    QVERIFY(picked);
    QCOMPARE(picked->id, 7);
    QCOMPARE(picked->name, QStringLiteral("Thin crust"));
    QCOMPARE(m_state->selectedCategoryForDialog()->id, 7);
    // Deletion may come after the result is delivered, hence the repeated check.
    QTRY_VERIFY(!m_dialog);
}

void TestSelectCategoryDialog::closingGivesNothingAndKeepsTheChoice()
{
    m_repository->list = deepTree();
    // Loaded here because findCategoryById below is dereferenced at once and needs category 4 in
    // the list.
    QCoro::waitFor(m_state->getCategories());
    m_state->setSelectedCategoryForDialog(*m_state->findCategoryById(4));
    // An id no category has marks nothing new.
    auto picking = pickCategory(&m_window, *m_state, QStringLiteral("404"));
    SelectCategoryDialog *dialog = openDialog();
    QVERIFY(dialog);
    // The first recorded call is the test's own load. The second shows that the dialog has
    // reloaded.
    QTRY_VERIFY_WITH_TIMEOUT(!m_state->isLoading() && m_repository->calls.size() >= 2, 10000);
    QTRY_VERIFY(row(4) && marked(row(4)));
    QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
    QVERIFY(!QCoro::waitFor(std::move(picking)));
    // Closing gives an empty result and leaves the earlier choice 4 in the state.
    QCOMPARE(m_state->selectedCategoryForDialog()->id, 4);

    // With nothing to show, the empty note.
    m_repository->list.clear();
    auto again = pickCategory(&m_window, *m_state);
    // The closed dialog must be gone first, or openDialog() could find the old one.
    QTRY_VERIFY(!m_dialog);
    dialog = openDialog();
    QVERIFY(dialog);
    auto *body = dialog->findChild<QStackedWidget *>();
    QTRY_VERIFY_WITH_TIMEOUT(body->currentWidget()->objectName() == QLatin1String("emptyNote"), 10000);
    // Rejecting from code ends the pending pick with an empty result, just as the close button
    // does.
    dialog->reject();
    QVERIFY(!QCoro::waitFor(std::move(again)));
}

QTEST_MAIN(TestSelectCategoryDialog)
#include "tst_select_category_dialog.moc"
