/*
 * Keeps, for each menu category, the item ids left out of group discounts, in step between memory,
 * the local box and the server. A load takes the catalogue first, then the box's records, then
 * lays the server's records over them and writes the result back to the box. Edits touch the map
 * in memory and the list of clears still owed to the server; a save sends both and rewrites the
 * box once the server has accepted everything. The category status ties these paths together: the
 * merge fills it from the catalogue, unmarking reads it to decide whether a clear is owed, and
 * sending reads it to choose between adding and updating. Loading therefore has to come before
 * editing and saving.
 */
#include "settings/group_discount/group_discount_provider.h"

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/lenient_json.h"
#include "core/utils/text_form.h"
#include "shared/operation/run_operation.h"

#include <QDebug>

#include <algorithm>

namespace settings {

namespace {

using Json = jsonutil::Json;

// This reply's flag texts are taken as sent: " yes " with blanks is not true.
bool replyFlag(const Json &value)
{
    return lenient::flag(value, lenient::Blanks::kept);
}

// Without a stored shop id the requests still go out, with an empty "shop_id".
QString exclusionShopId()
{
    return AppPref::getShopId().value_or(QString());
}

// The item ids of a server record: the pieces between commas that are not
// blank, kept as they stand.
QStringList excludedPieces(const QString &joined)
{
    // "5,, 7" gives "5" and " 7": the trim serves the test and does not change the piece.
    QStringList kept;
    for (const QString &piece : joined.split(QLatin1Char(','))) {
        if (!piece.trimmed().isEmpty())
            kept.append(piece);
    }
    return kept;
}

}   // namespace

GroupDiscountProvider::GroupDiscountProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent)
    : QObject(parent), m_repository(client), m_store(store)
{
}

QCoro::Task<> GroupDiscountProvider::getNoDiscountGroup()
{
    // After a menu change the stored exclusions may name items that are
    // gone: the server's records replace them, once both downloads worked.
    const bool menuChanged = AppPref::getIsDiscountGroupMenuSync();
    // Stays false on the path without a menu change, so the merge below goes over the box's
    // records and the sync flag is left alone.
    bool freshCatalogue = false;
    if (menuChanged) {
        auto downloading = getItemByCategory();
        freshCatalogue = co_await std::move(downloading);
    } else {
        m_categoryList = loadCategoryListFromHive();
    }
    // Needed even when the merge starts from none: if the server cannot be read, the merge returns
    // early and these stored exclusions are what the screen shows.
    loadFromHive();
    auto merging = checkIsDiscountApplied(freshCatalogue);
    const bool merged = co_await std::move(merging);
    // If either half failed the flag stays set, and the next call downloads the catalogue again.
    if (freshCatalogue && merged) {
        auto clearing = AppPref::setIsDiscountGroupMenuSync(false);
        co_await std::move(clearing);
    }
}

