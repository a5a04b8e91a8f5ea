/*
 * Describes the program's preferences through one list of rows that is expanded several times.
 * TABLORIX_PREF_KEYS takes four macros, one for each kind of row; here it yields the PrefKeyId
 * enumerators and the row count, and in pref_keys.cpp the array of PrefKeyInfo. These expansions
 * walk the same rows in the same order, so the number of an id is the array index of its row, and
 * prefKeyInfo() relies on that. A row's default travels as a PrefDefault, a small tagged value
 * usable at compile time, and PrefTypeOf turns a row's PrefType into C++ types.
 */
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>

// The preference keys. Each key stands here once: its name in the code, the
// key string of the store file (existing files depend on it, letter for
// letter), its value type and its default. AppPref's getters and setters are
// made from these rows:
//   VALUE(id, key, type, default, getter, setter)
//       getter() gives the stored value, else the default.
//   OPT(id, key, type, getter, setter)
//       getter() gives no value while none is stored.
//   WRITE(id, key, type, setter)
//       Only written; nothing in the program reads it back.
//   OWN(id, key, type, storage, default)
//       Accessors written by hand in app_pref.cpp, which take the key and
//       the default from here. Storage: File (the store file), Hashed (the
//       store file holds a salted hash, never the value) or Secret (the
//       protected credential storage, never the store file).
// A text default is a u"" literal (u"": an empty text); kNoDefault: none.
// The order of the rows is the order of the keys in the store file.
enum class PrefType { Text, Bool, Int, Double, List };
// Only an OWN row names its storage; the macros in pref_keys.cpp give File to VALUE, OPT and WRITE
// rows. Moving a key to Hashed or Secret therefore means turning its row into an OWN row and
// writing its accessors by hand. In the table the user password and the emailed one-time code are
// Hashed, the two payment gateway credentials are Secret, and the remaining OWN rows are File.
enum class PrefStorage { File, Hashed, Secret };

