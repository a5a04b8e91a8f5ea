/*
 * Uploads menu files to the scanning service and sends the reviewed result on to the main API. A
 * scan checks each file on disk, builds one multipart form, posts it through this object's own
 * network manager and decodes the JSON answer into the scan model. The import goes through the API
 * client given at construction, with that model as its body. The two calls report trouble
 * differently: a scan throws ScanFailure with a kind, an import logs the reason and returns false.
 */
#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"

#include "admin_module/ai_menu_upload/repository/service_upload.h"
#include "core/network/api_client.h"
#include "core/utils/json_utils.h"

#include <QDebug>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>

#include <nlohmann/json.hpp>

namespace aimenu {

namespace {

QString quotedName(const MenuFileRef &file)
{
    return QLatin1Char('"') + (file.name.isEmpty() ? QFileInfo(file.path).fileName() : file.name) + QLatin1Char('"');
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'g', 3) + QStringLiteral(" MB");
}

// Nothing goes out with a file the scanner cannot take.
void checkMenuFile(const MenuFileRef &file, qint64 maxBytes)
{
    const QFileInfo info(file.path);
    // isFile is false for a folder as well as for a missing path, so both end here, before size or
    // content is looked at.
    if (!info.isFile() || !info.isReadable())
        throw ScanFailure(ScanFailure::Kind::Failed, QStringLiteral("cannot read ") + file.path);
    if (info.size() > maxBytes)
        throw ScanFailure(ScanFailure::Kind::UnusableFile, quotedName(file) + QStringLiteral(" is larger than ")
                                                               + megabytes(maxBytes)
                                                               + QStringLiteral(", the most a menu scan takes"));
    // The suffix matters only once the content is known not to be a PDF: PDF content passes under
    // any name, while a PNG called menu.pdf leaves the switch and is refused as not a PDF
    // document.
    const bool namedPdf = info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    switch (serviceupload::contentOf(file.path)) {
    case serviceupload::Content::Unreadable:
        throw ScanFailure(ScanFailure::Kind::Failed, QStringLiteral("cannot read ") + file.path);
    case serviceupload::Content::Pdf:
        return;
    case serviceupload::Content::Png:
    case serviceupload::Content::Jpeg:
        if (!namedPdf)
            return;
        break;
    case serviceupload::Content::OtherImage:
    case serviceupload::Content::Other:
        break;
    }
    throw ScanFailure(ScanFailure::Kind::UnusableFile, quotedName(file)
                                                           + (namedPdf ? QStringLiteral(" is not a PDF document")
                                                                       : QStringLiteral(" is not a JPG or PNG image")));
}

}   // namespace

// The base class is initialised first, so the message is converted to UTF-8 for what() before it
// is moved into the member.
ScanFailure::ScanFailure(Kind kind, QString message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(std::move(message))
{
}

AiMenuRepository::AiMenuRepository(ApiClient &client, ScanLimits limits, IntervalTimerFactory timers)
    : m_client(client), m_limits(limits), m_timers(std::move(timers)),
      m_manager(std::make_unique<QNetworkAccessManager>())
{
}

// Defined here, where QNetworkAccessManager is a complete type; the header only forward-declares
// it, and the unique_ptr could not delete it there.
AiMenuRepository::~AiMenuRepository() = default;

QCoro::Task<AiMenuScanResponseModel> AiMenuRepository::getScannedMenu(QList<MenuFileRef> files, QString shopId,
                                                                      Progress progress)
{
    // All files are checked before the form is built, so one bad file among five stops the whole
    // scan. An empty list passes and posts a form without file parts.
    for (const MenuFileRef &file : std::as_const(files))
        checkMenuFile(file, m_limits.maxFileBytes);

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    QNetworkRequest request = serviceupload::serviceRequest(m_client.settings(), QString::fromLatin1(kServiceName),
                                                            QStringLiteral("/upload-menu"), query);
    std::unique_ptr<QHttpMultiPart> form = serviceupload::newForm();
    serviceupload::addTextPart(*form, QStringLiteral("save_to_db"), QStringLiteral("true"));
    serviceupload::addTextPart(*form, QStringLiteral("replace_existing"), QStringLiteral("true"));
    serviceupload::addTextPart(*form, QStringLiteral("shop_id"), shopId);
    // Each file is opened again here, so one removed or locked since the check still ends as a
    // ScanFailure.
    for (const MenuFileRef &file : std::as_const(files))
        if (!serviceupload::addFilePart(*form, QStringLiteral("files"), file.path))
            throw ScanFailure(ScanFailure::Kind::Failed, QStringLiteral("cannot read ") + file.path);

    serviceupload::Limits limits{m_limits.head, m_limits.body};
    // The upload works through a reference to m_manager, so destroying the repository mid-scan
    // takes the reply with it and this coroutine never resumes.
    auto sending = serviceupload::postForm(*m_manager, request, std::move(form), limits, m_timers, std::move(progress));
    const serviceupload::Reply reply = co_await std::move(sending);
    switch (reply.end) {
    case serviceupload::Reply::End::NoConnection:
        throw ScanFailure(ScanFailure::Kind::NoConnection, QStringLiteral("no connection to the menu scanner"));
    case serviceupload::Reply::End::TimedOut:
        throw ScanFailure(ScanFailure::Kind::TimedOut, QStringLiteral("the menu scan timed out"));
    case serviceupload::Reply::End::Answered:
        break;
    }
    // Answered means that an HTTP status came back, not success: a 404 gets this far, and so does
    // a 201, which is refused too.
    if (reply.status != 200)
        throw ScanFailure(ScanFailure::Kind::Failed,
                          QStringLiteral("Failed to get scan result: ") + QString::number(reply.status));
    qDebug().noquote() << QStringLiteral("Response Body Of Scan Menu: ") + QString::fromUtf8(reply.body);
    const std::optional<Json> body = jsonutil::parse(reply.body);
    if (!body || !body->is_object())
        throw ScanFailure(ScanFailure::Kind::Failed, QStringLiteral("the scan result is not a JSON object"));
    co_return AiMenuScanResponseModel::fromJson(*body);
}

QCoro::Task<bool> AiMenuRepository::addMenuObject(AiMenuScanResponseModel response, QString shopId)
{
    Json body = response.toJson();
    // Overwrites the shop the scan named: scanned for "A" and imported into "B", the body says
    // "B".
    body["shop_id"] = jsonutil::str(shopId);
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/AddMenuInTable"), std::move(body));
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
    request.timeout = std::chrono::seconds(30);
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (result) {
        qDebug().noquote() << QStringLiteral("Response Body Of Add Menu Object: ")
                                  + QString::fromUtf8(result.value().raw);
        co_return true;
    }
    const ApiError &error = result.error();
    if (error.kind == ApiErrorKind::ServerError)
        qDebug().noquote() << QStringLiteral("Response Body Of Add Menu Object: ") + QString::fromUtf8(error.raw);
    else
        qDebug().noquote() << QStringLiteral("Error: ") + error.message;
    co_return false;
}

}   // namespace aimenu
