#pragma once

#include <QLabel>

// One line, cut with an ellipsis where its room is too small for the text.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
