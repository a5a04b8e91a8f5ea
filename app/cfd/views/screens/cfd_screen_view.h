#pragma once

#include "cfd/views/widgets/cfd_look.h"

#include <QWidget>

namespace cfd {

class CustomerDisplayProvider;

// A screen of the display window: it reads the display state, never writes
// it, and shows it again in place at each refresh().
class CfdScreenView : public QWidget {
public:
    enum class Background { none, white, gradient, lite, black };

    CfdScreenView(const CustomerDisplayProvider &display, Background background, QWidget *parent = nullptr);

    // The theme's colours, then a refresh.
    void setColors(const CfdColors &colors);
    virtual void refresh() = 0;

    const CfdColors &colors() const { return m_colors; }
    const CustomerDisplayProvider &display() const { return m_display; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CustomerDisplayProvider &m_display;
    Background m_background;
    CfdColors m_colors;
};

// A label of the display's type: size, weight, colour, alignment; wrapped
// when asked.
class QLabel *cfdLabel(QWidget *parent, double size, QFont::Weight weight, const QColor &color,
                       Qt::Alignment align = Qt::AlignCenter, bool wrap = false);
void setTextColor(QWidget *widget, const QColor &color);

}   // namespace cfd
