// The web-store test order built from one menu item: its totals, its taxes
// and the fixed fields the web store reads.

#include "ordering_module/checkout/helper/test_order_payload_builder.h"

#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_models.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The type string decides how the builder treats the tax: the rows of totals_data() expect "0" to
// raise the total and "1" to be listed without raising it. The rate is a percentage, so 5 means 5
// %.
menu::MenuItemTaxModel tax(const QString &type, double rate)
{
    menu::MenuItemTaxModel t;
    t.taxname = QStringLiteral("VAT");
    t.taxpercentage = rate;
    t.taxType = type;
    return t;
}

}   // namespace

class TestTestOrderPayload : public QObject {
    Q_OBJECT

private slots:
    // Runs once ahead of the test functions, and a failed check here keeps them from running. The
    // store file is set before init(), and waitFor() blocks until that coroutine has finished.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
    }

    // Each total is the price of 100, plus the payment charge of 20 that fixedFields() also
    // checks, plus the added taxes. With no tax that gives 120.00.
    void totals_data()
    {
        QTest::addColumn<QList<menu::MenuItemTaxModel>>("taxes");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("listed");
        QTest::newRow("no taxes") << QList<menu::MenuItemTaxModel>{} << "120.00" << 0;
        QTest::newRow("added 5 %") << QList<menu::MenuItemTaxModel>{tax("0", 5)} << "125.00" << 1;
        // An included tax is part of the price already: listed, not added.
        QTest::newRow("included 5 %") << QList<menu::MenuItemTaxModel>{tax("1", 5)} << "120.00" << 1;
        // Only the "0" tax counts: 100 + 20 + 10 = 130.00, yet both taxes are listed.
        QTest::newRow("added and included")
            << QList<menu::MenuItemTaxModel>{tax("0", 10), tax("1", 5)} << "130.00" << 2;
    }

    void totals()
    {
        QFETCH(QList<menu::MenuItemTaxModel>, taxes);
        QFETCH(QString, total);
        QFETCH(int, listed);
        menu::MenuItemModel item;
        item.itemId = 7;
        item.itemName = QStringLiteral("Soup");
        // At a price of 100 a tax amount equals its rate, which the last check of this function
        // relies on.
        item.price = 100;
        item.itemTaxList = taxes;
        const jsonutil::Json order = TestOrderPayloadBuilder::buildFromMenuItem(item);
        QCOMPARE(QString::fromStdString(order.at("subtotal_amount").get<std::string>()), QStringLiteral("100.00"));
        QCOMPARE(QString::fromStdString(order.at("total_amount").get<std::string>()), total);
        QCOMPARE(int(order.at("taxes").size()), listed);
        QCOMPARE(int(order.at("items").at(0).at("item_tax").size()), listed);
        if (listed > 0)
            QCOMPARE(order.at("taxes").at(0).at("tax_amount").get<double>(), taxes.first().taxpercentage.value());
    }

    void fixedFields()
    {
        // An id that is not a number is expected to come out as 0, both in the order and in its
        // item.
        QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("shop-x"))));
        menu::MenuItemModel item;
        item.itemName = QStringLiteral("Tea");
        item.price = 2;
        const jsonutil::Json order =
            TestOrderPayloadBuilder::buildFromMenuItem(item, QDateTime(QDate(2026, 3, 4), QTime(15, 5)));
        QCOMPARE(order.at("shop_id").get<qint64>(), 0);
        QCOMPARE(order.at("items").at(0).at("item_shop_id").get<qint64>(), 0);
        QCOMPARE(order.at("delivery_charges").get<std::string>(), std::string("0"));
        QCOMPARE(order.at("payment_charges").get<std::string>(), std::string("20"));
        QCOMPARE(order.at("discounted_amount").get<std::string>(), std::string("0.00"));
        QCOMPARE(order.at("items").at(0).at("itemString").get<std::string>(), std::string("__Tea_no"));
        QCOMPARE(order.at("items").at(0).at("combineList").get<std::string>(), std::string("[]"));
        QVERIFY(order.at("table_no").is_null());
        QCOMPARE(order.at("delivery_datetime").get<std::string>(), std::string("04 Mar 2026 03:05 PM"));
        // Sorted by key, delivery_charges would come before this one, so the check also proves
        // that the object keeps its own key order.
        QCOMPARE(order.begin().key(), std::string("extra_charge_label"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestTestOrderPayload)
#include "tst_test_order_payload.moc"
