// The customer register of the stand-in: the list the counter downloads, the
// customers it sends one by one and the customer file the back office
// uploads for import. The register and the credit accounts are one set of
// customers: a credit customer is listed here under its credit id, and a
// number already on either list is not added a second time.
#include "backend_stub.h"
#include "customer_sheet.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// The largest customer file taken.
constexpr qsizetype kMaxImportBytes = 10 * 1024 * 1024;

// Register ids are given from here, apart from the credit ids.
constexpr long long kFirstRegisterId = 50001;

// The register lives inside the seed and is made on first use: a missing or wrongly typed entry
// becomes an empty array, so callers can loop or push without a check. The result refers into the
// seed itself, so what is pushed through it is kept.
json &registerOf(json &seed)
{
    json &kept = seed["customer_register"];
    if (!kept.is_array())
        kept = json::array();
    return kept;
}

// QString does the trimming, so white space beyond ASCII, such as a no-break space pasted into a
// spreadsheet cell, is cut from both ends too.
std::string trimmed(const std::string &value)
{
    return QString::fromStdString(value).trimmed().toStdString();
}

// A credit customer in the register's form.
json registerFormOf(const json &credit)
{
    // The separator goes in only when both names are there: "Asha" and "Rao" give "Asha Rao",
    // while "Asha" alone gives "Asha" with no trailing blank.
    const std::string first = text(credit.value("firstName", json()));
    const std::string last = text(credit.value("lastName", json()));
    return {{"id", credit.value("tablorixCustomerId", json())},
            {"shop_id", std::atoll(text(credit.value("shopId", json())).c_str())},
            {"name", first + (first.empty() || last.empty() ? "" : " ") + last},
            {"email_id", text(credit.value("email", json()))},
            {"phone_number", text(credit.value("phoneNumber", json()))},
            {"country_code", text(credit.value("countryCode", json()))},
            {"address", text(credit.value("address", json()))},
            {"whatsapp_number", text(credit.value("whatsappNumber", json()))},
            {"whatsapp_country_code", text(credit.value("whatsappCountryCode", json()))},
            {"car_number", text(credit.value("carNumber", json()))}};
}

// The shop's customers: the credit customers first, then the register's own.
json customersOf(json &seed, const std::string &shopId)
{
    json out = json::array();
    std::set<std::string> phones;
    // This is a copy with defaults, so a seed without credit customers gives an empty list and the
    // seed gains no key.
    const json credit = seed.value("credit", json::object()).value("customers", json::array());
    for (const json &customer : credit) {
        if (!customer.is_object() || text(customer.value("shopId", json())) != shopId)
            continue;
        out.push_back(registerFormOf(customer));
        // Numbers of credit customers are remembered so that the second loop can leave out
        // register entries for the same person; the credit entry wins.
        phones.insert(text(customer.value("phoneNumber", json())));
    }
    for (const json &customer : registerOf(seed)) {
        if (text(customer.value("shop_id", json())) != shopId)
            continue;
        const std::string phone = text(customer.value("phone_number", json()));
        // An empty number says nothing about identity, so a register customer without one is
        // listed even when a credit customer has none either. Numbers from this loop are not added
        // to the set, so it compares the register with the credit customers only.
        if (!phone.empty() && phones.count(phone))
            continue;
        json listed = customer;
        // addToRegister keeps the shop id as text, but the list answers it as a number, as
        // registerFormOf does. The change is made on a copy, so the kept entry stays as it was.
        listed["shop_id"] = std::atoll(shopId.c_str());
        out.push_back(std::move(listed));
    }
    return out;
}

// Looks through the same merged list the counter downloads, so a credit customer's number counts
// as known too. The number must match exactly, within one shop, and the country code is not
// compared. The list is built anew on each call.
bool phoneKnown(json &seed, const std::string &shopId, const std::string &phone)
{
    // Without this, the first customer kept with no number would make every later one without a
    // number look like a duplicate.
    if (phone.empty())
        return false;
    for (const json &customer : customersOf(seed, shopId))
        if (text(customer.value("phone_number", json())) == phone)
            return true;
    return false;
}

long long nextRegisterId(json &seed)
{
    long long next = kFirstRegisterId;
    // One more than the highest id in the whole register, whatever the shop: an empty register
    // gives 50001, and ids 50001 and 50004 give 50005, so the gap is not filled.
    for (const json &customer : registerOf(seed))
        next = std::max(next, std::llround(stubroutes::number(customer.value("id", json()))) + 1);
    return next;
}

void addToRegister(json &seed, const std::string &shopId, json customer)
{
    // The id is worked out before the push, from the entries already there, and replaces one the
    // customer might carry. Duplicates are not looked for here: both callers ask phoneKnown first.
    customer["id"] = nextRegisterId(seed);
    customer["shop_id"] = shopId;
    registerOf(seed).push_back(std::move(customer));
}

