#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

class ApiClient;

namespace menu {

// The shop-details side of the menu's server calls: the restaurant's profile,
// its bill round-off rule, its decimal places and its logo, all written into
// the preference store.
class MenuRepository {
public:
    explicit MenuRepository(ApiClient &client);

    // GET /api/TablorixWD/GetShopDetailsWDRMS (admin endpoint). A status other
    // than 200 or an empty reply is only logged. A text field that is missing
    // or of another kind throws OperationFailure after the fields before it
    // were written; so does a failed connection.
    QCoro::Task<> fetchRestaurantDetails();

    // The ISO code stored for the reply's "country_code" (a calling code with
    // or without "+"): "91" when the calling code is not known.
    static QString shopCountryIso(const nlohmann::ordered_json &countryCode);

private:
    // Writes the shop fields of the decoded "data" object; throws on a bad field.
    QCoro::Task<> writeShopDetails(nlohmann::ordered_json details);
    QCoro::Task<> _cacheShopLogo(QString path);
    QCoro::Task<> _fetchDecimalPoint();
    QCoro::Task<> _fetchRoundOffType();

    ApiClient &m_client;
};

} // namespace menu
