// The menu scanner's answer as read and written back for the import: the
// tolerant number and flag readers, the list and count rules, and the
// import body's key order.
#include "admin_module/ai_menu_upload/model/ai_menu_scan_models.h"

#include <nlohmann/json.hpp>

#include <QTest>

using namespace aimenu;

// Feeds JSON text to the scan readers and models and compares what comes out: single values, whole
// answers, the text written back and edited copies. One table drives the number, decimal and flag
// readers together, so each row fixes three answers for the same input. The other slots build
// their own answer or record in place and share no state, so they can run alone or in another
// order. Nothing here needs an event loop, which is why the plain appless main is enough.
class TestMenuScanRecords : public QObject {
    Q_OBJECT

private slots:
    void readers_data();
    void readers();
    void answerReadLeniently();
    void writtenBackInOrder();
    void copiesKeepOrRecount();
};

void TestMenuScanRecords::readers_data()
{
    QTest::addColumn<QString>("value");   // JSON text
    QTest::addColumn<qint64>("asInt");
    QTest::addColumn<double>("asDouble");
    QTest::addColumn<bool>("asBool");

    QTest::newRow("integer") << "7" << qint64(7) << 7.0 << true;
    QTest::newRow("zero") << "0" << qint64(0) << 0.0 << false;
    // The integer reader cuts instead of rounding: 7.9 gives 7, and the next row's -7.9 gives -7,
    // where rounding down would give -8.
    QTest::newRow("real cut toward zero") << "7.9" << qint64(7) << 7.9 << true;
    QTest::newRow("negative real") << "-7.9" << qint64(-7) << -7.9 << true;
    QTest::newRow("real zero") << "0.0" << qint64(0) << 0.0 << false;
    // A number is true when it is not zero, so 2 counts as well as 1.
    QTest::newRow("two") << "2" << qint64(2) << 2.0 << true;
    // Text follows a different flag rule from numbers: the text 15 reads as the number 15 but is
    // not true.
    QTest::newRow("whole text") << "\"15\"" << qint64(15) << 15.0 << false;
    QTest::newRow("text with blanks") << "\" 42 \"" << qint64(42) << 42.0 << false;
    // A fraction in text is not cut the way a real number is: the integer reader falls back to 0
    // here, while the number 7.9 gave 7.
    QTest::newRow("decimal text") << "\"7.9\"" << qint64(0) << 7.9 << false;
    // The comma is taken neither as a decimal point nor as a thousands mark: the result is 0, not
    // 15 or 1500.
    QTest::newRow("decimal comma") << "\"15,00\"" << qint64(0) << 0.0 << false;
    QTest::newRow("text one") << "\"1\"" << qint64(1) << 1.0 << true;
    // Flag words are trimmed and matched without regard to case, but only as whole words: the y
    // further down stays false.
    QTest::newRow("Yes with blanks") << "\"  Yes \"" << qint64(0) << 0.0 << true;
    QTest::newRow("TRUE") << "\"TRUE\"" << qint64(0) << 0.0 << true;
    QTest::newRow("y") << "\"y\"" << qint64(0) << 0.0 << false;
    QTest::newRow("text zero") << "\"0\"" << qint64(0) << 0.0 << false;
    QTest::newRow("empty text") << "\"\"" << qint64(0) << 0.0 << false;
    // A JSON true is not turned into 1 by the number readers.
    QTest::newRow("flag true") << "true" << qint64(0) << 0.0 << true;
    QTest::newRow("flag false") << "false" << qint64(0) << 0.0 << false;
    QTest::newRow("null") << "null" << qint64(0) << 0.0 << false;
    // A list or map falls back to 0 and false without an exception, even when the list holds a
    // single usable number.
    QTest::newRow("list") << "[1]" << qint64(0) << 0.0 << false;
    QTest::newRow("map") << "{\"a\":1}" << qint64(0) << 0.0 << false;
}

void TestMenuScanRecords::readers()
{
    QFETCH(QString, value);
    QFETCH(qint64, asInt);
    QFETCH(double, asDouble);
    QFETCH(bool, asBool);
    const Json json = Json::parse(value.toStdString());
    QCOMPARE(_parseInt(json), asInt);
    QCOMPARE(_parseDouble(json), asDouble);
    QCOMPARE(_parseBool(json), asBool);
}

