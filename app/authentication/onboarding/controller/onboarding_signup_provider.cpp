/*
 * Holds the state of the restaurant sign-up and carries out its steps, from the restaurant and
 * owner details through the one-time code to creating the account. Setters store what was entered
 * and emit changed() for the views. The verification method must be confirmed before the code page
 * opens, since opening it sends a code at once. completeSignup() runs the creation in two stages
 * and remembers the first, so that a retry does not create a second website. The shop id it leaves
 * behind is what addDummyMenu() needs.
 */
#include "authentication/onboarding/controller/onboarding_signup_provider.h"

#include "authentication/onboarding/controller/onboarding_validators.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/country/country_data.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <exception>

namespace onboarding {

namespace {

void toast(const char *key)
{
    CustomToast::showFailedCustomToast(l10n::tr(key));
}

// The starting country for manual entry, used by the constructor, by the cold entry mode and by
// reset().
const CountryModel &india()
{
    return CountryData::byIso(QStringLiteral("IN"));
}

}   // namespace

// The program's one clock, so that a fixed start (tests, a demo) holds here too.
QDateTime OnboardingSignupProvider::now() const
{
    return m_clock ? m_clock() : appclock::nowUtc();
}

OnboardingSignupProvider::OnboardingSignupProvider(OnboardingSignupRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_manualSelectedCountry(india())
{
}

OnboardingSignupProvider::~OnboardingSignupProvider()
{
    stopOtpTimer();
}

void OnboardingSignupProvider::setCurrentPageIndex(int index)
{
    // An unchanged index is ignored as well, so asking for the code page while on it does not send
    // again.
    if (index == m_currentPageIndex || index < 0 || index >= kSubStepCount)
        return;
    m_currentPageIndex = index;
    if (OnboardingSubStep(index) == OnboardingSubStep::otpEntry) {
        // sendOtp() runs up to its first wait inside this call, so the method and the owner's
        // contact data must already be set.
        startOtpTimer();
        // Not awaited: the page shows at once; the send reports by toast.
        [](OnboardingSignupProvider *self) -> QCoro::Task<> { co_await self->sendOtp(); }(this);
    }
    emit changed();
}

void OnboardingSignupProvider::setManualEntryMode(ManualEntryMode mode)
{
    m_manualEntryMode = mode;
    // Choosing cold wipes the details even when that mode is already on, so set the mode before
    // filling them in. The other modes keep what is there.
    if (mode == ManualEntryMode::cold) {
        m_restaurantDetails = RestaurantDetails();
        m_manualSelectedCountry = india();
    }
    emit changed();
}

void OnboardingSignupProvider::setManualSelectedCountry(const CountryModel &country)
{
    if (country == m_manualSelectedCountry)
        return;
    m_manualSelectedCountry = country;
    emit changed();
}

void OnboardingSignupProvider::setRestaurantDetailsFromManualEntry(const QString &name, const QString &area,
                                                                   const QString &city, const QString &state,
                                                                   const QString &country)
{
    // The pincode is not among the values passed on. The method override is cleared because the
    // default method depends on the country, which may just have changed.
    m_restaurantDetails = m_restaurantDetails.copyWith(name, area, city, state, country);
    clearVerificationMethodOverride();
    emit changed();
}

void OnboardingSignupProvider::setOwnerInfo(const QString &name, const QString &email, const QString &mobileNumber,
                                            const QString &dialCode, const QString &promoCode)
{
    // Compared before the old values are overwritten. A code sent to the former contact must not
    // verify the new one, so it is forgotten; a changed name or promo code leaves it valid.
    const bool contactChanged =
        email != m_ownerInfo.email || mobileNumber != m_ownerInfo.mobileNumber || dialCode != m_ownerInfo.dialCode;
    m_ownerInfo = OwnerInfo{name, email, mobileNumber, dialCode, promoCode};
    if (contactChanged)
        clearPendingOtp();
    emit changed();
}

// Gives true only when the address is both available and deliverable. Blank or malformed text
// returns false without a request, yet sets both flags to true, because neither of those two
// problems has been found. The last checked address is remembered, so asking again about the same
// text repeats the stored outcome.
QCoro::Task<bool> OnboardingSignupProvider::checkEmail(QString email)
{
    const QString trimmed = email.trimmed();
    // The format test comes before the remembered outcome; otherwise a malformed address, stored
    // with both flags true, would pass on the second call.
    if (trimmed.isEmpty() || OnboardingValidators::validateEmail(trimmed)) {
        m_isEmailAvailable = true;
        m_isEmailDeliverable = true;
        m_lastCheckedEmail = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
        emit changed();
        co_return false;
    }
    // While a check runs, the address is already the new one but the flags still belong to the
    // previous check, so they cannot be reused.
    if (m_lastCheckedEmail == trimmed && !m_isCheckingEmail) {
        const bool passed = m_isEmailAvailable && m_isEmailDeliverable;
        co_return passed;
    }
    m_isCheckingEmail = true;
    m_lastCheckedEmail = trimmed;
    emit changed();
    // Both at once: a task runs until its first wait when made.
    auto availability = m_repository.checkEmailAvailability(trimmed);
    auto validity = m_repository.checkEmailValidity(trimmed);
    m_isEmailAvailable = co_await std::move(availability);
    m_isEmailDeliverable = co_await std::move(validity);
    const bool passed = m_isEmailAvailable && m_isEmailDeliverable;
    m_isCheckingEmail = false;
    emit changed();
    co_return passed;
}

void OnboardingSignupProvider::resetEmailAvailability()
{
    m_isEmailAvailable = true;
    // Forgetting the address makes the next checkEmail() ask the server again instead of repeating
    // the old outcome.
    m_lastCheckedEmail.reset();
    emit changed();
}

void OnboardingSignupProvider::resetEmailDeliverability()
{
    m_isEmailDeliverable = true;
    m_lastCheckedEmail.reset();
    emit changed();
}

void OnboardingSignupProvider::revealPromoCodeField()
{
    if (m_isPromoCodeFieldVisible)
        return;
    m_isPromoCodeFieldVisible = true;
    emit changed();
}

void OnboardingSignupProvider::hidePromoCodeField()
{
    if (!m_isPromoCodeFieldVisible)
        return;
    m_isPromoCodeFieldVisible = false;
    emit changed();
}

QCoro::Task<> OnboardingSignupProvider::loadCuisineOptions()
{
    // A filled list is kept until reset(); an empty result is not remembered, so the next call
    // loads again.
    if (!m_cuisineOptions.isEmpty() || m_isLoadingCuisines)
        co_return;
    m_isLoadingCuisines = true;
    emit changed();
    auto loading = m_repository.getCuisineList();
    m_cuisineOptions = co_await std::move(loading);
    m_isLoadingCuisines = false;
    emit changed();
}

void OnboardingSignupProvider::toggleCuisine(const CuisineOption &option)
{
    // Options stay in the order chosen, and selectedCuisineTypeCsv() sends their ids in that
    // order: 9 chosen before 4 gives "9,4".
    if (m_selectedCuisines.contains(option))
        m_selectedCuisines.removeAll(option);
    else
        m_selectedCuisines.append(option);
    emit changed();
}

void OnboardingSignupProvider::removeCuisine(const CuisineOption &option)
{
    if (m_selectedCuisines.removeAll(option) > 0)
        emit changed();
}

void OnboardingSignupProvider::toggleCuisinePicker()
{
    m_isCuisinePickerOpen = !m_isCuisinePickerOpen;
    emit changed();
}

QString OnboardingSignupProvider::selectedCuisineTypeCsv() const
{
    QStringList ids;
    for (const CuisineOption &option : m_selectedCuisines)
        ids.append(QString::number(option.id));
    return ids.join(QLatin1Char(','));
}

QString OnboardingSignupProvider::selectedCountryIso() const
{
    const QString country = m_restaurantDetails.country;
    if (country.isEmpty())
        return QStringLiteral("IN");
    // The details hold the country as a name, so the code is found by comparing names without
    // regard to case. An empty or unknown name counts as "IN", which also settles the dial code
    // and the fallback currency.
    for (const CountryModel &row : CountryData::countries())
        if (row.name().compare(country, Qt::CaseInsensitive) == 0)
            return row.isoCode();
    return QStringLiteral("IN");
}

// Only the proposal: an explicit choice wins over the default for the country. Sending uses the
// method stored by confirmVerificationMethod() instead.
VerificationMethod OnboardingSignupProvider::pendingVerificationMethod() const
{
    if (m_verificationMethodOverride)
        return *m_verificationMethodOverride;
    return isIndia() ? VerificationMethod::mobileOtp : VerificationMethod::emailOtp;
}

void OnboardingSignupProvider::setPendingVerificationMethod(VerificationMethod method)
{
    if (m_verificationMethodOverride == method)
        return;
    m_verificationMethodOverride = method;
    emit changed();
}

// From here on sendOtp() and both target methods follow this method.
void OnboardingSignupProvider::confirmVerificationMethod(VerificationMethod method)
{
    m_verificationState = VerificationState{method};
    emit changed();
}

QString OnboardingSignupProvider::verificationTarget() const
{
    if (m_verificationState.method == VerificationMethod::emailOtp)
        return m_ownerInfo.email;
    return m_ownerInfo.dialCode + m_ownerInfo.mobileNumber;
}

QString OnboardingSignupProvider::phoneTarget() const
{
    // Unlike verificationTarget(), this drops the plus sign: dial code "+44" and number "7000"
    // give "447000".
    return QString(m_ownerInfo.dialCode).remove(QLatin1Char('+')) + m_ownerInfo.mobileNumber;
}

QString OnboardingSignupProvider::otpTarget() const
{
    return m_verificationState.method == VerificationMethod::emailOtp ? m_ownerInfo.email.trimmed() : phoneTarget();
}

// Sends a code by the confirmed method and returns whether it went out. Only a successful send
// starts the resend wait; after a failure the next try is allowed at once, unless an earlier
// code's wait still runs. The outcome is reported by toast on failure, so callers need not await
// it.
QCoro::Task<bool> OnboardingSignupProvider::sendOtp()
{
    if (m_otpSentAt && m_otpSentAt->secsTo(now()) < kResendSeconds) {
        toast("signup_wait_2_minutes_before_otp");
        co_return false;
    }
    // Fixed before the wait, so that the address recorded afterwards is the one the code went to,
    // even if the owner's data changes meanwhile.
    const QString target = otpTarget();
    bool sent = false;
    switch (m_verificationState.method) {
    case VerificationMethod::whatsappOtp: {
        auto sending = m_repository.sendWhatsappOtp(target);
        sent = co_await std::move(sending);
        break;
    }
    case VerificationMethod::emailOtp: {
        const QString name = m_ownerInfo.name.isEmpty() ? QStringLiteral("Tablorix User") : m_ownerInfo.name;
        auto sending = m_repository.sendEmailOtp(target, name);
        sent = co_await std::move(sending);
        break;
    }
    case VerificationMethod::mobileOtp: {
        auto sending = m_repository.sendMobileOtp(target);
        sent = co_await std::move(sending);
        break;
    }
    }
    if (sent) {
        // Recorded only on success: a failed resend leaves the earlier code and its target in
        // force. The last check result belonged to the older code and is dropped.
        m_otpSentAt = now();
        m_otpSentTo = target;
        m_lastOtpCheck.reset();
    } else {
        toast("signup_failed_to_send_otp");
    }
    co_return sent;
}

void OnboardingSignupProvider::startOtpTimer()
{
    // Without this an earlier timer would go on ticking next to the new one, and the countdown
    // would run at double speed.
    stopOtpTimer();
    m_otpSecondsRemaining = kResendSeconds;
    m_otpTimer = new QTimer(this);
    m_otpTimer->setInterval(1000);
    connect(m_otpTimer, &QTimer::timeout, this, [this] {
        // The tick that reaches 0 still emits, so views show the zero; the following tick finds 0
        // and stops the timer.
        if (m_otpSecondsRemaining < 1) {
            stopOtpTimer();
            return;
        }
        --m_otpSecondsRemaining;
        emit changed();
    });
    m_otpTimer->start();
}

void OnboardingSignupProvider::stopOtpTimer()
{
    if (!m_otpTimer)
        return;
    m_otpTimer->stop();
    // Deleted later because this can run inside the timer's own timeout handler. Clearing the
    // pointer makes further calls do nothing, so callers need not know whether a countdown runs.
    m_otpTimer->deleteLater();
    m_otpTimer = nullptr;
}

QString OnboardingSignupProvider::formatOtpTimer(int seconds)
{
    // Both parts are padded to two digits: 125 seconds give "02:05".
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QCoro::Task<bool> OnboardingSignupProvider::submitOtp(QString code)
{
    m_isVerifyingOtp = true;
    m_hasOtpError = false;
    emit changed();
    bool accepted = false;
    // With no code pending, because none was sent or the contact changed, the entry is refused
    // without asking the server.
    if (m_otpSentAt) {
        // Checked against the address the code was sent to, not against the current otpTarget().
        auto checking = m_repository.verifyOtp(m_otpSentTo, code.trimmed());
        const OtpCheck check = co_await std::move(checking);
        m_lastOtpCheck = check;
        accepted = check == OtpCheck::accepted;
    }
    m_isVerifyingOtp = false;
    m_hasOtpError = !accepted;
    emit changed();
    co_return accepted;
}

void OnboardingSignupProvider::clearOtpError()
{
    if (!m_hasOtpError)
        return;
    m_hasOtpError = false;
    emit changed();
}

// Once forgotten, submitOtp() refuses any entry and sendOtp() no longer makes the owner wait.
// Emits nothing; both callers emit afterwards.
void OnboardingSignupProvider::clearPendingOtp()
{
    m_otpSentAt.reset();
    m_otpSentTo.clear();
    m_hasOtpError = false;
    m_lastOtpCheck.reset();
}

void OnboardingSignupProvider::setPassword(const QString &value)
{
    m_password = value;
    emit changed();
}

void OnboardingSignupProvider::toggleObscurePassword()
{
    m_obscurePassword = !m_obscurePassword;
    emit changed();
}

void OnboardingSignupProvider::toggleObscureConfirmPassword()
{
    m_obscureConfirmPassword = !m_obscureConfirmPassword;
    emit changed();
}

// Finds a free subdomain for a restaurant name, or none. The name is reduced to lower-case ASCII
// letters and digits, so "Blue Plate 24!" becomes "blueplate24". If that is taken, numbered
// variants are tried.
QCoro::Task<std::optional<QString>> OnboardingSignupProvider::resolveAvailableSubdomain(QString name)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9]"));
    const QString base = QString(name).remove(other).toLower().trimmed();
    // Fewer than three usable characters end the search without a request; a name written wholly
    // in another script ends here too.
    if (base.size() < 3)
        co_return std::nullopt;
    auto asking = m_repository.checkSubdomainAvailability(base);
    if (co_await std::move(asking))
        co_return base;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The upper bound is exclusive, so the suffix runs from 100 to 999, as in
        // "blueplate24417". With the plain name, at most six names are asked about.
        const QString candidate = base + QString::number(QRandomGenerator::global()->bounded(100, 1000));
        auto again = m_repository.checkSubdomainAvailability(candidate);
        if (co_await std::move(again))
            co_return candidate;
    }
    co_return std::nullopt;
}

