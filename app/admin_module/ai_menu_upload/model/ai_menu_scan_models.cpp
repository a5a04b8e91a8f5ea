/*
 * Turns the scan service's JSON into records and back, and makes the changed copies that the
 * review works with. Numbers and flags are read through three small helpers, so how strictly they
 * are taken is decided in one place, and text that is not there becomes empty. The response reads
 * its nested records through their own readers, and writing follows the same nesting under the
 * same keys. The copying methods leave the original untouched, which lets the state holder swap
 * whole lists instead of changing them.
 */
#include "admin_module/ai_menu_upload/model/ai_menu_scan_models.h"

#include "core/utils/json_utils.h"
#include "core/utils/lenient_json.h"
#include "core/utils/object_list.h"
#include "core/utils/text_form.h"

namespace aimenu {

namespace {

// Takes a list of any record type that has a toJson of its own, so items, categories, files and
// images share it.
template<typename List>
Json scanListJson(const List &records)
{
    return textform::listToJson(records, [](const auto &record) { return record.toJson(); });
}

}   // namespace

qint64 _parseInt(const Json &value)
{
    return lenient::whole(value);
}

double _parseDouble(const Json &value)
{
    // JSON has no number for NaN or infinity, so the reader is told to refuse them; a price or a
    // time read here may be written out again.
    return lenient::decimal(value, lenient::NonFinite::refused);
}

bool _parseBool(const Json &value)
{
    return lenient::flag(value, lenient::Blanks::ignored);
}

QString enumName(AiScanStatus status)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when a status is added. The empty text below is left for values outside the enum.
    switch (status) {
    case AiScanStatus::idle:
        return QStringLiteral("AiScanStatus.idle");
    case AiScanStatus::scanning:
        return QStringLiteral("AiScanStatus.scanning");
    case AiScanStatus::success:
        return QStringLiteral("AiScanStatus.success");
    case AiScanStatus::failure:
        return QStringLiteral("AiScanStatus.failure");
    case AiScanStatus::noInternet:
        return QStringLiteral("AiScanStatus.noInternet");
    }
    return {};
}

QString enumName(AiMenuEntryPoint entryPoint)
{
    switch (entryPoint) {
    case AiMenuEntryPoint::admin:
        return QStringLiteral("AiMenuEntryPoint.admin");
    case AiMenuEntryPoint::onboarding:
        return QStringLiteral("AiMenuEntryPoint.onboarding");
    case AiMenuEntryPoint::dummyMenuReplace:
        return QStringLiteral("AiMenuEntryPoint.dummyMenuReplace");
    }
    return {};
}

PerformanceMetricsModel PerformanceMetricsModel::fromJson(const Json &map)
{
    PerformanceMetricsModel metrics;
    metrics.totalProcessingTimeSeconds = _parseDouble(textform::at(map, "total_processing_time_seconds"));
    metrics.uploadTimeSeconds = _parseDouble(textform::at(map, "upload_time_seconds"));
    metrics.extractionTimeSeconds = _parseDouble(textform::at(map, "extraction_time_seconds"));
    metrics.avgTimePerImageSeconds = _parseDouble(textform::at(map, "avg_time_per_image_seconds"));
    metrics.itemsPerSecond = _parseDouble(textform::at(map, "items_per_second"));
    metrics.concurrentWorkers = _parseInt(textform::at(map, "concurrent_workers"));
    metrics.optimizationEnabled = _parseBool(textform::at(map, "optimization_enabled"));
    return metrics;
}

// Writes each field under the key its reader uses. A key changed on one side only would lose the
// value between writing and reading.
Json PerformanceMetricsModel::toJson() const
{
    Json out = Json::object();
    out["total_processing_time_seconds"] = totalProcessingTimeSeconds;
    out["upload_time_seconds"] = uploadTimeSeconds;
    out["extraction_time_seconds"] = extractionTimeSeconds;
    out["avg_time_per_image_seconds"] = avgTimePerImageSeconds;
    out["items_per_second"] = itemsPerSecond;
    out["concurrent_workers"] = concurrentWorkers;
    out["optimization_enabled"] = optimizationEnabled;
    return out;
}

