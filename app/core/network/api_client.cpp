/*
 * Sends HTTP requests as coroutines and turns each outcome into a response or a typed error. A
 * request first receives the shop id, then its URL, headers and payload are built, and the reply
 * is awaited and judged by status, JSON form and success rule, in that order. Requests that may
 * change data go through a body device that cannot be rewound, which keeps Qt from sending them
 * twice. The judging of JSON replies lives in static functions that callers can use as well.
 * Errors are built and logged in one place, so the wording stays free of queries and bodies.
 */
#include "core/di/service_registry.h"
#include "core/network/api_client.h"

#include "core/network/reply_wait.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <cstring>

namespace {

using json = nlohmann::ordered_json;

std::optional<QString> storedShopId()
{
    // Preferences that are not open yet count as no stored shop, so a request made early still
    // goes out.
    if (!AppPref::isOpen())
        return std::nullopt;
    return AppPref::getShopId();
}

// QUrlQuery leaves '+' as it is, which servers read as a blank; a literal
// plus must travel as %2B. The decoded items are added back, and QUrlQuery
// reads "%41" in what it is given as an encoded "A": a literal '%' goes back
// as %25 so that a value like a password arrives as it was.
QUrlQuery withEncodedPlus(const QUrlQuery &query)
{
    QUrlQuery result;
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items) {
        QString n = name;
        QString v = value;
        // The percent signs must be replaced before the pluses: the other way round, the "%2B"
        // just written would become "%252B". A decoded value "50%+1" turns into "50%25+1" and then
        // "50%25%2B1".
        n.replace(QLatin1Char('%'), QLatin1String("%25"));
        v.replace(QLatin1Char('%'), QLatin1String("%25"));
        n.replace(QLatin1Char('+'), QLatin1String("%2B"));
        v.replace(QLatin1Char('+'), QLatin1String("%2B"));
        result.addQueryItem(n, v);
    }
    return result;
}

void placeShopIdInBody(ApiRequest &request)
{
    if (request.shopId != ShopIdPlacement::Body)
        return;
    // A request without a body gets an object here, so it goes out with the shop id as its one
    // field.
    if (!request.body)
        request.body = json::object();
    if (!request.body->is_object()) {
        qWarning() << "api: the shop id belongs in a JSON object body; not added";
        return;
    }
    const std::optional<QString> shopId = storedShopId();
    const json value = shopId ? json(shopId->toStdString()) : json(nullptr);
    const std::string name = request.shopIdName.toStdString();
    if (request.body->contains(name)) {
        (*request.body)[name] = value;
        return;
    }
    // The ordered JSON type keeps insertion order, and a new key would land at the end. The object
    // is rebuilt to put the id first: {"a":1} becomes {"shop_id":"7","a":1}.
    json reordered = json::object();
    reordered[name] = value;
    for (auto it = request.body->begin(); it != request.body->end(); ++it)
        reordered[it.key()] = it.value();
    request.body = std::move(reordered);
}

QNetworkRequest buildNetworkRequest(const QUrl &url, const ApiRequest &request)
{
    QNetworkRequest networkRequest(url);
    if (request.rawBody)
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.rawBody->contentType);
    else if (request.body)
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    networkRequest.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    // Set last on purpose: header names ignore case and a later value replaces an earlier one, so
    // the "accept" from acceptingAnyReply() takes the place of the JSON one above.
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    return networkRequest;
}

