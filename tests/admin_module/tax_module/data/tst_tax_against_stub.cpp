// The tax screens' state holder against the local stand-in of the back end
// with its shipped seed: a tax added in the back office and put on an item
// size and a deal reaches the menu the counter downloads, and from there the
// taxes of a cart line; a change the server refuses shows the failure toast.
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/repository/tax_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/repository/cart_repository.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace tax;

namespace {

// Searched in place: a pointer into a copy would outlive it.
template<typename Categories>
const menu::MenuItemModel *menuItem(const Categories &categories, int itemId)
{
    // Depth first: a category's own items are looked through before its sub-categories, and both
    // members may be absent, so they are tested before use. The first item with the id wins;
    // nullptr means that no level holds it.
    for (const menu::MenuCategoryModel &category : categories) {
        if (category.itemListWidget) {
            for (const menu::MenuItemModel &item : *category.itemListWidget)
                if (item.itemId == itemId)
                    return &item;
        }
        if (category.subCategory) {
            if (const menu::MenuItemModel *found = menuItem(*category.subCategory, itemId))
                return found;
        }
    }
    return nullptr;
}

// The taxes of the cart line that one unit of the item size makes.
QStringList lineTaxes(const menu::MenuItemModel &item, const QString &sizeId)
{
    // The cart repository is made for this one call, so no line of an earlier check is in the
    // list. last() needs a line to be there: it must not be called on an empty list.
    const QList<CartItemModel> lines = CartRepository().insertIntoCartWithExtras(
        item, {}, {}, {}, QString(), item.price.value_or(0), 0, sizeId, QString(), QString());
    QStringList names;
    // Name, percentage and type are joined by blanks, so an 8% tax of type 0 reads "Sales Tax 8
    // 0". The order of the taxes is kept and counts in the comparisons.
    for (const orders::OrderItemTaxModel &tax : lines.last().itemTax)
        names.append(QStringLiteral("%1 %2 %3").arg(tax.taxName).arg(tax.taxPercentage).arg(tax.taxType));
    return names;
}

}   // namespace

class TestTaxAgainstStub : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Toasts are reached through static calls and outlive a test function. Without this, the count
    // of one in refusedChangeShowsTheFailureToast() would include those of the test before it.
    void init() { CustomToast::closeAll(); }
    void addedTaxReachesTheCountersMenu();
    void refusedChangeShowsTheFailureToast();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

private:
    const ItemTaxModel *record(int itemId, std::optional<int> sizeId) const;

    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<TaxRepository> m_repository;
    std::unique_ptr<TaxProvider> m_provider;
};

