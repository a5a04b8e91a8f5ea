// The checks a peer's handshake passes before anything else it sends is read.
#include "ordering_module/network_sync/peer_links.h"

#include <QTest>

using namespace netsync;

// Runs one decision function, PeerLinks::check(), through a table of cases. check_data() fills
// each row with this device's role and shop, whether the handshake came from its main device, the
// role and shop the peer claims, and the verdict and reason expected. check() then runs once per
// row and compares both results without opening a connection. Rows share no state, so their order
// is free.
Q_DECLARE_METATYPE(netsync::LanRole)
Q_DECLARE_METATYPE(netsync::PeerLinks::Verdict)

class TestPeerLinks : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
};

void TestPeerLinks::check_data()
{
    using V = PeerLinks::Verdict;
    // Names and types here must match the QFETCH lines in check(), and each row streams its seven
    // values in this order; QtTest notices a mismatch only at run time.
    QTest::addColumn<LanRole>("ownRole");
    QTest::addColumn<QString>("ownShop");
    QTest::addColumn<bool>("fromMainDevice");
    QTest::addColumn<LanRole>("theirRole");
    QTest::addColumn<QString>("theirShop");
    QTest::addColumn<V>("verdict");
    QTest::addColumn<QString>("reason");

    const QString s1 = QStringLiteral("s1"), s2 = QStringLiteral("s2");
    // The main device.
    QTest::newRow("main takes a terminal of its shop")
        << LanRole::main << s1 << false << LanRole::posTerminal << s1 << V::accept << QString();
    QTest::newRow("main takes a captain of its shop")
        << LanRole::main << s1 << false << LanRole::captain << s1 << V::accept << QString();
    QTest::newRow("main without a shop waits")
        << LanRole::main << QString() << false << LanRole::posTerminal << s1 << V::noShop << QStringLiteral("noShop");
    QTest::newRow("terminal without a shop waits")
        << LanRole::main << s1 << false << LanRole::posTerminal << QString() << V::noShop << QStringLiteral("noShop");
    QTest::newRow("main refuses another shop") << LanRole::main << s1 << false << LanRole::posTerminal << s2
                                               << V::shopMismatch << QStringLiteral("shopMismatch");
    // The shop is the same on both sides, so the claimed role alone gets it refused.
    QTest::newRow("main refuses a second main")
        << LanRole::main << s1 << false << LanRole::main << s1 << V::duplicateMain << QStringLiteral("duplicateMain");
    // A terminal.
    QTest::newRow("terminal takes its main device")
        << LanRole::posTerminal << s1 << true << LanRole::main << s1 << V::accept << QString();
    // Differs from the row above only in the flag, which alone turns accept into ignore. Like
    // accept, ignore has an empty reason.
    QTest::newRow("terminal hears only its main device")
        << LanRole::posTerminal << s1 << false << LanRole::main << s1 << V::ignore << QString();
    QTest::newRow("terminal and main without a shop")
        << LanRole::posTerminal << s1 << true << LanRole::main << QString() << V::noShop << QStringLiteral("noShop");
    QTest::newRow("terminal refuses another shop") << LanRole::posTerminal << s1 << true << LanRole::main << s2
                                                   << V::shopMismatch << QStringLiteral("shopMismatch");
    QTest::newRow("terminal refuses a main device that is none")
        << LanRole::posTerminal << s1 << true << LanRole::posTerminal << s1 << V::notMain << QStringLiteral("notMain");
}

void TestPeerLinks::check()
{
    QFETCH(LanRole, ownRole);
    QFETCH(QString, ownShop);
    QFETCH(bool, fromMainDevice);
    QFETCH(LanRole, theirRole);
    QFETCH(QString, theirShop);
    QFETCH(PeerLinks::Verdict, verdict);
    QFETCH(QString, reason);
    DeviceHandshake theirs;
    theirs.role = theirRole;
    theirs.shopId = theirShop;
    // A failed QCOMPARE returns from the function, so the reason is compared only after the
    // computed verdict has matched the expected one.
    QCOMPARE(PeerLinks::check(ownRole, ownShop, fromMainDevice, theirs), verdict);
    QCOMPARE(PeerLinks::reasonOf(verdict), reason);
}

QTEST_GUILESS_MAIN(TestPeerLinks)
#include "tst_peer_links.moc"
