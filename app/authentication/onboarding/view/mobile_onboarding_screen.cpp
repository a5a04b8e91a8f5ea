/*
 * Shows a stack of introduction slides followed by a trust page, over a painted gradient. Buttons,
 * arrow keys and horizontal swipes all end in showPage, which checks the index, stores it in
 * m_current and calls refresh to bring the stack, dots and buttons into line. The main button
 * moves forward until the last page, where it records completion in the preferences and then
 * replaces the screen with the welcome dashboard.
 */
#include "authentication/onboarding/view/mobile_onboarding_screen.h"

#include "authentication/view/shared/auth_split_layout.h"
#include "authentication/view/shared/onboarding_slides.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace onboarding {

namespace {

constexpr QRgb kGradientTop = 0xFF162738;
constexpr QRgb kGradientBottom = 0xFF19434E;
// How far a drag must go to count as a swipe.
constexpr int kSwipeDistance = 60;

// The style is taken by value, so its colour can be changed here without touching the caller's
// copy. Opacity runs from 0 to 1; the subtitles use 0.85 to stand back from the titles.
QLabel *whiteText(const QString &text, TextStyle style, double opacity, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    QColor white(Qt::white);
    white.setAlphaF(float(opacity));
    style.color = white;
    style.applyTo(label);
    return label;
}

QWidget *slidePage(const OnboardingSlide &slide, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 8);
    column->addWidget(whiteText(slide.title, AppTextStyles::header(28), 1.0, page));
    column->addWidget(whiteText(slide.subtitle, AppTextStyles::light(16), 0.85, page));
    auto *picture = new FittedPicture(slide.image, true, page);
    picture->setObjectName(QStringLiteral("slidePicture"));
    // The picture alone has a stretch factor, so it takes the height left over by the two texts.
    column->addWidget(picture, 1);
    return page;
}

// value and label are translation keys, not finished texts; they are looked up below.
QWidget *statCard(const char *icon, const char *value, const char *label, QWidget *parent)
{
    auto *card = new QFrame(parent);
    // A plain frame paints no background of its own, so the teal set in the palette would not show
    // without this.
    card->setAutoFillBackground(true);
    QPalette palette = card->palette();
    palette.setColor(QPalette::Window, theme::color(theme::kBrandTeal));
    card->setPalette(palette);
    auto *column = new QVBoxLayout(card);
    auto *picture = new QLabel(card);
    picture->setPixmap(svgPixmap(QString::fromLatin1(icon), QSize(28, 28), QColor(Qt::white)));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    for (QLabel *text : {whiteText(l10n::tr(value), AppTextStyles::header(18), 1.0, card),
                         whiteText(l10n::tr(label), AppTextStyles::light(12), 1.0, card)}) {
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
    }
    return card;
}

QWidget *trustPage(QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("trustPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 8);
    column->addWidget(whiteText(l10n::tr("trust_page_title"), AppTextStyles::header(28), 1.0, page));
    column->addWidget(whiteText(l10n::tr("trust_page_subtitle"), AppTextStyles::light(16), 0.85, page));
    auto *stats = new QGridLayout;
    stats->addWidget(
        statCard("assets/authentication/service.svg", "trust_stat_years_value", "trust_stat_years_label", page), 0, 0);
    stats->addWidget(statCard("assets/authentication/countries.svg", "trust_stat_countries_value",
                              "trust_stat_countries_label", page),
                     0, 1);
    stats->addWidget(statCard("assets/authentication/commission.svg", "trust_stat_commission_value",
                              "trust_stat_commission_label", page),
                     0, 2);
    // Equal stretch shares the spare width evenly, whatever the length of the translated texts.
    for (int i = 0; i < 3; ++i)
        stats->setColumnStretch(i, 1);
    column->addLayout(stats);
    // The label reads this as rich text, so both translations are escaped first; otherwise a "<"
    // or "&" in them would be taken as markup. Passing both to one arg call fills the two places
    // in a single pass, so a "%2" inside the first text stays as it is. Nothing is put between the
    // two lines, so any space has to come from the translation.
    auto *quote = whiteText(
        QStringLiteral("%1<b>%2</b>")
            .arg(l10n::tr("trust_quote_line1").toHtmlEscaped(), l10n::tr("trust_quote_line2").toHtmlEscaped()),
        AppTextStyles::light(15), 1.0, page);
    quote->setTextFormat(Qt::RichText);
    quote->setAlignment(Qt::AlignCenter);
    column->addWidget(quote);
    column->addWidget(new BrandLogosCard(true, page));
    column->addStretch();
    scroll->setWidget(page);
    return scroll;
}

}   // namespace

