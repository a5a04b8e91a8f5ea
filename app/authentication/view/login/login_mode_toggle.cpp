/*
 * Draws a pill with two tappable halves and a coloured thumb that slides under the chosen one.
 * LoginModeToggle paints the track and the thumb, and its two Segment children paint icon and
 * label on top. A tap on the half that is not chosen only calls the callback; the owner answers
 * with setMode(), which moves the thumb and recolours the segments. The thumb's place is a number
 * from 0 to 1, mirrored only at painting time for right-to-left languages.
 */
#include "authentication/view/login/login_mode_toggle.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Space between the pill's edge and the thumb. The layout margins and paintEvent() both use it, so
// the segments and the thumb cover the same halves.
constexpr int kInset = 5;
constexpr int kSlideMs = 280;
// Narrowest segment, in pixels, that still shows its icon; at 131 the label stands alone.
constexpr int kIconRoomPerHalf = 132;

enum class Glyph { storefront, handshake };

// Draws the shape from fractions of the box, so it scales with the icon size: in a 19-pixel box
// the awning runs from 1.9 to 17.1 across. Painter state is saved and restored, so the caller's
// pen and brush survive.
void drawGlyph(QPainter &painter, Glyph glyph, const QRectF &box, const QColor &color, bool filled)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(filled ? QBrush(color) : Qt::NoBrush);
    const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    if (glyph == Glyph::storefront) {
        QPainterPath awning;
        awning.moveTo(x + w * 0.1, y + h * 0.38);
        awning.lineTo(x + w * 0.18, y + h * 0.12);
        awning.lineTo(x + w * 0.82, y + h * 0.12);
        awning.lineTo(x + w * 0.9, y + h * 0.38);
        awning.closeSubpath();
        painter.drawPath(awning);
        // The wall stays an outline even in the filled look; filled, it would swallow the door
        // drawn inside it in the same colour.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(x + w * 0.18, y + h * 0.42, w * 0.64, h * 0.46));
        painter.setBrush(filled ? QBrush(color) : Qt::NoBrush);
        painter.drawRect(QRectF(x + w * 0.42, y + h * 0.6, w * 0.16, h * 0.28));
    } else {
        QPainterPath hands;
        hands.moveTo(x + w * 0.05, y + h * 0.45);
        hands.lineTo(x + w * 0.3, y + h * 0.25);
        hands.lineTo(x + w * 0.55, y + h * 0.35);
        hands.lineTo(x + w * 0.7, y + h * 0.25);
        hands.lineTo(x + w * 0.95, y + h * 0.45);
        hands.lineTo(x + w * 0.62, y + h * 0.78);
        hands.lineTo(x + w * 0.38, y + h * 0.78);
        hands.closeSubpath();
        painter.drawPath(hands);
    }
    painter.restore();
}

// One half of the pill: a label, an icon when there is room, a press shrink.
class Segment : public QAbstractButton {
public:
    // The button is not checkable: which half is chosen comes from the toggle through
    // setSelected(), so a tap alone never changes the look beyond the press effect.
    Segment(const QString &label, Glyph glyph, QWidget *parent) : QAbstractButton(parent), m_glyph(glyph)
    {
        setText(label);
        setCheckable(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label);
        connect(this, &QAbstractButton::pressed, this, [this] { setPressedLook(true); });
        connect(this, &QAbstractButton::released, this, [this] { setPressedLook(false); });
    }

    void setSelected(bool selected)
    {
        m_selected = selected;
        // The choice is otherwise shown by colour and weight alone, so it is also put into words
        // for screen readers.
        setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
        update();
    }
    bool selected() const { return m_selected; }
    void setCompact(bool compact)
    {
        m_compact = compact;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_pressed && !m_selected) {
            // Scaling works from the origin, so the centre is moved there first and back
            // afterwards; without this the content would shrink towards the top left corner. The
            // chosen half does not shrink, as tapping it has no effect.
            painter.translate(width() / 2.0, height() / 2.0);
            painter.scale(0.94, 0.94);
            painter.translate(-width() / 2.0, -height() / 2.0);
        }
        TextStyle style =
            m_selected ? AppTextStyles::semiBold(m_compact ? 14 : 15.5) : AppTextStyles::body(m_compact ? 14 : 15.5);
        // Set before the metrics are taken, so that the measured widths include the spacing.
        style.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
        const QColor color = m_selected ? theme::color(theme::kWhite) : theme::color(theme::kGrey500).darker(130);
        painter.setFont(style.font);
        const QFontMetrics metrics(style.font);
        const int iconSize = m_compact ? 17 : 19;
        const bool withIcon = width() >= kIconRoomPerHalf;
        const int gap = withIcon ? 8 : 0;
        // Leaves 16 pixels of side room, plus icon and gap when shown. A normal segment 140 wide
        // has 140 - 16 - 27 = 97 pixels for the label; a longer one is elided, and qMax keeps a
        // very narrow segment from asking for a negative width.
        const int room = width() - 16 - (withIcon ? iconSize + gap : 0);
        const QString label = metrics.elidedText(text(), Qt::ElideRight, qMax(0, room));
        const int textWidth = metrics.horizontalAdvance(label);
        const int total = textWidth + (withIcon ? iconSize + gap : 0);
        // The icon leads the label: at its right in a right-to-left language.
        const double start = (width() - total) / 2.0;
        const bool rtl = isRightToLeft();
        double textLeft = start;
        if (withIcon) {
            const double iconLeft = rtl ? start + textWidth + gap : start;
            drawGlyph(painter, m_glyph, QRectF(iconLeft, (height() - iconSize) / 2.0, iconSize, iconSize), color,
                      m_selected);
            if (!rtl)
                textLeft += iconSize + gap;
        }
        painter.setPen(color);
        painter.drawText(QRectF(textLeft, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    }

private:
    void setPressedLook(bool pressed)
    {
        m_pressed = pressed;
        update();
    }

    Glyph m_glyph;
    bool m_selected = false;
    bool m_compact = false;
    bool m_pressed = false;
};

}   // namespace

