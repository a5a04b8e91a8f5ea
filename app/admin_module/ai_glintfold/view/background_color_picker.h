#pragma once

#include <QColor>
#include <QDialog>

class QLabel;

namespace aiglintfold {

// "Pick Background Color": a saturation and value area, a hue slider and
// an opacity slider, with the colour's RGB, HSV and HSL values. "Cancel"
// rejects; "Select" accepts, and color() is then the colour chosen (the
// starting one when nothing was changed).
class BackgroundColorPicker : public QDialog {
    Q_OBJECT

public:
    static constexpr int kAreaWidth = 300;
    static constexpr int kAreaHeight = 210;   // 0.7 of the width

    explicit BackgroundColorPicker(const QColor &start, QWidget *parent = nullptr);

    QColor color() const;
    // Each from 0 to 1; a change is shown at once.
    void setHsv(qreal hue, qreal saturation, qreal value, qreal alpha);
    qreal hue() const { return m_hue; }
    qreal saturation() const { return m_saturation; }
    qreal value() const { return m_value; }
    qreal alpha() const { return m_alpha; }

    QWidget *area() const { return m_area; }
    QWidget *hueSlider() const { return m_hueSlider; }
    QWidget *opacitySlider() const { return m_opacitySlider; }
    QLabel *rgbText() const { return m_rgb; }
    QLabel *hsvText() const { return m_hsv; }
    QLabel *hslText() const { return m_hsl; }

signals:
    void colorChanged(const QColor &color);

private:
    void changed();

    // Kept apart from the colour, so that a grey keeps the hue it was given.
    qreal m_hue = 0;
    qreal m_saturation = 0;
    qreal m_value = 1;
    qreal m_alpha = 1;
    QWidget *m_area = nullptr;
    QWidget *m_hueSlider = nullptr;
    QWidget *m_opacitySlider = nullptr;
    QLabel *m_rgb = nullptr;
    QLabel *m_hsv = nullptr;
    QLabel *m_hsl = nullptr;
};

}   // namespace aiglintfold
