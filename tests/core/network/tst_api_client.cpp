/*
 * Sends requests through ApiClient to a local fake server and checks three things: how a reply
 * becomes a success or an error, what the request looks like on the wire, and where the addresses
 * come from. A test usually sets a canned reply, sends with sendNow() and then reads the recorded
 * requests. The server and the preference store are shared, so init() clears the recorded requests
 * before each run. Tests that set environment variables unset them again, because the environment
 * belongs to the whole process.
 */
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/api_at.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using json = nlohmann::ordered_json;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

// Lets the error kind and the rule be used as columns of the data-driven tests.
Q_DECLARE_METATYPE(ApiErrorKind)
Q_DECLARE_METATYPE(SuccessRule)

namespace {

// A port nothing listens on.
quint16 closedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port. Closing the server afterwards leaves a number that
    // was valid a moment ago and now refuses connections.
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// waitFor() runs an event loop until the coroutine ends. A server living in this thread, like the
// one in dataChangesAreSentOnce(), can therefore answer while the test waits. The request is taken
// by value, so a caller can send the same one again.
ApiResult sendNow(ApiClient &client, ApiRequest request)
{
    return QCoro::waitFor(client.send(std::move(request)));
}

}   // namespace

class TestApiClient : public QObject {
    Q_OBJECT

private:
    // Holds the preference and endpoint files the tests use and is removed with the test object.
    QTemporaryDir m_dir;
    FakeHttpServer m_server;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // The path must be set before init(), so that the preferences come from the temporary
        // folder and not from the user's own store.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("preferences.json")));
        QCoro::waitFor(AppPref::init());
    }

    // Runs before each test and each data row, so a count of recorded requests covers that run
    // alone.
    void init() { m_server.clearRequests(); }

    // Each row is a status, a body and a rule, with the outcome they must lead to. The rows go
    // from the strict rule, which demands a sign of success, to the two rules that accept a reply
    // without one.
    void successRule_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<SuccessRule>("rule");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<ApiErrorKind>("kind");

        const auto flag = SuccessRule::FlagOrCode;
        const auto none = ApiErrorKind::NoConnection;   // unused when ok
        QTest::newRow("success true") << 200 << QByteArray(R"({"success":true,"data":[]})") << flag << true << none;
        // The flag may come as text; "true" counts like the boolean.
        QTest::newRow("success text") << 200 << QByteArray(R"({"success":"true"})") << flag << true << none;
        QTest::newRow("responseCode 1") << 200 << QByteArray(R"({"responseCode":1})") << flag << true << none;
        QTest::newRow("response_code \"1\"") << 200 << QByteArray(R"({"response_code":"1"})") << flag << true << none;
        QTest::newRow("ResponseCode 1") << 200 << QByteArray(R"({"ResponseCode":1})") << flag << true << none;
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"message":"Invalid"})") << flag << false
                                       << ApiErrorKind::Rejected;
        QTest::newRow("responseCode 0") << 200 << QByteArray(R"({"responseCode":0})") << flag << false
                                        << ApiErrorKind::Rejected;
        // The number 1 is taken as success in a response code but not in the success field, so
        // this reply has no valid sign and is rejected.
        QTest::newRow("success 1 is no flag")
            << 200 << QByteArray(R"({"success":1})") << flag << false << ApiErrorKind::Rejected;
        // Under this rule silence is not success: a reply with data but no flag is rejected. The
        // same kind of body passes under the two looser rules below.
        QTest::newRow("no flag") << 200 << QByteArray(R"({"data":[]})") << flag << false << ApiErrorKind::Rejected;
        // A list is valid JSON but has no place for a flag, so the reply counts as unreadable and
        // not as refused.
        QTest::newRow("list body") << 200 << QByteArray(R"([1,2])") << flag << false << ApiErrorKind::BadReply;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>oops</html>") << flag << false << ApiErrorKind::BadReply;
        QTest::newRow("empty body") << 200 << QByteArray() << flag << false << ApiErrorKind::BadReply;
        // The status is judged before the body, so a flag of success cannot rescue a 500.
        QTest::newRow("500 with success")
            << 500 << QByteArray(R"({"success":true})") << flag << false << ApiErrorKind::ServerError;
        QTest::newRow("404") << 404 << QByteArray(R"({"message":"none"})") << flag << false
                             << ApiErrorKind::ServerError;
        // Only 200 is accepted, not the whole 2xx range.
        QTest::newRow("201 is not 200") << 201 << QByteArray(R"({"success":true})") << flag << false
                                        << ApiErrorKind::ServerError;
        QTest::newRow("any JSON: list") << 200 << QByteArray(R"([1,2])") << SuccessRule::AnyJson << true << none;
        // A route without a flag of its own still hears a refusal as one,
        // whether the caller has the body parsed or reads it itself.
        const struct {
            const char *name;
            const char *body;
            bool ok;
        } flagless[] = {
            {"success false", R"({"success":false,"message":"Name taken"})", false},
            {"success \"false\"", R"({"success":"false"})", false},
            {"success 0", R"({"success":0})", false},
            {"responseCode 0", R"({"responseCode":0})", false},
            {"response_code 2", R"({"response_code":2})", false},
            {"ResponseCode \"0\"", R"({"ResponseCode":"0","data":[]})", false},
            {"success true with code 1", R"({"success":true,"response_code":"1"})", true},
            {"no flag at all", R"({"data":[],"message":"Saved"})", true},
        };
        // Both rules run through the same table, 8 rows each, so they must agree on what a refusal
        // is even though only one of them requires JSON.
        for (const SuccessRule rule : {SuccessRule::AnyJson, SuccessRule::AnyBody}) {
            const char *ruleName = rule == SuccessRule::AnyJson ? "any JSON" : "any body";
            for (const auto &row : flagless)
                QTest::addRow("%s: %s", ruleName, row.name)
                    << 200 << QByteArray(row.body) << rule << row.ok << (row.ok ? none : ApiErrorKind::Rejected);
        }
        // Cannot be parsed, so there is no refusal to find and the body goes through as it is.
        QTest::newRow("any body: not JSON") << 200 << QByteArray("%PDF-1.4") << SuccessRule::AnyBody << true << none;
        // Past the depth limit a reply is refused before anything walks it.
        QByteArray deepMap;
        // Each level opens a map that says success, so the flag is right at the top and only the
        // depth can be the cause of the refusal.
        for (int i = 0; i < 100000; ++i)
            deepMap += "{\"success\":true,\"a\":";
        deepMap += "1" + QByteArray(100000, '}');
        // Valid JSON as well. The loosest JSON rule accepts a list, which leaves the depth as the
        // only ground for refusing it.
        const QByteArray deepList = QByteArray(100000, '[') + QByteArray(100000, ']');
        QTest::newRow("map nested 100000 deep") << 200 << deepMap << flag << false << ApiErrorKind::BadReply;
        QTest::newRow("any JSON: list nested 100000 deep")
            << 200 << deepList << SuccessRule::AnyJson << false << ApiErrorKind::BadReply;
    }

    void successRule()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(SuccessRule, rule);
        QFETCH(bool, ok);
        QFETCH(ApiErrorKind, kind);

        m_server.reply("GET", QStringLiteral("/api/rule"), CannedReply::json(body, status));
        ApiClient client(testsupport::settingsAt(m_server.baseUrl()));
        ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/rule"));
        request.successRule = rule;
        const ApiResult result = sendNow(client, request);
        QCOMPARE(result.ok(), ok);
        if (ok) {
            QCOMPARE(result.value().status, 200);
            // The body is handed over byte for byte, whether or not the rule had it parsed.
            QCOMPARE(result.value().raw, body);
        } else {
            QCOMPARE(result.error().kind, kind);
            QCOMPARE(result.error().status, kind == ApiErrorKind::NoConnection ? 0 : status);
            // A failed reply keeps its bytes too, so the caller can still look into them.
            QCOMPARE(result.error().raw, body);
            // refusal() gives an error only when the server itself said no. A bad status or an
            // unreadable body yields null, so callers can tell an answer from a breakdown.
            QCOMPARE(result.refusal() != nullptr, kind == ApiErrorKind::Rejected);
            if (body.contains("Name taken"))
                QCOMPARE(result.error().replyMessage(), QStringLiteral("Name taken"));
        }
    }

    // The column refused is the verdict on the whole reply, saysNo the verdict on its success
    // field alone. The two differ when a response code is present, which several rows use.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("saysNo");
        QTest::addColumn<QString>("message");
        // The message in text form; a null text where there is none.
        QTest::addColumn<QString>("messageText");
        // A null QString, unlike an empty one, stands for "no text at all"; refusals() turns it
        // into an optional without a value.
        const QString none;
        // The two message readers differ: one trims the blanks around "No", the other returns the
        // text as it came.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"message":" No "})") << true << true << "No"
                                       << " No ";
        QTest::newRow("success text false") << QByteArray(R"({"success":"false"})") << true << true << "" << none;
        // Case and surrounding blanks do not matter in the text form of the flag.
        QTest::newRow("success text FALSE with blanks")
            << QByteArray(R"({"success":" FALSE "})") << true << true << "" << none;
        QTest::newRow("success 0") << QByteArray(R"({"success":0})") << true << true << "" << none;
        // A null message counts as absent, so there is no text and not the word null.
        QTest::newRow("success text 0, null message")
            << QByteArray(R"({"success":"0","message":null})") << true << true << "" << none;
        // Only known forms of false count as a denial; other words are left without meaning.
        QTest::newRow("success text no") << QByteArray(R"({"success":"no"})") << false << false << "" << none;
        // There is no success field, so saysNo stays false while the code alone makes the reply a
        // refusal.
        QTest::newRow("response_code \"0\"")
            << QByteArray(R"({"response_code":"0","data":"[]"})") << true << false << "" << none;
        QTest::newRow("ResponseCode 2") << QByteArray(R"({"ResponseCode":2})") << true << false << "" << none;
        // A positive sign outweighs a negative one: success true together with code 0 is not a
        // refusal.
        QTest::newRow("success beside a code 0")
            << QByteArray(R"({"success":true,"responseCode":0})") << false << false << "" << none;
        // The other way round, code 1 outweighs success false, so the reply is not refused
        // although the field by itself says no.
        QTest::newRow("success false beside a code 1")
            << QByteArray(R"({"success":false,"responseCode":1})") << false << true << "" << none;
        QTest::newRow("no flag") << QByteArray(R"({"data":[],"message":"Saved"})") << false << false << "Saved"
                                 << "Saved";
        // A null code is treated as if it were not there, not as a code other than 1.
        QTest::newRow("null code") << QByteArray(R"({"response_code":null})") << false << false << "" << none;
        QTest::newRow("list") << QByteArray("[false]") << false << false << "" << none;
        // A number is no message for display, so messageOf() is empty, while the text form gives
        // "3".
        QTest::newRow("message no text") << QByteArray(R"({"success":false,"message":3})") << true << true << ""
                                         << "3";
        // A map is not turned into text by either reader.
        QTest::newRow("message a map") << QByteArray(R"({"message":{"text":"x"}})") << false << false << "" << none;
    }

    // A route without a flag of its own still must not take a refusal for a
    // success; the readers of the flag and the message agree with the rule.
    void refusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        QFETCH(bool, saysNo);
        QFETCH(QString, message);
        QFETCH(QString, messageText);
        const json parsed = json::parse(body.toStdString());
        QCOMPARE(ApiClient::isRefusal(parsed), refused);
        QCOMPARE(ApiClient::saysNo(parsed), saysNo);
        QCOMPARE(ApiClient::messageOf(parsed), message);
        const std::optional<QString> text = ApiClient::messageText(parsed);
        // Compares presence first: a null column means no value may come back, and only a present
        // text is compared below.
        QCOMPARE(text.has_value(), !messageText.isNull());
        if (text)
            QCOMPARE(*text, messageText);
        // Only the raw bytes are set, so replyMessage() has to find the message in them without a
        // body parsed earlier.
        ApiError error;
        error.raw = body;
        QCOMPARE(error.replyMessage(), message);
    }

    void rejectedCarriesTheReply()
    {
        m_server.reply("POST", QStringLiteral("/api/login"),
                       CannedReply::json(R"({"success":false,"message":"Wrong PIN"})"));
        ApiClient client(testsupport::settingsAt(m_server.baseUrl()));
        const ApiResult result =
            sendNow(client, ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/login"), json::object()));
        QVERIFY(!result);
        QCOMPARE(result.error().kind, ApiErrorKind::Rejected);
        // The error also carries the parsed body. Given "" as default, value() returns a
        // std::string, which is why the expected side is one too.
        QCOMPARE(result.error().body.value("message", ""), std::string("Wrong PIN"));
    }

    // The methods that change data, with and without a body, since a resend may be decided on
    // either.
    void dataChangesAreSentOnce_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("POST") << QByteArray("POST") << true;
        QTest::newRow("POST without body") << QByteArray("POST") << false;
        QTest::newRow("PUT") << QByteArray("PUT") << true;
        QTest::newRow("PATCH") << QByteArray("PATCH") << true;
        QTest::newRow("DELETE") << QByteArray("DELETE") << false;
        QTest::newRow("DELETE with body") << QByteArray("DELETE") << true;
    }

    // A back end that books a payment and drops the connection before it
    // answers: the payment is sent once, and the caller hears that the
    // outcome is unknown rather than that it never left.
    void dataChangesAreSentOnce()
    {
        QFETCH(QByteArray, method);
        QFETCH(bool, withBody);

        // Reads each whole request, counts it and closes without a word.
        QTcpServer dropping;
        // Port 0 again takes a free port; the address is put together from serverPort() further
        // down.
        QVERIFY(dropping.listen(QHostAddress::LocalHost, 0));
        int requests = 0;
        // One buffer for each connection, because a request may arrive in several pieces.
        QHash<QTcpSocket *, QByteArray> seen;
        connect(&dropping, &QTcpServer::newConnection, this, [&] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = dropping.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [&requests, &seen, socket] {
                    QByteArray &data = seen[socket];
                    data += socket->readAll();
                    // The blank line ends the headers. Until it has arrived the length of the body
                    // is unknown, so the handler waits for more data.
                    const qsizetype end = data.indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    // Header names do not depend on case, hence the (?i). A request without a
                    // length header has no body to wait for and is complete at the blank line.
                    const QRegularExpressionMatch length =
                        QRegularExpression(QStringLiteral("(?i)content-length: *(\\d+)"))
                            .match(QString::fromLatin1(data.left(end)));
                    // The 4 is the length of the blank-line marker. With the marker at 120 and a
                    // body of 32 bytes, the request is whole at 156 bytes.
                    if (length.hasMatch() && data.size() - end - 4 < length.captured(1).toInt())
                        return;
                    // Counted only once the whole request is in, so the server could have booked
                    // the payment at this point.
                    ++requests;
                    // Emptied so that a further request on this connection, or a new socket at the
                    // same address, starts from nothing.
                    data.clear();
                    socket->disconnectFromHost();
                });
            }
        });

        ApiClient client(testsupport::settingsAt(QStringLiteral("http://127.0.0.1:%1").arg(dropping.serverPort())));
        ApiRequest request = ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/payments"),
                                              json{{"order_id", 7}, {"amount", "312.62"}});
        // Built as a POST and then given the row's method, so the path and body are the same in
        // each row.
        request.method = method;
        if (!withBody)
            request.body.reset();
        const ApiResult result = sendNow(client, request);
        // Qt resends before it reports the failure, so a resend would have
        // been read by now.
        QCOMPARE(requests, 1);
        QVERIFY(!result);
        // Qt reports a closed connection, but the message must go further than the kind: it has to
        // say that the server may have acted, or a cashier could take the payment a second time.
        QCOMPARE(result.error().kind, ApiErrorKind::NoConnection);
        QVERIFY2(result.error().message.contains(QStringLiteral("may have acted")), qPrintable(result.error().message));

        // The same client then carries a normal write and a read to a server that answers.
        m_server.reply(method, QStringLiteral("/api/payments"), CannedReply::json(R"({"success":true})"));
        m_server.reply("GET", QStringLiteral("/api/payments"), CannedReply::json(R"({"success":true})"));
        // The request is sent twice on purpose: the ban on resending concerns the transport, and a
        // second send by the caller must go out as a request of its own.
        ApiClient answering(testsupport::settingsAt(m_server.baseUrl()));
        QVERIFY(sendNow(answering, request));
        QVERIFY(sendNow(answering, request));
        QVERIFY(sendNow(answering, ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/payments"))));
        const auto recorded = m_server.requestsTo(QStringLiteral("/api/payments"));
        // Two writes and one read.
        QCOMPARE(recorded.size(), 3);
        QCOMPARE(recorded[0].method, method);
        // The keys keep the order they were given in, and a request without a body arrives with
        // none.
        QCOMPARE(recorded[1].body, withBody ? QByteArray(R"({"order_id":7,"amount":"312.62"})") : QByteArray());
        // Looks at the dropping server once more: no late resend reached it while the event loop
        // ran for the requests above.
        QCOMPARE(requests, 1);
    }

    void closedPortIsNoConnection()
    {
        ApiClient client(testsupport::settingsAt(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())));
        ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/x"));
        // A marker that must not show up in the error message, as messages may end up in logs
        // while the query carries tokens.
        request.query.addQueryItem(QStringLiteral("token"), QStringLiteral("SECRET-TOKEN"));
        const ApiResult result = sendNow(client, request);
        QVERIFY(!result);
        QCOMPARE(result.error().kind, ApiErrorKind::NoConnection);
        // No reply came, so there is no HTTP status and 0 stands in its place.
        QCOMPARE(result.error().status, 0);
        QVERIFY(!result.error().message.contains(QStringLiteral("SECRET")));
        // The host stays in the message, which still tells where the connection failed.
        QVERIFY(result.error().message.contains(QStringLiteral("127.0.0.1")));
    }

    void silentServerIsTimeout()
    {
        CannedReply never;
        // The server takes the request and sends no answer, so only the client's own limit can end
        // the wait.
        never.never = true;
        m_server.reply("GET", QStringLiteral("/api/silent"), never);
        ApiClient client(testsupport::settingsAt(m_server.baseUrl()));
        ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/silent"));
        // Short, so the test does not sit through the normal limit.
        request.timeout = std::chrono::milliseconds(300);
        request.query.addQueryItem(QStringLiteral("key"), QStringLiteral("SECRET-KEY"));
        const ApiResult result = sendNow(client, request);
        QVERIFY(!result);
        // Distinct from NoConnection: here the connection was made and the answer stayed out.
        QCOMPARE(result.error().kind, ApiErrorKind::Timeout);
        QVERIFY(!result.error().message.contains(QStringLiteral("SECRET")));
    }

    // The message of a failed status names the path for the reader of a log but leaves out the
    // query, where the password is.
    void serverErrorMessageHasNoQuery()
    {
        m_server.reply("GET", QStringLiteral("/api/fail"), CannedReply::json(R"({"error":"x"})", 500));
        ApiClient client(testsupport::settingsAt(m_server.baseUrl()));
        ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/fail"));
        request.query.addQueryItem(QStringLiteral("password"), QStringLiteral("SECRET-PW"));
        const ApiResult result = sendNow(client, request);
        QCOMPARE(result.error().kind, ApiErrorKind::ServerError);
        QCOMPARE(result.error().status, 500);
        QVERIFY(!result.error().message.contains(QStringLiteral("SECRET")));
        QVERIFY(result.error().message.contains(QStringLiteral("/api/fail")));
    }

    void jsonBodyTravelsAsWrittenWithItsHeader()
    {
        m_server.reply("POST", QStringLiteral("/api/order"), CannedReply::json(R"({"success":true})"));
        ApiClient client(testsupport::settingsAt(m_server.baseUrl()));
        json body = json::object();
        // Sorted keys would put amount first; z_first in front shows that the order of insertion
        // is kept.
        body["z_first"] = "a";
        // 12.0 and 12 must stay different on the wire, as a real and an integer.
        body["amount"] = 12.0;
        body["qty"] = 12;
        body["name"] = "Café";
        QVERIFY(sendNow(client, ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/order"), body)));
        const auto recorded = m_server.requestsTo(QStringLiteral("/api/order"));
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded[0].method, QByteArray("POST"));
        QCOMPARE(recorded[0].headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(recorded[0].body, QByteArray(R"({"z_first":"a","amount":12.0,"qty":12,"name":"Café"})"));
    }

    // The menu admin routes ask for any reply over a kept-alive connection;
    // the body's content type stays the client's, sent once.
    void anyReplyHeaders()
    {
        m_server.reply("POST", QStringLiteral("/api/menu"), CannedReply::json(R"({"success":true})"));
        ApiClient client(testsupport::settingsAt(m_server.baseUrl()));
        ApiRequest request = ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/menu"), json{{"a", 1}});
        // Sets the Accept and Connection headers checked below and leaves the JSON body's content
        // type alone.
        request.acceptingAnyReply();
        QVERIFY(sendNow(client, std::move(request)));
        const auto recorded = m_server.requestsTo(QStringLiteral("/api/menu"));
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded[0].headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(recorded[0].headers.value("accept"), QByteArray("*/*"));
        QCOMPARE(recorded[0].headers.value("connection"), QByteArray("keep-alive"));
        QCOMPARE(recorded[0].body, QByteArray(R"({"a":1})"));
    }

    void shopIdGoesWhereAsked()
    {
        m_server.reply("POST", QStringLiteral("/api/shop"), CannedReply::json(R"({"success":true})"));
        m_server.reply("GET", QStringLiteral("/api/shop"), CannedReply::json(R"({"success":true})"));
        ApiClient client(testsupport::settingsAt(m_server.baseUrl()));
        // The blank and the plus are chosen because both change in a query: a bare plus is read as
        // a blank by many servers.
        QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("S 42+1"))));

        ApiRequest query = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/shop"));
        query.shopId = ShopIdPlacement::Query;
        query.query.addQueryItem(QStringLiteral("page"), QStringLiteral("2"));
        QVERIFY(sendNow(client, query));

        ApiRequest first = ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/shop"), json{{"name", "x"}});
        // No name is given, so the id goes in under shop_id, in front of the caller's own keys.
        first.shopId = ShopIdPlacement::Body;
        QVERIFY(sendNow(client, first));

        // The null marks the place for the id. It is filled where it stands, between name and n,
        // instead of being added at the front.
        ApiRequest placed = ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/shop"),
                                             json{{"name", "x"}, {"shopId", nullptr}, {"n", 1}});
        placed.shopId = ShopIdPlacement::Body;
        placed.shopIdName = QStringLiteral("shopId");
        QVERIFY(sendNow(client, placed));

        const auto recorded = m_server.requestsTo(QStringLiteral("/api/shop"));
        QCOMPARE(recorded.size(), 3);
        // Decoding gives back the exact id, so nothing was lost or encoded twice.
        QCOMPARE(recorded[0].query.queryItemValue(QStringLiteral("shop_id"), QUrl::FullyDecoded),
                 QStringLiteral("S 42+1"));
        QCOMPARE(recorded[0].query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
        // In encoded form the blank is %20 and the plus %2B.
        QVERIFY(recorded[0].query.toString(QUrl::FullyEncoded).contains(QStringLiteral("S%2042%2B1")));
        QCOMPARE(recorded[1].body, QByteArray(R"({"shop_id":"S 42+1","name":"x"})"));
        QCOMPARE(recorded[2].body, QByteArray(R"({"name":"x","shopId":"S 42+1","n":1})"));

        // No shop stored: left out of a query, null in a body.
        QVERIFY(QCoro::waitFor(AppPref::setShopId(QString())));
        // A path no test has written to, so after init() the store knows no shop id.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("empty/preferences.json")));
        QCoro::waitFor(AppPref::init());
        // Drops the three requests from above, so that index 0 below is the first one sent without
        // a shop.
        m_server.clearRequests();
        QVERIFY(sendNow(client, query));
        QVERIFY(sendNow(client, first));
        const auto without = m_server.requestsTo(QStringLiteral("/api/shop"));
        QVERIFY(!without[0].query.hasQueryItem(QStringLiteral("shop_id")));
        // The key stays in the body with null, so the server sees the same fields as with a shop.
        QCOMPARE(without[1].body, QByteArray(R"({"shop_id":null,"name":"x"})"));
    }

    void queryValuesAreEncoded()
    {
        m_server.reply("GET", QStringLiteral("/api/search"), CannedReply::json(R"({"success":true})"));
        // The base ends in a slash and the path begins with one; the join must give a single
        // slash, /base/api/search.
        ApiClient client(testsupport::settingsAt(m_server.baseUrl() + QStringLiteral("/base/")));
        ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/search"));
        request.query.addQueryItem(QStringLiteral("q"), QStringLiteral("a+b&c=d#e"));
        QCOMPARE(client.urlFor(request).path(), QStringLiteral("/base/api/search"));

        // A second client without the base path, because the canned reply is set for /api/search.
        ApiClient plain(testsupport::settingsAt(m_server.baseUrl()));
        QVERIFY(sendNow(plain, request));
        const auto recorded = m_server.requestsTo(QStringLiteral("/api/search"));
        QCOMPARE(recorded.size(), 1);
        // One item only: the & and = inside the value must not split it into several.
        QCOMPARE(recorded[0].query.queryItems().size(), 1);
        QCOMPARE(recorded[0].query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
                 QStringLiteral("a+b&c=d#e"));
        // The plus is escaped, or the search text would arrive as "a b".
        QVERIFY(recorded[0].query.toString(QUrl::FullyEncoded).contains(QStringLiteral("%2B")));
    }

    void endpointsAndServicesComeFromSettings()
    {
        const QString file = m_dir.filePath(QStringLiteral("endpoints.json"));
        {
            // The inner block closes the file, which flushes it, before fromEnvironment() reads
            // it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(R"({"api_url": "https://api.example.test", "admin_url": "ftp://bad.example.test",
                          "services": {"geocoding": {"url": "https://geo.example.test", "key": "file-key"}}})");
        }
        // Values set on the machine that runs the test would take precedence over the file and
        // spoil the result.
        qunsetenv("TABLORIX_API_URL");
        qunsetenv("TABLORIX_ADMIN_URL");
        qputenv("TABLORIX_SETTINGS_FILE", file.toLocal8Bit());
        qputenv("TABLORIX_WEB_URL", "http://web.example.test:8080");
        qputenv("TABLORIX_SERVICE_GEOCODING_KEY", "env-key");
        const ApiSettings settings = ApiSettings::fromEnvironment();
        // The settings were read in the call above, so the variables can go before the checks; a
        // failed check then leaves nothing behind for later tests.
        qunsetenv("TABLORIX_SETTINGS_FILE");
        qunsetenv("TABLORIX_WEB_URL");
        qunsetenv("TABLORIX_SERVICE_GEOCODING_KEY");

        // Comes from the file, as no variable is set for it.
        QCOMPARE(settings.baseUrl(ApiEndpoint::Main), QUrl(QStringLiteral("https://api.example.test")));
        QCOMPARE(settings.baseUrl(ApiEndpoint::Admin), ApiSettings::standInUrl());   // not http(s): refused
        QCOMPARE(settings.baseUrl(ApiEndpoint::Web), QUrl(QStringLiteral("http://web.example.test:8080")));
        QCOMPARE(settings.service(QStringLiteral("geocoding")).url, QUrl(QStringLiteral("https://geo.example.test")));
        // The key stands in both places, and the variable wins over the file. The address, given
        // only in the file, is kept.
        QCOMPARE(settings.service(QStringLiteral("geocoding")).key, QStringLiteral("env-key"));
        // A service without an address of its own is the back end's.
        QCOMPARE(settings.service(QStringLiteral("other")).url, QUrl(QStringLiteral("https://api.example.test")));
        QVERIFY(settings.service(QStringLiteral("other")).key.isEmpty());
    }

    // Each row is a service without an address of its own and a route it would use.
    void servicesFollowTheConfiguredBackEnd_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("kitchen-display notices") << "kds" << QByteArray("POST") << "/api/v1/order";
        QTest::newRow("country lookup") << "ip_geolocation" << QByteArray("GET") << "/json";
        QTest::newRow("address suggestions") << "geocoding" << QByteArray("GET") << "/maps/api/place";
    }

    // Pointing the program at another back end through its one setting moves
    // the services that have no address of their own with it.
    void servicesFollowTheConfiguredBackEnd()
    {
        QFETCH(QString, service);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        m_server.reply(method, path, CannedReply::json(R"({"success":true})"));
        // Names a file that is not there, so the variable below is the only setting in effect.
        qputenv("TABLORIX_SETTINGS_FILE", m_dir.filePath(QStringLiteral("none.json")).toLocal8Bit());
        qputenv("TABLORIX_API_URL", m_server.baseUrl().toUtf8());
        ApiClient client(ApiSettings::fromEnvironment());
        // The client already holds its settings, so the variables are cleared before the request
        // is sent.
        qunsetenv("TABLORIX_API_URL");
        qunsetenv("TABLORIX_SETTINGS_FILE");
        ApiRequest request = method == "POST" ? ApiRequest::post(ApiEndpoint::Main, path, json::object())
                                              : ApiRequest::get(ApiEndpoint::Main, path);
        // Naming the service makes the client look up its address; as none is configured, the main
        // back end's is used.
        request.service = service;
        request.successRule = SuccessRule::AnyBody;
        QVERIFY(sendNow(client, request));
        // The request reaching the fake server proves the fallback: its address was given only as
        // the main one.
        QCOMPARE(m_server.requestsTo(path).size(), 1);
    }

    // A push channel is a server of its own, on a port the main endpoint's
    // address does not tell: pointing the back end elsewhere guesses no
    // channel address from it, and the start log says where an unset
    // channel still goes.
    void pushChannelsDoNotFollowTheBackEnd()
    {
        qputenv("TABLORIX_SETTINGS_FILE", m_dir.filePath(QStringLiteral("none.json")).toLocal8Bit());
        qputenv("TABLORIX_API_URL", "https://api.example.test");
        // One of the two channels is set and the other left out, so the difference shows in a
        // single start.
        qputenv("TABLORIX_PUSH_ORDER_URL", "wss://push.example.test");
        // Has to come before the settings are read. It also demands the message: the test fails if
        // the warning about the unset channel does not appear.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("TABLORIX_PUSH_KDS_URL is not set.*127\\.0\\.0\\.1:8788")));
        const ApiSettings settings = ApiSettings::fromEnvironment();
        qunsetenv("TABLORIX_PUSH_ORDER_URL");
        qunsetenv("TABLORIX_API_URL");
        qunsetenv("TABLORIX_SETTINGS_FILE");
        QCOMPARE(settings.pushUrl(PushEndpoint::OnlineOrder), QUrl(QStringLiteral("wss://push.example.test")));
        QCOMPARE(settings.pushUrl(PushEndpoint::KitchenDisplay), ApiSettings::pushStandInUrl());

        // On the stand-in, nothing to say.
        qputenv("TABLORIX_SETTINGS_FILE", m_dir.filePath(QStringLiteral("none.json")).toLocal8Bit());
        // From here on a warning about push channels fails the test. Neither a back end nor a
        // channel is configured now, so the start must be silent about them.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("push channel")));
        QCOMPARE(ApiSettings::fromEnvironment().pushUrl(PushEndpoint::OnlineOrder), ApiSettings::pushStandInUrl());
        qunsetenv("TABLORIX_SETTINGS_FILE");
    }
};

// Needs an event loop for the sockets but no windows, so a core application is enough and no
// display is required.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