// GET, HEAD and OPTIONS change nothing on the server; every other method
// may book money or data and must reach it at most once.
bool changesData(const QByteArray &method)
{
    // The comparison heeds case, so a method written "get" counts as changing data and takes the
    // path that sends once.
    return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

// A body that can be read once. Qt's HTTP layer sends a request again when
// its connection closes before the reply (a reset, a server restarting), and
// it can only do that by rewinding the body: this one cannot be rewound, so
// a request that changes data goes out once and a dropped connection ends
// it with ContentReSendError instead of a second booking.
class OnceReadableBody : public QIODevice {
public:
    OnceReadableBody(QByteArray data, QObject *parent) : QIODevice(parent), m_data(std::move(data))
    {
        // The device has to be open for reading before it is handed to the network manager, which
        // pulls the bytes from it.
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // The base class adds the bytes it has already fetched into its own buffer but not yet passed
    // on; they are counted in m_read, so leaving them out would report too few.
    qint64 bytesAvailable() const override { return m_data.size() - m_read + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *out, qint64 limit) override
    {
        const qint64 count = qMin(limit, qint64(m_data.size()) - m_read);
        // For a sequential device -1 means the end of the data, while 0 means nothing right now.
        // The 0 is left for a read of no bytes before the end.
        if (count <= 0)
            return m_read >= m_data.size() ? -1 : 0;
        std::memcpy(out, m_data.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_read = 0;
};

QNetworkReply *start(QNetworkAccessManager &manager, QNetworkRequest networkRequest, const QByteArray &method,
                     const QByteArray &payload)
{
    if (!changesData(method)) {
        // A GET goes out without the payload, even if the request carries a body.
        if (method == "GET")
            return manager.get(networkRequest);
        return manager.sendCustomRequest(networkRequest, method, payload);
    }
    // Streamed, not buffered: a buffered body would be rewound and resent.
    networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
    // A sequential device cannot tell its size, so Qt needs the Content-Length header set above
    // when it does not buffer the data.
    networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto *body = new OnceReadableBody(payload, nullptr);
    QNetworkReply *reply = manager.sendCustomRequest(networkRequest, method, body);
    // The reply reads from the device while sending, so the device must live as long as the reply
    // and is deleted with it. The parent can be set only now, as the reply did not exist before.
    body->setParent(reply);
    return reply;
}

QString kindName(ApiErrorKind kind)
{
    switch (kind) {
    case ApiErrorKind::NoConnection:
        return QStringLiteral("no connection");
    case ApiErrorKind::Timeout:
        return QStringLiteral("time-out");
    case ApiErrorKind::ServerError:
        return QStringLiteral("server error");
    case ApiErrorKind::BadReply:
        return QStringLiteral("bad reply");
    case ApiErrorKind::Rejected:
        return QStringLiteral("rejected");
    }
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new kind is not handled.
    return {};
}

ApiError makeError(ApiErrorKind kind, const QString &cause, const QByteArray &method, const QUrl &url, int status = 0,
                   QByteArray raw = {}, json body = {})
{
    ApiError error;
    error.kind = kind;
    error.status = status;
    error.message =
        kindName(kind) + QStringLiteral(" (") + cause + QStringLiteral("): ") + ApiClient::describe(method, url);
    error.raw = std::move(raw);
    error.body = std::move(body);
    qDebug().noquote() << "api:" << error.message;
    return error;
}

ApiResult timedOut(const QByteArray &method, const QUrl &url)
{
    return makeError(ApiErrorKind::Timeout, QStringLiteral("no reply in time"), method, url);
}

ApiResult gone(const QByteArray &method, const QUrl &url)
{
    return makeError(ApiErrorKind::NoConnection, QStringLiteral("request abandoned"), method, url);
}

// Qt's own error texts contain the URL, query and all, so only the error's
// name is passed on.
QString networkErrorName(QNetworkReply::NetworkError code)
{
    // The lookup returns null for a code without a name in the enumeration, which is then shown as
    // its number.
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
    return name ? QString::fromLatin1(name) : QStringLiteral("error %1").arg(int(code));
}

bool looksLikeObject(const QByteArray &raw)
{
    // The first byte that is not JSON white space decides, so a large picture is not parsed just
    // to learn that it is no object. An empty or blank body gives false.
    for (const char c : raw) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return c == '{';
    }
    return false;
}

ApiResult interpret(QNetworkReply &reply, const ApiRequest &request, const QUrl &url)
{
    const QByteArray &method = request.method;
    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray raw = reply.readAll();

    // No status means that no HTTP answer came. When there is one, Qt's own error code is not
    // consulted: a 404 also sets an error in Qt, but goes on to the status check below with its
    // body kept.
    if (!statusAttribute.isValid()) {
        const QNetworkReply::NetworkError code = reply.error();
        const bool slow = code == QNetworkReply::TimeoutError || code == QNetworkReply::OperationCanceledError;
        // A cut connection gets its own wording only for methods that change data, where the
        // outcome on the server is unknown. A GET that was cut off falls through to the plain
        // network error.
        const bool cutOff = code == QNetworkReply::ContentReSendError || code == QNetworkReply::RemoteHostClosedError;
        if (cutOff && changesData(method))
            return makeError(ApiErrorKind::NoConnection,
                             QStringLiteral("the connection closed before the reply; the server may have acted on "
                                            "the request, which is not sent again"),
                             method, url);
        return makeError(slow ? ApiErrorKind::Timeout : ApiErrorKind::NoConnection, networkErrorName(code), method,
                         url);
    }

    const int status = statusAttribute.toInt();
    // Success is exactly 200: a 201 or 204 also ends as ServerError.
    if (status != 200)
        return makeError(ApiErrorKind::ServerError, QStringLiteral("status %1").arg(status), method, url, status, raw);

    if (request.successRule == SuccessRule::AnyBody) {
        // Not parsed for the caller, but a JSON object that refuses is a
        // refusal here too; pictures, fonts and text never start with '{'.
        if (looksLikeObject(raw)) {
            json body = jsonutil::parseOrDiscarded(raw);
            // A body that starts with '{' but does not parse to an object cannot refuse, and is
            // passed on as a response.
            if (ApiClient::isRefusal(body))
                return makeError(ApiErrorKind::Rejected, QStringLiteral("refused"), method, url, status, raw,
                                 std::move(body));
        }
        return ApiResponse{status, raw, json()};
    }

    QString parseError;
    std::optional<json> parsed = jsonutil::parse(raw, &parseError);
    if (!parsed)
        return makeError(ApiErrorKind::BadReply, QStringLiteral("not JSON: ") + parseError, method, url, status, raw);
    json body = std::move(*parsed);
    // This rule needs a positive sign, the other one merely the lack of a refusal. The reply {} is
    // rejected here, yet accepted under AnyJson.
    if (request.successRule == SuccessRule::FlagOrCode) {
        if (!body.is_object())
            return makeError(ApiErrorKind::BadReply, QStringLiteral("not a JSON object"), method, url, status, raw);
        if (!ApiClient::meetsSuccessRule(body))
            return makeError(ApiErrorKind::Rejected, QStringLiteral("no success flag"), method, url, status, raw,
                             std::move(body));
    } else if (ApiClient::isRefusal(body)) {
        return makeError(ApiErrorKind::Rejected, QStringLiteral("refused"), method, url, status, raw, std::move(body));
    }
    return ApiResponse{status, raw, std::move(body)};
}

// Servers write the code as 1, 1.0 or "1", and these three match. The text must be exact, so "01"
// and " 1" do not, and neither does the boolean true.
bool isOne(const json &value)
{
    if (value.is_number_integer())
        return value.get<long long>() == 1;
    if (value.is_number_float())
        return value.get<double>() == 1.0;
    if (value.is_string())
        return value.get<std::string>() == "1";
    return false;
}

}   // namespace

QString ApiError::replyMessage() const
{
    // The parsed body is filled in only for a refusal. For another error, such as a status 500
    // with a JSON reply, the raw bytes are parsed here; a reply that is no object gives an empty
    // text.
    return ApiClient::messageOf(body.is_object() ? body : jsonutil::parseOrDiscarded(raw));
}

// A result that was never assigned is an error, so testing it gives false and error() can be read.
ApiResult::ApiResult() : m_value(ApiError{ApiErrorKind::NoConnection, 0, QStringLiteral("no request made"), {}, {}}) {}
ApiResult::ApiResult(ApiResponse response) : m_value(std::move(response)) {}
ApiResult::ApiResult(ApiError error) : m_value(std::move(error)) {}
ApiResult::ApiResult(const ApiResult &other) = default;
ApiResult::ApiResult(ApiResult &&other) noexcept = default;
ApiResult &ApiResult::operator=(const ApiResult &other) = default;
ApiResult &ApiResult::operator=(ApiResult &&other) noexcept = default;
ApiResult::~ApiResult() = default;

const ApiError *ApiResult::refusal() const
{
    const ApiError *error = std::get_if<ApiError>(&m_value);
    return error && error->kind == ApiErrorKind::Rejected ? error : nullptr;
}

ApiRequest ApiRequest::get(ApiEndpoint endpoint, const QString &path)
{
    ApiRequest request;
    request.method = "GET";
    request.endpoint = endpoint;
    request.path = path;
    return request;
}

ApiRequest ApiRequest::post(ApiEndpoint endpoint, const QString &path, nlohmann::ordered_json body)
{
    ApiRequest request;
    request.method = "POST";
    request.endpoint = endpoint;
    request.path = path;
    // The optional is filled even by a null JSON value: that goes out as the text "null" and,
    // being no object, takes no shop id.
    request.body = std::move(body);
    return request;
}

ApiRequest &ApiRequest::acceptingAnyReply()
{
    headers.append({QByteArrayLiteral("accept"), QByteArrayLiteral("*/*")});
    headers.append({QByteArrayLiteral("connection"), QByteArrayLiteral("keep-alive")});
    return *this;
}

ApiClient::ApiClient(ApiSettings settings, QObject *parent) : QObject(parent), m_settings(std::move(settings)) {}

ApiSettings serverSettings()
{
    // The registry may hold no client, in which case the settings are read from the environment at
    // each call.
    const ApiClient *client = getIt().find<ApiClient>();
    return client ? client->settings() : ApiSettings::fromEnvironment();
}

QUrl adminPictureUrl(const QString &folder, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith(QLatin1String("http")))
        return QUrl(trimmed);
    QUrl url = serverSettings().baseUrl(ApiEndpoint::Admin);
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The encoding turns "a b/c.png" into "a%20b%2Fc.png", which stays one segment. StrictMode
    // takes the path as already encoded; the default mode would encode the percent signs again.
    url.setPath(base + folder + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(trimmed)),
                QUrl::StrictMode);
    return url;
}

