/*
 * Prepares a square picture in the constructor and only draws it in paintEvent(). The remove
 * button is a child widget placed by hand, with no layout, and it runs the given handler; the
 * thumb does not take itself out of the strip.
 */
#include "cfd/cfd_settings/sections/ad_creative_thumb.h"

#include "cfd/cfd_settings/sections/section_parts.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace cfd {

AdCreativeThumb::AdCreativeThumb(const QString &name, const QString &dataUri, const QColor &tint,
                                 std::function<void()> onRemove, QWidget *parent)
    : QFrame(parent), m_tint(tint)
{
    setFixedSize(kSize, kSize);
    setToolTip(name);
    // Cover-fitted once: the strip is rebuilt only when the list changes.
    const QImage image = imageFromDataUri(dataUri);
    // Data that gives no image leaves m_picture null, and the thumb then shows only its tint.
    if (!image.isNull()) {
        // Scaled until the shorter side fills the square, then cut from the middle: a 200 x 100
        // picture becomes 192 x 96 and is copied from x = 48, y = 0.
        const QImage covered = image.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        m_picture = QPixmap::fromImage(
            covered.copy((covered.width() - kSize) / 2, (covered.height() - kSize) / 2, kSize, kSize));
    }
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("cfdThumbRemove"));
    m_remove->setIcon(
        QIcon(svgPixmap(QStringLiteral("assets/chrome/close.svg"), QSize(12, 12), theme::color(theme::kWhite))));
    m_remove->setFixedSize(22, 22);
    // 96 - 26 = 70, so the 22 wide button ends at 92, leaving 4 at the right as at the top.
    m_remove->move(kSize - 26, 4);
    m_remove->setCursor(Qt::PointingHandCursor);
    connect(m_remove, &QToolButton::clicked, this, [handler = std::move(onRemove)] { handler(); });
}

void AdCreativeThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), theme::kCornerRadius, theme::kCornerRadius);
    // Set before the fill and the picture, so both get rounded corners.
    painter.setClipPath(clip);
    painter.fillRect(rect(), m_tint);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
}

}   // namespace cfd
