// The credit accounts of the seeded restaurants: the credit customers with
// their limits, each customer's statement, the customers who owe money and
// the shop's credit settings. What the program posts (a saved customer, a
// payment received, the settings, an order uploaded as paid on account) is
// kept for the run, so that the next download shows it. A customer's credit used is what its statement adds up
// to; its available credit is the limit less that.
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "stub_route.h"
#include "route_helpers.h"

#include <QDate>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::jsonBody;
using stubroutes::number;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// The keys of a credit customer as the list reply sends it.
constexpr const char *kCustomerKeys[] = {
    "tablorixCustomerId", "firstName",  "lastName",        "phoneNumber",         "email",        "country",
    "countryCode",        "address",    "whatsappNumber",  "whatsappCountryCode", "carNumber",    "customerType",
    "creditLimit",        "creditUsed", "availableCredit", "paymentTerms",        "isTaxInvoice", "gstNumber",
    "taxLabel",           "status"};

// The fields a save may set; the id, shop and credit figures are the server's.
constexpr const char *kSavedKeys[] = {
    "firstName",    "lastName",       "phoneNumber",         "email",     "country",      "countryCode",
    "address",      "whatsappNumber", "whatsappCountryCode", "carNumber", "customerType", "creditLimit",
    "paymentTerms", "isTaxInvoice",   "gstNumber",           "taxLabel",  "status"};

// The envelope of the successful replies. Calls without an argument send "data" as null, which is
// how a statement for an unknown customer and a plain acknowledgement look.
json creditOk(json data = nullptr)
{
    return {{"success", true}, {"message", "Success"}, {"data", std::move(data)}};
}

QHttpServerResponse creditRefusal(const std::string &message)
{
    return reply({{"success", false}, {"message", message}}, QHttpServerResponse::StatusCode::BadRequest);
}

// The way into the credit data for the routes and the booking methods. It gives the seed's
// "credit" object the arrays "customers" and "ledger" and the object "settings", replacing values
// of another type, so the helpers below can index them on a const json. The reference is to the
// live seed, so changes through it last for the run.
json &creditState(json &seed)
{
    json &state = seed["credit"];
    if (!state.is_object())
        state = json::object();
    // Indexing a missing key creates it as null, which is not an array, so the same test covers
    // absent and malformed lists.
    for (const char *list : {"customers", "ledger"}) {
        if (!state[list].is_array())
            state[list] = json::array();
    }
    if (!state["settings"].is_object())
        state["settings"] = json::object();
    return state;
}

// Ids pass through number and are rounded, so that 7001 and 7001.0 name the same customer.
long long creditIdOf(const json &value)
{
    return std::llround(number(value));
}

// The shop must match as well as the id, so one shop cannot reach another's customer. The pointer
// goes into the "customers" array and may dangle once a customer is added.
json *creditCustomerOf(json &state, const std::string &shopId, long long id)
{
    for (json &customer : state["customers"]) {
        if (text(customer.value("shopId", json())) == shopId
            && creditIdOf(customer.value("tablorixCustomerId", json())) == id)
            return &customer;
    }
    return nullptr;
}

// The customer's statement lines in date order, each with its running balance.
json creditStatementOf(const json &state, long long id)
{
    // Works on copies, so the sorting, the erased key and the added balance never touch the kept
    // ledger.
    json lines = json::array();
    for (const json &line : state["ledger"]) {
        if (creditIdOf(line.value("tablorixCustomerId", json())) == id)
            lines.push_back(line);
    }
    // Dates are compared as text, which gives time order because the ledger lines booked here
    // carry ISO date and time. The sort is stable, so lines of the same second stay in the order
    // they were booked.
    std::stable_sort(lines.begin(), lines.end(), [](const json &a, const json &b) {
        return text(a.value("date", json())) < text(b.value("date", json()));
    });
    // A debit raises the balance and a payment lowers it: a sale of 100, a payment of 30 and a
    // sale of 20 give 100, 70 and 90.
    double balance = 0;
    for (json &line : lines) {
        balance += number(line.value("debit", json())) - number(line.value("receivePayment", json()));
        line.erase("tablorixCustomerId");
        line["balance"] = balance;
    }
    return lines;
}

