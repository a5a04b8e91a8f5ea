// The menu administration's category calls: the tree, add, rename, delete,
// the status switch and the picture. The seeded menu is the one list of
// categories ("SubCategory" holds the sub-categories, "ParentId" their
// parent), so the counter's next menu download shows every accepted change.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QHttpServerRequest>

#include <functional>

namespace {

using json = nlohmann::ordered_json;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// Every accepted answer carries a "data" key, null when the caller has nothing to return, as after
// a delete or a status switch.
json accepted(json data = nullptr, const char *message = "Success")
{
    return {{"success", true}, {"message", message}, {"data", std::move(data)}};
}

// Has no "data" key, unlike accepted(). Handlers pass an explicit BadRequest status only for a
// body that is not a JSON object; other refusals show in "success" alone.
json refused(const std::string &message)
{
    return {{"success", false}, {"message", message}};
}

// Reads a whole number from a JSON integer or from a string of plain digits, since ids arrive both
// in bodies and as query text. "12" gives 12, while "", "-5", " 12" and "1.5" give nothing. A JSON
// integer may be negative.
std::optional<long long> wholeOf(const json &value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_string()) {
        const std::string &digits = value.get_ref<const std::string &>();
        // Eighteen digits reach at most 999999999999999999, which fits a long long, so std::stoll
        // below cannot throw for range, and the digit test rules out its other exception.
        if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoll(digits);
    }
    return std::nullopt;
}

long long wholeAt(const json &holder, const char *key, long long fallback)
{
    // The key has to be known to exist first, because operator[] on a const json must not be used
    // with a missing key.
    if (!holder.is_object() || !holder.contains(key))
        return fallback;
    return wholeOf(holder[key]).value_or(fallback);
}

bool isShop(const json &seed, const std::string &shopId)
{
    // The empty test comes first so that a request without a shop id cannot match, whatever text()
    // gives for a seed that has no shop id.
    return !shopId.empty() && shopId == text(seed.value("shop", json::object()).value("shop_id", json()));
}

// Walks the tree depth first, a category before its sub-categories, and hands the callback each
// category with the list it sits in. The callback may edit the category, but must not add to or
// erase from the siblings, as the loop is still iterating over them.
void visit(json &categories, const std::function<void(json &category, json &siblings)> &each)
{
    if (!categories.is_array())
        return;
    for (json &category : categories) {
        if (!category.is_object())
            continue;
        each(category, categories);
        if (auto below = category.find("SubCategory"); below != category.end())
            visit(*below, each);
    }
}

// Gives a pointer into the seed, so writing through it changes the menu itself. It holds only
// until the list around the category grows or shrinks. The first match in walking order wins, and
// null means no match.
json *findIn(json &seed, long long id)
{
    json *found = nullptr;
    visit(stubroutes::menuCategories(seed), [&](json &category, json &) {
        // The fallback of -1 keeps a category without a readable id from answering to id 0.
        if (!found && wholeAt(category, "CategryId", -1) == id)
            found = &category;
    });
    return found;
}

// True as soon as one item turns up in the category or at any depth below it. An empty
// sub-category does not count, so a branch of empty categories can still be deleted.
bool holdsItems(const json &category)
{
    if (!category.is_object())
        return false;
    if (const auto items = category.find("ItemListWidget");
        items != category.end() && items->is_array() && !items->empty())
        return true;
    if (const auto below = category.find("SubCategory"); below != category.end() && below->is_array()) {
        for (const json &child : *below) {
            if (holdsItems(child))
                return true;
        }
    }
    return false;
}

// A category as the administration reads it, its sub-categories to any depth.
json adminForm(const json &category, const std::string &shopId)
{
    json children = json::array();
    if (const auto below = category.find("SubCategory"); below != category.end() && below->is_array()) {
        for (const json &child : *below) {
            if (child.is_object())
                children.push_back(adminForm(child, shopId));
        }
    }
    const auto items = category.find("ItemListWidget");
    // Counts the category's own items only; those of its sub-categories appear in the children's
    // own counts. A missing list counts as 0.
    const long long itemCount = items != category.end() && items->is_array() ? (long long)items->size() : 0;
    return {{"id", wholeAt(category, "CategryId", 0)},
            {"shop_id", shopId},
            {"cate_name", text(category.value("CategryName", json()))},
            {"cate_image", text(category.value("CategryImage", json()))},
            {"cate_position", wholeAt(category, "CategryPosition", 0)},
            {"description", text(category.value("Description", json()))},
            {"status", wholeAt(category, "CategryStatus", 1)},
            {"item_count", itemCount},
            {"parent_id", wholeAt(category, "ParentId", 0)},
            {"children", std::move(children)}};
}