// Each row calls the macro passed for its kind, and nothing stands between the rows, so a macro
// brings its own comma or plus sign. For example, the posMode row passed through the VALUE macro
// of pref_keys.cpp becomes a PrefKeyInfo with key "posMode", type Int, storage File and default 2.
// The backslashes make the table one logical line: notes inside must be block comments, since a
// line comment would swallow the rows after it. The id and the key string may differ, as with
// shopSubDomain and "ShopSubDomain", so take the string from the table instead of deriving it from
// the id.
#define TABLORIX_PREF_KEYS(VALUE, OPT, WRITE, OWN)                                                                     \
    /* ---- login and identity ---- */                                                                                 \
    OPT(shopId, "shopId", Text, getShopId, setShopId)                                                                  \
    OPT(userId, "userId", Text, getUserId, setUserId)                                                                  \
    OPT(userName, "userName", Text, getUserName, setUserName)                                                          \
    /* "1" cashier, "2" waiter, any other value administrator. */                                                      \
    OPT(userType, "userType", Text, getUserType, setUserType)                                                          \
    OPT(userCode, "userCode", Text, getUserCode, setUserCode)                                                          \
    VALUE(isUserLogin, "isUserLogin", Bool, false, getIsUserLogin, setIsUserLogin)                                     \
    VALUE(isAdminLogin, "isAdminLogin", Bool, false, getIsAdminLogin, setIsAdminLogin)                                 \
    OPT(isDemoMode, "isDemoMode", Bool, getIsDemoMode, setIsDemoMode)                                                  \
    OPT(isSignUpDone, "isSignUpDone", Bool, getIsSignUpDone, setIsSignUpDone)                                          \
    OPT(isOutletLogin, "isOutletLogin", Bool, getIsOutletLogin, setIsOutletLogin)                                      \
    OPT(isPartnerLogin, "isPartnerLogin", Bool, getIsPartnerLogin, setIsPartnerLogin)                                  \
    OPT(partnerUserId, "partnerUserId", Text, getPartnerUserId, setPartnerUserId)                                      \
    /* setIsRestaurantLogin() writes true. */                                                                          \
    OWN(isRestaurantLogin, "isRestaurantLogin", Bool, File, kNoDefault)                                                \
    /* setIsSetupDone() writes false. */                                                                               \
    OWN(isSetupDone, "isSetupDone", Bool, File, kNoDefault)                                                            \
    WRITE(shopLastId, "shop_last_id", Text, setShopLastID)                                                             \
    WRITE(subdomain, "subdomain", Text, setSubdomain)                                                                  \
    /* setIsOnboardingCompleted() writes true. */                                                                      \
    OWN(isOnboardingCompleted, "isOnboardingCompleted", Bool, File, false)                                             \
    VALUE(questionCompleted, "questionCompleted", Bool, true, getQuestionCompleted, setQuestionCompleted)              \
    VALUE(isDummyData, "isDummyData", Bool, false, getIsDummyData, setIsDummyData)                                     \
    /* "true" while the administrator still has the default password, else "false". */                                 \
    VALUE(isAdminPassword, "isAdminPassword", Text, u"false", getAdminPassword, setAdminPassword)                      \
    /* A salted hash; see verifyUserPassword(). */                                                                     \
    OWN(userPassword, "userPassword", Text, Hashed, kNoDefault)                                                        \
    /* A salted hash; see verifyEmailOTP(). */                                                                         \
    OWN(emailOTP, "emailOTP", Text, Hashed, kNoDefault)                                                                \
    VALUE(isUserAlreadyLoggedIn, "isUserAlreadyLoggedIn", Bool, false, getIsUserAlreadyLoggedIn,                       \
          setIsUserAlreadyLoggedIn)                                                                                    \
    VALUE(loggedInDeviceId, "loggedInDeviceId", Text, u"", getLoggedInDeviceId, setLoggedInDeviceId)                   \
    /* ---- shop profile, currency and numbers ---- */                                                                 \
    OPT(shopName, "shopName", Text, getShopName, setShopName)                                                          \
    OPT(shopEmail, "shopEmail", Text, getShopEmail, setShopEmail)                                                      \
    OPT(shopNumber, "shopNumber", Text, getShopPhoneNo, setShopPhoneNo)                                                \
    OPT(shopAddress, "shopAddress", Text, getShopAddress, setShopAddress)                                              \
    OPT(shopWebsite, "shopWebsite", Text, getShopWebsite, setShopWebsite)                                              \
    VALUE(shopCountry, "shopCountry", Text, u"", getShopCountry, setShopCountry)                                       \
    VALUE(shopCountryName, "shopCountryName", Text, u"", getCountryName, setCountryName)                               \
    OPT(shopCountryCode, "shopCountryCode", Text, getShopCountryCode, setShopCountryCode)                              \
    WRITE(shopState, "shopState", Text, setShopState)                                                                  \
    VALUE(shopSubDomain, "ShopSubDomain", Text, u"", getShopSubDomain, setShopSubDomain)                               \
    OPT(restaurantLogo, "restaurantLogo", Text, getRestaurantLogo, setRestaurantLogo)                                  \
    OPT(shopLogoBase64, "shopLogoBase64", Text, getShopLogoBase64, setShopLogoBase64)                                  \
    OPT(shopTaxNumber, "shopTaxNumber", Text, getShopTaxNumber, setShopTaxNumber)                                      \
    VALUE(taxLabelName, "TaxLabelName", Text, u"", getTaxLableName, setTaxLableName)                                   \
    OPT(shopCurrency, "shopCurrency", Text, getShopCurrency, setShopCurrency)                                          \
    /* Decimal places as text: "1", "2" or "3". */                                                                     \
    VALUE(decimalType, "decimalType", Text, u"2", getDecimalType, setDecimalType)                                      \
    VALUE(shopDateFormat, "shopDateFormat", Text, u"DD/MM/YYYY", getShopDateFormat, setShopDateFormat)                 \
    /* Without one, the UTC offset of the program's clock in whole minutes (truncated toward zero). */                 \
    OWN(shopTimezoneOffsetMinutes, "shopTimezoneOffsetMinutes", Int, File, kNoDefault)                                 \
    VALUE(isRoundOff, "isRoundOff", Bool, false, getIsRoundOff, setIsRoundOff)                                         \
    VALUE(roundOffType, "roundOffType", Int, 0, getRoundOffType, setRoundOffType)                                      \
    /* "±" to the nearest step, "+" up, "-" down. */                                                                  \
    VALUE(roundOffMode, "RoundOffMode", Text, u"±", getRoundOffMode, setRoundOffMode)                                  \
    VALUE(posMode, "posMode", Int, 2, getPosMode, setPosMode)                                                          \
    WRITE(shortCodeSearchType, "shortCodeSearchType", Text, setShortCodeSearchType)                                    \
    /* The payment gateway's credentials, kept in the protected storage and never in the store file. */                \
    OWN(pesapalConsumerKey, "PesapalConsumerKey", Text, Secret, kNoDefault)                                            \
    OWN(pesapalConsumerSecret, "PesapalConsumerSecret", Text, Secret, kNoDefault)                                      \
    /* ---- ordering and settlement ---- */                                                                            \
    VALUE(isDineIn, "isDineIn", Bool, true, getIsDineIn, setIsDineIn)                                                  \
    VALUE(isTakeAway, "isTakeAway", Bool, true, getIsTakeAway, setIsTakeAway)                                          \
    VALUE(isHomeDelivery, "isHomeDelivery", Bool, true, getIsHomeDelivery, setIsHomeDelivery)                          \
    VALUE(isPlaceOrderDialogDI, "isPlaceOrderDialogDI", Bool, true, getIsPlaceOrderDialogDI, setIsPlaceOrderDialogDI)  \
    VALUE(isPlaceOrderDialogTA, "isPlaceOrderDialogTA", Bool, true, getIsPlaceOrderDialogTA, setIsPlaceOrderDialogTA)  \
    VALUE(seperateQty, "seperateQty", Bool, false, getIsSeperateQty, setIsSeperateQty)                                 \
    VALUE(isManualQuantity, "isManualQuantity", Bool, false, getIsManualQuantity, setIsManualQuantity)                 \
    VALUE(isSeatWiseOrdering, "isSeatWiseOrdering", Bool, false, getIsSeatWiseOrdering, setIsSeatWiseOrdering)         \
    VALUE(isMergeKOT, "isMergeKOT", Bool, false, getIsMergeKOT, setIsMergeKOT)                                         \
    VALUE(isPaymentMethodQuickSettle, "IsPaymentMethodQuickSettle", Bool, false, getIsPaymentMethodQuickSettle,        \
          setIsPaymentMethodQuickSettle)                                                                               \
    VALUE(isGenerateKotForSettle, "isGenerateKotForSettle", Bool, true, getGenerateKotForSettle,                       \
          setIsGenerateKotForSettle)                                                                                   \
    OPT(isEstimate, "IsEstimate", Bool, getIsEstimate, setIsEstimate)                                                  \
    VALUE(isDeleteItemAutoPrinter, "IsDeleteItemAutoPrinter", Bool, false, getIsDeleteItemAutoPrinter,                 \
          setIsDeleteItemAutoPrinter)                                                                                  \
    VALUE(isItemNotes, "isItemNotes", Bool, false, getIsItemNotes, setIsItemNotes)                                     \
    VALUE(isWhatsappField, "isWhatsappField", Bool, true, getIsWhatsappField, setIsWhatsappField)                      \
    VALUE(isCarNumber, "isCarNumber", Bool, false, getIsCarNumber, setIsCarNumber)                                     \
    OPT(isSuggestion, "IsSuggestion", Bool, getIsAddressSuggestion, setIsAddressSuggestion)                            \
    VALUE(isPayLaterDefault, "isPayLaterDefault", Bool, false, getIsPayLaterDefault, setIsPayLaterDefault)             \
    VALUE(isDeliveryChargeEnabled, "isDeliveryChargeEnabled", Bool, false, getIsDeliveryChargeEnabled,                 \
          setIsDeliveryChargeEnabled)                                                                                  \
    VALUE(manualDeliveryCharges, "manualDeliveryCharges", Text, u"", getManualDeliveryCharges,                         \
          setManualDeliveryCharges)                                                                                    \
    VALUE(isCreditEnabled, "isCreditEnabled", Bool, true, getIsCreditEnabled, setIsCreditEnabled)                      \
    VALUE(isHideBalance, "isHideBalance", Bool, true, getIsHideBalance, setIsHideBalance)                              \
    VALUE(taxBasis, "taxBasis", Text, u"onSale", getTaxBasis, setTaxBasis)                                             \
    VALUE(activeOrderSortOrder, "activeOrderSortOrder", Text, u"Newest First", getActiveOrderSortOrder,                \
          setActiveOrderSortOrder)                                                                                     \
    VALUE(itemListSortOrder, "itemListSortOrder", Text, u"A-Z", getItemListSortOrder, setItemListSortOrder)            \
    VALUE(isItemSortingEnable, "isItemSortingEnable", Bool, false, getIsItemSortingEnable, setIsItemSortingEnable)     \
    VALUE(mergedTableGroups, "merged_table_groups", Text, u"", getMergedTableGroups, setMergedTableGroups)             \
    OPT(invoiceCount, "InvoiceCount", Text, getInvoiceCount, setInvoiceCount)                                          \
    VALUE(offlineInvoiceIdList, "offlineInvoiceIdList", List, kEmptyList, getOfflineInvoiceIdList,                     \
          setOfflineInvoiceIdList)                                                                                     \
    VALUE(kotCount, "kotCount", Int, 0, getKotCount, setKotCount)                                                      \
    VALUE(isDiscountGroupMenuSync, "isDiscountGroupMenuSync", Bool, false, getIsDiscountGroupMenuSync,                 \
          setIsDiscountGroupMenuSync)                                                                                  \
    VALUE(isUpdateMenu, "IsUpdateMenu", Bool, false, getIsUpdateMenu, setIsUpdateMenu)                                 \
    /* ---- printing and receipts ---- */                                                                              \
    /* One JSON text per saved printer. */                                                                             \
    VALUE(savedPrinterList, "savedPrinterList", List, kEmptyList, getPrinterList, setPrinterList)                      \
    VALUE(printingMode, "printingMode", Int, 2, getPrintingMode, setPrintingMode)                                      \
    VALUE(primaryPrintScript, "primaryPrintScript", Text, u"latin", getPrimaryPrintScript, setPrimaryPrintScript)      \
    /* removeSecondaryPrintScript() clears it. */                                                                      \
    OPT(secondaryPrintScript, "secondaryPrintScript", Text, getSecondaryPrintScript, setSecondaryPrintScript)          \
    VALUE(dualLanguagePrint, "dualLanguagePrint", Bool, false, getDualLanguagePrint, setDualLanguagePrint)             \
    VALUE(fontSizeForPrint, "fontSizeForPrint", Double, 1.0, getFontSizeForPrint, setFontSizeForPrint)                 \
    VALUE(restaurantLogoSize, "restaurantLogoSize", Double, 100.0, getRestaurantLogoSize, setRestaurantLogoSize)       \
    VALUE(qrCodeSize, "qrCodeSize", Double, 100.0, getQrCodeSize, setQrCodeSize)                                       \
    VALUE(isShopLogo, "isShopLogo", Bool, true, getIsShopLogo, setIsShopLogo)                                          \
    VALUE(setResName, "setResName", Bool, true, getIsResName, setIsResName)                                            \
    VALUE(setResAddress, "setResAddress", Bool, true, getIsResAdd, setIsResAdd)                                        \
    VALUE(setResMoNo, "setResMoNo", Bool, true, getIsResMoNo, setIsResMoNo)                                            \
    VALUE(setWebsiteName, "setWebsiteName", Bool, true, getIsWebsiteNm, setIsWebsiteNm)                                \
    VALUE(setOrderId, "setOrderId", Bool, true, getIsOrderId, setIsOrderId)                                            \
    VALUE(setOrderType, "setOrderType", Bool, true, getIsOrderType, setIsOrderType)                                    \
    VALUE(setOrderTime, "setOrderTime", Bool, true, getIsOrderTime, setIsOrderTime)                                    \
    VALUE(setCustomerNm, "setCustomerNm", Bool, true, getIsCustomerName, setIsCustomerName)                            \
    VALUE(isCaptainName, "isCaptainName", Bool, true, getIsCaptainName, setIsCaptainName)                              \
    VALUE(setPaymentType, "setPaymentType", Bool, true, getIsPaymentType, setIsPaymentType)                            \
    VALUE(setPayment, "setPayment", Bool, true, getIsPayment, setIsPayment)                                            \
    VALUE(setSubTotal, "setSubTotal", Bool, true, getIsSubTotal, setIsSubTotal)                                        \
    VALUE(setTax, "setTax", Bool, true, getIsTax, setIsTax)                                                            \
    VALUE(setPowered, "setPowered", Bool, true, getIsPowered, setIsPowered)                                            \
    VALUE(isFullItemNameInBill, "isFullItemNameInBill", Bool, false, getFullItemNameInBill, setFullItemNameInBill)     \
    VALUE(isPrintQtyOnLeftSideOfBill, "isPrintQtyOnLeftSideOfBill", Bool, false, getIsPrintQtyOnLeftSideOfBill,        \
          setIsPrintQtyOnLeftSideOfBill)                                                                               \
    VALUE(isKotIdInBill, "isKotIdInBill", Bool, false, getKotIdInBill, setIsKotIdInBill)                               \
    VALUE(isInvoiceTitle, "isInvoiceTitle", Bool, false, getIsInvoiceTitle, setIsInvoiceTitle)                         \
    VALUE(invoiceTitle, "invoiceTitle", Text, u"", getInvoiceTitle, setInvoiceTitle)                                   \
    VALUE(isFssaiNumber, "isFssaiNumber", Bool, false, getIsFssaiNumber, setIsFssaiNumber)                             \
    VALUE(fssaiNumber, "fssaiNumber", Text, u"", getFssaiNumber, setFssaiNumber)                                       \
    OPT(setCustomerFtr, "setCustomerFtr", Bool, getIsCustomerFot, setIsCustomerFot)                                    \
    OPT(setCustomFtrText, "setCustomFtrText", Text, getCustomText, setCustomText)                                      \
    VALUE(isQRCodeInBill, "isQRCodeInBill", Bool, false, getIsQRCodeInBill, setIsQRCodeInBill)                         \
    /* "0": the QR code link is a UPI payee; anything else: a complete link. */                                        \
    VALUE(typeOfQrCode, "typeOfQrCode", Text, u"0", getTypeOfQrCode, setTypeOfQrCode)                                  \
    VALUE(qrCodeLink, "qrCodeLink", Text, u"", getQrCodeLink, setQrCodeLink)                                           \
    VALUE(isPrintQRCode, "isPrintQRCode", Bool, false, getIsPrintQRCode, setIsPrintQRCode)                             \
    VALUE(isReadyTimeOnKot, "isReadyTimeOnKot", Bool, false, getIsReadyTimeOnKot, setIsReadyTimeOnKot)                 \
    VALUE(setStrikeReducedQtyOnKot, "setStrikeReducedQtyOnKot", Bool, false, getIsStrikeReducedQtyOnKot,               \
          setIsStrikeReducedQtyOnKot)                                                                                  \
    VALUE(isExtraIndicator, "isExtraIndicator", Bool, false, getIsExtraIndicator, isExtraIndicator)                    \
    VALUE(extraIndicator, "extraIndicator", Text, u"#", getExtraIndicator, setExtraIndicator)                          \
    VALUE(setSeparateKotForEachItem, "setSeparateKotForEachItem", Bool, false, getIsSeparateKotForEachItem,            \
          setIsSeparateKotForEachItem)                                                                                 \
    VALUE(sectionPrinter, "sectionPrinter", Bool, false, getSectionPrinter, setSectionPrinter)                         \
    VALUE(setPrintExtraCategoryName, "setPrintExtraCategoryName", Bool, false, getIsPrintExtraCategoryName,            \
          setIsPrintExtraCategoryName)                                                                                 \
    VALUE(isAdminKotAutoPrint, "IsAdminKotAutoPrint", Bool, true, getIsAdminKotAutoPrint, setIsAdminKotAutoPrint)      \
    OPT(setAutoPrintExpenses, "setAutoPrintExpenses", Bool, getIsAutoPrintExpenses, setIsAutoPrintExpenses)            \
    VALUE(isBeepSound, "isBeepSound", Bool, true, getIsBeepSound, setIsBeepSound)                                      \
    VALUE(isCashDrawerOpen, "isCashDrawerOpen", Bool, true, getCashDrawerSetting, setCashDrawerSetting)                \
    VALUE(customizationLableSetting, "customizationLableSetting", Text, u"", getCustomizeLableSetting,                 \
          setCustomizeLableSetting)                                                                                    \
    WRITE(itemIds, "ItemIds", Text, setItemIds)                                                                        \
    OPT(cachedFontList, "cachedFontList", Text, getCachedFontList, setCachedFontList)                                  \
    /* How long a network printer may take to accept a job's bytes and the close, in seconds. */                       \
    VALUE(printerSendTimeoutSeconds, "printerSendTimeoutSeconds", Int, 20, getPrinterSendTimeoutSeconds,               \
          setPrinterSendTimeoutSeconds)                                                                                \
    /* The weighing scale's range in kilograms; a reading above it is refused. */                                      \
    VALUE(weightScaleMaxKg, "weightScaleMaxKg", Double, 100.0, getWeightScaleMaxKg, setWeightScaleMaxKg)               \
    /* ---- online-order automation ---- */                                                                            \
    VALUE(isOnlineOrderEnabled, "isOnlineOrderEnabled", Bool, true, getIsOnlineOrderEnabled, setIsOnlineOrderEnabled)  \
    VALUE(acceptOnlineOrders, "acceptOnlineOrders", Bool, false, getAutoAcceptOnlineOrder, setAutoAcceptOnlineOrder)   \
    VALUE(onlineAutoKOTPrint, "OnlineAutoKOTPrint", Bool, true, getOnlineAutoKOTPrint, setOnlineAutoKOTPrint)          \
    VALUE(onlineAutoBillPrint, "OnlineAutoBillPrint", Bool, true, getOnlineAutoBillPrint, setOnlineAutoBillPrint)      \
    VALUE(isConvertToPOS, "isConvertToPOS", Bool, true, getIsConvertToPOS, setIsConvertToPOS)                          \
    VALUE(missedOrderTime, "missedOrderTime", Int, 3, getMissedOrderTime, setMissedOrderTime)                          \
    VALUE(defaultPrepTimeMinutes, "defaultPrepTimeMinutes", Int, 10, getDefaultPrepTimeMinutes,                        \
          setDefaultPrepTimeMinutes)                                                                                   \
    VALUE(prepTimeStepMinutes, "prepTimeStepMinutes", Int, 1, getPrepTimeStepMinutes, setPrepTimeStepMinutes)          \
    VALUE(onlineOrderSound, "onlineOrderSound", Text, u"caller_ringtone.mp3", getOnlineOrderSound,                     \
          setOnlineOrderSound)                                                                                         \
    VALUE(onlineOrderIdList, "onlineOrderIdList", List, kEmptyList, getOnlineOrderIdList, setOnlineOrderIdList)        \
    VALUE(paymentMethodName, "paymentMethodName", Text, u"Cash", getPaymentMethodName, setPaymentMethodName)           \
    WRITE(paymentMethod, "paymentMethod", Int, setPaymentMethod)                                                       \
    /* "true" while the push channels are connected, "false" otherwise. */                                             \
    WRITE(socketConnectionStatus, "socketConnectionStatus", Text, setSocketConnectionStatus)                           \
    /* ---- cash and day close ---- */                                                                                 \
    OPT(openBalance, "openBalance", Text, getOpenBalance, setOpenBalance)                                              \
    OPT(openBalanceDate, "openBalanceDate", Text, getOpenBalanceDate, setOpenBalanceDate)                              \
    OPT(openBalanceDateSession, "openBalanceDateSession", Text, getOpenBalanceDateSession, setOpenBalanceDateSession)  \
    OPT(closingBalanceDate, "closingBalanceDate", Text, getClosingBalanceDate, setClosingBalanceDate)                  \
    /* "true" while a cash-drawer session is open, "false" otherwise. */                                               \
    WRITE(isOpenBalance, "IsOpenBalance", Text, setIsOpenBalance)                                                      \
    VALUE(isMergeExpense, "isMergeExpense", Bool, false, getIsMergeExpense, setIsMergeExpense)                         \
    VALUE(endDayExtraDetails, "endDayExtraDetails", Bool, false, getEndDayExtraDetails, setEndDayExtraDetails)         \
    VALUE(autoPrintEndDaySummary, "autoPrintEndDaySummary", Bool, false, getAutoPrintEndDaySummary,                    \
          setAutoPrintEndDaySummary)                                                                                   \
    /* ---- appearance and language ---- */                                                                            \
    /* getSavedLanguageCode() gives the saved choice, "en" included. */                                                \
    VALUE(appLanguageCode, "appLanguageCode", Text, u"en", getLanguageCode, setLanguageCode)                           \
    VALUE(menuType, "menuType", Text, u"v", getMenuType, setMenuType)                                                  \
    VALUE(itemNameFontSize, "itemNameFontSize", Double, 14.0, getItemNameFontSize, setItemNameFontSize)                \
    VALUE(categoryFontSize, "categoryFontSize", Double, 14.0, getCategoryNameFontSize, setCategoryNameFontSize)        \
    /* Six upper-case hexadecimal digits RRGGBB. */                                                                    \
    OPT(itemCardColor, "ItemCardColor", Text, getItemCardColor, setItemCardColor)                                      \
    VALUE(isVerticalOrderDetails, "IsVerticalOrderDetails", Bool, false, getIsVerticalOrderDetails,                    \
          setIsVerticalOrderDetails)                                                                                   \
    VALUE(isAllItemsCategory, "IsAllItemsCategory", Bool, false, getIsAllItemsCategory, setIsAllItemsCategory)         \
    VALUE(isItemDefaultImage, "IsItemDefaultImage", Bool, true, getIsItemDefaultImage, setIsItemDefaultImage)          \
    VALUE(isFixedItemCard, "IsFixedItemCard", Bool, false, getIsFixedItemCard, setIsFixedItemCard)                     \
    VALUE(isItemPrice, "isItemPrice", Bool, true, getIsItemPrice, setIsItemPrice)                                      \
    /* "true" or "false". */                                                                                           \
    VALUE(itemImage, "itemImage", Text, u"true", getIsItemImage, setISItemImage)                                       \
    /* ---- terminal sync ---- */                                                                                      \
    /* "main" or "posTerminal". */                                                                                     \
    OPT(lanRole, "lan_role", Text, getLanRole, setLanRole)                                                             \
    VALUE(lanMainDeviceIp, "lan_main_device_ip", Text, u"", getMainDeviceIp, setMainDeviceIp)                          \
    VALUE(lanAdvertisedIp, "lan_advertised_ip", Text, u"", getAdvertisedIp, setAdvertisedIp)                           \
    /* ---- devices ---- */                                                                                            \
    VALUE(deviceId, "DeviceId", Text, u"", getDeviceId, setDeviceId)                                                   \
    VALUE(deviceSmallId, "deviceSmallId", Text, u"", getDeviceSmallId, setDeviceSmallId)                               \
    VALUE(deviceFlag, "DeviceFlag", Text, u"", getDeviceFlag, setDeviceFlag)                                           \
    /* "physical", "simulate_connected" or "simulate_disconnected". */                                                 \
    VALUE(connectDisplayMode, "connectDisplayMode", Text, u"physical", getConnectDisplayMode, setConnectDisplayMode)   \
    /* ---- program version and updates ---- */                                                                        \
    /* setWindowsVersion() writes programVersion(). */                                                                 \
    OWN(windowsVersion, "windowsVersion", Text, File, kNoDefault)                                                      \
    WRITE(storeVersion, "storeVersion", Text, setStoreVersion)                                                         \
    /* setSoftwareUpdate() writes "true"; removeUpdate() clears it. */                                                 \
    OWN(softwareUpdate, "softwareUpdate", Text, File, kNoDefault)                                                      \
    /* setIsWindowsUpdateDialog() writes true. */                                                                      \
    OWN(isWindowsUpdateDialog, "isWindowsUpdateDialog", Bool, File, false)

