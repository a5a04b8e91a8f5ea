#pragma once

#include "core/network/api_settings.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

// The one client of the back end and of outside HTTP services. The program's
// client is a service registry entry (settings from the environment,
// registered by core::registerStartServices); repositories take it in their
// constructors, and tests register their own.
//
// A repository builds an ApiRequest, awaits ApiClient::send() and reads the
// ApiResult: either the ApiResponse (status 200, JSON body, success rule met)
// or an ApiError saying why not. Nothing is thrown; every transport failure,
// time-out and refusal arrives as an ApiError.
//
//     ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/orders"));
//     request.query.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
//     request.shopId = ShopIdPlacement::Query;
//     auto sending = m_client.send(std::move(request));   // the client the repository was given
//     const ApiResult result = co_await std::move(sending);
//     if (!result)
//         ...result.error().kind...
//
// What the client does for every request:
//  - the URL is the endpoint's base URL from ApiSettings plus `path`, with the
//    query built only through QUrlQuery;
//  - a JSON body is sent as its text with "Content-Type: application/json";
//  - the shop id stored in AppPref is added where `shopId` says;
//  - the request is abandoned after `timeout` (ApiErrorKind::Timeout);
//  - a request that may change data (any method but GET, HEAD and OPTIONS)
//    goes out once: when the connection drops before the reply it is not
//    sent again, and the caller gets ApiErrorKind::NoConnection, whose
//    message says the server may have acted on it;
//  - no log line and no error message carries the query or the body, which
//    may hold keys or passwords: only method, host and path.
//
// A multipart upload carries its form as ApiRequest::rawBody (form_body.h);
// later kinds of reply add a form to ApiResponse; the result type stays the same.

// How a reply with status 200 is judged. Under every rule a JSON object that
// refuses in so many words (ApiClient::isRefusal) is ApiErrorKind::Rejected,
// with the reply in ApiError::body: callers read the server's reason from
// ApiError::replyMessage(), never from a "successful" reply.
enum class SuccessRule {
    // The body is a JSON object with "success" true (or "true"), or a
    // response code ("responseCode", "response_code" or "ResponseCode") of 1.
    FlagOrCode,
    // Any JSON body, for routes whose wire has no flag of its own.
    AnyJson,
    // Any body, not parsed for the caller (pictures, fonts, text, or JSON the
    // caller reads itself).
    AnyBody,
};

// Where the stored shop id goes.
enum class ShopIdPlacement {
    None,
    // A query item `shopIdName`; left out while no shop is stored.
    Query,
    // A field `shopIdName` of the JSON body object: in the place the caller
    // gave it (e.g. a null placeholder), else first; null while no shop is stored.
    Body,
};

struct ApiRequest {
    QByteArray method = "GET";
    ApiEndpoint endpoint = ApiEndpoint::Main;
    // Non-empty: the outside service of that name in ApiSettings instead of `endpoint`.
    QString service;
    QString path;   // "/api/...", joined to the base URL
    QUrlQuery query;
    std::optional<nlohmann::ordered_json> body;
    // Bytes sent as they are under their own content type (a multipart
    // form, form_body.h), in place of a JSON body.
    struct RawBody {
        QByteArray contentType;
        QByteArray bytes;
    };
    std::optional<RawBody> rawBody;
    QList<std::pair<QByteArray, QByteArray>> headers;
    std::chrono::milliseconds timeout{30000};
    ShopIdPlacement shopId = ShopIdPlacement::None;
    QString shopIdName = QStringLiteral("shop_id");
    SuccessRule successRule = SuccessRule::FlagOrCode;
    // Told the bytes sent so far and the total while the body goes out (an
    // upload's progress bar); the total is -1 while it is not known.
    std::function<void(qint64 sent, qint64 total)> uploadProgress;

    static ApiRequest get(ApiEndpoint endpoint, const QString &path);
    static ApiRequest post(ApiEndpoint endpoint, const QString &path, nlohmann::ordered_json body);

    // "accept: */*" and "connection: keep-alive" in place of the client's
    // JSON accept, as the menu admin routes have always been asked. The
    // content type of a body stays the client's.
    ApiRequest &acceptingAnyReply();
};

struct ApiResponse {
    int status = 0;
    QByteArray raw;                // the body as received
    nlohmann::ordered_json body;   // parsed; null under SuccessRule::AnyBody
};

enum class ApiErrorKind {
    NoConnection,   // no route to the server (refused, unknown host, network down, TLS failed), or
                    // the connection dropped before the reply
    Timeout,        // no complete reply within the request's time-out
    ServerError,    // the server answered with a status other than 200
    BadReply,       // status 200, but the body is not the JSON the rule needs
    Rejected,       // status 200 and JSON, but the success rule says no (see `body`)
};

