// The referral campaigns and their standees: how a campaign reply is read
// and what the create and update bodies hold, how the list is paged and
// filtered, the form's checks, and the whole way against the stand-in: a
// campaign made, edited, switched and deleted, and its standee stored once
// and then updated. An edit whose fetch fails fills the form from the list
// and updates that campaign only.
#include "admin_module/refer_and_earn/controller/qr_standee_controller.h"
#include "admin_module/refer_and_earn/controller/refer_and_earn_controller.h"
#include "admin_module/refer_and_earn/models/campaign_model.h"
#include "admin_module/refer_and_earn/models/qr_standee_model.h"
#include "admin_module/refer_and_earn/repository/campaign_repository.h"
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/toast/custom_toast.h"
#include "support/api_at.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace referearn;

namespace {

// A campaign as the back end sends it: active, lifetime, both extras off. The id is worked into
// the name and the description, so a test can tell whose values it sees; campaign 4 has "Stored
// description 4". Tests change single members of the result for their own case.
Json campaignJson(int id, const QString &type = QStringLiteral("Money"))
{
    return Json{{"campaignId", id},
                {"shopId", "1001"},
                {"campaignName", "Campaign " + std::to_string(id)},
                {"rewardType", type.toStdString()},
                {"rewardDescription", "Stored description " + std::to_string(id)},
                {"isActive", true},
                {"isLifetime", true},
                {"friendReward", 5.0},
                {"referrerReward", 6.0},
                {"percentage", 0.0},
                {"welcomeRewardEnabled", false},
                {"milestoneEnabled", false}};
}

// The totals are given apart from the rows, so a reply can claim more than it holds. One row with
// a total of 21 on page 3 of 3 is the last page of a longer list.
QByteArray pageOf(const QList<Json> &campaigns, int total, int pages, int current)
{
    Json items = Json::array();
    for (const Json &campaign : campaigns)
        items.push_back(campaign);
    return QByteArray::fromStdString(
        Json{{"success", true},
             {"data", {{"items", items}, {"totalRecords", total}, {"totalPages", pages}, {"currentPage", current}}}}
            .dump());
}

QByteArray dumped(const Json &value)
{
    return QByteArray::fromStdString(value.dump());
}

Json bodyOf(const testsupport::RecordedRequest &request)
{
    return Json::parse(request.body.toStdString());
}

}   // namespace

