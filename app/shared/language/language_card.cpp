/*
 * Draws one language as a rounded box around a wrapping title and a tick, with the box painted by
 * hand. The row layout answers both size queries, and setSelected keeps flag, tick and repaint in
 * step.
 */
#include "shared/language/language_card.h"

#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int kTickSize = 20;
}   // namespace

LanguageCard::LanguageCard(const QString &title, QWidget *parent)
    : QAbstractButton(parent), m_title(new QLabel(title, this)), m_tick(new QLabel(this))
{
    setText(title);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 14, 14);
    row->setSpacing(8);
    m_title->setWordWrap(true);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    AppTextStyles::body(16, theme::color(theme::kBlack)).applyTo(m_title);
    row->addWidget(m_title, 1);
    m_tick->setFixedSize(kTickSize, kTickSize);
    m_tick->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tick->setPixmap(svgPixmap(QStringLiteral("assets/tick.svg"), QSize(kTickSize, kTickSize), std::nullopt, 2.0));
    m_tick->hide();
    row->addWidget(m_tick, 0, Qt::AlignVCenter);
}

void LanguageCard::setSelected(bool selected)
{
    m_selected = selected;
    m_tick->setVisible(selected);
    update();
}

// A hidden tick takes no room in the layout: at width 300 the title gets 270, but 242 once
// selected. The height can therefore change with the selection, so callers must ask again after
// setSelected.
int LanguageCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QSize LanguageCard::sizeHint() const
{
    return layout()->sizeHint();
}

void LanguageCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor teal = theme::color(theme::kBrandTeal);
    painter.setPen(QPen(m_selected ? teal : theme::color(theme::kGrey300), m_selected || hasFocus() ? 1.5 : 1));
    painter.setBrush(m_selected ? CustomColors::liteFrom(teal) : theme::color(theme::kWhite));
    // The inset of 1 leaves room for the outer half of the 1.5 pen, 0.75 pixels, which the
    // widget's edge would otherwise cut.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}
