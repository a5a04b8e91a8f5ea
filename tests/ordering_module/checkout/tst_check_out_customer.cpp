// Spreading one address text over the shop's address fields and joining it
// back, the fields of each order read from the store, and the debounced
// address search.

#include "core/local_db/local_store.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/repository/check_out_repository.h"
#include "support/manual_timers.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The fourth number is the display position and the last one marks the field as enabled, so every
// field made here is visible and already in order.
QList<shop::OfflineAddressCustomizationModel> fields(int count)
{
    QList<shop::OfflineAddressCustomizationModel> list;
    for (int i = 1; i <= count; ++i)
        list.append({i * 10, i, QStringLiteral("Field %1").arg(i), i, 1});
    return list;
}

// Keeps only the text of each pair, so the comparisons check the texts and their order, not which
// field holds them.
QStringList texts(const CheckOutCustomerProvider &provider)
{
    QStringList out;
    for (const auto &entry : provider.addressFields())
        out.append(entry.second);
    return out;
}

}   // namespace

class TestCheckOutCustomer : public QObject {
    Q_OBJECT

private slots:
    void distribute_data();
    void distribute();
    void fillAndJoin_data();
    void fillAndJoin();
    void nothingWithoutFields();
    void fieldsOfEachOrder();
    void clearedCustomerLeavesNoAddress();
    void addressSearchDebounce();
};

void TestCheckOutCustomer::distribute_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("parts");

    // With three fields the first two pieces take one field each and the rest is joined again with
    // ", ", so "C, D" ends up in the last field and no text is lost.
    QTest::newRow("overflow into the last") << "A, B, C, D" << 3 << QStringList{"A", "B", "C, D"};
    QTest::newRow("star separates too") << "A*B" << 2 << QStringList{"A", "B"};
    // A blank piece becomes an empty text but keeps its place; dropping it would move later pieces
    // into the wrong field.
    QTest::newRow("blank pieces stay in place") << "A,   ," << 3 << QStringList{"A", "", ""};
    QTest::newRow("padded with empties") << "A" << 3 << QStringList{"A", "", ""};
    QTest::newRow("no fields") << "A, B" << 0 << QStringList{};
    // Empty text gives an empty list, not three empty parts as the padding in the "A" row might
    // suggest.
    QTest::newRow("empty text") << "" << 3 << QStringList{};
}

void TestCheckOutCustomer::distribute()
{
    QFETCH(QString, address);
    QFETCH(int, count);
    QTEST(distributeAddressParts(address, count), "parts");
}

void TestCheckOutCustomer::fillAndJoin_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("joined");

    QTest::newRow("three parts") << "  12 Park Road , Springfield,4000 "
                                 << QStringList{"12 Park Road", "Springfield", "4000"}
                                 << "12 Park Road, Springfield, 4000";
    // A part that is only "-" stands for an empty field, and joining skips empty fields, so no
    // double comma appears between the road and 4000.
    QTest::newRow("dash part left empty")
        << "12 Park Road, -, 4000" << QStringList{"12 Park Road", "", "4000"} << "12 Park Road, 4000";
    QTest::newRow("dash alone clears") << " - " << QStringList{"", "", ""} << "";
    QTest::newRow("blank clears") << "   " << QStringList{"", "", ""} << "";
}

void TestCheckOutCustomer::fillAndJoin()
{
    QFETCH(QString, address);
    CheckOutCustomerProvider provider;
    provider.setEnabledFields(fields(3));
    // Old text goes in first, so the rows that clear have something to remove; on a fresh provider
    // they would pass without any clearing.
    provider.setAddressFromString(QStringLiteral("old, old, old"));
    provider.setAddressFromString(address);
    QTEST(texts(provider), "texts");
    QTEST(provider.getAddressString(), "joined");
}