ProcessedFileModel ProcessedFileModel::fromJson(const Json &map)
{
    ProcessedFileModel file;
    // A missing name and an empty one look the same from here on, and writing the record back
    // gives the key in both cases.
    file.filename = textform::anyTextAt(map, "filename").value_or(QString());
    file.savedFilename = textform::anyTextAt(map, "saved_filename").value_or(QString());
    file.itemsExtracted = _parseInt(textform::at(map, "items_extracted"));
    file.skippedDuplicate = _parseBool(textform::at(map, "skipped_duplicate"));
    return file;
}

Json ProcessedFileModel::toJson() const
{
    Json out = Json::object();
    out["filename"] = jsonutil::str(filename);
    out["saved_filename"] = jsonutil::str(savedFilename);
    out["items_extracted"] = itemsExtracted;
    out["skipped_duplicate"] = skippedDuplicate;
    return out;
}

UploadedImageModel UploadedImageModel::fromJson(const Json &map)
{
    UploadedImageModel image;
    image.filename = textform::anyTextAt(map, "filename").value_or(QString());
    image.path = textform::anyTextAt(map, "path").value_or(QString());
    image.url = textform::anyTextAt(map, "url").value_or(QString());
    image.size = _parseInt(textform::at(map, "size"));
    image.hash = textform::anyTextAt(map, "hash").value_or(QString());
    return image;
}

Json UploadedImageModel::toJson() const
{
    Json out = Json::object();
    out["filename"] = jsonutil::str(filename);
    out["path"] = jsonutil::str(path);
    out["url"] = jsonutil::str(url);
    out["size"] = size;
    out["hash"] = jsonutil::str(hash);
    return out;
}

MenuItemModel MenuItemModel::fromJson(const Json &map)
{
    MenuItemModel item;
    item.name = textform::anyTextAt(map, "name").value_or(QString());
    item.description = textform::anyTextAt(map, "description").value_or(QString());
    // Price and flags go through the same helpers as the metrics, so a change to one of those
    // helpers reaches menu items as well.
    item.price = _parseDouble(textform::at(map, "price"));
    item.isVeg = _parseBool(textform::at(map, "is_veg"));
    item.isAlcohol = _parseBool(textform::at(map, "is_alcohol"));
    item.sourceImage = textform::anyTextAt(map, "source_image").value_or(QString());
    return item;
}

Json MenuItemModel::toJson() const
{
    Json out = Json::object();
    out["name"] = jsonutil::str(name);
    out["description"] = jsonutil::str(description);
    out["price"] = price;
    out["is_veg"] = isVeg;
    out["is_alcohol"] = isAlcohol;
    out["source_image"] = jsonutil::str(sourceImage);
    return out;
}

// Description, flags and source image are carried over, so an edit in the review changes only the
// name and the price.
MenuItemModel MenuItemModel::copyWith(QString newName, double newPrice) const
{
    MenuItemModel copy = *this;
    copy.name = std::move(newName);
    copy.price = newPrice;
    return copy;
}

MenuCategoryModel MenuCategoryModel::fromJson(const Json &map)
{
    MenuCategoryModel category;
    category.category = textform::anyTextAt(map, "category").value_or(QString());
    category.items = objectlist::recordsAt<MenuItemModel>(map, "items");
    // A count sent by the service wins over the length of the list, even where the two differ.
    // Only a null count is replaced: an array of five elements then gives 5, however many of them
    // were read as items.
    const Json &count = textform::at(map, "item_count");
    if (count.is_null()) {
        // Elements that are not items count too: the service's own tally.
        const Json &raw = textform::at(map, "items");
        category.itemCount = raw.is_array() ? qint64(raw.size()) : 0;
    } else {
        category.itemCount = _parseInt(count);
    }
    return category;
}

