#pragma once

#include "print_module/service/star_sdk.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <memory>

class QDateTime;

class PrinterProvider;

// The Star SDK as the rest of the program uses it: discovery, one
// connection with status monitoring, the form's pick and the test receipt.
// Light: each user makes one with the shared provider.
class StarPrinterHelper {
public:
    explicit StarPrinterHelper(PrinterProvider &provider);

    QCoro::Task<> startScan();
    QCoro::Task<> stopScan();
    QCoro::Task<bool> connectToDevice(print::StarDevice device);
    QCoro::Task<> disconnect();
    void selectPrinter(const print::StarDevice &device);
    QCoro::Task<bool> printTestReceipt(print::StarDevice device, bool is58mm);
    void dispose();

    // The interfaces a connection type searches.
    static QList<print::StarInterface> interfacesFor(const QString &connectionType);
    // The test page, stamped with `now` (local time).
    static QByteArray testReceiptPdf(const QDateTime &now);

private:
    QCoro::Task<> fallbackUsbDiscovery();

    QPointer<PrinterProvider> m_provider;
    print::StarSdk &m_sdk;
    // The devices of this helper's discovery; shared with the SDK's callback.
    std::shared_ptr<QList<print::StarDevice>> m_found = std::make_shared<QList<print::StarDevice>>();
};
