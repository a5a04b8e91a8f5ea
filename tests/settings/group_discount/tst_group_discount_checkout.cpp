// The exclusions the back end's stand-in holds reach the checkout of a cart
// built as the cashier builds it, from the menu downloaded from the same
// stand-in: a group discount is taken from the pizzas and the brownie only,
// not from the salad the owner excluded, the drinks or the ice cream scoop,
// nor from the items the owner saved into or moved to the excluded category
// through the item administration, also once the terminal is offline.
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "backend_stub.h"
#include "ordering_module/cart/view/widgets/cart_action_buttons.h"
#include "ordering_module/checkout/checkout_fixture.h"
#include "ordering_module/checkout/helper/discount_rules.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "settings/group_discount/group_discount_provider.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <optional>

using namespace checkouttest;

namespace {

template<typename Categories>
std::optional<menu::MenuItemModel> findItem(const Categories &categories, int itemId)
{
    for (const menu::MenuCategoryModel &category : categories) {
        for (const menu::MenuItemModel &item : category.itemList().value_or(QList<menu::MenuItemModel>{})) {
            if (item.itemId == itemId)
                return item;
        }
        if (category.subCategory) {
            if (std::optional<menu::MenuItemModel> below = findItem(*category.subCategory, itemId))
                return below;
        }
    }
    return std::nullopt;
}

}   // namespace

class TestGroupDiscountCheckout : public QObject {
    Q_OBJECT

private slots:
    void excludedCategoryIsNotDiscounted()
    {
        standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        const std::unique_ptr<QTemporaryDir> prefs = settlementPrefs();
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(true));   // as a login leaves it
        CheckoutFixture f(standIn.url());
        f.life.store.store().openBox(QString::fromLatin1(shop::kShopCategoryBox));

        // The owner saves a new salad and moves the cheese burger into Salads
        // & Soups, then adds that category to the seeded drinks and ice cream
        // scoop.
        int savedSalad = 0;
        {
            manageitem::ManageItemRepository items(f.life.client);
            manageitem::SaveItemInventoryRequest salad;
            salad.categoryId = 8;
            salad.itemName = QStringLiteral("House Salad");
            salad.price = 6.0;
            salad.isVeg = true;
            const manageitem::ItemSaveResult saved = QCoro::waitFor(items.saveItem(salad, QStringLiteral("1001")));
            QVERIFY2(saved.success, qPrintable(saved.message));
            savedSalad = int(saved.itemId);
            manageitem::SaveItemInventoryRequest burger;
            burger.itemId = 302;
            burger.categoryId = 8;
            burger.itemName = QStringLiteral("Cheese Burger");
            burger.price = 9.25;
            burger.isVeg = false;
            const manageitem::ItemWriteResult moved = QCoro::waitFor(items.editItem(
                burger, manageitem::KeepItemImage{QStringLiteral("cheese_burger.png")}, QStringLiteral("1001")));
            QVERIFY2(moved.success, qPrintable(moved.message));
        }
        {
            settings::GroupDiscountProvider owner(f.life.client, f.life.store.store());
            QCoro::waitFor(owner.getNoDiscountGroup());
            owner.setDiscount(8, true);
            QCOMPARE(QCoro::waitFor(owner.saveAllDiscounts()), settings::GroupDiscountProvider::kSuccess);
        }
        // The next login loads them from the server.
        QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(true));
        settings::GroupDiscountProvider exclusions(f.life.client, f.life.store.store());
        QCoro::waitFor(exclusions.getNoDiscountGroup());
        QVERIFY(!AppPref::getIsDiscountGroupMenuSync());

        // The cashier's menu and cart: margherita 2 x 9.50, Caesar salad
        // 8.50, the saved salad 6.00, the moved burger 9.25, cola 2.50,
        // brownie 4.50 and ice cream scoop 2.50.
        menu::MenuRepository menus(f.life.client);
        const menu::MenuFetch fetched = QCoro::waitFor(menus.getRestaurantMenu());
        QVERIFY(!fetched.fromCache);
        const QList<menu::MenuCategoryModel> categories =
            fetched.menu.categoryList.value_or(QList<menu::MenuCategoryModel>{});
        QCoro::waitFor(f.life.cart.setSelectedMethod(orders::OrderMethod::TakeAway));
        for (const int itemId : {101, 101, 801, savedSalad, 302, 204, 601, 606}) {
            const std::optional<menu::MenuItemModel> item = findItem(categories, itemId);
            QVERIFY2(item, qPrintable(QString::number(itemId)));
            f.life.cart.addToCart(*item);
        }
        const orders::ActiveOrderModel order = DraftOrderFactory::fromCart(f.life.cart);
        f.checkout.initOrder(order);
        QCOMPARE(f.checkout.eligibleGroupDiscountTotal(), 23.5);

        // 10 % off the pizzas and the brownie only.
        const DiscountOutcome tenPercent =
            customDiscount(CheckOutDiscountProvider::kPercentage, QString(), QStringLiteral("10"),
                           f.checkout.eligibleGroupDiscountTotal());
        QVERIFY(std::holds_alternative<double>(tenPercent));
        QCOMPARE(std::get<double>(tenPercent), 2.35);
        f.checkout.setDiscount(std::get<double>(tenPercent), QString());
        QCOMPARE(f.checkout.order()->orderDetails.discountedAmount, 2.35);
        QCOMPARE(f.checkout.order()->orderDetails.totalAmount, order.orderDetails.totalAmount - 2.35);

        // Offline, a menu change later: the stored exclusions still hold.
        standIn.stub.reset();
        QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(true));
        QCoro::waitFor(exclusions.getNoDiscountGroup());
        f.checkout.initOrder(order);
        QCOMPARE(f.checkout.eligibleGroupDiscountTotal(), 23.5);
    }
};

QTEST_GUILESS_MAIN(TestGroupDiscountCheckout)
#include "tst_group_discount_checkout.moc"