// Takes the category out of the list it is in, at any depth.
bool removeFrom(json &categories, long long id)
{
    if (!categories.is_array())
        return false;
    for (auto it = categories.begin(); it != categories.end(); ++it) {
        if (!it->is_object())
            continue;
        if (wholeAt(*it, "CategryId", -1) == id) {
            // Erasing takes the whole branch below the category with it and invalidates the
            // iterator, so the function has to return at once instead of going on with the loop.
            categories.erase(it);
            return true;
        }
        if (auto below = it->find("SubCategory"); below != it->end() && removeFrom(*below, id))
            return true;
    }
    return false;
}

// Compares against categories at every depth, not just the siblings, so a sub-category cannot
// share a name with a top-level one. exceptId leaves out the category being renamed, which may
// therefore keep its own name.
bool nameTaken(json &seed, const std::string &name, long long exceptId)
{
    bool taken = false;
    const std::string wanted = stubroutes::lowered(name);
    visit(stubroutes::menuCategories(seed), [&](json &category, json &) {
        if (wholeAt(category, "CategryId", 0) != exceptId
            && stubroutes::lowered(text(category.value("CategryName", json()))) == wanted)
            taken = true;
    });
    return taken;
}

// One more than the highest id at any depth: 3, 12 and 7 give 13, and an empty menu gives 1. Since
// 0 is never handed out, a parent id of 0 can stand for the top level.
long long nextId(json &seed)
{
    long long highest = 0;
    visit(stubroutes::menuCategories(seed),
          [&highest](json &category, json &) { highest = std::max(highest, wholeAt(category, "CategryId", 0)); });
    return highest + 1;
}

}   // namespace

// Looks up a picture by the name CategoryImageUpload gave it and returns the decoded bytes, or
// nothing for a name that was not uploaded to this object.
std::optional<QByteArray> BackendStub::uploadedCategoryPicture(const QString &fileName) const
{
    const auto found = m_categoryPictures.find(fileName.toStdString());
    if (found == m_categoryPictures.end())
        return std::nullopt;
    return found->second;
}

