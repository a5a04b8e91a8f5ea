/*
 * Builds the checkout providers for a test on top of one lifecycle fixture, whose store, client
 * and network object they share. The customer, delivery, discount and payment providers are handed
 * by pointer to the checkout provider, so a test that changes one of them works on the same object
 * the checkout uses. The free functions prepare the input: order lines go into a draft, and
 * preferences and canned replies are set up before an order is settled.
 */
#pragma once

// The checkout state holders over the order store of the lifecycle tests,
// with the coupon, exclusion, credit and address boxes open.

#include "ordering_module/ordering/lifecycle_fixture.h"

#include "admin_module/credit_module/repository/credit_repository.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "local_database_source/models/shop/group_discount_models.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/repository/check_out_repository.h"
#include "support/fake_http_server.h"

namespace checkouttest {

// Returns the store it was given, so that the fixture can open the boxes inside its initializer
// list, before the repository is constructed with that store.
inline localdb::LocalStore &withCheckoutBoxes(localdb::LocalStore &store)
{
    shop::registerCouponAdapters(store.adapters());
    shop::registerGroupDiscountAdapters(store.adapters());
    for (const char *name :
         {shop::kCouponBox, shop::kGroupDiscountBox, shop::kCreditCustomerBox, shop::kAddressCustomizationBox})
        store.openBox(QString::fromLatin1(name));
    return store;
}

// An order line of `qty` at `price` in category `category`.
inline orders::OrderItemModel line(qint64 id, double price, qint64 qty = 1, qint64 category = 1)
{
    // The quantity goes into both quantity fields and the subtotal follows from it: price 50 with
    // `qty` 3 gives 150.
    orders::OrderItemModel item;
    item.orderItemId = id;
    item.orderItemName = QStringLiteral("Item %1").arg(id);
    item.itemCategoryId = category;
    item.orderItemPrice = price;
    item.orderItemQty = qty;
    item.quantity = qty;
    item.subTotal = price * double(qty);
    return item;
}

// A draft order with one ticket of these lines; its total is `total`.
inline orders::ActiveOrderModel draft(QList<orders::OrderItemModel> items, double total,
                                      orders::OrderMethod method = orders::OrderMethod::TakeAway)
{
    // The total is taken as given and not summed from the lines, so the caller must pass one that
    // fits them.
    orders::ActiveOrderModel order;
    orders::OrderKotModel kot;
    kot.kotId = QStringLiteral("DRAFT");
    kot.itemList = std::move(items);
    order.kotList = {kot};
    order.orderDetails.deliveryMethodId = qint64(method);
    order.orderDetails.deliveryMethod = orders::deliveryMethodName(method);
    order.orderDetails.totalAmount = total;
    order.orderTotalAmount = total;
    return order;
}

// The back-end replies a settlement meets: the order sync, the kitchen ticket
// and the kitchen display's status.
inline void replyToSettlement(testsupport::FakeHttpServer &server)
{
    using testsupport::CannedReply;
    server.clearRequests();
    server.reply("POST", QStringLiteral("/api/TablorixWD/SyncPosOrder"),
                 CannedReply::json("{\"message\":\"Your order is being placed!\"}"));
    server.reply("POST", QStringLiteral("/api/tablorixwd/SavePoskotOrder"), CannedReply::json("{\"data\":\"ok\"}"));
    server.reply("POST", QStringLiteral("/api/v1/order"), CannedReply::json("{}"));
}

// Fresh preferences for a settlement: device "t3", currency "Rs", no kitchen
// ticket generated on settling.
inline std::unique_ptr<QTemporaryDir> settlementPrefs()
{
    // The fresh preferences come before the setters, which would otherwise write to the earlier
    // ones. The caller must keep the returned pointer for the whole test, since a `QTemporaryDir`
    // by default deletes its directory when destroyed.
    std::unique_ptr<QTemporaryDir> prefs = ordertest::freshPrefs();
    QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("t3")));
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs")));
    QCoro::waitFor(AppPref::setIsGenerateKotForSettle(false));
    return prefs;
}

// Must stay where it was constructed: the clock lambda captures `this` and the providers hold
// pointers to sibling members.
class CheckoutFixture {
public:
    explicit CheckoutFixture(const QString &baseUrl)
        : life(baseUrl), customerRepo(life.client, life.customers),
          repository(
              withCheckoutBoxes(life.store.store()), [this] { return now; }, &customerRepo),
          credit(&life.client, life.store.store()), customer(&repository), discount(&repository),
          checkout(&repository, &credit, &customer, &delivery, &discount, &life.network, &payment)
    {
    }

    template<typename T>
    localdb::TypedBox<T> box(const char *name)
    {
        return life.store.box<T>(name);
    }

    // The repository's lambda reads this at each call, so a test can assign a new time to move the
    // clock.
    QDateTime now = QDateTime(QDate(2026, 5, 20), QTime(12, 0));
    ordertest::LifecycleFixture life;
    customerdetails::CustomerRepo customerRepo;
    CheckOutRepository repository;
    credit::CreditRepository credit;
    CheckOutCustomerProvider customer;
    CheckOutDiscountProvider discount;
    CheckOutDeliveryProvider delivery;
    CheckOutPaymentProvider payment;
    // Members are built in declaration order, not in that of the initializer list, so this one
    // stays last, after everything it points to; it is also destroyed first.
    CheckOutProvider checkout;
};

}   // namespace checkouttest
