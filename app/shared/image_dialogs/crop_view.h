#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

// The cutting view of the image editor: the picture under a frame of fixed
// ratio. The frame moves by dragging inside it and resizes by its corner
// handles; the picture zooms by the wheel or a pinch and moves by dragging
// outside the frame. Outside the frame the picture is darkened.
class CropView : public QWidget {
    Q_OBJECT

public:
    enum class Status { Loading, Ready, Failed };

    CropView(QByteArray bytes, double ratio, QWidget *parent = nullptr);

    Status status() const { return m_status; }
    // The part of the picture under the frame as PNG bytes (white where the
    // frame leaves the picture); nothing when no picture is loaded.
    std::optional<QByteArray> cropBytes() const;

    // In widget coordinates (for tests).
    QRectF frame() const { return m_frame; }
    QRectF pictureRect() const;
    void zoomBy(double factor, QPointF around);

signals:
    void statusChanged(CropView::Status status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Drag { None, Frame, Picture, TopLeft, TopRight, BottomLeft, BottomRight };

    void load();
    void fitPicture();
    void resetFrame();
    void clampFrame();
    Drag hitTest(QPointF point) const;

    QByteArray m_bytes;
    double m_ratio;
    QImage m_image;
    Status m_status = Status::Loading;
    bool m_loadStarted = false;
    double m_scale = 1;   // widget pixels per picture pixel
    QPointF m_offset;     // the picture's top-left in the widget
    QRectF m_frame;
    Drag m_drag = Drag::None;
    QPointF m_lastPoint;
};
