#pragma once

#include <QPointer>
#include <QWidget>

class QScrollBar;

namespace onlineorder {

// Where the thumb of a bar `barWidth` wide stands over a table that scrolls
// `extent` beyond it and is `offset` in.
struct DragBarThumb {
    double width = 0;
    double left = 0;
};
DragBarThumb dragBarThumb(double barWidth, double extent, double offset);
// The table's offset after the thumb was dragged by `dx`, kept in range.
double draggedOffset(double barWidth, double extent, double offset, double dx);

// The bar under the wide reservation table: a grey track and a teal thumb
// that follows the table's horizontal scroll and moves it when dragged.
// Hidden while the table fits.
class ReservationDragBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 10;

    explicit ReservationDragBar(QScrollBar *scroll, QWidget *parent = nullptr);

    double offset() const { return m_offset; }
    double extent() const { return m_extent; }
    QRectF thumbRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateScrollPosition();

    QPointer<QScrollBar> m_scroll;
    double m_offset = 0;
    double m_extent = 0;
    bool m_dragging = false;
    double m_dragX = 0;
};

}   // namespace onlineorder