QString OnboardingSignupProvider::resolveCurrencySymbol(const std::optional<QString> &value) const
{
    const QString trimmed = value.value_or(QString()).trimmed();
    // A symbol from the shop's details wins; blank or absent, it is derived from the selected
    // country.
    return trimmed.isEmpty() ? CountryData::currencySymbolForIso(selectedCountryIso()) : trimmed;
}

// Runs the sign-up once at a time and turns its exceptions into a toast and false. False also
// comes back, without a toast, when a sign-up is already running.
QCoro::Task<bool> OnboardingSignupProvider::completeSignup(QString password)
{
    if (m_isCompletingSignup)
        co_return false;
    m_isCompletingSignup = true;
    emit changed();
    bool done = false;
    try {
        auto running = runSignup(password);
        done = co_await std::move(running);
    } catch (const std::exception &error) {
        qDebug().noquote() << "Error completing the sign-up:" << error.what();
        toast("signup_something_went_wrong_try_again");
        done = false;
    }
    // Reached after success, refusal and a caught exception alike, so a retry is possible after
    // each of them.
    m_isCompletingSignup = false;
    emit changed();
    co_return done;
}

// Creates the website first, then sets its password, and on success stores the shop as logged in.
// A refused step shows its toast and returns false; exceptions go up to completeSignup().
QCoro::Task<bool> OnboardingSignupProvider::runSignup(QString password)
{
    // A website made by an earlier attempt is kept: the retry resumes at its password.
    if (!m_createdLastId) {
        auto resolving = resolveAvailableSubdomain(m_restaurantDetails.name);
        const std::optional<QString> subdomain = co_await std::move(resolving);
        if (!subdomain) {
            toast("signup_could_not_reserve_website_address");
            co_return false;
        }
        const QStringList parts =
            m_ownerInfo.name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        RestaurantSignupRequest request;
        // The first word is the first name and the rest the last: "Ana Maria Silva" gives "Ana"
        // and "Maria Silva". A single word leaves the last name empty, and value(0) copes with an
        // empty list.
        request.firstName = parts.value(0);
        request.lastName = parts.mid(1).join(QLatin1Char(' '));
        request.email = m_ownerInfo.email;
        request.shopName = m_restaurantDetails.name;
        request.subdomain = *subdomain;
        request.countryCode = CountryData::dialCodeForIso(selectedCountryIso());
        request.mobileNumber = m_ownerInfo.mobileNumber;
        request.promoCode = m_ownerInfo.promoCode;
        request.country = m_restaurantDetails.country;
        request.state = m_restaurantDetails.state;
        request.city = m_restaurantDetails.city;
        request.area = m_restaurantDetails.area;
        request.address = QStringList{m_restaurantDetails.area, m_restaurantDetails.city, m_restaurantDetails.state,
                                      m_restaurantDetails.country, m_restaurantDetails.pincode}
                              .join(QStringLiteral(", "));
        request.cuisineType = selectedCuisineTypeCsv();
        auto saving = m_repository.saveFreeRestaurantWebsite(request);
        const auto saved = co_await std::move(saving);
        // No reply and any response code other than the text "1" count as the same failure;
        // nothing is remembered, so a retry starts from the subdomain.
        if (!saved || saved->responseCode != QLatin1String("1")) {
            toast("signup_failed_to_create_restaurant_account");
            co_return false;
        }
        const QString lastId = textform::textOr(saved->data);
        m_createdSubdomain = *subdomain;
        // Set before the preferences are written, so that an exception while storing them cannot
        // lead a retry to create the website again.
        m_createdLastId = lastId;
        co_await AppPref::setSubdomain(*subdomain);
        // The ordering banner shows the web-store address from this key.
        co_await AppPref::setShopSubDomain(*subdomain);
        co_await AppPref::setShopLastID(lastId);
        co_await AppPref::setShopEmail(m_ownerInfo.email);
        co_await AppPref::setShopName(m_restaurantDetails.name);
        co_await AppPref::setCountryName(m_restaurantDetails.country);
    }

    auto updating = m_repository.updateFreeRestaurantWebsite(*m_createdLastId, password);
    const std::optional<QString> reply = co_await std::move(updating);
    // An empty reply is a failure too. The id from the first stage stays set, so the next attempt
    // comes straight back to this step.
    if (!reply || reply->isEmpty()) {
        toast("signup_failed_to_set_password");
        co_return false;
    }
    // The shop id is the part before the first bar: "57|x" gives "57", and a reply without a bar
    // is taken whole.
    const QString shopId = reply->section(QLatin1Char('|'), 0, 0);
    auto loading = m_repository.getShopDetails(shopId);
    // Loaded before the shop id and the login flag are stored, so an exception here leaves neither
    // of them written.
    const nlohmann::ordered_json details = co_await std::move(loading);
    co_await AppPref::setShopId(shopId);
    co_await AppPref::setShopCurrency(resolveCurrencySymbol(textform::anyTextAt(details, "currency_symbol")));
    co_await AppPref::setIsRestaurantLogin();
    const nlohmann::ordered_json &kind = textform::at(details, "is_real_or_dummy");
    // Only a JSON number equal to 0 sets the flag; the text "0" or an absent value stores false.
    co_await AppPref::setIsDummyData(kind.is_number() && kind.get<double>() == 0);
    m_createdShopId = shopId;
    // Not awaited: the sign-up succeeds whatever comes of this call. The id goes in by value and
    // the repository as a pointer, so the repository must outlive the request.
    [](OnboardingSignupRepository *repository, QString id) -> QCoro::Task<> {
        co_await repository->setStoreBusinessType(std::move(id));
    }(&m_repository, shopId);
    co_return true;
}

