/*
 * Drives the machine's camera through Qt Multimedia and reads barcodes from its pictures with
 * ZXing. The camera object feeds a capture session, which feeds the preview widget; the preview's
 * video sink then hands each frame back for decoding, so frames arrive only after createPreview()
 * has been called. State changes and decoded texts leave through callbacks that are tested before
 * use and may be unset. The same decoder also works on a single image, without a camera.
 */
#include "core/media/plugin/media_backend.h"

#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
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
    // A back-facing camera wins, as codes are held in front of it; the first one in Qt's list is
    // taken. A machine with none falls back to the default input, which is a null device when
    // there is no camera at all.
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice &camera : cameras) {
        if (camera.position() == QCameraDevice::BackFace)
            return camera;
    }
    return QMediaDevices::defaultVideoInput();
}

class QtCamera final : public media::Camera {
public:
    QtCamera()
    {
        const QCameraDevice device = preferredCamera();
        if (device.isNull())
            return;
        // Without a device m_camera stays null for the life of the object, so each method that
        // uses it has to test it first.
        m_camera = std::make_unique<QCamera>(device);
        m_session.setCamera(m_camera.get());
        QObject::connect(m_camera.get(), &QCamera::activeChanged, m_camera.get(), [this] {
            if (onRunningChanged)
                onRunningChanged();
        });
        QObject::connect(m_camera.get(), &QCamera::torchModeChanged, m_camera.get(), [this] {
            if (onTorchChanged)
                onTorchChanged();
        });
        QObject::connect(m_camera.get(), &QCamera::errorOccurred, m_camera.get(),
                         [this](QCamera::Error, const QString &message) {
                             // The label belongs to the preview's widget tree. The QPointer turns
                             // null when that tree is deleted, and stays null before
                             // createPreview(), so an error at either time is dropped.
                             if (m_errorLabel) {
                                 m_errorLabel->setText(message);
                                 m_errorLabel->show();
                             }
                         });
    }
    // Stopping here, while the members still exist, lets a signal raised by the stop reach an
    // object that is still whole.
    ~QtCamera() override { stop(); }

    void start() override
    {
        if (m_camera)
            m_camera->start();
    }
    void stop() override
    {
        if (m_camera)
            m_camera->stop();
    }
    bool isRunning() const override { return m_camera && m_camera->isActive(); }

    Torch torch() const override
    {
        if (!m_camera || !m_camera->isTorchModeSupported(QCamera::TorchOn))
            return Torch::Unavailable;
        switch (m_camera->torchMode()) {
        case QCamera::TorchOn:
            return Torch::On;
        case QCamera::TorchAuto:
            return Torch::Auto;
        case QCamera::TorchOff:
            break;
        }
        return Torch::Off;
    }

    void toggleTorch() override
    {
        if (!isRunning() || torch() == Torch::Unavailable)
            return;
        // Auto counts as not on: a toggle goes from Auto to On, then to Off, and never back to
        // Auto.
        m_camera->setTorchMode(m_camera->torchMode() == QCamera::TorchOn ? QCamera::TorchOff : QCamera::TorchOn);
    }

    QWidget *createPreview(QWidget *parent) override
    {
        auto *holder = new QWidget(parent);
        auto *stack = new QStackedLayout(holder);
        stack->setStackingMode(QStackedLayout::StackAll);
        m_preview = new QVideoWidget(holder);
        m_preview->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
        m_errorLabel = new QLabel(holder);
        m_errorLabel->setAlignment(Qt::AlignCenter);
        m_errorLabel->setWordWrap(true);
        // The first widget added becomes the current one, which StackAll raises above the others.
        // Added second, the error text would lie behind the preview.
        stack->addWidget(m_errorLabel);
        stack->addWidget(m_preview);
        // The label stays visible with its text, and the preview is never joined to the session.
        if (!m_camera) {
            m_errorLabel->setText(noCameraText);
            return holder;
        }
        m_errorLabel->hide();
        m_session.setVideoOutput(m_preview.data());
        QObject::connect(m_preview->videoSink(), &QVideoSink::videoFrameChanged, m_camera.get(),
                         [this](const QVideoFrame &frame) { onFrame(frame); });
        return holder;
    }

private:
    void onFrame(const QVideoFrame &frame)
    {
        // The timer is invalid until the first frame, which is therefore decoded at once. After
        // that a frame 150 ms later is dropped and one 200 ms later is taken.
        if (m_sinceDecode.isValid() && m_sinceDecode.elapsed() < kDecodeIntervalMs)
            return;
        m_sinceDecode.start();
        // The callback runs for each frame that is decoded, also when no code was found and the
        // list is empty.
        if (onDetected)
            onDetected(media_backend::decode(frame.toImage()));
    }

    // The camera is the context of every connection, so none outlives it;
    // the session goes first, as it holds the camera.
    std::unique_ptr<QCamera> m_camera;
    QMediaCaptureSession m_session;
    QPointer<QVideoWidget> m_preview;
    QPointer<QLabel> m_errorLabel;
    QElapsedTimer m_sinceDecode;
};

}   // namespace

namespace media_backend {

media::Camera *makeCamera()
{
    return new QtCamera;
}

media::DecodedTexts decode(const QImage &image)
{
    media::DecodedTexts out;
    if (image.isNull())
        return out;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the pixels, so grey must outlive the reading. Qt pads rows to four bytes: a
    // picture 641 pixels wide has rows of 644 bytes, and without the row length the lines would be
    // read skewed.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const std::string text = result.text();
        // A valid code without text is still reported, as an entry without a value, so the caller
        // can tell it from no code at all.
        out.append(text.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(text)));
    }
    return out;
}

}   // namespace media_backend
