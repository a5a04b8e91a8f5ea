/*
 * Paints a radio-style card by hand and passes clicks to a handler. A click does not select the
 * card: the owner calls setSelected(), which only repaints. The size hint and the painting share
 * the same padding and mark constants, so they must change together.
 */
#include "cfd/cfd_settings/radio_option_card.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QPainter>

namespace cfd {

namespace {
constexpr int kMark = 18;
constexpr int kPadding = 12;
}   // namespace

RadioOptionCard::RadioOptionCard(const QString &label, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // `onTap` must hold a function, since calling an empty std::function throws.
    connect(this, &QAbstractButton::clicked, this, [handler = std::move(onTap)] { handler(); });
}

void RadioOptionCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize RadioOptionCard::sizeHint() const
{
    // Measured in the semi-bold weight even when not selected, so that selecting the card does not
    // change its hint.
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    const int labelWidth = QFontMetrics(bold).horizontalAdvance(text());
    // Three paddings: before the mark, between mark and label, and after the label. A label 100
    // wide gives 36 + 18 + 100 = 154.
    return {kPadding * 3 + kMark + labelWidth, 48};
}

void RadioOptionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor teal = theme::color(theme::kBrandTeal);
    // Inset by one because the selected border is 2 wide and centred on its path; without this its
    // outer half would be cut off.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(m_selected ? teal : theme::color(theme::kGrey300), m_selected ? 2 : 1));
    painter.setBrush(m_selected ? CustomColors::liteFrom(teal) : theme::color(theme::kWhite));
    painter.drawRoundedRect(frame, theme::kCornerRadius + 2, theme::kCornerRadius + 2);

    const QRectF mark(kPadding, (height() - kMark) / 2.0, kMark, kMark);
    painter.setPen(QPen(m_selected ? teal : theme::color(theme::kGrey500), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mark);
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(teal);
        // Leaves a dot 10 across inside the 18 wide ring.
        painter.drawEllipse(mark.adjusted(4, 4, -4, -4));
    }

    QFont labelFont = font();
    if (m_selected)
        labelFont.setWeight(QFont::DemiBold);
    painter.setFont(labelFont);
    painter.setPen(theme::color(theme::kTextPrimary));
    // The label starts at 12 * 2 + 18 = 42, the same room sizeHint() counts before it.
    const QRect textRect = rect().adjusted(kPadding * 2 + kMark, 0, -kPadding, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
}

}   // namespace cfd
