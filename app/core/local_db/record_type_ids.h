#pragma once

#include <QtGlobal>

#include <array>

// The record types of the local store. A type id and the field indexes of its
// record are the stored format: an id is never changed or given to another
// record type. A record is stored with the tag 32 + its type id.
namespace localdb {

namespace TypeIds {
inline constexpr int OfflineMenuDataModel = 0;
inline constexpr int OfflineStaffDetails = 1;
inline constexpr int OfflineTableListModel = 4;
inline constexpr int SaveAdminLoginData = 6;
inline constexpr int OfflineMenuDealDataModel = 10;
inline constexpr int OfflinePaymentMethodDataModel = 11;
inline constexpr int MenuSection = 12;
inline constexpr int OfflineCustomerDataModel = 13;
inline constexpr int OfflineLocalSocketModel = 15;
inline constexpr int OfflinePendingSocketDataModel = 16;
inline constexpr int OfflineUserModel = 18;
inline constexpr int OfflineShopVoidReasonDataModel = 20;
inline constexpr int OfflineMasterReasonDataModel = 21;
inline constexpr int OfflineVoidReasonDropdownDataModel = 22;
inline constexpr int OfflineVoidKotListModel = 23;
inline constexpr int CouponModel = 24;
inline constexpr int CategoryList = 25;
inline constexpr int ItemList = 26;
inline constexpr int ChargeModel = 27;
inline constexpr int ServiceShape = 28;
inline constexpr int TableChild = 29;
inline constexpr int ServiceModel = 30;
inline constexpr int OfflineFloorModel = 36;
inline constexpr int GroupDiscountDataModel = 37;
inline constexpr int ShopCategoryModel = 38;
inline constexpr int ShopItemModel = 39;
inline constexpr int FoodItemSizeModel = 40;
inline constexpr int FoodItemExtraModel = 41;
inline constexpr int ExtraIngredientModel = 42;
inline constexpr int FoodItemChoiceModel = 43;
inline constexpr int ChoiceOptionModel = 44;
inline constexpr int OfflineVoidKotItemListModel = 45;
inline constexpr int OfflineAddressCustomizationModel = 46;
inline constexpr int MenuModel = 47;
inline constexpr int MenuCategoryModel = 48;
inline constexpr int MenuItemModel = 49;
inline constexpr int MenuItemSizeModel = 50;
inline constexpr int MenuCustomizationModel = 51;
inline constexpr int MenuIngredientModel = 52;
inline constexpr int MenuPreferenceModel = 53;
inline constexpr int MenuPreferenceOptionModel = 54;
inline constexpr int MenuDealModel = 55;
inline constexpr int MenuDealCategoryModel = 56;
inline constexpr int MenuItemTaxModel = 57;
inline constexpr int MenuIngredientSubTypeModel = 58;
inline constexpr int MenuDealGroupModel = 59;
inline constexpr int ActiveOrderModel = 60;
inline constexpr int OrderCustomerModel = 61;
inline constexpr int OrderTaxModel = 62;
inline constexpr int OrderKotModel = 63;
inline constexpr int OrderItemModel = 64;
inline constexpr int OrderItemTaxModel = 65;
inline constexpr int OrderCustomizationIdModel = 66;
inline constexpr int OrderCustomDescModel = 67;
inline constexpr int OrderDealModel = 68;
inline constexpr int OrderDealTaxModel = 69;
inline constexpr int OrderDealItemModel = 70;
inline constexpr int OrderDetailsModel = 71;
inline constexpr int SplitPaymentModel = 72;
inline constexpr int SplitPersonAmountModel = 73;
inline constexpr int MenuDealTaxModel = 74;
inline constexpr int PastOrderModel = 80;
inline constexpr int PastOrderObjectModel = 81;
inline constexpr int HoldOrderModel = 85;
inline constexpr int PersistentPeer = 86;
inline constexpr int PersistentNetworkEvent = 87;
inline constexpr int NotificationModel = 90;
inline constexpr int OfflineCreditCustomerModel = 91;
inline constexpr int OfflineCreditCustomer = 92;
inline constexpr int CustomerDisplaySettingsModel = 96;
inline constexpr int AdCreative = 97;
inline constexpr int DisplayMode = 98;
}   // namespace TypeIds

// One row of the record type table. `fieldCount` is the count its writer puts
// first (0 for the one-byte enumerations); `box` is the box that holds the
// type on its own, empty for a type stored only inside other records.
struct RecordTypeInfo {
    int typeId;
    const char *name;
    int fieldCount;
    bool isEnumeration;
    const char *box;
};

inline constexpr int kRecordTypeCount = 72;
extern const std::array<RecordTypeInfo, kRecordTypeCount> kRecordTypes;

// The row of a type id, or nullptr for an id that is not in use.
const RecordTypeInfo *recordTypeInfo(int typeId);

}   // namespace localdb
