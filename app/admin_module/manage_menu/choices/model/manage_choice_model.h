#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

namespace managechoice {

using Json = nlohmann::ordered_json;

// The lenient whole number of the menu masters' replies: a JSON integer as
// it is, any other number truncated, null gives `fallback`, anything else is
// read as decimal text ("2.5" and "abc" give `fallback`).
int lenientInt(const Json &value, int fallback = 0);

// The value of the first listed key that is present and not null, or null.
const Json &firstPresent(const Json &map, std::initializer_list<const char *> keys);

struct ManageChoiceOptionModel {
    int optionId = 0;
    QString optionName;
    int isActive = 1;
    int soldOutFlag = 0;

    static ManageChoiceOptionModel fromJson(const Json &map);
    ManageChoiceOptionModel copyWith(int newSoldOutFlag) const;

    bool operator==(const ManageChoiceOptionModel &other) const = default;
};

struct ManageChoiceModel {
    int choiceId = 0;
    QString choiceName;
    int isMandatory = 0;   // carried, never edited here
    int isActive = 1;
    int soldOutFlag = 0;
    QList<ManageChoiceOptionModel> options;

    // Options without a name (or named "null") are left out.
    static ManageChoiceModel fromJson(const Json &map);
    ManageChoiceModel copyWith(std::optional<QString> newName = std::nullopt,
                               std::optional<int> newIsActive = std::nullopt,
                               std::optional<QList<ManageChoiceOptionModel>> newOptions = std::nullopt,
                               std::optional<int> newSoldOutFlag = std::nullopt) const;

    // isMandatory takes no part: the screens only show the rest.
    bool operator==(const ManageChoiceModel &other) const;
};

size_t qHash(const ManageChoiceOptionModel &option, size_t seed = 0);
size_t qHash(const ManageChoiceModel &choice, size_t seed = 0);

}   // namespace managechoice
