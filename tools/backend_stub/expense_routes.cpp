// The shop's expense register on the stand-in: the expense categories and the
// expenses the back office records, on the one store. The end of day takes
// the cash expenses of the open session from here (end_day_routes.cpp), the
// expense report every expense (report_routes.cpp). Lists travel as JSON
// text inside the reply, as the back end sends them; a refusal is a 400.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QDate>
#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// Shared by the check on incoming bodies, the list and the cash sum. An expense whose stored time
// doesn't fit this pattern is left out of both the list and the sum.
const char kTransPattern[] = "yyyy-MM-dd HH:mm:ss";

// Returns the list inside the seed itself, so what a caller adds or edits is kept. A missing key
// or a value that is not an array is first replaced by an empty list. Adding a key to an
// ordered_json object can move its other members, so a reference from an earlier call may not
// survive that.
json &listOf(json &seed, const char *key)
{
    json &kept = seed[key];
    if (!kept.is_array())
        kept = json::array();
    return kept;
}

// A missing id or one that is not a number gives 0, which nextId can work with without a special
// case.
long long idOf(const json &entry)
{
    return QString::fromStdString(text(entry.value("id", json()))).toLongLong();
}

// Returns a pointer into the list for editing in place, or null. It holds until the list grows or
// loses an entry. Ids are compared as text, so the caller can pass a query value directly.
json *findById(json &list, const std::string &id)
{
    // Without this an absent id in a request could match an entry that has no id either.
    if (id.empty())
        return nullptr;
    for (json &entry : list)
        if (text(entry.value("id", json())) == id)
            return &entry;
    return nullptr;
}

// Takes the highest id plus one and not the list's length, so gaps left by deletions cause no
// clash: ids 1, 2 and 5 give 6. If 5 is deleted first, the result is 3. An empty list gives the
// first value passed in.
long long nextId(const json &list, long long first)
{
    long long next = first;
    for (const json &entry : list)
        next = std::max(next, idOf(entry) + 1);
    return next;
}

// Used for comparing only: " Rent " and "RENT" both become "rent". The stored name stays as it was
// sent.
std::string folded(const std::string &name)
{
    return QString::fromStdString(name).trimmed().toLower().toStdString();
}

// What is wrong with an add or update body, or nothing.
std::optional<std::string> expenseProblem(json &seed, const json &body, bool adding)
{
    // Must be the first test, since value() throws on JSON that is not an object. The checks stop
    // at the first problem and return its text, which the handlers send as the refusal.
    if (!body.is_object())
        return "the body is not a JSON object";
    if (!isSeededShop(seed, text(body.value("shop_id", json()))))
        return "unknown shop";
    // The expense stores only the category's id, and the list looks the name up by it, so the id
    // has to exist when the expense is written.
    if (!findById(listOf(seed, "expense_categories"), text(body.value("cate_id", json()))))
        return "no such expense category";
    bool ok = false;
    const double amount = QString::fromStdString(text(body.value("amount", json()))).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(amount) || amount <= 0)
        return "amount must be a number above 0";
    if (QString::fromStdString(text(body.value("reason", json()))).trimmed().isEmpty())
        return "reason is required";
    if (text(body.value("payment_type", json())).empty())
        return "payment_type is required";
    // The two dates of an expense have different layouts: 05-03-2024 here and 2024-03-05 14:07:09
    // below. Parsing also turns down days that don't exist, such as 31-02-2024.
    if (!QDate::fromString(QString::fromStdString(text(body.value("exp_date", json()))), QStringLiteral("dd-MM-yyyy"))
             .isValid())
        return "exp_date must be dd-MM-yyyy";
    if (!QDateTime::fromString(QString::fromStdString(text(body.value("trans_date", json()))),
                               QString::fromLatin1(kTransPattern))
             .isValid())
        return "trans_date must be yyyy-MM-dd HH:mm:ss";
    // Asked for only when adding, because an update leaves the recorded user as it is.
    if (adding && text(body.value("pos_user_name", json())).empty())
        return "pos_user_name is required";
    return std::nullopt;
}

// The kept form of an expense: the body's texts.
void keepExpense(json &kept, const json &body)
{
    // The id and pos_user_name are left out on purpose of this function: an update calls it on the
    // stored entry, and both must survive that. The adding handler sets them itself.
    for (const char *key : {"cate_id", "shop_id", "exp_date", "reason", "payment_type", "trans_date"})
        kept[key] = text(body.value(key, json()));
    // Stays text, so "12.50" keeps its last zero when it is listed. cashExpensesSince turns it
    // into a number when it adds up.
    kept["amount"] = QString::fromStdString(text(body.value("amount", json()))).trimmed().toStdString();
}

