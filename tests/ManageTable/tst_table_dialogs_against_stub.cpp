// Adding tables through the editor's dialogs against the back end's
// stand-in: after each step, and after a restart, the stored services and
// floors and what the live map shows agree.
#include "ManageTable/live_map/read_only_floor_data.h"
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/controllers/service_provider.h"
#include "ManageTable/service_management/view/forms/bulk_add.h"
#include "ManageTable/service_management/view/forms/edit_floor_dialog.h"
#include "ManageTable/service_management/view/forms/floating_modal.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "ManageTable/service_management/view/forms/service_modals.h"
#include "ManageTable/service_management/view/forms/single_add.h"
#include "shared/toast/custom_toast.h"
#include "support/guarded_test_main.h"
#include "support/ui_lookups.h"
#include "stub_table_world.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace managetable;
using namespace tabletest;

namespace {

// Replaces what a field holds by sending key events, so the field reacts as it does to a user.
// Setting the text directly would skip the textEdited signal and the handling of single keys.
void type(LimitedTextField *field, const QString &text)
{
    // Dialog fields may come up filled in, so the old text is selected and removed before typing.
    field->field()->selectAll();
    QTest::keyClick(field->field(), Qt::Key_Backspace);
    QTest::keyClicks(field->field(), text);
}

// Table numbers per floor, as stored and as the live map shows them.
QMap<QString, QStringList> storedByFloor(const QList<shop::ServiceModel> &services)
{
    // A table without a floor is counted on floor 1. The numbers keep the stored order, so callers
    // sort them when order is not the point.
    QMap<QString, QStringList> numbers;
    for (const shop::ServiceModel &service : services)
        for (const shop::TableChild &table : service.tables)
            numbers[table.floor.value_or(QStringLiteral("1"))].append(table.tableNumber);
    return numbers;
}

// Builds the live map's sections for one floor from the given services and gathers the numbers of
// their tiles. The first four arguments stay empty, so nothing but the services and the floor
// decides what is listed.
QStringList onTheMap(const QList<shop::ServiceModel> &services, const QString &floorId)
{
    QStringList numbers;
    for (const TableSectionData &section : ReadOnlyFloorData::build({}, {}, {}, {}, floorId, services))
        for (const TableTileData &tile : section.tiles)
            numbers.append(tile.table.tableNumber);
    return numbers;
}

// Keeps the order of the list, so comparing two results also compares the order of the floors.
QStringList floorNames(const QList<shop::OfflineFloorModel> &floors)
{
    QStringList names;
    for (const shop::OfflineFloorModel &floor : floors)
        names << floor.floorName;
    return names;
}

// Returns the first table with that number, or a default-constructed one when there is none.
shop::TableChild tableNumbered(const shop::ServiceModel &service, const QString &number)
{
    for (const shop::TableChild &table : service.tables)
        if (table.tableNumber == number)
            return table;
    return shop::TableChild();
}

}   // namespace

// One slot holds the whole story, because each step works on the floors and tables the previous
// one left behind. The helper agree() runs after each change and compares three views of the data:
// the store, the editor's state and the live map.
class TstTableDialogsAgainstStub : public QObject {
    Q_OBJECT

    // Store, editor state and map agree on every floor the editor offers.
    static bool agree(TableWorld &world, MainPageProvider &editor, QString *why)
    {
        // Both sides of the comparison use this one snapshot of the services, so a difference
        // comes from how the map or the editor reads it.
        const QList<shop::ServiceModel> services = world.services().values();
        const QMap<QString, QStringList> stored = storedByFloor(services);
        // Names must match in order as well. The reason is written to why just when the result is
        // false.
        if (floorNames(world.floors().values()) != floorNames(editor.floors())) {
            *why = QStringLiteral("floors box and editor differ");
            return false;
        }
        // The loop covers the floors the editor offers; a table stored on some other floor is not
        // noticed here, which is why the test checks the deleted floor separately.
        for (const shop::OfflineFloorModel &floor : editor.floors()) {
            const QString id = QString::number(floor.floorId);
            QStringList map = onTheMap(services, id);
            QStringList box = stored.value(id);
            // The map and the store may list tables in different orders, so both are sorted.
            // Repeated numbers are kept, and a table shown twice still counts as a difference.
            map.sort();
            box.sort();
            if (map != box) {
                *why = QStringLiteral("floor %1: box %2, map %3").arg(id, box.join(','), map.join(','));
                return false;
            }
        }
        return true;
    }

private slots:
    void addingTablesEndToEnd();
};

