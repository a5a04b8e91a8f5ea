// Customer offers at checkout: the offer record read from the search reply,
// and the search as the cashier types, against the fake back end, with its
// debounce on a hand-driven clock and late replies dropped.

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/checkout/controller/customer_offer_provider.h"
#include "ordering_module/checkout/repository/customer_offer_repository.h"
#include "support/fake_http_server.h"
#include "support/manual_timers.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using testsupport::CannedReply;
using namespace std::chrono_literals;

namespace {

// The path under which replies are registered and requests counted. Taken from the repository's
// own constant, so the two cannot drift apart.
const QString kSearch = QString::fromLatin1(CustomerOfferRepository::kSearchPath);

// Sets the Main address alone, which is enough for the search requests made here.
ApiSettings settingsFor(const QString &baseUrl)
{
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(baseUrl));
    return settings;
}

// A list with one claimed offer of 10 percent and a bare 7. The number is no record and must be
// skipped, so each test using this reply also covers that case. The name is pasted in as it stands
// and must not need JSON escaping.
QByteArray offersReply(const char *name)
{
    return QByteArray("{\"data\":[{\"userOfferId\":1,\"offerId\":2,\"userId\":3,\"customerName\":\"") + name
           + "\",\"status\":\"Claimed\",\"offerDiscount\":10}, 7]}";
}

// Keeps the provider's order, so a comparison also notices offers in the wrong order.
QStringList names(const CustomerOfferProvider &provider)
{
    QStringList out;
    for (const CustomerOfferModel &offer : provider.offers())
        out.append(offer.customerName);
    return out;
}

// The offer search over a client of `baseUrl`, on a hand-driven clock.
struct OfferSearch {
    // The members are built in the order declared and refer to one another: the repository to the
    // client, the provider to the repository and the timers, the spy to the provider. Reordering
    // them would hand out pointers to objects not yet built, and a copy would still point into the
    // original.
    explicit OfferSearch(const QString &baseUrl)
        : client(settingsFor(baseUrl)), repository(&client), provider(&repository, timers.factory()),
          finished(&provider, &CustomerOfferProvider::searchFinished)
    {
    }
    ApiClient client;
    CustomerOfferRepository repository;
    testsupport::ManualTimers timers;
    CustomerOfferProvider provider;
    // Records the end of each search. Its second argument is true when the reply was taken and
    // false when it was dropped.
    QSignalSpy finished;
};

}   // namespace

// Works upwards in layers: first the status and record read from JSON, then one request through
// the repository, then the provider with its debounce. In the provider tests the debounce time
// moves only when a test advances it, while the replies arrive in real time, so those tests
// advance the timers first and then wait for the signal.
class TestCustomerOffers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void status_data();
    void status();
    void record_data();
    void record();
    void searchRequest();
    void debounceSendsOneRequest();
    void lateReplyDropped();
    void emptiedKeywordDropsReply();
    void failures_data();
    void failures();

private:
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_prefs;
};

void TestCustomerOffers::initTestCase()
{
    QVERIFY(m_server.start());
}

// The shop id is stored because the search sends it along. Requests are cleared since the server
// is shared and several tests count them.
void TestCustomerOffers::init()
{
    m_prefs = std::make_unique<QTemporaryDir>();
    AppPref::setStoreFile(m_prefs->filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("77"))));
    m_server.clearRequests();
}

// Letter case, outer blanks, underscores and hyphens make no difference, and two wordings mean an
// offer that is not active yet. A word outside the known ones gives unknown and not a guess.
void TestCustomerOffers::status_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");

    QTest::newRow("Claimed") << "Claimed" << int(CustomerOfferStatus::claimed);
    QTest::newRow("REDEEMED") << "REDEEMED" << int(CustomerOfferStatus::redeemed);
    QTest::newRow("expired") << " expired " << int(CustomerOfferStatus::expired);
    QTest::newRow("NOT_ACTIVE") << "NOT_ACTIVE" << int(CustomerOfferStatus::notActiveYet);
    QTest::newRow("Not Active Yet") << "Not Active Yet" << int(CustomerOfferStatus::notActiveYet);
    QTest::newRow("up-coming") << "up-coming" << int(CustomerOfferStatus::notActiveYet);
    QTest::newRow("Used") << "Used" << int(CustomerOfferStatus::unknown);
}

void TestCustomerOffers::status()
{
    QFETCH(QString, text);
    QTEST(int(customerOfferStatusFromApi(text)), "status");
    const CustomerOfferModel offer =
        CustomerOfferModel::fromJson(nlohmann::ordered_json{{"status", text.toStdString()}});
    // The text is kept exactly as it came, so " expired " keeps its blanks although its status is
    // recognised.
    QCOMPARE(offer.statusText, text);
}

