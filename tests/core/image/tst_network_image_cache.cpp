/*
 * Drives the disk-backed picture cache against a local fake web server and checks how often it
 * downloads, what it leaves on disk and whom it calls back. init() gives each test a new server
 * and an empty folder, so request counts and file lists belong to one test. A test registers a
 * canned reply, asks for its address, often through loadNow(), which turns the callback into a
 * blocking call, and then compares counts and files. Where a file is expected on disk, the test
 * waits for the stored signal first.
 */
#include "core/image/network_image_cache.h"
#include "support/fake_http_server.h"

#include <QBuffer>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThreadPool>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// The noise follows from the coordinates and not from a random source, so each run gets the same
// pixels and can rely on the same sizes.
QByteArray pngOf(QColor colour, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    // Noise keeps the PNG from compressing to nothing, so sizes are real.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, colour.blue()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

CannedReply png(const QByteArray &bytes)
{
    CannedReply reply{200, bytes};
    reply.contentType = "image/png";
    return reply;
}

// Loads one address and waits for the answer.
QImage loadNow(NetworkImageCache &cache, const QUrl &url)
{
    // The callback refers to locals of this function; the context dies on return, and with it the
    // cache's leave to call.
    QObject context;
    QImage result;
    bool answered = false;
    cache.load(url, &context, [&](const QImage &image) {
        result = image;
        answered = true;
    });
    // Runs the event loop for up to 10 seconds. A time-out gives the same null picture as a failed
    // load, so the warning is what tells them apart in the log.
    if (!QTest::qWaitFor([&] { return answered; }, 10000))
        qWarning("no answer for %s", qPrintable(url.toString()));
    return result;
}

}   // namespace

class TestNetworkImageCache : public QObject {
    Q_OBJECT

private slots:
    void init();
    void downloadsOncePerAddress();
    void keptOnDiskAcrossInstances();
    void folderStaysUnderItsBound();
    void failuresGiveNoPictureAndAreNotRetried_data();
    void failuresGiveNoPictureAndAreNotRetried();
    void goneContextIsNotCalled();
    void dyingWhileThePictureArrives_data();
    void dyingWhileThePictureArrives();

private:
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each data row too. The two rows of the failure test ask for the same path, so a
// server kept between them would log two requests and break the count of one.
void TestNetworkImageCache::init()
{
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->start());
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestNetworkImageCache::downloadsOncePerAddress()
{
    m_server->reply("GET", QStringLiteral("/FoodItemImages/a.png"), png(pngOf(Qt::red, 20)));
    NetworkImageCache cache(m_dir->path());
    const QUrl url(m_server->baseUrl() + QStringLiteral("/FoodItemImages/a.png"));
    // Two cards asking at once share one download.
    QObject context;
    int answers = 0;
    // Both calls are made before the event loop runs again, so the second finds the first still
    // under way. The counter rises only for a real picture, so 2 means that both were served.
    for (int i = 0; i < 2; ++i)
        cache.load(url, &context, [&answers](const QImage &image) { answers += image.isNull() ? 0 : 1; });
    QTRY_COMPARE_WITH_TIMEOUT(answers, 2, 10000);
    QCOMPARE(loadNow(cache, url).size(), QSize(20, 20));
    QCOMPARE(m_server->requestsTo(QStringLiteral("/FoodItemImages/a.png")).size(), 1);
    QCOMPARE(cache.downloadsStarted(), 1);
    QVERIFY(!cache.cached(url).isNull());
}

void TestNetworkImageCache::keptOnDiskAcrossInstances()
{
    m_server->reply("GET", QStringLiteral("/p.png"), png(pngOf(Qt::blue, 16)));
    const QUrl url(m_server->baseUrl() + QStringLiteral("/p.png"));
    {
        NetworkImageCache first(m_dir->path());
        // Must listen before the load starts. The scope is left only once stored has come;
        // destroying the cache earlier could leave nothing for the second one to find.
        QSignalSpy stored(&first, &NetworkImageCache::stored);
        QVERIFY(!loadNow(first, url).isNull());
        QTRY_COMPARE_WITH_TIMEOUT(stored.count(), 1, 10000);
    }
    QVERIFY(QFile::exists(QDir(m_dir->path()).filePath(NetworkImageCache::fileNameFor(url))));
    NetworkImageCache second(m_dir->path());
    QCOMPARE(loadNow(second, url).size(), QSize(16, 16));
    // The second cache starts with nothing in memory, so a picture without a download can only
    // come from the folder.
    QCOMPARE(second.downloadsStarted(), 0);
    QCOMPARE(m_server->requestsTo(QStringLiteral("/p.png")).size(), 1);
}

void TestNetworkImageCache::folderStaysUnderItsBound()
{
    const QByteArray bytes = pngOf(Qt::green, 64);
    // With files of size S the limit is 2.5 S: two fit, the third brings the folder to 3 S and
    // something has to go.
    const qint64 bound = bytes.size() * 2 + bytes.size() / 2;   // room for two files
    NetworkImageCache cache(m_dir->path(), bound);
    QSignalSpy stored(&cache, &NetworkImageCache::stored);
    for (int i = 0; i < 4; ++i) {
        const QString path = QStringLiteral("/img%1.png").arg(i);
        m_server->reply("GET", path, png(bytes));
        QVERIFY(!loadNow(cache, QUrl(m_server->baseUrl() + path)).isNull());
        // Waiting for each file before asking for the next fixes the order of writing, which makes
        // img3 the newest.
        QTRY_COMPARE_WITH_TIMEOUT(stored.count(), i + 1, 10000);
    }
    qint64 total = 0;
    const QFileInfoList files = QDir(m_dir->path()).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files)
        total += file.size();
    QVERIFY2(total <= bound, qPrintable(QString::number(total)));
    QVERIFY(!files.isEmpty());
    // The newest file is the one kept.
    QVERIFY(QFile::exists(
        QDir(m_dir->path())
            .filePath(NetworkImageCache::fileNameFor(QUrl(m_server->baseUrl() + QStringLiteral("/img3.png"))))));
}

