/*
 * Turns reads, writes and switches of extras into HTTP requests and reduces each reply to a list,
 * a message with a success bit, or a bool. Category and item writes pass through exchange, which
 * judges the reply strictly and looks for a text to show. Status and sold-out switches pass
 * through flag, which accepts a reply unless it says no. getExtras reads its own reply, because
 * its failures are thrown. The object keeps a client reference and three base paths, so no call
 * depends on an earlier one, but the client must outlive every running task.
 */
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"

#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"

#include <QDebug>

#include <exception>
#include <utility>

namespace manageextra {

namespace {

// Ids, shop ids and flags go through queryLiteral: a passed text must not be
// able to add query items of its own.
ApiRequest getRequest(ApiEndpoint endpoint, const QString &url, const QList<std::pair<QString, QString>> &query)
{
    ApiRequest request = ApiRequest::get(endpoint, url);
    for (const auto &[key, value] : query)
        request.query.addQueryItem(key, queryLiteral(value));
    // The callers parse the raw body themselves and decide from its content what counts as a
    // refusal.
    request.successRule = SuccessRule::AnyBody;
    return request;
}

ApiRequest postRequest(const QString &url, Json body)
{
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, url, std::move(body));
    request.acceptingAnyReply();
    request.successRule = SuccessRule::AnyBody;
    return request;
}

// The path only: queries and bodies stay out of the log.
QString addressOf(const ApiRequest &request)
{
    return request.path;
}

// A ServerError is told by its number, so a 500 reads "status 500"; other kinds bring their own
// message.
QString reasonOf(const ApiError &error)
{
    return error.kind == ApiErrorKind::ServerError ? QStringLiteral("status ") + QString::number(error.status)
                                                   : error.message;
}

}   // namespace

ManageExtraRepository::ManageExtraRepository(ApiClient &client, QString menuBase, QString bulkBase, QString adminBase)
    : m_client(client), m_menuBase(std::move(menuBase)), m_bulkBase(std::move(bulkBase)),
      m_adminBase(std::move(adminBase))
{
}

// Looks for fragments in the lowercased text, so "Please REMOVE it First" matches, and so does a
// longer word that contains one of them. exchange turns a match into a failed write even when the
// server said success, so each word added here widens what is reported as failed.
bool ManageExtraRepository::isRefusal(const QString &message)
{
    if (message.isEmpty())
        return false;
    const QString lower = message.toLower();
    static const char *const kWords[] = {"assigned", "please remove", "cannot", "can not",
                                         "can't",    "not allowed",   "first"};
    for (const char *word : kWords)
        if (lower.contains(QLatin1String(word)))
            return true;
    return false;
}

QCoro::Task<QList<ManageExtraCategoryModel>> ManageExtraRepository::getExtras(QString shopId)
{
    ApiRequest request = getRequest(ApiEndpoint::Main, m_bulkBase + QStringLiteral("/GetExtraWithOptionWithSoldOut"),
                                    {{QStringLiteral("ShopId"), shopId}});
    qDebug().noquote() << "Extra Request URL: " + addressOf(request);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    QList<ManageExtraCategoryModel> categories;
    // Stays empty while all goes well. A new failure branch must put a text here, or the caller
    // gets an empty list instead of an exception.
    QString cause;
    if (!result) {
        cause = reasonOf(result.error());
    } else {
        const std::optional<Json> body = jsonutil::parse(result.value().raw);
        if (!body)
            cause = QStringLiteral("the reply is not JSON");
        else if (!body->is_object())
            cause = QStringLiteral("the reply is not a map");
        else {
            const Json &data = textform::at(*body, "data");
            if (data.is_array()) {
                // The categories of all groups are joined into one flat list: groups of 3 and 2
                // categories give 5.
                for (const Json &group : data) {
                    // The lookup runs before the group is known to be an object, so it relies on
                    // textform::at taking a JSON value of any kind. A malformed group or entry is
                    // skipped without failing the whole load.
                    const Json &list = textform::at(group, "extraCategoryList");
                    if (!group.is_object() || !list.is_array())
                        continue;
                    for (const Json &entry : list) {
                        if (!entry.is_object())
                            continue;
                        ManageExtraCategoryModel category = ManageExtraCategoryModel::fromJson(entry);
                        // An id of 0 is what a category not yet saved carries, and saveCategory
                        // would take it for a new one.
                        if (category.customCatId != 0)
                            categories.append(std::move(category));
                    }
                }
            }
        }
    }
    if (!cause.isEmpty()) {
        qWarning().noquote() << "Error fetching extras: " + cause;
        throw OperationFailure(QStringLiteral("Failed to get extras: ") + cause);
    }
    co_return categories;
}

