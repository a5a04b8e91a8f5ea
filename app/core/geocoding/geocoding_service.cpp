/*
 * Looks up addresses over the API client, by typed text in search() and by position in reverse().
 * Both build a request for the same named service, await the client and then check the JSON step
 * by step before reading it. search() reduces every failed reply to an empty list, while reverse()
 * reports an outcome that tells a refusal from a failure and from a position without an address.
 * Between calls only the client pointer and the two time-outs are kept.
 */
#include "core/geocoding/geocoding_service.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"

#include <QDebug>
#include <QLocale>

namespace {

using json = nlohmann::ordered_json;

const QString kServiceName = QStringLiteral("geocoding");

ApiRequest geocodeRequest(const QString &address, const QString &key, const std::optional<QString> &region,
                          std::chrono::milliseconds timeout)
{
    ApiRequest request;
    request.method = "GET";
    request.service = kServiceName;
    request.path = QStringLiteral("/maps/api/geocode/json");
    request.query.addQueryItem(QStringLiteral("address"), address);
    request.query.addQueryItem(QStringLiteral("key"), key);
    if (region && !region->isEmpty())
        request.query.addQueryItem(QStringLiteral("region"), *region);
    request.timeout = timeout;
    request.successRule = SuccessRule::AnyJson;
    return request;
}

void logFailure(const QString &error)
{
    qDebug().noquote() << "Error fetching geocoding suggestions: " + error;
}

// The reply carries its own status in the body, so a successful transfer is not enough. A status
// other than "OK" gives an empty list without a log line; only a reply of the wrong shape is
// logged.
QList<GeocodedAddress> addressesOf(const json &body)
{
    QList<GeocodedAddress> addresses;
    if (!body.is_object()) {
        logFailure(QStringLiteral("the reply is not a JSON object"));
        return addresses;
    }
    const auto status = body.find("status");
    if (status == body.end() || !status->is_string() || status->get<std::string>() != "OK")
        return addresses;
    const auto results = body.find("results");
    if (results == body.end())
        return addresses;
    if (!results->is_array()) {
        logFailure(QStringLiteral("\"results\" is not a list"));
        return addresses;
    }
    for (const json &result : *results) {
        // An entry that is not an object is skipped, and the rest of the list still counts.
        if (result.is_object())
            addresses.append(GeocodedAddress::fromApiResult(result));
    }
    return addresses;
}

}   // namespace

// The client is not owned and must outlive every lookup still waiting on it.
GeocodingService::GeocodingService(ApiClient *client) : m_client(client) {}

// The arguments are taken by value because they live on in the coroutine while the caller's own
// strings may be gone.
QCoro::Task<QList<GeocodedAddress>> GeocodingService::search(QString query, std::optional<QString> regionCode)
{
    const QString address = query.trimmed();
    // Counted after trimming: " AB " has 2 characters left and sends nothing, "AB1" is searched.
    if (address.size() < 3)
        co_return QList<GeocodedAddress>();

    // The shared client is looked up at each call, so this service can be constructed before that
    // client is registered.
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    const QString key = client.settings().service(kServiceName).key;
    if (key.isEmpty()) {
        logFailure(QString::fromLatin1("no API key is set for the geocoding service"));
        co_return QList<GeocodedAddress>();
    }

    ApiRequest request = geocodeRequest(address, key, regionCode, m_timeout);
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    // A ServerError ends in the same empty list, but without a log line.
    if (!result) {
        // The message names method, host and path only, never the query with the key.
        if (result.error().kind != ApiErrorKind::ServerError)
            logFailure(result.error().message);
        co_return QList<GeocodedAddress>();
    }
    co_return addressesOf(result.value().body);
}

QCoro::Task<GeocodingService::ReverseResult> GeocodingService::reverse(double latitude, double longitude)
{
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    ApiRequest request;
    request.service = kServiceName;
    request.path = QStringLiteral("/reverse");
    request.query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    // The shortest form that reads back as the same double, so 51.5 is sent as "51.5" and no
    // precision is lost. QString::number writes a decimal point whatever the user's locale.
    request.query.addQueryItem(QStringLiteral("lat"), QString::number(latitude, 'g', QLocale::FloatingPointShortest));
    request.query.addQueryItem(QStringLiteral("lon"), QString::number(longitude, 'g', QLocale::FloatingPointShortest));
    request.query.addQueryItem(QStringLiteral("zoom"), QStringLiteral("18"));
    request.query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    request.headers.append({QByteArrayLiteral("User-Agent"), QByteArrayLiteral("TablorixPOS/1.0")});
    request.successRule = SuccessRule::AnyJson;
    request.timeout = m_reverseTimeout;
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    ReverseResult answer;
    if (!result) {
        // ServerError means the service answered with a refusal; the other kinds count as no
        // usable answer.
        answer.outcome = result.error().kind == ApiErrorKind::ServerError ? ReverseResult::Outcome::Refused
                                                                          : ReverseResult::Outcome::Failed;
        qDebug().noquote() << "Error fetching address details: " + apiFailureKind(result.error());
        co_return answer;
    }
    const json &body = result.value().body;
    const auto address = body.is_object() ? body.find("address") : body.end();
    // A body that is not an object, a missing "address" and a null one all count as no address.
    // The object test comes first, so the iterator is read only when it points to an entry.
    if (!body.is_object() || address == body.end() || address->is_null()) {
        answer.outcome = ReverseResult::Outcome::NoAddress;
        co_return answer;
    }
    if (!address->is_object()) {
        qDebug().noquote() << "Error fetching address details: \"address\" is not a map";
        co_return answer;
    }
    for (auto it = address->begin(); it != address->end(); ++it) {
        // One value that is not a string fails the whole lookup: the outcome keeps its initial
        // Failed, though earlier pairs may already be in the map. Callers must therefore check the
        // outcome before using the address.
        if (!it.value().is_string()) {
            qDebug().noquote() << "Error fetching address details: a value of \"address\" is not a text";
            co_return answer;
        }
        answer.address.insert(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
    }
    answer.outcome = ReverseResult::Outcome::Found;
    co_return answer;
}
