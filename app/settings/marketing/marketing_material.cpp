/*
 * Reads the service's poster list out of raw reply bytes. readMarketingMaterials parses twice,
 * because the list travels as JSON text inside the "data" string of an outer JSON body, and hands
 * each map of the inner list to fromJson. Replies without posters give an empty list, while
 * unreadable ones give no value and a reason.
 */
#include "settings/marketing/marketing_material.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

namespace settings {

using json = nlohmann::ordered_json;

MarketingMaterial MarketingMaterial::fromJson(const json &value)
{
    MarketingMaterial material;
    const json &ownId = textform::at(value, "food_marketing_material_id");
    // A plain "id" is read only when the poster's own id key is null; if neither gives an integer
    // the id is 0.
    material.id = textform::integerOf(ownId.is_null() ? textform::at(value, "id") : ownId).value_or(0);
    material.title = textform::text(value, "title");
    material.description = textform::text(value, "description");
    material.materialImage = textform::text(value, "material_image");
    return material;
}

bool MarketingMaterial::hasImage() const
{
    // A name that would step out of the poster folder is no image.
    const QString name = materialImage.trimmed();
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

std::optional<QList<MarketingMaterial>> readMarketingMaterials(const QByteArray &raw, QString *error)
{
    QList<MarketingMaterial> materials;
    if (raw.trimmed().isEmpty())
        return materials;
    const std::optional<json> body = jsonutil::parse(raw, error);
    if (!body)
        return std::nullopt;
    const json &data = textform::at(*body, "data");
    if (data.is_null())
        return materials;
    if (!data.is_string()) {
        *error = QStringLiteral("\"data\" is not a text");
        return std::nullopt;
    }
    if (data.get_ref<const std::string &>().empty())
        return materials;
    // The view points into the string held by `body`, which therefore has to outlive this parse.
    const std::optional<json> list = jsonutil::parse(std::string_view(data.get_ref<const std::string &>()), error);
    if (!list)
        return std::nullopt;
    if (!list->is_array()) {
        *error = QStringLiteral("\"data\" holds no list");
        return std::nullopt;
    }
    for (const json &entry : *list) {
        // One bad entry discards the posters already read, so a caller never gets part of a list.
        if (!entry.is_object()) {
            *error = QStringLiteral("a poster is not a map");
            return std::nullopt;
        }
        materials.append(MarketingMaterial::fromJson(entry));
    }
    return materials;
}

}   // namespace settings
