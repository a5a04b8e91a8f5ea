#pragma once

#include <QColor>
#include <QWidget>

namespace cfd {

// A plain area of the display: a fill, or the white-to-tint gradient, with
// optionally rounded corners.
class CfdPane : public QWidget {
public:
    explicit CfdPane(QWidget *parent = nullptr);

    void setFill(const QColor &fill, double radius = 0);
    void setGradient(const QColor &lite);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_lite;
    bool m_gradient = false;
    double m_radius = 0;
};

}   // namespace cfd
