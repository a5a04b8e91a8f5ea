// Spreading one address text over the shop's address fields and joining it back.

#include "ordering_module/checkout/controller/check_out_customer_provider.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QList<shop::OfflineAddressCustomizationModel> fields(int count)
{
    QList<shop::OfflineAddressCustomizationModel> list;
    for (int i = 1; i <= count; ++i)
        list.append({i * 10, i, QStringLiteral("Field %1").arg(i), i, 1});
    return list;
}

QStringList texts(const CheckOutCustomerProvider &provider)
{
    QStringList out;
    for (const auto &entry : provider.addressFields())
        out.append(entry.second);
    return out;
}

} // namespace

class TestCheckOutCustomer : public QObject {
    Q_OBJECT

private slots:
    void distribute_data();
    void distribute();
    void fillAndJoin_data();
    void fillAndJoin();
    void nothingWithoutFields();
};

void TestCheckOutCustomer::distribute_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("overflow into the last") << "A, B, C, D" << 3 << QStringList{"A", "B", "C, D"};
    QTest::newRow("star separates too") << "A*B" << 2 << QStringList{"A", "B"};
    QTest::newRow("blank pieces stay in place") << "A,   ," << 3 << QStringList{"A", "", ""};
    QTest::newRow("padded with empties") << "A" << 3 << QStringList{"A", "", ""};
    QTest::newRow("no fields") << "A, B" << 0 << QStringList{};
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

    QTest::newRow("three parts") << "  12 Park Road , Springfield,4000 " << QStringList{"12 Park Road", "Springfield", "4000"}
                                 << "12 Park Road, Springfield, 4000";
    QTest::newRow("dash part left empty") << "12 Park Road, -, 4000" << QStringList{"12 Park Road", "", "4000"}
                                          << "12 Park Road, 4000";
    QTest::newRow("dash alone clears") << " - " << QStringList{"", "", ""} << "";
    QTest::newRow("blank clears") << "   " << QStringList{"", "", ""} << "";
}

void TestCheckOutCustomer::fillAndJoin()
{
    QFETCH(QString, address);
    CheckOutCustomerProvider provider;
    provider.setEnabledFields(fields(3));
    provider.setAddressFromString(QStringLiteral("old, old, old"));
    provider.setAddressFromString(address);
    QTEST(texts(provider), "texts");
    QTEST(provider.getAddressString(), "joined");
}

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

QTEST_GUILESS_MAIN(TestCheckOutCustomer)
#include "tst_check_out_customer.moc"