QCoro::Task<ExtraWriteResult> ManageExtraRepository::saveCategory(std::optional<qint64> id, QString name,
                                                                  QString shopId)
{
    // One address serves both adding and renaming; the id in the body makes the difference. With
    // id 7 the body carries custom_cat_id "7"; with none or 0 the field is left out.
    const bool renaming = id.value_or(0) != 0;
    ManageExtraCategoryModel category;
    category.customCatId = id.value_or(0);
    category.customCatName = std::move(name);
    // Both texts are looked up before the request goes out, so a language change during the wait
    // does not affect them.
    const QString success = l10n::tr(renaming ? "managemenu_extra_category_updated_successfully"
                                              : "managemenu_extra_category_added_successfully");
    const QString failure =
        l10n::tr(renaming ? "managemenu_failed_to_update_extra_category" : "managemenu_failed_to_add_extra_category");
    auto posting =
        exchange(postRequest(m_menuBase + QStringLiteral("/AddExtraCategory"), category.toJson(shopId, renaming)),
                 success, failure);
    co_return co_await std::move(posting);
}

QCoro::Task<ExtraWriteResult> ManageExtraRepository::deleteCategory(qint64 id)
{
    // These texts are fallbacks: exchange prefers a message sent by the server, such as the reason
    // a category cannot be deleted.
    const QString success = l10n::tr("managemenu_extra_category_deleted_successfully");
    const QString failure = l10n::tr("managemenu_failed_to_delete_extra_category_1");
    auto deleting = exchange(getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/DeleteExtraCategory"),
                                        {{QStringLiteral("cat_Id"), QString::number(id)}}),
                             success, failure);
    co_return co_await std::move(deleting);
}

QCoro::Task<ExtraWriteResult> ManageExtraRepository::deleteItem(qint64 id)
{
    const QString success = l10n::tr("managemenu_extra_deleted_successfully");
    const QString failure = l10n::tr("managemenu_failed_to_delete_extra_1");
    // The value sent as ing_Id is the extra's ingredientId, not the id of its category.
    auto deleting = exchange(getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/DeleteExtraCategoryItem"),
                                        {{QStringLiteral("ing_Id"), QString::number(id)}}),
                             success, failure);
    co_return co_await std::move(deleting);
}

QCoro::Task<ExtraWriteResult> ManageExtraRepository::addItem(qint64 categoryId, ManageExtraItemModel item,
                                                             QString shopId)
{
    const QString success = l10n::tr("managemenu_extra_added_successfully");
    const QString failure = l10n::tr("managemenu_failed_to_add_extra");
    // The item model holds neither its category nor its shop, so both are handed to toAddJson
    // here.
    auto posting =
        exchange(postRequest(m_menuBase + QStringLiteral("/AddExtraCategoryItem"), item.toAddJson(categoryId, shopId)),
                 success, failure);
    co_return co_await std::move(posting);
}

// The body is built from the item alone, so the item must already carry its server ids. An extra
// with ingredientId 0 belongs in addItem.
QCoro::Task<ExtraWriteResult> ManageExtraRepository::updateItem(ManageExtraItemModel item)
{
    const QString success = l10n::tr("managemenu_extra_updated_successfully");
    const QString failure = l10n::tr("managemenu_failed_to_update_extra");
    auto posting =
        exchange(postRequest(m_menuBase + QStringLiteral("/UpdateExtraOption"), item.toUpdateJson()), success, failure);
    co_return co_await std::move(posting);
}

