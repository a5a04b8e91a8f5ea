#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

// The outside IP lookup that tells this machine's country. The result comes
// as the client gave it, its body unread.
class IpCountryRepository {
public:
    // `client`: the shared one when null.
    explicit IpCountryRepository(ApiClient *client) : m_client(client) {}

    // The outside service of the lookup, as named in the endpoint settings.
    static QString serviceName() { return QStringLiteral("ip_geolocation"); }

    QCoro::Task<ApiResult> lookup();

private:
    ApiClient *m_client;
};