void TestNetworkImageCache::failuresGiveNoPictureAndAreNotRetried_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not found") << 404 << QByteArray("missing");
    QTest::newRow("not a picture") << 200 << QByteArray("<html>hello</html>");
}

void TestNetworkImageCache::failuresGiveNoPictureAndAreNotRetried()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    CannedReply reply{status, body};
    reply.contentType = "text/html";
    m_server->reply("GET", QStringLiteral("/bad.png"), reply);
    NetworkImageCache cache(m_dir->path());
    const QUrl url(m_server->baseUrl() + QStringLiteral("/bad.png"));
    QVERIFY(loadNow(cache, url).isNull());
    QVERIFY(loadNow(cache, url).isNull());
    // Two loads but one request: the failure is remembered, whether it came from the status or
    // from a body that can't be decoded.
    QCOMPARE(m_server->requestsTo(QStringLiteral("/bad.png")).size(), 1);
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files).isEmpty());
    // Only web addresses are fetched.
    QVERIFY(loadNow(cache, QUrl(QStringLiteral("file:///etc/hostname"))).isNull());
    // Still 1 after the file address, so that one was turned away before a download began.
    QCOMPARE(cache.downloadsStarted(), 1);
}

void TestNetworkImageCache::goneContextIsNotCalled()
{
    CannedReply slow = png(pngOf(Qt::red, 8));
    // The delay lets the context die while the reply is still outstanding.
    slow.delay = std::chrono::milliseconds(50);
    m_server->reply("GET", QStringLiteral("/s.png"), slow);
    NetworkImageCache cache(m_dir->path());
    const QUrl url(m_server->baseUrl() + QStringLiteral("/s.png"));
    bool called = false;
    {
        QObject context;
        cache.load(url, &context, [&called](const QImage &) { called = true; });
    }
    QVERIFY(!loadNow(cache, url).isNull());   // the same download serves a later card
    // Checked after the shared download has answered, when a callback kept for the dead context
    // would have had its chance.
    QVERIFY(!called);
}

