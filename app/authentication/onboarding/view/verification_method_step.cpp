/*
 * Lets the owner pick the channel for the one-time code and moves on once the choice is confirmed.
 * A click on a card changes only the pending method in the shared state holder; the holder's
 * signal then runs refresh(), which redraws both cards and the contact summary. The send button
 * turns the pending method into the confirmed one and asks the wizard for the next page. Which
 * channel the first card stands for depends on whether the holder reports India.
 */
#include "authentication/onboarding/view/verification_method_step.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "localization/app_localizations.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace onboarding {

namespace {

// Creates a card without text or icon for the first card; refresh() supplies those, because they
// depend on the country and the selection.
QToolButton *methodCard(QWidget *parent)
{
    auto *card = new QToolButton(parent);
    card->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    card->setIconSize(QSize(28, 28));
    card->setMinimumHeight(96);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    card->setCursor(Qt::PointingHandCursor);
    AppStyle::setLook(card, "variant", QStringLiteral("signupMethod"));
    AppTextStyles::semiBold(14).applyTo(card);
    return card;
}

}   // namespace

// The connections come after the widgets they use, and refresh() closes the constructor so the
// page is right before any change is signalled.
VerificationMethodStep::VerificationMethodStep(OnboardingSignupProvider &signup, StepCallbacks callbacks,
                                               QWidget *parent)
    : QWidget(parent), m_signup(signup), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("verificationMethodStep"));
    const stepui::PageColumn page = stepui::pageColumn(this);
    page.layout->addWidget(
        new OnboardingStepTitle(l10n::tr("signup_verify_your_identity"), m_callbacks.onBack, page.content));
    page.layout->addWidget(stepui::subtitle(l10n::tr("signup_otp_verification_subtitle"), page.content));

    auto *summary = new QFrame(page.content);
    AppStyle::setLook(summary, "role", QStringLiteral("signupTintBox"));
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(12, 10, 12, 10);
    auto *lines = new QVBoxLayout;
    m_email = new QLabel(summary);
    m_email->setObjectName(QStringLiteral("contactEmail"));
    AppTextStyles::semiBold(14).applyTo(m_email);
    m_phone = new QLabel(summary);
    m_phone->setObjectName(QStringLiteral("contactPhone"));
    AppTextStyles::body(12, theme::color(theme::kGrey500)).applyTo(m_phone);
    lines->addWidget(m_email);
    lines->addWidget(m_phone);
    summaryRow->addLayout(lines, 1);
    m_edit = stepui::linkButton(l10n::tr("signup_edit"), summary);
    m_edit->setObjectName(QStringLiteral("contactEdit"));
    // Page 2 is the restaurant confirmation in the wizard's order, so this number must follow any
    // reordering there. The lambda holds its own copy of the callback.
    connect(m_edit, &QPushButton::clicked, this, [go = m_callbacks.onGoToPage] { go(2); });
    summaryRow->addWidget(m_edit);
    page.layout->addWidget(summary);

    page.layout->addWidget(stepui::fieldLabel(l10n::tr("signup_send_code_via"), page.content));
    auto *cards = new QHBoxLayout;
    cards->setSpacing(12);
    m_first = methodCard(page.content);
    m_first->setObjectName(QStringLiteral("methodFirst"));
    // The country is read at the click, not when the page is built, so the method set here matches
    // the current state even if the country changed since construction.
    connect(m_first, &QToolButton::clicked, this, [this] {
        m_signup.setPendingVerificationMethod(m_signup.isIndia() ? VerificationMethod::mobileOtp
                                                                 : VerificationMethod::emailOtp);
    });
    m_whatsapp = methodCard(page.content);
    m_whatsapp->setObjectName(QStringLiteral("methodWhatsapp"));
    m_whatsapp->setText(l10n::tr("signup_whatsapp_otp"));
    connect(m_whatsapp, &QToolButton::clicked, this,
            [this] { m_signup.setPendingVerificationMethod(VerificationMethod::whatsappOtp); });
    cards->addWidget(m_first, 1);
    cards->addWidget(m_whatsapp, 1);
    page.layout->addLayout(cards);

    m_send = stepui::primaryButton(l10n::tr("signup_send_code"), page.content);
    m_send->setObjectName(QStringLiteral("sendCode"));
    connect(m_send, &QPushButton::clicked, this, [this] {
        // The method has to be confirmed before moving on, because entering the next page sends
        // the code and needs the final choice by then.
        m_signup.confirmVerificationMethod(m_signup.pendingVerificationMethod());
        m_callbacks.onNext();
    });
    page.layout->addWidget(m_send);
    page.layout->addStretch(1);

    connect(&m_signup, &OnboardingSignupProvider::changed, this, [this] { refresh(); });
    refresh();
}

// Rebuilds everything that can vary from the holder's state. It writes nothing back, so running it
// on each change signal cannot start a loop.
void VerificationMethodStep::refresh()
{
    const OwnerInfo &owner = m_signup.ownerInfo();
    m_email->setText(owner.email);
    m_phone->setText(owner.dialCode + QLatin1Char(' ') + owner.mobileNumber);
    // Without a mobile number the line would show only the dial code and a space, so it is hidden.
    m_phone->setVisible(!owner.mobileNumber.isEmpty());
    const bool india = m_signup.isIndia();
    const VerificationMethod pending = m_signup.pendingVerificationMethod();
    // The first card counts as chosen only for the method it offers now. If e-mail is pending and
    // the holder reports India, the card stands for text message and is not marked.
    const bool firstChosen = pending == (india ? VerificationMethod::mobileOtp : VerificationMethod::emailOtp);
    const bool whatsappChosen = pending == VerificationMethod::whatsappOtp;
    m_first->setText(india ? l10n::tr("signup_mobile_otp") : l10n::tr("signup_email_otp"));
    const auto tint = [](bool chosen) {
        return chosen ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey500);
    };
    // The picture is drawn at 56 by 56, twice the card's icon size of 28, which leaves spare
    // pixels for high-density screens. The tint is baked into the pixmap, so a changed selection
    // needs a new icon.
    m_first->setIcon(QIcon(svgPixmap(india ? QStringLiteral("assets/authentication/sms.svg")
                                           : QStringLiteral("assets/authentication/email.svg"),
                                     QSize(56, 56), tint(firstChosen))));
    m_whatsapp->setIcon(QIcon(
        svgPixmap(QStringLiteral("assets/admin_dashboard/whatsapp_auto.svg"), QSize(56, 56), tint(whatsappChosen))));
    // The selected look is set for both cards each time, so choosing one also removes the mark
    // from the other.
    AppStyle::setLook(m_first, "selected", firstChosen);
    AppStyle::setLook(m_whatsapp, "selected", whatsappChosen);
}

}   // namespace onboarding
