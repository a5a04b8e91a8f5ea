#pragma once

// The report client's own request and reply steps, shared by its source
// files; not for other modules.

#include "admin_module/reports_module/model/paginated_response_model.h"
#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "shared/operation/run_operation.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <exception>
#include <optional>

namespace reports::reportwire {

using Json = jsonutil::Json;

// A reply of the GET routine, whatever its status: a transport failure or a
// body that is not JSON has been thrown already.
struct Reply {
    int status = 0;
    Json body;
    std::optional<ApiError> statusError;   // set for a status other than 200

    bool isSuccessStatus() const { return status >= 200 && status < 300; }
};

// The stored shop id text, "" when none is stored.
QString shopIdText();
// A date in its default form, "yyyy-MM-dd HH:mm:ss.zzz"; "" for none.
QString dateValue(const std::optional<QDate> &date);
// A date as "yyyy-MM-dd"; "" for none.
QString dayValue(const std::optional<QDate> &date);

// A GET of `path` whose query holds `keys` in order; every value reaches
// the server as given ("&", "#", "+", "=", "%" and blanks encoded).
ApiRequest getRequest(ApiEndpoint endpoint, const QString &path, const QList<QPair<QString, QString>> &keys);
// The URL for the debug log.
QString urlText(const ApiClient &client, const ApiRequest &request);

// Sends `request` and waits at most `timeout`. Throws OperationFailure for
// a lost connection, the time-out and a body that is not JSON.
QCoro::Task<Reply> get(ApiClient &client, ApiRequest request, std::chrono::milliseconds timeout);

// The reply's body as an object; throws as an unexpected shape otherwise
// (or, for a failing status, as that status).
const Json &objectOf(const Reply &reply);
// The body as an object whatever the status (for the scripts that say in
// their body how they fared); throws as an unexpected shape otherwise.
const Json &objectWhateverTheStatus(const Reply &reply);
// Throws unless the status is 200: "HTTP <status>".
void requireOk(const Reply &reply);
[[noreturn]] void unexpectedShape(const QString &what);
// Whether `value` is the text "" or "[]", the server's empty data.
bool isEmptyText(const Json &value);
// A JSON text decoded once more; other values as they are. Throws as an
// unexpected shape for a text that is not JSON.
Json decodedIfText(const Json &value, const char *what);

// The page rule: none for the empty page (data "" or "[]"), else the page
// object ({} when "data" is missing). A failing status without "data"
// throws that status.
std::optional<Json> pageDataOf(const Reply &reply);

// A failure as the caller receives it: row kinds that do not fit become an
// OperationFailure of an unexpected shape; OperationFailure stays as it is.
std::exception_ptr asOperationFailure(const std::exception_ptr &failure);
// Writes "<operation> failed: <error>" to the debug log.
void logFailure(const QString &operation, const std::exception_ptr &failure);

// Awaits `running`; a failure is logged under `operation` and passed on.
template<typename T>
QCoro::Task<T> logged(QString operation, QCoro::Task<T> running)
{
    std::exception_ptr failure;
    try {
        T value = co_await std::move(running);
        co_return value;
    } catch (...) {
        failure = asOperationFailure(std::current_exception());
    }
    logFailure(operation, failure);
    std::rethrow_exception(failure);
}

inline QCoro::Task<> logged(QString operation, QCoro::Task<> running)
{
    std::exception_ptr failure;
    try {
        co_await std::move(running);
        co_return;
    } catch (...) {
        failure = asOperationFailure(std::current_exception());
    }
    logFailure(operation, failure);
    std::rethrow_exception(failure);
}

// The page of `data` (null: the empty page) read with the row's fromJson.
template<typename Row>
QCoro::Task<PaginatedResponseModel<Row>> pageOf(QCoro::Task<Json> fetching)
{
    const Json data = co_await std::move(fetching);
    PaginatedResponseModel<Row> page = data.is_null() ? PaginatedResponseModel<Row>::empty()
                                                      : PaginatedResponseModel<Row>::fromJson(data, &Row::fromJson);
    co_return page;
}

// `data` as a list of rows, each read by `parseRow`: a list, or the JSON
// text of one; missing, null, "" and "[]" give none.
template<typename Row, typename Parse>
QList<Row> listOf(const Json &data, Parse parseRow)
{
    if (data.is_null() || isEmptyText(data))
        return {};
    const Json list = decodedIfText(data, "data");
    if (!list.is_array())
        unexpectedShape(QStringLiteral("\"data\" is not a list"));
    QList<Row> rows;
    for (const Json &row : list) {
        if (!row.is_object())
            unexpectedShape(QStringLiteral("a row of \"data\" is not an object"));
        rows.append(parseRow(row));
    }
    return rows;
}

}   // namespace reports::reportwire
