// The menu import and the item photo tool: the menu scanner's upload, which
// answers a menu photo with a scanned menu; the photo enhancer's upload, which
// answers with a link to the picture evened out and sharpened; and the main
// API's menu import, category list and item image save. The import replaces
// the seeded menu and the save writes into it, so the counter's next menu
// download shows them. The two outside services are served here when their addresses are
// not set apart from the main endpoint's.
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QImage>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <memory>

namespace menuscanstub {

using json = nlohmann::ordered_json;
using Status = QHttpServerResponse::StatusCode;
using stubroutes::queryValue;
using stubroutes::reply;
using stubroutes::text;

// The most either service takes of one file.
constexpr qsizetype kMaxFileBytes = 20 * 1024 * 1024;

// The outside services answer a refusal as {"detail": ...}.
QHttpServerResponse serviceRefusal(const std::string &detail, Status status)
{
    return reply({{"detail", detail}}, status);
}

// Without a status argument the reply goes out with the default of reply, so a caller whose client
// looks at the status must pass one, as the menu import does.
json mainRefusal(const std::string &message)
{
    return {{"success", false}, {"message", message}};
}

// An empty id is turned away before the comparison, so a request that names no shop never matches,
// whatever the seed holds.
bool isSeededShop(const json &seed, const std::string &shopId)
{
    return !shopId.empty() && shopId == text(seed.value("shop", json::object()).value("shop_id", json()));
}

// Judges the bytes by decoding them in full, not by a file name or a declared type. Empty or
// damaged bytes give a null image and so false.
bool isPicture(const QByteArray &bytes)
{
    return !QImage::fromData(bytes).isNull();
}

// One dish in the scanner's shape. The import reads "name", "description", "price" and "is_veg"
// back under these same keys, so a renamed key here must be renamed in importedCategories too.
json scannedItem(const char *name, const char *description, double price, bool veg, bool alcohol,
                 const std::string &source)
{
    return {{"name", name},  {"description", description}, {"price", price},
            {"is_veg", veg}, {"is_alcohol", alcohol},      {"source_image", source}};
}

// What the scanner reads off any menu photo: a small café menu.
json scannedCategories(const std::string &source)
{
    const auto category = [](const char *name, json items) {
        // Counted before the list is moved into the object, as a moved-from list no longer has its
        // items.
        const long long count = (long long)items.size();
        return json{{"category", name}, {"item_count", count}, {"items", std::move(items)}};
    };
    // Three categories of 3, 3 and 2 dishes, 8 in all. The menu upload reports that 8 as a literal
    // in "items_extracted", so a dish added or dropped here must change the number there.
    return json::array(
        {category(
             "Starters",
             json::array({scannedItem("Garlic Bread", "Toasted ciabatta with garlic butter", 4.5, true, false, source),
                          scannedItem("Tomato Soup", "With basil and cream", 5.25, true, false, source),
                          scannedItem("Chicken Wings", "Six wings, smoky glaze", 7.95, false, false, source)})),
         category(
             "Mains",
             json::array({scannedItem("Grilled Salmon", "Lemon butter, seasonal greens", 16.5, false, false, source),
                          scannedItem("Mushroom Risotto", "", 12.0, true, false, source),
                          scannedItem("Beef Burger", "Cheddar, pickles, fries", 13.75, false, false, source)})),
         category("Drinks", json::array({scannedItem("Fresh Lemonade", "", 3.5, true, false, source),
                                         scannedItem("House Red Wine", "175 ml glass", 6.0, true, true, source)}))});
}

// Stretches the picture's levels over the full range and sharpens it
// against a softened copy of itself.
QImage enhancedPhoto(QImage image)
{
    // The loops below read each row as QRgb, which needs four bytes to a pixel in this layout. The
    // format is also not premultiplied, so colours can change without regard to alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Only the width is capped, and the height follows in proportion: 2048 x 1536 becomes 1024 x
    // 768, while a narrower picture keeps its size. Smooth scaling may hand back another format,
    // hence the second conversion.
    if (image.width() > 1024)
        image = image.scaledToWidth(1024, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    // Counts the pixels at each grey brightness from 0 to 255; the dark and bright ends are both
    // found from it.
    std::array<long long, 256> histogram{};
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            ++histogram[qGray(line[x])];
    }
    const long long pixels = (long long)width * height;
    int low = 0;
    int high = 255;
    // Climbs from black until at least one percent of the pixels is passed, so a few stray dark
    // ones don't set the dark end. With 1000 pixels the mark is 10: counts of 4, 3 and 5 add up to
    // 4, 7 and 12, and low stops at 2. Under 100 pixels the mark is 0 and low stays 0.
    for (long long seen = 0; low < 255 && (seen += histogram[low]) < pixels / 100;)
        ++low;
    // The same walk down from white for the bright end.
    for (long long seen = 0; high > 0 && (seen += histogram[high]) < pixels / 100;)
        --high;
    // A picture of nearly one brightness is left as it is, since stretching fewer than 8 levels
    // would mostly magnify noise. The test also keeps the division below from meeting a zero span.
    const bool stretch = high - low >= 8;
    // Maps low to 0 and high to 255 and clamps what lies outside. With low 40 and high 200, a
    // value of 120 becomes 80 * 255 / 160 = 127, and 30 falls below zero and becomes 0.
    const auto level = [&](int value) {
        return stretch ? std::clamp((value - low) * 255 / (high - low), 0, 255) : value;
    };
    // All three colours go through the same mapping, though its ends come from the grey
    // brightness; alpha is carried over unchanged.
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(level(qRed(line[x])), level(qGreen(line[x])), level(qBlue(line[x])), qAlpha(line[x]));
    }
    // Halving the picture and scaling it back loses the fine detail, which makes the softened
    // copy. It is taken after the levels are stretched, so both hold comparable values, and it has
    // the same size, so rows and columns match. The lower bound of 1 keeps a one-pixel side from
    // scaling to nothing.
    const QImage soft =
        image.scaled(std::max(1, width / 2), std::max(1, height / 2), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    // Adds three fifths of the difference from the softened value. 120 against 100 becomes 120 +
    // 12 = 132, 250 against 230 would be 262 and is held at 255, and a flat area, where both are
    // equal, does not change.
    const auto sharpen = [](int value, int softened) { return std::clamp(value + (value - softened) * 3 / 5, 0, 255); };
    // Writing in place works because each pixel needs only its own old value and the separate
    // softened copy, never a neighbour already sharpened.
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const QRgb *blur = reinterpret_cast<const QRgb *>(soft.constScanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(sharpen(qRed(line[x]), qRed(blur[x])), sharpen(qGreen(line[x]), qGreen(blur[x])),
                            sharpen(qBlue(line[x]), qBlue(blur[x])), qAlpha(line[x]));
    }
    return image;
}

// Encodes in memory: the buffer writes straight into bytes and must be open before the save. PNG
// loses nothing and keeps the alpha channel.
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Reads an id that may be stored as a number or as a string of digits. Anything else gives 0, so
// callers treat 0 as no id: "42" gives 42, while "12a", "-5", an empty string and a missing key
// give 0.
long long wholeAt(const json &holder, const char *key)
{
    const json &value = holder.is_object() ? holder.value(key, json()) : json();
    if (value.is_number())
        return value.get<long long>();
    if (value.is_string()) {
        const std::string &digits = value.get_ref<const std::string &>();
        // At most 17 digits are let through, which always fit a long long, so stoll cannot throw
        // for range.
        if (!digits.empty() && digits.size() < 18 && digits.find_first_not_of("0123456789") == std::string::npos)
            return std::stoll(digits);
    }
    return 0;
}

// Returns the category's own list, not a copy, and first puts an empty array in place of a missing
// or malformed one. Callers can therefore loop over it or append without checking, but the call
// may change the category.
json &itemsOf(json &category)
{
    json &items = category["ItemListWidget"];
    if (!items.is_array())
        items = json::array();
    return items;
}

// Returns a pointer into the seed, so a write through it changes the menu itself. It holds only
// until the menu is replaced or its lists grow. Null means no item has the id. An id of 0 would
// match items without a readable id, so the caller must rule it out.
json *menuItem(json &seed, long long itemId)
{
    json *found = nullptr;
    stubroutes::eachCategory(stubroutes::menuCategories(seed), [&](json &category) {
        // The walk does not stop at a match, so the test on found is what keeps the first one.
        for (json &item : itemsOf(category))
            if (!found && item.is_object() && wholeAt(item, "ItemId") == itemId)
                found = &item;
    });
    return found;
}

// A value that is not a string counts as empty, so the import skips a category or dish whose name
// is a number or null.
std::string trimmedText(const json &value)
{
    std::string out = value.is_string() ? value.get<std::string>() : std::string();
    // isspace is undefined for negative values, which the bytes of accented UTF-8 letters can be
    // as plain char, hence the unsigned parameter.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    out.erase(out.begin(), std::find_if_not(out.begin(), out.end(), blank));
    // base() turns the reverse position into the one just past the last character kept. For text
    // of blanks only, the line above has already emptied the string and this erases nothing.
    out.erase(std::find_if_not(out.rbegin(), out.rend(), blank).base(), out.end());
    return out;
}

// Only a JSON number counts as a price; text, null or a missing price gives 0.
double priceOf(const json &value)
{
    if (value.is_number())
        return value.get<double>();
    return 0;
}

// The menu the import makes: its categories and items, and only those. A
// category or a dish named twice in the import is listed once, the later
// entry winning. New ids continue past the highest of the menu replaced, so
// no new item takes the id that past orders name an old one by. Empty when
// the import names no category.
json importedCategories(json &seed, const json &categories)
{
    // Both counters hold the highest id in use and are raised before each use: if the old menu's
    // top item id is 118, the first new dish gets 119, and with an empty menu numbering starts at
    // 1.
    long long nextCategoryId = 0;
    long long nextItemId = 0;
    stubroutes::eachCategory(stubroutes::menuCategories(seed), [&](json &category) {
        nextCategoryId = std::max(nextCategoryId, wholeAt(category, "CategryId"));
        for (const json &item : itemsOf(category))
            nextItemId = std::max(nextItemId, wholeAt(item, "ItemId"));
    });
    // The new list is built apart from the shop's menu, so an import refused for having no named
    // category leaves the old dishes in place.
    json top = json::array();
    for (const json &scanned : categories) {
        const std::string name = scanned.is_object() ? trimmedText(scanned.value("category", json())) : std::string();
        if (name.empty())
            continue;
        // Looks for the name among the categories already made. At most one can match, as a new
        // one is added only when none did. A repeated category keeps its first id, position and
        // spelling, and its dishes join the same list.
        json *category = nullptr;
        for (json &existing : top)
            if (stubroutes::lowered(text(existing.value("CategryName", json()))) == stubroutes::lowered(name))
                category = &existing;
        if (!category) {
            // The position is worked out before the entry is added, so the first category gets 0 +
            // 1 = 1.
            top.push_back({{"CategryId", ++nextCategoryId},
                           {"CategryName", name},
                           {"CategryImage", ""},
                           {"CategryStatus", 1},
                           {"CategryPosition", (long long)top.size() + 1},
                           {"ParentId", 0},
                           {"ItemListWidget", json::array()}});
            // Taken after push_back, which may move the array's elements; a pointer from before it
            // could dangle. For the same reason the search above starts afresh for each scanned
            // category.
            category = &top.back();
        }
        const long long categoryId = wholeAt(*category, "CategryId");
        const json &dishes = scanned.value("items", json::array());
        // Items that are not an array count as none, and the category is still listed, with no
        // dishes.
        for (const json &dish : dishes.is_array() ? dishes : json::array()) {
            const std::string dishName = dish.is_object() ? trimmedText(dish.value("name", json())) : std::string();
            if (dishName.empty())
                continue;
            // Searched within this category only, so the same dish under two categories becomes
            // two items with ids of their own.
            json *item = nullptr;
            for (json &existing : itemsOf(*category))
                if (stubroutes::lowered(text(existing.value("ItemName", json()))) == stubroutes::lowered(dishName))
                    item = &existing;
            if (!item) {
                const long long id = ++nextItemId;
                // The counter's discounts match an item's category by "item_category_id".
                itemsOf(*category).push_back({{"ItemId", id},
                                              {"MenuItemId", id},
                                              {"item_category_id", categoryId},
                                              {"ItemName", dishName},
                                              {"ItemImage", ""},
                                              {"item_code", ""},
                                              {"SizeId", ""},
                                              {"item_tax_list", json::array()},
                                              {"status", 1},
                                              {"barcode", ""},
                                              {"open_price", 0},
                                              {"Unit", ""},
                                              {"mark_sold_out", 0},
                                              {"sold_out_flag", 0},
                                              {"IsSizeAvailable", 0}});
                item = &itemsOf(*category).back();
            }
            // Set for new and repeated dishes alike, which is how the later entry wins: a soup
            // listed at 5.25 and again at 6.0 stays one item with its first id and a price of 6.0.
            // Only a JSON true makes a dish vegetarian; 1 or "true" does not.
            const bool veg = dish.value("is_veg", json(false)) == json(true);
            (*item)["Description"] = text(dish.value("description", json()));
            (*item)["Price"] = priceOf(dish.value("price", json()));
            (*item)["IsVeg"] = veg ? 1 : 0;
            (*item)["NonVegType"] = veg ? 0 : 1;
        }
    }
    return top;
}

}   // namespace menuscanstub

