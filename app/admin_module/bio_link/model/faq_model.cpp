#include "admin_module/bio_link/model/faq_model.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace biolink {

namespace {

using Json = nlohmann::ordered_json;

std::optional<int> faqIntegerAt(const Json &json, const char *key)
{
    const Json &value = textform::at(json, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number_integer())
        throw std::runtime_error(std::string(key) + " is not a whole number");
    return value.get<int>();
}

QString faqTextAt(const Json &json, const char *key)
{
    const Json &value = textform::at(json, key);
    if (value.is_null())
        return QString();
    if (!value.is_string())
        throw std::runtime_error(std::string(key) + " is not a text");
    return jsonutil::toQString(value.get<std::string>());
}

void faqRequireMap(const Json &json)
{
    if (!json.is_object())
        throw std::runtime_error("a row is not a map");
}

}   // namespace

FaqModel FaqModel::fromJson(const Json &json)
{
    faqRequireMap(json);
    FaqModel faq;
    faq.id = faqIntegerAt(json, "id").value_or(0);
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
    if (id != 0)
        body["id"] = id;
    return body;
}

FaqModel FaqModel::copyWith(std::optional<QString> name, std::optional<int> newStatus) const
{
    FaqModel copy = *this;
    if (name)
        copy.cateName = *name;
    if (newStatus)
        copy.status = *newStatus;
    return copy;
}

FaqCategoryModel FaqCategoryModel::fromJson(const Json &json)
{
    faqRequireMap(json);
    FaqCategoryModel category;
    category.id = faqIntegerAt(json, "id").value_or(0);
    category.faqCategory = faqTextAt(json, "faq_category");
    return category;
}

FaqCategoryModel FaqCategoryModel::copyWith(int count) const
{
    FaqCategoryModel copy = *this;
    copy.faqCount = count;
    return copy;
}

}   // namespace biolink
