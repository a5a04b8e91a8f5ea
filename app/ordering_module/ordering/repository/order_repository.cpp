/*
 * Carries orders between the back end and the local stores. The network calls build an ApiRequest,
 * await the client and then judge the reply; where such a call also changes a local record, the
 * store is written only after the back end has accepted. The calls for Kds are looser: they log a
 * failure and return nothing or an empty text. The held-order, customer and payment-method calls
 * just pass through to their stores. Coroutines use the members again after they resume, so the
 * repository must outlive its running tasks.
 */
#include "ordering_module/ordering/repository/order_repository.h"

#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include <QDebug>

namespace ordering {

namespace {

using jsonutil::Json;

const QByteArray kJsonUtf8 = QByteArrayLiteral("application/json; charset=UTF-8");

ApiRequest withJsonUtf8(ApiRequest request)
{
    request.headers.append({QByteArrayLiteral("Content-Type"), kJsonUtf8});
    return request;
}

// A failed reply as the state holders tell them apart; a bad status reads
// "<what> Status code: <status>".
OrderFailure failureOf(const ApiError &error, const QString &badStatusText)
{
    // Only NoConnection and Timeout keep a kind of their own and the client's message; the others
    // become Failed. A 502 while syncing reads "Failed to sync POS order. Status code: 502".
    switch (error.kind) {
    case ApiErrorKind::NoConnection:
        return {OrderFailure::Kind::NoConnection, error.message};
    case ApiErrorKind::Timeout:
        return {OrderFailure::Kind::Timeout, error.message};
    case ApiErrorKind::ServerError:
        return {OrderFailure::Kind::Failed,
                badStatusText + QStringLiteral(" Status code: ") + QString::number(error.status)};
    case ApiErrorKind::BadReply:
        return {OrderFailure::Kind::Failed, badStatusText + QStringLiteral(" The reply was not JSON.")};
    case ApiErrorKind::Rejected: {
        // A message from the back end wins over the caller's general text.
        const QString message = textform::text(error.body, "message");
        return {OrderFailure::Kind::Failed, message.isEmpty() ? badStatusText : message};
    }
    }
    return {OrderFailure::Kind::Failed, badStatusText};
}

// From a call that reaches the back end, the Store kind means that the request itself had already
// succeeded and only the local write failed.
OrderFailure storeFailure(const localdb::Status &status)
{
    return {OrderFailure::Kind::Store, status.error()};
}

QString shopIdText()
{
    return AppPref::getShopId().value_or(QString());
}

// The shop id as a number when it reads as one, else its text.
Json shopIdValue()
{
    const QString text = shopIdText();
    bool isNumber = false;
    const qint64 number = text.toLongLong(&isNumber);
    // "42" goes out as the number 42 and "A7" as text. Leading zeros are lost: "007" becomes 7. An
    // empty id is no number and stays an empty text.
    return isNumber ? Json(number) : jsonutil::str(text);
}

void logFailure(const char *what, const OrderFailure &failure)
{
    qWarning().noquote() << what << failure.message;
}

}   // namespace

// The client, customer and held-order pointers may be null, each with a fallback below; `orders`
// must not be, since it is used unchecked. The objects behind the pointers must live as long as
// the repository.
OrderRepository::OrderRepository(ApiClient *client, OrderLocalDataSource *orders, CustomerLocalDataSource *customers,
                                 localdb::TypedBox<shop::OfflinePaymentMethodDataModel> paymentMethods,
                                 HoldOrderLocalDataSource *holdOrders)
    : m_client(client), m_orders(orders), m_customers(customers), m_paymentMethods(std::move(paymentMethods)),
      m_holdOrders(holdOrders)
{
}

// A client passed in wins; without one the registry is asked on each call, so a client registered
// after construction is still found.
ApiClient &OrderRepository::client() const
{
    return m_client ? *m_client : getIt().get<ApiClient>();
}

// Sends the sale and, once the back end confirms it, marks the local copy as synced. The order is
// taken by value because the coroutine needs its own copy while suspended; a reference could
// dangle by the time it resumes.
QCoro::Task<OrderResult<Done>> OrderRepository::syncPosOrder(orders::PastOrderModel pastOrder)
{
    ApiRequest request = withJsonUtf8(ApiRequest::post(
        ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/SyncPosOrder"), pastOrder.toSyncPosOrderBody()));
    request.timeout = kServerTimeout;
    request.successRule = SuccessRule::AnyJson;
    // The body holds the customer's details: the log names the order only.
    qDebug().noquote() << "syncPosOrder request:" << pastOrder.posOrderId;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const auto fail = [](OrderFailure failure) -> OrderResult<Done> {
        logFailure("syncPosOrder failed:", failure);
        return failure;
    };
    if (!result)
        co_return fail(failureOf(result.error(), QStringLiteral("Failed to sync POS order.")));
    const QString message = textform::text(result.value().body, "message");
    // Only this exact text counts as acceptance; a change of case or punctuation in the reply
    // would turn a placed order into a failure.
    if (message == QLatin1String("Your order is being placed!")) {
        // If this write fails, the back end has the sale while the local copy is still unmarked.
        if (const localdb::Status marked = m_orders->updatePastOrderSyncStatus(pastOrder.posOrderId); !marked)
            co_return fail(storeFailure(marked));
        co_return Done{};
    }
    // The local copy is not marked as synced here: an equal number does not prove that the order
    // on the back end is the same sale. The separate kind lets the caller decide.
    if (message.toLower().contains(QLatin1String("order with this id already exists")))
        co_return fail({OrderFailure::Kind::AlreadyExists, QString::fromLatin1(OrderFailure::kAlreadyExistsText)});
    co_return fail({OrderFailure::Kind::Failed, message});
}

// Looks up which of the given orders the back end holds. An id can end up in neither `found` nor
// `notFound`, when its entry is skipped below or the reply leaves it out, so absence from `found`
// does not prove that the order is missing.
QCoro::Task<OrderResult<PosOrdersLookup>> OrderRepository::getPosOrdersByIds(QStringList ids)
{
    Json body = Json::object();
    body["shop_id"] = shopIdValue();
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(jsonutil::str(id));
    body["pos_order_ids"] = std::move(list);
    ApiRequest request =
        withJsonUtf8(ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/PosOrder/GetPosOrdersByIds"), body));
    request.timeout = kServerTimeout;
    request.successRule = SuccessRule::AnyJson;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const auto fail = [](OrderFailure failure) -> OrderResult<PosOrdersLookup> {
        logFailure("getPosOrdersByIds failed:", failure);
        return failure;
    };
    if (!result)
        co_return fail(failureOf(result.error(), QStringLiteral("Failed to verify POS orders.")));
    const Json &reply = result.value().body;
    const QString message = textform::text(reply, "message");
    if (message.toLower() != QLatin1String("success"))
        co_return fail({OrderFailure::Kind::Failed, message});

    PosOrdersLookup lookup;
    if (const Json &data = textform::at(reply, "data"); data.is_array()) {
        for (const Json &entry : data) {
            const QString id = textform::text(entry, "pos_order_id");
            if (id.isEmpty())
                continue;
            Json object = safeJsonDecode(textform::at(entry, "pos_order_object"));
            if (object.is_object())
                lookup.found.insert(id, std::move(object));
        }
    }
    if (const Json &missing = textform::at(reply, "not_found"); missing.is_array()) {
        for (const Json &id : missing) {
            if (const std::optional<QString> text = textform::textOf(id))
                lookup.notFound.insert(*text);
        }
    }
    co_return lookup;
}

// Replaces the synced local orders of one day with the back end's rows and returns those rows.
// Unsynced local sales stay in the store but are not part of the returned list.
QCoro::Task<OrderResult<QList<orders::PastOrderModel>>> OrderRepository::getPastOrdersFromAPI(QDateTime date)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/GetPosPastOrder"));
    request.query.addQueryItem(QStringLiteral("shop_id"), shopIdText());
    request.query.addQueryItem(QStringLiteral("date"), date.toString(QStringLiteral("yyyy-MM-dd")));
    request.timeout = kServerTimeout;
    request.successRule = SuccessRule::AnyJson;
    qDebug().noquote() << "URL for past order ::" << client().urlFor(request).path();
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const auto fail = [](OrderFailure failure) -> OrderResult<QList<orders::PastOrderModel>> {
        logFailure("getPastOrdersFromAPI failed:", failure);
        return failure;
    };
    if (!result)
        co_return fail(failureOf(result.error(), QStringLiteral("Failed to get past orders.")));
    if (!result.value().body.is_object())
        co_return fail(
            {OrderFailure::Kind::Failed, QStringLiteral("Failed to get past orders. The reply was not an object.")});
    // The data may itself be JSON text. If it does not decode to an array, the result is an empty
    // list, reported as success, and the local day stays untouched.
    const Json data = safeJsonDecode(textform::at(result.value().body, "data"));
    if (!data.is_array())
        co_return QList<orders::PastOrderModel>{};

    // Read every row before the local day is touched, so a bad row loses nothing.
    QList<std::pair<QString, orders::PastOrderModel>> byId;
    int withoutId = 0;
    try {
        for (const Json &row : data) {
            if (!row.is_object())
                throw textform::MapFormError("a past order is not a map");
            orders::PastOrderModel order = orders::PastOrderModel::fromMap(row);
            // Kept, it would be stored under an empty key, and a refund or
            // void from it would send an empty id.
            if (order.posOrderId.trimmed().isEmpty() || order.orderId.trimmed().isEmpty()) {
                ++withoutId;
                continue;
            }
            // A repeated number overwrites the earlier row but keeps its place: P1, P2, P1 gives
            // the second P1, then P2.
            const auto same = std::find_if(byId.begin(), byId.end(),
                                           [&](const auto &entry) { return entry.first == order.posOrderId; });
            if (same != byId.end())
                same->second = std::move(order);
            else
                byId.append({order.posOrderId, std::move(order)});
        }
    } catch (const textform::MapFormError &error) {
        co_return fail({OrderFailure::Kind::Failed, QString::fromUtf8(error.what())});
    }
    if (withoutId > 0) {
        const QString message = QStringLiteral("Skipped %1 past order(s) of %2 without an order id")
                                    .arg(withoutId)
                                    .arg(date.toString(QStringLiteral("yyyy-MM-dd")));
        qWarning().noquote() << message;
        ErrorLogger::logError(message, QStringLiteral("getPastOrdersFromAPI-") + shopIdText());
    }
    // A sale not yet on the back end stays as this device made it: a server
    // row of the same number is another sale (the number was issued twice),
    // and taking it would drop this one from the board and from every upload.
    byId.removeIf([&](const auto &entry) {
        // With P1 unsynced, P2 synced and P3 unknown locally, P1 is dropped and P2 and P3 are
        // stored.
        const std::optional<orders::PastOrderModel> local = m_orders->getPastOrderById(entry.first);
        return local && !local->isSync;
    });
    // Clearing must come before the insert, or it could remove the rows just written.
    if (const localdb::Status cleared = m_orders->clearSyncedPastOrdersByDate(date); !cleared)
        co_return fail(storeFailure(cleared));
    if (const localdb::Status stored = m_orders->insertAllPastOrders(byId); !stored)
        co_return fail(storeFailure(stored));
    QList<orders::PastOrderModel> orders;
    orders.reserve(byId.size());
    for (auto &[id, order] : byId)
        orders.append(std::move(order));
    co_return orders;
}

// Refunds on the back end first, then sets the status of the local copy. An order that is not held
// locally still ends in success, since there is nothing to update. After a Store failure the
// refund request has already gone through, so the caller must not take it for a refund that was
// not made.
QCoro::Task<OrderResult<Done>> OrderRepository::refundPastOrder(QString orderId, QString posOrderId, QString reason)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/OrderRefund"));
    request.query.addQueryItem(QStringLiteral("OrderID"), orderId);
    request.query.addQueryItem(QStringLiteral("Reason"), reason);
    request.timeout = kServerTimeout;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        const OrderFailure failure = failureOf(result.error(), QStringLiteral("Failed to refund order."));
        logFailure("refundPastOrder failed:", failure);
        co_return failure;
    }
    if (std::optional<orders::PastOrderModel> local = m_orders->getPastOrderById(posOrderId)) {
        const localdb::Status stored = m_orders->insertIntoPastOrder(
            posOrderId, local->copyWith(std::nullopt, std::nullopt, QStringLiteral("Refunded")));
        if (!stored)
            co_return storeFailure(stored);
    }
    co_return Done{};
}

// Unlike a refund, a void removes the local copy altogether. Two ids are needed: `orderId` names
// the sale to the back end, `posOrderId` is the key of the local record.
QCoro::Task<OrderResult<Done>> OrderRepository::voidPastOrder(QString orderId, QString posOrderId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/OrderVoid"));
    request.query.addQueryItem(QStringLiteral("OrderID"), orderId);
    request.timeout = kServerTimeout;
    request.successRule = SuccessRule::AnyJson;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const auto fail = [](OrderFailure failure) -> OrderResult<Done> {
        logFailure("voidPastOrder failed:", failure);
        return failure;
    };
    if (!result)
        co_return fail(failureOf(result.error(), QStringLiteral("Failed to void order.")));
    const Json &reply = result.value().body;
    // A reply can arrive without an error and still refuse the void, so it is checked before the
    // local copy is deleted.
    if (!reply.is_object() || textform::text(reply, "message") == QLatin1String("Fail"))
        co_return fail({OrderFailure::Kind::Failed, QStringLiteral("Failed to void order.")});
    if (const localdb::Status removed = m_orders->deletePastOrder(posOrderId); !removed)
        co_return fail(storeFailure(removed));
    co_return Done{};
}

// Changes the payment method on the back end first and then locally. The stored record is built
// from the `pastOrder` passed in and is not read again, so the caller must pass the current one.
QCoro::Task<OrderResult<Done>> OrderRepository::updatePaymentMethod(QString orderId, QString posOrderId,
                                                                    QString methodName, qint64 methodId,
                                                                    orders::PastOrderModel pastOrder)
{
    const orders::PastOrderObjectModel object = pastOrder.orderObject.copyWith(methodName, methodId);
    Json body = Json::object();
    body["paymet_method"] = jsonutil::str(methodName);
    body["order_id"] = jsonutil::str(orderId);
    body["shop_id"] = jsonutil::str(shopIdText());
    // The object travels as JSON text inside the JSON body, not as a nested object: {"a":1} is
    // sent as a string of seven characters.
    body["order_object"] = jsonutil::toStd(jsonutil::dump(object.toJson()));
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/UserMaster/UpdateFoodOrderPosObject"), body);
    request.timeout = kServerTimeout;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        const OrderFailure failure = failureOf(result.error(), QStringLiteral("Failed to update payment method."));
        logFailure("updatePaymentMethod failed:", failure);
        co_return failure;
    }
    if (const localdb::Status stored =
            m_orders->insertIntoPastOrder(posOrderId, pastOrder.copyWith(std::nullopt, object));
        !stored)
        co_return storeFailure(stored);
    co_return Done{};
}

