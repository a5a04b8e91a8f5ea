/*
 * Turns the online-order settings of one shop into web requests and their replies into models, id
 * sets or a plain yes or no. A method builds its request with web() or api(), awaits the client,
 * takes the parsed body from answerOf() and hands it to a small reader such as records() or
 * successFlag(). Failures go two ways: the menu, method, payment, customer-option, online-status
 * and missed-order calls throw an OperationFailure with a fixed message, while the delivery,
 * comment, tip, login and day-end e-mail calls log the cause and answer false or nothing. No reply
 * is cached here, so callers keep what they read.
 */
#include "settings/online_order_setting/repository/online_order_setting_repository.h"

#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include <QDebug>

#include <chrono>
#include <utility>

namespace onlineordersetting {

namespace {

using jsonutil::Json;
using namespace std::chrono_literals;

// Web routes are passed as bare names and appended here, so the slash at the end matters. Routes
// for api() are written out as whole paths instead.
const QString kWeb = QStringLiteral("/api/TablorixWD/");

// Read from the preferences at the moment a request is built, so a changed shop counts from the
// next request on. With no stored id the request still goes out, with an empty value.
QString shopId()
{
    return AppPref::getShopId().value_or(QString());
}

// The form in which the routes below take a switch: the text 1 or 0, not true or false.
QString yesNo(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Every value goes through the query's own encoding, so that a note or a
// label holding "&" or "#" stays one value.
ApiRequest request(ApiEndpoint endpoint, const QString &path,
                   std::initializer_list<std::pair<const char *, QString>> query)
{
    // Writes are sent as GET too, with their values in the query. Whether a write was accepted is
    // then decided from the reply by the method that sent it.
    ApiRequest r = ApiRequest::get(endpoint, path);
    r.successRule = SuccessRule::AnyBody;
    for (const auto &[key, value] : query)
        r.query.addQueryItem(QString::fromLatin1(key), queryLiteral(value));
    return r;
}

ApiRequest web(const char *path, std::initializer_list<std::pair<const char *, QString>> query)
{
    return request(ApiEndpoint::Web, kWeb + QLatin1String(path), query);
}

ApiRequest api(const char *path, std::initializer_list<std::pair<const char *, QString>> query)
{
    return request(ApiEndpoint::Main, QString::fromLatin1(path), query);
}

// A failure of `operation`: the cause to the debug log, the message to the caller.
[[noreturn]] void fail(const char *operation, const QString &cause, const char *message)
{
    qDebug().noquote()
        << QStringLiteral("OnlineOrderSettingRepository.%1 error: %2").arg(QLatin1String(operation), cause);
    // This must leave by throwing: the coroutines below end with a call to fail() and have no
    // co_return after it, so coming back from here would run off their end.
    throw OperationFailure(QString::fromLatin1(message));
}

// The JSON body of a status-200 reply, refusing or not; throws the cause.
Json answerOf(const ApiResult &result)
{
    // The runtime errors thrown here are meant for the catch blocks of the calling methods, which
    // log the text and then either throw the fixed message or answer false.
    if (!result.answered())
        throw std::runtime_error(result.error().message.toStdString());
    std::optional<Json> body = jsonutil::parse(result.answerRaw());
    if (!body)
        throw std::runtime_error("the reply is not JSON");
    // The parsed tree is moved out of the optional, which spares a deep copy of a long list.
    return std::move(*body);
}

QString describe(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// "message" "SUCCESS" with "data" a JSON text: the decoded list; another
// message or no data: none.
std::optional<Json> decodedList(const Json &body)
{
    // The order of the tests matters: at("data") throws on a missing key, so contains() has to
    // come first. The message is compared with its case, so "Success" yields none here.
    if (!body.is_object() || ApiClient::messageText(body) != QStringLiteral("SUCCESS") || !body.contains("data")
        || body.at("data").is_null())
        return std::nullopt;
    // The list is encoded twice: "data" is a string that itself holds JSON. For
    // {"message":"SUCCESS","data":"[{\"payment_method_id\":2}]"} the second parse gives a list
    // with one entry. A real array in "data" is an error, not an empty result.
    const Json &data = body.at("data");
    if (!data.is_string())
        throw textform::MapFormError("\"data\" is not a JSON text");
    std::optional<Json> list = jsonutil::parse(QString::fromStdString(data.get<std::string>()));
    if (!list || !list->is_array())
        throw textform::MapFormError("\"data\" is not a JSON list");
    return list;
}

// A refusal and an empty list both come out as an empty QList, so callers can't tell them apart.
// An exception from fromJson() on one entry gives up the whole list rather than returning part of
// it.
template<typename Record>
QList<Record> records(const Json &body)
{
    QList<Record> out;
    // The optional is declared in the condition so that it lives through the loop; iterating
    // straight over a dereferenced temporary would leave the entries dangling.
    if (const std::optional<Json> list = decodedList(body))
        for (const Json &entry : *list)
            out.append(Record::fromJson(entry));
    return out;
}

// The web endpoint's writes: yes for "SUCCESS", no for any other message.
bool webAccepted(const Json &body)
{
    return ApiClient::messageText(body) == QStringLiteral("SUCCESS");
}

// The looser test for the main endpoint's writes: "Success" and "SUCCESS" both count, and a reply
// without a message is a no.
bool lowerSuccess(const Json &body)
{
    const std::optional<QString> message = ApiClient::messageText(body);
    return message && message->toLower() == QStringLiteral("success");
}

// Only the JSON boolean true counts. The number 1, the text "true" or a missing key is a no, and
// the type is tested before get<bool>(), which would throw on another type.
bool successFlag(const Json &body)
{
    return body.is_object() && body.contains("success") && body.at("success").is_boolean()
           && body.at("success").get<bool>();
}

// data.<key> is the number 1 (the text "1" does not count).
bool dataIsOne(const Json &body, const char *key)
{
    if (!body.is_object() || !body.contains("data") || !body.at("data").is_object())
        return false;
    // Reading as a double lets 1 and 1.0 both count, while 0, 2 and null are a no.
    const Json &value = textform::at(body.at("data"), key);
    return value.is_number() && value.get<double>() == 1.0;
}

}   // namespace

// Shows the pattern of the throwing methods: the catch block only keeps the cause, and fail()
// after it logs that text and throws the message for the caller. A reply with a message other than
// SUCCESS is no failure; it gives an empty list.
QCoro::Task<QList<MenuType>> OnlineOrderSettingRepository::getMenuTypes()
{
    QString cause;
    try {
        auto sending = m_client.send(web("GetAllShopMenuTypeWD", {{"ShopId", shopId()}}));
        const ApiResult result = co_await std::move(sending);
        co_return records<MenuType>(answerOf(result));
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("getMenuTypes", cause, "Failed to get menu types");
}

QCoro::Task<QList<OrderingMethod>> OnlineOrderSettingRepository::getOrderingMethods()
{
    QString cause;
    try {
        ApiRequest r = web("GetOrderingMethods", {});
        // This route sets its own limit of ten seconds; the other requests here keep the limit
        // they are built with.
        r.timeout = 10s;
        auto sending = m_client.send(std::move(r));
        const ApiResult result = co_await std::move(sending);
        co_return records<OrderingMethod>(answerOf(result));
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("getOrderingMethods", cause, "Failed to get ordering methods");
}

QCoro::Task<QList<PaymentMethod>> OnlineOrderSettingRepository::getPaymentMethods()
{
    QString cause;
    try {
        auto sending = m_client.send(web("GetPaymentMethods", {}));
        const ApiResult result = co_await std::move(sending);
        co_return records<PaymentMethod>(answerOf(result));
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("getPaymentMethods", cause, "Failed to get payment methods");
}

// The route answers with a list, of which only the first entry is used. None means that the reply
// held no setting for this method and menu or was not SUCCESS, which is different from a failed
// request; that one throws.
QCoro::Task<std::optional<OrderMethodSetting>> OnlineOrderSettingRepository::getOrderMethodSetting(int orderMethodId,
                                                                                                   int menuId)
{
    QString cause;
    try {
        auto sending =
            m_client.send(web("GetOrderMethodForShopAndMenu", {{"shop_id", shopId()},
                                                               {"order_method_id", QString::number(orderMethodId)},
                                                               {"menu_id", QString::number(menuId)}}));
        const ApiResult result = co_await std::move(sending);
        const QList<OrderMethodSetting> list = records<OrderMethodSetting>(answerOf(result));
        co_return list.isEmpty() ? std::nullopt : std::optional<OrderMethodSetting>(list.first());
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("getOrderMethodSetting", cause, "Failed to get order method setting");
}

// The new value travels as "method_status" whichever setting is changed, and "flag" names the
// setting. The two belong together: a right value with a wrong flag would be addressed to another
// setting of the same method and menu.
QCoro::Task<bool> OnlineOrderSettingRepository::updateOrderMethodFlag(int orderMethodId, int menuId, QString flag,
                                                                      QString value)
{
    QString cause;
    try {
        auto sending = m_client.send(
            web("InsertDefaultEntryForShopOrderMethod", {{"shop_id", shopId()},
                                                         {"order_method_id", QString::number(orderMethodId)},
                                                         {"method_status", value},
                                                         {"menu_id", QString::number(menuId)},
                                                         {"flag", flag}}));
        const ApiResult result = co_await std::move(sending);
        co_return webAccepted(answerOf(result));
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("updateOrderMethodFlag", cause, "Failed to update order method flag");
}

// Collects the ids ticked for one order method on one menu. Repeated entries collapse, so ids 2, 5
// and 2 give the set {2, 5}.
QCoro::Task<QSet<int>> OnlineOrderSettingRepository::getShopPaymentMethodFromOrderMethod(int orderMethodId, int menuId)
{
    QString cause;
    try {
        auto sending = m_client.send(
            web("GetShopPaymentMethodFromOrderMethod", {{"shop_id", shopId()},
                                                        {"order_method_id", QString::number(orderMethodId)},
                                                        {"menu_id", QString::number(menuId)}}));
        const ApiResult result = co_await std::move(sending);
        const Json body = answerOf(result);
        QSet<int> ids;
        const std::optional<Json> list = decodedList(body);
        // A refusal is logged with the raw reply and read as nothing ticked, whereas a broken
        // reply throws. An empty set is therefore no proof that the server holds no payment
        // methods.
        if (!list) {
            qDebug().noquote() << "API response message not SUCCESS: " + QString::fromUtf8(result.answerRaw());
            co_return ids;
        }
        for (const Json &entry : *list) {
            // One malformed entry fails the whole call. Skipping it would return a shorter set,
            // which a caller would take for methods that are not ticked.
            if (!entry.is_object())
                throw textform::MapFormError("a payment method entry is not an object");
            ids.insert(textform::strictInteger(textform::at(entry, "payment_method_id"), "payment_method_id"));
        }
        co_return ids;
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("getShopPaymentMethodFromOrderMethod", cause, "Failed to get shop payment method from order method");
}

// Ticking and unticking are two routes with the same parameters, chosen by `assign`. A call
// carries one payment method, so saving several changes takes several calls, and a later one can
// fail after earlier ones were accepted.
QCoro::Task<bool> OnlineOrderSettingRepository::updatePaymentMethodSelection(int orderMethodId, int menuId,
                                                                             int paymentMethodId, bool assign)
{
    QString cause;
    try {
        auto sending = m_client.send(web(assign ? "AssignPaymentMethodToShop" : "DeAssignPaymentMethodToShop",
                                         {{"shop_id", shopId()},
                                          {"order_method_id", QString::number(orderMethodId)},
                                          {"payment_method_id", QString::number(paymentMethodId)},
                                          {"menu_id", QString::number(menuId)}}));
        const ApiResult result = co_await std::move(sending);
        co_return webAccepted(answerOf(result));
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("updatePaymentMethodSelection", cause, "Failed to update payment method selection");
}

// Takes the first entry of the reply's list, as getOrderMethodSetting() does; an empty list or a
// refusal gives none.
QCoro::Task<std::optional<UserOptionDetails>> OnlineOrderSettingRepository::getUserOptionDetails()
{
    QString cause;
    try {
        auto sending = m_client.send(web("getUserOptionDetails", {{"shop_id", shopId()}}));
        const ApiResult result = co_await std::move(sending);
        const QList<UserOptionDetails> list = records<UserOptionDetails>(answerOf(result));
        co_return list.isEmpty() ? std::nullopt : std::optional<UserOptionDetails>(list.first());
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("getUserOptionDetails", cause, "Failed to get user option details");
}

// `key` goes out as "id"; the provider's keys are "f_name", "l_name" and "phone_no". The tick is
// sent as given, true as 1, so a caller that shows an option the other way round has to turn it
// before calling.
QCoro::Task<bool> OnlineOrderSettingRepository::updateUserOption(QString key, bool ticked)
{
    QString cause;
    try {
        auto sending = m_client.send(
            web("MakeUserDetailsOptional", {{"id", key}, {"is_checked", yesNo(ticked)}, {"shop_id", shopId()}}));
        const ApiResult result = co_await std::move(sending);
        co_return webAccepted(answerOf(result));
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("updateUserOption", cause, "Failed to update user option");
}

// Unlike the web routes, this one signals success with "responseCode" and carries "data" as a real
// JSON array, so decodedList() does not fit. Another code or an empty array gives none; a failed
// request throws.
QCoro::Task<std::optional<OnlineOrderStatusModel>> OnlineOrderSettingRepository::getOnlineOrderStatus()
{
    QString cause;
    try {
        auto sending = m_client.send(api("/api/DashboardMaster/GetStoreOrderOnlineStatus", {{"shop_id", shopId()}}));
        const ApiResult result = co_await std::move(sending);
        const Json body = answerOf(result);
        if (!body.is_object() || textform::textOf(textform::at(body, "responseCode")) != QStringLiteral("1"))
            co_return std::nullopt;
        const Json &data = textform::at(body, "data");
        // The emptiness test has to stand before at(0), which throws on an empty array and would
        // turn "no status" into a failure.
        if (!data.is_array() || data.empty())
            co_return std::nullopt;
        co_return OnlineOrderStatusModel::fromJson(data.at(0));
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("getOnlineOrderStatus", cause, "Failed to get online order status");
}

QCoro::Task<bool> OnlineOrderSettingRepository::updateOnlineOrderStatus(int status)
{
    QString cause;
    try {
        auto sending = m_client.send(api("/api/DashboardMaster/UpdateStoreOrderOnlineStatus",
                                         {{"shop_id", shopId()}, {"status", QString::number(status)}}));
        const ApiResult result = co_await std::move(sending);
        // Two outcomes are kept apart: a request that got no answer throws, while an answered one
        // that was refused returns false.
        if (!result.answered())
            throw std::runtime_error(result.error().message.toStdString());
        // A 200 whose body refuses is not a change made.
        co_return result.ok();
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("updateOnlineOrderStatus", cause, "Failed to update online order status");
}

// Gives the minutes from the first entry of "data", or 3 when the reply is JSON but holds no
// usable number. A failed request throws instead of giving 3, so that the caller can keep the
// value it has already stored.
QCoro::Task<int> OnlineOrderSettingRepository::getMissedOrderTiming()
{
    QString cause;
    try {
        ApiRequest r = api("/api/WidgetMaster/GetMissedOrderTiming", {{"shop_id", shopId()}});
        // Taken before the send because the request is moved away there; the address is needed
        // afterwards for the log line.
        const QUrl address = m_client.urlFor(r);
        auto sending = m_client.send(std::move(r));
        const ApiResult result = co_await std::move(sending);
        const Json body = answerOf(result);
        qDebug().noquote() << "GetMissedOrderTiming" << address.path() << jsonutil::dump(body);
        // A reply that is not an object is itself taken as the list, so [{"missed_order_min":5}]
        // is read like {"data":[{"missed_order_min":5}]}.
        const Json &data = body.is_object() ? textform::at(body, "data") : body;
        if (!data.is_array() || data.empty())
            co_return 3;
        const std::optional<QString> text =
            data.at(0).is_object() ? textform::textOf(textform::at(data.at(0), "missed_order_min")) : std::nullopt;
        bool read = false;
        // `read` tells a parsed number from a failed parse. " 5 " gives 5, while "0", "-2", "5.5"
        // and "abc" all end as 3, since the result must be a whole number of at least 1.
        const int minutes = text ? text->trimmed().toInt(&read) : 0;
        co_return read &&minutes >= 1 ? minutes : 3;
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("getMissedOrderTiming", cause, "Failed to get missed order timing");
}

// The minutes are sent unchecked, yet getMissedOrderTiming() reads anything below 1 back as 3, so
// a caller should keep to 1 or more.
QCoro::Task<bool> OnlineOrderSettingRepository::setMissedOrderTiming(int minutes)
{
    QString cause;
    try {
        auto sending = m_client.send(api("/api/WidgetMaster/UpdateMissedOrderTiming",
                                         {{"shop_id", shopId()}, {"timing", QString::number(minutes)}}));
        const ApiResult result = co_await std::move(sending);
        co_return lowerSuccess(answerOf(result));
    } catch (const std::exception &error) {
        cause = describe(error);
    }
    fail("setMissedOrderTiming", cause, "Failed to set missed order timing");
}

// Either sign of success is enough: "responseCode" 1, or a message that reads "success" in any
// letter case. It does not throw for a failed request, so false covers both a refusal and a lost
// connection.
QCoro::Task<bool> OnlineOrderSettingRepository::updateShopDeliveryOption(QString options)
{
    try {
        ApiRequest r = api("/api/WidgetMaster/UpdateShopDeliveryOption",
                           {{"shop_id", shopId()}, {"shop_delivery_option", options}});
        // Logged before the send, which moves the request away.
        qDebug().noquote() << "OnlineOrderSettingRepository:" << m_client.urlFor(r).path();
        auto sending = m_client.send(std::move(r));
        const ApiResult result = co_await std::move(sending);
        const Json body = answerOf(result);
        if (body.is_object() && textform::textOf(textform::at(body, "responseCode")) == QStringLiteral("1"))
            co_return true;
        co_return lowerSuccess(body);
    } catch (const std::exception &error) {
        qDebug().noquote() << "OnlineOrderSettingRepository.updateShopDeliveryOption error: " + describe(error);
        co_return false;
    }
}

namespace {

// The comment, tip, login and e-mail routes never fail: an error is a no.
template<typename Read>
QCoro::Task<bool> neverFailing(ApiClient &client, ApiRequest r, const char *operation, Read read)
{
    // The frame holds its own copies of the request and the reader, but `client` is a reference
    // and `operation` a bare pointer used after the await. The client must outlive the task, and
    // the name should be a string literal, as in the calls below.
    try {
        qDebug().noquote() << client.urlFor(r).path();
        auto sending = client.send(std::move(r));
        const ApiResult result = co_await std::move(sending);
        co_return read(answerOf(result));
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("OnlineOrderSettingRepository.%1 error: %2")
                                  .arg(QLatin1String(operation), describe(error));
        co_return false;
    }
}

}   // namespace

// Keyed by shop and order method only, so the answer is the same for whichever menu is selected.
// False may also mean that the request failed.
QCoro::Task<bool> OnlineOrderSettingRepository::getCommentsRequired(int orderMethodId)
{
    return neverFailing(m_client,
                        api("/api/OrderMethodComments/GetCommentsRequired",
                            {{"shop_id", shopId()}, {"order_method_id", QString::number(orderMethodId)}}),
                        "getCommentsRequired", [](const Json &body) { return dataIsOne(body, "comments_required"); });
}

// The write spells its parameters "shopId" and "orderMethodId" where the read uses "shop_id" and
// "order_method_id". The login, e-mail and tip pairs differ in the same way, so names can't be
// copied from a read to its write.
QCoro::Task<bool> OnlineOrderSettingRepository::updateCommentsRequired(int orderMethodId, bool required)
{
    return neverFailing(
        m_client,
        api("/api/OrderMethodComments/UpdateCommentsRequired", {{"shopId", shopId()},
                                                                {"orderMethodId", QString::number(orderMethodId)},
                                                                {"commentsRequired", yesNo(required)}}),
        "updateCommentsRequired", successFlag);
}

// Hands "data" on undecoded, leaving its shape to the caller. A refusal, a null "data" and a
// failed request all give none. successFlag() comes first because it also makes sure that the body
// is an object.
QCoro::Task<std::optional<Json>> OnlineOrderSettingRepository::getTip()
{
    try {
        auto sending = m_client.send(api("/api/OrderMethodComments/GetTip", {{"shop_id", shopId()}}));
        const ApiResult result = co_await std::move(sending);
        const Json body = answerOf(result);
        if (successFlag(body) && body.contains("data") && !body.at("data").is_null())
            co_return body.at("data");
        co_return std::nullopt;
    } catch (const std::exception &error) {
        qDebug().noquote() << "OnlineOrderSettingRepository.getTip error: " + describe(error);
        co_return std::nullopt;
    }
}

// Type and switch go out together in one request, so a caller that changes one must pass the
// current value of the other along. In the debug log this operation appears as "tipEable".
QCoro::Task<bool> OnlineOrderSettingRepository::updateTip(int tipType, bool enabled)
{
    return neverFailing(
        m_client,
        api("/api/OrderMethodComments/UpdateTip",
            {{"shopId", shopId()}, {"tipVerified", yesNo(enabled)}, {"tipType", QString::number(tipType)}}),
        "tipEable", successFlag);
}

// Reads data.automatic_endday, which must be the number 1 for a yes; a failed request looks like a
// switched-off e-mail.
QCoro::Task<bool> OnlineOrderSettingRepository::getAutoSendEmail()
{
    return neverFailing(m_client, api("/api/OrderMethodComments/GetAutoSendEmail", {{"shop_id", shopId()}}),
                        "getAutoSendEmail", [](const Json &body) { return dataIsOne(body, "automatic_endday"); });
}

QCoro::Task<bool> OnlineOrderSettingRepository::updateAutoSendEmail(bool enabled)
{
    return neverFailing(m_client,
                        api("/api/OrderMethodComments/UpdateAutoSendEmail",
                            {{"shopId", shopId()}, {"automaticEndDay", yesNo(enabled)}}),
                        "updateAutoSendEmail", successFlag);
}

// The login switch is stored as "otp_verified" in the reply, and updateLoginRequired() sends it
// back as "otpVerified".
QCoro::Task<bool> OnlineOrderSettingRepository::getLoginRequired()
{
    return neverFailing(m_client, api("/api/OrderMethodComments/GetLoginRequired", {{"shop_id", shopId()}}),
                        "getLoginRequired", [](const Json &body) { return dataIsOne(body, "otp_verified"); });
}

// True means that the server confirmed the change. After false the stored value is uncertain,
// since a reply lost on the way also ends as false.
QCoro::Task<bool> OnlineOrderSettingRepository::updateLoginRequired(bool required)
{
    return neverFailing(
        m_client,
        api("/api/OrderMethodComments/UpdateLoginRequired", {{"shopId", shopId()}, {"otpVerified", yesNo(required)}}),
        "updateLoginRequired", successFlag);
}

}   // namespace onlineordersetting
