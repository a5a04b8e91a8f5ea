/*
 * Turns the server's nested service, floor and table JSON into flat service records, and carries
 * table moves and deletions first to the server and then into the local box. Both remote calls
 * wait for the reply before they touch the box, and then go through changeStoredService, which
 * reads the record afresh. Ids are converted before sending, so a malformed one stops the call
 * while nothing has changed. Both coroutines log a failure and pass it on to the caller.
 */
#include "ManageTable/utils/common_functions.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "shared/operation/run_operation.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace managetable {

namespace {

using json = nlohmann::ordered_json;

// Missing and null both read as an empty list, so callers can loop without a check, while any
// other non-list throws. The static empty array gives the returned reference something that
// outlives the call.
const json &listAt(const json &object, const char *key)
{
    static const json empty = json::array();
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return empty;
    if (!found->is_array())
        throw textform::MapFormError(std::string("\"") + key + "\" is not a list");
    return *found;
}

// A table's rectangle, each part possibly missing.
using Placement = std::array<std::optional<double>, 4>;

// The parts stay optional, so comparing two placements tells a missing width from a width of 0.
Placement placementOf(const shop::TableChild &table)
{
    return {table.positionX, table.positionY, table.width, table.height};
}

}   // namespace

QString CommonFunctions::shopIdText()
{
    return AppPref::getShopId().value_or(QStringLiteral("null"));
}

// The text "null" counts as no shop because shopIdText returns it for an unset id.
bool CommonFunctions::isNoShop(const QString &shopId)
{
    return shopId.isEmpty() || shopId == QLatin1String("null");
}

// The whole text must fit an int: "12" gives 12, while "", "12a" and a number beyond the int range
// throw.
int CommonFunctions::idNumber(const QString &id)
{
    bool ok = false;
    const int number = id.toInt(&ok);
    if (!ok)
        throw OperationFailure(QStringLiteral("\"%1\" is not a table or floor id").arg(id));
    return number;
}

// Compares the trimmed, lower-cased word with each icon word and with that word's path. " Room
// Icon" becomes "room icon" and gives the hotels.svg path; that path passed in gives itself.
std::optional<QString> CommonFunctions::iconPngFor(const std::optional<QString> &word)
{
    if (!word)
        return std::nullopt;
    // The pictures are shipped as drawings only: a word and its drawing's
    // path both give the drawing.
    const QString key = word->trimmed().toLower();
    for (const char *iconWord : {"table icon", "room icon", "stadium icon"}) {
        const std::optional<QString> picture = getIconFromString(QString::fromLatin1(iconWord));
        // Since `key` is lower-cased, a path can match only while the paths in getIconFromString
        // are written entirely in lower case.
        if (key == QLatin1String(iconWord) || key == picture)
            return picture;
    }
    return std::nullopt;
}

// Reads, edits and writes back without a suspension point in between, so no other coroutine on the
// same thread can store an edit that this write would overwrite.
std::optional<shop::ServiceModel>
CommonFunctions::changeStoredService(localdb::LocalStore &store, const QString &serviceKey,
                                     const std::function<bool(shop::ServiceModel &)> &change)
{
    const QString name = QString::fromLatin1(shop::kServiceBox);
    store.openBox(name);
    auto box = store.box<shop::ServiceModel>(name);
    std::optional<shop::ServiceModel> service = box.get(serviceKey);
    if (!service)
        return std::nullopt;
    // `change` must report true for every edit it makes: on false the edited copy is returned but
    // not written, and the caller would see values the box does not hold.
    if (!change(*service))
        return service;
    if (const localdb::Status saved = box.put(serviceKey, *service); !saved)
        throw OperationFailure(saved.error());
    return service;
}

// Ids that the service does not hold are skipped silently. One matching table is enough to cause a
// write, even when `change` left that table as it was.
std::optional<shop::ServiceModel>
CommonFunctions::changeStoredTables(localdb::LocalStore &store, const QString &serviceKey, const QStringList &childIds,
                                    const std::function<void(shop::TableChild &)> &change)
{
    return changeStoredService(store, serviceKey, [&](shop::ServiceModel &service) {
        bool changed = false;
        for (shop::TableChild &table : service.tables) {
            if (childIds.contains(table.id)) {
                change(table);
                changed = true;
            }
        }
        return changed;
    });
}

