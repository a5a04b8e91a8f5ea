// Writes records into a box in a loop and prints the number of each write
// once put() has returned; tst_box_crash kills it at random moments.
//
//   local_store_crash_writer <folder> <first number>

#include "crash_records.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 64;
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
    }
}
