/*
 * Makes the sign-up's web calls: each method builds a request, passes it through the shared send,
 * and reduces the reply to a small value for the caller. Since send hands failures back unchanged,
 * each method decides for itself what a failed call means. The two e-mail checks then let the
 * address pass, while the subdomain check and the one-time code do not. The last two calls, which
 * fill in a new shop, report nothing back. The client is held by reference and must outlive the
 * calls under way.
 */
#include "authentication/onboarding/repository/onboarding_signup_repository.h"

#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QDebug>

using namespace std::chrono_literals;

namespace onboarding {

namespace {

using json = nlohmann::ordered_json;

const QString kAdmin = QStringLiteral("/api/TablorixWD");

// Common start of the GET calls. The default rule suits callers that read JSON; AnyBody is passed
// where the reply may be plain text or is not read at all.
ApiRequest getting(ApiEndpoint endpoint, const QString &path, std::chrono::milliseconds timeout,
                   SuccessRule rule = SuccessRule::AnyJson)
{
    ApiRequest request = ApiRequest::get(endpoint, path);
    request.timeout = timeout;
    request.successRule = rule;
    return request;
}

void addQuery(ApiRequest &request, const char *key, const QString &value)
{
    request.query.addQueryItem(QString::fromLatin1(key), queryLiteral(value));
}

// The reply's text, or the text a JSON string reply holds.
QString replyText(const QByteArray &raw)
{
    // A bare Available and the same word in JSON quotes both come out as Available. JSON of
    // another kind, such as a number or an object, is returned as its trimmed raw text.
    const QString text = QString::fromUtf8(raw).trimmed();
    const json parsed = jsonutil::parseOrDiscarded(raw);
    if (!parsed.is_discarded() && parsed.is_string())
        return QString::fromStdString(parsed.get<std::string>()).trimmed();
    return text;
}

}   // namespace

OnboardingSignupRepository::OnboardingSignupRepository(ApiClient &client) : m_client(client) {}

// Single way out to the client for this class. `operation` is read after the wait, so it must live
// until the call ends; the callers pass string literals. The log line holds this label and the
// kind of failure, not the request's values.
QCoro::Task<ApiResult> OnboardingSignupRepository::send(ApiRequest request, const char *operation)
{
    auto sending = m_client.send(std::move(request));
    ApiResult result = co_await std::move(sending);
    if (!result.ok())
        qDebug().noquote()
            << QStringLiteral("Error %1: %2").arg(QLatin1String(operation), apiFailureKind(result.error()));
    co_return result;
}

QCoro::Task<bool> OnboardingSignupRepository::checkEmailAvailability(QString email)
{
    ApiRequest request =
        getting(ApiEndpoint::Admin, kAdmin + QStringLiteral("/CheckEmailAvailability"), 15s, SuccessRule::AnyBody);
    addQuery(request, "Email", email);
    auto asking = send(std::move(request), "checking e-mail availability");
    const ApiResult result = co_await std::move(asking);
    // A failed call counts as available, so an outage does not stop the sign-up here; true is
    // therefore no proof that the address is free.
    if (!result.ok())
        co_return true;
    // Exactly the positive word: "Not Available" holds "Available" too.
    co_return replyText(result.value().raw) == QLatin1String("Available");
}

QCoro::Task<bool> OnboardingSignupRepository::checkEmailValidity(QString email)
{
    ApiRequest request = getting(ApiEndpoint::Admin, QStringLiteral("/verify-email/email-check.php"), 15s);
    addQuery(request, "email", email);
    auto asking = send(std::move(request), "checking e-mail validity");
    const ApiResult result = co_await std::move(asking);
    // As in checkEmailAvailability, a failed call lets the address pass.
    if (!result.ok())
        co_return true;
    const json &body = result.value().body;
    // Here the call itself worked, but the checker reports no success, and that does count against
    // the address.
    if (textform::text(body, "status") != QLatin1String("success"))
        co_return false;
    const QString verdict = textform::text(body, "result");
    // "unknown" passes along with "valid", so only a definite other verdict or a missing one turns
    // the address down.
    co_return verdict == QLatin1String("valid") || verdict == QLatin1String("unknown");
}

// Shared by the three senders below, which differ in the channel and in whether they give a name.
// True means the request was accepted; the code itself is not part of the reply read here.
QCoro::Task<bool> OnboardingSignupRepository::sendOtp(QString channel, QString target, QString name)
{
    ApiRequest request = ApiRequest::post(
        ApiEndpoint::Admin, kAdmin + QStringLiteral("/SendSignupOTP"),
        json{{"channel", channel.toStdString()}, {"target", target.toStdString()}, {"name", name.toStdString()}});
    request.timeout = 15s;
    auto sending = send(std::move(request), "sending the sign-up code");
    const ApiResult result = co_await std::move(sending);
    co_return result.ok();
}

// Not a coroutine itself: it hands on the task of sendOtp, which takes its arguments by value and
// so keeps them for the whole wait. The name goes out as an empty text.
QCoro::Task<bool> OnboardingSignupRepository::sendMobileOtp(QString phone)
{
    return sendOtp(QStringLiteral("sms"), std::move(phone), QString());
}

// The one channel of the three that passes the owner's name along.
QCoro::Task<bool> OnboardingSignupRepository::sendEmailOtp(QString email, QString name)
{
    return sendOtp(QStringLiteral("email"), std::move(email), std::move(name));
}

QCoro::Task<bool> OnboardingSignupRepository::sendWhatsappOtp(QString phone)
{
    return sendOtp(QStringLiteral("whatsapp"), std::move(phone), QString());
}

// `target` has to be the address or number the code was sent to, as the request names nothing else
// to find the code by.
QCoro::Task<OtpCheck> OnboardingSignupRepository::verifyOtp(QString target, QString code)
{
    ApiRequest request = ApiRequest::post(ApiEndpoint::Admin, kAdmin + QStringLiteral("/VerifySignupOTP"),
                                          json{{"target", target.toStdString()}, {"otp", code.toStdString()}});
    request.timeout = 15s;
    auto sending = send(std::move(request), "checking the sign-up code");
    const ApiResult result = co_await std::move(sending);
    if (result.ok())
        co_return OtpCheck::accepted;
    // Tested before the status is read, so that a call that failed without a refusal is not shown
    // to the owner as a wrong code.
    if (!result.refusal())
        co_return OtpCheck::failed;
    const QString status = textform::text(result.error().body, "status");
    if (status == QLatin1String("locked"))
        co_return OtpCheck::locked;
    if (status == QLatin1String("expired"))
        co_return OtpCheck::expired;
    // A refusal with another status, or with none, counts as a wrong code.
    co_return OtpCheck::wrong;
}

// An empty list stands for a failed call, a reply without success and a reply without cuisines
// alike; the caller cannot tell them apart.
QCoro::Task<QList<CuisineOption>> OnboardingSignupRepository::getCuisineList()
{
    ApiRequest request =
        getting(ApiEndpoint::Main, QStringLiteral("/api/RestaurantProfile/GetShopTypesAndCuisine"), 10s);
    auto asking = send(std::move(request), "loading the cuisines");
    const ApiResult result = co_await std::move(asking);
    QList<CuisineOption> options;
    if (!result.ok())
        co_return options;
    const json &body = result.value().body;
    const json &success = textform::at(body, "success");
    if (!success.is_boolean() || !success.get<bool>())
        co_return options;
    const json &list = textform::at(textform::at(body, "data"), "cuisineTypes");
    // Entries are not filtered: one that is no object becomes an option with id 0 and an empty
    // name.
    if (list.is_array())
        for (const json &entry : list)
            options.append(CuisineOption::fromJson(entry));
    co_return options;
}

QCoro::Task<bool> OnboardingSignupRepository::checkSubdomainAvailability(QString subdomain)
{
    ApiRequest request = getting(ApiEndpoint::Admin, kAdmin + QStringLiteral("/CheckSubdomainAvailability"), 15s);
    addQuery(request, "subdomain", subdomain);
    auto asking = send(std::move(request), "checking the web-store address");
    const ApiResult result = co_await std::move(asking);
    // The reverse of the e-mail check: a failed call counts as taken, so a name is used only once
    // the server has confirmed it. The whole word must match, as "Not Available" contains it too.
    co_return result.ok() && textform::text(result.value().body, "message").trimmed() == QLatin1String("Available");
}

QCoro::Task<std::optional<OnboardingSignupRepository::SaveReply>>
OnboardingSignupRepository::saveFreeRestaurantWebsite(RestaurantSignupRequest values)
{
    ApiRequest request = getting(ApiEndpoint::Admin, kAdmin + QStringLiteral("/SaveFreeRestaurantWebsiteWD"), 20s);
    // Pairs each query key with a field of `values`. The pointers stay valid because `values` is
    // the coroutine's own copy. The subdomain goes out under two keys with the same text.
    const std::pair<const char *, const QString *> keys[] = {
        {"fname", &values.firstName},
        {"lname", &values.lastName},
        {"uemail", &values.email},
        {"shopname", &values.shopName},
        {"subdomain", &values.subdomain},
        {"new_subdomain", &values.subdomain},
        {"country_code", &values.countryCode},
        {"txt_user_mobileno", &values.mobileNumber},
        {"txt_user_promocode", &values.promoCode},
        {"txt_country", &values.country},
        {"txt_state", &values.state},
        {"txt_city", &values.city},
        {"txt_area", &values.area},
        {"txt_pincode", &values.pincode},
        {"txt_latitude", &values.latitude},
        {"txt_longitude", &values.longitude},
        {"txt_address", &values.address},
        {"cuisine_type", &values.cuisineType},
    };
    // Empty fields are sent as well, with an empty value; " Asha " goes out as "Asha".
    for (const auto &[key, value] : keys)
        addQuery(request, key, value->trimmed());
    auto asking = send(std::move(request), "creating the restaurant's website");
    const ApiResult result = co_await std::move(asking);
    // Gives up only when there was no answer. A refusal that carries a body is passed on with its
    // response_code, for the caller to judge.
    if (!result.answered())
        co_return std::nullopt;
    const json &body = result.answerBody();
    co_return SaveReply{textform::at(body, "data"), textform::text(body, "response_code")};
}

// `lastId` tells the server which record to complete, so the website must have been saved before.
// The password goes in the request body exactly as given, not trimmed like the fields of the save,
// since spaces may be part of it.
QCoro::Task<std::optional<QString>> OnboardingSignupRepository::updateFreeRestaurantWebsite(QString lastId,
                                                                                            QString password)
{
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Admin, kAdmin + QStringLiteral("/UpdateFreeRestaurantWebsiteRMS"),
                         json{{"last_id", lastId.toStdString()}, {"password", password.toStdString()}});
    request.timeout = 20s;
    request.successRule = SuccessRule::AnyJson;
    auto asking = send(std::move(request), "setting the restaurant's password");
    const ApiResult result = co_await std::move(asking);
    if (!result.ok())
        co_return std::nullopt;
    co_return textform::textOf(textform::at(result.value().body, "data"));
}

