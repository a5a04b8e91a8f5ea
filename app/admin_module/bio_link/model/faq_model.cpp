/*
 * Reads questions and their categories leniently, taking defaults for null or absent values and
 * throwing on another kind, and writes questions back as JSON. A question knows its category by
 * id; the category's name and the number of questions are not read from the rows but set
 * afterwards through the two copyWith methods.
 */
#include "admin_module/bio_link/model/faq_model.h"

#include "core/utils/json_utils.h"
#include "admin_module/bio_link/model/bio_link_json.h"

#include <nlohmann/json.hpp>

namespace biolink {

using Json = nlohmann::ordered_json;

namespace {

std::optional<int> faqIntegerAt(const Json &row, const char *key)
{
    return wire::optionalInteger(wire::at(row, key), key);
}

QString faqTextAt(const Json &row, const char *key)
{
    return wire::optionalText(wire::at(row, key), key);
}

}   // namespace

FaqModel FaqModel::fromJson(const Json &json)
{
    wire::requireMap(json);
    FaqModel faq;
    faq.id = faqIntegerAt(json, "id").value_or(0);
    // Left without a value_or, so a missing shop stays distinct from shop 0, and toJson writes it
    // back as null.
    faq.shopId = faqIntegerAt(json, "shop_id");
    faq.label = faqTextAt(json, "label");
    faq.description = faqTextAt(json, "description");
    faq.faqCategoryId = faqIntegerAt(json, "faq_category_id").value_or(0);
    faq.status = faqIntegerAt(json, "status").value_or(0);
    return faq;
}

Json FaqModel::toJson() const
{
    Json body{{"shop_id", shopId ? Json(*shopId) : Json()},
              {"label", jsonutil::toStd(label)},
              {"description", jsonutil::toStd(description)},
              {"faq_category_id", faqCategoryId},
              {"status", status}};
    // A question with id 0 is sent without the key, so a new one is not taken for an existing row
    // 0.
    if (id != 0)
        body["id"] = id;
    return body;
}

FaqModel FaqModel::copyWith(std::optional<QString> name, std::optional<int> newStatus) const
{
    FaqModel copy = *this;
    // The name goes to cateName, which toJson does not write, so changing it affects this copy
    // alone. An empty optional keeps the old value.
    if (name)
        copy.cateName = *name;
    if (newStatus)
        copy.status = *newStatus;
    return copy;
}

FaqCategoryModel FaqCategoryModel::fromJson(const Json &json)
{
    wire::requireMap(json);
    FaqCategoryModel category;
    category.id = faqIntegerAt(json, "id").value_or(0);
    category.faqCategory = faqTextAt(json, "faq_category");
    return category;
}

FaqCategoryModel FaqCategoryModel::copyWith(int count) const
{
    FaqCategoryModel copy = *this;
    // The count is a plain snapshot: it has to be set again when questions are added, moved or
    // deleted.
    copy.faqCount = count;
    return copy;
}

}   // namespace biolink
