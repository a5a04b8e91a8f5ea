// Adding, renaming and deleting floors through their dialogs, against a
// fake back end.
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/forms/edit_floor_dialog.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "ManageTable/service_management/view/forms/service_modals.h"
#include "shared/controls/busy_button.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/guarded_test_main.h"
#include "support/ui_lookups.h"
#include "table_test_world.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace managetable;
using namespace tabletest;

namespace {

// Builds a floor record of shop 42. That is the shop id floorList writes as well, so a record and
// its JSON form agree.
shop::OfflineFloorModel floor(int id, const char *name)
{
    shop::OfflineFloorModel f;
    f.floorId = id;
    f.floorName = QString::fromUtf8(name);
    f.shopId = 42;
    return f;
}

// Builds the reply to GetFloorForService from the same records a test compares against. The shop
// id is the literal 42 and does not come from f.shopId, so a record of another shop would still go
// out as 42.
Json floorList(const QList<shop::OfflineFloorModel> &floors)
{
    // Json::array() makes a list without floors an empty array; a plain Json would be null.
    Json data = Json::array();
    for (const shop::OfflineFloorModel &f : floors)
        data.push_back(Json{{"floor_id", f.floorId}, {"floor_name", f.floorName.toStdString()}, {"shop_id", 42}});
    return ok(data);
}

// Reduces floors to their names in list order. Comparing two such lists checks order, letter case
// and blanks in one step, but not the ids.
QStringList names(const QList<shop::OfflineFloorModel> &floors)
{
    QStringList list;
    for (const shop::OfflineFloorModel &f : floors)
        list << f.floorName;
    return list;
}

// Finds a row by its floorId property, compared as text, and returns null when there is none,
// which is how the tests see that a floor has left the dialog. A replaced row that waits for its
// deletion can still be found here, so tests go through currentRow.
QFrame *row(EditFloorDialog &dialog, const QString &floorId)
{
    for (QFrame *frame : dialog.findChildren<QFrame *>(QStringLiteral("floorRow")))
        if (frame->property("floorId").toString() == floorId)
            return frame;
    return nullptr;
}

// The newest rows (old ones go on the next turn).
QFrame *currentRow(EditFloorDialog &dialog, const QString &floorId)
{
    // With no receiver and this one event type, Qt carries out the pending deleteLater calls and
    // nothing else. Replies and timers stay queued, so a test can look at a row while a request is
    // still out. Pointers into an old row may be dead after this call, so look the row up again
    // after each click.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return row(dialog, floorId);
}

}   // namespace

// Each test drives a dialog as a user would. A click reaches MainPageProvider, which sends a
// request to the fake server in TableWorld, and the answer changes both the editor's floors and
// the ones the world keeps. Many tests therefore compare the two lists with the same expected
// names. The canned reply has to be registered before the click that asks for it, and whatever
// depends on the answer is awaited with a QTRY macro.
class TstFloorDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<TableWorld> m_world;
    // Built from the api and store of m_world, so it is created after the world and released
    // before it.
    std::unique_ptr<MainPageProvider> m_editor;
    // Parent of the modals and host of the toasts. Its width matters: at 1200 the add dialog has
    // no floor list, at 500 it has one.
    std::unique_ptr<QWidget> m_window;

    // Floors 1 "Default Layout", 2 "Roof", 3 "Terrace", 4 "default layout".
    void startWith(const QList<shop::OfflineFloorModel> &floors)
    {
        // The reply must be in place before initFloors sends its request. waitFor then turns the
        // event loop until the coroutine ends, so the floors can be compared on the next line.
        m_world->reply("GET", "GetFloorForService", floorList(floors));
        QCoro::waitFor(m_editor->initFloors());
        // By default a failed QCOMPARE returns from this helper alone. The test counts as failed,
        // but its caller carries on with the next statement.
        QCOMPARE(m_editor->floors().size(), floors.size());
    }

