/*
 * Loads and saves the restaurant's profile over the network: owner, store, address, facilities,
 * hours, pictures, video and licences. Small builders make an ApiRequest, call sends it through
 * m_client, and helpers such as confirmedBody judge the reply before a method converts its data.
 * An outcome usually takes one of three forms: a usable reply, an empty or false result when the
 * server refuses or reports an error, or a thrown OperationFailure for other errors and replies of
 * the wrong shape. The two reads built on readRecord report a failure inside their result instead.
 * The shop id is read from AppPref whenever a request needs it.
 */
#include "admin_module/profile/repository/profile_repository.h"

#include "admin_module/profile/model/profile_files.h"
#include "core/network/api_client.h"
#include "core/network/form_body.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QDebug>
#include <QFile>
#include <QUrl>

namespace profile {

namespace {

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Without a stored shop id this is an empty text, so requests are still built; a caller that needs
// a real id must check for itself, as updateShopTimings does.
QString shop()
{
    return AppPref::getShopId().value_or(QString());
}

// Sets the rule to AnyJson because the verdict lies in the body, under "success", "message" or
// "responseCode" depending on the call, and the methods here check it themselves.
ApiRequest getOn(ApiEndpoint endpoint, const QString &path, std::chrono::milliseconds timeout)
{
    ApiRequest request = ApiRequest::get(endpoint, path);
    request.successRule = SuccessRule::AnyJson;
    request.timeout = timeout;
    return request;
}

// Pass false for withShop when the call is not about one shop, or when the caller adds the shop id
// itself in another place or order.
ApiRequest profileGet(const char *path, std::chrono::milliseconds timeout, bool withShop = true)
{
    ApiRequest request =
        getOn(ApiEndpoint::Main, QStringLiteral("/api/RestaurantProfile/") + QLatin1String(path), timeout);
    // Added while the request is built, so items a caller appends later, such as "facility_id" or
    // "request", follow it in the query.
    if (withShop)
        request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shop()));
    return request;
}

// A facility's addition or removal: the shop, then the facility.
ApiRequest facilityRequest(const char *path, int facilityId, std::chrono::milliseconds timeout)
{
    ApiRequest request = profileGet(path, timeout);
    request.query.addQueryItem(QStringLiteral("facility_id"), QString::number(facilityId));
    return request;
}

ApiRequest profilePost(const char *path, json body, std::chrono::milliseconds timeout)
{
    ApiRequest request = ApiRequest::post(
        ApiEndpoint::Main, QStringLiteral("/api/RestaurantProfile/") + QLatin1String(path), std::move(body));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = timeout;
    return request;
}

// Starts from the GET builder for its endpoint, success rule and timeout, then replaces the method
// and path. It adds no shop id: the cover picture and the video put it in the query, the licence
// in the form.
ApiRequest profileUpload(const QString &path, FormBody form, std::chrono::milliseconds timeout,
                         const UploadProgress &progress)
{
    ApiRequest request = profileGet("", timeout, false);
    request.method = "POST";
    request.path = QStringLiteral("/api/RestaurantProfile/") + path;
    // The form is finished here, so a caller must have added all its parts before handing it over.
    request.rawBody = form.finish();
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")});
    request.uploadProgress = progress;
    return request;
}

// Tells a server that replied from one that could not be reached. An error reported by the server
// counts as None, so a caller sees None together with an empty record when the server had nothing
// to give.
ProfileRepository::Failure failureOf(const ApiResult &result)
{
    // answered() is tested first, so error() is looked at only when there was no answer.
    if (result.answered() || result.error().kind == ApiErrorKind::ServerError)
        return ProfileRepository::Failure::None;
    if (result.error().kind == ApiErrorKind::Timeout)
        return ProfileRepository::Failure::Timeout;
    if (result.error().kind == ApiErrorKind::NoConnection)
        return ProfileRepository::Failure::NoConnection;
    return ProfileRepository::Failure::Other;
}

bool succeeded(const json &body)
{
    // Only a JSON true counts. The text "true", the number 1 and a null are all taken as a
    // refusal.
    const json &success = textform::at(body, "success");
    return success.is_boolean() && success.get<bool>();
}

// A reply that does not have the shape a call reads.
[[noreturn]] void unreadable(const std::string &why)
{
    throw OperationFailure(QString::fromStdString(why));
}

