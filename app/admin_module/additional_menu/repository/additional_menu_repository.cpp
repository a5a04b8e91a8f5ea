/*
 * Reads and changes additional menus over the admin routes. The fetch methods go through readData,
 * which sends a GET and unwraps the reply into a payload that is null when there is no data, and
 * then turn that payload into records. Saving and updating post a JSON body through sendMenuBody,
 * while switching and deleting are GETs sent by sendStatusCall. Failed calls reach the caller as
 * OperationFailure.
 */
#include "admin_module/additional_menu/repository/additional_menu_repository.h"

#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QDebug>

namespace additionalmenu {

namespace {

const QString kBase = QStringLiteral("/api/TablorixWD");

// Read anew for each request, so a changed shop id takes effect with the next call. An unset id
// becomes an empty text.
QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

// `result` must hold an error. With the prefix "fetchMenuList failed: " and status 500 the text is
// "fetchMenuList failed: 500"; with status 0 the error's own message follows the prefix instead.
[[noreturn]] void fail(const QString &failure, const ApiResult &result)
{
    const ApiError &error = result.error();
    throw OperationFailure(failure + (error.status ? QString::number(error.status) : error.message));
}

// A reply carries data when its response code is the text "1" and its data
// is not empty; the data is JSON once more, inside a text.
Json payloadOf(const Json &body)
{
    const Json &code = textform::at(body, "response_code");
    const Json &data = textform::at(body, "data");
    // The number 1 does not count, only the text "1". The null returned here is what the fetch
    // methods take as no data, and `data` is not examined in that case.
    if (!code.is_string() || code.get_ref<const std::string &>() != "1")
        return Json();
    if (data.is_string() && data.get_ref<const std::string &>().empty())
        return Json();
    if (!data.is_string())
        throw OperationFailure(QStringLiteral("the reply's data is not a text"));
    // A second parse is needed because the data arrives as text: "[{\"id\":3}]" becomes a list
    // with one map.
    const std::optional<Json> decoded = jsonutil::parse(data.get_ref<const std::string &>());
    if (!decoded)
        throw OperationFailure(QStringLiteral("the reply's data is not JSON"));
    return *decoded;
}

// Looping over a JSON map would visit its values and a scalar would be visited once, so callers
// make sure that they pass a list.
template<typename T>
QList<T> recordsOf(const Json &array)
{
    QList<T> out;
    for (const Json &entry : array)
        out.append(T::fromJson(entry));
    return out;
}

// Returns its own argument, so the payload must outlive the result; the callers keep it in a local
// variable.
const Json &requireArray(const Json &payload)
{
    if (!payload.is_array())
        throw OperationFailure(QStringLiteral("the reply's data is not a list"));
    return payload;
}

// More lenient than requireArray: anything but a list under `key` gives an empty result instead of
// an exception.
QList<AdditionalMenuCategoryModel> categoriesAt(const Json &payload, const char *key)
{
    const Json &list = textform::at(payload, key);
    return list.is_array() ? recordsOf<AdditionalMenuCategoryModel>(list) : QList<AdditionalMenuCategoryModel>();
}

// Only the values pass through queryLiteral; the keys are added as written. The caller picks the
// success rule, since reads need JSON while status calls accept any body.
ApiRequest adminGet(const QString &path, const QList<std::pair<QString, QString>> &query, SuccessRule rule)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, kBase + path);
    for (const auto &[key, value] : query)
        request.query.addQueryItem(key, queryLiteral(value));
    request.successRule = rule;
    return request;
}

}   // namespace

AdditionalMenuRepository::AdditionalMenuRepository(ApiClient &client) : m_client(client) {}

// The parameters are taken by value because callers pass temporaries and await the task in a later
// statement. References would dangle by the time `failure` is read after the reply.
QCoro::Task<Json> AdditionalMenuRepository::readData(QString path, QList<std::pair<QString, QString>> query,
                                                     QString failure)
{
    auto sending = m_client.send(adminGet(path, query, SuccessRule::AnyJson));
    const ApiResult result = co_await std::move(sending);
    // A refusal in the envelope is a reply without data, as a code other than "1".
    if (!result.answered())
        fail(failure, result);
    // Can still throw after an answered call, when the code is "1" but the data is not a text or
    // does not parse.
    co_return payloadOf(result.answerBody());
}

QCoro::Task<QList<AdditionalMenuListItemModel>> AdditionalMenuRepository::fetchMenuList()
{
    auto reading = readData(QStringLiteral("/GetAllShopMenuTypeWD"), {{QStringLiteral("ShopId"), shopId()}},
                            QStringLiteral("fetchMenuList failed: "));
    const Json payload = co_await std::move(reading);
    // Null has to be handled before requireArray, which would throw on it; a reply without data is
    // an empty menu list and not a failure.
    if (payload.is_null())
        co_return {};
    co_return recordsOf<AdditionalMenuListItemModel>(requireArray(payload));
}

QCoro::Task<QList<AdditionalMenuCategoryModel>> AdditionalMenuRepository::fetchAllMenuItems()
{
    // Uses the same route as fetchMenuItemsById but sends no MenuId, and reads only the full
    // catalogue from the reply.
    auto reading = readData(QStringLiteral("/GetItemsForMenuTypeWD"), {{QStringLiteral("ShopId"), shopId()}},
                            QStringLiteral("fetchAllMenuItems failed: "));
    const Json payload = co_await std::move(reading);
    co_return categoriesAt(payload, "CategoryList");
}

