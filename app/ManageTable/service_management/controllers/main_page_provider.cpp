#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "core/utils/failure_text.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/utils/common_functions.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QDebug>

namespace managetable {

namespace {

using json = nlohmann::ordered_json;

QString shopIdText()
{
    return AppPref::getShopId().value_or(QStringLiteral("null"));
}

bool noShop(const QString &shopId)
{
    return shopId.isEmpty() || shopId == QLatin1String("null");
}

QString firstDefaultLayout(const QList<shop::OfflineFloorModel> &floors)
{
    for (const shop::OfflineFloorModel &floor : floors)
        if (floor.floorName == QLatin1String("Default Layout"))
            return QString::number(floor.floorId);
    return QString::number(floors.first().floorId);
}

} // namespace

MainPageProvider::MainPageProvider(ApiRepository &repository, localdb::LocalStore &store, QObject *parent)
    : QObject(parent), m_repository(repository), m_store(store)
{
}

void MainPageProvider::setLoading(bool loading)
{
    m_isLoading = loading;
    emit changed();
}

void MainPageProvider::selectFloor(const QString &floorId)
{
    m_selectedFloorId = floorId;
    emit changed();
}

QCoro::Task<> MainPageProvider::initObjects()
{
    const QString shopId = shopIdText();
    if (noShop(shopId)) {
        qDebug() << "Shop ID is null or empty, skipping API call";
        co_return;
    }
    setLoading(true);
    std::exception_ptr failure;
    try {
        auto asking = m_repository.getAllServiceWithChildList(shopId);
        const json reply = co_await std::move(asking);
        const auto data = reply.find("data");
        if (data == reply.end() || data->is_null()) {
            qDebug() << "API response has no data field, using cached data if available";
        } else {
            const QList<shop::ServiceModel> fresh = CommonFunctions::convertJsonToServiceModels(*data);
            if (fresh.isEmpty()) {
                qDebug() << "No service models found after conversion, using cached data if available";
            } else {
                const QString name = QString::fromLatin1(shop::kServiceBox);
                const localdb::Result<localdb::Box *> opened = m_store.openBox(name);
                if (!opened)
                    throw textform::MapFormError(opened.error().toStdString());
                const localdb::Status stored = shop::refreshServices(m_store.box<shop::ServiceModel>(name), fresh);
                if (!stored)
                    throw textform::MapFormError(stored.error().toStdString());
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "Error in _initObjects: Continuing with cached data due to API error: "
                                    + failureText(failure);
    setLoading(false);
}

QCoro::Task<> MainPageProvider::initFloors()
{
    const QString shopId = shopIdText();
    if (noShop(shopId)) {
        qDebug() << "Shop ID is null or empty, skipping floor initialization";
        co_return;
    }
    setLoading(true);
    const QString name = QString::fromLatin1(shop::kFloorBox);
    const localdb::Result<localdb::Box *> opened = m_store.openBox(name);
    auto box = m_store.box<shop::OfflineFloorModel>(name);
    if (!opened)
        qWarning().noquote() << "floors: the box is not available:" << opened.error();
    const QList<shop::OfflineFloorModel> cached = box.values();
    if (!cached.isEmpty()) {
        m_floors = cached;
        selectFloor(firstDefaultLayout(cached));
        qDebug().noquote() << QStringLiteral("Loaded %1 cached floors").arg(cached.size());
    }

    std::exception_ptr failure;
    try {
        auto asking = m_repository.getFloorsForService(shopId);
        const json reply = co_await std::move(asking);
        const auto data = reply.find("data");
        if (data == reply.end() || !data->is_array())
            throw textform::MapFormError("the floor reply has no \"data\" list");
        QList<shop::OfflineFloorModel> floors;
        for (const json &entry : *data) {
            if (!entry.is_object() || !entry.contains("floor_id") || !entry["floor_id"].is_number_integer()
                || !entry.contains("floor_name") || !entry["floor_name"].is_string())
                throw textform::MapFormError("a floor lacks its id or name");
            shop::OfflineFloorModel floor;
            floor.floorId = textform::strictInteger(entry["floor_id"], "floor_id");
            floor.floorName = QString::fromStdString(entry["floor_name"].get<std::string>());
            floor.shopId = textform::intOf(textform::at(entry, "shop_id")).value_or(0);
            floors.append(floor);
        }
        if (floors.isEmpty()) {
            qDebug() << "No floors found in API response, using cached data";
        } else {
            selectFloor(firstDefaultLayout(floors));
            m_floors = floors;
            if (box.isOpen()) {
                if (const localdb::Status stored = box.replaceAll(floors); !stored)
                    throw textform::MapFormError(stored.error().toStdString());
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qWarning().noquote() << "API error, using cached floors: " + failureText(failure);
    setLoading(false);
}

std::optional<QString> MainPageProvider::sectionKeyOf(const QString &tableNumber) const
{
    const auto box = m_store.box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox));
    for (const shop::ServiceModel &service : box.values()) {
        for (const shop::TableChild &table : service.tables) {
            if (table.tableNumber == tableNumber)
                return service.sectionName.isEmpty() ? service.childName
                                                     : service.childName + QLatin1Char('/') + service.sectionName;
        }
    }
    return std::nullopt;
}

QList<QStringList> MainPageProvider::storedMergeGroups()
{
    QList<QStringList> groups;
    const std::optional<json> parsed = jsonutil::parse(AppPref::getMergedTableGroups());
    if (!parsed || !parsed->is_array())
        return groups;
    for (const json &element : *parsed) {
        if (!element.is_array())
            continue;
        QStringList group;
        for (const json &entry : element)
            if (const auto number = textform::textOf(entry))
                group.append(*number);
        if (!group.isEmpty())
            groups.append(group);
    }
    return groups;
}

std::optional<QString> MainPageProvider::storedMergedTableLabel(const QString &tableNo)
{
    for (const QStringList &group : storedMergeGroups())
        if (group.contains(tableNo))
            return group.join(QStringLiteral(" - "));
    return std::nullopt;
}

QCoro::Task<> MainPageProvider::loadMergedGroups()
{
    const QString stored = AppPref::getMergedTableGroups();
    if (stored.isEmpty())
        co_return;
    const std::optional<json> parsed = jsonutil::parse(stored);
    if (!parsed || !parsed->is_array()) {
        qWarning() << "Error loading merged groups: the stored groups are not a JSON array";
        co_return;
    }
    m_mergedGroups.clear();
    for (const json &element : *parsed) {
        if (!element.is_array() || element.size() < 2)
            continue;
        QStringList group;
        bool valid = true;
        for (const json &entry : element) {
            if (!entry.is_string()) {
                valid = false;
                break;
            }
            const QString number = QString::fromStdString(entry.get<std::string>());
            if (!group.contains(number))
                group.append(number);
        }
        if (!valid) {
            qWarning() << "Error loading merged groups: a table number is not a text";
            break;
        }
        const std::optional<QString> first = sectionKeyOf(group.first());
        bool sameSection = bool(first);
        for (const QString &number : std::as_const(group))
            sameSection = sameSection && sectionKeyOf(number) == first;
        if (!sameSection) {
            qWarning().noquote() << "Invalid merged group detected: tables from different sections. Skipping group: "
                                        + jsonutil::dump(element);
            continue;
        }
        m_mergedGroups.append(group);
    }
    if (m_mergedGroups.size() < qsizetype(parsed->size())) {
        json groups = json::array();
        for (const QStringList &group : std::as_const(m_mergedGroups)) {
            json numbers = json::array();
            for (const QString &number : group)
                numbers.push_back(jsonutil::toStd(number));
            groups.push_back(numbers);
        }
        auto saving = AppPref::setMergedTableGroups(jsonutil::dump(groups));
        Q_UNUSED(saving);
    }
    emit changed();
}

} // namespace managetable