// A conversion of a reply's records; a wrong shape or type fails the call.
template<typename Read>
auto reading(Read read)
{
    try {
        return read();
    } catch (const textform::MapFormError &error) {
        unreadable(error.what());
    }
}

QString fileBase(const QString &path)
{
    return lastSegment(path);
}

}   // namespace

// The common path for nearly all requests. It returns the response when the request went well,
// nothing when the server reported an error, and throws for every other kind of error, such as a
// timeout or a lost connection.
QCoro::Task<std::optional<ApiResponse>> ProfileRepository::call(ApiRequest request)
{
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (result.ok()) {
        std::optional<ApiResponse> response = result.value();
        co_return response;
    }
    // This must stay ahead of the throw: callers turn the missing response into false or an empty
    // result, and would otherwise see an exception.
    if (result.error().kind == ApiErrorKind::ServerError)
        co_return std::nullopt;
    throw OperationFailure(result.error());
}

// For calls where only yes or no matters. A server error and a body without a true "success" both
// give false; errors that call throws pass through to the caller.
QCoro::Task<bool> ProfileRepository::confirmed(ApiRequest request)
{
    auto calling = call(std::move(request));
    const std::optional<ApiResponse> response = co_await std::move(calling);
    co_return response &&succeeded(response->body);
}

// Nothing comes back for a server error as well as for a refusal, so callers cannot tell the two
// apart.
QCoro::Task<std::optional<json>> ProfileRepository::confirmedBody(ApiRequest request)
{
    auto calling = call(std::move(request));
    std::optional<ApiResponse> response = co_await std::move(calling);
    if (!response || !succeeded(response->body))
        co_return std::nullopt;
    co_return std::move(response->body);
}

// For replies judged by their message instead of a "success" flag. The comparison is exact and
// respects letter case: the master lists expect "SUCCESS" but the facility list expects "Success",
// so the two texts are not interchangeable.
QCoro::Task<std::optional<json>> ProfileRepository::bodyWithMessage(ApiRequest request, QString message)
{
    auto calling = call(std::move(request));
    std::optional<ApiResponse> response = co_await std::move(calling);
    if (!response || ApiClient::messageText(response->body) != message)
        co_return std::nullopt;
    co_return std::move(response->body);
}

template<typename Record, typename ReadData>
QCoro::Task<ProfileRepository::Read<Record>> ProfileRepository::readRecord(const char *path, const char *what,
                                                                           ReadData readData)
{
    auto sending = m_client.send(profileGet(path, timeout(10s)));
    const ApiResult result = co_await std::move(sending);
    Read<Record> answer;
    answer.failure = failureOf(result);
    // A reply that is not a success leaves the record empty and keeps the failure found above,
    // which is None if the server answered.
    if (result.ok() && succeeded(result.value().body)) {
        try {
            answer.record = readData(textform::at(result.value().body, "data"));
        } catch (const textform::MapFormError &error) {
            qDebug().noquote() << QStringLiteral("Error fetching %1: ").arg(QLatin1String(what)) << error.what();
            // The conversion threw before anything was assigned, so the record is still empty;
            // without this line the answer would look like a server that has no record.
            answer.failure = Failure::Other;
        }
    }
    co_return answer;
}

// Expects "data" to be a single map. Anything else, a null included, ends as Failure::Other in
// readRecord.
QCoro::Task<ProfileRepository::Read<ProfileInfomationModel>> ProfileRepository::getRestaurantInformation()
{
    return readRecord<ProfileInfomationModel>("GetRestaurantInformation", "restaurant info",
                                              [](const json &data) -> std::optional<ProfileInfomationModel> {
                                                  if (!data.is_object())
                                                      throw textform::MapFormError("\"data\" is not a map");
                                                  return ProfileInfomationModel::fromJson(data);
                                              });
}

// Expects "data" to be a list and uses its first entry only. A null or an empty list is a normal
// answer for a restaurant without an address: no record, and no failure.
QCoro::Task<ProfileRepository::Read<ProfileAddressModel>> ProfileRepository::getRestaurantAddress()
{
    return readRecord<ProfileAddressModel>("GetRestaurantAddress", "restaurant address",
                                           [](const json &data) -> std::optional<ProfileAddressModel> {
                                               if (!data.is_null() && !data.is_array())
                                                   throw textform::MapFormError("\"data\" is not a list");
                                               // Only null or a list gets this far, so the first
                                               // test stands for null and guards the call to
                                               // empty().
                                               if (!data.is_array() || data.empty())
                                                   return std::nullopt;
                                               if (!data.front().is_object())
                                                   throw textform::MapFormError("an address is not a map");
                                               return ProfileAddressModel::fromJson(data.front());
                                           });
}

