#pragma once

#include <QLabel>

namespace cfd {

// One line of text in its font, made smaller when it would not fit the width.
class FitLabel : public QLabel {
public:
    explicit FitLabel(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

}   // namespace cfd
