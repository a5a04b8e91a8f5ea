// The kitchen tickets of an order received from another terminal: printed
// one after another when the admin's auto print is on or unset, not at all
// when it is off, and a ticket that fails does not stop the next.
#include "startup/network_sync_wiring.h"

#include "core/prefs/app_pref.h"
#include "local_database_source/models/active_order_model.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QTemporaryDir>
#include <QTest>

class TestNetworkSyncWiring : public QObject {
    Q_OBJECT

private slots:
    void remoteTickets_data();
    void remoteTickets();

private:
    QTemporaryDir m_dir;
};

void TestNetworkSyncWiring::remoteTickets_data()
{
    QTest::addColumn<QString>("autoPrint");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QStringList>("printed");
    const QStringList both{"start K1", "end K1", "start K2", "end K2"};
    QTest::newRow("unset") << ""
                           << "" << both;
    QTest::newRow("on") << "true"
                        << "" << both;
    QTest::newRow("off") << "false"
                         << "" << QStringList();
    // K1 throws right after its start entry, so "end K1" is missing while K2 still logs both of
    // its entries.
    QTest::newRow("first fails") << "true"
                                 << "K1" << QStringList{"start K1", "start K2", "end K2"};
}

void TestNetworkSyncWiring::remoteTickets()
{
    QFETCH(QString, autoPrint);
    QFETCH(QString, failing);
    QFETCH(QStringList, printed);
    AppPref::setStoreFile(m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".json"));
    QCoro::waitFor(AppPref::init());
    if (!autoPrint.isEmpty())
        QCoro::waitFor(AppPref::setIsAdminKotAutoPrint(autoPrint == "true"));

    orders::ActiveOrderModel order;
    order.orderId = QStringLiteral("T1-001");
    QStringList seen;
    auto print = [&seen, failing](const orders::ActiveOrderModel &received, const QString &kotId) -> QCoro::Task<> {
        seen.append("start " + kotId);
        if (received.orderId != "T1-001" || kotId == failing)
            throw std::runtime_error("printer off");
        // Suspends between the two entries: if both tickets were started together, "start K2"
        // would be logged before "end K1" and the comparison would fail.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        seen.append("end " + kotId);
    };
    QCoro::waitFor(startup::printRemoteKots(order, {"K1", "K2"}, print));
    QCOMPARE(seen, printed);
}

QTEST_GUILESS_MAIN(TestNetworkSyncWiring)
#include "tst_network_sync_wiring.moc"
