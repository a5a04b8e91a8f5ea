/*
 * Carries out the offers' server calls and turns the replies into records, messages or send
 * outcomes. Reads go through getAnswer(), writes build their own POST, and both pass through
 * send(), which lets refusals arrive as ordinary bodies. The code after the call therefore decides
 * what a refusal means: an empty list, no value, or just the server's message. Failed calls and
 * replies of the wrong shape are thrown as OperationFailure. Banner pictures are the exception, as
 * they are downloaded outside the API client and a failure there gives empty text.
 */
#include "admin_module/real_time_offer/repository/real_time_offer_repository.h"

#include "core/network/api_client.h"
#include "core/network/reply_wait.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace realtimeoffer {

namespace {

QString shopId()
{
    // Read afresh for each request, so a change of shop takes effect with the next call. Without a
    // stored shop the id is sent empty.
    return AppPref::getShopId().value_or(QString());
}

bool isWebAddress(const QString &path)
{
    const QUrl url(path);
    // The prefix alone would let through "httpfile" or "http:banner.png"; the first has no http
    // scheme and the second no host.
    return path.startsWith(QLatin1String("http")) && url.isValid()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty();
}

// The reply's JSON when the server answered 200 (accepting or refusing);
// a failure with `words` and the status for any other status.
Json answerOf(const ApiResult &result, const QString &words)
{
    if (!result.answered()) {
        // A status from the server is appended to the caller's words, as in "Failed to fetch
        // offers: 500". Other errors, which have no such status to show, are passed on as they
        // are.
        if (result.error().kind == ApiErrorKind::ServerError)
            throw OperationFailure(words + QString::number(result.error().status));
        throw OperationFailure(result.error());
    }
    // A 200 whose body does not parse is a failure too. What is returned is valid JSON but may be
    // of whatever type, so dataOf() and messageOf() still check for an object.
    QString error;
    std::optional<Json> body = jsonutil::parse(result.answerRaw(), &error);
    if (!body)
        throw OperationFailure(QStringLiteral("the reply is not JSON: ") + error);
    return std::move(*body);
}

bool successTrue(const Json &body)
{
    const Json &flag = textform::at(body, "success");
    // Strict on purpose of type: the text "true" or the number 1 does not count as success.
    return flag.is_boolean() && flag.get<bool>();
}

const Json &dataOf(const Json &body)
{
    // The result refers into `body`, so the caller must keep the reply alive while using it; the
    // callers below hold it in a local named `answer` or take it by reference.
    if (!body.is_object())
        throw OperationFailure(QStringLiteral("the reply is not a JSON object"));
    return textform::at(body, "data");
}

bool isNullText(const Json &value)
{
    // The server may send the word "null" as a string; the callers treat it like a real null.
    return value.is_string() && value.get<std::string>() == "null";
}

// The reply's "message" as text, empty when missing or null.
QString messageOf(const Json &body)
{
    if (!body.is_object())
        throw OperationFailure(QStringLiteral("the reply is not a JSON object"));
    // The "success" flag is not looked at, so the text of a refusal sent with status 200 is
    // returned in the same way as that of an acceptance.
    const Json &message = textform::at(body, "message");
    if (message.is_null())
        return {};
    return textform::textOf(message).value_or(jsonutil::toQString(message.dump()));
}

QList<RealTimeOfferModel> readOffers(const Json &list)
{
    return textform::listOf<RealTimeOfferModel>(list, "data", &RealTimeOfferModel::fromJson);
}

}   // namespace

// Pictures get a network manager of their own, because their addresses are complete and do not go
// through the client's endpoints and request rules.
RealTimeOfferRepository::RealTimeOfferRepository(ApiClient &client)
    : m_client(client), m_downloads(std::make_unique<QNetworkAccessManager>())
{
}

// Defined here, where QNetworkAccessManager is a complete type, which deleting it through the
// smart pointer requires.
RealTimeOfferRepository::~RealTimeOfferRepository() = default;

