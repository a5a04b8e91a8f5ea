#pragma once

#include "print_module/model/printer_config.h"
#include "print_module/service/star_sdk.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace print {

class PrinterTransports;

// The connected Star printer and what its SDK reports of it: the status
// with its offline and out-of-paper warnings, the lost connection, and the
// devices a discovery found.
class StarPrinterState : public QObject {
    Q_OBJECT

public:
    explicit StarPrinterState(PrinterTransports &transports, QObject *parent = nullptr);

    std::optional<QString> connectedStarIdentifier() const { return m_connectedStarIdentifier; }
    std::optional<StarStatus> starStatus() const { return m_starStatus; }
    QList<StarDevice> availableStarDevices() const { return m_availableStarDevices; }
    void setConnectedStarIdentifier(std::optional<QString> identifier);
    void setAvailableStarDevices(QList<StarDevice> devices);
    // The connected Star printer's status; none when none is connected or
    // the SDK failed.
    QCoro::Task<std::optional<StarStatus>> refreshStarPrinterStatus();
    // Listens to the SDK of the moment; again after the SDK was replaced.
    void wireStatusMonitoring();
    static StarDevice buildStarDevice(const PrinterConfig &printer);

signals:
    void changed();

private:
    PrinterTransports &m_transports;
    std::optional<QString> m_connectedStarIdentifier;
    std::optional<StarStatus> m_starStatus;
    bool m_lastStarOnline = true;
    bool m_lastStarPaperEmpty = false;
    QList<StarDevice> m_availableStarDevices;
};

}   // namespace print
