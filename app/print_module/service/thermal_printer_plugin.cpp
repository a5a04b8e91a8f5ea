#include "print_module/service/thermal_printer_plugin.h"

#include <QCoro/QCoroProcess>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <stdexcept>

namespace print {

namespace {

class SystemThermalPrinterPlugin final : public ThermalPrinterPlugin {
public:
    QCoro::Task<bool> connectUsb(QString printerName) override
    {
        const QStringList queues = co_await listQueues();
        co_return queues.contains(printerName);
    }

    QCoro::Task<bool> sendUsb(QString printerName, QByteArray bytes) override
    {
        const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        if (lp.isEmpty())
            throw std::runtime_error("USB printers are not available on this system");
        // The name goes as one argument, never through a shell.
        QProcess process;
        process.start(lp, {QStringLiteral("-d"), printerName, QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("--")});
        auto coProcess = qCoro(process);
        if (!co_await coProcess.waitForStarted())
            throw std::runtime_error("USB printers are not available on this system");
        process.write(bytes);
        process.closeWriteChannel();
        co_await coProcess.waitForFinished(std::chrono::seconds(30));
        co_return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    void connectBluetooth(QString address, QString name) override
    {
        Q_UNUSED(address);
        Q_UNUSED(name);
    }

    QCoro::Task<bool> sendBluetooth(QByteArray bytes) override
    {
        Q_UNUSED(bytes);
        throw std::runtime_error("Inbuilt Bluetooth printers are not available on this system");
        co_return false;
    }

    void startDiscovery(Kind kind) override
    {
        if (kind == Kind::Bluetooth) {
            QTimer::singleShot(0, this, [this] { emit discoveryError(QStringLiteral("Inbuilt Bluetooth printers are not available on this system")); });
            return;
        }
        auto listing = [](SystemThermalPrinterPlugin *self) -> QCoro::Task<> {
            QPointer<SystemThermalPrinterPlugin> guard(self);
            const QStringList queues = co_await listQueues();
            if (!guard)
                co_return;
            for (const QString &queue : queues)
                emit guard->printerFound(FoundPrinter{queue, std::nullopt});
            emit guard->discoveryFinished();
        };
        auto running = listing(this);
        Q_UNUSED(running);
    }

    void stopDiscovery() override {}

private:
    static QCoro::Task<QStringList> listQueues()
    {
        const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
        if (lpstat.isEmpty())
            co_return QStringList();
        QProcess process;
        process.start(lpstat, {QStringLiteral("-e")});
        auto coProcess = qCoro(process);
        if (!co_await coProcess.waitForStarted() || !co_await coProcess.waitForFinished(std::chrono::seconds(10)))
            co_return QStringList();
        QStringList queues;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                queues.append(QString::fromUtf8(line.trimmed()));
        co_return queues;
    }
};

} // namespace

std::unique_ptr<ThermalPrinterPlugin> makeSystemThermalPrinterPlugin() { return std::make_unique<SystemThermalPrinterPlugin>(); }

} // namespace print