// The handlers capture this and edit m_seed in place, so the object has to outlive its routes.
// Each one finishes its checks before its first write to a category, so a refusal leaves the
// existing categories as they were.
void BackendStub::registerCategoryRoutes()
{
    const QString base = QStringLiteral("/api/MenuMaster/");
    using Method = QHttpServerRequest::Method;

    route(base + QStringLiteral("GetCategoryShopWiseSubcategories"), Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "ShopId");
              // An unknown shop is answered with success and an empty list, not with a refusal.
              if (!isShop(m_seed, shopId))
                  return reply(accepted(json::array()));
              json data = json::array();
              for (const json &category : stubroutes::menuCategories(m_seed)) {
                  if (category.is_object())
                      data.push_back(adminForm(category, shopId));
              }
              return reply(accepted(std::move(data)));
          });

    // One route adds (no "id") and renames (an "id").
    route(base + QStringLiteral("AddStoreCategoryWithSubCategory"), Method::Post,
          [this](const QHttpServerRequest &request) {
              const json body = stubroutes::jsonBody(request);
              if (!body.is_object())
                  return reply(refused("Unreadable body"), QHttpServerResponse::StatusCode::BadRequest);
              if (!isShop(m_seed, text(body.value("shop_id", json()))))
                  return reply(refused("Unknown shop"));
              const std::string name = text(body.value("cate_name", json()));
              if (name.empty())
                  return reply(refused("Category name is required"));
              // The mere presence of "id" selects the rename. An "id" of null is therefore refused
              // as not found and does not add a category.
              if (body.contains("id")) {
                  const std::optional<long long> id = wholeOf(body["id"]);
                  json *category = id ? findIn(m_seed, *id) : nullptr;
                  if (!category)
                      return reply(refused("Category not found"));
                  // The id is known to be set here, because a category was found with it. The
                  // write below replaces the picture name as well as the category name.
                  if (nameTaken(m_seed, name, *id))
                      return reply(refused("Category already available"));
                  (*category)["CategryName"] = name;
                  (*category)["CategryImage"] = text(body.value("cate_image", json()));
                  return reply(accepted(*id, "Category updated successfully"));
              }
              // No id handed out by nextId() is -1, so the new name is compared with every
              // category.
              if (nameTaken(m_seed, name, -1))
                  return reply(refused("Category already available"));
              // A missing or unreadable parent_id becomes 0 and puts the category at the top
              // level; any other number must belong to an existing category.
              const long long parentId = wholeAt(body, "parent_id", 0);
              json *parent = parentId != 0 ? findIn(m_seed, parentId) : nullptr;
              if (parentId != 0 && !parent)
                  return reply(refused("Parent category not found"));
              const long long id = nextId(m_seed);
              json &siblings = parent ? (*parent)["SubCategory"] : stubroutes::menuCategories(m_seed);
              // operator[] creates a null "SubCategory" on a parent that had none, so it is turned
              // into a list before the push.
              if (!siblings.is_array())
                  siblings = json::array();
              // The position is worked out before the push: in a list of three the new category
              // gets 4.
              siblings.push_back({{"CategryId", id},
                                  {"CategryName", name},
                                  {"CategryImage", text(body.value("cate_image", json()))},
                                  {"CategryStatus", 1},
                                  {"CategryPosition", (long long)siblings.size() + 1},
                                  {"ParentId", parentId},
                                  {"ItemListWidget", json::array()}});
              return reply(accepted(id, "Category added successfully"));
          });

    route(base + QStringLiteral("DeleteCategory"), Method::Get, [this](const QHttpServerRequest &request) {
        const std::optional<long long> id = wholeOf(json(queryValue(request, "CateID")));
        if (!id || !findIn(m_seed, *id))
            return reply(refused("Category not found"));
        // The second lookup cannot be null, as the check above has just found the same id and
        // nothing has changed since.
        if (holdsItems(*findIn(m_seed, *id)))
            return reply(refused("You can't delete this category, it holds items."));
        removeFrom(stubroutes::menuCategories(m_seed), *id);
        return reply(accepted(nullptr, "Category deleted successfully"));
    });

    route(base + QStringLiteral("ChangeStoreCategoryStatus"), Method::Get, [this](const QHttpServerRequest &request) {
        const std::optional<long long> id = wholeOf(json(queryValue(request, "cate_id")));
        const std::string status = queryValue(request, "status");
        json *category = id ? findIn(m_seed, *id) : nullptr;
        if (!category)
            return reply(refused("Category not found"));
        // Only the exact texts "0" and "1" pass. The switch touches this category alone and leaves
        // its sub-categories' status as it is.
        if (status != "0" && status != "1")
            return reply(refused("Unknown status"));
        (*category)["CategryStatus"] = status == "1" ? 1 : 0;
        return reply(accepted(nullptr, "Status updated successfully"));
    });

    // base64 data becomes the category's picture; a link or null leaves the
    // picture as the last rename set it.
    route(base + QStringLiteral("CategoryImageUpload"), Method::Post, [this](const QHttpServerRequest &request) {
        const json body = stubroutes::jsonBody(request);
        if (!body.is_object())
            return reply(refused("Unreadable body"), QHttpServerResponse::StatusCode::BadRequest);
        const std::optional<long long> id = wholeOf(body.value("id", json()));
        json *category = id ? findIn(m_seed, *id) : nullptr;
        if (!category)
            return reply(refused("Category not found"));
        const std::string image = text(body.value("base64Image", json()));
        if (image.empty() || image.rfind("http", 0) == 0)
            return reply(accepted(nullptr, "Image unchanged"));
        // Decoding stops at the first character outside the base64 alphabet instead of skipping
        // it, so text with a "data:image/png;base64," prefix is refused because of its colon.
        const auto decoded =
            QByteArray::fromBase64Encoding(QByteArray::fromStdString(image), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            return reply(refused("Unreadable image"));
        // The running count gives each upload its own name, so a new picture does not overwrite an
        // earlier one. For category 12, a count that rises to 3 gives "category_12_3.png".
        const std::string name =
            "category_" + std::to_string(*id) + "_" + std::to_string(++m_categoryPictureCount) + ".png";
        m_categoryPictures[name] = decoded.decoded;
        (*category)["CategryImage"] = name;
        return reply(accepted(name, "Image uploaded successfully"));
    });
}
