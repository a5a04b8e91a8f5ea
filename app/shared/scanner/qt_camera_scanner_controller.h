#pragma once

#include "shared/scanner/camera_scanner_controller.h"

#include <memory>

class QImage;

namespace media {
class Camera;
}

// Reads every barcode format that the decoder knows in `image`; none when
// the media plug-in is missing.
QList<ScannedBarcode> decodeBarcodes(const QImage &image);

// The default camera controller, over the media plug-in's camera: the back
// camera when there is one, every barcode format, pictures decoded a few
// times a second, started at once.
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
    std::unique_ptr<media::Camera> m_camera;   // null without the plug-in
};
