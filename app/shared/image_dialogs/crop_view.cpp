/*
 * Shows a picture under a crop frame of fixed ratio and cuts out what lies beneath it. The picture
 * is decoded once, after the first show, and statusChanged() reports the outcome; until the status
 * is Ready, mouse presses, zooming and cropping do nothing. m_scale and m_offset map picture
 * pixels to widget coordinates, while m_frame is kept in widget coordinates, so picture and frame
 * move independently. cropBytes() applies the mapping backwards to find the frame in picture
 * pixels.
 */
#include "shared/image_dialogs/crop_view.h"

#include "shared/theme/app_theme.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHandleRadius = 4;   // the 8-pixel corner dots
constexpr double kHandleGrab = 12;    // how near a press must be to take a corner
constexpr double kMinFrameWidth = 30;
// Both limits are relative to the scale at which the whole picture just fits, which counts as 1.
constexpr double kMinZoom = 0.2;
constexpr double kMaxZoom = 10;

}   // namespace

// A ratio of zero or less becomes 1, because frame heights are worked out as width divided by
// ratio.
CropView::CropView(QByteArray bytes, double ratio, QWidget *parent)
    : QWidget(parent), m_bytes(std::move(bytes)), m_ratio(ratio > 0 ? ratio : 1.0)
{
    setMouseTracking(true);
    setMinimumHeight(120);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAutoFillBackground(false);
}

void CropView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown many times, but the picture is loaded only once.
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    // After the first frame, so that the progress indicator shows meanwhile.
    QTimer::singleShot(0, this, &CropView::load);
}

void CropView::load()
{
    QBuffer buffer(&m_bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so m_image already has its upright width and
    // height.
    reader.setAutoTransform(true);
    m_image = reader.read();
    m_status = m_image.isNull() ? Status::Failed : Status::Ready;
    if (m_status == Status::Ready) {
        // The order matters: resetFrame() builds on the scale and offset set by fitPicture(), and
        // the signal goes out last, when listeners can already read the final state.
        fitPicture();
        resetFrame();
    }
    update();
    emit statusChanged(m_status);
}

QRectF CropView::pictureRect() const
{
    return QRectF(m_offset, QSizeF(m_image.size()) * m_scale);
}

void CropView::fitPicture()
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // The smaller scale lets both sides fit. A 1200x800 picture in a 400x260 view gives min(0.333,
    // 0.325) = 0.325, so it shows as 390x260 at offset (5, 0).
    m_scale = std::min(double(width()) / m_image.width(), double(height()) / m_image.height());
    m_offset = QPointF((width() - m_image.width() * m_scale) / 2, (height() - m_image.height() * m_scale) / 2);
}

// The largest frame of the ratio inside the shown picture, centred.
void CropView::resetFrame()
{
    const QRectF area = pictureRect().intersected(QRectF(rect()));
    if (area.isEmpty())
        return;
    double w = area.width();
    double h = w / m_ratio;
    // Full width first, then full height if that is too tall. With ratio 1 in a 390x260 area,
    // 390x390 does not fit, so the frame becomes 260x260.
    if (h > area.height()) {
        h = area.height();
        w = h * m_ratio;
    }
    m_frame = QRectF(area.center().x() - w / 2, area.center().y() - h / 2, w, h);
}

void CropView::clampFrame()
{
    // The bound is the widget, not the picture, so the frame may reach past the picture's edge.
    const QRectF bounds(rect());
    double w = std::min(m_frame.width(), bounds.width());
    double h = w / m_ratio;
    if (h > bounds.height()) {
        h = bounds.height();
        w = h * m_ratio;
    }
    // The inner max keeps the upper limit from falling below 0 through rounding, as std::clamp
    // needs ordered limits.
    const double x = std::clamp(m_frame.x(), 0.0, std::max(0.0, bounds.width() - w));
    const double y = std::clamp(m_frame.y(), 0.0, std::max(0.0, bounds.height() - h));
    m_frame = QRectF(x, y, w, h);
}

void CropView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new size starts over: zoom, shift and frame position are given up for a fresh fit.
    if (m_status == Status::Ready) {
        fitPicture();
        resetFrame();
    }
}

void CropView::zoomBy(double factor, QPointF around)
{
    // Written as a negation so that NaN is turned away along with zero and negative factors.
    if (m_status != Status::Ready || !(factor > 0))
        return;
    const double fitted = std::min(double(width()) / m_image.width(), double(height()) / m_image.height());
    // The limits apply to the total zoom, not to one step. With a fitted scale of 0.325, m_scale
    // stays between 0.065 and 3.25.
    const double zoom = std::clamp(m_scale * factor / fitted, kMinZoom, kMaxZoom);
    const double newScale = zoom * fitted;
    // Keep the picture point under `around` where it is.
    const QPointF picturePoint = (around - m_offset) / m_scale;
    // Only now may the scale change, since the picture point above needed the old one. Around x =
    // 200 with offset 5, scale 0.325 gives picture x 600; at 0.3575 the offset becomes 200 - 214.5
    // = -14.5.
    m_scale = newScale;
    m_offset = around - picturePoint * m_scale;
    update();
}

