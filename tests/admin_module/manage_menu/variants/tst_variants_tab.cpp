// The variants tab against the stand-in back end: adding, renaming and
// deleting through the side panel, the edit and cancel-edit of a row, names
// refused as duplicates in either case or as empty, the delete refused for a
// variant that items use, and on phones the cards with the add-or-rename
// dialog; the dialog driven by an item's variant assignment.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/menu_screen_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"
#include "admin_module/manage_menu/variants/view/add_variant_dialog.h"
#include "admin_module/manage_menu/variants/view/manage_variant_screen.h"
#include "admin_module/manage_menu/variants/view/variant_form_panel.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace managevariant;

namespace {

// The real requests to the stand-in, each written down as it is sent.
class CountingRepository : public ManageVariantRepository {
public:
    using ManageVariantRepository::ManageVariantRepository;

    QCoro::Task<QList<ManageVariantModel>> getVariants(QString shopId) override
    {
        ++lists;
        return ManageVariantRepository::getVariants(std::move(shopId));
    }
    QCoro::Task<VariantWriteResult> addVariant(QString shopId, QString name) override
    {
        // The note is made before name is moved into the base call; after the move its text could
        // no longer be relied on.
        writes << QStringLiteral("add ") + name;
        return ManageVariantRepository::addVariant(std::move(shopId), std::move(name));
    }
    QCoro::Task<VariantWriteResult> updateVariant(int sizeId, QString name) override
    {
        // The form is "update 8001 HALF", id first and then the name exactly as it was handed
        // over, which the tests compare word for word.
        writes << QStringLiteral("update %1 %2").arg(sizeId).arg(name);
        return ManageVariantRepository::updateVariant(sizeId, std::move(name));
    }
    QCoro::Task<VariantWriteResult> deleteVariant(int sizeId) override
    {
        writes << QStringLiteral("delete %1").arg(sizeId);
        return ManageVariantRepository::deleteVariant(sizeId);
    }

    int lists = 0;
    // The log keeps the order of the calls. An empty log after a submit shows that a name was
    // refused before any request was made.
    QStringList writes;
};

// The sync call finishes at once with an empty string and sends nothing, so the provider under
// test can be given a real MenuSyncProvider without the sync request going out.
class QuietMenuSync : public menusync::MenuSyncRepository {
public:
    using MenuSyncRepository::MenuSyncRepository;
    QCoro::Task<QString> socketAPIUpdateMenu() override { co_return QString(); }
};

// Pictures of what was shown, for a person to look at, where asked for.
void shoot(QWidget *widget, const QString &name)
{
    // Layouts settle a level per round of posted events.
    testshot::shoot(widget, name, {.settleRounds = 5});
}

// The order of the list is kept, which the tests rely on for the expected row order and rowOf for
// its index.
QStringList namesOf(const QList<ManageVariantModel> &variants)
{
    QStringList names;
    for (const ManageVariantModel &one : variants)
        names << one.sizeName;
    return names;
}

// The old text is removed by key events, as a user would do it, so the field reacts as it does to
// real typing. An empty text just leaves the field cleared, which the row "dialog rename to
// nothing" uses.
void typeInto(QLineEdit *line, const QString &text)
{
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

}   // namespace

// The window and the preferences last for the whole run, while the back end and everything built
// on it are made anew for each test and each data row. A variant added in one test is therefore
// not seen by the next.
class TestVariantsTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The flush is awaited while m_dir still exists, because QTemporaryDir removes its directory
    // when the test object is destroyed.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void addEditCancelRenameDeleteInPanel();
    void refusedNames_data();
    void refusedNames();
    void deleteRefusedWhileItemsUseIt();
    void deleteCancelledSendsNothing();
    void phoneCardsAndDialog();
    void dialogForAnAssignment();

private:
    // The default width shows the side panel; 400 gives the phone layout with cards and a dialog.
    ManageVariantScreen *openTab(int width = 1280);
    void pressControl(ManageVariantScreen *tab, const QString &name, VariantControl control);
    int rowOf(ManageVariantScreen *tab, const QString &name) const;

    QTemporaryDir m_dir;
    // A widget may only be constructed once the QApplication exists. QTEST_MAIN creates that
    // before this test object.
    QWidget m_window;
    // From here down each object is built on ones above it, so init creates them in this order and
    // cleanup resets them in the reverse one.
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<CountingRepository> m_repository;
    std::unique_ptr<QuietMenuSync> m_syncRepository;
    std::unique_ptr<menusync::MenuSyncProvider> m_sync;
    std::unique_ptr<ManageVariantProvider> m_provider;
};