QUrl ApiClient::urlFor(const ApiRequest &request) const
{
    QUrl url =
        request.service.isEmpty() ? m_settings.baseUrl(request.endpoint) : m_settings.service(request.service).url;
    // Exactly one slash ends up at the joint: a base path "/v1/" with "api/x" and a base path
    // "/v1" with "/api/x" both give "/v1/api/x".
    QString path = url.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!request.path.isEmpty() && !request.path.startsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + request.path);

    QUrlQuery query = request.query;
    if (request.shopId == ShopIdPlacement::Query) {
        if (const std::optional<QString> shopId = storedShopId()) {
            // Removing first keeps the name from appearing twice when the caller has set it.
            // Without a stored shop the caller's own item stays as it was.
            query.removeAllQueryItems(request.shopIdName);
            query.addQueryItem(request.shopIdName, *shopId);
        }
    }
    const QUrlQuery encoded = withEncodedPlus(query);
    // A query in the configured base URL does not survive: it is replaced by the request's items,
    // or removed by the null string when there are none.
    if (!encoded.isEmpty())
        url.setQuery(encoded);
    else
        url.setQuery(QString());
    return url;
}

// One positive sign is enough, whatever stands beside it: {"success":false,"responseCode":1}
// passes. The flag must be the boolean true or exactly the text "true"; a number 1 under "success"
// does not count.
bool ApiClient::meetsSuccessRule(const nlohmann::ordered_json &body)
{
    if (!body.is_object())
        return false;
    const auto success = body.find("success");
    if (success != body.end()
        && ((success->is_boolean() && success->get<bool>())
            || (success->is_string() && success->get<std::string>() == "true")))
        return true;
    for (const char *key : {"responseCode", "response_code", "ResponseCode"}) {
        const auto code = body.find(key);
        if (code != body.end() && isOne(*code))
            return true;
    }
    return false;
}

