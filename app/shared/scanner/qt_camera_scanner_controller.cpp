/*
 * Adapts the media plug-in's camera to the controller interface: calls go down to m_camera, and
 * its callbacks come back up as Qt signals. Without a camera object the calls do nothing, the
 * torch reads as unavailable and the preview is a text label.
 */
#include "shared/scanner/qt_camera_scanner_controller.h"

#include "core/media/media_plugin.h"
#include "localization/app_localizations.h"

#include <QLabel>

namespace {

QList<ScannedBarcode> toBarcodes(const media::DecodedTexts &texts)
{
    QList<ScannedBarcode> out;
    out.reserve(texts.size());
    // Texts that could not be read keep their place as empty entries, so the first barcode stays
    // the first.
    for (const std::optional<QString> &text : texts)
        out.append(ScannedBarcode{text});
    return out;
}

}   // namespace

QList<ScannedBarcode> decodeBarcodes(const QImage &image)
{
    const media::Plugin *plugin = media::plugin();
    return plugin ? toBarcodes(plugin->decode(image)) : QList<ScannedBarcode>{};
}

QtCameraScannerController::QtCameraScannerController(QObject *parent) : CameraScannerController(parent)
{
    if (const media::Plugin *plugin = media::plugin())
        m_camera.reset(plugin->makeCamera());
    if (m_camera) {
        m_camera->noCameraText = l10n::tr("no_camera_found");
        m_camera->onDetected = [this](const media::DecodedTexts &texts) { emit detected(toBarcodes(texts)); };
        m_camera->onRunningChanged = [this] { emit runningChanged(); };
        m_camera->onTorchChanged = [this] { emit torchStateChanged(); };
    }
    // Started after the callbacks are set, so that none of its reports is lost on the way to the
    // signals. Nobody can be connected to this object yet, so its owner has to read the state
    // once.
    start();
}

// Defined here because the header only declares media::Camera, and deleting it needs the full
// type.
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
    return m_camera && m_camera->isRunning();
}

CameraScannerController::TorchState QtCameraScannerController::torchState() const
{
    switch (m_camera ? m_camera->torch() : media::Camera::Torch::Unavailable) {
    case media::Camera::Torch::On:
        return TorchState::On;
    case media::Camera::Torch::Auto:
        return TorchState::Auto;
    case media::Camera::Torch::Off:
        return TorchState::Off;
    case media::Camera::Torch::Unavailable:
        break;
    }
    return TorchState::Unavailable;
}

void QtCameraScannerController::toggleTorch()
{
    if (m_camera)
        m_camera->toggleTorch();
}

QWidget *QtCameraScannerController::createPreview(QWidget *parent)
{
    if (m_camera)
        return m_camera->createPreview(parent);
    auto *label = new QLabel(l10n::tr("the_camera_is_not_available"), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}