// Shows how the label is chosen. A discount above 0 comes first, even with a title present; then a
// title that is a number, read as a percentage; then the title as it is; and "-" when nothing is
// usable.
void TestCustomerOffers::record_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("percentage");
    QTest::addColumn<QString>("message");

    QTest::newRow("whole discount") << QByteArray(R"({"offerDiscount":10,"offerTitle":"Lunch"})") << "10% discount"
                                    << 10.0 << "";
    QTest::newRow("discount as text") << QByteArray(R"({"offerDiscount":"12.5"})") << "12.5% discount" << 12.5 << "";
    // Outer blanks are cut from both the title and the note, so " 15 " can be read as a number.
    QTest::newRow("title as percentage") << QByteArray(R"({"offerTitle":" 15 ","statusNote":" soon "})") << "15% OFF"
                                         << 15.0 << "soon";
    // A null message counts as missing, so the next field supplies the text. The 15.0 is shown
    // without its useless decimal.
    QTest::newRow("title 15.0") << QByteArray(R"({"offerTitle":"15.0","statusMessage":null,"message":"m"})")
                                << "15% OFF" << 15.0 << "m";
    // A discount of 0 counts as none, so the title is used.
    QTest::newRow("plain title") << QByteArray(R"({"offerDiscount":0,"offerTitle":"Happy Hour"})") << "Happy Hour"
                                 << 0.0 << "";
    QTest::newRow("nothing") << QByteArray(R"({"offerDiscount":"abc","userId":"x"})") << "-" << 0.0 << "";
}

// The user id is 0 in each row: most leave it out, and the last one sends text where a number
// belongs. Neither may fail the whole record.
void TestCustomerOffers::record()
{
    QFETCH(QByteArray, json);
    const CustomerOfferModel offer = CustomerOfferModel::fromJson(nlohmann::ordered_json::parse(json.toStdString()));
    QTEST(offer.offerLabel(), "label");
    QTEST(offer.percentage(), "percentage");
    QTEST(offer.statusMessage, "message");
    QCOMPARE(offer.userId, qint64(0));
}

void TestCustomerOffers::searchRequest()
{
    m_server.reply("GET", kSearch, CannedReply::json(offersReply("Meera")));
    ApiClient client(settingsFor(m_server.baseUrl()));
    CustomerOfferRepository repository(&client);
    const QList<CustomerOfferModel> offers =
        QCoro::waitFor(repository.searchCustomerOffers(QStringLiteral("Meera & co"), 5));
    QCOMPARE(offers.size(), 1);   // the element that is no object is skipped
    QCOMPARE(offers.first().offerId, qint64(2));
    QVERIFY(offers.first().isApplicable());
    const testsupport::RecordedRequest request = m_server.requestsTo(kSearch).first();
    QCOMPARE(request.query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("77"));
    // Decoding fully makes the comparison with the typed text fair; it proves that the whole
    // keyword arrived as one value.
    QCOMPARE(request.query.queryItemValue(QStringLiteral("search_keyword"), QUrl::FullyDecoded),
             QStringLiteral("Meera & co"));
    QCOMPARE(request.query.queryItemValue(QStringLiteral("order_method")), QStringLiteral("5"));
}

// Types four texts 100 ms apart and expects a single request, for the last of them.
void TestCustomerOffers::debounceSendsOneRequest()
{
    m_server.reply("GET", kSearch, CannedReply::json(offersReply("Meera")));
    OfferSearch search(m_server.baseUrl());
    // Names the members in the order OfferSearch declares them. The count must match too, so a new
    // member there needs a name here.
    auto &[client, repository, timers, provider, finished] = search;
    provider.init(1);
    for (const char *typed : {"M", "Me", "Mee", "Mee "}) {
        provider.onKeywordChanged(QString::fromLatin1(typed));
        timers.advance(100ms);
    }
    // 400 ms have passed since the first letter and still nothing is sent, so later typing has
    // restarted the wait. After another 300 ms the last text is 400 ms old and the search starts.
    QCOMPARE(provider.state(), CustomerOfferSearchState::idle);
    timers.advance(300ms);
    QCOMPARE(provider.state(), CustomerOfferSearchState::loading);
    QVERIFY(finished.wait());
    QCOMPARE(provider.state(), CustomerOfferSearchState::success);
    QCOMPARE(names(provider), QStringList{"Meera"});
    const QList<testsupport::RecordedRequest> sent = m_server.requestsTo(kSearch);
    QCOMPARE(sent.size(), 1);
    // The blank after "Mee " is cut before sending.
    QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("search_keyword")), QStringLiteral("Mee"));
    // A space after the word changes nothing.
    provider.onKeywordChanged(QStringLiteral("Mee  "));
    // Well past the wait, so a second request would have gone out by now if the extra blank
    // counted as a change.
    timers.advance(1s);
    QCOMPARE(m_server.requestsTo(kSearch).size(), 1);
}