class TestReferAndEarn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$")));
        // The bodies carry this id as the number 15, as createdBy in a new campaign and modifiedBy
        // in an update.
        QCoro::waitFor(AppPref::setUserId(QStringLiteral("15")));
        CustomToast::setHost(&m_window);
        // The toast clock stands still at zero, so no time passes for the toasts while a test
        // runs.
        CustomToast::setClock([] { return std::chrono::milliseconds(0); });
        // The root is set before the language is loaded, so that the English texts come from the
        // source tree. Several tests compare toasts with these texts.
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        // A fixed day: the expiry rules never depend on today's date.
        appclock::startAt(QDateTime(QDate(2026, 6, 17), QTime(12, 0)));
    }

    void cleanupTestCase() { appclock::startAt(QDateTime()); }

    // Runs before each data row too, so newestToast() cannot return the toast of an earlier row.
    void init() { CustomToast::closeAll(); }

    // The flag is read loosely and the expiry date steps in only where the flag is missing or
    // null. Without a flag, no date means lifetime and a date means not.
    void readsTheLifetimeFlag_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<bool>("lifetime");
        QTest::newRow("neither flag nor date") << QByteArray("{}") << true;
        QTest::newRow("null flag with a date")
            << QByteArray(R"({"isLifetime":null,"expiryDate":"2026-07-01T00:00:00"})") << false;
        // A flag that is present wins over the date, and its text is read in any case of letters.
        QTest::newRow("text TRUE") << QByteArray(R"({"isLifetime":"TRUE","expiryDate":"2026-07-01"})") << true;
        QTest::newRow("number 1") << QByteArray(R"({"isLifetime":1})") << true;
        QTest::newRow("number 0") << QByteArray(R"({"isLifetime":0})") << false;
        // An unknown word is a flag that says no. It does not count as missing, which would give
        // true here as there is no date.
        QTest::newRow("text yes") << QByteArray(R"({"isLifetime":"yes"})") << false;
    }

    void readsTheLifetimeFlag()
    {
        QFETCH(QByteArray, fields);
        QFETCH(bool, lifetime);
        QCOMPARE(CampaignModel::fromJson(Json::parse(fields.toStdString())).isLifetime, lifetime);
    }

    // Amounts are rounded to whole numbers in the text: 49.6 becomes 50 and 12.4 becomes 12.
    void derivesAMissingDescription_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("description");
        QTest::newRow("money") << "Money"
                               << "$"
                               << "Friend Get $ 50, Referrer Get $ 100";
        // An empty currency leaves its place in the sentence empty, hence the two blanks before
        // each amount.
        QTest::newRow("money without currency") << "Money"
                                                << ""
                                                << "Friend Get  50, Referrer Get  100";
        QTest::newRow("free item") << "FreeItem"
                                   << "$"
                                   << "You Both Get a Free Item";
        QTest::newRow("percentage") << "Percentage"
                                    << "$"
                                    << "You Both Get 12% Off";
        // A type the code does not know gives an empty description and no error.
        QTest::newRow("unknown type") << "Cashback"
                                      << "$"
                                      << "";
    }

    void derivesAMissingDescription()
    {
        QFETCH(QString, type);
        QFETCH(QString, currency);
        QFETCH(QString, description);
        // fromJson() takes the currency from the preferences while it reads, so the row's currency
        // has to be stored first.
        QCoro::waitFor(AppPref::setShopCurrency(currency));
        const CampaignModel read = CampaignModel::fromJson(Json{{"rewardType", type.toStdString()},
                                                                {"rewardDescription", ""},
                                                                {"friendReward", 49.6},
                                                                {"referrerReward", 100},
                                                                {"percentage", 12.4}});
        // Put back before the comparison and not after it: a failing QCOMPARE leaves the function
        // at once, and later tests expect the dollar sign.
        QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("$")));
        QCOMPARE(read.rewardDescription, description);
        // A description the back end sends stands as it is.
        QCOMPARE(CampaignModel::fromJson(campaignJson(3, type)).rewardDescription,
                 QStringLiteral("Stored description 3"));
    }

    // These members are strict, unlike the lifetime flag: a number sent as text is refused even
    // where it could be read, as with "7" for the id.
    void refusesValuesOfTheWrongKind_data()
    {
        QTest::addColumn<QByteArray>("campaign");
        QTest::newRow("id as text") << QByteArray(R"({"campaignId":"7"})");
        QTest::newRow("active as text") << QByteArray(R"({"isActive":"true"})");
        QTest::newRow("amount as text") << QByteArray(R"({"friendReward":"5"})");
        QTest::newRow("name as number") << QByteArray(R"({"campaignName":5})");
    }

    void refusesValuesOfTheWrongKind()
    {
        QFETCH(QByteArray, campaign);
        // The whole campaign fails with an exception. A default value in place of the wrong one
        // would hide the broken reply.
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, CampaignModel::fromJson(Json::parse(campaign.toStdString())));
    }

    // The create and the update body come from the same model and differ in three points: the id
    // is only in the update, the create names createdBy, and the update names modifiedBy.
    void buildsTheBodies()
    {
        CampaignModel campaign;
        campaign.campaignId = 9;
        campaign.campaignName = QStringLiteral("Spring");
        // The form's label is cut down to the word the back end knows, "Percentage".
        campaign.rewardType = QStringLiteral("Percentage Off");
        campaign.percentage = 10;
        campaign.isLifetime = true;
        // A date is set on a lifetime campaign on purpose, to show that the body leaves it out.
        campaign.expiryDate = QDateTime(QDate(2026, 7, 1), QTime(0, 0));
        const Json save = campaign.toSaveJson();
        QCOMPARE(save["shopId"], Json(1001));   // the stored shop, as a number
        QCOMPARE(save["rewardType"], Json("Percentage"));
        QVERIFY(save["expiryDate"].is_null());   // lifetime: no expiry, whatever it holds
        QCOMPARE(save["createdBy"], Json(15));
        QVERIFY(!save.contains("campaignId"));
        // The order of the members is part of the check: the create body starts with the shop and
        // the update body with the campaign id.
        QCOMPARE(save.begin().key(), std::string("shopId"));

        // The campaign's own shop wins over the stored one, so 12 is sent and not 1001.
        campaign.shopId = QStringLiteral("12");
        campaign.isLifetime = false;
        const Json update = campaign.toUpdateJson();
        QCOMPARE(update.begin().key(), std::string("campaignId"));
        QCOMPARE(update["campaignId"], Json(9));
        QCOMPARE(update["shopId"], Json(12));
        QCOMPARE(update["modifiedBy"], Json(15));
        QCOMPARE(update["expiryDate"], Json("2026-07-01T00:00:00.000"));
        // Without a stored user the id goes out as 0, so the member is still a number.
        QCoro::waitFor(AppPref::setUserId(QString()));
        QCOMPARE(campaign.toUpdateJson()["modifiedBy"], Json(0));
        // Later tests rely on the stored user, so it is put back.
        QCoro::waitFor(AppPref::setUserId(QStringLiteral("15")));
    }

    // Expiry goes by the day and not by the hour. Against the fixed clock, noon on 17 June, a
    // campaign that ended at 23:00 on the 16th is expired though only 13 hours have passed.
    void tellsAnExpiredCampaign_data()
    {
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<bool>("lifetime");
        QTest::addColumn<bool>("expired");
        QTest::newRow("today") << QDate(2026, 6, 17) << false << false;
        QTest::newRow("yesterday") << QDate(2026, 6, 16) << false << true;
        // Lifetime wins over any date the campaign still holds.
        QTest::newRow("lifetime with a past date") << QDate(2026, 1, 1) << true << false;
    }

    void tellsAnExpiredCampaign()
    {
        QFETCH(QDate, expiry);
        QFETCH(bool, lifetime);
        QFETCH(bool, expired);
        CampaignModel campaign;
        campaign.isLifetime = lifetime;
        campaign.expiryDate = QDateTime(expiry, QTime(23, 0));
        QCOMPARE(campaign.isExpired(), expired);
    }

    // The page may come inside "data" or stand on its own. A reply that is a list, or a status of
    // 500, gives an empty page with number 1, so the caller never gets a page number of 0.
    void readsAPage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("currentPage");
        QTest::newRow("wrapped") << 200 << pageOf({campaignJson(1), campaignJson(2)}, 12, 2, 2) << 2 << 2;
        QTest::newRow("unwrapped") << 200
                                   << dumped(Json{{"items", Json::array({campaignJson(1)})},
                                                  {"totalRecords", 1},
                                                  {"totalPages", 1},
                                                  {"currentPage", 1}})
                                   << 1 << 1;
        QTest::newRow("a list") << 200 << QByteArray("[]") << 0 << 1;
        QTest::newRow("status 500") << 500 << QByteArray(R"({"message":"down"})") << 0 << 1;
    }

    // The test asks for page 3 in every row, yet the "wrapped" row ends on page 2. The page number
    // comes from the reply and not from the request.
    void readsAPage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        QFETCH(int, currentPage);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/api/refercampaign/pagination-list"),
                     testsupport::CannedReply::json(body, status));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        const CampaignPage page = QCoro::waitFor(repository.getCampaignsPaginated(3));
        QCOMPARE(page.items.size(), count);
        QCOMPARE(page.currentPage, currentPage);
        const testsupport::RecordedRequest asked =
            server.requestsTo(QStringLiteral("/api/refercampaign/pagination-list")).first();
        // Ten rows a page is fixed by the repository, as the caller passes only the page number.
        // The shop comes from the preferences.
        QCOMPARE(asked.query.queryItemValue(QStringLiteral("pageSize")), QStringLiteral("10"));
        QCOMPARE(asked.query.queryItemValue(QStringLiteral("pageNumber")), QStringLiteral("3"));
        QCOMPARE(asked.query.queryItemValue(QStringLiteral("shopId")), QStringLiteral("1001"));
        QCOMPARE(asked.headers.value("content-type"), QByteArray("application/json"));
    }

    // The first reply is a good page and the second cannot be parsed. The failed load changes the
    // state and shows a toast, but the rows and the total stay, so the user keeps the list already
    // on screen.
    void aFailedLoadKeepsTheEarlierPage()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.replySequence("GET", QStringLiteral("/api/refercampaign/pagination-list"),
                             {testsupport::CannedReply::json(pageOf({campaignJson(1)}, 1, 1, 1)),
                              testsupport::CannedReply::json("not json")});
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        ReferAndEarnController controller(repository);
        QCoro::waitFor(controller.loadCampaigns());
        QCOMPARE(controller.listState(), ViewState::success);
        QCoro::waitFor(controller.loadCampaigns());
        QCOMPARE(controller.listState(), ViewState::error);
        QCOMPARE(controller.campaigns().size(), 1);
        QCOMPARE(controller.totalRecords(), 1);
        QCOMPARE(testsupport::newestToast(), l10n::tr("something_went_wrong_please_try_again"));
    }

    // The kept ids refer to the five campaigns set up in filtersThePage(), one per way of writing
    // the type.
    void filtersThePage_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("kept");
        QTest::newRow("all") << "All" << QList<int>{1, 2, 3, 4, 5};
        // "MONEY OFF" and "Money" both count as money, so campaigns 1 and 2 are kept.
        QTest::newRow("money in any case") << "Money Off" << QList<int>{1, 2};
        QTest::newRow("free item") << "Free Item" << QList<int>{4};
        QTest::newRow("percentage") << "Percentage Off" << QList<int>{3};
        // A filter that is none of the three known kinds keeps campaign 5, the one whose type is
        // none of them either.
        QTest::newRow("no known word") << "Cashback" << QList<int>{5};
    }

    void filtersThePage()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, kept);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/api/refercampaign/pagination-list"),
                     testsupport::CannedReply::json(pageOf(
                         {campaignJson(1, QStringLiteral("Money")), campaignJson(2, QStringLiteral("MONEY OFF")),
                          campaignJson(3, QStringLiteral("Percentage")), campaignJson(4, QStringLiteral("FreeItem")),
                          campaignJson(5, QStringLiteral("Cashback"))},
                         5, 1, 1)));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        ReferAndEarnController controller(repository);
        QCoro::waitFor(controller.loadCampaigns());
        // The filter narrows only what is shown of the loaded page. The total is the back end's
        // figure and stays 5 even when a single row is left.
        controller.setSelectedFilter(filter);
        QList<int> shown;
        for (const CampaignModel &campaign : controller.filteredCampaigns())
            shown << campaign.campaignId;
        QCOMPARE(shown, kept);
        QCOMPARE(controller.totalRecords(), 5);
    }

    // With 10 rows a page, 21 campaigns make 3 pages and the last holds one row. Once that row is
    // deleted, 20 campaigns make 2 pages and page 3 no longer exists, so the controller has to
    // step back.
    void pagesAndGoesBackAfterDeletingTheLastRow()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.replySequence("GET", QStringLiteral("/api/refercampaign/pagination-list"),
                             {testsupport::CannedReply::json(pageOf({campaignJson(21)}, 21, 3, 3)),
                              testsupport::CannedReply::json(pageOf({campaignJson(11)}, 20, 2, 2))});
        server.reply("DELETE", QStringLiteral("/api/refercampaign/delete/21"),
                     testsupport::CannedReply::json(R"({"success":true})"));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        ReferAndEarnController controller(repository);
        // A page below 1 is ignored, like the one beyond the end that follows.
        controller.setPage(0);
        controller.setPage(2);   // beyond the one page known so far
        QCOMPARE(controller.currentPage(), 1);
        controller.setPage(1);   // page 1 is always taken
        // setPage() starts the load without handing back anything to wait for, so the test runs
        // the event loop until the state changes.
        QTRY_COMPARE(controller.listState(), ViewState::success);
        // Page 1 was asked for, but the reply calls itself page 3 and the controller follows the
        // reply. That puts the test on the last page without loading the first two.
        QCOMPARE(controller.currentPage(), 3);
        QCoro::waitFor(controller.deleteCampaign(21));
        QCOMPARE(controller.currentPage(), 2);
        // The number shown and the page asked for have to agree: the reload after the delete must
        // ask for page 2.
        QCOMPARE(server.requestsTo(QStringLiteral("/api/refercampaign/pagination-list"))
                     .last()
                     .query.queryItemValue(QStringLiteral("pageNumber")),
                 QStringLiteral("2"));
        // The id marks the row being deleted while the request runs, and is cleared once it is
        // over.
        QVERIFY(!controller.deletingCampaignId());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Campaign deleted successfully"));
    }

    // The status is a success here and only the body says no, so the body has to be checked as
    // well. The server's own words are shown to the user.
    void aRefusedDeleteShowsTheReason()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("DELETE", QStringLiteral("/api/refercampaign/delete/4"),
                     testsupport::CannedReply::json(R"({"success":false,"message":"Campaign has referrals"})"));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        ReferAndEarnController controller(repository);
        QCoro::waitFor(controller.deleteCampaign(4));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Campaign has referrals"));
        // Nothing was deleted, so the list is not asked for again.
        QVERIFY(server.requestsTo(QStringLiteral("/api/refercampaign/pagination-list")).isEmpty());
        QVERIFY(!controller.deletingCampaignId());
    }

    // A failed fetch used to leave the form holding the campaign edited
    // before, and its Update went to that other campaign.
    void aFailedEditFetchFillsTheFormFromTheList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("garbled reply") << 200 << QByteArray("{not json");
        QTest::newRow("status 500") << 500 << QByteArray(R"({"message":"down"})");
        // A well-formed reply about campaign 1 when 2 was asked for counts as a failed fetch,
        // because filling the form from it would edit the wrong campaign.
        QTest::newRow("another campaign") << 200 << dumped(Json{{"data", campaignJson(1)}});
    }

    // Campaign 1 is edited first so that the form holds foreign values, then the fetch for
    // campaign 2 fails. Every value of campaign 1 must be gone from the form, and the update must
    // name campaign 2.
    void aFailedEditFetchFillsTheFormFromTheList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        // The welcome reward is switched on only in the fetched version. The version handed in
        // from the list has it off, so seeing it on proves that the form was filled from the
        // fetch.
        Json first = campaignJson(1);
        first["welcomeRewardEnabled"] = true;
        first["welcomeRewardAmount"] = 4.0;
        server.reply("GET", QStringLiteral("/api/refercampaign/getbyid/1"),
                     testsupport::CannedReply::json(dumped(Json{{"data", first}})));
        server.reply("GET", QStringLiteral("/api/refercampaign/getbyid/2"),
                     testsupport::CannedReply::json(reply, status));
        server.reply("PUT", QStringLiteral("/api/refercampaign/update"),
                     testsupport::CannedReply::json(R"({"success":true})"));
        server.reply("GET", QStringLiteral("/api/refercampaign/pagination-list"),
                     testsupport::CannedReply::json(pageOf({campaignJson(2), campaignJson(1)}, 2, 1, 1)));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        ReferAndEarnController controller(repository);
        QVERIFY(QCoro::waitFor(controller.startEditing(CampaignModel::fromJson(campaignJson(1)), {})));
        QCOMPARE(controller.editingCampaign()->campaignId, 1);
        QVERIFY(controller.isWelcomeRewardEnabled());

        // The listed campaign differs from the first in type and amount, so a leftover would show
        // in the checks below.
        Json listed = campaignJson(2, QStringLiteral("Percentage"));
        listed["percentage"] = 15.0;
        QVERIFY(QCoro::waitFor(controller.startEditing(CampaignModel::fromJson(listed), {})));
        QCOMPARE(controller.editingCampaign()->campaignId, 2);
        QCOMPARE(controller.selectedRewardType(), RewardType::percentageOff);
        // The switch was on for campaign 1. The fallback has to set it from the listed campaign
        // and not leave it standing.
        QVERIFY(!controller.isWelcomeRewardEnabled());
        // The loading mark is cleared after a failed fetch too, or the row would stay busy.
        QVERIFY(!controller.editLoadingCampaignId());

        bool closed = false;
        // The texts go in by position: name, friend's reward, milestone bonus, milestone count,
        // percentage, referrer's reward, welcome amount. "15" is therefore the percentage. The
        // function passed last is called once the campaign is stored.
        QVERIFY(QCoro::waitFor(controller.launchCampaign(
            {QStringLiteral("Campaign 2"), {}, {}, {}, QStringLiteral("15"), {}, {}}, [&closed] { closed = true; })));
        QVERIFY(closed);
        const QList<testsupport::RecordedRequest> updates =
            server.requestsTo(QStringLiteral("/api/refercampaign/update"));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(bodyOf(updates.first())["campaignId"], Json(2));
        QCOMPARE(bodyOf(updates.first())["rewardType"], Json("Percentage"));
    }

    // The stored campaign holds only the ids of the item and the size, so name and price have to
    // be looked up in the menu handed to startEditing().
    void fillsAFreeItemFromTheMenu_data()
    {
        QTest::addColumn<int>("itemId");
        QTest::addColumn<int>("sizeId");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("price");
        // With a size, the size's price counts: 12 for the large one and not the item's own 9.
        QTest::newRow("on the menu with its size") << 7 << 70 << "Pizza (Large)" << 12.0;
        // An item that is not on the menu becomes a placeholder which shows the stored description
        // and is priced 0.
        QTest::newRow("gone from the menu") << 9 << 0 << "Stored description 4" << 0.0;
        // The item is found but its size is not. The size name stays empty and the price is 0; the
        // item's own 9 is not used in its place.
        QTest::newRow("gone size") << 7 << 99 << "Pizza ()" << 0.0;
    }

    void fillsAFreeItemFromTheMenu()
    {
        QFETCH(int, itemId);
        QFETCH(int, sizeId);
        QFETCH(QString, shown);
        QFETCH(double, price);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        // No reply is set for the fetch of this campaign, so the form is filled from the stored
        // campaign handed in below.
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        ReferAndEarnController controller(repository);
        selectitem::MenuItem pizza;
        pizza.itemId = 7;
        pizza.itemName = QStringLiteral("Pizza");
        pizza.price = 9;
        pizza.sizeList = {{70, QStringLiteral("Large"), 12}};
        Json stored = campaignJson(4, QStringLiteral("FreeItem"));
        stored["freeItemId"] = itemId;
        stored["freeItemSizeId"] = sizeId;
        QCoro::waitFor(
            controller.startEditing(CampaignModel::fromJson(stored), {{1, QStringLiteral("Mains"), {pizza}}}));
        QVERIFY(controller.selectedFreeItem());
        QCOMPARE(controller.selectedFreeItem()->displayName(), shown);
        // The price stands with the size where one is chosen and otherwise with the item, the same
        // two places a reader of the selection has to look.
        const double held = controller.selectedFreeItem()->variant ? controller.selectedFreeItem()->variant->price
                                                                   : controller.selectedFreeItem()->item.price;
        QCOMPARE(held, price);
        // A placeholder priced 0 cannot be sent.
        QCOMPARE(controller.validateCurrentType({}, {}, {}, RewardType::freeItem), price > 0);
    }

    // Each row breaks one rule and has every earlier field in order, so the toast shows which
    // check stopped it. The type is the number of the reward type: 0 money, 1 percentage, 2 free
    // item.
    void launchChecksTheForm_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");   // name, friend, referrer, percentage, welcome, count, bonus
        QTest::addColumn<bool>("welcome");
        QTest::addColumn<bool>("milestone");
        QTest::addColumn<QDate>("expiry");
        QTest::addColumn<QString>("toast");
        const QDate none;
        // A name of blanks counts as no name.
        QTest::newRow("no name") << 0 << QStringList{" ", "5", "5", "", "", "", ""} << false << false << none
                                 << "Campaign name is required";
        QTest::newRow("money without referrer") << 0 << QStringList{"A", "5", "", "", "", "", ""} << false << false
                                                << none << "Please fill all required fields correctly";
        // 100.5 is too much, while the milestone row below passes this check with exactly 100, so
        // the upper limit is included.
        QTest::newRow("percentage above 100") << 1 << QStringList{"A", "", "", "100.5", "", "", ""} << false << false
                                              << none << "Please fill all required fields correctly";
        QTest::newRow("free item not chosen") << 2 << QStringList{"A", "", "", "", "", "", ""} << false << false << none
                                              << "Please fill all required fields correctly";
        QTest::newRow("welcome without amount") << 0 << QStringList{"A", "5", "5", "", "", "", ""} << true << false
                                                << none << "Please enter a valid welcome reward amount";
        // The count has to be a whole number of friends, so 5.5 is refused as if nothing had been
        // entered.
        QTest::newRow("milestone count 5.5") << 1 << QStringList{"A", "", "", "100", "", "5.5", "3"} << false << true
                                             << none << "Please enter the milestone friend count";
        // A bonus of 0 is treated like a missing one.
        QTest::newRow("milestone without bonus") << 1 << QStringList{"A", "", "", "20", "", "5", "0"} << false << true
                                                 << none << "Please enter a valid milestone bonus amount";
        // This date is only a mark for a campaign that is not lifetime and has no expiry date. It
        // keeps that case apart from the null date, which leaves the campaign as lifetime.
        QTest::newRow("expiry missing") << 0 << QStringList{"A", "5", "5", "", "", "", ""} << false << false
                                        << QDate(1, 1, 1) << "Expiry date is required";
        QTest::newRow("expired yesterday") << 0 << QStringList{"A", "5", "5", "", "", "", ""} << false << false
                                           << QDate(2026, 6, 16) << "This campaign has expired";
    }

    void launchChecksTheForm()
    {
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        QFETCH(bool, welcome);
        QFETCH(bool, milestone);
        QFETCH(QDate, expiry);
        QFETCH(QString, toast);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        ReferAndEarnController controller(repository);
        controller.selectRewardType(RewardType(type));
        controller.toggleWelcomeReward(welcome);
        controller.toggleMilestoneBonus(milestone);
        // A null date leaves the form as it is. The mark of year 1 switches lifetime off and sets
        // no date, and a real date does both.
        if (!expiry.isNull()) {
            controller.setIsLifetime(false);
            if (expiry.isValid() && expiry.year() > 1)
                controller.setExpiryDate(QDateTime(expiry, QTime(0, 0)));
        }
        // The rows list the texts in reading order, but the struct takes them in another, so they
        // are placed one by one: the bonus, texts[6], comes third and the referrer's reward,
        // texts[2], sixth.
        const CampaignFormTexts form{texts[0], texts[1], texts[6], texts[5], texts[3], texts[2], texts[4]};
        QVERIFY(!QCoro::waitFor(controller.launchCampaign(form, {})));
        QCOMPARE(testsupport::newestToast(), toast);
        // A form that fails its checks leaves the state idle and sends nothing. The error state is
        // kept for a launch that was sent and failed.
        QCOMPARE(controller.setupState(), ViewState::idle);
        QVERIFY(server.requests().isEmpty());
    }

    // The amount can reach the controller through its setter or through the form's texts. Here the
    // text is left empty and the held 5 has to be sent.
    void theHeldWelcomeAmountStandsInForAnEmptyField()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("POST", QStringLiteral("/api/refercampaign/save"),
                     testsupport::CannedReply::json(R"({"success":false})"));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        ReferAndEarnController controller(repository);
        controller.toggleWelcomeReward(true);
        controller.setWelcomeRewardAmount(QStringLiteral("5"));
        controller.setIsLifetime(false);
        // The date is midnight of the fixed day, twelve hours before the clock's time, and still
        // passes because only the day is compared.
        controller.setExpiryDate(QDateTime(QDate(2026, 6, 17), QTime(0, 0)));   // today passes
        QVERIFY(!QCoro::waitFor(controller.launchCampaign(
            {QStringLiteral("Weekend"), QStringLiteral("5"), {}, {}, {}, QStringLiteral("6"), {}}, {})));
        const Json sent = bodyOf(server.requestsTo(QStringLiteral("/api/refercampaign/save")).first());
        QCOMPARE(sent["welcomeRewardAmount"], Json(5.0));
        QCOMPARE(sent["rewardType"], Json("Money"));
        // Amounts that do not belong to the chosen type go out as 0, so the body always has the
        // same members.
        QCOMPARE(sent["percentage"], Json(0.0));
        // This launch passed the checks and was refused by the server, so the state is error. The
        // reply gives no message, and the controller's own text is shown.
        QCOMPARE(controller.setupState(), ViewState::error);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Failed to launch campaign"));
        // Switched off and on, the held amount is gone.
        controller.toggleWelcomeReward(false);
        controller.toggleWelcomeReward(true);
        QVERIFY(!controller.welcomeRewardAmount());
    }

    void aCampaignMadeEditedSwitchedAndDeletedOnTheStandIn()
    {
        ReferAndEarnController &controller = standIn().campaigns;
        QCoro::waitFor(controller.loadCampaigns());
        QCOMPARE(controller.totalRecords(), 2);
        controller.setPage(1);
        // Clears the form and the edited campaign, so that the launch below creates a campaign and
        // updates none.
        controller.resetSetupState();
        controller.toggleMilestoneBonus(true);
        // The blanks around the name are trimmed. By position, 7 is the friend's reward, 10 the
        // milestone bonus, 3 the milestone count and 8 the referrer's reward.
        QVERIFY(QCoro::waitFor(controller.launchCampaign({QStringLiteral("  Family Week "),
                                                          QStringLiteral("7"),
                                                          QStringLiteral("10"),
                                                          QStringLiteral("3"),
                                                          {},
                                                          QStringLiteral("8"),
                                                          {}},
                                                         {})));
        QCOMPARE(controller.totalRecords(), 3);
        // A copy is kept, because the list is loaded anew by the steps that follow. The new
        // campaign stands first in it.
        const CampaignModel made = controller.campaigns().first();
        QCOMPARE(made.campaignName, QStringLiteral("Family Week"));
        QCOMPARE(made.rewardDescription, QStringLiteral("Friend Get $ 7, Referrer Get $ 8"));
        QCOMPARE(made.milestoneReferralCount, 3);
        QCOMPARE(made.milestoneRewardAmount, 10.0);

        // With a campaign being edited, the same launchCampaign() updates it. The total therefore
        // stays at 3 and only the friend's reward changes.
        QVERIFY(QCoro::waitFor(controller.startEditing(made, {})));
        QVERIFY(QCoro::waitFor(controller.launchCampaign({QStringLiteral("Family Week"),
                                                          QStringLiteral("9"),
                                                          QStringLiteral("10"),
                                                          QStringLiteral("3"),
                                                          {},
                                                          QStringLiteral("8"),
                                                          {}},
                                                         {})));
        QCOMPARE(controller.totalRecords(), 3);
        QCOMPARE(controller.campaigns().first().friendReward, 9.0);

        // The call takes no wanted state: it turns the present one round, here from active to
        // inactive.
        QCoro::waitFor(controller.updateCampaignStatus(made.campaignId));
        QVERIFY(!controller.campaigns().first().isActive);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Campaign status updated successfully"));
        QCoro::waitFor(controller.deleteCampaign(made.campaignId));
        QCOMPARE(controller.totalRecords(), 2);
    }

    // Colours come with or without a hash or "0x" and with or without alpha, and each is read as a
    // full ARGB value; without alpha it is opaque. What cannot be read gives white, and a missing
    // or unreadable logo size gives 10.
    void readsAStandeeDesign_data()
    {
        QTest::addColumn<QByteArray>("design");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<double>("logoPercent");
        QTest::newRow("lower-case hash") << QByteArray("{\"backgroundColor\":\"#14b8a6\",\"logoSize\":37.6}")
                                         << 0xFF14B8A6u << 37.6;
        // The logo size may be text as well as a number.
        QTest::newRow("bare digits") << QByteArray(R"({"backgroundColor":"14B8A6","logoSize":"37.6"})") << 0xFF14B8A6u
                                     << 37.6;
        QTest::newRow("0x and alpha") << QByteArray(R"({"backgroundColor":"0xFF14B8A6"})") << 0xFF14B8A6u << 10.0;
        // The design may come wrapped in "data" and is then read from inside it.
        QTest::newRow("alpha first") << QByteArray(R"({"data":{"backgroundColor":"FF14B8A6"}})") << 0xFF14B8A6u << 10.0;
        QTest::newRow("empty") << QByteArray(R"({"backgroundColor":"","logoSize":"big"})") << 0xFFFFFFFFu << 10.0;
        QTest::newRow("not hexadecimal") << QByteArray(R"({"backgroundColor":"teal"})") << 0xFFFFFFFFu << 10.0;
        QTest::newRow("missing") << QByteArray("{}") << 0xFFFFFFFFu << 10.0;
    }

    void readsAStandeeDesign()
    {
        QFETCH(QByteArray, design);
        QFETCH(QRgb, colour);
        QFETCH(double, logoPercent);
        const QrStandeeModel read = QrStandeeModel::fromJson(Json::parse(design.toStdString()));
        QCOMPARE(read.backgroundColor, colour);
        QCOMPARE(read.logoSizePercent, logoPercent);
        QCOMPARE(read.subTitle, QStringLiteral("Refer & Earn"));
        // The size is kept exactly in the model but saved as text rounded to a whole number, so
        // 37.6 goes out as "38".
        if (logoPercent == 37.6)
            QCOMPARE(read.toSaveJson()["logoSize"], Json("38"));
    }

    // Text members are strict, unlike the colour and the logo size: a number for the subtitle
    // fails the whole design and no default takes its place.
    void aTextMemberOfAnotherKindFailsTheDesign()
    {
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, QrStandeeModel::fromJson(Json{{"subTitle", 5}}));
    }

    // The answer depends on the background alone, and strong colours such as teal and indigo count
    // as dark along with near-black.
    void tellsADarkBackground_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<bool>("dark");
        QTest::newRow("white") << 0xFFFFFFFFu << false;
        QTest::newRow("teal") << 0xFF14B8A6u << true;
        QTest::newRow("black") << 0xFF1A1A1Au << true;
        QTest::newRow("indigo") << 0xFF6366F1u << true;
    }

    void tellsADarkBackground()
    {
        QFETCH(QRgb, colour);
        QFETCH(bool, dark);
        // withBackground() returns a changed copy, so it can be called on a temporary and leaves
        // the design it started from alone.
        const QrStandeeModel design = QrStandeeModel().withBackground(colour);
        QCOMPARE(design.isDarkBackground(), dark);
        QCOMPARE(design.toSaveJson()["backgroundColor"], Json(QrStandeeModel::colorToHex(colour).toStdString()));
        // Seven characters hold the hash and six digits, so the alpha part is not stored.
        QCOMPARE(QrStandeeModel::colorToHex(colour).size(), 7);
    }

    void makesSafeFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // The ends are trimmed, the slash is dropped and each blank becomes an underscore. The
        // blanks on both sides of the slash remain, which gives two underscores in a row.
        QTest::newRow("slash and blanks") << "  My Cafe / Bar "
                                          << "My_Cafe__Bar";
        QTest::newRow("empty") << ""
                               << "restaurant";
        QTest::newRow("all blank") << "   "
                                   << "restaurant";
        // When nothing is left after the forbidden characters are dropped, the fallback name is
        // used, so a file never goes without a name.
        QTest::newRow("forbidden only") << "<>:\"|?*"
                                        << "restaurant";
        // Dots stay but the slash goes, so the name cannot lead into another folder.
        QTest::newRow("dots kept") << "../Spice"
                                   << "..Spice";
    }

    void makesSafeFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(QrStandeeController::safeFileName(name), safe);
    }

    // The link is made from the shop's subdomain and the campaign's welcome flag each time init()
    // runs, so a changed campaign needs another init() before its link is right.
    void theLinkAndTheStoredDesign()
    {
        StandInParts &parts = standIn();
        QCoro::waitFor(AppPref::setShopSubDomain(QStringLiteral("demo-kitchen")));
        CampaignModel campaign = CampaignModel::fromJson(campaignJson(1));
        QCoro::waitFor(parts.standee.init(campaign));
        QVERIFY(parts.standee.model().qrData.endsWith(QStringLiteral("/demo-kitchen/refer-earn")));
        // Id 0 means that no design is stored for this campaign yet, and the save that follows
        // would be a create.
        QCOMPARE(parts.standee.model().qrId, 0);
        // Without a stored design the offer text starts from the campaign's description.
        QCOMPARE(parts.standee.model().offerText, QStringLiteral("Stored description 1"));
        campaign.welcomeRewardEnabled = true;
        QCoro::waitFor(parts.standee.init(campaign));
        QVERIFY(parts.standee.model().qrData.endsWith(QStringLiteral("/demo-kitchen/refer-earn?welcomeReward=true")));
        QVERIFY(!parts.standee.loadingCampaignId());
        // Values outside 10 to 100 are moved to the nearer end: 5 becomes 10 and 120 becomes 100.
        parts.standee.setLogoSizePercent(5);
        QCOMPARE(parts.standee.model().logoSizePercent, 10.0);
        parts.standee.setLogoSizePercent(120);
        QCOMPARE(parts.standee.model().logoSizePercent, 100.0);
    }

    // Each save after a create used to make another design: the design kept id 0.
    void aSecondSaveUpdatesTheDesignJustMade()
    {
        StandInParts &parts = standIn();
        // This is campaign 2, as the test of the link expects campaign 1 to have no stored design.
        const CampaignModel campaign = CampaignModel::fromJson(campaignJson(2));
        QCoro::waitFor(parts.standee.init(campaign));
        parts.standee.setSubTitle(QStringLiteral("Bring your friends"));
        parts.standee.setBackgroundColor(0xFF14B8A6);
        QCoro::waitFor(parts.standee.saveQrDetails());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("QR details saved successfully"));
        // The id from the create has to be kept in the model, since it decides whether the next
        // save is a create or an update. The two toasts tell which of them ran.
        QVERIFY(parts.standee.model().qrId > 0);
        parts.standee.setFooterText(QStringLiteral("See you soon"));
        QCoro::waitFor(parts.standee.saveQrDetails());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("QR details updated successfully"));
        QVERIFY(!parts.standee.isSaving());

        // Opened anew, the stored design comes back, once.
        QrStandeeController fresh(parts.repository);
        QCoro::waitFor(fresh.init(campaign));
        QCOMPARE(fresh.model().qrId, parts.standee.model().qrId);
        QCOMPARE(fresh.model().subTitle, QStringLiteral("Bring your friends"));
        QCOMPARE(fresh.model().footerText, QStringLiteral("See you soon"));
        QCOMPARE(fresh.model().backgroundColor, 0xFF14B8A6u);
        QCOMPARE(fresh.model().qrData, parts.standee.model().qrData);
    }

    // The first fetch, from init(), finds no design. The create is answered without an id, so the
    // controller fetches again to learn it is 41, and only then can the second save be an update.
    void aCreateReplyWithoutTheIdIsFollowedByAFetch()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.replySequence("GET", QStringLiteral("/api/refercampaign/qr"),
                             {testsupport::CannedReply::json(R"({"success":true,"data":null})"),
                              testsupport::CannedReply::json(R"({"data":{"qrId":41,"campaignId":3}})")});
        server.reply("POST", QStringLiteral("/api/refercampaign/qr/save"),
                     testsupport::CannedReply::json(R"({"success":true})"));
        server.reply("PUT", QStringLiteral("/api/refercampaign/qr/update"),
                     testsupport::CannedReply::json(R"({"success":true})"));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        QrStandeeController standee(repository);
        QCoro::waitFor(standee.init(CampaignModel::fromJson(campaignJson(3))));
        QCoro::waitFor(standee.saveQrDetails());
        QCOMPARE(standee.model().qrId, 41);
        QCoro::waitFor(standee.saveQrDetails());
        // One create and one update: the fetched id turned the second save away from making
        // another design.
        QCOMPARE(server.requestsTo(QStringLiteral("/api/refercampaign/qr/save")).size(), 1);
        const QList<testsupport::RecordedRequest> updates =
            server.requestsTo(QStringLiteral("/api/refercampaign/qr/update"));
        QCOMPARE(updates.size(), 1);
        QCOMPARE(bodyOf(updates.first())["qrId"], Json(41));
        QCOMPARE(bodyOf(updates.first()).begin().key(), std::string("qrId"));
    }

    // The server holds its reply back, which gives the test a moment in which the design is still
    // on its way.
    void theCampaignBeingPreparedIsNamedUntilItsDesignArrives()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        testsupport::CannedReply held = testsupport::CannedReply::json(R"({"success":true,"data":null})");
        held.held = true;
        server.reply("GET", QStringLiteral("/api/refercampaign/qr"), held);
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        CampaignRepository repository(client);
        QrStandeeController standee(repository);
        // The task is started but not waited for. It runs up to its first wait at once, so the
        // campaign is already named on the next line.
        auto preparing = standee.init(CampaignModel::fromJson(campaignJson(6)));
        QCOMPARE(standee.loadingCampaignId(), std::optional<int>(6));
        // The request has to arrive before it can be released; letting go too early would release
        // nothing, and the wait below would hang.
        QTRY_COMPARE(server.heldCount(), 1);
        server.releaseHeld();
        // A task can be waited for once, so it is moved into the call.
        QCoro::waitFor(std::move(preparing));
        QVERIFY(!standee.loadingCampaignId());
        QCOMPARE(standee.model().campaignId, 6);
    }

    // Nothing listens at this address, so both the fetch and the save fail. The default design is
    // already in place before the fetch, and the user can go on working with it.
    void aFailedStandeeFetchKeepsTheDefaultDesign()
    {
        ApiClient client(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        CampaignRepository repository(client);
        QrStandeeController standee(repository);
        QCoro::waitFor(standee.init(CampaignModel::fromJson(campaignJson(3))));
        QCOMPARE(testsupport::newestToast(), l10n::tr("please_check_your_internet_connection"));
        QCOMPARE(standee.model().campaignId, 3);
        QCOMPARE(standee.model().buttonText, QStringLiteral("Scan to refer a friend"));
        QCoro::waitFor(standee.saveQrDetails());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Failed to save QR details"));
    }

    // Checks the download with and without a preview, and that repeated downloads do not overwrite
    // one another.
    void downloadsTheStandeeUnderAFreeName()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        ApiClient client(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        CampaignRepository repository(client);
        QrStandeeController standee(repository);
        // The folder comes from a function, so the test can point it away from the user's own. The
        // "Downloads" folder inside the temporary one does not exist yet and has to be made by the
        // download.
        standee.setDownloadFolder([path = folder.filePath(QStringLiteral("Downloads"))] { return path; });
        // Without a preview there is no picture to write: the path is empty and a toast says why.
        QCOMPARE(QCoro::waitFor(standee.downloadStandee()), QString());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("The preview is not ready yet"));

        QWidget preview;
        preview.show();
        standee.setPreview(&preview);
        standee.setRestaurantName(QStringLiteral(" My Cafe / Bar "));
        const QStringList names{"My_Cafe__Bar_qr_standee.jpg", "My_Cafe__Bar_qr_standee_1.jpg",
                                "My_Cafe__Bar_qr_standee_2.jpg"};
        // Each name taken moves the next file on by one: the plain name first, then _1, then _2.
        for (const QString &name : names)
            QCOMPARE(QFileInfo(QCoro::waitFor(standee.downloadStandee())).fileName(), name);
        QCOMPARE(testsupport::newestToast(), QStringLiteral("QR code downloaded"));
        const QImage written(QDir(folder.filePath(QStringLiteral("Downloads"))).filePath(names.first()));
        QCOMPARE(written.width(), 780);
        QVERIFY(!standee.isDownloading());
    }

