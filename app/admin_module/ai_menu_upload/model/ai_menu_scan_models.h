#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <optional>

// The menu-scanning service's answer and the import body built from it.
// Plain values: every edit is a copy (copyWith). The scan's category and item
// records share their names with the stored menu's records of the counter;
// they are other types and live in this namespace only.
namespace aimenu {

using Json = nlohmann::ordered_json;

// The tolerant readers of the scan's numbers and flags; none fails on a value
// decoded from JSON.
// A JSON integer as it is, any other number cut toward zero, a text that is a
// whole decimal number (blanks around it ignored); anything else 0.
qint64 _parseInt(const Json &value);
// A number as it is, a text that reads as a number with a decimal point
// (blanks around it ignored; a decimal comma does not); anything else 0.
double _parseDouble(const Json &value);
// A flag as it is, a number unless it is 0, the texts "yes", "true" and "1"
// in any case with blanks around; anything else false.
bool _parseBool(const Json &value);

enum class AiScanStatus { idle, scanning, success, failure, noInternet };
enum class AiMenuEntryPoint { admin, onboarding, dummyMenuReplace };

// "AiScanStatus.success", "AiMenuEntryPoint.admin".
QString enumName(AiScanStatus status);
QString enumName(AiMenuEntryPoint entryPoint);

struct PerformanceMetricsModel {
    double totalProcessingTimeSeconds = 0;
    double uploadTimeSeconds = 0;
    double extractionTimeSeconds = 0;
    double avgTimePerImageSeconds = 0;
    double itemsPerSecond = 0;
    qint64 concurrentWorkers = 0;
    bool optimizationEnabled = false;

    static PerformanceMetricsModel fromJson(const Json &map);
    Json toJson() const;
    friend bool operator==(const PerformanceMetricsModel &, const PerformanceMetricsModel &) = default;
};

// One uploaded file as the service handled it.
struct ProcessedFileModel {
    QString filename;
    QString savedFilename;
    qint64 itemsExtracted = 0;
    bool skippedDuplicate = false;

    static ProcessedFileModel fromJson(const Json &map);
    Json toJson() const;
    friend bool operator==(const ProcessedFileModel &, const ProcessedFileModel &) = default;
};

// One image the service stored for the scan.
struct UploadedImageModel {
    QString filename;
    QString path;
    QString url;
    qint64 size = 0;
    QString hash;

    static UploadedImageModel fromJson(const Json &map);
    Json toJson() const;
    friend bool operator==(const UploadedImageModel &, const UploadedImageModel &) = default;
};

// One dish as the service read it.
struct MenuItemModel {
    QString name;
    QString description;
    double price = 0;
    bool isVeg = false;
    bool isAlcohol = false;
    // The service's reference to the picture the item was read from.
    QString sourceImage;

    static MenuItemModel fromJson(const Json &map);
    Json toJson() const;
    MenuItemModel copyWith(QString newName, double newPrice) const;
    friend bool operator==(const MenuItemModel &, const MenuItemModel &) = default;
};

// One category as the service read it, with its dishes.
struct MenuCategoryModel {
    QString category;
    // As the service counted; the item list's length once the items change.
    qint64 itemCount = 0;
    QList<MenuItemModel> items;

    static MenuCategoryModel fromJson(const Json &map);
    Json toJson() const;
    // Given items set the count to their number; a new name alone keeps it.
    MenuCategoryModel copyWith(std::optional<QString> newCategory = std::nullopt,
                               std::optional<QList<MenuItemModel>> newItems = std::nullopt) const;
    friend bool operator==(const MenuCategoryModel &, const MenuCategoryModel &) = default;
};

// One scan result; its JSON form is also the body of the menu import.
struct AiMenuScanResponseModel {
    QString status;
    double processingTimeSeconds = 0;
    QString shopId;
    QString menuId;
    qint64 totalFiles = 0;
    qint64 totalItems = 0;
    qint64 totalCategories = 0;
    QList<ProcessedFileModel> filesProcessed;
    QList<MenuCategoryModel> categories;
    QList<UploadedImageModel> images;
    PerformanceMetricsModel performanceMetrics;

    static AiMenuScanResponseModel fromJson(const Json &map);
    Json toJson() const;
    AiMenuScanResponseModel copyWith(QList<MenuCategoryModel> newCategories, qint64 newTotalItems,
                                     qint64 newTotalCategories) const;
    friend bool operator==(const AiMenuScanResponseModel &, const AiMenuScanResponseModel &) = default;
};

}   // namespace aimenu
