#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QWidget;

// One barcode of a camera detection; the value is missing when the code
// could not be read as text.
struct ScannedBarcode {
    std::optional<QString> rawValue;
};

// The camera behind the scanner screen: its live picture, its torch and the
// barcodes it sees. The Qt Multimedia one drives a real camera; tests give a
// fake that reports detections at will.
class CameraScannerController : public QObject {
    Q_OBJECT
public:
    enum class TorchState { Off, On, Auto, Unavailable };

    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual TorchState torchState() const = 0;
    // Switches the torch between on and off; only while running with a torch.
    virtual void toggleTorch() = 0;
    // The live picture, scaled to cover its area; owned by `parent`.
    virtual QWidget *createPreview(QWidget *parent) = 0;

signals:
    // One detection: the barcodes seen in one picture, possibly none.
    void detected(const QList<ScannedBarcode> &barcodes);
    void torchStateChanged();
    void runningChanged();
};
