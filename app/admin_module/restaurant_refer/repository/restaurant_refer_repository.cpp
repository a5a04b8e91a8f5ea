/*
 * Sends the referral programme's requests through the shared ApiClient and turns the replies into
 * models or raw JSON. The referral reads go through getData, which adds the shop id, checks the
 * reply's envelope and returns only its data; create and claim go through post, which returns the
 * whole reply. The public methods then insist on a JSON object and let the models' fromJson read
 * it. The restaurant search builds its own request and handles errors in its own way.
 */
#include "admin_module/restaurant_refer/repository/restaurant_refer_repository.h"

#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include <QUrl>

#include <chrono>

namespace restaurantrefer {

namespace {

constexpr std::chrono::seconds kTimeout(15);

// Gives an empty id when the preferences are not open or hold no shop id; the request is still
// sent with it.
QString shopId()
{
    return AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString();
}

ApiRequest referralGet(const QString &path)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, path);
    request.timeout = kTimeout;
    request.successRule = SuccessRule::AnyJson;
    // Encoded as a query value, so that a stored id cannot add items.
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId()));
    return request;
}

// The client's own error for a lost connection or a time-out, so that the
// holder tells them apart; the operation's text for anything else.
[[noreturn]] void fail(const ApiResult &result, const QString &failureText)
{
    // error() is read only on a result that is not ok; one that is ok but unanswered falls through
    // to the operation's text.
    if (!result.ok()) {
        const ApiErrorKind kind = result.error().kind;
        if (kind == ApiErrorKind::NoConnection || kind == ApiErrorKind::Timeout)
            throw OperationFailure(result.error());
    }
    throw OperationFailure(failureText);
}

// `what` names the part in the error text, as in "the list is not a JSON object". The error is a
// MapFormError, not an OperationFailure.
Json objectOrFail(const Json &value, const char *what)
{
    if (!value.is_object())
        throw textform::MapFormError(std::string(what) + " is not a JSON object");
    return value;
}

}   // namespace

// Only a reference is kept, so the client must outlive the repository.
RestaurantReferRepository::RestaurantReferRepository(ApiClient &client) : m_client(client) {}

QString RestaurantReferRepository::detailsPath(const QString &id)
{
    return QStringLiteral("/api/referral/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

Json RestaurantReferRepository::createBody(const QString &shopId, const QString &countryCode, const QString &email,
                                           const QString &restaurantName, const QString &whatsappNumber)
{
    return Json{{"shop_id", shopId.toStdString()},
                {"restaurant_name", restaurantName.toStdString()},
                {"city", ""},
                {"country_code", countryCode.toStdString()},
                {"whatsapp_number", whatsappNumber.toStdString()},
                {"email", email.toStdString()}};
}

// The shop id goes as a JSON number when it is digits only and fits 64 bits, else as text: "42"
// gives 42, while "-42", "A7" and an empty id stay texts. Leading zeros are lost on the number
// path, so "007" is sent as 7.
Json RestaurantReferRepository::claimBody(const QString &shopId, int planId, int referralProgressId)
{
    bool whole = false;
    const qint64 number = shopId.toLongLong(&whole);
    // toLongLong alone would also accept a sign or surrounding blanks, hence the check of each
    // character.
    const bool digitsOnly =
        whole && !shopId.isEmpty() && std::all_of(shopId.cbegin(), shopId.cend(), [](QChar c) { return c.isDigit(); });
    return Json{{"shop_id", digitsOnly ? Json(number) : Json(shopId.toStdString())},
                {"referral_progress_id", referralProgressId},
                {"plan_id", planId}};
}

// The texts are taken by value because the coroutine suspends at the co_await, when a caller's
// temporaries may already be gone.
QCoro::Task<Json> RestaurantReferRepository::getData(QString path, QString failureText)
{
    auto sending = m_client.send(referralGet(path));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered())
        fail(result, failureText);
    // body, success and data refer into result, which lives until the coroutine ends; the copy in
    // out is what leaves it.
    const Json &body = result.answerBody();
    if (!body.is_object())
        throw OperationFailure(failureText);
    const Json &success = textform::at(body, "success");
    const Json &data = textform::at(body, "data");
    // Only a JSON true passes: the text "true" or the number 1 fails just as false does, and so
    // does a null data, all with the operation's text.
    if (!success.is_boolean() || !success.get<bool>() || data.is_null())
        throw OperationFailure(failureText);
    Json out = data;
    co_return out;
}

QCoro::Task<Json> RestaurantReferRepository::post(QString path, Json body, QString failureText)
{
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, path, std::move(body));
    request.timeout = kTimeout;
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // Only the status counts: a refusal in the body is the holder's to read.
    if (!result.answered())
        fail(result, failureText);
    // A reply that is no object fails as a reading error, even though the server may already have
    // carried out the create or claim.
    Json out = objectOrFail(result.answerBody(), "the reply");
    co_return out;
}

