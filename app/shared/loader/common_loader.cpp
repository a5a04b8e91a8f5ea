#include "shared/loader/common_loader.h"

#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QPainter>

namespace {
constexpr int kFrameMs = 30;
constexpr int kStepDegrees = 12;
}   // namespace

ProgressSpinner::ProgressSpinner(int size, QColor color, QWidget *parent)
    : QWidget(parent), m_size(size), m_color(std::move(color))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + kStepDegrees) % 360;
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
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = qMax(2.0, m_size / 10.0);
    const QRectF box = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QColor track = m_color;
    track.setAlphaF(0.2f);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt angles run counter-clockwise in 1/16 degrees; negative turns clockwise.
    painter.drawArc(box, -m_angle * 16, 100 * 16);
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