// The JSON is built before the request is started, so the task does not depend on the model after
// this returns.
QCoro::Task<bool> ProfileRepository::saveOwnerInformation(ProfileInfomationModel model)
{
    return confirmed(profilePost("SaveOwnerInformation", model.toJsonOwnerInfo(), timeout(10s)));
}

QCoro::Task<bool> ProfileRepository::updateShopProfile(ProfileInfomationModel model)
{
    return confirmed(profilePost("UpdateShopProfile", model.toJsonStoreInfo(), timeout(10s)));
}

// Sends the picture as base64 text along with the name of the logo it replaces, and returns the
// file name the server stored, or an empty text if the server refused.
QCoro::Task<QString> ProfileRepository::updateShopLogo(QByteArray newLogoBase64, QString oldLogoName)
{
    const std::optional<QString> shopId = AppPref::getShopId();
    // Braces that hold only pairs starting with a text become a JSON object. The optional id is
    // used here, not shop(), so a missing id is not sent as an empty text.
    json body{{"shop_id", textform::optionalText(shopId)},
              {"new_logo", newLogoBase64.toStdString()},
              {"old_logo_name", oldLogoName.toStdString()}};
    auto calling = confirmedBody(profilePost("UpdateShopLogo", std::move(body), timeout(10s)));
    const std::optional<json> reply = co_await std::move(calling);
    // A reply that says no, or names no file, stores nothing: its "null"
    // must never become the logo's name.
    if (!reply)
        co_return QString();
    // Only the file name is kept: " Logos/a.png " is trimmed and cut to "a.png". Trimming comes
    // first so that no blank stays at the end of the name.
    const QString name = lastSegment(textform::textOr(textform::at(*reply, "data")).trimmed());
    co_return name;
}

// The offered types are the same for all shops, so no shop id is sent. A refusal gives nothing,
// while a reply of the wrong shape throws.
QCoro::Task<std::optional<ProfielShopConfigurationModel>> ProfileRepository::getShopConfiguration()
{
    auto calling = confirmedBody(profileGet("GetShopTypesAndCuisine", timeout(10s), false));
    const std::optional<json> body = co_await std::move(calling);
    if (!body)
        co_return std::nullopt;
    // This refers into body, which must stay alive and unmoved until the conversion is done.
    const json &data = textform::at(*body, "data");
    if (!data.is_object())
        unreadable("the shop configuration is not a map");
    std::optional<ProfielShopConfigurationModel> configuration =
        reading([&] { return ProfielShopConfigurationModel::fromJson(data); });
    co_return configuration;
}

// The records lie one level deeper than usual: "data" is a list whose first entry is the list of
// currencies, as in [[{"id": 1}]]. Later entries of the outer list are not read.
QCoro::Task<QList<ProfileCurrencyModel>> ProfileRepository::getCurrencyList()
{
    auto calling =
        bodyWithMessage(getOn(ApiEndpoint::Main, QStringLiteral("/api/Master/GetCurrencyList"), timeout(10s)),
                        QStringLiteral("SUCCESS"));
    const std::optional<json> body = co_await std::move(calling);
    QList<ProfileCurrencyModel> currencies;
    if (!body)
        co_return currencies;
    const json &data = textform::at(*body, "data");
    if (!data.is_array())
        unreadable("the currency list is not a list");
    // Needed before front(), which must not be called on an empty list.
    if (data.empty())
        co_return currencies;
    currencies = reading(
        [&] { return textform::listOf<ProfileCurrencyModel>(data.front(), "data", &ProfileCurrencyModel::fromJson); });
    // A null in place of the inner list fails the call, whereas an empty outer list above is an
    // ordinary empty result.
    if (data.front().is_null())
        unreadable("the currency list holds no list");
    co_return currencies;
}

