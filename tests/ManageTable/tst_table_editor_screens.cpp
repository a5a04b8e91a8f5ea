// The table editor's screens against the real state holders and a fake back
// end: dragging on the canvas and what it commits, deselecting, the header's
// controls, deleting and moving the selection, the floors and breakpoints,
// the phone grid, and the whole page with a dozen tables.
#include "ManageTable/service_management/view/editor/add_service_header.h"
#include "ManageTable/service_management/view/editor/delete_dialog.h"
#include "ManageTable/service_management/view/editor/main_page.h"
#include "ManageTable/service_management/view/editor/move_floor_dialog.h"
#include "ManageTable/service_management/view/editor/pickup_counter_list.h"
#include "ManageTable/service_management/view/editor/service_header.h"
#include "ManageTable/service_management/view/editor/service_list.h"
#include "ManageTable/service_management/view/editor/service_wrapper.h"
#include "ManageTable/service_management/view/editor/table_layout.h"
#include "ManageTable/service_management/view/editor/table_layout_mobile.h"
#include "ManageTable/service_management/view/editor/transform_box.h"
#include "ManageTable/service_management/view/forms/floating_modal.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "editor_test_world.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "support/english_texts.h"
#include "support/guarded_test_main.h"
#include "support/screenshot.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace managetable;
using tabletest::EditorWorld;
using tabletest::placedTable;

namespace {

// Delivers a mouse event straight to the target, without a search for the widget under the
// pointer, so the caller decides who receives it. scenePoint is in window coordinates, and held is
// the state of the buttons after the event, which is why a release passes NoButton.
void sendMouse(QWidget *target, QEvent::Type type, QPointF scenePoint, Qt::MouseButtons held)
{
    QWidget *window = target->window();
    // Worked out anew for each event, because a box changes its position during a drag while the
    // point in the window does not depend on it.
    const QPointF local = target->mapFrom(window, scenePoint.toPoint());
    // A move is not caused by a button, so its button is NoButton and the pressed one appears in
    // held alone.
    QMouseEvent event(type, local, scenePoint, window->mapToGlobal(scenePoint.toPoint()),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses in the middle of the box, moves by `by` in steps, releases.
void drag(TransformBox *box, QPointF by, int steps = 4)
{
    // Taken once before the press. Computing it again inside the loop would add the distance the
    // box has already moved.
    const QPointF start = box->mapTo(box->window(), box->rect().center());
    sendMouse(box, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The steps divide the distance evenly: 41 across in four steps gives 10.25, 20.5, 30.75 and
    // 41, so the last move already reaches the point of release.
    for (int step = 1; step <= steps; ++step)
        sendMouse(box, QEvent::MouseMove, start + by * step / double(steps), Qt::LeftButton);
    sendMouse(box, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
}

// Press and release fall on the same point with no move between them. The point 5, 5 from the
// corner lies inside the canvas's 20-pixel margin, so on a canvas it misses the tables.
void tap(QWidget *target)
{
    const QPointF point = target->mapTo(target->window(), QPoint(5, 5));
    sendMouse(target, QEvent::MouseButtonPress, point, Qt::LeftButton);
    sendMouse(target, QEvent::MouseButtonRelease, point, Qt::NoButton);
}

// Floor 1 is the one the editor shows in these tests and floor 2 is the other, which the move
// dialog can offer as a target.
QList<shop::OfflineFloorModel> twoFloors()
{
    QList<shop::OfflineFloorModel> floors;
    for (const auto &[id, name] : {std::pair{1, "Ground"}, std::pair{2, "Roof"}}) {
        shop::OfflineFloorModel floor;
        floor.floorId = id;
        floor.floorName = QString::fromLatin1(name);
        floors.append(floor);
    }
    return floors;
}

// Reads the ids in the order in which they were sent, so comparisons with the result also check
// the order. A body without child_id raises an exception instead of giving an empty list.
QStringList childIds(const QByteArray &body)
{
    QStringList ids;
    const auto json = nlohmann::ordered_json::parse(body.toStdString());
    for (const auto &id : json.at("child_id"))
        ids.append(QString::number(id.get<int>()));
    return ids;
}

}   // namespace

// Each test starts from a new EditorWorld with the same two services and builds the screen it
// needs inside m_window. Tests then act on widgets or state holders and check three places: the
// selection, the stored services, and the requests the fake back end received.
class TestTableEditorScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<EditorWorld> m_world;
    // Owns the widgets created under it. It is declared after m_world and is therefore destroyed
    // first, as in cleanup().
    std::unique_ptr<QWidget> m_window;

    // Reads the stored service anew and returns a copy, so a copy taken before a commit does not
    // show the change; tests call it again afterwards.
    shop::ServiceModel hall() { return m_world->world.stored(QStringLiteral("Hall")); }

    // Replaces the former window, which destroys the widgets inside it. The new one is not shown
    // yet: a test first builds its screen in it, then calls show().
    QWidget *window(int width, int height = 900)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, height);
        return m_window.get();
    }

    // Toggles, so an id that is already selected is taken out. Ids from separate calls add up, and
    // their order is the order of the selection.
    void select(std::initializer_list<const char *> ids)
    {
        for (const char *id : ids)
            m_world->editor->toggleTableSelection(QString::fromLatin1(id));
    }

private slots:
    // Several tests compare shown English words, so the texts have to be loaded before the first
    // of them.
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }
    void init()
    {
        m_world = std::make_unique<EditorWorld>();
        QVERIFY(m_world->start());
        // The ids 11 to 14 and the shown numbers 1 to 4 differ, so a test can tell which of the
        // two it was given. Tables 11 to 13 stand close together for group drags, and 14 stands
        // apart as an obstacle.
        m_world->world.put(tabletest::service("Resturant", "Hall", "",
                                              {placedTable("11", "1", 100, 100), placedTable("12", "2", 200, 100),
                                               placedTable("13", "3", 100, 200), placedTable("14", "4", 500, 300)}));
        m_world->world.put(tabletest::service(
            "Resturant", "Terrace", "", {placedTable("21", "5", 100, 100), placedTable("22", "6", 200, 100)}, "2"));
    }

