#pragma once

#include <QColor>
#include <QWidget>

namespace cfd {

// "Powered by" the product: its initial on a small square, then the words,
// both in the badge colour.
class TablorixBadge : public QWidget {
public:
    explicit TablorixBadge(QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QFont m_font;
};

}   // namespace cfd
