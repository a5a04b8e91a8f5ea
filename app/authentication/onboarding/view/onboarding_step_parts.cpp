/*
 * Supplies the shared building blocks of the sign-up pages: the title row, the step indicator and
 * small factories for labels, fields and buttons. The indicator follows the state holder by its
 * changed signal and repaints when the step differs from the one shown. The factories give each
 * widget a look property for the style sheet and a text style where needed, and return it for the
 * page to place in a layout. The widgets belong to their Qt parents, so callers don't delete them.
 */
#include "authentication/onboarding/view/onboarding_step_parts.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace onboarding {

namespace {

// Sets the number of icons, of connecting lines (one fewer) and the total in the caption. Raising
// it also calls for a further step picture in the assets, as these are looked up by number.
constexpr int kStepCount = 5;
constexpr int kIconSide = 36;

}   // namespace

// Keeps the callback inside the click handler, so it lives as long as the button's connection. An
// empty callback is allowed and makes the arrow do nothing; calling an empty std::function would
// throw.
OnboardingStepTitle::OnboardingStepTitle(const QString &title, std::function<void()> onBack, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_back = new QPushButton(this);
    showBackArrow(m_back);
    m_back->setObjectName(QStringLiteral("stepBack"));
    m_back->setToolTip(l10n::tr("back"));
    m_back->setFixedSize(36, 36);
    m_back->setCursor(Qt::PointingHandCursor);
    AppStyle::setLook(m_back, "variant", QStringLiteral("symbol"));
    AppTextStyles::semiBold(20).applyTo(m_back);
    connect(m_back, &QPushButton::clicked, this, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
    });
    // A long title wraps over several lines; aligned to the top, the arrow stays beside the first
    // of them.
    row->addWidget(m_back, 0, Qt::AlignTop);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("stepTitle"));
    heading->setWordWrap(true);
    AppTextStyles::header(24).applyTo(heading);
    row->addWidget(heading, 1);
}

// Builds icons and lines alternately, then paints them through refresh. The state holder is kept
// by reference and must outlive the indicator.
OnboardingStepIndicator::OnboardingStepIndicator(OnboardingSignupProvider &signup, QWidget *parent)
    : QWidget(parent), m_signup(signup)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    for (int step = 1; step <= kStepCount; ++step) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("stepIcon%1").arg(step));
        icon->setFixedSize(kIconSide, kIconSide);
        icon->setAlignment(Qt::AlignCenter);
        AppStyle::setLook(icon, "role", QStringLiteral("signupStepIcon"));
        m_icons.append(icon);
        row->addWidget(icon);
        // No line follows the last icon, so five icons are joined by four lines. The lines carry
        // the stretch and take up the spare width, while the icons keep their fixed size.
        if (step < kStepCount) {
            auto *line = new QLabel(this);
            line->setFixedHeight(2);
            line->setMinimumWidth(12);
            AppStyle::setLook(line, "role", QStringLiteral("stepConnector"));
            m_lines.append(line);
            row->addWidget(line, 1, Qt::AlignVCenter);
        }
    }
    column->addLayout(row);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("stepCaption"));
    AppTextStyles::body(12, theme::color(theme::kGrey500)).applyTo(m_caption);
    column->addWidget(m_caption);
    // With this as the context object, the connection ends when the indicator is destroyed.
    connect(&m_signup, &OnboardingSignupProvider::changed, this, [this] { refresh(); });
    refresh();
}

// Turns the current page into its step number and updates icons, lines and caption together.
void OnboardingStepIndicator::refresh()
{
    const int current = stepNumber(OnboardingSubStep(m_signup.currentPageIndex()));
    // The holder's signal also comes for changes that leave the step as it is; returning here
    // saves drawing the pictures again. m_shown starts at 0, outside the steps 1 to 5, so the
    // first call does paint.
    if (current == m_shown)
        return;
    m_shown = current;
    for (int i = 0; i < m_icons.size(); ++i) {
        // Index i stands for step i + 1. At step 3 the icons 0 to 2 count as reached and get a
        // white picture, and icons 3 and 4 a grey one.
        const bool reached = current >= i + 1;
        const QColor tint = reached ? QColor(Qt::white) : theme::color(theme::kGrey500);
        m_icons[i]->setPixmap(
            svgPixmap(QStringLiteral("assets/authentication/step%1.svg").arg(i + 1), QSize(20, 20), tint));
        AppStyle::setLook(m_icons[i], "reached", reached);
    }
    for (int i = 0; i < m_lines.size(); ++i)
        AppStyle::setLook(m_lines[i], "done", i + 1 < current);
    // clang-format off
    m_caption->setText(l10n::tr("signup_step_x_of_y").replace(QLatin1String("{current}"), QString::number(current)).replace(QLatin1String("{total}"), QString::number(kStepCount)));
    // clang-format on
}

namespace stepui {

// Gives the page its layout, so the page must not have one yet. Callers add their widgets to the
// returned layout with content as the parent; the returned pointers are owned by the page.
PageColumn pageColumn(QWidget *page)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(area);
    AppStyle::paintWhite(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 16);
    layout->setSpacing(10);
    // Qt wants the content's layout in place before setWidget, or the content may stay invisible.
    area->setWidget(content);
    outer->addWidget(area);
    return {area, content, layout};
}

QLabel *subtitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    AppStyle::setLook(label, "role", QStringLiteral("signupSubtitle"));
    AppTextStyles::body(14).applyTo(label);
    return label;
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    AppStyle::setLook(label, "role", QStringLiteral("signupFieldLabel"));
    AppTextStyles::semiBold(14).applyTo(label);
    return label;
}

// Starts hidden and without text. A hidden label takes no room in the layout, so the page closes
// up until the caller sets a text and shows it.
QLabel *errorLine(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    AppStyle::setLook(label, "role", QStringLiteral("signupError"));
    label->hide();
    return label;
}

// The hint is a placeholder and vanishes with the first character typed, so a field that needs a
// lasting name also needs a fieldLabel or labelled.
QLineEdit *textField(const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setPlaceholderText(hint);
    field->setMinimumHeight(44);
    return field;
}

// Only the height is fixed; the button fills the width when it is added to a column without an
// alignment.
QPushButton *primaryButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedHeight(theme::kFullWidthButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    AppStyle::setLook(button, "variant", QStringLiteral("primary"));
    AppTextStyles::semiBold(15).applyTo(button);
    return button;
}

QPushButton *linkButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    AppStyle::setLook(button, "variant", QStringLiteral("signupLink"));
    return button;
}

// Moves the field out of its former parent into the new box, which owns it from then on. The
// caller places the box, not the field, and hides the box to make label and field vanish together.
QWidget *labelled(const QString &label, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(fieldLabel(label, box));
    field->setParent(box);
    column->addWidget(field);
    return box;
}

}   // namespace stepui

}   // namespace onboarding
