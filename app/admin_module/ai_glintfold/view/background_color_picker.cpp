/*
 * Lets the user choose a colour by hue, saturation, value and opacity, each kept as a fraction
 * from 0 to 1. Three surfaces share one mouse and paint helper: a press or drag becomes a fraction
 * of the track, goes to setHsv() with the other parts unchanged, and setHsv() clamps, refreshes
 * and then signals. The painting callbacks read the same four fields, so thumbs, gradients and
 * readouts follow one state. The QColor is built from the fields on demand and is not stored.
 */
#include "admin_module/ai_glintfold/view/background_color_picker.h"

#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <functional>

namespace aiglintfold {

namespace {

constexpr int kStripHeight = 22;
constexpr qreal kThumbRadius = 9;
// The highest hue kept, about 0.997, so the readouts stop at 359° and do not show 360°.
constexpr qreal kLastHue = 359.0 / 360.0;

// Clamps positions outside the track, which a drag can reach: with a length of 300, 75 gives 0.25,
// -20 gives 0 and 320 gives 1. A length of 0 gives 0 instead of dividing by it.
qreal fraction(qreal at, qreal length)
{
    return length > 0 ? qBound<qreal>(0, at / length, 1) : 0;
}

// The white ring is followed by a thin dark one just outside it, at radius 10.5, so the thumb
// stands out on light and on dark colours.
void paintThumb(QPainter &painter, const QPointF &centre, const QColor &fill)
{
    painter.setPen(QPen(Qt::white, 2.5));
    painter.setBrush(fill);
    painter.drawEllipse(centre, kThumbRadius, kThumbRadius);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, kThumbRadius + 1.5, kThumbRadius + 1.5);
}

// Cells are laid from the top left corner, and the last ones may run past the area, so the caller
// sets a clip first. The colour alternates with the parity of column plus row.
void paintChequers(QPainter &painter, const QRectF &area)
{
    const int cell = 6;
    for (int y = 0; y * cell < area.height(); ++y)
        for (int x = 0; x * cell < area.width(); ++x)
            painter.fillRect(QRectF(area.left() + x * cell, area.top() + y * cell, cell, cell),
                             (x + y) % 2 ? QColor(0xCC, 0xCC, 0xCC) : QColor(Qt::white));
}

// The part of the picker that a press or a drag moves: it reports where,
// as fractions of its width and height.
class PickerSurface : public QWidget {
public:
    using Moved = std::function<void(qreal x, qreal y)>;
    using Paint = std::function<void(QPainter &, const QRectF &)>;

    // `inset`: how far in from each side the track begins, so that a thumb
    // at either end stays whole.
    PickerSurface(Paint paint, Moved moved, qreal inset, QWidget *parent)
        : QWidget(parent), m_paint(std::move(paint)), m_moved(std::move(moved)), m_inset(inset)
    {
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, track());
    }
    void mousePressEvent(QMouseEvent *event) override { report(event->position()); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton)
            report(event->position());
    }

private:
    // For a width of 300 and an inset of 9 the track runs from 9 to 291, so a press at 150 reports
    // (150 - 9) / 282 = 0.5. Painting and reporting both use it, which keeps the thumb under the
    // pointer.
    QRectF track() const { return QRectF(rect()).adjusted(m_inset, 0, -m_inset, 0); }
    void report(const QPointF &at)
    {
        const QRectF inside = track();
        // The track is inset at the sides alone, so the vertical fraction is taken over the full
        // height.
        m_moved(fraction(at.x() - inside.left(), inside.width()), fraction(at.y(), height()));
    }

    Paint m_paint;
    Moved m_moved;
    qreal m_inset;
};

}   // namespace