void TestMenuScanRecords::answerReadLeniently()
{
    const Json answer = Json::parse(R"({
        "status": "success", "shop_id": 42, "menu_id": null, "total_files": "2", "total_items": 7.9,
        "categories": [
            "not a category",
            {"category": "Mains", "items": [{"name": "Soup", "price": "15", "is_veg": " Yes ", "is_alcohol": 0.0},
                                            {"name": "Stew", "price": "15,00", "is_veg": 2},
                                            {"name": "Pie", "price": null, "is_veg": "y"}, 5]},
            {"category": "Drinks", "item_count": "9", "items": "none"}
        ],
        "images": {"not": "a list"},
        "performance_metrics": []
    })");
    const AiMenuScanResponseModel read = AiMenuScanResponseModel::fromJson(answer);
    QCOMPARE(read.shopId, QStringLiteral("42"));
    // A null id becomes empty text, not the word null.
    QCOMPARE(read.menuId, QString());
    QCOMPARE(read.totalFiles, qint64(2));
    QCOMPARE(read.totalItems, qint64(7));
    QVERIFY(read.images.isEmpty());
    // A list where the metrics map belongs gives the default record, just as the map sent for the
    // images gives an empty list.
    QCOMPARE(read.performanceMetrics, PerformanceMetricsModel());
    // The plain text among the categories is dropped, so three entries leave two.
    QCOMPARE(read.categories.size(), 2);

    const MenuCategoryModel &mains = read.categories[0];
    // The count of a category that sent none is the raw list's length.
    QCOMPARE(mains.itemCount, qint64(4));
    // The bare 5 is left out of the items although the count above includes it: four raw entries,
    // three records.
    QCOMPARE(mains.items.size(), 3);
    QCOMPARE(mains.items[0].price, 15.0);
    QVERIFY(mains.items[0].isVeg);
    QVERIFY(!mains.items[0].isAlcohol);
    QCOMPARE(mains.items[1].price, 0.0);
    QVERIFY(mains.items[1].isVeg);
    QCOMPARE(mains.items[2].price, 0.0);
    QVERIFY(!mains.items[2].isVeg);
    // A count that was sent wins over the list: the text 9 is kept even though the items are
    // unusable and read as empty.
    QCOMPARE(read.categories[1].itemCount, qint64(9));
    QVERIFY(read.categories[1].items.isEmpty());

    QVERIFY(AiMenuScanResponseModel::fromJson(Json::parse(R"({"categories": "x"})")).categories.isEmpty());
}

void TestMenuScanRecords::writtenBackInOrder()
{
    // The keys come in another order than the expected body, so a match shows that the order is
    // set by the writing and not carried over from the answer.
    const Json answer = Json::parse(R"({
        "performance_metrics": {"optimization_enabled": "true", "concurrent_workers": "4", "items_per_second": 2},
        "categories": [{"items": [{"source_image": "a.png", "name": "Tea", "price": 2}], "category": "Drinks"}],
        "files_processed": [{"filename": "menu.png", "items_extracted": "1"}],
        "images": [{"filename": "menu.png", "size": "120"}],
        "status": "success", "shop_id": "1001"
    })");
    const AiMenuScanResponseModel read = AiMenuScanResponseModel::fromJson(answer);
    const Json written = read.toJson();
    // Comparing the dumped text checks key order and number form, which comparing records would
    // not: price 2 is written as 2.0 and the size text as 120. The missing total_categories stays
    // 0 despite one category, while item_count becomes 1 from the list.
    QCOMPARE(
        QString::fromStdString(written.dump()),
        QStringLiteral(
            R"({"status":"success","processing_time_seconds":0.0,"shop_id":"1001","menu_id":"","total_files":0,)"
            R"("total_items":0,"total_categories":0,"files_processed":[{"filename":"menu.png","saved_filename":"",)"
            R"("items_extracted":1,"skipped_duplicate":false}],"categories":[{"category":"Drinks","item_count":1,)"
            R"("items":[{"name":"Tea","description":"","price":2.0,"is_veg":false,"is_alcohol":false,)"
            R"("source_image":"a.png"}]}],"images":[{"filename":"menu.png","path":"","url":"","size":120,)"
            R"("hash":""}],"performance_metrics":{"total_processing_time_seconds":0.0,"upload_time_seconds":0.0,)"
            R"("extraction_time_seconds":0.0,"avg_time_per_image_seconds":0.0,"items_per_second":2.0,)"
            R"("concurrent_workers":4,"optimization_enabled":true}})"));
    QCOMPARE(AiMenuScanResponseModel::fromJson(written), read);
}

void TestMenuScanRecords::copiesKeepOrRecount()
{
    MenuCategoryModel category;
    category.category = QStringLiteral("Mains");
    // Twelve differs from the single item below, so a kept count can be told from a fresh one.
    category.itemCount = 12;
    category.items = {
        MenuItemModel{QStringLiteral("Soup"), QStringLiteral("hot"), 4, true, false, QStringLiteral("p1")}};

    const MenuCategoryModel renamed = category.copyWith(QStringLiteral("Main courses"));
    QCOMPARE(renamed.category, QStringLiteral("Main courses"));
    QCOMPARE(renamed.itemCount, qint64(12));

    // The second argument of the copy is the price, not the description that stands second in the
    // record, so the description is kept.
    const MenuItemModel repriced = category.items[0].copyWith(QStringLiteral("Broth"), 5.5);
    QCOMPARE(repriced,
             (MenuItemModel{QStringLiteral("Broth"), QStringLiteral("hot"), 5.5, true, false, QStringLiteral("p1")}));
    // An empty optional keeps the name, while a new list replaces the count with its own length:
    // 12 becomes 2, equal items counted separately.
    const MenuCategoryModel refilled = category.copyWith(std::nullopt, QList<MenuItemModel>{repriced, repriced});
    QCOMPARE(refilled.category, QStringLiteral("Mains"));
    QCOMPARE(refilled.itemCount, qint64(2));
}

QTEST_APPLESS_MAIN(TestMenuScanRecords)
#include "tst_menu_scan_records.moc"
