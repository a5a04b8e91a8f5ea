/*
 * Runs address searches against a local HTTP server with canned replies, and checks both the
 * request sent and the addresses made from the reply. A query goes from search() through
 * GeocodingService and the shared ApiClient to the server and comes back as a list of
 * GeocodedAddress; addressParts() calls the JSON conversion directly instead. Refused and failed
 * searches both give an empty list, so the server's request log is what tells them apart. The
 * server has to run before the client is made, because its URL goes into the client's settings.
 * Log output is gathered during the run and searched for the key at the end.
 */
#include "core/geocoding/geocoding_service.h"
#include "core/network/api_client.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTest>

using json = nlohmann::ordered_json;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kPath = QStringLiteral("/maps/api/geocode/json");
const QString kKey = QStringLiteral("TESTKEY-a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p");

// Two results as the geocoding service words them.
const QByteArray kTwoResults = R"({
  "results": [
    {"address_components": [
       {"long_name": "221B", "short_name": "221B", "types": ["street_number"]},
       {"long_name": "Baker Street", "short_name": "Baker St", "types": ["route"]},
       {"long_name": "Marylebone", "short_name": "Marylebone", "types": ["neighborhood", "political"]},
       {"long_name": "London", "short_name": "London", "types": ["locality", "political"]},
       {"long_name": "England", "short_name": "England", "types": ["administrative_area_level_1", "political"]},
       {"long_name": "United Kingdom", "short_name": "GB", "types": ["country", "political"]},
       {"long_name": "NW1 6XE", "short_name": "NW1 6XE", "types": ["postal_code"]}],
     "formatted_address": "221B Baker St, London NW1 6XE, UK"},
    {"address_components": [
       {"long_name": "Baker Street", "types": ["route"]},
       {"long_name": "Westminster", "types": ["sublocality", "political"]},
       {"long_name": "Nowhere", "types": ["neighborhood"]}],
     "formatted_address": "Baker St, London, UK"}
  ],
  "status": "OK"
})";

// Collects every debug line, to show the key never reaches one.
QStringList *s_lines = nullptr;
// A Qt message handler is a plain function without state of its own, so the list is reached
// through s_lines. Lines that come while that is null are dropped, and none is passed on to the
// earlier handler.
void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (s_lines)
        s_lines->append(message);
}

}   // namespace

class TestGeocoding : public QObject {
    Q_OBJECT

private:
    // Declared before the client, so the client is destroyed first and the server outlives it.
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;

    // Uses a new service for each search, and runs the coroutine to its end so that the cases can
    // be written as plain calls.
    QList<GeocodedAddress> search(const QString &query, std::optional<QString> region = std::nullopt)
    {
        GeocodingService service(m_client.get());
        // Short, so that the row with the silent server ends after 300 ms instead of the service's
        // own timeout.
        service.setTimeout(std::chrono::milliseconds(300));
        return QCoro::waitFor(service.search(query, region));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        ApiSettings settings;
        settings.setService(QStringLiteral("geocoding"), {QUrl(m_server.baseUrl()), kKey});
        m_client = std::make_unique<ApiClient>(settings);
        // The list is in place before the handler is installed, so no line is lost between the
        // two.
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(collect);
    }

    void cleanupTestCase()
    {
        // Qt's earlier handler is put back before the lines are checked, so m_lines no longer
        // grows while the loop walks through it. This runs after the last case and so covers the
        // output of them all.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
        for (const QString &line : m_lines)
            QVERIFY2(!line.contains(kKey), qPrintable(line));
    }

    // Runs before each table row as well, so the request counts below belong to a single row.
    void init() { m_server.clearRequests(); }

