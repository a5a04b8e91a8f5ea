/*
 * Holds the state behind the QR download page: the rows loaded from the server, the floor,
 * category and search filters, the selection, and the QR ids that were bound. The load flattens
 * the nested reply into one list, and getFilteredQrItems works out the visible rows from the
 * filters on every call, so no filtered copy can go stale. State changes are announced through
 * changed(), after which listeners read the getters again. Both save methods trim and check the
 * id, meet in bind, which stores it only once the server has confirmed it, and report the outcome
 * by toast.
 */
#include "admin_module/download_qr/state/download_qr_page_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

namespace downloadqr {

namespace {

using json = nlohmann::ordered_json;

// A reply value as text: "" for null or missing, numbers as written.
QString textOf(const json &object, const char *key)
{
    // The contains test has to come before the lookup, because operator[] on a const json object
    // is undefined for a missing key.
    if (!object.is_object() || !object.contains(key) || object[key].is_null())
        return {};
    const json &value = object[key];
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    // Other types come out as their JSON text, so 12 gives "12" and true gives "true".
    return QString::fromStdString(value.dump());
}

// Keeps a table number from breaking the query it is put in: "A 1&2" becomes "A%201%262".
QString encodedValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Child number "T1" on floor "Ground" with id 7 gives "T1_Ground_7". Storing and looking up a
// saved id both build the key here, so a change of format applies to both at once.
QString keyOf(const QString &childNumber, const QString &floorName, int childId)
{
    return childNumber + QLatin1Char('_') + floorName + QLatin1Char('_') + QString::number(childId);
}

}   // namespace

DownloadQrPageModel DownloadQrPageModel::fromChildData(const QString &serviceType, const QString &childName,
                                                       const QString &floorName, const json &entry)
{
    DownloadQrPageModel model;
    model.serviceType = serviceType;
    model.childName = childName;
    model.floorName = floorName;
    model.childNumber = textOf(entry, "child_number");
    model.sectionName = textOf(entry, "section_name");
    // Read by way of text, so an id sent as 7 or as "7" gives 7; a missing or non-numeric id gives
    // 0.
    bool ok = false;
    const int id = textOf(entry, "child_id").toInt(&ok);
    model.childId = ok ? id : 0;
    return model;
}

json DownloadQrPageModel::toJson() const
{
    // The ordered json type keeps the keys in the order written here. The id goes out as a number
    // even if the reply carried it as text.
    return {{"service_type", serviceType.toStdString()}, {"floor_name", floorName.toStdString()},
            {"child_number", childNumber.toStdString()}, {"child_id", childId},
            {"child_name", childName.toStdString()},     {"section_name", sectionName.toStdString()}};
}

QString DownloadQrPageModel::rowKey() const
{
    return keyOf(childNumber, floorName, childId);
}

namespace qrlinks {

QString storefront(const QString &subDomain, const QString &storefrontDomain)
{
    return QStringLiteral("https://") + subDomain + QLatin1Char('.') + storefrontDomain;
}

// Child number "A 1" with id 7 and the slash adds "/?tableno=A%201&child_id=7" to the storefront.
QString table(const QString &storefront, const QString &childNumber, int childId, bool slash)
{
    return storefront + (slash ? QStringLiteral("/") : QString()) + QStringLiteral("?tableno=")
           + encodedValue(childNumber) + QStringLiteral("&child_id=") + QString::number(childId);
}

// The address a dynamic QR id is bound to; unlike table() it always has the slash and carries no
// child id.
QString tableBinding(const QString &storefront, const QString &childNumber)
{
    return storefront + QStringLiteral("/?tableno=") + encodedValue(childNumber);
}

QString takeAway(const QString &storefront, bool slash)
{
    return storefront + (slash ? QStringLiteral("/") : QString()) + QStringLiteral("?delivery_type=takeaway");
}

}   // namespace qrlinks

// The given timeout applies to the list load only; bind uses the constant kListTimeout.
DownloadQrPageProvider::DownloadQrPageProvider(ApiClient &client, std::chrono::milliseconds listTimeout,
                                               QObject *parent)
    : QObject(parent), m_client(client), m_listTimeout(listTimeout)
{
}

QString DownloadQrPageProvider::storefront() const
{
    return qrlinks::storefront(AppPref::getShopSubDomain(), m_client.settings().storefrontDomain());
}

// Every way out sets m_isLoading back to false and emits changed(), so a progress display tied to
// it ends. The provider has to outlive the request, because its members are written after the
// await.
QCoro::Task<> DownloadQrPageProvider::fetchAllServiceChildList()
{
    m_isLoading = true;
    m_loadFailed = false;
    emit changed();
    const QString shopId = AppPref::getShopId().value_or(QString());
    // The stored text "null" counts as no shop id. This exit leaves m_loadFailed false and the
    // earlier rows in place.
    if (shopId.isEmpty() || shopId == QLatin1String("null")) {
        qDebug() << "Shop ID is not available";
        m_isLoading = false;
        emit changed();
        co_return;
    }
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/TableMaster/GetAllSeviceChildList"));
    request.query.addQueryItem(QStringLiteral("shopid"), queryLiteral(shopId));
    // The client parses the body: a reply nested too deep is a bad reply, never a crash.
    request.successRule = SuccessRule::AnyJson;
    request.timeout = m_listTimeout;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        qDebug().noquote() << "Failed to fetch service child list: " + QString::fromUtf8(result.error().raw)
                                  + QStringLiteral(" (") + result.error().message + QLatin1Char(')');
        m_loadFailed = true;
    } else {
        try {
            // Cleared only once a reply has arrived, so a failed request keeps the rows of the
            // previous load.
            m_qrItems.clear();
            const json &body = result.value().body;
            // A body that is not an object, or has no data, ends as null and gives an empty list
            // without counting as a failure.
            const json data = body.is_object() ? body.value("data", json()) : json();
            if (!data.is_null()) {
                for (const json &group : data) {
                    const QString serviceType = textOf(group, "service_type");
                    const QString childName = textOf(group, "child_name");
                    // at() throws when the list is missing, unlike textOf, which gives an empty
                    // text. The handler below then marks the load as failed, and rows read up to
                    // that point stay.
                    for (const json &floor : group.at("floor_list")) {
                        const QString floorName = textOf(floor, "floor_name");
                        for (const json &entry : floor.at("service_list"))
                            m_qrItems.append(
                                DownloadQrPageModel::fromChildData(serviceType, childName, floorName, entry));
                    }
                }
            }
            // Each successful load goes back to the first floor of the reply; with no rows the
            // chosen floor stays as it was.
            const QStringList floors = getFloorNames();
            if (!floors.isEmpty())
                m_selectedFloor = floors.first();
        } catch (const std::exception &error) {
            qDebug().noquote() << "Error fetching service child list: " + QString::fromUtf8(error.what());
            m_loadFailed = true;
        }
    }
    m_isLoading = false;
    emit changed();
}