// Index of a key in the table; the store keeps its values in an array by it.
enum class PrefKeyId : int {
// Keeps the id, adds a comma and drops the other arguments, so one macro serves the four kinds of
// row although they differ in length. The enumerators have no explicit values and count up from 0:
// shopId is 0, userId 1, userName 2 and userType 3. Inserting or moving a row shifts the numbers
// after it, so a number means something only within one build. Whatever outlives the program has
// to be identified by the key string.
#define TABLORIX_PREF_KEY_ID(id, ...) id,
    // The enum is scoped, which lets an id share its name with an accessor: isExtraIndicator is
    // both an id and the setter named in its own row. A repeated id stops the build as a redefined
    // enumerator. Key strings are not compared with each other by this expansion, so whoever adds
    // a row has to keep them unique.
    TABLORIX_PREF_KEYS(TABLORIX_PREF_KEY_ID, TABLORIX_PREF_KEY_ID, TABLORIX_PREF_KEY_ID, TABLORIX_PREF_KEY_ID)
#undef TABLORIX_PREF_KEY_ID
};

// Turns a row into "+1" whatever its arguments are, so the whole table becomes a sum: three rows
// would give 0 +1 +1 +1, which is 3.
#define TABLORIX_PREF_KEY_ONE(...) +1
// The number of rows as a compile-time constant, so it can size an array indexed by PrefKeyId. It
// is one more than the number of the last id, which makes 0 to kPrefKeyCount - 1 the valid
// indexes. The leading 0 keeps the expression complete even for a table without rows. Because it
// is counted from the rows themselves, it follows when a row is added or removed, and
// pref_keys.cpp compares its array against it, which would catch an expansion that loses a row.
inline constexpr std::size_t kPrefKeyCount =
    0 TABLORIX_PREF_KEYS(TABLORIX_PREF_KEY_ONE, TABLORIX_PREF_KEY_ONE, TABLORIX_PREF_KEY_ONE, TABLORIX_PREF_KEY_ONE);
