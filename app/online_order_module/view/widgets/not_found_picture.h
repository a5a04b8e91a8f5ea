#pragma once

#include <QTimer>
#include <QWidget>

namespace onlineorder {

// The looping picture of an empty list: a magnifying glass that circles over
// a blank page, drawn by us (there is no animation player), turning while
// the widget is shown.
class NotFoundPicture : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 250;

    explicit NotFoundPicture(QWidget *parent = nullptr);

    bool isPlaying() const { return m_timer.isActive(); }
    QSize sizeHint() const override { return QSize(kWidth, kWidth * 3 / 4); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_timer;
    int m_step = 0;
};

}   // namespace onlineorder
