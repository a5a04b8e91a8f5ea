// The restaurant referral programme's records, calls and state: the reading
// rules of the replies, the addresses and bodies that go out (ids encoded),
// the success tests, the place search, the check that registers a referral
// and unlocks sharing, the share links, the claim, and the whole way against
// the stand-in (refer, list, details, claim, overview), kept across a restart.
#include "admin_module/restaurant_refer/controller/restaurant_refer_provider.h"
#include "admin_module/restaurant_refer/repository/restaurant_refer_repository.h"

#include "backend_stub.h"
#include "stub_store.h"
#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "shared/toast/custom_toast.h"
#include "referral_sandbox.h"
#include "support/api_at.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <nlohmann/json.hpp>

#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

using namespace restaurantrefer;
using Json = nlohmann::ordered_json;

namespace {

using referraltest::ok;

// The smallest referral the tests need. Its id 7 is also the last part of the details route in
// pageChoice().
Json referralJson(const Json &extra = Json::object())
{
    Json referral = {{"id", "7"}, {"restaurant_name", "Blue Door"}, {"status", "invite_pending"}};
    // Keys in `extra` replace those above and new ones are added, so a test names only what
    // differs.
    referral.update(extra);
    return referral;
}

// A holder over a repository on `client`, with a link opener that records.
struct Holder {
    // The opener keeps a pointer to this holder and the provider is given its repository, so a
    // holder must stay where it was built: do not copy or move it.
    explicit Holder(ApiClient &client) : repository(client)
    {
        RestaurantReferProvider::Options options;
        // Takes the place of the system's link handler: nothing is really opened, the address is
        // written down, and the answer is whatever the test has set.
        options.openLink = [this](QUrl url) -> QCoro::Task<bool> {
            opened.append(url);
            co_return openSucceeds;
        };
        // An address of the tests' own, which sharing() looks for in the chat link to see that the
        // option is used.
        options.chatAddress = QUrl(QStringLiteral("https://chat.example.test"));
        provider = std::make_unique<RestaurantReferProvider>(repository, std::move(options));
    }

    // Declared before the provider, so it is destroyed after it: members go in reverse order, and
    // the provider works on this repository to its end.
    RestaurantReferRepository repository;
    std::unique_ptr<RestaurantReferProvider> provider;
    // The links handed to the opener, in order, the refused ones included.
    QList<QUrl> opened;
    // Set to false to play a system that cannot open the link. The link is recorded all the same.
    bool openSucceeds = true;
};

}   // namespace

