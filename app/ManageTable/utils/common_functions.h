#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace managetable {

// Turning the services-with-tables reply into stored service records.
class CommonFunctions {
public:
    // One record per service and section name, in the order the sections
    // first appear, each holding that section's tables of every floor; a
    // service without tables gives none. Throws textform::MapFormError when
    // a service has no text "service_icon" or a "no_of_person" is no integer.
    static QList<shop::ServiceModel> convertJsonToServiceModels(const nlohmann::ordered_json &list);
    // A real, an integer or a numeric text as a real; none, 0 and 0.0 give none.
    static std::optional<double> parseDouble(const nlohmann::ordered_json &value);
    static std::optional<QString> getIconFromString(const QString &word);
};

} // namespace managetable