QString ApiClient::messageOf(const nlohmann::ordered_json &body)
{
    if (!body.is_object())
        return {};
    const auto message = body.find("message");
    if (message == body.end() || !message->is_string())
        return {};
    return QString::fromStdString(message->get<std::string>()).trimmed();
}

std::optional<QString> ApiClient::messageText(const nlohmann::ordered_json &body)
{
    return textform::textOf(textform::at(body, "message"));
}

// A missing or null "success" is no refusal, so false here does not mean that the request
// succeeded. Text is trimmed and compared without case: " False " says no.
bool ApiClient::saysNo(const nlohmann::ordered_json &body)
{
    if (!body.is_object())
        return false;
    const auto success = body.find("success");
    if (success == body.end())
        return false;
    if (success->is_boolean())
        return !success->get<bool>();
    if (success->is_number())
        return success->get<double>() == 0.0;
    if (success->is_string()) {
        const QString flag = QString::fromStdString(success->get<std::string>()).trimmed().toLower();
        return flag == QLatin1String("false") || flag == QLatin1String("0");
    }
    return false;
}

// The success rule is asked first, so {"success":true,"responseCode":0} is no refusal. That test
// also settles the codes: the loop below can no longer meet a 1.
bool ApiClient::isRefusal(const nlohmann::ordered_json &body)
{
    if (!body.is_object() || meetsSuccessRule(body))
        return false;
    if (saysNo(body))
        return true;
    for (const char *key : {"responseCode", "response_code", "ResponseCode"}) {
        const auto code = body.find(key);
        // A null or empty code counts as not given, and the search goes on to the next spelling.
        // Any other value refuses, for example "2" or 0.
        if (code == body.end() || code->is_null() || (code->is_string() && code->get<std::string>().empty()))
            continue;
        return true;   // present and not 1
    }
    return false;
}