// Keeps the order of first appearance, which makes the server's first floor the default one.
QStringList DownloadQrPageProvider::getFloorNames() const
{
    QStringList floors;
    for (const DownloadQrPageModel &item : m_qrItems)
        if (!floors.contains(item.floorName))
            floors.append(item.floorName);
    return floors;
}

QStringList DownloadQrPageProvider::getChildCategoriesForSelectedFloor() const
{
    QStringList labels;
    for (const DownloadQrPageModel &item : m_qrItems) {
        if (m_selectedFloor && item.floorName != *m_selectedFloor)
            continue;
        // Child name "Table" with section "AC" gives "Table/AC", and a blank section gives
        // "Table". getFilteredQrItems splits the label at the same slash, so the two must change
        // together.
        const QString label = item.sectionName.trimmed().isEmpty()
                                  ? item.childName
                                  : item.childName + QLatin1Char('/') + item.sectionName;
        if (!labels.contains(label))
            labels.append(label);
    }
    // Compares by character code, so capitals come before small letters. "All" is added afterwards
    // to stay at the top.
    std::sort(labels.begin(), labels.end());
    labels.prepend(QStringLiteral("All"));
    return labels;
}

void DownloadQrPageProvider::setSelectedFloorButton(const QString &floor)
{
    m_selectedFloor = floor;
    // The labels on offer depend on the floor, so a category chosen on the old floor is dropped
    // along with the selection.
    m_selectedChildCategory.reset();
    clearSelection();
    emit changed();
}

void DownloadQrPageProvider::setSelectedChildCategory(const std::optional<QString> &label)
{
    // "All" and no label both mean no category filter, stored as an empty optional.
    if (!label || *label == QLatin1String("All"))
        m_selectedChildCategory.reset();
    else
        m_selectedChildCategory = label;
    clearSelection();
    emit changed();
}

