// The service's marketing posters on the admin endpoint: the list, whose
// "data" is the list's JSON text, and the poster images, kept in the store
// (first taken from the small JPEG files beside the seed).
#include "backend_stub.h"
#include "route_helpers.h"
#include "stub_route.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

using json = nlohmann::ordered_json;

// Each name is the file's name in the poster folder, the key of its image in the state and the end
// of its address. It must also equal the material_image of its list entry.
const char *const kPosterFiles[] = {"weekend_offer.jpg", "free_delivery.jpg", "new_menu.jpg"};

// Fills in only what the state lacks, so it can run on each start without overwriting a kept list
// or image.
void seedPosters(json &seed)
{
    json &posters = seed["marketing_posters"];
    if (!posters.is_object())
        posters = json::object();
    // The test is for the key, so a list that is there but empty stays empty. The last entry has
    // no image, and no file in kPosterFiles belongs to it.
    if (!posters.contains("materials"))
        posters["materials"] = json::array({
            {{"food_marketing_material_id", 1},
             {"title", "Weekend Offer"},
             {"description", "20% off every order on Saturdays and Sundays. Print it for the counter or share it."},
             {"material_image", "weekend_offer.jpg"}},
            {{"food_marketing_material_id", 2},
             {"title", "Free Delivery"},
             {"description", "Free home delivery on orders over $25."},
             {"material_image", "free_delivery.jpg"}},
            {{"food_marketing_material_id", 3},
             {"title", "New on the Menu"},
             {"description", "Introduce the Falafel Bowl to your guests."},
             {"material_image", "new_menu.jpg"}},
            {{"food_marketing_material_id", 4},
             {"title", "Refer a Friend"},
             {"description", "Coming soon: the artwork is being made."},
             {"material_image", ""}},
        });
    // Take this reference only after "materials" is in place: ordered_json keeps its members in a
    // vector, so adding one can move the others and leave earlier references dangling.
    json &images = posters["images"];
    if (!images.is_object())
        images = json::object();
    const QDir folder(QStringLiteral(TABLORIX_STUB_POSTER_FOLDER));
    for (const char *name : kPosterFiles) {
        if (images.contains(name))
            continue;
        QFile file(folder.filePath(QString::fromLatin1(name)));
        // The image is kept as base64 because a JSON text cannot hold arbitrary bytes. A file that
        // cannot be opened is passed over; its name stays missing, so the next start tries again,
        // and until then its address answers 404.
        if (file.open(QIODevice::ReadOnly))
            images[name] = file.readAll().toBase64().toStdString();
    }
}

}   // namespace

void BackendStub::registerMarketingRoutes()
{
    // Has to run before the handlers are used, because they read both members without checking
    // that they exist.
    seedPosters(m_seed);
    route(
        QStringLiteral("/api/TablorixRMS/GetMarketingMaterialRMS"), QHttpServerRequest::Method::Get,
        [this](const QHttpServerRequest &request) {
            const json &materials = m_seed["marketing_posters"]["materials"];
            const bool posters = stubroutes::queryValue(request, "type") == "1";
            // Any type other than "1" gets the text "[]". dump() is what turns the list into text,
            // so the client has to parse "data" a second time.
            return stubroutes::reply({{"message", "SUCCESS"}, {"data", (posters ? materials : json::array()).dump()}});
        });
    route(QStringLiteral("/MarketingMaterialPosterImages/<arg>"), QHttpServerRequest::Method::Get,
          [this](const QString &file) {
              const json &images = m_seed["marketing_posters"]["images"];
              // The name is looked up as a key among the kept images and is not used as a path, so
              // files on disk are not read here.
              const auto found = images.find(file.toStdString());
              if (found == images.end() || !found->is_string())
                  return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
              return QHttpServerResponse("image/jpeg",
                                         QByteArray::fromBase64(QByteArray::fromStdString(found->get<std::string>())));
          });
}
