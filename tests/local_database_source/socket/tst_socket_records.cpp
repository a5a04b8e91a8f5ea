// The stored peers, the outbound queue and the two older sync records, byte
// for byte.

#include "local_database_source/models/socket/socket_models.h"

#include "core/local_db/codec.h"
#include "local_database_source/record_bytes.h"

#include <QTest>

using namespace socketdb;

using recordbytes::decode;
using recordbytes::encode;
using recordbytes::hex;

namespace {

// This is 2024-01-02 03:04:05.006 UTC, which the expected bytes hold as 00e0880d82cc7842.
const QDateTime kAt = QDateTime::fromMSecsSinceEpoch(1704164645006, Qt::UTC);

}   // namespace

class TstSocketRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerSocketAdapters(m_adapters); }
    void goldenRecords_data();
    void goldenRecords();
    void peerWithoutEnabledFlagIsEnabled();
    void legacyExtraIndexDropped();
    void brokenRecordsRefused_data();
    void brokenRecordsRefused();

private:
    // Filled once before the first test; the golden, flag and refusal tests encode or decode
    // through it.
    localdb::AdapterRegistry m_adapters;
};

void TstSocketRecords::goldenRecords_data()
{
    // A data row can't carry a C++ type, so the record's type id is given and the test picks the
    // class from it. The same id shows in the first byte: 86 + 32 is 118, or 0x76.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");

    // Tag 32 + type id, the field count, then (index, value) pairs; a text is
    // 04 with its length, true is 03 01, null 00, a UTC time 12 with its
    // milliseconds as a double and 01.
    QTest::newRow("peer 86") << 86 << hex("76 05 00 04 01000000 61 01 04 01000000 62 02 04 01000000 63 03 03 01 04 00");
    // The payload is stored as plain text: 02000000 is a little-endian length of 2, and 7b7d is
    // "{}".
    QTest::newRow("queued event 87")
        << 87 << hex("77 04 00 04 01000000 65 01 04 01000000 74 02 04 02000000 7b7d 03 12 00e0880d82cc7842 01");
    QTest::newRow("legacy 15") << 15
                               << hex("2f 05 00 04 01000000 61 01 04 01000000 62 02 04 01000000 63"
                                      " 03 04 01000000 73 04 04 01000000 65");
    QTest::newRow("legacy 16") << 16
                               << hex("30 04 00 04 01000000 61 01 04 01000000 62 02 12 00e0880d82cc7842 01"
                                      " 03 04 01000000 64");
}

// Each row is checked both ways, since a matching error in writing and reading would pass a mere
// round trip.
void TstSocketRecords::goldenRecords()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    switch (kind) {
    case 86: {
        // Only the three texts are set. The flag and the time keep their defaults, which the row
        // expects as true at index 3 and null at index 4.
        PersistentPeer peer;
        peer.ip = "a";
        peer.deviceType = "b";
        peer.deviceName = "c";
        QCOMPARE(encode(m_adapters, peer).toHex(' '), bytes.toHex(' '));
        QCOMPARE(decode<PersistentPeer>(m_adapters, bytes), peer);
        break;
    }
    case 87: {
        PersistentNetworkEvent event;
        event.eventId = "e";
        event.targetIp = "t";
        event.eventJson = "{}";
        event.createdAt = kAt;
        QCOMPARE(encode(m_adapters, event).toHex(' '), bytes.toHex(' '));
        QCOMPARE(decode<PersistentNetworkEvent>(m_adapters, bytes), event);
        break;
    }
    case 15: {
        const OfflineLocalSocketModel legacy{{}, "a", "b", "c", "s", "e"};
        QCOMPARE(encode(m_adapters, legacy).toHex(' '), bytes.toHex(' '));
        const OfflineLocalSocketModel back = decode<OfflineLocalSocketModel>(m_adapters, bytes);
        QCOMPARE(back, legacy);
        // Ties index 3 to the status field by name.
        QCOMPARE(back.status, QStringLiteral("s"));
        break;
    }
    // Takes the remaining kind, 16. A new row with another id needs its own case, or it would be
    // compared as this record.
    default: {
        const OfflinePendingSocketDataModel legacy{{}, "a", "b", kAt, "d"};
        QCOMPARE(encode(m_adapters, legacy).toHex(' '), bytes.toHex(' '));
        QCOMPARE(decode<OfflinePendingSocketDataModel>(m_adapters, bytes), legacy);
        break;
    }
    }
}

