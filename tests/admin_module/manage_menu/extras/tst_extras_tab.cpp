// The extras tab against the local stand-in of the back end: extras added
// through the dialogs (per-size and flat priced) reach the counter's menu,
// a category is added from the side panel, and a busy status switch takes
// no second tap.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/extras/view/extra_cards.h"
#include "admin_module/manage_menu/extras/view/extra_forms.h"
#include "admin_module/manage_menu/extras/view/manage_extra_screen.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_stub_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "counter_extras.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/theme/app_style.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace manageextra;

using extratest::counterExtras;

namespace {

// Searches all descendants by object name and gives null when none matches. Callers click the
// result directly, so the names passed here must stay in step with those set in the views.
template<typename T>
T *child(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// A dialog is found through its parent's object tree even when it is a window of its own. Hidden
// ones are passed over, so one that is closed but not yet deleted is not taken for the open one.
// Null until a dialog shows, which is why callers poll.
ExtraItemFormDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        for (auto *dialog : widget->findChildren<ExtraItemFormDialog *>())
            if (dialog->isVisible())
                return dialog;
    return nullptr;
}

}   // namespace

// The stub and its data live for the whole run while the screen is rebuilt for each test, so what
// one test saves is still there for the next. Tests therefore use names of their own and look
// categories up by id or name.
class TestExtrasTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Pending preference writes are waited for here, while the temporary directory still exists.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void init();
    void cleanup();
    void extrasAddedThroughTheDialogReachTheCounter_data();
    void extrasAddedThroughTheDialogReachTheCounter();
    void categoryAddedFromThePanel();
    void deletingTheRenamedCategoryEndsTheRename();
    void busyStatusSwitchTakesNoSecondTap();
    void screenshots();

private:
    // Looked up afresh after each change instead of keeping a pointer across a reload. Null once
    // the category is gone, which the deletion test waits for.
    ExtraCategoryCard *card(qint64 id) const { return m_screen->list()->cardOf(id); }

    QTemporaryDir m_dir;
    QWidget m_window;
    // From here to m_sync the order matters: each later object is built on a reference to an
    // earlier one, and members are destroyed in reverse.
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ManageExtraRepository> m_repository;
    std::unique_ptr<menusync::MenuSyncRepository> m_notices;
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
    // Created in init() and deleted in cleanup(), so it is valid only while a test runs.
    ManageExtraScreen *m_screen = nullptr;
};

void TestExtrasTab::initTestCase()
{
    QVERIFY(menutest::loadLooks());
    // Fills m_client, which the repositories below dereference; a failure here returns before they
    // are built.
    QVERIFY(menutest::startStub(m_stub, m_client));
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
    m_repository = std::make_unique<ManageExtraRepository>(*m_client);
    m_notices = std::make_unique<menusync::MenuSyncRepository>(*m_client);
    m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_notices);
    menutest::hostToasts(m_window, QSize(1280, 800));
}

// Runs before each data row as well as each test, so both rows of the dialog test start on a new
// screen.
void TestExtrasTab::init()
{
    // The size lookup is replaced by three fixed sizes, whose ids the tests use to tick rows. The
    // lambda captures nothing, which matters for a coroutine: captures live in the closure and not
    // in the coroutine's frame.
    auto controller =
        std::make_unique<ManageExtraController>(*m_repository, *m_sync, [](QString) -> QCoro::Task<QList<ExtraSize>> {
            co_return QList<ExtraSize>{
                {1031, QStringLiteral("Small")}, {1032, QStringLiteral("Medium")}, {1033, QStringLiteral("Large")}};
        });
    m_screen = new ManageExtraScreen(std::move(controller), &m_window);
    m_screen->resize(m_window.size());
    m_screen->show();
    // Tests ask for cards at once, so the first load must have ended and the loader be gone.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->controller().categories().isEmpty() && !m_screen->isLoaderShown(), 10000);
}

void TestExtrasTab::cleanup()
{
    delete m_screen;
    m_screen = nullptr;
    // Lets events still queued from the old screen run before the next one is built.
    QTest::qWait(50);
}

void TestExtrasTab::extrasAddedThroughTheDialogReachTheCounter_data()
{
    // The names differ because both rows save into the same category: with a shared name the
    // second row could pass on the first row's extra.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("perSize");
    QTest::addColumn<QString>("counter");
    QTest::newRow("per size") << "Capers" << true << "Capers Small=0.75 Large=1.5";
    QTest::newRow("flat") << "Pineapple" << false << "Pineapple";
}

