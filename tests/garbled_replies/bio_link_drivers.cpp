/*
 * Registers one repository call for each bio link route, so that a test can run it against a
 * garbled reply. BIOLINK_CALL wraps a call on the repository in a callable, and addBioLinkDrivers
 * hands it over with its path and owner; nothing is sent until that callable is run with a client.
 * It then goes through run(), which builds the repository, awaits the call and answers false if an
 * exception came out, otherwise none. The helpers in between build the pictures, items and job
 * postings that the writing calls send.
 */
#include "bio_link_drivers.h"

#include "admin_module/bio_link/repository/bio_link_repository.h"
#include "core/network/api_client.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QImage>

namespace garbledbackoffice {

namespace {

using Json = nlohmann::ordered_json;
using biolink::BioLinkRepository;
using Result = std::optional<bool>;

// Runs one repository call; a refused or unreadable reply fails it.
template<typename Make>
QCoro::Task<Result> run(ApiClient &client, Make make)
{
    // Kept in the coroutine's frame, so it outlasts the awaited call. The callable is taken by
    // value for the same reason: the lambda passed in is a temporary that may be gone by the time
    // the task resumes.
    BioLinkRepository repository(client);
    // An exception thrown inside the awaited task comes out again at the co_await, so both making
    // the call and waiting for it have to stand inside the try.
    try {
        auto calling = make(repository);
        co_await std::move(calling);
    } catch (const std::exception &) {
        // Catches what derives from std::exception; anything else would pass on to whoever awaits
        // this task.
        co_return Result(false);
    }
    // What a read or a flag says of a garbled reply is the state holders' to judge.
    co_return Result();
}

// A small picture in base64, as the forms send a chosen icon or photo.
std::string picture()
{
    QImage image(4, 4, QImage::Format_RGB32);
    // A new image's pixels are undefined until they are filled, so without this the encoded bytes
    // could differ from run to run.
    image.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into the byte array and must be open before the image is saved to
    // it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Plain base64 with no data: prefix in front.
    return png.toBase64().toStdString();
}

// One item serves the adding and the deleting calls of both lists, best selling and recommended
// alike.
biolink::BioLinkItemModel margherita()
{
    biolink::BioLinkItemModel item;
    item.shopId = QStringLiteral("1001");
    item.itemId = 101;
    item.categoryId = 1;
    item.itemName = QStringLiteral("Margherita");
    return item;
}

// An id of 0 means a posting that is not stored yet: posting(0) has no id key and goes to the add
// call, while posting(1) starts with "id": 1 and goes to the update call.
Json posting(int id)
{
    Json body = id ? Json{{"id", id}} : Json::object();
    // Merges the common fields into the body. The Json type keeps the order of insertion, so an id
    // set above stays the first key.
    body.update(Json{{"category_id", 1},
                     {"no_of_position", 2},
                     {"experience_flag", 0},
                     {"start_salary", "1000"},
                     {"end_salary", "1200"},
                     {"skills", "Grill"},
                     {"description", "Evenings"},
                     {"resume_required_flag", 1},
                     {"cover_latter_required_flag", 0},
                     {"cover_letter_type", 1}});
    return body;
}

// The expression must be a call on the name r, which the inner lambda declares. That lambda
// captures nothing, so the arguments can be literals or helpers such as picture(), but not locals
// of the calling function. They are built when the call runs, not when it is registered. Commas
// are fine inside the call's parentheses, where they do not split the macro's argument.
#define BIOLINK_CALL(expression)                                                                                       \
    [](ApiClient &client) -> QCoro::Task<Result> {                                                                     \
        return run(client, [](BioLinkRepository &r) { return expression; });                                           \
    }

}   // namespace

// A path here is only a label for the caller; the repository method decides which route is really
// reached. A new entry therefore needs a method that goes to exactly the path written beside it.
void addBioLinkDrivers(const std::function<void(const char *path, const char *owner, Call call)> &add)
{
    const char *owner = "admin_module/bio_link";
    add("/api/Restauranttree/GetRestaurantShoptree", owner, BIOLINK_CALL(r.getBioLinkSection()));
    add("/api/Restauranttree/AddRestaurantShoptree", owner,
        BIOLINK_CALL(r.addBioLinkSection(Json{{"shop_id", "1001"},
                                              {"label", "Menu PDF"},
                                              {"icon_class", picture()},
                                              {"link_url", "menu.test"},
                                              {"display_position", 5},
                                              {"status", "1"},
                                              {"default_section", "1"}})));
    // Carries the id of an existing section and no icon_class: a changed icon goes through the
    // image route in the next entry.
    add("/api/Restauranttree/UpdateRestaurantShoptree", owner,
        BIOLINK_CALL(r.updateBioLinkSection(Json{{"id", 3},
                                                 {"shop_id", "1001"},
                                                 {"label", "Instagram"},
                                                 {"link_url", "instagram.com/demokitchen"},
                                                 {"display_position", 3}})));
    // Sends the new picture as base64 together with the name of the icon it replaces.
    add("/api/Restauranttree/UpdateRestaurantShoptreeImage", owner,
        BIOLINK_CALL(r.updateBioLinkSectionImage(
            Json{{"id", 3}, {"shop_id", "1001"}, {"icon_class", picture()}, {"old_icon_class", "instagram.svg"}})));
    add("/api/Restauranttree/UpdateRestaurantShoptreeStatus", owner, BIOLINK_CALL(r.updateSectionStatus(3, 0)));
    add("/api/Restauranttree/DeleteRestaurantShoptree", owner, BIOLINK_CALL(r.deleteSection(4)));
    add("/api/Restauranttree/GetRestaurantWebSiteColor", owner, BIOLINK_CALL(r.getColorList()));
    add("/api/Restauranttree/ChangeWebSiteColor", owner,
        BIOLINK_CALL(r.updateWebsiteColor(QStringLiteral("000000,FFFFFF"))));
    add("/api/RecommendItems/GetCategoryListWithItemCount", owner, BIOLINK_CALL(r.getCategoryListWithItem()));
    // The flag picks the list, and with it the route: true is best selling, false is recommended.
    // The add, delete and status calls below follow the same rule, so each of those methods is
    // registered twice.
    add("/api/BestSellingItem/GetBestSellingItemByShopId", owner, BIOLINK_CALL(r.getSelectedItem(true)));
    add("/api/RecommendItems/GetRecommendedItemByShopId", owner, BIOLINK_CALL(r.getSelectedItem(false)));
    add("/api/BestSellingItem/AddBestSellingItems", owner, BIOLINK_CALL(r.addSelectedItems(true, {margherita()})));
    add("/api/RecommendItems/AddRecommendedItems", owner, BIOLINK_CALL(r.addSelectedItems(false, {margherita()})));
    add("/api/BestSellingItem/DeleteBestSellingItem", owner, BIOLINK_CALL(r.deleteSelectedItem(true, margherita())));
    add("/api/RecommendItems/DeleteRecommendedItem", owner, BIOLINK_CALL(r.deleteSelectedItem(false, margherita())));
    add("/api/RestaurantProfile/GetBestSellingItemsStatus", owner, BIOLINK_CALL(r.getWebsideStatus(true)));
    add("/api/RestaurantProfile/GetRecommendedItemsStatus", owner, BIOLINK_CALL(r.getWebsideStatus(false)));
    add("/api/RestaurantProfile/UpdateBestSellingItemsStatus", owner, BIOLINK_CALL(r.updateWebsideStatus(true, 1)));
    add("/api/RestaurantProfile/UpdateRecommendedItemsStatus", owner, BIOLINK_CALL(r.updateWebsideStatus(false, 1)));
    add("/api/RestaurantProfile/GetShopFeedBack", owner, BIOLINK_CALL(r.getFeedback()));
    add("/api/RestaurantProfile/DeleteShopFeedBack", owner, BIOLINK_CALL(r.deleteFeedback(2)));
    add("/api/Restauranttree/GetRestaurantJobRequirement", owner, BIOLINK_CALL(r.getJobRequirement()));
    // The 0 leaves the id out, as the posting is new; the update below passes 1 to name the one it
    // changes.
    add("/api/RestaurantProfile/AddShopJobRequirement", owner, BIOLINK_CALL(r.addJobRequirement(posting(0))));
    add("/api/RestaurantProfile/UpdateShopJobRequirement", owner, BIOLINK_CALL(r.updateJobRequirement(posting(1))));
    add("/api/RestaurantProfile/DeleteShopJobRequirement", owner, BIOLINK_CALL(r.deleteJobRequirement(2)));
    add("/api/RestaurantProfile/GetShopJobCategories", owner, BIOLINK_CALL(r.getJobCategories()));
    add("/api/RestaurantProfile/AddShopJobCategories", owner, BIOLINK_CALL(r.addJobCategory(QStringLiteral("Host"))));
    add("/api/RestaurantProfile/DeleteShopJobCategories", owner, BIOLINK_CALL(r.deleteJobCategory(3)));
    add("/api/RestaurantProfile/GetRestaurantJobApply", owner, BIOLINK_CALL(r.getJobApplication(std::nullopt)));
    add("/api/RestaurantProfile/DeleteShopJobApplied", owner, BIOLINK_CALL(r.deleteJobApplication(2)));
    add("/api/Restauranttree/GetRestaurantTestimonials", owner, BIOLINK_CALL(r.getTestimonials()));
    add("/api/RestaurantProfile/DeleteShopTestimonials", owner, BIOLINK_CALL(r.deleteTestimonial(2)));
    add("/api/RestaurantProfile/UpdateShopTestimonialsStatus", owner, BIOLINK_CALL(r.updateTestimonialStatus(1, 0)));
    add("/api/RestaurantProfile/AddShopTestimonials", owner,
        BIOLINK_CALL(r.addTestimonial(
            Json{{"user_name", "Ana"}, {"user_photo", ""}, {"description", "Lovely"}, {"rating", 5}})));
    add("/api/RestaurantProfile/UpdateShopTestimonials", owner,
        BIOLINK_CALL(r.updateTestimonial(Json{
            {"id", 1}, {"user_name", "Maria Gomez"}, {"user_photo", ""}, {"description", "Lovely"}, {"rating", 5}})));
    // The photo has a route of its own, as the section icons do, and travels under new_photo_file
    // instead of the user_photo key of the two calls above.
    add("/api/RestaurantProfile/UpdateShopTestimonialsImage", owner,
        BIOLINK_CALL(r.updateTestimonialImage(Json{{"id", 1}, {"old_photo", ""}, {"new_photo_file", picture()}})));
    add("/api/Restauranttree/GetFaqCategories", owner, BIOLINK_CALL(r.getFaqCategories()));
    add("/api/Restauranttree/GetFoodShopFaqDetails", owner, BIOLINK_CALL(r.getFaqDetails()));
    // The shop_id key is present but holds a JSON null, unlike the section calls above, which send
    // "1001".
    add("/api/Restauranttree/AddFoodShopFaqDetails", owner,
        BIOLINK_CALL(r.addFaq(
            Json{{"shop_id", nullptr}, {"label", "Q"}, {"description", "A"}, {"faq_category_id", 1}, {"status", 1}})));
    // The same fields as for adding, plus the id of the entry to change.
    add("/api/Restauranttree/UpdateFoodShopFaqDetails", owner,
        BIOLINK_CALL(r.updateFaq(Json{{"shop_id", nullptr},
                                      {"label", "Q"},
                                      {"description", "A"},
                                      {"faq_category_id", 1},
                                      {"status", 1},
                                      {"id", 1}})));
    add("/api/Restauranttree/UpdateFoodShopFaqStatus", owner, BIOLINK_CALL(r.updateFaqStatus(1, 0)));
    add("/api/Restauranttree/DeleteFoodShopFaq", owner, BIOLINK_CALL(r.deleteFaq(2)));
}

}   // namespace garbledbackoffice
