/*
 * Reads the rows of the sales reports by item, variant, category, session and ingredient, and of
 * the period comparisons. Each fromJson maps one row to one record; the records share no state and
 * do not depend on each other. Several rows use the same key names but read them through different
 * helpers, so a reader cannot simply be replaced by its neighbour. The comparison readers accept
 * several key names for one field, because the key carries the period.
 */
#include "admin_module/reports_module/model/report_item_models.h"

#include "admin_module/reports_module/model/report_row_kinds.h"
#include "core/utils/text_form.h"

namespace reports {

// The keys match those of SalesByTopSellingModel, but total_amount goes through jsonNumber here
// and through number there. Keep that in mind before merging the two.
SalesByItemModel SalesByItemModel::fromJson(const Json &row)
{
    SalesByItemModel item;
    item.transDate = rowkind::date(row, "trans_date");
    item.itemName = rowkind::jsonText(row, "item_name");
    item.totalQuantity = rowkind::whole(row, "total_quantity");
    item.totalAmount = rowkind::jsonNumber(row, "total_amount");
    item.weight = rowkind::number(row, "weight");
    item.unit = rowkind::jsonText(row, "unit");
    return item;
}

SalesByTopSellingModel SalesByTopSellingModel::fromJson(const Json &row)
{
    SalesByTopSellingModel item;
    item.transDate = rowkind::date(row, "trans_date");
    item.itemName = rowkind::jsonText(row, "item_name");
    item.totalQuantity = rowkind::whole(row, "total_quantity");
    item.totalAmount = rowkind::number(row, "total_amount");
    item.weight = rowkind::number(row, "weight");
    item.unit = rowkind::jsonText(row, "unit");
    return item;
}

QString SalesByTopSellingModel::toString() const
{
    return rowkind::describe("SalesByTopSellingModel", {{"transDate", rowkind::describe(transDate)},
                                                        {"itemName", itemName},
                                                        {"totalQuantity", QString::number(totalQuantity)},
                                                        {"totalAmount", rowkind::describe(totalAmount)},
                                                        {"weight", rowkind::describe(weight)},
                                                        {"unit", unit}});
}

// Weight is kept as text in this record, whereas the item and top selling records hold it as a
// number. Code shared between them has to convert it.
SalesByVariantModel SalesByVariantModel::fromJson(const Json &row)
{
    SalesByVariantModel size;
    size.orderDate = rowkind::date(row, "order_date");
    size.itemName = rowkind::text(row, "item_name");
    size.itemId = rowkind::whole(row, "item_id");
    size.itemSize = rowkind::optionalText(row, "item_size");
    size.totalQuantity = rowkind::whole(row, "total_quantity");
    size.totalAmount = rowkind::number(row, "total_amount");
    size.unit = rowkind::text(row, "unit");
    size.weight = rowkind::text(row, "weight");
    return size;
}

// Unit and weight are not written, so a record that goes through toJson and back through fromJson
// does not carry them over. An invalid orderDate is written as an empty text, since
// QDateTime::toString gives that for an invalid value.
Json SalesByVariantModel::toJson() const
{
    Json out = Json::object();
    out["order_date"] = jsonutil::toStd(orderDate.toString(Qt::ISODateWithMs));
    out["item_name"] = jsonutil::toStd(itemName);
    out["item_id"] = itemId;
    out["item_size"] = textform::optionalText(itemSize);
    out["total_quantity"] = totalQuantity;
    out["total_amount"] = totalAmount;
    return out;
}

// Covers the same six fields as toJson; two records that differ only in unit or weight give the
// same text.
QString SalesByVariantModel::toString() const
{
    return rowkind::describe("SalesByVariantModel", {{"orderDate", rowkind::describe(orderDate)},
                                                     {"itemName", itemName},
                                                     {"itemId", QString::number(itemId)},
                                                     {"itemSize", rowkind::describe(itemSize)},
                                                     {"totalQuantity", QString::number(totalQuantity)},
                                                     {"totalAmount", rowkind::describe(totalAmount)}});
}

SalesByCategoryModel SalesByCategoryModel::fromJson(const Json &row)
{
    SalesByCategoryModel category;
    category.transDate = rowkind::date(row, "trans_date");
    category.cateName = rowkind::jsonText(row, "cate_name");
    category.totalQuantity = rowkind::whole(row, "total_quantity");
    category.totalAmount = rowkind::number(row, "total_amount");
    return category;
}

SalesBySessionModel SalesBySessionModel::fromJson(const Json &row)
{
    SalesBySessionModel session;
    session.transDate = rowkind::date(row, "trans_date");
    session.tradingSession = rowkind::jsonText(row, "trading_session");
    session.totalAmount = rowkind::number(row, "total_amount");
    // Read with counted, while the category rows above read the same key with whole.
    session.totalQuantity = rowkind::counted(row, "total_quantity");
    return session;
}

// The quantity is a real number here, unlike the whole quantities of items and categories. The
// amount may come under either of two keys, with total_amount listed first.
SalesByIngredientsModel SalesByIngredientsModel::fromJson(const Json &row)
{
    SalesByIngredientsModel ingredient;
    ingredient.itemName = rowkind::text(row, "item_name");
    ingredient.totalQuantity = rowkind::number(row, "total_quantity");
    ingredient.totalAmount = rowkind::firstNumber(row, {"total_amount", "total_price"});
    return ingredient;
}

// One record serves day, week, month and year comparisons. A row with previous_month_quantity 40
// and current_month_quantity 55 gives 40 and 55. The period itself is not stored, so the caller
// has to know which one it asked for. The two sides are looked up separately, and nothing here
// checks that they name the same period.
ComparisionProductModel ComparisionProductModel::fromJson(const Json &row)
{
    ComparisionProductModel item;
    item.itemName = rowkind::requiredJsonText(row, "item_name");
    item.previousQuantity = rowkind::firstWhole(
        row, {"previous_day_quantity", "previous_week_quantity", "previous_month_quantity", "previous_year_quantity"});
    item.currentQuantity = rowkind::firstWhole(
        row, {"current_day_quantity", "current_week_quantity", "current_month_quantity", "current_year_quantity"});
    return item;
}

// Works like the product comparison but with real amounts, and it has no day keys: only week,
// month and year are looked up. A new period needs its key added to both lists, previous and
// current.
ComparisonModel ComparisonModel::fromJson(const Json &row)
{
    ComparisonModel line;
    line.data = rowkind::jsonText(row, "data");
    line.previous = rowkind::firstNumber(row, {"previous_week", "previous_month", "previous_year"});
    line.current = rowkind::firstNumber(row, {"current_week", "current_month", "current_year"});
    return line;
}

}   // namespace reports
