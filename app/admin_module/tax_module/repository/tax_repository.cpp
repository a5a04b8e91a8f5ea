/*
 * Sends the tax requests to the main and admin APIs and turns the replies into models, texts or
 * exceptions. Most operations build a GET with taxGet() and pass it to fetchEnvelope(), which
 * sends it and has envelopeOf() bring the reply into the shape of a JSON object. From there the
 * lists go through recordsIn(), and the changes that return nothing go through requireAccepted(),
 * which throws when the server refused. saveStoreTax() takes its own path: it posts a JSON body
 * and judges the result itself.
 */
#include "admin_module/tax_module/repository/tax_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "shared/operation/run_operation.h"

#include <QDebug>

namespace tax {

namespace {

using Json = jsonutil::Json;

// The tax master's routes; taxGet() uses this prefix for every endpoint other than Admin.
const QString kMainPrefix = QStringLiteral("/api/TaxMaster/");
const QString kAdminPrefix = QStringLiteral("/api/TablorixWD/");

// A shop id missing from the preferences does not stop a request: an empty text takes its place.
QString shopIdText()
{
    return queryLiteral(AppPref::getShopId().value_or(QString()));
}

QString number(int value)
{
    return QString::number(value);
}

// A GET of the tax master with its query items in the order given; the
// values are texts the program made itself (ids, numbers) unless the caller
// wraps them in queryLiteral().
ApiRequest taxGet(ApiEndpoint endpoint, const char *name, std::initializer_list<std::pair<const char *, QString>> query,
                  std::chrono::milliseconds timeout)
{
    // The endpoint picks both the server and the path prefix, so an operation names only the last
    // part of its route.
    const QString &prefix = endpoint == ApiEndpoint::Admin ? kAdminPrefix : kMainPrefix;
    ApiRequest request = ApiRequest::get(endpoint, prefix + QString::fromLatin1(name));
    // An empty value is still sent as "key=", never as a bare key.
    for (const auto &[key, value] : query)
        request.query.addQueryItem(QString::fromLatin1(key), value.isNull() ? QStringLiteral("") : value);
    // Copied into the request, so a later setTimeout() affects only requests built after it.
    request.timeout = timeout;
    // Judged here: a reply without "success" still counts.
    request.successRule = SuccessRule::AnyJson;
    return request;
}

// The reply as an envelope: any JSON value other than an object is the
// "data" of one. A status other than 200, a body that is not JSON and every
// transport failure throw.
Json envelopeOf(const ApiResult &result)
{
    // A refusal is an envelope too: its callers read its message.
    if (!result.answered()) {
        // A ServerError is reduced to its status, so 500 reads "Request failed (500)"; the other
        // kinds hand the whole ApiError to the exception.
        const ApiError &error = result.error();
        if (error.kind == ApiErrorKind::ServerError)
            throw OperationFailure(QStringLiteral("Request failed (%1)").arg(error.status));
        throw OperationFailure(error);
    }
    const Json &body = result.answerBody();
    if (body.is_object())
        return body;
    // The inner braces are a key and its value, so this builds an object: a bare [1, 2] becomes
    // {"data": [1, 2]}. Callers can then look up "data" without asking which form the server used.
    return Json{{"data", body}};
}

// Accepts 1, 1.0 and "1". The text is compared exactly, so "01" or " 1" is not one, and neither is
// the boolean true.
bool isOne(const Json &value)
{
    if (value.is_number_integer())
        return value.get<long long>() == 1;
    if (value.is_number_float())
        return value.get<double>() == 1.0;
    if (value.is_string())
        return value.get_ref<const std::string &>() == "1";
    return false;
}

// A change the server turned down: "success" false (or "false"), or a
// response code other than 1. A reply that says neither counts as done.
void requireAccepted(const Json &envelope)
{
    // Only the boolean false or the text "false" refuses here; case and outer spaces do not
    // matter, so " False " refuses too. A null or a number under "success" decides nothing.
    const auto success = envelope.find("success");
    bool refused = false;
    if (success != envelope.end()) {
        refused = (success->is_boolean() && !success->get<bool>())
                  || (success->is_string()
                      && QString::fromStdString(success->get_ref<const std::string &>()).trimmed().toLower()
                             == QLatin1String("false"));
    }
    // Each spelling is looked at, and a single code that is not 1 is enough: {"success": true,
    // "responseCode": 0} is refused. A code of null is treated as absent.
    for (const char *key : {"responseCode", "response_code", "ResponseCode"}) {
        const auto code = envelope.find(key);
        if (code != envelope.end() && !code->is_null() && !isOne(*code))
            refused = true;
    }
    if (!refused)
        return;
    // The server's own message becomes the text of the exception; the fixed sentence stands in
    // when it is empty.
    const QString message = textform::text(envelope, "message");
    throw OperationFailure(message.isEmpty() ? QStringLiteral("The server refused the change") : message);
}

// The request is taken by value, so it lives in the coroutine's own frame and not in the caller's
// temporaries. Whatever envelopeOf() throws reaches the caller at its co_await.
QCoro::Task<Json> fetchEnvelope(ApiClient &client, ApiRequest request)
{
    // Has to come before the send, which moves the request away.
    qDebug().noquote() << "Url: " + ApiClient::describe(request.method, client.urlFor(request));
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return envelopeOf(result);
}

// "data" as a list of records; anything but a list is an empty one.
template<typename T>
QList<T> recordsIn(const Json &data)
{
    // Without this check a missing or null "data" would reach listOf(); here it simply means no
    // records.
    if (!data.is_array())
        return {};
    return textform::listOf<T>(data, "data", [](const Json &element) { return T::fromJson(element); });
}

}   // namespace

// The records lie directly under "data", or are the whole body when the server sends a bare list,
// because envelopeOf() has wrapped that.
QCoro::Task<QList<FoodShopTaxModel>> TaxRepository::getAllStoreTax()
{
    auto fetching =
        fetchEnvelope(m_client, taxGet(ApiEndpoint::Main, "GetAllStoreTax", {{"shop_id", shopIdText()}}, m_timeout));
    const Json envelope = co_await std::move(fetching);
    co_return recordsIn<FoodShopTaxModel>(textform::at(envelope, "data"));
}

// Does not call requireAccepted(): the "message" is handed back whatever "success" or a response
// code says, so the caller has to read it.
QCoro::Task<QString> TaxRepository::saveStoreTax(FoodShopTaxModel tax)
{
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, kMainPrefix + QStringLiteral("SaveStoreTax"), tax.toJson());
    request.timeout = m_timeout;
    // The same rule that taxGet() sets, repeated because this request is not built there.
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.answered()) {
        // Another status is an answer without a message, not a failure.
        if (result.error().kind == ApiErrorKind::ServerError)
            co_return QString();
        // What remains are failures without a usable answer, and these are thrown as in
        // envelopeOf().
        throw OperationFailure(result.error());
    }
    const Json &body = result.answerBody();
    const Json &message = textform::at(body, "message");
    co_return textform::textOr(message);
}

