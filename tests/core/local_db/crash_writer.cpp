// Writes records into a box in a loop and prints the number of each write
// once put() has returned; tst_box_crash kills it at random moments. With
// "loop" it runs an event loop between the writes, as the program does, so
// that its compactions sync off the writing thread.
//
//   local_store_crash_writer <folder> <first number> [loop]

#include "crash_records.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "loop") == 0))
        return 64;
    std::unique_ptr<QCoreApplication> app;
    if (argc == 4)
        app = std::make_unique<QCoreApplication>(argc, argv);
    localdb::LocalStore store;
    store.init(QString::fromLocal8Bit(argv[1]));
    testrecords::registerAll(store.adapters());
    store.setReporter([](const QString &message) { std::fprintf(stderr, "report: %s\n", qPrintable(message)); });
    const localdb::Result<localdb::Box *> opened = store.openBox(crashtest::kBoxName);
    if (!opened) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(opened.error()));
        return 2;
    }
    localdb::TypedBox<testrecords::Order> box = store.box<testrecords::Order>(crashtest::kBoxName);
    for (qint64 n = std::atoll(argv[2]);; ++n) {
        const localdb::Status stored = box.put(crashtest::keyOf(n), crashtest::orderOf(n));
        if (!stored) {
            std::fprintf(stderr, "put failed: %s\n", qPrintable(stored.error()));
            return 3;
        }
        std::printf("%lld\n", static_cast<long long>(n));
        std::fflush(stdout);
        if (app)
            QCoreApplication::processEvents();
    }
}
