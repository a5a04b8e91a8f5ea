#pragma once

#include "core/plugins/plugin_loader.h"
#include "print_module/service/ble_device.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QImage;

// Qt PDF, Qt Bluetooth and the barcode writers live in a plug-in of their own
// (printing.so beside app.so), loaded by the first print, preview, code or
// Bluetooth scan: their libraries cost the start several milliseconds. Both
// sides see only these plain interfaces.
namespace print {

// A plug-in built against another form of this header is refused.
inline constexpr int kPrintPluginAbiVersion = 1;

// The modules of a barcode, row after row, one byte each (1: dark); none,
// and `error` saying why, when the text cannot be encoded.
struct BarcodeModules {
    int width = 0;
    int height = 0;
    QByteArray dark;
    QString error;
};

// The system's Bluetooth LE adapter.
class BleAdapter {
public:
    virtual ~BleAdapter() = default;
    virtual bool isOn() const = 0;
    // True once the adapter is on, false when `timeout` passed first.
    virtual QCoro::Task<bool> waitUntilOn(std::chrono::milliseconds timeout) = 0;
    // Throws std::runtime_error when the scan does not start.
    virtual QCoro::Task<> startScan(std::chrono::milliseconds timeLimit) = 0;
    virtual void stopScan() = 0;
    virtual std::shared_ptr<BleDevice> device(const QString &address) = 0;

    // Set by the owner before a scan; called on the GUI thread.
    std::function<void(const QList<BleScanResult> &)> onScanResults;
    std::function<void(const QString &)> onScanError;
};

struct PrintPlugin {
    int abiVersion;
    // 0 when the bytes are not a PDF.
    int (*pdfPageCount)(const QByteArray &pdf);
    // Page `index`, `widthPx` wide, in grey on white; null when it does not render.
    QImage (*renderPdfPage)(const QByteArray &pdf, int index, int widthPx);
    BarcodeModules (*code128)(const QString &payload);
    // `level` 0 to 3 is L, M, Q, H.
    BarcodeModules (*qr)(const QByteArray &utf8, int level);
    // One that reports itself off on a machine without an adapter.
    BleAdapter *(*makeBleAdapter)();
};

// printing.so in the plug-in folder, loaded by the first get(); nullptr and
// error() when it is missing or does not match (logged once).
plugins::Slot<PrintPlugin> &printPlugin();

}   // namespace print