// Here "data" is a text that itself contains JSON, so it is parsed a second time before the
// entries are read.
QCoro::Task<QList<ProfileTimezoneModel>> ProfileRepository::getTimeZones()
{
    auto calling =
        bodyWithMessage(getOn(ApiEndpoint::Web, QStringLiteral("/api/TablorixWD/GetTimeZoneList"), timeout(10s)),
                        QStringLiteral("SUCCESS"));
    const std::optional<json> body = co_await std::move(calling);
    QList<ProfileTimezoneModel> zones;
    if (!body)
        co_return zones;
    const json &data = textform::at(*body, "data");
    if (!data.is_string())
        unreadable("the time-zone list is not a text");
    const json list = jsonutil::parseOrDiscarded(data.get<std::string>());
    // Text that is not JSON shows up as a discarded value and not as an exception, so it has to be
    // tested before the list is used.
    if (list.is_discarded() || !list.is_array())
        unreadable("the time-zone text is not a JSON list");
    zones =
        reading([&] { return textform::listOf<ProfileTimezoneModel>(list, "data", &ProfileTimezoneModel::fromJson); });
    co_return zones;
}

QCoro::Task<bool> ProfileRepository::updateShopAddress(ProfileAddressModel model)
{
    return confirmed(profilePost("UpdateShopAddress", model.toJson(), timeout(10s)));
}

QCoro::Task<QList<ProfielCommonModel>> ProfileRepository::getAllFacilities()
{
    auto calling =
        bodyWithMessage(getOn(ApiEndpoint::Web, QStringLiteral("/api/Facilities/GetFacilityList"), timeout(10s)),
                        QStringLiteral("Success"));
    const std::optional<json> body = co_await std::move(calling);
    QList<ProfielCommonModel> facilities;
    if (!body)
        co_return facilities;
    const json &result = textform::at(*body, "result");
    // Checked ahead of the conversion so that a reply without the table fails the call and is not
    // mistaken for a shop system without facilities.
    if (!result.is_object() || !textform::at(result, "table1").is_array())
        unreadable("the facility list has no \"result\".\"table1\" list");
    facilities = reading(
        [&] { return textform::list<ProfielCommonModel>(result, "table1", &ProfielCommonModel::fromFacilityJson); });
    co_return facilities;
}

// Returns only the ids of the shop's facilities; their names come from getAllFacilities.
QCoro::Task<QList<int>> ProfileRepository::getShopFacilities()
{
    auto calling = confirmedBody(profileGet("GetShopFacilities", timeout(10s)));
    const std::optional<json> body = co_await std::move(calling);
    QList<int> ids;
    if (!body)
        co_return ids;
    const json &data = textform::at(*body, "data");
    if (!data.is_array())
        unreadable("the shop's facilities are not a list");
    for (const json &entry : data)
        ids.append(int(textform::integerOf(textform::at(entry, "facilityId")).value_or(0)));
    co_return ids;
}

QCoro::Task<bool> ProfileRepository::addShopFacility(int facilityId)
{
    return confirmed(facilityRequest("AddShopFacilities", facilityId, timeout(10s)));
}

// Like the addition, this goes out as the GET request facilityRequest builds; only the path tells
// the two apart.
QCoro::Task<bool> ProfileRepository::deleteShopFacility(int facilityId)
{
    return confirmed(facilityRequest("DeleteShopFacilities", facilityId, timeout(10s)));
}

QCoro::Task<bool> ProfileRepository::addShopFacilityRequest(QString text)
{
    ApiRequest request = profileGet("AddShopFacilitiesRequest", timeout(10s));
    request.query.addQueryItem(QStringLiteral("request"), queryLiteral(text));
    return confirmed(std::move(request));
}

// Returns the days in the server's order. One day with a value of the wrong type fails the whole
// call, since the conversion covers the list as a unit.
QCoro::Task<QList<ProfileStoreTimingModel>> ProfileRepository::getShopTimings()
{
    auto calling = confirmedBody(profileGet("GetShopTimings", timeout(10s)));
    const std::optional<json> body = co_await std::move(calling);
    QList<ProfileStoreTimingModel> days;
    if (!body)
        co_return days;
    const json &data = textform::at(*body, "data");
    if (!data.is_array())
        unreadable("the shop timings are not a list");
    days = reading(
        [&] { return textform::listOf<ProfileStoreTimingModel>(data, "data", &ProfileStoreTimingModel::fromJson); });
    co_return days;
}