BackgroundColorPicker::BackgroundColorPicker(const QColor &start, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pickBackgroundColor"));
    setWindowTitle(l10n::tr("managemenu_pick_background_color"));
    // An invalid start becomes white. White and greys have no hue and Qt reports -1 for it, which
    // the clamp below turns into 0, the red end of the slider.
    const QColor hsv = (start.isValid() ? start : QColor(Qt::white)).toHsv();
    m_hue = qBound<qreal>(0, hsv.hsvHueF(), kLastHue);
    m_saturation = hsv.hsvSaturationF();
    m_value = hsv.valueF();
    m_alpha = hsv.alphaF();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto *title = new QLabel(l10n::tr("managemenu_pick_background_color"), this);
    title->setObjectName(QStringLiteral("pickBackgroundColorTitle"));
    AppTextStyles::semiBold(18).applyTo(title);
    column->addWidget(title);

    // The paint callback uses m_area itself, which is assigned by the time a paint event can run.
    // The inset is 0 here, so a thumb at the border is partly cut off by the widget's edge.
    m_area = new PickerSurface(
        [this](QPainter &painter, const QRectF &) {
            const QRectF box = QRectF(m_area->rect());
            QPainterPath rounded;
            rounded.addRoundedRect(box, 6, 6);
            painter.save();
            painter.setClipPath(rounded);
            // Three layers make the area: the full hue, white fading out to the right, then black
            // growing downwards. Black has to come last, or the white would cover the bottom left
            // corner, where the value is 0.
            painter.fillRect(box, QColor::fromHsvF(m_hue, 1, 1));
            QLinearGradient toWhite(box.topLeft(), box.topRight());
            toWhite.setColorAt(0, Qt::white);
            toWhite.setColorAt(1, QColor(255, 255, 255, 0));
            painter.fillRect(box, toWhite);
            QLinearGradient toBlack(box.topLeft(), box.bottomLeft());
            toBlack.setColorAt(0, QColor(0, 0, 0, 0));
            toBlack.setColorAt(1, Qt::black);
            painter.fillRect(box, toBlack);
            painter.restore();
            // Saturation runs to the right and value upwards, while y grows downwards, hence 1 -
            // value here and 1 - y in the callback below. On the 300 by 210 area, saturation 0.25
            // and value 0.75 put the thumb at (75, 52.5).
            const QPointF thumb(box.left() + m_saturation * box.width(), box.top() + (1 - m_value) * box.height());
            paintThumb(painter, thumb, QColor::fromHsvF(m_hue, m_saturation, m_value));
        },
        [this](qreal x, qreal y) { setHsv(m_hue, x, 1 - y, m_alpha); }, 0, this);
    m_area->setObjectName(QStringLiteral("pickerArea"));
    m_area->setFixedSize(kAreaWidth, kAreaHeight);
    column->addWidget(m_area, 0, Qt::AlignHCenter);

    m_hueSlider = new PickerSurface(
        [this](QPainter &painter, const QRectF &track) {
            // Seven stops lie 60° apart, and the last uses hue 0 again so that the bar ends in the
            // red it began with.
            QLinearGradient hues(track.topLeft(), track.topRight());
            for (int step = 0; step <= 6; ++step)
                hues.setColorAt(step / 6.0, QColor::fromHsvF(step == 6 ? 0 : step / 6.0, 1, 1));
            const QRectF bar = track.adjusted(0, 5, 0, -5);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hues);
            painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
            paintThumb(painter, QPointF(track.left() + m_hue * track.width(), track.center().y()),
                       QColor::fromHsvF(m_hue, 1, 1));
        },
        [this](qreal x, qreal) { setHsv(x, m_saturation, m_value, m_alpha); }, kThumbRadius, this);
    m_hueSlider->setObjectName(QStringLiteral("pickerHue"));
    m_hueSlider->setFixedSize(kAreaWidth, kStripHeight);
    column->addWidget(m_hueSlider, 0, Qt::AlignHCenter);

    m_opacitySlider = new PickerSurface(
        [this](QPainter &painter, const QRectF &track) {
            const QRectF bar = track.adjusted(0, 5, 0, -5);
            QPainterPath rounded;
            rounded.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
            painter.save();
            painter.setClipPath(rounded);
            paintChequers(painter, bar);
            QColor solid = QColor::fromHsvF(m_hue, m_saturation, m_value);
            QLinearGradient fade(bar.topLeft(), bar.topRight());
            // The clear end keeps the solid colour's red, green and blue, so the bar changes in
            // opacity and not in tint.
            QColor clear = solid;
            clear.setAlphaF(0);
            fade.setColorAt(0, clear);
            fade.setColorAt(1, solid);
            painter.fillRect(bar, fade);
            painter.restore();
            // The clip is gone by now, so the thumb may stand out above and below the bar. Its
            // fill carries the alpha, which lets the chequers show through.
            paintThumb(painter, QPointF(track.left() + m_alpha * track.width(), track.center().y()), color());
        },
        [this](qreal x, qreal) { setHsv(m_hue, m_saturation, m_value, x); }, kThumbRadius, this);
    m_opacitySlider->setObjectName(QStringLiteral("pickerOpacity"));
    m_opacitySlider->setFixedSize(kAreaWidth, kStripHeight);
    column->addWidget(m_opacitySlider, 0, Qt::AlignHCenter);

    // Goes over the addresses of the three fields, so each new label is stored in its member.
    for (QLabel **readout : {&m_rgb, &m_hsv, &m_hsl}) {
        *readout = new QLabel(this);
        AppTextStyles::body(13, theme::color(theme::kTextPrimary)).applyTo(*readout);
        column->addWidget(*readout);
    }
    m_rgb->setObjectName(QStringLiteral("pickerRgb"));
    m_hsv->setObjectName(QStringLiteral("pickerHsv"));
    m_hsl->setObjectName(QStringLiteral("pickerHsl"));

    dialogparts::addAnswerButtons(this, column, l10n::tr("managemenu_cancel"), l10n::tr("manage_table_select"),
                                  QStringLiteral("selectButton"), "filled");
    // Fills the readouts for the starting colour without sending colorChanged. It must stay after
    // the surfaces and labels are created, since it uses all of them.
    changed();
}

