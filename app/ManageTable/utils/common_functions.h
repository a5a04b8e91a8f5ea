#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace managetable {

class ApiRepository;

// Turning the services-with-tables reply into stored service records, and
// the two table calls that change a stored service.
class CommonFunctions {
public:
    // The stored shop id as the table calls send it: "null" when unset.
    static QString shopIdText();
    // No shop to ask for: unset or empty.
    static bool isNoShop(const QString &shopId);

    // One record per service and section name, in the order the sections
    // first appear, each holding that section's tables of every floor; a
    // service without tables gives none. Throws textform::MapFormError when
    // a service has no text "service_icon" or a "no_of_person" is no integer.
    static QList<shop::ServiceModel> convertJsonToServiceModels(const nlohmann::ordered_json &list);
    // A real, an integer or a numeric text as a real; none, 0 and 0.0 give none.
    static std::optional<double> parseDouble(const nlohmann::ordered_json &value);
    static std::optional<QString> getIconFromString(const QString &word);
    // The picture of an icon word or icon path, trimmed and in any case.
    static std::optional<QString> iconPngFor(const std::optional<QString> &word);

    // Sends the stored rectangles of the named tables of `service` in one
    // call, then saves the service back to its box. Throws when a table is
    // missing, an id is no integer, the call fails or the reply has a
    // "success" that is not true ("One or more table updates failed").
    static QCoro::Task<> updateTablePositions(ApiRepository &api, shop::ServiceModel service, QStringList childIds);
    // Deletes the named tables on the server in one call; only when the
    // server confirms are they removed from the service and the service
    // saved. Returns the service as saved, none when the server did not
    // confirm. Throws on an id that is no integer or a failed call.
    static QCoro::Task<std::optional<shop::ServiceModel>>
    deleteTablesInParallel(ApiRepository &api, shop::ServiceModel service, QStringList childIds);
    // A child id or floor id as the server's integer; throws when it is none.
    static int idNumber(const QString &id);
};

}   // namespace managetable