// Returns the message without requireAccepted(), as saveStoreTax() does, but a status other than
// 200 throws here because the reply goes through envelopeOf().
QCoro::Task<QString> TaxRepository::deleteStoreTax(int taxId)
{
    auto fetching =
        fetchEnvelope(m_client, taxGet(ApiEndpoint::Main, "DeleteStoreTax", {{"tax_id", number(taxId)}}, m_timeout));
    const Json envelope = co_await std::move(fetching);
    co_return ApiClient::messageText(envelope).value_or(QString());
}

// The server answers the opposite question, whether the tax is applied, so the result is turned
// round at the end.
QCoro::Task<bool> TaxRepository::isTaxDeletable(QString taxId)
{
    auto fetching = fetchEnvelope(
        m_client, taxGet(ApiEndpoint::Admin, "checktaxisapply", {{"tax_id", queryLiteral(taxId)}}, m_timeout));
    // Held in a local because the reference taken from it below must stay valid until the answer
    // is worked out.
    const Json envelope = co_await std::move(fetching);
    const Json &data = textform::at(envelope, "data");
    const QString inUse =
        data.is_string() ? jsonutil::toQString(data.get_ref<const std::string &>()) : textform::textOr(data);
    // Only the text "true", in upper or lower case, blocks deletion: "True" gives false, "false"
    // gives true. A failed request gives neither, since it throws before this point.
    co_return inUse.toUpper() != QLatin1String("TRUE");
}