// The balance after the last line is what the customer owes. No lines means 0, and the test is
// needed because back() on an empty array is undefined.
double creditOwedBy(const json &state, long long id)
{
    const json lines = creditStatementOf(state, id);
    return lines.empty() ? 0.0 : number(lines.back().value("balance", json()));
}

// When the oldest sale still unpaid falls due; none when nothing is owed.
std::optional<QDate> creditDueDateOf(const json &state, const json &customer)
{
    const long long id = creditIdOf(customer.value("tablorixCustomerId", json()));
    // A customer who owes nothing has no due date, however old the sales are.
    if (creditOwedBy(state, id) <= 0)
        return std::nullopt;
    const json lines = creditStatementOf(state, id);
    // The payments settle the oldest sales first; a sale given back is no debt.
    double paid = 0;
    // Orders with a negative debit line, which is how bookCreditSale books a reversal. Both their
    // sale and their reversal are left out of the search below.
    std::vector<std::string> givenBack;
    for (const json &line : lines) {
        paid += number(line.value("receivePayment", json()));
        if (number(line.value("debit", json())) < 0)
            givenBack.push_back(text(line.value("orderNumber", json())));
    }
    // Goes through the sales from the oldest, using up the payments. With sales of 100 and 50 and
    // 120 paid, the first is settled and leaves 20, which does not cover 50, so the second sale
    // sets the due date.
    for (const json &line : lines) {
        const double debit = number(line.value("debit", json()));
        if (debit <= 0
            || std::find(givenBack.begin(), givenBack.end(), text(line.value("orderNumber", json())))
                   != givenBack.end())
            continue;
        // Only a sale covered in full is passed over; one that is partly paid still counts as
        // unpaid.
        if (paid >= debit) {
            paid -= debit;
            continue;
        }
        // The first ten characters of an ISO date and time are the date. The customer's payment
        // terms are days added to it.
        const QDate sold =
            QDate::fromString(QString::fromStdString(text(line.value("date", json()))).left(10), Qt::ISODate);
        return sold.addDays(std::llround(number(customer.value("paymentTerms", json()))));
    }
    // Reached when the payments cover every sale that was not given back.
    return std::nullopt;
}

// Builds the customer as the replies show it. Keys the record lacks are sent as null, and "shopId"
// is not among those copied.
json creditListed(const json &state, const json &customer)
{
    json out = json::object();
    for (const char *key : kCustomerKeys)
        out[key] = customer.value(key, json());
    // The three figures overwrite whatever was copied from the record, so a stored "creditUsed"
    // never reaches a reply. A limit of 500 with 120 owed leaves 380 available.
    const double limit = number(customer.value("creditLimit", json()));
    const double used = creditOwedBy(state, creditIdOf(customer.value("tablorixCustomerId", json())));
    out["creditLimit"] = limit;
    out["creditUsed"] = used;
    out["availableCredit"] = limit - used;
    return out;
}

// Who did it, as the staff list names them: by user name, else by id; the
// name or id as given when the list does not know them.
struct Cashier {
    // Stays the id the caller passed in when no user matches.
    long long id = 0;
    // First and last name of the matched user, or the user name when both are empty.
    std::string name;
};

Cashier cashierOf(const json &seed, const std::string &userName, long long id)
{
    // Starts out with what the caller gave, which is the result if the loop finds nobody.
    Cashier cashier{id, userName};
    const std::string wanted = stubroutes::lowered(userName);
    for (const json &user : seed.value("login", json::object()).value("users", json::array())) {
        if (!user.is_object())
            continue;
        const long long userId = creditIdOf(user.value("id", json()));
        // With a user name, the names are compared in lower case and the id is ignored. Without
        // one the id decides, and id 0 matches nobody, so a sale that names no user is not put
        // down to a listed user with id 0.
        if (userName.empty() ? userId != id || id == 0
                             : stubroutes::lowered(text(user.value("user_name", json()))) != wanted)
            continue;
        const std::string first = text(user.value("first_name", json()));
        const std::string last = text(user.value("last_name", json()));
        cashier.id = userId;
        // The space goes in only when both names are there, so a single name gets no stray blank.
        cashier.name = first + (first.empty() || last.empty() ? "" : " ") + last;
        if (cashier.name.empty())
            cashier.name = text(user.value("user_name", json()));
        break;
    }
    return cashier;
}