void TestVariantsTab::initTestCase()
{
    QVERIFY(menutest::loadLooks());
    // The outlet is 1001, the same one the repository tests list.
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
    QVERIFY(menutest::showWindow(m_window));
}

void TestVariantsTab::init()
{
    // A fresh stand-in each time: Small, Medium, Large, Regular are used by items.
    quint16 port = 0;
    // A failed check inside a helper leaves only that helper, so init has to ask for the failure
    // itself and stop before it builds a client for a port that was not filled in.
    standin::start(m_stub, port);
    if (QTest::currentTestFailed())
        return;
    m_client = std::make_unique<ApiClient>(standin::settingsFor(port));
    m_repository = std::make_unique<CountingRepository>(*m_client);
    m_syncRepository = std::make_unique<QuietMenuSync>(*m_client);
    m_sync = std::make_unique<menusync::MenuSyncProvider>(*m_syncRepository);
    m_provider = std::make_unique<ManageVariantProvider>(*m_repository, *m_sync);
}

void TestVariantsTab::cleanup()
{
    // Only direct children are listed, since deleting one also deletes its own children. A
    // recursive list would hold pointers to widgets already gone. The screens must go before the
    // provider they refer to.
    for (QWidget *child : m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
    // Some tests end with a dialog open, such as the phone rows of refusedNames. The cast to
    // QDialog also spares m_window, which is top-level as well but is a member and must not be
    // deleted.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog *>(widget))
            delete widget;
    // Toasts left open would otherwise be found by toastTexts in a later test.
    CustomToast::closeAll();
    // Users go before what they use: the provider first, then the sync and the repositories, then
    // the client and last the back end.
    m_provider.reset();
    m_sync.reset();
    m_syncRepository.reset();
    m_repository.reset();
    m_client.reset();
    m_stub.reset();
}

// The window owns the tab, and cleanup deletes it. The variants are not loaded yet on return, so
// callers wait with QTRY_COMPARE before they touch a row.
ManageVariantScreen *TestVariantsTab::openTab(int width)
{
    m_window.resize(width, 800);
    auto *tab = new ManageVariantScreen(*m_provider, &m_window);
    tab->setGeometry(0, 0, width, 800);
    tab->show();
    return tab;
}

int TestVariantsTab::rowOf(ManageVariantScreen *tab, const QString &name) const
{
    // The index refers to the rows shown now, and -1 means the name is not among them, which the
    // delete checks use as proof that a row is gone.
    return int(namesOf(tab->shownVariants()).indexOf(name));
}

void TestVariantsTab::pressControl(ManageVariantScreen *tab, const QString &name, VariantControl control)
{
    const QRect rect = tab->controlRect(rowOf(tab, name), control);
    // The control is painted in the list and is no widget of its own, so a rectangle outside the
    // viewport could not be clicked. A failure here returns only from this helper, though the test
    // is still marked as failed.
    QVERIFY2(tab->listView()->viewport()->rect().contains(rect), qPrintable(name));
    // The click goes to the viewport, because a scroll area's content gets its mouse events there
    // and the rectangle is in its coordinates.
    QTest::mouseClick(tab->listView()->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestVariantsTab::addEditCancelRenameDeleteInPanel()
{
    ManageVariantScreen *tab = openTab();
    QTRY_COMPARE(namesOf(tab->shownVariants()), (QStringList{"Full", "Half", "Regular", "Large", "Medium", "Small"}));
    VariantFormPanel *panel = tab->formPanel();
    QVERIFY(panel->isVisible());
    // On a wide window the panel takes the place of the add button; phoneCardsAndDialog checks the
    // opposite.
    QVERIFY(!tab->addButton()->isVisible());
    QCOMPARE(panel->title(), l10n::tr("managemenu_add_variant"));

    // Added with blanks around: sent trimmed, listed first after the reload.
    QTest::keyClicks(panel->nameField()->lineEdit(), QStringLiteral("  Family "));
    QTest::mouseClick(panel->submitButton(), Qt::LeftButton);
    QTRY_COMPARE(tab->shownVariants().value(0).sizeName, QStringLiteral("Family"));
    // The new row alone does not mean the work is over. Waiting for the save and the loader to end
    // keeps the next click from landing on a busy tab.
    QTRY_VERIFY(!m_provider->isSaving() && !tab->isLoaderShown());
    QCOMPARE(m_repository->writes, (QStringList{"add Family"}));
    QCOMPARE(panel->nameField()->text(), QString());

    // Edit fills and focuses the panel; the same control then cancels.
    pressControl(tab, QStringLiteral("Half"), VariantEditControl);
    QCOMPARE(panel->title(), l10n::tr("managemenu_edit_variant"));
    QCOMPARE(panel->nameField()->text(), QStringLiteral("Half"));
    // Focus may arrive only after events have been handled, so it is polled, while title and text
    // are expected at once.
    QTRY_VERIFY(panel->nameField()->lineEdit()->hasFocus());
    shoot(tab, QStringLiteral("wide-editing"));
    pressControl(tab, QStringLiteral("Half"), VariantEditControl);
    QCOMPARE(panel->title(), l10n::tr("managemenu_add_variant"));
    QCOMPARE(panel->nameField()->text(), QString());

    // Choosing another row replaces what was typed.
    pressControl(tab, QStringLiteral("Half"), VariantEditControl);
    // "Typed" is never submitted, so it must be lost without a request when Family is chosen.
    typeInto(panel->nameField()->lineEdit(), QStringLiteral("Typed"));
    pressControl(tab, QStringLiteral("Family"), VariantEditControl);
    QCOMPARE(panel->nameField()->text(), QStringLiteral("Family"));

    // Unchanged: nothing is sent and the panel adds again.
    QTest::keyClick(panel->nameField()->lineEdit(), Qt::Key_Return);
    QCOMPARE(panel->title(), l10n::tr("managemenu_add_variant"));
    QVERIFY(!m_provider->selectedVariant());
    QCOMPARE(m_repository->writes.size(), 1);

    pressControl(tab, QStringLiteral("Family"), VariantEditControl);
    // The id is read while the row is selected, because a finished rename turns the panel back to
    // adding. It is used again to check the delete.
    const int familyId = m_provider->selectedVariant()->sizeId;
    typeInto(panel->nameField()->lineEdit(), QStringLiteral("Jumbo"));
    QTest::mouseClick(panel->submitButton(), Qt::LeftButton);
    QTRY_COMPARE(tab->shownVariants().value(0).sizeName, QStringLiteral("Jumbo"));
    QTRY_VERIFY(!m_provider->isSaving());
    QCOMPARE(m_repository->writes.last(), QStringLiteral("update %1 Jumbo").arg(familyId));
    QCOMPARE(panel->title(), l10n::tr("managemenu_add_variant"));
    QCOMPARE(panel->nameField()->text(), QString());

    // Deleting the variant being edited turns the panel back to adding.
    pressControl(tab, QStringLiteral("Jumbo"), VariantEditControl);
    // Jumbo is still loaded in the panel at this point, so the delete has to clear the panel as
    // well as remove the row.
    pressControl(tab, QStringLiteral("Jumbo"), VariantDeleteControl);
    managemenu::DeleteConfirmDialog *dialog = nullptr;
    // The dialog may open later than the click, so the lookup is repeated until it gives a
    // pointer, which the assignment inside the condition keeps for the lines below.
    QTRY_VERIFY((dialog = testsupport::openDialog<managemenu::DeleteConfirmDialog>()));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("deleteConfirmTitle"))->text(),
             l10n::tr("managemenu_delete") + QLatin1Char(' ') + l10n::tr("managemenu_variant"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("deleteConfirmMessage"))->text(),
             l10n::tr("managemenu_are_you_sure_you_want_to_delete") + QStringLiteral(" 'Jumbo'?"));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The row disappears only after the back end has answered, hence the polling.
    QTRY_VERIFY(rowOf(tab, QStringLiteral("Jumbo")) < 0);
    QCOMPARE(m_repository->writes.last(), QStringLiteral("delete %1").arg(familyId));
    QCOMPARE(panel->title(), l10n::tr("managemenu_add_variant"));
    QCOMPARE(panel->nameField()->text(), QString());
    shoot(tab, QStringLiteral("wide"));

    // A search that matches nothing shows the empty text.
    QTest::keyClicks(tab->searchField(), QStringLiteral(" zzz "));
    QCOMPARE(tab->emptyText(), l10n::tr("managemenu_no_variants_found"));
    tab->searchField()->clearAction()->trigger();
    // Six again: Family was added, renamed to Jumbo and deleted, so the seeded variants are left
    // once the search is cleared.
    QCOMPARE(tab->shownVariants().size(), 6);
}

void TestVariantsTab::refusedNames_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("edited");   // empty: adding
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("errorKey");
    const QString duplicate = QStringLiteral("managemenu_variant_name_already_exists");
    const QString empty = QStringLiteral("managemenu_enter_valid_variant_name");
    // Blanks are trimmed and case is ignored, so " large " meets the seeded Large.
    QTest::newRow("panel add, other case and blanks") << false << QString() << " large " << duplicate;
    // Half is being edited, and "FULL" belongs to another row, Full. Its own name in another case
    // is allowed, as phoneCardsAndDialog shows.
    QTest::newRow("panel rename onto another") << false << "Half"
                                               << "FULL" << duplicate;
    // Three blanks are nothing after trimming, so this gives the error for an invalid name and not
    // the one for a duplicate.
    QTest::newRow("panel add, blanks only") << false << QString() << "   " << empty;
    QTest::newRow("dialog add, other case") << true << QString() << "sMALL" << duplicate;
    QTest::newRow("dialog rename onto another") << true << "Half"
                                                << " medium" << duplicate;
    QTest::newRow("dialog rename to nothing") << true << "Half"
                                              << "" << empty;
}