QString RealTimeOfferRepository::webBase() const
{
    QString base = m_client.settings().baseUrl(ApiEndpoint::Web).toString();
    // Removes all trailing slashes, so "host//" becomes "host" and a path starting with "/" can be
    // joined on without doubling it.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

QList<RealTimeOfferModel> RealTimeOfferRepository::offersOf(const Json &body)
{
    // The shape is checked before the flag: a reply that is not an object throws, while a refusal,
    // a null or data that is not a list gives an empty list. A caller cannot tell a refusal from a
    // shop without offers.
    const Json &data = dataOf(body);
    if (!successTrue(body) || data.is_null() || isNullText(data) || !data.is_array())
        return {};
    return readOffers(data);
}

QList<OfferBookingModel> RealTimeOfferRepository::bookingsOf(const Json &reply)
{
    // Three shapes are accepted: a bare list, a list under "data", and a list under "data" that is
    // itself encoded as a JSON string, such as "[{...}]". A string that does not parse stays a
    // string and so ends as an empty list below.
    Json value = reply;
    if (reply.is_object() && reply.contains("data")) {
        value = reply["data"];
        if (value.is_string() && !value.get<std::string>().empty()) {
            if (std::optional<Json> decoded = jsonutil::parse(jsonutil::toQString(value.get<std::string>())))
                value = std::move(*decoded);
        }
    }
    if (!value.is_array())
        return {};
    return textform::listOf<OfferBookingModel>(value, "data", &OfferBookingModel::fromJson);
}

SendOutcome RealTimeOfferRepository::triggerOutcome(int status, const QByteArray &raw)
{
    // Another status is reported as an outcome, for example {false, "status 500"}, and its body is
    // not read. A 200 that is not JSON throws instead.
    if (status != 200)
        return {false, QStringLiteral("status %1").arg(status)};
    QString error;
    const std::optional<Json> body = jsonutil::parse(raw, &error);
    if (!body)
        throw OperationFailure(QStringLiteral("the trigger's reply is not JSON: ") + error);
    // Three signs of success are tried in turn: the flag, a "status" of exactly "success", and
    // last a message containing "success" in upper or lower case, such as "Sent Successfully". If
    // none fits, the trimmed message is returned as the reason and may be empty.
    if (successTrue(*body))
        return {true, {}};
    const Json &state = textform::at(*body, "status");
    if (state.is_string() && state.get<std::string>() == "success")
        return {true, {}};
    const std::optional<QString> message =
        body->is_object() && body->contains("message") ? textform::textOf((*body)["message"]) : std::nullopt;
    if (message && message->toLower().contains(QLatin1String("success")))
        return {true, {}};
    return {false, message.value_or(QString()).trimmed()};
}

// Not a coroutine itself: the limit and the success rule are set at the moment of the call, and
// the client's own task is handed back for the caller to await.
QCoro::Task<ApiResult> RealTimeOfferRepository::send(ApiRequest request)
{
    // Every call's limit; the replies are read here, refusals included.
    request.timeout = m_timeout;
    request.successRule = SuccessRule::AnyBody;
    return m_client.send(std::move(request));
}

// The arguments are taken by value because they must outlive the suspension; the callers pass
// temporaries that are gone before the reply arrives.
QCoro::Task<Json> RealTimeOfferRepository::getAnswer(ApiEndpoint endpoint, QString path,
                                                     QList<std::pair<QString, QString>> query, QString failWords)
{
    ApiRequest request = ApiRequest::get(endpoint, path);
    // Values are added as given, so encoding is the caller's part: the methods below pass text
    // through queryLiteral() and numbers directly.
    for (const auto &[name, value] : query)
        request.query.addQueryItem(name, value);
    auto sending = send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const Json answer = answerOf(result, failWords);
    co_return answer;
}

// The three public getters differ only in `status`: 2 for all offers, 1 for the active and 0 for
// the inactive ones.
QCoro::Task<QList<RealTimeOfferModel>> RealTimeOfferRepository::fetchOffers(int status)
{
    auto asking = getAnswer(
        ApiEndpoint::Main, QStringLiteral("/api/OfferMaster/GetAllRestaurantsOffersRMS2026"),
        {{QStringLiteral("shop_id"), queryLiteral(shopId())}, {QStringLiteral("status"), QString::number(status)}},
        QStringLiteral("Failed to fetch offers: "));
    const Json answer = co_await std::move(asking);
    const QList<RealTimeOfferModel> offers = offersOf(answer);
    co_return offers;
}

QCoro::Task<QList<RealTimeOfferModel>> RealTimeOfferRepository::getAllOffers()
{
    return fetchOffers(2);
}

QCoro::Task<QList<RealTimeOfferModel>> RealTimeOfferRepository::getActiveOffers()
{
    return fetchOffers(1);
}

QCoro::Task<QList<RealTimeOfferModel>> RealTimeOfferRepository::getInactiveOffers()
{
    return fetchOffers(0);
}

QCoro::Task<std::optional<HappyHourDashboardModel>> RealTimeOfferRepository::getHappyHourDashboard()
{
    auto asking = getAnswer(ApiEndpoint::Main, QStringLiteral("/api/OfferMaster/GetHappyHourDashboard"),
                            {{QStringLiteral("shop_id"), queryLiteral(shopId())}},
                            QStringLiteral("Failed to fetch happy hour dashboard: "));
    const Json answer = co_await std::move(asking);
    const Json &data = dataOf(answer);
    std::optional<HappyHourDashboardModel> figures;
    // A refusal or null data gives no figures, which a caller can tell apart from a dashboard full
    // of zeros. Data of another type throws.
    if (successTrue(answer) && !data.is_null()) {
        if (!data.is_object())
            throw OperationFailure(QStringLiteral("the dashboard's data is not an object"));
        figures = HappyHourDashboardModel::fromJson(data);
    }
    co_return figures;
}

QCoro::Task<QString> RealTimeOfferRepository::base64Image(QString path)
{
    // Problems with the picture are not thrown but give empty text, so saving or updating an offer
    // goes on without it.
    if (path.isEmpty())
        co_return QString();
    // Whatever does not start with "http" is taken as a local file path.
    if (!path.startsWith(QLatin1String("http"))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qDebug().noquote() << "Local image upload issue: " << file.errorString() << " :::: "
                               << "RealTimeOfferRepository::base64Image";
            co_return QString();
        }
        const QString encoded = QString::fromLatin1(file.readAll().toBase64());
        co_return encoded;
    }
    if (!isWebAddress(path)) {
        qDebug().noquote() << "Network image upload issue: not an http(s) address :::: "
                           << "RealTimeOfferRepository::base64Image";
        co_return QString();
    }
    QNetworkRequest request{QUrl(path)};
    // The reply could be destroyed while the coroutine waits, so it is held by a QPointer and
    // tested again after the wait before it is touched.
    QPointer<QNetworkReply> reply = m_downloads->get(request);
    const bool finished = co_await replyFinished(reply, m_downloadTimeout);
    if (!reply)
        co_return QString();
    // On a timeout the transfer is stopped and the reply released; it belongs to m_downloads and
    // would otherwise remain until that manager is destroyed.
    if (!finished) {
        reply->abort();
        reply->deleteLater();
        qDebug().noquote() << "Network image upload issue: no reply in time :::: "
                           << "RealTimeOfferRepository::base64Image";
        co_return QString();
    }
    // This only schedules the deletion for when control returns to the event loop. The reads below
    // are valid because nothing is awaited between here and readAll(); a co_await added in between
    // would break that.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A status of 0 means that no HTTP answer came, for example when the host was not found. A 404
    // also sets an error but has a status, so it falls through to the next test and returns empty
    // text without a log line.
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        qDebug().noquote() << "Network image upload issue: " << int(reply->error()) << " :::: "
                           << "RealTimeOfferRepository::base64Image";
        co_return QString();
    }
    if (status != 200)
        co_return QString();
    const QString encoded = QString::fromLatin1(reply->readAll().toBase64());
    co_return encoded;
}

