/*
 * Reads a testimonial row strictly, so a missing key or a value of another kind throws, and makes
 * copies that differ in their status alone.
 */
#include "admin_module/bio_link/model/bio_link_testimonials_model.h"

#include "admin_module/bio_link/model/bio_link_json.h"

#include <nlohmann/json.hpp>

namespace biolink {

using Json = nlohmann::ordered_json;

BioLinkTestimonialsModel BioLinkTestimonialsModel::fromJson(const Json &json)
{
    // The read either assigns every field or throws, so the default rating of 5 never stands in
    // for a missing one.
    BioLinkTestimonialsModel testimonial;
    testimonial.id = wire::requiredInteger(json, "id");
    testimonial.userName = wire::requiredText(json, "user_name");
    testimonial.photo = wire::requiredText(json, "photo");
    testimonial.rating = wire::requiredInteger(json, "rating");
    testimonial.description = wire::requiredText(json, "description");
    testimonial.status = wire::requiredInteger(json, "status");
    return testimonial;
}

BioLinkTestimonialsModel BioLinkTestimonialsModel::copyWith(int newStatus) const
{
    BioLinkTestimonialsModel copy = *this;
    copy.status = newStatus;
    return copy;
}

}   // namespace biolink
