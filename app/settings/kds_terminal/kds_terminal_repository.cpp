/*
 * Builds the HTTP requests behind the kitchen-display terminal settings and hands them to the API
 * client. The two file-local helpers fix what the calls share: the route under one base path, the
 * shop's id in the query and the rule for what counts as success. The methods add their own
 * parameters to that request and return the client's task, so the outcome reaches the caller
 * unread.
 */
#include "settings/kds_terminal/kds_terminal_repository.h"

#include "core/network/api_client.h"

#include <chrono>

namespace settings {

namespace {

const QString kBase = QStringLiteral("/api/KdsTerminalsSetting");

// Base of the two list calls. The caller needs the reply's content, so the success rule asks for
// JSON, where the writes accept a body of another kind.
ApiRequest read(const char *path, const QString &shopId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, kBase + QString::fromLatin1(path));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    request.successRule = SuccessRule::AnyJson;
    return request;
}

// A 200 is the answer; a JSON reply that refuses in so many words is a
// refusal all the same.
ApiRequest write(const char *path, const QString &shopId)
{
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, kBase + QString::fromLatin1(path), nlohmann::ordered_json::object());
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    request.successRule = SuccessRule::AnyBody;
    return request;
}

}   // namespace

QCoro::Task<ApiResult> KdsTerminalRepository::getTerminals(const QString &shopId)
{
    ApiRequest request = read("/GetAllTerminalListKDSForShop", shopId);
    // Changed on a named request before it is moved into send; the category call sets no timeout
    // of its own.
    request.timeout = std::chrono::seconds(30);
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> KdsTerminalRepository::getCategories(const QString &shopId)
{
    return m_client.send(read("/GetCategoryListForKDS", shopId));
}

QCoro::Task<ApiResult> KdsTerminalRepository::insertTerminal(const QString &shopId, const QString &name,
                                                             const QString &categoryIds)
{
    ApiRequest request = write("/InsertNewKDSTerminalForShop", shopId);
    request.query.addQueryItem(QStringLiteral("terminal_name"), queryLiteral(name));
    // The ticked categories travel as one text in one parameter, not as a parameter repeated per
    // category.
    request.query.addQueryItem(QStringLiteral("food_category_id"), queryLiteral(categoryIds));
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> KdsTerminalRepository::updateTerminal(const QString &shopId, int terminalId, const QString &name,
                                                             const QString &categoryIds)
{
    ApiRequest request = write("/UpdateKdsTerminalsSetting", shopId);
    // A number in decimal digits has nothing to escape, so it goes in without queryLiteral, unlike
    // the shop's id and the name.
    request.query.addQueryItem(QStringLiteral("terminal_id"), QString::number(terminalId));
    request.query.addQueryItem(QStringLiteral("terminal_name"), queryLiteral(name));
    request.query.addQueryItem(QStringLiteral("food_category_id"), queryLiteral(categoryIds));
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> KdsTerminalRepository::deleteTerminal(const QString &shopId, int terminalId)
{
    ApiRequest request = write("/DeleteKDSTerminalForShop", shopId);
    request.query.addQueryItem(QStringLiteral("terminal_id"), QString::number(terminalId));
    return m_client.send(std::move(request));
}

}   // namespace settings