QColor BackgroundColorPicker::color() const
{
    return QColor::fromHsvF(m_hue, m_saturation, m_value, m_alpha);
}

// The surfaces and outside callers change the colour through here. Values out of range are
// clamped, not refused, and the signal is sent even when the result equals the old colour. The
// readouts are updated before the signal goes out.
void BackgroundColorPicker::setHsv(qreal hue, qreal saturation, qreal value, qreal alpha)
{
    // A hue of 1 is the red of 0 again, which the colour does not take.
    m_hue = qBound<qreal>(0, hue, kLastHue);
    m_saturation = qBound<qreal>(0, saturation, 1);
    m_value = qBound<qreal>(0, value, 1);
    m_alpha = qBound<qreal>(0, alpha, 1);
    changed();
    emit colorChanged(color());
}

void BackgroundColorPicker::changed()
{
    const QColor now = color();
    const QColor hsl = now.toHsl();
    // Taken from the kept hue, not from the colour, because a grey would have lost it. HSV and HSL
    // share the same hue, so one number serves both: hue 1/3, saturation 0.5 and value 1 read as
    // 120°, 50%, 100% in HSV and 120°, 100%, 75% in HSL.
    const int degrees = qRound(m_hue * 360);
    const QString alpha = QString::number(qRound(m_alpha * 100)) + QLatin1Char('%');
    m_rgb->setText(QStringLiteral("RGB  %1, %2, %3  ·  %4").arg(now.red()).arg(now.green()).arg(now.blue()).arg(alpha));
    m_hsv->setText(
        QStringLiteral("HSV  %1°, %2%, %3%").arg(degrees).arg(qRound(m_saturation * 100)).arg(qRound(m_value * 100)));
    m_hsl->setText(QStringLiteral("HSL  %1°, %2%, %3%")
                       .arg(degrees)
                       .arg(qRound(qMax<qreal>(0, hsl.hslSaturationF()) * 100))
                       .arg(qRound(hsl.lightnessF() * 100)));
    m_area->update();
    m_hueSlider->update();
    m_opacitySlider->update();
}

}   // namespace aiglintfold
