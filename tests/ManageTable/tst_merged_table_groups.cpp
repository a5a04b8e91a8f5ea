// Merged table groups: loading and checking the stored groups, merge mode on
// the live map, and the merges and splits exchanged with the terminal sync.
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "table_test_world.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace tabletest;
using managetable::MainPageProvider;
using netsync::PosEventAction;
using netsync::PosNetworkEvent;

namespace {

// Takes the place of the other terminals: what the network provider sends is appended in order, so
// a test can count the events and read them back without a socket.
class RecordingPeer : public netsync::PosEventSink {
public:
    void sendEvent(const PosNetworkEvent &event) override { sent.append(event); }
    QList<PosNetworkEvent> sent;
};

// Turns literals into the nested list that the merge methods return. Comparisons against it depend
// on order, both of the groups and of the tables inside a group.
QList<QStringList> groups(std::initializer_list<std::initializer_list<const char *>> lists)
{
    QList<QStringList> out;
    for (const auto &list : lists) {
        QStringList group;
        for (const char *number : list)
            group.append(QString::fromLatin1(number));
        out.append(group);
    }
    return out;
}

PosNetworkEvent received(const QByteArray &line)
{
    return PosNetworkEvent::fromJson(Json::parse(line.constData()));
}

}   // namespace

// The loading test carries this type in a data column, so Qt's metatype system has to know it.
Q_DECLARE_METATYPE(QList<QStringList>)

class TstMergedTableGroups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loading_data();
    void loading();
    void tapsBuildOnePendingGroup();
    void refusedTaps();
    void savingSendsAMergePerGroup();
    void savingOneTableSavesNothing();
    void splitting();
    void receivedEvents();
    void labels();

private:
    void tap(std::initializer_list<const char *> numbers);

    QWidget m_window;
    // Declared ahead of the two providers that use it, so that they are destroyed first even if
    // cleanup() did not run.
    std::unique_ptr<TableWorld> m_world;
    RecordingPeer m_peer;
    std::unique_ptr<netsync::PosNetworkProvider> m_network;
    std::unique_ptr<MainPageProvider> m_tables;
};

void TstMergedTableGroups::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TstMergedTableGroups::init()
{
    // Toasts are shared by the whole process. One left over from an earlier test could be what
    // refusedTaps() finds at shown().first().
    CustomToast::closeAll();
    m_peer.sent.clear();
    m_world = std::make_unique<TableWorld>();
    QVERIFY(m_world->start());
    // Groups are made of table numbers, not ids: the tests tap "4", never "a4". The numbers are
    // unique over all four records, so a number alone names a table.
    m_world->put(service("Resturant", "Hall", "", {table("a4", "4"), table("a5", "5"), table("a6", "6")}));
    m_world->put(service("Resturant", "Patio", "", {table("b7", "7"), table("b8", "8")}));
    // The two Stadium records differ just in section and tables, so 11 and 13 belong to one
    // service but may not be merged.
    m_world->put(service("Stadium", "Stand", "North", {table("c11", "11"), table("c12", "12")}, "3"));
    m_world->put(service("Stadium", "Stand", "South", {table("c13", "13")}, "3"));
    // Without a network service, the sink is where outgoing events show up.
    m_network = std::make_unique<netsync::PosNetworkProvider>(nullptr, m_world->store.get());
    m_network->setSink(&m_peer);
    m_tables = std::make_unique<MainPageProvider>(*m_world->api, *m_world->store, m_network.get());
}

void TstMergedTableGroups::cleanup()
{
    // Released from user to used: the table provider refers to the network provider, which refers
    // to the store in the world.
    m_tables.reset();
    m_network.reset();
    // Lets preference writes finish while the world still stands, so that none runs on into the
    // next test.
    QCoro::waitFor(AppPref::flush());
    m_world.reset();
}

// Taps in the order given. A number listed twice is toggled twice and so ends up unselected.
void TstMergedTableGroups::tap(std::initializer_list<const char *> numbers)
{
    for (const char *number : numbers)
        m_tables->toggleReadonlyTableSelection(QString::fromLatin1(number));
}