// Builds the body from the last ticket in `kotList` only: with tickets K1 and K2, the items of K1
// are not sent. Shop id and user name are handed in, so the result depends on the arguments alone.
Json OrderRepository::kotBodyForKds(const orders::ActiveOrderModel &activeOrder, const std::optional<QString> &shopId,
                                    const QString &userName)
{
    // QList::last() must not be called on an empty list, so an order without tickets yields a
    // default ticket.
    const orders::OrderKotModel kot =
        activeOrder.kotList.isEmpty() ? orders::OrderKotModel() : activeOrder.kotList.last();
    Json body = Json::object();
    body["kot_id"] = jsonutil::str(kot.kotId);
    body["shop_id"] = textform::optionalText(shopId);
    body["kot_start_time"] = "";
    body["kot_end_time"] = "";
    body["kot_status"] = "1";
    body["order_id"] = jsonutil::str(activeOrder.orderId);
    body["pos_user_name"] = jsonutil::str(userName);
    body["order_type"] = activeOrder.orderDetails.deliveryMethodId;
    body["table_no"] = jsonutil::str(activeOrder.orderDetails.tableNo);
    Json items = Json::array();
    for (const orders::OrderItemModel &item : kot.itemList) {
        Json map = item.toMap();
        map["quantity"] = map["order_item_qty"];
        if (const auto preferences = map.find("preference_names"); preferences != map.end()) {
            // The value is moved out before the erase, which destroys it and invalidates the
            // iterator. Items without preference_names get no choice_details.
            Json moved = std::move(*preferences);
            map.erase(preferences);
            map["choice_details"] = std::move(moved);
        }
        items.push_back(std::move(map));
    }
    body["items"] = std::move(items);
    body["deals"] = textform::listToJson(kot.deals);
    return body;
}