QCoro::Task<Json> RestaurantReferRepository::getReferralProfile()
{
    auto reading = getData(QStringLiteral("/api/referral/profile"), QStringLiteral("Failed to load profile"));
    const Json data = co_await std::move(reading);
    Json out = objectOrFail(data, "the profile");
    co_return out;
}

QCoro::Task<ReferralOverviewModel> RestaurantReferRepository::getOverview()
{
    auto reading = getData(QStringLiteral("/api/referral/overview"), QStringLiteral("Failed to load overview"));
    const Json data = co_await std::move(reading);
    ReferralOverviewModel overview = ReferralOverviewModel::fromJson(objectOrFail(data, "the overview"));
    co_return overview;
}

QCoro::Task<ReferralListDataModel> RestaurantReferRepository::getReferralListData()
{
    auto reading = getData(QStringLiteral("/api/referral/list"), QStringLiteral("Failed to load referrals list"));
    const Json data = co_await std::move(reading);
    ReferralListDataModel list = ReferralListDataModel::fromJson(objectOrFail(data, "the list"));
    co_return list;
}

QCoro::Task<ReferralModel> RestaurantReferRepository::getReferralDetails(QString id)
{
    auto reading = getData(detailsPath(id), QStringLiteral("Failed to load referral details"));
    const Json data = co_await std::move(reading);
    ReferralModel referral = ReferralModel::fromJson(objectOrFail(data, "the referral"));
    co_return referral;
}

QCoro::Task<Json> RestaurantReferRepository::createReferral(QString countryCode, QString email, QString restaurantName,
                                                            QString whatsappNumber)
{
    auto posting = post(QStringLiteral("/api/referral/create"),
                        createBody(shopId(), countryCode, email, restaurantName, whatsappNumber),
                        QStringLiteral("Failed to create referral"));
    Json reply = co_await std::move(posting);
    co_return reply;
}

QCoro::Task<Json> RestaurantReferRepository::claimReferral(int planId, int referralProgressId)
{
    auto posting = post(QStringLiteral("/api/referral/claim"), claimBody(shopId(), planId, referralProgressId),
                        QStringLiteral("Failed to claim referral"));
    Json reply = co_await std::move(posting);
    co_return reply;
}

QCoro::Task<QList<Json>> RestaurantReferRepository::getGooglePlaceSuggestions(QString query)
{
    QList<Json> places;
    // Blanks are cut only for this check: "  ab " counts 2 characters and sends nothing, while a
    // long enough query goes out untrimmed.
    if (query.trimmed().size() < 3)
        co_return places;
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/maps/api/place/textsearch/json"));
    request.service = QString::fromLatin1(kPlaceSearchService);
    request.successRule = SuccessRule::AnyJson;
    request.query.addQueryItem(QStringLiteral("query"), queryLiteral(query));
    request.query.addQueryItem(QStringLiteral("type"), QStringLiteral("restaurant"));
    // The key is looked up by request.service, so the service has to be set before this line.
    request.query.addQueryItem(QStringLiteral("key"), queryLiteral(m_client.settings().service(request.service).key));
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered()) {
        const ApiError &error = result.error();
        // A server error only means no suggestions; other errors are thrown as the client's own
        // error, since the search has no failure text.
        if (error.kind == ApiErrorKind::ServerError)
            co_return places;
        throw OperationFailure(error);
    }
    const Json &results = textform::at(result.answerBody(), "results");
    // A results field that is no array gives an empty list instead of an error.
    if (results.is_array())
        for (const Json &place : results)
            places.append(place);
    co_return places;
}

}   // namespace restaurantrefer