// {Year, Month, ...}, as the back end writes a time.
json timeObject(const QDateTime &at)
{
    // The validity of the time shows in three fields: for an invalid one IsValidDateTime is false,
    // IsNull is true and Value is empty. A valid one has a Value like 2024-03-05T14:07:09.
    return {{"TimezoneOffset", 0},
            {"IsValidDateTime", at.isValid()},
            {"Year", at.date().year()},
            {"Month", at.date().month()},
            {"Day", at.date().day()},
            {"Hour", at.time().hour()},
            {"Minute", at.time().minute()},
            {"Second", at.time().second()},
            {"Millisecond", 0},
            {"Microsecond", 0},
            {"IsNull", !at.isValid()},
            {"Value", at.isValid() ? at.toString(Qt::ISODate).toStdString() : std::string()}};
}

// The rows travel as a string, so no rows means the text "[]" and not a missing "data".
QHttpServerResponse listReply(const json &rows)
{
    return reply({{"response_code", "1"}, {"data", rows.dump()}});
}

QHttpServerResponse done(const char *message)
{
    return reply({{"response_code", "1"}, {"message", message}});
}

}   // namespace

// The handlers share two lists in the seed, "expense_categories" and "expenses", and reach them
// through listOf. Those that change something run their checks first, so a refused request leaves
// the entries as they were.
void BackendStub::registerExpenseRoutes()
{
    const QString base = QStringLiteral("/api/TablorixWD/");
    using Method = QHttpServerRequest::Method;

    route(base + QStringLiteral("GetAllExpenseCategories"), Method::Get, [this](const QHttpServerRequest &request) {
        json rows = json::array();
        // Another shop gets an empty list here, while the routes that change something refuse it.
        if (isSeededShop(m_seed, queryValue(request, "shop_id")))
            rows = listOf(m_seed, "expense_categories");
        return listReply(rows);
    });
    route(base + QStringLiteral("AddExpenseCategory"), Method::Get, [this](const QHttpServerRequest &request) {
        const std::string shopId = queryValue(request, "shop_id");
        if (!isSeededShop(m_seed, shopId))
            return refusal("unknown shop");
        const std::string name = queryValue(request, "exp_category_name");
        const std::string status = queryValue(request, "status");
        // The results of this route are told by the word in "message": ERROR for a blank name or a
        // status other than 0 or 1, EXISTS for a name already taken, SUCCESS otherwise. Only an
        // unknown shop is a refusal.
        if (folded(name).empty() || (status != "0" && status != "1"))
            return reply({{"message", "ERROR"}});
        json &categories = listOf(m_seed, "expense_categories");
        for (const json &category : categories)
            if (folded(text(category.value("exp_category_name", json()))) == folded(name))
                return reply({{"message", "EXISTS"}});
        // The status is stored as a number although it arrives as text. stoll needs the seeded
        // shop id to be numeric, as it throws on anything else.
        categories.push_back({{"id", nextId(categories, 1)},
                              {"exp_category_name", name},
                              {"status", status == "1" ? 1 : 0},
                              {"shop_id", std::stoll(shopId)}});
        return reply({{"message", "SUCCESS"}});
    });
    route(base + QStringLiteral("UpdateExpenseCategory"), Method::Get, [this](const QHttpServerRequest &request) {
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
            return refusal("unknown shop");
        json &categories = listOf(m_seed, "expense_categories");
        const std::string id = queryValue(request, "id");
        // Points into the list that the loop below reads. The loop adds and removes nothing, so
        // the pointer still holds when the name is written.
        json *category = findById(categories, id);
        const std::string name = queryValue(request, "exp_category_name");
        if (!category)
            return refusal("no such expense category");
        if (folded(name).empty())
            return refusal("exp_category_name is required");
        // The category's own entry is skipped, so changing only the case, from "rent" to "Rent",
        // is not refused as a duplicate of itself.
        for (const json &other : categories)
            if (text(other.value("id", json())) != id
                && folded(text(other.value("exp_category_name", json()))) == folded(name))
                return refusal("a category of this name exists");
        (*category)["exp_category_name"] = name;
        return done("Category updated");
    });
    route(base + QStringLiteral("ChangeExpenseCategoryStatus"), Method::Get, [this](const QHttpServerRequest &request) {
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
            return refusal("unknown shop");
        json *category = findById(listOf(m_seed, "expense_categories"), queryValue(request, "id"));
        const std::string status = queryValue(request, "status");
        if (!category)
            return refusal("no such expense category");
        // Checked before the write, so the line below only has to tell "1" from "0".
        if (status != "0" && status != "1")
            return refusal("status must be 0 or 1");
        (*category)["status"] = status == "1" ? 1 : 0;
        return done("Status changed");
    });

    route(base + QStringLiteral("GetAllExpenseTransactionsWithDate"), Method::Get,
          [this](const QHttpServerRequest &request) {
              json rows = json::array();
              if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
                  return listReply(rows);
              const QDate from =
                  QDate::fromString(QString::fromStdString(queryValue(request, "from_date")), Qt::ISODate);
              const QDate to = QDate::fromString(QString::fromStdString(queryValue(request, "to_date")), Qt::ISODate);
              // Both dates are needed. An unreadable one is refused instead of being treated as an
              // open end.
              if (!from.isValid() || !to.isValid())
                  return refusal("from_date and to_date must be yyyy-MM-dd");
              const std::string user = queryValue(request, "pos_user_name");
              json &categories = listOf(m_seed, "expense_categories");
              for (const json &kept : listOf(m_seed, "expenses")) {
                  const QDateTime at =
                      QDateTime::fromString(QString::fromStdString(text(kept.value("trans_date", json()))),
                                            QString::fromLatin1(kTransPattern));
                  // min and max let the two dates come in either order, and both end days are
                  // included. From 10 March to 1 March lists the same expenses as the other way
                  // round.
                  if (!at.isValid() || at.date() < std::min(from, to) || at.date() > std::max(from, to))
                      continue;
                  // "0": every user's, as the admin sees them.
                  if (user != "0" && text(kept.value("pos_user_name", json())) != user)
                      continue;
                  // Looked up anew for each request, so a renamed category shows its new name on
                  // old expenses too. If no category has the id, the name is sent as empty text.
                  const json *category = findById(categories, text(kept.value("cate_id", json())));
                  // The "0" put in front lets stoll cope with a missing id: empty text becomes "0"
                  // and gives 0, while "7" becomes "07" and still gives 7.
                  rows.push_back({{"id", idOf(kept)},
                                  {"cate_id", std::stoll("0" + text(kept.value("cate_id", json())))},
                                  {"shop_id", std::stoll("0" + text(kept.value("shop_id", json())))},
                                  {"pos_user_name", text(kept.value("pos_user_name", json()))},
                                  {"amount", text(kept.value("amount", json()))},
                                  {"exp_date", text(kept.value("exp_date", json()))},
                                  {"reason", text(kept.value("reason", json()))},
                                  {"payment_type", text(kept.value("payment_type", json()))},
                                  {"trans_date", timeObject(at)},
                                  {"exp_category_name",
                                   category ? text(category->value("exp_category_name", json())) : std::string()}});
              }
              return listReply(rows);
          });
    route(base + QStringLiteral("SaveExpenseTransactionWithTime"), Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // Passing true makes pos_user_name required, since this is the one place where it is
              // recorded.
              if (const std::optional<std::string> problem = expenseProblem(m_seed, body, true))
                  return refusal(*problem);
              json &expenses = listOf(m_seed, "expenses");
              // The id is worked out here, and an "id" in the body is not read. keepExpense then
              // fills in the rest, and the entry joins the list only when it is complete.
              json kept = {{"id", nextId(expenses, 1)}};
              keepExpense(kept, body);
              kept["pos_user_name"] = text(body.value("pos_user_name", json()));
              expenses.push_back(std::move(kept));
              return done("Expense added");
          });
    route(base + QStringLiteral("UpdateExpenseTransactionWithTime"), Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              // The body is checked in full before the expense is looked up, so an update has to
              // send all the fields and not just the changed ones.
              if (const std::optional<std::string> problem = expenseProblem(m_seed, body, false))
                  return refusal(*problem);
              // Finds the stored entry itself, so keepExpense below edits it in place, and it
              // keeps its position, id and user.
              json *kept = findById(listOf(m_seed, "expenses"), text(body.value("id", json())));
              if (!kept)
                  return refusal("no such expense");
              keepExpense(*kept, body);
              return done("Expense updated");
          });
    route(base + QStringLiteral("DeleteExpenseTransaction"), Method::Get, [this](const QHttpServerRequest &request) {
        if (!isSeededShop(m_seed, queryValue(request, "shop_id")))
            return refusal("unknown shop");
        const std::string id = queryValue(request, "id");
        json &expenses = listOf(m_seed, "expenses");
        // Looked up first only to tell an unknown id from a deletion. The pointer is not kept, as
        // erasing would make it useless.
        if (!findById(expenses, id))
            return refusal("no such expense");
        stubroutes::eraseById(expenses, id);
        return done("Expense deleted");
    });
}

// Adds up the cash expenses from the given moment on, in milliseconds since the epoch. The method
// is const, so it reads the list through value() instead of listOf, which may write to the seed.
double BackendStub::cashExpensesSince(qint64 sinceMs) const
{
    double sum = 0;
    for (const json &kept : m_seed.value("expenses", json::array())) {
        const QDateTime at = QDateTime::fromString(QString::fromStdString(text(kept.value("trans_date", json()))),
                                                   QString::fromLatin1(kTransPattern));
        // The bound itself is included, and the payment type must be exactly "Cash". With 10.00
        // and 2.50 in cash and 5.00 by card since the bound, the result is 12.5.
        if (at.isValid() && at.toMSecsSinceEpoch() >= sinceMs && text(kept.value("payment_type", json())) == "Cash")
            sum += stubroutes::number(kept.value("amount", json()));
    }
    return sum;
}
