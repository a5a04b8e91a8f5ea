#pragma once

#include <QLatin1StringView>

#include <span>

// The preference keys: each key string stands here once, with its value type.
// Every accessor of AppPref names its key through PrefKeyId::<id>.
enum class PrefType { Text, Bool, Int, Double, List };

#define TABLORIX_PREF_KEYS(X)                                                                                          \
    /* login and identity */                                                                                           \
    X(shopId, "shopId", Text)                                                                                          \
    X(userId, "userId", Text)                                                                                          \
    X(userName, "userName", Text)                                                                                      \
    X(userType, "userType", Text)                                                                                      \
    X(userCode, "userCode", Text)                                                                                      \
    X(isUserLogin, "isUserLogin", Bool)                                                                                \
    X(isAdminLogin, "isAdminLogin", Bool)                                                                              \
    X(isDemoMode, "isDemoMode", Bool)                                                                                  \
    X(isSignUpDone, "isSignUpDone", Bool)                                                                              \
    X(isOutletLogin, "isOutletLogin", Bool)                                                                            \
    X(isPartnerLogin, "isPartnerLogin", Bool)                                                                          \
    X(partnerUserId, "partnerUserId", Text)                                                                            \
    X(isRestaurantLogin, "isRestaurantLogin", Bool)                                                                    \
    X(isSetupDone, "isSetupDone", Bool)                                                                                \
    X(shopLastId, "shop_last_id", Text)                                                                                \
    X(subdomain, "subdomain", Text)                                                                                    \
    X(isOnboardingCompleted, "isOnboardingCompleted", Bool)                                                            \
    X(questionCompleted, "questionCompleted", Bool)                                                                    \
    X(isDummyData, "isDummyData", Bool)                                                                                \
    X(isAdminPassword, "isAdminPassword", Text)                                                                        \
    X(userPassword, "userPassword", Text)                                                                              \
    X(emailOTP, "emailOTP", Text)                                                                                      \
    X(isUserAlreadyLoggedIn, "isUserAlreadyLoggedIn", Bool)                                                            \
    X(loggedInDeviceId, "loggedInDeviceId", Text)                                                                      \
    /* shop profile, currency and numbers */                                                                           \
    X(shopName, "shopName", Text)                                                                                      \
    X(shopEmail, "shopEmail", Text)                                                                                    \
    X(shopNumber, "shopNumber", Text)                                                                                  \
    X(shopAddress, "shopAddress", Text)                                                                                \
    X(shopWebsite, "shopWebsite", Text)                                                                                \
    X(shopCountry, "shopCountry", Text)                                                                                \
    X(shopCountryName, "shopCountryName", Text)                                                                        \
    X(shopCountryCode, "shopCountryCode", Text)                                                                        \
    X(shopState, "shopState", Text)                                                                                    \
    X(shopSubDomain, "ShopSubDomain", Text)                                                                            \
    X(restaurantLogo, "restaurantLogo", Text)                                                                          \
    X(shopLogoBase64, "shopLogoBase64", Text)                                                                          \
    X(shopTaxNumber, "shopTaxNumber", Text)                                                                            \
    X(taxLabelName, "TaxLabelName", Text)                                                                              \
    X(shopCurrency, "shopCurrency", Text)                                                                              \
    X(decimalType, "decimalType", Text)                                                                                \
    X(shopDateFormat, "shopDateFormat", Text)                                                                          \
    X(shopTimezoneOffsetMinutes, "shopTimezoneOffsetMinutes", Int)                                                     \
    X(isRoundOff, "isRoundOff", Bool)                                                                                  \
    X(roundOffType, "roundOffType", Int)                                                                               \
    X(roundOffMode, "RoundOffMode", Text)                                                                              \
    X(posMode, "posMode", Int)                                                                                         \
    X(shortCodeSearchType, "shortCodeSearchType", Text)                                                                \
    /* ordering and settlement */                                                                                      \
    X(isDineIn, "isDineIn", Bool)                                                                                      \
    X(isTakeAway, "isTakeAway", Bool)                                                                                  \
    X(isHomeDelivery, "isHomeDelivery", Bool)                                                                          \
    X(isPlaceOrderDialogDI, "isPlaceOrderDialogDI", Bool)                                                              \
    X(isPlaceOrderDialogTA, "isPlaceOrderDialogTA", Bool)                                                              \
    X(seperateQty, "seperateQty", Bool)                                                                                \
    X(isManualQuantity, "isManualQuantity", Bool)                                                                      \
    X(isSeatWiseOrdering, "isSeatWiseOrdering", Bool)                                                                  \
    X(isMergeKOT, "isMergeKOT", Bool)                                                                                  \
    X(isPaymentMethodQuickSettle, "IsPaymentMethodQuickSettle", Bool)                                                  \
    X(isGenerateKotForSettle, "isGenerateKotForSettle", Bool)                                                          \
    X(isEstimate, "IsEstimate", Bool)                                                                                  \
    X(isDeleteItemAutoPrinter, "IsDeleteItemAutoPrinter", Bool)                                                        \
    X(isItemNotes, "isItemNotes", Bool)                                                                                \
    X(isWhatsappField, "isWhatsappField", Bool)                                                                        \
    X(isCarNumber, "isCarNumber", Bool)                                                                                \
    X(isSuggestion, "IsSuggestion", Bool)                                                                              \
    X(isPayLaterDefault, "isPayLaterDefault", Bool)                                                                    \
    X(isDeliveryChargeEnabled, "isDeliveryChargeEnabled", Bool)                                                        \
    X(manualDeliveryCharges, "manualDeliveryCharges", Text)                                                            \
    X(isCreditEnabled, "isCreditEnabled", Bool)                                                                        \
    X(isHideBalance, "isHideBalance", Bool)                                                                            \
    X(taxBasis, "taxBasis", Text)                                                                                      \
    X(activeOrderSortOrder, "activeOrderSortOrder", Text)                                                              \
    X(itemListSortOrder, "itemListSortOrder", Text)                                                                    \
    X(isItemSortingEnable, "isItemSortingEnable", Bool)                                                                \
    X(mergedTableGroups, "merged_table_groups", Text)                                                                  \
    X(invoiceCount, "InvoiceCount", Text)                                                                              \
    X(offlineInvoiceIdList, "offlineInvoiceIdList", List)                                                              \
    X(kotCount, "kotCount", Int)                                                                                       \
    X(isDiscountGroupMenuSync, "isDiscountGroupMenuSync", Bool)                                                        \
    X(isUpdateMenu, "IsUpdateMenu", Bool)                                                                              \
    /* printing and receipts */                                                                                        \
    X(savedPrinterList, "savedPrinterList", List)                                                                      \
    X(printingMode, "printingMode", Int)                                                                               \
    X(primaryPrintScript, "primaryPrintScript", Text)                                                                  \
    X(secondaryPrintScript, "secondaryPrintScript", Text)                                                              \
    X(dualLanguagePrint, "dualLanguagePrint", Bool)                                                                    \
    X(fontSizeForPrint, "fontSizeForPrint", Double)                                                                    \
    X(restaurantLogoSize, "restaurantLogoSize", Double)                                                                \
    X(qrCodeSize, "qrCodeSize", Double)                                                                                \
    X(isShopLogo, "isShopLogo", Bool)                                                                                  \
    X(setResName, "setResName", Bool)                                                                                  \
    X(setResAddress, "setResAddress", Bool)                                                                            \
    X(setResMoNo, "setResMoNo", Bool)                                                                                  \
    X(setWebsiteName, "setWebsiteName", Bool)                                                                          \
    X(setOrderId, "setOrderId", Bool)                                                                                  \
    X(setOrderType, "setOrderType", Bool)                                                                              \
    X(setOrderTime, "setOrderTime", Bool)                                                                              \
    X(setCustomerNm, "setCustomerNm", Bool)                                                                            \
    X(isCaptainName, "isCaptainName", Bool)                                                                            \
    X(setPaymentType, "setPaymentType", Bool)                                                                          \
    X(setPayment, "setPayment", Bool)                                                                                  \
    X(setSubTotal, "setSubTotal", Bool)                                                                                \
    X(setTax, "setTax", Bool)                                                                                          \
    X(setPowered, "setPowered", Bool)                                                                                  \
    X(isFullItemNameInBill, "isFullItemNameInBill", Bool)                                                              \
    X(isPrintQtyOnLeftSideOfBill, "isPrintQtyOnLeftSideOfBill", Bool)                                                  \
    X(isKotIdInBill, "isKotIdInBill", Bool)                                                                            \
    X(isInvoiceTitle, "isInvoiceTitle", Bool)                                                                          \
    X(invoiceTitle, "invoiceTitle", Text)                                                                              \
    X(isFssaiNumber, "isFssaiNumber", Bool)                                                                            \
    X(fssaiNumber, "fssaiNumber", Text)                                                                                \
    X(setCustomerFtr, "setCustomerFtr", Bool)                                                                          \
    X(setCustomFtrText, "setCustomFtrText", Text)                                                                      \
    X(isQRCodeInBill, "isQRCodeInBill", Bool)                                                                          \
    X(typeOfQrCode, "typeOfQrCode", Text)                                                                              \
    X(qrCodeLink, "qrCodeLink", Text)                                                                                  \
    X(isPrintQRCode, "isPrintQRCode", Bool)                                                                            \
    X(isReadyTimeOnKot, "isReadyTimeOnKot", Bool)                                                                      \
    X(setStrikeReducedQtyOnKot, "setStrikeReducedQtyOnKot", Bool)                                                      \
    X(isExtraIndicator, "isExtraIndicator", Bool)                                                                      \
    X(extraIndicator, "extraIndicator", Text)                                                                          \
    X(setSeparateKotForEachItem, "setSeparateKotForEachItem", Bool)                                                    \
    X(sectionPrinter, "sectionPrinter", Bool)                                                                          \
    X(setPrintExtraCategoryName, "setPrintExtraCategoryName", Bool)                                                    \
    X(isAdminKotAutoPrint, "IsAdminKotAutoPrint", Bool)                                                                \
    X(setAutoPrintExpenses, "setAutoPrintExpenses", Bool)                                                              \
    X(isBeepSound, "isBeepSound", Bool)                                                                                \
    X(isCashDrawerOpen, "isCashDrawerOpen", Bool)                                                                      \
    X(customizationLableSetting, "customizationLableSetting", Text)                                                    \
    X(itemIds, "ItemIds", Text)                                                                                        \
    X(cachedFontList, "cachedFontList", Text)                                                                          \
    X(printerSendTimeoutSeconds, "printerSendTimeoutSeconds", Int)                                                     \
    X(weightScaleMaxKg, "weightScaleMaxKg", Double)                                                                    \
    /* online-order automation */                                                                                      \
    X(isOnlineOrderEnabled, "isOnlineOrderEnabled", Bool)                                                              \
    X(acceptOnlineOrders, "acceptOnlineOrders", Bool)                                                                  \
    X(onlineAutoKOTPrint, "OnlineAutoKOTPrint", Bool)                                                                  \
    X(onlineAutoBillPrint, "OnlineAutoBillPrint", Bool)                                                                \
    X(isConvertToPOS, "isConvertToPOS", Bool)                                                                          \
    X(missedOrderTime, "missedOrderTime", Int)                                                                         \
    X(defaultPrepTimeMinutes, "defaultPrepTimeMinutes", Int)                                                           \
    X(prepTimeStepMinutes, "prepTimeStepMinutes", Int)                                                                 \
    X(onlineOrderSound, "onlineOrderSound", Text)                                                                      \
    X(onlineOrderIdList, "onlineOrderIdList", List)                                                                    \
    X(paymentMethodName, "paymentMethodName", Text)                                                                    \
    X(paymentMethod, "paymentMethod", Int)                                                                             \
    X(socketConnectionStatus, "socketConnectionStatus", Text)                                                          \
    /* cash and day close */                                                                                           \
    X(openBalance, "openBalance", Text)                                                                                \
    X(openBalanceDate, "openBalanceDate", Text)                                                                        \
    X(openBalanceDateSession, "openBalanceDateSession", Text)                                                          \
    X(closingBalanceDate, "closingBalanceDate", Text)                                                                  \
    X(isOpenBalance, "IsOpenBalance", Text)                                                                            \
    X(isMergeExpense, "isMergeExpense", Bool)                                                                          \
    X(endDayExtraDetails, "endDayExtraDetails", Bool)                                                                  \
    X(autoPrintEndDaySummary, "autoPrintEndDaySummary", Bool)                                                          \
    /* appearance and language */                                                                                      \
    X(appLanguageCode, "appLanguageCode", Text)                                                                        \
    X(menuType, "menuType", Text)                                                                                      \
    X(itemNameFontSize, "itemNameFontSize", Double)                                                                    \
    X(categoryFontSize, "categoryFontSize", Double)                                                                    \
    X(itemCardColor, "ItemCardColor", Text)                                                                            \
    X(isVerticalOrderDetails, "IsVerticalOrderDetails", Bool)                                                          \
    X(isAllItemsCategory, "IsAllItemsCategory", Bool)                                                                  \
    X(isItemDefaultImage, "IsItemDefaultImage", Bool)                                                                  \
    X(isFixedItemCard, "IsFixedItemCard", Bool)                                                                        \
    X(isItemPrice, "isItemPrice", Bool)                                                                                \
    X(itemImage, "itemImage", Text)                                                                                    \
    /* terminal sync */                                                                                                \
    X(lanRole, "lan_role", Text)                                                                                       \
    X(lanMainDeviceIp, "lan_main_device_ip", Text)                                                                     \
    X(lanAdvertisedIp, "lan_advertised_ip", Text)                                                                      \
    /* devices */                                                                                                      \
    X(deviceId, "DeviceId", Text)                                                                                      \
    X(deviceSmallId, "deviceSmallId", Text)                                                                            \
    X(deviceFlag, "DeviceFlag", Text)                                                                                  \
    X(connectDisplayMode, "connectDisplayMode", Text)                                                                  \
    /* program version and updates */                                                                                  \
    X(windowsVersion, "windowsVersion", Text)                                                                          \
    X(storeVersion, "storeVersion", Text)                                                                              \
    X(softwareUpdate, "softwareUpdate", Text)                                                                          \
    X(isWindowsUpdateDialog, "isWindowsUpdateDialog", Bool)

// Index of a key in the table; the store keeps its values in an array by it.
enum class PrefKeyId : int {
#define TABLORIX_PREF_KEY_ID(id, text, type) id,
    TABLORIX_PREF_KEYS(TABLORIX_PREF_KEY_ID)
#undef TABLORIX_PREF_KEY_ID
};

struct PrefKeyInfo {
    QLatin1StringView key;
    PrefType type;
};

// Every key with its type, in the order of the table above (index = PrefKeyId).
std::span<const PrefKeyInfo> allPrefKeys();

inline const PrefKeyInfo &prefKeyInfo(PrefKeyId id)
{
    return allPrefKeys()[static_cast<std::size_t>(id)];
}
