// The stock-image search against a fake service: the query as sent, results,
// empty results, and the toast of each kind of failure.
#include "shared/image_dialogs/app_image_provider.h"
#include "core/image/image_picker_service.h"
#include "core/image/pixabay_repository.h"
#include "core/network/api_client.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>

namespace {

// Both hits carry a webformatURL, and the search test expects exactly these two, in this order.
// The .invalid domain is reserved and never resolves, so these addresses can be compared but not
// downloaded.
const QByteArray kTwoHits =
    "{\"total\":2,\"totalHits\":2,\"hits\":[{\"id\":1,\"webformatURL\":\"https://img.invalid/a_640.jpg\"},"
    "{\"id\":2,\"webformatURL\":\"https://img.invalid/b_640.jpg\"}]}";

// The base URL decides which server a test talks to. The search test compares the key literally
// with the query it receives, so the two literals must change together.
ApiSettings settingsFor(const QString &baseUrl)
{
    ApiSettings settings;
    settings.setService(QStringLiteral("pixabay"),
                        ApiSettings::Service{QUrl(baseUrl), QStringLiteral("12345678-0123456789abcdef0123456789")});
    return settings;
}

}   // namespace

class TestStockImageSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void searchSendsTheKeysInOrderAndKeepsTheAddresses();
    void standInAnswersWithPicturesItServes();
    void emptyResults_data();
    void emptyResults();
    void failuresShowTheirToast_data();
    void failuresShowTheirToast();

private:
    // Hosts the toasts. As a member it outlives each test function, so the host set in
    // initTestCase() stays valid for the whole run.
    QWidget m_window;
};

void TestStockImageSearch::initTestCase()
{
    m_window.resize(900, 700);
    m_window.show();
    CustomToast::setHost(&m_window);
}

// Qt Test runs this before each test function and each data row. It clears toasts left by the row
// before, because the checks below count exactly none or exactly one.
void TestStockImageSearch::init()
{
    CustomToast::closeAll();
}

void TestStockImageSearch::searchSendsTheKeysInOrderAndKeepsTheAddresses()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    server.reply("GET", QStringLiteral("/api/"), testsupport::CannedReply::json(kTwoHits));
    ApiClient client(settingsFor(server.baseUrl()));
    PixabayRepository repository(client);
    AppImageProvider provider(repository);
    QSignalSpy changed(&provider, &AppImageProvider::changed);

    // waitFor() keeps the event loop turning until the task is done, so the checks below see the
    // final state.
    QCoro::waitFor(provider.getPixabayImages(QStringLiteral("red apple & pear")));

    QCOMPARE(provider.pixabayImages(), QStringList({QStringLiteral("https://img.invalid/a_640.jpg"),
                                                    QStringLiteral("https://img.invalid/b_640.jpg")}));
    QVERIFY(!provider.isSearchingImages());
    QVERIFY(changed.count() >= 3);   // busy on, results emptied, busy off
    const auto requests = server.requestsTo(QStringLiteral("/api/"));
    QCOMPARE(requests.size(), 1);
    // The search text holds a space and an ampersand on purpose. Sent unescaped, "red apple &
    // pear" would split at the ampersand and give five items instead of four. Decoding fully
    // brings back the text as typed.
    const auto items = requests.first().query.queryItems(QUrl::FullyDecoded);
    QCOMPARE(items.size(), 4);
    QCOMPARE(items.at(0), qMakePair(QStringLiteral("key"), QStringLiteral("12345678-0123456789abcdef0123456789")));
    QCOMPARE(items.at(1), qMakePair(QStringLiteral("q"), QStringLiteral("red apple & pear")));
    QCOMPARE(items.at(2), qMakePair(QStringLiteral("image_type"), QStringLiteral("photo")));
    QCOMPARE(items.at(3), qMakePair(QStringLiteral("pretty"), QStringLiteral("true")));
    QVERIFY(CustomToast::shown().isEmpty());
}