#undef TABLORIX_PREF_KEY_ONE

// The C++ types of a value type: what a getter gives (in the order of
// PrefType) and what a setter takes.
using PrefValueTypes = std::tuple<QString, bool, qint64, double, QStringList>;
// Picks the C++ types for a PrefType by using its number as an index into PrefValueTypes: Int is
// number 2 and gives qint64, List is number 4 and gives QStringList. The enumerators and the tuple
// must therefore stay in the same order; swapping two entries on one side would still compile here
// and pair types wrongly. A new PrefType needs a tuple entry at the same position, or its use
// fails to compile. Param passes scalars by value and the rest by const reference, so Bool takes a
// bool and Text a const QString &.
template<PrefType T>
struct PrefTypeOf {
    using Value = std::tuple_element_t<static_cast<std::size_t>(T), PrefValueTypes>;
    using Param = std::conditional_t<std::is_scalar_v<Value>, Value, const Value &>;
};

// An empty type that stands for the absence of a default, so that PrefDefault can have a
// constructor for just this case. A plain value could not express it: isOnboardingCompleted has
// the real default false, whereas isSetupDone, also a Bool, has none, and the two must stay
// distinguishable.
struct PrefNoDefault {};
// An object and not just a type, because the table's macros put the default where an expression is
// expected. OWN rows write it themselves; for OPT and WRITE rows pref_keys.cpp supplies it.
inline constexpr PrefNoDefault kNoDefault{};
// Stands for an empty list. A QStringList is not a literal type, so a table built at compile time
// could not hold one, and this tag takes its place.
struct PrefEmptyList {};
// The default of the three List rows: offlineInvoiceIdList, savedPrinterList and
// onlineOrderIdList. No other list default can be expressed; one with entries would need a further
// member and constructor in PrefDefault.
inline constexpr PrefEmptyList kEmptyList{};