// The type comes as JSON inside a JSON string, so it is decoded twice: a "data" text of
// [{"tax_type": 2}] gives "2".
QCoro::Task<QString> TaxRepository::getTaxType()
{
    auto fetching =
        fetchEnvelope(m_client, taxGet(ApiEndpoint::Admin, "getTaxType", {{"shop_id", shopIdText()}}, m_timeout));
    const Json envelope = co_await std::move(fetching);
    // Has to stay equal to TaxProvider::kUnknownTaxType: the provider compares with that text to
    // tell whether the type is known.
    const QString unknown = QStringLiteral("null");
    const Json &data = textform::at(envelope, "data");
    if (data.is_null() || (data.is_string() && data.get_ref<const std::string &>().empty()))
        co_return unknown;
    // A list or object sent directly, not as text, is a failure and is not read as the type.
    if (!data.is_string())
        throw OperationFailure(QStringLiteral("The store tax type is not a text"));
    QString parseError;
    const std::optional<Json> decoded = jsonutil::parse(data.get_ref<const std::string &>(), &parseError);
    if (!decoded)
        throw OperationFailure(QStringLiteral("The store tax type is not JSON: ") + parseError);
    // Text that does not parse throws above, but valid JSON that is no list, or an empty one,
    // means that no type is set. Only the first record is read.
    if (!decoded->is_array() || decoded->empty())
        co_return unknown;
    const Json &type = textform::at(decoded->front(), "tax_type");
    if (type.is_null())
        co_return unknown;
    // A value that textOf() cannot turn into text is returned as its JSON.
    co_return textform::textOf(type).value_or(jsonutil::dump(type));
}

// The records lie one level deeper than in getAllStoreTax(), in "item_list" within "data". If no
// list is found there, the result is empty.
QCoro::Task<QList<ItemTaxModel>> TaxRepository::getItemListForTax(int taxId, int taxType)
{
    auto fetching = fetchEnvelope(
        m_client, taxGet(ApiEndpoint::Main, "GetItemListForTax",
                         {{"shop_id", shopIdText()}, {"current_tax_type", number(taxType)}, {"tax_id", number(taxId)}},
                         m_timeout));
    const Json envelope = co_await std::move(fetching);
    co_return recordsIn<ItemTaxModel>(textform::at(textform::at(envelope, "data"), "item_list"));
}

// The counterpart of getItemListForTax() with the same query; the records are in "deal_list".
QCoro::Task<QList<DealTaxModel>> TaxRepository::getDealListForTax(int taxId, int taxType)
{
    auto fetching = fetchEnvelope(
        m_client, taxGet(ApiEndpoint::Main, "GetDealListForTax",
                         {{"shop_id", shopIdText()}, {"current_tax_type", number(taxType)}, {"tax_id", number(taxId)}},
                         m_timeout));
    const Json envelope = co_await std::move(fetching);
    co_return recordsIn<DealTaxModel>(textform::at(textform::at(envelope, "data"), "deal_list"));
}

// Puts the tax on one size of one item. The size travels as "item_size_id" here but as "size_id"
// in deleteTaxDetailsWithSize(), so the two queries cannot share their keys.
QCoro::Task<> TaxRepository::addTaxWithTaxID(QString itemId, QString sizeId, QString taxId)
{
    auto fetching = fetchEnvelope(m_client, taxGet(ApiEndpoint::Main, "AddTaxWithTaxID",
                                                   {{"item_id", queryLiteral(itemId)},
                                                    {"shop_id", shopIdText()},
                                                    {"item_size_id", queryLiteral(sizeId)},
                                                    {"tax_id", queryLiteral(taxId)}},
                                                   m_timeout));
    // Returns normally only when the change was accepted; a refusal leaves as an exception.
    requireAccepted(co_await std::move(fetching));
}

// Names the record by item, size and tax; unlike the adding request it sends no shop id.
QCoro::Task<> TaxRepository::deleteTaxDetailsWithSize(QString itemId, QString sizeId, QString taxId)
{
    auto fetching = fetchEnvelope(
        m_client,
        taxGet(ApiEndpoint::Main, "DeleteTaxDetailsWithSize",
               {{"item_id", queryLiteral(itemId)}, {"size_id", queryLiteral(sizeId)}, {"tax_id", queryLiteral(taxId)}},
               m_timeout));
    requireAccepted(co_await std::move(fetching));
}