QCoro::Task<> OnboardingSignupProvider::addDummyMenu()
{
    // Does nothing until a sign-up has succeeded, or after reset() has cleared the shop id.
    if (!m_createdShopId)
        co_return;
    // Copied, because reset() can clear the member while the request runs.
    const QString shopId = *m_createdShopId;
    auto adding = addDummyMenuFor(shopId);
    co_await std::move(adding);
}

QCoro::Task<> OnboardingSignupProvider::addDummyMenuFor(QString shopId)
{
    auto adding = m_repository.setDummyDataForRestaurant(std::move(shopId));
    co_await std::move(adding);
}

// Puts the state back to a fresh sign-up and emits once at the end, when all of it is consistent.
// Clearing the created ids matters most: a leftover m_createdLastId would make the next sign-up
// skip creating a website and set the password of the previous one. State added to the provider
// needs a line here too.
void OnboardingSignupProvider::reset()
{
    stopOtpTimer();
    m_currentPageIndex = 0;
    m_manualEntryMode = ManualEntryMode::cold;
    m_restaurantDetails = RestaurantDetails();
    m_manualSelectedCountry = india();
    m_ownerInfo = OwnerInfo();
    m_isEmailAvailable = true;
    m_isEmailDeliverable = true;
    m_isCheckingEmail = false;
    m_lastCheckedEmail.reset();
    m_isPromoCodeFieldVisible = false;
    m_cuisineOptions.clear();
    m_selectedCuisines.clear();
    m_isLoadingCuisines = false;
    m_isCuisinePickerOpen = false;
    m_verificationState = VerificationState();
    m_verificationMethodOverride.reset();
    clearPendingOtp();
    m_isVerifyingOtp = false;
    m_otpSecondsRemaining = kResendSeconds;
    m_password.clear();
    m_obscurePassword = true;
    m_obscureConfirmPassword = true;
    m_isCompletingSignup = false;
    m_createdShopId.reset();
    m_createdSubdomain.reset();
    m_createdLastId.reset();
    emit changed();
}

}   // namespace onboarding