QCoro::Task<json> OnboardingSignupRepository::getShopDetails(QString shopId)
{
    ApiRequest request = getting(ApiEndpoint::Admin, kAdmin + QStringLiteral("/GetShopDetailsWDRMS"), 15s);
    addQuery(request, "shopId", shopId);
    auto asking = send(std::move(request), "loading the new shop's details");
    const ApiResult result = co_await std::move(asking);
    // Returned on each failure below, so the caller gets an object in every case and can look up
    // keys without testing the type first.
    json details = json::object();
    if (!result.ok())
        co_return details;
    const json &data = textform::at(result.value().body, "data");
    // "data" is a text that itself holds JSON, as in {"data": "{\"id\": 5}"}, so it needs a second
    // parse; an object placed there directly is not read.
    if (!data.is_string())
        co_return details;
    json parsed = jsonutil::parseOrDiscarded(data.get<std::string>());
    // Text that does not parse, or parses to something like a list, leaves the empty object in
    // place.
    if (parsed.is_object())
        details = std::move(parsed);
    co_return details;
}

// The result is dropped: a failure shows up only in the log line of send, and the caller goes on
// either way.
QCoro::Task<> OnboardingSignupRepository::setStoreBusinessType(QString shopId)
{
    ApiRequest request = getting(ApiEndpoint::Main, QStringLiteral("/api/DashboardMaster/SetStoreBusinessType"), 15s,
                                 SuccessRule::AnyBody);
    addQuery(request, "shop_id", shopId);
    addQuery(request, "type_id", QStringLiteral("6"));
    auto asking = send(std::move(request), "setting the business type");
    co_await std::move(asking);
}

QCoro::Task<> OnboardingSignupRepository::setDummyDataForRestaurant(QString shopId)
{
    ApiRequest request =
        getting(ApiEndpoint::Admin, kAdmin + QStringLiteral("/AddDemoDataForPOSCustomer"), 15s, SuccessRule::AnyBody);
    addQuery(request, "shop_id", shopId);
    auto asking = send(std::move(request), "adding the demo menu");
    // Awaited although the result is not used, so that the caller's next step starts only after
    // this call has ended, well or badly.
    co_await std::move(asking);
}

}   // namespace onboarding
