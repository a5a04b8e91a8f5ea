// The local stand-in of the back end: seed loading and its routes.
#include "backend_stub.h"
#include "stub_requests.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

using stubtest::Reply;
using stubtest::send;

class TestBackendStub : public QObject {
    Q_OBJECT

private slots:
    void servesHealthFromTheShippedSeed();
    void unknownRouteIsAClear404();
    void badSeedFilesAreRefused_data();
    void badSeedFilesAreRefused();
};

void TestBackendStub::servesHealthFromTheShippedSeed()
{
    nlohmann::ordered_json seed;
    QString error;
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error), qPrintable(error));
    BackendStub stub(seed);
    // Port 0 asks for a free port, and the return value is the one obtained, with 0 meaning that
    // listening failed.
    const quint16 port = stub.listen(0);
    QVERIFY(port != 0);
    const Reply r = send(port, QStringLiteral("/health"));
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body.value("status", ""), std::string("ok"));
    QCOMPARE(r.body.value("shop_name", ""), seed["shop"]["shop_name"].get<std::string>());
}

void TestBackendStub::unknownRouteIsAClear404()
{
    BackendStub stub(nlohmann::ordered_json::object());
    const quint16 port = stub.listen(0);
    const Reply r = send(port, QStringLiteral("/api/Nothing/Here"));
    QCOMPARE(r.status, 404);
    // The default is true, so a reply without the success field fails here instead of passing.
    QCOMPARE(r.body.value("success", true), false);
    QVERIFY(r.body.value("message", "").find("/api/Nothing/Here") != std::string::npos);
}

void TestBackendStub::badSeedFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not json") << QByteArray("{shop:");
    QTest::newRow("not an object") << QByteArray("[1, 2]");
}

void TestBackendStub::badSeedFilesAreRefused()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seed.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out the buffered bytes, so the loader reads the whole content.
    file.close();
    nlohmann::ordered_json seed;
    QString error;
    QVERIFY(!BackendStub::loadSeed(path, &seed, &error));
    QVERIFY(error.contains(path));
    // Only seed.json was written to this folder, so this covers a file that does not exist.
    QVERIFY(!BackendStub::loadSeed(dir.filePath(QStringLiteral("missing.json")), &seed, &error));
}

QTEST_GUILESS_MAIN(TestBackendStub)
#include "tst_backend_stub.moc"
