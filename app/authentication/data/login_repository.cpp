/*
 * Makes the login calls and translates each reply into a small result. A method builds its
 * request, awaits the client, passes the outcome through a shared helper and then picks its fields
 * out of the JSON object. The helper decides what a bad status means: objectWhateverTheStatus
 * still reads the body, while objectOn200 answers "absent" for a server error. Replies whose shape
 * cannot be used are mostly thrown as OperationFailure, so a caller has to handle a value, an
 * absence and an exception.
 */
#include "authentication/data/login_repository.h"
#include "core/utils/app_clock.h"

#include "core/utils/json_utils.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "shared/operation/run_operation.h"

#include <QUrl>

namespace {

using json = nlohmann::ordered_json;

// Gives the text "null" when no shop is stored, so the query still carries a shop_id.
QString storedShopId()
{
    return AppPref::getShopId().value_or(QStringLiteral("null"));
}

// A shop id the terminal can sign in to: a whole number or a non-blank text.
std::optional<QString> shopIdOf(const json &value)
{
    // Only whole JSON numbers pass: 42 is accepted, while 42.0 is a floating-point value and ends
    // as no shop.
    if (value.is_number_integer())
        return textform::textOr(value);
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        // The text "null" is refused because storedShopId() uses the same text for a terminal
        // without a shop. So " 42 " gives "42", while "  " and "null" give nothing.
        if (!text.isEmpty() && text != QLatin1String("null"))
            return text;
    }
    return std::nullopt;
}

// Treats a missing "data" and a null one alike. The pointer leads into `body`, so the body must
// stay alive and unchanged while it is used.
const json *dataOf(const json &body)
{
    const auto found = body.find("data");
    return found != body.end() && !found->is_null() ? &*found : nullptr;
}

// The first element of "data", which must then be a list of objects.
const json *firstOfData(const json &body, const char *call)
{
    const json *data = dataOf(body);
    if (!data)
        return nullptr;
    if (!data->is_array())
        throw OperationFailure(QStringLiteral("%1: \"data\" is not a list").arg(QLatin1String(call)));
    // An empty list gives the same null pointer as missing data. Callers that must tell the two
    // apart test dataOf() first.
    if (data->empty())
        return nullptr;
    if (!data->front().is_object())
        throw OperationFailure(QStringLiteral("%1: \"data\" holds no object").arg(QLatin1String(call)));
    return &data->front();
}

// A JSON object from the reply, whatever its status; a transport failure or
// a body that is no object is thrown.
json objectWhateverTheStatus(const ApiResult &result)
{
    if (result.ok()) {
        if (!result.value().body.is_object())
            throw OperationFailure(QStringLiteral("the reply is not a JSON object"));
        return result.value().body;
    }
    const ApiError &error = result.error();
    // A rejected reply still carries its parsed body, which the caller reads for the message.
    if (error.kind == ApiErrorKind::Rejected)
        return error.body;
    // On a server error only the raw text is at hand, so it is parsed here. An object is used like
    // a normal reply; anything else falls through to the throw below and keeps the client's error.
    if (error.kind == ApiErrorKind::ServerError) {
        json body = jsonutil::parseOrDiscarded(error.raw);
        if (body.is_object())
            return body;
    }
    throw OperationFailure(error);
}

// The reply's object on status 200; nothing on another status; thrown on
// transport failures and unreadable bodies.
std::optional<json> objectOn200(const ApiResult &result)
{
    // A refusal is an answer: the caller reads its flag and message.
    if (const ApiError *refused = result.refusal())
        return refused->body;
    // Only a server error becomes "absent". Any other remaining failure, such as a lost
    // connection, is thrown, so that callers do not mistake it for an answer from the back end.
    if (!result.ok()) {
        if (result.error().kind == ApiErrorKind::ServerError)
            return std::nullopt;
        throw OperationFailure(result.error());
    }
    if (!result.value().body.is_object())
        throw OperationFailure(QStringLiteral("the reply is not a JSON object"));
    return result.value().body;
}

// Used by the calls that read their reply as JSON; setUserDeviceRealtimeStatus sets AnyBody
// instead, because it needs only the outcome.
ApiRequest jsonRequest(ApiRequest request)
{
    request.successRule = SuccessRule::AnyJson;
    return request;
}