CropView::Drag CropView::hitTest(QPointF point) const
{
    const auto near = [&](QPointF corner) {
        return std::hypot(point.x() - corner.x(), point.y() - corner.y()) <= kHandleGrab;
    };
    // Corners come before the frame's inside, which they overlap. On a small frame two grab
    // circles can overlap as well, and then the first one tested wins.
    if (near(m_frame.topLeft()))
        return Drag::TopLeft;
    if (near(m_frame.topRight()))
        return Drag::TopRight;
    if (near(m_frame.bottomLeft()))
        return Drag::BottomLeft;
    if (near(m_frame.bottomRight()))
        return Drag::BottomRight;
    return m_frame.contains(point) ? Drag::Frame : Drag::Picture;
}

void CropView::mousePressEvent(QMouseEvent *event)
{
    if (m_status != Status::Ready || event->button() != Qt::LeftButton)
        return;
    m_drag = hitTest(event->position());
    m_lastPoint = event->position();
}

void CropView::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking also delivers moves with no button held; those end here.
    if (m_drag == Drag::None)
        return;
    const QPointF point = event->position();
    const QPointF delta = point - m_lastPoint;
    m_lastPoint = point;
    switch (m_drag) {
    case Drag::Picture:
        m_offset += delta;
        break;
    case Drag::Frame:
        m_frame.translate(delta);
        clampFrame();
        break;
    default: {
        // The opposite corner stays; the width follows the pointer, the height the ratio.
        const bool left = m_drag == Drag::TopLeft || m_drag == Drag::BottomLeft;
        const bool top = m_drag == Drag::TopLeft || m_drag == Drag::TopRight;
        const QPointF anchor(left ? m_frame.right() : m_frame.left(), top ? m_frame.bottom() : m_frame.top());
        double w = std::max(kMinFrameWidth, std::abs(point.x() - anchor.x()));
        const double maxW = left ? anchor.x() : width() - anchor.x();
        const double maxH = top ? anchor.y() : height() - anchor.y();
        // Taken after the minimum width, so the widget's edge wins over it. With the anchor at
        // (100, 50) in a 400x260 view and ratio 1.5, the limits are 300 and 210 * 1.5 = 315, so a
        // pointer at x = 420 gives 300x200.
        w = std::min({w, maxW, maxH * m_ratio});
        const double h = w / m_ratio;
        m_frame = QRectF(left ? anchor.x() - w : anchor.x(), top ? anchor.y() - h : anchor.y(), w, h);
        break;
    }
    }
    update();
}

void CropView::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = Drag::None;
}

void CropView::wheelEvent(QWheelEvent *event)
{
    // One usual wheel notch is 120. Three notches up zoom by 1.1³ = 1.331, and three down undo it,
    // unless a limit was met.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomBy(std::pow(1.1, steps), event->position());
    event->accept();
}

bool CropView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is the change in scale: 0.05 enlarges by 1.05.
            zoomBy(1.0 + gesture->value(), gesture->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void CropView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_status != Status::Ready)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    QPainterPath inside;
    inside.addRoundedRect(m_frame, 4, 4);
    // Subtracting the rounded frame leaves a hole, so only the surroundings get the
    // half-transparent black.
    painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 128));
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRoundedRect(m_frame, 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kBrandTeal));
    for (const QPointF &corner : {m_frame.topLeft(), m_frame.topRight(), m_frame.bottomLeft(), m_frame.bottomRight()})
        painter.drawEllipse(corner, kHandleRadius, kHandleRadius);
}

std::optional<QByteArray> CropView::cropBytes() const
{
    if (m_status != Status::Ready || m_frame.isEmpty() || m_scale <= 0)
        return std::nullopt;
    // The frame in picture pixels.
    const QRectF source((m_frame.topLeft() - m_offset) / m_scale, m_frame.size() / m_scale);
    // Sized in the picture's own pixels, not the screen's: a 260x260 frame at scale 0.325 gives
    // 800x800. At least 1 each way, as an image with an empty size would be null.
    const QSize size(std::max(1, int(std::lround(source.width()))), std::max(1, int(std::lround(source.height()))));
    QImage cut(size, QImage::Format_RGB32);
    // White also stands behind transparent parts of the picture, since the format has no alpha.
    cut.fill(Qt::white);
    QPainter painter(&cut);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), m_image, source);
    // Painting must be finished before the image is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!cut.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}
