// The shop's kitchen-display terminals on the stand-in: listing, adding,
// changing and deleting them, and the categories a terminal may show,
// which are the seeded menu's, so a category the owner adds to the menu is
// offered at once.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <set>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::accepted;
using stubroutes::isSeededShop;
using stubroutes::queryValue;
using stubroutes::refusal;
using stubroutes::reply;
using stubroutes::text;

// An empty result keeps "no readable number" apart from a real 0, so callers choose for themselves
// whether to skip, refuse or fall back to 0.
std::optional<long long> wholeOf(const json &value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    bool ok = false;
    const long long whole = QString::fromStdString(text(value)).trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(whole) : std::nullopt;
}

// Every category id of the menu, sub-categories included.
std::set<long long> menuCategoryIds(json &seed)
{
    // The set sorts the ids and drops repeats, and the starting terminal below relies on that
    // order.
    std::set<long long> ids;
    stubroutes::eachCategory(stubroutes::menuCategories(seed), [&ids](json &category) {
        if (const std::optional<long long> id = wholeOf(category.value("CategryId", json())))
            ids.insert(*id);
    });
    return ids;
}

// The ids text as the program sends it ("12,7"), each a category of the
// menu; none when a piece is not one, or when there is none at all.
std::optional<std::string> categoryIdsOf(json &seed, const std::string &idsText)
{
    const std::set<long long> known = menuCategoryIds(seed);
    QStringList kept;
    // Empty pieces are kept by this split, so "12,,7" yields a piece that does not parse and the
    // whole text is turned down.
    for (const QString &piece : QString::fromStdString(idsText).split(QLatin1Char(','))) {
        bool ok = false;
        const long long id = piece.trimmed().toLongLong(&ok);
        if (!ok || !known.count(id))
            return std::nullopt;
        // Comparing the number written anew, not the piece as sent, makes "12, 7,012" come out as
        // "12,7": spaces, leading zeros and repeats go, and the order of first mention stays.
        if (!kept.contains(QString::number(id)))
            kept.append(QString::number(id));
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QLatin1Char(',')).toStdString();
}

// Hands out the list inside the seed itself, so a push or erase through the reference changes what
// later requests see. A missing or non-array value is replaced by an empty list. Creating the key
// can move the seed's other members, since ordered_json keeps them in a vector, so take references
// to them only afterwards.
json &terminalsOf(json &seed)
{
    json &terminals = seed["kds_terminals"];
    if (!terminals.is_array())
        terminals = json::array();
    return terminals;
}

// The pointer leads into the seed's list and holds only until that list grows or shrinks.
json *findTerminal(json &seed, const QHttpServerRequest &request)
{
    const std::optional<long long> id = wholeOf(json(queryValue(request, "terminal_id")));
    // The check for an unreadable id must come before the loop: two empty optionals compare equal,
    // so without it such a request would match a stored terminal whose own id cannot be read.
    if (!id || !isSeededShop(seed, queryValue(request, "shop_id")))
        return nullptr;
    for (json &terminal : terminalsOf(seed)) {
        if (wholeOf(terminal.value("terminal_id", json())) == id)
            return &terminal;
    }
    return nullptr;
}

// Trimming serves the test alone; the routes store the name as it was sent.
bool blank(const std::string &name)
{
    return QString::fromStdString(name).trimmed().isEmpty();
}

}   // namespace

