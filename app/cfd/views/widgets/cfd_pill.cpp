/*
 * Replaces QLabel's painting with a rounded band, an optional sign and the label's text, cut with
 * an ellipsis when room is short. The size hints and paintEvent() share the padding and
 * leadSpace(), so the space asked for matches the space used.
 */
#include "cfd/views/widgets/cfd_pill.h"

#include <QPainter>

namespace cfd {

CfdPill::CfdPill(QWidget *parent) : QLabel(parent), m_fill(Qt::white), m_text(Qt::black)
{
    // The size hint is the upper limit of the width: a layout may squeeze the pill but not stretch
    // it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void CfdPill::setColors(const QColor &fill, const QColor &textColor)
{
    m_fill = fill;
    m_text = textColor;
    update();
}

void CfdPill::setLead(const QString &sign, const QColor &color)
{
    m_lead = sign;
    m_leadColor = color;
    updateGeometry();
    update();
}

void CfdPill::setPadding(int horizontal, int vertical)
{
    m_padX = horizontal;
    m_padY = vertical;
    updateGeometry();
}

int CfdPill::leadSpace() const
{
    // Without a sign the gap of 8 goes too, so the text is centred in the whole pill.
    return m_lead.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_lead) + 8;
}

QSize CfdPill::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(text()) + 2 * m_padX + leadSpace() + 2, metrics.height() + 2 * m_padY};
}

QSize CfdPill::minimumSizeHint() const
{
    // The text's width is left out, which lets the pill shrink and the text be cut.
    return {2 * m_padX + leadSpace(), sizeHint().height()};
}

void CfdPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    QRect textRect = rect().adjusted(m_padX, 0, -m_padX, 0);
    painter.setFont(font());
    if (!m_lead.isEmpty()) {
        painter.setPen(m_leadColor);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, m_lead);
        textRect.setLeft(textRect.left() + leadSpace());
    }
    painter.setPen(m_text);
    painter.drawText(textRect, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

}   // namespace cfd
