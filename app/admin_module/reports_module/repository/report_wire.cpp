/*
 * Sends the report client's GET requests and turns the answers into checked JSON or a thrown
 * OperationFailure. getRequest builds the request and get awaits it and yields a Reply; requireOk,
 * objectOf or pageDataOf then decide how strictly status and body are read. A Reply may carry a
 * failing status, so a caller that skips those checks would read an error body as data.
 * asOperationFailure brings other exceptions into the same form before logFailure writes them.
 */
#include "admin_module/reports_module/repository/report_wire.h"

#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"

#include <QDebug>

namespace reports::reportwire {

namespace {

// A failing status, named as the callers' logs name it.
[[noreturn]] void statusFailure(const Reply &reply)
{
    // A reply made from a successful result, say with status 204, has no statusError, so an empty
    // ApiError stands in. Kind, status and message are overwritten: a refusal with status 403
    // leaves here as a ServerError reading "HTTP 403".
    ApiError error = reply.statusError.value_or(ApiError{});
    error.kind = ApiErrorKind::ServerError;
    error.status = reply.status;
    error.message = QStringLiteral("HTTP %1").arg(reply.status);
    throw OperationFailure(error);
}

}   // namespace

QString shopIdText()
{
    return AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString();
}

QString dateValue(const std::optional<QDate> &date)
{
    return date && date->isValid() ? date->toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")) : QString();
}

QString dayValue(const std::optional<QDate> &date)
{
    return date && date->isValid() ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

ApiRequest getRequest(ApiEndpoint endpoint, const QString &path, const QList<QPair<QString, QString>> &keys)
{
    ApiRequest request = ApiRequest::get(endpoint, path);
    // An empty value still goes as "key=".
    for (const auto &[key, value] : keys)
        request.query.addQueryItem(key, value.isNull() ? QStringLiteral("") : queryLiteral(value));
    request.successRule = SuccessRule::AnyJson;
    return request;
}

QString urlText(const ApiClient &client, const ApiRequest &request)
{
    return client.urlFor(request).toString(QUrl::FullyEncoded);
}

QCoro::Task<Reply> get(ApiClient &client, ApiRequest request, std::chrono::milliseconds timeout)
{
    request.timeout = timeout;
    // Set here as well, so the rule also holds for a request that getRequest did not build.
    request.successRule = SuccessRule::AnyJson;
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (result) {
        Reply reply{result.value().status, result.value().body, std::nullopt};
        co_return reply;
    }
    const ApiError &error = result.error();
    // A refusal is read like another status: the caller shows its message.
    if (error.kind == ApiErrorKind::Rejected) {
        Reply reply{error.status, error.body, error};
        co_return reply;
    }
    if (error.kind != ApiErrorKind::ServerError)
        throw OperationFailure(error);
    // Another status: its body is read all the same.
    std::optional<Json> body = jsonutil::parse(error.raw);
    // A body that is not JSON, such as an HTML error page, throws the original error. With a JSON
    // body, a status of 500 comes back as an ordinary Reply.
    if (!body)
        throw OperationFailure(error);
    Reply reply{error.status, std::move(*body), error};
    co_return reply;
}

void requireOk(const Reply &reply)
{
    if (reply.status != 200)
        statusFailure(reply);
}

const Json &objectOf(const Reply &reply)
{
    if (!reply.body.is_object()) {
        if (!reply.isSuccessStatus())
            statusFailure(reply);
        unexpectedShape(QStringLiteral("the reply is not a JSON object"));
    }
    return reply.body;
}

const Json &objectWhateverTheStatus(const Reply &reply)
{
    if (!reply.body.is_object())
        unexpectedShape(QStringLiteral("the reply is not a JSON object"));
    return reply.body;
}

void unexpectedShape(const QString &what)
{
    throw OperationFailure(QStringLiteral("unexpected reply: ") + what);
}

bool isEmptyText(const Json &value)
{
    if (!value.is_string())
        return false;
    const std::string &text = value.get_ref<const std::string &>();
    return text.empty() || text == "[]";
}

Json decodedIfText(const Json &value, const char *what)
{
    // One layer of text is undone, no more: the text "[1]" becomes a list, but a JSON text that
    // itself holds a quoted text gives a text again.
    if (!value.is_string())
        return value;
    QString error;
    std::optional<Json> decoded = jsonutil::parse(value.get_ref<const std::string &>(), &error);
    if (!decoded)
        unexpectedShape(QLatin1String(what) + QLatin1String(" is not JSON: ") + error);
    // unexpectedShape never returns, so `decoded` holds a value here.
    return std::move(*decoded);
}

std::optional<Json> pageDataOf(const Reply &reply)
{
    const Json &data = textform::at(objectOf(reply), "data");
    // Null is settled before the object check below, which would reject it. A body of {} gives an
    // empty object with status 200 and throws "HTTP 500" with status 500.
    if (data.is_null()) {
        // An error page, not an empty report.
        if (!reply.isSuccessStatus())
            statusFailure(reply);
        return Json::object();
    }
    if (isEmptyText(data))
        return std::nullopt;
    if (!data.is_object())
        unexpectedShape(QStringLiteral("\"data\" is not an object"));
    return data;
}

std::exception_ptr asOperationFailure(const std::exception_ptr &failure)
{
    // Rethrowing is how the type inside an exception_ptr is found. A std::exception, such as a
    // type error of the JSON library, is wrapped with its text; an unknown type has no text to
    // read and passes unchanged.
    try {
        std::rethrow_exception(failure);
    } catch (const OperationFailure &) {
        return failure;
    } catch (const std::exception &error) {
        return std::make_exception_ptr(
            OperationFailure(QStringLiteral("unexpected reply: ") + QString::fromUtf8(error.what())));
    } catch (...) {
        return failure;
    }
}

void logFailure(const QString &operation, const std::exception_ptr &failure)
{
    qWarning().noquote() << operation + QLatin1String(" failed: ") + failureText(failure);
}

}   // namespace reports::reportwire
