/*
 * Sends the deal requests and turns their replies into records, messages or yes-and-no answers.
 * Each method is a coroutine that builds a request under the AnyJson rule, awaits the client and
 * then judges the reply's content itself. A request that gets no answer throws OperationFailure
 * led by the operation's own words, except in the picture upload, which logs the failure and
 * returns nullopt. The form uploads go to the Admin endpoint with the upload time limit, the other
 * calls to the Web endpoint with the short one.
 */
#include "admin_module/item_deal/repository/item_deal_repository.h"

#include "core/network/api_client.h"
#include "core/network/form_body.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QDebug>
#include <QFileInfo>

namespace itemdeal {

namespace {

const QString kManagement = QStringLiteral("/api/TablorixRMS/");
const QString kUpload = QStringLiteral("/api/FoodDeal/");
constexpr char kUpdated[] = "Deal has been updated successfully";

// A failure keeps the client's error, its text led by the operation's.
[[noreturn]] void fail(const QString &prefix, const ApiResult &result)
{
    ApiError error = result.error();
    // A server error shows its status in place of the client's text, as in "Failed to load deals:
    // 500"; the other kinds keep their message.
    error.message = prefix + (error.kind == ApiErrorKind::ServerError ? QString::number(error.status) : error.message);
    throw OperationFailure(std::move(error));
}

// For replies that did arrive but whose content cannot be used, so there is no client error to
// carry along.
[[noreturn]] void failWith(const QString &prefix, const QString &cause)
{
    throw OperationFailure(prefix + cause);
}

ApiRequest managementGet(const QString &path, const QList<std::pair<QString, QString>> &query,
                         std::chrono::milliseconds timeout)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Web, kManagement + path);
    for (const auto &[key, value] : query)
        request.query.addQueryItem(key, queryLiteral(value));
    request.timeout = timeout;
    // Lets a reply through whatever its own status fields say, which leaves each caller to check
    // the content.
    request.successRule = SuccessRule::AnyJson;
    return request;
}

// A local picture that exists; links and missing files travel as no file.
bool isLocalFile(const QString &path)
{
    // The prefix is tested before the disk, so a link is never looked up as a path; isFile also
    // turns down folders.
    return !path.isEmpty() && !path.startsWith(QLatin1String("http")) && QFileInfo(path).isFile();
}

}   // namespace

ItemDealRepository::ItemDealRepository(ApiClient &client) : m_client(client) {}

// Each request copies its limit while being built, so a change affects later calls and not those
// already under way.
void ItemDealRepository::setTimeouts(std::chrono::milliseconds shortOne, std::chrono::milliseconds upload)
{
    m_timeout = shortOne;
    m_uploadTimeout = upload;
}

QCoro::Task<QList<ItemDealModel>> ItemDealRepository::getAllDeals()
{
    const QString prefix = QStringLiteral("Failed to load deals: ");
    auto sending = m_client.send(managementGet(QStringLiteral("GetAllDealsByShopIDWD"),
                                               {{QStringLiteral("shopId"), storedShopId()}}, m_timeout));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered())
        fail(prefix, result);
    // The list arrives as JSON text inside the JSON reply and needs a second parse. Null or an
    // empty text means a shop without deals and gives an empty list, while other unusable content
    // throws.
    const Json &data = textform::at(result.answerBody(), "data");
    QList<ItemDealModel> deals;
    if (data.is_null() || (data.is_string() && data.get_ref<const std::string &>().empty()))
        co_return deals;
    if (!data.is_string())
        failWith(prefix, QStringLiteral("the reply's data is not a text"));
    const std::optional<Json> list = jsonutil::parse(data.get_ref<const std::string &>());
    if (!list || !list->is_array())
        failWith(prefix, QStringLiteral("the reply's data is not a JSON list"));
    // One entry that is not an object fails the whole call, and the deals read before it are
    // dropped.
    for (const Json &entry : *list) {
        if (!entry.is_object())
            failWith(prefix, QStringLiteral("a deal is not an object"));
        deals.append(ItemDealModel::fromJson(entry));
    }
    co_return deals;
}

// The id is taken by value, as in the other methods here, because a coroutine can outlive the
// caller's argument once it suspends.
QCoro::Task<std::optional<DealDetailsModel>> ItemDealRepository::getDealByDealId(QString dealId)
{
    const QString prefix = QStringLiteral("Failed to load deal: ");
    auto sending = m_client.send(
        managementGet(QStringLiteral("GetDealbyDealIdWD"),
                      {{QStringLiteral("dealId"), dealId}, {QStringLiteral("shopId"), storedShopId()}}, m_timeout));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered())
        fail(prefix, result);
    const Json &body = result.answerBody();
    // A reply with another message, or with none, gives nullopt, so callers can tell a deal that
    // was not delivered from a call that failed.
    if (ApiClient::messageText(body) != QStringLiteral("SUCCESS"))
        co_return std::nullopt;
    const Json &data = textform::at(body, "data");
    // Data that is not a text is left empty here and ends in the same failure as text that does
    // not parse.
    const std::optional<Json> detail =
        data.is_string() ? jsonutil::parse(data.get_ref<const std::string &>()) : std::optional<Json>();
    if (!detail || !detail->is_object())
        failWith(prefix, QStringLiteral("the reply's data is not a deal"));
    // The detail records throw on a value of the wrong kind; it is rethrown as OperationFailure,
    // so the caller meets one kind of error with a text such as: Failed to load deal: "DealId" is
    // not an integer.
    try {
        co_return DealDetailsModel::fromJson(*detail);
    } catch (const std::exception &e) {
        failWith(prefix, QString::fromUtf8(e.what()));
    }
}

