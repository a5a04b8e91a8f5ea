/*
 * Lets the user pick a colour by dragging in a square and on two gradient sliders, or by typing
 * hex. The state is hue in degrees plus saturation, value and alpha from 0 to 1, kept as separate
 * numbers so that dragging to grey or black and back keeps the hue. A drag goes out through a
 * widget's callback, the control stores it, and apply() sends the new state back to the widgets
 * and emits colorChanged. Their display() does not call back, so this does not loop.
 */
#include "shared/controls/color_picker_control.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <functional>

namespace colorpicker {

// The square where x is saturation and y is value, on the current hue.
class SaturationValueArea : public QWidget {
public:
    using Moved = std::function<void(double saturation, double value)>;

    SaturationValueArea(Moved moved, QWidget *parent) : QWidget(parent), m_moved(std::move(moved))
    {
        setCursor(Qt::CrossCursor);
    }
    void display(double hue, double saturation, double value)
    {
        m_hue = hue;
        m_saturation = saturation;
        m_value = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF area = rect();
        // Two fills make up the square: white to the pure hue across, then clear to black down.
        // For red, the centre is about (255, 128, 128) darkened by half to (128, 64, 64), which is
        // saturation 50% and value 50%.
        QLinearGradient across(area.topLeft(), area.topRight());
        across.setColorAt(0, Qt::white);
        across.setColorAt(1, QColor::fromHsvF(m_hue / 360.0, 1, 1));
        painter.fillRect(area, across);
        QLinearGradient down(area.topLeft(), area.bottomLeft());
        down.setColorAt(0, Qt::transparent);
        down.setColorAt(1, Qt::black);
        painter.fillRect(area, down);
        // Value grows upwards while y grows downwards. In an area of 200 by 100, saturation 0.25
        // and value 0.8 put the mark at (50, 20).
        const QPointF mark(m_saturation * width(), (1 - m_value) * height());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(mark, 6, 6);
    }
    void mousePressEvent(QMouseEvent *event) override { pick(event->position()); }
    void mouseMoveEvent(QMouseEvent *event) override { pick(event->position()); }

private:
    void pick(QPointF at)
    {
        // A drag may leave the square while the button is held, so both ratios are clamped; qMax
        // keeps a zero-sized widget from dividing by zero.
        m_moved(qBound(0.0, at.x() / qMax(1, width()), 1.0), 1 - qBound(0.0, at.y() / qMax(1, height()), 1.0));
    }

    Moved m_moved;
    double m_hue = 0;
    double m_saturation = 0;
    double m_value = 0;
};

// A horizontal slider from 0 to 1 drawn over a gradient (on a checkerboard,
// so that transparency shows).
class GradientSlider : public QWidget {
public:
    using Moved = std::function<void(double position)>;

    GradientSlider(Moved moved, QWidget *parent) : QWidget(parent), m_moved(std::move(moved))
    {
        setFixedHeight(18);
        setCursor(Qt::PointingHandCursor);
    }
    void display(const QGradientStops &stops, double position)
    {
        m_stops = stops;
        m_position = position;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The bar ends half a knob short on both sides, so the knob stays whole at positions 0 and
        // 1.
        const QRectF bar = QRectF(rect()).adjusted(kKnob / 2.0, 4, -kKnob / 2.0, -4);
        for (int x = 0; x * 5 < bar.width(); ++x) {
            for (int y = 0; y * 5 < bar.height(); ++y) {
                if ((x + y) % 2)
                    painter.fillRect(QRectF(bar.left() + x * 5, bar.top() + y * 5, 5, 5) & bar,
                                     theme::color(theme::kGrey300));
            }
        }
        QLinearGradient gradient(bar.topLeft(), bar.topRight());
        gradient.setStops(m_stops);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(bar, 3, 3);
        const double x = bar.left() + m_position * bar.width();
        painter.setBrush(Qt::white);
        painter.setPen(QPen(theme::color(theme::kGrey500), 1));
        painter.drawEllipse(QPointF(x, height() / 2.0), kKnob / 2.0, kKnob / 2.0);
    }
    void mousePressEvent(QMouseEvent *event) override { pick(event->position().x()); }
    void mouseMoveEvent(QMouseEvent *event) override { pick(event->position().x()); }

private:
    static constexpr int kKnob = 16;
    void pick(double x)
    {
        // Inverse of the knob placement in paintEvent(). At a width of 216 the span is 200, so a
        // press at x = 58 gives (58 - 8) / 200 = 0.25, and the knob is drawn at 8 + 50 = 58.
        const double span = qMax(1, width() - kKnob);
        m_moved(qBound(0.0, (x - kKnob / 2.0) / span, 1.0));
    }

    Moved m_moved;
    QGradientStops m_stops;
    double m_position = 0;
};

}   // namespace colorpicker

using colorpicker::GradientSlider;
using colorpicker::SaturationValueArea;

ColorPickerControl::ColorPickerControl(const QColor &start, QWidget *parent) : ColorPickerControl(start, Size{}, parent)
{
}

