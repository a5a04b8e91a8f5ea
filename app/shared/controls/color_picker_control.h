#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace colorpicker {
class GradientSlider;
class SaturationValueArea;
}   // namespace colorpicker

// Picks a colour: a saturation and value area over a hue slider, an alpha
// slider, a hex field and the value in RGB, HSV and HSL. The hue is kept
// while the colour is grey, so dragging to grey and back keeps its tone.
class ColorPickerControl : public QWidget {
    Q_OBJECT

public:
    struct Size {
        int width = 260;
        // The picking area's height against its width.
        double areaRatio = 0.7;
        // Only the area and the hue: no transparency, typed value or value texts.
        bool areaAndHueOnly = false;
    };

    explicit ColorPickerControl(const QColor &start, QWidget *parent = nullptr);
    ColorPickerControl(const QColor &start, Size size, QWidget *parent = nullptr);

    QColor color() const;
    void setColor(const QColor &color);
    QLineEdit *hexField() const { return m_hex; }

signals:
    void colorChanged(const QColor &color);

private:
    // Takes a colour's components without showing them.
    void take(const QColor &color);
    void apply(bool fromHexField);

    // The working colour as hue (0 to 359), saturation, value and alpha (0 to 1).
    double m_hue = 0;
    double m_saturation = 0;
    double m_value = 0;
    double m_alpha = 1;
    colorpicker::SaturationValueArea *m_area = nullptr;
    colorpicker::GradientSlider *m_hueSlider = nullptr;
    colorpicker::GradientSlider *m_alphaSlider = nullptr;
    QLineEdit *m_hex = nullptr;
    QLabel *m_rgb = nullptr;
    QLabel *m_hsv = nullptr;
    QLabel *m_hsl = nullptr;
};
