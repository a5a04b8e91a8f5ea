/*
 * Asks the admin endpoint for the menu and turns the reply into categories. fetchMenu() builds the
 * request with menuRequest(), awaits the client and hands the body to parseMenuReply(). An error
 * result and a parse error both reach the caller as an OperationFailure with the same message
 * prefix.
 */
#include "core/select_item/select_item_repository.h"

#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/operation/operation_failure.h"

namespace {

using json = nlohmann::ordered_json;

QString failure(const QString &cause)
{
    return QStringLiteral("Failed to fetch menu: ") + cause;
}

}   // namespace

SelectItemRepository::SelectItemRepository(ApiClient &client, QString basePath)
    : m_client(client), m_basePath(std::move(basePath))
{
}

ApiRequest SelectItemRepository::menuRequest() const
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, m_basePath + QStringLiteral("/GetItemGroupAddDealWD"));
    // The shop id is read only while the preferences are open.
    const QString shopId = AppPref::isOpen() ? AppPref::getShopId().value_or(QString()) : QString();
    request.query.addQueryItem(QStringLiteral("shopId"), shopId.isNull() ? QStringLiteral("") : shopId);
    // A null value: the key travels alone, without "=".
    request.query.addQueryItem(QStringLiteral("locale_name"), QString());
    request.timeout = m_timeout;
    request.successRule = SuccessRule::AnyJson;
    return request;
}

QList<selectitem::MenuCategory> SelectItemRepository::parseMenuReply(const json &body)
{
    if (!body.is_object())
        throw selectitem::MenuFormatError("the reply is not a JSON object");
    // The list is encoded twice: "data" is a text that itself holds JSON, as in {"data": "[]"}, so
    // it is parsed separately.
    const auto data = body.find("data");
    if (data == body.end() || !data->is_string())
        throw selectitem::MenuFormatError("\"data\" is not a JSON text");
    const std::string &text = data->get_ref<const std::string &>();
    const json list = jsonutil::parseOrDiscarded(text);
    // An empty list passes and gives an empty menu; text that is not JSON is refused.
    if (list.is_discarded() || !list.is_array())
        throw selectitem::MenuFormatError("\"data\" does not hold a JSON list");
    QList<selectitem::MenuCategory> categories;
    for (const json &category : list)
        categories.append(selectitem::MenuCategory::fromJson(category));
    return categories;
}

QCoro::Task<QList<selectitem::MenuCategory>> SelectItemRepository::fetchMenu()
{
    ApiRequest request = menuRequest();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        // The error is copied and only its message replaced, so its kind still reaches the caller.
        ApiError error = result.error();
        error.message =
            failure(error.kind == ApiErrorKind::Timeout ? QString::fromLatin1("Error fetching menu") : error.message);
        throw OperationFailure(std::move(error));
    }
    try {
        co_return parseMenuReply(result.value().body);
    } catch (const std::exception &e) {
        // The parser's reason follows the prefix, as in: Failed to fetch menu: the reply is not a
        // JSON object.
        throw OperationFailure(failure(QString::fromUtf8(e.what())));
    }
}