void TestExtrasTab::extrasAddedThroughTheDialogReachTheCounter()
{
    QFETCH(QString, name);
    QFETCH(bool, perSize);
    QFETCH(QString, counter);
    // Toppings (11) is carried by Pepperoni in the seed.
    ExtraCategoryCard *toppings = card(11);
    QVERIFY(toppings);
    child<QAbstractButton>(toppings, "extraCategoryAddExtra")->click();
    ExtraItemFormDialog *dialog = nullptr;
    // The sizes arrive asynchronously, so the row count is read only after the dialog's loader has
    // gone.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = openDialog()) && !dialog->isLoaderShown(), 10000);
    QCOMPARE(dialog->formState()->sizes().size(), 3);

    // Saving with nothing typed sends nothing and keeps the dialog.
    const int notices = m_stub->menuChangeNotices();
    dialog->saveButton()->click();
    QVERIFY(dialog->isVisible());

    // The blanks around the name must be trimmed on the way: "  Capers " is looked for as "Capers"
    // below.
    dialog->nameField()->lineEdit()->setText(QStringLiteral("  ") + name + QStringLiteral(" "));
    QTest::mouseClick(dialog->nonVegPill(), Qt::LeftButton);
    QVERIFY(!dialog->formState()->isVeg());
    if (perSize) {
        // Switching to sizes hides the flat price and leaves each size's price locked until its
        // box is ticked.
        dialog->sizesToggle()->click();
        QVERIFY(!dialog->priceField()->isVisible());
        QVERIFY(!dialog->sizePriceField(1031)->isEnabled());
        dialog->sizeCheck(1031)->click();
        dialog->sizeCheck(1033)->click();
        QVERIFY(dialog->sizePriceField(1031)->isEnabled());
        dialog->sizePriceField(1031)->lineEdit()->setText(QStringLiteral("0.75"));
        dialog->sizePriceField(1033)->lineEdit()->setText(QStringLiteral("1.5"));
        // A price typed for an unticked size is not sent.
        dialog->sizePriceField(1032)->lineEdit()->setText(QStringLiteral("9"));
    } else {
        dialog->priceField()->lineEdit()->setText(QStringLiteral("0.5"));
    }
    // Built once before saving, so input the form rejects fails here at once instead of as a
    // timeout below.
    const auto built = dialog->formState()->build();
    QVERIFY(std::holds_alternative<ManageExtraItemModel>(built));
    // The dialog may be deleted when it closes; the guard then turns null, and the wait accepts
    // either a hidden or a deleted dialog.
    QPointer<ExtraItemFormDialog> guard(dialog);
    dialog->saveButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->isVisible(), 10000);
    // The announcement may arrive after the dialog has closed, so it is polled for separately.
    QTRY_VERIFY_WITH_TIMEOUT(m_stub->menuChangeNotices() > notices, 10000);

    // The card shows it, and so does the counter's menu.
    const ManageExtraCategoryModel shown = card(11)->category();
    QVERIFY(std::any_of(shown.items.cbegin(), shown.items.cend(), [&](const ManageExtraItemModel &item) {
        return item.ingredientName == name && item.isVeg == 0;
    }));
    // Downloads the menu anew, so the check rests on what the back end serves and not on the
    // screen's own state.
    menu::MenuRepository menus(*m_client);
    const QString onCounter = counterExtras(menus, QStringLiteral("Pepperoni"), 11);
    QVERIFY2(onCounter.contains(counter), qPrintable(onCounter));
}

void TestExtrasTab::categoryAddedFromThePanel()
{
    ExtraCategoryFormPanel *panel = m_screen->panel();
    // At the 1280 width of the host window the panel stands open and takes the place of the add
    // button.
    QVERIFY(panel->isVisible());
    QVERIFY(!m_screen->addButton()->isVisible());
    managemenu::ManageMenuTextField *field = panel->form()->field();
    // Blanks only, then a name taken already in other letters: nothing is sent.
    field->lineEdit()->setText(QStringLiteral("   "));
    panel->addButton()->click();
    QCOMPARE(field->error().value_or(QString()), l10n::tr("managemenu_please_enter_category_name"));
    // Typing clears the error, so the next error can only come from the next click.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
    QVERIFY(!field->error());
    field->lineEdit()->setText(QStringLiteral(" toppings "));
    panel->addButton()->click();
    QCOMPARE(field->error().value_or(QString()), l10n::tr("managemenu_category_already_available"));

    field->lineEdit()->setText(QStringLiteral("Sauces"));
    panel->addButton()->click();
    // The field is emptied once the save is accepted, which makes it the sign to wait for. A new
    // category comes first in both the controller's list and the cards.
    QTRY_VERIFY_WITH_TIMEOUT(field->text().isEmpty(), 10000);
    const ManageExtraCategoryModel sauces = m_screen->controller().filteredCategories().first();
    QCOMPARE(sauces.customCatName, QStringLiteral("Sauces"));
    QCOMPARE(m_screen->list()->cards().first()->category().customCatId, sauces.customCatId);

    // Renaming through the panel: edit mode, then back to adding.
    child<QAbstractButton>(card(sauces.customCatId), "extraCategoryEdit")->click();
    QVERIFY(panel->isEditing());
    QCOMPARE(field->text(), QStringLiteral("Sauces"));
    field->lineEdit()->setText(QStringLiteral("Dressings"));
    panel->updateButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isEditing(), 10000);
    QCOMPARE(card(sauces.customCatId)->category().customCatName, QStringLiteral("Dressings"));
    QVERIFY(field->text().isEmpty());
}

