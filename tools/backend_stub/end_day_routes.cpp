// The cash session on the stand-in, kept for the run: none is open at start;
// recording an opening balance opens one, the close ends it. The end-of-day
// summaries are worked out from the counter orders uploaded since the session
// opened, the web orders that became paid sales in it (those made into
// counter orders count as those), as the reports read them (report_seed.cpp),
// and the cash expenses recorded in it (expense_routes.cpp). Replies carry
// their data as JSON text, as the back end sends it.
#include "backend_stub.h"
#include "core/utils/app_clock.h"
#include "report_seed.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QDateTime>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// {Year, Month, Day, Hour, Minute, Second}, as the back end writes a time.
json cashTimeParts(const QDateTime &at)
{
    // Splits the time in the zone the value itself carries and drops the milliseconds. Months
    // count from 1, so 5 March 2024 at 14:07:09 gives Year 2024, Month 3, Day 5, Hour 14, Minute
    // 7, Second 9.
    const QDate d = at.date();
    const QTime t = at.time();
    return {{"Year", d.year()}, {"Month", d.month()},   {"Day", d.day()},
            {"Hour", t.hour()}, {"Minute", t.minute()}, {"Second", t.second()}};
}

// Writes two decimals, so 12.5 becomes "12.50". Category quantities go through here too, which is
// why a count of 3 is sent as "3.00". snprintf is bounded by the buffer size and would cut a
// longer text short.
std::string cashAmountText(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// The overload is chosen by the argument's type: a Cents amount is first converted by
// reportseed::money and then formatted as above. Pass Cents as Cents, since a raw count handed
// over as a double would skip that conversion.
std::string cashAmountText(reportseed::Cents cents)
{
    return cashAmountText(reportseed::money(cents));
}

// A refusal is told by the text "0" in response_code. The session routes that succeed in changing
// something answer with the text "1".
QHttpServerResponse cashRefusal(const std::string &message)
{
    return reply({{"response_code", "0"}, {"message", message}});
}

// What one payment method took: its amount and the orders paid with it.
struct CashTake {
    // The zero defaults matter: the report handlers use a fresh CashTake as the row of a method
    // that took nothing.
    reportseed::Cents amount = 0;
    int orders = 0;
};

// One paid sale as the summaries count it.
struct CashSale {
    // The delivery report looks this text up by exact name, so it has to equal one of the names
    // listed there for the sale to appear in that report.
    std::string orderMethod;
    std::vector<std::pair<std::string, reportseed::Cents>> payments;   // a split bill has several
    std::vector<std::pair<std::string, reportseed::Cents>> taxes;
    // One entry for each order line, so a category can occur several times in a sale.
    // CashFigures::add sums them.
    std::vector<std::pair<std::string, double>> quantities;   // by category
    reportseed::Cents discount = 0;
};

// The day's figures as the two summaries give them.
struct CashFigures {
    // Filled first with the enabled methods of the seed, then with further names as sales bring
    // them, so a method that is no longer enabled still shows if it took money.
    std::vector<std::string> methods;   // payment methods in the order shown
    std::map<std::string, CashTake> byPayment;
    // The outer key is the order method and the inner key the payment method.
    std::map<std::string, std::map<std::string, CashTake>> byOrderMethod;
    // Kept apart from byOrderMethod because its order counts can't be added up: an order paid
    // partly in cash and partly by card counts once under each method there, but once in all here.
    std::map<std::string, CashTake> orderMethodTotals;
    // A std::map sorts by key, so the names are also listed in the order they were first met, and
    // the reports walk this list. The category names below work the same way.
    std::vector<std::string> taxNames;
    std::map<std::string, reportseed::Cents> taxes;
    std::vector<std::string> categoryNames;
    std::map<std::string, double> categories;
    reportseed::Cents total = 0;
    int orders = 0;
    reportseed::Cents discount = 0;

    void addMethod(const std::string &name)
    {
        if (std::find(methods.begin(), methods.end(), name) == methods.end())
            methods.push_back(name);
    }

    // Books one sale into all the totals. For payments of 6.00 Cash, 4.00 Card and 2.00 Cash, Cash
    // gains 10.00 less the Card part counted separately, that is 8.00 and one order, Card gains
    // 4.00 and one order, and the grand total gains 12.00 and one order.
    void add(const CashSale &sale)
    {
        reportseed::Cents saleTotal = 0;
        // Holds the methods already counted for this sale. Without it, two cash payments on one
        // bill would raise the cash order count by two.
        std::vector<std::string> counted;
        for (const auto &[name, amount] : sale.payments) {
            addMethod(name);
            byPayment[name].amount += amount;
            byOrderMethod[sale.orderMethod][name].amount += amount;
            if (std::find(counted.begin(), counted.end(), name) == counted.end()) {
                counted.push_back(name);
                ++byPayment[name].orders;
                ++byOrderMethod[sale.orderMethod][name].orders;
            }
            saleTotal += amount;
        }
        // These lines stand outside the payment loop so that a split bill is one order. A sale
        // without payments still counts as an order, with amount zero.
        orderMethodTotals[sale.orderMethod].amount += saleTotal;
        ++orderMethodTotals[sale.orderMethod].orders;
        total += saleTotal;
        ++orders;
        discount += sale.discount;
        for (const auto &[name, amount] : sale.taxes) {
            // The test has to come before the += below, because [] creates the entry. In the other
            // order the name would never reach taxNames and the tax would be missing from the
            // report.
            if (!taxes.count(name))
                taxNames.push_back(name);
            taxes[name] += amount;
        }
        for (const auto &[name, quantity] : sale.quantities) {
            if (!categories.count(name))
                categoryNames.push_back(name);
            categories[name] += quantity;
        }
    }
};

}   // namespace

