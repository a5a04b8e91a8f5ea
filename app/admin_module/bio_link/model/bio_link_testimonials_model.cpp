#include "admin_module/bio_link/model/bio_link_testimonials_model.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace biolink {

namespace {

using Json = nlohmann::ordered_json;

int testimonialIntegerAt(const Json &json, const char *key)
{
    const Json &value = textform::at(json, key);
    if (!value.is_number_integer())
        throw std::runtime_error(std::string("testimonial ") + key + " is not a whole number");
    return value.get<int>();
}

QString testimonialTextAt(const Json &json, const char *key)
{
    const Json &value = textform::at(json, key);
    if (!value.is_string())
        throw std::runtime_error(std::string("testimonial ") + key + " is not a text");
    return jsonutil::toQString(value.get<std::string>());
}

}   // namespace

BioLinkTestimonialsModel BioLinkTestimonialsModel::fromJson(const Json &json)
{
    BioLinkTestimonialsModel testimonial;
    testimonial.id = testimonialIntegerAt(json, "id");
    testimonial.userName = testimonialTextAt(json, "user_name");
    testimonial.photo = testimonialTextAt(json, "photo");
    testimonial.rating = testimonialIntegerAt(json, "rating");
    testimonial.description = testimonialTextAt(json, "description");
    testimonial.status = testimonialIntegerAt(json, "status");
    return testimonial;
}

BioLinkTestimonialsModel BioLinkTestimonialsModel::copyWith(int newStatus) const
{
    BioLinkTestimonialsModel copy = *this;
    copy.status = newStatus;
    return copy;
}

}   // namespace biolink
