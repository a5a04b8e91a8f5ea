/*
 * Sends the campaign and standee calls and turns the replies into models, flags or ids. Requests
 * are built by request(); the reads then go through readObject(), and the writes through change(),
 * except saveQrDetails(), which needs an id from the reply and does its own sending. A failed read
 * is logged and thrown on, whereas a failed write ends as false or as no id. The client is held by
 * reference and must outlive the repository and its running calls.
 */
#include "admin_module/refer_and_earn/repository/campaign_repository.h"

#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <chrono>

namespace referearn {

namespace {

constexpr std::chrono::seconds kTimeout(15);
const QString kPrefix = QStringLiteral("/api/refercampaign");

ApiRequest request(QByteArray method, const QString &path, std::optional<Json> body)
{
    ApiRequest made = ApiRequest::get(ApiEndpoint::Main, kPrefix + path);
    // The GET made above serves as a template: its method and body are replaced, so one builder
    // covers all the verbs with the same prefix and time-out.
    made.method = std::move(method);
    made.body = std::move(body);
    // Every call names its type, GET and DELETE included, as the back end expects.
    if (!made.body)
        made.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    made.timeout = kTimeout;
    return made;
}

// The reply's object, or its "data" object when it has one; null otherwise.
Json unwrapped(const Json &body)
{
    if (!body.is_object())
        return Json();
    // A "data" member that is a list, a text or null doesn't count; the outer object is returned
    // then, and its own members are read.
    const Json &data = textform::at(body, "data");
    return data.is_object() ? data : body;
}

void logLine(const char *operation, const QString &what)
{
    qDebug().noquote() << QStringLiteral("CampaignRepository.") + QLatin1String(operation) + QStringLiteral(" error: ")
                              + what;
}

bool accepted(const Json &body)
{
    // Only a JSON true is an acceptance. A missing "success", the number 1 or the text "true" all
    // count as a refusal.
    return body.is_object() && textform::at(body, "success").is_boolean() && textform::at(body, "success").get<bool>();
}

// Whether the body is worth the log: short, so one line stays readable.
QString shortBody(const QByteArray &raw)
{
    // The limit counts bytes, not characters, so a character cut in two at the end shows as a
    // replacement mark.
    return QString::fromUtf8(raw.left(500));
}

}   // namespace

CampaignRepository::CampaignRepository(ApiClient &client) : m_client(client) {}

QCoro::Task<CampaignRepository::ObjectReply> CampaignRepository::readObject(ApiRequest asking)
{
    asking.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(asking));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered()) {
        // With a ServerError the caller gets a null object and the raw reply, and decides what
        // that means. The other kinds are thrown, so that a lost connection isn't taken for an
        // empty answer.
        if (result.error().kind != ApiErrorKind::ServerError)
            throw OperationFailure(result.error());
        co_return ObjectReply{Json(), result.error().raw};
    }
    const Json object = unwrapped(result.answerBody());
    co_return ObjectReply{object.is_object() ? object : Json(), result.answerRaw()};
}

QCoro::Task<CampaignPage> CampaignRepository::getCampaignsPaginated(int pageNumber)
{
    try {
        ApiRequest asking = request("GET", QStringLiteral("/pagination-list"), std::nullopt);
        // The stored shop id as it is, not the client's placement: the back end names it shopId.
        asking.query.addQueryItem(QStringLiteral("shopId"), queryLiteral(AppPref::getShopId().value_or(QString())));
        asking.query.addQueryItem(QStringLiteral("pageNumber"), QString::number(pageNumber));
        asking.query.addQueryItem(QStringLiteral("pageSize"), QString::number(kPageSize));
        auto reading = readObject(std::move(asking));
        const ObjectReply reply = co_await std::move(reading);
        // A null object also stands for a JSON reply that isn't an object, such as a bare list, so
        // the log line can appear for a successful status too.
        if (reply.object.is_null()) {
            qDebug().noquote() << QStringLiteral("CampaignRepository.getCampaignsPaginated non-200: ")
                                      + shortBody(reply.raw);
            co_return CampaignPage::empty();
        }
        co_return CampaignPage::fromJson(reply.object, [](const Json &row) { return CampaignModel::fromJson(row); });
    } catch (...) {
        logLine("getCampaignsPaginated", failureText(std::current_exception()));
        // The bare throw passes on the same exception with its type, so a caller can still tell an
        // OperationFailure from a MapFormError.
        throw;
    }
}

QCoro::Task<std::optional<CampaignModel>> CampaignRepository::getCampaignById(int campaignId)
{
    try {
        auto reading =
            readObject(request("GET", QStringLiteral("/getbyid/") + QString::number(campaignId), std::nullopt));
        const ObjectReply reply = co_await std::move(reading);
        if (reply.object.is_null())
            co_return std::nullopt;
        co_return CampaignModel::fromJson(reply.object);
    } catch (...) {
        logLine("getCampaignById", failureText(std::current_exception()));
        throw;
    }
}