// A key's default as the table gives it; `present` is false for kNoDefault.
struct PrefDefault {
    // To be tested before the other members. Without a default, `type` stays at Text whatever the
    // key's own type is, so a Bool key such as isDemoMode would look like a Text one. The type
    // check in pref_keys.cpp lets rows without a default pass for this reason.
    bool present = false;
    // Tells which member holds the value: `flag` for Bool, `integer` for Int, `real` for Double
    // and `text` for Text, while List needs none. The constructor sets it from the C++ type of the
    // default written in the row, independently of the PrefType named there. That independence is
    // what makes comparing the two a useful check.
    PrefType type = PrefType::Text;
    // This and the other initialisers let a constructor set only the member it is about. The rest
    // keep a defined value, so an entry can be copied or examined whole, but a false or 0 found
    // here means nothing unless `type` selects that member.
    bool flag = false;
    // Has the width that PrefTypeOf gives an Int key, so a default and a stored value are of one
    // type.
    qint64 integer = 0;
    double real = 0;
    // A view, not a copy: it points into the u"" literal, which lives as long as the program. An
    // array with a shorter life must not be passed in. The length excludes the terminating null,
    // so u"DD/MM/YYYY", an array of 11, gives 10 characters, and u"" gives 0. An empty view can
    // thus mean an empty default, as for loggedInDeviceId, or no default, as for shopId; `present`
    // separates the two. The text is UTF-16 like QString, so u"±" needs no decoding.
    std::u16string_view text;

