/*
 * Draws a row of equal segments and reports taps, leaving the choice itself to the owner. A tap
 * only calls the handler; the selection changes when the owner calls setSelectedIndex, which moves
 * m_position directly or through the animation. Painting reads m_selected for the text colours and
 * m_position for the highlight, so the text switches at once while the highlight slides.
 */
#include "cfd/cfd_settings/segmented_toggle.h"

#include "shared/theme/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace cfd {

namespace {
constexpr int kSlideMs = 150;
constexpr int kInset = 3;
}   // namespace

SegmentedToggle::SegmentedToggle(const QStringList &labels, std::function<void(int)> onSelect, QWidget *parent)
    : QWidget(parent), m_labels(labels), m_onSelect(std::move(onSelect)), m_slide(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toReal();
        update();
    });
}

// Does not call the handler, so an owner can set the stored value from a change signal without
// starting a loop.
void SegmentedToggle::setSelectedIndex(int index)
{
    if (index == m_selected)
        return;
    const bool first = m_selected < 0;
    m_selected = index;
    m_slide->stop();
    // The first selection and changes while hidden jump into place, as there is no visible
    // movement to show.
    if (first || !isVisible()) {
        m_position = index;
        update();
        return;
    }
    // Starts from where the highlight is drawn now, so a change in mid-slide, say at 0.5, goes on
    // without a jump.
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(qreal(index));
    m_slide->start();
}

// Multiplying before dividing spreads the remainder: three segments in 100 pixels span 0 to 33, 33
// to 66 and 66 to 100, with no gaps.
QRect SegmentedToggle::segmentRect(int index) const
{
    const int count = int(m_labels.size());
    if (count == 0)
        return {};
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, height());
}

// Segments are equally wide, so the widest label counts for all: two labels, the wider 80, give 2
// * (80 + 24) = 208.
QSize SegmentedToggle::sizeHint() const
{
    int widest = 0;
    for (const QString &label : m_labels)
        widest = qMax(widest, fontMetrics().horizontalAdvance(label));
    return {int(m_labels.size()) * (widest + 24), 40};
}

// At 200 pixels with two labels and position 0.5, the left edge is 53 and the width 94.
QRectF SegmentedToggle::highlightRect() const
{
    const qreal segment = m_labels.isEmpty() ? 0 : qreal(width()) / m_labels.size();
    return QRectF(m_position * segment + kInset, kInset, segment - 2 * kInset, height() - 2 * kInset);
}

void SegmentedToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kGrey100));
    painter.drawRoundedRect(QRectF(rect()), theme::kCornerRadius, theme::kCornerRadius);
    if (m_selected >= 0) {
        painter.setBrush(theme::color(theme::kBrandTeal));
        painter.drawRoundedRect(highlightRect(), theme::kCornerRadius - 1, theme::kCornerRadius - 1);
    }
    for (int i = 0; i < m_labels.size(); ++i) {
        painter.setPen(theme::color(i == m_selected ? theme::kWhite : theme::kTextPrimary));
        painter.drawText(segmentRect(i), Qt::AlignCenter, m_labels.at(i));
    }
}

// A release outside the widget matches no segment and does nothing. The handler is called
// unchecked and must not be empty.
void SegmentedToggle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < m_labels.size(); ++i) {
        if (segmentRect(i).contains(event->position().toPoint())) {
            m_onSelect(i);
            return;
        }
    }
}

}   // namespace cfd
