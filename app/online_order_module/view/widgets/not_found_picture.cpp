#include "online_order_module/view/widgets/not_found_picture.h"

#include "shared/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace onlineorder {

namespace {
constexpr int kPictureFrameMs = 40;
constexpr int kPictureStepsPerLoop = 90;
}   // namespace

NotFoundPicture::NotFoundPicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notFoundPicture"));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(kPictureFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kPictureStepsPerLoop;
        update();
    });
}

void NotFoundPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor teal = theme::color(theme::kBrandTeal);
    const QColor grey = theme::color(theme::kGrey300);
    const qreal w = width();
    const qreal h = height();

    // The page, with its lines.
    const QRectF page(w * 0.3, h * 0.1, w * 0.4, h * 0.8);
    painter.setPen(QPen(grey, 2));
    painter.setBrush(theme::color(theme::kGrey100));
    painter.drawRoundedRect(page, 8, 8);
    painter.setPen(QPen(grey, 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal y = page.top() + page.height() * (0.25 + 0.16 * i);
        painter.drawLine(QPointF(page.left() + page.width() * 0.18, y),
                         QPointF(page.right() - page.width() * (i == 3 ? 0.45 : 0.18), y));
    }

    // The glass on a small circle around the page's centre.
    const double turn = 2 * M_PI * m_step / kPictureStepsPerLoop;
    const QPointF centre(w * 0.5 + std::cos(turn) * w * 0.12, h * 0.48 + std::sin(turn) * h * 0.12);
    const qreal radius = h * 0.17;
    painter.setPen(QPen(teal, 6, Qt::SolidLine, Qt::RoundCap));
    QColor glass = teal;
    glass.setAlphaF(0.12f);
    painter.setBrush(glass);
    painter.drawEllipse(centre, radius, radius);
    const QPointF handle = centre + QPointF(radius * 0.72, radius * 0.72);
    painter.drawLine(handle, handle + QPointF(radius * 0.75, radius * 0.75));
}

void NotFoundPicture::showEvent(QShowEvent *event)
{
    m_timer.start();
    QWidget::showEvent(event);
}

void NotFoundPicture::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

}   // namespace onlineorder