// Sends the last ticket and returns the data text of the reply. A failed request and a reply that
// is not JSON both give an empty text, so the caller cannot tell them apart.
QCoro::Task<QString> OrderRepository::saveKotOrderForKds(orders::ActiveOrderModel activeOrder)
{
    // A missing user name goes out as the word "null" here, whereas notifyKdsOrderStatus sends an
    // empty text.
    ApiRequest request = ApiRequest::post(
        ApiEndpoint::Admin, QStringLiteral("/api/tablorixwd/SavePoskotOrder"),
        kotBodyForKds(activeOrder, AppPref::getShopId(), AppPref::getUserName().value_or(QStringLiteral("null"))));
    request.timeout = kKdsTimeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        qWarning().noquote() << "Error in saveKotOrder :::" << result.error().message;
        co_return QString();
    }
    const std::optional<Json> reply = jsonutil::parse(result.value().raw);
    co_return reply ? textform::text(*reply, "data") : QString();
}

// The caller gets no result: a failure is only logged, so finishing this task does not prove that
// the status arrived.
QCoro::Task<> OrderRepository::notifyKdsOrderStatus(QString orderId, QString status)
{
    Json body = Json::object();
    body["shopId"] = jsonutil::str(shopIdText());
    body["orderId"] = jsonutil::str(orderId);
    body["status"] = jsonutil::str(status);
    body["captain"] = jsonutil::str(AppPref::getUserName().value_or(QString()));
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/v1/order"), std::move(body));
    request.service = QString::fromLatin1(kKdsService);
    request.timeout = kKdsTimeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result)
        qWarning().noquote() << "Error in notifyKdsOrderStatus :::" << result.error().message;
}