QCoro::Task<bool> ManageExtraRepository::updateCategoryStatus(qint64 id, int status)
{
    // The wanted status is sent, not a request to flip it, so sending the same call twice asks for
    // the same state.
    auto switching =
        flag(getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/ChangeStoreItemExtraCategoryStatus"),
                        {{QStringLiteral("extra_category_id"), QString::number(id)},
                         {QStringLiteral("status"), QString::number(status)}}),
             QStringLiteral("Error updating extra category status: "));
    co_return co_await std::move(switching);
}

QCoro::Task<bool> ManageExtraRepository::updateItemStatus(qint64 id, int status)
{
    // extra_option_id carries the ingredientId of the extra; the category is not sent.
    auto switching =
        flag(getRequest(ApiEndpoint::Main, m_menuBase + QStringLiteral("/ChangeStoreItemExtraCategoryOptionStatus"),
                        {{QStringLiteral("extra_option_id"), QString::number(id)},
                         {QStringLiteral("status"), QString::number(status)}}),
             QStringLiteral("Error updating extra status: "));
    co_return co_await std::move(switching);
}

// The parameter is called flagValue because one called flag would hide the member function that
// the body calls. Unlike the other calls, this one uses the Admin endpoint and base path.
QCoro::Task<bool> ManageExtraRepository::updateItemSoldOut(int flagValue, qint64 id, QString shopId)
{
    auto switching =
        flag(getRequest(ApiEndpoint::Admin, m_adminBase + QStringLiteral("/tablorixwd/updateSoldOutIngredient"),
                        {{QStringLiteral("flag"), QString::number(flagValue)},
                         {QStringLiteral("ingredient_id"), QString::number(id)},
                         {QStringLiteral("shop_id"), shopId}}),
             QStringLiteral("Error updating extra sold out status: "));
    co_return co_await std::move(switching);
}

QCoro::Task<ExtraWriteResult> ManageExtraRepository::exchange(ApiRequest request, QString successText,
                                                              QString failureText)
{
    // Copied first, because the request is moved into send and the warnings below still need the
    // path.
    const QString address = addressOf(request);
    qDebug().noquote() << "Extra Request URL: " + address;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // Starts out as the failure, so each early return below can hand it back unchanged.
    ExtraWriteResult outcome{failureText, false};
    if (!result.answered()) {
        if (result.error().kind != ApiErrorKind::ServerError)
            qWarning().noquote() << "Error calling " + address + ": " + reasonOf(result.error());
        co_return outcome;
    }
    // A refusal is read for its message.
    const std::optional<Json> body = jsonutil::parse(result.answerRaw());
    if (!body) {
        qWarning().noquote() << "Error calling " + address + ": the reply is not JSON";
        co_return outcome;
    }
    QString message;
    // A reply such as a bare list has no message to read; it ends as a failure with failureText.
    if (body->is_object())
        message = ApiClient::messageText(*body).value_or(QString()).trimmed();
    const Json &success = textform::at(*body, "success");
    // Each condition can veto. A reply with "success" true and the message "Cannot delete, please
    // remove its items first" gives false and that message. A "success" of 1 or "true" does not
    // count either, and the type test must come before get, which throws on a value that is not a
    // boolean.
    outcome.success =
        result.ok() && body->is_object() && success.is_boolean() && success.get<bool>() && !isRefusal(message);
    // The server's text wins in both outcomes; the caller's texts fill in when it is blank after
    // trimming.
    outcome.message = !message.isEmpty() ? message : outcome.success ? successText : failureText;
    co_return outcome;
}

QCoro::Task<bool> ManageExtraRepository::flag(ApiRequest request, QString logPrefix)
{
    qDebug().noquote() << "Extra Request URL: " + addressOf(request);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // The bool has no room for a reason, so the log line with the caller's prefix is the one place
    // it appears.
    if (!result) {
        qDebug().noquote() << logPrefix + reasonOf(result.error());
        co_return false;
    }
    // A 200 that says "success" false is a refusal, not a switch made.
    const std::optional<Json> body = jsonutil::parse(result.value().raw);
    // Looser than exchange: a body that is not JSON counts as done, so a 200 with the plain text
    // OK gives true.
    if (body && ApiClient::saysNo(*body)) {
        qDebug().noquote() << logPrefix + QStringLiteral("refused");
        co_return false;
    }
    co_return true;
}

}   // namespace manageextra
