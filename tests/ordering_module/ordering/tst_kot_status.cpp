// The ticket status chains, their colours and names, the status dialog, and
// the conversion of web-store orders.

#include "core/prefs/app_pref.h"
#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "ordering_module/ordering/helper/online_order_converter.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_status_dialog.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using ordering::KotStatusConstants;
using ordering::OnlineOrderConverter;
using Json = nlohmann::ordered_json;

// Each slot ending in _data fills the rows that the slot of the same name fetches and runs once
// per row. initTestCase() runs before them all, so the preferences and the device id exist by the
// time a converted order needs an id.
class TestKotStatus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void nextStatuses_data();
    void nextStatuses();
    void coloursAndNames();
    void dialog();
    void onlineTotals_data();
    void onlineTotals();
    void onlineLines();

private:
    // A member, so the directory lasts as long as the test object and the preferences file stays
    // in place through every slot.
    QTemporaryDir m_prefs;
};

void TestKotStatus::initTestCase()
{
    // The path is set before init(), and the device id is written last. The id is lower case on
    // purpose: onlineTotals() expects new order ids to begin with "A1-".
    AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("a1"))));
}

void TestKotStatus::nextStatuses_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QStringList>("next");
    QTest::newRow("delivery from cooking") << "Cooking"
                                           << "Home Delivery" << QStringList{"Ready to Deliver", "Delivered"};
    // Blanks around the method are ignored, so " Dine In " still finds the dine-in chain. Letter
    // case is not ignored, as the next row shows.
    QTest::newRow("dine in, blanks around") << "Cooking"
                                            << " Dine In " << QStringList{"Ready to Serve", "Served"};
    // A method that matches no name exactly gets the pickup chain, so "dine in" yields "Ready for
    // Pickup" rather than "Ready to Serve".
    QTest::newRow("lower case falls back") << "Cooking"
                                           << "dine in" << QStringList{"Ready for Pickup", "Picked Up"};
    QTest::newRow("ready to served") << "Ready to Serve"
                                     << "Dine In" << QStringList{"Served"};
    QTest::newRow("last status") << "Served"
                                 << "Dine In" << QStringList{};
    QTest::newRow("outside every chain") << "Lost"
                                         << "Take Away" << QStringList{};
    // A status is looked up in the chain of its own method only. "Ready to Serve" belongs to
    // dine-in, so for "Take Away" nothing follows it.
    QTest::newRow("other chain's status") << "Ready to Serve"
                                          << "Take Away" << QStringList{};
}

void TestKotStatus::nextStatuses()
{
    QFETCH(QString, status);
    QFETCH(QString, method);
    QFETCH(QStringList, next);
    QCOMPARE(KotStatusConstants::getNextStatuses(status, method), next);
}

void TestKotStatus::coloursAndNames()
{
    // rgba() gives 0xAARRGGBB, so the leading FF asks for full opacity as well as the right
    // colour.
    QCOMPARE(KotStatusConstants::getStatusColor(QStringLiteral("Cooking")).rgba(), 0xFFC02032u);
    QCOMPARE(KotStatusConstants::getStatusColor(QStringLiteral("Ready to Deliver")).rgba(), 0xFFDF8432u);
    QCOMPARE(KotStatusConstants::getStatusColor(QStringLiteral("Served")).rgba(), 0xFF0AA89Eu);
    // A status outside the chains shares the colour of "Served", and its name comes back unchanged
    // below.
    QCOMPARE(KotStatusConstants::getStatusColor(QStringLiteral("Lost")).rgba(), 0xFF0AA89Eu);
    QCOMPARE(KotStatusConstants::localizedKotStatus(QStringLiteral("Delivered")), QStringLiteral("Delivered"));
    QCOMPARE(KotStatusConstants::localizedKotStatus(QStringLiteral("Lost")), QStringLiteral("Lost"));
}

