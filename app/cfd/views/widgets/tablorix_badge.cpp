/*
 * Draws the product's initial in white on a rounded square, followed by a translated line of text
 * in the square's colour. The text is looked up anew for each size hint and paint, and the hint
 * measures it with the same font that paints it.
 */
#include "cfd/views/widgets/tablorix_badge.h"

#include "cfd/views/widgets/cfd_look.h"
#include "localization/app_localizations.h"

#include <QPainter>

namespace cfd {

namespace {

constexpr int kSquare = 26;
constexpr int kGap = 8;

}   // namespace

TablorixBadge::TablorixBadge(QWidget *parent) : QWidget(parent), m_font(cfdFont(14, QFont::DemiBold))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TablorixBadge::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QString TablorixBadge::text() const
{
    return l10n::tr("cfd_powered_by_tablorix");
}

QSize TablorixBadge::sizeHint() const
{
    // Text 100 pixels wide gives 26 + 8 + 100 + 2 = 136, of which painting leaves 136 - 34 = 102
    // to the text.
    return {kSquare + kGap + QFontMetrics(m_font).horizontalAdvance(text()) + 2, kSquare};
}

void TablorixBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, (height() - kSquare) / 2.0, kSquare, kSquare);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(square, 6, 6);
    painter.setFont(cfdFont(15, QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(square, Qt::AlignCenter, productInitial());
    painter.setFont(m_font);
    painter.setPen(m_color);
    painter.drawText(QRect(kSquare + kGap, 0, width() - kSquare - kGap, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
}

}   // namespace cfd
