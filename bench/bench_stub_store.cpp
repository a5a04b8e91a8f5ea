// An order uploaded to the back end's stand-in while its store holds 500
// (or the number given): the reply waits for the change to be written, so it
// must stay about as quick as the same stand-in in memory. Also a GET that
// changes nothing.
#include "backend_stub.h"
#include "bench_timing.h"
#include "stub_store.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A counter order as the program uploads it: its object is a few kilobytes of JSON text.
QByteArray orderBody(int n)
{
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    // The quantities run 1, 2, 3 and over again, the prices from 4.5 to 15.5. Nothing here depends
    // on n, so every upload carries the same order object.
    for (int i = 0; i < 12; ++i)
        lines.push_back({{"item_id", 200 + i},
                         {"item_name", "Item " + std::to_string(i)},
                         {"quantity", 1 + i % 3},
                         {"price", 4.5 + i},
                         {"note", "no onions, extra sauce"},
                         {"taxes", {{{"tax_name", "Sales Tax"}, {"tax_percentage", 8}}}}});
    const nlohmann::ordered_json object = {{"lines", lines}, {"total", 123.45}, {"table", "T4"}};
    // The order object goes in as text: dumped here, then escaped by the outer dump. Only the two
    // ids depend on n, so distinct numbers give distinct orders: 500 makes T1-500 and 10500.
    const nlohmann::ordered_json body = {{"pos_order_id", "T1-" + std::to_string(n)},
                                         {"order_id", std::to_string(10000 + n)},
                                         {"pos_order_object", object.dump()}};
    return QByteArray::fromStdString(body.dump());
}

// Sends one request and waits for its end, so uploads never overlap. A null body makes it a GET,
// otherwise it is a POST. Returns the HTTP status, or 0 when no HTTP answer came, because the
// unset attribute converts to 0.
int ask(QNetworkAccessManager &manager, quint16 port, const char *path, const QByteArray *body)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = body ? manager.post(request, *body) : manager.get(request);
    // The network manager needs this thread's events handled to get on with the request, so the
    // wait is a local event loop, not a plain block.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Text that is not a number converts to 0, and the timing then starts with no orders uploaded.
    const int kOrders = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    nlohmann::ordered_json seed;
    QString error;
    if (!BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QTemporaryDir dir;
    for (const bool stored : {false, true}) {
        std::unique_ptr<StubStore> store;
        if (stored && !(store = StubStore::open(dir.filePath(QStringLiteral("store.sqlite")), &error))) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The seed is not moved, since the second round needs it again. The store is null in the
        // first round, which is the one in memory.
        BackendStub stub(seed, std::move(store));
        if (!stub.keepState(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const quint16 port = stub.listen(0);
        QNetworkAccessManager manager;
        // Counts on from the filling into the timed uploads, so that these add new orders: after
        // 500 they take the numbers 500 to 699.
        int next = 0;
        for (; next < kOrders; ++next) {
            const QByteArray body = orderBody(next);
            ask(manager, port, "/api/TablorixWD/SyncPosOrder", &body);
        }
        std::printf("%d orders, %s\n", kOrders, stored ? "in a store" : "in memory");
        bench::measure(
            "order POST", 200,
            [&] {
                const QByteArray body = orderBody(next++);
                if (ask(manager, port, "/api/TablorixWD/SyncPosOrder", &body) != 200)
                    std::fprintf(stderr, "the upload was refused\n");
            },
            [] {});
        bench::measure(
            "GET", 200, [&] { ask(manager, port, "/api/TablorixWD/GetPosUserOpeningBalanceData", nullptr); }, [] {});
    }
    return 0;
}