// Two searches overlap, and the first is answered last. Its offers must not replace those of the
// newer keyword.
void TestCustomerOffers::lateReplyDropped()
{
    CannedReply slow = CannedReply::json(offersReply("Early"));
    slow.delay = 1500ms;
    m_server.replySequence("GET", kSearch, {slow, CannedReply::json(offersReply("Late"))});
    OfferSearch search(m_server.baseUrl());
    auto &[client, repository, timers, provider, finished] = search;
    provider.init(1);
    provider.onKeywordChanged(QStringLiteral("abc"));
    timers.advance(400ms);
    // The server hands out its replies in the order requests arrive. Waiting here makes sure that
    // the slow one goes to "abc" and not to "abcd".
    QTRY_COMPARE(m_server.requestsTo(kSearch).size(), 1);
    provider.onKeywordChanged(QStringLiteral("abcd"));
    timers.advance(400ms);
    // Waits for both ends, including the reply held back for 1.5 seconds; otherwise the check
    // would pass before the late reply had its chance.
    QTRY_COMPARE(finished.size(), 2);
    // The later search answered first; the earlier reply came after it and was dropped.
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QCOMPARE(finished.at(1).at(1).toBool(), false);
    QCOMPARE(names(provider), QStringList{"Late"});
    QCOMPARE(provider.state(), CustomerOfferSearchState::success);
}

// The reply is delayed by 200 ms so that the keyword can be emptied while the search is still
// running.
void TestCustomerOffers::emptiedKeywordDropsReply()
{
    CannedReply slow = CannedReply::json(offersReply("Meera"));
    slow.delay = 200ms;
    m_server.reply("GET", kSearch, slow);
    OfferSearch search(m_server.baseUrl());
    auto &[client, repository, timers, provider, finished] = search;
    provider.init(1);
    provider.onKeywordChanged(QStringLiteral("Meera"));
    timers.advance(400ms);
    QCOMPARE(provider.state(), CustomerOfferSearchState::loading);
    provider.onKeywordChanged(QString());
    // Emptying takes effect at once, with no timer to advance.
    QCOMPARE(provider.state(), CustomerOfferSearchState::idle);
    // The running request still ends and signals, but as dropped: the state stays idle and no
    // offers appear.
    QVERIFY(finished.wait());
    QCOMPARE(finished.first().at(1).toBool(), false);
    QCOMPARE(provider.state(), CustomerOfferSearchState::idle);
    QVERIFY(provider.offers().isEmpty());
}

// The errors are text keys, not finished sentences. A lost connection has its own key; a server
// error and an unreadable reply share one.
void TestCustomerOffers::failures_data()
{
    QTest::addColumn<bool>("noServer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("error");

    // The status and body are not used in this row, because its address has no server behind it.
    QTest::newRow("no connection") << true << 200 << QByteArray() << int(CustomerOfferSearchState::error)
                                   << "please_check_your_internet_connection";
    QTest::newRow("server error") << false << 500 << QByteArray("{}") << int(CustomerOfferSearchState::error)
                                  << "something_went_wrong_please_try_again";
    QTest::newRow("not JSON") << false << 200 << QByteArray("<html>") << int(CustomerOfferSearchState::error)
                              << "something_went_wrong_please_try_again";
    // Valid JSON whose data is no list counts as a search without results, not as an error.
    QTest::newRow("no data list") << false << 200 << QByteArray(R"({"data":{}})")
                                  << int(CustomerOfferSearchState::success) << "";
}

void TestCustomerOffers::failures()
{
    QFETCH(bool, noServer);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    m_server.reply("GET", kSearch, CannedReply::json(body, status));
    OfferSearch search(noServer ? testsupport::FakeHttpServer::closedBaseUrl() : m_server.baseUrl());
    auto &[client, repository, timers, provider, finished] = search;
    provider.onKeywordChanged(QStringLiteral("Meera"));
    timers.advance(400ms);
    QVERIFY(finished.wait());
    QTEST(int(provider.state()), "state");
    // The error is optional; a success has none, which compares as the empty text.
    QCOMPARE(provider.error().value_or(QString()), error);
    QVERIFY(provider.offers().isEmpty());
    // The keyword stays after a failure, so the text the cashier typed is not lost.
    QCOMPARE(provider.keyword(), QStringLiteral("Meera"));
}

QTEST_MAIN(TestCustomerOffers)
#include "tst_customer_offers.moc"