    // The widgets go first, because they work on the state holders that m_world owns.
    void cleanup()
    {
        m_window.reset();
        m_world.reset();
    }

    // One drag of three selected tables: one commit with exactly those
    // three, in the store; a drag refused at every step commits nothing.
    void dragCommitsOncePerGesture()
    {
        QList<QHash<QString, QRectF>> commits;
        const shop::ServiceModel service = hall();
        // The canvas is used without its card, and the callback collects the commits instead of
        // storing them, so they can be counted.
        auto *canvas = new TableLayout(
            m_world->context(), service, QStringLiteral("1"), service.tables,
            [&](const QHash<QString, QRectF> &moved) { commits.append(moved); }, window(1000));
        canvas->resize(1000, 600);
        m_window->show();
        select({"11", "12", "13"});
        // Table 12 goes from 200, 100 to 241, 138, which snaps to 240, 140. The offset is 40 in
        // both directions and applies to the three selected tables.
        drag(canvas->box(QStringLiteral("12")), QPointF(41, 38));
        // Four moves were sent, but the commit comes once, at the release.
        QCOMPARE(commits.size(), 1);
        QCOMPARE(QSet<QString>(commits.first().keyBegin(), commits.first().keyEnd()),
                 (QSet<QString>{QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}));
        // Table 11 was not under the pointer; its 100, 100 plus the offset of 40 gives 140, 140.
        QCOMPARE(commits.first().value(QStringLiteral("11")), QRectF(140, 140, 80, 80));
        QCOMPARE(canvas->box(QStringLiteral("13"))->boxRect(), QRectF(140, 240, 80, 80));

        // Straight onto table 14, which is not selected.
        drag(canvas->box(QStringLiteral("12")), QPointF(260, 160), 1);
        // The target 240 + 260, 140 + 160 is exactly table 14's 500, 300. The drag has a single
        // step because with more of them the earlier, free positions would be accepted and then
        // committed.
        QCOMPARE(commits.size(), 1);
        // Shows that the box on the screen went back too, or never left, and agrees with the last
        // commit.
        QCOMPARE(canvas->box(QStringLiteral("12"))->boxRect(), QRectF(240, 140, 80, 80));
    }

    // Through the card, the commit lands in the stored service.
    void commitIsStored()
    {
        // The card supplies its own commit handling here, in contrast to the bare canvas above.
        auto *wrapper = new ServiceWrapper(m_world->context(), hall(), QStringLiteral("1"), window(1000));
        wrapper->resize(1000, 700);
        m_window->show();
        select({"14"});
        drag(wrapper->layoutCanvas()->box(QStringLiteral("14")), QPointF(-100, 0));
        const shop::ServiceModel stored = hall();
        // Table 14 stood at 500 and was dragged 100 to the left. The check on table 11 shows that
        // an unselected neighbour is left as it was.
        QCOMPARE(stored.tables.at(3).positionX, std::optional<double>(400));
        QCOMPARE(stored.tables.at(0).positionX, std::optional<double>(100));
        // The move is in the local store but not on the server: sending waits until the table is
        // deselected.
        QVERIFY(m_world->world.requestsTo("updateChildServiceInBulk").isEmpty());
    }

    // A tap on the empty canvas sends each service's selected tables once.
    void deselectingSendsOncePerService()
    {
        auto *list = new ServiceList(m_world->context(), window(1200));
        list->resize(1200, 900);
        m_window->show();
        QCOMPARE(list->wrappers().size(), 2);
        // The selection spans both cards, two tables in the first service and one in the second.
        select({"11", "12", "21"});
        // The tap goes to the first card's canvas, yet it has to clear the selection of the second
        // card as well.
        tap(list->wrappers().first()->layoutCanvas()->canvas());
        // Clearing runs on after the tap has returned, so the selection is polled.
        QTRY_VERIFY(m_world->editor->selectedTableIds().isEmpty());
        const auto sent = m_world->world.requestsTo("updateChildServiceInBulk");
        // Three tables were selected but two requests are expected, since the tables of one
        // service travel together.
        QCOMPARE(sent.size(), 2);
        // The first request carries 11 and 12, the second 21 and nothing from the first service.
        QVERIFY(sent.at(0).body.contains("\"child_id\":11") && sent.at(0).body.contains("\"child_id\":12"));
        QVERIFY(sent.at(1).body.contains("\"child_id\":21") && !sent.at(1).body.contains("\"child_id\":11"));
    }

