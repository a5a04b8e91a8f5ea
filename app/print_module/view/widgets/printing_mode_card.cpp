/*
 * Draws a clickable card whose highlight fades between plain and selected. setSelected starts an
 * animation that moves m_highlight between 0 and 1, and paintEvent derives shadow, tint and border
 * from that one number. A click is only reported through the signal; the owner decides whether the
 * card becomes selected.
 */
#include "print_module/view/widgets/printing_mode_card.h"

#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kShadow = 6;
constexpr int kPicture = 44;

// Blends each channel in a straight line, alpha included: t = 0 gives a and t = 1 gives b. From
// opaque white to a tint of alpha 0.08, the halfway alpha is 0.54.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

}   // namespace

PrintingModeCard::PrintingModeCard(const QString &picture, const QString &title, const QString &description,
                                   QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    // The card is painted kShadow inside the widget, so the margins add that strip to the inner
    // padding: 6 + 10 = 16 at the sides and 6 + 8 = 14 above and below.
    row->setContentsMargins(kShadow + 10, kShadow + 8, kShadow + 10, kShadow + 8);
    auto *image = new QLabel(this);
    image->setPixmap(svgPixmap(picture, QSize(kPicture, kPicture), std::nullopt, devicePixelRatioF()));
    image->setFixedSize(kPicture, kPicture);
    row->addWidget(image, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("title"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    texts->addWidget(heading);
    m_text = new QLabel(description, this);
    m_text->setObjectName(QStringLiteral("description"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Wrapped in full: on a phone the card is narrow, and a cut description
    // leaves the mode unexplained.
    QSizePolicy wrapping(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A new QSizePolicy has height-for-width switched off. Without this the layout would not ask
    // how tall the text becomes at the width it gets.
    wrapping.setHeightForWidth(true);
    m_text->setSizePolicy(wrapping);
    texts->addWidget(m_text);
    texts->addStretch();
    row->addLayout(texts, 1);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kHighlightMs);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_highlight = v.toReal();
        update();
    });
}

void PrintingModeCard::setSelected(bool selected)
{
    // The owner may set the same state again and again; returning here keeps a running fade from
    // starting over.
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_animation->stop();
    const qreal target = selected ? 1.0 : 0.0;
    if (!isVisible()) {
        m_highlight = target;
        update();
        return;
    }
    // Starts from the current highlight, not from the opposite end, so a change in mid-fade turns
    // round without a jump: deselected at 0.4, it runs from 0.4 to 0.
    m_animation->setStartValue(m_highlight);
    m_animation->setEndValue(target);
    m_animation->start();
}

void PrintingModeCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    const qreal radius = theme::kDialogRadius;
    const QColor accent = theme::color(theme::kBrandTeal);
    if (m_highlight > 0) {
        // A soft shadow: a few widening, fading outlines below the card.
        for (int i = kShadow; i > 0; --i) {
            QColor shade = accent.darker(160);
            // The outlines are drawn from the widest inwards and overlap, so the shade builds up
            // towards the card. At full highlight the alpha rises from about 0.008 for the
            // outermost to 0.05 for the innermost.
            shade.setAlphaF(float(0.05 * m_highlight * (kShadow - i + 1) / kShadow));
            QPainterPath halo;
            halo.addRoundedRect(card.adjusted(-i, -i + 2, i, i + 2), radius + i, radius + i);
            p.fillPath(halo, shade);
        }
    }
    QColor tint = accent;
    tint.setAlphaF(0.08f);
    const QColor fill = mix(theme::color(theme::kWhite), tint, m_highlight);
    QPainterPath path;
    path.addRoundedRect(card, radius, radius);
    // The fill turns translucent as the highlight grows, so opaque white goes down first;
    // otherwise the shadow under the card would show through.
    p.fillPath(path, theme::color(theme::kWhite));
    p.fillPath(path, fill);
    // The border goes from grey to the accent colour and from 1 to 2 wide along with the
    // highlight.
    p.setPen(QPen(mix(theme::color(theme::kGrey300), accent, m_highlight), 1 + m_highlight));
    p.drawPath(path);
}

void PrintingModeCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Counts as a click only if the left button is released inside the widget, so dragging off the
    // card cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
