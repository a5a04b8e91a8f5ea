/*
 * Draws a turning arc over a faint ring and offers it as a widget and as a centred loading
 * indicator. A timer that runs while the widget is shown advances the angle and asks for a
 * repaint. Painting is a free function, so other widgets can draw the same frame with an angle
 * they keep themselves.
 */
#include "shared/loader/common_loader.h"

#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QPainter>

namespace {
// At 30 ms a frame, 12 degrees make a full turn in 30 frames, or 0.9 s.
constexpr int kStepDegrees = 12;
}   // namespace

void paintSpinner(QPainter *painter, const QRectF &box, const QColor &color, int angle)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal pen = qMax(2.0, box.width() / 10.0);
    // The stroke is centred on the outline, so the ring is pulled in by half the pen to stay
    // inside the box: a box 100 wide gets a pen of 10 and a ring 90 wide.
    const QRectF ring = box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QColor track = color;
    track.setAlphaF(0.2f);
    painter->setPen(QPen(track, pen));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(ring);
    painter->setPen(QPen(color, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt angles run counter-clockwise in 1/16 degrees; negative turns clockwise.
    painter->drawArc(ring, -angle * 16, 100 * 16);
    painter->restore();
}

int nextSpinnerAngle(int angle)
{
    return (angle + kStepDegrees) % 360;
}

ProgressSpinner::ProgressSpinner(int size, QColor color, QWidget *parent)
    : QWidget(parent), m_size(size), m_color(std::move(color))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(kSpinnerFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = nextSpinnerAngle(m_angle);
        update();
    });
}

void ProgressSpinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintSpinner(&painter, QRectF(rect()), m_color, m_angle);
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    m_timer.start();
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

QWidget *commonLoader(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ProgressSpinner(theme::kLoaderSize, theme::color(theme::kBrandTeal), box), 0, 0,
                      Qt::AlignCenter);
    return box;
}