    void headerControls()
    {
        auto *list = new ServiceList(m_world->context(), window(1200));
        list->resize(1200, 900);
        m_window->show();
        ServiceHeader *hallHeader = list->wrappers().at(0)->header();
        ServiceHeader *terraceHeader = list->wrappers().at(1)->header();
        // isVisibleTo asks whether a button would show if the header did, so the answer does not
        // depend on the window. The list holds edit, move, delete, bulk add and single add, in
        // that order.
        const auto shown = [](ServiceHeader *header) {
            return QList<bool>{header->editButton()->isVisibleTo(header), header->moveButton()->isVisibleTo(header),
                               header->deleteButton()->isVisibleTo(header),
                               header->addBulkButton()->isVisibleTo(header),
                               header->addSingleButton()->isVisibleTo(header)};
        };
        QCOMPARE(shown(hallHeader), (QList<bool>{false, false, false, true, true}));
        select({"11"});
        // With one table selected the three selection buttons appear next to the two add buttons.
        QCOMPARE(shown(hallHeader), (QList<bool>{true, true, true, true, true}));
        select({"12"});
        // The second select() adds table 12 to 11. Editing needs a single table, so its button
        // goes while move and delete stay.
        QCOMPARE(shown(hallHeader), (QList<bool>{false, true, true, true, true}));
        // The other card's header does not react to a selection outside its own service.
        QCOMPARE(shown(terraceHeader), (QList<bool>{false, false, false, true, true}));
    }