void TestVariantsTab::refusedNames()
{
    QFETCH(bool, phone);
    QFETCH(QString, edited);
    QFETCH(QString, typed);
    QFETCH(QString, errorKey);
    ManageVariantScreen *tab = openTab(phone ? 400 : 1280);
    QTRY_COMPARE(tab->shownVariants().size(), 6);
    // The rows can be there while the loader still covers the tab, so the test waits for both
    // before it clicks.
    QTRY_VERIFY(!tab->isLoaderShown());
    managemenu::ManageMenuTextField *field = nullptr;
    managemenu::ManageMenuButton *submit = nullptr;
    // Both branches end with a field and a submit button, so the checks after them are the same
    // for the panel and the dialog.
    if (phone) {
        if (edited.isEmpty())
            QTest::mouseClick(tab->addButton(), Qt::LeftButton);
        else
            pressControl(tab, edited, VariantEditControl);
        AddVariantDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = testsupport::openDialog<AddVariantDialog>()));
        QCOMPARE(dialog->isEdit(), !edited.isEmpty());
        field = dialog->nameField();
        submit = dialog->submitButton();
    } else {
        if (!edited.isEmpty())
            pressControl(tab, edited, VariantEditControl);
        field = tab->formPanel()->nameField();
        submit = tab->formPanel()->submitButton();
    }
    // The field starts with the edited name, or empty when adding, as edited is then empty too.
    QCOMPARE(field->text(), edited);
    typeInto(field->lineEdit(), typed);
    QTest::mouseClick(submit, Qt::LeftButton);
    // The error is expected straight after the click, with no polling, because the name is refused
    // before anything is sent.
    QCOMPARE(field->error(), std::optional<QString>(l10n::tr(qPrintable(errorKey))));
    QVERIFY(m_repository->writes.isEmpty());
    shoot(phone ? static_cast<QWidget *>(field->window()) : tab, QStringLiteral("refused-") + QTest::currentDataTag());
    // A refused name must leave the dialog open so that it can be corrected.
    if (phone)
        QVERIFY(testsupport::openDialog<AddVariantDialog>());
    // Typing takes the error away.
    QTest::keyClicks(field->lineEdit(), QStringLiteral("x"));
    QCOMPARE(field->error(), std::nullopt);
}

