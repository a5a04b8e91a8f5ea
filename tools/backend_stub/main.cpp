// backend_stub [--port N] [--seed FILE]: the local stand-in of the back end.
// The port may also come from TABLORIX_STUB_PORT; 0 or none picks a free one.
#include "backend_stub.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the back end, on 127.0.0.1"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                        QStringLiteral("port"), qEnvironmentVariable("TABLORIX_STUB_PORT", "0"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed data file (JSON)."),
                                        QStringLiteral("file"), BackendStub::defaultSeedPath());
    const QCommandLineOption pushPortOption(
        QStringLiteral("push-port"), QStringLiteral("Port of the push channel (Socket.IO over websocket)."),
        QStringLiteral("port"), qEnvironmentVariable("TABLORIX_STUB_PUSH_PORT", "0"));
    parser.addOption(portOption);
    parser.addOption(pushPortOption);
    parser.addOption(seedOption);
    parser.process(application);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "backend_stub: not a port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    nlohmann::ordered_json seed;
    QString error;
    if (!BackendStub::loadSeed(parser.value(seedOption), &seed, &error)) {
        std::fprintf(stderr, "backend_stub: %s\n", qPrintable(error));
        return 2;
    }
    BackendStub stub(std::move(seed));
    const quint16 listening = stub.listen(quint16(port));
    if (listening == 0) {
        std::fprintf(stderr, "backend_stub: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    const uint pushPort = parser.value(pushPortOption).toUInt(&portOk);
    const quint16 pushListening = portOk && pushPort <= 65535 ? stub.listenPush(quint16(pushPort)) : 0;
    if (pushListening == 0) {
        std::fprintf(stderr, "backend_stub: cannot listen for the push channel on 127.0.0.1:%s\n",
                     qPrintable(parser.value(pushPortOption)));
        return 1;
    }
    std::printf("backend_stub push channel on http://127.0.0.1:%u\n", pushListening);
    std::printf("backend_stub listening on http://127.0.0.1:%u\n", listening);
    std::fflush(stdout);
    return QCoreApplication::exec();
}
