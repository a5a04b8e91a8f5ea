// The shop's choice groups and variant masters on the stand-in: listing,
// adding, renaming, deleting and switching them. Changes live in the seed
// copy for the length of the run, so that the next list shows them. Like
// the real back end it refuses a name the shop already uses (in any letter
// case) and the delete of a group or variant that items still use.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QString>

#include <algorithm>
#include <optional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::jsonBody;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// The outcome is told by "success" and the message; no status is passed to reply(), so a refused
// name or an unknown id differs from an accepted call only in the body.
QHttpServerResponse masterAnswer(bool success, const std::string &message)
{
    return reply({{"success", success}, {"message", message}});
}

// For requests whose body or shop is unusable, as opposed to a well-formed request that is turned
// down through masterAnswer().
QHttpServerResponse masterBadRequest(const std::string &message)
{
    return reply({{"success", false}, {"message", message}}, QHttpServerResponse::StatusCode::BadRequest);
}

// Reads a whole int after trimming, so " 12 " gives 12. Empty text, "12a" and numbers beyond the
// range of int give nothing, while a negative number is accepted.
std::optional<int> masterNumber(const std::string &value)
{
    bool ok = false;
    const int number = QString::fromStdString(value).trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<int> masterQueryNumber(const QHttpServerRequest &request, const char *name)
{
    return masterNumber(queryValue(request, name));
}

// Trimmed and lower-cased, as the back end compares names.
QString masterKey(const std::string &name)
{
    return QString::fromStdString(name).trimmed().toLower();
}

// Gives the form that is stored: the letter case stays, unlike in masterKey(), which serves
// comparison only. " Large " is stored as "Large" and compared as "large".
std::string masterTrimmed(const std::string &name)
{
    return QString::fromStdString(name).trimmed().toStdString();
}

// Returns the named list inside the seed itself, creating "menu_masters" and the list when they
// are missing or of the wrong type, so even a listing call can add an empty list. ordered_json
// keeps its members in a vector, so creating another list may move this one; don't hold the
// reference across a call for a different name.
json &masterList(json &seed, const char *name)
{
    json &masters = seed["menu_masters"];
    if (!masters.is_object())
        masters = json::object();
    json &entries = masters[name];
    if (!entries.is_array())
        entries = json::array();
    return entries;
}

bool masterIsShop(const json &seed, const std::string &shopId)
{
    // An empty shop id is turned down before the comparison, so it cannot match a seed that has no
    // shop id.
    return !shopId.empty() && shopId == text(seed.value("shop", json::object()).value("shop_id", json()));
}

// Gives one more than the highest id, but never less than floor. With a floor of 301, an empty
// list gives 301, and the ids 301 and 305 give 306. The gaps left by deleted entries are not
// filled.
int masterNextId(const json &entries, const char *idKey, int floor)
{
    int next = floor;
    for (const json &entry : entries)
        next = std::max(next, entry.value(idKey, 0) + 1);
    return next;
}

// An id that could not be read arrives here as nothing and gives null, so callers need only one
// check for both a bad and an unknown id. Once the result is non-null, they may dereference the
// id. The pointer goes into the list and holds until the list grows or shrinks.
json *masterFindById(json &entries, const char *idKey, std::optional<int> id)
{
    if (!id)
        return nullptr;
    for (json &entry : entries) {
        if (entry.value(idKey, 0) == *id)
            return &entry;
    }
    return nullptr;
}

// Serves groups, options and variants alike through the key names. exceptId is the entry being
// renamed, so that it does not clash with itself and "large" can become "Large". Adding passes 0,
// which none of the new ids can be, as they start at 301, 4001 and 8001.
bool masterNameTaken(const json &entries, const char *nameKey, const char *idKey, const std::string &name, int exceptId)
{
    const QString wanted = masterKey(name);
    return std::any_of(entries.begin(), entries.end(), [&](const json &entry) {
        return entry.value(idKey, 0) != exceptId && masterKey(text(entry.value(nameKey, json()))) == wanted;
    });
}

// Every option id of every group, so new ones stay unique.
int masterNextOptionId(const json &groups)
{
    // With 4001 to 4003 in one group and 4004 in another the next id is 4005. Ids must be unique
    // across groups because DeleteChoiceOptionById is given an option id without its group.
    int next = 4001;
    for (const json &group : groups)
        for (const json &option : group.value("choice_options_list", json::array()))
            next = std::max(next, option.value("preference_option_id", 0) + 1);
    return next;
}

// A new option starts switched on and not sold out.
json masterNewOption(int id, const std::string &name)
{
    return {{"preference_option_id", id}, {"option_name", name}, {"is_active", 1}, {"sold_out_flag", 0}};
}

// A switch's 0 or 1, else nothing.
std::optional<int> masterSwitchValue(const QHttpServerRequest &request, const char *name)
{
    const std::optional<int> value = masterQueryNumber(request, name);
    // Any other number, such as 2 or -1, is treated like a missing one, so the switch routes
    // refuse it and store only 0 or 1.
    return value && (*value == 0 || *value == 1) ? value : std::nullopt;
}

}   // namespace

