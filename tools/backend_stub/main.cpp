// backend_stub [--port N] [--seed FILE] [--store FILE] [--fresh]: the local
// stand-in of the back end. It keeps its state in a store in the user's data
// folder, so a restart answers what was done before; --fresh starts again
// from the seed. The port may also come from TABLORIX_STUB_PORT; 0 or none
// picks a free one.
#include "backend_stub.h"
#include "stub_store.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace {

// GenericDataLocation does not depend on the application's name, so the default path stays the
// same if that name changes.
QString defaultStorePath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("tablorix/backend-stand-in.sqlite"));
}

// The store and the files SQLite keeps beside it.
bool removeStore(const QString &path, QString *error)
{
    // The empty suffix stands for the store itself. The side files must go with it, because SQLite
    // could apply a leftover log or journal to a new database of the same name. A file that does
    // not exist is no error. At the first one that cannot be deleted the loop stops, and those
    // already deleted stay deleted.
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        QFile file(path + suffix);
        if (file.exists() && !file.remove()) {
            *error = QStringLiteral("cannot delete %1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
    }
    return true;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the back end, on 127.0.0.1"));
    parser.addHelpOption();
    // The environment variable is only the default value, so a --port on the command line wins
    // over it. The push port below works the same way.
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on."),
                                        QStringLiteral("port"), qEnvironmentVariable("TABLORIX_STUB_PORT", "0"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed data file (JSON) of a new store."),
                                        QStringLiteral("file"), BackendStub::defaultSeedPath());
    const QCommandLineOption pushPortOption(
        QStringLiteral("push-port"), QStringLiteral("Port of the push channel (Socket.IO over websocket)."),
        QStringLiteral("port"), qEnvironmentVariable("TABLORIX_STUB_PUSH_PORT", "0"));
    const QCommandLineOption storeOption(QStringLiteral("store"),
                                         QStringLiteral("The file the state is kept in (SQLite)."),
                                         QStringLiteral("file"), defaultStorePath());
    const QCommandLineOption freshOption(QStringLiteral("fresh"),
                                         QStringLiteral("Delete the store and start again from the seed."));
    parser.addOption(portOption);
    parser.addOption(pushPortOption);
    parser.addOption(seedOption);
    parser.addOption(storeOption);
    parser.addOption(freshOption);
    parser.process(application);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // toUInt() refuses negative numbers and other text. The upper bound is needed because the port
    // is cast to quint16 later, where 65536 would become 0 and quietly mean "any free port".
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "backend_stub: not a port: %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    nlohmann::ordered_json seed;
    QString error;
    // The seed is read before --fresh deletes anything, so a bad seed file cannot cost the old
    // store. Errors in the port or the seed exit with 2, later ones with 1.
    if (!BackendStub::loadSeed(parser.value(seedOption), &seed, &error)) {
        std::fprintf(stderr, "backend_stub: %s\n", qPrintable(error));
        return 2;
    }
    const QString storePath = QFileInfo(parser.value(storeOption)).absoluteFilePath();
    // Must happen before the store is opened below, so that open() finds no old file and none is
    // deleted while in use.
    if (parser.isSet(freshOption) && !removeStore(storePath, &error)) {
        std::fprintf(stderr, "backend_stub: %s\n", qPrintable(error));
        return 1;
    }
    // mkpath() also succeeds when the folder is already there, so this fails only if it is missing
    // and cannot be made.
    if (!QDir().mkpath(QFileInfo(storePath).absolutePath())) {
        std::fprintf(stderr, "backend_stub: cannot make the folder of the store %s\n", qPrintable(storePath));
        return 1;
    }
    bool inUse = false;
    std::unique_ptr<StubStore> store = StubStore::open(storePath, &error, &inUse);
    if (!store) {
        // The owner's data stays where it is; only they may throw it away.
        std::fprintf(stderr, "backend_stub: %s\n", qPrintable(error));
        // The hint is left out when the store is in use, because deleting a store that another
        // process holds is no way out.
        if (!inUse)
            std::fprintf(stderr, "backend_stub: start with --fresh to begin again from the seed (this deletes the "
                                 "store)\n");
        return 1;
    }
    // Has to be asked before the next line moves the store into the stub; after that the pointer
    // here is null. The answer is needed only for the message further down.
    const bool resumed = !store->isEmpty();
    BackendStub stub(std::move(seed), std::move(store));
    if (!stub.keepState(&error)) {
        std::fprintf(stderr, "backend_stub: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("backend_stub store: %s (%s)\n", qPrintable(storePath),
                resumed ? "as the last run left it; --fresh starts again from the seed" : "new, from the seed");
    // With --port 0 the system picks the port, so the returned number is the one to print, not the
    // requested one. A return of 0 means failure.
    const quint16 listening = stub.listen(quint16(port));
    if (listening == 0) {
        std::fprintf(stderr, "backend_stub: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    const uint pushPort = parser.value(pushPortOption).toUInt(&portOk);
    // A text that is no port number, or one above 65535, gives 0 without trying to listen, so it
    // ends in the same message as a failed listen. portOk is reused here; its earlier result is no
    // longer needed.
    const quint16 pushListening = portOk && pushPort <= 65535 ? stub.listenPush(quint16(pushPort)) : 0;
    if (pushListening == 0) {
        std::fprintf(stderr, "backend_stub: cannot listen for the push channel on 127.0.0.1:%s\n",
                     qPrintable(parser.value(pushPortOption)));
        return 1;
    }
    std::printf("backend_stub push channel on http://127.0.0.1:%u\n", pushListening);
    std::printf("backend_stub listening on http://127.0.0.1:%u\n", listening);
    // Output to a pipe is buffered, and exec() does not return while the stub runs. Without the
    // flush, a program that started the stub and waits for the port lines might not see them.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