// `service` and `childIds` are taken by value because the coroutine still uses them after it
// resumes. `api` and `store` are references and must stay alive until the task has finished.
QCoro::Task<> CommonFunctions::updateTablePositions(ApiRepository &api, localdb::LocalStore &store,
                                                    shop::ServiceModel service, QStringList childIds)
{
    std::exception_ptr failure;
    try {
        QList<UpdateTablePositionRequest> requests;
        QHash<QString, shop::TableChild> sent;
        // What the store held as the call left: a move stored after that is
        // newer than this reply and stays.
        QHash<QString, Placement> storedAtSend;
        // The snapshot has to be taken before the send. If the service is not stored, it stays
        // empty and no table counts as moved meanwhile.
        const QString boxName = QString::fromLatin1(shop::kServiceBox);
        store.openBox(boxName);
        if (const std::optional<shop::ServiceModel> stored =
                store.box<shop::ServiceModel>(boxName).get(service.boxKey()))
            for (const shop::TableChild &table : stored->tables)
                storedAtSend.insert(table.id, placementOf(table));
        const QString shopId = shopIdText();
        // Every request is built before the single send, so one unknown table or bad id means that
        // no table is moved on the server.
        for (const QString &childId : std::as_const(childIds)) {
            const auto table = std::find_if(service.tables.cbegin(), service.tables.cend(),
                                            [&](const shop::TableChild &t) { return t.id == childId; });
            if (table == service.tables.cend())
                throw OperationFailure(QStringLiteral("no table %1 in %2").arg(childId, service.boxKey()));
            UpdateTablePositionRequest request;
            request.childId = idNumber(childId);
            // The request carries 0 for a missing floor and 0.0 for a missing part. The store
            // later gets the optionals kept in `sent`, so a missing width stays missing there.
            request.floorId = table->floor ? idNumber(*table->floor) : 0;
            request.positionX = table->positionX.value_or(0.0);
            request.positionY = table->positionY.value_or(0.0);
            request.width = table->width.value_or(0.0);
            request.height = table->height.value_or(0.0);
            request.shopId = shopId;
            requests.append(request);
            sent.insert(childId, *table);
        }
        auto sending = api.updateTablePositions(requests);
        // Only an object can pass the check below. A "success" of 1 or "true" is not the boolean
        // true and is refused just like false.
        const Json reply = co_await std::move(sending);
        // A reply without "success" counts as done.
        if (!reply.is_object() || (reply.contains("success") && reply["success"] != Json(true)))
            throw OperationFailure(QStringLiteral("One or more table updates failed"));
        changeStoredTables(store, service.boxKey(), childIds, [&](shop::TableChild &table) {
            const auto before = storedAtSend.constFind(table.id);
            // With x stored as 10 at sending and 50 sent, a table still at 10 becomes 50, but one
            // that was moved to 30 during the wait keeps 30. A table without a snapshot takes the
            // sent rectangle.
            if (before != storedAtSend.cend() && *before != placementOf(table))
                return;
            // The lookup finds an entry because changeStoredTables passes only tables named in
            // `childIds`, and each of those was put into `sent` above.
            const shop::TableChild &placed = sent[table.id];
            table.positionX = placed.positionX;
            table.positionY = placed.positionY;
            table.width = placed.width;
            table.height = placed.height;
        });
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Rethrowing the stored pointer keeps the exception's original type for the caller.
        qWarning().noquote() << "Error updating tables: " + failureText(failure);
        std::rethrow_exception(failure);
    }
}

