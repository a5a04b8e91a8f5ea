/*
 * Lays out a single column with a title, a name field and two buttons, and wires each control to
 * the sign-up provider or the wizard's callbacks. Typing is handed to the provider and the buttons
 * move the wizard to a page by its index. The page keeps no answers of its own beyond the text in
 * the field.
 */
#include "authentication/onboarding/view/business_search_step.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "localization/app_localizations.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace onboarding {

GoogleBusinessSearchStep::GoogleBusinessSearchStep(OnboardingSignupProvider &signup, StepCallbacks callbacks,
                                                   QWidget *parent)
    : QWidget(parent), m_signup(signup)
{
    setObjectName(QStringLiteral("businessSearchStep"));
    const stepui::PageColumn page = stepui::pageColumn(this);
    // The wizard closes itself from here: its back action at page 0 does.
    m_title =
        new OnboardingStepTitle(l10n::tr("signup_whats_your_business_name_on_google"), callbacks.onBack, page.content);
    page.layout->addWidget(m_title);
    page.layout->addWidget(stepui::subtitle(l10n::tr("signup_business_search_subtitle"), page.content));
    page.layout->addSpacing(8);
    page.layout->addWidget(stepui::fieldLabel(l10n::tr("signup_business_name"), page.content));
    m_search = stepui::textField(l10n::tr("signup_enter_business_name"), page.content);
    m_search->setObjectName(QStringLiteral("businessSearchField"));
    // The place search lists nothing, so no suggestion list ever opens.
    connect(m_search, &QLineEdit::textEdited, this, [this] { m_signup.searchGooglePlaces(); });
    page.layout->addWidget(m_search);
    m_continue = stepui::primaryButton(l10n::tr("continue"), page.content);
    m_continue->setEnabled(false);
    // The callback is copied into the handler because the `callbacks` parameter is gone once the
    // constructor returns.
    connect(m_continue, &QPushButton::clicked, this, [go = callbacks.onGoToPage] { go(2); });
    page.layout->addWidget(m_continue);
    m_notListed = stepui::linkButton(l10n::tr("signup_business_not_listed_on_google"), page.content);
    m_notListed->setObjectName(QStringLiteral("notListedButton"));
    connect(m_notListed, &QPushButton::clicked, this, [this, go = callbacks.onGoToPage] {
        // The mode is set before the move, so page 1 already finds it when it comes up; the
        // confirm page's edit button does the same with `edit`.
        m_signup.setManualEntryMode(ManualEntryMode::cold);
        go(1);
    });
    page.layout->addWidget(m_notListed, 0, Qt::AlignHCenter);
    page.layout->addStretch(1);
}

}   // namespace onboarding
