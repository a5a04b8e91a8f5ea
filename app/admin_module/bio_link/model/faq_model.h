#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace biolink {

// One question and its answer, filed under one FAQ category.
struct FaqModel {
    int id = 0;   // 0: not on the server yet
    std::optional<int> shopId;
    QString cateName;   // filled in from the categories, not read
    QString label;
    QString description;
    int faqCategoryId = 0;
    int status = 0;   // 1 shown on the page

    // Absent or null values take their defaults; another kind throws.
    static FaqModel fromJson(const nlohmann::ordered_json &json);
    // shop_id, label, description, faq_category_id, status, then id when not 0.
    nlohmann::ordered_json toJson() const;
    FaqModel copyWith(std::optional<QString> name, std::optional<int> newStatus) const;
};

struct FaqCategoryModel {
    int id = 0;
    QString faqCategory;
    int faqCount = 0;   // the loaded questions filed under it

    static FaqCategoryModel fromJson(const nlohmann::ordered_json &json);
    FaqCategoryModel copyWith(int count) const;
};

}   // namespace biolink