// The handlers capture this, so the object has to outlive its routes. Each fetches its list from
// the seed anew, because references and pointers into a list do not survive the adds and deletes
// of other calls. An id or switch value that can't be read is refused with the same message as an
// unknown entry.
void BackendStub::registerChoiceVariantRoutes()
{
    // Choice groups.
    route(QStringLiteral("/api/BulkEdit/GetChoicesWithOptionWithSoldOut"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json groups = json::array();
              if (masterIsShop(m_seed, queryValue(request, "ShopId"))) {
                  // Each group is copied on purpose: "assigned_items" is taken out of the answer
                  // only and has to stay in the seed, where DeleteChoices reads it.
                  for (json group : masterList(m_seed, "choice_groups")) {
                      group.erase("assigned_items");
                      groups.push_back(std::move(group));
                  }
              }
              // The groups sit one level down: "data" is a list with a single object, whose
              // "choices_list" holds them. An unknown shop gets the same shape with an empty list.
              return reply({{"success", true}, {"data", json::array({{{"choices_list", groups}}})}});
          });
    route(QStringLiteral("/api/MenuMaster/AddChoices"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              // The object test has to come first, as value() throws on any other JSON type.
              if (!body.is_object() || !masterIsShop(m_seed, text(body.value("shop_id", json()))))
                  return masterBadRequest("unknown shop");
              const std::string name = masterTrimmed(text(body.value("preference_name", json())));
              const json options = body.value("choice_options", json::array());
              if (name.empty() || !options.is_array() || options.empty())
                  return masterAnswer(false, "Choice name and at least one option are required");
              json &groups = masterList(m_seed, "choice_groups");
              // Runs before the group is built, so a refused name leaves the list unchanged.
              if (masterNameTaken(groups, "preference_name", "preference_id", name, 0))
                  return masterAnswer(false, "Choice name already exists");
              // "is_active" is taken from the body and falls back to 1 when no number can be read
              // from it. The count of assigned items starts at 0, so a new group can be deleted
              // again.
              json group = {{"preference_id", masterNextId(groups, "preference_id", 301)},
                            {"preference_name", name},
                            {"is_mandatory", 0},
                            {"is_active", masterNumber(text(body.value("is_active", json()))).value_or(1)},
                            {"sold_out_flag", 0},
                            {"choice_options_list", json::array()},
                            {"assigned_items", 0}};
              // Asked for once and then counted up, because the new group is not in the list yet
              // and a second call would return the same id. If the highest id is 4005, the options
              // get 4006, 4007 and so on. Blank names are skipped without using up a number.
              int optionId = masterNextOptionId(groups);
              for (const json &option : options) {
                  const std::string optionName = masterTrimmed(text(option.value("option_name", json())));
                  if (!optionName.empty())
                      group["choice_options_list"].push_back(masterNewOption(optionId++, optionName));
              }
              groups.push_back(std::move(group));
              return masterAnswer(true, "Choice added successfully");
          });
    route(QStringLiteral("/api/MenuMaster/AddChoicesOption"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              json &groups = masterList(m_seed, "choice_groups");
              json *group =
                  masterFindById(groups, "preference_id", masterNumber(text(body.value("preference_id", json()))));
              const std::string name = masterTrimmed(text(body.value("option_name", json())));
              if (!group)
                  return masterAnswer(false, "Choice not found");
              if (name.empty())
                  return masterAnswer(false, "Option name is required");
              json &options = (*group)["choice_options_list"];
              // Option names need to be unique only within their group, so two groups may both
              // offer "Large". The id for the new option, however, is drawn from all groups.
              if (masterNameTaken(options, "option_name", "preference_option_id", name, 0))
                  return masterAnswer(false, "Option name already exists");
              options.push_back(masterNewOption(masterNextOptionId(groups), name));
              return masterAnswer(true, "Option added successfully");
          });
    route(QStringLiteral("/api/MenuMaster/UpdateChoiceName"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json &groups = masterList(m_seed, "choice_groups");
              const std::optional<int> id = masterQueryNumber(request, "choice_id");
              json *group = masterFindById(groups, "preference_id", id);
              const std::string name = masterTrimmed(queryValue(request, "choice_name"));
              if (!group)
                  return masterAnswer(false, "Choice not found");
              if (name.empty())
                  return masterAnswer(false, "Choice name is required");
              // The id can be dereferenced here because a missing or unreadable one has already
              // ended in "Choice not found". Passing it lets the group keep its own name or change
              // only the letter case.
              if (masterNameTaken(groups, "preference_name", "preference_id", name, *id))
                  return masterAnswer(false, "Choice name already exists");
              (*group)["preference_name"] = name;
              return masterAnswer(true, "Choice updated successfully");
          });
    route(QStringLiteral("/api/MenuMaster/DeleteChoices"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json &groups = masterList(m_seed, "choice_groups");
              const std::optional<int> id = masterQueryNumber(request, "Id");
              json *group = masterFindById(groups, "preference_id", id);
              if (!group)
                  return masterAnswer(false, "Choice not found");
              // The real back end says success with its refusal.
              if (group->value("assigned_items", 0) > 0)
                  return masterAnswer(true, "This choice is assigned to items. Please remove it from the items first");
              // remove_if shifts the later groups down over the deleted one, so the group pointer
              // found above must not be used from here on.
              groups.erase(std::remove_if(groups.begin(), groups.end(),
                                          [&](const json &entry) { return entry.value("preference_id", 0) == *id; }),
                           groups.end());
              return masterAnswer(true, "Choice deleted successfully");
          });
    route(QStringLiteral("/api/MenuMaster/DeleteChoiceOptionById"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::optional<int> id = masterQueryNumber(request, "preference_option_id");
              // The request names no group, so each group is searched until one holds the option.
              // An unreadable id matches in none of them and falls through to the refusal at the
              // end.
              for (json &group : masterList(m_seed, "choice_groups")) {
                  json &options = group["choice_options_list"];
                  if (!masterFindById(options, "preference_option_id", id))
                      continue;
                  // The last option stays, so a delete cannot leave a group empty; removing it
                  // takes deleting the whole group.
                  if (options.size() <= 1)
                      return masterAnswer(false, "A choice needs at least one option");
                  options.erase(
                      std::remove_if(options.begin(), options.end(),
                                     [&](const json &entry) { return entry.value("preference_option_id", 0) == *id; }),
                      options.end());
                  return masterAnswer(true, "Option deleted successfully");
              }
              return masterAnswer(false, "Option not found");
          });
    route(QStringLiteral("/api/MenuMaster/ChangeStoreItemChoiceNameStatus"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json *group = masterFindById(masterList(m_seed, "choice_groups"), "preference_id",
                                           masterQueryNumber(request, "choice_id"));
              const std::optional<int> status = masterSwitchValue(request, "status");
              // A bad status is reported with the same message as an unknown group, and nothing is
              // written in either case.
              if (!group || !status)
                  return masterAnswer(false, "Choice not found");
              (*group)["is_active"] = *status;
              return masterAnswer(true, "Status updated");
          });
    route(QStringLiteral("/api/tablorixwd/updateSoldOutPreference"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json *group = masterFindById(masterList(m_seed, "choice_groups"), "preference_id",
                                           masterQueryNumber(request, "preference_id"));
              const std::optional<int> flag = masterSwitchValue(request, "flag");
              // This switch also needs the right shop id, which the status switch above does not
              // ask for. It marks the group only; the flags of its options stay as they are.
              if (!group || !flag || !masterIsShop(m_seed, queryValue(request, "shop_id")))
                  return masterAnswer(false, "Choice not found");
              (*group)["sold_out_flag"] = *flag;
              return masterAnswer(true, "Sold out preference updated");
          });
    route(QStringLiteral("/api/TablorixWD/updateSoldOutPreferenceOpions"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json *group = masterFindById(masterList(m_seed, "choice_groups"), "preference_id",
                                           masterQueryNumber(request, "preference_id"));
              // The option is looked up inside the named group only, so an option id that belongs
              // to another group is not found. The lookup is skipped when there is no group, as
              // the pointer would then be null.
              json *option = group ? masterFindById((*group)["choice_options_list"], "preference_option_id",
                                                    masterQueryNumber(request, "option_id"))
                                   : nullptr;
              const std::optional<int> flag = masterSwitchValue(request, "flag");
              if (!option || !flag)
                  return masterAnswer(false, "Option not found");
              (*option)["sold_out_flag"] = *flag;
              return masterAnswer(true, "Sold out option updated");
          });

    // Variant masters.
    route(QStringLiteral("/api/MenuMaster/GetVariantList"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json variants = json::array();
              if (masterIsShop(m_seed, queryValue(request, "ShopId"))) {
                  // Copied for the same reason as the choice groups: DeleteVariant still needs the
                  // count that is left out of the answer. Here "data" is the plain list, without a
                  // wrapping object.
                  for (json variant : masterList(m_seed, "variants")) {
                      variant.erase("assigned_items");
                      variants.push_back(std::move(variant));
                  }
              }
              return reply({{"success", true}, {"data", variants}});
          });
    route(QStringLiteral("/api/MenuMaster/AddUpdateVariant"), QHttpServerRequest::Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = jsonBody(request);
              if (!body.is_object())
                  return masterBadRequest("a JSON body is required");
              json &variants = masterList(m_seed, "variants");
              // Read ahead of the branch, because adding and renaming both need a name that is not
              // blank.
              const std::string name = masterTrimmed(text(body.value("Size_Name", json())));
              if (name.empty())
                  return masterAnswer(false, "Variant name is required");
              // The presence of "Size_Id" makes the call a rename, which also takes over the sent
              // "Update_Date". The shop id is read only when a variant is added.
              if (body.contains("Size_Id")) {
                  const std::optional<int> id = masterNumber(text(body["Size_Id"]));
                  json *variant = masterFindById(variants, "id", id);
                  if (!variant)
                      return masterAnswer(false, "Variant not found");
                  if (masterNameTaken(variants, "size_name", "id", name, *id))
                      return masterAnswer(false, "Variant name already exists");
                  (*variant)["size_name"] = name;
                  (*variant)["update_date"] = text(body.value("Update_Date", json()));
                  return masterAnswer(true, "Variant updated successfully");
              }
              const std::string shopId = text(body.value("shop_id", json()));
              if (!masterIsShop(m_seed, shopId))
                  return masterBadRequest("unknown shop");
              if (masterNameTaken(variants, "size_name", "id", name, 0))
                  return masterAnswer(false, "Variant name already exists");
              // The new id is worked out before the push, so the entry does not count itself; the
              // first variant in an empty list gets 8001. The shop id is compared as text but
              // stored as a number, 0 if it is not one.
              variants.push_back({{"id", masterNextId(variants, "id", 8001)},
                                  {"shop_id", masterNumber(shopId).value_or(0)},
                                  {"size_name", name},
                                  {"status", 1},
                                  {"assigned_items", 0}});
              return masterAnswer(true, "Variant added successfully");
          });
    route(QStringLiteral("/api/MenuMaster/DeleteVariant"), QHttpServerRequest::Method::Get,
          [this](const QHttpServerRequest &request) {
              json &variants = masterList(m_seed, "variants");
              const std::optional<int> id = masterQueryNumber(request, "Id");
              json *variant = masterFindById(variants, "id", id);
              if (!variant)
                  return masterAnswer(false, "Variant not found");
              // A variant in use is refused with "success" false, whereas DeleteChoices reports
              // its refusal with true, so a caller cannot treat the two answers alike.
              if (variant->value("assigned_items", 0) > 0)
                  return masterAnswer(false, "Variant is assigned to items");
              // The variant pointer is stale once remove_if has moved the entries. The id is known
              // to be set, as the variant was found with it.
              variants.erase(std::remove_if(variants.begin(), variants.end(),
                                            [&](const json &entry) { return entry.value("id", 0) == *id; }),
                             variants.end());
              return masterAnswer(true, "Variant deleted successfully");
          });
}