// The deletion is a single bulk request. A reply that does not confirm it raises no exception:
// `kept` stays empty, and the caller has to check for that.
QCoro::Task<std::optional<shop::ServiceModel>> CommonFunctions::deleteTablesInParallel(ApiRepository &api,
                                                                                       localdb::LocalStore &store,
                                                                                       shop::ServiceModel service,
                                                                                       QStringList childIds)
{
    std::exception_ptr failure;
    std::optional<shop::ServiceModel> kept;
    try {
        QList<int> ids;
        for (const QString &childId : std::as_const(childIds))
            ids.append(idNumber(childId));
        auto sending = api.deleteBulkChildService(ids, shopIdText());
        const Json reply = co_await std::move(sending);
        // Stricter than updateTablePositions: here a reply has to carry "success" as the boolean
        // true before anything is removed locally.
        if (reply.is_object() && textform::at(reply, "success") == Json(true)) {
            // Used for the stored record and for the caller's copy alike. The count tells
            // changeStoredService whether a write is needed, so nothing is saved when the tables
            // are already gone.
            const auto removeDeleted = [&](shop::ServiceModel &from) {
                return from.tables.removeIf([&](const shop::TableChild &t) { return childIds.contains(t.id); }) > 0;
            };
            kept = changeStoredService(store, service.boxKey(), removeDeleted);
            // Gone from the box meanwhile: the deletion still stands.
            if (!kept) {
                // The tables are removed from the caller's copy only; it is returned but not
                // stored, so a service that left the box is not brought back.
                removeDeleted(service);
                kept = service;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qWarning().noquote() << "Error deleting tables: " + failureText(failure);
        std::rethrow_exception(failure);
    }
    co_return kept;
}

// The zero test applies to JSON numbers only: 0 gives none, while the text "0" gives 0.0 and "
// 12.5 " gives 12.5. Booleans, lists, maps and null fall through to none.
std::optional<double> CommonFunctions::parseDouble(const json &value)
{
    if (value.is_number_float()) {
        const double real = value.get<double>();
        return real == 0.0 ? std::nullopt : std::optional<double>(real);
    }
    if (value.is_number_integer()) {
        const long long integer = value.get<long long>();
        return integer == 0 ? std::nullopt : std::optional<double>(double(integer));
    }
    if (value.is_string()) {
        bool ok = false;
        const double real = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        return ok ? std::optional<double>(real) : std::nullopt;
    }
    return std::nullopt;
}

// The match is exact, unlike in iconPngFor: "Room Icon" gives none here.
std::optional<QString> CommonFunctions::getIconFromString(const QString &word)
{
    if (word == QLatin1String("room icon"))
        return QStringLiteral("assets/table/images/hotels.svg");
    if (word == QLatin1String("table icon"))
        return QStringLiteral("assets/table/images/restaurants.svg");
    if (word == QLatin1String("stadium icon"))
        return QStringLiteral("assets/table/images/stadium.svg");
    return std::nullopt;
}

// Regroups tables from floors into sections. If floor 1 has a table in section A and floor 2 has
// one in A and one in B, the service gives two records: A with two tables and B with one.
QList<shop::ServiceModel> CommonFunctions::convertJsonToServiceModels(const json &list)
{
    QList<shop::ServiceModel> result;
    if (!list.is_array())
        throw textform::MapFormError("the services are not a list");
    for (const json &service : list) {
        if (!service.is_object())
            throw textform::MapFormError("a service is not a map");
        const auto icon = service.find("service_icon");
        if (icon == service.end() || !icon->is_string())
            throw textform::MapFormError("a service has no text \"service_icon\"");
        const QString serviceId = textform::text(service, "service_id");
        const QString serviceType = textform::text(service, "service_type");
        const QString childName = textform::text(service, "child_name");
        // An unknown icon text is accepted and leaves the record without an icon; only a missing
        // or non-text icon throws above.
        const std::optional<QString> iconPath = getIconFromString(QString::fromStdString(icon->get<std::string>()));

        // The list starts empty for each service, so equal section names in two services stay
        // separate records.
        std::vector<shop::ServiceModel> sections;   // in order of first appearance
        for (const json &floor : listAt(service, "floor_list")) {
            const QString floorId = textform::text(floor, "floor_id");
            for (const json &table : listAt(floor, "service_list")) {
                const QString sectionName = textform::text(table, "section_name", QStringLiteral("Default Section"));
                auto record = std::find_if(sections.begin(), sections.end(),
                                           [&](const shop::ServiceModel &s) { return s.sectionName == sectionName; });
                if (record == sections.end()) {
                    shop::ServiceModel fresh;
                    fresh.serviceType = serviceType;
                    fresh.serviceId = serviceId;
                    fresh.icon = iconPath;
                    fresh.childName = childName;
                    fresh.sectionName = sectionName;
                    sections.push_back(fresh);
                    // push_back may move the elements and invalidates `record`, so the iterator is
                    // taken again from the end.
                    record = sections.end() - 1;
                }
                const QString shape = textform::text(table, "shape", QStringLiteral("square"));
                shop::TableChild child(textform::text(table, "child_id"), shop::shapeFromServerWord(shape),
                                       textform::text(table, "child_number"));
                // A missing, null or zero head count leaves `number` as the constructor set it.
                const auto persons = table.find("no_of_person");
                if (persons != table.end() && !persons->is_null()) {
                    if (const int count = textform::strictInteger(*persons, "no_of_person"); count != 0)
                        child.number = count;
                }
                // A record can mix tables of several floors, so each table has to keep its own
                // floor id; updateTablePositions sends it back.
                child.floor = floorId;
                const auto real = [&table](const char *key) {
                    const auto found = table.find(key);
                    return found == table.end() ? std::nullopt : parseDouble(*found);
                };
                child.positionX = real("positionX");
                child.positionY = real("positionY");
                child.width = real("width");
                child.height = real("height");
                record->tables.append(child);
            }
        }
        for (const shop::ServiceModel &record : sections)
            result.append(record);
    }
    return result;
}

}   // namespace managetable
