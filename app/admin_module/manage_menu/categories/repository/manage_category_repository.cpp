/*
 * Carries out the server calls for menu categories and turns their replies into values or
 * exceptions. A call builds its request with getRequest or postRequest, awaits the client, and
 * then reads the result inside guarded, which logs a failure and puts the call's own text in front
 * of it. Refusals travel as CategoryRefusal and keep the server's words untouched. A taken name is
 * neither: nameTaken shows its toast and the call returns 0 or false. The list call handles an
 * unanswered request before guarded, so that connection errors keep their kind.
 */
#include "admin_module/manage_menu/categories/repository/manage_category_repository.h"

#include "core/image/image_encoding_service.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <exception>
#include <utility>

namespace managecategory {

namespace {

using Json = nlohmann::ordered_json;

// Ids, shop ids and status texts go through queryLiteral: a stored or passed
// text must not be able to add query items of its own.
ApiRequest getRequest(const QString &url, std::initializer_list<std::pair<const char *, QString>> query)
{
    // The body is not judged at this point; each caller reads the result itself after the wait.
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, url);
    for (const auto &[key, value] : query)
        request.query.addQueryItem(QString::fromLatin1(key), queryLiteral(value));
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

// The failure text of a request that got no usable answer: the status code
// when the server answered, else the client's description.
QString reasonOf(const ApiError &error)
{
    // With the prefix of the call in front, a server error of status 500 on an add reads "Failed
    // to add category: 500".
    return error.kind == ApiErrorKind::ServerError ? QString::number(error.status) : error.message;
}

QString describe(const std::exception &error)
{
    // The caller holds a plain std::exception, so the cast is what finds the QString message of an
    // OperationFailure; other exceptions have only what(), read as UTF-8.
    if (const auto *failure = dynamic_cast<const OperationFailure *>(&error))
        return failure->message();
    return QString::fromUtf8(error.what());
}

// The body as JSON, for replies that have to be read; throws otherwise.
Json jsonBody(const QByteArray &raw)
{
    std::optional<Json> parsed = jsonutil::parse(raw);
    if (!parsed)
        throw OperationFailure(QStringLiteral("the reply is not JSON"));
    // The move is spelled out because returning *parsed by itself would copy the whole document.
    return std::move(*parsed);
}

// A flag reply whose body is read only for a refusal; any other body of a
// 200 is success.
void throwIfRefused(const ApiResult &result)
{
    if (const ApiError *refused = result.refusal())
        throw CategoryRefusal(refused->replyMessage());
}

// "Category already available", in any case, anywhere in the message.
bool nameTaken(const Json &body)
{
    // A null message is read as the word "null", which does not match, so the reply goes on to the
    // caller's other checks.
    const Json &message = textform::at(body, "message");
    const QString text = message.is_null() ? QStringLiteral("null") : textform::textOr(message);
    if (!text.toLower().contains(QLatin1String("category already available")))
        return false;
    // The toast belongs to the check, so a caller that gets true only has to return its "not done"
    // value.
    CustomToast::showFailedCustomToast(l10n::tr("managemenu_category_already_available"));
    return true;
}

// Runs one call's reading, logging and rethrowing its failure under the
// call's texts; a refusal passes unchanged.
template<typename Read>
auto guarded(const char *logPrefix, const QString &failurePrefix, Read read) -> decltype(read())
{
    // The reader runs to its end before this returns, which is why the callers' lambdas may hold
    // their local result by reference.
    try {
        // Example: an add whose "data" is a text throws inside the reader and leaves here as
        // "Failed to add category: " followed by the reader's own message.
        return read();
    } catch (const CategoryRefusal &) {
        // This handler must stay ahead of the general one. CategoryRefusal is an OperationFailure,
        // and wrapping it would lose its type and put the prefix before words meant for the user.
        throw;
    } catch (const std::exception &error) {
        qWarning().noquote() << QString::fromLatin1(logPrefix) + describe(error);
        throw OperationFailure(failurePrefix + describe(error));
    }
}

}   // namespace

ManageCategoryRepository::ManageCategoryRepository(ApiClient &client, QString menuBase)
    : m_client(client), m_base(std::move(menuBase))
{
}

QCoro::Task<QList<ManageCategoryItemModel>> ManageCategoryRepository::getCategories(QString shopId)
{
    ApiRequest request = getRequest(m_base + QStringLiteral("/GetCategoryShopWiseSubcategories"), {{"ShopId", shopId}});
    // Of the calls here, only this one drops the request's preset headers.
    request.headers.clear();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const QString prefix = QStringLiteral("Failed to get categories: ");
    // This stands outside guarded on purpose: guarded would turn the client's error into a
    // prefixed text, and the caller could no longer tell a lost connection from a server failure.
    // The logging is therefore done by hand here.
    if (!result.answered()) {
        const ApiError &error = result.error();
        qWarning().noquote() << "Error getting categories: " + error.message;
        // Told apart by the state: a lost connection keeps the list shown.
        if (error.kind == ApiErrorKind::NoConnection || error.kind == ApiErrorKind::Timeout)
            throw OperationFailure(error);
        throw OperationFailure(prefix + reasonOf(error));
    }
    co_return guarded("Error getting categories: ", prefix, [&result] {
        const Json body = jsonBody(result.answerRaw());
        QList<ManageCategoryItemModel> categories;
        // A reply whose "data" is not a list counts as no categories, not as a failure.
        const Json &data = textform::at(body, "data");
        if (!data.is_array())
            return categories;
        for (const Json &element : data) {
            // One bad element fails the whole load, so the caller does not get a shortened list
            // that looks complete.
            if (!element.is_object())
                throw textform::MapFormError("an element of \"data\" is not a map");
            categories.append(ManageCategoryItemModel::fromJson(element));
        }
        return categories;
    });
}

QCoro::Task<qint64> ManageCategoryRepository::addCategory(ManageCategoryItemModel category, bool isSubCategory,
                                                          QString shopId)
{
    const QString prefix = QStringLiteral("Failed to add category: ");
    // The two bodies differ only in "parent_id"; the address is the same for both kinds.
    Json body = isSubCategory ? category.toJsonSubCategory(shopId) : category.toJsonMainCategory(shopId);
    auto sending =
        m_client.send(postRequest(m_base + QStringLiteral("/AddStoreCategoryWithSubCategory"), std::move(body)));
    const ApiResult result = co_await std::move(sending);
    co_return guarded("Error adding category: ", prefix, [&result]() -> qint64 {
        if (!result.answered())
            throw OperationFailure(reasonOf(result.error()));
        const Json reply = jsonBody(result.answerRaw());
        // Has to come before the refusal check, or a refusal for a taken name would be thrown
        // instead of returned as 0.
        if (nameTaken(reply))
            return 0;
        // The text may end up empty; the refusal is thrown all the same, and the choice of other
        // words is left to the one who catches it.
        if (!result)
            throw CategoryRefusal(ApiClient::messageText(reply).value_or(QString()).trimmed());
        const Json &data = textform::at(reply, "data");
        // The id must be a JSON whole number here: 17 is taken, while "17" as text is a failure,
        // stricter than the reading of ids in the category model.
        if (!data.is_number_integer())
            throw OperationFailure(QStringLiteral("the reply's \"data\" is not the new id"));
        return data.get<qint64>();
    });
}

QCoro::Task<bool> ManageCategoryRepository::updateCategory(ManageCategoryItemModel category, QString shopId)
{
    const QString prefix = QStringLiteral("Failed to update category: ");
    // Goes to the same address as an add. The body differs by its "id" and has no "parent_id",
    // also for a sub-category.
    auto sending = m_client.send(postRequest(m_base + QStringLiteral("/AddStoreCategoryWithSubCategory"),
                                             category.toJsonUpdateCategory(shopId)));
    const ApiResult result = co_await std::move(sending);
    co_return guarded("Error updating category: ", prefix, [&result] {
        if (!result.answered())
            throw OperationFailure(reasonOf(result.error()));
        const Json reply = jsonBody(result.answerRaw());
        // Same order as in addCategory: the taken name first, as false, and only then the general
        // refusal.
        if (nameTaken(reply))
            return false;
        if (!result)
            throw CategoryRefusal(ApiClient::messageText(reply).value_or(QString()).trimmed());
        return true;
    });
}

QCoro::Task<bool> ManageCategoryRepository::deleteCategory(qint64 id)
{
    // The result is true or an exception, never false, and the reply need not be JSON for the call
    // to succeed.
    ApiRequest request = getRequest(m_base + QStringLiteral("/DeleteCategory"), {{"CateID", QString::number(id)}});
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return guarded("Error deleting category: ", QStringLiteral("Failed to delete category: "), [&result] {
        if (!result.answered())
            throw OperationFailure(reasonOf(result.error()));
        throwIfRefused(result);
        return true;
    });
}

QCoro::Task<bool> ManageCategoryRepository::updateStatusOfCategory(QString id, QString status)
{
    // Both values are sent as the texts they came as; no check is made that the id is a number or
    // the status a known one.
    ApiRequest request =
        getRequest(m_base + QStringLiteral("/ChangeStoreCategoryStatus"), {{"cate_id", id}, {"status", status}});
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return guarded("Error updating status of category: ", QStringLiteral("Failed to update status of category: "),
                      [&result] {
                          if (!result.answered())
                              throw OperationFailure(reasonOf(result.error()));
                          // Looks only for a refusal, as in deleteCategory, so here too false is
                          // never returned.
                          throwIfRefused(result);
                          return true;
                      });
}

QCoro::Task<bool> ManageCategoryRepository::uploadCategoryImage(QString id, QString image)
{
    // The test is case-sensitive and looks at the first five letters only, so a link starting
    // "http:" is handled as a local file path.
    std::optional<QString> data;
    if (image.startsWith(QLatin1String("https")))
        data = image;
    else
        data = ImageEncodingService::filePathToBase64(image);
    Json body = Json::object();
    // Without data the key is still sent, as null.
    body["base64Image"] = data ? jsonutil::str(*data) : Json();
    // The shop comes from the stored preferences, while the list, add and update calls get theirs
    // as an argument.
    const std::optional<QString> shop = AppPref::getShopId();
    body["shop_id"] = shop ? jsonutil::str(*shop) : Json();
    body["id"] = jsonutil::str(id);
    auto sending = m_client.send(postRequest(m_base + QStringLiteral("/CategoryImageUpload"), std::move(body)));
    const ApiResult result = co_await std::move(sending);
    co_return guarded("Error uploading category image: ", QStringLiteral("Failed to upload category image: "),
                      [&result] {
                          if (!result.answered())
                              throw OperationFailure(reasonOf(result.error()));
                          throwIfRefused(result);
                          return true;
                      });
}

}   // namespace managecategory
