/*
 * Builds a form of four text fields and a country list, and hands the result to the signup
 * provider when Continue is pressed. The typed texts stay in the widgets until then, while a
 * chosen country goes to the provider at once and is read back from it. The provider's change
 * signal drives the rest: it brings the country list into line, and it shows when this page
 * becomes the current one, which is the moment the fields are filled or cleared.
 */
#include "authentication/onboarding/view/manual_registration_step.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/onboarding/controller/onboarding_validators.h"
#include "localization/app_localizations.h"
#include "shared/country/country_data.h"
#include "shared/phone_field/country_dropdown_field.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace onboarding {

namespace {

// Compared with the provider's page index, so that index has to follow the numbering of
// OnboardingSubStep.
constexpr int kManualPage = int(OnboardingSubStep::manualRegistration);

}   // namespace

ManualRegistrationStep::ManualRegistrationStep(OnboardingSignupProvider &signup, StepCallbacks callbacks,
                                               QWidget *parent)
    : QWidget(parent), m_signup(signup), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("manualRegistrationStep"));
    const stepui::PageColumn page = stepui::pageColumn(this);
    page.layout->addWidget(
        new OnboardingStepTitle(l10n::tr("signup_your_restaurant_details"), m_callbacks.onBack, page.content));
    const auto field = [&](const char *hint, const char *name) {
        QLineEdit *made = stepui::textField(l10n::tr(hint), page.content);
        made->setObjectName(QString::fromLatin1(name));
        OnboardingValidators::noEmojiFormatter(made);
        // m_continue is created further down, so no text may be set in these fields before then.
        // The constructor therefore fills them as its last step.
        connect(made, &QLineEdit::textChanged, this, [this] { m_continue->setEnabled(isComplete()); });
        return made;
    };
    m_name = field("signup_enter_business_name", "manualName");
    m_state = field("enter_state", "manualState");
    m_city = field("enter_city", "manualCity");
    m_area = field("enter_area", "manualArea");
    // Remembers which country the list shows, so that onSignupChanged touches the list only when
    // the provider's country differs.
    m_shownIso = m_signup.manualSelectedCountry().isoCode();
    m_country = new CountryDropdownField(m_shownIso, page.content);
    m_country->setObjectName(QStringLiteral("manualCountry"));
    m_country->setMinimumHeight(44);
    connect(m_country, &CountryDropdownField::countryChosen, this,
            [this](const CountryModel &country) { m_signup.setManualSelectedCountry(country); });

    page.layout->addWidget(stepui::labelled(l10n::tr("signup_business_name"), m_name, page.content));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addWidget(stepui::labelled(l10n::tr("country"), m_country, page.content), 0, 0);
    grid->addWidget(stepui::labelled(l10n::tr("state"), m_state, page.content), 0, 1);
    grid->addWidget(stepui::labelled(l10n::tr("city"), m_city, page.content), 1, 0);
    grid->addWidget(stepui::labelled(l10n::tr("area"), m_area, page.content), 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    page.layout->addLayout(grid);
    m_continue = stepui::primaryButton(l10n::tr("continue"), page.content);
    m_continue->setObjectName(QStringLiteral("manualContinue"));
    m_continue->setEnabled(false);
    connect(m_continue, &QPushButton::clicked, this, [this] {
        if (!isComplete())
            return;
        // The country comes from the provider, not the list, because each choice in the list has
        // already been stored there. The texts are trimmed here as well as in isComplete, so "
        // Rome " is passed on as "Rome".
        m_signup.setRestaurantDetailsFromManualEntry(m_name->text().trimmed(), m_area->text().trimmed(),
                                                     m_city->text().trimmed(), m_state->text().trimmed(),
                                                     m_signup.manualSelectedCountry().name());
        m_callbacks.onNext();
    });
    page.layout->addWidget(m_continue);
    page.layout->addStretch(1);

    connect(&m_signup, &OnboardingSignupProvider::changed, this, [this] { onSignupChanged(); });
    // If the step is built while its page is already current, no later signal would count as an
    // arrival, so the first fill happens here.
    m_isCurrent = m_signup.currentPageIndex() == kManualPage;
    if (m_isCurrent)
        prefillForEntry();
}

void ManualRegistrationStep::onSignupChanged()
{
    const QString iso = m_signup.manualSelectedCountry().isoCode();
    if (iso != m_shownIso) {
        m_shownIso = iso;
        m_country->setInitialCountryCode(iso);
    }
    const bool current = m_signup.currentPageIndex() == kManualPage;
    const bool arrived = current && !m_isCurrent;
    // Updated before the fill: prefillForEntry can set the provider's country, and a change signal
    // raised from inside it must not count as a second arrival.
    m_isCurrent = current;
    if (arrived)
        prefillForEntry();
}

void ManualRegistrationStep::prefillForEntry()
{
    // Edit mode restores the saved details and country. Any other mode empties the four texts but
    // leaves the country as it was. Either way the textChanged handlers set the Continue button
    // again.
    if (m_signup.manualEntryMode() == ManualEntryMode::edit) {
        const RestaurantDetails &details = m_signup.restaurantDetails();
        m_name->setText(details.name);
        m_state->setText(details.state);
        m_city->setText(details.city);
        m_area->setText(details.area);
        m_signup.setManualSelectedCountry(CountryData::byIso(m_signup.selectedCountryIso()));
        return;
    }
    for (QLineEdit *field : {m_name, m_state, m_city, m_area})
        field->clear();
}

bool ManualRegistrationStep::isComplete() const
{
    // A field holding only spaces counts as empty.
    for (const QLineEdit *field : {m_name, m_state, m_city, m_area})
        if (field->text().trimmed().isEmpty())
            return false;
    return true;
}

}   // namespace onboarding
