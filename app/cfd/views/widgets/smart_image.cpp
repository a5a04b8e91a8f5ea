/*
 * Shows one picture from a data URI or a web link, scaled to cover the widget, with a fallback
 * child in its place while there is none. setSource picks the route and hands the result to show,
 * which swaps the picture, drops the scaled copy and toggles the fallback. Painting rebuilds the
 * scaled copy only when it is missing or has the wrong size.
 */
#include "cfd/views/widgets/smart_image.h"

#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace cfd {

namespace {

QImage decodeDataUri(const QString &source)
{
    const qsizetype comma = source.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    // The part before the comma is not examined: what follows is taken as base64, and a stray
    // character gives no picture instead of being skipped.
    const auto decoded =
        QByteArray::fromBase64Encoding(source.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return QImage::fromData(*decoded);
}

}   // namespace

SmartImage::SmartImage(const Fallback &fallback, QWidget *parent) : QWidget(parent)
{
    if (fallback) {
        m_fallback = fallback(this);
        m_fallback->setGeometry(rect());
    }
}

bool SmartImage::isData() const
{
    return m_source && m_source->startsWith(QLatin1String("data:"));
}

void SmartImage::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

void SmartImage::setSource(const std::optional<QString> &source)
{
    if (source == m_source)
        return;
    m_source = source;
    if (!source || source->isEmpty()) {
        show({});
    } else if (isData()) {
        // A picture that fails to decode gives way to the fallback; until a
        // new one decodes, the last stays on screen.
        show(decodeDataUri(*source));
    } else {
        // The old picture goes at once, so the fallback shows while the link loads.
        show({});
        if (getIt().isRegistered<NetworkImageCache>()) {
            const QString asked = *source;
            getIt().get<NetworkImageCache>().load(QUrl(asked), this, [this, asked](const QImage &picture) {
                // A load may end after the source has changed; the late answer for an earlier link
                // is dropped here.
                if (m_source == asked)
                    show(picture);
            });
        }
    }
}

void SmartImage::show(const QImage &picture)
{
    m_picture = picture;
    m_scaled = QPixmap();
    if (m_fallback)
        m_fallback->setVisible(m_picture.isNull());
    update();
}

void SmartImage::resizeEvent(QResizeEvent *)
{
    m_scaled = QPixmap();
    if (m_fallback)
        m_fallback->setGeometry(rect());
}

void SmartImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    // Sizes are compared in device pixels, so a move to a screen with another pixel ratio rebuilds
    // the copy too.
    if (m_scaled.isNull() || m_scaled.size() != size() * devicePixelRatioF()) {
        // Cover: the picture fills the box, its overflow cut off equally.
        const QSize target = size() * devicePixelRatioF();
        // A 400x200 picture in a 100x100 target is scaled to 200x100, and the cut starts at x =
        // (200 - 100) / 2 = 50.
        const QImage covered = m_picture.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        m_scaled =
            QPixmap::fromImage(covered.copy((covered.width() - target.width()) / 2,
                                            (covered.height() - target.height()) / 2, target.width(), target.height()));
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
    }
    QPainter painter(this);
    if (m_radius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setClipPath(clip);
    }
    painter.drawPixmap(0, 0, m_scaled);
}

}   // namespace cfd
