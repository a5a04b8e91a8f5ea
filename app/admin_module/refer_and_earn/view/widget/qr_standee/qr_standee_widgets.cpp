/*
 * Shows a live preview of the standee card and lets the user choose its background colour. The
 * preview sizes and paints itself with the same functions that render the card, so the two match.
 * The picker holds a row of swatch buttons, and a click on a preset or Apply in the colour dialog
 * hands the colour to the owner's callback. The ring on the chosen swatch moves only through
 * setColour, so the owner has to pass the new colour back.
 */
#include "admin_module/refer_and_earn/view/widget/qr_standee/qr_standee_widgets.h"

#include "admin_module/refer_and_earn/view/widget/qr_standee/qr_standee_painter.h"
#include "localization/app_localizations.h"
#include "shared/controls/color_picker_control.h"
#include "shared/controls/wrap_layout.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace referearn {

namespace {

// Room left on each side of the card for the shadow: a 260 wide card makes a 284 wide widget.
constexpr int kShadow = 12;

// Relative luminance of an sRGB colour, from 0 for black to 1 for white: each channel is made
// linear, then weighted. The teal preset comes to about 0.37, so its tick is white; marks turn
// black from 0.5 on.
double luminance(QColor colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

}   // namespace

// The order matters: the picker builds its buttons from this list and later matches them to it by
// index.
const QList<QrStandeeColourSwatch> &QrStandeeColourSwatch::presets()
{
    static const QList<QrStandeeColourSwatch> swatches = {
        {QStringLiteral("white"), 0xFFFFFFFF},  {QStringLiteral("black"), 0xFF1A1A1A},
        {QStringLiteral("teal"), 0xFF14B8A6},   {QStringLiteral("green"), 0xFF22C55E},
        {QStringLiteral("purple"), 0xFF8B5CF6}, {QStringLiteral("blue"), 0xFF3B82F6},
        {QStringLiteral("red"), 0xFFEF4444},
    };
    return swatches;
}

// Compares all 32 bits, alpha included, so a colour must be opaque to match.
bool isPresetColour(QRgb colour)
{
    for (const QrStandeeColourSwatch &swatch : QrStandeeColourSwatch::presets())
        if (swatch.color == colour)
            return true;
    return false;
}

QrStandeePreviewCard::QrStandeePreviewCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("standeePreview"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void QrStandeePreviewCard::setModel(const QrStandeeModel &model)
{
    m_model = model;
    // Has to follow the assignment, as sizeHint reads m_model. The height changes with the texts,
    // and a fixed size does not adapt by itself.
    setFixedSize(sizeHint());
    update();
}

QSize QrStandeePreviewCard::sizeHint() const
{
    const QSizeF card = qrStandeeSize(m_model);
    // Rounded up so that a fractional height is not cut off.
    return QSize(int(std::ceil(card.width())) + 2 * kShadow, int(std::ceil(card.height())) + 2 * kShadow);
}

void QrStandeePreviewCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF card = qrStandeeSize(m_model);
    // A soft grey shadow: a few widening, fading outlines.
    for (int i = kShadow; i > 0; i -= 2) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 6));
        // Shifted down a little: at i = 12 the shadow reaches 6 past the card at the sides, 4
        // above and 8 below, which stays within kShadow.
        painter.drawRoundedRect(QRectF(kShadow - i / 2.0, kShadow - i / 3.0, card.width() + i, card.height() + i), 6,
                                6);
    }
    painter.translate(kShadow, kShadow);
    paintQrStandee(painter, m_model);
}

ColourSwatchButton::ColourSwatchButton(QColor colour, bool custom, QWidget *parent)
    : QAbstractButton(parent), m_colour(colour), m_custom(custom)
{
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
}

void ColourSwatchButton::setColour(QColor colour)
{
    m_colour = colour;
    update();
}

