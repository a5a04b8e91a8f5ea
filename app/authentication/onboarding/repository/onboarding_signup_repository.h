#pragma once

#include "authentication/onboarding/model/onboarding_signup_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

class ApiClient;
struct ApiRequest;
class ApiResult;

namespace onboarding {

// What the back end said of an entered one-time code.
enum class OtpCheck {
    accepted,
    wrong,     // not the code; tries are left
    expired,   // older than the back end keeps codes, or none was sent
    locked,    // too many wrong tries: a new code must be sent
    failed,    // no answer
};

// Every web call of the new-restaurant sign-up. No state; every failure
// comes back as the call's failure result with a log line naming the
// operation and the kind of failure, never an address, a code or a password.
//
// The back end makes, sends and checks the one-time code itself: the
// program never sees the code it sent, only the answer to the one typed.
class OnboardingSignupRepository {
public:
    explicit OnboardingSignupRepository(ApiClient &client);

    // True unless the server answers exactly "Available"'s opposite: an
    // outage must not block the sign-up.
    QCoro::Task<bool> checkEmailAvailability(QString email);
    QCoro::Task<bool> checkEmailValidity(QString email);
    // The back end sends a fresh code by text message, e-mail or WhatsApp.
    QCoro::Task<bool> sendMobileOtp(QString phone);
    QCoro::Task<bool> sendEmailOtp(QString email, QString name);
    QCoro::Task<bool> sendWhatsappOtp(QString phone);
    // `target` is the phone (digits with the calling code) or the e-mail the
    // code went to.
    QCoro::Task<OtpCheck> verifyOtp(QString target, QString code);
    QCoro::Task<QList<CuisineOption>> getCuisineList();
    // False on any failure: a web-store address is never taken on a guess.
    QCoro::Task<bool> checkSubdomainAvailability(QString subdomain);
    struct SaveReply {
        nlohmann::ordered_json data;
        QString responseCode;
    };
    QCoro::Task<std::optional<SaveReply>> saveFreeRestaurantWebsite(RestaurantSignupRequest request);
    // The password goes in the body of a POST, never in an address.
    QCoro::Task<std::optional<QString>> updateFreeRestaurantWebsite(QString lastId, QString password);
    QCoro::Task<nlohmann::ordered_json> getShopDetails(QString shopId);
    QCoro::Task<> setStoreBusinessType(QString shopId);
    QCoro::Task<> setDummyDataForRestaurant(QString shopId);

private:
    QCoro::Task<ApiResult> send(ApiRequest request, const char *operation);
    QCoro::Task<bool> sendOtp(QString channel, QString target, QString name);

    ApiClient &m_client;
};

}   // namespace onboarding