// A reply without a message gives an empty text, and one without a user leaves `userData` unset. A
// "data" that is not a list, or whose first entry is no object, throws from firstOfData.
PosUserLoginResult posUserLoginResult(const json &body)
{
    PosUserLoginResult result;
    result.message = ApiClient::messageText(body).value_or(QString());
    if (const json *user = firstOfData(body, "login"))
        result.userData = PosUserData::fromJson(*user);
    return result;
}

// The same rule as PosUserData::isActive(): the text "1" and the boolean true do not count as one.
bool isNumberOne(const json &value)
{
    return value.is_number() && value.get<double>() == 1.0;
}

}   // namespace

LoginRepository::LoginRepository(ApiClient &client, LoginSettings settings, QString userBasePath,
                                 QString deviceStatusBasePath)
    : m_client(client), m_settings(std::move(settings)), m_userBase(std::move(userBasePath)),
      m_deviceStatusBase(std::move(deviceStatusBasePath))
{
}

// Writes the time as given, without a zone or an offset: nine minutes past two in the afternoon on
// 5 March 2024, with 45 ms, becomes "2024-03-05 14:09:00.045".
QString LoginRepository::loginDateTime(const QDateTime &localTime)
{
    return localTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The texts are taken by value because the coroutine can outlive the caller's own copies while it
// waits for the reply.
QCoro::Task<RestaurantLoginResult> LoginRepository::restaurantLogin(QString email, QString password)
{
    ApiRequest request =
        jsonRequest(ApiRequest::get(ApiEndpoint::Main, m_userBase + QString::fromLatin1("/AdminUserPOSLogin")));
    request.query.addQueryItem(QString::fromLatin1("email_id"), queryLiteral(email));
    request.query.addQueryItem(QString::fromLatin1("pwd"), queryLiteral(password));
    request.query.addQueryItem(QString::fromLatin1("device_type"), QString::fromLatin1("0"));
    request.query.addQueryItem(QString::fromLatin1("device_id"), QString::fromLatin1("1234"));
    // A clock set through setClock() wins over the application clock.
    const QDateTime now = m_clock ? m_clock() : appclock::now();
    request.query.addQueryItem(QString::fromLatin1("login_datetime"), loginDateTime(now));

    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const json body = objectWhateverTheStatus(result);

    RestaurantLoginResult login;
    login.message = ApiClient::messageText(body).value_or(QString());
    const json *data = dataOf(body);
    // The shape is tested here rather than through firstOfData, which would throw. A refused login
    // with an odd or empty "data" thus still returns its message, only without a shop id.
    if (login.message == QLatin1String("Success") && data && data->is_array() && !data->empty()
        && data->front().is_object()) {
        const auto shopId = data->front().find("shop_id");
        if (shopId != data->front().end())
            login.shopId = shopIdOf(*shopId);
    }
    co_return login;
}

QCoro::Task<std::optional<PosUserLoginResult>>
LoginRepository::loginPosUserWithTokenFromAdmin(json body, bool isPartner, std::chrono::milliseconds timeout)
{
    QString path = m_userBase + QString::fromLatin1("/LoginPOSUserWithTokenFromAdmin");
    // The partner variant differs in the path alone; the body and the reading of the reply are the
    // same.
    if (isPartner)
        path += QString::fromLatin1("Partner");
    ApiRequest request = jsonRequest(ApiRequest::post(ApiEndpoint::Main, path, std::move(body)));
    request.timeout = timeout;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const std::optional<json> reply = objectOn200(result);
    // An absent result means a server error. A refused login instead comes back as a result with
    // its message, and with a user only if the reply holds one.
    if (!reply)
        co_return std::nullopt;
    co_return posUserLoginResult(*reply);
}

QCoro::Task<PosUserLoginResult> LoginRepository::loginPosUser()
{
    ApiRequest request =
        jsonRequest(ApiRequest::get(ApiEndpoint::Main, m_userBase + QString::fromLatin1("/LoginPOSUser")));
    request.query.addQueryItem(QString::fromLatin1("user_name"), queryLiteral(m_settings.demoUserName));
    request.query.addQueryItem(QString::fromLatin1("password"), queryLiteral(m_settings.demoPassword));
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // Unlike the token login, this one reads the body even on a server error, so it has no
    // "absent" answer: it gives a result or throws.
    co_return posUserLoginResult(objectWhateverTheStatus(result));
}

QCoro::Task<std::optional<PosDeviceIdResult>> LoginRepository::getSetPosDeviceId()
{
    ApiRequest request =
        jsonRequest(ApiRequest::get(ApiEndpoint::Admin, QString::fromLatin1("/api/tablorixWD/GetSetPosDeviceId")));
    request.query.addQueryItem(QString::fromLatin1("device_id"), AppPref::getDeviceId());
    request.query.addQueryItem(QString::fromLatin1("shop_id"), storedShopId());
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // This test has to come before objectOn200, which would turn a server error into "absent" and
    // lose the status number for the message.
    if (!result.ok() && result.error().kind == ApiErrorKind::ServerError)
        throw OperationFailure(QString::fromLatin1("GetSetPosDeviceId failed: %1").arg(result.error().status));
    const std::optional<json> body = objectOn200(result);
    // objectOn200 also lets a refusal's body through, so the message decides. The comparison is
    // exact, in capitals, unlike the "Success" of restaurantLogin.
    if (!body || ApiClient::messageText(*body).value_or(QString()) != QLatin1String("SUCCESS"))
        co_return std::nullopt;

    const json *data = dataOf(*body);
    if (!data || !data->is_string())
        throw OperationFailure(QString::fromLatin1("GetSetPosDeviceId: \"data\" is not a text"));
    const QString text = QString::fromStdString(data->get<std::string>());
    PosDeviceIdResult device;
    // "data" is a text in one of two forms. This one is a plain list of pairs, read by position
    // and not by name: "small_id:A7,pos_order_id:0" gives the small id "A7" and the order number
    // "0". Text without this marker is parsed as JSON below.
    if (text.contains(QLatin1String("pos_order_id:0"))) {
        const QStringList pairs = text.split(QLatin1Char(','));
        // Takes what follows the first colon of the pair at `index`; a missing pair or a pair
        // without a colon gives an empty text.
        const auto valueOf = [&pairs](int index) {
            if (index >= pairs.size())
                return QString();
            const QString &pair = pairs.at(index);
            const qsizetype colon = pair.indexOf(QLatin1Char(':'));
            return colon < 0 ? QString() : pair.mid(colon + 1).trimmed();
        };
        device.smallId = valueOf(0);
        device.posOrderId = valueOf(1);
        co_return device;
    }
    // The other form is JSON written inside the text, so it needs a second parse. Unreadable text
    // fails the list test and throws as well.
    const json list = jsonutil::parseOrDiscarded(data->get<std::string>());
    if (!list.is_array() || list.empty() || !list.front().is_object())
        throw OperationFailure(QString::fromLatin1("GetSetPosDeviceId: \"data\" is not a list of objects"));
    const json &first = list.front();
    const auto smallId = first.find("small_id");
    // A missing or null small id is accepted and becomes empty, but a number or another type
    // throws instead of being converted.
    if (smallId != first.end() && !smallId->is_null() && !smallId->is_string())
        throw OperationFailure(QString::fromLatin1("GetSetPosDeviceId: \"small_id\" is not a text"));
    device.smallId = smallId != first.end() && smallId->is_string()
                         ? QString::fromStdString(smallId->get<std::string>())
                         : QString();
    const auto orderId = first.find("pos_order_id");
    device.posOrderId = orderId != first.end() ? textform::textOr(*orderId) : QString();
    // Keeps only the part between the first and second hyphen, or all after the first if there is
    // no second. In "12-345-6" the hyphens lie at 2 and 6, so three characters from position 3
    // give "345"; "12-345" gives "345" too, and "345" stays as it is.
    const qsizetype hyphen = device.posOrderId.indexOf(QLatin1Char('-'));
    if (hyphen >= 0) {
        const qsizetype next = device.posOrderId.indexOf(QLatin1Char('-'), hyphen + 1);
        device.posOrderId = device.posOrderId.mid(hyphen + 1, next < 0 ? -1 : next - hyphen - 1);
    }
    co_return device;
}

QCoro::Task<std::optional<UserDeviceRealtimeStatus>> LoginRepository::getPosUserDeviceRealtimeStatus(QString userId)
{
    ApiRequest request = jsonRequest(ApiRequest::get(
        ApiEndpoint::Main, m_deviceStatusBase + QString::fromLatin1("/GetPosUserDeviceRealtimeStatus")));
    request.query.addQueryItem(QString::fromLatin1("shop_id"), storedShopId());
    request.query.addQueryItem(QString::fromLatin1("user_id"), userId);
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const std::optional<json> body = objectOn200(result);
    // Missing data is tested before firstOfData, which returns null for an empty list as well.
    // After this test a null pointer can only mean the empty list, which throws.
    if (!body || !dataOf(*body))
        co_return std::nullopt;
    const json *first = firstOfData(*body, "GetPosUserDeviceRealtimeStatus");
    if (!first)
        throw OperationFailure(QString::fromLatin1("GetPosUserDeviceRealtimeStatus: \"data\" is empty"));
    UserDeviceRealtimeStatus status;
    const auto loginStatus = first->find("login_status");
    status.isLoggedIn = loginStatus != first->end() && isNumberOne(*loginStatus);
    // No device named is no device: the text "null" would read as another terminal.
    const auto deviceId = first->find("device_id");
    status.deviceId = deviceId != first->end() ? textform::textOr(*deviceId) : QString();
    co_return status;
}

// `isUpdate` chooses only the path, so the caller has to know whether a record exists already and
// build the body to match.
QCoro::Task<bool> LoginRepository::setUserDeviceRealtimeStatus(json body, bool isUpdate)
{
    const QString path = m_deviceStatusBase
                         + (isUpdate ? QString::fromLatin1("/UpdatePosUserDeviceRealtimeStatus")
                                     : QString::fromLatin1("/AddPosUserDeviceRealtimeStatus"));
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, path, std::move(body));
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // A server error is an ordinary "false"; every other kind of failure throws, so false does not
    // stand for a lost connection.
    if (!result.ok() && result.error().kind != ApiErrorKind::ServerError)
        throw OperationFailure(result.error());
    co_return result.ok();
}