// A record with three fields, or with null at index 3, reads as enabled. Only a stored false (03
// 00) switches the peer off, so records that lack the flag keep working.
void TstSocketRecords::peerWithoutEnabledFlagIsEnabled()
{
    const PersistentPeer peer =
        decode<PersistentPeer>(m_adapters, hex("76 03 00 04 01000000 61 01 04 00000000 02 04 00000000"));
    QVERIFY(peer.isEnabled);
    QCOMPARE(peer.ip, QStringLiteral("a"));
    QVERIFY(!peer.lastConnected);
    QVERIFY(
        decode<PersistentPeer>(m_adapters, hex("76 04 00 04 00000000 01 04 00000000 02 04 00000000 03 00")).isEnabled);
    QVERIFY(!decode<PersistentPeer>(m_adapters, hex("76 04 00 04 00000000 01 04 00000000 02 04 00000000 03 03 00"))
                 .isEnabled);
}

// The sixth pair has index 9, which the record doesn't know. Its value "z" must still be read past
// and then dropped, without disturbing the five known fields.
void TstSocketRecords::legacyExtraIndexDropped()
{
    const OfflineLocalSocketModel legacy =
        decode<OfflineLocalSocketModel>(m_adapters, hex("2f 06 00 04 01000000 61 01 04 01000000 62 02 04 01000000 63"
                                                        " 03 04 01000000 73 04 04 01000000 65 09 04 01000000 7a"));
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    QCOMPARE(legacy, (OfflineLocalSocketModel{{}, "a", "b", "c", "s", "e"}));
}

// Only the peer's flag and time may be missing or null. Elsewhere a missing field, a null or a
// value of another kind must fail rather than be filled with a default.
void TstSocketRecords::brokenRecordsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");   // empty: any read error

    QTest::newRow("peer without its name") << 86 << hex("76 02 00 04 01000000 61 01 04 00000000") << "";
    QTest::newRow("queued event without time")
        << 87 << hex("77 03 00 04 01000000 65 01 04 01000000 74 02 04 00000000") << "";
    QTest::newRow("legacy status null")
        << 15 << hex("2f 05 00 04 00000000 01 04 00000000 02 04 00000000 03 00 04 04 00000000") << "";
    QTest::newRow("legacy 16 text for time")
        << 16 << hex("30 04 00 04 00000000 01 04 00000000 02 04 00000000 03 04 00000000") << "";
    // The text tag 04 promises a four-byte length, but only one byte of it follows.
    QTest::newRow("ends inside a pair") << 15 << hex("2f 05 00 04 01") << "Not enough bytes available.";
    QTest::newRow("ends before the count") << 16 << hex("30") << "Not enough bytes available.";
}

void TstSocketRecords::brokenRecordsRefused()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    try {
        if (kind == 86)
            decode<PersistentPeer>(m_adapters, bytes);
        else if (kind == 87)
            decode<PersistentNetworkEvent>(m_adapters, bytes);
        else if (kind == 15)
            decode<OfflineLocalSocketModel>(m_adapters, bytes);
        else
            decode<OfflinePendingSocketDataModel>(m_adapters, bytes);
        // Reached only when the broken bytes were accepted. QFAIL records the failure and leaves
        // the test.
        QFAIL("read");
    } catch (const std::exception &failure) {
        // The exact text is compared just for input that ends too early; the other rows only need
        // the read to throw.
        if (!message.isEmpty())
            QCOMPARE(QString::fromUtf8(failure.what()), message);
    }
}

QTEST_GUILESS_MAIN(TstSocketRecords)
#include "tst_socket_records.moc"
