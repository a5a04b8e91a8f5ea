/*
 * Carries the item photo tool's requests and reduces each reply to a plain value or an exception.
 * The two list calls share dataList() and go through the API client, as does the save of the
 * picture. The photo upload takes another path: the file's content is checked, a multipart form is
 * posted through this class's own network manager, and _aiMenuResponse() pulls the link from the
 * reply. The upload throws on failure, while a failed save is only a false result.
 */
#include "admin_module/ai_glintfold/repository/ai_glintfold_repository.h"

#include "admin_module/ai_menu_upload/repository/service_upload.h"
#include "core/network/api_client.h"
#include "core/utils/json_utils.h"
#include "shared/operation/run_operation.h"

#include <QDebug>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>

namespace aiglintfold {

namespace {

// Ends the parse when the reply leads to no link; as it never returns, the code after a call may
// use the value just tested.
[[noreturn]] void noLink()
{
    throw std::runtime_error("URL not found in response");
}

// Scheme, host and port of the service, no trailing slash.
QString baseOf(const QUrl &service)
{
    // A path, query or login in the configured address is dropped here, so none of them ends up in
    // the finished link.
    QString base = service.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                       .toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

}   // namespace

AiGlintfoldRepository::AiGlintfoldRepository(ApiClient &client)
    : m_client(client), m_manager(std::make_unique<QNetworkAccessManager>())
{
}

// Defined here because the header only declares QNetworkAccessManager, and unique_ptr needs the
// full type to delete it.
AiGlintfoldRepository::~AiGlintfoldRepository() = default;

// Shared by both list calls. The strings are taken by value so that they live in the coroutine's
// frame: getCategory() and getItemData() return the task without waiting, and their own arguments
// are gone before the reply comes.
QCoro::Task<QList<Json>> AiGlintfoldRepository::dataList(QString path, QString shopId, bool strict)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, path);
    request.query.addQueryItem(QStringLiteral("ShopId"), queryLiteral(shopId));
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    QList<Json> out;
    if (!result) {
        if (result.error().kind == ApiErrorKind::ServerError)
            co_return out;
        throw OperationFailure(result.error());
    }
    // value() returns a copy, and the const reference keeps that temporary alive to the end of the
    // function. A body that is no object counts as one without data.
    const Json &data = result.value().body.is_object() ? result.value().body.value("data", Json()) : Json();
    if (data.is_array()) {
        for (const Json &entry : data)
            out.append(entry);
    } else if (strict && !data.is_null()) {
        // With data set to the text "none", an item load ends here while a category load returns
        // an empty list.
        throw OperationFailure(QStringLiteral("\"data\" of the item list is not a list"));
    }
    co_return out;
}

QCoro::Task<QList<Json>> AiGlintfoldRepository::getCategory(QString shopId)
{
    return dataList(QStringLiteral("/api/MenuMaster/GetCategoryShopWise"), std::move(shopId), false);
}

QCoro::Task<QList<Json>> AiGlintfoldRepository::getItemData(QString shopId)
{
    return dataList(QStringLiteral("/api/MenuMaster/GetItemDetailsByShopIdMasterWithSoldOUtNew"), std::move(shopId),
                    true);
}

QCoro::Task<QString> AiGlintfoldRepository::uploadImage(QString photoPath)
{
    // The file is judged before anything is sent. NotAnImageError is kept apart from the other
    // failures because the provider shows its own message for it.
    switch (serviceupload::contentOf(photoPath)) {
    case serviceupload::Content::Unreadable:
        throw std::runtime_error("cannot read the photo");
    case serviceupload::Content::Pdf:
    case serviceupload::Content::Other:
        throw NotAnImageError("the photo holds no picture");
    default:
        break;
    }
    const QString service = QString::fromLatin1(kServiceName);
    QNetworkRequest request =
        serviceupload::serviceRequest(m_client.settings(), service, QStringLiteral("/api/v1/upload"));
    std::unique_ptr<QHttpMultiPart> form = serviceupload::newForm();
    if (!serviceupload::addFilePart(*form, QStringLiteral("files"), photoPath))
        throw std::runtime_error("cannot read the photo");
    serviceupload::addTextPart(*form, QStringLiteral("skip_watermark"), QStringLiteral("True"));
    auto sending = serviceupload::postForm(*m_manager, request, std::move(form), serviceupload::Limits());
    const serviceupload::Reply reply = co_await std::move(sending);
    // The status and body are looked at only once an answer has come; a time-out or a lost
    // connection has its own text.
    if (reply.end != serviceupload::Reply::End::Answered)
        throw std::runtime_error(reply.end == serviceupload::Reply::End::TimedOut ? "the upload timed out"
                                                                                  : "no connection to the enhancer");
    QString link = _aiMenuResponse(reply.status, reply.body, m_client.settings().service(service).url);
    co_return link;
}

QString AiGlintfoldRepository::_aiMenuResponse(int status, const QByteArray &body, const QUrl &serviceBase)
{
    if (status != 200)
        throw std::runtime_error("Server error " + std::to_string(status));
    const std::optional<Json> parsed = jsonutil::parse(body);
    if (!parsed || !parsed->is_object())
        throw std::runtime_error("the reply is not a JSON object");
    // A refusal whatever the status: a link beside it is not an enhanced picture.
    if (const auto success = parsed->find("success");
        success != parsed->end() && success->is_boolean() && !success->get<bool>())
        throw std::runtime_error("the enhancer refused the picture");
    // The payload may sit under data or at the top level. A data object with processed
    // [{"download_url": "out/1.png"}] gives the service's base followed by /out/1.png, and the
    // same reply without the wrapper gives the same link.
    const Json &wrapped = parsed->value("data", Json());
    const Json &data = wrapped.is_null() ? *parsed : wrapped;
    if (!data.is_object())
        noLink();
    const auto processed = data.find("processed");
    if (processed == data.end() || processed->is_null())
        noLink();
    if (!processed->is_array() || processed->empty())
        throw std::runtime_error("no processed image in the reply");
    const Json &first = processed->front();
    if (first.is_null())
        noLink();
    const Json &url = first.is_object() ? first.value("download_url", Json()) : Json();
    if (url.is_null())
        noLink();
    if (!url.is_string())
        throw std::runtime_error("the download link is not text");
    QString link = jsonutil::toQString(url.get_ref<const std::string &>());
    if (link.startsWith(QLatin1String("http")))
        return link;
    // A path of the service: under its address, with the slash a bare path lacks.
    if (!link.startsWith(QLatin1Char('/')))
        link.prepend(QLatin1Char('/'));
    return baseOf(serviceBase) + link;
}

QCoro::Task<bool> AiGlintfoldRepository::itemImageUpload(Json body)
{
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/ItemImageUpload"), std::move(body));
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    request.headers.append({QByteArrayLiteral("accept"), QByteArrayLiteral("*/*")});
    request.headers.append({QByteArrayLiteral("connection"), QByteArrayLiteral("keep-alive")});
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // Logged and turned into false, so the provider needs no try block around the save.
    if (!result) {
        qDebug().noquote() << "item image upload failed:" << result.error().message;
        co_return false;
    }
    const Json &answer = result.value().body;
    // Only the JSON boolean counts: the text "true", the number 1 or a missing field is reported
    // as not saved.
    const Json &success = answer.is_object() ? answer.value("success", Json()) : Json();
    const bool saved = success.is_boolean() && success.get<bool>();
    co_return saved;
}

}   // namespace aiglintfold
