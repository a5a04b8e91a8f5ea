// The day of service of the day test at 500 orders: a main device and its
// terminal as processes, driven through their command channels, on the back
// end's stand-in, signed in to the restaurant with a counter printer each
// on a printer stand-in, as in the day test. Prints the orders per minute,
// the main device's resident memory at the start and the end, and the
// slowest settle: inside the program around the real settle call, and the
// settle command's round trip. Goal: memory grows by less than 50 MB over
// the day, no settle slower than 100 ms.
//
// The command channel is built only with TABLORIX_TEST_CONTROL, so this runs
// from a run build configured with it:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABLORIX_TEST_CONTROL=ON
//   cmake --build build-bench --target bench_day_of_service && build-bench/bench/bench_day_of_service [orders]
#include "backend_stub.h"
#include "printer_stub.h"
#include "push_channel.h"
#include "support/free_port.h"
#include "support/service_day_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using jsonutil::Json;

// VmRSS of the process, in kB; -1 when it cannot be read.
qint64 residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

int fail(const QByteArray &why)
{
    std::fprintf(stderr, "bench_day_of_service: %s\n", why.constData());
    return 1;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 500;
    if (qEnvironmentVariableIsEmpty("TABLORIX_BUILD_DIR"))
        qputenv("TABLORIX_BUILD_DIR", TABLORIX_OUTPUT_DIR);
    QTemporaryDir dir;
    nlohmann::ordered_json seed;
    QString error;
    if (!BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error))
        return fail(error.toUtf8());
    BackendStub stub(seed);
    stub.pushChannel().setPushInterval(std::chrono::milliseconds(0));
    const quint16 port = stub.listen(0);
    const quint16 pushPort = stub.listenPush(0);
    PrinterStub mainPrinter(dir.filePath(QStringLiteral("main-printer")));
    PrinterStub terminalPrinter(dir.filePath(QStringLiteral("terminal-printer")));
    if (port == 0 || pushPort == 0 || !mainPrinter.start(QHostAddress::LocalHost, 0)
        || !terminalPrinter.start(QHostAddress::LocalHost, 0))
        return fail("the stand-ins did not start");
    if (!serviceday::addBackOfficeCoupon(port))
        return fail("the owner's coupon was refused");
    if (!serviceday::addBackOfficeLunchMenu(port))
        return fail("the owner's Lunch menu was refused");
    if (!serviceday::addBackOfficeDeal(port))
        return fail("the owner's deal was refused");
    const QString backEnd = QStringLiteral("http://127.0.0.1:%1").arg(port);
    const QString push = QStringLiteral("ws://127.0.0.1:%1").arg(pushPort);
    const quint16 syncPort = testsupport::freeLoopbackPort();
    testsupport::Program main(QStringLiteral("main device"), testsupport::kMainIp);
    testsupport::Program terminal(QStringLiteral("terminal"), testsupport::kTerminalIp);
    if (!serviceday::startPair(main, terminal, syncPort, backEnd, push, mainPrinter.port(), terminalPrinter.port(),
                               testsupport::kMainIp))
        return fail(main.why() + terminal.why());

    const qint64 startKb = residentKb(main.pid());
    const QList<serviceday::Order> day = serviceday::day(count);
    serviceday::DayRun run(main, terminal);
    QList<serviceday::Taken> taken;
    QElapsedTimer clock;
    clock.start();
    if (!run.takeAll(day, taken))
        return fail(run.why());
    const double minutes = double(clock.elapsed()) / 60000.0;
    const qint64 endKb = residentKb(main.pid());

    qint64 slowestInside = 0;
    qint64 slowestRoundTrip = 0;
    qint64 slowestMainInside = 0;
    qint64 slowestPrint = 0;
    QList<qint64> roundTrips;
    qint64 wrong = 0;
    for (const serviceday::Taken &one : std::as_const(taken)) {
        slowestInside = std::max(slowestInside, one.settleMs);
        slowestRoundTrip = std::max(slowestRoundTrip, one.roundTripMs);
        slowestPrint = std::max(slowestPrint, one.printMs);
        roundTrips << one.roundTripMs;
        if (one.order->device == serviceday::Device::main)
            slowestMainInside = std::max(slowestMainInside, one.settleMs);
        wrong += one.settledCents != one.order->totalCents();
    }
    // Each bill goes to its device's counter printer; the drawer kicks print no page.
    const auto pages = [](const PrinterStub &printer) {
        return std::count_if(printer.jobs().cbegin(), printer.jobs().cend(),
                             [](const PrinterStub::Job &job) { return !job.images.isEmpty(); });
    };
    const qsizetype onMain = std::count_if(taken.cbegin(), taken.cend(), [](const serviceday::Taken &one) {
        return one.order->device == serviceday::Device::main;
    });
    QElapsedTimer printing;
    printing.start();
    while (pages(mainPrinter) + pages(terminalPrinter) < taken.size() && printing.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const qint64 unprinted =
        std::count_if(taken.cbegin(), taken.cend(), [](const serviceday::Taken &one) { return !one.printed; });
    std::printf("orders                        %d (%lld settled at a wrong total)\n", count, qlonglong(wrong));
    std::printf("bills printed                 main device %lld of %lld   terminal %lld of %lld   "
                "(%lld prints not ended printed)\n",
                qlonglong(pages(mainPrinter)), qlonglong(onMain), qlonglong(pages(terminalPrinter)),
                qlonglong(taken.size() - onMain), qlonglong(unprinted));
    std::printf("orders per minute             %.1f\n", double(count) / minutes);
    std::printf("main device resident memory   start %.1f MB   end %.1f MB   growth %.1f MB\n", double(startKb) / 1024,
                double(endKb) / 1024, double(endKb - startKb) / 1024);
    std::sort(roundTrips.begin(), roundTrips.end());
    const auto at = [&](double share) { return roundTrips.value(qsizetype(share * double(roundTrips.size() - 1))); };
    std::printf("slowest settle                main device %lld ms   either device %lld ms   round trip %lld ms\n",
                qlonglong(slowestMainInside), qlonglong(slowestInside), qlonglong(slowestRoundTrip));
    std::printf("settle round trip             median %lld ms   95th %lld ms   (slowest bill print %lld ms)\n",
                qlonglong(at(0.5)), qlonglong(at(0.95)), qlonglong(slowestPrint));
    return 0;
}