void TstMergedTableGroups::loading_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<QStringList>>("loaded");
    QTest::addColumn<QString>("afterwards");   // the preference after loading

    // One table is no group. Dropping it also rewrites the preference, so the stored text shrinks
    // to what was loaded.
    QTest::newRow("a single table is dropped")
        << QStringLiteral(R"([["4"],["5","6"]])") << groups({{"5", "6"}}) << QStringLiteral(R"([["5","6"]])");
    // 99 is in no service, and 5 does not survive as a group of one.
    QTest::newRow("an unknown table drops its group")
        << QStringLiteral(R"([["5","99"],["7","8"]])") << groups({{"7", "8"}}) << QStringLiteral(R"([["7","8"]])");
    // Table 4 stands in the Hall and 7 on the Patio. With no group left the preference becomes an
    // empty list, not an empty text.
    QTest::newRow("tables of two services")
        << QStringLiteral(R"([["4","7"]])") << QList<QStringList>() << QStringLiteral("[]");
    // 11 is in North and 13 in South, so the first group goes. It does not use up table 11, which
    // the second group still gets.
    QTest::newRow("two sections of one service") << QStringLiteral(R"([["11","13"],["11","12"]])")
                                                 << groups({{"11", "12"}}) << QStringLiteral(R"([["11","12"]])");
    // The group in memory holds 5 once, but the stored text keeps both: collapsing repeats is not
    // a reason to write, dropping a group is.
    QTest::newRow("repeats collapse, nothing rewritten")
        << QStringLiteral(R"([["5","5","6"]])") << groups({{"5", "6"}}) << QStringLiteral(R"([["5","5","6"]])");
    // The unquoted 5 and 7 are not strings, which costs their groups. The groups around them load,
    // and 8 is still free for the last one.
    QTest::newRow("a damaged entry costs only its own group")
        << QStringLiteral(R"([["4",5],["5","6"],[7,"8"],["7","8"]])") << groups({{"5", "6"}, {"7", "8"}})
        << QStringLiteral(R"([["5","6"],["7","8"]])");
    // Text that does not parse loads as no groups and is left as found instead of being
    // overwritten with an empty list.
    QTest::newRow("not JSON") << QStringLiteral("[[") << QList<QStringList>() << QStringLiteral("[[");
}

void TstMergedTableGroups::loading()
{
    QFETCH(QString, stored);
    QFETCH(QList<QStringList>, loaded);
    QFETCH(QString, afterwards);
    QCoro::waitFor(AppPref::setMergedTableGroups(stored));
    QCoro::waitFor(m_tables->loadMergedGroups());
    QCOMPARE(m_tables->mergedGroups(), loaded);
    QCOMPARE(AppPref::getMergedTableGroups(), afterwards);
}

void TstMergedTableGroups::tapsBuildOnePendingGroup()
{
    QSignalSpy changed(m_tables.get(), &MainPageProvider::changed);
    QCoro::waitFor(m_tables->loadMergedGroups());
    QCOMPARE(changed.size(), 0);   // nothing stored: no change

    m_tables->setMergeTable(true);
    // Traced: 4 starts the group, 5 joins it, and the second tap on 4 takes it out again, which
    // leaves 5.
    tap({"4", "5", "4"});
    QCOMPARE(m_tables->pendingMergeGroups(), groups({{"5"}}));
    QVERIFY(m_tables->isReadonlyTableSelected(QStringLiteral("5")));
    QVERIFY(!m_tables->isReadonlyTableSelected(QStringLiteral("4")));
    // Removing the last table removes the group too; an empty group would make the pending list
    // non-empty.
    tap({"5"});
    QVERIFY(m_tables->pendingMergeGroups().isEmpty());
    // A number that is in no service is ignored and starts no group.
    tap({"99"});
    QVERIFY(m_tables->pendingMergeGroups().isEmpty());
    // Leaving merge mode throws the pending group away.
    tap({"7", "8"});
    m_tables->setMergeTable(false);
    QVERIFY(m_tables->pendingMergeGroups().isEmpty());
    QVERIFY(m_peer.sent.isEmpty());
}

