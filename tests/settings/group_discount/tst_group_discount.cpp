// The group-discount exclusions against a fake back end: the server's
// records merged over the stored ones, a menu change that drops the stored
// ones only once both downloads worked, and saves that never report a failed
// request as success.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/group_discount_models.h"
#include "settings/group_discount/group_discount_provider.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using settings::GroupDiscountProvider;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using Exclusions = std::map<int, QStringList>;
using Statuses = std::map<QString, int>;

// The map types go by their aliases because the comma in std::map<int, QStringList> would split
// the macro's argument in two. The declarations let these types serve as data columns.
Q_DECLARE_METATYPE(Exclusions)
Q_DECLARE_METATYPE(Statuses)
Q_DECLARE_METATYPE(CannedReply)

namespace {

// JSON written with single quotes, for readability.
static QByteArray js(const char *text)
{
    // Each single quote is replaced, so text passed here cannot contain an apostrophe of its own.
    return QByteArray(text).replace('\'', '"');
}

// Adding and updating are separate paths, which lets the tests tell from the path alone whether
// the provider took a category as new to the server. A clear has no path of its own: it is an
// update with empty item_ids.
const QString kMenu = QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026");
const QString kRecords = QStringLiteral("/api/UserMaster/GetFoodItemDiscountByShopId");
const QString kAdd = QStringLiteral("/api/UserMaster/AddFoodItemDiscount");
const QString kUpdate = QStringLiteral("/api/UserMaster/UpdateFoodItemDiscount");

// Categories 1 (items 11, 12), 2 (item 21) and 3 (no items).
const QByteArray kMenuReply =
    js("{'success':true,'data':{'CategoryList':[{'CategryId':1,'CategryName':'Pizzas','ItemListWidget':[{'ItemId':11,'"
       "ItemName':'Margherita'},{'ItemId':12,'ItemName':'Funghi'}]},{'CategryId':2,'CategryName':'Drinks','"
       "ItemListWidget':[{'ItemId':21,'ItemName':'Cola'}]},{'CategryId':3,'CategryName':'Specials'}]}}");

// The list is joined on after js() has run, so it must already use double quotes. Callers wrap
// their own lists in js(); a bare "[]" needs no change.
QByteArray records(const QByteArray &list)
{
    return js("{'success':true,'message':'Success','data':") + list + "}";
}

// Items are numbers in the stored model but strings in the provider's discountMap(), which is why
// storedExclusions() converts them before comparing.
shop::GroupDiscountDataModel record(int categoryId, QList<int> items)
{
    shop::GroupDiscountDataModel exclusion;
    exclusion.categoryId = categoryId;
    exclusion.itemId = std::move(items);
    return exclusion;
}

QByteArray bodyField(const testsupport::RecordedRequest &request, const char *key)
{
    const auto body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    return body.is_object() && body.contains(key) ? QByteArray::fromStdString(body[key].get<std::string>()) : "<none>";
}

}   // namespace

