// Merged table groups between a main device and a terminal on loopback,
// through the real terminal-sync engines: a merge or split made on one is
// applied on the other, and a terminal that connects takes the main
// device's groups from its snapshot.
#include "support/free_port.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/network_sync/pos_network_service.h"
#include "local_database_source/models/socket/socket_models.h"
#include "table_test_world.h"

#include <QLoggingCategory>
#include <QTest>

using namespace tabletest;
using managetable::MainPageProvider;

namespace {

const quint16 kPort = testsupport::freeLoopbackPort();

// One device: its store, its engine, its dining-area state, wired as the
// start-up wires them.
struct Device {
    explicit Device(const QString &ip) : service(netsync::PosNetworkOptions::onLoopback(ip, kPort)) {}

    bool start()
    {
        if (!world.start())
            return false;
        socketdb::registerSocketAdapters(world.store->adapters());
        world.put(tabletest::service("Resturant", "Hall", "", {table("a4", "4"), table("a5", "5")}));
        world.put(tabletest::service("Resturant", "Patio", "", {table("b7", "7"), table("b8", "8")}));
        engine = std::make_unique<netsync::PosNetworkProvider>(&service, world.store.get());
        engine->setSyncedOrders(&side);
        tables = std::make_unique<MainPageProvider>(*world.api, *world.store, engine.get());
        tables->addAppliers(*engine);
        return true;
    }

    // No orders: what travels here is the plan's groups.
    class PlanSide final : public netsync::SyncedOrders {
    public:
        QCoro::Task<> applyEvent(netsync::PosNetworkEvent) override { co_return; }
        QList<jsonutil::Json> activeOrderMaps() const override { return {}; }
        QList<QStringList> mergeGroups() const override { return MainPageProvider::storedMergeGroups(); }
        QStringList heldTables() const override { return {}; }
        QString shopId() const override { return QStringLiteral("42"); }
    };

    TableWorld world;
    netsync::PosNetworkService service;
    PlanSide side;
    std::unique_ptr<netsync::PosNetworkProvider> engine;
    std::unique_ptr<MainPageProvider> tables;
};

QList<QStringList> groups(std::initializer_list<QStringList> lists)
{
    return QList<QStringList>(lists);
}

}   // namespace

class TstMergesBetweenTerminals : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); }
    void mergesAndSplitsTravel();
};

void TstMergesBetweenTerminals::mergesAndSplitsTravel()
{
    Device main(QStringLiteral("127.0.0.1"));
    Device terminal(QStringLiteral("127.0.0.2"));
    QVERIFY(main.start());
    QVERIFY(terminal.start());
    main.tables->applyRemoteMerge({QStringLiteral("7"), QStringLiteral("8")});
    QCoro::waitFor(main.engine->startServer());
    QCoro::waitFor(terminal.engine->connectToMainDevice(QStringLiteral("127.0.0.1")));
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QTRY_COMPARE(terminal.tables->mergedGroups(), groups({{"7", "8"}}));

    terminal.tables->setMergeTable(true);
    terminal.tables->toggleReadonlyTableSelection(QStringLiteral("4"));
    terminal.tables->toggleReadonlyTableSelection(QStringLiteral("5"));
    terminal.tables->saveAndMergeTables();
    QTRY_COMPARE(main.tables->mergedGroups(), groups({{"7", "8"}, {"4", "5"}}));

    terminal.tables->splitMergedGroup(QStringLiteral("8"));
    QTRY_COMPARE(main.tables->mergedGroups(), groups({{"4", "5"}}));
    QCOMPARE(terminal.tables->mergedGroups(), groups({{"4", "5"}}));

    // And back: the main device's split reaches the terminal.
    main.tables->splitMergedGroup(QStringLiteral("4"));
    QTRY_VERIFY(terminal.tables->mergedGroups().isEmpty());
    QCoro::waitFor(terminal.engine->stopServer());
    QCoro::waitFor(main.engine->stopServer());
}

QTEST_GUILESS_MAIN(TstMergesBetweenTerminals)
#include "tst_merges_between_terminals.moc"
