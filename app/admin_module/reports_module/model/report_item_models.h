#pragma once

#include "admin_module/reports_module/model/report_json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The rows of the reports by item, size, category, session and ingredient,
// and of the comparisons. Each fromJson reads one row object and throws
// textform::MapFormError where a value has a kind the row does not take.
namespace reports {

// One item; its amount must be a JSON number.
struct SalesByItemModel {
    QDateTime transDate;
    QString itemName;
    int totalQuantity = 0;
    double totalAmount = 0;
    double weight = 0;
    QString unit;

    static SalesByItemModel fromJson(const Json &row);
};

// One top-selling item; its amount may come as text.
struct SalesByTopSellingModel {
    QDateTime transDate;
    QString itemName;
    int totalQuantity = 0;
    double totalAmount = 0;
    double weight = 0;
    QString unit;

    static SalesByTopSellingModel fromJson(const Json &row);
    QString toString() const;
};

// One item size.
struct SalesByVariantModel {
    QDateTime orderDate;
    QString itemName;
    int itemId = 0;
    std::optional<QString> itemSize;
    int totalQuantity = 0;
    double totalAmount = 0;
    QString unit;
    QString weight;   // a text in this row

    static SalesByVariantModel fromJson(const Json &row);
    // Without unit and weight.
    Json toJson() const;
    QString toString() const;
};

struct SalesByCategoryModel {
    QDateTime transDate;
    QString cateName;
    int totalQuantity = 0;
    double totalAmount = 0;

    static SalesByCategoryModel fromJson(const Json &row);
};

// One trading session (breakfast, lunch, ...).
struct SalesBySessionModel {
    QDateTime transDate;
    QString tradingSession;
    double totalAmount = 0;
    qint64 totalQuantity = 0;

    static SalesBySessionModel fromJson(const Json &row);
};

struct SalesByIngredientsModel {
    QString itemName;
    double totalQuantity = 0;
    // "total_amount", else "total_price".
    double totalAmount = 0;

    static SalesByIngredientsModel fromJson(const Json &row);
};

// One item's quantities in the previous and the current day, week, month
// or year.
struct ComparisionProductModel {
    QString itemName;
    qint64 previousQuantity = 0;
    qint64 currentQuantity = 0;

    static ComparisionProductModel fromJson(const Json &row);
};

// One line of the week, month or year comparison.
struct ComparisonModel {
    QString data;   // the line's label
    double previous = 0;
    double current = 0;

    static ComparisonModel fromJson(const Json &row);
};

}   // namespace reports