// One fake server and one client serve the whole run, while init() gives each test and data row
// its own preferences, boxes and default replies. Each test builds its own provider, so what
// passes from one provider to another goes through the boxes or the server.
class TestGroupDiscount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The server must be started first, as its base URL goes into the settings the client is
        // built from.
        QVERIFY(m_server.start());
        ApiSettings settings;
        // All three endpoints lead to the same server, so a request is recorded whichever of them
        // the provider uses.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
        m_client = std::make_unique<ApiClient>(settings);
    }

    void init()
    {
        // A new directory per test keeps the menu-sync flag of one data row from reaching the
        // next.
        m_prefs = std::make_unique<QTemporaryDir>();
        AppPref::setStoreFile(m_prefs->filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        m_boxes = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<localdb::LocalStore>();
        m_store->init(m_boxes->path());
        // The adapters are registered before the boxes are opened, so the store knows how to read
        // and write these models.
        shop::registerGroupDiscountAdapters(m_store->adapters());
        for (const char *box : {shop::kGroupDiscountBox, shop::kShopCategoryBox})
            QVERIFY(m_store->openBox(QString::fromLatin1(box)).ok());
        // The server outlives the tests, so both its recorded requests and its replies are set
        // afresh. Without the replies below, a failure set up by one row would still be in force
        // for the next.
        m_server.clearRequests();
        m_server.reply("GET", kMenu, CannedReply::json(kMenuReply));
        m_server.reply("GET", kRecords, CannedReply::json(records("[]")));
        m_server.reply("POST", kAdd, CannedReply::json(js("{'message':'Success'}")));
        // The add answers 'Success' and the update 'success', and saves succeed with both, so this
        // difference in case must not count as a refusal.
        m_server.reply("POST", kUpdate, CannedReply::json(js("{'message':'success'}")));
    }

    // The catalogue from the menu, then the server's records over the stored ones.
    void mergeTakesTheServersRecords_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Exclusions>("exclusions");
        QTest::addColumn<Statuses>("statuses");
        // Every row starts with category 2 excluded in the box. The server's records never name
        // it, so it stays excluded, yet its status is 0 or absent: status tells what the server
        // holds, not what is excluded locally.
        const Exclusions stored{{2, {"21"}}};
        // The two records name category 1 as a number and as text, and both mean the same
        // category. The later list replaces the earlier one instead of joining it, so 11 is gone
        // and 12 stays.
        QTest::newRow("later record of a category wins")
            << records(js("[{'cate_id':1,'item_ids':'11,12'},{'cate_id':'1','item_ids':'12'}]"))
            << Exclusions{{1, {"12"}}, {2, {"21"}}} << Statuses{{"1", 1}, {"2", 0}, {"3", 0}};
        // A record with an empty list, or with the text null, counts as no record: the status
        // stays 0 and nothing is excluded.
        QTest::newRow("empty and null item lists exclude nothing")
            << records(js("[{'cate_id':1,'item_ids':''},{'cate_id':3,'item_ids':'null'}]")) << stored
            << Statuses{{"1", 0}, {"2", 0}, {"3", 0}};
        // Splitting '11,, , 12,' at the commas gives 11, an empty piece, a space, ' 12' and an
        // empty piece. The blank ones go, and ' 12' keeps its space in memory.
        QTest::newRow("blank pieces dropped, the rest kept as they stand")
            << records(js("[{'cate_id':1,'item_ids':'11,, , 12,'}]")) << Exclusions{{1, {"11", " 12"}}, {2, {"21"}}}
            << Statuses{{"1", 1}, {"2", 0}, {"3", 0}};
        // An empty list leaves the status map empty instead of filling it with zeros, unlike the
        // rows above, where at least one record came.
        QTest::newRow("no records keeps the statuses") << records("[]") << stored << Statuses{};
        QTest::newRow("not a success") << QByteArray(js("{'success':false,'message':'no'}")) << stored << Statuses{};
        // A reply with 'Status':'Yes' and no 'success' member is taken as a success too, so
        // category 3 gains item 9.
        QTest::newRow("Status as text") << QByteArray(js("{'Status':'Yes','data':[{'cate_id':3,'item_ids':'9'}]}"))
                                        << Exclusions{{2, {"21"}}, {3, {"9"}}}
                                        << Statuses{{"1", 0}, {"2", 0}, {"3", 1}};
        QTest::newRow("category id not a number")
            << records(js("[{'cate_id':'x','item_ids':'1'}]")) << stored << Statuses{};
        QTest::newRow("data not a list") << records(js("'[]'")) << stored << Statuses{};
    }

    void mergeTakesTheServersRecords()
    {
        QFETCH(QByteArray, reply);
        QFETCH(Exclusions, exclusions);
        QFETCH(Statuses, statuses);
        QVERIFY(exclusionBox().replaceAll({record(2, {21})}).ok());
        // With the flag off, getNoDiscountGroup() must not ask for the menu; the last check of
        // this test relies on that.
        QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(false));
        GroupDiscountProvider provider(*m_client, *m_store);
        // The catalogue is stored beforehand because no menu will be downloaded. The three
        // categories checked below come from this list.
        QVERIFY(provider.saveCategoryListToHive(
            nlohmann::ordered_json::parse(kMenuReply.toStdString())["data"]["CategoryList"]));
        m_server.reply("GET", kRecords, CannedReply::json(reply));
        QCoro::waitFor(provider.getNoDiscountGroup());
        QCOMPARE(provider.categoryList().size(), 3);
        QCOMPARE(provider.discountMap(), exclusions);
        QCOMPARE(provider.categoryStatus(), statuses);
        // The box holds numbers: " 12" is stored as 12.
        Exclusions stored = exclusions;
        // The expected map is turned into what the box gives back: ' 12' in memory becomes the
        // number 12 in the box and reads back as '12'.
        for (auto &[category, ids] : stored) {
            for (QString &id : ids)
                id = id.trimmed();
        }
        QCOMPARE(storedExclusions(), stored);
        QVERIFY(m_server.requestsTo(kMenu).isEmpty());
    }

    // After a menu change the stored exclusions give way to the server's
    // records, but only once the catalogue and the records both came.
    void menuChangeReplacesTheBoxOnlyWhenBothDownloadsWork_data()
    {
        QTest::addColumn<int>("menuStatus");
        QTest::addColumn<int>("recordsStatus");
        QTest::addColumn<Exclusions>("stored");
        QTest::addColumn<bool>("stillToSync");
        const Exclusions before{{2, {"21"}}};
        // Category 2 is gone from the expected box, because the stored exclusions were dropped
        // before the server's record for category 1 went in.
        QTest::newRow("both work") << 200 << 200 << Exclusions{{1, {"11"}}} << false;
        // Without a new catalogue the records merge over the stored ones.
        QTest::newRow("menu fails") << 500 << 200 << Exclusions{{1, {"11"}}, {2, {"21"}}} << true;
        // The new catalogue arrived, but without records there is nothing to put in place of the
        // old exclusions. They stay, and the flag stays on so that a later load tries again.
        QTest::newRow("records fail") << 200 << 500 << before << true;
        QTest::newRow("both fail") << 500 << 500 << before << true;
    }

    void menuChangeReplacesTheBoxOnlyWhenBothDownloadsWork()
    {
        QFETCH(int, menuStatus);
        QFETCH(int, recordsStatus);
        QFETCH(Exclusions, stored);
        QFETCH(bool, stillToSync);
        QVERIFY(exclusionBox().replaceAll({record(2, {21})}).ok());
        QCoro::waitFor(AppPref::setIsDiscountGroupMenuSync(true));
        m_server.reply("GET", kMenu, CannedReply::json(kMenuReply, menuStatus));
        m_server.reply("GET", kRecords,
                       CannedReply::json(records(js("[{'cate_id':1,'item_ids':'11'}]")), recordsStatus));
        GroupDiscountProvider provider(*m_client, *m_store);
        QCoro::waitFor(provider.getNoDiscountGroup());
        QCOMPARE(storedExclusions(), stored);
        // Memory and box must agree in all four rows, including those where a download failed.
        QCOMPARE(provider.discountMap(), stored);
        QCOMPARE(AppPref::getIsDiscountGroupMenuSync(), stillToSync);
        // The boxes are new for each row, so when the menu fails there is no older catalogue to
        // fall back on and the list is empty.
        QCOMPARE(provider.categoryList().size(), menuStatus == 200 ? 3 : 0);
        QVERIFY(!provider.isLoading());
    }

    // Edits change memory only; a category the server holds is queued for
    // clearing when it loses its last exclusion.
    void editsQueueClearsOfServerRecords()
    {
        GroupDiscountProvider provider(*m_client, *m_store);
        // After this the statuses are 1 for category 1 and 0 for categories 2 and 3, and the box
        // holds item 11 for category 1. The queue checks below follow from those numbers.
        QVERIFY(loadWithCategory1OnTheServer(provider));
        m_server.clearRequests();

        provider.setDiscount(2, true);
        provider.setDiscount(2, false);   // status 0: nothing to clear
        QVERIFY(provider.removedCategoryIds().isEmpty());
        provider.setDiscount(3, true);   // no items: ticked, empty list
        QCOMPARE(provider.discountMap().at(3), QStringList{});
        provider.setDiscount(1, true);
        // Ticking the whole category takes its items from the catalogue, so the 11 loaded from the
        // server grows to 11 and 12.
        QCOMPARE(provider.discountMap().at(1), (QStringList{"11", "12"}));
        // The list given replaces the old one and is not added to it: 11 and 12 become just 12.
        provider.setDiscountByItem(1, {"12"});
        QCOMPARE(provider.discountMap().at(1), QStringList{"12"});
        provider.setDiscountByItem(1, {});   // the last item unticked
        // An emptied item list removes the category's entry, whereas ticking a category without
        // items keeps an entry with an empty list, as category 3 showed above.
        QVERIFY(!provider.discountMap().contains(1));
        QCOMPARE(provider.removedCategoryIds(), QList<int>{1});
        provider.setDiscount(1, false);
        // Unticking a category that is already queued must not queue it twice, or the save would
        // send its clear twice.
        QCOMPARE(provider.removedCategoryIds(), QList<int>{1});
        provider.setDiscountByItem(1, {"11"});
        // Excluding an item again takes the category off the queue; otherwise the save would send
        // the new list and then clear it.
        QVERIFY(provider.removedCategoryIds().isEmpty());
        QVERIFY(m_server.requests().isEmpty());
        // The box still holds what the load put there, as none of the edits were saved.
        QCOMPARE(storedExclusions(), (Exclusions{{1, {"11"}}}));
    }

    // Adds for categories the server has no record of, updates for the rest,
    // clears last; the box follows only a save that fully worked.
    void saveSendsAddsUpdatesAndClears()
    {
        GroupDiscountProvider provider(*m_client, *m_store);
        QVERIFY(loadWithCategory1OnTheServer(provider));
        // Unticking category 1 queues its clear, since the server holds a record, while category 2
        // has status 0 and so goes out as an add.
        provider.setDiscount(1, false);
        provider.setDiscountByItem(2, {"21"});
        m_server.clearRequests();

        QCOMPARE(QCoro::waitFor(provider.saveAllDiscounts()), GroupDiscountProvider::kSuccess);
        const QList<testsupport::RecordedRequest> sent = m_server.requests();
        // Two requests, with the clear last even though its category id is the lower one.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].path, kAdd);
        QCOMPARE(bodyField(sent[0], "cate_id"), "2");
        QCOMPARE(bodyField(sent[0], "item_ids"), "21");
        QCOMPARE(bodyField(sent[0], "shop_id"), "1001");
        QCOMPARE(sent[1].path, kUpdate);
        QCOMPARE(bodyField(sent[1], "cate_id"), "1");
        QCOMPARE(bodyField(sent[1], "item_ids"), "");
        QVERIFY(provider.removedCategoryIds().isEmpty());
        // The cleared category loses its status altogether instead of going back to 0. That
        // difference decides the next save: status 0 leads to an add, while a category with no
        // status goes out as an update.
        QCOMPARE(provider.categoryStatus(), (Statuses{{"2", 1}, {"3", 0}}));
        QCOMPARE(storedExclusions(), (Exclusions{{2, {"21"}}}));
        QVERIFY(!provider.isSaving());

        // Ticked again after the clear: an update, the record being there.
        m_server.clearRequests();
        provider.setDiscount(1, true);
        QCOMPARE(QCoro::waitFor(provider.saveAllDiscounts()), GroupDiscountProvider::kSuccess);
        QVERIFY(m_server.requestsTo(kAdd).isEmpty());
        // Category 2 is sent again along with category 1, because a save sends the whole exclusion
        // map and not just what changed. The map is ordered by id, so category 1 comes first.
        QCOMPARE(m_server.requestsTo(kUpdate).size(), 2);
        QCOMPARE(bodyField(m_server.requestsTo(kUpdate)[0], "cate_id"), "1");
    }

    void saveWithNothingSendsNothing()
    {
        // The box holds category 4, but nothing is loaded into this provider, so its own map is
        // empty. A successful save makes the box match that map, which here empties it.
        QVERIFY(exclusionBox().replaceAll({record(4, {1})}).ok());
        GroupDiscountProvider provider(*m_client, *m_store);
        QCOMPARE(QCoro::waitFor(provider.saveAllDiscounts()), GroupDiscountProvider::kSuccess);
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(storedExclusions(), Exclusions{});
    }

    // A failed request is a failed save. The server may hold part of it, so
    // the exclusions are read back: the edits give way to what it holds and
    // the box follows. When it cannot be read, the edits, the pending clear
    // and the box stay as they were.
    void failedRequestsFailTheSave_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<int>("recordsStatus");
        QTest::addColumn<QList<int>>("saved");
        // The exclusion of category 2 goes as an add, the clear of 1 as an update.
        QTest::newRow("exclusion: server error") << kAdd << CannedReply::json("{}", 500) << 200 << QList<int>{};
        QTest::newRow("exclusion: refused")
            << kAdd << CannedReply::json(js("{'message':'Not allowed'}")) << 200 << QList<int>{};
        // Status 200 is not enough: without a success message in the body the request counts as
        // failed.
        QTest::newRow("exclusion: no message") << kAdd << CannedReply::json("{}") << 200 << QList<int>{};
        QTest::newRow("exclusion: not JSON") << kAdd << CannedReply::json("<html>") << 200 << QList<int>{};
        // The add for category 2 has gone through by the time the clear fails, so 2 is listed as
        // saved even though the save as a whole failed.
        QTest::newRow("clear: server error") << kUpdate << CannedReply::json("{}", 503) << 200 << QList<int>{2};
        QTest::newRow("clear: refused") << kUpdate << CannedReply::json(js("{'message':'Failed'}")) << 200
                                        << QList<int>{2};
        QTest::newRow("exclusion fails, server not read back")
            << kAdd << CannedReply::json("{}", 500) << 500 << QList<int>{};
        QTest::newRow("clear fails, server not read back")
            << kUpdate << CannedReply::json("{}", 503) << 500 << QList<int>{2};
    }

    void failedRequestsFailTheSave()
    {
        QFETCH(QString, failing);
        QFETCH(CannedReply, reply);
        QFETCH(int, recordsStatus);
        QFETCH(QList<int>, saved);
        QVERIFY(exclusionBox().replaceAll({record(1, {11})}).ok());
        GroupDiscountProvider provider(*m_client, *m_store);
        QVERIFY(loadWithCategory1OnTheServer(provider));
        provider.setDiscount(1, false);
        provider.setDiscountByItem(2, {"21"});
        // Set after the load and the edits, this replaces the default reply for one of the two
        // paths; the other path keeps working.
        m_server.reply("POST", failing, reply);
        // What the server holds after the save: category 2 when its add went through.
        const QByteArray held = saved.contains(2) ? js("[{'cate_id':1,'item_ids':'11'},{'cate_id':2,'item_ids':'21'}]")
                                                  : js("[{'cate_id':1,'item_ids':'11'}]");
        // Also replaced after the load, so the new reply and status apply to the read-back that
        // follows the failed save, not to the first load.
        m_server.reply("GET", kRecords, CannedReply::json(records(held), recordsStatus));
        // Drops the load's own requests, so the single records request counted below can only be
        // the read-back.
        m_server.clearRequests();

        QCOMPARE(QCoro::waitFor(provider.saveAllDiscounts()), GroupDiscountProvider::kFailed);
        QCOMPARE(provider.lastSave().saved, saved);
        // The save stops at the first failure: when the add fails, the clear of category 1 is
        // never sent.
        QCOMPARE(m_server.requestsTo(kUpdate).size(), failing == kAdd ? 0 : 1);
        QCOMPARE(m_server.requestsTo(kRecords).size(), 1);
        QVERIFY(!provider.isSaving());
        if (recordsStatus != 200) {
            QVERIFY(!provider.lastSave().reloaded);
            // Nothing is taken back here, even in the row where category 2 did reach the server.
            // Its edit stays in the map and the clear of 1 stays queued, so another save can send
            // both again.
            QCOMPARE(provider.discountMap(), (Exclusions{{2, {"21"}}}));
            QCOMPARE(provider.removedCategoryIds(), QList<int>{1});
            QCOMPARE(storedExclusions(), (Exclusions{{1, {"11"}}}));
            return;
        }
        QVERIFY(provider.lastSave().reloaded);
        const Exclusions holds = saved.contains(2) ? Exclusions{{1, {"11"}}, {2, {"21"}}} : Exclusions{{1, {"11"}}};
        QCOMPARE(provider.discountMap(), holds);
        // The read-back brings category 1 back as excluded, so a clear left in the queue would
        // contradict the map.
        QVERIFY(provider.removedCategoryIds().isEmpty());   // the server still lists category 1
        QCOMPARE(storedExclusions(), holds);
    }

    // A clear the server refused shows its category excluded again, as the
    // server holds it; unticked and saved once more, the clear goes again.
    void failedClearShowsTheCategoryExcludedAgain()
    {
        QVERIFY(exclusionBox().replaceAll({record(1, {11})}).ok());
        GroupDiscountProvider provider(*m_client, *m_store);
        QVERIFY(loadWithCategory1OnTheServer(provider));
        provider.setDiscount(1, false);
        provider.setDiscountByItem(2, {"21"});
        m_server.reply("POST", kUpdate, CannedReply::json("{}", 503));
        // The read-back lists both categories: 1 because its clear failed, and 2 because its add
        // went through.
        m_server.reply("GET", kRecords,
                       CannedReply::json(records(js("[{'cate_id':1,'item_ids':'11'},{'cate_id':2,'item_ids':'21'}]"))));
        QCOMPARE(QCoro::waitFor(provider.saveAllDiscounts()), GroupDiscountProvider::kFailed);
        QCOMPARE(provider.discountMap(), (Exclusions{{1, {"11"}}, {2, {"21"}}}));

        provider.setDiscount(1, false);
        // The read-back gave category 1 status 1 again, which is what lets this untick queue the
        // clear a second time.
        QCOMPARE(provider.removedCategoryIds(), QList<int>{1});
        m_server.reply("POST", kUpdate, CannedReply::json(js("{'message':'Success'}")));
        m_server.clearRequests();
        QCOMPARE(QCoro::waitFor(provider.saveAllDiscounts()), GroupDiscountProvider::kSuccess);
        const QList<testsupport::RecordedRequest> updates = m_server.requestsTo(kUpdate);
        QCOMPARE(updates.size(), 2);   // category 2, now on the server, then the clear of 1
        QCOMPARE(bodyField(updates[1], "cate_id"), "1");
        QCOMPARE(bodyField(updates[1], "item_ids"), "");
        QVERIFY(provider.removedCategoryIds().isEmpty());
        // Saved ids are listed in the order they were sent, so the clear of 1 comes after 2.
        QCOMPARE(provider.lastSave().saved, (QList<int>{2, 1}));
        QCOMPARE(storedExclusions(), (Exclusions{{2, {"21"}}}));
    }

    // The second category's send fails: the first is on the server, which
    // the list and the checkout's box then show, with the second as it was.
    void saveStopsAtTheFirstFailureAndShowsWhatTheServerHolds()
    {
        GroupDiscountProvider provider(*m_client, *m_store);
        // Only the catalogue is loaded and the server's records are not, so no category has a
        // status. Both exclusions therefore go out as updates, which lets one reply sequence on
        // kUpdate cover them.
        QVERIFY(QCoro::waitFor(provider.getItemByCategory()));
        provider.setDiscountByItem(1, {"11"});
        provider.setDiscountByItem(2, {"21"});
        // Replies are used in order: category 1 is sent first and accepted, then category 2 gets
        // the 500.
        m_server.replySequence("POST", kUpdate,
                               {CannedReply::json(js("{'message':'Success'}")), CannedReply::json("{}", 500)});
        m_server.reply("GET", kRecords, CannedReply::json(records(js("[{'cate_id':1,'item_ids':'11'}]"))));
        QCOMPARE(QCoro::waitFor(provider.saveAllDiscounts()), GroupDiscountProvider::kFailed);
        QCOMPARE(m_server.requestsTo(kUpdate).size(), 2);
        QCOMPARE(provider.lastSave().saved, QList<int>{1});
        QVERIFY(provider.lastSave().reloaded);
        // Saved ids are turned into names through the catalogue, so 1 becomes Pizzas.
        QCOMPARE(provider.categoryNames(provider.lastSave().saved), QStringList{"Pizzas"});
        QCOMPARE(provider.discountMap(), (Exclusions{{1, {"11"}}}));
        // The read-back fills in the statuses that were missing until now: 1 for the listed
        // category and 0 for the other two in the catalogue.
        QCOMPARE(provider.categoryStatus(), (Statuses{{"1", 1}, {"2", 0}, {"3", 0}}));
        QCOMPARE(storedExclusions(), (Exclusions{{1, {"11"}}}));
    }

    void badCatalogueKeepsTheOldOne_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // The three rows break the reply at different depths: the list has the wrong type, an
        // entry in the list has the wrong type, and the text is not complete JSON.
        QTest::newRow("no list") << QByteArray(js("{'data':{'CategoryList':'x'}}"));
        QTest::newRow("a category not a map") << QByteArray(js("{'data':{'CategoryList':[1]}}"));
        QTest::newRow("cut off") << QByteArray(js("{'data':{'Categ"));
    }

    void badCatalogueKeepsTheOldOne()
    {
        QFETCH(QByteArray, reply);
        GroupDiscountProvider provider(*m_client, *m_store);
        // A good catalogue goes in first, so there is an old one to keep when the second download
        // turns out bad.
        QVERIFY(QCoro::waitFor(provider.getItemByCategory()));
        m_server.reply("GET", kMenu, CannedReply::json(reply));
        QVERIFY(!QCoro::waitFor(provider.getItemByCategory()));
        QCOMPARE(provider.categoryList().size(), 3);
        // Checked in the box as well as in memory, since a bad reply must not overwrite the stored
        // copy that later loads read.
        QCOMPARE(provider.loadCategoryListFromHive().size(), 3);
    }

