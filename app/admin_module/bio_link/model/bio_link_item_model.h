#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace biolink {

// One menu item of a featured list (best selling or recommended), or of the
// chooser's category list.
struct BioLinkItemModel {
    int categoryId = 0;
    int itemId = 0;   // items are matched by this alone
    QString categoryName;
    QString itemName;
    bool isSelected = false;
    QString shopId;
    int position = 0;   // from 0

    // A saved list's row: capitalised keys first, lower-case ones after.
    static BioLinkItemModel fromSelectItemJson(const nlohmann::ordered_json &json);
    // A category list's row: lower-case keys first; `shopId` is the stored shop.
    static BioLinkItemModel fromJson(const nlohmann::ordered_json &json, const QString &shopId);
    nlohmann::ordered_json toJson() const;
    BioLinkItemModel copyWith(std::optional<bool> selected, std::optional<int> newPosition) const;
};

// One visitor's feedback from the link page.
struct BioLinkFeedbackModel {
    qint64 id = 0;
    QString name;
    QString mobileNo;
    QString emailId;
    QString experience;   // the rating chosen
    QString message;
    QString transDate;   // dd/MM/yyyy; empty when the row has no readable date

    // Values of another JSON kind than their own fail the row (throws).
    static BioLinkFeedbackModel fromJson(const nlohmann::ordered_json &json);
};

}   // namespace biolink