// Sends the whole list of days in one request, in the order given.
QCoro::Task<bool> ProfileRepository::updateShopTimings(QList<ProfileStoreTimingModel> days)
{
    bool whole = false;
    // The server is sent the id as a number, so the stored text must be one. An empty or
    // non-numeric id stops here, before anything is sent.
    const qint64 shopNumber = shop().toLongLong(&whole);
    if (!whole)
        unreadable("the shop id is not a whole number");
    json body{{"shop_id", shopNumber}, {"partner_id", 456}, {"lstShopTimings", json::array()}};
    for (const ProfileStoreTimingModel &day : days)
        body["lstShopTimings"].push_back(day.toJson());
    auto calling = call(profilePost("UpdateShopTimings", std::move(body), timeout(10s)));
    const std::optional<ApiResponse> response = co_await std::move(calling);
    // This call is judged by "responseCode", not "success". The comparison is between JSON values,
    // so the number 1 matches and the text "1" does not.
    co_return response &&textform::at(response->body, "responseCode") == json(1);
}

// Only the first entry counts. No cover picture and a refusal both give nothing; a "data" that is
// neither null nor a list throws.
QCoro::Task<std::optional<ProfileCoverImage>> ProfileRepository::getShopCoverImage()
{
    auto calling = confirmedBody(profileGet("GetShopCoverImage", timeout(10s)));
    const std::optional<json> body = co_await std::move(calling);
    if (!body)
        co_return std::nullopt;
    const json &data = textform::at(*body, "data");
    if (!data.is_null() && !data.is_array())
        unreadable("the cover picture is not a list");
    if (data.is_null() || data.empty())
        co_return std::nullopt;
    std::optional<ProfileCoverImage> cover =
        ProfileCoverImage{textform::anyTextAt(data.front(), "id").value_or(QString()),
                          textform::anyTextAt(data.front(), "image_name").value_or(QString())};
    co_return cover;
}

// With an id the existing cover picture is replaced, without one a new picture is added. The bytes
// are labelled as JPEG whatever they hold, so the caller has to supply JPEG data.
QCoro::Task<bool> ProfileRepository::updateShopCoverImage(std::optional<int> id, QByteArray bytes,
                                                          UploadProgress progress)
{
    // Read once, so the file name and the query name the same shop: for shop 12 the file is
    // "cover_image_12.jpg".
    const QString shopId = shop();
    FormBody form;
    form.addFileBytes(QStringLiteral("imageFile"), QStringLiteral("cover_image_") + shopId + QStringLiteral(".jpg"),
                      QByteArrayLiteral("image/jpeg"), bytes);
    const QString path = id ? QStringLiteral("UpdateShopCoverImage") : QStringLiteral("AddShopCoverImage");
    ApiRequest request = profileUpload(path, std::move(form), timeout(30s), progress);
    if (id)
        request.query.addQueryItem(QStringLiteral("id"), QString::number(*id));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    try {
        auto saving = confirmed(std::move(request));
        // The wait has to happen inside the try, because that is where a failure of the request is
        // thrown. Unlike the video and licence uploads, this one reports such a failure as false.
        co_return co_await std::move(saving);
    } catch (const OperationFailure &failure) {
        qDebug().noquote() << "Error uploading : " << failure.message();
        co_return false;
    }
}

QCoro::Task<bool> ProfileRepository::deleteShopCoverImage()
{
    ApiRequest request = profileGet("DeleteShopCoverImage", timeout(10s));
    // The GET builder supplies the path, shop id and timeout; only the method differs.
    // deleteShopStoryVideo works the same way.
    request.method = "DELETE";
    return confirmed(std::move(request));
}

