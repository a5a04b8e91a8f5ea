// The dining-area calls against the back end's stand-in with its seed: what
// the editor changes comes back in the next download.
#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/controllers/service_provider.h"
#include "shared/toast/custom_toast.h"
#include "stub_table_world.h"

#include <QTest>
#include <QWidget>

using namespace tabletest;

namespace {

// A table without a floor counts as being on floor "1". The numbers come in the order of the box
// and then of each service's tables, and the comparisons below depend on that order.
QStringList numbersOnFloor(localdb::TypedBox<shop::ServiceModel> box, const QString &floor)
{
    QStringList numbers;
    for (const shop::ServiceModel &service : box.values())
        for (const shop::TableChild &table : service.tables)
            if (table.floor.value_or(QStringLiteral("1")) == floor)
                numbers.append(table.tableNumber);
    return numbers;
}

}   // namespace

class TstTablesAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void editingTheSeededDiningArea();
};

void TstTablesAgainstStub::editingTheSeededDiningArea()
{
    QWidget window;
    window.show();
    CustomToast::setHost(&window);
    StubTableWorld started;
    QString error;
    QVERIFY2(started.start(&error), qPrintable(error));
    TableWorld &world = started.world;

    // The three providers share one API and one store, so what one of them writes is there for the
    // others.
    managetable::MainPageProvider tables(*world.api, *world.store);
    managetable::AddServiceProvider add(*world.api, *world.store);
    managetable::ServiceProvider move(*world.api, *world.store);
    QCoro::waitFor(tables.initFloors());
    QCoro::waitFor(tables.initObjects());
    QCOMPARE(tables.selectedFloorId(), QStringLiteral("1"));
    // The seed puts tables 5 and 6 on the second floor; the later steps rely on both.
    QCOMPARE(numbersOnFloor(world.services(), QStringLiteral("2")),
             (QStringList{QStringLiteral("5"), QStringLiteral("6")}));

    // addNewFloor() takes no argument and uses the name set here. It returns the new floor's id,
    // or nothing on failure.
    tables.setFloorName(QStringLiteral("Roof"));
    const std::optional<QString> roof = QCoro::waitFor(tables.addNewFloor());
    QVERIFY(roof);
    add.selectService(QStringLiteral("Resturant"));
    add.selectTableType(QStringLiteral("multiple"));
    // Both ends of the range are included: from 1 to 2 with the prefix R gives R1 and R2.
    add.setFrom(QStringLiteral("1"));
    add.setTo(QStringLiteral("2"));
    add.setPrefix(QStringLiteral("R"));
    QCoro::waitFor(add.addTable(*roof));
    QCOMPARE(numbersOnFloor(world.services(), *roof), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));

    // Table 6 goes up to the roof, then the terrace is deleted with table 5.
    QString six;
    // The move takes table ids, not the numbers shown, so the id is looked up first.
    for (const shop::TableChild &table : world.stored(QStringLiteral("Main Hall")).tables)
        if (table.tableNumber == QLatin1String("6"))
            six = table.id;
    // The move has to come before the deletion, or table 6 would be lost along with the floor.
    QCoro::waitFor(move.moveTableToFloor({six}, *roof));
    const nlohmann::ordered_json deleted = QCoro::waitFor(world.api->deleteFloor(QStringLiteral("2")));
    // Compared as JSON values, so a text "true" would not pass for the boolean.
    QVERIFY(deleted["success"] == nlohmann::ordered_json(true));
    // The call above deletes the floor at the back end; this one takes it out of the provider's
    // own list.
    tables.deleteFloor(QStringLiteral("2"));

    // Downloads again, so the checks below show what the back end holds and not just local edits.
    QCoro::waitFor(tables.syncWithAPI());
    QVERIFY(!tables.errorMessage());
    QVERIFY(numbersOnFloor(world.services(), QStringLiteral("2")).isEmpty());
    QCOMPARE(numbersOnFloor(world.services(), *roof),
             (QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("6")}));
    QStringList floors;
    for (const shop::OfflineFloorModel &floor : tables.floors())
        floors.append(floor.floorName);
    QCOMPARE(floors, (QStringList{QStringLiteral("Default Layout"), QStringLiteral("Roof")}));
    // Table 5 went with its floor: its number is free again.
    QVERIFY(!add.isTableNumberExists(QStringLiteral("5"), QString()));
}

QTEST_MAIN(TstTablesAgainstStub)
#include "tst_tables_against_stub.moc"
