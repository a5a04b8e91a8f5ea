/*
 * The common base of the display's screens: it holds the colours and paints the background, while
 * subclasses fill in their content in refresh(). A new screen has default colours and no refreshed
 * content until its first setColors(), as the constructor cannot call the subclass's refresh().
 */
#include "cfd/views/screens/cfd_screen_view.h"

#include <QLabel>
#include <QPainter>

namespace cfd {

CfdScreenView::CfdScreenView(const CustomerDisplayProvider &display, Background background, QWidget *parent)
    : QWidget(parent), m_display(display), m_background(background), m_colors(resolveColors(std::nullopt, std::nullopt))
{
    // These backgrounds fill the whole rectangle, so Qt need not clear it. ScreenFade reads the
    // same attribute to choose its picture.
    if (background != Background::none)
        setAttribute(Qt::WA_OpaquePaintEvent);
}

void CfdScreenView::setColors(const CfdColors &colors)
{
    // Stored first, because refresh() may read colors(); the update() then repaints the
    // background.
    m_colors = colors;
    refresh();
    update();
}

void CfdScreenView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    switch (m_background) {
    case Background::none:
        break;
    case Background::white:
        painter.fillRect(rect(), Qt::white);
        break;
    case Background::gradient:
        paintGradient(painter, rect(), m_colors.lite);
        break;
    case Background::lite:
        painter.fillRect(rect(), m_colors.lite);
        break;
    case Background::black:
        painter.fillRect(rect(), Qt::black);
        break;
    }
}

QLabel *cfdLabel(QWidget *parent, double size, QFont::Weight weight, const QColor &color, Qt::Alignment align,
                 bool wrap)
{
    auto *label = new QLabel(parent);
    label->setFont(cfdFont(size, weight));
    setTextColor(label, color);
    label->setAlignment(align);
    label->setWordWrap(wrap);
    // Names with characters such as "<" are shown as written, not read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

}   // namespace cfd