// The amount goes out unchecked as cancel_quantity, so keeping it in range is the caller's duty. A
// failure is only logged.
QCoro::Task<> OrderRepository::updateKotItemQtyForKds(QString itemId, QString kotId, QString orderId,
                                                      qint64 cancelQuantity)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/updateKdsOrderQuantity"));
    request.query.addQueryItem(QStringLiteral("order_id"), orderId);
    request.query.addQueryItem(QStringLiteral("kot_id"), kotId);
    request.query.addQueryItem(QStringLiteral("item_id"), itemId);
    request.query.addQueryItem(QStringLiteral("cancel_quantity"), QString::number(cancelQuantity));
    request.query.addQueryItem(QStringLiteral("shop_id"), shopIdText());
    request.timeout = kKdsTimeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result)
        qWarning().noquote() << "Error in updateKotItemQtyForKds :::" << result.error().message;
}

// The ticket is named by order_id and kot_id; item_id is sent along without a value. A failure is
// only logged here too.
QCoro::Task<> OrderRepository::voidKotAndItemForKDS(QString kotId, QString orderId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/CancelPosKot"));
    request.query.addQueryItem(QStringLiteral("order_id"), orderId);
    request.query.addQueryItem(QStringLiteral("kot_id"), kotId);
    request.query.addQueryItem(QStringLiteral("shop_id"), shopIdText());
    request.query.addQueryItem(QStringLiteral("item_id"), QString());
    request.timeout = kKdsTimeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result)
        qWarning().noquote() << "Error in voidKotAndItemForKDS :::" << result.error().message;
}

