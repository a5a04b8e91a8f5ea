/*
 * Draws a rounded button that acts as a tab. setState() stores whether it is current and its
 * count, and painting and sizing both read that state through shownText(). A click does not select
 * the button by itself; its owner has to answer it with setState().
 */
#include "online_order_module/view/widgets/order_tab_widget.h"

#include "shared/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace onlineorder {

OrderTabWidget::OrderTabWidget(const QString &title, bool isMobile, QWidget *parent)
    : QAbstractButton(parent), m_title(title)
{
    setCursor(Qt::PointingHandCursor);
    QFont font = this->font();
    font.setPixelSize(isMobile ? 13 : 15);
    setFont(font);
    setText(shownText());
}

void OrderTabWidget::setState(bool isSelected, int count)
{
    // The same state may be set again at no cost; only a change leads to a new layout and paint.
    if (isSelected == m_selected && count == m_count)
        return;
    m_selected = isSelected;
    m_count = count;
    QFont font = this->font();
    font.setWeight(isSelected ? QFont::DemiBold : QFont::Normal);
    setFont(font);
    setText(shownText());
    updateGeometry();
    update();
}

QString OrderTabWidget::shownText() const
{
    // A negative count, as before the first setState(), leaves the title alone; 0 still shows
    // "(0)".
    return m_count < 0 ? m_title : m_title + QStringLiteral(" (") + QString::number(m_count) + QLatin1Char(')');
}

QSize OrderTabWidget::sizeHint() const
{
    // Measured in the heavier weight even when not selected, so the tab keeps its width when it
    // becomes current.
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    return {QFontMetrics(bold).horizontalAdvance(shownText()) + 32, 40};
}

void OrderTabWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, theme::color(m_selected ? theme::kBrandTeal : theme::kGrey100));
    painter.setPen(theme::color(m_selected ? theme::kWhite : theme::kBlack));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, shownText());
}

}   // namespace onlineorder
