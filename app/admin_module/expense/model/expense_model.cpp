/*
 * Converts expenses, their date objects and expense categories between the back end's JSON and
 * plain structs. Reading goes through the strict textform helpers and reports a bad shape by
 * throwing textform::MapFormError, so a caller gets a whole record or none. An expense reads and
 * writes its nested date through ExpenseDate.
 */
#include "admin_module/expense/model/expense_model.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

namespace expense {

namespace {

using textform::strictIntegerAt;
using textform::strictTextAt;

// Only a null value takes the fallback; anything else must pass strictFlag, which gets the key as
// well.
bool strictFlagAt(const Json &map, const char *key, bool fallback)
{
    const Json &value = textform::at(map, key);
    return value.is_null() ? fallback : textform::strictFlag(value, key);
}

}   // namespace

ExpenseDate ExpenseDate::fromJson(const Json &json)
{
    ExpenseDate d;
    d.timezoneOffset = strictIntegerAt(json, "TimezoneOffset");
    d.isValidDateTime = strictFlagAt(json, "IsValidDateTime", false);
    d.year = strictIntegerAt(json, "Year");
    d.month = strictIntegerAt(json, "Month");
    d.day = strictIntegerAt(json, "Day");
    d.hour = strictIntegerAt(json, "Hour");
    d.minute = strictIntegerAt(json, "Minute");
    d.second = strictIntegerAt(json, "Second");
    d.millisecond = strictIntegerAt(json, "Millisecond");
    d.microsecond = strictIntegerAt(json, "Microsecond");
    // Falls back to true, unlike the validity flag above: a date object that doesn't say whether
    // it is null counts as carrying no time.
    d.isNull = strictFlagAt(json, "IsNull", true);
    d.value = strictTextAt(json, "Value");
    return d;
}

Json ExpenseDate::toJson() const
{
    Json json = Json::object();
    json["TimezoneOffset"] = timezoneOffset;
    json["IsValidDateTime"] = isValidDateTime;
    json["Year"] = year;
    json["Month"] = month;
    json["Day"] = day;
    json["Hour"] = hour;
    json["Minute"] = minute;
    json["Second"] = second;
    json["Millisecond"] = millisecond;
    json["Microsecond"] = microsecond;
    json["IsNull"] = isNull;
    json["Value"] = jsonutil::str(value);
    return json;
}

ExpenseModel ExpenseModel::fromJson(const Json &json)
{
    if (!json.is_object())
        throw textform::MapFormError("an expense is not a map");
    ExpenseModel e;
    e.id = strictIntegerAt(json, "id");
    e.cateId = strictIntegerAt(json, "cate_id");
    e.shopId = strictIntegerAt(json, "shop_id");
    e.posUserName = strictTextAt(json, "pos_user_name");
    // The one text read with anyTextAt instead of strictTextAt; without a value the amount becomes
    // an empty string.
    e.amount = textform::anyTextAt(json, "amount").value_or(QString());
    e.expDate = strictTextAt(json, "exp_date");
    e.reason = strictTextAt(json, "reason");
    e.paymentType = strictTextAt(json, "payment_type");
    const Json &trans = textform::at(json, "trans_date");
    // Checked here because ExpenseDate::fromJson doesn't test for an object itself. A null
    // "trans_date" therefore rejects the whole expense.
    if (!trans.is_object())
        throw textform::MapFormError("\"trans_date\" is not a map");
    e.transDate = ExpenseDate::fromJson(trans);
    e.expCategoryName = strictTextAt(json, "exp_category_name");
    return e;
}

// Uses the same keys as fromJson. The provider also passes this object to the voucher printer when
// a listed expense is printed.
Json ExpenseModel::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["cate_id"] = cateId;
    json["shop_id"] = shopId;
    json["pos_user_name"] = jsonutil::str(posUserName);
    json["amount"] = jsonutil::str(amount);
    json["exp_date"] = jsonutil::str(expDate);
    json["reason"] = jsonutil::str(reason);
    json["payment_type"] = jsonutil::str(paymentType);
    json["trans_date"] = transDate.toJson();
    json["exp_category_name"] = jsonutil::str(expCategoryName);
    return json;
}

ExpenseCategoryModel ExpenseCategoryModel::fromJson(const Json &json)
{
    if (!json.is_object())
        throw textform::MapFormError("an expense category is not a map");
    ExpenseCategoryModel c;
    c.id = strictIntegerAt(json, "id");
    c.expCategoryName = strictTextAt(json, "exp_category_name");
    c.status = strictIntegerAt(json, "status");
    c.shopId = strictIntegerAt(json, "shop_id");
    return c;
}

Json ExpenseCategoryModel::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["exp_category_name"] = jsonutil::str(expCategoryName);
    // Reduces the status to 1 or 0, so a category read with status 5 is written back as 0 and
    // doesn't compare equal after a round trip.
    json["status"] = isActive() ? 1 : 0;
    json["shop_id"] = shopId;
    return json;
}

}   // namespace expense
