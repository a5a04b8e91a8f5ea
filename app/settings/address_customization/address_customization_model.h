#pragma once

#include "core/utils/json_utils.h"

#include <QString>

#include <optional>

namespace settings {

// One field of the shop's delivery-address form as the address screen edits
// it; the forms themselves read the stored copy.
struct AddressCustomizationModel {
    int id = 0;
    int addressMasterId = 0;   // the server's address field; passed through
    QString customLabel;
    int displayPosition = 0;   // ascending
    int isVisible = 0;         // 1 shown, anything else hidden

    // Every key is required, the numbers as JSON integers and the label as a
    // text; throws textform::MapFormError otherwise.
    static AddressCustomizationModel fromJson(const jsonutil::Json &json);
    // The upload form, with the shop id as text.
    jsonutil::Json toJson(const QString &shopId) const;

    AddressCustomizationModel copyWith(std::optional<QString> label, std::optional<int> position = std::nullopt,
                                       std::optional<int> visible = std::nullopt) const;

    friend bool operator==(const AddressCustomizationModel &, const AddressCustomizationModel &) = default;
};

}   // namespace settings