// The payment method of a sale on account, in any letter case.
bool isCreditAccountMethod(const json &method)
{
    // Blanks around the text do not matter either, so " Credit Account " counts.
    const QString name = QString::fromStdString(text(method)).trimmed();
    return name.compare(QLatin1String("credit account"), Qt::CaseInsensitive) == 0;
}

}   // namespace

// Adds a ledger line for an order paid on account; other payment methods are ignored. With
// reversal null it books the sale. Otherwise it books the sale's amount back, and the text given
// completes the line's type after "Sale ".
void BackendStub::bookCreditSale(const json &order, const char *reversal)
{
    if (!isCreditAccountMethod(order.value("payment_method", json())))
        return;
    json &state = creditState(m_seed);
    // The order's customer is the credit customer it was charged to.
    const long long id = creditIdOf(order.value("user_id", json()));
    // An order whose user is not a credit customer of its shop is passed over without an error.
    if (id <= 0 || !creditCustomerOf(state, text(order.value("shop_id", json())), id))
        return;
    const std::string orderNumber = text(order.value("order_id", json()));
    double amount = number(order.value("paid_amount", json()));
    if (reversal) {
        // What the sale booked comes back, once.
        amount = 0;
        // Adds up the debits booked so far for this customer and order, earlier reversals
        // included. After a sale of 80 the first reversal finds 80 and books -80; a second finds
        // 80 - 80 = 0 and stops below. An order never booked gives 0 too.
        for (const json &line : state["ledger"]) {
            if (creditIdOf(line.value("tablorixCustomerId", json())) != id
                || text(line.value("orderNumber", json())) != orderNumber)
                continue;
            amount += number(line.value("debit", json()));
        }
        if (amount <= 0)
            return;
    }
    // The captain's name stands in when the order has no POS user name.
    std::string userName = text(order.value("pos_user_name", json()));
    if (userName.empty())
        userName = text(order.value("captain_name", json()));
    const Cashier cashier = cashierOf(m_seed, userName, 0);
    // The date comes from the app's clock, the one the overdue tests read. A reversal is a
    // negative debit, not a payment, so that creditDueDateOf can tell the two apart.
    state["ledger"].push_back({{"tablorixCustomerId", id},
                               {"date", appclock::now().toString(Qt::ISODate).toStdString()},
                               {"orderType", text(order.value("delivery_method", json()))},
                               {"orderNumber", orderNumber},
                               {"type", reversal ? std::string("Sale ") + reversal : std::string("Use Credit")},
                               {"debit", reversal ? -amount : amount},
                               {"receivePayment", 0.0},
                               {"createdBy", cashier.id},
                               {"cashierId", cashier.id},
                               {"cashierName", cashier.name}});
}

// Checks a posted payment and adds it to the ledger, returning the reply instead of sending it, so
// that the route can hold it back. A refused payment leaves no line.
QHttpServerResponse BackendStub::recordPayment(const json &body)
{
    if (!body.is_object())
        return creditRefusal("the body is not a JSON object");
    json &state = creditState(m_seed);
    const long long id = creditIdOf(body.value("tablorixCustomerId", json()));
    if (!creditCustomerOf(state, text(body.value("shopId", json())), id))
        return creditRefusal("no such credit customer");
    const double amount = number(body.value("amount", json()));
    // The tiny margin allows for rounding in the running balance: debits of 0.7 and 0.1 add up to
    // slightly less than 0.8, and a payment of 0.8 must still pass.
    if (amount <= 0 || amount > creditOwedBy(state, id) + 1e-9)
        return creditRefusal("the amount must be above 0 and at most what is owed");
    const std::string method = text(body.value("paymentMethod", json()));
    // The empty user name makes cashierOf look the cashier up by id.
    const Cashier cashier = cashierOf(m_seed, std::string(), creditIdOf(body.value("cashierId", json())));
    // Payments share the ledger with the sales: "orderType" carries the payment method,
    // "orderNumber" is empty and the debit is 0, so only "receivePayment" moves the balance.
    state["ledger"].push_back({{"tablorixCustomerId", id},
                               {"date", appclock::now().toString(Qt::ISODate).toStdString()},
                               {"orderType", method},
                               {"orderNumber", ""},
                               {"type", "Payment Received"},
                               {"debit", 0.0},
                               {"receivePayment", amount},
                               {"createdBy", cashier.id},
                               {"cashierId", cashier.id},
                               {"cashierName", cashier.name},
                               {"remarks", text(body.value("remarks", json()))}});
    return reply(creditOk());
}

