/*
 * Shows a summary of the restaurant and collects the owner's details, handing them to the sign-up
 * provider only after the form and a server check of the e-mail both pass. The provider's
 * `changed` signal drives the display: each one redraws the summary, the promo row, the spinner
 * and the e-mail message. Typed text lives in the widgets until Continue stores it, and is
 * overwritten from the stored owner only on arrival at the page. E-mail verdicts are kept by the
 * provider, and one function turns them into the message shown while typing, on a refresh and on
 * Continue.
 */
#include "authentication/onboarding/view/confirm_restaurant_step.h"

#include "authentication/onboarding/controller/onboarding_signup_provider.h"
#include "authentication/onboarding/controller/onboarding_validators.h"
#include "localization/app_localizations.h"
#include "shared/country/country_data.h"
#include "shared/loader/common_loader.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace onboarding {

namespace {

// Compared with the provider's page index to tell whether this page is the one in front.
constexpr int kConfirmPage = int(OnboardingSubStep::confirmRestaurant);

}   // namespace

ConfirmRestaurantStep::ConfirmRestaurantStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent)
    : QWidget(parent), m_signup(signup), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("confirmRestaurantStep"));
    const stepui::PageColumn page = stepui::pageColumn(this);
    // Back jumps straight to page 0 instead of using `onBack`, so the manual entry at page 1 is
    // passed over.
    page.layout->addWidget(new OnboardingStepTitle(
        l10n::tr("signup_confirm_your_restaurant"), [go = m_callbacks.onGoToPage] { go(0); }, page.content));

    auto *card = new QFrame(page.content);
    AppStyle::setLook(card, "role", QStringLiteral("signupCard"));
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(12, 12, 12, 12);
    auto *icon = new QLabel(card);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/authentication/restaurant.svg"), QSize(36, 36),
                              theme::color(theme::kBrandTeal)));
    cardRow->addWidget(icon);
    auto *texts = new QVBoxLayout;
    m_summaryName = new QLabel(card);
    m_summaryName->setObjectName(QStringLiteral("summaryName"));
    AppTextStyles::semiBold(16).applyTo(m_summaryName);
    m_summaryPlace = stepui::subtitle(QString(), card);
    m_summaryPlace->setObjectName(QStringLiteral("summaryPlace"));
    texts->addWidget(m_summaryName);
    texts->addWidget(m_summaryPlace);
    cardRow->addLayout(texts, 1);
    m_edit = stepui::linkButton(l10n::tr("signup_edit"), card);
    m_edit->setObjectName(QStringLiteral("summaryEdit"));
    connect(m_edit, &QPushButton::clicked, this, [this] {
        // Set before the move, so page 1 opens knowing it edits details already entered.
        m_signup.setManualEntryMode(ManualEntryMode::edit);
        m_callbacks.onGoToPage(1);
    });
    cardRow->addWidget(m_edit);
    page.layout->addWidget(card);

    m_name = stepui::textField(QString(), page.content);
    m_name->setObjectName(QStringLiteral("ownerName"));
    page.layout->addWidget(stepui::labelled(l10n::tr("signup_your_name"), m_name, page.content));
    m_nameError = stepui::errorLine(page.content);
    page.layout->addWidget(m_nameError);

    page.layout->addWidget(stepui::fieldLabel(l10n::tr("signup_email_used_to_log_in"), page.content));
    auto *emailRow = new QHBoxLayout;
    m_email = stepui::textField(QString(), page.content);
    m_email->setObjectName(QStringLiteral("ownerEmail"));
    // This only advises on-screen keyboards and filters nothing; `emailMessage` does the real
    // checking.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    emailRow->addWidget(m_email, 1);
    m_emailSpinner = new ProgressSpinner(20, theme::color(theme::kBrandTeal), page.content);
    m_emailSpinner->setFixedSize(20, 20);
    m_emailSpinner->hide();
    emailRow->addWidget(m_emailSpinner);
    page.layout->addLayout(emailRow);
    m_emailError = stepui::errorLine(page.content);
    m_emailError->setObjectName(QStringLiteral("emailError"));
    page.layout->addWidget(m_emailError);
    // With a single shot that every edit restarts, a burst of typing leads to one check. Keys at
    // 0, 200 and 500 ms give one timeout at about 1100 ms, 600 ms after the last.
    m_emailCheck.setSingleShot(true);
    m_emailCheck.setInterval(kEmailCheckDelayMs);
    connect(&m_emailCheck, &QTimer::timeout, this, [this] {
        // The text is read when the timer fires, not when it was started, so the check is for what
        // the field holds now.
        const QString email = m_email->text().trimmed();
        // The result is dropped here because `emailMessage` reads the verdict from the provider.
        QCoro::connect(m_signup.checkEmail(email), this, [](bool) {});
    });
    // `textEdited` fires for the user's typing but not for `setText`, so `fillFromOwner` can
    // refill the field without starting a server check.
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString &text) { onEmailEdited(text); });

    // The number's country opens on the restaurant's; the dial code kept is
    // the one the owner confirmed, until another country is picked.
    m_shownIso = m_signup.selectedCountryIso();
    CountryPhoneField::Settings phone;
    phone.initialCountryCode = m_shownIso;
    phone.hintText = l10n::tr("signup_enter_mobile_number_hint");
    phone.isRequired = true;
    phone.canChangeCountry = true;
    m_phone = new CountryPhoneField(phone, page.content);
    m_phone->setObjectName(QStringLiteral("ownerPhone"));
    connect(m_phone, &CountryPhoneField::countryChanged, this,
            [this](const CountryModel &country) { m_dialCode = country.dialCode(); });
    page.layout->addWidget(stepui::labelled(l10n::tr("signup_mobile_no"), m_phone, page.content));

    m_promoLink = stepui::linkButton(l10n::tr("signup_have_partner_promo_code"), page.content);
    m_promoLink->setObjectName(QStringLiteral("promoLink"));
    connect(m_promoLink, &QPushButton::clicked, this, [this] { m_signup.revealPromoCodeField(); });
    page.layout->addWidget(m_promoLink, 0, Qt::AlignLeft);
    m_promoRow = new QWidget(page.content);
    auto *promoColumn = new QVBoxLayout(m_promoRow);
    promoColumn->setContentsMargins(0, 0, 0, 0);
    promoColumn->addWidget(stepui::fieldLabel(l10n::tr("promo_code"), m_promoRow));
    auto *promoLine = new QHBoxLayout;
    m_promo = stepui::textField(l10n::tr("enter_promo_code"), m_promoRow);
    m_promo->setObjectName(QStringLiteral("promoField"));
    promoLine->addWidget(m_promo, 1);
    auto *cancel = new QToolButton(m_promoRow);
    cancel->setObjectName(QStringLiteral("promoCancel"));
    cancel->setText(QStringLiteral("✕"));
    AppStyle::setLook(cancel, "variant", QStringLiteral("signupRemove"));
    cancel->setFixedSize(28, 28);
    connect(cancel, &QToolButton::clicked, this, [this] {
        // Hiding the row is not enough: `handleContinue` submits whatever this field holds,
        // visible or not, so a cancelled code has to be cleared.
        m_promo->clear();
        m_signup.hidePromoCodeField();
    });
    promoLine->addWidget(cancel);
    promoColumn->addLayout(promoLine);
    page.layout->addWidget(m_promoRow);

    m_continue = stepui::primaryButton(l10n::tr("signup_select_cuisine"), page.content);
    m_continue->setObjectName(QStringLiteral("confirmContinue"));
    connect(m_continue, &QPushButton::clicked, this, [this] { handleContinue(); });
    page.layout->addWidget(m_continue);
    page.layout->addStretch(1);

    connect(&m_signup, &OnboardingSignupProvider::changed, this, [this] { onSignupChanged(); });
    // Recorded before the first fill and refresh, so the `onSignupChanged` call below does not
    // take a page built while already current for a new arrival and fill it twice.
    m_isCurrent = m_signup.currentPageIndex() == kConfirmPage;
    fillFromOwner();
    onSignupChanged();
}