struct ApiError {
    ApiErrorKind kind = ApiErrorKind::NoConnection;
    int status = 0;                // HTTP status when the server answered, else 0
    QString message;               // for logs: kind, cause, method, host and path; never the query or body
    QByteArray raw;                // the reply body, when there was one
    nlohmann::ordered_json body;   // parsed reply, for Rejected (e.g. its "message")

    // The server's own words: the trimmed text "message" of a JSON object
    // reply (a refusal, or an error status with a JSON body); empty when none.
    QString replyMessage() const;
};

// Either a response or an error.
class ApiResult {
public:
    // Out of line: every request's caller copies and destroys results, and
    // the variant's visitation is costly to compile.
    ApiResult();
    ApiResult(ApiResponse response);
    ApiResult(ApiError error);
    ApiResult(const ApiResult &other);
    ApiResult(ApiResult &&other) noexcept;
    ApiResult &operator=(const ApiResult &other);
    ApiResult &operator=(ApiResult &&other) noexcept;
    ~ApiResult();

    bool ok() const { return std::holds_alternative<ApiResponse>(m_value); }
    explicit operator bool() const { return ok(); }
    const ApiResponse &value() const { return std::get<ApiResponse>(m_value); }
    const ApiError &error() const { return std::get<ApiError>(m_value); }
    // The error when the server refused (ApiErrorKind::Rejected), else null:
    // for callers that show the server's reason (ApiError::replyMessage()).
    const ApiError *refusal() const;
    // Whether the server answered with status 200, accepting or refusing.
    bool answered() const { return ok() || refusal(); }
    // What it answered, for a caller that reads the reason of either: the
    // response's body and text, or the refusal's. Only when answered().
    const nlohmann::ordered_json &answerBody() const { return ok() ? value().body : error().body; }
    const QByteArray &answerRaw() const { return ok() ? value().raw : error().raw; }

private:
    std::variant<ApiResponse, ApiError> m_value;
};

// The settings of the registry's server client, or the environment's while
// none is registered (a test without a server): for callers that only build
// addresses.
ApiSettings serverSettings();

// A picture the admin endpoint serves: `name` itself when it is a web
// address, else the file `name` in its `folder` ("FoodItemImages"), one path
// segment, so that a slash or ".." in it cannot leave the folder; empty
// without a name.
QUrl adminPictureUrl(const QString &folder, const QString &name);

// A typed value (a search text, an e-mail, a password) for ApiRequest::query,
// which would read "%41" in it as an encoded "A".
QString queryLiteral(QString value);

// The kind of a failure for a log line: "no connection", "timed out",
// "status 500", "bad reply" or "refused"; never the address or the body.
QString apiFailureKind(const ApiError &error);

class ApiClient : public QObject {
    Q_OBJECT

public:
    explicit ApiClient(ApiSettings settings = ApiSettings::fromEnvironment(), QObject *parent = nullptr);

    const ApiSettings &settings() const { return m_settings; }
    void setSettings(ApiSettings settings) { m_settings = std::move(settings); }

    QCoro::Task<ApiResult> send(ApiRequest request);

    // The full URL a request goes to, shop id included (for tests and links).
    QUrl urlFor(const ApiRequest &request) const;
    // Whether a JSON reply meets SuccessRule::FlagOrCode.
    static bool meetsSuccessRule(const nlohmann::ordered_json &body);
    // Whether a JSON reply refuses in so many words: an object with
    // "success" false, 0, "false" or "0", or a response code other than 1,
    // and no success flag beside it.
    static bool isRefusal(const nlohmann::ordered_json &body);
    // Whether a JSON object reply's "success" is false, 0, "false" or "0",
    // whatever else it holds (isRefusal() also weighs the response codes).
    static bool saysNo(const nlohmann::ordered_json &body);
    // The trimmed text "message" of a JSON object reply; empty when none.
    // What a user may be shown: only a text counts.
    static QString messageOf(const nlohmann::ordered_json &body);
    // The "message" of a JSON object reply in its text form (textform::textOf:
    // a number reads as its digits), untrimmed, for callers that compare it
    // with a wire word ("SUCCESS", "Fail"); none when the reply is not a map
    // or the message is absent, null, a list or a map.
    static std::optional<QString> messageText(const nlohmann::ordered_json &body);
    // "GET 127.0.0.1:8787/api/x": what log lines may name of a request.
    static QString describe(const QByteArray &method, const QUrl &url);

private:
    ApiSettings m_settings;
    QNetworkAccessManager m_manager;
};
