/*
 * Feeds camera frames to the ZXing decoder and emits what it finds. The constructor picks a
 * camera, ties it to the capture session and starts it; createPreview() then gives the session a
 * video widget, whose sink hands its frames to onFrame(). Decoding therefore needs a preview.
 * Without a camera, start, stop and torch calls do nothing and the preview shows a message.
 */
#include "core/scanner/qt_camera_scanner_controller.h"

#include <QCamera>
#include <QCameraDevice>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QStackedLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <ZXing/ReadBarcode.h>

namespace {

// A picture at a time, a few times a second: enough to catch a code held
// in front of the camera without loading the user-interface loop.
constexpr qint64 kDecodeIntervalMs = 200;

QCameraDevice preferredCamera()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice &camera : cameras) {
        if (camera.position() == QCameraDevice::BackFace)
            return camera;
    }
    // This is a null device when the system has no camera, which the constructor tests for.
    return QMediaDevices::defaultVideoInput();
}

} // namespace

QList<ScannedBarcode> decodeBarcodes(const QImage &image)
{
    QList<ScannedBarcode> out;
    if (image.isNull())
        return out;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into grey, which must outlive the read. QImage pads rows to four bytes,
    // so the stride is passed too: a row of 5 pixels takes 8 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        ScannedBarcode barcode;
        const std::string text = result.text();
        // A valid result without text still gets an entry, with rawValue left at its default.
        if (!text.empty())
            barcode.rawValue = QString::fromStdString(text);
        out.append(barcode);
    }
    return out;
}

QtCameraScannerController::QtCameraScannerController(QObject *parent)
    : CameraScannerController(parent)
    , m_session(std::make_unique<QMediaCaptureSession>())
{
    const QCameraDevice device = preferredCamera();
    if (!device.isNull()) {
        // The camera is a QObject child and is deleted after the session, a member; the destructor
        // stops it before either goes.
        m_camera = new QCamera(device, this);
        m_session->setCamera(m_camera);
        connect(m_camera, &QCamera::activeChanged, this, &CameraScannerController::runningChanged);
        connect(m_camera, &QCamera::torchModeChanged, this, &CameraScannerController::torchStateChanged);
        connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &message) {
            // The label is null until createPreview() runs and again once its holder is deleted,
            // so it is checked at each error.
            if (m_errorLabel) {
                m_errorLabel->setText(message);
                m_errorLabel->show();
            }
        });
    }
    start();
}

QtCameraScannerController::~QtCameraScannerController()
{
    stop();
}

void QtCameraScannerController::start()
{
    if (m_camera)
        m_camera->start();
}

void QtCameraScannerController::stop()
{
    if (m_camera)
        m_camera->stop();
}

bool QtCameraScannerController::isRunning() const
{
    return m_camera && m_camera->isActive();
}

CameraScannerController::TorchState QtCameraScannerController::torchState() const
{
    if (!m_camera || !m_camera->isTorchModeSupported(QCamera::TorchOn))
        return TorchState::Unavailable;
    switch (m_camera->torchMode()) {
    case QCamera::TorchOn:
        return TorchState::On;
    case QCamera::TorchAuto:
        return TorchState::Auto;
    case QCamera::TorchOff:
        break;
    }
    return TorchState::Off;
}

void QtCameraScannerController::toggleTorch()
{
    if (!isRunning() || torchState() == TorchState::Unavailable)
        return;
    // Auto counts as not on, so a toggle from Auto switches the torch on.
    m_camera->setTorchMode(m_camera->torchMode() == QCamera::TorchOn ? QCamera::TorchOff : QCamera::TorchOn);
}

QWidget *QtCameraScannerController::createPreview(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *stack = new QStackedLayout(holder);
    stack->setStackingMode(QStackedLayout::StackAll);
    m_preview = new QVideoWidget(holder);
    m_preview->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    m_errorLabel = new QLabel(holder);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    // The first widget added becomes the current one, which StackAll keeps raised, so an error
    // text lies over the preview.
    stack->addWidget(m_errorLabel);
    stack->addWidget(m_preview);
    if (!m_camera)
        m_errorLabel->setText(QStringLiteral("No camera found"));
    else
        m_errorLabel->hide();
    m_session->setVideoOutput(m_preview.data());
    connect(m_preview->videoSink(), &QVideoSink::videoFrameChanged, this, &QtCameraScannerController::onFrame);
    return holder;
}

void QtCameraScannerController::onFrame(const QVideoFrame &frame)
{
    // The timer is invalid before the first frame, which is decoded at once. With frames every 33
    // ms, the next one taken after that comes at 231 ms, since 198 is still below 200.
    if (m_sinceDecode.isValid() && m_sinceDecode.elapsed() < kDecodeIntervalMs)
        return;
    // Restarted before decoding, so the interval runs from the start of one decode to the next.
    m_sinceDecode.start();
    // Emitted for an empty list too, so receivers must expect pictures without a code.
    emit detected(decodeBarcodes(frame.toImage()));
}