void TestKotStatus::dialog()
{
    QWidget host;
    host.show();
    // Nothing follows: no dialog at all.
    QCOMPARE(QCoro::waitFor(ordering::showKotStatusDialog(&host, QStringLiteral("Served"), QStringLiteral("Dine In"))),
             std::nullopt);

    // Opens the dialog for a cooking home delivery and clicks the button whose object name or
    // "status" property equals the argument. The close button has no status to go by, hence the
    // two ways to match.
    const auto pick = [&](const QString &objectOrStatus) {
        // The click is queued before the dialog is asked for, because waitFor() blocks in an event
        // loop until the dialog is answered. The timer fires inside that loop.
        QTimer::singleShot(0, &host, [&host, objectOrStatus] {
            auto *dialog = host.findChild<ordering::KotStatusDialog *>();
            QVERIFY(dialog);
            QVERIFY(dialog->maximumWidth() <= ordering::KotStatusDialog::kMaxWidth);
            for (QToolButton *button : dialog->findChildren<QToolButton *>()) {
                if (button->objectName() == objectOrStatus || button->property("status").toString() == objectOrStatus)
                    button->click();
            }
        });
        return QCoro::waitFor(
            ordering::showKotStatusDialog(&host, QStringLiteral("Cooking"), QStringLiteral("Home Delivery")));
    };
    QCOMPARE(pick(QStringLiteral("Delivered")), std::optional<QString>(QStringLiteral("Delivered")));
    // Closing gives the same empty result as a status with no successor, so callers need only one
    // check for "no change".
    QCOMPARE(pick(QStringLiteral("kotStatusClose")), std::nullopt);
}

void TestKotStatus::onlineTotals_data()
{
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("paymentMethod");
    QTest::addColumn<QString>("paidStatus");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("onlineDiscount");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<double>("paid");
    // A discount of "0" leaves the total at totalAmount, 100, although discounted_amount says 90.
    // With "10" the total is 90 and the discount 10.
    QTest::newRow("no discount, pay at counter") << "0"
                                                 << "Cash"
                                                 << "0" << 100.0 << 0.0 << false << 0.0;
    QTest::newRow("discount") << "10"
                              << "Cash"
                              << "1" << 90.0 << 10.0 << false << 0.0;
    // Settled needs both "Online" and a paid status of "1"; the row above has "1" with "Cash" and
    // stays open. The paid amount expected is 100, the sum before the discount, not 90.
    QTest::newRow("paid on the web") << "10"
                                     << "Online"
                                     << "1" << 90.0 << 10.0 << true << 100.0;
}

void TestKotStatus::onlineTotals()
{
    QFETCH(QString, discount);
    QFETCH(QString, paymentMethod);
    QFETCH(QString, paidStatus);
    QFETCH(double, total);
    QFETCH(double, onlineDiscount);
    QFETCH(bool, settled);
    QFETCH(double, paid);
    // The three amounts differ (100, 90 and 95), so a total read from the wrong field shows up.
    // Quantities of money are numbers here, while discount and paid status arrive as text.
    Json online = {{"orderId", "W-9"},
                   {"delivery_method", "HOME DELIVERY"},
                   {"totalAmount", 100},
                   {"discounted_amount", 90},
                   {"discount", discount.toStdString()},
                   {"payment_method", paymentMethod.toStdString()},
                   {"order_paid_status", paidStatus.toStdString()},
                   {"amount", 95},
                   {"reason", "ring twice"}};
    const orders::ActiveOrderModel order = QCoro::waitFor(OnlineOrderConverter::convertToActiveOrder(online));
    QCOMPARE(order.orderDetails.totalAmount, total);
    QCOMPARE(order.orderTotalAmount, total);
    QCOMPARE(order.orderDetails.onlineDiscountAmount, onlineDiscount);
    QCOMPARE(order.isOrderSettled, settled);
    QCOMPARE(order.orderDetails.paidAmount, paid);
    // The method arrives in capitals, so this also checks that mapping it to an id ignores case.
    QCOMPARE(order.orderDetails.deliveryMethodId, qint64(5));
    QCOMPARE(order.orderDetails.onlineOrderId, QStringLiteral("W-9"));
    QCOMPARE(order.kotList.first().orderNotes, QStringLiteral("ring twice"));
    QCOMPARE(order.customerDetails.userType, QStringLiteral("O"));
    QVERIFY(order.orderId.startsWith(QStringLiteral("A1-")));
}