void TestNetworkImageCache::dyingWhileThePictureArrives_data()
{
    QTest::addColumn<bool>("cacheDies");   // else the tile
    QTest::addColumn<int>("stage");        // 0 at once, 1 the request is in, 2 the reply is read
    for (bool cacheDies : {false, true}) {
        const char *who = cacheDies ? "cache" : "tile";
        QTest::addRow("%s gone at once", who) << cacheDies << 0;
        QTest::addRow("%s gone while the server answers", who) << cacheDies << 1;
        QTest::addRow("%s gone while the picture is decoded", who) << cacheDies << 2;
    }
}

// A tile (or the cache) destroyed while its picture is on its way: nothing
// calls into it afterwards, and a surviving cache still serves the others.
void TestNetworkImageCache::dyingWhileThePictureArrives()
{
    QFETCH(bool, cacheDies);
    QFETCH(int, stage);
    CannedReply slow = png(pngOf(Qt::red, 256));
    slow.delay = std::chrono::milliseconds(20);
    m_server->reply("GET", QStringLiteral("/tile.png"), slow);
    // Owned by the test so that it can listen to finished, and declared before the cache so that
    // it is destroyed after it.
    QNetworkAccessManager network;
    auto cache = std::make_unique<NetworkImageCache>(m_dir->path(), NetworkImageCache::kDefaultMaxBytes, &network);
    const QUrl url(m_server->baseUrl() + QStringLiteral("/tile.png"));
    auto tile = std::make_unique<QObject>();
    QObject survivor;
    int tileCalls = 0;
    int survivorCalls = 0;
    cache->load(url, tile.get(), [&tileCalls](const QImage &) { ++tileCalls; });
    cache->load(url, &survivor, [&survivorCalls](const QImage &) { ++survivorCalls; });

    bool gone = false;
    const auto kill = [&] {
        // The signals that lead here can come more than once. The flag also proves later that the
        // destruction really took place.
        if (gone)
            return;
        gone = true;
        if (cacheDies)
            cache.reset();
        else
            tile.reset();
    };
    // After the cache's own handler of the reply, which starts the decode.
    QObject::connect(&network, &QNetworkAccessManager::finished, &survivor, [&](QNetworkReply *) {
        if (stage == 2)
            kill();
    });
    QObject::connect(m_server.get(), &FakeHttpServer::requestReceived, &survivor, [&](const QString &) {
        if (stage == 1)
            kill();
    });
    if (stage == 0)
        kill();

    if (cacheDies) {
        QTRY_VERIFY_WITH_TIMEOUT(gone, 10000);
        // waitForDone(0) doesn't block, it only tells whether the pool is idle. The macro runs the
        // event loop between tries, so a decode that has ended can still deliver its result, and a
        // delivery to the dead cache would show.
        QTRY_VERIFY_WITH_TIMEOUT(QThreadPool::globalInstance()->waitForDone(0), 10000);
        QTest::qWait(50);   // any continuation left would run now
        QCOMPARE(survivorCalls, 0);
        QCOMPARE(tileCalls, 0);
        return;
    }
    // Losing one waiting tile must not cancel the download it shared with others.
    QTRY_COMPARE_WITH_TIMEOUT(survivorCalls, 1, 10000);
    // Guards against a run where the chosen stage never came and nothing was destroyed.
    QVERIFY(gone);
    QCOMPARE(tileCalls, 0);
    QVERIFY(!cache->cached(url).isNull());
}

// There are no windows here, so a plain QCoreApplication is enough; QImage works without a GUI
// application.
QTEST_GUILESS_MAIN(TestNetworkImageCache)
#include "tst_network_image_cache.moc"