void TestTaxAgainstStub::initTestCase()
{
    quint16 port = 0;
    standin::start(m_stub, port);
    // A check that fails inside a helper leaves the helper but not its caller, so the result is
    // asked for here before a client is built for a port that may still be 0.
    if (QTest::currentTestFailed())
        return;
    m_client = std::make_unique<ApiClient>(standin::settingsFor(port));
    // The store file is named before init(), which puts the preferences of this run in the
    // temporary directory. The shop id set afterwards is the one the new tax below carries.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    m_repository = std::make_unique<TaxRepository>(*m_client);
    m_provider = std::make_unique<TaxProvider>(*m_repository);
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

const ItemTaxModel *TestTaxAgainstStub::record(int itemId, std::optional<int> sizeId) const
{
    // Comparing the optionals makes an absent size match an absent size and nothing else, so a
    // burger without sizes is found by nullopt. The pointer leads into the provider's records and
    // is good until they are loaded again.
    for (const ItemTaxModel &item : m_provider->itemRecords()) {
        if (item.itemId == itemId && item.itemSizeId == sizeId)
            return &item;
    }
    return nullptr;
}

void TestTaxAgainstStub::addedTaxReachesTheCountersMenu()
{
    QCoro::waitFor(m_provider->refreshStoreTaxes());
    QCOMPARE(m_provider->taxType(), QStringLiteral("0"));
    QVERIFY(!m_provider->storeTaxes().isEmpty());

    FoodShopTaxModel service;
    // The tax goes out with id 0. The id it is stored under is not part of the answer read here,
    // so it is found by name after the next refresh.
    service.foodShopTaxId = 0;
    service.foodCountryTaxId = QString();
    service.shopId = 1001;
    service.taxName = QStringLiteral("Service Tax");
    service.taxPercentage = 10.0;
    service.taxType = 0;
    // addNewTax() hands back text and not a flag, so the outcome is read from a word in it, put in
    // lower case first.
    QVERIFY(QCoro::waitFor(m_provider->addNewTax(service)).toLower().contains(QLatin1String("success")));
    // The same name again is refused in the words the add dialog looks for.
    QVERIFY(QCoro::waitFor(m_provider->addNewTax(service)).toLower().contains(QLatin1String("exist")));
    QCoro::waitFor(m_provider->refreshStoreTaxes());
    std::optional<int> taxId;
    for (const FoodShopTaxModel &tax : m_provider->storeTaxes()) {
        if (tax.taxName == QLatin1String("Service Tax"))
            taxId = tax.foodShopTaxId;
    }
    QVERIFY(taxId);
    // No item or deal has the tax yet, so it may be deleted. The same question after the
    // assignments below must give the opposite answer.
    QVERIFY(QCoro::waitFor(m_provider->isTaxDeletable(QString::number(*taxId))));

    // One size of a sized pizza and a burger without sizes.
    QCoro::waitFor(m_provider->getItemListForTax(*taxId, 0));
    const ItemTaxModel *medium = record(103, 1032);
    const ItemTaxModel *burger = record(301, std::nullopt);
    QVERIFY(medium && burger);
    // The fallback is the value that would fail the check: true where the flag must be off, false
    // where it must be on. An absent flag therefore cannot pass for either.
    QVERIFY(!medium->isTax.value_or(true));
    // The two records are copied into the list before the call starts. The change ends in a
    // reload, so the checks after it look the records up afresh and leave medium and burger alone.
    QCoro::waitFor(m_provider->setItemsTax(true, {*medium, *burger}, *taxId, 0));
    QCOMPARE(CustomToast::shown().first().message, l10n::tr("tax_added"));
    QVERIFY(record(103, 1032)->isTax.value_or(false));
    QVERIFY(!record(103, 1031)->isTax.value_or(true));
    QVERIFY(record(301, std::nullopt)->isTax.value_or(false));
    // 8% sales tax and the new 10% on a 12.50 size.
    QCOMPARE(record(103, 1032)->finalAmount, std::optional<double>(14.75));

    // Begin and end come from separate calls, which works because both lead into the same held
    // list. The iterator is not used after setDealTax() has reloaded the deals.
    const auto deal = std::find_if(m_provider->dealRecords().cbegin(), m_provider->dealRecords().cend(),
                                   [](const DealTaxModel &d) { return d.dealId == 902; });
    QVERIFY(deal != m_provider->dealRecords().cend());
    QVERIFY(!deal->isTax);
    QCoro::waitFor(m_provider->setDealTax(true, *deal, *taxId, 0));
    // Comparing the flag with the id test checks both sides at once: deal 902 has the tax and the
    // other deals do not.
    for (const DealTaxModel &d : m_provider->dealRecords())
        QCOMPARE(d.isTax, d.dealId == 902);
    QVERIFY(!QCoro::waitFor(m_provider->isTaxDeletable(QString::number(*taxId))));

    // What the counter downloads and puts on a cart line.
    menu::MenuRepository menus(*m_client);
    const menu::MenuFetch fetched = QCoro::waitFor(menus.getRestaurantMenu());
    // A menu from the cache could predate the new tax, so the checks below mean something only for
    // a fresh download.
    QVERIFY(!fetched.fromCache);
    // Held in a local because menuItem() returns pointers into it; they would dangle if the list
    // were a temporary.
    const QList<menu::MenuCategoryModel> categories =
        fetched.menu.categoryList.value_or(QList<menu::MenuCategoryModel>());
    const menu::MenuItemModel *pepperoni = menuItem(categories, 103);
    const menu::MenuItemModel *classic = menuItem(categories, 301);
    QVERIFY(pepperoni && classic);
    // Size 1032 has both taxes while its sister size 1031 keeps sales tax alone, so the assignment
    // went to the size and not to the whole item.
    QCOMPARE(lineTaxes(*pepperoni, QStringLiteral("1032")), (QStringList{"Sales Tax 8 0", "Service Tax 10 0"}));
    QCOMPARE(lineTaxes(*pepperoni, QStringLiteral("1031")), QStringList{"Sales Tax 8 0"});
    QCOMPARE(lineTaxes(*classic, QString()), QStringList{"Service Tax 10 0"});
    // The comparisons sit inside two loops and a condition, so they would pass unseen if the deal
    // or its tax were missing. The flag proves that they ran.
    bool dealTaxed = false;
    for (const menu::MenuDealModel &menuDeal : fetched.menu.dealList.value_or(QList<menu::MenuDealModel>())) {
        if (menuDeal.dealId != 902)
            continue;
        for (const menu::MenuDealTaxModel &tax : menuDeal.taxList.value_or(QList<menu::MenuDealTaxModel>())) {
            if (tax.taxId == *taxId) {
                dealTaxed = true;
                QCOMPARE(tax.taxName, std::optional<QString>(QStringLiteral("Service Tax")));
                QCOMPARE(tax.taxAmount, std::optional<double>(1.05));   // 10% of 10.50
            }
        }
    }
    QVERIFY(dealTaxed);

    // Taken off again, the size's line is as before.
    QCoro::waitFor(m_provider->setItemsTax(false, {*record(103, 1032)}, *taxId, 0));
    const menu::MenuFetch after = QCoro::waitFor(menus.getRestaurantMenu());
    QVERIFY(after.menu.categoryList);
    // A reference will do, as `after` holds the menu until the test ends. The check above makes
    // sure that there is a list to refer to.
    const QList<menu::MenuCategoryModel> &again = *after.menu.categoryList;
    QCOMPARE(lineTaxes(*menuItem(again, 103), QStringLiteral("1032")), QStringList{"Sales Tax 8 0"});
}

void TestTaxAgainstStub::refusedChangeShowsTheFailureToast()
{
    // An item the menu does not have: the server says success false.
    ItemTaxModel unknown;
    unknown.itemId = 999999;
    QCoro::waitFor(m_provider->getItemListForTax(1, 0));
    const qsizetype before = m_provider->itemRecords().size();
    // With an empty list to start from, the unchanged size at the end would prove nothing.
    QVERIFY(before > 0);
    QCoro::waitFor(m_provider->setItemsTax(true, {unknown}, 1, 0));
    QCOMPARE(CustomToast::shown().size(), 1);
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    QCOMPARE(CustomToast::shown().first().message, l10n::tr("failed_to_add_tax_please_try_again"));
    QCOMPARE(m_provider->itemRecords().size(), before);

    CustomToast::closeAll();
    // Taking a tax off has a failure text of its own, different from the one for putting it on.
    QCoro::waitFor(m_provider->setDealTax(false, DealTaxModel{}, 1, 0));
    QCOMPARE(CustomToast::shown().first().message, l10n::tr("failed_tax_deleted"));
}

QTEST_MAIN(TestTaxAgainstStub)
#include "tst_tax_against_stub.moc"