void TestVariantsTab::deleteRefusedWhileItemsUseIt()
{
    ManageVariantScreen *tab = openTab();
    QTRY_COMPARE(tab->shownVariants().size(), 6);
    pressControl(tab, QStringLiteral("Small"), VariantDeleteControl);
    managemenu::DeleteConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = testsupport::openDialog<managemenu::DeleteConfirmDialog>()));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    // The delete does go out: the tab does not know that items use Small, and the refusal comes
    // from the back end.
    QTRY_COMPARE(m_repository->writes, (QStringList{"delete 1031"}));
    // The toast and the rows are read only after the refusal has been dealt with, which the end of
    // isDeleting marks.
    QTRY_VERIFY(!m_provider->isDeleting(1031));
    // With no toast, value(0) gives an empty string, so the comparison fails instead of reading
    // past the end.
    QCOMPARE(testsupport::toastTexts(CustomToast::Kind::DetailedFailure).value(0),
             QString::fromLatin1(ManageVariantRepository::kAssignedRefusal));
    QVERIFY(rowOf(tab, QStringLiteral("Small")) >= 0);
    QCOMPARE(tab->shownVariants().size(), 6);
}

void TestVariantsTab::deleteCancelledSendsNothing()
{
    ManageVariantScreen *tab = openTab();
    QTRY_COMPARE(tab->shownVariants().size(), 6);
    pressControl(tab, QStringLiteral("Half"), VariantDeleteControl);
    managemenu::DeleteConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = testsupport::openDialog<managemenu::DeleteConfirmDialog>()));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<managemenu::DeleteConfirmDialog>());
    // The short wait gives a delete sent by mistake time to appear in the log; checking at once
    // could miss it.
    QTest::qWait(50);
    QVERIFY(m_repository->writes.isEmpty());
    QCOMPARE(tab->shownVariants().size(), 6);
}

