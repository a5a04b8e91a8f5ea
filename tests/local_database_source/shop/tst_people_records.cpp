// Staff, customers and credit customers in the store.

#include "local_database_source/models/shop/people_models.h"

#include "core/local_db/local_store.h"

#include "core/local_db/codec.h"
#include "local_database_source/record_bytes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace shop;

using recordbytes::decode;
using recordbytes::encode;
using recordbytes::hex;

namespace {

// Sets the two fields that addLocalCustomer is tested on; the rest, synced included, keep the
// model's defaults.
OfflineCustomerDataModel customer(const char *name, const char *phone)
{
    OfflineCustomerDataModel c;
    c.name = QString::fromLatin1(name);
    c.phoneNumber = QString::fromLatin1(phone);
    return c;
}

}   // namespace

class TstPeopleRecords : public QObject {
    Q_OBJECT

private slots:
    // Fills the registry for the codec checks. The box tests register again on their store, whose
    // registry is separate from this one.
    void initTestCase() { registerPeopleAdapters(m_adapters); }
    void goldenStaff();
    void creditSummaryDefaults();
    void staffAndDrivers();
    void customersAddedHere();

private:
    localdb::AdapterRegistry m_adapters;
};

void TstPeopleRecords::goldenStaff()
{
    const OfflineStaffDetails staff{3,
                                    OfflineStaffDetails::fullNameOf(QStringLiteral("A"), QString()),
                                    QStringLiteral("4"),
                                    QString(),
                                    QString(),
                                    QStringLiteral("1")};
    // The space between the names is added even when the last name is empty. It is part of the
    // stored data, as the length 2 and the bytes 41 20 below show.
    QCOMPARE(staff.fullName, QStringLiteral("A "));
    const QByteArray bytes = hex("21 06 00 01 0000000000000840 01 04 02000000 41 20 02 04 01000000 34"
                                 " 03 04 00000000 04 04 00000000 05 04 01000000 31");
    QCOMPARE(encode(m_adapters, staff).toHex(' '), bytes.toHex(' '));
    // Two texts were built as null strings and come back from zero-length text. They still compare
    // equal, since Qt treats a null and an empty QString as equal.
    QCOMPARE(decode<OfflineStaffDetails>(m_adapters, bytes), staff);
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError,
                             decode<OfflineStaffDetails>(m_adapters, hex("21 01 00 01 0000000000000840")));
}

void TstPeopleRecords::creditSummaryDefaults()
{
    // Tag 32 + 91 with no fields: three zero totals, a count of 0, no customers.
    QCOMPARE(decode<OfflineCreditCustomerModel>(m_adapters, hex("7b 00")), OfflineCreditCustomerModel{});
    // A total stored as text fails.
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError,
                             decode<OfflineCreditCustomerModel>(m_adapters, hex("7b 01 00 04 01000000 31")));

    OfflineCreditCustomerModel summary;
    summary.totalPending = 12.5;
    OfflineCreditCustomer first, second;
    first.customerId = 7;
    first.firstName = QStringLiteral("first");
    first.isTaxInvoice = true;
    second.customerId = 7;
    second.firstName = QStringLiteral("second");
    summary.customers = {first, second};
    const OfflineCreditCustomerModel back = decode<OfflineCreditCustomerModel>(m_adapters, encode(m_adapters, summary));
    QCOMPARE(back, summary);
    // Two customers share id 7, and the lookup returns the first in list order.
    QCOMPARE(back.customer(7)->firstName, QStringLiteral("first"));
    QVERIFY(!back.customer(8));

    // The sales pending on this terminal travel with their customer; a copy
    // stored before they were kept (20 fields) reads with none.
    OfflineCreditCustomer charged = first;
    charged.pendingCharges = {{localdb::Value(QStringLiteral("T3-007")), localdb::Value(30.0)}};
    QCOMPARE(decode<OfflineCreditCustomer>(m_adapters, encode(m_adapters, charged)), charged);
    QByteArray older = encode(m_adapters, first);
    // Field 20, an empty map, is the last: index 20, tag 11, no entries.
    QCOMPARE(older.right(6).toHex(' '), QByteArray("14 0b 00 00 00 00"));
    // Six bytes are the index, the tag and the four-byte count of the empty map. The field count
    // then goes from 21 to 20, so the result is a complete older record and not a damaged one.
    older.chop(6);
    older[1] = char(20);
    QCOMPARE(decode<OfflineCreditCustomer>(m_adapters, older), first);

    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerPeopleAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(kCreditCustomerBox)).ok());
    auto box = store.box<OfflineCreditCustomerModel>(QString::fromLatin1(kCreditCustomerBox));
    // A box that has not been written gives no summary, which differs from a summary with zero
    // totals.
    QVERIFY(!creditSummary(box));
    QVERIFY(saveCreditSummary(box, summary).ok());
    // Saving again replaces the one stored summary; adding it instead would leave two records in
    // the box.
    QVERIFY(saveCreditSummary(box, summary).ok());
    QCOMPARE(box.size(), 1);
    QCOMPARE(*creditSummary(box), summary);
}