// Shows the given mode at once, without a slide, and does not call the callback for it. The
// callback may be empty; taps then do nothing.
LoginModeToggle::LoginModeToggle(LoginMode mode, std::function<void(LoginMode)> onChanged, QWidget *parent)
    : QWidget(parent), m_mode(mode), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("loginModeToggle"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kInset, kInset, kInset, kInset);
    row->setSpacing(0);
    m_restaurant = new Segment(l10n::tr("restaurant_login"), Glyph::storefront, this);
    m_partner = new Segment(l10n::tr("partner_login"), Glyph::handshake, this);
    m_restaurant->setObjectName(QStringLiteral("restaurantSegment"));
    m_partner->setObjectName(QStringLiteral("partnerSegment"));
    // Equal stretch keeps the halves the same width, which the thumb relies on, as it is drawn at
    // half the inner width.
    row->addWidget(m_restaurant, 1);
    row->addWidget(m_partner, 1);
    connect(m_restaurant, &QAbstractButton::clicked, this, [this] {
        // m_mode is left alone here. If the owner does not call setMode() in reply, the toggle
        // goes on showing the old mode.
        if (m_mode == LoginMode::partner && m_onChanged)
            m_onChanged(LoginMode::restaurant);
    });
    connect(m_partner, &QAbstractButton::clicked, this, [this] {
        if (m_mode != LoginMode::partner && m_onChanged)
            m_onChanged(LoginMode::partner);
    });
    m_slide.setDuration(kSlideMs);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    // While a slide runs, each step is written to m_thumb, and the last one brings it to the
    // target.
    connect(&m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_thumb = value.toDouble();
        update();
    });
    m_thumb = mode == LoginMode::partner ? 1 : 0;
    setCompact(false);
    refresh();
}

// RestaurantLoginForm calls this at every refresh, so an unchanged mode returns early and leaves a
// running slide undisturbed.
void LoginModeToggle::setMode(LoginMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    const double target = mode == LoginMode::partner ? 1 : 0;
    m_slide.stop();
    if (isVisible()) {
        // Starts from the thumb's last reported place, so a change in mid-slide turns round there:
        // from 0.4 on the way to 1 it runs from 0.4 back to 0. A hidden toggle skips the slide and
        // jumps.
        m_slide.setStartValue(m_thumb);
        m_slide.setEndValue(target);
        m_slide.start();
    }
    m_thumb = target;   // where it ends; the animation only draws the way there
    refresh();
}

void LoginModeToggle::setCompact(bool compact)
{
    m_compact = compact;
    setFixedHeight(compact ? 52 : 60);
    // The header knows the halves only as QAbstractButton, since Segment is local here. The casts
    // hold because the constructor creates both as Segment.
    static_cast<Segment *>(m_restaurant)->setCompact(compact);
    static_cast<Segment *>(m_partner)->setCompact(compact);
}

void LoginModeToggle::refresh()
{
    // Any mode other than partner counts as the restaurant half, so exactly one half is selected.
    static_cast<Segment *>(m_restaurant)->setSelected(m_mode != LoginMode::partner);
    static_cast<Segment *>(m_partner)->setSelected(m_mode == LoginMode::partner);
    update();
}

void LoginModeToggle::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

void LoginModeToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kGrey100).darker(104));
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    // Just after setMode() m_thumb already holds the target, so a running slide is asked for its
    // own value; otherwise the thumb could flash at its end before sliding.
    const double position =
        m_slide.state() == QAbstractAnimation::Running ? m_slide.currentValue().toDouble() : m_thumb;
    const QRectF inner = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    // The restaurant half comes first: on the right in a right-to-left language.
    const double along = isRightToLeft() ? 1 - position : position;
    // In a toggle 300 by 60 the inner area is 290 wide from x = 5 and the thumb 145 wide: it sits
    // at x = 5 for 0 and at x = 150 for 1, the other way round in a right-to-left language.
    const QRectF thumb(inner.x() + along * inner.width() / 2, inner.y(), inner.width() / 2, inner.height());
    QLinearGradient teal(thumb.topLeft(), thumb.bottomRight());
    teal.setColorAt(0, theme::color(theme::kBrandTeal).lighter(112));
    teal.setColorAt(1, theme::color(theme::kBrandTeal).darker(110));
    painter.setBrush(teal);
    painter.drawRoundedRect(thumb, thumb.height() / 2, thumb.height() / 2);
}
