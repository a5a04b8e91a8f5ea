#pragma once

#include "admin_module/item_deal/model/item_deal_models.h"

#include <QStringList>

#include <optional>

namespace tax {
struct FoodShopTaxModel;
}

namespace itemdeal {

// The labels of the order types a deal is offered for, as the editor holds them.
inline constexpr char kDineIn[] = "Dine In";
inline constexpr char kTakeAway[] = "Take Away";
inline constexpr char kDelivery[] = "Delivery";

struct AddDealInput {
    QString description;
    QString mrpText;
    QString name;
    QString priceText;
    QString statusText;   // "1" or "0"
    QList<ItemGroupModel> groups;
    double totalPrice = 0;
    QStringList orderTypes;
    QList<tax::FoodShopTaxModel> selectedTaxes;
    QString shopId;
};

struct UpdateDealInput {
    QList<ItemGroupModel> groups;
    QString description;
    int dealId = 0;
    QString imageName;
    std::optional<double> mrp;   // given and above 0
    QString name;
    double price = 0;
    double totalPrice = 0;
    bool active = true;
    QStringList orderTypes;
    QList<ItemGroupList> storedGroups;
    QList<TaxList> storedTaxes;
    QList<tax::FoodShopTaxModel> selectedTaxes;
    QString shopId;
};

// The create and update bodies of a deal, built from the editor's state;
// their keys and the kinds of their values are the server's and differ
// between the two.
class DealRequestService {
public:
    static Json buildAddDealBody(const AddDealInput &input);
    static Json buildUpdateDealBody(const UpdateDealInput &input);

    // "Dine In", "Take Away" and "Delivery" as "2", "1" and "5", in that order, joined with ",".
    static QString buildOrderMethod(const QStringList &orderTypes);
    // A whole number as a JSON integer (100), any other as a decimal (12.5).
    static Json number(double value);
    // The size a chosen item is sent with: its chosen size, else its first, else its own.
    static int sizeIdOf(const selectitem::SelectedItem &item);
};

}   // namespace itemdeal