private:
    // The catalogue, and a server that holds a record for category 1 only.
    bool loadWithCategory1OnTheServer(GroupDiscountProvider &provider)
    {
        // The catalogue comes first because the statuses cover its categories: with it loaded, a
        // single record for category 1 also gives 2 and 3 the status 0.
        QCoro::waitFor(provider.getItemByCategory());
        // This reply stays in force after the helper returns, so a test that expects another
        // read-back must set its own.
        m_server.reply("GET", kRecords, CannedReply::json(records(js("[{'cate_id':1,'item_ids':'11'}]"))));
        return QCoro::waitFor(provider.checkIsDiscountApplied());
    }

    localdb::TypedBox<shop::GroupDiscountDataModel> exclusionBox()
    {
        return m_store->box<shop::GroupDiscountDataModel>(QString::fromLatin1(shop::kGroupDiscountBox));
    }

    // Reads the box into the same shape as discountMap(), so the two can be compared directly. The
    // map sorts by category, so the order of records in the box does not matter, while the order
    // of items within a category does.
    Exclusions storedExclusions()
    {
        Exclusions stored;
        for (const shop::GroupDiscountDataModel &exclusion : exclusionBox().values()) {
            QStringList ids;
            for (const int id : exclusion.itemId)
                ids.append(QString::number(id));
            stored[exclusion.categoryId] = ids;
        }
        return stored;
    }

    // Members are destroyed in reverse order, so at the end the store goes before the directory
    // its boxes lie in, and the client goes before the server it talks to.
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<QTemporaryDir> m_prefs;
    std::unique_ptr<QTemporaryDir> m_boxes;
    std::unique_ptr<localdb::LocalStore> m_store;
};

// No widgets are used here, so a QCoreApplication is enough and the test runs without a display.
// The event loop is still needed for the awaited network calls.
QTEST_GUILESS_MAIN(TestGroupDiscount)
#include "tst_group_discount.moc"
