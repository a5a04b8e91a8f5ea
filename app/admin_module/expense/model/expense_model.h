#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

// The expense register's records as the admin routes exchange them: an
// expense with its transaction time, and an expense category. Nothing of
// them is kept on the terminal.
namespace expense {

using Json = nlohmann::ordered_json;

// The back end's date-and-time object of an expense.
struct ExpenseDate {
    int timezoneOffset = 0;
    bool isValidDateTime = false;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int microsecond = 0;
    // The object carries no time.
    bool isNull = true;
    QString value;

    // Throws textform::MapFormError at a member of the wrong kind.
    static ExpenseDate fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const ExpenseDate &) const = default;
};

struct ExpenseModel {
    int id = 0;
    int cateId = 0;
    int shopId = 0;
    QString posUserName;
    QString amount;    // as the back end sent it, a number in its decimal text
    QString expDate;   // "dd-MM-yyyy"
    QString reason;
    QString paymentType;   // "Cash", "Card" or "Other"
    ExpenseDate transDate;
    QString expCategoryName;

    // Throws textform::MapFormError at a member of the wrong kind and when
    // "trans_date" is not an object.
    static ExpenseModel fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const ExpenseModel &) const = default;
};

struct ExpenseCategoryModel {
    int id = 0;
    QString expCategoryName;
    int status = 0;   // 1 active, anything else inactive
    int shopId = 0;

    bool isActive() const { return status == 1; }
    static ExpenseCategoryModel fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const ExpenseCategoryModel &) const = default;
};

// The patterns of the expense texts.
inline constexpr char kPickedPattern[] = "dd-MM-yyyy HH:mm:ss";   // the form's date and time
inline constexpr char kDayPattern[] = "dd-MM-yyyy";               // "exp_date"
inline constexpr char kTransPattern[] = "yyyy-MM-dd HH:mm:ss";    // "trans_date" sent
inline constexpr char kRangePattern[] = "yyyy-MM-dd";             // the list's range

}   // namespace expense
