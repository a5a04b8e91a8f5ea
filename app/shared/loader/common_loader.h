#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A small drawn spinner: an arc that turns forward without end while the
// widget is shown. The shared loader and busy buttons use it.
class ProgressSpinner : public QWidget {
    Q_OBJECT

public:
    explicit ProgressSpinner(int size, QColor color, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    bool isSpinning() const { return m_timer.isActive(); }
    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size;
    QColor m_color;
    int m_angle = 0;
    QTimer m_timer;
};

// One frame of the spinner: a faint ring in `box` with an arc turned
// `angle` degrees clockwise; for spinners painted inside other widgets.
void paintSpinner(QPainter *painter, const QRectF &box, const QColor &color, int angle);
// The next frame's angle and the time between frames.
int nextSpinnerAngle(int angle);
inline constexpr int kSpinnerFrameMs = 30;

// The shared loading indicator: a 100 x 100 spinner centred in the space it
// is given.
QWidget *commonLoader(QWidget *parent = nullptr);