QString ApiClient::describe(const QByteArray &method, const QUrl &url)
{
    return QString::fromLatin1(method) + QLatin1Char(' ')
           + url.adjusted(QUrl::RemoveScheme | QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                 .toString()
                 .mid(2);   // drops the "//" left of the scheme
}

// The request is taken by value because the coroutine goes on after its caller's statement has
// ended; its frame then owns the method, rules and timeout used after the wait.
QCoro::Task<ApiResult> ApiClient::send(ApiRequest request)
{
    // Has to come before the headers and the payload are made: it may create the body that decides
    // the content type and is written out below.
    placeShopIdInBody(request);
    const QUrl url = urlFor(request);
    const QNetworkRequest networkRequest = buildNetworkRequest(url, request);
    // Raw bytes win over a JSON body, in the same order as in buildNetworkRequest(), so that the
    // content type matches what is sent.
    const QByteArray payload = request.rawBody ? request.rawBody->bytes
                               : request.body  ? QByteArray::fromStdString(request.body->dump())
                                               : QByteArray();
    QPointer<QNetworkReply> reply = start(m_manager, networkRequest, request.method, payload);
    // With the reply as context, the progress callback is disconnected when the reply is deleted.
    if (request.uploadProgress && reply)
        QObject::connect(reply.data(), &QNetworkReply::uploadProgress, reply.data(), request.uploadProgress);

    // A reply deleted with its client never resumes this.
    const bool finished = co_await replyFinished(reply.data(), request.timeout);
    // The reply can be deleted while the coroutine waits, which the QPointer shows; it must not be
    // touched before this test.
    if (!reply)
        co_return gone(request.method, url);
    // Deletion waits for the event loop, and nothing below suspends again, so the reply can still
    // be aborted or read until this coroutine returns.
    reply->deleteLater();
    if (!finished) {
        reply->abort();
        co_return timedOut(request.method, url);
    }
    co_return interpret(*reply, request, url);
}

// A typed "x%41" is stored as "x%2541" and read back by withEncodedPlus() as "x%41". A plus needs
// no care here, as that function encodes it when the URL is built.
QString queryLiteral(QString value)
{
    return value.replace(QLatin1Char('%'), QLatin1String("%25"));
}

QString apiFailureKind(const ApiError &error)
{
    switch (error.kind) {
    case ApiErrorKind::NoConnection:
        return QStringLiteral("no connection");
    case ApiErrorKind::Timeout:
        return QStringLiteral("timed out");
    case ApiErrorKind::ServerError:
        // Unlike the short name in kindName(), this one carries the number, so a log line tells a
        // 404 from a 500.
        return QStringLiteral("status %1").arg(error.status);
    case ApiErrorKind::BadReply:
        return QStringLiteral("bad reply");
    case ApiErrorKind::Rejected:
        return QStringLiteral("refused");
    }
    return QStringLiteral("failed");
}