// The body travels as the text field dealData of a form, so that the picture can go in the same
// request.
QCoro::Task<DealWriteAnswer> ItemDealRepository::addDeal(Json body, QString imagePath)
{
    const QString prefix = QStringLiteral("Failed to add deal: ");
    FormBody form;
    const QString dealData = QString::fromStdString(body.dump());
    form.addText(QStringLiteral("dealData"), dealData);
    // A picture that cannot be read is only logged, and the deal is still sent without it.
    if (isLocalFile(imagePath) && !form.addFile(QStringLiteral("file"), imagePath))
        qDebug().noquote() << QStringLiteral("AddDeals: the picture cannot be read: ") + imagePath;
    // Built with get and then switched to POST, because the body is a finished form and not the
    // JSON that post is given in updateDeal.
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, kUpload + QStringLiteral("AddDeals"));
    request.method = "POST";
    request.rawBody = form.finish();
    request.timeout = m_uploadTimeout;
    request.successRule = SuccessRule::AnyJson;
    // Logged before sending, since the request is moved into the client below and must not be read
    // afterwards.
    qDebug().noquote() << QStringLiteral("AddDeals Request URL: ") + m_client.urlFor(request).toString();
    qDebug().noquote() << QStringLiteral("AddDeals dealData: ") + dealData;
    qDebug().noquote() << QStringLiteral("AddDeals imagePath: ") + imagePath;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    qDebug().noquote()
        << QStringLiteral("AddDeals Response [%1]: ").arg(result.ok() ? result.value().status : result.error().status)
               + QString::fromUtf8(result.ok() ? result.value().raw : result.error().raw);
    if (!result.answered())
        fail(prefix, result);
    const Json &reply = result.answerBody();
    // The default text is for a successful reply without a message; a refused one without a
    // message gives an empty text.
    const QString message =
        ApiClient::messageText(reply).value_or(result.ok() ? QStringLiteral("Deal added successfully") : QString());
    // AnyJson does not vouch for the content, so the reply is held against the client's success
    // rule here as well.
    co_return DealWriteAnswer{result.ok() && ApiClient::meetsSuccessRule(reply), message};
}

QCoro::Task<DealWriteAnswer> ItemDealRepository::updateDeal(Json body)
{
    const QString prefix = QStringLiteral("Failed to update deal: ");
    qDebug().noquote() << QStringLiteral("UpdateDealWD body: ") + QString::fromStdString(body.dump());
    ApiRequest request = ApiRequest::post(ApiEndpoint::Web, kManagement + QStringLiteral("UpdateDealWD"), body);
    request.timeout = m_timeout;
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered())
        fail(prefix, result);
    qDebug().noquote() << QStringLiteral("UpdateDealWD reply: ") + QString::fromUtf8(result.answerRaw());
    const QString message = ApiClient::messageText(result.answerBody()).value_or(QString());
    // Success is recognised by the exact sentence alone; a reply with other wording counts as not
    // updated, and its message is handed to the caller.
    co_return DealWriteAnswer{message == QLatin1String(kUpdated), message};
}

// Returns the filename from the reply. Failures are not thrown, so the caller has to check for
// nullopt.
QCoro::Task<std::optional<QString>> ItemDealRepository::uploadFoodDealImage(QString dealId, QString imagePath,
                                                                            QString oldPhoto)
{
    FormBody form;
    form.addText(QStringLiteral("dealId"), dealId);
    form.addText(QStringLiteral("oldPhoto"), oldPhoto);
    // A missing file does not stop the request, which then carries just the two text fields.
    if (QFileInfo(imagePath).isFile())
        form.addFile(QStringLiteral("file"), imagePath);
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, kUpload + QStringLiteral("UploadFoodDealImageAPI"));
    request.method = "POST";
    request.rawBody = form.finish();
    request.timeout = m_uploadTimeout;
    request.successRule = SuccessRule::AnyJson;
    qDebug().noquote() << QStringLiteral("UploadFoodDealImageAPI Request URL: ") + m_client.urlFor(request).toString();
    qDebug().noquote() << QStringLiteral("dealId: %1, oldPhoto: %2, imagePath: %3").arg(dealId, oldPhoto, imagePath);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // Stricter than the answered check of the other methods: an error reply gives nullopt even
    // when it has a body.
    if (!result.ok()) {
        const ApiError &error = result.error();
        qDebug().noquote() << QStringLiteral("Failed to upload deal image: ")
                                  + (error.status ? QString::number(error.status) : error.message);
        co_return std::nullopt;
    }
    qDebug().noquote() << QStringLiteral("UploadFoodDealImageAPI Response [%1]: ").arg(result.value().status)
                              + QString::fromUtf8(result.value().raw);
    co_return textform::text(result.value().body, "filename");
}

QCoro::Task<bool> ItemDealRepository::updateDealStatus(QString dealId, QString status)
{
    auto sending = m_client.send(managementGet(QStringLiteral("UpdateDealStatusWD"),
                                               {{QStringLiteral("dealId"), dealId}, {QStringLiteral("status"), status}},
                                               m_timeout));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered())
        fail(QStringLiteral("Failed to update deal status: "), result);
    // Another code, or none, gives false without throwing; an exception means that no answer came.
    co_return textform::text(result.answerBody(), "response_code") == QLatin1String("1");
}

// Hands back the server's message unjudged, or nullopt when the reply has none, so the caller
// decides whether the deal is gone.
QCoro::Task<std::optional<QString>> ItemDealRepository::deleteDeal(QString dealId)
{
    auto sending =
        m_client.send(managementGet(QStringLiteral("DeleteDealWD"), {{QStringLiteral("dealId"), dealId}}, m_timeout));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered())
        fail(QStringLiteral("Failed to delete deal: "), result);
    co_return ApiClient::messageText(result.answerBody());
}

}   // namespace itemdeal
