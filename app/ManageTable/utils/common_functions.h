#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace localdb {
class LocalStore;
}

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
    // The shipped picture of an icon word or icon path, trimmed and in any case.
    static std::optional<QString> iconPngFor(const std::optional<QString> &word);

    // Sends the rectangles of the named tables of `service` in one call;
    // once the server confirmed, those rectangles are written into the
    // named tables of the service as stored then. Throws when a table is
    // missing, an id is no integer, the call fails or the reply has a
    // "success" that is not true ("One or more table updates failed").
    static QCoro::Task<> updateTablePositions(ApiRepository &api, localdb::LocalStore &store,
                                              shop::ServiceModel service, QStringList childIds);
    // Deletes the named tables on the server in one call; only when the
    // server confirms are they removed from the service as stored then.
    // Returns the service as saved, none when the server did not confirm.
    // Throws on an id that is no integer or a failed call.
    static QCoro::Task<std::optional<shop::ServiceModel>> deleteTablesInParallel(ApiRepository &api,
                                                                                 localdb::LocalStore &store,
                                                                                 shop::ServiceModel service,
                                                                                 QStringList childIds);
    // A confirmed change applied to the service as stored now, so that what
    // changed meanwhile (a table taken by an order, another edit) stays:
    // `change` edits the stored record and says whether it changed it, and
    // only then is it saved. Returns the service as stored afterwards; none
    // when it is no longer stored. Throws OperationFailure when the write fails.
    static std::optional<shop::ServiceModel>
    changeStoredService(localdb::LocalStore &store, const QString &serviceKey,
                        const std::function<bool(shop::ServiceModel &)> &change);
    // The same for the named tables of the service: each gets `change`; a
    // service holding none of them is left as it is.
    static std::optional<shop::ServiceModel> changeStoredTables(localdb::LocalStore &store, const QString &serviceKey,
                                                                const QStringList &childIds,
                                                                const std::function<void(shop::TableChild &)> &change);
    // A child id or floor id as the server's integer; throws when it is none.
    static int idNumber(const QString &id);
};

}   // namespace managetable
