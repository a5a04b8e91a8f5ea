#pragma once

#include <QColor>
#include <QWidget>

namespace cfd {

// A small drawn sign in the theme colour: the check mark of a paid order
// (white on a filled circle) or a QR scanner's frame.
class CfdMark : public QWidget {
public:
    enum class Kind { check, scanner };

    CfdMark(Kind kind, int size, QWidget *parent = nullptr);

    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_color;
};

}   // namespace cfd