    // Leaves each member at its initialiser, so `present` stays false. The argument has no name
    // because its type alone carries the meaning.
    constexpr PrefDefault(PrefNoDefault) {}
    // Needed beside the int constructor: without it, `false` would be promoted to int and tagged
    // Int, and the check in pref_keys.cpp would stop the build at the first Bool row with a
    // default. With it, `true` for isDineIn is an exact match and gives `present` true, type Bool
    // and `flag` true.
    constexpr PrefDefault(bool value) : present(true), type(PrefType::Bool), flag(value) {}
    // Takes plain integer literals, such as the 20 of printerSendTimeoutSeconds. The spelling of
    // the literal decides, not the row's type. A long long literal fits none of the constructors
    // exactly and converts equally well to bool, int and double, so the call would be ambiguous
    // and fail to compile; a default beyond the range of int needs a constructor of its own.
    constexpr PrefDefault(int value) : present(true), type(PrefType::Int), integer(value) {}
    // Chosen when the literal has a decimal point: 14.0 for itemNameFontSize gives type Double and
    // `real` 14.0, whereas 14 would go to the int constructor and be rejected for that row.
    // Whole-numbered defaults of Double keys therefore keep their ".0".
    constexpr PrefDefault(double value) : present(true), type(PrefType::Double), real(value) {}
    // An array, so that a literal is not taken for a bool.
    template<std::size_t N>
    constexpr PrefDefault(const char16_t (&value)[N]) : present(true), type(PrefType::Text), text(value, N - 1)
    {
    }
    // Records only the type and that a default exists. A reader that finds `present` with type
    // List takes the default to be a list without entries, since there is no member to read it
    // from.
    constexpr PrefDefault(PrefEmptyList) : present(true), type(PrefType::List) {}
};

