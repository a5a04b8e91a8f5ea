/*
 * Encodes a text as a QR image and paints it enlarged on a framed white card. Encoding happens in
 * setData(), once per change of text, so repaints only scale the stored modules.
 */
#include "cfd/views/widgets/cfd_qr.h"

#include "print_module/service/print_page.h"

#include <QDebug>
#include <QPainter>

#include <exception>

namespace cfd {

namespace {

constexpr int kCardPadding = 14;
constexpr int kFrameWidth = 3;
constexpr int kLevelM = 1;

}   // namespace

CfdQr::CfdQr(int size, QWidget *parent) : QWidget(parent), m_size(size), m_frame(Qt::black)
{
    setFixedSize(size + 2 * kCardPadding, size + 2 * kCardPadding);
}

void CfdQr::setData(const QString &data)
{
    // m_encoded makes the first call encode whatever m_data holds. A text that failed is
    // remembered as well and not tried again until it changes.
    if (m_encoded && data == m_data)
        return;
    m_data = data;
    m_encoded = true;
    try {
        m_modules = printpage::qrModules(data, kLevelM, 2);
    } catch (const std::exception &error) {
        // A null image makes paintEvent stop after the empty card, so an old code never stays up
        // for new data.
        m_modules = QImage();
        qDebug().noquote() << QStringLiteral("Customer display: no QR code drawn: ") + QString::fromUtf8(error.what());
    }
    update();
}

void CfdQr::setFrameColor(const QColor &color)
{
    m_frame = color;
    update();
}

void CfdQr::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_frame, kFrameWidth));
    painter.setBrush(Qt::white);
    const double inset = kFrameWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 16, 16);
    if (m_modules.isNull())
        return;
    // Whole pixels per module keep the modules even for a camera.
    const int scale = std::max(1, m_size / m_modules.width());
    // An image 33 modules wide in a size of 200 gets 6 pixels per module, 198 in all, centred on
    // the card.
    const int side = scale * m_modules.width();
    const QRect target((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(target, m_modules);
}

}   // namespace cfd