// Without enabled fields there is nowhere to put a text, so both the clearing "-" and a real
// address must leave the provider as it was: no signal, no counted clear, nothing to join.
void TestCheckOutCustomer::nothingWithoutFields()
{
    CheckOutCustomerProvider provider;
    QSignalSpy changed(&provider, &CheckOutCustomerProvider::changed);
    provider.setAddressFromString(QStringLiteral("-"));
    provider.setAddressFromString(QStringLiteral("A, B"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(provider.addressClearCount(), 0);
    QCOMPARE(provider.getAddressString(), QString());
}

namespace {

// The address-form box with visible and hidden fields, out of display order.
struct AddressStore {
    AddressStore()
    {
        store.init(dir.path());
        shop::registerReferenceAdapters(store.adapters());
        store.openBox(QString::fromLatin1(shop::kAddressCustomizationBox));
        auto box =
            store.box<shop::OfflineAddressCustomizationModel>(QString::fromLatin1(shop::kAddressCustomizationBox));
        // Key order is City, Street, Landmark, but the positions 2, 1, 3 put Street first, and the
        // final 0 hides Landmark.
        box.put(1, {30, 3, QStringLiteral("City"), 2, 1});
        box.put(2, {10, 1, QStringLiteral("Street"), 1, 1});
        box.put(3, {20, 2, QStringLiteral("Landmark"), 3, 0});
    }
    // Declared before the store because members are destroyed in reverse order: the store goes
    // while its folder still exists.
    QTemporaryDir dir;
    localdb::LocalStore store;
};

}   // namespace

void TestCheckOutCustomer::fieldsOfEachOrder()
{
    AddressStore s;
    CheckOutRepository repository(s.store);
    CheckOutCustomerProvider provider(&repository);
    const AppPhoneNumber mobile(QStringLiteral("9876543210"), QStringLiteral("IN"), QStringLiteral("+91"));
    // init() only remembers the address; the fields stay empty until fetchEnableFields() has read
    // which ones are enabled.
    provider.init(mobile, QStringLiteral("12 Park Road, Springfield, 4000"), std::nullopt);
    QCOMPARE(provider.mobileNumber(), std::optional<AppPhoneNumber>(mobile));
    QVERIFY(provider.addressFields().isEmpty());
    QCoro::waitFor(provider.fetchEnableFields());
    // Landmark is left out, so three address pieces meet two fields, and the last field takes
    // "Springfield, 4000".
    QCOMPARE(provider.enabledFields().size(), 2);
    QCOMPARE(provider.enabledFields().first().customLabel, QStringLiteral("Street"));
    QCOMPARE(texts(provider), (QStringList{"12 Park Road", "Springfield, 4000"}));

    // A field that is no longer enabled loses its text; "-" goes in as it is.
    s.store.box<shop::OfflineAddressCustomizationModel>(QString::fromLatin1(shop::kAddressCustomizationBox))
        .put(1, {30, 3, QStringLiteral("City"), 2, 0});
    // Here "-" survives as text, whereas setAddressFromString() turns it into an empty field.
    provider.init(std::nullopt, QStringLiteral("-"), std::nullopt);
    QCoro::waitFor(provider.fetchEnableFields());
    QCOMPARE(provider.addressFields().size(), 1);
    QCOMPARE(texts(provider), QStringList{"-"});
}

void TestCheckOutCustomer::clearedCustomerLeavesNoAddress()
{
    AddressStore s;
    CheckOutRepository repository(s.store);
    CheckOutCustomerProvider provider(&repository);
    provider.init(std::nullopt, QStringLiteral("12 Park Road, Springfield"), std::nullopt);
    QCoro::waitFor(provider.fetchEnableFields());
    // The remembered address must go along with the field texts, since each fetch spreads it over
    // the fields again.
    provider.clearCustomer();
    QCOMPARE(provider.initialAddress(), QString());
    // The next order's screen reloads the fields: the old address stays gone.
    QCoro::waitFor(provider.fetchEnableFields());
    QCOMPARE(texts(provider), (QStringList{"", ""}));
    QCOMPARE(provider.getAddressString(), QString());
}

void TestCheckOutCustomer::addressSearchDebounce()
{
    testsupport::ManualTimers timers;
    CheckOutCustomerProvider provider(nullptr, nullptr, timers.factory());
    // Trimmed, the query has two characters and is answered without any timer being advanced. The
    // result is an empty list, which differs from the nullopt of a superseded search.
    const auto shortQuery = QCoro::waitFor(provider.searchAddress(QStringLiteral(" ab ")));
    QCOMPARE(shortQuery, std::optional<QList<GeocodedAddress>>(QList<GeocodedAddress>{}));

    // The outer optional tells whether the search has ended, the inner one whether it produced a
    // list or was superseded.
    std::optional<std::optional<QList<GeocodedAddress>>> first;
    std::optional<std::optional<QList<GeocodedAddress>>> second;
    // The lambdas need names that outlive their tasks, because a coroutine reaches its captures
    // through the lambda object.
    auto firstSearch = [&]() -> QCoro::Task<> { first = co_await provider.searchAddress(QStringLiteral("abc")); };
    auto secondSearch = [&]() -> QCoro::Task<> { second = co_await provider.searchAddress(QStringLiteral("abcd")); };
    auto a = firstSearch();
    timers.advance(100ms);
    auto b = secondSearch();
    // The superseded search gives nothing; the later one waits its full 400 ms.
    QVERIFY(first && !first->has_value());
    // The second search began at 100 ms, so at 499 ms it must still wait and at 500 ms it runs. A
    // wait counted from the first search would have ended at 400 ms.
    timers.advance(399ms);
    QVERIFY(!second);
    timers.advance(1ms);
    QCoro::waitFor(std::move(b));
    QVERIFY(second && second->has_value());
    QCoro::waitFor(std::move(a));
}

QTEST_GUILESS_MAIN(TestCheckOutCustomer)
#include "tst_check_out_customer.moc"