QCoro::Task<std::optional<json>> LoginRepository::getAllPosUserForShop()
{
    ApiRequest request =
        jsonRequest(ApiRequest::get(ApiEndpoint::Main, m_userBase + QString::fromLatin1("/GetAllPOSUserforShop")));
    request.query.addQueryItem(QString::fromLatin1("shop_id"), storedShopId());
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const std::optional<json> body = objectOn200(result);
    if (!body)
        co_return std::nullopt;
    const json *data = dataOf(*body);
    // No users is an empty list, kept apart from the absent result above, which means that the
    // back end failed to answer properly.
    if (!data || (data->is_array() && data->empty()))
        co_return json::array();
    if (!data->is_array())
        throw OperationFailure(QString::fromLatin1("GetAllPOSUserforShop: \"data\" is not a list"));
    // Copies the list out of the local `body`, which ends with this call. The entries are not
    // checked, so the caller must expect elements that are no objects.
    co_return *data;
}

QCoro::Task<std::optional<AdminUserPosData>> LoginRepository::getAdminPosUserForShop()
{
    ApiRequest request =
        jsonRequest(ApiRequest::get(ApiEndpoint::Main, m_userBase + QString::fromLatin1("/GetAdminPOSUserforShop")));
    request.query.addQueryItem(QString::fromLatin1("shop_id"), storedShopId());
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const std::optional<json> body = objectOn200(result);
    // As in getPosUserDeviceRealtimeStatus, missing data is sorted out first, so that the null
    // pointer below means an empty list.
    if (!body || !dataOf(*body))
        co_return std::nullopt;
    const json *first = firstOfData(*body, "GetAdminPOSUserforShop");
    if (!first)
        throw OperationFailure(QString::fromLatin1("GetAdminPOSUserforShop: \"data\" is empty"));
    AdminUserPosData admin;
    const auto id = first->find("id");
    admin.id = id != first->end() ? textform::textOr(*id) : QString();
    const auto flag = first->find("is_default_password");
    // A missing flag, or any value but the number 1, counts as a password that has been changed.
    admin.isDefaultPassword = flag != first->end() && isNumberOne(*flag);
    co_return admin;
}

QCoro::Task<std::optional<ForgetPasswordResult>> LoginRepository::forgetPassword(QString email)
{
    ApiRequest request =
        jsonRequest(ApiRequest::get(ApiEndpoint::Admin, QString::fromLatin1("/api/TablorixRMS/ForgetPasswordWD")));
    request.query.addQueryItem(QString::fromLatin1("emailId"), queryLiteral(email));
    request.query.addQueryItem(QString::fromLatin1("subDomain"), QString());
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const std::optional<json> body = objectOn200(result);
    if (!body)
        co_return std::nullopt;
    // Each field stays unset when its key is missing, so the caller can tell a missing key from
    // one that was sent.
    ForgetPasswordResult answer;
    if (const auto code = body->find("response_code"); code != body->end())
        answer.responseCode = textform::textOr(*code);
    if (const auto message = body->find("message"); message != body->end())
        answer.message = textform::textOr(*message);
    co_return answer;
}
