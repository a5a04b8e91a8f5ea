/*
 * Sends the desk's requests and sorts each outcome into a JSON value or a failure with a kind. The
 * public request methods set the HTTP verb and share send(), which fixes the time-out and success
 * rule and interprets the reply. OnlineOrderFeedback then turns a failure into the text for the
 * user.
 */
#include "online_order_module/api/online_order_api_client.h"

#include "core/utils/text_form.h"

#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

using Json = nlohmann::ordered_json;

QString ApiFailure::toString() const
{
    switch (kind) {
    case Kind::Timeout:
        return QStringLiteral("TimeoutFailure");
    case Kind::NoInternet:
        return QStringLiteral("NoInternetFailure");
    case Kind::Server:
        break;
    }
    // One arg() call with both values fills the places in a single pass, so a "%1" inside the
    // server's message stays as it is. Missing values are written as "null".
    return QStringLiteral("ServerFailure(statusCode: %1, message: %2)")
        .arg(statusCode ? QString::number(*statusCode) : QStringLiteral("null"),
             message.value_or(QStringLiteral("null")));
}

// A null client is replaced by a new one, so m_http is set from construction on, and send() can
// use it unchecked.
OnlineOrderApiClient::OnlineOrderApiClient(std::unique_ptr<ApiClient> http)
    : m_http(http ? std::move(http) : std::make_unique<ApiClient>())
{
}

OnlineOrderApiClient::~OnlineOrderApiClient() = default;

QCoro::Task<OnlineResult<Json>> OnlineOrderApiClient::get(ApiRequest request)
{
    request.method = "GET";
    auto sending = send(std::move(request));
    co_return co_await std::move(sending);
}

QCoro::Task<OnlineResult<Json>> OnlineOrderApiClient::post(ApiRequest request)
{
    request.method = "POST";
    auto sending = send(std::move(request));
    co_return co_await std::move(sending);
}

QCoro::Task<OnlineResult<Json>> OnlineOrderApiClient::deleteRequest(ApiRequest request)
{
    request.method = "DELETE";
    auto sending = send(std::move(request));
    co_return co_await std::move(sending);
}

namespace {

// Whether a body is meant as a JSON list or map rather than plain text.
bool looksLikeJson(const QByteArray &raw)
{
    const QByteArray trimmed = raw.trimmed();
    return trimmed.startsWith('{') || trimmed.startsWith('[');
}

}   // namespace

std::optional<QString> OnlineOrderApiClient::extractMessage(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    const Json parsed = jsonutil::parseOrDiscarded(body);
    if (parsed.is_discarded()) {
        qDebug() << "ERROR WHILE EXTRACTING MESSAGE ::: the body is not JSON";
        return std::nullopt;
    }
    if (!parsed.is_object())
        return std::nullopt;
    // The first key present decides, even when its text is blank: {"message": " ", "error":
    // "Closed"} gives nothing, not "Closed".
    for (const char *key : {"message", "Message", "error"}) {
        const auto found = parsed.find(key);
        if (found == parsed.end())
            continue;
        // A list or map is no message to show.
        const QString trimmed = textform::textOr(*found).trimmed();
        if (trimmed.isEmpty())
            return std::nullopt;
        return trimmed;
    }
    return std::nullopt;
}

QCoro::Task<OnlineResult<Json>> OnlineOrderApiClient::send(ApiRequest request)
{
    // This overwrites any time-out the caller put in the request; setTimeout() is the way to
    // change it.
    request.timeout = m_timeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_http->send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    OnlineResult<Json> reply;
    // A refusal goes to the repository as the answer it is: each route reads
    // its own flag or code and shows the server's message.
    if (const ApiError *refused = result.refusal()) {
        // No failure is set, so ok() is true for a refusal, and callers must still look into the
        // body.
        reply.value = refused->body;
        co_return reply;
    }
    if (!result) {
        const ApiError &error = result.error();
        ApiFailure failure;
        switch (error.kind) {
        case ApiErrorKind::Timeout:
            failure.kind = ApiFailure::Kind::Timeout;
            break;
        case ApiErrorKind::NoConnection:
            failure.kind = ApiFailure::Kind::NoInternet;
            break;
        case ApiErrorKind::ServerError:
        case ApiErrorKind::BadReply:
        case ApiErrorKind::Rejected:
            failure.kind = ApiFailure::Kind::Server;
            failure.statusCode = error.status;
            // The message comes from the raw body, so a body that isn't a JSON object leaves it
            // empty and the user gets the general text.
            failure.message = extractMessage(error.raw);
            break;
        }
        reply.failure = failure;
        co_return reply;
    }
    const QByteArray &raw = result.value().raw;
    // An empty body is a success whose value stays JSON null.
    if (raw.isEmpty())
        co_return reply;
    QString parseError;
    std::optional<Json> body = jsonutil::parse(raw, &parseError);
    if (!body && looksLikeJson(raw)) {
        // A list or map that does not read (cut short, nested past the
        // limit) is a broken reply, not a plain-text one.
        qDebug().noquote() << QStringLiteral("online order reply is not readable JSON: ") + parseError;
        // The message is left unset, so failureMessage() shows the general text with the action,
        // while the status is kept.
        reply.failure = ApiFailure{ApiFailure::Kind::Server, std::nullopt, result.value().status};
        co_return reply;
    }
    // Text that is not JSON becomes a JSON string: a body of OK gives "OK", while a body of 12
    // parses and gives the number 12.
    reply.value = body ? std::move(*body) : Json(raw.toStdString());
    co_return reply;
}

// The kind is tested before the message, so connection and time-out failures get their own
// translated texts. A missing failure, or one without a message, falls through to the general text
// with {action} filled in.
QString OnlineOrderFeedback::failureMessage(const std::optional<ApiFailure> &failure, const QString &action)
{
    if (failure && failure->kind == ApiFailure::Kind::NoInternet)
        return l10n::tr("online_order_no_internet_connection");
    if (failure && failure->kind == ApiFailure::Kind::Timeout)
        return l10n::tr("online_order_request_timed_out");
    if (failure && failure->message && !failure->message->isEmpty())
        return *failure->message;
    return l10n::fillTokens(l10n::tr("online_order_couldnt_action"), {{"{action}", action}});
}

void OnlineOrderFeedback::showFailure(const std::optional<ApiFailure> &failure, const QString &action)
{
    CustomToast::showFailedCustomToast(failureMessage(failure, action));
}
