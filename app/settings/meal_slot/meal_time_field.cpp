/*
 * Shows a label over a clickable box that displays a time or a placeholder. TimeBox keeps no text
 * of its own: it paints what MealTimeField holds and reports a click through a callback, which the
 * field passes on as its tapped() signal. setValue() stores a new text and repaints the box.
 */
#include "settings/meal_slot/meal_time_field.h"

#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace settings {

namespace {

constexpr int kBoxHeight = 44;
constexpr int kClockSize = 18;

// The outlined box; it paints the field's text and the clock.
class TimeBox : public QWidget {
public:
    // The field is the box's parent as well as the source of its text, so it also deletes the box.
    TimeBox(const MealTimeField &field, std::function<void()> tapped, QWidget *parent)
        : QWidget(parent), m_field(field), m_tapped(std::move(tapped))
    {
        setObjectName(QStringLiteral("mealTimeBox"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kBoxHeight);
        // Makes Qt repaint the box when the mouse enters or leaves; the hover fill in paintEvent()
        // depends on that.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the one-pixel outline on pixel centres, so it is neither
        // blurred nor cut off at the widget's edge.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(underMouse() ? theme::color(theme::kGrey100) : theme::color(theme::kWhite));
        painter.setPen(theme::color(theme::kGrey300));
        painter.drawRoundedRect(frame, theme::kCornerRadius, theme::kCornerRadius);
        // In a box 200 wide and 44 high the clock sits at (170, 13). The text then starts at 12
        // and is 150 wide, which leaves 8 pixels before the clock.
        const QRect clock(width() - 12 - kClockSize, (height() - kClockSize) / 2, kClockSize, kClockSize);
        painter.drawPixmap(clock, svgPixmap(QStringLiteral("assets/clockIcon.svg"), clock.size(),
                                            theme::color(theme::kGrey500), devicePixelRatioF()));
        const QFont font = AppTextStyles::body(14).font;
        painter.setFont(font);
        painter.setPen(m_field.isChosen() ? theme::color(theme::kTextPrimary) : theme::color(theme::kGrey500));
        const QRect text(12, 0, clock.left() - 20, height());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(m_field.text(), Qt::ElideRight, text.width()));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the box and released outside does not count as a tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_tapped();
    }

private:
    const MealTimeField &m_field;
    std::function<void()> m_tapped;
};

}   // namespace

MealTimeField::MealTimeField(const QString &label, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *caption = new QLabel(label, this);
    AppTextStyles::poppins(std::nullopt, 14, QFont::Medium).applyTo(caption);
    column->addWidget(caption);
    m_box = new TimeBox(
        *this, [this] { emit tapped(); }, this);
    column->addWidget(m_box);
}

void MealTimeField::setValue(const QString &text, bool chosen)
{
    // Both parts are compared because the same text can change between placeholder and chosen
    // time, which changes its colour. Equal values cost no repaint.
    if (text == m_text && chosen == m_chosen)
        return;
    m_text = text;
    m_chosen = chosen;
    m_box->update();
}

}   // namespace settings
