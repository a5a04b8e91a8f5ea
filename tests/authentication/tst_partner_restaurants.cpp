// The partner's restaurant list: how a page of the reply reads, the request
// it is asked with, and the search holder on a hand-driven clock with a
// back end whose replies the test releases in any order.
#include "authentication/data/partner_restaurant.h"
#include "authentication/data/partner_restaurant_repository.h"
#include "authentication/provider/partner_restaurant_provider.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "support/fake_http_server.h"
#include "support/manual_timers.h"
#include "support/api_at.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using testsupport::ManualTimers;
using json = nlohmann::ordered_json;

namespace {

const QString kList = QStringLiteral("/api/MenuMaster/GetUsermenudetailsPOS");

// Builds a row with just the two fields the provider tests look at; the others keep their
// defaults.
PartnerRestaurant restaurant(qint64 shopId, const QString &name)
{
    PartnerRestaurant row;
    row.shopId = shopId;
    row.name = name;
    return row;
}

// Wakes the held requests. A signal of its own: awaiting one of Qt's private
// signals binds a reference to the null tag Qt passes for it.
class Bell : public QObject {
    Q_OBJECT
public:
    void ring() { emit rung(); }
signals:
    void rung();
};

// A back end whose every request waits until the test answers it.
class HeldRepository final : public PartnerRestaurantRepository {
public:
    // State of one held request, shared by the waiting coroutine and the test. When answered turns
    // true, a set page is returned, and an unset one means the request throws with the failure
    // text.
    struct Pending {
        QString search;
        std::optional<PartnerRestaurantPage> page;
        QString failure;
        bool answered = false;
    };

    // The base class wants a client, but the override below does not use it, so nothing goes over
    // the network.
    HeldRepository() : PartnerRestaurantRepository(testsupport::serverClient()) {}

    // Records the request as soon as it is called, because a QCoro task runs at once up to its
    // first wait. Tests can therefore check count() right after the call that triggers it.
    QCoro::Task<PartnerRestaurantPage> fetchRestaurants(QString search) override
    {
        m_requests.append(std::make_shared<Pending>(Pending{search, std::nullopt, {}, false}));
        const std::shared_ptr<Pending> pending = m_requests.last();
        // The bell wakes every held request, not just the answered one. The loop sends the others
        // back to waiting, which is what lets a test release request 1 before request 0.
        while (!pending->answered)
            co_await qCoro(&m_bell, &Bell::rung);
        if (!pending->page)
            throw textform::MapFormError(pending->failure.toStdString());
        co_return *pending->page;
    }

    int count() const { return int(m_requests.size()); }
    QString search(int i) const { return m_requests.at(i)->search; }
    // i counts requests from 0 in the order they were made, and that request must already exist.
    // The total is left at 0.
    void answer(int i, QList<PartnerRestaurant> rows)
    {
        m_requests[i]->page = PartnerRestaurantPage{std::move(rows), 0};
        release(i);
    }
    // Leaves page unset, which makes the waiting coroutine throw MapFormError with this text.
    void fail(int i, const QString &why)
    {
        m_requests[i]->failure = why;
        release(i);
    }

private:
    // answered has to be set before the bell rings, or the woken loop would find it false and wait
    // again. Running the event loop afterwards lets queued work finish, so tests can look at the
    // provider straight after answer() or fail().
    void release(int i)
    {
        m_requests[i]->answered = true;
        m_bell.ring();
        QCoreApplication::processEvents();
    }

    QList<std::shared_ptr<Pending>> m_requests;
    Bell m_bell;
};

QStringList names(const PartnerRestaurantProvider &provider)
{
    QStringList out;
    for (const PartnerRestaurant &row : provider.restaurants())
        out << row.name;
    return out;
}

}   // namespace

// Covers the parsing with plain calls, the request with a real repository and a fake server, and
// the provider with held replies and a clock the test moves. The provider is the last member, so
// it is destroyed before the timers and the repository it uses.
class TestPartnerRestaurants : public QObject {
    Q_OBJECT

private slots:
    void init();

    void pageReading();
    void menuState_data();
    void menuState();
    void dataOfTheWrongShape_data();
    void dataOfTheWrongShape();
    void requestCarriesThePartner();

    void threeKeysWithinThePauseSendOne();
    void typingBackToTheQuerySendsNothing();
    void searchKey();
    void olderSlowerReplyIsDropped_data();
    void olderSlowerReplyIsDropped();
    void failureShowsTheErrorAndRetryRepeats();
    void leavingStopsEverything();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HeldRepository> m_repository;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<PartnerRestaurantProvider> m_provider;
};