QCoro::Task<MenuItemsById> AdditionalMenuRepository::fetchMenuItemsById(QString menuId)
{
    auto reading = readData(QStringLiteral("/GetItemsForMenuTypeWD"),
                            {{QStringLiteral("ShopId"), shopId()}, {QStringLiteral("MenuId"), menuId}},
                            QStringLiteral("fetchMenuItemsById failed: "));
    const Json payload = co_await std::move(reading);
    // Both lists come from one reply: the whole catalogue and the part that is already in the
    // menu.
    co_return MenuItemsById{categoriesAt(payload, "CategoryList"), categoriesAt(payload, "SelectedCategoryList")};
}

QCoro::Task<std::optional<AdditionalMenuHeaderModel>> AdditionalMenuRepository::fetchMenuHeader(QString menuId)
{
    auto reading = readData(QStringLiteral("/GetShopMenuHeaderDetailsWD"), {{QStringLiteral("menuId"), menuId}},
                            QStringLiteral("fetchMenuHeader failed: "));
    const Json payload = co_await std::move(reading);
    // The order of the tests matters: null would make requireArray throw, and front() must not be
    // called on an empty list. Entries after the first are ignored.
    if (payload.is_null() || requireArray(payload).empty())
        co_return std::nullopt;
    co_return AdditionalMenuHeaderModel::fromJson(payload.front());
}

QCoro::Task<QList<AdditionalMenuTimingModel>> AdditionalMenuRepository::fetchMenuTimings(QString menuId)
{
    auto reading = readData(QStringLiteral("/GetShopCustomMenuTimings"), {{QStringLiteral("menuId"), menuId}},
                            QStringLiteral("fetchMenuTimings failed: "));
    const Json payload = co_await std::move(reading);
    // Without data the menu simply has no timings; only data of another shape than a list throws.
    if (payload.is_null())
        co_return {};
    co_return recordsOf<AdditionalMenuTimingModel>(requireArray(payload));
}

// Returns the reply body as received, without unwrapping its data as readData does.
QCoro::Task<Json> AdditionalMenuRepository::sendMenuBody(QString path, Json body, QString logName, QString failure)
{
    // The body must be dumped before the next statement moves it into the request.
    qDebug().noquote() << logName + QStringLiteral(" MENU REQUEST: ") + QString::fromStdString(body.dump());
    ApiRequest request = ApiRequest::post(ApiEndpoint::Admin, kBase + path, std::move(body));
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // The raw bytes are taken from whichever side the result holds, so that a refused call is
    // logged too.
    const QByteArray raw = result.ok() ? result.value().raw : result.error().raw;
    qDebug().noquote() << logName + QStringLiteral(" MENU RESPONSE: ") + QString::fromUtf8(raw);
    if (!result.ok()) {
        // The server's own message takes precedence; `failure` is shown alone when there is none,
        // which is why its text has no trailing colon here.
        const QString words = result.error().replyMessage();
        throw OperationFailure(words.isEmpty() ? failure : words);
    }
    co_return result.value().body;
}

// The reply's "data" is read directly as the new menu's id, so payloadOf, which expects JSON
// inside a text, is not used.
QCoro::Task<int> AdditionalMenuRepository::saveMenu(Json body)
{
    auto sending = sendMenuBody(QStringLiteral("/AddShopMenuTypeWD"), std::move(body), QStringLiteral("SAVE"),
                                QStringLiteral("saveMenu failed"));
    const Json reply = co_await std::move(sending);
    bool ok = false;
    // "42" gives 42; a text that is no number leaves `ok` false, and zero or a negative number is
    // refused by the range test.
    const int id = textform::text(reply, "data").trimmed().toInt(&ok);
    // Without an id the new menu cannot be switched on or edited.
    if (!ok || id <= 0)
        throw OperationFailure(QStringLiteral("saveMenu failed: the reply carries no menu id"));
    co_return id;
}

QCoro::Task<> AdditionalMenuRepository::updateMenu(Json body)
{
    auto sending = sendMenuBody(QStringLiteral("/UpdateShopMenuTypeWD"), std::move(body), QStringLiteral("UPDATE"),
                                QStringLiteral("Update menu failed"));
    // The reply body is dropped: finishing without an exception is the only sign of success.
    co_await std::move(sending);
}

// Serves calls whose reply content is not needed. The body is not inspected, and any result that
// is not ok throws with the prefix and the status or message.
QCoro::Task<> AdditionalMenuRepository::sendStatusCall(QString path, QList<std::pair<QString, QString>> query,
                                                       QString failure)
{
    auto sending = m_client.send(adminGet(path, query, SuccessRule::AnyBody));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok())
        fail(failure, result);
}

QCoro::Task<> AdditionalMenuRepository::updateMenuStatus(int menuId, QString menuType, int status)
{
    // The numbers travel as decimal texts in the query, next to the shop id stored at the time of
    // the call.
    auto sending = sendStatusCall(QStringLiteral("/EnableMenuForPosOrOnline"),
                                  {{QStringLiteral("menu_id"), QString::number(menuId)},
                                   {QStringLiteral("menu_type"), menuType},
                                   {QStringLiteral("status"), QString::number(status)},
                                   {QStringLiteral("shop_id"), shopId()}},
                                  QStringLiteral("updateMenuStatus failed: "));
    co_await std::move(sending);
}

QCoro::Task<> AdditionalMenuRepository::deleteAdditionalMenu(QString menuId)
{
    // The deletion is also a GET with the id in the query, so sending this request already changes
    // data on the server.
    auto sending = sendStatusCall(QStringLiteral("/DeleteShopMenuTypeWD"), {{QStringLiteral("MenuId"), menuId}},
                                  QStringLiteral("deleteAdditionalMenu failed: "));
    co_await std::move(sending);
}

}   // namespace additionalmenu