void TstPeopleRecords::staffAndDrivers()
{
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerPeopleAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(kStaffBox)).ok());
    auto box = store.box<OfflineStaffDetails>(QString::fromLatin1(kStaffBox));
    // The third value "4" marks a driver, and the last value "1" marks someone active. The second
    // record differs from this one by its "0", which is enough to keep it out of activeDrivers.
    const OfflineStaffDetails driver{1, QStringLiteral("D one"), QStringLiteral("4"), {}, {}, QStringLiteral("1")};
    const OfflineStaffDetails off{2, QStringLiteral("D two"), QStringLiteral("4"), {}, {}, QStringLiteral("0")};
    const OfflineStaffDetails cook{3, QStringLiteral("C"), QStringLiteral("3"), {}, {}, QStringLiteral("1")};
    QVERIFY(replaceStaff(box, {driver, off, cook, driver}).ok());
    // A shorter list replaces the four records of the first call, and the keys start again at 0.
    // Keys carried on from the first call would be 4 and 5.
    QVERIFY(replaceStaff(box, {off, driver}).ok());
    QCOMPARE(box.keys(), (QList<localdb::BoxKey>{localdb::BoxKey(0), localdb::BoxKey(1)}));
    QCOMPARE(activeDrivers(box), QList<OfflineStaffDetails>{driver});
}

void TstPeopleRecords::customersAddedHere()
{
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerPeopleAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(kCustomerBox)).ok());
    auto box = store.box<OfflineCustomerDataModel>(QString::fromLatin1(kCustomerBox));

    QVERIFY(replaceCustomers(box, {customer("Ann", "111")}).ok());
    // Customers that arrive through replaceCustomers are marked as synced, whatever the caller
    // passed in; addLocalCustomer stores them as not synced, which the check on the second record
    // shows.
    QVERIFY(box.values().at(0).synced);
    // A refused customer is a normal result holding false, not an error. Bob is refused because
    // Ann already has the number 111.
    QCOMPARE(addLocalCustomer(box, customer("Bob", "111")).value(), false);
    QCOMPARE(addLocalCustomer(box, customer("GUEST", "")).value(), false);
    // GUEST is refused with an empty number, yet Guest with a number is added, and so is Cy
    // without one. An empty number alone is therefore no reason to refuse, and the box ends with
    // Ann, Guest and Cy.
    QCOMPARE(addLocalCustomer(box, customer("Guest", "222")).value(), true);
    QCOMPARE(addLocalCustomer(box, customer("Cy", "")).value(), true);
    const QList<OfflineCustomerDataModel> stored = box.values();
    QCOMPARE(stored.size(), 3);
    QVERIFY(!stored.at(1).synced);
    QCOMPARE(decode<OfflineCustomerDataModel>(m_adapters, encode(m_adapters, stored.at(1))), stored.at(1));
}

QTEST_GUILESS_MAIN(TstPeopleRecords)
#include "tst_people_records.moc"
