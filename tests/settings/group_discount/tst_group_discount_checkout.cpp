// The exclusions the back end's stand-in holds reach the checkout: after the
// login's load, the excluded drinks and the ice cream scoop are left out of
// what a group discount is taken from, also once the terminal is offline.
#include "backend_stub.h"
#include "ordering_module/checkout/checkout_fixture.h"
#include "settings/group_discount/group_discount_provider.h"

#include <QCoro/QCoroTask>
#include <QTest>

using namespace checkouttest;

class TestGroupDiscountCheckout : public QObject {
    Q_OBJECT

private slots:
    void excludedCategoryIsNotDiscounted()
    {
        nlohmann::ordered_json seed;
        QString error;
        QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error), qPrintable(error));
        auto stub = std::make_unique<BackendStub>(seed);
        const quint16 port = stub->listen(0);
        QVERIFY(port != 0);
        const std::unique_ptr<QTemporaryDir> prefs = settlementPrefs();
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(true));   // as a login leaves it
        CheckoutFixture f(QStringLiteral("http://127.0.0.1:%1").arg(port));
        f.life.store.store().openBox(QString::fromLatin1(shop::kShopCategoryBox));

        settings::GroupDiscountProvider exclusions(f.life.client, f.life.store.store());
        QCoro::waitFor(exclusions.getNoDiscountGroup());
        QVERIFY(!AppPref::getIsDiscountGroupMenuSync());

        // Margherita (pizzas) 2 x 10, cola (drinks) 3 x 2, brownie 1 x 6 and
        // ice cream scoop 1 x 4 (desserts).
        const orders::ActiveOrderModel order =
            draft({line(101, 10, 2, 1), line(204, 2, 3, 2), line(601, 6, 1, 9), line(606, 4, 1, 9)}, 36);
        f.checkout.initOrder(order);
        QCOMPARE(f.checkout.eligibleGroupDiscountTotal(), 26.0);

        // Offline, a menu change later: the stored exclusions still hold.
        stub.reset();
        QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(true));
        QCoro::waitFor(exclusions.getNoDiscountGroup());
        f.checkout.initOrder(order);
        QCOMPARE(f.checkout.eligibleGroupDiscountTotal(), 26.0);
    }
};

QTEST_GUILESS_MAIN(TestGroupDiscountCheckout)
#include "tst_group_discount_checkout.moc"