void TestPartnerRestaurants::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    AppPref::setStoreFile(m_dir->filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // The old provider still refers to the old repository and timers, so it has to go before those
    // two are replaced.
    m_provider.reset();
    m_repository = std::make_unique<HeldRepository>();
    m_timers = std::make_unique<ManualTimers>();
    // The provider gets its timers from this factory, so its typing pause passes only when a test
    // calls advance().
    m_provider = std::make_unique<PartnerRestaurantProvider>(*m_repository, m_timers->factory());
}

void TestPartnerRestaurants::pageReading()
{
    // Four entries give two rows. The object without shop_id and the bare 7 are dropped, while
    // "x1" is kept with shopId 0 because the key is there but holds no number.
    const json reply =
        json::parse(R"({"data":{"items":[{"shop_id":5,"shop_name":"  Blue Door  ","admin_password":" pw "},
        {"shop_name":"No id"},7,{"shop_id":"x1","shop_name":"Odd id","address":" 1 Road "}],"totalRecords":"12"}})");
    const PartnerRestaurantPage page = PartnerRestaurantPage::fromJson(reply);
    QCOMPARE(page.items.size(), 2);
    QCOMPARE(page.items[0].shopId, 5);
    QCOMPARE(page.items[0].name, QStringLiteral("Blue Door"));
    // Fields missing from the row fall back to an empty address and no uploaded menu.
    QCOMPARE(page.items[0].address, QString());
    QVERIFY(!page.items[0].isMenuUploaded);
    QCOMPARE(page.items[0].adminPassword, QStringLiteral("pw"));
    QCOMPARE(page.items[1].shopId, 0);   // kept, with no number
    QCOMPARE(page.items[1].address, QStringLiteral("1 Road"));
    // The total arrives as the text "12" and is read as a number.
    QCOMPARE(page.totalRecords, 12);
    // A missing data object, or items that are not a list, give an empty page. Only data that is
    // present with the wrong shape throws, see dataOfTheWrongShape().
    QVERIFY(PartnerRestaurantPage::fromJson(json::parse(R"({"message":"x"})")).items.isEmpty());
    QVERIFY(PartnerRestaurantPage::fromJson(json::parse(R"({"data":{"items":{}}})")).items.isEmpty());
}

// The values are raw JSON pieces that menuState() pastes into a row, so the quoted 1 is a text and
// the bare 1 a number. Both mean uploaded; 2 does not, so this is no test for "not zero".
void TestPartnerRestaurants::menuState_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("uploaded");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("text 1") << QByteArray("\"1\"") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("2") << QByteArray("2") << false;
    QTest::newRow("null") << QByteArray("null") << false;
}

void TestPartnerRestaurants::menuState()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, uploaded);
    const json row = json::parse("{\"shop_id\":1,\"menu_status\":" + value.toStdString() + "}");
    QCOMPARE(PartnerRestaurant::fromJson(row).isMenuUploaded, uploaded);
}

void TestPartnerRestaurants::dataOfTheWrongShape_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("list") << QByteArray(R"({"data":[{"shop_id":1}]})");
    QTest::newRow("text") << QByteArray(R"({"data":"none"})");
}

// The exception matters to the provider: it turns a failed fetch into an error on screen, where an
// empty page would look like a partner without restaurants.
void TestPartnerRestaurants::dataOfTheWrongShape()
{
    QFETCH(QByteArray, reply);
    QVERIFY_THROWS_EXCEPTION(textform::MapFormError, PartnerRestaurantPage::fromJson(json::parse(reply.toStdString())));
}

// Uses the real repository on its own server and client, since the held one would bypass the
// request that is checked here.
void TestPartnerRestaurants::requestCarriesThePartner()
{
    FakeHttpServer server;
    QVERIFY(server.start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(server.baseUrl()));
    ApiClient client(settings);
    PartnerRestaurantRepository repository(client);
    server.reply("GET", kList, CannedReply::json(R"({"data":{"items":[{"shop_id":9,"shop_name":"Nine"}]}})"));
    // The partner id is not an argument of the fetch; the repository takes it from the
    // preferences.
    QCoro::waitFor(AppPref::setPartnerUserId(QStringLiteral("77")));

    QCOMPARE(QCoro::waitFor(repository.fetchRestaurants(QString())).items.size(), 1);
    // The percent sign and the blank must be encoded in the URL. Without that, the server would
    // not read back the same text.
    QCoro::waitFor(repository.fetchRestaurants(QStringLiteral("50% off")));
    const auto requests = server.requestsTo(kList);
    QCOMPARE(requests.size(), 2);
    // Compared as a whole, which also shows that an empty search adds no "search" item to the
    // query.
    QCOMPARE(requests[0].query.toString(QUrl::FullyDecoded), QStringLiteral("user_id=77&pageNumber=1&pageSize=10"));
    QCOMPARE(requests[1].query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded), QStringLiteral("50% off"));

    server.reply("GET", kList, CannedReply::json("{}", 404));
    // Caught inside: waitFor() never returns from a task that throws.
    const auto failureOf = [&repository]() -> QCoro::Task<QString> {
        try {
            co_await repository.fetchRestaurants(QString());
        } catch (const std::exception &error) {
            co_return QString::fromUtf8(error.what());
        }
        // Reached only if nothing was thrown; the empty text then fails the comparison below.
        co_return QString();
    };
    QCOMPARE(QCoro::waitFor(failureOf()), QStringLiteral("GetUsermenudetailsPOS failed: 404"));
}