void TstTableDialogsAgainstStub::addingTablesEndToEnd()
{
    QWidget window;
    window.resize(1200, 800);
    window.show();
    // The toast host has to be a living widget. The window is declared first in this function, so
    // it is destroyed after the objects declared below it.
    CustomToast::setHost(&window);
    StubTableWorld started;
    QString error;
    QVERIFY2(started.start(&error), qPrintable(error));
    TableWorld &world = started.world;

    // Held by pointer so that the restart at the end can drop this provider and build a new one on
    // the new store.
    auto editor = std::make_unique<MainPageProvider>(*world.api, *world.store);
    AddServiceProvider add(*world.api, *world.store);
    ServiceProvider move(*world.api, *world.store);
    // waitFor runs an event loop until the task is done, so the requests to the stub can be
    // answered meanwhile.
    QCoro::waitFor(editor->initFloors());
    QCoro::waitFor(editor->initObjects());
    QString why;
    QVERIFY2(agree(world, *editor, &why), qPrintable(why));

    // A floor through the add-floor dialog.
    auto showing = ServiceModals::showAddFloorModal(&window, *editor, *world.api);
    // The task returned above is left running while the dialog is driven by hand, and it is
    // awaited after the click on the add button.
    auto *floorModal = testsupport::openDialog<FloorModal>();
    QVERIFY(floorModal);
    QTest::keyClicks(floorModal->nameField()->field(), QStringLiteral("Garden"));
    QTest::mouseClick(floorModal->addButton(), Qt::LeftButton);
    QCoro::waitFor(std::move(showing));
    QCOMPARE(floorNames(editor->floors()), (QStringList{"Default Layout", "Terrace", "Garden"}));
    // The id is taken from the editor instead of being assumed; the comparison above has just
    // shown that Garden is the last floor.
    const QString garden = QString::number(editor->floors().last().floorId);
    QVERIFY2(agree(world, *editor, &why), qPrintable(why));

    // Five tables in one run on it, through the floating bulk dialog.
    editor->selectFloor(garden);
    // Nothing here holds on to a task for this dialog, so the test polls until the dialog is gone
    // before it reads the store.
    ServiceModals::showBulkAddModal(&window, *editor, add, QSize(1200, 800), world.stored("Main Hall"));
    auto *modal = testsupport::openDialog<FloatingModal>();
    QVERIFY(modal);
    auto *bulk = modal->findChild<BulkAdd *>();
    // The prefix G with the range 1 to 5, both ends included, has to give G1 to G5.
    type(bulk->prefixField(), QStringLiteral("G"));
    type(bulk->fromField(), QStringLiteral("1"));
    type(bulk->toField(), QStringLiteral("5"));
    QTest::mouseClick(bulk->addButton(), Qt::LeftButton);
    QTRY_VERIFY(!testsupport::openDialog<FloatingModal>());
    // Compared unsorted: the run must also store the tables in ascending order.
    QCOMPARE(storedByFloor(world.services().values()).value(garden), (QStringList{"G1", "G2", "G3", "G4", "G5"}));
    QVERIFY2(agree(world, *editor, &why), qPrintable(why));

    // G3 renumbered through the edit dialog.
    const shop::TableChild g3 = tableNumbered(world.stored("Main Hall"), QStringLiteral("G3"));
    // The edit works on the selected table, so G3 is selected and its present number put into the
    // form state before the dialog opens.
    editor->toggleTableSelection(g3.id);
    add.setTableNo(g3.tableNumber);
    auto editing =
        ServiceModals::showSingleEditModal(&window, *editor, add, QSize(1200, 800), world.stored("Main Hall"));
    auto *single = testsupport::openDialog<FloatingModal>()->findChild<SingleAdd *>();
    type(single->tableNoField(), QStringLiteral("G30"));
    QTest::mouseClick(single->addButton(), Qt::LeftButton);
    QCoro::waitFor(std::move(editing));
    // Waiting for the selection to clear finishes this step's work before the store is compared
    // and the next step begins.
    QCoro::waitFor(editor->clearSelection());
    // The id must be the one G3 had, which shows that the table was renumbered and not deleted and
    // added again.
    QCOMPARE(tableNumbered(world.stored("Main Hall"), QStringLiteral("G30")).id, g3.id);
    QVERIFY2(agree(world, *editor, &why), qPrintable(why));

    // G5 moves to the default floor.
    const QString g5 = tableNumbered(world.stored("Main Hall"), QStringLiteral("G5")).id;
    QCoro::waitFor(move.moveTableToFloor({g5}, QStringLiteral("1")));
    QVERIFY(storedByFloor(world.services().values()).value("1").contains("G5"));
    QVERIFY2(agree(world, *editor, &why), qPrintable(why));

    // The garden goes, through the edit-floor dialog.
    showing = ServiceModals::showEditFloorModal(&window, *editor, *world.api);
    floorModal = testsupport::openDialog<FloorModal>();
    // Replaces the confirmation with a coroutine that answers yes at once, so no second dialog has
    // to be found and clicked.
    floorModal->floorList()->confirmDelete = [](QWidget *) -> QCoro::Task<bool> { co_return true; };
    // Stays null when no row carries the garden's id, and the check after the loop then ends the
    // test before the click.
    QPushButton *remove = nullptr;
    for (QFrame *row : floorModal->floorList()->findChildren<QFrame *>(QStringLiteral("floorRow")))
        if (row->property("floorId").toString() == garden)
            remove = row->findChild<QPushButton *>(QStringLiteral("deleteFloorButton"));
    QVERIFY(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    // The deletion finishes after the click has returned, so the floor list is polled. The dialog
    // stays open through it and is closed by reject().
    QTRY_COMPARE(floorNames(editor->floors()), (QStringList{"Default Layout", "Terrace"}));
    floorModal->reject();
    QCoro::waitFor(std::move(showing));
    // The deleted garden was the selected floor, so the selection has to fall on a remaining one,
    // here floor 2.
    QCOMPARE(editor->selectedFloorId(), QStringLiteral("2"));
    // agree() does not look at floors the editor no longer offers, so tables left behind on the
    // garden would go unseen without this line.
    QVERIFY(!storedByFloor(world.services().values()).contains(garden));
    QVERIFY2(agree(world, *editor, &why), qPrintable(why));
    const QMap<QString, QStringList> before = storedByFloor(world.services().values());

    // A restart: a fresh store over the same folder, loaded from the server.
    editor.reset();
    world.store = std::make_unique<localdb::LocalStore>();
    world.store->init(world.dir.path());
    // The adapters are registered before the boxes are opened, so that stored services and floors
    // can be read back as their types.
    shop::registerTableAdapters(world.store->adapters());
    for (const char *box : {shop::kServiceBox, shop::kFloorBox})
        QVERIFY(world.store->openBox(QString::fromLatin1(box)).ok());
    // Nothing has been loaded from the server yet, so this shows that the folder alone brings back
    // the same tables in the same order.
    QCOMPARE(storedByFloor(world.services().values()), before);
    editor = std::make_unique<MainPageProvider>(*world.api, *world.store);
    QCoro::waitFor(editor->initFloors());
    QCoro::waitFor(editor->initObjects());
    QCOMPARE(floorNames(editor->floors()), (QStringList{"Default Layout", "Terrace"}));
    // Loading from the server may change the order of the tables, so from here on both sides are
    // sorted before they are compared.
    QMap<QString, QStringList> after = storedByFloor(world.services().values());
    for (QStringList &numbers : after)
        numbers.sort();
    QMap<QString, QStringList> expected = before;
    for (QStringList &numbers : expected)
        numbers.sort();
    QCOMPARE(after, expected);
    QVERIFY(after.value("1").contains("G5"));
    QVERIFY2(agree(world, *editor, &why), qPrintable(why));
}

TABLORIX_GUARDED_TEST_MAIN(TstTableDialogsAgainstStub)
#include "tst_table_dialogs_against_stub.moc"