void BackendStub::registerMenuScanRoutes()
{
    // Named one by one: a using-directive would meet the same names of the
    // route files that share this file's unity batch.
    using menuscanstub::enhancedPhoto;
    using menuscanstub::importedCategories;
    using menuscanstub::isPicture;
    using menuscanstub::isSeededShop;
    using menuscanstub::json;
    using menuscanstub::kMaxFileBytes;
    using menuscanstub::mainRefusal;
    using menuscanstub::menuItem;
    using menuscanstub::pngOf;
    using menuscanstub::scannedCategories;
    using menuscanstub::serviceRefusal;
    using menuscanstub::Status;
    using menuscanstub::wholeAt;
    using stubroutes::FormPart;
    using stubroutes::formParts;
    using stubroutes::queryValue;
    using stubroutes::reply;
    using stubroutes::text;
    using Method = QHttpServerRequest::Method;
    // The handlers run after this method has returned, so they hold a pointer to the member.
    // Through it they share the scan and picture counters and the enhanced pictures.
    MenuScanState *const state = &m_menuScan;

    route(QStringLiteral("/upload-menu"), Method::Post, [this, state](const QHttpServerRequest &request) {
        const std::optional<QList<FormPart>> parts = formParts(request);
        if (!parts)
            return serviceRefusal("The upload is not a multipart form", Status::BadRequest);
        // The query's shop id comes first; the form field of that name is used only when the query
        // has none.
        std::string shopId = queryValue(request, "shop_id");
        // These point into parts, which must stay alive and unchanged until the reply is built.
        QList<const FormPart *> files;
        for (const FormPart &part : *parts) {
            if (part.name == "shop_id" && shopId.empty())
                shopId = part.body.toStdString();
            if (part.name == "files" && !part.fileName.empty())
                files.append(&part);
        }
        if (shopId.empty())
            return serviceRefusal("shop_id is required", Status::UnprocessableEntity);
        if (files.isEmpty())
            return serviceRefusal("No files were uploaded", Status::UnprocessableEntity);
        // Every file is checked before the scan is numbered, so one bad file refuses the whole
        // upload and uses up no menu id. A file of exactly the limit still passes.
        for (const FormPart *file : std::as_const(files)) {
            if (file->body.size() > kMaxFileBytes)
                return serviceRefusal(file->fileName + " is larger than 20 MB", Status::PayloadTooLarge);
            if (!file->body.startsWith("%PDF-") && !isPicture(file->body))
                return serviceRefusal(file->fileName + " is not an image or a PDF document",
                                      Status::UnsupportedMediaType);
        }
        const std::string menuId = "menu_" + std::to_string(++state->scans);
        json processed = json::array();
        json images = json::array();
        std::string source;
        for (qsizetype i = 0; i < files.size(); ++i) {
            // The scan number and the file's place make the saved name distinct even when two
            // files share a name: the second file of scan 3, lunch.jpg, becomes
            // menu_3_2_lunch.jpg.
            const std::string saved = menuId + "_" + std::to_string(i + 1) + "_" + files[i]->fileName;
            if (i == 0)
                source = saved;
            // The first file is credited with all the dishes and the rest with none, so the
            // per-file counts add up to "total_items".
            processed.push_back({{"filename", files[i]->fileName},
                                 {"saved_filename", saved},
                                 {"items_extracted", i == 0 ? 8 : 0},
                                 {"skipped_duplicate", false}});
            images.push_back(
                {{"filename", files[i]->fileName},
                 {"path", "uploads/" + saved},
                 {"url", "/uploads/" + saved},
                 {"size", (long long)files[i]->body.size()},
                 {"hash", QCryptographicHash::hash(files[i]->body, QCryptographicHash::Md5).toHex().toStdString()}});
        }
        json categories = scannedCategories(source);
        long long items = 0;
        for (const json &category : categories)
            items += (long long)category["items"].size();
        // The braces are evaluated from left to right, so "total_categories" reads the size before
        // the list is moved further down. The average divides by the file count, which cannot be 0
        // because an empty upload was refused above.
        return reply({{"status", "success"},
                      {"processing_time_seconds", 1.84},
                      {"shop_id", shopId},
                      {"menu_id", menuId},
                      {"total_files", (long long)files.size()},
                      {"total_items", items},
                      {"total_categories", (long long)categories.size()},
                      {"files_processed", std::move(processed)},
                      {"categories", std::move(categories)},
                      {"images", std::move(images)},
                      {"performance_metrics",
                       {{"total_processing_time_seconds", 1.84},
                        {"upload_time_seconds", 0.12},
                        {"extraction_time_seconds", 1.65},
                        {"avg_time_per_image_seconds", 1.84 / double(files.size())},
                        {"items_per_second", double(items) / 1.84},
                        {"concurrent_workers", 4},
                        {"optimization_enabled", true}}}});
    });

    route(QStringLiteral("/api/v1/upload"), Method::Post, [state](const QHttpServerRequest &request) {
        const std::optional<QList<FormPart>> parts = formParts(request);
        if (!parts)
            return serviceRefusal("The upload is not a multipart form", Status::BadRequest);
        // Only the first part named "files" is enhanced; later ones are ignored.
        const FormPart *photo = nullptr;
        for (const FormPart &part : *parts)
            if (part.name == "files" && !photo)
                photo = &part;
        if (!photo)
            return serviceRefusal("No file was uploaded", Status::UnprocessableEntity);
        if (photo->body.size() > kMaxFileBytes)
            return serviceRefusal(photo->fileName + " is larger than 20 MB", Status::PayloadTooLarge);
        const QImage picture = QImage::fromData(photo->body);
        if (picture.isNull())
            return serviceRefusal(photo->fileName + " is not an image", Status::UnsupportedMediaType);
        const std::string name = "enhanced_" + std::to_string(++state->enhanced) + ".png";
        // Kept in memory under the name that the reply's link ends in; the download route finds
        // the picture by exactly that name. The result is PNG whatever format was sent.
        state->enhancedPictures[name] = pngOf(enhancedPhoto(picture));
        return reply({{"success", true},
                      {"data",
                       {{"processed", json::array({{{"filename", photo->fileName},
                                                    {"download_url", "/api/v1/download/" + name}}})}}}});
    });

    // The last part of the path is only a key into the map of enhanced pictures, so a name the
    // upload did not hand out answers 404.
    route(QStringLiteral("/api/v1/download/<arg>"), Method::Get, [state](const QString &file) {
        const auto found = state->enhancedPictures.find(file.toStdString());
        if (found == state->enhancedPictures.end())
            return serviceRefusal("Not found", Status::NotFound);
        return QHttpServerResponse("image/png", found->second);
    });

    // The import answers 200 only for a menu it took: the app reads nothing
    // else of the reply.
    route(QStringLiteral("/api/MenuMaster/AddMenuInTable"), Method::Post, [this](const QHttpServerRequest &request) {
        const json body = stubroutes::jsonBody(request);
        if (!body.is_object() || !body.value("categories", json()).is_array())
            return reply(mainRefusal("The menu is not a JSON object with categories"), Status::BadRequest);
        // A shop made by a sign-up imports into its own menu.
        const std::string shopId = text(body.value("shop_id", json()));
        const bool seeded = isSeededShop(m_seed, shopId);
        // Both kinds of shop hold their menu in the same shape, so the rest of the import works
        // through this one pointer. It is null for an id that belongs to neither.
        json *shop = seeded ? &m_seed : signedUpShop(shopId);
        if (!shop)
            return reply(mainRefusal("Unknown shop"), Status::BadRequest);
        // Must run before the menu is replaced, since it reads the old menu's ids to number the
        // new entries.
        json categories = importedCategories(*shop, body["categories"]);
        if (categories.empty())
            return reply(mainRefusal("The menu has no category with a name"), Status::BadRequest);
        // Both counts are taken here because the list is moved into the shop below.
        long long items = 0;
        for (const json &category : categories)
            items += (long long)category["ItemListWidget"].size();
        const long long categoryCount = (long long)categories.size();
        // The import replaces the menu, as the import screen tells the owner:
        // the items before it go, and the deals made of them with them.
        (*shop)["menu"] = {{"CategoryList", std::move(categories)}, {"DealList", json::array()}};
        // Only the seeded shop's import resets these details; a signed-up shop's import leaves
        // them alone.
        if (seeded)
            m_itemDetails = json::object();
        return reply({{"success", true},
                      {"message", "Menu added successfully"},
                      {"data", {{"categories", categoryCount}, {"items", items}}}});
    });

    route(QStringLiteral("/api/MenuMaster/GetCategoryShopWise"), Method::Get,
          [this](const QHttpServerRequest &request) {
              const std::string shopId = queryValue(request, "ShopId");
              json data = json::array();
              // An unknown shop is not refused: it gets a success with an empty list.
              json *shop = isSeededShop(m_seed, shopId) ? &m_seed : signedUpShop(shopId);
              if (shop)
                  stubroutes::eachCategory(stubroutes::menuCategories(*shop), [&](json &category) {
                      // The id goes out as a number even where the menu holds it as digits, and a
                      // category without a status is reported as 1.
                      data.push_back({{"id", wholeAt(category, "CategryId")},
                                      {"shop_id", shopId},
                                      {"cate_name", text(category.value("CategryName", json()))},
                                      {"cate_image", text(category.value("CategryImage", json()))},
                                      {"status", category.value("CategryStatus", json(1))}});
                  });
              return reply({{"success", true}, {"message", "Success"}, {"data", std::move(data)}});
          });

    // The photo tool's picture becomes the item's picture, kept as the item
    // saves keep theirs.
    route(
        QStringLiteral("/api/MenuMaster/ItemImageUpload"), Method::Post,
        [this, state](const QHttpServerRequest &request) {
            const json body = stubroutes::jsonBody(request);
            if (!body.is_object())
                return reply(mainRefusal("Unreadable body"), Status::BadRequest);
            // Signed-up shops are not looked up here, unlike in the import, so only the seeded
            // menu's items can take a picture.
            if (!isSeededShop(m_seed, text(body.value("shop_id", json()))))
                return reply(mainRefusal("Unknown shop"));
            const long long itemId = wholeAt(body, "id");
            json *item = itemId > 0 ? menuItem(m_seed, itemId) : nullptr;
            if (!item)
                return reply(mainRefusal("Item not found"));
            const std::string base64 = text(body.value("base64Image", json()));
            // Decoding stops at the first character outside the base64 alphabet, so text that
            // still has a "data:image/png;base64," prefix is refused.
            const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(base64),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            if (base64.empty() || !decoded || !isPicture(decoded.decoded))
                return reply(mainRefusal("The image is not a picture in base64"));
            // The running number gives each save a new name, so a second picture for item 42 does
            // not reuse the first one's.
            const std::string name =
                "item_" + std::to_string(itemId) + "_" + std::to_string(++state->itemPictures) + ".png";
            // Neither a missing nor an empty result reaches the item, so a failed save leaves its
            // earlier picture in place.
            const std::optional<std::string> kept = keepPostedPicture({{"base64_image", base64}, {"item_image", name}});
            if (!kept || kept->empty())
                return reply(mainRefusal("The image could not be kept"));
            (*item)["ItemImage"] = *kept;
            return reply({{"success", true}, {"message", "Image uploaded successfully"}, {"data", *kept}});
        });
}
