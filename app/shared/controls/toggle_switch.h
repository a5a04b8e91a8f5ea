#pragma once

#include <QAbstractButton>

// An on/off switch drawn as a track with a round knob: teal when on, grey
// when off. Checkable; a click flips it and emits clicked(checked).
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