// Unlike the floor and category setters, this leaves the selection untouched.
void DownloadQrPageProvider::setSearchTerm(const QString &text)
{
    m_searchTerm = text.trimmed();
    emit changed();
}

void DownloadQrPageProvider::setSelectedQrType(const std::optional<QString> &type)
{
    m_selectedQrType = type;
    emit changed();
}

void DownloadQrPageProvider::setTakeAwayQrId(const QString &text)
{
    // Kept exactly as typed; trimming happens when it is compared or saved.
    m_takeAwayQrId = text;
    emit changed();
}

// Emits nothing itself; the callers emit once after their own change, so listeners see filter and
// selection change together.
void DownloadQrPageProvider::clearSelection()
{
    m_selectedItems.clear();
    m_isAllSelected = false;
}

QList<DownloadQrPageModel> DownloadQrPageProvider::getFilteredQrItems() const
{
    QStringList category;
    if (m_selectedChildCategory && !m_selectedChildCategory->isEmpty())
        category = m_selectedChildCategory->split(QLatin1Char('/'));
    const QString term = m_searchTerm.toLower();
    QList<DownloadQrPageModel> rows;
    for (const DownloadQrPageModel &item : m_qrItems) {
        if (m_selectedFloor && item.floorName != *m_selectedFloor)
            continue;
        // A label without a section matches on the child name alone, so "Table" also lets through
        // rows that have a section.
        if (category.size() == 1 && item.childName != category.first())
            continue;
        // "Table/AC" splits into "Table" and "AC", and both have to match.
        if (category.size() >= 2 && (item.childName != category.at(0) || item.sectionName != category.at(1)))
            continue;
        // The search looks at the child number only, ignoring case, anywhere in it: "a1" finds
        // "A1" and "BA12".
        if (!term.isEmpty() && !item.childNumber.toLower().contains(term))
            continue;
        rows.append(item);
    }
    return rows;
}

void DownloadQrPageProvider::toggleItemSelection(const QString &childNumber)
{
    if (m_selectedItems.contains(childNumber))
        m_selectedItems.removeAll(childNumber);
    else
        m_selectedItems.append(childNumber);
    // Compares counts, not the numbers themselves: with three visible rows the third tick sets the
    // flag and the next untick clears it.
    m_isAllSelected = m_selectedItems.size() == getFilteredQrItems().size();
    emit changed();
}

void DownloadQrPageProvider::toggleSelectAll(bool selected)
{
    m_isAllSelected = selected;
    // Emptied in both cases, so earlier ticks are not added twice; selecting all then takes only
    // the rows the filters let through.
    m_selectedItems.clear();
    if (selected)
        for (const DownloadQrPageModel &item : getFilteredQrItems())
            m_selectedItems.append(item.childNumber);
    emit changed();
}

std::optional<QString> DownloadQrPageProvider::getSavedQrId(const QString &childNumber, const QString &floorName,
                                                            int childId) const
{
    const auto found = m_savedQrIds.constFind(keyOf(childNumber, floorName, childId));
    if (found == m_savedQrIds.constEnd())
        return std::nullopt;
    return *found;
}

// The strings are taken by value because the coroutine outlives the call expression, and
// references to the caller's temporaries would dangle after the first suspension.
QCoro::Task<bool> DownloadQrPageProvider::saveQrId(int childId, QString floorName, QString qrId, QString childNumber)
{
    const QString trimmed = qrId.trimmed();
    // A blank id is refused before any request is sent.
    if (trimmed.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_please_enter_a_qr_id"));
        co_return false;
    }
    auto binding = updateDynamicQrBinding(childId, floorName, trimmed, childNumber);
    const bool bound = co_await std::move(binding);
    if (bound)
        CustomToast::showCustomToast(l10n::tr("downlode_qr_qr_id_saved_successfully"));
    else
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_failed_to_save_qr_id"));
    co_return bound;
}

// Not a coroutine itself: it hands on the task of bind, whose by-value parameters own the url and
// key built here.
QCoro::Task<bool> DownloadQrPageProvider::updateDynamicQrBinding(int childId, QString floorName, QString qrId,
                                                                 QString childNumber)
{
    return bind(qrId, qrlinks::tableBinding(storefront(), childNumber), keyOf(childNumber, floorName, childId), false);
}

