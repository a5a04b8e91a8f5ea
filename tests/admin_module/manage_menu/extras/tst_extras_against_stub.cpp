// The extras state and repository against the local stand-in of the back end
// with its shipped seed: a new extra category gets an extra priced per size,
// a name taken already is refused, each change is announced to the
// kitchen-display server, and an extra added to a category that an item has
// shows in the menu the counter downloads next.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "admin_module/manage_menu/extras/state/extra_item_form_controller.h"
#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/menu_stub_support.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "counter_extras.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace manageextra;

using extratest::counterExtras;

namespace {

const ManageExtraCategoryModel *named(const QList<ManageExtraCategoryModel> &list, const QString &name)
{
    for (const ManageExtraCategoryModel &category : list)
        if (category.customCatName == name)
            return &category;
    return nullptr;
}

// "Small 1.25, Large 2" of an extra's size rows.
QString pricesOf(const ManageExtraItemModel &item)
{
    QStringList parts;
    for (const ManageExtraItemSizeModel &size : item.sizes)
        parts << QStringLiteral("%1 %2").arg(size.sizeName).arg(size.price);
    return parts.join(QStringLiteral(", "));
}

}   // namespace

class TestExtrasAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }
    void newCategoryWithAnExtraPricedPerSize();

private:
    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
};

void TestExtrasAgainstStub::initTestCase()
{
    QVERIFY(menutest::startStub(m_stub, m_client));
    menutest::openPrefs(m_dir, QStringLiteral("1001"));
    menutest::hostToasts(m_window, QSize(800, 600));
}

void TestExtrasAgainstStub::newCategoryWithAnExtraPricedPerSize()
{
    ManageExtraRepository repository(*m_client);
    menusync::MenuSyncRepository notices(*m_client);
    menusync::MenuSyncProvider sync(notices);
    ManageExtraController extras(repository, sync);
    extras.setVariantMasters(
        {{1031, QStringLiteral("Small")}, {1032, QStringLiteral("Medium")}, {1033, QStringLiteral("Large")}});
    menu::MenuRepository menus(*m_client);

    QCoro::waitFor(extras.getExtras());
    const ManageExtraCategoryModel *toppings = named(extras.categories(), QStringLiteral("Toppings"));
    QVERIFY(toppings && named(extras.categories(), QStringLiteral("Dips")));
    QCOMPARE(pricesOf(toppings->items.first()), QStringLiteral("Small 1, Medium 1.5, Large 2"));
    QCOMPARE(counterExtras(menus, QStringLiteral("Pepperoni"), 11).count(QLatin1Char(',')), 2);

    // A name taken already, in other letters, is refused by the server too.
    const ExtraWriteResult taken =
        QCoro::waitFor(repository.saveCategory(std::nullopt, QStringLiteral(" toppings "), QStringLiteral("1001")));
    QVERIFY(!taken.success);

    int announced = m_stub->menuChangeNotices();
    QVERIFY(QCoro::waitFor(extras.saveCategory(std::nullopt, QStringLiteral("Sauces"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_stub->menuChangeNotices(), announced + 1, 10000);
    const ManageExtraCategoryModel *sauces = named(extras.categories(), QStringLiteral("Sauces"));
    QVERIFY(sauces);
    QCOMPARE(extras.categories().first().customCatId, sauces->customCatId);

    ExtraItemFormController form(std::nullopt, extras.sizes());
    form.name = QStringLiteral(" Pesto ");
    form.setHasSizes(true);
    form.toggleSize(1031);
    form.toggleSize(1033);
    form.sizePrices[1031] = QStringLiteral("1.25");
    form.sizePrices[1033] = QStringLiteral("2");
    const auto built = form.build();
    QVERIFY(std::holds_alternative<ManageExtraItemModel>(built));
    announced = m_stub->menuChangeNotices();
    QVERIFY(QCoro::waitFor(extras.saveItem(sauces->customCatId, std::get<ManageExtraItemModel>(built))));
    QTRY_COMPARE_WITH_TIMEOUT(m_stub->menuChangeNotices(), announced + 1, 10000);
    sauces = named(extras.categories(), QStringLiteral("Sauces"));
    QCOMPARE(sauces->items.size(), 1);
    const ManageExtraItemModel pesto = sauces->items.first();
    QCOMPARE(pesto.ingredientName, QStringLiteral("Pesto"));
    QCOMPARE(pesto.isSize, 1);
    QCOMPARE(pricesOf(pesto), QStringLiteral("Small 1.25, Large 2"));
    QVERIFY(pesto.sizes.first().itemIngredientSizeId > 0);

    // Edited: the row ids go back, Medium is added, and Small dropped.
    ExtraItemFormController edit(pesto, extras.sizes());
    edit.toggleSize(1031);
    edit.toggleSize(1032);
    edit.sizePrices[1032] = QStringLiteral("1.5");
    QVERIFY(QCoro::waitFor(extras.saveItem(sauces->customCatId, std::get<ManageExtraItemModel>(edit.build()))));
    QCOMPARE(pricesOf(named(extras.categories(), QStringLiteral("Sauces"))->items.first()),
             QStringLiteral("Medium 1.5, Large 2"));

    // An extra on a category that Pepperoni has reaches the counter's menu.
    ExtraItemFormController mushrooms(std::nullopt, extras.sizes());
    mushrooms.name = QStringLiteral("Mushrooms");
    mushrooms.setHasSizes(true);
    mushrooms.toggleSize(1032);
    mushrooms.sizePrices[1032] = QStringLiteral("0.9");
    QVERIFY(QCoro::waitFor(extras.saveItem(11, std::get<ManageExtraItemModel>(mushrooms.build()))));
    QVERIFY2(counterExtras(menus, QStringLiteral("Pepperoni"), 11).endsWith(QLatin1String("Mushrooms Medium=0.9")),
             qPrintable(counterExtras(menus, QStringLiteral("Pepperoni"), 11)));

    // Sold out and back, and the category switched off: the counter loses its extras.
    const ManageExtraCategoryModel dips = *named(extras.categories(), QStringLiteral("Dips"));
    QCoro::waitFor(extras.toggleItemStock(dips, dips.items.first()));
    QCOMPARE(named(extras.categories(), QStringLiteral("Dips"))->items.first().soldOutFlag, 1);
    QCoro::waitFor(extras.toggleCategoryStatus(*named(extras.categories(), QStringLiteral("Toppings"))));
    QCOMPARE(counterExtras(menus, QStringLiteral("Pepperoni"), 11), QString());
    QCoro::waitFor(extras.getExtras());
    QCOMPARE(named(extras.categories(), QStringLiteral("Toppings"))->status, 0);
    QCOMPARE(named(extras.categories(), QStringLiteral("Dips"))->items.first().soldOutFlag, 1);

    // A category with extras is not deleted; an empty one is.
    QVERIFY(!QCoro::waitFor(extras.deleteCategory(*named(extras.categories(), QStringLiteral("Sauces")))));
    const ManageExtraCategoryModel withPesto = *named(extras.categories(), QStringLiteral("Sauces"));
    QVERIFY(QCoro::waitFor(extras.deleteItem(withPesto, withPesto.items.first())));
    QVERIFY(QCoro::waitFor(extras.deleteCategory(*named(extras.categories(), QStringLiteral("Sauces")))));
    QVERIFY(!named(extras.categories(), QStringLiteral("Sauces")));
}

QTEST_MAIN(TestExtrasAgainstStub)
#include "tst_extras_against_stub.moc"