ColorPickerControl::ColorPickerControl(const QColor &start, Size size, QWidget *parent) : QWidget(parent)
{
    setFixedWidth(size.width);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_area = new SaturationValueArea(
        [this](double saturation, double value) {
            m_saturation = saturation;
            m_value = value;
            apply(false);
        },
        this);
    m_area->setFixedSize(size.width, int(size.width * size.areaRatio));
    column->addWidget(m_area);
    m_hueSlider = new GradientSlider(
        [this](double position) {
            // Full right is 359 degrees, since 360 would be the same red as the left end; apply()
            // divides by 359 to place the knob.
            m_hue = position * 359;
            apply(false);
        },
        this);
    column->addWidget(m_hueSlider);
    m_alphaSlider = new GradientSlider(
        [this](double position) {
            m_alpha = position;
            apply(false);
        },
        this);
    column->addWidget(m_alphaSlider);
    m_hex = new QLineEdit(this);
    m_hex->setObjectName(QStringLiteral("colorPickerHex"));
    m_hex->setMaxLength(9);
    column->addWidget(m_hex);
    // A whole colour typed moves the picker; the alpha stays unless given.
    connect(m_hex, &QLineEdit::textEdited, this, [this](const QString &text) {
        const std::optional<QColor> typed = CustomColors::parseHex(text);
        if (!typed)
            return;
        const bool withAlpha = text.count(QRegularExpression(QStringLiteral("[0-9A-Fa-f]"))) == 8;
        // take() overwrites m_alpha, so the old value is saved first and put back unless the text
        // has eight hex digits.
        const double alpha = m_alpha;
        take(*typed);
        if (!withAlpha)
            m_alpha = alpha;
        apply(true);
    });
    m_rgb = new QLabel(this);
    m_hsv = new QLabel(this);
    m_hsl = new QLabel(this);
    for (QLabel *label : {m_rgb, m_hsv, m_hsl}) {
        label->setObjectName(QStringLiteral("colorPickerValue"));
        column->addWidget(label);
    }
    // The extras are hidden rather than left out, because apply() writes to them without a null
    // test.
    if (size.areaAndHueOnly)
        for (QWidget *extra : std::initializer_list<QWidget *>{m_alphaSlider, m_hex, m_rgb, m_hsv, m_hsl})
            extra->hide();
    // Must come after the widgets are made, as apply() uses all of them. The colorChanged emitted
    // here comes before anyone can connect.
    setColor(start);
}

QColor ColorPickerControl::color() const
{
    return QColor::fromHsvF(m_hue / 360.0, m_saturation, m_value, m_alpha);
}

void ColorPickerControl::setColor(const QColor &color)
{
    take(color);
    apply(false);
}

// Stores the state without showing it; callers run apply() afterwards to display and announce it.
void ColorPickerControl::take(const QColor &color)
{
    const QColor hsv = color.toHsv();
    // A grey has no hue of its own: keep the one shown.
    if (hsv.hsvHueF() >= 0)
        m_hue = hsv.hsvHueF() * 360.0;
    m_saturation = hsv.hsvSaturationF();
    m_value = hsv.valueF();
    m_alpha = hsv.alphaF();
}

void ColorPickerControl::apply(bool fromHexField)
{
    const QColor current = color();
    m_area->display(m_hue, m_saturation, m_value);
    QGradientStops hues;
    for (int step = 0; step <= 6; ++step)
        hues.append({step / 6.0, QColor::fromHsvF(qMin(step / 6.0, 0.9999), 1, 1)});
    m_hueSlider->display(hues, m_hue / 359.0);
    // Both ends share one RGB value, so the slider fades in opacity without shifting the colour.
    QColor clear = current;
    clear.setAlphaF(0);
    QColor opaque = current;
    opaque.setAlphaF(1);
    m_alphaSlider->display({{0, clear}, {1, opaque}}, m_alpha);
    // While the user types, the field is left alone, or the text and cursor would change under
    // them. In the other cases setText() does not emit textEdited, so no second round starts.
    if (!fromHexField)
        m_hex->setText(current.name(QColor::HexRgb).toUpper());
    m_rgb->setText(QStringLiteral("RGB  %1, %2, %3").arg(current.red()).arg(current.green()).arg(current.blue()));
    m_hsv->setText(QStringLiteral("HSV  %1°, %2%, %3%")
                       .arg(qRound(m_hue))
                       .arg(qRound(m_saturation * 100))
                       .arg(qRound(m_value * 100)));
    // HSL has the same hue as HSV, and m_hue is shown because a converted grey would report none.
    const QColor hsl = current.toHsl();
    m_hsl->setText(QStringLiteral("HSL  %1°, %2%, %3%")
                       .arg(qRound(m_hue))
                       .arg(qRound(hsl.hslSaturationF() * 100))
                       .arg(qRound(hsl.lightnessF() * 100)));
    // Emitted for setColor() as well as for user input, so a slot that calls setColor() in turn
    // comes back here.
    emit colorChanged(current);
}