std::optional<QString> DownloadQrPageProvider::getSavedTakeAwayQrId() const
{
    // The takeaway id shares the map with the table ids, under a fixed key.
    const auto found = m_savedQrIds.constFind(QString::fromLatin1(kTakeAwayKey));
    if (found == m_savedQrIds.constEnd())
        return std::nullopt;
    return *found;
}

bool DownloadQrPageProvider::hasUnsavedTakeAwayChanges() const
{
    const QString pending = m_takeAwayQrId.trimmed();
    // With "Q5" stored, typing " Q5 " is no change and "Q6" is one; a blank field never counts as
    // a change.
    return !pending.isEmpty() && pending != getSavedTakeAwayQrId().value_or(QString());
}

QCoro::Task<bool> DownloadQrPageProvider::saveTakeAwayQrId(QString qrId)
{
    const QString trimmed = qrId.trimmed();
    if (trimmed.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_please_enter_a_qr_id"));
        co_return false;
    }
    // Raised before the await and lowered after it on both outcomes. On success bind also emits
    // changed() while this is still true.
    m_isSaving = true;
    emit changed();
    auto binding = updateTakeAwayQrBinding(trimmed);
    const bool bound = co_await std::move(binding);
    if (bound) {
        CustomToast::showCustomToast(l10n::tr("downlode_qr_qr_id_saved_successfully"));
        // Putting the trimmed id in the field makes it equal to the stored one, so
        // hasUnsavedTakeAwayChanges turns false. After a failure the typed text stays for another
        // try.
        m_takeAwayQrId = trimmed;
    } else {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_failed_to_save_qr_id"));
    }
    m_isSaving = false;
    emit changed();
    co_return bound;
}

QCoro::Task<bool> DownloadQrPageProvider::updateTakeAwayQrBinding(QString qrId)
{
    return bind(qrId, qrlinks::takeAway(storefront(), true), QString::fromLatin1(kTakeAwayKey), true);
}

// Shared end of the table and takeaway saves. Failures give false and a log line, and the toast is
// left to the callers; takeAway only changes the log wording.
QCoro::Task<bool> DownloadQrPageProvider::bind(QString qrId, QString url, QString key, bool takeAway)
{
    const QString subDomain = AppPref::getShopSubDomain();
    // The subdomain identifies the shop in the request and is part of the bound url, so without it
    // nothing is sent.
    if (subDomain.isEmpty()) {
        qDebug() << "Subdomain is not available";
        co_return false;
    }
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/tablorixwd/UpdateDynamicQRBindingFromAppDynamicURL"));
    request.query.addQueryItem(QStringLiteral("subdomain"), queryLiteral(subDomain));
    request.query.addQueryItem(QStringLiteral("qr_id"), queryLiteral(qrId));
    request.query.addQueryItem(QStringLiteral("url"), queryLiteral(url));
    // The client parses the body: a reply nested too deep is a bad reply, never a crash.
    request.successRule = SuccessRule::AnyJson;
    request.timeout = kListTimeout;
    // Logs the path only, which leaves the subdomain and the QR id in the query out of the log.
    qDebug().noquote() << "Calling API: " + m_client.urlFor(request).path();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        qDebug().noquote() << "API call failed with status: " + QString::number(result.error().status);
        co_return false;
    }
    const char *what = takeAway ? "take away QR binding" : "QR binding";
    // value() throws on a body that is not an object; the handler turns that into an ordinary
    // failure.
    try {
        const json &body = result.value().body;
        const json code = body.value("response_code", json());
        // Either sign is enough: the response code as the text "1", or the message "SUCCESS". A
        // numeric 1 does not count by itself, but passes when the message says so.
        const bool success = (code.is_string() && code.get<std::string>() == "1")
                             || (body.value("message", json()).is_string() && body["message"] == "SUCCESS");
        if (!success) {
            qDebug().noquote() << QStringLiteral("Failed to update %1: ").arg(QLatin1String(what))
                                      + textOf(body, "message");
            co_return false;
        }
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Error updating %1: ").arg(QLatin1String(what))
                                  + QString::fromUtf8(error.what());
        co_return false;
    }
    qDebug().noquote() << (takeAway ? "Take away QR binding updated successfully" : "QR binding updated successfully");
    // Reached only after confirmation; a later binding under the same key replaces the earlier id.
    m_savedQrIds.insert(key, qrId);
    emit changed();
    co_return true;
}

}   // namespace downloadqr