// Follows one address through two services: the provider finds it, then the picker downloads it.
// Unlike the canned hits above, this address has to lead to a real picture.
void TestStockImageSearch::standInAnswersWithPicturesItServes()
{
    const standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    ApiClient client(settingsFor(standIn.url()));
    PixabayRepository repository(client);
    AppImageProvider provider(repository);
    QCoro::waitFor(provider.getPixabayImages(QStringLiteral("Food")));
    QVERIFY(!provider.pixabayImages().isEmpty());
    ImagePickerService service;
    const std::optional<QByteArray> picture =
        QCoro::waitFor(service.fetchRawImageFromUrl(provider.pixabayImages().first()));
    QVERIFY(picture);
    // fromData() gives a null image for bytes it cannot decode, so an error page in place of a
    // picture fails here.
    QVERIFY(!QImage::fromData(*picture).isNull());
    QVERIFY(CustomToast::shown().isEmpty());
}

// The first two bodies do contain a hit, which must be dropped because the total is 0 or absent.
// The third promises 5 but has no hits. All three count as an empty result, not as a failure, so
// no toast may appear.
void TestStockImageSearch::emptyResults_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("total 0") << QByteArray("{\"total\":0,\"hits\":[{\"webformatURL\":\"https://img.invalid/x.jpg\"}]}");
    QTest::newRow("no total") << QByteArray("{\"hits\":[{\"webformatURL\":\"https://img.invalid/x.jpg\"}]}");
    QTest::newRow("total without hits") << QByteArray("{\"total\":5}");
}

void TestStockImageSearch::emptyResults()
{
    QFETCH(QByteArray, body);
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    server.reply("GET", QStringLiteral("/api/"), testsupport::CannedReply::json(body));
    ApiClient client(settingsFor(server.baseUrl()));
    PixabayRepository repository(client);
    AppImageProvider provider(repository);

    QCoro::waitFor(provider.getPixabayImages(QString()));

    QVERIFY(provider.pixabayImages().isEmpty());
    QVERIFY(CustomToast::shown().isEmpty());
    // The empty search text still leads to a request. queryItemValue() gives an empty string for
    // an empty q and for an absent one, so either form is accepted.
    QCOMPARE(server.requestsTo(QStringLiteral("/api/")).first().query.queryItemValue(QStringLiteral("q")), QString());
}

// Each row picks one way to fail: a bad status, a body that does not parse, a reply held back, or
// a closed port. The first two share a toast; the other two have their own.
void TestStockImageSearch::failuresShowTheirToast_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("never");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("toast");
    QTest::newRow("status 400") << 400 << false << false << QStringLiteral("managemenu_failed_to_get_pixabay_images");
    QTest::newRow("not JSON") << 200 << false << false << QStringLiteral("managemenu_failed_to_get_pixabay_images");
    QTest::newRow("time-out") << 200 << true << false
                              << QStringLiteral("managemenu_timeout__please_check_your_internet_connection");
    QTest::newRow("refused") << 200 << false << true << QStringLiteral("managemenu_no_internet_connection");
}

void TestStockImageSearch::failuresShowTheirToast()
{
    QFETCH(int, status);
    QFETCH(bool, never);
    QFETCH(bool, refused);
    QFETCH(QString, toast);
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    // The status also picks the body: 400 gets well-formed JSON, so only the status can cause the
    // failure, while 200 gets "<html>", so only the parsing can.
    testsupport::CannedReply reply{status,
                                   status == 200 ? QByteArray("<html>") : QByteArray("{\"error\":\"bad key\"}")};
    reply.never = never;
    server.reply("GET", QStringLiteral("/api/"), reply);
    QString base = server.baseUrl();
    if (refused) {
        // A port that nobody listens on.
        QTcpServer probe;
        // Port 0 lets the system choose a free port. Closing the probe again leaves an address
        // that refuses connections, while the fake server keeps running unused.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        base = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
    }
    ApiClient client(settingsFor(base));
    PixabayRepository repository(client);
    AppImageProvider provider(repository);
    // Applies to every row, but it is the time-out row that runs into it; the short limit keeps
    // that row quick.
    provider.setSearchTimeout(std::chrono::milliseconds(200));

    QCoro::waitFor(provider.getPixabayImages(QStringLiteral("tea")));

    QVERIFY(provider.pixabayImages().isEmpty());
    QVERIFY(!provider.isSearchingImages());
    QCOMPARE(CustomToast::shown().size(), 1);
    QCOMPARE(CustomToast::shown().first().message, toast);
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
}

// The test class is declared in this source file, so its moc output has to be included below,
// after the class.
QTEST_MAIN(TestStockImageSearch)
#include "tst_stock_image_search.moc"