Json MenuCategoryModel::toJson() const
{
    Json out = Json::object();
    out["category"] = jsonutil::str(category);
    // The stored count is written, not the list's length, so a category whose items were not
    // replaced goes out with the number it was read with.
    out["item_count"] = itemCount;
    out["items"] = scanListJson(items);
    return out;
}

MenuCategoryModel MenuCategoryModel::copyWith(std::optional<QString> newCategory,
                                              std::optional<QList<MenuItemModel>> newItems) const
{
    MenuCategoryModel copy = *this;
    // An absent argument keeps the old value, which is not the same as an empty one: an empty list
    // clears the items and sets the count to 0.
    if (newCategory)
        copy.category = std::move(*newCategory);
    if (newItems) {
        copy.items = std::move(*newItems);
        // Counted from the copy's list, since the argument has been moved from. Replacing four
        // items with three takes the count from 4 to 3, so list and count cannot drift apart
        // through an edit.
        copy.itemCount = copy.items.size();
    }
    return copy;
}

AiMenuScanResponseModel AiMenuScanResponseModel::fromJson(const Json &map)
{
    AiMenuScanResponseModel response;
    response.status = textform::anyTextAt(map, "status").value_or(QString());
    response.processingTimeSeconds = _parseDouble(textform::at(map, "processing_time_seconds"));
    response.shopId = textform::anyTextAt(map, "shop_id").value_or(QString());
    response.menuId = textform::anyTextAt(map, "menu_id").value_or(QString());
    response.totalFiles = _parseInt(textform::at(map, "total_files"));
    // The totals are taken as sent and not compared with the lists. They hold until the state
    // holder's first sync replaces them with its own counts.
    response.totalItems = _parseInt(textform::at(map, "total_items"));
    response.totalCategories = _parseInt(textform::at(map, "total_categories"));
    response.filesProcessed = objectlist::recordsAt<ProcessedFileModel>(map, "files_processed");
    response.categories = objectlist::recordsAt<MenuCategoryModel>(map, "categories");
    response.images = objectlist::recordsAt<UploadedImageModel>(map, "images");
    const Json &metrics = textform::at(map, "performance_metrics");
    // Anything but an object, null included, gives default metrics, so a response without them is
    // still read in full.
    response.performanceMetrics =
        metrics.is_object() ? PerformanceMetricsModel::fromJson(metrics) : PerformanceMetricsModel();
    return response;
}

Json AiMenuScanResponseModel::toJson() const
{
    Json out = Json::object();
    out["status"] = jsonutil::str(status);
    out["processing_time_seconds"] = processingTimeSeconds;
    out["shop_id"] = jsonutil::str(shopId);
    out["menu_id"] = jsonutil::str(menuId);
    out["total_files"] = totalFiles;
    out["total_items"] = totalItems;
    out["total_categories"] = totalCategories;
    out["files_processed"] = scanListJson(filesProcessed);
    out["categories"] = scanListJson(categories);
    out["images"] = scanListJson(images);
    // Written as an object even when the response came without metrics; the default values go out
    // then.
    out["performance_metrics"] = performanceMetrics.toJson();
    return out;
}

// The totals come from the caller and are not counted here, so they have to be worked out from the
// same categories that are passed in. The rest is carried over, including the shop id that the
// import compares with the signed-in shop.
AiMenuScanResponseModel AiMenuScanResponseModel::copyWith(QList<MenuCategoryModel> newCategories, qint64 newTotalItems,
                                                          qint64 newTotalCategories) const
{
    AiMenuScanResponseModel copy = *this;
    copy.categories = std::move(newCategories);
    copy.totalItems = newTotalItems;
    copy.totalCategories = newTotalCategories;
    return copy;
}

}   // namespace aimenu
