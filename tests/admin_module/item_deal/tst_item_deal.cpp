// The item deals: their records, the create body as the server expects it
// (its keys in order, its numbers, the order methods, the days, and the
// picture as a file of the form), the update body's old and new lists, the
// editor's rules, and the whole way against the stand-in: a deal of a pizza
// and a drink made with its picture is what the counter's menu download
// offers; it is edited, switched off and deleted; a refused create keeps the
// editor's input and says why.
#include "admin_module/item_deal/model/item_deal_models.h"
#include "admin_module/item_deal/repository/deal_request_service.h"
#include "admin_module/item_deal/repository/item_deal_repository.h"
#include "admin_module/item_deal/state/item_deal_provider.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/core/sync/menu_sync_repository.h"
#include "admin_module/tax_module/model/tax_models.h"
#include "core/select_item/select_item_repository.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "ordering_module/menu/repository/menu_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace itemdeal;

namespace {

// Builds a menu item in memory for tests that need no menu from a server. ownSize is the size an
// item has by itself and sizes are the variants to choose from. The create test covers three
// cases: Cola with an own size of 31, Pepperoni with variants, and Fries with neither.
selectitem::MenuItem item(int id, const QString &name, int categoryId, const QString &category, int ownSize = 0,
                          QList<selectitem::ItemVariant> sizes = {})
{
    selectitem::MenuItem made;
    made.itemId = id;
    made.itemName = name;
    made.itemSizeId = ownSize;
    made.categoryId = categoryId;
    made.categoryName = category;
    made.sizeList = std::move(sizes);
    return made;
}

// One part of a multipart body: its headers' text and its content.
struct Part {
    QByteArray headers;
    QByteArray content;
};

// Cuts a recorded form body at its boundary lines so that each part's headers and content can be
// compared byte for byte.
QList<Part> partsOf(const QByteArray &contentType, const QByteArray &body)
{
    // The 9 skips the word "boundary=" itself. Everything after it counts as the boundary, so it
    // must be the header's last parameter and stand without quotes; a quoted one would match
    // nothing in the body and give an empty list.
    const QByteArray boundary = "--" + contentType.mid(contentType.indexOf("boundary=") + 9);
    QList<Part> parts;
    qsizetype at = body.indexOf(boundary);
    // Two dashes straight after the boundary mark the closing line, which ends the loop without
    // adding a part.
    while (at >= 0 && body.mid(at + boundary.size(), 2) != "--") {
        // The 2 skips the line break that ends the boundary line.
        const qsizetype headStart = at + boundary.size() + 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", headStart);
        // The line break before a boundary belongs to the boundary and not to the content.
        // Searching for both together keeps two stray bytes off the end of the picture.
        const qsizetype next = body.indexOf("\r\n" + boundary, headEnd);
        parts.append({body.mid(headStart, headEnd - headStart), body.mid(headEnd + 4, next - headEnd - 4)});
        // Steps over that line break so that at points to the boundary's dashes again, as the loop
        // condition expects.
        at = next + 2;
    }
    return parts;
}

// Encodes a small one-colour picture in memory. Tests write these bytes to a file and later
// compare them with what arrived, so the picture has to travel unchanged.
QByteArray pngBytes(QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives the first deal of that name, or null when there is none. The pointer leads into the given
// list and holds only while that list is unchanged, so a deal needed after a reload must be
// copied.
const ItemDealModel *dealNamed(const QList<ItemDealModel> &deals, const QString &name)
{
    for (const ItemDealModel &deal : deals)
        if (deal.dealName == name)
            return &deal;
    return nullptr;
}

// Searches every category for the item id and gives null when it is not on the menu. The result
// points into categories, which must outlive it.
const selectitem::MenuItem *pick(const QList<selectitem::MenuCategory> &categories, int id)
{
    for (const selectitem::MenuCategory &category : categories)
        for (const selectitem::MenuItem &each : category.itemList)
            if (each.itemId == id)
                return &each;
    return nullptr;
}

}   // namespace

// Each test that talks to a server builds its own server, client, repository and provider, so no
// deal or editor input passes from one test to the next. Shared are the temporary folder, the
// toast window, the loaded texts and the stored shop id.
class TestItemDeal : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. The order matters: the preferences are pointed at the
    // temporary folder before they are opened, and the asset root is set before the texts are
    // loaded.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        // The request bodies carry this id as "ShopId"; the expected create body below has the
        // same "1001" written out.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        CustomToast::setHost(&m_window);
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
    }

    // Runs before every test function and every data row, so the toast checks see only the toasts
    // of the row at hand.
    void init() { CustomToast::closeAll(); }

    // Prices are read leniently: a number written as text counts, while unreadable text, null and
    // a missing key all give 0 instead of failing the read.
    void readsDetailValues_data()
    {
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("mrp");
        QTest::newRow("price as text") << QByteArray(R"({"DealPrice":"12.5"})") << 12.5 << 0.0;
        QTest::newRow("price not a number") << QByteArray(R"({"DealPrice":"abc","DealMRP":20})") << 0.0 << 20.0;
        QTest::newRow("nothing") << QByteArray("{}") << 0.0 << 0.0;
        QTest::newRow("nulls") << QByteArray(R"({"DealPrice":null,"DealMRP":null,"DealName":null})") << 0.0 << 0.0;
    }

    void readsDetailValues()
    {
        QFETCH(QByteArray, info);
        QFETCH(double, price);
        QFETCH(double, mrp);
        const Json detail = {{"DealInfo", Json::parse(info.toStdString())}};
        const DealDetailsModel read = DealDetailsModel::fromJson(detail);
        QVERIFY(read.dealInfo);
        QCOMPARE(read.dealInfo->dealPrice, price);
        QCOMPARE(read.dealInfo->dealMrp, mrp);
        // The detail holds only "DealInfo"; the missing group list reads as an empty one.
        QVERIFY(read.itemGroupList.isEmpty());
    }

    // A value of another kind than its key allows fails the whole detail.
    void refusesWrongKinds_data()
    {
        // The rows go from the top of the detail down to a size four lists deep. DealStatus as
        // text is refused here, although DealPrice as text is accepted above.
        QTest::addColumn<QByteArray>("detail");
        QTest::newRow("name a number") << QByteArray(R"({"DealInfo":{"DealName":5}})");
        QTest::newRow("status a text") << QByteArray(R"({"DealInfo":{"DealStatus":"1"}})");
        // ShopId as text fails the read, even though the create body itself writes ShopId as text.
        QTest::newRow("dropped key checked") << QByteArray(R"({"DealInfo":{"ShopId":"1001"}})");
        QTest::newRow("group not a map") << QByteArray(R"({"ItemGroupList":[3]})");
        QTest::newRow("info a list") << QByteArray(R"({"DealInfo":[]})");
        QTest::newRow("size id a text") << QByteArray(
            R"({"ItemGroupList":[{"CategoryList":[{"ItemList":[{"ItemId":5,"SizeList":[{"SizeId":"7"}]}]}]}]})");
    }

    void refusesWrongKinds()
    {
        QFETCH(QByteArray, detail);
        // The text is parsed inside the checked expression, and a parse error is a std::exception
        // too. Each row must therefore be valid JSON, or it would pass without testing the reading
        // of the kinds.
        QVERIFY_THROWS_EXCEPTION(std::exception, DealDetailsModel::fromJson(Json::parse(detail.toStdString())));
    }

    void readsListRowsAndSizes()
    {
        const auto row = [](const char *json) { return ItemDealModel::fromJson(Json::parse(json)); };
        // Only a status of 1 makes a deal active, whether it comes as text or as a number. "0",
        // "2" and a missing status all count as inactive.
        QVERIFY(row(R"({"status":"1"})").isActive());
        QVERIFY(row(R"({"status":1})").isActive());
        QVERIFY(!row(R"({"status":"0"})").isActive());
        QVERIFY(!row(R"({"status":"2"})").isActive());
        QVERIFY(!row("{}").isActive());
        // A list row keeps its price as text, so a missing price stays empty and does not become
        // 0. The id is turned into text even when it was sent as a number.
        QCOMPARE(row(R"({"deal_id":7})").dealPrice, QString());
        QCOMPARE(row(R"({"deal_id":7})").dealId, QStringLiteral("7"));
        // A null SizeId falls back to ItemSizeId, which gives 7 here.
        const GroupSizeList size = GroupSizeList::fromJson(Json::parse(R"({"SizeId":null,"ItemSizeId":7})"));
        QCOMPARE(size.size(), 7);
        const GroupItemList bare = GroupItemList::fromJson(Json::parse(R"({"ItemId":4,"SizeList":[]})"));
        QVERIFY(bare.sizeList.isEmpty());
    }

    // Take Away is sent as 1, Dine In as 2 and Delivery as 5. The codes go out in the fixed order
    // 2, 1, 5 whatever the order of choosing: Delivery chosen before Take Away still gives "1,5".
    void buildsOrderMethods_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("method");
        QTest::newRow("all") << QStringList{"Take Away", "Delivery", "Dine In"} << QStringLiteral("2,1,5");
        QTest::newRow("take away and delivery") << QStringList{"Delivery", "Take Away"} << QStringLiteral("1,5");
        QTest::newRow("delivery and dine in") << QStringList{"Delivery", "Dine In"} << QStringLiteral("2,5");
        QTest::newRow("none") << QStringList{} << QString();
    }

    void buildsOrderMethods()
    {
        QFETCH(QStringList, types);
        QFETCH(QString, method);
        QCOMPARE(DealRequestService::buildOrderMethod(types), method);
    }

    // The create body exactly as it goes: a form whose "dealData" is this
    // text, key for key, and whose "file" is the picture.
    void sendsTheCreateBodyWithItsPicture()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("POST", QStringLiteral("/api/FoodDeal/AddDeals"),
                     testsupport::CannedReply::json(
                         R"({"success":true,"response_code":"1","message":"Deal added successfully"})"));
        // Answers a request for the deal list with an empty text, which reads as no deals and not
        // as an error.
        server.reply("GET", QStringLiteral("/api/TablorixRMS/GetAllDealsByShopIDWD"),
                     testsupport::CannedReply::json(R"({"response_code":"1","data":""})"));
        ApiSettings settings;
        // All three endpoints lead to the one fake server, so whichever of them a request uses, it
        // is recorded there.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(server.baseUrl()));
        ApiClient client(settings);
        ItemDealRepository repository(client);
        ItemDealProvider deals(nullptr, repository);
        // A fixed id makes the added group predictable. It serves the editor only: the expected
        // body below numbers the groups 1 and 2 by position and holds no "g2".
        deals.setGroupIdSource([] { return QStringLiteral("g2"); });

        deals.setDealName(QStringLiteral("Pizza & Drink"));
        deals.setDescription(QStringLiteral("Any pizza with a drink"));
        // The editor keeps prices as typed. In the body "120.50" becomes the number 120.5, and the
        // "150" below becomes 150 without a decimal point.
        deals.setPriceText(QStringLiteral("120.50"));
        deals.setMrpText(QStringLiteral("150"));
        deals.toggleOrderType(QStringLiteral("Delivery"));   // beside the Dine In it starts with
        // Cola is picked without a variant, so its own size of 31 is sent as "sizeId".
        const selectitem::MenuItem cola = item(31, QStringLiteral("Cola"), 2, QStringLiteral("Drinks"), 31);
        // The category name is left empty on purpose: the category must still be sent under its id
        // 1, with "categoryName" as an empty text.
        const selectitem::MenuItem pizza = item(5, QStringLiteral("Pepperoni"), 1, QString(), 0,
                                                {{11, QStringLiteral("Small"), 9}, {12, QStringLiteral("Large"), 15}});
        // Items are gathered by category in the order the categories first appear, so Drinks (2)
        // comes before category 1. The two pizza sizes become two entries, 11 and 12, in one
        // category's item list.
        deals.setGroupItems(0, {{cola, std::nullopt}, {pizza, pizza.sizeList[0]}, {pizza, pizza.sizeList[1]}});
        deals.addItemGroup();
        // Fries have neither a chosen variant nor an own size, so "sizeId" is 0.
        deals.setGroupItems(1, {{item(40, QStringLiteral("Fries"), 7, QStringLiteral("Sides")), std::nullopt}});
        // This tax is not selected in the editor, so the create body's "selectedTaxList" stays
        // empty. It is used only by the tax checks at the end of the test.
        tax::FoodShopTaxModel vat;
        vat.foodShopTaxId = 2;
        vat.taxPercentage = 5.0;

        const QString picture = m_dir.filePath(QStringLiteral("deal.png"));
        const QByteArray bytes = pngBytes(Qt::red);
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing the file writes out all its bytes before the create reads the picture by its
        // path.
        file.close();
        QVERIFY(QCoro::waitFor(deals.addDeal(picture)));

        const QList<testsupport::RecordedRequest> sent = server.requestsTo(QStringLiteral("/api/FoodDeal/AddDeals"));
        QCOMPARE(sent.size(), 1);
        const QList<Part> parts = partsOf(sent[0].headers.value("content-type"), sent[0].body);
        // Exactly two parts are expected: the deal's text and the picture.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].headers, QByteArray("Content-Disposition: form-data; name=\"dealData\""));
        // The comparison is by text and not by parsed value, so a changed key order or number form
        // fails it as well. The values not set above show the editor's defaults: status 1, all
        // seven days, both payment methods and a minimum order of 1. New items carry "isAdd" 1,
        // while their categories keep "isAddCategory" at 0.
        const QByteArray golden =
            R"({"ShopId":"1001","DealName":"Pizza & Drink","DealTypeId":"1","DealImage":"","DealDesc":"Any pizza with a drink",)"
            R"("DealPrice":120.5,"TotalDealPrice":120.5,"DealStatus":1,"PercentDiscountOnCart":0,"OrderMethod":"2,5",)"
            R"("PaymentMethod":"Cash,Online","applyDiscount":0,"DealMinOrder":1,"selectedDays":"Mon,Tue,Wed,Thu,Fri,Sat,Sun",)"
            R"("DealMRP":150,"selectedGroupList":[{"GroupNo":1,"selectedCategoryList":[)"
            R"({"DealCategoryId":0,"CategoryId":2,"DealId":0,"ShopId":"1001","GroupNo":1,"selectedItemList":[)"
            R"({"DealItemId":0,"DealCategoryId":0,"categoryId":2,"categoryName":"Drinks","itemId":31,"itemName":"Cola",)"
            R"("sizeId":31,"isAdd":1,"isDelete":0}],"isDeleteCategory":0,"isUpdateCategory":0,"isAddCategory":0},)"
            R"({"DealCategoryId":0,"CategoryId":1,"DealId":0,"ShopId":"1001","GroupNo":1,"selectedItemList":[)"
            R"({"DealItemId":0,"DealCategoryId":0,"categoryId":1,"categoryName":"","itemId":5,"itemName":"Pepperoni",)"
            R"("sizeId":11,"isAdd":1,"isDelete":0},)"
            R"({"DealItemId":0,"DealCategoryId":0,"categoryId":1,"categoryName":"","itemId":5,"itemName":"Pepperoni",)"
            R"("sizeId":12,"isAdd":1,"isDelete":0}],"isDeleteCategory":0,"isUpdateCategory":0,"isAddCategory":0}]},)"
            R"({"GroupNo":2,"selectedCategoryList":[{"DealCategoryId":0,"CategoryId":7,"DealId":0,"ShopId":"1001",)"
            R"("GroupNo":2,"selectedItemList":[{"DealItemId":0,"DealCategoryId":0,"categoryId":7,"categoryName":"Sides",)"
            R"("itemId":40,"itemName":"Fries","sizeId":0,"isAdd":1,"isDelete":0}],"isDeleteCategory":0,)"
            R"("isUpdateCategory":0,"isAddCategory":0}]}],"selectedTaxList":[],"fooddealslanlist":[]})";
        QCOMPARE(parts[0].content, golden);
        // The file name goes without its folder, and the part states the picture's type.
        QCOMPARE(parts[1].headers, QByteArray("Content-Disposition: form-data; name=\"file\"; filename=\"deal.png\"\r\n"
                                              "Content-Type: image/png"));
        QCOMPARE(parts[1].content, bytes);
        // Whole prices go as integers, the tax list by the same rule.
        QCOMPARE(DealRequestService::number(100.0).dump(), std::string("100"));
        QCOMPARE(DealRequestService::number(12.5).dump(), std::string("12.5"));
        AddDealInput taxed;
        taxed.selectedTaxes = {vat};
        // The tax's percentage is what goes out as "tax_amount": 5.0 becomes 5.
        QCOMPARE(DealRequestService::buildAddDealBody(taxed)["selectedTaxList"].dump(),
                 std::string(R"([{"tax_id":2,"tax_amount":5}])"));
        // An input whose price was left unset sends 0, by the same rule for whole numbers.
        QCOMPARE(DealRequestService::buildAddDealBody(taxed)["DealPrice"].dump(), std::string("0"));
    }

    // A picture that is a link or a missing file travels as no file part.
    void sendsNoFileForLinksOrMissingFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("link") << QStringLiteral("http://127.0.0.1:1/DealImage/a.png");
        QTest::newRow("missing") << QStringLiteral("/no/such/deal.png");
        QTest::newRow("none") << QString();
    }

    void sendsNoFileForLinksOrMissingFiles()
    {
        QFETCH(QString, path);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        // The empty object has neither a success marker nor a message, which makes the answer's
        // fallbacks visible below.
        server.reply("POST", QStringLiteral("/api/FoodDeal/AddDeals"), testsupport::CannedReply::json("{}"));
        ApiSettings settings;
        // Only the Admin address is set, and the request still arrives, so this is the endpoint
        // the create uses.
        settings.setBaseUrl(ApiEndpoint::Admin, QUrl(server.baseUrl()));
        ApiClient client(settings);
        ItemDealRepository repository(client);
        const DealWriteAnswer answer = QCoro::waitFor(repository.addDeal(Json::object(), path));
        // No marker of success: not taken, whatever the words.
        QVERIFY(!answer.accepted);
        // The message falls back to the success wording when the reply has none. Callers must
        // therefore decide by accepted and not by the text.
        QCOMPARE(answer.message, QStringLiteral("Deal added successfully"));
        const QList<testsupport::RecordedRequest> sent = server.requestsTo(QStringLiteral("/api/FoodDeal/AddDeals"));
        QCOMPARE(sent.size(), 1);
        // Only the "dealData" part is left; no empty "file" part is sent.
        QCOMPARE(partsOf(sent[0].headers.value("content-type"), sent[0].body).size(), 1);
    }

    // The update's lists of old and new entries, by which the server learns
    // of removals, and the item flags against the stored deal.
    void buildsTheUpdateLists()
    {
        // The stored deal has two groups. Group 1 holds item 5 in sizes 11 and 12 and item 6
        // without sizes, and group 2 is empty. Its own "old_catlist" is empty and one tax has no
        // id, to show that the lists are worked out from the entries themselves.
        const DealDetailsModel stored = DealDetailsModel::fromJson(Json::parse(R"({
            "DealInfo": {"DealId": 9, "DealName": "Old", "DealPrice": 10, "DealStatus": 1},
            "ItemGroupList": [
              {"GroupNo": 1, "old_catlist": "", "CategoryList": [{"CategoryId": 1, "DealCategoryId": 77, "ItemList": [
                  {"ItemId": 5, "SizeList": [{"SizeId": 11}, {"SizeId": 12}]}, {"ItemId": 6, "SizeList": []}]}]},
              {"GroupNo": 2, "CategoryList": []}],
            "TaxList": [{"taxId": 1, "taxName": "Sales Tax", "taxAmount": 8}, {"taxId": null}]})"));
        UpdateDealInput input;
        input.dealId = 9;
        input.storedGroups = stored.itemGroupList;
        input.storedTaxes = stored.taxList;
        // Against the stored deal this pizza keeps size 11, loses 12 and gains 13.
        const selectitem::MenuItem pizza = item(5, QStringLiteral("Pepperoni"), 1, QStringLiteral("Pizzas"), 0,
                                                {{11, QStringLiteral("Small"), 9}, {13, QStringLiteral("Large"), 15}});
        // The edited deal keeps group 1 alone. Item 6 is dropped, and Cola brings in category 2,
        // which the stored group does not have.
        input.groups = {{QStringLiteral("1"),
                         QStringLiteral("Item Group 1"),
                         {{pizza, pizza.sizeList[0]},
                          {pizza, pizza.sizeList[1]},
                          {item(8, QStringLiteral("Cola"), 2, QStringLiteral("Drinks")), std::nullopt}}}};
        input.price = 12;
        input.totalPrice = 12;
        const Json body = DealRequestService::buildUpdateDealBody(input);
        // The old list comes from the stored groups and the new one from the editor's. Group 2
        // stands only in the old list, which marks it as removed.
        QCOMPARE(body["old_grouplist"], Json("1,2"));
        QCOMPARE(body["new_grouplist"], Json("1"));
        // The stored tax with a null id is left out of the list.
        QCOMPARE(body["old_taxlist"], Json("1"));
        // An MRP that was not set goes as null, not as 0.
        QCOMPARE(body["DealMRP"], Json());
        // The kinds differ from the create body: there DealTypeId is the text "1" and
        // applyDiscount the number 0, while here DealTypeId is a number and applyDiscount a text.
        QCOMPARE(body["DealTypeId"], Json(1));
        QCOMPARE(body["applyDiscount"], Json("1"));
        const Json &group = body["selectedGroupList"][0];
        // Built from the stored group's categories, so the empty "old_catlist" in the stored data
        // has no effect.
        QCOMPARE(group["old_catlist"], Json("1"));
        QCOMPARE(group["new_catlist"], Json("1,2"));
        // Counts chosen entries and not dishes: the pizza in two sizes and the Cola make 3.
        QCOMPARE(group["totalItems"], Json(3));
        const Json &pizzas = group["selectedCategoryList"][0];
        // The update spells this key "CategoryID", while the create body has "CategoryId".
        QCOMPARE(pizzas["CategoryID"], Json(1));
        // The stored category's id of 77 is carried over, and the category is not flagged as new.
        QCOMPARE(pizzas["DealCategoryId"], Json(77));
        QCOMPARE(pizzas["isAddCategory"], Json(0));
        // Each entry is the item id and the size id joined by an underscore, with 0 for an item
        // without sizes, so item 6 gives "6_0". Comparing the two lists shows 5_12 and 6_0 as
        // removed and 5_13 as added.
        QCOMPARE(pizzas["old_prolist"], Json("5_11,5_12,6_0"));
        QCOMPARE(pizzas["new_prolist"], Json("5_11,5_13"));
        // The flag follows the pair of item and size: 5_11 was stored, so it is 0, while 5_13 is
        // new and gets 1, although item 5 itself was already in the deal.
        QCOMPARE(pizzas["selectedItemList"][0]["isAdd"], Json(0));
        QCOMPARE(pizzas["selectedItemList"][1]["isAdd"], Json(1));
        const Json &drinks = group["selectedCategoryList"][1];
        // Category 2 is not in the stored group, so it is flagged as new and its old list is
        // empty.
        QCOMPARE(drinks["isAddCategory"], Json(1));
        QCOMPARE(drinks["old_prolist"], Json(""));
    }

    void fillsTheEditorFromAStoredDeal()
    {
        testsupport::FakeHttpServer server;
        ApiClient client;
        ItemDealRepository repository(client);
        ItemDealProvider deals(nullptr, repository);
        // The detail is uneven on purpose: an order method given by name with spaces around it, a
        // size known only by "ItemSizeId", an item that is not on the menu, and one tax without a
        // name.
        const DealDetailsModel stored = DealDetailsModel::fromJson(Json::parse(R"({
            "DealInfo": {"DealId": 9, "DealName": "Lunch", "DealPrice": 120, "DealMRP": 0, "DealStatus": 0,
                         "OrderMethod": " Pickup ,3"},
            "ItemGroupList": [{"GroupNo": 2, "CategoryList": [{"CategoryId": 4, "ItemList": [
                {"ItemId": 5, "SizeList": [{"SizeId": null, "ItemSizeId": 12}]}, {"ItemId": 99, "SizeList": []}]}]}],
            "TaxList": [{"taxId": 1}, {"taxId": 50, "taxName": "Levy", "taxAmount": 2.5}]})"));
        tax::FoodShopTaxModel sales;
        sales.foodShopTaxId = 1;
        sales.taxName = QStringLiteral("Sales Tax");
        const QList<selectitem::MenuCategory> menu = {
            {4,
             QStringLiteral("Pizzas"),
             {item(5, QStringLiteral("Pepperoni"), 4, QStringLiteral("Pizzas"), 0,
                   {{12, QStringLiteral("Large"), 15}})}}};
        deals.populateFromDealDetails(stored, menu, {sales});
        QVERIFY(deals.isEditMode());
        QVERIFY(!deals.isActive());
        // The stored number 120 is shown with one decimal, while an MRP of 0 leaves its field
        // empty.
        QCOMPARE(deals.priceText(), QStringLiteral("120.0"));
        QCOMPARE(deals.mrpText(), QString());
        // The name is trimmed and "Pickup" read as Take Away. The code 3 is read as Delivery,
        // though Delivery is written as 5 when a deal is sent.
        QCOMPARE(deals.orderTypes(), (QStringList{"Take Away", "Delivery"}));
        QCOMPARE(deals.selectedTaxes().size(), 2);
        // Tax 1 came without a name and takes it from the shop's taxes. Tax 50 is unknown to the
        // shop and is kept with its stored name and amount.
        QCOMPARE(deals.selectedTaxes()[0].taxName, QStringLiteral("Sales Tax"));
        QCOMPARE(deals.selectedTaxes()[1].taxPercentage, 2.5);
        QCOMPARE(deals.itemGroups().size(), 1);
        const ItemGroupModel &group = deals.itemGroups()[0];
        // The name follows the stored GroupNo of 2, not the group's position in the list.
        QCOMPARE(group.name, QStringLiteral("Item Group 2"));
        QCOMPARE(group.items.size(), 2);
        // The null SizeId gives way to ItemSizeId 12, which matches the menu's Large, so the key
        // is "5_12".
        QCOMPARE(group.items[0].selectionKey(), QStringLiteral("5_12"));
        // Off the menu: kept under its id with its category, and sent again.
        QCOMPARE(group.items[1].item.itemId, 99);
        QCOMPARE(group.items[1].item.itemName, QString());
        QCOMPARE(group.items[1].item.categoryId, 4);

        // The editor's groups: numbered by count, at least one kept.
        deals.reset();
        QCOMPARE(deals.orderTypes(), QStringList{"Dine In"});
        // The counter gives every added group an id of its own.
        int next = 0;
        deals.setGroupIdSource([&next] { return QString::number(++next); });
        deals.addItemGroup();
        deals.addItemGroup();
        deals.removeItemGroup(1);
        deals.addItemGroup();
        QStringList names;
        for (const ItemGroupModel &each : deals.itemGroups())
            names.append(each.name);
        // Two additions give groups 1, 2 and 3, and removing index 1 leaves 1 and 3. The next
        // group is named by the count of two plus one, so "Item Group 3" appears twice. Names can
        // repeat and cannot serve to tell groups apart.
        QCOMPARE(names, (QStringList{"Item Group 1", "Item Group 3", "Item Group 3"}));
        // An index past the end is ignored.
        deals.removeItemGroup(5);
        QCOMPARE(deals.itemGroups().size(), 3);
        deals.reset();
        // The last remaining group cannot be removed.
        deals.removeItemGroup(0);
        QCOMPARE(deals.itemGroups().size(), 1);
    }

    // The whole way against the stand-in, as the owner and the counter go.
    void aDealMadeInTheBackOfficeIsTheCountersDeal()
    {
        std::unique_ptr<BackendStub> stub;
        quint16 port = 0;
        quint16 pushPort = 0;
        standin::start(stub, port, {.pushPort = &pushPort});
        // A failed check inside the start helper returns only from the helper. Without this test
        // the function would go on without a running server.
        if (QTest::currentTestFailed())
            return;
        ApiClient client(standin::settingsFor(port, pushPort));
        ItemDealRepository repository(client);
        menusync::MenuSyncRepository syncRepository(client);
        menusync::MenuSyncProvider sync(syncRepository);
        // The sync provider is handed over here, unlike in the other tests, so that a saved deal
        // can send out its menu change notice.
        ItemDealProvider deals(&sync, repository);
        SelectItemRepository selection(client, QStringLiteral("/api/TablorixRMS"));
        const QList<selectitem::MenuCategory> menu = QCoro::waitFor(selection.fetchMenu());
        // Finds a menu item by id and picks a size by its position; -1 means no size. An unknown
        // id gives an empty selection instead of following a null pointer.
        const auto chosen = [&menu](int id, int sizeIndex = -1) {
            const selectitem::MenuItem *found = pick(menu, id);
            return found
                       ? selectitem::SelectedItem{*found, sizeIndex < 0 ? std::nullopt
                                                                        : std::optional(found->sizeList.at(sizeIndex))}
                       : selectitem::SelectedItem{};
        };
        // Checked first because the deal below takes the second of these sizes by position.
        QVERIFY(pick(menu, 103) && pick(menu, 103)->sizeList.size() == 3);

        QCoro::waitFor(deals.getAllDeals());
        const int before = int(deals.deals().size());
        deals.setDealName(QStringLiteral("Pizza and a Drink"));
        deals.setDescription(QStringLiteral("One pizza, one drink"));
        deals.setPriceText(QStringLiteral("14"));
        deals.toggleOrderType(QStringLiteral("Take Away"));
        deals.setGroupItems(0, {chosen(101), chosen(102), chosen(103, 1)});
        deals.addItemGroup();
        deals.setGroupItems(1, {chosen(201), chosen(204, 0), chosen(206), chosen(207)});
        const QString picture = m_dir.filePath(QStringLiteral("combo.png"));
        const QByteArray bytes = pngBytes(Qt::blue);
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Read just before the create, so that the difference counts the create's own notice
        // alone.
        const int notices = stub->menuChangeNotices();
        QVERIFY(QCoro::waitFor(deals.addDeal(picture)));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success), QStringList{"Deal added successfully"});
        QCOMPARE(stub->menuChangeNotices(), notices + 1);
        QCOMPARE(deals.deals().size(), before + 1);
        QVERIFY(dealNamed(deals.deals(), QStringLiteral("Pizza and a Drink")));
        // A copy and not a pointer, since later saves and reloads change the provider's list while
        // the id and picture name are still needed.
        const ItemDealModel made = *dealNamed(deals.deals(), QStringLiteral("Pizza and a Drink"));
        QVERIFY(made.isActive());
        // The picture is looked up under the name the server gave it and must hold the same bytes
        // as the file.
        QCOMPARE(stub->uploadedDealPicture(made.dealImage), bytes);

        // The counter's menu download offers it with its groups, as its deal builder takes them.
        menu::MenuRepository counter(client, nullptr);
        // Kept in a local variable because offered points into its deal list.
        const menu::MenuModel counterMenu = QCoro::waitFor(counter.getRestaurantMenu()).menu;
        const menu::MenuDealModel *offered = nullptr;
        for (const menu::MenuDealModel &deal : *counterMenu.dealList)
            if (deal.dealName == QStringLiteral("Pizza and a Drink"))
                offered = &deal;
        QVERIFY(offered);
        QCOMPARE(offered->dealPrice, 14.0);
        QCOMPARE(offered->dealStatus, 1);
        // Dine In, the editor's default, and the added Take Away give "2,1". The deal is thus open
        // to method 1 and closed to 5, which is Delivery.
        QCOMPARE(offered->orderMethod, QStringLiteral("2,1"));
        QVERIFY(offered->isAvailableForOrderMethod(QStringLiteral("1")));
        QVERIFY(!offered->isAvailableForOrderMethod(QStringLiteral("5")));
        QCOMPARE(offered->itemGroupList->size(), 2);
        const QList<menu::MenuItemModel> pizzas = *offered->itemGroupList->at(0).categoryList->at(0).itemListWidget;
        QCOMPARE(pizzas.size(), 3);
        QCOMPARE(pizzas[2].itemName, QStringLiteral("Pepperoni"));
        // The menu has three sizes of this pizza, but the deal offers only the chosen one, the
        // Medium.
        QCOMPARE(pizzas[2].sizeListWidget->size(), 1);
        QCOMPARE(pizzas[2].sizeListWidget->front().sizeName, QStringLiteral("Medium"));
        // Summed over the categories, so the check does not depend on how the four drinks are
        // divided among them.
        int drinks = 0;
        for (const menu::MenuCategoryModel &category : *offered->itemGroupList->at(1).categoryList)
            drinks += int(category.itemListWidget->size());
        QCOMPARE(drinks, 4);

        // Opened for editing it comes back as made; a new price and no drink of four.
        QCoro::waitFor(deals.getDealByDealId(made.dealId));
        QVERIFY(deals.currentDetail());
        // The menu is passed in so that the stored ids find their names and sizes again.
        deals.populateFromDealDetails(*deals.currentDetail(), menu, {});
        QCOMPARE(deals.dealName(), QStringLiteral("Pizza and a Drink"));
        QCOMPARE(deals.itemGroups().size(), 2);
        QCOMPARE(deals.itemGroups()[0].items.size(), 3);
        // Item 103 with size 1032, the Medium chosen when the deal was made.
        QCOMPARE(deals.itemGroups()[0].items[2].selectionKey(), QStringLiteral("103_1032"));
        QCOMPARE(deals.itemGroups()[1].items.size(), 4);
        deals.setPriceText(QStringLiteral("13.5"));
        deals.removeGroupItem(1, deals.itemGroups()[1].items[3]);
        // The picture is given as a link to the one already stored, so there is no file to send.
        // The check below shows that the deal keeps its picture name.
        QVERIFY(QCoro::waitFor(deals.updateDeal(dealImageLink(port, made.dealImage))));
        // The menu is downloaded anew, as the first download still holds the deal before the edit.
        const menu::MenuModel changed = QCoro::waitFor(counter.getRestaurantMenu()).menu;
        for (const menu::MenuDealModel &deal : *changed.dealList)
            if (deal.dealName == QStringLiteral("Pizza and a Drink")) {
                QCOMPARE(deal.dealPrice, 13.5);
                QCOMPARE(deal.dealImage, made.dealImage);
                QCOMPARE(deal.itemGroupList->at(1).categoryList->at(0).itemListWidget->size(), 3);
            }

        // Switched off, it is listed so; deleted before any order, it is gone.
        QCoro::waitFor(deals.updateDealStatus(made.dealId, QStringLiteral("0")));
        // Reads the provider's own list, which must show the new status once the switch has
        // finished.
        QVERIFY(!dealNamed(deals.deals(), QStringLiteral("Pizza and a Drink"))->isActive());
        QVERIFY(QCoro::waitFor(deals.deleteDeal(made.dealId)));
        QVERIFY(!dealNamed(deals.deals(), QStringLiteral("Pizza and a Drink")));

        // A deal a counter has sold stays: the server says so and the list keeps it.
        CustomToast::closeAll();
        // The order's content is itself a JSON text inside the JSON, hence the dump. It names deal
        // 902, which ties that deal to an order.
        const Json order = {{"pos_order_id", "T1-900"},
                            {"order_id", "T1-900"},
                            {"pos_order_object", Json{{"deals", Json::array({Json{{"order_dealid", 902}}})}}.dump()}};
        auto uploading =
            client.send(ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/TablorixWD/SyncPosOrder"), order));
        // The order must have reached the server before the delete below is tried, or nothing
        // would stand against deleting the deal.
        QVERIFY(QCoro::waitFor(std::move(uploading)).answered());
        QVERIFY(!QCoro::waitFor(deals.deleteDeal(QStringLiteral("902"))));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{"You can't delete this deal, this deal is associated with orders."});
        // Loaded again so that the check sees the server's list and not one the provider kept from
        // before.
        QCoro::waitFor(deals.getAllDeals());
        QVERIFY(dealNamed(deals.deals(), QStringLiteral("Burger Lunch")));
    }

    // A create the server refuses is shown with its reason and keeps the input.
    void aRefusedCreateKeepsTheInput()
    {
        std::unique_ptr<BackendStub> stub;
        quint16 port = 0;
        standin::start(stub, port);
        if (QTest::currentTestFailed())
            return;
        ApiClient client(standin::settingsFor(port));
        ItemDealRepository repository(client);
        ItemDealProvider deals(nullptr, repository);
        QCoro::waitFor(deals.getAllDeals());
        const int before = int(deals.deals().size());
        deals.setDealName(QStringLiteral("Ghost Deal"));
        deals.setDescription(QStringLiteral("Made of a dish that is gone"));
        deals.setPriceText(QStringLiteral("9"));
        deals.setGroupItems(0, {{item(4242, QStringLiteral("Gone"), 1, QStringLiteral("Pizzas")), std::nullopt}});
        QVERIFY(!QCoro::waitFor(deals.addDeal(std::nullopt)));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{"An item of group 1 is not on the menu"});
        QVERIFY(testsupport::toastTexts(CustomToast::Kind::Success).isEmpty());
        // The editor is not cleared after a refusal, and the saving mark is taken back so that the
        // owner can correct the input and save again.
        QCOMPARE(deals.dealName(), QStringLiteral("Ghost Deal"));
        QCOMPARE(deals.itemGroups()[0].items.size(), 1);
        QVERIFY(!deals.isSaving());
        // A fresh load shows that the refused deal was not stored either.
        QCoro::waitFor(deals.getAllDeals());
        QCOMPARE(deals.deals().size(), before);

        // A refused update says so too and keeps the editor.
        QCoro::waitFor(deals.getDealByDealId(QStringLiteral("901")));
        QVERIFY(deals.currentDetail());
        // With an empty menu the items are kept by their ids alone, which is enough for this
        // update.
        deals.populateFromDealDetails(*deals.currentDetail(), {}, {});
        deals.setPriceText(QStringLiteral("0"));
        // The refused create's toast is still open and would otherwise be counted with the next
        // one.
        CustomToast::closeAll();
        QVERIFY(!QCoro::waitFor(deals.updateDeal(std::nullopt)));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{"Deal price must be above 0"});
        QVERIFY(deals.isEditMode());
    }

    // A second save while one runs, and a second switch of the same deal, send nothing.
    void oneRequestPerDealAtATime()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        testsupport::CannedReply held = testsupport::CannedReply::json(R"({"response_code":"1"})");
        // A held reply stays unanswered until it is released, which keeps the requests running
        // side by side while the checks are made.
        held.held = true;
        server.reply("GET", QStringLiteral("/api/TablorixRMS/UpdateDealStatusWD"), held);
        testsupport::CannedReply heldAdd = testsupport::CannedReply::json(R"({"response_code":"1","message":"ok"})");
        heldAdd.held = true;
        server.reply("POST", QStringLiteral("/api/FoodDeal/AddDeals"), heldAdd);
        server.reply("GET", QStringLiteral("/api/TablorixRMS/GetAllDealsByShopIDWD"),
                     testsupport::CannedReply::json(R"({"response_code":"1","data":"[]"})"));
        ApiSettings settings;
        for (ApiEndpoint endpoint : {ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(server.baseUrl()));
        ApiClient client(settings);
        ItemDealRepository repository(client);
        ItemDealProvider deals(nullptr, repository);
        // A task runs at once up to its first wait, so the first call has marked deal 5 as busy
        // before the second call begins.
        auto first = deals.updateDealStatus(QStringLiteral("5"), QStringLiteral("0"));
        auto second = deals.updateDealStatus(QStringLiteral("5"), QStringLiteral("1"));
        // The block is per deal: deal 6 may be switched while deal 5 is still waiting.
        auto other = deals.updateDealStatus(QStringLiteral("6"), QStringLiteral("1"));
        auto saving = deals.addDeal(std::nullopt);
        // Returns false without waiting for the running save. Had it sent a request, it would wait
        // here for a reply that is not yet released.
        QVERIFY(!QCoro::waitFor(deals.addDeal(std::nullopt)));
        // Three held requests are expected: the switches of deals 5 and 6 and one create. The
        // check is retried because they arrive only as the event loop runs.
        QTRY_COMPARE(server.heldCount(), 3);
        QVERIFY(deals.isUpdatingStatus(QStringLiteral("5")));
        QVERIFY(deals.isSaving());
        QCOMPARE(server.releaseHeld(), 3);
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCoro::waitFor(std::move(other));
        QVERIFY(QCoro::waitFor(std::move(saving)));
        // Four switches and saves got through or were dropped as planned: deals 5 and 6 were sent
        // once each, and the create once.
        QCOMPARE(server.requestsTo(QStringLiteral("/api/TablorixRMS/UpdateDealStatusWD")).size(), 2);
        QCOMPARE(server.requestsTo(QStringLiteral("/api/FoodDeal/AddDeals")).size(), 1);
        // The mark is removed when the request ends, so the deal can be switched again.
        QVERIFY(!deals.isUpdatingStatus(QStringLiteral("5")));
    }

    void deleteAnswers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("failures");
        // These replies have no response code, so the wording decides whether the deal counts as
        // deleted.
        QTest::newRow("deleted") << QByteArray(R"({"message":"Deal has been deleted successfully."})") << true
                                 << QStringList();
        // The server's long sentence about earlier orders is replaced by the app's own shorter
        // text, while other refusals, such as "Locked" below, are shown as they came.
        QTest::newRow("ordered before")
            << QByteArray("{\"message\":\"This deal has been ordered previously. So you can\'t delete this deal, "
                          "but you can de-activate this deal.\"}")
            << false << QStringList{"You can't delete this deal, this deal is associated with orders."};
        QTest::newRow("other words") << QByteArray(R"({"message":"Locked"})") << false << QStringList{"Locked"};
        // Without a message the delete counts as failed, but there is nothing to show and so no
        // toast.
        QTest::newRow("no words") << QByteArray("{}") << false << QStringList();
    }

    void deleteAnswers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, deleted);
        QFETCH(QStringList, failures);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/api/TablorixRMS/DeleteDealWD"), testsupport::CannedReply::json(reply));
        server.reply("GET", QStringLiteral("/api/TablorixRMS/GetAllDealsByShopIDWD"),
                     testsupport::CannedReply::json(R"({"response_code":"1","data":null})"));
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Web, QUrl(server.baseUrl()));
        ApiClient client(settings);
        ItemDealRepository repository(client);
        ItemDealProvider deals(nullptr, repository);
        QCOMPARE(QCoro::waitFor(deals.deleteDeal(QStringLiteral("3"))), deleted);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), failures);
        // The list is loaded again only after a successful delete; a refused one changes nothing
        // and costs no second request.
        QCOMPARE(server.requestsTo(QStringLiteral("/api/TablorixRMS/GetAllDealsByShopIDWD")).size(), deleted ? 1 : 0);
    }

    // List replies: empty forms give no deals; data that is not a text fails the load.
    void listReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fails");
        // The deals come as a JSON text inside the reply's JSON. An empty text, an empty list in
        // the text and null are all valid ways to say there are none.
        QTest::newRow("empty text") << QByteArray(R"({"data":""})") << 0 << false;
        QTest::newRow("empty list") << QByteArray(R"({"data":"[]"})") << 0 << false;
        QTest::newRow("null") << QByteArray(R"({"data":null})") << 0 << false;
        QTest::newRow("one") << QByteArray("{\"data\":\"[{\\\"deal_id\\\":1}]\"}") << 1 << false;
        // The list is empty here too, but it is not wrapped in a text, so it counts as a failed
        // load.
        QTest::newRow("a list, not a text") << QByteArray(R"({"data":[]})") << 0 << true;
    }

    void listReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, count);
        QFETCH(bool, fails);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/api/TablorixRMS/GetAllDealsByShopIDWD"),
                     testsupport::CannedReply::json(reply));
        ApiSettings settings;
        settings.setBaseUrl(ApiEndpoint::Web, QUrl(server.baseUrl()));
        ApiClient client(settings);
        ItemDealRepository repository(client);
        ItemDealProvider deals(nullptr, repository);
        QCoro::waitFor(deals.getAllDeals());
        QCOMPARE(deals.deals().size(), count);
        // A failed load shows exactly one toast, and the loading mark must be cleared in that case
        // as well.
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure).size(), fails ? 1 : 0);
        QVERIFY(!deals.isListLoading());
    }

private:
    static QString dealImageLink(quint16 port, const QString &name)
    {
        return standin::urlOf(port) + QStringLiteral("/DealImage/") + name;
    }

    // Holds the preferences file and the pictures, and is deleted together with the test object.
    QTemporaryDir m_dir;
    // The window that toasts are shown in; as a member it lasts through all the tests.
    QWidget m_window;
};

// The moc file is included after this line because a Q_OBJECT class declared in a .cpp file needs
// its generated code in the same file.
TABLORIX_GUARDED_TEST_MAIN(TestItemDeal)
#include "tst_item_deal.moc"