// Pages, dots and buttons are created first and refresh comes last, since it uses all of them. The
// page count is taken from the filled stack, so adding a slide also adds its dot and moves the
// last page without further changes.
MobileOnboardingScreen::MobileOnboardingScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mobileOnboardingScreen"));
    // The screen must be able to take keyboard focus, or keyPressEvent would not receive the arrow
    // keys.
    setFocusPolicy(Qt::StrongFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    m_pages = new QStackedWidget(this);
    for (const OnboardingSlide &slide : kMobileOnboardingSlides())
        m_pages->addWidget(slidePage(slide, m_pages));
    m_pages->addWidget(trustPage(m_pages));
    m_pageCount = m_pages->count();
    column->addWidget(m_pages, 1);

    auto *dotRow = new QHBoxLayout;
    dotRow->addStretch();
    for (int i = 0; i < m_pageCount; ++i) {
        auto *dot = new QLabel(this);
        // The dots have no text or picture; they are seen only as filled backgrounds, which
        // refresh colours through the palette.
        dot->setAutoFillBackground(true);
        dot->setFixedHeight(8);
        m_dots.append(dot);
        dotRow->addWidget(dot);
    }
    dotRow->addStretch();
    column->addLayout(dotRow);

    m_primary = new QPushButton(this);
    m_primary->setObjectName(QStringLiteral("onboardingPrimary"));
    m_primary->setMinimumHeight(48);
    AppStyle::setLook(m_primary, "variant", QStringLiteral("outlined"));
    QPalette buttonColours = m_primary->palette();
    buttonColours.setColor(QPalette::Button, Qt::white);
    buttonColours.setColor(QPalette::ButtonText, Qt::black);
    m_primary->setPalette(buttonColours);
    connect(m_primary, &QPushButton::clicked, this, &MobileOnboardingScreen::onNextPressed);
    column->addWidget(m_primary);
    m_skip = new QPushButton(l10n::tr("onboarding_skip"), this);
    m_skip->setObjectName(QStringLiteral("onboardingSkip"));
    m_skip->setFlat(true);
    m_skip->setMinimumHeight(40);
    QPalette skipColours = m_skip->palette();
    skipColours.setColor(QPalette::ButtonText, Qt::white);
    m_skip->setPalette(skipColours);
    // Hidden on the last page, its room kept so that nothing moves.
    QSizePolicy keep = m_skip->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_skip->setSizePolicy(keep);
    connect(m_skip, &QPushButton::clicked, this, &MobileOnboardingScreen::onSkipPressed);
    column->addWidget(m_skip);
    refresh();
}

void MobileOnboardingScreen::showPage(int index)
{
    // Callers pass m_current + 1 or - 1 without checking. On the first page a step back gives -1
    // and is dropped here, as is a step past the last page, so there is no wrapping round.
    if (index < 0 || index >= m_pageCount || index == m_current)
        return;
    m_current = index;
    refresh();
}

void MobileOnboardingScreen::refresh()
{
    m_pages->setCurrentIndex(m_current);
    m_primary->setText(l10n::tr(isLastPage() ? "onboarding_get_started_now" : "onboarding_next"));
    m_skip->setVisible(!isLastPage());
    for (int i = 0; i < m_dots.size(); ++i) {
        QLabel *dot = m_dots.at(i);
        // The current dot is a 24 pixel bar at full white; the others are 8 by 8 squares at 30
        // percent.
        dot->setFixedWidth(i == m_current ? 24 : 8);
        QColor colour(Qt::white);
        colour.setAlphaF(i == m_current ? 1.0f : 0.3f);
        QPalette palette = dot->palette();
        palette.setColor(QPalette::Window, colour);
        dot->setPalette(palette);
    }
}

void MobileOnboardingScreen::onNextPressed()
{
    if (isLastPage())
        completeOnboarding();
    else
        showPage(m_current + 1);
}

void MobileOnboardingScreen::onSkipPressed()
{
    // Skipping passes over the remaining slides but not the trust page. Onboarding is recorded as
    // done only from the main button there.
    showPage(m_pageCount - 1);
}

void MobileOnboardingScreen::completeOnboarding()
{
    const QPointer<MobileOnboardingScreen> self(this);
    // The pointer is a parameter rather than a capture because a coroutine copies its parameters
    // into its own frame. Captures would live in this temporary lambda, which is gone by the time
    // the coroutine resumes after the wait.
    [](QPointer<MobileOnboardingScreen> screen) -> QCoro::Task<> {
        co_await AppPref::setIsOnboardingCompleted();
        // During the wait the screen may have been destroyed or taken off the navigator. Replacing
        // the top page then would remove some other screen.
        if (!screen || !navigatorKey().contains(screen))
            co_return;
        // Without a registered welcome dashboard nothing is opened and this screen stays, although
        // completion is already stored.
        if (const auto welcome = nav::registry().get<nav::Id::WelcomeDashboard>())
            navigatorKey().pushReplacement(welcome());
    }(self);
}

void MobileOnboardingScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The gradient is built from the present height at each paint, so it still spans the whole
    // screen after a resize.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, theme::color(kGradientTop));
    gradient.setColorAt(1, theme::color(kGradientBottom));
    painter.fillRect(rect(), gradient);
}

void MobileOnboardingScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Right)
        showPage(m_current + 1);
    else if (event->key() == Qt::Key_Left)
        showPage(m_current - 1);
    else
        QWidget::keyPressEvent(event);
}

void MobileOnboardingScreen::mousePressEvent(QMouseEvent *event)
{
    m_pressX = int(event->position().x());
    QWidget::mousePressEvent(event);
}

void MobileOnboardingScreen::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the horizontal distance between press and release counts. Pressed at 200 and released
    // at 130, moved is -70 and the next page opens; released at 150 it is -50 and nothing happens.
    // A drag of exactly 60 is enough.
    const int moved = int(event->position().x()) - m_pressX;
    if (moved <= -kSwipeDistance)
        showPage(m_current + 1);
    else if (moved >= kSwipeDistance)
        showPage(m_current - 1);
    QWidget::mouseReleaseEvent(event);
}

}   // namespace onboarding
