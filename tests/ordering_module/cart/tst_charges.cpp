// The service charge of an order method from the stored charges, read afresh
// at every request.

#include "ordering_module/cart/repository/charges_local_data_source.h"
#include "ordering_module/cart/repository/charges_repository.h"

#include "core/local_db/local_store.h"
#include "local_database_source/models/shop/coupon_models.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

class TestCharges : public QObject {
    Q_OBJECT

private slots:
    void chargeByMethod();
};

void TestCharges::chargeByMethod()
{
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    shop::registerCouponAdapters(store.adapters());
    ChargesLocalDataSource local(&store);
    ChargesRepository charges(&local);

    // The box is opened by the first request; nothing stored is no charge.
    QCOMPARE(QCoro::waitFor(charges.getServiceChargePercentage(2)), 0.0);
    QVERIFY(QCoro::waitFor(charges.getServiceChargeLabel(2)).isEmpty());
    const QString name = QString::fromLatin1(shop::kChargeBox);
    QVERIFY(store.isBoxOpen(name));

    QVERIFY(shop::replaceCharges(store.box<shop::ChargeModel>(name),
                                 {{2, {QStringLiteral("Table service"), 10, QStringLiteral("Dine In")}}}));
    QCOMPARE(QCoro::waitFor(charges.getServiceChargePercentage(2)), 10.0);
    QCOMPARE(QCoro::waitFor(charges.getServiceChargeLabel(2)), QStringLiteral("Table service"));
    QCOMPARE(QCoro::waitFor(charges.getServiceChargePercentage(1)), 0.0);

    // A rewrite by the settings is seen at the next request.
    QVERIFY(shop::replaceCharges(store.box<shop::ChargeModel>(name),
                                 {{1, {QStringLiteral("Packing"), 2.5, QStringLiteral("Take Away")}}}));
    QCOMPARE(QCoro::waitFor(charges.getServiceChargePercentage(2)), 0.0);
    QCOMPARE(QCoro::waitFor(charges.getServiceChargeLabel(1)), QStringLiteral("Packing"));
    QCOMPARE(QCoro::waitFor(charges.getServiceChargePercentage(1)), 2.5);
}

QTEST_GUILESS_MAIN(TestCharges)
#include "tst_charges.moc"
