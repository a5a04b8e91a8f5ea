#pragma once

#include "core/scanner/camera_scanner_controller.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>

#include <memory>

class QCamera;
class QLabel;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoWidget;

// Reads every barcode format that the decoder knows in `image`.
QList<ScannedBarcode> decodeBarcodes(const QImage &image);

// The default camera controller: the back camera when there is one, every
// barcode format, pictures decoded a few times a second, started at once.
class QtCameraScannerController final : public CameraScannerController {
    Q_OBJECT
public:
    explicit QtCameraScannerController(QObject *parent = nullptr);
    ~QtCameraScannerController() override;

    void start() override;
    void stop() override;
    bool isRunning() const override;
    TorchState torchState() const override;
    void toggleTorch() override;
    QWidget *createPreview(QWidget *parent) override;

private:
    void onFrame(const QVideoFrame &frame);

    std::unique_ptr<QMediaCaptureSession> m_session;
    QCamera *m_camera = nullptr;
    QPointer<QVideoWidget> m_preview;
    QPointer<QLabel> m_errorLabel;
    QElapsedTimer m_sinceDecode;
};
