#pragma once

#include "authentication/onboarding/model/onboarding_signup_models.h"
#include "authentication/onboarding/repository/onboarding_signup_repository.h"
#include "shared/country/country_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

namespace onboarding {

// The new-restaurant sign-up wizard's one state: the sub-step shown, the
// restaurant's and the owner's details, the e-mail checks, the cuisines, the
// verification by a one-time code and the sign-up itself. One instance for
// the process; the wizard resets it when it closes. Failures are toasts.
//
// The back end makes and checks the code: this holder only knows whether and
// when one was sent, and asks the back end about the code typed.
class OnboardingSignupProvider : public QObject {
    Q_OBJECT

public:
    static constexpr int kResendSeconds = 120;

    explicit OnboardingSignupProvider(OnboardingSignupRepository &repository, QObject *parent = nullptr);
    ~OnboardingSignupProvider() override;

    // The time the resend rule is judged by; the system clock unless set.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    int currentPageIndex() const { return m_currentPageIndex; }
    ManualEntryMode manualEntryMode() const { return m_manualEntryMode; }
    const RestaurantDetails &restaurantDetails() const { return m_restaurantDetails; }
    const CountryModel &manualSelectedCountry() const { return m_manualSelectedCountry; }
    const OwnerInfo &ownerInfo() const { return m_ownerInfo; }
    bool isEmailAvailable() const { return m_isEmailAvailable; }
    bool isEmailDeliverable() const { return m_isEmailDeliverable; }
    bool isCheckingEmail() const { return m_isCheckingEmail; }
    const std::optional<QString> &lastCheckedEmail() const { return m_lastCheckedEmail; }
    bool isPromoCodeFieldVisible() const { return m_isPromoCodeFieldVisible; }
    QList<CuisineOption> cuisineOptions() const { return m_cuisineOptions; }
    QList<CuisineOption> selectedCuisines() const { return m_selectedCuisines; }
    bool isLoadingCuisines() const { return m_isLoadingCuisines; }
    bool isCuisinePickerOpen() const { return m_isCuisinePickerOpen; }
    const VerificationState &verificationState() const { return m_verificationState; }
    bool isVerifyingOtp() const { return m_isVerifyingOtp; }
    bool hasOtpError() const { return m_hasOtpError; }
    // What the back end said of the last code typed.
    std::optional<OtpCheck> lastOtpCheck() const { return m_lastOtpCheck; }
    bool hasSentOtp() const { return m_otpSentAt.has_value(); }
    int otpSecondsRemaining() const { return m_otpSecondsRemaining; }
    const QString &password() const { return m_password; }
    bool obscurePassword() const { return m_obscurePassword; }
    bool obscureConfirmPassword() const { return m_obscureConfirmPassword; }
    bool isCompletingSignup() const { return m_isCompletingSignup; }
    const std::optional<QString> &createdShopId() const { return m_createdShopId; }

    void setCurrentPageIndex(int index);
    void setManualEntryMode(ManualEntryMode mode);
    void setManualSelectedCountry(const CountryModel &country);
    void setRestaurantDetailsFromManualEntry(const QString &name, const QString &area, const QString &city,
                                             const QString &state, const QString &country);
    // The business search offers no places: always empty, no request.
    QList<RestaurantDetails> searchGooglePlaces() const { return {}; }

    void setOwnerInfo(const QString &name, const QString &email, const QString &mobileNumber, const QString &dialCode,
                      const QString &promoCode);
    QCoro::Task<bool> checkEmail(QString email);
    void resetEmailAvailability();
    void resetEmailDeliverability();
    void revealPromoCodeField();
    void hidePromoCodeField();

    QCoro::Task<> loadCuisineOptions();
    void toggleCuisine(const CuisineOption &option);
    void removeCuisine(const CuisineOption &option);
    void toggleCuisinePicker();
    QString selectedCuisineTypeCsv() const;

    QString selectedCountryIso() const;
    bool isIndia() const { return selectedCountryIso() == QLatin1String("IN"); }
    VerificationMethod pendingVerificationMethod() const;
    void setPendingVerificationMethod(VerificationMethod method);
    void confirmVerificationMethod(VerificationMethod method);
    QString verificationTarget() const;
    QCoro::Task<bool> sendOtp();
    void startOtpTimer();
    void stopOtpTimer();
    static QString formatOtpTimer(int seconds);
    QCoro::Task<bool> submitOtp(QString code);
    void clearOtpError();

    void setPassword(const QString &value);
    void toggleObscurePassword();
    void toggleObscureConfirmPassword();
    QCoro::Task<bool> completeSignup(QString password);
    QCoro::Task<> addDummyMenu();
    // The same for a shop id kept from the sign-up; never fails.
    QCoro::Task<> addDummyMenuFor(QString shopId);

    void reset();

signals:
    void changed();

private:
    QDateTime now() const;
    void clearVerificationMethodOverride() { m_verificationMethodOverride.reset(); }
    void clearPendingOtp();
    // Where the back end sent the code, as it knows the owner by it.
    QString otpTarget() const;
    QString phoneTarget() const;
    QCoro::Task<std::optional<QString>> resolveAvailableSubdomain(QString name);
    QString resolveCurrencySymbol(const std::optional<QString> &value) const;
    QCoro::Task<bool> runSignup(QString password);

    OnboardingSignupRepository &m_repository;
    std::function<QDateTime()> m_clock;
    int m_currentPageIndex = 0;
    ManualEntryMode m_manualEntryMode = ManualEntryMode::cold;
    RestaurantDetails m_restaurantDetails;
    CountryModel m_manualSelectedCountry;
    OwnerInfo m_ownerInfo;
    bool m_isEmailAvailable = true;
    bool m_isEmailDeliverable = true;
    bool m_isCheckingEmail = false;
    std::optional<QString> m_lastCheckedEmail;
    bool m_isPromoCodeFieldVisible = false;
    QList<CuisineOption> m_cuisineOptions;
    QList<CuisineOption> m_selectedCuisines;
    bool m_isLoadingCuisines = false;
    bool m_isCuisinePickerOpen = false;
    VerificationState m_verificationState;
    std::optional<VerificationMethod> m_verificationMethodOverride;
    std::optional<QDateTime> m_otpSentAt;
    QString m_otpSentTo;
    bool m_isVerifyingOtp = false;
    bool m_hasOtpError = false;
    std::optional<OtpCheck> m_lastOtpCheck;
    QTimer *m_otpTimer = nullptr;
    int m_otpSecondsRemaining = kResendSeconds;
    QString m_password;
    bool m_obscurePassword = true;
    bool m_obscureConfirmPassword = true;
    bool m_isCompletingSignup = false;
    std::optional<QString> m_createdShopId;
    // What a sign-up made before a later step failed, so that a retry goes
    // on from there instead of making a second website.
    std::optional<QString> m_createdSubdomain;
    std::optional<QString> m_createdLastId;
};

}   // namespace onboarding