private slots:
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }
    // Qt Test runs this before every test function and again for each data row, so no row sees the
    // floors, requests or edit state of the one before.
    void init()
    {
        m_world = std::make_unique<TableWorld>();
        QVERIFY(m_world->start());
        m_editor = std::make_unique<MainPageProvider>(*m_world->api, *m_world->store);
        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 800);
        m_window->show();
        // A test that needs other floors calls startWith again, as deleting() does. The size check
        // there shows that the new list replaces this one and is not added to it.
        startWith({floor(1, "Default Layout"), floor(2, "Roof"), floor(3, "Terrace"), floor(4, "default layout")});
        // The standing answer to a rename. The server error row of failedRenameReadsWell replaces
        // it with a 500 reply; tests that add or delete register their own replies.
        m_world->reply("GET", "updateFloorForService", ok());
    }

    // Runs after a failed test too, so it has to cope with whatever the test left open.
    void cleanup()
    {
        // A dialog is a top-level window even when it has a parent, so this list includes modals
        // that a failed check left behind. They go first, while the editor and the api they were
        // given still exist.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(widget))
                delete widget;
        // The reverse of the order in init(): the editor must be gone before the world whose api
        // and store it was given.
        m_window.reset();
        m_editor.reset();
        m_world.reset();
    }

    // Row 1 may not hold a push button of any kind, so its check names none. Floor 4 has the same
    // name in lower case and must keep both of its buttons.
    void defaultLayoutHasNoControls()
    {
        EditFloorDialog dialog(*m_editor, *m_world->api, false);
        QVERIFY(!currentRow(dialog, "1")->findChild<QPushButton *>());
        // Only the exact name counts.
        QVERIFY(currentRow(dialog, "4")->findChild<QPushButton *>(QStringLiteral("editFloorButton")));
        QVERIFY(currentRow(dialog, "4")->findChild<QPushButton *>(QStringLiteral("deleteFloorButton")));
    }

    // Each row renames floor 3, "Terrace". The error column is the text expected in the floor's
    // row, empty for none, and stored is the list expected afterwards in both the editor and the
    // world.
    void renaming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("stillEditing");
        QTest::addColumn<QStringList>("stored");
        const QStringList before{"Default Layout", "Roof", "Terrace", "default layout"};
        // "roof" clashes with floor 2, "Roof", because case is ignored. The edit stays open so the
        // user can correct the name.
        QTest::newRow("another floor's name in other case") << "roof"
                                                            << "Name already exists" << true << before;
        // The duplicate check has to leave out the floor being edited; otherwise "TERRACE" would
        // clash with its own "Terrace" and a change of case would be impossible.
        QTest::newRow("its own name in other case")
            << "TERRACE"
            << "" << false << QStringList{"Default Layout", "Roof", "TERRACE", "default layout"};
        // Three blanks count as no name: the edit closes without an error and floor 3 is still
        // "Terrace".
        QTest::newRow("blanks end the edit") << "   "
                                             << "" << false << before;
        // Unlike adding, which sends " Patio " as "Patio", renaming keeps the outer blanks.
        QTest::newRow("surrounding blanks are kept")
            << " Patio "
            << "" << false << QStringList{"Default Layout", "Roof", " Patio ", "default layout"};
    }

    void renaming()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(bool, stillEditing);
        QFETCH(QStringList, stored);
        EditFloorDialog dialog(*m_editor, *m_world->api, false);
        QTest::mouseClick(currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("editFloorButton")),
                          Qt::LeftButton);
        QCOMPARE(m_editor->editingFloorId(), QStringLiteral("3"));
        // The field belongs to the row as shown in edit mode, so it is looked up after the click.
        // It starts with the floor's present name.
        auto *field = currentRow(dialog, "3")->findChild<QLineEdit *>(QStringLiteral("renameField"));
        QCOMPARE(field->text(), QStringLiteral("Terrace"));
        // The old name has to be cleared first, or the typed text would be joined to "Terrace".
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QTest::mouseClick(currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("saveFloorButton")),
                          Qt::LeftButton);
        // A successful rename closes the edit once its answer is in, so this wait also makes the
        // list checks below meaningful. In the duplicate row the edit never closes and the
        // comparison holds at once.
        QTRY_COMPARE(m_editor->editingFloorId().has_value(), stillEditing);
        QCOMPARE(names(m_editor->floors()), stored);
        QCOMPARE(names(m_world->floors().values()), stored);
        // A row without an error may have no such label at all. Null is read as the empty text,
        // which matches the empty error column.
        QLabel *shown = currentRow(dialog, "3")->findChild<QLabel *>(QStringLiteral("floorError"));
        QCOMPARE(shown ? shown->text() : QString(), error);
    }

    // The two ways a rename can fail: no server answers, or the server answers with status 500.
    // Each has its own standard wording, taken from OperationTexts so that the test follows the
    // shipped text.
    void failedRenameReadsWell_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no connection") << false << OperationTexts::standard().connectionLost;
        QTest::newRow("server error") << true << OperationTexts::standard().failed;
    }

    // A failed rename says so in words, in the row and the toast, and the
    // row still fits its dialog; it never shows the server's address.
    void failedRenameReadsWell()
    {
        QFETCH(bool, reachable);
        QFETCH(QString, shown);
        // Toasts are reached through static functions, so they outlive a single test. Closing the
        // old ones makes first() below the toast of this rename.
        CustomToast::setHost(m_window.get());
        CustomToast::closeAll();
        if (reachable) {
            m_world->server.reply("GET", kPrefix + QStringLiteral("updateFloorForService"),
                                  testsupport::CannedReply::json("{}", 500));
        } else {
            // The address changes after init() has loaded the floors, so the rename is the request
            // that meets the closed port. The settings are fetched, changed and then set again on
            // the client.
            ApiSettings settings = m_world->client->settings();
            settings.setBaseUrl(ApiEndpoint::Main, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
            m_world->client->setSettings(settings);
        }
        ServiceModals::showEditFloorModal(m_window.get(), *m_editor, *m_world->api);
        auto *modal = testsupport::openDialog<FloorModal>();
        QVERIFY(modal);
        EditFloorDialog &dialog = *modal->floorList();
        QTest::mouseClick(currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("editFloorButton")),
                          Qt::LeftButton);
        // The name is left at "Terrace". Saving an unchanged name still sends a request, so
        // nothing needs to be typed to provoke the failure.
        QTest::mouseClick(currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("saveFloorButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(!m_editor->isSavingFloor());
        // The editor and the row show the reason behind this prefix, while the toast carries the
        // reason alone.
        const QString expected = QStringLiteral("Failed to save floor: ") + shown;
        QCOMPARE(m_editor->errorText(), std::optional<QString>(expected));
        QVERIFY(!CustomToast::shown().isEmpty());
        QCOMPARE(CustomToast::shown().first().message, shown);
        QLabel *error = currentRow(dialog, "3")->findChild<QLabel *>(QStringLiteral("floorError"));
        QVERIFY(error);
        QCOMPARE(error->text(), expected);
        // Lets pending layout events run, so that the widths measured next are those of the row
        // with its error text.
        QApplication::processEvents();
        // The label must get at least the width it needs, and its right edge, converted to the
        // modal's coordinates, must not pass the modal's own. The first check catches cut text,
        // the second a row that is pushed out of the dialog.
        QVERIFY(error->minimumSizeHint().width() <= error->width());
        QVERIFY(error->mapTo(modal, QPoint(error->width(), 0)).x() <= modal->width());
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(names(m_world->floors().values()),
                 (QStringList{"Default Layout", "Roof", "Terrace", "default layout"}));
        modal->reject();
    }

    // While the rename is out, its row shows that it is busy and offers no
    // second save or a deletion.
    void renameIsBusyUntilAnswered()
    {
        EditFloorDialog dialog(*m_editor, *m_world->api, false);
        QTest::mouseClick(currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("editFloorButton")),
                          Qt::LeftButton);
        QTest::mouseClick(currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("saveFloorButton")),
                          Qt::LeftButton);
        // The reply cannot have come: the event loop has not turned.
        QVERIFY(m_editor->isSavingFloor());
        // Looking the row up does not let the reply in, since currentRow runs deferred deletions
        // alone. The cast is needed because isBusy() belongs to BusyButton and the lookup returns
        // a QPushButton.
        auto *save = qobject_cast<BusyButton *>(
            currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("saveFloorButton")));
        QVERIFY(save && save->isBusy() && !save->isEnabled());
        QVERIFY(!currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("deleteFloorButton"))->isEnabled());
        QTRY_VERIFY(!m_editor->isSavingFloor());
        QCOMPARE(m_world->requestsTo("updateFloorForService").size(), 1);
        QVERIFY(currentRow(dialog, "2")->findChild<QPushButton *>(QStringLiteral("deleteFloorButton"))->isEnabled());
    }

    // So is the row of a floor being deleted.
    void deletionIsBusyUntilAnswered()
    {
        m_world->reply("GET", "DeleteFloor", ok());
        EditFloorDialog dialog(*m_editor, *m_world->api, false);
        // Stands in for the question dialog and says yes at once, so the deletion is already under
        // way when mouseClick returns.
        dialog.confirmDelete = [](QWidget *) -> QCoro::Task<bool> { co_return true; };
        QTest::mouseClick(currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("deleteFloorButton")),
                          Qt::LeftButton);
        // The reply cannot have come: the event loop has not turned.
        QVERIFY(!currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("deleteFloorButton"))->isEnabled());
        QVERIFY(!currentRow(dialog, "3")->findChild<QPushButton *>(QStringLiteral("editFloorButton"))->isEnabled());
        QVERIFY(currentRow(dialog, "2")->findChild<QPushButton *>(QStringLiteral("deleteFloorButton"))->isEnabled());
        // The row stays, disabled, until the server has answered; its disappearance is the sign of
        // success.
        QTRY_VERIFY(!currentRow(dialog, "3"));
        QCOMPARE(m_world->requestsTo("DeleteFloor").size(), 1);
    }

    // Return or Enter in a line edit can press a dialog's default button. Here neither the main
    // key nor the keypad one may save the name, close the modal or end the edit.
    void enterInTheRenameFieldSavesNothing()
    {
        ServiceModals::showEditFloorModal(m_window.get(), *m_editor, *m_world->api);
        auto *modal = testsupport::openDialog<FloorModal>();
        QVERIFY(modal);
        EditFloorDialog &dialog = *modal->floorList();
        QTest::mouseClick(currentRow(dialog, "2")->findChild<QPushButton *>(QStringLiteral("editFloorButton")),
                          Qt::LeftButton);
        auto *field = currentRow(dialog, "2")->findChild<QLineEdit *>(QStringLiteral("renameField"));
        // Makes the text differ from "Roof", so a save by Enter would have had a real change to
        // send.
        QTest::keyClicks(field, QStringLiteral("top"));
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        QVERIFY(modal->isVisible());
        QVERIFY(m_world->requestsTo("updateFloorForService").isEmpty());
        QCOMPARE(m_editor->editingFloorId(), QStringLiteral("2"));
        // The close icon leaves the rename mode and the texts.
        modal->reject();
        QVERIFY(!m_editor->editingFloorId() && m_editor->editFloorName().isEmpty());
    }

    // The starting floors are 2 "Roof", 3 "Terrace" and 5 "Garden". The ids skip 4, so an id
    // mistaken for a position would show up in selectedAfter.
    void deleting_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("serverAgrees");
        QTest::addColumn<QString>("selectedAfter");
        QTest::addColumn<QStringList>("left");
        const QStringList all{"Roof", "Terrace", "Garden"};
        // Floor 2 stood first, so there is none before it and the selection moves to floor 3, now
        // the first.
        QTest::newRow("the selected first floor: the new first")
            << "2"
            << "2" << true << true << "3" << QStringList{"Terrace", "Garden"};
        // Floor 5 was at index 2, so the selection moves to index 1, which is floor 3.
        QTest::newRow("the selected floor elsewhere: the one before")
            << "5"
            << "5" << true << true << "3" << QStringList{"Roof", "Terrace"};
        QTest::newRow("another floor: the selection stays")
            << "5"
            << "2" << true << true << "5" << QStringList{"Terrace", "Garden"};
        QTest::newRow("no in the question") << "5"
                                            << "5" << false << true << "5" << all;
        QTest::newRow("the server refuses") << "5"
                                            << "5" << true << false << "5" << all;
    }

    void deleting()
    {
        QFETCH(QString, selected);
        QFETCH(QString, deleted);
        QFETCH(bool, confirmed);
        QFETCH(bool, serverAgrees);
        QFETCH(QString, selectedAfter);
        QFETCH(QStringList, left);
        startWith({floor(2, "Roof"), floor(3, "Terrace"), floor(5, "Garden")});
        m_world->reply("GET", "DeleteFloor", serverAgrees ? ok() : refused("Floor not found"));
        m_editor->selectFloor(selected);
        EditFloorDialog dialog(*m_editor, *m_world->api, false);
        dialog.confirmDelete = [confirmed](QWidget *) -> QCoro::Task<bool> { co_return confirmed; };
        QTest::mouseClick(currentRow(dialog, deleted)->findChild<QPushButton *>(QStringLiteral("deleteFloorButton")),
                          Qt::LeftButton);
        // In the refused row the expected list equals the starting one, so the list check below
        // would pass even if nothing had been sent. Waiting for the request first rules that out.
        if (confirmed)
            QTRY_COMPARE(m_world->requestsTo("DeleteFloor").size(), 1);
        else
            QVERIFY(m_world->requestsTo("DeleteFloor").isEmpty());
        QTRY_COMPARE(names(m_editor->floors()), left);
        QCOMPARE(names(m_world->floors().values()), left);
        QCOMPARE(m_editor->selectedFloorId(), selectedAfter);
        // Three names left means nothing was deleted, and then the row must still be there.
        QCOMPARE(bool(currentRow(dialog, deleted)), left.size() == 3);
    }

    void deletingTheOnlyFloor()
    {
        startWith({floor(7, "Hall")});
        m_world->reply("GET", "DeleteFloor", ok());
        EditFloorDialog dialog(*m_editor, *m_world->api, false);
        dialog.confirmDelete = [](QWidget *) -> QCoro::Task<bool> { co_return true; };
        // Nothing selects floor 7 explicitly: loading a list that lacks the earlier selection is
        // enough to move it there.
        QCOMPARE(m_editor->selectedFloorId(), QStringLiteral("7"));
        QTest::mouseClick(currentRow(dialog, "7")->findChild<QPushButton *>(QStringLiteral("deleteFloorButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(m_editor->floors().isEmpty());
        // With no floors left the selection falls back to id "1", although no floor has that id.
        QCOMPARE(m_editor->selectedFloorId(), QStringLiteral("1"));
    }

    // ask() returns a task that stays open until a button is pressed, so the test can find the
    // dialog and click before it waits for the answer. Yes gives true and no gives false.
    void theQuestionAnswers()
    {
        auto asking = FloorDeleteDialog::ask(m_window.get());
        auto *question = testsupport::openDialog<FloorDeleteDialog>();
        QVERIFY(question);
        QTest::mouseClick(question->findChild<QPushButton *>(QStringLiteral("yesButton")), Qt::LeftButton);
        QVERIFY(QCoro::waitFor(std::move(asking)));
        asking = FloorDeleteDialog::ask(m_window.get());
        QTest::mouseClick(
            testsupport::openDialog<FloorDeleteDialog>()->findChild<QPushButton *>(QStringLiteral("noButton")),
            Qt::LeftButton);
        QVERIFY(!QCoro::waitFor(std::move(asking)));
    }

    // The sent column lists the names expected in the requests. An empty list means that no
    // request may go out.
    void addingAFloor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("trimmed") << " Patio " << QStringList{"Patio"};
        QTest::newRow("blanks create nothing") << "   " << QStringList();
    }

    void addingAFloor()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        // Registered for the blank row too, so a request sent there by mistake would add a floor
        // and fail the counts.
        m_world->reply("GET", "AddFloorForService",
                       ok(Json::array({Json{{"floor_id", 9}, {"floor_name", "Patio"}, {"shop_id", 42}}})));
        // The task is kept so that waitFor below can run until the add dialog is finished, whether
        // or not a floor was created.
        auto showing = ServiceModals::showAddFloorModal(m_window.get(), *m_editor, *m_world->api);
        auto *modal = testsupport::openDialog<FloorModal>();
        QVERIFY(modal && !modal->floorList());
        QVERIFY(modal->nameField()->counter()->isHidden());
        QTest::keyClicks(modal->nameField()->field(), typed);
        QTest::mouseClick(modal->addButton(), Qt::LeftButton);
        QCoro::waitFor(std::move(showing));
        QStringList asked;
        for (const testsupport::RecordedRequest &request : m_world->requestsTo("AddFloorForService"))
            asked << request.query.queryItemValue(QStringLiteral("name"));
        QCOMPARE(asked, sent);
        // Four floors come from init(), so the rows expect 4 + 1 = 5 and 4 + 0 = 4.
        QCOMPARE(m_editor->floors().size(), 4 + sent.size());
        QCOMPARE(m_world->floors().values().size(), 4 + sent.size());
        QVERIFY(m_editor->floorName().isEmpty());
        // Not chosen by itself.
        QCOMPARE(m_editor->selectedFloorId(), QStringLiteral("1"));
    }

    void phoneAddDialogListsTheFloors()
    {
        // The width has to change before the modal is opened, since it decides whether the floor
        // list is part of it.
        m_window->resize(500, 800);
        ServiceModals::showAddFloorModal(m_window.get(), *m_editor, *m_world->api);
        auto *modal = testsupport::openDialog<FloorModal>();
        QVERIFY(modal && modal->floorList());
        QPushButton *edit =
            currentRow(*modal->floorList(), "2")->findChild<QPushButton *>(QStringLiteral("editFloorButton"));
        QCOMPARE(edit->text(), QStringLiteral("Edit"));
        modal->reject();
    }
};

TABLORIX_GUARDED_TEST_MAIN(TstFloorDialogs)
#include "tst_floor_dialogs.moc"