void TestVariantsTab::phoneCardsAndDialog()
{
    ManageVariantScreen *tab = openTab(400);
    QTRY_COMPARE(tab->shownVariants().size(), 6);
    QTRY_VERIFY(!tab->isLoaderShown());
    QVERIFY(tab->isNarrow());
    QVERIFY(tab->addButton()->isVisible());
    QVERIFY(!tab->formPanel()->isVisible());
    shoot(tab, QStringLiteral("phone"));

    // Renamed in the dialog, which closes once the rename took.
    pressControl(tab, QStringLiteral("Half"), VariantEditControl);
    AddVariantDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = testsupport::openDialog<AddVariantDialog>()));
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Half"));
    QCOMPARE(dialog->submitButton()->text(), l10n::tr("managemenu_update"));
    shoot(dialog, QStringLiteral("phone-dialog"));
    // Its own name in another case is no duplicate.
    typeInto(dialog->nameField()->lineEdit(), QStringLiteral("HALF"));
    QTest::keyClick(dialog->nameField()->lineEdit(), Qt::Key_Return);
    QTRY_VERIFY(!testsupport::openDialog<AddVariantDialog>());
    // 8001 is the seeded id of Half. The single entry shows that the rename was sent once and with
    // the case as typed.
    QCOMPARE(m_repository->writes, (QStringList{"update 8001 HALF"}));
    QTRY_VERIFY(rowOf(tab, QStringLiteral("HALF")) >= 0);

    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    // The earlier dialog has closed, so its pointer must not be used again; the lookup replaces it
    // with the new one.
    QTRY_VERIFY((dialog = testsupport::openDialog<AddVariantDialog>()));
    QVERIFY(!dialog->isEdit());
    QTest::keyClicks(dialog->nameField()->lineEdit(), QStringLiteral("Quarter"));
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<AddVariantDialog>());
    // As in the panel, a new variant is listed first after the reload.
    QTRY_COMPARE(tab->shownVariants().value(0).sizeName, QStringLiteral("Quarter"));
}

void TestVariantsTab::dialogForAnAssignment()
{
    // The assignment's own rules decide, not the masters' state.
    QStringList added;
    bool accept = false;
    VariantAssignment assignment;
    // Only the exact text "Taken" is a duplicate here, whatever names the masters hold.
    assignment.isDuplicate = [](const QString &name) { return name == QStringLiteral("Taken"); };
    // The lambda refers to added and accept in this function, so the test can switch the answer
    // between two submits. The name is taken by value, so the coroutine has a copy of its own.
    assignment.add = [&](QString name) -> QCoro::Task<bool> {
        added << name;
        const bool result = accept;
        co_return result;
    };
    assignment.isAdding = [] { return false; };
    // The nullopt means there is no variant to edit, so the dialog opens for adding.
    AddVariantDialog *dialog = AddVariantDialog::present(&m_window, m_provider.get(), std::nullopt, assignment);
    QTRY_VERIFY(dialog->isVisible());
    QTest::keyClicks(dialog->nameField()->lineEdit(), QStringLiteral("Taken"));
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QCOMPARE(dialog->nameField()->error(), std::optional<QString>(l10n::tr("managemenu_variant_name_already_exists")));
    // Refused by the assignment's add: the dialog stays open.
    typeInto(dialog->nameField()->lineEdit(), QStringLiteral(" Small "));
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // "Small" is the only entry, which shows that "Taken" was stopped before add was called and
    // that the blanks were trimmed off.
    QCOMPARE(added, (QStringList{"Small"}));
    QVERIFY(dialog->isVisible());
    accept = true;
    // The text is still in the field, so the same name is submitted again and accepted this time.
    // That is the second entry in added.
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<AddVariantDialog>());
    QCOMPARE(added.size(), 2);
    // The provider was handed to the dialog, yet no write reached its repository: the assignment's
    // add took the place of the request.
    QVERIFY(m_repository->writes.isEmpty());
}

// Widgets need a full QApplication, unlike the repository tests, which run without a GUI.
QTEST_MAIN(TestVariantsTab)
#include "tst_variants_tab.moc"