// One row of the table as data. It is an aggregate filled by position, so the order of its members
// must match the three TABLORIX_PREF_INFO macros in pref_keys.cpp. Its members can all be built at
// compile time, which the constexpr array there requires. The accessor names and the kind of the
// row do not get this far: an OPT row and a WRITE row of the same type come out alike, with
// storage File and no default.
struct PrefKeyInfo {
    // Points at the string literal in the table and owns nothing, so copying an entry is cheap and
    // the view stays valid for the whole run. Its bytes are read as Latin-1, one character each,
    // so a new key should stay within ASCII.
    QLatin1StringView key;
    // The type the row declares. It holds for keys without a default too, where the type inside
    // `fallback` says nothing.
    PrefType type;
    // Says nothing about the value's type: the Hashed and Secret rows are Text like many File
    // rows. Code that walks over the keys to write the store file has to look here first, since a
    // Secret value must not reach it and a Hashed one may do so only as its hash.
    PrefStorage storage;
    // When it is present, its type equals `type` above, as pref_keys.cpp asserts at compile time.
    // A reader that has tested `present` can therefore choose the member to read by the key's own
    // type, without handling a mismatch.
    PrefDefault fallback;
};

// Every key, in the order of the table above (index = PrefKeyId).
std::span<const PrefKeyInfo> allPrefKeys();

// Finds a row by direct indexing, without a search. For PrefKeyId::userType, number 3, it gives
// the fourth row: key "userType", type Text, storage File, no default. The reference leads into
// the static array of pref_keys.cpp, so it can be kept for as long as the program runs. Any named
// id is in range; a PrefKeyId cast from a number must lie in 0 to kPrefKeyCount - 1, because
// indexing a span is not required to check it.
inline const PrefKeyInfo &prefKeyInfo(PrefKeyId id)
{
    // A scoped enum does not convert to an index by itself, hence the cast. The span is a
    // temporary that ends with this statement, but the element belongs to the array behind it, so
    // the returned reference does not dangle.
    return allPrefKeys()[static_cast<std::size_t>(id)];
}