// Reads one group of gallery pictures, chosen by imageFlag. The reply is not checked for
// "success"; its "data" is a text holding a JSON list, and an empty text means no pictures.
QCoro::Task<QList<ProfielCommonModel>> ProfileRepository::getStoreImages(int imageFlag)
{
    ApiRequest request = getOn(ApiEndpoint::Admin, QStringLiteral("/api/TablorixRMS/GetImagesByShopWD"), timeout(15s));
    request.query.addQueryItem(QStringLiteral("ShopId"), queryLiteral(shop()));
    request.query.addQueryItem(QStringLiteral("ImageFlag"), QString::number(imageFlag));
    request.query.addQueryItem(QStringLiteral("LastId"), QStringLiteral("0"));
    auto calling = call(std::move(request));
    const std::optional<ApiResponse> response = co_await std::move(calling);
    QList<ProfielCommonModel> images;
    if (!response)
        co_return images;
    const QString data = textform::anyTextAt(response->body, "data").value_or(QString());
    if (data.isEmpty())
        co_return images;
    // QString to UTF-8 keeps names with other than Latin letters intact for the parser.
    const json list = jsonutil::parseOrDiscarded(data.toUtf8());
    if (list.is_discarded() || !list.is_array())
        unreadable("the picture list is not a JSON list");
    images = reading(
        [&] { return textform::listOf<ProfielCommonModel>(list, "data", &ProfielCommonModel::fromGalleryJson); });
    co_return images;
}

// Uploads one gallery picture as a URL-encoded form and returns the file name the server gave it,
// or an empty text when the server reports an error or names no file. A local file that cannot be
// opened throws before any request is made.
QCoro::Task<QString> ProfileRepository::uploadStoreImage(int imageFlag, QString path, UploadProgress progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        unreadable("the picture cannot be read");
    // The whole file is held in memory, and base64 makes it a third larger: 300 KB become 400 KB
    // before encoding.
    const QByteArray base64 = file.readAll().toBase64();
    QByteArray form;
    const auto add = [&form](const char *field, const QByteArray &value) {
        if (!form.isEmpty())
            form += '&';
        // Base64 contains "+", "/" and "=", which have their own meaning in such a form; a bare
        // "+" would be read as a blank. Encoded, "a+b=" becomes "a%2Bb%3D".
        form += QByteArray(field) + '=' + QUrl::toPercentEncoding(QString::fromLatin1(value));
    };
    add("shop_id", shop().toUtf8());
    add("device_type", "1");
    add("imageflag", QByteArray::number(imageFlag));
    add("user_type", "4");
    // The count goes with the single "photo_0" field below; sending more pictures would mean
    // changing both.
    add("photo_count", "1");
    add("photo_0", base64);
    add("user_type_id", "1234");
    add("caption", "main.jpg");

    ApiRequest request;
    request.method = "POST";
    const ApiSettings &settings = m_client.settings();
    const QUrl script = settings.service(QStringLiteral("image_upload")).url;
    // A service without its own address yields the main endpoint's, so equality here means that
    // none is configured.
    if (script == settings.baseUrl(ApiEndpoint::Main)) {
        // No script of its own: the web endpoint's.
        request.endpoint = ApiEndpoint::Web;
        request.path = QStringLiteral("/api/UploadImages/upload_shop_images");
    } else {
        // No path is added in this case, since the configured address is already that of the
        // script.
        request.service = QStringLiteral("image_upload");
    }
    request.rawBody = ApiRequest::RawBody{QByteArrayLiteral("application/x-www-form-urlencoded"), form};
    request.successRule = SuccessRule::AnyJson;
    request.timeout = timeout(30s);
    request.uploadProgress = progress;
    auto calling = call(std::move(request));
    const std::optional<ApiResponse> response = co_await std::move(calling);
    if (!response)
        co_return QString();
    const json &data = textform::at(response->body, "data");
    if (!data.is_array())
        unreadable("the upload's reply has no \"data\" list");
    // The test for an empty list protects front(); the upload then returns an empty name.
    const QString name = data.empty() ? QString() : textform::textOr(textform::at(data.front(), "image_name"));
    co_return name;
}

QCoro::Task<bool> ProfileRepository::deleteStoreImage(int galleryId)
{
    ApiRequest request =
        getOn(ApiEndpoint::Admin, QStringLiteral("/api/TablorixRMS/DeleteRestaurantImagesByIdRMS"), timeout(10s));
    request.query.addQueryItem(QStringLiteral("galleryId"), QString::number(galleryId));
    // Replaces the JSON rule set by getOn, because the content of this reply is not looked at.
    request.successRule = SuccessRule::AnyBody;
    auto calling = call(std::move(request));
    const std::optional<ApiResponse> response = co_await std::move(calling);
    // Any response that call accepts counts as deleted; false means the server reported an error.
    co_return response.has_value();
}