void TestExtrasTab::deletingTheRenamedCategoryEndsTheRename()
{
    // Saved without extras, since a category that has some is refused deletion.
    QVERIFY(QCoro::waitFor(m_screen->controller().saveCategory(std::nullopt, QStringLiteral("Relishes"))));
    const qint64 id = m_screen->controller().filteredCategories().first().customCatId;
    QTRY_VERIFY_WITH_TIMEOUT(card(id), 10000);
    child<QAbstractButton>(card(id), "extraCategoryEdit")->click();
    QVERIFY(m_screen->panel()->isEditing());

    // Answered no: nothing is sent and the rename stays.
    for (bool confirm : {false, true}) {
        child<QAbstractButton>(card(id), "extraCategoryDelete")->click();
        managemenu::DeleteConfirmDialog *question = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((question = m_window.window()->findChild<managemenu::DeleteConfirmDialog *>())
                                     && question->isVisible(),
                                 10000);
        (confirm ? question->confirmButton() : question->cancelButton())->click();
        // Waits until the question is destroyed, not just hidden, so the second pass cannot find
        // the first pass's dialog.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window.findChild<managemenu::DeleteConfirmDialog *>(), 10000);
        if (!confirm) {
            // Gives a deletion sent by mistake time to show.
            QTest::qWait(100);
            QVERIFY(card(id));
            QVERIFY(m_screen->panel()->isEditing());
        }
    }
    // The panel goes back to adding once the deletion has been accepted.
    QTRY_VERIFY_WITH_TIMEOUT(!card(id), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->panel()->isEditing(), 10000);
    QVERIFY(m_screen->panel()->form()->field()->text().isEmpty());
}

void TestExtrasTab::busyStatusSwitchTakesNoSecondTap()
{
    ExtraCategoryCard *dips = nullptr;
    for (ExtraCategoryCard *each : m_screen->list()->cards())
        if (each->category().customCatName == QStringLiteral("Dips"))
            dips = each;
    QVERIFY(dips);
    const qint64 id = dips->category().customCatId;
    const qint64 before = dips->category().status;
    child<QAbstractButton>(dips, "extraCategoryStatus")->click();
    // No events have run since the click, so the reply cannot have been handled and the switch is
    // still busy for the second tap.
    QVERIFY(m_screen->controller().isUpdatingCategoryStatus(id));
    auto *busy = child<ExtraPaintedControl>(card(id), "extraCategoryStatus");
    QVERIFY(busy->isBusy());
    QTest::mouseClick(busy, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->controller().isUpdatingCategoryStatus(id), 10000);
    // One flip only: a second request would have switched it back.
    QCOMPARE(card(id)->category().status, before == 1 ? 0 : 1);
    // Leaves time for a stray second request, then reloads so that the stored status is compared
    // too. From 1, one flip gives 0, while two would give 1 again.
    QTest::qWait(300);
    QCoro::waitFor(m_screen->controller().getExtras());
    QCOMPARE(card(id)->category().status, before == 1 ? 0 : 1);
    QVERIFY(!child<ExtraPaintedControl>(card(id), "extraCategoryStatus")->isBusy());
}

void TestExtrasTab::screenshots()
{
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX not set");
    for (const QSize size : {QSize(1280, 800), QSize(400, 800)}) {
        // The screen was sized only once, in init(), so it is resized along with its window.
        m_window.resize(size);
        m_screen->resize(size);
        QTest::qWait(100);
        testshot::shoot(m_screen, QStringLiteral("-tab-%1").arg(size.width()));
        // The per-size extras of the last card.
        m_screen->list()->findChild<QScrollArea *>()->ensureWidgetVisible(card(11), 0, 0);
        QTest::qWait(50);
        testshot::shoot(m_screen, QStringLiteral("-sized-%1").arg(size.width()));
        child<QAbstractButton>(card(11), "extraCategoryAddExtra")->click();
        ExtraItemFormDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = openDialog()) && !dialog->isLoaderShown(), 10000);
        dialog->sizesToggle()->click();
        dialog->sizeCheck(1032)->click();
        QTest::qWait(100);
        testshot::shoot(dialog, QStringLiteral("-dialog-%1").arg(size.width()));
        // Closed before the next width, so that openDialog() finds the new dialog and not this
        // one.
        dialog->reject();
        QTest::qWait(50);
    }
    // Puts back the width that the panel test expects, as init() sizes each new screen from the
    // window.
    m_window.resize(1280, 800);
}

QTEST_MAIN(TestExtrasTab)
#include "tst_extras_tab.moc"