void TstMergedTableGroups::refusedTaps()
{
    // Sets up the existing group 7, 8 without going through merge mode.
    m_tables->applyRemoteMerge({QStringLiteral("7"), QStringLiteral("8")});
    m_tables->setMergeTable(true);
    tap({"8"});
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::DetailedFailure);
    QCOMPARE(
        CustomToast::shown().first().message,
        QStringLiteral("You can't merge table 8 as it is already part of a merged group: 7, 8.To merge this table, "
                       "please split the existing group first and then merge the tables."));
    // 11 is accepted and starts a group; 13 is of the same service but another section and is
    // refused.
    tap({"11", "13"});
    QCOMPARE(
        CustomToast::shown().first().message,
        QStringLiteral("Cannot merge tables from different sections. Table 13 is from \"Stand / South\" but you have "
                       "already selected tables from \"Stand / North\"."));
    // Table 4 is of another service and is refused as well. Neither refusal disturbs the pending
    // group, which still holds 11.
    tap({"4"});
    QCOMPARE(m_tables->pendingMergeGroups(), groups({{"11"}}));
}

void TstMergedTableGroups::savingSendsAMergePerGroup()
{
    m_tables->setMergeTable(true);
    tap({"4", "5", "6"});
    // Saving turns the pending group into a merged one, stores it, sends it and ends merge mode,
    // all before the call returns: nothing is awaited before the checks below.
    m_tables->saveAndMergeTables();
    QCOMPARE(m_tables->mergedGroups(), groups({{"4", "5", "6"}}));
    QVERIFY(!m_tables->isMergeTable());
    QVERIFY(m_tables->startNewGroup());
    QCOMPARE(AppPref::getMergedTableGroups(), QStringLiteral(R"([["4","5","6"]])"));
    QCOMPARE(m_peer.sent.size(), 1);
    const PosNetworkEvent &merge = m_peer.sent.first();
    QCOMPARE(merge.action, PosEventAction::mergeTables);
    QCOMPARE(merge.tableNos(), (QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
    QVERIFY(!merge.eventId.isEmpty());
    // What the other terminal reads off the wire is the same event.
    QCOMPARE(PosNetworkEvent::fromJson(merge.toJson()).tableNos(), merge.tableNos());
    QCOMPARE(MainPageProvider::storedMergeGroups(), groups({{"4", "5", "6"}}));
}

void TstMergedTableGroups::savingOneTableSavesNothing()
{
    m_tables->setMergeTable(true);
    tap({"4"});
    m_tables->saveAndMergeTables();
    // A lone table is not merged and nothing is sent, yet merge mode accepted the tap; the minimum
    // of two is applied on saving.
    QVERIFY(m_tables->mergedGroups().isEmpty());
    QVERIFY(m_peer.sent.isEmpty());
    QCOMPARE(AppPref::getMergedTableGroups(), QStringLiteral("[]"));
}

void TstMergedTableGroups::splitting()
{
    m_tables->applyRemoteMerge({QStringLiteral("4"), QStringLiteral("5")});
    QSignalSpy changed(m_tables.get(), &MainPageProvider::changed);
    // Table 8 is in no group. The call still signals a change once, but sends no event.
    m_tables->splitMergedGroup(QStringLiteral("8"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(m_peer.sent.isEmpty());
    // Any member names its group: 5 splits 4, 5, and the event carries both numbers, not just the
    // one passed in.
    m_tables->splitMergedGroup(QStringLiteral("5"));
    QVERIFY(m_tables->mergedGroups().isEmpty());
    QCOMPARE(m_peer.sent.size(), 1);
    QCOMPARE(m_peer.sent.first().action, PosEventAction::unmergeTables);
    QCOMPARE(m_peer.sent.first().tableNos(), (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    QCOMPARE(AppPref::getMergedTableGroups(), QStringLiteral("[]"));
}

void TstMergedTableGroups::receivedEvents()
{
    m_tables->replaceMergeGroups(groups({{"4", "6"}, {"7", "8"}}));
    // Builds an event as another terminal would send it; action and payload are the parts that
    // vary.
    const auto line = [](const char *action, const char *payload) {
        return QByteArray(R"({"event_id":"e1","action":")") + action
               + R"(","source_device_id":"10.0.0.2","timestamp":1767607200000,"payload":)" + payload + "}";
    };
    // The repeated 5 collapses. Table 4 was in the group 4, 6, so that whole group gives way and 6
    // is free; the new group goes behind 7, 8.
    m_tables->applyTableEvent(received(line("mergeTables", R"({"tableNos":["4","5","5"]})")));
    QCOMPARE(m_tables->mergedGroups(), groups({{"7", "8"}, {"4", "5"}}));
    QCOMPARE(AppPref::getMergedTableGroups(), QStringLiteral(R"([["7","8"],["4","5"]])"));
    // One number is enough to split: 8 removes the group 7, 8.
    m_tables->applyTableEvent(received(line("unmergeTables", R"({"tableNos":["8"]})")));
    QCOMPARE(m_tables->mergedGroups(), groups({{"4", "5"}}));
    // A snapshot replaces every group.
    m_tables->applyTableEvent(received(line("snapshot", R"({"mergeGroups":[["1"],["2","3"],"x"],"orders":[]})")));
    // The lone "1" and the "x" that is no list are skipped. Tables 2 and 3 are in no service here,
    // yet their group is taken: unlike stored groups, a snapshot is not checked against the plan.
    QCOMPARE(m_tables->mergedGroups(), groups({{"2", "3"}}));
    // An event about holding tables leaves the groups alone, even when it names a grouped table.
    m_tables->applyTableEvent(received(line("holdTables", R"({"tableNos":["2"]})")));
    QCOMPARE(m_tables->mergedGroups(), groups({{"2", "3"}}));
    // Applying a received event sends nothing; an echo would travel back and forth between the
    // terminals.
    QVERIFY(m_peer.sent.isEmpty());
}

void TstMergedTableGroups::labels()
{
    m_tables->applyRemoteMerge({QStringLiteral("4"), QStringLiteral("5")});
    // The label lists the whole group in its own order, whichever member is asked for.
    QCOMPARE(m_tables->mergedTableLabelFor(QStringLiteral("5")), std::optional<QString>(QStringLiteral("#4, #5")));
    QCOMPARE(MainPageProvider::storedMergedTableLabel(QStringLiteral("4")),
             std::optional<QString>(QStringLiteral("#4, #5")));
    // No group gives no value rather than an empty label, so callers can tell the two apart.
    QVERIFY(!m_tables->mergedTableLabelFor(QStringLiteral("6")));
    QVERIFY(!MainPageProvider::storedMergedTableLabel(QStringLiteral("6")));
    QCOMPARE(m_tables->getTablesInMergedGroup(QStringLiteral("4")),
             (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    QVERIFY(m_tables->getTablesInMergedGroup(QStringLiteral("6")).isEmpty());
    QVERIFY(m_tables->isTableInMergedGroup(QStringLiteral("5")));
    // The snapshot source reads the preference as it is, unchecked.
    QCoro::waitFor(AppPref::setMergedTableGroups(QStringLiteral(R"([["99"],5,["1",2]])")));
    // The unknown 99 stays, even alone; the bare 5 is no list and is skipped; the number 2 becomes
    // the text "2", where loadMergedGroups() would drop the group.
    QCOMPARE(MainPageProvider::storedMergeGroups(), groups({{"99"}, {"1", "2"}}));
    QCoro::waitFor(AppPref::setMergedTableGroups(QString()));
    QVERIFY(MainPageProvider::storedMergeGroups().isEmpty());
}

QTEST_MAIN(TstMergedTableGroups)
#include "tst_merged_table_groups.moc"