    void deleteAfterConfirmation_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteAfterConfirmation()
    {
        QFETCH(bool, confirm);
        // The reply has to be in place before the dialog is confirmed, because the request goes
        // out on that click.
        m_world->world.reply("POST", "DeleteChildServiceInBulk", tabletest::ok());
        auto *wrapper = new ServiceWrapper(m_world->context(), hall(), QStringLiteral("1"), window(1000));
        m_window->show();
        select({"11", "12", "13"});
        // The task stops at the confirmation dialog. It is kept here and awaited after the answer
        // has been arranged.
        auto deleting = wrapper->handleDelete();
        QTRY_VERIFY(testsupport::openDialog<DeleteDialog>());
        DeleteDialog *dialog = testsupport::openDialog<DeleteDialog>();
        // Three tables are selected, so the question has to end in the plural.
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("deleteText"))->text().endsWith(QStringLiteral(" Tables?")));
        // Answered from inside the event loop, as a user's click is.
        QTimer::singleShot(0, dialog, [dialog, confirm] {
            if (confirm)
                dialog->yesButton()->click();
            else
                dialog->reject();
        });
        // The timer armed above fires inside this wait and answers the dialog, which lets the task
        // finish.
        QCoro::waitFor(std::move(deleting));
        const auto deletes = m_world->world.requestsTo("DeleteChildServiceInBulk");
        QCOMPARE(deletes.size(), confirm ? 1 : 0);
        // Deleting must not first send the positions of the tables that are about to go, as an
        // ordinary deselection does.
        QVERIFY(m_world->world.requestsTo("updateChildServiceInBulk").isEmpty());
        if (confirm) {
            // One request names the three ids in the order of the selection. Of the four tables in
            // the hall one remains.
            QCOMPARE(childIds(deletes.first().body), (QStringList{"11", "12", "13"}));
            QVERIFY(m_world->editor->selectedTableIds().isEmpty());
            QCOMPARE(hall().tables.size(), 1);
        } else {
            // Answering no keeps both the selection and the tables, so the user is back where they
            // were before the dialog.
            QCOMPARE(m_world->editor->selectedTableIds().size(), 3);
            QCOMPARE(hall().tables.size(), 4);
        }
    }

    // The one deletion covers the selected tables of the other card too.
    void deleteAcrossServices()
    {
        m_world->world.reply("POST", "DeleteChildServiceInBulk", tabletest::ok());
        auto *wrapper = new ServiceWrapper(m_world->context(), hall(), QStringLiteral("1"), window(1000));
        m_window->show();
        // One table comes from the card whose delete is used and two from the other service.
        select({"11", "21", "22"});
        auto deleting = wrapper->handleDelete();
        QTRY_VERIFY(testsupport::openDialog<DeleteDialog>());
        QTimer::singleShot(0, testsupport::openDialog<DeleteDialog>(),
                           [] { testsupport::openDialog<DeleteDialog>()->yesButton()->click(); });
        QCoro::waitFor(std::move(deleting));
        const auto deletes = m_world->world.requestsTo("DeleteChildServiceInBulk");
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(childIds(deletes.first().body), (QStringList{"11", "21", "22"}));
        // The hall loses one of its four tables. Terrace loses both of its own, and the service
        // then leaves the store too.
        QCOMPARE(hall().tables.size(), 3);
        QVERIFY(!m_world->world.services().get(QStringLiteral("Terrace")));
    }

    void failedDeleteKeepsSelection()
    {
        // The server answers with status 500, so the request is made and fails.
        m_world->world.server.reply("POST", tabletest::kPrefix + QStringLiteral("DeleteChildServiceInBulk"),
                                    testsupport::CannedReply::json("{}", 500));
        auto *wrapper = new ServiceWrapper(m_world->context(), hall(), QStringLiteral("1"), window(1000));
        m_window->show();
        select({"11"});
        auto deleting = wrapper->handleDelete();
        QTRY_VERIFY(testsupport::openDialog<DeleteDialog>());
        testsupport::openDialog<DeleteDialog>()->yesButton()->click();
        QCoro::waitFor(std::move(deleting));
        // Nothing may change locally after a failure: the table stays stored and selected, so the
        // deletion can be tried again.
        QCOMPARE(m_world->editor->selectedTableIds(), QStringList{QStringLiteral("11")});
        QCOMPARE(hall().tables.size(), 4);
    }

    // The first selected table goes into the edit form; an unset seat
    // count leaves the persons field as it was.
    void editFillsTheForm_data()
    {
        QTest::addColumn<bool>("seats");
        QTest::addColumn<QString>("persons");
        QTest::newRow("seat count set") << true << "4";
        QTest::newRow("seat count unset") << false << "7";
    }
    void editFillsTheForm()
    {
        QFETCH(bool, seats);
        QFETCH(QString, persons);
        shop::ServiceModel service = hall();
        // The seat count is optional. Storing either 4 or nothing covers both rows of the data.
        service.tables[1].number = seats ? std::optional<int>(4) : std::nullopt;
        // Table 12 gets a shape of its own, which makes it visible whose shape the form takes over
        // further down.
        service.tables[1].shape = shop::ServiceShape::hexagon;
        m_world->world.put(service);
        // Put in before the edit starts: 7 has to survive when the table has no seat count and
        // give way to 4 when it has one.
        m_world->addState->setPersons(QStringLiteral("7"));
        // hall() is read again after the put, so the card gets the changed table.
        auto *wrapper = new ServiceWrapper(m_world->context(), hall(), QStringLiteral("1"), window(1000));
        select({"12"});
        auto editing = wrapper->handleEdit();
        QTRY_VERIFY(testsupport::openDialog<FloatingModal>());
        // The form receives the shown number, 2, and not the id, 12.
        QCOMPARE(m_world->addState->tableNo(), QStringLiteral("2"));
        QCOMPARE(m_world->addState->persons(), persons);
        // The dialog's preparation takes the service's last table's shape; an
        // edit never changes the edited table's own.
        QCOMPARE(m_world->addState->designType(), service.tables.last().shape);
        // The edit ends when its dialog closes.
        FloatingModal *modal = testsupport::openDialog<FloatingModal>();
        // The click is delayed until waitFor runs the event loop, so the dialog closes while the
        // task is being awaited.
        QTimer::singleShot(0, modal, [modal] { modal->closeButton()->click(); });
        QCoro::waitFor(std::move(editing));
    }

    void moveWithNothingSelected_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        // The noun follows the service type. The two spaces after select are part of the compared
        // text.
        QTest::newRow("Hotel") << "Hotel"
                               << "Please select  Room to move";
        QTest::newRow("Resturant") << "Resturant"
                                   << "Please select  Table to move";
    }
    void moveWithNothingSelected()
    {
        QFETCH(QString, type);
        QFETCH(QString, message);
        shop::ServiceModel service = hall();
        // Changed in the local copy alone; the card works on the service it is given, so nothing
        // has to be stored for this test.
        service.serviceType = type;
        auto *wrapper = new ServiceWrapper(m_world->context(), service, QStringLiteral("1"), window(1000));
        m_window->show();
        // With nothing selected the task ends by itself, without a dialog that would have to be
        // answered.
        QCoro::waitFor(wrapper->handleMove());
        // The message is looked up below the window and not below the card, since the bar is not
        // part of the card.
        auto *bar = m_window->findChild<QLabel *>(QStringLiteral("messageBar"));
        QVERIFY(bar);
        QCOMPARE(bar->text(), message);
        // The message replaces the dialog; showing both would offer a move with nothing to move.
        QVERIFY(!testsupport::openDialog<MoveFloorDialog>());
    }

    // The move dialog moves the selection of both services and closes;
    // its button waits for a floor other than the one shown.
    void moveDialog()
    {
        m_world->world.reply("POST", "UpdateFloorOfChildInBulk", tabletest::ok());
        // One table from each of the two services, so the move has to reach beyond a single card.
        select({"11", "21"});
        // The dialog is a local object with the test window as its parent. It is destroyed at the
        // end of the function, before cleanup() removes the window.
        MoveFloorDialog dialog(m_world->context(), twoFloors(), QStringLiteral("Resturant"), true, window(1000));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("title"))->text(),
                 l10n::tr("manage_table_move") + QStringLiteral(" Tables?"));
        // Two floors are listed with one divider, so the line stands between the options and not
        // after the last one.
        QCOMPARE(dialog.findChildren<QFrame *>(QStringLiteral("divider")).size(), 1);
        // No floor is chosen yet. Choosing 2 enables the button, and going back to 1, the floor
        // already shown, disables it again.
        QVERIFY(!dialog.moveButton()->isEnabled());
        static_cast<QPushButton *>(dialog.option(QStringLiteral("2")))->click();
        QVERIFY(dialog.moveButton()->isEnabled());
        static_cast<QPushButton *>(dialog.option(QStringLiteral("1")))->click();
        QVERIFY(!dialog.moveButton()->isEnabled());
        static_cast<QPushButton *>(dialog.option(QStringLiteral("2")))->click();
        // open() returns at once, unlike exec(), so the test can click the button itself on the
        // next line.
        dialog.open();
        dialog.moveButton()->click();
        // The dialog closes after the reply has been handled, so its result is polled.
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        const auto moves = m_world->world.requestsTo("UpdateFloorOfChildInBulk");
        QCOMPARE(moves.size(), 1);
        // Both services travel in one request, in the order of the selection.
        QCOMPARE(childIds(moves.first().body), (QStringList{"11", "21"}));
        QTRY_VERIFY(m_world->editor->selectedTableIds().isEmpty());
        // The new floor has to be in the stored table too, and not just in the request.
        QCOMPARE(hall().tables.at(0).floor, std::optional<QString>(QStringLiteral("2")));
    }

    void floorsAndBreakpoint()
    {
        // A third service whose single table stands on floor 2, so it is left out as long as floor
        // 1 is shown.
        shop::ServiceModel upstairs =
            tabletest::service("Hotel", "Suites", "", {placedTable("31", "7", 100, 100, 80, "2")}, "3");
        m_world->world.put(upstairs);
        shop::ServiceModel hallNoFloor = hall();
        // Table 11 loses its floor and must still turn up on floor 1, while the other tables of
        // the hall name theirs.
        hallNoFloor.tables[0].floor.reset();
        m_world->world.put(hallNoFloor);

        // 600 is the smallest width that gets the canvas; one pixel less gives the phone grid.
        auto *list = new ServiceList(m_world->context(), window(600));
        m_window->show();
        // Three services are stored, but Suites has no table on floor 1 and gets no card.
        QCOMPARE(list->wrappers().size(), 2);
        QVERIFY(list->wrappers().first()->layoutCanvas());
        QVERIFY(list->wrappers().first()->layoutCanvas()->box(QStringLiteral("11")));

        m_world->editor->selectFloor(QStringLiteral("2"));
        // The list is rebuilt for the new floor, so the count is polled. Suites alone has a table
        // there.
        QTRY_COMPARE(list->wrappers().size(), 1);
        // A table without a floor belongs to floor 1 alone and must not follow the user to floor
        // 2.
        QVERIFY(!list->wrappers().first()->layoutCanvas()->box(QStringLiteral("11")));
        QVERIFY(list->wrappers().first()->layoutCanvas()->box(QStringLiteral("31")));

        // The window is resized before the second list is built, so that the list already finds
        // the phone width.
        m_window->resize(599, 900);
        auto *phoneList = new ServiceList(m_world->context(), m_window.get());
        QVERIFY(phoneList->wrappers().first()->phoneGrid());
        QVERIFY(!phoneList->wrappers().first()->layoutCanvas());

        // No service has a table on floor 9, so the first list has to show its empty picture
        // instead of cards.
        m_world->editor->selectFloor(QStringLiteral("9"));
        QTRY_VERIFY(list->emptyPicture());
    }

    void phoneGrid()
    {
        // The five tables share the place 0, 0, which is harmless here because the grid lays them
        // out by their order and not by stored positions.
        m_world->world.put(tabletest::service("Resturant", "Table", "Terrace",
                                              {placedTable("41", "8", 0, 0), placedTable("42", "9", 0, 0),
                                               placedTable("43", "10", 0, 0), placedTable("44", "11", 0, 0),
                                               placedTable("45", "12", 0, 0)},
                                              "4"));
        // The stored service is looked up under the joined name Table / Terrace, made from the two
        // names passed above, and the title has to show that same name.
        auto *grid =
            new TableLayoutMobile(m_world->context(), m_world->world.stored(QStringLiteral("Table / Terrace")).tables,
                                  m_world->world.stored(QStringLiteral("Table / Terrace")), window(360));
        grid->resize(360, 800);
        m_window->show();
        QCOMPARE(grid->title()->text(), QStringLiteral("Table / Terrace"));
        // A tap selects nothing as long as no selection has been started, so the row of selection
        // controls stays hidden.
        grid->tapTable(QStringLiteral("41"));
        QVERIFY(m_world->editor->selectedTableIds().isEmpty());
        QVERIFY(!grid->selectionRow()->isVisibleTo(grid));
        // The long press starts the selection. From here on a plain tap adds tables, as the next
        // tap on 41 does.
        grid->longPressTable(QStringLiteral("42"));
        QVERIFY(grid->selectionRow()->isVisibleTo(grid));
        QVERIFY(grid->editButton()->isVisibleTo(grid));
        grid->tapTable(QStringLiteral("41"));
        QCOMPARE(m_world->editor->selectedTableIds(), (QStringList{"42", "41"}));
        // Two tables are selected now, and editing is offered for a single one, as in the wide
        // header.
        QVERIFY(!grid->editButton()->isVisibleTo(grid));
        grid->selectAll()->click();
        // Selecting the rest appends 43, 44 and 45 behind the existing 42 and 41. Toggling each
        // table instead would have removed those two.
        QCOMPARE(m_world->editor->selectedTableIds(), (QStringList{"42", "41", "43", "44", "45"}));
        // Three cells share the width after 64 pixels of margins and gaps: 360 - 64 = 296, and the
        // integer division by 3 gives 98.
        QCOMPARE(grid->cell(QStringLiteral("44"))->width(), (360 - 64) / 3);
        testshot::shoot(grid, QStringLiteral("editor-phone"));
    }

    void pickupMode()
    {
        auto *page = new MainPage(m_world->context(), window(1280));
        m_window->show();
        QVERIFY(page->serviceList());
        // Without a stored pickup counter there is nothing to switch to, so the switch is hidden.
        QVERIFY(!page->header()->findChild<QWidget *>(QStringLiteral("modeSwitch"))->isVisibleTo(page));
        m_world->addState->setPickupCounter(QStringLiteral("Window by the door"));
        // Storing the first counter must bring up the switch on the open page, without building
        // the page again.
        QCoro::waitFor(m_world->addState->addPickupCounter());
        QVERIFY(page->header()->findChild<QWidget *>(QStringLiteral("modeSwitch"))->isVisibleTo(page));
        m_world->editor->selectDeliveryMode(QStringLiteral("pickup"));
        // The pickup mode replaces both the list of services and the list of floors, not just one
        // of them.
        QVERIFY(!page->serviceList() && !page->floorList());
        QCOMPARE(page->pickupList()->rowCount(), 1);
        // Deleting the last counter leaves no switch back: the tables return.
        page->pickupList()->findChild<QPushButton *>(QStringLiteral("deleteButton"))->click();
        // The counter's delete button asks first, through the same kind of dialog as the tables.
        QTRY_VERIFY(testsupport::openDialog<DeleteDialog>());
        testsupport::openDialog<DeleteDialog>()->yesButton()->click();
        // Waits for the deletion and for the page's change back to the tables, both of which
        // follow the click.
        QTRY_VERIFY(page->serviceList());
        // The mode itself has to change back too. With the switch hidden, a page left in pickup
        // mode could not be brought out of it.
        QCOMPARE(m_world->editor->deliveryMode(), QStringLiteral("delivery"));
        QVERIFY(!page->header()->findChild<QWidget *>(QStringLiteral("modeSwitch"))->isVisibleTo(page));
    }

    // A counter row's download, edit and delete, pressed on the first of two
    // counters with the same instructions: only that one changes.
    void pickupCounterRowControls_data()
    {
        // control is the row button pressed, typed the new text, answer the button that ends the
        // dialog, and stored the counters expected afterwards. Unused cells stay empty.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("sheetWritten");
        const QStringList both{"Front desk", "Front desk"};
        QTest::newRow("download the QR code") << "downloadQrButton" << QString() << QString() << both << true;
        // The first of the two equal entries changes and the second stays, which shows that the
        // row is matched by its entry and not by its text.
        QTest::newRow("edit and save") << "editButton"
                                       << "Side window"
                                       << "saveButton" << QStringList{"Side window", "Front desk"} << false;
        QTest::newRow("edit and cancel") << "editButton"
                                         << "Side window"
                                         << "cancelButton" << both << false;
        // An empty text leaves the counters as they were; this row covers the dialog, and
        // changingAGoneCounterFails() covers the state holder behind it.
        QTest::newRow("edit to nothing cannot be saved") << "editButton"
                                                         << ""
                                                         << "saveButton" << both << false;
        QTest::newRow("delete, yes") << "deleteButton" << QString() << "yes" << QStringList{"Front desk"} << false;
        QTest::newRow("delete, no") << "deleteButton" << QString() << "no" << both << false;
    }

    void pickupCounterRowControls()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QStringList, stored);
        QFETCH(bool, sheetWritten);
        // The QR sheet goes to the downloads folder: this test's own.
        const QString home = m_world->world.dir.filePath(QStringLiteral("home"));
        // The folder lies inside this test's own world directory, so each row begins without
        // sheets from an earlier one.
        QVERIFY(QDir().mkpath(home));
        // On Linux, Qt finds the downloads folder through HOME and the user-dirs file below
        // XDG_CONFIG_HOME. Setting HOME alone could still let the desktop user's own configuration
        // decide the folder.
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral(".config")).toLocal8Bit());
        // Both counters get the same text, so a lookup by text could not tell the two rows apart.
        for (int i = 0; i < 2; ++i) {
            m_world->addState->setPickupCounter(QStringLiteral("Front desk"));
            QCoro::waitFor(m_world->addState->addPickupCounter());
        }
        auto *list = new PickupCounterList(m_world->context(), window(1280));
        m_window->show();
        QCOMPARE(list->rowCount(), 2);
        // Each row has a button of this name, so two are expected and the first belongs to the
        // first counter.
        const QList<QPushButton *> buttons = list->findChildren<QPushButton *>(control);
        QCOMPARE(buttons.size(), 2);
        buttons.constFirst()->click();

        if (control == QLatin1String("editButton")) {
            QTRY_VERIFY(testsupport::openDialog<QDialog>(QStringLiteral("pickupCounterEditDialog")));
            auto *dialog = testsupport::openDialog<QDialog>(QStringLiteral("pickupCounterEditDialog"));
            QLineEdit *field = dialog->findChild<LimitedTextField *>(QStringLiteral("instructionsField"))->field();
            // The dialog has to open with the present text of the counter, so that a small
            // correction does not mean typing it all again.
            QCOMPARE(field->text(), QStringLiteral("Front desk"));
            // With the old text selected, the first typed key replaces it. An empty string sends
            // no key at all, so that case needs the Backspace.
            field->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, typed);
            dialog->findChild<QPushButton *>(answer)->click();
            // The dialog can still be open after the button, as when a save is not accepted. It is
            // then closed here so that it does not stay behind.
            if (dialog->isVisible())
                dialog->reject();
        } else if (control == QLatin1String("deleteButton")) {
            QTRY_VERIFY(testsupport::openDialog<DeleteDialog>());
            DeleteDialog *dialog = testsupport::openDialog<DeleteDialog>();
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("deleteText"))->text(),
                     l10n::tr("manage_table_delete_pickup_counter_confirmation"));
            (answer == QLatin1String("yes") ? dialog->yesButton() : dialog->noButton())->click();
        }
        // In the rows where nothing should change, the comparison below would succeed at once.
        // Running the event loop first gives a wrong change the chance to show up.
        QTest::qWait(0);
        QTRY_COMPARE(storedPickupCounters(*m_world->world.store), stored);
        // The rows on the screen have to follow the store: one after a confirmed deletion, two
        // otherwise.
        QCOMPARE(list->rowCount(), stored.size());
        // The folder need not exist: entryList() then gives an empty list, which is what the rows
        // without a download expect.
        const QStringList sheets =
            QDir(QDir(home).filePath(QStringLiteral("Downloads"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(sheets, sheetWritten ? QStringList{QStringLiteral("qr_pickup_counter.pdf")} : QStringList());
    }

    // A counter deleted behind the list's back is refused, not re-created;
    // blank instructions are refused.
    void changingAGoneCounterFails()
    {
        m_world->addState->setPickupCounter(QStringLiteral("Front desk"));
        QCoro::waitFor(m_world->addState->addPickupCounter());
        // The key is kept past the deletion, as a list would do that has not yet heard of it.
        const localdb::BoxKey key = storedPickupCounterEntries(*m_world->world.store).constFirst().first;
        QCoro::waitFor(m_world->addState->deletePickupCounter(key));
        // Turns a task into a yes or no: true when it throws, false when it completes. The task is
        // passed by value, so it lives in the coroutine's own frame while it is awaited.
        const auto refused = [](QCoro::Task<> changing) -> QCoro::Task<bool> {
            try {
                co_await std::move(changing);
            } catch (const std::exception &) {
                co_return true;
            }
            co_return false;
        };
        // Writing under a key that is gone could create the counter again, so the update has to
        // throw. The empty list further down confirms that nothing came back.
        QVERIFY(QCoro::waitFor(refused(m_world->addState->updatePickupCounter(key, QStringLiteral("Back")))));
        QVERIFY(QCoro::waitFor(refused(m_world->addState->deletePickupCounter(key))));
        // Besides the exception, the state holder keeps a message that a screen can show.
        QVERIFY(m_world->addState->errorMessage().has_value());
        QCOMPARE(storedPickupCounters(*m_world->world.store), QStringList());

        // Blank instructions are refused too: the counter keeps its text.
        m_world->addState->setPickupCounter(QStringLiteral("Back door"));
        QCoro::waitFor(m_world->addState->addPickupCounter());
        const localdb::BoxKey kept = storedPickupCounterEntries(*m_world->world.store).constFirst().first;
        // Three spaces are not an empty string, so the check has to look at the text without its
        // blanks.
        QVERIFY(QCoro::waitFor(refused(m_world->addState->updatePickupCounter(kept, QStringLiteral("   ")))));
        QCOMPARE(storedPickupCounters(*m_world->world.store), QStringList{QStringLiteral("Back door")});
    }

    // Both directions are needed, because each layout has to be built from the other and the parts
    // of the old one removed.
    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("then");
        QTest::newRow("phone, then wide") << 400 << 1280;
        QTest::newRow("wide, then phone") << 1280 << 400;
    }

    // Built before it is placed, as the navigator does: the first frame
    // already has the layout of the window's width, and so has every later
    // width.
    void layoutFollowsTheWidth()
    {
        QFETCH(int, first);
        QFETCH(int, then);
        // Built without a parent, so the page cannot know its final width yet and has to settle on
        // a layout once it is placed.
        auto *page = new MainPage(m_world->context());
        auto *holder = new QVBoxLayout(window(first));
        // Without margins the page is as wide as the window, so the limit of 600 applies to the
        // same number in both.
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(page);
        m_window->show();
        for (const int width : {first, then}) {
            // The first round asks for the width the window already has, so it checks the layout
            // of the first showing; the second round is the real change.
            m_window->resize(width, 900);
            // Parts of a replaced layout may still be waiting for their deferred deletion.
            // findChild() would find them and report the old layout next to the new one, so they
            // are destroyed first.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const bool phone = width < 600;
            const QString row = QStringLiteral("at %1").arg(width);
            // Each layout has a header button the other lacks: addSection on the phone and
            // editFloor on the wide page. Checking for both also catches a header that mixes the
            // two.
            QVERIFY2(bool(page->header()->findChild<QPushButton *>(QStringLiteral("addSection"))) == phone,
                     qPrintable(row));
            QVERIFY2(bool(page->header()->findChild<QPushButton *>(QStringLiteral("editFloor"))) == !phone,
                     qPrintable(row));
            QVERIFY2(bool(page->findChild<CustomMobileAppBar *>()) == phone, qPrintable(row));
            // With no cards the loop below would check nothing and still pass.
            QVERIFY(!page->serviceList()->wrappers().isEmpty());
            for (ServiceWrapper *wrapper : page->serviceList()->wrappers())
                QVERIFY2(bool(wrapper->phoneGrid()) == phone && bool(wrapper->layoutCanvas()) == !phone,
                         qPrintable(row));
        }
    }

    // A table dragged and still selected when the editor closes: its move
    // reaches the server.
    void leavingTheEditorSendsTheMoves()
    {
        auto *page = new MainPage(m_world->context(), window(1280));
        page->resize(1280, 900);
        m_window->show();
        // Lets the layout settle, so that the box has its real place when the drag works out its
        // start.
        QApplication::processEvents();
        select({"14"});
        drag(page->serviceList()->wrappers().first()->layoutCanvas()->box(QStringLiteral("14")), QPointF(-100, 0));
        // The table is still selected, so its move has been stored but not sent; leaving the page
        // is what has to send it.
        QVERIFY(m_world->world.requestsTo("updateChildServiceInBulk").isEmpty());
        // Deleting the page also takes it out of its parent window, so cleanup() does not delete
        // it a second time.
        delete page;
        // Checked without polling: the selection has to be empty by the time the destructor
        // returns, whereas the request may arrive later.
        QVERIFY(m_world->editor->selectedTableIds().isEmpty());
        // The request outlives the page that caused it and is waited for here.
        QTRY_COMPARE(m_world->world.requestsTo("updateChildServiceInBulk").size(), 1);
        QVERIFY(m_world->world.requestsTo("updateChildServiceInBulk")
                    .at(0)
                    .body.contains(R"({"child_id":14,"floor_id":1,"positionX":400.0)"));
    }

    // The whole page with a dozen tables: every table has its own place on
    // the canvas. TABLORIX_SHOT_DIR keeps pictures of it.
    void dozenTables()
    {
        // Six tables join the four of the hall and the two of the terrace, which makes the twelve
        // counted at the end.
        QList<shop::TableChild> more;
        for (int i = 0; i < 6; ++i) {
            // The temporary byte arrays live until the end of this statement, so the pointers from
            // constData() are valid during the call.
            shop::TableChild t =
                tabletest::table(QByteArray::number(50 + i).constData(), QByteArray::number(20 + i).constData());
            // Odd ones are circles and even ones rectangles, so the pictures show both shapes.
            t.shape = i % 2 ? shop::ServiceShape::circle : shop::ServiceShape::rectangle;
            t.number = 4;
            more.append(t);
        }
        m_world->world.put(tabletest::service("Hotel", "Rooms", "", more, "5"));
        auto *page = new MainPage(m_world->context(), window(1280, 1400));
        page->resize(1280, 1400);
        m_window->show();
        QApplication::processEvents();
        // Selected for the pictures, so that they show marked and unmarked tables side by side.
        select({"12", "13"});
        QApplication::processEvents();
        int boxes = 0;
        // Each card has a canvas with its own coordinates, so rectangles are compared within one
        // card and not across cards.
        for (ServiceWrapper *wrapper : page->serviceList()->wrappers()) {
            const QList<QRectF> &rects = wrapper->layoutCanvas()->state().rects();
            boxes += int(rects.size());
            // b starts after a, so each pair is checked once and no table is compared with itself.
            for (int a = 0; a < rects.size(); ++a)
                for (int b = a + 1; b < rects.size(); ++b)
                    QVERIFY(!TableLayoutState::overlaps(rects.at(a), rects.at(b), 2));
        }
        // Guards the overlap check: a canvas that had lost its tables would pass it without this
        // count.
        QCOMPARE(boxes, 12);
        // The pictures are extra output and are taken on request; the checks above run either way.
        if (testshot::wanted()) {
            testshot::shoot(m_window.get(), QStringLiteral("editor-dozen"));
            auto *dialog = new DeleteDialog(QStringLiteral("Resturant"), true, m_window.get());
            dialog->adjustSize();
            testshot::shoot(dialog, QStringLiteral("editor-delete-dialog"));
            MoveFloorDialog move(m_world->context(), twoFloors(), QStringLiteral("Resturant"), true);
            // Choosing a floor before the picture is taken makes it show the dialog with an option
            // marked.
            m_world->move->selectFloor(QStringLiteral("2"));
            move.adjustSize();
            testshot::shoot(&move, QStringLiteral("editor-move-dialog"));
        }
    }
};

TABLORIX_GUARDED_TEST_MAIN(TestTableEditorScreens)
#include "tst_table_editor_screens.moc"