QCoro::Task<QString> RealTimeOfferRepository::saveOffer(QString imagePath, RealTimeOfferModel offer)
{
    // The picture has to be encoded before the request is built, since it is part of the body.
    auto encoding = base64Image(imagePath);
    const QString image = co_await std::move(encoding);
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/OfferMaster/SaveStoreOfferRMSNew"),
                                          offer.toSaveJson(image));
    // The logged body is built a second time with "…" in place of the picture, which keeps the
    // long base64 text out of the log and still shows whether there was one.
    qDebug().noquote() << "saveOffer body:"
                       << jsonutil::dump(offer.toSaveJson(image.isEmpty() ? QString() : QStringLiteral("…")));
    auto sending = send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const QString message = messageOf(answerOf(result, QStringLiteral("Failed to save offer: ")));
    co_return message;
}

QCoro::Task<QString> RealTimeOfferRepository::updateOffer(QString imagePath, RealTimeOfferModel offer)
{
    auto encoding = base64Image(imagePath);
    const QString image = co_await std::move(encoding);
    // With an empty `image` the body has no "offer_image" at all, whereas saveOffer() sends the
    // field as empty text.
    ApiRequest request = ApiRequest::post(
        ApiEndpoint::Main, QStringLiteral("/api/OfferMaster/UpdateRestaurantOfferRMSNew"), offer.toUpdateJson(image));
    qDebug().noquote() << "updateOffer body:"
                       << jsonutil::dump(offer.toUpdateJson(image.isEmpty() ? QString() : QStringLiteral("…")));
    auto sending = send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // The raw reply is read only once answered() holds; answerOf() then turns the other cases into
    // a failure.
    if (result.answered())
        qDebug().noquote() << "updateOffer reply:" << QString::fromUtf8(result.answerRaw());
    const QString message = messageOf(answerOf(result, QStringLiteral("Failed to update offer: ")));
    co_return message;
}