class TestRestaurantRefer : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. The preferences it writes stay for all of them, so a test that
    // changes the shop id has to put it back.
    void initTestCase() { m_sandbox.open(); }

    // Runs before each test and each data row, so the newest toast can only come from the row
    // being run.
    void init() { CustomToast::closeAll(); }

    // The status is read without regard to capitals, with blanks taken like underscores, and with
    // several spellings for the eligible state. Whatever matches no known word becomes invite
    // pending. The enum travels as an int, which the table can hold and print without further
    // registration.
    void readsStatus_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::newRow("capitals and blanks") << "Free Month Added" << int(ReferralStatus::freeMonthAdded);
        QTest::newRow("eligible, words") << "Eligible For Claim" << int(ReferralStatus::eligibleForClaim);
        QTest::newRow("eligible, joined") << "eligibleforclaim" << int(ReferralStatus::eligibleForClaim);
        QTest::newRow("eligible, short") << "eligible_claim" << int(ReferralStatus::eligibleForClaim);
        QTest::newRow("monthly") << "in_progress_monthly" << int(ReferralStatus::inProgressMonthly);
        QTest::newRow("claimed") << "claimed" << int(ReferralStatus::claimed);
        // The blank in front is part of the word, so it does not match "claimed" and falls to the
        // default like any unknown text.
        QTest::newRow("leading blank is not trimmed") << " claimed" << int(ReferralStatus::invitePending);
        QTest::newRow("pending") << "invite_pending" << int(ReferralStatus::invitePending);
        QTest::newRow("empty") << "" << int(ReferralStatus::invitePending);
    }

    void readsStatus()
    {
        QFETCH(QString, text);
        // QTEST compares with the column of that name in the current row, which is why the
        // expected status is not fetched above.
        QTEST(int(parseReferralStatus(text)), "status");
    }

    // One row for each reading rule: which key counts, how a date is shown, what stands in for
    // absent values, and how a timeline step is worded.
    void readsReferral_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("invitedOn");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("firstSubtitle");
        // A blank instead of the "T" between date and time is accepted, and 16:07 is shown as
        // 04:07 PM. The target is not in the reply, so it becomes 3.
        QTest::newRow("date with a blank, defaults")
            << QByteArray(R"({"invited_on":"2024-03-05 16:07:00"})") << "5 Mar 24 / 04:07 PM" << 3 << "";
        // A text that is no date is passed through unchanged instead of being dropped or refused.
        QTest::newRow("word shown as it is") << QByteArray(R"({"invitedon":"yesterday"})") << "yesterday" << 3 << "";
        // Both spellings of the key are there and the one without the underscore decides. The time
        // is not moved to another zone: 09:30 with an offset of five and a half hours is still
        // shown as 09:30.
        QTest::newRow("first key wins, zone kept as written")
            << QByteArray(R"({"invitedon":"2024-03-05T09:30:00+05:30","invited_on":"2020-01-01","orders_target":5})")
            << "5 Mar 24 / 09:30 AM" << 5 << "";
        // A finished step puts its date in front of the subtitle, parted by a middle dot. The bare
        // 7 after it is no step, and must not make the whole reply unreadable.
        QTest::newRow("done step shows its date") << QByteArray(
            R"({"timeline":[{"title":"Joined","date":"2024-03-05T09:00:00","done":true,"subtitle":"Signed up"},7]})")
                                                  << "" << 3 << "5 Mar, 9:00 AM \u00B7 Signed up";
        // The same step with "done" false: its date is in the reply but is not shown.
        QTest::newRow("open step keeps its subtitle alone") << QByteArray(
            R"({"timeline":[{"title":"Joined","date":"2024-03-05T09:00:00","done":false,"subtitle":"Signed up"}]})")
                                                            << "" << 3 << "Signed up";
    }

    void readsReferral()
    {
        QFETCH(QByteArray, json);
        const ReferralModel referral = ReferralModel::fromJson(Json::parse(json.toStdString()));
        QTEST(referral.invitedOn, "invitedOn");
        QTEST(referral.ordersTarget, "target");
        // A referral without a timeline counts as an empty subtitle, so first() is never called on
        // an empty list.
        QTEST(referral.timeline.isEmpty() ? QString() : referral.timeline.first().subtitle, "firstSubtitle");
    }

    // Absent values get defaults, but a value of the wrong type is refused outright. A count sent
    // as text, a fraction for a whole number and a 1 for a boolean are three such cases.
    void refusesBrokenValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("orders as text") << QByteArray(R"({"ordersDone":"2"})");
        QTest::newRow("target as real") << QByteArray(R"({"orders_target":2.5})");
        QTest::newRow("done as number") << QByteArray(R"({"timeline":[{"done":1}]})");
    }

    void refusesBrokenValues()
    {
        QFETCH(QByteArray, json);
        // The exception must come from reading the model. The JSON in each row is well formed, so
        // the parser itself has nothing to object to.
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, ReferralModel::fromJson(Json::parse(json.toStdString())));
    }

    // The label comes from words in the plan's type and name, the expiry from its date text. Point
    // of sale is tried before online ordering, and a plan that is neither shows its type.
    void plansAndOverview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expiryShown");
        // The type is empty, so the name alone has to give "POS". A date written year first is
        // turned to day first with slashes.
        QTest::newRow("pos name") << "POS Annual"
                                  << ""
                                  << "2025-01-15"
                                  << "POS"
                                  << "15/01/2025";
        // Here the type decides, and an empty expiry becomes "N/A" rather than an empty text.
        QTest::newRow("online type") << "Premium"
                                     << "online_order"
                                     << ""
                                     << "Ordering"
                                     << "N/A";
        // The date is already written day first, which is not the form the model reads, so it is
        // shown unchanged.
        QTest::newRow("neither") << ""
                                 << "Website"
                                 << "15-01-2025"
                                 << "Website"
                                 << "15-01-2025";
        // The type says point of sale and the name says online: the label must be "POS". Testing
        // for online first would turn this round.
        QTest::newRow("pos type before online name") << "Online Store"
                                                     << "pos_yearly"
                                                     << ""
                                                     << "POS"
                                                     << "N/A";
    }

    void plansAndOverview()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, expiry);
        // A braced list whose elements are all pairs starting with a string becomes a JSON object,
        // so this is a reply with five keys and not an array.
        const ReferralActivePlanModel plan = ReferralActivePlanModel::fromJson({{"planId", 4},
                                                                                {"planName", name.toStdString()},
                                                                                {"planType", type.toStdString()},
                                                                                {"expiryDate", expiry.toStdString()},
                                                                                {"remainingDays", 30}});
        QTEST(plan.displayLabel(), "label");
        QTEST(plan.formattedExpiryDate(), "expiryShown");
    }

    // The renewal date is used first, then the message, then nothing. The first row carries both a
    // date and a message to show which of them wins.
    void renewalText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << QByteArray(R"({"renewal_date":"2025-01-15","message":"x"})") << "15 Jan 2025";
        // An empty date counts like one that is not there, so the message is shown.
        QTest::newRow("message") << QByteArray(R"({"renewal_date":"","message":"No plan yet"})") << "No plan yet";
        QTest::newRow("neither") << QByteArray(R"({})") << "";
    }

    void renewalText()
    {
        QFETCH(QByteArray, json);
        QTEST(ReferralOverviewModel::fromJson(Json::parse(json.toStdString())).renewalText, "text");
    }

    // Ids travel as one encoded path segment; the shop id as a query value.
    void encodesIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shopId");
        QTest::addColumn<QString>("path");
        // A plain slash would split the id into two path segments and reach another route.
        QTest::newRow("slash") << "a/b"
                               << "1001"
                               << "/api/referral/a%2Fb";
        // A plain question mark would end the path and turn the rest of the id into a query.
        QTest::newRow("question mark") << "x?y"
                                       << "1001"
                                       << "/api/referral/x%3Fy";
        // Encoded as UTF-8, so this one letter becomes two escaped bytes.
        QTest::newRow("accent") << "\u00E9"
                                << "1001"
                                << "/api/referral/%C3%A9";
        // Unescaped, this shop id would add a second shop_id of 9 to the query. The path stays
        // plain, as only the shop id is odd here.
        QTest::newRow("ampersand in the shop id") << "12"
                                                  << "10&shop_id=9"
                                                  << "/api/referral/12";
    }

    void encodesIds()
    {
        QFETCH(QString, id);
        QFETCH(QString, shopId);
        // The call under test is not given a shop id; the request carries the one kept in the
        // preferences, so it is changed there.
        QCoro::waitFor(AppPref::setShopId(shopId));
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        RestaurantReferRepository repository(client);
        // The fake knows no such route; the request is what counts.
        QVERIFY(!referraltest::failureOf(repository.getReferralDetails(id)).isEmpty());
        // Put back before the request is compared: a failed comparison leaves the function at
        // once, and the tests after this one expect shop 1001.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        QCOMPARE(server.requests().size(), 1);
        const testsupport::RecordedRequest request = server.requests().first();
        // The recorded path is put behind the server's base address again so that QUrl can parse
        // it. Scheme and authority are then removed, which leaves the path with its escapes.
        const QUrl sent(server.baseUrl() + request.path);
        QTEST(QString::fromUtf8(sent.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)), "path");
        // All values of the key are asked for and compared with a list of one, so a second shop_id
        // slipped into the query would be noticed.
        QCOMPARE(request.query.allQueryItemValues(QStringLiteral("shop_id"), QUrl::FullyDecoded), QStringList{shopId});
    }

    // A read succeeds only when the HTTP status is good, "success" is the boolean true, and "data"
    // is an object. Each further row breaks one of these conditions.
    void getSuccessTest_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("data") << 200 << ok({{"referral_code", "TBX1"}}) << true;
        QTest::newRow("data null") << 200 << QByteArray(R"({"success":true,"data":null})") << false;
        // Neither the text "true" here nor the number 1 in the next row counts as true: the flag
        // is compared strictly.
        QTest::newRow("success as text") << 200 << QByteArray(R"({"success":"true","data":{}})") << false;
        QTest::newRow("success as 1") << 200 << QByteArray(R"({"success":1,"data":{}})") << false;
        QTest::newRow("data not an object") << 200 << QByteArray(R"({"success":true,"data":[1]})") << false;
        // The body is the same as in the first row, so only the status 500 can make this one fail.
        QTest::newRow("server error") << 500 << ok({{"referral_code", "TBX1"}}) << false;
    }

    void getSuccessTest()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, succeeds);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/api/referral/profile"), testsupport::CannedReply::json(reply, status));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        RestaurantReferRepository repository(client);
        // failureOf() gives an empty text on success, so whether the call succeeded can be read
        // from the text alone.
        const QString failure = referraltest::failureOf(repository.getReferralProfile());
        QCOMPARE(failure.isEmpty(), succeeds);
        // The message is pinned only for replies that arrived with status 200 and fail the success
        // test. For the array and the server error it is enough that the call fails.
        if (!succeeds && status == 200 && !reply.contains("[1]"))
            QCOMPARE(failure, QStringLiteral("Failed to load profile"));
    }

    // Compares whole bodies as bytes. The JSON type keeps its keys in the order they were added,
    // so the order of the fields is pinned as well.
    void bodies()
    {
        // Arguments left as null strings must go out as empty texts: the fields stay in the body
        // and do not become null.
        QCOMPARE(QByteArray::fromStdString(RestaurantReferRepository::createBody(QStringLiteral("1001"),
                                                                                 QStringLiteral("+91"), QString(),
                                                                                 QStringLiteral("Blue Door"), QString())
                                               .dump()),
                 QByteArray(R"({"shop_id":"1001","restaurant_name":"Blue Door","city":"","country_code":"+91",)"
                            R"("whatsapp_number":"","email":""})"));
        // A shop id made of digits is sent as a number. The arguments are plan 12 and then
        // referral 7, while the body names the referral first, so mixing them up would show here.
        QCOMPARE(QByteArray::fromStdString(RestaurantReferRepository::claimBody(QStringLiteral("1001"), 12, 7).dump()),
                 QByteArray(R"({"shop_id":1001,"referral_progress_id":7,"plan_id":12})"));
        // A shop id that is no number is sent as text, and zeros are sent as they are rather than
        // left out.
        QCOMPARE(QByteArray::fromStdString(RestaurantReferRepository::claimBody(QStringLiteral("A12"), 0, 0).dump()),
                 QByteArray(R"({"shop_id":"A12","referral_progress_id":0,"plan_id":0})"));
    }

    // The length is measured without the blanks around the text, and three letters are needed.
    // What is then sent is the text as typed.
    void placeSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("requests");
        // Three characters long, but only two of them count, so no request goes out.
        QTest::newRow("two letters and a blank") << "ab " << 0;
        QTest::newRow("blank and three letters, sent untrimmed") << " abc" << 1;
    }

    void placeSearch()
    {
        QFETCH(QString, query);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply(
            "GET", QStringLiteral("/maps/api/place/textsearch/json"),
            testsupport::CannedReply::json(R"({"results":[{"name":"Abc Grill","formatted_address":"1 Road"}]})"));
        ApiSettings settings = testsupport::settingsAt(server.baseUrl());
        // Registers the place search under the repository's own service name, with the local
        // server as its address. The key comes from these settings and is looked for in the
        // request below.
        settings.setService(QString::fromLatin1(RestaurantReferRepository::kPlaceSearchService),
                            {QUrl(server.baseUrl()), QStringLiteral("key-from-settings")});
        ApiClient client(settings);
        RestaurantReferRepository repository(client);
        const QList<Json> places = QCoro::waitFor(repository.getGooglePlaceSuggestions(query));
        QTEST(int(server.requests().size()), "requests");
        // When nothing was sent, the answer must be an empty list, and the checks below would have
        // no request to look at.
        if (server.requests().isEmpty()) {
            QVERIFY(places.isEmpty());
            return;
        }
        QCOMPARE(places.size(), 1);
        const QUrlQuery sent = server.requests().first().query;
        // Compared with the query as typed, so for " abc" the leading blank must still be there.
        QCOMPARE(sent.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), query);
        QCOMPARE(sent.queryItemValue(QStringLiteral("type")), QStringLiteral("restaurant"));
        QCOMPARE(sent.queryItemValue(QStringLiteral("key")), QStringLiteral("key-from-settings"));
    }

    // Texts the provider makes from the profile and from what the user typed: the bare referral
    // link, the promo name and headline, the share message and the full phone number.
    void derivedTexts()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        // The link comes with the scheme twice, in front and again in the middle. Both must go
        // from referralLink(), while the share message puts a single one back in front.
        server.reply("GET", QStringLiteral("/api/referral/profile"),
                     testsupport::CannedReply::json(ok({{"referral_code", "TBX9"},
                                                        {"referral_link", "https://join.test/r/https://TBX9"},
                                                        {"restaurant_name", "Demo Kitchen"}})));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        Holder holder(client);
        RestaurantReferProvider &state = *holder.provider;
        QCOMPARE(state.promoHeadline(), QStringLiteral("Run your restaurant on your own brand"));
        // Typed before the profile arrives. The fetched restaurant name then replaces it, as the
        // check after the fetch shows.
        state.setPromoRestaurantName(QStringLiteral("typed"));
        QCoro::waitFor(state.fetchProfile());
        QCOMPARE(state.referralLink(), QStringLiteral("join.test/r/TBX9"));
        QCOMPARE(state.promoRestaurantName(), QStringLiteral("Demo Kitchen"));
        // An empty headline means the default one again, so the promo card is never left without a
        // headline.
        state.setPromoHeadline(QString());
        QCOMPARE(state.promoHeadline(), QStringLiteral("Run your restaurant on your own brand"));
        QVERIFY(state.shareMessage().contains(QStringLiteral("Use my referral code TBX9 to get 30 days free")));
        QVERIFY(state.shareMessage().endsWith(QStringLiteral(
            "Start here: https://join.test/r/TBX9 (code applies automatically, or enter TBX9 at signup)")));
        // Blanks alone count as no number. The country code must not be left standing by itself.
        state.setWhatsAppPhoneNumber(QStringLiteral("  "));
        QCOMPARE(state.whatsAppNumber(), QString());
        // No country code has been chosen in this test, so the provider's default +91 is put in
        // front of the ten digits.
        state.setWhatsAppPhoneNumber(QStringLiteral("9876543210"));
        QCOMPARE(state.whatsAppNumber(), QStringLiteral("+919876543210"));
    }

    // What the check refuses before anything is sent, and what it sends.
    void checkAndContinue_data()
    {
        // The first three rows are refused before a request is made, each with its own toast. The
        // last two go through with one kind of contact each.
        QTest::addColumn<QString>("restaurant");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QByteArray>("sentNumber");   // empty: nothing sent
        QTest::newRow("no restaurant") << "  "
                                       << "9876543210"
                                       << ""
                                       << "Search for the restaurant first" << QByteArray();
        // The e-mail is a single blank and counts as not given, so this is about having no contact
        // at all and not about a bad address.
        QTest::newRow("no contact") << "Blue Door"
                                    << ""
                                    << " "
                                    << "Add a WhatsApp number or an e-mail address" << QByteArray();
        QTest::newRow("no dot after the at sign") << "Blue Door"
                                                  << ""
                                                  << "owner@bluedoor"
                                                  << "That e-mail address looks invalid" << QByteArray();
        // The expected value is JSON text: two quotation marks for an empty number. It is
        // therefore not empty itself, which would mean that nothing was sent.
        QTest::newRow("e-mail only") << "Blue Door"
                                     << ""
                                     << "owner@bluedoor.test"
                                     << "Contact checked. Sharing unlocked." << QByteArray("\"\"");
        // The name has blanks around it, and the request must carry "Blue Door" without them.
        QTest::newRow("number only") << " Blue Door "
                                     << "9876543210"
                                     << ""
                                     << "Contact checked. Sharing unlocked." << QByteArray("\"+919876543210\"");
    }

    void checkAndContinue()
    {
        QFETCH(QString, restaurant);
        QFETCH(QString, number);
        QFETCH(QString, email);
        QFETCH(QByteArray, sentNumber);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("POST", QStringLiteral("/api/referral/create"),
                     testsupport::CannedReply::json(R"({"success":true,"data":{"id":"9"}})"));
        // The list holds one referral, so finding one in the provider later shows that the list
        // was fetched after the registration.
        server.reply("GET", QStringLiteral("/api/referral/list"),
                     testsupport::CannedReply::json(ok({{"list", Json::array({referralJson()})}})));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        Holder holder(client);
        RestaurantReferProvider &state = *holder.provider;
        state.setSearchQuery(restaurant);
        state.setWhatsAppPhoneNumber(number);
        state.setEmail(email);
        const bool unlocked = QCoro::waitFor(state.checkAndContinue());
        QTEST(testsupport::newestToast(), "toast");
        const QList<testsupport::RecordedRequest> creates = server.requestsTo(QStringLiteral("/api/referral/create"));
        // Sharing must open exactly in the rows where a registration was sent. The state read next
        // has to agree with the returned value.
        QCOMPARE(unlocked, !sentNumber.isEmpty());
        QCOMPARE(state.isSharingUnlocked(), unlocked);
        // Must be down on each way out, the early refusals included, or the check would seem to go
        // on for ever.
        QVERIFY(!state.isChecking());
        // The refused rows end here: no registration may have reached the server.
        if (sentNumber.isEmpty()) {
            QVERIFY(creates.isEmpty());
            return;
        }
        QCOMPARE(creates.size(), 1);
        const Json body = Json::parse(creates.first().body.toStdString());
        // The dumped value keeps its quotation marks, as the expected column does, so an empty
        // text differs from null.
        QCOMPARE(QByteArray::fromStdString(body["whatsapp_number"].dump()), sentNumber);
        QCOMPARE(body["restaurant_name"], Json("Blue Door"));
        QCOMPARE(state.referrals().size(), 1);
        // Any edit of the contact locks sharing again.
        state.setEmail(email + QLatin1Char('x'));
        QVERIFY(!state.isSharingUnlocked());
    }

    // The contact is valid in each row, so the reply alone decides. Sharing opens only when the
    // status is good, "data" is there, and "duplicate" is absent; the list is fetched in that case
    // only.
    void checkOutcomes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("listFetches");
        // A successful reply can still be a refusal: the restaurant is known already, and this has
        // a toast of its own.
        QTest::newRow("duplicate") << QByteArray(R"({"success":true,"data":{"duplicate":true}})") << 200 << false
                                   << "This restaurant is already registered" << 0;
        // No "duplicate" means a new restaurant. The reply has no "success" either, so this call
        // does not depend on that flag.
        QTest::newRow("no duplicate key")
            << QByteArray(R"({"data":{}})") << 200 << true << "Contact checked. Sharing unlocked." << 1;
        // A text where a boolean belongs is neither yes nor no: it ends in the general failure and
        // leaves sharing locked.
        QTest::newRow("duplicate as text") << QByteArray(R"({"data":{"duplicate":"no"}})") << 200 << false
                                           << "Something went wrong! Please try again." << 0;
        QTest::newRow("no data") << QByteArray(R"({"success":true})") << 200 << false
                                 << "Something went wrong! Please try again." << 0;
        // The same body as in the row that succeeds, so it is the status that makes it fail.
        QTest::newRow("server error") << QByteArray(R"({"data":{}})") << 500 << false
                                      << "Something went wrong! Please try again." << 0;
    }

    void checkOutcomes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("POST", QStringLiteral("/api/referral/create"), testsupport::CannedReply::json(reply, status));
        server.reply("GET", QStringLiteral("/api/referral/list"),
                     testsupport::CannedReply::json(ok({{"list", Json::array()}})));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        Holder holder(client);
        holder.provider->setSearchQuery(QStringLiteral("Blue Door"));
        holder.provider->setEmail(QStringLiteral("owner@bluedoor.test"));
        QTEST(QCoro::waitFor(holder.provider->checkAndContinue()), "unlocked");
        // The returned value and the state kept for the page must tell the same, so both are held
        // against one column.
        QTEST(holder.provider->isSharingUnlocked(), "unlocked");
        QTEST(testsupport::newestToast(), "toast");
        QTEST(int(server.requestsTo(QStringLiteral("/api/referral/list")).size()), "listFetches");
    }

    // The provider's calls do not throw when the server cannot be reached. They tell it in a toast
    // or a false result, and leave the state as it was before.
    void lostConnection()
    {
        // An address where no server listens, so the request fails without any reply.
        ApiClient client(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        Holder holder(client);
        QCoro::waitFor(holder.provider->fetchOverview());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Please check your internet connection."));
        QVERIFY(!holder.provider->isLoading());
        // Stays without a value, so a page can tell "never loaded" from an overview full of zeros.
        QVERIFY(!holder.provider->overview());
        // A details fetch that fails leaves the list page as it was.
        QVERIFY(!QCoro::waitFor(holder.provider->openReferralDetails(ReferralModel::fromJson(referralJson()))));
        QVERIFY(!holder.provider->selectedReferral());
    }

    // Sharing with the checked contact is locked until the check has passed, while the calls that
    // are given a contact directly work without it. Links end up in the holder's list instead of a
    // real app.
    void sharing()
    {
        // None of the calls below needs an answer from the back end, so an address without a
        // server will do.
        ApiClient client(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        Holder holder(client);
        RestaurantReferProvider &state = *holder.provider;
        // No contact has been checked in this holder, so the call must end in a toast and open no
        // link.
        QCoro::waitFor(state.shareOnWhatsApp());
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Check the contact to unlock sharing"));
        QVERIFY(holder.opened.isEmpty());
        // The resend card's way: the stored number's digits alone, in order.
        QCoro::waitFor(state.openWhatsApp(QStringLiteral("+1 (415) 555-0123")));
        QCOMPARE(holder.opened.size(), 1);
        const QUrl chat = holder.opened.last();
        QCOMPARE(chat.host(), QStringLiteral("chat.example.test"));
        QCOMPARE(chat.path(), QStringLiteral("/14155550123"));
        // Decoded before comparing: the message has blanks, line ends or signs that must come
        // through the address unharmed.
        QCOMPARE(QUrlQuery(chat).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), state.shareMessage());
        QCoro::waitFor(state.openEmail(QStringLiteral("owner@bluedoor")));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("That e-mail address looks invalid"));
        // Still the one chat link from above: an invalid address never gets as far as the opener.
        QCOMPARE(holder.opened.size(), 1);
        holder.openSucceeds = false;
        // The blanks around the address must be gone from the link, as the path checked below
        // shows.
        QCoro::waitFor(state.openEmail(QStringLiteral(" owner@bluedoor.test ")));
        QCOMPARE(holder.opened.last().scheme(), QStringLiteral("mailto"));
        QCOMPARE(holder.opened.last().path(), QStringLiteral("owner@bluedoor.test"));
        QCOMPARE(QUrlQuery(holder.opened.last()).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("An intro to Tablorix"));
        // The link was recorded, but the opener answered false, and the user has to be told so.
        QCOMPARE(testsupport::newestToast(), QStringLiteral("Could not open the e-mail app"));
    }

    // Claim replies come in several forms: "status" as a number or a boolean, or "success" as a
    // boolean. The server's message is shown when there is one, and otherwise a text of the
    // program's own for the outcome.
    void claimReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("referralId");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("sentProgressId");
        // Here the number 1 counts as success, unlike in the strict test for reads in
        // getSuccessTest().
        QTest::newRow("status 1, no message")
            << QByteArray(R"({"status":1})") << "7" << true << "Referral claimed successfully" << 7;
        QTest::newRow("status true") << QByteArray(R"({"status":true,"message":"Done"})") << "7" << true << "Done" << 7;
        QTest::newRow("refused with words")
            << QByteArray(R"({"success":false,"message":"Not yet"})") << "7" << false << "Not yet" << 7;
        // The request carries the referral's id as a number. "R-7" is none, so 0 is sent, and the
        // claim still goes out.
        QTest::newRow("refused silently, id not a number")
            << QByteArray(R"({"status":0})") << "R-7" << false << "Failed to claim the referral" << 0;
    }

    void claimReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, referralId);
        QFETCH(bool, claimed);
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("POST", QStringLiteral("/api/referral/claim"), testsupport::CannedReply::json(reply));
        // Needed by the rows that succeed, which fetch the list again after the claim.
        server.reply("GET", QStringLiteral("/api/referral/list"),
                     testsupport::CannedReply::json(ok({{"list", Json::array()}})));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        Holder holder(client);
        QCOMPARE(QCoro::waitFor(holder.provider->claimReferral(12, referralId)), claimed);
        QTEST(testsupport::newestToast(), "toast");
        // A claim changes a referral's status, so success reloads the list once. A refusal changes
        // nothing and must not ask for it.
        QCOMPARE(server.requestsTo(QStringLiteral("/api/referral/list")).size(), claimed ? 1 : 0);
        const Json body =
            Json::parse(server.requestsTo(QStringLiteral("/api/referral/claim")).first().body.toStdString());
        QTEST(body["referral_progress_id"].get<int>(), "sentProgressId");
        QVERIFY(!holder.provider->isLoading());
    }

    // Which services the claim dialog offers, which is chosen at first, and which plan id goes
    // with each. A service is matched by words in the plans; when no plan fits it, the first
    // plan's id is taken.
    void claimChoice_data()
    {
        QTest::addColumn<QByteArray>("plans");
        QTest::addColumn<bool>("pos");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("posPlan");
        QTest::addColumn<int>("onlinePlan");
        // Without any plan both services are offered, point of sale first, and the plan id is 0.
        QTest::newRow("no plans") << QByteArray("[]") << true << true << "POS" << 0 << 0;
        // Only online ordering is offered, yet asking for the point-of-sale plan still gives 5,
        // the id of the only plan there is.
        QTest::newRow("online type only") << QByteArray(R"([{"planId":5,"planName":"Web","planType":"online_store"}])")
                                          << false << true << "Online Order" << 5 << 5;
        QTest::newRow("one of each") << QByteArray(
            R"([{"planId":1,"planType":"pos_yearly"},{"planId":2,"planType":"online"}])")
                                     << true << true << "POS" << 1 << 2;
        // "Order" in a plan's name does not make it an online plan. Neither service fits, so
        // nothing is chosen at first, while the plan id still falls back to 3.
        QTest::newRow("order counts in the type only")
            << QByteArray(R"([{"planId":3,"planName":"Order Desk","planType":"basic"}])") << false << false << "" << 3
            << 3;
        // "Online" does count in the name, unlike "order" in the row above.
        QTest::newRow("online in the name")
            << QByteArray(R"([{"planId":4,"planName":"Online Shop","planType":"basic"}])") << false << true
            << "Online Order" << 4 << 4;
        // The plan matches by its type, but without an id it can only give 0.
        QTest::newRow("plan without an id")
            << QByteArray(R"([{"planType":"pos"}])") << true << false << "POS" << 0 << 0;
    }

    void claimChoice()
    {
        QFETCH(QByteArray, plans);
        QList<ReferralActivePlanModel> list;
        // The parsed array is the whole range expression, so it is kept alive until the loop ends.
        for (const Json &plan : Json::parse(plans.toStdString()))
            list.append(ReferralActivePlanModel::fromJson(plan));
        QTEST(posAvailable(list), "pos");
        QTEST(onlineOrderAvailable(list), "online");
        QTEST(firstClaimChoice(list), "first");
        QTEST(claimPlanId(list, kPosService), "posPlan");
        QTEST(claimPlanId(list, kOnlineOrderService), "onlinePlan");
    }

    // Follows the page index: opening details moves to page 2 with its referral, choosing a page
    // drops that referral, and the overview page loads anew each time it is chosen.
    void pageChoice()
    {
        testsupport::FakeHttpServer server;
        QVERIFY(server.start());
        server.reply("GET", QStringLiteral("/api/referral/overview"),
                     testsupport::CannedReply::json(ok({{"free_months_earned", 2}})));
        server.reply("GET", QStringLiteral("/api/referral/list"),
                     testsupport::CannedReply::json(ok({{"list", Json::array()}})));
        server.reply("GET", QStringLiteral("/api/referral/7"), testsupport::CannedReply::json(ok(referralJson())));
        ApiClient client(testsupport::settingsAt(server.baseUrl()));
        Holder holder(client);
        RestaurantReferProvider &state = *holder.provider;
        // Success needs the details reply for id 7 from above. It sets the page and the referral
        // together, as the next two checks show.
        QVERIFY(QCoro::waitFor(state.openReferralDetails(ReferralModel::fromJson(referralJson()))));
        QCOMPARE(state.selectedIndex(), 2);
        QVERIFY(state.selectedReferral());
        state.setSelectedIndex(3);   // the promo card fetches nothing
        // Leaving the details page forgets its referral, so an old one cannot show up later.
        QVERIFY(!state.selectedReferral());
        state.setSelectedIndex(0);
        state.setSelectedIndex(0);   // chosen again, loaded again
        // setSelectedIndex() gives nothing to wait for, so the test polls until both requests have
        // arrived.
        QTRY_COMPARE(server.requestsTo(QStringLiteral("/api/referral/overview")).size(), 2);
        // Two requests received does not mean two replies read. The overview is dereferenced next,
        // so the loading has to be over first.
        QTRY_VERIFY(!state.isLoading());
        QCOMPARE(state.overview()->freeMonthsEarned, 2);
        // Neither the details nor the two pages chosen here may load the list as a side effect.
        QVERIFY(server.requestsTo(QStringLiteral("/api/referral/list")).isEmpty());
    }

    // Refer, see it listed and in detail, claim an earned month, read the
    // overview again, and find it all after the stand-in restarts.
    void wholeWayOnTheStandIn()
    {
        QTemporaryDir storeDir;
        QVERIFY(storeDir.isValid());
        const QString storePath = storeDir.filePath(QStringLiteral("stub.sqlite"));
        quint16 port = 0;
        std::unique_ptr<BackendStub> stub = standin::onStore(storePath, port);
        QVERIFY(stub);
        ApiClient client(standin::settingsFor(port));
        Holder holder(client);
        RestaurantReferProvider &state = *holder.provider;

        QCoro::waitFor(state.fetchAllData());
        QCOMPARE(state.referralCode(), QStringLiteral("TBX1001"));
        QCOMPARE(state.promoRestaurantName(), QStringLiteral("Demo Kitchen"));
        QVERIFY(state.overview());
        const int earnedBefore = state.overview()->freeMonthsEarned;
        const int inProgressBefore = state.overview()->referralsInProgress;
        QCOMPARE(state.overview()->activePlans.size(), 2);

        const QList<Json> places = QCoro::waitFor(state.getPlaceSuggestions(QStringLiteral("bistro")));
        QVERIFY(!places.isEmpty());
        // The name is taken from the search result, as a user would pick it, and is used below to
        // find the new referral in the list.
        const QString name = textform::text(places.first(), "name");
        state.setSearchQuery(name);
        state.setEmail(QStringLiteral("owner@bluedoor.test"));
        QVERIFY(QCoro::waitFor(state.checkAndContinue()));
        // checkAndContinue() has fetched the list already, so the new referral must be in it
        // without a further call.
        const auto listed = std::find_if(state.referrals().cbegin(), state.referrals().cend(),
                                         [&](const ReferralModel &each) { return each.restaurantName == name; });
        QVERIFY(listed != state.referrals().cend());
        QCOMPARE(listed->status, ReferralStatus::invitePending);
        QVERIFY(QCoro::waitFor(state.openReferralDetails(*listed)));
        QCOMPARE(state.selectedReferral()->email, QStringLiteral("owner@bluedoor.test"));
        QVERIFY(!state.selectedReferral()->timeline.isEmpty());
        // The same restaurant again is a duplicate.
        state.setEmail(QStringLiteral("other@bluedoor.test"));
        // Only the e-mail is different from the first time, so it is the restaurant that makes it
        // a duplicate and not the contact.
        QVERIFY(!QCoro::waitFor(state.checkAndContinue()));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("This restaurant is already registered"));

        const auto eligible =
            std::find_if(state.referrals().cbegin(), state.referrals().cend(),
                         [](const ReferralModel &each) { return each.status == ReferralStatus::eligibleForClaim; });
        QVERIFY(eligible != state.referrals().cend());
        // Copied out of the list, because a successful claim fetches the list again and the
        // iterator must not be used after that.
        const QString eligibleId = eligible->id;
        // The claim goes to the online plan. The same id is used afterwards to find that plan in
        // the new overview.
        const int planId = claimPlanId(state.activePlans(), kOnlineOrderService);
        QVERIFY(QCoro::waitFor(state.claimReferral(planId, eligibleId)));
        // Claimed once is claimed: a second claim is refused with the back end's words.
        QVERIFY(!QCoro::waitFor(state.claimReferral(planId, eligibleId)));
        QCOMPARE(testsupport::newestToast(), QStringLiteral("This referral has no reward to claim"));
        // The claim reloads the list but the counts below belong to the overview, so it is fetched
        // here.
        QCoro::waitFor(state.fetchOverview());
        // Two claims were tried and one was accepted, so the count may rise by one only.
        QCOMPARE(state.overview()->freeMonthsEarned, earnedBefore + 1);
        QCOMPARE(state.overview()->referralsInProgress, inProgressBefore);   // one more referred, one claimed
        const auto online = std::find_if(state.overview()->activePlans.cbegin(), state.overview()->activePlans.cend(),
                                         [&](const ReferralActivePlanModel &plan) { return plan.planId == planId; });
        QCOMPARE(online->expiryDate, QStringLiteral("2027-02-15"));

        stub.reset();
        quint16 portAgain = 0;
        std::unique_ptr<BackendStub> again = standin::onStore(storePath, portAgain);
        QVERIFY(again);
        // A new client and a new holder, so that what is found below can come only from the stored
        // file and not from the provider's earlier state.
        ApiClient clientAgain(standin::settingsFor(portAgain));
        Holder after(clientAgain);
        QCoro::waitFor(after.provider->fetchReferrals());
        const auto kept = std::find_if(after.provider->referrals().cbegin(), after.provider->referrals().cend(),
                                       [&](const ReferralModel &each) { return each.id == eligibleId; });
        QVERIFY(kept != after.provider->referrals().cend());
        // The claim itself was stored, not just shown: the referral must not be open to a claim
        // again after a restart.
        QCOMPARE(kept->status, ReferralStatus::claimed);
        // The restaurant referred in this test has to be kept as well, next to the change made to
        // an existing referral.
        QVERIFY(std::any_of(after.provider->referrals().cbegin(), after.provider->referrals().cend(),
                            [&](const ReferralModel &each) { return each.restaurantName == name; }));
    }

private:
    // A member, so that the window for the toasts and the directory of the preferences last as
    // long as the tests do. The toasts are given a pointer to that window.
    referraltest::Sandbox m_sandbox;
    QWidget &m_window = m_sandbox.window;
};

TABLORIX_GUARDED_TEST_MAIN(TestRestaurantRefer)
#include "tst_restaurant_refer.moc"