// The only fields taken from a posted customer; the id and the shop are set by addToRegister, and
// other keys in the body are dropped.
constexpr const char *kTextKeys[] = {"name",    "email_id",        "phone_number",          "country_code",
                                     "address", "whatsapp_number", "whatsapp_country_code", "car_number"};

// The template's columns, as the import dialog writes them.
enum Column {
    // The values index kHeaders, and importRows loops from Name to Pin, so a new column needs its
    // heading at the same place there, and the loop's end must still be the last value.
    Name,
    Email,
    CountryCode,
    Mobile,
    WhatsappCode,
    Whatsapp,
    House,
    Address,
    Country,
    State,
    City,
    Area,
    Pin
};
// Kept in lower case because the headings of the file are trimmed and lowered before they are
// compared; a capital letter here would never match.
constexpr const char *kHeaders[] = {"name",
                                    "email",
                                    "country code",
                                    "mobile number",
                                    "whatsapp country code",
                                    "whatsapp number",
                                    "house no",
                                    "address",
                                    "country",
                                    "state",
                                    "city",
                                    "area",
                                    "pincode"};

std::string lowered(std::string value)
{
    return stubroutes::lowered(trimmed(value));
}

bool allDigits(const std::string &value)
{
    // An empty text is refused explicitly, since all_of is true for an empty range. The unsigned
    // char matters: isdigit is undefined for negative values, which bytes of non-ASCII text can
    // be.
    return !value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A dial code as "+" and digits; a spreadsheet number reads as its digits.
std::string dialCode(std::string value)
{
    value = trimmed(value);
    // "91" becomes "+91", while "+91" and an empty text pass through unchanged.
    if (allDigits(value))
        value = "+" + value;
    return value;
}

struct Imported {
    long long added = 0;
    json rejected = json::array();
};

// Takes the rows below the header into the register; a row that cannot be a
// customer is named with its row number and why.
std::optional<std::string> importRows(json &seed, const std::string &shopId,
                                      const std::vector<std::vector<std::string>> &rows, Imported &result)
{
    // A returned text refuses the file as a whole, and this happens only before the first row is
    // taken. Problems of single rows go to result.rejected instead.
    if (rows.empty())
        return std::string("the file is empty");
    std::map<Column, size_t> at;
    for (size_t i = 0; i < rows.front().size(); ++i)
        for (int column = Name; column <= Pin; ++column)
            if (lowered(rows.front().at(i)) == kHeaders[column])
                at.emplace(Column(column), i);
    if (!at.count(Name) || !at.count(Mobile))
        return std::string("the first row must name the columns \"Name\" and \"Mobile Number\"");
    std::set<std::string> seen;
    for (size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string> &row = rows.at(r);
        const auto cell = [&](Column column) {
            const auto found = at.find(column);
            // A column the file lacks and a row shorter than the header both read as empty text,
            // so the checks below need no separate case for them.
            return found == at.end() || found->second >= row.size() ? std::string() : trimmed(row.at(found->second));
        };
        // Blank rows are passed over silently and do not count as rejected. They still take up a
        // row number, so later reports match the sheet.
        if (std::all_of(row.begin(), row.end(), [](const std::string &value) { return trimmed(value).empty(); }))
            continue;
        // Rows are counted as a spreadsheet shows them, from 1 with the header as row 1: index 1,
        // the first customer, is row 2.
        const long long rowNumber = (long long)r + 1;
        const auto reject = [&](const std::string &why) {
            result.rejected.push_back({{"row", rowNumber}, {"reason", why}});
        };
        const std::string name = cell(Name);
        const std::string phone = cell(Mobile);
        const std::string email = cell(Email);
        if (name.empty()) {
            reject("the name is missing");
            continue;
        }
        if (phone.empty()) {
            reject("the mobile number is missing");
            continue;
        }
        // The digits are checked as typed, so "+919876543210" or "98765 43210" is refused, as is
        // the five-digit "12345"; the dial code belongs in its own column.
        if (!allDigits(phone) || phone.size() < 6 || phone.size() > 15) {
            reject("the mobile number \"" + phone + "\" is not 6 to 15 digits");
            continue;
        }
        if (!email.empty() && email.find('@') == std::string::npos) {
            reject("the e-mail \"" + email + "\" is not an e-mail address");
            continue;
        }
        // The set of numbers from this file is asked first, which spares phoneKnown's walk through
        // the customers for a number repeated in the file. The first row with a number wins.
        if (seen.count(phone) || phoneKnown(seed, shopId, phone)) {
            reject("the mobile number " + phone + " is already a customer's");
            continue;
        }
        seen.insert(phone);
        std::string address;
        // Empty parts leave no stray comma: house "12", address "Hill Road" and pincode "400001"
        // with nothing else give "12, Hill Road, 400001".
        for (Column part : {House, Address, Area, City, State, Pin, Country}) {
            const std::string value = cell(part);
            if (!value.empty())
                address += (address.empty() ? "" : ", ") + value;
        }
        // When there is no WhatsApp number its country code is left empty too, so no code is kept
        // without a number.
        const std::string whatsapp = cell(Whatsapp);
        // Each accepted row is stored at once. A rejected row further down does not undo it, so a
        // file can be imported in part.
        addToRegister(seed, shopId,
                      {{"name", name},
                       {"email_id", email},
                       {"phone_number", phone},
                       {"country_code", dialCode(cell(CountryCode))},
                       {"address", address},
                       {"whatsapp_number", whatsapp},
                       {"whatsapp_country_code", whatsapp.empty() ? std::string() : dialCode(cell(WhatsappCode))},
                       {"car_number", ""}});
        ++result.added;
    }
    return std::nullopt;
}

QHttpServerResponse importRefusal(const std::string &message)
{
    return reply({{"success", false}, {"message", message}}, QHttpServerResponse::StatusCode::BadRequest);
}

bool endsWith(const std::string &text, const std::string &end)
{
    // The size is compared first because the subtraction would wrap around for a shorter text.
    // Only the tail is lowered, so "List.XLSX" matches ".xlsx", and the ending passed in must
    // itself be lower case.
    return text.size() >= end.size() && lowered(text.substr(text.size() - end.size())) == end;
}

}   // namespace