QCoro::Task<QString> RealTimeOfferRepository::uploadOfferImage(QString imagePath)
{
    // A picture that is already online needs no upload, so its address is returned unchanged. In
    // the other case the result is the text of the server's "message".
    if (imagePath.startsWith(QLatin1String("http")))
        co_return imagePath;
    QFile file(imagePath);
    // Unlike base64Image(), an unreadable file throws here, and so does an empty path, because the
    // picture is all this call has to send.
    if (!file.open(QIODevice::ReadOnly))
        throw OperationFailure(QStringLiteral("the banner cannot be read: ") + file.errorString());
    const std::string encoded = file.readAll().toBase64().toStdString();
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/OfferMaster/UploadRestaurantImageRMS"),
                         Json{{"shop_id", jsonutil::toStd(shopId())}, {"shop_image", encoded}});
    auto sending = send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const QString message = messageOf(answerOf(result, QStringLiteral("Failed to upload image: ")));
    co_return message;
}

QCoro::Task<std::optional<QString>> RealTimeOfferRepository::getLastOfferImage()
{
    auto asking = getAnswer(ApiEndpoint::Main, QStringLiteral("/api/OfferMaster/GetLastOfferImageForRMS"),
                            {{QStringLiteral("shop_id"), queryLiteral(shopId())}},
                            QStringLiteral("Failed to fetch offer image: "));
    const Json answer = co_await std::move(asking);
    const Json &data = dataOf(answer);
    std::optional<QString> image;
    // Null, the word "null" and an empty list all mean that there is no earlier picture. The
    // "success" flag is not consulted, and only the first row is read.
    if (!data.is_null() && !isNullText(data)) {
        if (!data.is_array())
            throw OperationFailure(QStringLiteral("the offer image's data is not a list"));
        // front() on an empty array is undefined, so this test has to come before it.
        if (!data.empty()) {
            if (!data.front().is_object())
                throw OperationFailure(QStringLiteral("an offer image row is not an object"));
            image = textform::anyTextAt(data.front(), "offer_image");
        }
    }
    co_return image;
}

QCoro::Task<QString> RealTimeOfferRepository::changeOfferStatus(qint64 id, int status)
{
    // The change is made by a GET with both values in the query, and the server's message is
    // returned whether it accepted or refused.
    auto asking =
        getAnswer(ApiEndpoint::Main, QStringLiteral("/api/OfferMaster/ChangeRestaurantOfferStatusRMS"),
                  {{QStringLiteral("id"), QString::number(id)}, {QStringLiteral("status"), QString::number(status)}},
                  QStringLiteral("Failed to change status: "));
    const Json answer = co_await std::move(asking);
    const QString message = messageOf(answer);
    co_return message;
}

QCoro::Task<QList<OfferBookingModel>> RealTimeOfferRepository::getOfferBookings(QString filterDate, int flag)
{
    // This call goes to the Admin endpoint, and its reply is read by bookingsOf() instead of
    // dataOf(), since the list may come bare or as encoded text.
    auto asking =
        getAnswer(ApiEndpoint::Admin, QStringLiteral("/api/TablorixRMS/GetAllOfferBookings_withoutusingoffer_idNew"),
                  {{QStringLiteral("shop_id"), queryLiteral(shopId())},
                   {QStringLiteral("flag"), QString::number(flag)},
                   {QStringLiteral("filter_date"), queryLiteral(filterDate)}},
                  QStringLiteral("Failed to fetch bookings: "));
    const Json answer = co_await std::move(asking);
    const QList<OfferBookingModel> bookings = bookingsOf(answer);
    co_return bookings;
}