void BackendStub::registerKdsTerminalRoutes()
{
    // The demo shop starts with one terminal for its first two categories.
    if (!m_seed.contains("kds_terminals")) {
        // The ids come in ascending order, so the two lowest are taken whatever their place in the
        // menu: 30, 7 and 12 give "7,12".
        const std::set<long long> ids = menuCategoryIds(m_seed);
        QStringList first;
        for (long long id : ids) {
            if (first.size() < 2)
                first.append(QString::number(id));
        }
        json &terminals = terminalsOf(m_seed);
        if (!first.isEmpty())
            terminals.push_back(
                {{"terminal_id", 1},
                 {"shop_id", wholeOf(m_seed.value("shop", json::object()).value("shop_id", json())).value_or(0)},
                 {"terminal_name", "Main Kitchen"},
                 {"food_category_id", first.join(QLatin1Char(',')).toStdString()}});
    }
    const QString base = QStringLiteral("/api/KdsTerminalsSetting");
    route(base + QStringLiteral("/GetAllTerminalListKDSForShop"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const bool ours = isSeededShop(m_seed, queryValue(request, "shop_id"));
              // Another shop gets a success reply with an empty list here, whereas the insert
              // route refuses it.
              return reply(
                  {{"success", true}, {"message", "Success"}, {"data", ours ? terminalsOf(m_seed) : json::array()}});
          });
    route(
        base + QStringLiteral("/GetCategoryListForKDS"), QHttpServerRequest::Method::Get,
        [this](const QHttpServerRequest &request) {
            json categories = json::array();
            if (isSeededShop(m_seed, queryValue(request, "shop_id"))) {
                stubroutes::eachCategory(stubroutes::menuCategories(m_seed), [&categories](json &category) {
                    // A category whose id cannot be read is left out, which matches categoryIdsOf:
                    // what is offered here is also accepted when a terminal is saved.
                    if (const std::optional<long long> id = wholeOf(category.value("CategryId", json())))
                        categories.push_back({{"id", *id}, {"cate_name", text(category.value("CategryName", json()))}});
                });
            }
            return reply({{"success", true}, {"message", "Success"}, {"data", std::move(categories)}});
        });
    route(base + QStringLiteral("/InsertNewKDSTerminalForShop"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "shop_id");
              if (!isSeededShop(m_seed, shopId))
                  return refusal("unknown shop");
              const std::string name = queryValue(request, "terminal_name");
              const std::optional<std::string> ids = categoryIdsOf(m_seed, queryValue(request, "food_category_id"));
              if (blank(name) || !ids)
                  return refusal("a terminal name and categories of the menu are required");
              json &terminals = terminalsOf(m_seed);
              // The new id is one above the highest stored: 1 and 4 give 5, and an empty list
              // gives 1. An unreadable id counts as 0. Once the highest terminal is deleted, its
              // number is handed out again.
              long long next = 1;
              for (const json &terminal : terminals)
                  next = std::max(next, wholeOf(terminal.value("terminal_id", json())).value_or(0) + 1);
              terminals.push_back({{"terminal_id", next},
                                   {"shop_id", wholeOf(json(shopId)).value_or(0)},
                                   {"terminal_name", name},
                                   {"food_category_id", *ids}});
              return accepted();
          });
    route(base + QStringLiteral("/UpdateKdsTerminalsSetting"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              json *terminal = findTerminal(m_seed, request);
              if (!terminal)
                  return refusal("no such terminal");
              const std::string name = queryValue(request, "terminal_name");
              const std::optional<std::string> ids = categoryIdsOf(m_seed, queryValue(request, "food_category_id"));
              // Both values are checked before either is written, so a refused change leaves the
              // terminal as it was. A blank name refuses the change even when only the categories
              // were meant to differ.
              if (blank(name) || !ids)
                  return refusal("a terminal name and categories of the menu are required");
              (*terminal)["terminal_name"] = name;
              (*terminal)["food_category_id"] = *ids;
              return accepted();
          });
    route(base + QStringLiteral("/DeleteKDSTerminalForShop"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              json *terminal = findTerminal(m_seed, request);
              if (!terminal)
                  return refusal("no such terminal");
              // The id is copied because remove_if moves entries over one another; a reference
              // into the list could change its value halfway through the pass.
              const json id = terminal->value("terminal_id", json());
              json &terminals = terminalsOf(m_seed);
              // Entries that stay are moved forward and the tail is cut off, so each entry with
              // this id goes, not just the one found. The terminal pointer must not be used after
              // this.
              terminals.erase(
                  std::remove_if(terminals.begin(), terminals.end(),
                                 [&id](const json &entry) { return entry.value("terminal_id", json()) == id; }),
                  terminals.end());
              return accepted();
          });
}