// The reply is returned unjudged, so a refusal written in its message reaches the caller as a
// result, not as an OrderFailure.
QCoro::Task<OrderResult<Json>> OrderRepository::placeTestOnlineOrder(Json payload)
{
    ApiRequest request = withJsonUtf8(ApiRequest::post(
        ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/SaveCartWD_TestOrder"), std::move(payload)));
    request.timeout = kServerTimeout;
    request.successRule = SuccessRule::AnyJson;
    auto sending = client().send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        const OrderFailure failure = failureOf(result.error(), QStringLiteral("Failed to place test online order."));
        logFailure("placeTestOnlineOrder failed:", failure);
        co_return failure;
    }
    qDebug().noquote() << "placeTestOnlineOrder response (" << result.value().status << ")";
    co_return result.value().body;
}

// Unwraps a value that may be JSON packed into a string: the text "[1,2]" becomes an array of two,
// while an object, array or null passes unchanged. Only one layer is unwrapped, so the result can
// still be a string and callers must check its type.
Json OrderRepository::safeJsonDecode(const Json &value)
{
    if (!value.is_string())
        return value;
    const std::string &text = value.get_ref<const std::string &>();
    // An empty text comes back as a string, which the callers' is_array and is_object checks turn
    // down.
    if (text.empty())
        return value;
    if (text == "[]")
        return Json::array();
    if (text == "{}")
        return Json::object();
    QString error;
    std::optional<Json> parsed = jsonutil::parse(std::string_view(text), &error);
    if (!parsed) {
        qWarning().noquote() << "_safeJsonDecode failed:" << error;
        // Broken JSON becomes a JSON null instead of an error, so one bad field does not end the
        // caller's loop.
        return nullptr;
    }
    return std::move(*parsed);
}

// Works on the local store alone, without a network call. On success it hands back the kotId the
// order came with, not one made by the store.
OrderResult<QString> OrderRepository::insertIntoActiveOrder(const orders::ActiveOrderModel &order)
{
    if (const localdb::Status stored = m_orders->saveActiveOrder(order); !stored)
        return OrderFailure{OrderFailure::Kind::Store,
                            QStringLiteral("Failed to insert active order: ") + stored.error()};
    return order.kotId;
}

// Without a held-order store, reading gives an empty list, while saving and deleting report a
// failure, so an order that was not kept is not taken for saved.
QList<orders::HoldOrderModel> OrderRepository::getAllHoldOrders() const
{
    return m_holdOrders ? m_holdOrders->getAllHoldOrders() : QList<orders::HoldOrderModel>{};
}

localdb::Status OrderRepository::saveHoldOrder(const orders::HoldOrderModel &holdOrder)
{
    return m_holdOrders ? m_holdOrders->saveHoldOrder(holdOrder)
                        : localdb::Status::failure(QStringLiteral("no held-order store"));
}

localdb::Status OrderRepository::deleteHoldOrder(int position)
{
    return m_holdOrders ? m_holdOrders->deleteHoldOrder(position)
                        : localdb::Status::failure(QStringLiteral("no held-order store"));
}

QList<shop::OfflinePaymentMethodDataModel> OrderRepository::getPaymentMethods() const
{
    return m_paymentMethods.values();
}

// A missing customer source looks the same to the caller as a source without customers.
QList<shop::OfflineCustomerDataModel> OrderRepository::getAllCustomers() const
{
    return m_customers ? m_customers->getCustomers() : QList<shop::OfflineCustomerDataModel>{};
}

}   // namespace ordering
