/*
 * Reads one food licence record from the server's JSON, strict about the id and lenient about the
 * two texts, which become empty when there is no value.
 */
#include "admin_module/profile/model/profile_fssai_model.h"

#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace profile {

ProfileFssaiModel ProfileFssaiModel::fromJson(const nlohmann::ordered_json &map)
{
    ProfileFssaiModel record;
    const nlohmann::ordered_json &id = textform::at(map, "id");
    if (!id.is_null()) {
        if (!id.is_number())
            throw textform::MapFormError("\"id\" of a licence is not a number");
        // A fractional id loses its fraction, so 12.0 and 12.9 both give 12; a null id leaves the
        // default 0.
        record.id = id.is_number_integer() ? int(id.get<qint64>()) : int(std::trunc(id.get<double>()));
    }
    record.fssaiNumber = textform::anyTextAt(map, "fssai_number").value_or(QString());
    record.image = textform::anyTextAt(map, "image").value_or(QString());
    return record;
}

}   // namespace profile