void BackendStub::registerCustomerRoutes()
{
    route(QStringLiteral("/api/UserMaster/GetTablorixCustomers"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              return reply({{"success", true}, {"data", customersOf(m_seed, queryValue(request, "shop_id"))}});
          });

    route(QStringLiteral("/api/UserMaster/InsertTablorixCustomers"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              // Counted before anything is checked, so refused requests count as well. The request
              // whose count equals m_failedCustomerInsert fails without storing anything, which
              // lets the sender's retry be tried out.
              ++m_customerInserts;
              if (m_customerInserts == m_failedCustomerInsert)
                  return reply({{"success", false}, {"message", "the register is not available"}},
                               QHttpServerResponse::StatusCode::InternalServerError);
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object() || !body.value("shop_id", json()).is_string())
                  return importRefusal("the body must be a customer with \"shop_id\" as text");
              const std::string shopId = text(body["shop_id"]);
              const std::string phone = trimmed(text(body.value("phone_number", json())));
              // Sent again after a lost reply: the customer is there already.
              if (phoneKnown(m_seed, shopId, phone))
                  return reply({{"success", true}, {"message", "Customer already exists"}});
              json customer = json::object();
              for (const char *key : kTextKeys)
                  customer[key] = text(body.value(key, json()));
              addToRegister(m_seed, shopId, std::move(customer));
              return reply({{"success", true}, {"message", "Customer inserted"}});
          });

    route(QStringLiteral("/contact-import/upload-contact.php"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const std::optional<QList<stubroutes::FormPart>> parts = stubroutes::formParts(request);
              if (!parts)
                  return importRefusal("the upload must be a form with \"shop_id\" and \"file\"");
              std::string shopId;
              // Points into parts, which therefore has to stay alive until the file has been read.
              const stubroutes::FormPart *file = nullptr;
              for (const stubroutes::FormPart &part : *parts) {
                  if (part.name == "shop_id")
                      shopId = trimmed(part.body.toStdString());
                  else if (part.name == "file")
                      file = &part;
              }
              if (!stubroutes::isSeededShop(m_seed, shopId))
                  return importRefusal("no such shop");
              if (!file)
                  return importRefusal("no file was uploaded");
              // Checked before parsing, so an oversized file never reaches the spreadsheet
              // library. Exactly 10485760 bytes still pass.
              if (file->body.size() > kMaxImportBytes)
                  return importRefusal("the file is larger than 10 MB");
              // The ending of the file name alone chooses the reader; the content is not looked at
              // until customersheet::read parses it.
              const bool workbook = endsWith(file->fileName, ".xlsx");
              if (!workbook && !endsWith(file->fileName, ".csv"))
                  return importRefusal("the file must be a .csv or .xlsx file");
              const customersheet::Sheet sheet = customersheet::read(file->body, workbook);
              if (!sheet.ok)
                  return importRefusal(sheet.error);
              Imported imported;
              if (const std::optional<std::string> problem = importRows(m_seed, shopId, sheet.rows, imported))
                  return importRefusal(*problem);
              const std::string message = std::to_string(imported.added) + " customers imported"
                                          + (imported.rejected.empty() ? std::string()
                                                                       : ", " + std::to_string(imported.rejected.size())
                                                                             + " rows not imported");
              // The answer is a success even when every row was rejected, so the caller must look
              // at the count and the rejected list to learn what was stored.
              return reply({{"success", true},
                            {"message", message},
                            {"imported", imported.added},
                            {"rejected", imported.rejected}});
          });
}