QCoro::Task<QList<CustomerDetailsModel>> RealTimeOfferRepository::getCustomerList()
{
    auto asking =
        getAnswer(ApiEndpoint::Main, QStringLiteral("/api/UserMaster/GetTablorixCustomers"),
                  {{QStringLiteral("shop_id"), queryLiteral(shopId())}}, QStringLiteral("Failed to fetch customers: "));
    const Json answer = co_await std::move(asking);
    const Json &data = dataOf(answer);
    const Json &code = textform::at(answer, "responseCode");
    // Either sign is enough: "success" being true or a "responseCode" of 1. Without one of them,
    // or when the data is not a list, the result is an empty list and not a failure.
    const bool accepted = successTrue(answer) || textform::integerOf(code).value_or(0) == 1;
    QList<CustomerDetailsModel> customers;
    if (accepted && data.is_array())
        customers = textform::listOf<CustomerDetailsModel>(data, "data", &CustomerDetailsModel::fromJson);
    co_return customers;
}

QCoro::Task<std::optional<HappyHourDetailsReportModel>>
RealTimeOfferRepository::getHappyHourDetailsReport(qint64 offerId)
{
    auto asking = getAnswer(
        ApiEndpoint::Main, QStringLiteral("/api/OfferMaster/GetHappyHourDetailsReport"),
        {{QStringLiteral("shop_id"), queryLiteral(shopId())}, {QStringLiteral("offer_id"), QString::number(offerId)}},
        QStringLiteral("Failed to fetch happy hour details report: "));
    const Json answer = co_await std::move(asking);
    const Json &data = dataOf(answer);
    std::optional<HappyHourDetailsReportModel> report;
    // Same rule as for the dashboard: no report on a refusal or null data, and a throw when the
    // data is not an object.
    if (successTrue(answer) && !data.is_null()) {
        if (!data.is_object())
            throw OperationFailure(QStringLiteral("the report's data is not an object"));
        report = HappyHourDetailsReportModel::fromJson(data);
    }
    co_return report;
}

QCoro::Task<SendOutcome> RealTimeOfferRepository::sendOfferToCustomer(QString campaignName, QString countryCode,
                                                                      QString destination, QString mediaLink,
                                                                      QString templateName, QStringList templateParams,
                                                                      QString userName)
{
    // Trimmed because a stray space or line break in the stored key would end up in the
    // Authorization header. Without a token no request is made, and the caller gets an outcome
    // with the reason instead of an exception.
    const QString token = m_client.settings().service(QString::fromLatin1(kMessagingService)).key.trimmed();
    if (token.isEmpty())
        co_return SendOutcome{false, QStringLiteral("no messaging token is set")};
    Json params = Json::array();
    for (const QString &param : templateParams)
        params.push_back(jsonutil::toStd(param));
    // The empty "tags" and "attributes" are built explicitly, because bare braces would become
    // null in the JSON. The template parameters keep the order in which the caller listed them.
    Json body{{"campaignName", jsonutil::toStd(campaignName)},
              {"destination", jsonutil::toStd(destination)},
              {"country_code", jsonutil::toStd(countryCode)},
              {"userName", jsonutil::toStd(userName)},
              {"source", "api"},
              {"payload",
               {{"template_name", jsonutil::toStd(templateName)},
                {"language_code", "en"},
                {"template_params", params},
                {"media", {{"type", "image"}, {"link", jsonutil::toStd(mediaLink)}}}}},
              {"tags", Json::array()},
              {"attributes", Json::object()}};
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/v2/campaign/api/trigger"), std::move(body));
    request.service = QString::fromLatin1(kMessagingService);
    request.headers.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()});
    auto sending = send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // An answer and a server error both become an outcome, so one refused message is reported and
    // not thrown. Only a call that failed in another way, such as one without a reply, ends in an
    // exception.
    if (result.answered())
        co_return triggerOutcome(200, result.answerRaw());
    if (result.error().kind == ApiErrorKind::ServerError)
        co_return triggerOutcome(result.error().status, result.error().raw);
    throw OperationFailure(result.error());
}

}   // namespace realtimeoffer