// Each key restarts the 400 ms pause. The keys fall at 0, 399 and 549 ms, so nothing is sent at
// 948 ms and one request goes out at 949 ms, with the last text trimmed to "piz".
void TestPartnerRestaurants::threeKeysWithinThePauseSendOne()
{
    m_provider->onSearchChanged(QStringLiteral("p"));
    m_timers->advance(399ms);
    m_provider->onSearchChanged(QStringLiteral("pi"));
    m_timers->advance(150ms);
    m_provider->onSearchChanged(QStringLiteral(" piz "));
    m_timers->advance(399ms);
    QCOMPARE(m_repository->count(), 0);
    m_timers->advance(1ms);
    QCOMPARE(m_repository->count(), 1);
    QCOMPARE(m_repository->search(0), QStringLiteral("piz"));
    QVERIFY(m_provider->isLoading());
    m_repository->answer(0, {restaurant(1, QStringLiteral("Pizza One"))});
    QCOMPARE(names(*m_provider), QStringList{QStringLiteral("Pizza One")});
    QVERIFY(!m_provider->isLoading());
    // The pause ends once and does not repeat, however long the clock runs on.
    m_timers->advance(5s);
    QCOMPARE(m_repository->count(), 1);
}

void TestPartnerRestaurants::typingBackToTheQuerySendsNothing()
{
    m_provider->onSearchChanged(QStringLiteral("a"));
    m_timers->advance(200ms);
    // A lone blank trims to the empty text, which is the query the provider started with. The
    // pause begun for "a" is dropped and no new one starts, so no timer is left.
    m_provider->onSearchChanged(QStringLiteral(" "));
    m_timers->advance(2s);
    QCOMPARE(m_repository->count(), 0);
    QCOMPARE(m_timers->activeCount(), 0);
}

void TestPartnerRestaurants::searchKey()
{
    // The first load goes out at once, without a pause and with an empty search.
    auto first = m_provider->loadInitial();
    QCOMPARE(m_repository->count(), 1);
    QCOMPARE(m_repository->search(0), QString());
    m_repository->answer(0, {restaurant(1, QStringLiteral("Any"))});
    QCoro::waitFor(std::move(first));
    // Rows on screen and the same text: nothing; a pending pause is dropped.
    m_provider->onSearchChanged(QStringLiteral("x"));
    auto same = m_provider->submitSearch(QStringLiteral("  "));
    QCOMPARE(m_repository->count(), 1);
    // One second is well past the 400 ms pause, so a pause still running for "x" would have sent a
    // request by now.
    m_timers->advance(1s);
    QCOMPARE(m_repository->count(), 1);
    // This task ends although no request was made or answered for it.
    QCoro::waitFor(std::move(same));
    // A new text goes at once.
    auto other = m_provider->submitSearch(QStringLiteral("Grill "));
    QCOMPARE(m_repository->count(), 2);
    QCOMPARE(m_repository->search(1), QStringLiteral("Grill"));
    m_repository->answer(1, {});
    QCoro::waitFor(std::move(other));
    QVERIFY(m_provider->isEmpty());
    // The same text with nothing listed asks again; so does loadInitial.
    auto again = m_provider->submitSearch(QStringLiteral("Grill"));
    QCOMPARE(m_repository->count(), 3);
    m_repository->answer(2, {});
    QCoro::waitFor(std::move(again));
    // The clear button: back to all, after the pause, without "search".
    m_provider->onSearchChanged(QString());
    // Clearing the field counts as typing, so it waits for the full pause, unlike submitSearch().
    m_timers->advance(400ms);
    QCOMPARE(m_repository->count(), 4);
    QCOMPARE(m_repository->search(3), QString());
    m_repository->answer(3, {restaurant(1, QStringLiteral("Any"))});
    QCOMPARE(m_provider->query(), QString());
}

void TestPartnerRestaurants::olderSlowerReplyIsDropped_data()
{
    QTest::addColumn<bool>("olderAnswersLast");
    QTest::addColumn<bool>("olderFails");
    QTest::newRow("older answers after the newer") << true << false;
    QTest::newRow("older answers first") << false << false;
    QTest::newRow("older fails after the newer") << true << true;
}

