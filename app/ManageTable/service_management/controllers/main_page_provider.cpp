/*
 * Holds the floors, the selected floor and the selected tables of the table editor, and keeps them
 * in step with the local boxes and the server. Stored floors are shown first and then replaced by
 * the server's answer; a failed or empty answer leaves the stored data in use. Selected tables
 * have their positions sent when they leave the selection, so changes of floor, delivery mode or
 * service type go through sendAndDropSelection(). The floor list and the floor box are matched by
 * position and must keep the same order. Work nobody waits for runs through unawaited(), and
 * startLoads() has to be called to begin the downloads.
 */
#include "ManageTable/service_management/controllers/main_page_provider.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/utils/common_functions.h"
#include "core/local_db/local_store.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "localization/app_keys.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <utility>

namespace managetable {

namespace {

using json = nlohmann::ordered_json;

// Needs a non-empty list, since the fallback takes the first floor; both calls in initFloors()
// check that beforehand. The name must match exactly, and the first match wins.
QString firstDefaultLayout(const QList<shop::OfflineFloorModel> &floors)
{
    for (const shop::OfflineFloorModel &floor : floors)
        if (floor.floorName == QLatin1String("Default Layout"))
            return QString::number(floor.floorId);
    return QString::number(floors.first().floorId);
}

// A failure as the floor fields show it.
QString raisedText(const std::exception_ptr &failure)
{
    return QStringLiteral("Exception: ") + failureText(failure);
}

// What the operation helper's toast says for the outcome.
QString readableFailure(OperationOutcome outcome)
{
    const OperationTexts texts = OperationTexts::standard();
    switch (outcome) {
    case OperationOutcome::NoConnection:
        return texts.connectionLost;
    case OperationOutcome::TimedOut:
        return texts.timedOut;
    // Both fall back to the general failure text, so every outcome yields some text.
    case OperationOutcome::Succeeded:
    case OperationOutcome::Failed:
        break;
    }
    return texts.failed;
}

// A failure as the floor fields show it: for a failed call the helper's
// readable text, never the server's address; else as raised.
QString floorFailureText(const std::exception_ptr &failure)
{
    // Rethrowing is the way to learn the type behind an exception_ptr. Only an OperationFailure
    // that carries an API error gets the readable text; every other exception drops through the
    // empty handler to raisedText().
    try {
        std::rethrow_exception(failure);
    } catch (const OperationFailure &raised) {
        if (raised.apiError())
            return readableFailure(outcomeOf(failure));
    } catch (...) {
    }
    return raisedText(failure);
}

// The floor's place in the list (also its place in the box); the size
// when it is not listed.
qsizetype floorPosition(const QList<shop::OfflineFloorModel> &floors, const QString &floorId)
{
    // Ids are compared as text, the form in which the screens pass them. If nothing matches,
    // find_if() returns the end, whose distance from the start is the list's size, so callers test
    // for "not found" against size().
    const auto found = std::find_if(floors.cbegin(), floors.cend(), [&](const shop::OfflineFloorModel &floor) {
        return QString::number(floor.floorId) == floorId;
    });
    return found - floors.cbegin();
}

// A table stored without a floor counts as lying on floor "1", the same number an add falls back
// to.
bool liesOn(const shop::TableChild &table, const QString &floorId)
{
    return table.floor.value_or(QStringLiteral("1")) == floorId;
}

// A floor kept by an older version as a plain map.
shop::OfflineFloorModel floorFromMap(const localdb::Map &map)
{
    json form = json::object();
    // Copies only text keys with integer, text or real values; anything else is left out, and
    // fromJson() then judges whether the remaining form is a floor.
    for (const auto &[key, value] : map) {
        if (!key.text())
            continue;
        const std::string name = jsonutil::toStd(*key.text());
        if (const qint64 *integer = value.integer())
            form[name] = *integer;
        else if (const QString *text = value.text())
            form[name] = jsonutil::toStd(*text);
        else if (const double *real = value.real())
            form[name] = *real;
    }
    return shop::OfflineFloorModel::fromJson(form);
}

// Runs a task nobody waits for; its failure was logged where it arose.
QCoro::Task<> unawaited(QCoro::Task<> task)
{
    // A QCoro task starts running when it is called, not when it is awaited, so the work is
    // already under way here. Awaiting it only keeps the task in this frame until it ends and
    // absorbs its exception, which no caller is there to receive.
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

}   // namespace

MainPageProvider::MainPageProvider(ApiRepository &repository, localdb::LocalStore &store,
                                   netsync::PosNetworkProvider *network, QObject *parent)
    : BaseProvider(parent), m_repository(repository), m_store(store), m_network(network)
{
}

// Starts the three loads side by side; none waits for another, so their results can arrive in any
// order.
void MainPageProvider::startLoads()
{
    try {
        unawaited(initFloors());
        unawaited(initObjects());
        unawaited(loadMergedGroups());
    } catch (const std::exception &error) {
        qWarning() << "Error in MainPageProvider constructor: " << error.what();
    }
}

localdb::TypedBox<shop::ServiceModel> MainPageProvider::servicesBox()
{
    const QString name = QString::fromLatin1(shop::kServiceBox);
    m_store.openBox(name);
    return m_store.box<shop::ServiceModel>(name);
}

localdb::TypedBox<shop::OfflineFloorModel> MainPageProvider::floorsBox()
{
    const QString name = QString::fromLatin1(shop::kFloorBox);
    m_store.openBox(name);
    return m_store.box<shop::OfflineFloorModel>(name);
}

// Replaces the list and announces it, but writes nothing to the box: callers store the floors
// themselves.
void MainPageProvider::setFloors(QList<shop::OfflineFloorModel> floors)
{
    m_floors = std::move(floors);
    emit floorsChanged();
}

void MainPageProvider::selectFloor(const QString &floorId)
{
    // Besides saving a signal, this keeps the table selection when a reload picks the floor that
    // is already shown, as initFloors() does after its cached and its fresh list.
    if (floorId == m_selectedFloorId)
        return;
    m_selectedFloorId = floorId;
    sendAndDropSelection();
    notify();
}

void MainPageProvider::sendAndDropSelection()
{
    // Only a deselecting tap used to send; any other way of leaving the
    // selection lost the tables' moves.
    QStringList pending;
    // The selection is emptied before anything is sent, so code running meanwhile sees no selected
    // tables. Ids without a stored service are filtered out because clearTableSelection() throws
    // at the first unknown one before sending anything, which would lose the moves of all the
    // others.
    for (const QString &id : std::exchange(m_selectedTableIds, {}))
        if (serviceHolding(id))
            pending.append(id);
    if (!pending.isEmpty())
        unawaited(clearTableSelection(pending));
}

// ---- downloads ----

QCoro::Task<> MainPageProvider::initObjects()
{
    // Refreshes the stored services once, quietly: a null reply, a missing data field, an empty
    // list or an exception is logged and leaves the box as it was. syncWithAPI() makes the same
    // call but reports these cases to the user.
    auto running = handleAsync([this]() -> QCoro::Task<> {
        const QString shopId = CommonFunctions::shopIdText();
        if (CommonFunctions::isNoShop(shopId)) {
            qDebug() << "Shop ID is null or empty, skipping API call";
            co_return;
        }
        std::exception_ptr failure;
        try {
            auto asking = m_repository.getAllServiceWithChildList(shopId);
            const json reply = co_await std::move(asking);
            const json &data = textform::at(reply, "data");
            if (reply.is_null()) {
                qDebug() << "API returned null response, using cached data if available";
            } else if (data.is_null()) {
                qDebug() << "API response has no data field, using cached data if available";
            } else {
                const QList<shop::ServiceModel> fresh = CommonFunctions::convertJsonToServiceModels(data);
                // An empty result must not reach the box, where it would stand for a restaurant
                // without tables.
                if (fresh.isEmpty()) {
                    qDebug() << "No service models found after conversion, using cached data if available";
                } else {
                    auto box = servicesBox();
                    if (const localdb::Status stored = shop::refreshServices(box, fresh); !stored)
                        throw OperationFailure(stored.error());
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            qWarning().noquote() << "Error in _initObjects: Continuing with cached data due to API error: "
                                        + failureText(failure);
    });
    co_await std::move(running);
}

// Reads both forms a floor can be stored in, a typed record or a plain map, and rewrites the box
// as records once it has met anything other than a record. An entry that cannot be read is logged
// and skipped, so one bad entry does not hide the remaining floors.
QList<shop::OfflineFloorModel> MainPageProvider::readStoredFloors(localdb::TypedBox<shop::OfflineFloorModel> &box)
{
    QList<shop::OfflineFloorModel> floors;
    if (!box.untyped())
        return floors;
    bool olderForm = false;
    for (const auto &[key, value] : box.untyped()->entries()) {
        const localdb::RecordValue *record = value.record();
        if (const shop::OfflineFloorModel *floor = record ? record->as<shop::OfflineFloorModel>() : nullptr) {
            floors.append(*floor);
            continue;
        }
        // Set before the value is looked at, so entries that turn out unreadable also lead to the
        // rewrite, which then leaves them out.
        olderForm = true;
        if (const localdb::Map *map = value.map()) {
            try {
                floors.append(floorFromMap(*map));
            } catch (const std::exception &error) {
                qWarning().noquote() << "Error reading floor at key " + key.toString() + ": " + error.what();
            }
        } else {
            qWarning().noquote() << "Skipping invalid floor data type: " << int(value.kind());
        }
    }
    if (!olderForm)
        return floors;
    // With nothing readable there is nothing to write back, so the box stays as it is.
    if (floors.isEmpty()) {
        qDebug() << "No valid floors found after conversion";
        return floors;
    }
    // If the rewrite fails, the box is cleared and no floors are returned. initFloors() then goes
    // on as if nothing had been cached and relies on the server's list.
    if (const localdb::Status stored = box.replaceAll(floors); !stored) {
        qWarning().noquote() << "Error converting floors from Maps: " + stored.error();
        box.clear();
        return {};
    }
    qDebug().noquote() << QStringLiteral("Converted and saved %1 floors from Maps").arg(floors.size());
    return floors;
}

// Works in two steps: stored floors are shown at once, then the server's list replaces them. API
// failures are logged and not passed on, so the cached floors stay on screen without a connection.
QCoro::Task<> MainPageProvider::initFloors()
{
    auto running = handleAsync([this]() -> QCoro::Task<> {
        const QString shopId = CommonFunctions::shopIdText();
        if (CommonFunctions::isNoShop(shopId)) {
            qDebug() << "Shop ID is null or empty, skipping floor initialization";
            co_return;
        }
        auto box = floorsBox();
        const QList<shop::OfflineFloorModel> cached = readStoredFloors(box);
        // The check for emptiness also guards firstDefaultLayout(), which reads the first floor.
        if (!cached.isEmpty()) {
            setFloors(cached);
            selectFloor(firstDefaultLayout(cached));
            qDebug().noquote() << QStringLiteral("Loaded %1 cached floors").arg(cached.size());
        }

        std::exception_ptr failure;
        try {
            auto asking = m_repository.getFloorsForService(shopId);
            const json reply = co_await std::move(asking);
            if (reply.is_null()) {
                qDebug() << "No floors data received from API, using cached data";
            } else {
                const auto response = ApiResponse<FloorModel>::fromJson(reply, &FloorModel::fromJson);
                if (response.data.isEmpty()) {
                    qDebug() << "No floors found in API response, using cached data";
                } else {
                    QList<shop::OfflineFloorModel> floors;
                    for (const FloorModel &floor : response.data) {
                        shop::OfflineFloorModel record;
                        record.floorId = floor.floorId;
                        record.floorName = floor.floorName;
                        record.shopId = floor.shopId;
                        floors.append(record);
                    }
                    // The box may have been closed during the wait, hence the check. An unchanged
                    // list is not written again, but it is still shown and selected below.
                    if (box.isOpen() && floors != cached) {
                        if (const localdb::Status stored = box.replaceAll(floors); !stored)
                            throw OperationFailure(stored.error());
                    }
                    setFloors(floors);
                    selectFloor(firstDefaultLayout(floors));
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            qWarning().noquote() << "API error, using cached floors: " + failureText(failure);
    });
    co_await std::move(running);
}

// The refresh the user asks for. Unlike initObjects(), it treats missing data and an empty list as
// failures, shows a toast either way and passes the exception on. Services are stored first and
// floors loaded after them, so a failed service call leaves the floors untouched.
QCoro::Task<> MainPageProvider::syncWithAPI()
{
    auto running = handleAsync([this]() -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
            auto asking = m_repository.getAllServiceWithChildList(CommonFunctions::shopIdText());
            const json reply = co_await std::move(asking);
            const json &data = textform::at(reply, "data");
            if (data.is_null())
                throw OperationFailure(QStringLiteral("Failed to fetch service data from API"));
            const QList<shop::ServiceModel> fresh = CommonFunctions::convertJsonToServiceModels(data);
            // A list without tables would wipe every table and its orders.
            if (fresh.isEmpty())
                throw OperationFailure(QStringLiteral("The server listed no tables"));
            auto box = servicesBox();
            if (const localdb::Status stored = shop::resyncServices(box, fresh); !stored)
                throw OperationFailure(stored.error());
            auto floors = initFloors();
            co_await std::move(floors);
            CustomToast::showCustomToast(l10n::tr("manage_table_sync_tables_successfully") + QLatin1Char('!'));
            notify();
        } catch (...) {
            failure = std::current_exception();
        }
        // Handled outside the catch block, after the exception has been kept: the failure is
        // logged and shown first and then rethrown, so the waiting caller learns of it as well.
        if (failure) {
            qWarning().noquote() << "Error in syncWithAPI: " + failureText(failure);
            CustomToast::showFailedCustomToast(l10n::tr("manage_table_sync_failed_using_cached_data"));
            std::rethrow_exception(failure);
        }
    });
    co_await std::move(running);
}

// ---- selection ----

std::optional<shop::ServiceModel> MainPageProvider::serviceHolding(const QString &childId)
{
    // Table ids are not indexed, so this walks all services. None means that no stored service
    // holds the table, which the selection methods use as their test for a table that is gone.
    for (const shop::ServiceModel &service : servicesBox().values()) {
        for (const shop::TableChild &table : service.tables)
            if (table.id == childId)
                return service;
    }
    return std::nullopt;
}

// Adds or removes one table and keeps the selection to a single service type. A tap on a table
// that is not stored changes nothing.
void MainPageProvider::toggleTableSelection(const QString &childId)
{
    const std::optional<shop::ServiceModel> tapped = serviceHolding(childId);
    if (!tapped)
        return;
    // The first selected table that is still stored stands for the whole selection, since all of
    // them share one service type; ids of tables gone meanwhile are passed over.
    if (!m_selectedTableIds.isEmpty()) {
        std::optional<shop::ServiceModel> selected;
        for (const QString &id : std::as_const(m_selectedTableIds)) {
            selected = serviceHolding(id);
            if (selected)
                break;
        }
        // With tables of one type selected, a tap on another type sends the old ones and starts
        // anew with the tapped table alone. The same happens when none of the selected tables is
        // stored any more.
        if (!selected || selected->serviceType != tapped->serviceType)
            sendAndDropSelection();
    }
    // The removal needs no wait to show: removeTableId() runs at once up to its first wait and has
    // taken the id out by then, so the notify() below already announces the new selection.
    if (m_selectedTableIds.contains(childId))
        unawaited(removeTableId(childId));
    else
        m_selectedTableIds.append(childId);
    notify();
}

QCoro::Task<> MainPageProvider::removeTableId(QString childId)
{
    const std::optional<shop::ServiceModel> service = serviceHolding(childId);
    // An id that is not selected sends nothing, so a second call for the same table, made while
    // the first is still sending, ends here.
    if (!service || !m_selectedTableIds.removeOne(childId))
        co_return;
    auto sending = CommonFunctions::updateTablePositions(m_repository, m_store, *service, {childId});
    co_await std::move(sending);
}

void MainPageProvider::leaveEditor()
{
    sendAndDropSelection();
    notify();
}

// With isDelete the selection is dropped without sending any positions. Otherwise the positions
// are sent first and the selection is cleared afterwards, so a failed call throws and leaves the
// tables selected.
QCoro::Task<> MainPageProvider::clearSelection(bool isDelete)
{
    if (!isDelete) {
        if (m_selectedTableIds.isEmpty())
            co_return;
        auto sending = clearTableSelection(m_selectedTableIds);
        co_await std::move(sending);
    }
    m_selectedTableIds.clear();
    notify();
}

// Groups the tables by service, so that each service is updated by one call. With a and b in one
// service and c in another, two updates go out, one for a and b and one for c. The ids are taken
// by value, as the member list may change during the waits.
QCoro::Task<> MainPageProvider::clearTableSelection(QStringList childIds)
{
    QList<std::pair<shop::ServiceModel, QStringList>> groups;
    for (const QString &childId : std::as_const(childIds)) {
        const std::optional<shop::ServiceModel> service = serviceHolding(childId);
        // Thrown while the groups are still being built, so an unknown id stops the work before
        // any position is sent.
        if (!service)
            throw OperationFailure(QStringLiteral("no stored table %1").arg(childId));
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const auto &g) { return g.first.boxKey() == service->boxKey(); });
        if (group == groups.end())
            groups.append({*service, {childId}});
        else
            group->second.append(childId);
    }
    // The updates run one after the other; a failure in one ends the loop and leaves the later
    // services unsent.
    for (const auto &[service, ids] : std::as_const(groups)) {
        auto sending = CommonFunctions::updateTablePositions(m_repository, m_store, service, ids);
        co_await std::move(sending);
    }
}

// ---- floors ----

void MainPageProvider::setEditingFloorId(const std::optional<QString> &floorId)
{
    m_editingFloorId = floorId;
    notify();
}

// Returns the new floor's id, or none after placing the reason in the error text; failures are not
// thrown to the caller.
QCoro::Task<std::optional<QString>> MainPageProvider::addNewFloor()
{
    m_errorText.reset();
    notify();
    const QString name = m_floorName.trimmed();
    if (name.isEmpty()) {
        m_errorText = l10n::tr("manage_table_floor_name_empty");
        notify();
        co_return std::nullopt;
    }
    std::exception_ptr failure;
    std::optional<QString> created;
    try {
        auto creating = createNewFloor(name);
        const QString floorId = co_await std::move(creating);
        // From here on the floor exists on the server. The local record is put together from the
        // returned id, the trimmed name and the current shop.
        shop::OfflineFloorModel floor;
        floor.floorId = CommonFunctions::idNumber(floorId);
        floor.floorName = name;
        floor.shopId = CommonFunctions::shopIdText().toInt();
        QList<shop::OfflineFloorModel> floors = m_floors;
        floors.append(floor);
        setFloors(floors);
        auto box = floorsBox();
        // The new floor goes to the end of the list and is added to the box as well, so the two
        // stay matched by position. A storage failure is only logged: the server has the floor and
        // the screen shows it, so the id is still returned.
        if (const localdb::Result<quint32> added = box.add(floor); !added)
            qWarning().noquote() << "floors: the new floor was not stored:" << added.error();
        notify();
        created = floorId;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        m_errorText =
            l10n::fillTokens(l10n::tr("manage_table_floor_create_failed"), {{"{reason}", floorFailureText(failure)}});
        notify();
    }
    co_return created;
}

QCoro::Task<QString> MainPageProvider::createNewFloor(QString name)
{
    auto asking = m_repository.addFloorForService(name, CommonFunctions::shopIdText());
    const json reply = co_await std::move(asking);
    const json &data = textform::at(reply, "data");
    // Success alone is not enough, as the caller needs an id: the reply must also hold a non-empty
    // list whose first entry has a readable floor_id. Anything else ends in the one failure below.
    if (textform::at(reply, "success") == json(true) && data.is_array() && !data.empty()) {
        if (const std::optional<QString> floorId = textform::textOf(textform::at(data.front(), "floor_id")))
            co_return *floorId;
    }
    throw OperationFailure(QStringLiteral("Failed to create floor"));
}

// Renames a floor on the server first, then in the box, then on screen. The checks up front need
// no call and return false with an error text. True comes back only when all three steps were
// done.
QCoro::Task<bool> MainPageProvider::saveFloor(QString floorId, QString name)
{
    if (name.trimmed().isEmpty()) {
        m_errorText = l10n::tr("manage_table_floor_name_empty");
        m_editingFloorId.reset();
        notify();
        co_return false;
    }
    // The comparison ignores case, so "Hall" and "hall" cannot both exist. The floor itself is
    // left out, which allows changing just the case of its own name.
    const auto taken = std::find_if(m_floors.cbegin(), m_floors.cend(), [&](const shop::OfflineFloorModel &floor) {
        return QString::number(floor.floorId) != floorId && floor.floorName.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (taken != m_floors.cend()) {
        m_errorText = l10n::tr("manage_table_floor_name_exists");
        notify();
        co_return false;
    }
    if (floorPosition(m_floors, floorId) == m_floors.size()) {
        m_errorText = l10n::tr("manage_table_floor_not_found");
        notify();
        co_return false;
    }
    bool saved = false;
    std::optional<QString> refusal;
    // The provider can be destroyed while the call is under way. The pointer then turns null, and
    // the code after each wait checks it before touching a member.
    const QPointer<MainPageProvider> self(this);
    Operation operation;
    operation.name = QStringLiteral("saveFloor");
    operation.owner = this;
    operation.busy = &m_savingFloor;
    operation.notify = [this] { notify(); };
    // Named, so that its captures outlive the wait.
    const auto work = [&, this]() -> QCoro::Task<> {
        auto asking = m_repository.updateFloorForService(CommonFunctions::idNumber(floorId), name);
        const json reply = co_await std::move(asking);
        if (!self)
            co_return;
        // Only a plain true counts as success. The refusal is noted rather than thrown, so the
        // helper does not report it as a failure and the server's own reason can be shown after
        // the wait.
        if (textform::at(reply, "success") != json(true)) {
            const QString message = textform::text(reply, "message");
            refusal = message.isEmpty() ? QStringLiteral("The server did not rename the floor") : message;
            co_return;
        }
        // The floors as they are now: the list may have changed during the call.
        const qsizetype now = floorPosition(m_floors, floorId);
        // The floor was removed while the call ran. Nothing is left to rename here, so the work
        // ends with saved still false.
        if (now == m_floors.size())
            co_return;
        shop::OfflineFloorModel floor = m_floors.at(now);
        floor.floorName = name;
        QList<shop::OfflineFloorModel> floors = m_floors;
        floors[now] = floor;
        auto box = floorsBox();
        // The list's position picks the box key, as the floors are stored in list order. The bound
        // covers a floor that is listed but was never stored, as can happen after a failed add in
        // addNewFloor().
        const QList<localdb::BoxKey> keys = box.keys();
        if (now < keys.size()) {
            if (const localdb::Status stored = box.put(keys.at(now), floor); !stored)
                throw OperationFailure(stored.error());
        }
        // Comes after the box, so a failed put() throws first and the screen keeps the old name.
        setFloors(floors);
        m_errorText.reset();
        m_editingFloorId.reset();
        saved = true;
    };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome outcome = co_await std::move(running);
    // After destruction neither the error text nor notify() may be used, so this has to stand
    // before both branches.
    if (!self)
        co_return false;
    if (refusal) {
        m_errorText = l10n::fillTokens(l10n::tr("manage_table_floor_save_refused"), {{"{reason}", *refusal}});
        CustomToast::showFailedCustomToast(*m_errorText);
        notify();
    } else if (outcome != OperationOutcome::Succeeded) {
        // The helper toasted the failure; the row says the same, never the
        // server's address.
        m_errorText =
            l10n::fillTokens(l10n::tr("manage_table_floor_save_failed"), {{"{reason}", readableFailure(outcome)}});
        notify();
    }
    co_return saved;
}

// Takes a deleted floor out of the local state: its box entry, its place in the list, its tables
// and, if needed, its selection. It sends nothing to the server itself. A floor that is not listed
// changes nothing.
void MainPageProvider::deleteFloor(const QString &floorId)
{
    const qsizetype position = floorPosition(m_floors, floorId);
    if (position == m_floors.size())
        return;
    auto floorBox = floorsBox();
    // The keys are read while list and box still match; the box entry is removed by that position
    // before the list drops the floor. A failed removal is logged and the floor still leaves the
    // screen.
    const QList<localdb::BoxKey> keys = floorBox.keys();
    if (position < keys.size()) {
        if (const localdb::Status removed = floorBox.remove(keys.at(position)); !removed)
            qWarning().noquote() << "floors: the deleted floor stays in the box:" << removed.error();
    }
    QList<shop::OfflineFloorModel> floors = m_floors;
    floors.removeAt(position);
    setFloors(floors);

    // The server deleted the floor's tables with it; kept here they would
    // still block their numbers.
    auto services = servicesBox();
    for (shop::ServiceModel service : services.values()) {
        const qsizetype removed = service.tables.removeIf([&](const shop::TableChild &table) {
            if (!liesOn(table, floorId))
                return false;
            // A removed table must also leave the selection, or its id would linger there with no
            // stored table behind it.
            m_selectedTableIds.removeAll(table.id);
            return true;
        });
        if (removed == 0)
            continue;
        // A service left without tables is removed from the box as a whole; one that still has
        // tables on other floors is saved with the rest.
        const localdb::Status stored = service.tables.isEmpty() ? service.deleteFromBox() : service.save();
        if (!stored)
            qWarning().noquote() << "services: the tables of the deleted floor stay:" << stored.error();
    }

    if (m_selectedFloorId == floorId) {
        // The list no longer holds the deleted floor, so the one before it is chosen: deleting
        // position 2 selects position 1, and deleting position 0 selects the floor that has moved
        // up to 0. With no floor left, the id falls back to "1". The member is set directly,
        // without selectFloor(), so tables still selected on other floors are neither sent nor
        // dropped.
        if (floors.isEmpty())
            m_selectedFloorId = QStringLiteral("1");
        else
            m_selectedFloorId = QString::number(floors.at(position > 0 ? position - 1 : 0).floorId);
    }
    notify();
}

// Takes no text: it clears the error and lets the screen follow.
void MainPageProvider::setErrorText()
{
    m_errorText.reset();
    notify();
}

// Clears the floor form without calling notify(), so a caller that needs the screen to follow at
// once has to announce the change itself.
void MainPageProvider::resetFields()
{
    m_errorText.reset();
    m_editingFloorId.reset();
    m_floorName.clear();
    m_editFloorName.clear();
}

void MainPageProvider::selectDeliveryMode(const QString &mode)
{
    // Choosing the current mode again must not end the selection, so it returns before anything is
    // sent.
    if (mode == m_deliveryMode)
        return;
    m_deliveryMode = mode;
    // The canvases go with the mode: their selection is sent and ends.
    sendAndDropSelection();
    notify();
}

}   // namespace managetable
