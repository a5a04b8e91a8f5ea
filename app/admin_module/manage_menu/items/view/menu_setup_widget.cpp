/*
 * Builds the page that offers up to two ways to start a menu, each as a card that is one large
 * button. The constructor lays out a title, a description and the cards in a column of limited
 * width, inside a scroll area so that a low window can still reach everything. Each card lays out
 * its picture and texts as child labels and paints only its own background and frame. A click goes
 * straight to the function the caller passed in; the widget keeps no state beyond pointers to its
 * cards.
 */
#include "admin_module/manage_menu/items/view/menu_setup_widget.h"

#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/custom_colors.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace manageitem {

// Named, so that no other file of the library meets these in a batch.
namespace setupcards {

// Widest the column of cards gets. In a tab 1000 pixels wide the page margins leave 968, the
// column takes 440 and 264 stay empty on each side.
constexpr int kMaxWidth = 440;

// A card that is one button: its picture, a title and a line under it.
class SetupCard : public QAbstractButton {
public:
    // Picks the picture and its size, whether a chevron follows the texts, and the frame that
    // paintEvent draws.
    enum class Look { scan, manual };

    // The title and line become labels rather than the button's own text, because a button's text
    // does not wrap.
    SetupCard(Look look, const QString &title, const QString &line, QWidget *parent)
        : QAbstractButton(parent), m_look(look)
    {
        // The button has no text of its own, so a screen reader needs the title given here.
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(18, 18, 18, 18);
        row->setSpacing(14);
        auto *picture = new QLabel(this);
        // The pictures are drawn for the pixel density the card has now, so that they stay sharp
        // on dense screens.
        const qreal ratio = devicePixelRatioF();
        if (look == Look::scan) {
            // The fixed square matters: paintEvent draws an ellipse into this label's geometry,
            // which is a circle only while both sides are equal. The 26 pixel icon leaves 11
            // pixels of white on each side.
            picture->setFixedSize(48, 48);
            picture->setPixmap(
                svgPixmap(QStringLiteral("assets/manage_menu/ai_upload_icon.svg"), QSize(26, 26), std::nullopt, ratio));
        } else {
            picture->setFixedSize(40, 40);
            picture->setPixmap(svgPixmap(QStringLiteral("assets/chrome/menu.svg"), QSize(24, 24),
                                         theme::color(theme::kBrandTeal), ratio));
        }
        picture->setAlignment(Qt::AlignCenter);
        row->addWidget(picture);
        auto *words = new QVBoxLayout;
        words->setSpacing(2);
        auto *heading = new QLabel(title, this);
        heading->setWordWrap(true);
        AppTextStyles::semiBold(15, theme::color(theme::kTextPrimary)).applyTo(heading);
        words->addWidget(heading);
        auto *under = new QLabel(line, this);
        under->setWordWrap(true);
        AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(under);
        words->addWidget(under);
        row->addLayout(words, 1);
        QList<QLabel *> labels{picture, heading, under};
        if (look == Look::manual) {
            auto *chevron = new QLabel(this);
            chevron->setPixmap(svgPixmap(QStringLiteral("assets/chrome/chevron_right.svg"), QSize(20, 20),
                                         theme::color(theme::kGrey500), ratio));
            row->addWidget(chevron);
            labels.append(chevron);
        }
        // The card takes the taps, not its texts.
        for (QLabel *label : labels)
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Kept for paintEvent, which needs to know where the layout has put the picture.
        m_picture = picture;
    }

protected:
    // QAbstractButton leaves painting entirely to its subclass. The labels are children, so they
    // are drawn after this and lie on top of the frame and the circle.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = theme::color(theme::kBrandTeal);
        if (m_look == Look::scan) {
            managemenu::paint::dashedBox(&painter, rect(), accent, CustomColors::liteFrom(accent));
            // The icon sits in a white circle.
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme::color(theme::kWhite));
            painter.drawEllipse(QRectF(m_picture->geometry()));
        } else {
            painter.setPen(QPen(theme::color(hasFocus() ? theme::kBrandTeal : theme::kGrey300), 1));
            painter.setBrush(theme::color(theme::kWhite));
            // The half pixel inset keeps the whole one pixel border inside the card and on full
            // pixels; on the bare rectangle half of it would be cut off.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        }
    }

private:
    Look m_look;
    QLabel *m_picture = nullptr;
};

// A rule, the word and another rule. Both rules have the same stretch, so the word stays in the
// middle at any width.
QWidget *separator(QWidget *parent)
{
    auto *band = new QWidget(parent);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    // Makes a new rule per call, since one widget can hold only one place in a layout.
    const auto line = [band] {
        auto *rule = new QFrame(band);
        rule->setProperty("role", "rule");
        rule->setFixedHeight(1);
        return rule;
    };
    row->addWidget(line(), 1);
    auto *word = new QLabel(l10n::tr("menu_screen_or"), band);
    AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(word);
    row->addWidget(word);
    row->addWidget(line(), 1);
    return band;
}

}   // namespace setupcards

using setupcards::SetupCard;

MenuSetupWidget::MenuSetupWidget(Ways ways, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("menuSetup"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    // Lets the page grow to the height of the view; without it the page would keep its own size
    // and the stretches below could not centre anything.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroller);

    // Has no parent until setWidget at the end hands it to the scroll area, which then owns it.
    auto *page = new QWidget;
    auto *middle = new QVBoxLayout(page);
    middle->setContentsMargins(16, 24, 16, 24);
    auto *centring = new QHBoxLayout;
    auto *card = new QWidget(page);
    card->setMaximumWidth(setupcards::kMaxWidth);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *title = new QLabel(l10n::tr("menu_screen_add_your_menu_in_seconds"), card);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    AppTextStyles::semiBold(20, theme::color(theme::kTextPrimary)).applyTo(title);
    column->addWidget(title);
    auto *description = new QLabel(l10n::tr("menu_screen_upload_menu_ai_desc"), card);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(description);
    column->addWidget(description);
    column->addSpacing(8);
    if (ways.scan) {
        m_scanCard = new SetupCard(SetupCard::Look::scan, l10n::tr("menu_screen_upload_menu_pdf_image"),
                                   l10n::tr("menu_screen_ai_converts_into_live_menu"), card);
        m_scanCard->setObjectName(QStringLiteral("menuSetupScan"));
        // The connection holds its own copy of the function, so it outlives the `ways` argument,
        // and it ends with this widget.
        connect(m_scanCard, &QAbstractButton::clicked, this, ways.scan);
        column->addWidget(m_scanCard);
    }
    // The "or" makes sense only between two cards, so it is left out when one way is missing.
    if (ways.scan && ways.addManually)
        column->addWidget(setupcards::separator(card));
    if (ways.addManually) {
        m_manualCard = new SetupCard(SetupCard::Look::manual, l10n::tr("menu_screen_add_menu_manually"),
                                     l10n::tr("menu_screen_type_items_and_prices_yourself"), card);
        m_manualCard->setObjectName(QStringLiteral("menuSetupManual"));
        connect(m_manualCard, &QAbstractButton::clicked, this, ways.addManually);
        column->addWidget(m_manualCard);
    }
    // Centred both ways while it fits, scrolling when it does not; the
    // sides take only what the card cannot.
    centring->addStretch(0);
    centring->addWidget(card, 1);
    centring->addStretch(0);
    middle->addStretch(1);
    middle->addLayout(centring);
    middle->addStretch(1);
    scroller->setWidget(page);
}

}   // namespace manageitem
