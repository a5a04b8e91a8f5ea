#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

namespace managetable {

// A movable, resizable box around one child: dragged by its body and
// resized by its corners (aspect ratio kept) within a clamping rectangle and
// above a minimum size. It reports each step's rectangle, measured from the
// gesture's start, and leaves placing itself to its owner (setRect).
class TransformBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHandleHitSize = 24;

    explicit TransformBox(QWidget *child, QWidget *parent = nullptr);

    QRectF boxRect() const { return m_rect; }
    void setRect(const QRectF &rect);
    void setClampingRect(const QRectF &rect) { m_clamp = rect; }
    void setMinimumBoxSize(const QSizeF &size) { m_minimum = size; }
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    void setBorderColor(const QColor &color);

signals:
    void rectChanged(const QRectF &rect);
    void gestureEnded();
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Grip { None, Body, TopLeft, TopRight, BottomLeft, BottomRight };
    Grip gripAt(const QPointF &point) const;
    QRectF dragged(const QPointF &delta) const;
    QRectF resized(const QPointF &delta) const;

    QWidget *m_child;
    QRectF m_rect;
    QRectF m_clamp;
    QSizeF m_minimum{50, 50};
    QColor m_border = Qt::transparent;
    bool m_editable = false;
    Grip m_grip = Grip::None;
    bool m_moved = false;
    QPointF m_pressAt;
    QRectF m_startRect;
};

}   // namespace managetable
