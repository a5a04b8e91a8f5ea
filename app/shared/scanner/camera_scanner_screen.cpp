/*
 * Shows the live camera picture with an aiming square and a torch button over it, and ends with
 * one answer: a barcode's text or nothing. Detections arrive in handleDetection, the back button
 * in leave and a closed window in closeEvent; all three meet in finish, which lets the first one
 * through, stops the controller and emits finished. The controller's torch and running signals
 * lead to updateTorchIcon. The screen never calls start itself, so a controller that is passed in
 * has to be started elsewhere.
 */
#include "shared/scanner/camera_scanner_screen.h"

#include "shared/scanner/qt_camera_scanner_controller.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kAimSize = 250;
constexpr int kTorchSize = 56;
constexpr int kTorchBottomMargin = 32;

// The square the user aims the code into.
class AimingFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 3));
        // The pen is 3 wide and centred on its path, so an inset of half that, 1.5, keeps the
        // whole stroke inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 12, 12);
    }
};

// A flash: lit when on, with an "A" when automatic, crossed out when off or
// missing.
QIcon torchIcon(CameraScannerController::TorchState state)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = state == CameraScannerController::TorchState::On ? QColor(255, 200, 0) : Qt::white;
    QPainterPath bolt;
    bolt.moveTo(27, 4);
    bolt.lineTo(11, 27);
    bolt.lineTo(22, 27);
    bolt.lineTo(19, 44);
    bolt.lineTo(36, 19);
    bolt.lineTo(25, 19);
    bolt.closeSubpath();
    painter.fillPath(bolt, colour);
    if (state == CameraScannerController::TorchState::Auto) {
        QFont font = painter.font();
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(30, 26, 18, 20), Qt::AlignCenter, QStringLiteral("A"));
    } else if (state != CameraScannerController::TorchState::On) {
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(8, 8, 40, 40);
    }
    return QIcon(pixmap);
}

}   // namespace

CameraScannerScreen::CameraScannerScreen(std::unique_ptr<CameraScannerController> controller, QWidget *parent)
    : QWidget(parent), m_controller(controller ? std::move(controller) : std::make_unique<QtCameraScannerController>())
{
    setWindowTitle(QStringLiteral("Scan Barcode"));

    auto *appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("scannerAppBar"));
    appBar->setAutoFillBackground(true);
    QPalette barPalette = appBar->palette();
    barPalette.setColor(QPalette::Window, Qt::white);
    barPalette.setColor(QPalette::WindowText, Qt::black);
    appBar->setPalette(barPalette);
    auto *barLayout = new QHBoxLayout(appBar);
    auto *back = new QToolButton(appBar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setArrowType(Qt::LeftArrow);
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &CameraScannerScreen::leave);
    auto *title = new QLabel(QStringLiteral("Scan Barcode"), appBar);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    barLayout->addWidget(back);
    barLayout->addWidget(title, 1);

    m_body = new QWidget(this);
    m_body->setAutoFillBackground(true);
    QPalette bodyPalette = m_body->palette();
    bodyPalette.setColor(QPalette::Window, Qt::black);
    m_body->setPalette(bodyPalette);
    m_preview = m_controller->createPreview(m_body);
    m_frame = new AimingFrame(m_body);
    m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_torchButton = new QToolButton(m_body);
    m_torchButton->setObjectName(QStringLiteral("torchButton"));
    m_torchButton->setAutoRaise(true);
    m_torchButton->setIconSize(QSize(32, 32));
    m_torchButton->setFixedSize(kTorchSize, kTorchSize);
    connect(m_torchButton, &QToolButton::clicked, this, [this] {
        // The controller's contract allows a toggle only while it runs with a torch; a click at
        // another time does nothing.
        if (m_controller->isRunning() && m_controller->torchState() != CameraScannerController::TorchState::Unavailable)
            m_controller->toggleTorch();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(appBar);
    layout->addWidget(m_body, 1);
    // The preview, the frame and the torch button are in no layout; this filter lets placeOverlays
    // set them again when the body is resized.
    m_body->installEventFilter(this);

    connect(m_controller.get(), &CameraScannerController::detected, this, &CameraScannerScreen::handleDetection);
    connect(m_controller.get(), &CameraScannerController::torchStateChanged, this,
            &CameraScannerScreen::updateTorchIcon);
    connect(m_controller.get(), &CameraScannerController::runningChanged, this, &CameraScannerScreen::updateTorchIcon);
    // The default controller starts in its own constructor, before the connections above exist, so
    // the first torch state is read by hand.
    updateTorchIcon();
}

CameraScannerScreen::~CameraScannerScreen()
{
    if (m_controller) {
        // Disconnected first, so that signals sent by stop, or later by the controller's own
        // destructor, no longer reach a screen that is being destroyed.
        m_controller->disconnect(this);
        m_controller->stop();
    }
}

void CameraScannerScreen::handleDetection(const QList<ScannedBarcode> &barcodes)
{
    if (m_done || barcodes.isEmpty())
        return;
    // Only the first barcode of a detection counts.
    const std::optional<QString> &value = barcodes.first().rawValue;
    // If the first barcode has no text the whole detection is dropped, even when a second one has;
    // m_done stays false and the next detection gets its chance.
    if (!value || value->isEmpty())
        return;
    m_done = true;
    finish(*value);
}

void CameraScannerScreen::leave()
{
    finish(std::nullopt);
}

void CameraScannerScreen::finish(const std::optional<QString> &code)
{
    if (m_finished)
        return;
    // Set before stop and the signal, so a detection, a close or a leave that arrives during
    // either of them returns above.
    m_finished = true;
    m_controller->stop();
    emit finished(code);
}

void CameraScannerScreen::closeEvent(QCloseEvent *event)
{
    finish(std::nullopt);
    QWidget::closeEvent(event);
}

bool CameraScannerScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        placeOverlays();
    return QWidget::eventFilter(watched, event);
}

void CameraScannerScreen::placeOverlays()
{
    const QRect area = m_body->rect();
    if (m_preview)
        m_preview->setGeometry(area);
    // The square shrinks to keep a margin of 16 around it: a body of 200 by 400 gives min(250,
    // 168, 368) = 168. In a body less than 32 wide or high the value is negative, hence the clamp
    // to 0 below.
    const int side = std::min({kAimSize, area.width() - 32, area.height() - 32});
    m_frame->setGeometry(
        QRect(0, 0, std::max(side, 0), std::max(side, 0)).translated(area.center() - QPoint(side / 2, side / 2)));
    // In a body of 400 by 600 the centre is at x 199 and the bottom is 599, as QRect counts its
    // last pixel, so the button lands at (171, 511).
    m_torchButton->move(area.center().x() - kTorchSize / 2, area.bottom() - kTorchBottomMargin - kTorchSize);
    // Raised in this order, the button ends up above the frame and both above the preview.
    m_frame->raise();
    m_torchButton->raise();
}

void CameraScannerScreen::updateTorchIcon()
{
    m_torchButton->setIcon(torchIcon(m_controller->torchState()));
}
