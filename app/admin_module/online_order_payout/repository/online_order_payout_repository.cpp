/*
 * Sends the three payout requests and reduces each reply to a small result struct. Two things are
 * kept apart in it: whether the call got through, which is the failure, and whether the server
 * agreed, which is read from the body's status field. A caller therefore has to check the failure
 * first and the success or the list afterwards. Only request URLs are logged.
 */
#include "admin_module/online_order_payout/repository/online_order_payout_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"

#include <QDebug>

namespace payout {

namespace {

using json = nlohmann::ordered_json;

// Read anew for each request, so a changed shop id applies from the next call. Without one the
// query still carries the parameter, empty.
QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

// A server error counts as no failure because the server did reply; the callers then see it as a
// missing list or as success being false. The error is looked at only when there was no answer.
CallFailure failureOf(const ApiResult &result)
{
    if (result.answered() || result.error().kind == ApiErrorKind::ServerError)
        return CallFailure::None;
    if (result.error().kind == ApiErrorKind::Timeout)
        return CallFailure::Timeout;
    if (result.error().kind == ApiErrorKind::NoConnection)
        return CallFailure::NoConnection;
    return CallFailure::Other;
}

// Only a JSON boolean true passes; the text "true" or the number 1 does not. The type is tested
// first because get<bool>() throws on other types.
bool statusTrue(const json &body)
{
    const json &status = textform::at(body, "status");
    return status.is_boolean() && status.get<bool>();
}

}   // namespace

// Applies to requests made after the call; one already sent keeps the timeout it was given.
void OnlineOrderPayoutRepository::setTimeouts(std::chrono::milliseconds list, std::chrono::milliseconds post,
                                              std::chrono::milliseconds connect)
{
    m_listTimeout = list;
    m_postTimeout = post;
    m_connectTimeout = connect;
}

// Looks for each phrase anywhere in the message, with letter case counting, and the first hit
// wins. "Invalid IFSC Code given" gives the translated IFSC text, while "invalid ifsc code"
// matches nothing and is returned as it came.
QString OnlineOrderPayoutRepository::shownMessage(const QString &serverMessage)
{
    static const std::pair<const char *, const char *> known[] = {
        {"invalid for business type", "setting_the_company_pan_number_field_is_invalid_for_business"},
        {"Merchant email already exists", "setting_merchant_email_already_exists_for_account"},
        {"The phone format is invalid.", "setting_the_phone_format_is_invalid"},
        {"Invalid IFSC Code", "setting_invalid_ifsc_code"},
    };
    for (const auto &[phrase, key] : known)
        if (serverMessage.contains(QLatin1String(phrase)))
            return l10n::tr(key);
    return serverMessage;
}

QCoro::Task<OnlineOrderPayoutRepository::Accounts> OnlineOrderPayoutRepository::getPayoutDetails()
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/Stripe/GetRazorpayBankDetails"));
    request.query.addQueryItem(QStringLiteral("shopId"), queryLiteral(shopId()));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = m_listTimeout;
    // The URL has to be read before the request is moved into send().
    qDebug().noquote() << "getPayoutDetails URL: " + m_client.urlFor(request).toString();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    Accounts accounts;
    accounts.failure = failureOf(result);
    if (result.ok() && statusTrue(result.value().body)) {
        const json &list = textform::at(result.value().body, "result");
        if (list.is_array()) {
            QList<RazorpayBankDetailModel> read;
            // An entry that is not an object becomes a blank account with id 0, so the list keeps
            // the server's length.
            for (const json &entry : list)
                read.append(RazorpayBankDetailModel::fromJson(entry.is_object() ? entry : json::object()));
            accounts.list = read;
        }
    }
    co_return accounts;
}

QCoro::Task<OnlineOrderPayoutRepository::Posted>
OnlineOrderPayoutRepository::postPayoutData(PayoutOnboardingModel model)
{
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Admin, QStringLiteral("/api/Stripe/OnboardRazorpay"), model.toJson());
    request.successRule = SuccessRule::AnyJson;
    request.timeout = m_postTimeout;
    qDebug().noquote() << "url:" << m_client.urlFor(request).toString();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    Posted posted;
    posted.failure = failureOf(result);
    // Without an answer there is no body to read. A server error gets a message such as "Failed
    // with status 500", and since its failure is None the provider shows that text in the toast
    // for a refused onboarding. Other errors leave the message empty and are told by the failure.
    if (!result.answered()) {
        if (result.error().kind == ApiErrorKind::ServerError)
            posted.message = QStringLiteral("Failed with status ") + QString::number(result.error().status);
        co_return posted;
    }
    const json &body = result.answerBody();
    posted.message = shownMessage(textform::textOf(textform::at(body, "message")).value_or(QString()));
    posted.success = statusTrue(body);
    co_return posted;
}

QCoro::Task<OnlineOrderPayoutRepository::Connected> OnlineOrderPayoutRepository::razorpayDisable(QString id)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/Stripe/ConnectRazorpay"));
    request.query.addQueryItem(QStringLiteral("id"), queryLiteral(id));
    request.query.addQueryItem(QStringLiteral("shopId"), queryLiteral(shopId()));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = m_connectTimeout;
    qDebug().noquote() << "razorpayDisable:" << m_client.urlFor(request).toString();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    Connected connected;
    connected.failure = failureOf(result);
    // Success false with no failure means the server replied without agreeing, which the provider
    // toasts differently from a lost connection.
    connected.success = result.answered() && statusTrue(result.answerBody());
    co_return connected;
}

}   // namespace payout