// Sets the session state and then the routes that share it. "open" tells whether "session" exists:
// opening writes "session" and then sets the flag, closing clears the flag and erases it. The
// helper lambdas are captured by value, so the handlers can outlive this call, but they hold the
// stub's this pointer and need the stub to stay alive.
void BackendStub::registerEndDayRoutes()
{
    const json seeded = m_seed.value("cash_session", json::object());
    // "opened" maps a session id to its opening time and keeps its entries after a close, so an
    // older session can still be asked about. "closes" collects the bodies of the close requests.
    m_cashSession = {{"open", false},
                     {"next_session_id", seeded.value("next_session_id", 1)},
                     {"last_closing_date_time", seeded.value("last_closing_date_time", json())},
                     {"opened", json::object()},
                     {"closes", json::array()}};

    // The pointer leads into m_cashSession. Use it before anything there is changed: closing
    // erases the session, and a new key in an ordered_json object can move the other members.
    const auto openSession = [this]() -> const json * {
        // The flag is tested first because [] on a missing "session" would insert a null member.
        return m_cashSession["open"].get<bool>() ? &m_cashSession["session"] : nullptr;
    };
    // Ids are compared as text, since a query delivers text while the session stores a number. An
    // empty id is refused outright.
    const auto isOpenSession = [openSession](const std::string &id) {
        const json *session = openSession();
        return session && !id.empty() && text((*session)["session_id"]) == id;
    };

    route(QStringLiteral("/api/TablorixWD/GetPosUserOpeningBalanceData"), QHttpServerRequest::Method::Get,
          [openSession](const QHttpServerRequest &) {
              // The list has one row while a session is open and none otherwise, so a client can
              // tell the state by whether the parsed list is empty.
              json sessions = json::array();
              if (const json *session = openSession()) {
                  sessions.push_back({{"opening_balance", (*session)["opening_balance"]},
                                      {"opening_date_time", (*session)["opening_date_time"]},
                                      {"last_closing_date_time", (*session)["last_closing_date_time"]},
                                      {"session_id", (*session)["session_id"]}});
              }
              return reply({{"data", sessions.dump()}});
          });

    route(QStringLiteral("/api/TablorixWD/SavePosDeviceOpenSession"), QHttpServerRequest::Method::Post,
          [this, openSession](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object())
                  return cashRefusal("the body is not a JSON object");
              // Checked before an id is taken, so a refused request uses up no id and does not
              // overwrite the running session.
              if (openSession())
                  return cashRefusal("a cash session is already open");
              const QDateTime now = appclock::now();
              // The counter only moves up, so an id is not given twice in a run. With 7 stored,
              // this session gets 7 and the next one 8.
              const qint64 id = m_cashSession["next_session_id"].get<qint64>();
              m_cashSession["next_session_id"] = id + 1;
              // opened_ms and after_ms are the two lower bounds that sinceOf works with. after_ms
              // is the moment of the previous close, or 0 before the first close of the run. The
              // earlier closing time is copied in here because the next close replaces it.
              m_cashSession["session"] = {
                  {"session_id", id},
                  {"opening_balance", stubroutes::number(body.value("opening_balance", json()))},
                  {"opening_date_time", cashTimeParts(now)},
                  {"last_closing_date_time", m_cashSession["last_closing_date_time"]},
                  {"opened_ms", now.toMSecsSinceEpoch()},
                  {"after_ms", m_cashSession.value("closed_ms", qint64(0))}};
              m_cashSession["opened"][std::to_string(id)] = cashTimeParts(now);
              m_cashSession["open"] = true;
              return reply({{"response_code", "1"}, {"message", "Opening balance saved"}});
          });

    route(QStringLiteral("/api/TablorixWD/UpdatePosOpeningBalanceOnly"), QHttpServerRequest::Method::Get,
          [this, isOpenSession](const QHttpServerRequest &request) {
              // The id must be that of the open session, so a late request for a closed one can't
              // change the present drawer.
              if (!isOpenSession(queryValue(request, "session_id")))
                  return cashRefusal("no open cash session has this id");
              // Replaces the balance alone. The opening time stays, and with it the range of sales
              // the summaries count.
              m_cashSession["session"]["opening_balance"] = stubroutes::number(json(queryValue(request, "op_balance")));
              return reply({{"response_code", "1"}, {"message", "Opening balance updated"}});
          });

    // Lower case, as the program asks for it.
    route(QStringLiteral("/api/tablorixrms/GetDateTimeBySession"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              // Bound as const, so opened[id] inserts nothing, but on a missing key it would be
              // undefined. The contains test below therefore has to come before the access.
              const json &opened = m_cashSession["opened"];
              const std::string id = queryValue(request, "session_id");
              if (id.empty() || !opened.contains(id))
                  return reply({{"response_code", "0"}, {"message", "no cash session has this id"}, {"data", "[]"}});
              const json rows = json::array({{{"opening_date_time", opened[id]}}});
              return reply({{"response_code", "1"}, {"data", rows.dump()}});
          });

    // The figures of the settled orders of this run (counter uploads, and web
    // orders accepted and paid) since the open session began, with none open
    // since the asked start: the same orders, converted once, as the reports.
    const auto sinceOf = [openSession](const QHttpServerRequest &request) {
        // Zero stands for the start of the epoch, that is no lower limit in practice. It is what
        // remains when no session is open and start_date can't be read.
        qint64 since = 0;
        if (const json *session = openSession()) {
            // An order's time is known to the minute it was placed in, so a
            // sale rung up in the minute the drawer was opened counts too,
            // unless it was taken before the last session closed.
            constexpr qint64 kMinuteMs = 60 * 1000;
            // The integer division cuts the opening down to its minute. Opened at 10:15:42, the
            // session counts from 10:15:00, but if the previous one closed at 10:15:20, the larger
            // value wins and it counts from 10:15:20. So a sale before that close is not counted
            // twice.
            since = std::max((*session)["opened_ms"].get<qint64>() / kMinuteMs * kMinuteMs,
                             session->value("after_ms", qint64(0)));
        } else {
            // Used only when no session is open. The text must look like 2024-03-05 08:00 and is
            // read as local time.
            const QDateTime start = QDateTime::fromString(QString::fromStdString(queryValue(request, "start_date")),
                                                          QStringLiteral("yyyy-MM-dd HH:mm"));
            since = start.isValid() ? start.toMSecsSinceEpoch() : 0;
        }
        return since;
    };
    const auto figures = [this, sinceOf](const QHttpServerRequest &request) {
        const qint64 since = sinceOf(request);
        CashFigures f;
        // Adding the enabled methods before any sale fixes their order and gives each a row even
        // if it took nothing. A method without a "status" counts as enabled.
        for (const json &method : m_seed.value("payment_methods", json::array()))
            if (method.value("status", 1) == 1)
                f.addMethod(text(method.value("payment_method_name", json())));
        const reportseed::History &history = salesHistory();
        for (const reportseed::Order &order : history.orders) {
            // An order passes when it is live, settled and not older than the bound. An order
            // placed exactly at the bound counts.
            if (!order.live || order.status != reportseed::Status::Settled || order.at.toMSecsSinceEpoch() < since)
                continue;
            CashSale sale;
            sale.orderMethod = reportseed::endDayMethodName(order.method);
            for (const reportseed::Payment &payment : order.payments)
                sale.payments.emplace_back(payment.method, payment.amount);
            sale.discount = order.discount;
            // share.rate is an index into the history's tax table, and line.item below is one into
            // its items. Neither is range-checked here, so the orders and both tables must come
            // from the same history.
            for (const reportseed::TaxShare &share : order.taxes)
                sale.taxes.emplace_back(history.taxes[std::size_t(share.rate)].name, share.amount);
            for (const reportseed::Line &line : order.lines)
                sale.quantities.emplace_back(history.items[std::size_t(line.item)].category, line.quantity);
            f.add(sale);
        }
        return f;
    };

    route(
        QStringLiteral("/api/TablorixRMS/EndDayReportByPaymentMethodPOSUserNew"), QHttpServerRequest::Method::Get,
        [this, figures, sinceOf](const QHttpServerRequest &request) {
            const CashFigures f = figures(request);
            json rows = json::array();
            // A method without an entry in byPayment becomes a row with "0.00" and "0". find is
            // used because f is const, and [] would need to insert.
            for (const std::string &name : f.methods) {
                const auto take = f.byPayment.find(name);
                const CashTake t = take != f.byPayment.end() ? take->second : CashTake{};
                rows.push_back({{"payment_method", name},
                                {"amount", cashAmountText(t.amount)},
                                {"total_orders", std::to_string(t.orders)}});
            }
            // The order count comes from f.orders and not from adding the rows. With two orders,
            // one in cash and one split over cash and card, the rows say 2 and 1 while the total
            // says 2.
            rows.push_back({{"payment_method", "Grand Total"},
                            {"amount", cashAmountText(f.total)},
                            {"total_orders", std::to_string(f.orders)}});
            // at() finds an entry for each name, as CashFigures::add fills the name list and the
            // map together.
            json taxes = json::array();
            for (const std::string &name : f.taxNames)
                taxes.push_back({{"tax_name", name}, {"tax_amount", cashAmountText(f.taxes.at(name))}});
            json categories = json::array();
            for (const std::string &name : f.categoryNames)
                categories.push_back({{"cate_name", name}, {"total_quantity", cashAmountText(f.categories.at(name))}});
            // What the drawer paid out: the cash expenses recorded for the session.
            const double expenses = cashExpensesSince(sinceOf(request));
            // Discount and expenses are reported beside the payments and are not taken off the
            // Grand Total. The expenses use the same lower bound as the sales, so both cover the
            // same stretch of time.
            const json summary = {{"payment_method_list", rows},
                                  {"tax_list", taxes},
                                  {"category_sales_list", categories},
                                  {"total_discount", cashAmountText(f.discount)},
                                  {"total_expense_amount", cashAmountText(expenses)}};
            return reply({{"data", summary.dump()}});
        });

    route(QStringLiteral("/api/TablorixRMS/EndDayReportByDeliveryMethodsPOSUser"), QHttpServerRequest::Method::Get,
          [figures](const QHttpServerRequest &request) {
              const CashFigures f = figures(request);
              json records = json::array();
              // The three records go out in this order even when nothing was sold. The names are
              // the keys that sales are stored under in byOrderMethod, so changing one here alone
              // would leave its record at zero.
              for (const char *orderMethod : {"Take Away", "Dine In", "Delivery"}) {
                  const auto taken = f.byOrderMethod.find(orderMethod);
                  json rows = json::array();
                  // Walks the full list of methods, so each record has the same rows in the same
                  // order, with zeros where this order method took nothing.
                  for (const std::string &name : f.methods) {
                      CashTake t;
                      if (taken != f.byOrderMethod.end() && taken->second.count(name))
                          t = taken->second.at(name);
                      rows.push_back(
                          {{"Payment_Method", name}, {"Amount", cashAmountText(t.amount)}, {"total_orders", t.orders}});
                  }
                  // Read from the separate totals, so that a split bill is one order in the
                  // Total_Amount row.
                  const auto total = f.orderMethodTotals.find(orderMethod);
                  const CashTake t = total != f.orderMethodTotals.end() ? total->second : CashTake{};
                  // total_orders is a number in this report, while the payment method report sends
                  // it as text.
                  rows.push_back({{"Payment_Method", "Total_Amount"},
                                  {"Amount", cashAmountText(t.amount)},
                                  {"total_orders", t.orders}});
                  // The rows are dumped to text inside a record, and the list of records is dumped
                  // again below. A client therefore parses the reply, then "data", then each
                  // "payment_method".
                  records.push_back({{"order_method", orderMethod}, {"payment_method", rows.dump()}});
              }
              return reply({{"data", records.dump()}});
          });

    route(QStringLiteral("/api/TablorixWD/SaveEndDayPOSCloseSessionDataWithMail"), QHttpServerRequest::Method::Post,
          [this, isOpenSession](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object())
                  return cashRefusal("the body is not a JSON object");
              // Only the open session can be closed, so repeating the same close request is
              // refused and adds no second entry to "closes".
              if (!isOpenSession(text(body.value("session_id", json()))))
                  return cashRefusal("no open cash session has this id");
              const QDateTime now = appclock::now();
              const json closedAt = cashTimeParts(now);
              // The next opening copies this into its after_ms, which keeps sales from before this
              // close out of the new session even within the same minute.
              m_cashSession["closed_ms"] = now.toMSecsSinceEpoch();
              m_cashSession["closes"].push_back(body);
              m_cashSession["last_closing_date_time"] = closedAt;
              m_cashSession["open"] = false;
              // Removed once the flag is down, in step with openSession, which looks at the flag
              // first. The entry in "opened" stays for later questions about this id.
              m_cashSession.erase("session");
              return reply({{"response_code", "1"}, {"message", "Your end of day has been submitted"}});
          });
}