void ColourSwatchButton::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void ColourSwatchButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(4, 4, 28, 28);
    if (m_selected) {
        painter.setPen(QPen(QColor::fromRgba(theme::kBrandTeal), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(1, 1, 34, 34));
    }
    // The faint outline keeps a white swatch visible on a white ground.
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(m_colour);
    painter.drawEllipse(circle);
    const QColor mark = luminance(m_colour) >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    if (m_selected) {
        QPainterPath tick;
        tick.moveTo(12, 18);
        tick.lineTo(16, 22);
        tick.lineTo(24, 14);
        painter.setPen(QPen(mark, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else if (m_custom) {
        // A dropper's mark: the custom swatch opens the colour dialog.
        painter.setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(13, 23), QPointF(22, 14));
        painter.drawEllipse(QRectF(20, 10, 6, 6));
    }
}

// `changed` is called without a check, so it must hold a function. A click does not move the ring.
QrStandeeColourPicker::QrStandeeColourPicker(std::function<void(QRgb)> changed, QWidget *parent)
    : QWidget(parent), m_changed(std::move(changed))
{
    auto *wrap = new WrapLayout(8, 8, this);
    for (const QrStandeeColourSwatch &swatch : QrStandeeColourSwatch::presets()) {
        auto *button = new ColourSwatchButton(QColor::fromRgba(swatch.color), false, this);
        button->setObjectName(QStringLiteral("swatch_") + swatch.name);
        connect(button, &QAbstractButton::clicked, this, [this, colour = swatch.color] { m_changed(colour); });
        wrap->addWidget(button);
        m_presets.append(button);
    }
    m_customButton = new ColourSwatchButton(QColor::fromRgba(m_custom), true, this);
    m_customButton->setObjectName(QStringLiteral("swatch_custom"));
    connect(m_customButton, &QAbstractButton::clicked, this, [this] { openColourDialog(); });
    wrap->addWidget(m_customButton);
}

// Does not call m_changed, so it may be used from inside that callback. A preset leaves m_custom
// alone: after 0xFF112233 and then white, white is ringed and the custom swatch still shows
// 0xFF112233.
void QrStandeeColourPicker::setColour(QRgb colour)
{
    m_current = colour;
    const bool preset = isPresetColour(colour);
    if (!preset)
        m_custom = colour;
    for (int i = 0; i < m_presets.size(); ++i)
        m_presets[i]->setSelected(QrStandeeColourSwatch::presets()[i].color == colour);
    m_customButton->setColour(QColor::fromRgba(m_custom));
    m_customButton->setSelected(!preset);
}

// Starts from the last custom colour, not from the current one. open() returns at once and the
// dialog deletes itself on closing, so the returned pointer must not be used after that.
QDialog *QrStandeeColourPicker::openColourDialog()
{
    auto *dialog = new QDialog(window());
    dialog->setObjectName(QStringLiteral("standeeColourDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(l10n::tr("refer_and_earn_pick_a_colour"));
    auto *column = new QVBoxLayout(dialog);
    auto *picker = new ColorPickerControl(QColor::fromRgba(m_custom), ColorPickerControl::Size{300, 0.7, true}, dialog);
    picker->setObjectName(QStringLiteral("standeeColourArea"));
    column->addWidget(picker);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(l10n::tr("cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    AppStyle::setLook(cancel, "variant", QStringLiteral("link"));
    auto *apply = new QPushButton(l10n::tr("apply"), dialog);
    apply->setObjectName(QStringLiteral("apply"));
    AppStyle::setLook(apply, "variant", QStringLiteral("primary"));
    buttons->addWidget(cancel);
    buttons->addWidget(apply);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(apply, &QPushButton::clicked, dialog, [this, dialog, picker] {
        // Opaque: the standee's background has no transparency.
        const QRgb picked = picker->color().rgba() | 0xFF000000;
        m_custom = picked;
        m_customButton->setColour(QColor::fromRgba(picked));
        // The custom swatch has its new colour by now, but is ringed only when setColour receives
        // it; if the picked colour equals a preset, the preset is ringed instead.
        m_changed(picked);
        dialog->accept();
    });
    dialog->open();
    return dialog;
}

}   // namespace referearn