    void shortQuerySendsNothing_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("two characters") << QStringLiteral("ab");
        // Seven characters as typed but two once trimmed: the length is judged after the blanks
        // are gone.
        QTest::newRow("blanks around two") << QStringLiteral("   ab \t");
        QTest::newRow("empty") << QString();
    }

    void shortQuerySendsNothing()
    {
        QFETCH(QString, query);
        QVERIFY(search(query).isEmpty());
        // An empty result alone could also be a failed request; only the empty log shows that none
        // was sent.
        QVERIFY(m_server.requests().isEmpty());
    }

    void resultsInReplyOrder()
    {
        m_server.reply("GET", kPath, CannedReply::json(kTwoResults));
        // The blanks around the query are there to be removed: the address sent is checked below
        // without them.
        const QList<GeocodedAddress> found = search(QStringLiteral("  221B Baker Street "), QStringLiteral("GB"));
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].formattedAddress, QStringLiteral("221B Baker St, London NW1 6XE, UK"));
        // House number and route are joined with a comma, and the route is the long name, "Baker
        // Street", not the "Baker St" of the short name and the formatted address.
        QCOMPARE(found[0].street, QStringLiteral("221B, Baker Street"));
        QCOMPARE(found[0].area, QStringLiteral("Marylebone"));
        // The order is fixed as street, area, city, state, country, postal code, whatever the
        // order in the reply.
        QCOMPARE(found[0].toCommaJoinedParts(),
                 QStringLiteral("221B, Baker Street, Marylebone, London, England, United Kingdom, NW1 6XE"));
        QCOMPARE(found[1].street, QStringLiteral("Baker Street"));
        QCOMPARE(found[1].area, QStringLiteral("Westminster"));   // sublocality before neighborhood
        // This result has no postal_code component, and a missing part is left empty.
        QCOMPARE(found[1].postalCode, QString());

        const auto sent = m_server.requestsTo(kPath);
        QCOMPARE(sent.size(), 1);
        // Fully decoded, so the values compare as plain text and not in their percent-encoded
        // form.
        const auto items = sent[0].query.queryItems(QUrl::FullyDecoded);
        // Exactly three, so that no further parameter slips into the request unnoticed.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0], qMakePair(QStringLiteral("address"), QStringLiteral("221B Baker Street")));
        QCOMPARE(items[1], qMakePair(QStringLiteral("key"), kKey));
        QCOMPARE(items[2], qMakePair(QStringLiteral("region"), QStringLiteral("GB")));
    }

    void emptyRegionIsLeftOut()
    {
        m_server.reply("GET", kPath, CannedReply::json(R"({"results":[],"status":"ZERO_RESULTS"})"));
        // A region that is given but empty, which is not the same as std::nullopt, must not be
        // sent as an empty parameter.
        QVERIFY(search(QStringLiteral("Baker"), QString()).isEmpty());
        const auto sent = m_server.requestsTo(kPath);
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent[0].query.hasQueryItem(QStringLiteral("region")));
    }

    void failuresGiveEmptyLists_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // True for a server that takes the request and does not answer, which leaves the ending to
        // the timeout.
        QTest::addColumn<bool>("never");
        QTest::newRow("ZERO_RESULTS") << 200 << QByteArray(R"({"results":[],"status":"ZERO_RESULTS"})") << false;
        // The results count only together with the status "OK"; otherwise this entry would come
        // back as an address.
        QTest::newRow("status not OK despite results")
            << 200 << QByteArray(R"({"results":[{"formatted_address":"x"}],"status":"REQUEST_DENIED"})") << false;
        QTest::newRow("no status") << 200 << QByteArray(R"({"results":[{"formatted_address":"x"}]})") << false;
        QTest::newRow("results not a list") << 200 << QByteArray(R"({"results":{"a":1},"status":"OK"})") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html></html>") << false;
        // The body alone would pass, with "OK" and one result, so it is the HTTP status that has
        // to make this fail.
        QTest::newRow("server error") << 500 << QByteArray(R"({"status":"OK","results":[{}]})") << false;
        QTest::newRow("silent server") << 200 << QByteArray() << true;
    }

    void failuresGiveEmptyLists()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, never);
        CannedReply reply = CannedReply::json(body, status);
        reply.never = never;
        m_server.reply("GET", kPath, reply);
        QVERIFY(search(QStringLiteral("Baker Street")).isEmpty());
        // Exactly one request: the search did go out, and a failure is not tried again.
        QCOMPARE(m_server.requestsTo(kPath).size(), 1);
    }

    void okWithoutResultsIsEmpty()
    {
        // Unlike the "not a list" row, the results are missing altogether here, although the
        // status is "OK".
        m_server.reply("GET", kPath, CannedReply::json(R"({"status":"OK"})"));
        QVERIFY(search(QStringLiteral("Baker Street")).isEmpty());
    }

    void noKeyNoRequest()
    {
        // The key belongs to the client's settings, so a search without one needs a client of its
        // own.
        ApiSettings settings;
        settings.setService(QStringLiteral("geocoding"), {QUrl(m_server.baseUrl()), QString()});
        ApiClient client(settings);
        GeocodingService service(&client);
        QVERIFY(QCoro::waitFor(service.search(QStringLiteral("Baker Street"), std::nullopt)).isEmpty());
        // The query is long enough to be sent, so the missing key is what holds it back.
        QVERIFY(m_server.requests().isEmpty());
    }

    void addressParts_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("joined");
        QTest::newRow("number and route") << QByteArray(
            R"({"address_components":[{"long_name":"221B","types":["street_number"]},{"long_name":"Baker Street","types":["route"]}]})")
                                          << QStringLiteral("221B, Baker Street") << QString()
                                          << QStringLiteral("221B, Baker Street");
        QTest::newRow("route only") << QByteArray(
            R"({"address_components":[{"long_name":"Baker Street","types":["route"]}]})")
                                    << QStringLiteral("Baker Street") << QString() << QStringLiteral("Baker Street");
        // A house number without a route makes no street, so it does not appear in the joined text
        // either.
        QTest::newRow("number only") << QByteArray(
            R"({"address_components":[{"long_name":"221B","types":["street_number"]}]})")
                                     << QString() << QString() << QString();
        // With no sublocality present, the neighborhood serves as the area.
        QTest::newRow("neighborhood without sublocality") << QByteArray(
            R"({"address_components":[{"long_name":"Soho","types":["neighborhood"]},{"long_name":"London","types":["locality"]}]})")
                                                          << QString() << QStringLiteral("Soho")
                                                          << QStringLiteral("Soho, London");
        // Parts that are missing leave no empty place between the commas.
        QTest::newRow("no area, no state") << QByteArray(
            R"({"address_components":[{"long_name":"Main Rd","types":["route"]},{"long_name":"Pune","types":["locality"]},)"
            R"({"long_name":"India","types":["country"]},{"long_name":"411001","types":["postal_code"]}]})")
                                           << QStringLiteral("Main Rd") << QString()
                                           << QStringLiteral("Main Rd, Pune, India, 411001");
        // Two localities in one result: the city is "A", and "B" is ignored.
        QTest::newRow("first matching component wins") << QByteArray(
            R"({"address_components":[{"long_name":"A","types":["locality"]},{"long_name":"B","types":["locality"]}]})")
                                                       << QString() << QString() << QStringLiteral("A");
        // A component that is no object, types given as text, and a number where a name belongs:
        // each is passed over without an exception, and the parts stay empty.
        QTest::newRow("odd shapes") << QByteArray(
            R"({"address_components":[1,{"types":"route"},{"long_name":5,"types":["route"]}],"formatted_address":7})")
                                    << QString() << QString() << QString();
        QTest::newRow("nothing") << QByteArray("{}") << QString() << QString() << QString();
    }

    void addressParts()
    {
        QFETCH(QByteArray, result);
        QFETCH(QString, street);
        QFETCH(QString, area);
        QFETCH(QString, joined);
        // Converts the JSON directly, without a server or a service, so these rows test only how
        // the parts are picked and joined.
        const GeocodedAddress address = GeocodedAddress::fromApiResult(json::parse(result.toStdString()));
        QCOMPARE(address.street, street);
        QCOMPARE(address.area, area);
        QCOMPARE(address.toCommaJoinedParts(), joined);
    }
};

QTEST_GUILESS_MAIN(TestGeocoding)
#include "tst_geocoding.moc"