private:
    // The stand-in and the holders on it, made once for the tests that need them.
    struct StandInParts {
        std::unique_ptr<BackendStub> stub;
        std::unique_ptr<ApiClient> client;
        CampaignRepository repository;
        ReferAndEarnController campaigns;
        QrStandeeController standee;

        // The repository is given *client, the member, because the parameter c has been moved from
        // by then.
        StandInParts(std::unique_ptr<BackendStub> s, std::unique_ptr<ApiClient> c)
            : stub(std::move(s)), client(std::move(c)), repository(*client), campaigns(repository), standee(repository)
        {
        }
    };

    StandInParts &standIn()
    {
        if (!m_standIn) {
            std::unique_ptr<BackendStub> stub;
            quint16 port = 0;
            QString error;
            if (!standin::tryStart(stub, port, &error))
                qFatal("%s", qPrintable(error));
            // The client is made for the port that tryStart() filled in, so it can only be built
            // after the start.
            m_standIn = std::make_unique<StandInParts>(std::move(stub),
                                                       std::make_unique<ApiClient>(standin::settingsFor(port)));
        }
        return *m_standIn;
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    // Empty until standIn() is first called. As the last member it is destroyed first, while the
    // window for the toasts and the folder with the preferences still exist.
    std::unique_ptr<StandInParts> m_standIn;
};

// As the Q_OBJECT class is declared in this source file, its moc code is included after the macro.
TABLORIX_GUARDED_TEST_MAIN(TestReferAndEarn)
#include "tst_refer_and_earn.moc"