// A deal has no size in this query, so its id and the tax are enough.
QCoro::Task<> TaxRepository::addTaxWithDealID(QString dealId, QString taxId)
{
    auto fetching = fetchEnvelope(
        m_client,
        taxGet(ApiEndpoint::Main, "AddTaxWithDealID",
               {{"deal_id", queryLiteral(dealId)}, {"shop_id", shopIdText()}, {"tax_id", queryLiteral(taxId)}},
               m_timeout));
    requireAccepted(co_await std::move(fetching));
}

// As with item sizes, the shop id is sent when adding but not when removing.
QCoro::Task<> TaxRepository::deleteTaxDetailsWithDeal(QString dealId, QString taxId)
{
    auto fetching = fetchEnvelope(m_client, taxGet(ApiEndpoint::Main, "DeleteTaxDetailsWithDeal",
                                                   {{"deal_id", queryLiteral(dealId)}, {"tax_id", queryLiteral(taxId)}},
                                                   m_timeout));
    requireAccepted(co_await std::move(fetching));
}

// Nothing of the reply is passed on, so a caller has to load the lists again to show the effect.
QCoro::Task<> TaxRepository::applyTaxOnAllItems(int taxId)
{
    auto fetching = fetchEnvelope(m_client, taxGet(ApiEndpoint::Main, "ApplyTaxOnAllItems",
                                                   {{"shop_id", shopIdText()}, {"tax_id", number(taxId)}}, m_timeout));
    requireAccepted(co_await std::move(fetching));
}

// Sends the shop and the tax only; which items are affected is decided by the server.
QCoro::Task<> TaxRepository::removeTaxOnAllItems(int taxId)
{
    auto fetching = fetchEnvelope(m_client, taxGet(ApiEndpoint::Main, "RemoveTaxOnAllItems",
                                                   {{"shop_id", shopIdText()}, {"tax_id", number(taxId)}}, m_timeout));
    requireAccepted(co_await std::move(fetching));
}

// Like applyTaxOnAllItems(), with its own route for deals.
QCoro::Task<> TaxRepository::applyTaxOnAllDeals(int taxId)
{
    auto fetching = fetchEnvelope(m_client, taxGet(ApiEndpoint::Main, "ApplyTaxOnAllDeals",
                                                   {{"shop_id", shopIdText()}, {"tax_id", number(taxId)}}, m_timeout));
    requireAccepted(co_await std::move(fetching));
}

// A refusal throws here as well, so returning normally means the server did not turn the removal
// down.
QCoro::Task<> TaxRepository::removeTaxOnAllDeals(int taxId)
{
    auto fetching = fetchEnvelope(m_client, taxGet(ApiEndpoint::Main, "RemoveTaxOnAllDeals",
                                                   {{"shop_id", shopIdText()}, {"tax_id", number(taxId)}}, m_timeout));
    requireAccepted(co_await std::move(fetching));
}

// The registrations are the "data" list itself; a shop without any gives an empty list.
QCoro::Task<QList<TaxRegistrationModel>> TaxRepository::getTaxRegistrations()
{
    auto fetching = fetchEnvelope(
        m_client, taxGet(ApiEndpoint::Main, "GetTaxRegistrationNo", {{"shop_id", shopIdText()}}, m_timeout));
    const Json envelope = co_await std::move(fetching);
    co_return recordsIn<TaxRegistrationModel>(textform::at(envelope, "data"));
}

// The parameter `number` hides the helper number() in this method. Both texts come from the
// caller, so they go through queryLiteral().
QCoro::Task<> TaxRepository::saveTaxRegistration(QString label, QString number)
{
    auto fetching = fetchEnvelope(
        m_client,
        taxGet(ApiEndpoint::Main, "SaveTaxRegistrationNoWithName",
               {{"shop_id", shopIdText()}, {"tax_no", queryLiteral(number)}, {"tax_label", queryLiteral(label)}},
               m_timeout));
    requireAccepted(co_await std::move(fetching));
}

}   // namespace tax