void BackendStub::registerCreditRoutes()
{
    route(QStringLiteral("/api/POSCredit/GetCreditCustomers"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "shopId");
              const json &state = creditState(m_seed);
              const QDate today = appclock::today();
              json customers = json::array();
              double given = 0;
              double pending = 0;
              double overdue = 0;
              for (const json &customer : state["customers"]) {
                  if (text(customer.value("shopId", json())) != shopId)
                      continue;
                  const json entry = creditListed(state, customer);
                  const long long id = creditIdOf(customer.value("tablorixCustomerId", json()));
                  // Credit given is the sum of the debits, so a reversed sale cancels out while a
                  // payment does not lower it. Sales of 100 and 50, the 50 given back and 30 paid
                  // make 100 given and 70 pending.
                  for (const json &line : creditStatementOf(state, id))
                      given += number(line.value("debit", json()));
                  pending += number(entry["creditUsed"]);
                  const std::optional<QDate> due = creditDueDateOf(state, customer);
                  // Once the oldest unpaid sale is past due, the customer's whole balance counts
                  // as overdue, later sales included. A sale due today is not overdue yet.
                  if (due && *due < today)
                      overdue += number(entry["creditUsed"]);
                  customers.push_back(entry);
              }
              return reply(creditOk({{"totalGivenCredit", given},
                                     {"totalPending", pending},
                                     {"overdueAmount", overdue},
                                     {"creditCustomersCount", customers.size()},
                                     {"customers", customers}}));
          });

    route(QStringLiteral("/api/POSCredit/GetCustomerLedger"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json &state = creditState(m_seed);
              const long long id = std::atoll(queryValue(request, "customerId").c_str());
              const json *customer = creditCustomerOf(state, queryValue(request, "shopId"), id);
              // An unknown customer is not refused: the reply says success and its data is null.
              if (!customer)
                  return reply(creditOk());
              const json entry = creditListed(state, *customer);
              const std::string name =
                  text(entry["firstName"]) + (text(entry["lastName"]).empty() ? "" : " " + text(entry["lastName"]));
              return reply(creditOk({{"customerName", name},
                                     {"customerType", entry["customerType"]},
                                     {"phoneNumber", entry["phoneNumber"]},
                                     {"gstNumber", entry["gstNumber"]},
                                     {"taxLabel", entry["taxLabel"]},
                                     {"creditLimit", entry["creditLimit"]},
                                     {"creditUsed", entry["creditUsed"]},
                                     {"availableCredit", entry["availableCredit"]},
                                     {"paymentTerms", entry["paymentTerms"]},
                                     {"status", entry["status"]},
                                     {"ledger", creditStatementOf(state, id)}}));
          });

    route(QStringLiteral("/api/POSCredit/GetReceivePaymentCustomers"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "shopId");
              const json &state = creditState(m_seed);
              const QDate today = appclock::today();
              json rows = json::array();
              for (const json &customer : state["customers"]) {
                  if (text(customer.value("shopId", json())) != shopId)
                      continue;
                  const json entry = creditListed(state, customer);
                  const double owed = number(entry["creditUsed"]);
                  // Customers who are settled or have paid ahead are left off this list.
                  if (owed <= 0)
                      continue;
                  // May be empty even for someone who owes; the row then has a null due date and
                  // counts as "Pending".
                  const std::optional<QDate> due = creditDueDateOf(state, customer);
                  rows.push_back(
                      {{"tablorixCustomerId", entry["tablorixCustomerId"]},
                       {"customerName", text(entry["firstName"]) + " " + text(entry["lastName"])},
                       {"customerType", entry["customerType"]},
                       {"phoneNumber", entry["phoneNumber"]},
                       {"countryCode", entry["countryCode"]},
                       {"dueDate", due ? json(due->toString(Qt::ISODate).toStdString() + "T00:00:00") : json()},
                       {"availableCredit", entry["availableCredit"]},
                       {"outstandingAmount", owed},
                       {"paymentStatus", due && *due < today ? "Overdue" : "Pending"},
                       {"status", entry["status"]},
                       {"taxLabel", entry["taxLabel"]},
                       {"gstNumber", entry["gstNumber"]}});
              }
              return reply(creditOk(rows));
          });

    route(QStringLiteral("/api/POSCredit/GetCreditSettings"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // creditState has ensured that "settings" is an object, keyed by shop id.
              const json &settings = creditState(m_seed)["settings"];
              const std::string shopId = queryValue(request, "shopId");
              // A shop that has saved nothing gets all three switches on. Saved values are laid
              // over these defaults key by key.
              json data = {{"isEnabled", true}, {"isHideBalance", true}, {"isOnSale", true}};
              if (settings.contains(shopId) && settings[shopId].is_object())
                  for (const auto &[key, value] : settings[shopId].items())
                      data[key] = value;
              return reply(creditOk(data));
          });

    route(QStringLiteral("/api/POSCredit/SaveCreditSettings"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return creditRefusal("the body is not a JSON object");
              // Only JSON booleans pass; 1, "true" or a missing key is refused before anything is
              // stored.
              for (const char *key : {"isEnabled", "isHideBalance", "isOnSale"})
                  if (!body.value(key, json()).is_boolean())
                      return creditRefusal(std::string(key) + " must be true or false");
              const std::string shopId = text(body.value("shopId", json()));
              // Replaces the shop's settings as a whole and keeps just these three keys, whatever
              // else the body holds.
              creditState(m_seed)["settings"][shopId] = {{"isEnabled", body["isEnabled"]},
                                                         {"isHideBalance", body["isHideBalance"]},
                                                         {"isOnSale", body["isOnSale"]}};
              return reply(creditOk());
          });

    route(QStringLiteral("/api/POSCredit/PayOutstandingAmount"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
              // The payment is booked before it is decided whether to answer, so while replies are
              // held the ledger already shows it although the caller is still waiting.
              const QHttpServerResponse answer = recordPayment(jsonBody(request));
              // The prepared answer is dropped here and only the responder is kept. It can be
              // moved but not copied, hence the shared pointer that owns it.
              if (m_paymentRepliesHeld)
                  m_heldReplies.push_back(std::make_shared<QHttpServerResponder>(std::move(responder)));
              else
                  answer.write(std::move(responder));
          });

    // Creates a customer (id 0) or updates one; what the sale on account sends
    // again is kept apart, as a history of the run.
    route(QStringLiteral("/api/POSCredit/UpdateCustomerCreditHistory"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return creditRefusal("the body is not a JSON object");
              json &state = creditState(m_seed);
              // creditState does not create this list, so it is made on first use. The customer is
              // looked up only afterwards, because adding a key to an ordered_json object can move
              // its other members.
              json &history = state["history"];
              if (!history.is_array())
                  history = json::array();
              // Recorded ahead of the customer check, so a body refused for an unknown id is in
              // the history as well.
              history.push_back(body);
              const std::string shopId = text(body.value("shopId", json()));
              const long long id = creditIdOf(body.value("tablorixCustomerId", json()));
              // Id 0 asks for a new customer, so no lookup is made. Any other id must exist in the
              // shop, or the save is refused.
              json *customer = id == 0 ? nullptr : creditCustomerOf(state, shopId, id);
              if (id != 0 && !customer)
                  return creditRefusal("no such credit customer");
              if (!customer) {
                  // The first customer gets 7001, later ones one more than the highest id in any
                  // shop: 7001 and 7004 lead to 7005.
                  long long next = 7001;
                  for (const json &other : state["customers"])
                      next = std::max(next, creditIdOf(other.value("tablorixCustomerId", json())) + 1);
                  state["customers"].push_back({{"shopId", shopId}, {"tablorixCustomerId", next}});
                  // Taken after the push, which may move the array's elements.
                  customer = &state["customers"].back();
              }
              // Copies only the fields a save may set, and only those the body holds. A partial
              // save therefore leaves the rest alone, and a posted "creditUsed" or
              // "availableCredit" has no effect.
              for (const char *key : kSavedKeys)
                  if (body.contains(key))
                      (*customer)[key] = body[key];
              return reply(creditOk());
          });
}