// Two requests are open at once, 0 for "bur" and 1 for "burger". Whatever order they end in, only
// the reply to the newer one may reach the list.
void TestPartnerRestaurants::olderSlowerReplyIsDropped()
{
    QFETCH(bool, olderAnswersLast);
    QFETCH(bool, olderFails);
    m_provider->onSearchChanged(QStringLiteral("bur"));
    m_timers->advance(400ms);
    // Typed after the first pause has ended, so it leads to a second request and does not replace
    // the first.
    m_provider->onSearchChanged(QStringLiteral("burger"));
    m_timers->advance(400ms);
    QCOMPARE(m_repository->count(), 2);
    const auto answerOlder = [&] {
        if (olderFails)
            m_repository->fail(0, QStringLiteral("lost"));
        else
            m_repository->answer(0, {restaurant(1, QStringLiteral("Burrito Bar"))});
    };
    // The spy starts after both requests are out, so the signals for starting to load are not
    // counted.
    QSignalSpy notified(m_provider.get(), &PartnerRestaurantProvider::changed);
    if (!olderAnswersLast) {
        answerOlder();
        QVERIFY(m_provider->isLoading());   // the newer request still runs
        QVERIFY(m_provider->restaurants().isEmpty());
    }
    m_repository->answer(1, {restaurant(2, QStringLiteral("Burger Hut"))});
    if (olderAnswersLast)
        answerOlder();
    QCOMPARE(names(*m_provider), QStringList{QStringLiteral("Burger Hut")});
    QVERIFY(!m_provider->isLoading());
    // In the row where the older request fails last, its error must be dropped just like its rows
    // would be.
    QVERIFY(!m_provider->error());
    QCOMPARE(notified.size(), 1);   // only the newest reply is applied
}

void TestPartnerRestaurants::failureShowsTheErrorAndRetryRepeats()
{
    auto first = m_provider->submitSearch(QStringLiteral("cafe"));
    m_repository->answer(0, {restaurant(1, QStringLiteral("Cafe"))});
    QCoro::waitFor(std::move(first));
    // retry() asks again although rows for the same text are listed, where submitSearch() would
    // send nothing.
    auto failing = m_provider->retry();
    m_repository->fail(1, QStringLiteral("\"data\" is not an object"));
    QCoro::waitFor(std::move(failing));
    // The user sees the general text; the technical reason given to fail() is not shown.
    QCOMPARE(m_provider->error(), std::optional<QString>(QStringLiteral("something_went_wrong_please_try_again")));
    QVERIFY(m_provider->restaurants().isEmpty());
    // isEmpty() stands for an answer without rows. After a failure the list is empty too, but the
    // error is what has to be shown.
    QVERIFY(!m_provider->isEmpty());
    auto retrying = m_provider->retry();
    QCOMPARE(m_repository->search(2), QStringLiteral("cafe"));
    // The error is gone as soon as the new request starts, before its reply.
    QVERIFY(!m_provider->error());
    m_repository->answer(2, {});
    QCoro::waitFor(std::move(retrying));
    QVERIFY(m_provider->isEmpty());
}

void TestPartnerRestaurants::leavingStopsEverything()
{
    // Sets up both things that can still happen after leaving: a request in flight and a running
    // pause for "late". dispose() has to silence the two of them.
    auto loading = m_provider->loadInitial();
    m_provider->onSearchChanged(QStringLiteral("late"));
    QSignalSpy notified(m_provider.get(), &PartnerRestaurantProvider::changed);
    m_provider->dispose();
    m_repository->answer(0, {restaurant(1, QStringLiteral("Late"))});
    // The load still finishes after dispose(); its rows are just not applied.
    QCoro::waitFor(std::move(loading));
    m_timers->advance(1s);
    QCOMPARE(notified.size(), 0);
    QCOMPARE(m_repository->count(), 1);
    QVERIFY(m_provider->restaurants().isEmpty());
    // Nor does a reply that comes after the holder itself is gone.
    QCoro::Task<> orphan;
    {
        // The provider dies at the end of this block while its load waits in the repository, which
        // lives on. When the reply comes, the coroutine resumes without its provider and must not
        // touch it.
        PartnerRestaurantProvider gone(*m_repository, m_timers->factory());
        orphan = gone.loadInitial();
    }
    // Index 1, because the load of the destroyed provider is the second request this repository
    // received.
    m_repository->answer(1, {restaurant(2, QStringLiteral("Later"))});
    QCoro::waitFor(std::move(orphan));
}

QTEST_MAIN(TestPartnerRestaurants)
#include "tst_partner_restaurants.moc"