// Each arrival starts from what was confirmed last, as a fresh page would.
void ConfirmRestaurantStep::fillFromOwner()
{
    const OwnerInfo &owner = m_signup.ownerInfo();
    // A check still waiting belongs to text that is about to be replaced.
    m_emailCheck.stop();
    m_name->setText(owner.name);
    m_email->setText(owner.email);
    m_phone->setText(owner.mobileNumber);
    m_promo->setText(owner.promoCode);
    // Without a confirmed dial code, the one of the restaurant's country stands in; a later pick
    // in the phone field overwrites either.
    m_dialCode = owner.dialCode.isEmpty() ? CountryData::dialCodeForIso(m_signup.selectedCountryIso()) : owner.dialCode;
    for (QLabel *error : {m_nameError, m_emailError})
        error->hide();
    // A stored code must be seen to be edited or cancelled. An empty one leaves the row as it is.
    if (!owner.promoCode.isEmpty())
        m_signup.revealPromoCodeField();
}

// Runs on every provider change, whichever page is in front, so it must not touch typed text
// except on arrival.
void ConfirmRestaurantStep::onSignupChanged()
{
    const bool current = m_signup.currentPageIndex() == kConfirmPage;
    // True only on the step from another page to this one. Coming back from the cuisines finds
    // `m_isCurrent` false and refills the fields; the next change finds it true and leaves the
    // owner's typing alone.
    const bool arrived = current && !m_isCurrent;
    // Stored before the refill, since revealing the promo field goes through the provider: a
    // `changed` signal raised from there must not count as a second arrival.
    m_isCurrent = current;
    if (arrived)
        fillFromOwner();
    showSummary();
    const QString iso = m_signup.selectedCountryIso();
    // The phone field is told only when the restaurant's country really differs from the last one
    // passed on. Otherwise each unrelated change would set it again, even after the owner picked
    // another country for the number.
    if (iso != m_shownIso) {
        m_shownIso = iso;
        m_phone->setInitialCountryCode(iso);
    }
    m_promoLink->setVisible(!m_signup.isPromoCodeFieldVisible());
    m_promoRow->setVisible(m_signup.isPromoCodeFieldVisible());
    m_emailSpinner->setVisible(m_signup.isCheckingEmail());
    showEmailMessage(false);
}