QCoro::Task<bool> GroupDiscountProvider::getItemByCategory()
{
    // The task below writes this through a reference, so it may be read only after the await has
    // finished.
    bool stored = false;
    Operation operation =
        loggedOperation(this, QStringLiteral("Error fetching the discount catalogue: "), std::nullopt);
    operation.busy = &m_isLoading;
    operation.notify = [this] { emit changed(); };
    auto work = [this, &stored]() -> QCoro::Task<> {
        auto sending = m_repository.getMenu(exclusionShopId());
        const ApiResult result = co_await std::move(sending);
        const Json &list = textform::at(textform::at(requireOk(result).body, "data"), "CategoryList");
        if (list.is_array())
            stored = saveCategoryListToHive(list);
        // Read back from the box rather than from the reply, so the list in memory matches what
        // was stored.
        if (stored)
            m_categoryList = loadCategoryListFromHive();
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return stored;
}

bool GroupDiscountProvider::saveCategoryListToHive(const Json &data)
{
    try {
        const Json list = data.is_string() ? jsonutil::parseOrDiscarded(data.get<std::string>()) : data;
        // Text that does not parse comes out as a discarded value, which is no array, and ends
        // here too.
        if (!list.is_array()) {
            qDebug() << "Invalid category data format";
            return false;
        }
        // The whole list is built before the box is touched: an entry that throws at any position
        // leaves the stored catalogue complete.
        QList<shop::ShopCategoryModel> categories;
        for (const Json &entry : list) {
            if (!entry.is_object())
                throw textform::MapFormError("a category is not a map");
            categories.append(shop::ShopCategoryModel::fromJson(entry));
        }
        auto box = m_store.box<shop::ShopCategoryModel>(QString::fromLatin1(shop::kShopCategoryBox));
        // A refused write is turned into an exception so that it shares the log line and the false
        // result of a bad entry.
        if (const localdb::Status stored = box.replaceAll(categories); !stored)
            throw textform::MapFormError(stored.error().toStdString());
        qDebug() << "Categories stored:" << categories.size();
        return true;
    } catch (...) {
        // The old catalogue stays: one bad category must not empty the list.
        qDebug().noquote() << "Error storing the discount catalogue: " + failureText(std::current_exception());
        return false;
    }
}

QList<shop::ShopCategoryModel> GroupDiscountProvider::loadCategoryListFromHive() const
{
    return m_store.box<shop::ShopCategoryModel>(QString::fromLatin1(shop::kShopCategoryBox)).values();
}

void GroupDiscountProvider::loadFromHive()
{
    const QList<shop::GroupDiscountDataModel> records =
        m_store.box<shop::GroupDiscountDataModel>(QString::fromLatin1(shop::kGroupDiscountBox)).values();
    // The map is rebuilt from nothing, so unsaved marks are lost here; should two records carry
    // the same category, the later one wins.
    m_discountMap.clear();
    for (const shop::GroupDiscountDataModel &record : records) {
        QStringList ids;
        for (const int id : record.itemId)
            ids.append(QString::number(id));
        m_discountMap[record.categoryId] = ids;
    }
    // Has to follow the loop, because it tests the pending clears against the finished map.
    dropPendingClearsOfExcluded();
    qDebug() << "Group discount records read:" << records.size();
    emit changed();
}

bool GroupDiscountProvider::saveToHive()
{
    QList<shop::GroupDiscountDataModel> records;
    for (const auto &[categoryId, itemIds] : m_discountMap) {
        shop::GroupDiscountDataModel record;
        record.categoryId = categoryId;
        // The box holds numbers while the map holds text, so an id such as " 7" is stored as 7 and
        // comes back from loadFromHive as "7".
        for (const QString &id : itemIds)
            record.itemId.append(id.toInt());   // 0 where the text is not a number
        records.append(record);
    }
    // The records replace the whole box, which is how a category erased from the map disappears
    // from it as well.
    const localdb::Status stored =
        m_store.box<shop::GroupDiscountDataModel>(QString::fromLatin1(shop::kGroupDiscountBox)).replaceAll(records);
    if (!stored) {
        qDebug().noquote() << "Error storing group discount data: " + stored.error();
        return false;
    }
    qDebug() << "Group discount records stored:" << records.size();
    return true;
}

QCoro::Task<Json> GroupDiscountProvider::getDiscountByShopId()
{
    auto sending = m_repository.getDiscounts(exclusionShopId());
    const ApiResult result = co_await std::move(sending);
    if (result.ok())
        co_return result.value().body;
    // A failed request is answered in the shape of a refusing reply: both flags are false, so
    // checkIsDiscountApplied stops before it touches the exclusions.
    qDebug().noquote() << "Error getting discount by shop id: " + result.error().message;
    co_return Json{{"Status", false}, {"success", false}, {"data", Json::array()}};
}

QCoro::Task<bool> GroupDiscountProvider::checkIsDiscountApplied(bool overNone)
{
    auto fetching = getDiscountByShopId();
    const Json reply = co_await std::move(fetching);
    // One true flag is enough; the reply is refused when neither "success" nor "Status" is true.
    if (!replyFlag(textform::at(reply, "success")) && !replyFlag(textform::at(reply, "Status"))) {
        qDebug().noquote() << "Error checking discount: " + textform::text(reply, "message");
        co_return false;
    }
    try {
        // The merge works on copies of both maps. If the third record throws, what the first two
        // wrote is dropped with the copies and the members stay as they were.
        std::map<int, QStringList> working = overNone ? std::map<int, QStringList>{} : m_discountMap;
        const Json &records = textform::at(reply, "data");
        if (!records.is_null() && !records.is_array())
            throw textform::MapFormError("\"data\" is not a list");
        std::map<QString, int> status = m_categoryStatus;
        if (records.is_array() && !records.empty()) {
            // Every catalogue category starts at 0 and the records below raise theirs to 1. This
            // relies on the catalogue having been loaded before; with an empty one, only
            // categories with recorded items get an entry.
            status.clear();
            for (const shop::ShopCategoryModel &category : std::as_const(m_categoryList))
                status[QString::number(category.id)] = 0;
            // A later record of a category replaces an earlier one.
            std::map<QString, Json> byCategory;
            for (const Json &record : records) {
                if (!record.is_object())
                    throw textform::MapFormError("a discount record is not a map");
                const std::optional<QString> categoryText = textform::textOf(textform::at(record, "cate_id"));
                if (categoryText)
                    byCategory[*categoryText] = record;
            }
            for (const auto &[categoryText, record] : byCategory) {
                const QString joined = textform::text(record, "item_ids");
                // Such a record adds nothing: in a merge over the stored exclusions the category
                // keeps the items it already had.
                if (joined.isEmpty() || joined == QLatin1String("null"))
                    continue;
                const QStringList pieces = excludedPieces(joined);
                if (pieces.isEmpty())
                    continue;
                bool ok = false;
                // Converted only after the checks for items, so a category id that is no number
                // fails the whole merge only when its record names items.
                const int categoryId = categoryText.toInt(&ok);
                if (!ok)
                    throw textform::MapFormError("\"cate_id\" " + categoryText.toStdString() + " is not an integer");
                // A record with "cate_id" 12 and "item_ids" "5,,8" puts "5" and "8" under key 12,
                // in place of any stored ids, and sets the status of "12" to 1.
                working[categoryId] = pieces;
                status[categoryText] = 1;
            }
        }
        // Both maps change together, after the last record was read, so that status and exclusions
        // describe the same reply.
        m_discountMap = std::move(working);
        m_categoryStatus = std::move(status);
    } catch (...) {
        qDebug().noquote() << "Error checking discount: " + failureText(std::current_exception());
        emit changed();
        co_return false;
    }
    dropPendingClearsOfExcluded();
    // The result is false also when the box could not be written, although the map in memory
    // already holds the merge; getNoDiscountGroup then leaves the sync flag set.
    const bool stored = saveToHive();
    emit changed();
    co_return stored;
}

void GroupDiscountProvider::setDiscount(int categoryId, bool marked)
{
    // Marking a category excludes every item the catalogue lists under it at this moment,
    // replacing an earlier choice of single items.
    if (marked) {
        QStringList ids;
        for (const shop::ShopCategoryModel &category : std::as_const(m_categoryList)) {
            if (category.id == categoryId && category.items) {
                for (const shop::ShopItemModel &item : *category.items)
                    ids.append(QString::number(item.itemId));
            }
        }
        m_discountMap[categoryId] = ids;
        // Cancels a clear still owed. A save sends exclusions first and clears afterwards, so a
        // leftover entry would wipe the record just sent.
        m_removedCategoryIds.removeOne(categoryId);
    } else {
        unmark(categoryId);
    }
    emit changed();
}

void GroupDiscountProvider::setDiscountByItem(int categoryId, const QStringList &itemIds)
{
    // Choosing no items is the same as unmarking the category, so it can leave a clear to send.
    if (itemIds.isEmpty()) {
        unmark(categoryId);
    } else {
        m_discountMap[categoryId] = itemIds;
        m_removedCategoryIds.removeOne(categoryId);
    }
    emit changed();
}

void GroupDiscountProvider::unmark(int categoryId)
{
    m_discountMap.erase(categoryId);
    const auto status = m_categoryStatus.find(QString::number(categoryId));
    // A category with status 0 has no record on the server and is simply dropped from the map; one
    // with status 1 needs a clear at the next save. The contains check keeps an id in the list
    // once, which the removeOne calls of the setters rely on.
    if (status != m_categoryStatus.end() && status->second == 1 && !m_removedCategoryIds.contains(categoryId))
        m_removedCategoryIds.append(categoryId);
}

void GroupDiscountProvider::dropPendingClearsOfExcluded()
{
    m_removedCategoryIds.removeIf([this](int id) { return m_discountMap.contains(id); });
}

QCoro::Task<QString> GroupDiscountProvider::saveAllDiscounts()
{
    m_isSaving = true;
    // Emptied at the start, so that lastSave() never mixes in categories of an earlier save.
    m_lastSave = {};
    emit changed();
    // Starts as failed and is changed only at the very end of the work, so work that ends early
    // counts as a failure.
    QString outcome = kFailed;
    Operation operation = loggedOperation(this, QStringLiteral("Error in saveAllDiscounts: "), std::nullopt);
    auto work = [this, &outcome]() -> QCoro::Task<> {
        // A copy: the list may be edited while a request is out.
        const std::map<int, QStringList> exclusions = m_discountMap;
        bool sentAll = true;
        for (const auto &[categoryId, itemIds] : exclusions) {
            auto sending = sendDiscountToServer(categoryId, itemIds.join(QLatin1Char(',')));
            if (co_await std::move(sending) != kSuccess) {
                // With exclusions for 3, 5 and 9 and a failure at 5, the report lists 3, category
                // 9 is not sent, and no clear is sent either.
                sentAll = false;
                break;
            }
            m_lastSave.saved.append(categoryId);
        }
        if (sentAll) {
            // Unlike the exclusions, a failed clear does not stop the others: each one is tried,
            // and those that fail are collected here.
            QList<int> stillPending;
            for (const int categoryId : QList<int>(m_removedCategoryIds)) {
                auto clearing = sendDiscountToServer(categoryId, std::nullopt);
                if (co_await std::move(clearing) == kSuccess) {
                    // The send has just set this status to 1. With the entry gone, a later unmark
                    // queues no second clear, while marking the category again uses the update
                    // route, as for any category without an entry.
                    m_categoryStatus.erase(QString::number(categoryId));
                    m_lastSave.saved.append(categoryId);
                } else {
                    stillPending.append(categoryId);
                }
            }
            m_removedCategoryIds = stillPending;
            // The box keeps what the server last confirmed while any clear
            // is still owed to it.
            if (stillPending.isEmpty() && saveToHive())
                outcome = kSuccess;
        }
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    if (outcome != kSuccess) {
        // The server may hold part of the change: show what it holds rather
        // than the edits, and let the checkout's box follow it.
        auto reloading = checkIsDiscountApplied(true);
        m_lastSave.reloaded = co_await std::move(reloading);
    }
    // Reset after the reload, so isSaving() also covers reading the server's records back.
    m_isSaving = false;
    emit changed();
    co_return outcome;
}

QStringList GroupDiscountProvider::categoryNames(const QList<int> &ids) const
{
    QStringList names;
    for (const int id : ids) {
        const auto listed = std::find_if(m_categoryList.cbegin(), m_categoryList.cend(),
                                         [id](const shop::ShopCategoryModel &category) { return category.id == id; });
        // The number also stands in for a listed category whose name is empty.
        names.append(listed == m_categoryList.cend() || listed->categoryName.isEmpty() ? QString::number(id)
                                                                                       : listed->categoryName);
    }
    return names;
}

QCoro::Task<QString> GroupDiscountProvider::sendDiscountToServer(int categoryId, std::optional<QString> itemIds)
{
    const QString categoryText = QString::number(categoryId);
    const auto status = m_categoryStatus.find(categoryText);
    // Only a known 0 leads to the add route. With "4" at 0 and "7" at 1, category 4 is added,
    // while 7 and an unlisted 9 are updated.
    const bool adding = status != m_categoryStatus.end() && status->second == 0;
    // A clear has no route of its own: it is sent as a record with empty "item_ids".
    auto sending = m_repository.sendDiscount(adding, exclusionShopId(), categoryText, itemIds.value_or(QString()));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok()) {
        const ApiError &error = result.error();
        if (error.kind == ApiErrorKind::ServerError)
            co_return QStringLiteral("Server error: ") + QString::number(error.status);
        qDebug().noquote() << "Error sending discount to server for category " + categoryText + ": " + error.message;
        co_return QStringLiteral("Network error: ") + error.message;
    }
    const Json &message = textform::at(result.value().body, "message");
    const QString text = textform::textOr(message);
    // The request can succeed while the server refuses the change, so the verdict is the reply's
    // "message". Just these two spellings count; "SUCCESS" would be a failure.
    if (text == QLatin1String("Success") || text == QLatin1String("success")) {
        // The server now holds a record, so the next send for this category must update instead of
        // add.
        m_categoryStatus[categoryText] = 1;
        co_return kSuccess;
    }
    co_return message.is_null() ? QStringLiteral("Unknown error") : text;
}

}   // namespace settings