void TestKotStatus::onlineLines()
{
    // The custom details hold an empty piece and a value with a second colon, and numbers come
    // both bare and quoted, to cover the loose forms the mapping must accept.
    const Json online = Json::parse(R"js({
        "orderItemList":[
          {"itemId":1,"itemName":"Pizza","quantity":2,"price":50,"amount":105,
           "customdetails":"Size:Large, Extra cheese,, Sauce:Hot:Extra",
           "item_tax":[{"tax_name":"VAT Included","taxpercentage":5}]},
          {"itemId":"2","itemName":"Tea","quantity":"1","price":100,"amount":100,"category_id":"x",
           "item_tax":[{"tax_name":"VAT","taxpercentage":5}]}],
        "orderDealList":[{"dealId":3,"dealName":"Combo","qty":1,"totalDealPrice":200,"totalTaxPrice":10,
           "item_tax":[{"taxId":4,"taxName":"GST","taxpercentage":5}],
           "orderItemList":[{"itemId":7,"itemName":"Fries","quantity":1,"price":0,"amount":0}]}],
        "foodTaxList":[{"taxName":"VAT (price Included)","taxAmount":10,"taxType":1,"taxPercentageStr":"5"}]})js");
    const auto items = OnlineOrderConverter::mapOnlineItems(online, QStringLiteral("77"));
    QCOMPARE(items.size(), qsizetype(2));
    // Four pieces between commas, one of them empty, leave three. Each is cut at its first colon,
    // so "Sauce:Hot:Extra" keeps "Hot:Extra" as its value, and a piece without a colon goes under
    // "Extras".
    QCOMPARE(items[0].customDesc.size(), qsizetype(3));
    QCOMPARE(items[0].customDesc[0].itemCustCategory, QStringLiteral("Size"));
    QCOMPARE(items[0].customDesc[1].itemCustCategory, QStringLiteral("Extras"));
    QCOMPARE(items[0].customDesc[1].itemCustValues, QStringLiteral("Extra cheese"));
    QCOMPARE(items[0].customDesc[2].itemCustValues, QStringLiteral("Hot:Extra"));
    // "Included" in the tax name makes type "1": 105 already holds 5.0 of tax at 5%. Without it
    // the type is "0", and 5% of 100 is 5.0 on top.
    QCOMPARE(items[0].itemTax.first().taxType, QStringLiteral("1"));
    QCOMPARE(items[0].itemTax.first().taxAmount, 5.0);
    QCOMPARE(items[1].itemTax.first().taxType, QStringLiteral("0"));
    QCOMPARE(items[1].itemTax.first().taxAmount, 5.0);
    // A category id that is not a number becomes 0 instead of failing the item, while the quoted
    // quantity "1" is read as a number.
    QCOMPARE(items[1].itemCategoryId, qint64(0));
    QCOMPARE(items[1].quantity, qint64(1));

    const auto deals = OnlineOrderConverter::mapOnlineDeals(online);
    // The deal's tax sum is kept as text with a decimal, so the whole number 10 becomes "10.0".
    // The amount of its single tax is a number, 5% of 200.
    QCOMPARE(deals.first().totalTaxPrice, QStringLiteral("10.0"));
    QCOMPARE(deals.first().dealTaxes.first().taxAmount, 10.0);
    QCOMPARE(deals.first().items.first().orderItemName, QStringLiteral("Fries"));

    const auto taxes = OnlineOrderConverter::mapOnlineTaxes(online);
    // The remark "(price Included)" is cut from the name, and the numeric type 1 is kept as the
    // text "1".
    QCOMPARE(taxes.first().taxName, QStringLiteral("VAT"));
    QCOMPARE(taxes.first().taxType, QStringLiteral("1"));

    QCOMPARE(OnlineOrderConverter::mapDeliveryMethodToId(QStringLiteral("Dine In")), 2);
    QCOMPARE(OnlineOrderConverter::mapDeliveryMethodToId(QStringLiteral("Pickup")), 1);
}

QTEST_MAIN(TestKotStatus)
#include "tst_kot_status.moc"