// Empty parts are left out before joining, so no stray comma appears: an empty area with the city
// "Leeds" gives "Leeds", and both filled give "area, city". With neither, the line is hidden.
void ConfirmRestaurantStep::showSummary()
{
    const RestaurantDetails &details = m_signup.restaurantDetails();
    m_summaryName->setText(details.name);
    QStringList place;
    for (const QString &part : {details.area, details.city})
        if (!part.isEmpty())
            place.append(part);
    m_summaryPlace->setText(place.join(QStringLiteral(", ")));
    m_summaryPlace->setVisible(!place.isEmpty());
}

// Stops the pending check first, then starts a new wait only for text that is filled in and well
// formed; `validateEmail` returns a message for bad text and nothing for good.
void ConfirmRestaurantStep::onEmailEdited(const QString &text)
{
    m_emailCheck.stop();
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && !OnboardingValidators::validateEmail(trimmed)) {
        m_emailCheck.start();
    } else {
        // Nothing will be asked of the server for this text, so the verdict on the earlier address
        // is dropped.
        m_signup.resetEmailAvailability();
        m_signup.resetEmailDeliverability();
    }
    showEmailMessage(true);
}

// Returns the first complaint that applies, or nothing. Format comes first, then an address
// already registered, then one that cannot be delivered to.
std::optional<QString> ConfirmRestaurantStep::emailMessage() const
{
    const QString trimmed = m_email->text().trimmed();
    if (const std::optional<QString> format = OnboardingValidators::validateEmail(trimmed))
        return format;
    // The provider's flags speak of the last address checked, not of the field. If one letter is
    // removed from a registered address and the rest is still well formed, the texts differ and
    // the old verdict is not shown against the new one.
    if (m_signup.lastCheckedEmail() == trimmed) {
        if (!m_signup.isEmailAvailable())
            return l10n::tr("signup_email_already_registered");
        if (!m_signup.isEmailDeliverable())
            return l10n::tr("signup_email_doesnt_look_right");
    }
    return std::nullopt;
}

// Each edit validates the field; a rebuild fixes the message of typed text only.
void ConfirmRestaurantStep::showEmailMessage(bool validating)
{
    // A mere refresh must not complain about a field nobody has filled in yet; whatever the error
    // line showed before stays.
    if (!validating && m_email->text().trimmed().isEmpty())
        return;
    const std::optional<QString> message = emailMessage();
    m_emailError->setText(message.value_or(QString()));
    m_emailError->setVisible(message.has_value());
    AppStyle::setLook(m_email, "invalid", message.has_value());
}

// Every check runs and updates its own field before the results are combined, so the owner sees
// all the errors at once rather than one per press.
bool ConfirmRestaurantStep::validateForm()
{
    const std::optional<QString> name =
        OnboardingValidators::validateRequired(m_name->text(), l10n::tr("signup_your_name"));
    m_nameError->setText(name.value_or(QString()));
    m_nameError->setVisible(name.has_value());
    AppStyle::setLook(m_name, "invalid", name.has_value());
    const std::optional<QString> email = emailMessage();
    m_emailError->setText(email.value_or(QString()));
    m_emailError->setVisible(email.has_value());
    AppStyle::setLook(m_email, "invalid", email.has_value());
    // Called on its own line because inside the `&&` chain below it would be skipped whenever the
    // name or e-mail had failed.
    const std::optional<QString> phone = m_phone->validate();
    return !name && !email && !phone;
}

void ConfirmRestaurantStep::handleContinue()
{
    // The flag turns away further presses while a check is under way, so one press cannot lead to
    // `onNext` twice.
    if (m_continuing || !validateForm())
        return;
    m_continuing = true;
    // The check may finish after this page is destroyed, so the handler holds a guarded pointer
    // that turns null instead of dangling.
    QPointer<ConfirmRestaurantStep> self(this);
    QCoro::connect(m_signup.checkEmail(m_email->text().trimmed()), this, [self](bool passed) {
        if (!self)
            return;
        // Cleared ahead of both outcomes, so a refused e-mail leaves the button working for
        // another try.
        self->m_continuing = false;
        if (!passed) {
            // Validating again draws the message for the verdict the provider now holds.
            self->validateForm();
            return;
        }
        // Stored before moving on, so the next page and a later `fillFromOwner` find the confirmed
        // details.
        self->m_signup.setOwnerInfo(self->m_name->text().trimmed(), self->m_email->text().trimmed(),
                                    self->m_phone->text().trimmed(), self->m_dialCode, self->m_promo->text().trimmed());
        self->m_callbacks.onNext();
    });
}

}   // namespace onboarding
