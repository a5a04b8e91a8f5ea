/*
 * Drives receipt printers through the host's spooler: winspool calls on Windows, the lp and lpstat
 * programs elsewhere. Connecting and discovery both rest on one listing of queue names, and
 * sending passes the bytes on unrendered. No connection is kept between calls, so each send names
 * its printer again. Waits for the programs are coroutines with time limits, which leaves the
 * event loop running meanwhile.
 */
#include "print_module/service/thermal_printer_plugin.h"

#include "core/utils/signal_wait.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#include <winspool.h>
#endif

namespace print {

namespace {

#ifdef _WIN32
// Raw bytes to a printer by its name through the spooler.
bool spoolRaw(const QString &printerName, const QByteArray &bytes)
{
    HANDLE printer = nullptr;
    // OpenPrinterW takes a pointer to writable text, hence a local copy rather than a constant.
    std::wstring name = printerName.toStdWString();
    if (!OpenPrinterW(name.data(), &printer, nullptr))
        return false;
    DOC_INFO_1W doc{};
    wchar_t docName[] = L"Tablorix POS";
    // The RAW type makes the spooler hand the bytes on as they are, so printer commands in them
    // survive.
    wchar_t dataType[] = L"RAW";
    doc.pDocName = docName;
    doc.pDatatype = dataType;
    bool ok = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) != 0;
    if (ok) {
        ok = StartPagePrinter(printer) != 0;
        DWORD written = 0;
        // A short write counts as a failure too, even when the call itself succeeds.
        ok = ok && WritePrinter(printer, const_cast<char *>(bytes.constData()), DWORD(bytes.size()), &written)
             && written == DWORD(bytes.size());
        EndPagePrinter(printer);
        EndDocPrinter(printer);
    }
    ClosePrinter(printer);
    return ok;
}

QStringList spoolerPrinters()
{
    DWORD needed = 0;
    DWORD count = 0;
    // The first call has no buffer and serves only to learn the size in bytes; the second fills a
    // buffer of that size.
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    QByteArray buffer(int(needed), 0);
    QStringList names;
    if (needed == 0
        || !EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4,
                          reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed, &count))
        return names;
    // The name pointers lead into the same buffer, so the names are copied out before it goes.
    const auto *info = reinterpret_cast<const PRINTER_INFO_4W *>(buffer.constData());
    for (DWORD i = 0; i < count; ++i)
        names.append(QString::fromWCharArray(info[i].pPrinterName));
    return names;
}
#endif

#ifndef _WIN32
// True once the program runs, or ran and ended; one that cannot start
// answers at once.
QCoro::Task<bool> startedWithin(QProcess &process, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    // The deadline covers the whole loop: each round waits only for what is left and then looks at
    // the state again.
    while (process.state() == QProcess::Starting && !deadline.hasExpired())
        co_await waitForSignal(&process, &QProcess::stateChanged,
                               std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration()));
    co_return process.state() == QProcess::Running
        || (process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart);
}

// True once the program has ended within the limit.
QCoro::Task<bool> finishedWithin(QProcess &process, std::chrono::milliseconds limit)
{
    // A process that has already ended sends no further finished signal, so waiting for one would
    // use up the whole limit.
    if (process.state() == QProcess::NotRunning)
        co_return true;
    co_return co_await waitForSignal(&process, &QProcess::finished, limit);
}
#endif

class SystemThermalPrinterPlugin final : public ThermalPrinterPlugin {
public:
    QCoro::Task<bool> connectUsb(QString printerName) override
    {
        // Opens nothing: "connected" means the exact name is among the queues at this moment.
        const QStringList queues = co_await listQueues();
        co_return queues.contains(printerName);
    }

    QCoro::Task<bool> sendUsb(QString printerName, QByteArray bytes) override
    {
#ifdef _WIN32
        co_return spoolRaw(printerName, bytes);
#else
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        if (lp.isEmpty())
            throw std::runtime_error("USB printers are not available on this system");
        // The name goes as one argument, never through a shell.
        QProcess process;
        // "raw" keeps the spooler from filtering the bytes, and "--" ends the options. With no
        // file named after it, lp reads the job from its standard input.
        process.start(
            lp, {QStringLiteral("-d"), printerName, QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("--")});
        if (!co_await startedWithin(process, std::chrono::seconds(30)))
            throw std::runtime_error("USB printers are not available on this system");
        process.write(bytes);
        // Signals the end of the job; without it lp would go on waiting for more input. Bytes
        // still pending are written first.
        process.closeWriteChannel();
        co_await finishedWithin(process, std::chrono::seconds(30));
        co_return process.exitStatus() == QProcess::NormalExit &&process.exitCode() == 0;
#endif
    }

    // Does nothing and emits nothing, so a caller must not wait for bluetoothStateChanged without
    // a limit.
    void connectBluetooth(QString address, QString name) override
    {
        Q_UNUSED(address);
        Q_UNUSED(name);
    }

    QCoro::Task<bool> sendBluetooth(QByteArray bytes) override
    {
        Q_UNUSED(bytes);
        throw std::runtime_error("Inbuilt Bluetooth printers are not available on this system");
        // Never reached, but it makes this a coroutine, so the error arrives at co_await.
        co_return false;
    }

    void startDiscovery(Kind kind) override
    {
        if (kind == Kind::Bluetooth) {
            // Emitted from the event loop, after startDiscovery has returned; with `this` as
            // context, the call is dropped if the object goes first.
            QTimer::singleShot(0, this, [this] {
                emit discoveryError(QStringLiteral("Inbuilt Bluetooth printers are not available on this system"));
            });
            return;
        }
        // The object comes in as a parameter because parameters are copied into the coroutine's
        // frame. A capture would live in the lambda, which is gone once startDiscovery returns.
        auto listing = [](SystemThermalPrinterPlugin *self) -> QCoro::Task<> {
            QPointer<SystemThermalPrinterPlugin> guard(self);
            // The plug-in may be destroyed during this wait, hence the guard. When the listing
            // needs no wait, the signals are emitted before startDiscovery returns, so handlers
            // have to be connected beforehand.
            const QStringList queues = co_await listQueues();
            if (!guard)
                co_return;
            for (const QString &queue : queues)
                emit guard->printerFound(FoundPrinter{queue, std::nullopt});
            emit guard->discoveryFinished();
        };
        // Dropping the task does not stop the coroutine, which runs on by itself to its last
        // signal.
        auto running = listing(this);
        Q_UNUSED(running);
    }

    // A listing under way is not cancelled and still reports its printers.
    void stopDiscovery() override {}

private:
    // Static, so that a listing in progress does not depend on the object that asked for it.
    static QCoro::Task<QStringList> listQueues()
    {
#ifdef _WIN32
        co_return spoolerPrinters();
#else
        const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
        // A missing tool gives the same empty list as a system without queues, so discovery then
        // finishes without an error.
        if (lpstat.isEmpty())
            co_return QStringList();
        QProcess process;
        process.start(lpstat, {QStringLiteral("-e")});
        if (!co_await startedWithin(process, std::chrono::seconds(30))
            || !co_await finishedWithin(process, std::chrono::seconds(10)))
            co_return QStringList();
        QStringList queues;
        // Output "A\nB\n" splits into "A", "B" and an empty piece, which is skipped.
        for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                queues.append(QString::fromUtf8(line.trimmed()));
        co_return queues;
#endif
    }
};

}   // namespace

std::unique_ptr<ThermalPrinterPlugin> makeSystemThermalPrinterPlugin()
{
    return std::make_unique<SystemThermalPrinterPlugin>();
}

}   // namespace print
