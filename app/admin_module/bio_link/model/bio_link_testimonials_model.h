#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

namespace biolink {

// One customer testimonial of the link page.
struct BioLinkTestimonialsModel {
    int id = 0;
    QString userName;
    QString photo;   // the stored photo's file name; may be empty
    int rating = 5;
    QString description;
    int status = 0;   // 1 shown on the page

    // Every key must be there with its own kind; throws otherwise.
    static BioLinkTestimonialsModel fromJson(const nlohmann::ordered_json &json);
    BioLinkTestimonialsModel copyWith(int newStatus) const;
};

}   // namespace biolink