// Sends one write and reduces its outcome to yes or no: true needs an answered request and a reply
// whose "success" is true. Method, path and body are taken by value, so the coroutine's frame owns
// them while it waits. The operation name is a bare pointer that is read after the wait, so it
// must be a literal or live as long.
QCoro::Task<bool> CampaignRepository::change(QByteArray method, QString path, std::optional<Json> body,
                                             const char *operation, bool showRefusal)
{
    try {
        ApiRequest asking = request(std::move(method), path, std::move(body));
        // The body is judged here and not by the client: a reply that doesn't parse as JSON leaves
        // no value below and ends as false, without an exception.
        asking.successRule = SuccessRule::AnyBody;
        auto sending = m_client.send(std::move(asking));
        const ApiResult result = co_await std::move(sending);
        if (!result.answered()) {
            // A ServerError returns false without a log line; other kinds leave their kind in the
            // log. Neither shows a toast, since showRefusal applies to answered requests.
            if (result.error().kind != ApiErrorKind::ServerError)
                logLine(operation, apiFailureKind(result.error()));
            co_return false;
        }
        const std::optional<Json> reply = jsonutil::parse(result.answerRaw());
        if (reply && accepted(*reply))
            co_return true;
        // The toast needs a parsed reply with a message in it; a refusal without one stays silent,
        // and the result is false in both cases.
        if (showRefusal && reply) {
            const QString message = ApiClient::messageOf(*reply);
            if (!message.isEmpty())
                CustomToast::showFailedCustomToast(message);
        }
        co_return false;
    } catch (...) {
        logLine(operation, failureText(std::current_exception()));
        // Swallowing the exception here keeps the promise that writes don't throw, so callers have
        // just the flag to check.
        co_return false;
    }
}

QCoro::Task<bool> CampaignRepository::saveCampaign(Json body)
{
    // This isn't a coroutine itself: it returns the task of change(), which has taken over the
    // body, so nothing here needs to stay alive.
    return change("POST", QStringLiteral("/save"), std::move(body), "saveCampaign", false);
}

QCoro::Task<bool> CampaignRepository::updateCampaign(Json body)
{
    return change("PUT", QStringLiteral("/update"), std::move(body), "updateCampaign", false);
}

QCoro::Task<bool> CampaignRepository::updateCampaignStatus(int campaignId)
{
    // The nested braces make an object with one pair, {"campaignId":7} for campaign 7. The final
    // true lets the user see why the back end refused.
    return change("PUT", QStringLiteral("/status/update"), Json{{"campaignId", campaignId}}, "updateCampaignStatus",
                  true);
}

QCoro::Task<bool> CampaignRepository::deleteCampaign(int campaignId)
{
    // The id travels in the path and there is no body, so request() adds the content type itself.
    return change("DELETE", QStringLiteral("/delete/") + QString::number(campaignId), std::nullopt, "deleteCampaign",
                  true);
}

QCoro::Task<std::optional<QrStandeeModel>> CampaignRepository::fetchQrDetails(int campaignId, QString shopId)
{
    try {
        ApiRequest asking = request("GET", QStringLiteral("/qr"), std::nullopt);
        asking.query.addQueryItem(QStringLiteral("shopId"), queryLiteral(shopId));
        asking.query.addQueryItem(QStringLiteral("campaignId"), QString::number(campaignId));
        auto reading = readObject(std::move(asking));
        const ObjectReply reply = co_await std::move(reading);
        if (reply.object.is_null())
            co_return std::nullopt;
        // A member of the wrong kind throws from fromJson() inside the try block, so it is logged
        // like a failed request before it reaches the caller.
        co_return QrStandeeModel::fromJson(reply.object);
    } catch (...) {
        logLine("fetchQrDetails", failureText(std::current_exception()));
        throw;
    }
}

QCoro::Task<std::optional<int>> CampaignRepository::saveQrDetails(Json body)
{
    try {
        ApiRequest asking = request("POST", QStringLiteral("/qr/save"), std::move(body));
        asking.successRule = SuccessRule::AnyBody;
        auto sending = m_client.send(std::move(asking));
        const ApiResult result = co_await std::move(sending);
        if (!result.answered()) {
            if (result.error().kind != ApiErrorKind::ServerError)
                logLine("saveQrDetails", apiFailureKind(result.error()));
            co_return std::nullopt;
        }
        const std::optional<Json> reply = jsonutil::parse(result.answerRaw());
        if (!reply || !accepted(*reply))
            co_return std::nullopt;
        // The id of the new design, where the reply names it, so that the next save updates it.
        const Json design = unwrapped(*reply);
        // The id is looked for in "data" first, or in the reply itself where that is no object:
        // {"success":true,"data":{"qrId":7}} and {"success":true,"qrId":7} both give 7.
        const std::optional<int> id = textform::intOf(textform::at(design, "qrId"));
        co_return id.value_or(0);
    } catch (...) {
        logLine("saveQrDetails", failureText(std::current_exception()));
        co_return std::nullopt;
    }
}

QCoro::Task<bool> CampaignRepository::updateQrDetails(Json body)
{
    return change("PUT", QStringLiteral("/qr/update"), std::move(body), "updateQrDetails", false);
}

}   // namespace referearn