// Returns the video's file name, or nothing when there is no video or the server refuses.
QCoro::Task<std::optional<QString>> ProfileRepository::getShopStoryVideo()
{
    auto calling = confirmedBody(profileGet("GetShopStoryVideo", timeout(10s)));
    const std::optional<json> body = co_await std::move(calling);
    if (!body)
        co_return std::nullopt;
    const json &data = textform::at(*body, "data");
    // Absence is ruled out before the type is checked, so a null or empty value is a normal
    // answer, while a number or a list goes on to fail below.
    if (data.is_null() || textform::anyTextAt(*body, "data").value_or(QString()).isEmpty())
        co_return std::nullopt;
    if (!data.is_string())
        unreadable("the story video's name is not a text");
    std::optional<QString> name = QString::fromStdString(data.get<std::string>());
    co_return name;
}

// Reads the whole video into memory before sending and allows 120 seconds, the longest time limit
// here. A failure of the connection is thrown, and false means the server refused.
QCoro::Task<bool> ProfileRepository::addShopStoryVideo(QString path, UploadProgress progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        unreadable("the video cannot be read");
    FormBody form;
    // Only the file's own name is sent, so the user's folder names stay out of the form.
    form.addFileBytes(QStringLiteral("videoFile"), fileBase(path), QByteArray(), file.readAll());
    ApiRequest request = profileUpload(QStringLiteral("AddShopStoryVideo"), std::move(form), timeout(120s), progress);
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shop()));
    auto saving = confirmed(std::move(request));
    co_return co_await std::move(saving);
}

QCoro::Task<bool> ProfileRepository::deleteShopStoryVideo()
{
    ApiRequest request = profileGet("DeleteShopStoryVideo", timeout(10s));
    request.method = "DELETE";
    return confirmed(std::move(request));
}

// Returns the licence records that can be read. Entries that are not maps or have a bad id are
// skipped, so one of them does not hide the others.
QCoro::Task<QList<ProfileFssaiModel>> ProfileRepository::getShopFssaiDetails()
{
    auto calling = confirmedBody(profileGet("GetShopFssaiDetails", timeout(15s)));
    const std::optional<json> body = co_await std::move(calling);
    QList<ProfileFssaiModel> records;
    if (!body)
        co_return records;
    const json &data = textform::at(*body, "data");
    // Accepts a list or a single record: {"id": 3} is wrapped as [{"id": 3}], and any other value
    // gives an empty list. This lets one loop handle every shape.
    json list = data.is_array() ? data : data.is_object() ? json::array({data}) : json::array();
    for (const json &entry : list) {
        if (!entry.is_object())
            continue;
        try {
            records.append(ProfileFssaiModel::fromJson(entry));
        } catch (const textform::MapFormError &) {
            // A record that cannot be read is left out.
        }
    }
    co_return records;
}

// The shop id and licence number travel as form fields ahead of the document, so the query stays
// empty, unlike in the other uploads.
QCoro::Task<bool> ProfileRepository::addShopFssaiDetails(QString path, QString number, UploadProgress progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        unreadable("the licence document cannot be read");
    FormBody form;
    form.addText(QStringLiteral("shop_id"), shop());
    form.addText(QStringLiteral("fssai_number"), number);
    form.addFileBytes(QStringLiteral("imagefile"), fileBase(path), QByteArray(), file.readAll());
    ApiRequest request = profileUpload(QStringLiteral("AddShopFssaiDetails"), std::move(form), timeout(30s), progress);
    auto saving = confirmed(std::move(request));
    co_return co_await std::move(saving);
}

// Fetches a file's bytes from the public site. The folder must end in a slash, as in
// profileFileUrl: "LogoImages/" and "a b.png" give "/LogoImages/a%20b.png".
QCoro::Task<QByteArray> ProfileRepository::downloadProfileFile(QString folder, QString name)
{
    ApiRequest request;
    request.service = QStringLiteral("public_site");
    request.path = QLatin1Char('/') + folder + QString::fromLatin1(QUrl::toPercentEncoding(name));
    // The reply is a file and not JSON, so the rule must accept any body and the raw bytes are
    // returned.
    request.successRule = SuccessRule::AnyBody;
    request.timeout = timeout(30s);
    auto calling = call(std::move(request));
    const std::optional<ApiResponse> response = co_await std::move(calling);
    // A server error throws here, so a caller never takes a missing file for an empty one.
    if (!response)
        unreadable("the file is not on the server");
    co_return response->raw;
}

}   // namespace profile
