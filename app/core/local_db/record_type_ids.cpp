/*
 * Keeps one constant table with a row for each record type of the local store and finds the row of
 * a type id in it. The table is built from constants and nothing here changes it, so lookups need
 * no setup and may come in any order. A lookup hands out a pointer into the table itself, so the
 * row lives as long as the program and two lookups of one id give the same address.
 */
#include "core/local_db/record_type_ids.h"

namespace localdb {

// The rows follow the TypeIds constants, one each, in ascending id order. A row more than
// kRecordTypeCount does not compile, but a row fewer does: it leaves a zeroed row with type id 0
// and a null name at the end. A new type therefore needs its constant, its row and a raised count
// together. The box name is a string of its own and need not match the type name: ServiceModel is
// kept in services, OfflineFloorModel in floors. A type without a box has an empty string there,
// not a null pointer.
const std::array<RecordTypeInfo, kRecordTypeCount> kRecordTypes = {{
    {TypeIds::OfflineMenuDataModel, "OfflineMenuDataModel", 1, false, "offlineHiveDatabase"},
    {TypeIds::OfflineStaffDetails, "OfflineStaffDetails", 6, false, "OfflineStaffDatabase"},
    {TypeIds::OfflineTableListModel, "OfflineTableListModel", 24, false, "offlineTableListDatabase"},
    {TypeIds::SaveAdminLoginData, "SaveAdminLoginData", 2, false, "offlineSaveAdminLoginData"},
    {TypeIds::OfflineMenuDealDataModel, "OfflineMenuDealDataModel", 1, false, "offlineMenuDealHiveDatabase"},
    {TypeIds::OfflinePaymentMethodDataModel, "OfflinePaymentMethodDataModel", 5, false, "OfflinePaymentMethodDatabase"},
    {TypeIds::MenuSection, "MenuSection", 1, false, "menuSection"},
    {TypeIds::OfflineCustomerDataModel, "OfflineCustomerDataModel", 11, false, "OfflineCustomerDataModel"},
    {TypeIds::OfflineLocalSocketModel, "OfflineLocalSocketModel", 5, false, "OfflineLocalSocketModel"},
    {TypeIds::OfflinePendingSocketDataModel, "OfflinePendingSocketDataModel", 4, false, "OfflinePendingSocketDataModel"},
    {TypeIds::OfflineUserModel, "OfflineUserModel", 12, false, "OfflineUserModel"},
    {TypeIds::OfflineShopVoidReasonDataModel, "OfflineShopVoidReasonDataModel", 5, false, "OfflineShopVoidReasonDatabase"},
    {TypeIds::OfflineMasterReasonDataModel, "OfflineMasterReasonDataModel", 2, false, "OfflineMasterReasonDatabase"},
    {TypeIds::OfflineVoidReasonDropdownDataModel, "OfflineVoidReasonDropdownDataModel", 5, false, "OfflineVoidReasonDropdownDatabase"},
    {TypeIds::OfflineVoidKotListModel, "OfflineVoidKotListModel", 8, false, "offlineVoidKotListDatabase"},
    {TypeIds::CouponModel, "CouponModel", 17, false, "CouponModel"},
    {TypeIds::CategoryList, "CategoryList", 3, false, "CategoryList"},
    {TypeIds::ItemList, "ItemList", 2, false, "ItemList"},
    {TypeIds::ChargeModel, "ChargeModel", 3, false, "ChargeModel"},
    {TypeIds::ServiceShape, "ServiceShape", 0, true, ""},
    {TypeIds::TableChild, "TableChild", 32, false, ""},
    {TypeIds::ServiceModel, "ServiceModel", 6, false, "services"},
    {TypeIds::OfflineFloorModel, "OfflineFloorModel", 3, false, "floors"},
    {TypeIds::GroupDiscountDataModel, "GroupDiscountDataModel", 2, false, "GroupDiscountData"},
    {TypeIds::ShopCategoryModel, "ShopCategoryModel", 11, false, "ShopCategoryData"},
    {TypeIds::ShopItemModel, "ShopItemModel", 26, false, ""},
    {TypeIds::FoodItemSizeModel, "FoodItemSizeModel", 10, false, ""},
    {TypeIds::FoodItemExtraModel, "FoodItemExtraModel", 9, false, ""},
    {TypeIds::ExtraIngredientModel, "ExtraIngredientModel", 12, false, ""},
    {TypeIds::FoodItemChoiceModel, "FoodItemChoiceModel", 9, false, ""},
    {TypeIds::ChoiceOptionModel, "ChoiceOptionModel", 5, false, ""},
    {TypeIds::OfflineVoidKotItemListModel, "OfflineVoidKotItemListModel", 8, false, "offlineVoidKotItemListDatabase"},
    {TypeIds::OfflineAddressCustomizationModel, "OfflineAddressCustomizationModel", 5, false, "offlineAddressCustomizationDatabase"},
    {TypeIds::MenuModel, "MenuModel", 4, false, "menu_database"},
    {TypeIds::MenuCategoryModel, "MenuCategoryModel", 10, false, ""},
    {TypeIds::MenuItemModel, "MenuItemModel", 34, false, ""},
    {TypeIds::MenuItemSizeModel, "MenuItemSizeModel", 12, false, ""},
    {TypeIds::MenuCustomizationModel, "MenuCustomizationModel", 9, false, ""},
    {TypeIds::MenuIngredientModel, "MenuIngredientModel", 8, false, ""},
    {TypeIds::MenuPreferenceModel, "MenuPreferenceModel", 8, false, ""},
    {TypeIds::MenuPreferenceOptionModel, "MenuPreferenceOptionModel", 5, false, ""},
    {TypeIds::MenuDealModel, "MenuDealModel", 18, false, ""},
    {TypeIds::MenuDealCategoryModel, "MenuDealCategoryModel", 6, false, ""},
    {TypeIds::MenuItemTaxModel, "MenuItemTaxModel", 5, false, ""},
    {TypeIds::MenuIngredientSubTypeModel, "MenuIngredientSubTypeModel", 11, false, ""},
    {TypeIds::MenuDealGroupModel, "MenuDealGroupModel", 2, false, ""},
    {TypeIds::ActiveOrderModel, "ActiveOrderModel", 17, false, "ActiveOrdersDatabase"},
    {TypeIds::OrderCustomerModel, "OrderCustomerModel", 10, false, ""},
    {TypeIds::OrderTaxModel, "OrderTaxModel", 4, false, ""},
    {TypeIds::OrderKotModel, "OrderKotModel", 6, false, ""},
    {TypeIds::OrderItemModel, "OrderItemModel", 25, false, ""},
    {TypeIds::OrderItemTaxModel, "OrderItemTaxModel", 4, false, ""},
    {TypeIds::OrderCustomizationIdModel, "OrderCustomizationIdModel", 4, false, ""},
    {TypeIds::OrderCustomDescModel, "OrderCustomDescModel", 2, false, ""},
    {TypeIds::OrderDealModel, "OrderDealModel", 18, false, ""},
    {TypeIds::OrderDealTaxModel, "OrderDealTaxModel", 5, false, ""},
    {TypeIds::OrderDealItemModel, "OrderDealItemModel", 19, false, ""},
    {TypeIds::OrderDetailsModel, "OrderDetailsModel", 40, false, ""},
    {TypeIds::SplitPaymentModel, "SplitPaymentModel", 3, false, ""},
    {TypeIds::SplitPersonAmountModel, "SplitPersonAmountModel", 2, false, ""},
    {TypeIds::MenuDealTaxModel, "MenuDealTaxModel", 5, false, ""},
    {TypeIds::PastOrderModel, "PastOrderModel", 6, false, "PastOrdersDatabase"},
    {TypeIds::PastOrderObjectModel, "PastOrderObjectModel", 59, false, ""},
    {TypeIds::HoldOrderModel, "HoldOrderModel", 8, false, "HoldOrderDatabase"},
    {TypeIds::PersistentPeer, "PersistentPeer", 5, false, "PersistentPeer"},
    {TypeIds::PersistentNetworkEvent, "PersistentNetworkEvent", 4, false, "PersistentNetworkEvent"},
    {TypeIds::NotificationModel, "NotificationModel", 5, false, "whatsapp_notifications"},
    {TypeIds::OfflineCreditCustomerModel, "OfflineCreditCustomerModel", 5, false, "OfflineCreditCustomerModel"},
    {TypeIds::OfflineCreditCustomer, "OfflineCreditCustomer", 20, false, ""},
    {TypeIds::CustomerDisplaySettingsModel, "CustomerDisplaySettingsModel", 30, false, "customer_display_settings"},
    {TypeIds::AdCreative, "AdCreative", 4, false, ""},
    {TypeIds::DisplayMode, "DisplayMode", 0, true, ""},
}};

// Expects the bare type id, not the stored tag. A tag can find a wrong row without any error:
// OfflineTableListModel has id 4 and so tag 36, and 36 is itself the id of OfflineFloorModel. The
// caller does not own the returned row.
const RecordTypeInfo *recordTypeInfo(int typeId)
{
    // The ids have gaps, so an id cannot serve as an index: id 4 sits at index 2 and is found
    // after passing ids 0 and 1. The loop must go by reference, because the address of the element
    // is returned and a copy would be gone by then.
    for (const RecordTypeInfo &info : kRecordTypes) {
        // Ids are unique in the table, so the first match is the only one. A second row with the
        // same id would be unreachable here.
        if (info.typeId == typeId)
            return &info;
    }
    // Reached for an id in a gap, such as 2 or 5, and for one below 0 or above 98. Callers must
    // test the result before reading the row.
    return nullptr;
}

} // namespace localdb
