#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class SecretStore;

// The process-wide store of small settings and sign-in state.
//
// Getters read an in-memory copy and never touch the disk; an absent key
// gives the default of its getter, or no value where the getter returns an
// optional. Setters change the copy at once (a getter right after sees the
// new value) and return a task that completes with whether the value reached
// the store file; callers may ignore it. Writes made in one pass of the event
// loop are saved together, atomically.
//
// init() must complete before any accessor is used; an accessor called
// earlier throws std::logic_error.
class AppPref {
public:
    // Opens the store (the file under the user's app data folder, or the one
    // given by setStoreFile() or the TABLORIX_PREFS_FILE environment
    // variable). A file that cannot be read is set aside beside itself,
    // reported, and the store starts on defaults. Calling it again keeps the
    // store that is open.
    static QCoro::Task<> init();
    static bool isOpen();

    // Where the store lives; takes effect at the next init(). While a store
    // at another path is open it is saved and closed first (for tests and
    // tools; the program keeps the default).
    static void setStoreFile(const QString &path);
    static QString storeFile();
    // Waits until every write made so far has been saved; true when they all were.
    static QCoro::Task<bool> flush();

    // Where a set-aside store file is reported (message, tag). Start-up
    // points it at the error report; until then it goes to the debug log.
    using ProblemReporter = std::function<void(const QString &message, const QString &tag)>;
    static void setProblemReporter(ProblemReporter reporter);

    // The protected storage of the payment-gateway credentials. By default
    // the platform's; tests install a fake.
    static void setSecretStore(std::unique_ptr<SecretStore> store);
    static SecretStore &secretStore();

    // Checks a typed value against the salted hashes kept by
    // setUserPassword() and setEmailOTP(); false when none is stored.
    static QCoro::Task<bool> verifyUserPassword(const QString &value);
    static QCoro::Task<bool> verifyEmailOTP(const QString &value);

    // The program's version text written by setWindowsVersion().
    static QString programVersion();
    // The version the screens show: the one stored at start, else (before it
    // is stored) the program's own.
    static QString shownVersion();

    // ---- login and identity ----
    static std::optional<QString> getShopId();
    static QCoro::Task<bool> setShopId(const QString &value);
    static std::optional<QString> getUserId();
    static QCoro::Task<bool> setUserId(const QString &value);
    static std::optional<QString> getUserName();
    static QCoro::Task<bool> setUserName(const QString &value);
    // "1" cashier, "2" waiter, any other value administrator.
    static std::optional<QString> getUserType();
    static QCoro::Task<bool> setUserType(const QString &value);
    static std::optional<QString> getUserCode();
    static QCoro::Task<bool> setUserCode(const QString &value);
    static bool getIsUserLogin();
    static QCoro::Task<bool> setIsUserLogin(bool value);
    static bool getIsAdminLogin();
    static QCoro::Task<bool> setIsAdminLogin(bool value);
    static std::optional<bool> getIsDemoMode();
    static QCoro::Task<bool> setIsDemoMode(bool value);
    static std::optional<bool> getIsSignUpDone();
    static QCoro::Task<bool> setIsSignUpDone(bool value);
    static std::optional<bool> getIsOutletLogin();
    static QCoro::Task<bool> setIsOutletLogin(bool value);
    static std::optional<bool> getIsPartnerLogin();
    static QCoro::Task<bool> setIsPartnerLogin(bool value);
    static std::optional<QString> getPartnerUserId();
    static QCoro::Task<bool> setPartnerUserId(const QString &value);
    static QCoro::Task<bool> setIsRestaurantLogin();   // writes true
    static QCoro::Task<bool> setIsSetupDone();         // writes false
    static QCoro::Task<bool> setShopLastID(const QString &value);
    static QCoro::Task<bool> setSubdomain(const QString &value);
    static bool getIsOnboardingCompleted();
    static QCoro::Task<bool> setIsOnboardingCompleted();   // writes true
    static bool getQuestionCompleted();
    static QCoro::Task<bool> setQuestionCompleted(bool value);
    static bool getIsDummyData();
    static QCoro::Task<bool> setIsDummyData(bool value);
    // "true" while the administrator still has the default password, else "false".
    static QString getAdminPassword();
    static QCoro::Task<bool> setAdminPassword(const QString &value);
    // Keep only a salted hash; see verifyUserPassword() / verifyEmailOTP().
    static QCoro::Task<bool> setUserPassword(const QString &value);
    static QCoro::Task<bool> setEmailOTP(const QString &value);
    static bool getIsUserAlreadyLoggedIn();
    static QCoro::Task<bool> setIsUserAlreadyLoggedIn(bool value);
    static QString getLoggedInDeviceId();
    static QCoro::Task<bool> setLoggedInDeviceId(const QString &value);

    // ---- shop profile, currency and numbers ----
    static std::optional<QString> getShopName();
    static QCoro::Task<bool> setShopName(const QString &value);
    static std::optional<QString> getShopEmail();
    static QCoro::Task<bool> setShopEmail(const QString &value);
    static std::optional<QString> getShopPhoneNo();
    static QCoro::Task<bool> setShopPhoneNo(const QString &value);
    static std::optional<QString> getShopAddress();
    static QCoro::Task<bool> setShopAddress(const QString &value);
    static std::optional<QString> getShopWebsite();
    static QCoro::Task<bool> setShopWebsite(const QString &value);
    static QString getShopCountry();
    static QCoro::Task<bool> setShopCountry(const QString &value);
    static QString getCountryName();
    static QCoro::Task<bool> setCountryName(const QString &value);
    static std::optional<QString> getShopCountryCode();
    static QCoro::Task<bool> setShopCountryCode(const QString &value);
    static QCoro::Task<bool> setShopState(const QString &value);
    static QString getShopSubDomain();
    static QCoro::Task<bool> setShopSubDomain(const QString &value);
    static std::optional<QString> getRestaurantLogo();
    static QCoro::Task<bool> setRestaurantLogo(const QString &value);
    static std::optional<QString> getShopLogoBase64();
    static QCoro::Task<bool> setShopLogoBase64(const QString &value);
    static std::optional<QString> getShopTaxNumber();
    static QCoro::Task<bool> setShopTaxNumber(const QString &value);
    static QString getTaxLableName();
    static QCoro::Task<bool> setTaxLableName(const QString &value);
    static std::optional<QString> getShopCurrency();
    static QCoro::Task<bool> setShopCurrency(const QString &value);
    // Decimal places as text: "1", "2" or "3".
    static QString getDecimalType();
    static QCoro::Task<bool> setDecimalType(const QString &value);
    static QString getShopDateFormat();
    static QCoro::Task<bool> setShopDateFormat(const QString &value);
    // The stored offset; without one, the machine's current UTC offset in
    // whole minutes (truncated toward zero).
    static qint64 getShopTimezoneOffsetMinutes();
    static QCoro::Task<bool> setShopTimezoneOffsetMinutes(qint64 value);
    static bool getIsRoundOff();
    static QCoro::Task<bool> setIsRoundOff(bool value);
    static qint64 getRoundOffType();
    static QCoro::Task<bool> setRoundOffType(qint64 value);
    // "±" to the nearest step, "+" up, "-" down.
    static QString getRoundOffMode();
    static QCoro::Task<bool> setRoundOffMode(const QString &value);
    static qint64 getPosMode();
    static QCoro::Task<bool> setPosMode(qint64 value);
    static QCoro::Task<bool> setShortCodeSearchType(const QString &value);
    // Kept in the protected credential storage, never in the store file.
    static QCoro::Task<bool> setPesapalConsumerKey(const QString &value);
    static QCoro::Task<bool> setPesapalConsumerSecret(const QString &value);

    // ---- ordering and settlement ----
    static bool getIsDineIn();
    static QCoro::Task<bool> setIsDineIn(bool value);
    static bool getIsTakeAway();
    static QCoro::Task<bool> setIsTakeAway(bool value);
    static bool getIsHomeDelivery();
    static QCoro::Task<bool> setIsHomeDelivery(bool value);
    static bool getIsPlaceOrderDialogDI();
    static QCoro::Task<bool> setIsPlaceOrderDialogDI(bool value);
    static bool getIsPlaceOrderDialogTA();
    static QCoro::Task<bool> setIsPlaceOrderDialogTA(bool value);
    static bool getIsSeperateQty();
    static QCoro::Task<bool> setIsSeperateQty(bool value);
    static bool getIsManualQuantity();
    static QCoro::Task<bool> setIsManualQuantity(bool value);
    static bool getIsSeatWiseOrdering();
    static QCoro::Task<bool> setIsSeatWiseOrdering(bool value);
    static bool getIsMergeKOT();
    static QCoro::Task<bool> setIsMergeKOT(bool value);
    static bool getIsPaymentMethodQuickSettle();
    static QCoro::Task<bool> setIsPaymentMethodQuickSettle(bool value);
    static bool getGenerateKotForSettle();
    static QCoro::Task<bool> setIsGenerateKotForSettle(bool value);
    static std::optional<bool> getIsEstimate();
    static QCoro::Task<bool> setIsEstimate(bool value);
    static bool getIsDeleteItemAutoPrinter();
    static QCoro::Task<bool> setIsDeleteItemAutoPrinter(bool value);
    static bool getIsItemNotes();
    static QCoro::Task<bool> setIsItemNotes(bool value);
    static bool getIsWhatsappField();
    static QCoro::Task<bool> setIsWhatsappField(bool value);
    static bool getIsCarNumber();
    static QCoro::Task<bool> setIsCarNumber(bool value);
    static std::optional<bool> getIsAddressSuggestion();
    static QCoro::Task<bool> setIsAddressSuggestion(bool value);
    static bool getIsPayLaterDefault();
    static QCoro::Task<bool> setIsPayLaterDefault(bool value);
    static bool getIsDeliveryChargeEnabled();
    static QCoro::Task<bool> setIsDeliveryChargeEnabled(bool value);
    static QString getManualDeliveryCharges();
    static QCoro::Task<bool> setManualDeliveryCharges(const QString &value);
    static bool getIsCreditEnabled();
    static QCoro::Task<bool> setIsCreditEnabled(bool value);
    static bool getIsHideBalance();
    static QCoro::Task<bool> setIsHideBalance(bool value);
    static QString getTaxBasis();
    static QCoro::Task<bool> setTaxBasis(const QString &value);
    static QString getActiveOrderSortOrder();
    static QCoro::Task<bool> setActiveOrderSortOrder(const QString &value);
    static QString getItemListSortOrder();
    static QCoro::Task<bool> setItemListSortOrder(const QString &value);
    static bool getIsItemSortingEnable();
    static QCoro::Task<bool> setIsItemSortingEnable(bool value);
    static QString getMergedTableGroups();
    static QCoro::Task<bool> setMergedTableGroups(const QString &value);
    static std::optional<QString> getInvoiceCount();
    static QCoro::Task<bool> setInvoiceCount(const QString &value);
    static QStringList getOfflineInvoiceIdList();
    static QCoro::Task<bool> setOfflineInvoiceIdList(const QStringList &value);
    static qint64 getKotCount();
    static QCoro::Task<bool> setKotCount(qint64 value);
    static bool getIsDiscountGroupMenuSync();
    static QCoro::Task<bool> setIsDiscountGroupMenuSync(bool value);
    static bool getIsUpdateMenu();
    static QCoro::Task<bool> setIsUpdateMenu(bool value);

    // ---- printing and receipts ----
    // One JSON text per saved printer.
    static QStringList getPrinterList();
    static QCoro::Task<bool> setPrinterList(const QStringList &value);
    static qint64 getPrintingMode();
    static QCoro::Task<bool> setPrintingMode(qint64 value);
    static QString getPrimaryPrintScript();
    static QCoro::Task<bool> setPrimaryPrintScript(const QString &value);
    static std::optional<QString> getSecondaryPrintScript();
    static QCoro::Task<bool> setSecondaryPrintScript(const QString &value);
    static QCoro::Task<bool> removeSecondaryPrintScript();
    static bool getDualLanguagePrint();
    static QCoro::Task<bool> setDualLanguagePrint(bool value);
    static double getFontSizeForPrint();
    static QCoro::Task<bool> setFontSizeForPrint(double value);
    static double getRestaurantLogoSize();
    static QCoro::Task<bool> setRestaurantLogoSize(double value);
    static double getQrCodeSize();
    static QCoro::Task<bool> setQrCodeSize(double value);
    static bool getIsShopLogo();
    static QCoro::Task<bool> setIsShopLogo(bool value);
    static bool getIsResName();
    static QCoro::Task<bool> setIsResName(bool value);
    static bool getIsResAdd();
    static QCoro::Task<bool> setIsResAdd(bool value);
    static bool getIsResMoNo();
    static QCoro::Task<bool> setIsResMoNo(bool value);
    static bool getIsWebsiteNm();
    static QCoro::Task<bool> setIsWebsiteNm(bool value);
    static bool getIsOrderId();
    static QCoro::Task<bool> setIsOrderId(bool value);
    static bool getIsOrderType();
    static QCoro::Task<bool> setIsOrderType(bool value);
    static bool getIsOrderTime();
    static QCoro::Task<bool> setIsOrderTime(bool value);
    static bool getIsCustomerName();
    static QCoro::Task<bool> setIsCustomerName(bool value);
    static bool getIsCaptainName();
    static QCoro::Task<bool> setIsCaptainName(bool value);
    static bool getIsPaymentType();
    static QCoro::Task<bool> setIsPaymentType(bool value);
    static bool getIsPayment();
    static QCoro::Task<bool> setIsPayment(bool value);
    static bool getIsSubTotal();
    static QCoro::Task<bool> setIsSubTotal(bool value);
    static bool getIsTax();
    static QCoro::Task<bool> setIsTax(bool value);
    static bool getIsPowered();
    static QCoro::Task<bool> setIsPowered(bool value);
    static bool getFullItemNameInBill();
    static QCoro::Task<bool> setFullItemNameInBill(bool value);
    static bool getIsPrintQtyOnLeftSideOfBill();
    static QCoro::Task<bool> setIsPrintQtyOnLeftSideOfBill(bool value);
    static bool getKotIdInBill();
    static QCoro::Task<bool> setIsKotIdInBill(bool value);
    static bool getIsInvoiceTitle();
    static QCoro::Task<bool> setIsInvoiceTitle(bool value);
    static QString getInvoiceTitle();
    static QCoro::Task<bool> setInvoiceTitle(const QString &value);
    static bool getIsFssaiNumber();
    static QCoro::Task<bool> setIsFssaiNumber(bool value);
    static QString getFssaiNumber();
    static QCoro::Task<bool> setFssaiNumber(const QString &value);
    static std::optional<bool> getIsCustomerFot();
    static QCoro::Task<bool> setIsCustomerFot(bool value);
    static std::optional<QString> getCustomText();
    static QCoro::Task<bool> setCustomText(const QString &value);
    static bool getIsQRCodeInBill();
    static QCoro::Task<bool> setIsQRCodeInBill(bool value);
    // "0": the QR code link is a UPI payee; anything else: a complete link.
    static QString getTypeOfQrCode();
    static QCoro::Task<bool> setTypeOfQrCode(const QString &value);
    static QString getQrCodeLink();
    static QCoro::Task<bool> setQrCodeLink(const QString &value);
    static bool getIsPrintQRCode();
    static QCoro::Task<bool> setIsPrintQRCode(bool value);
    static bool getIsReadyTimeOnKot();
    static QCoro::Task<bool> setIsReadyTimeOnKot(bool value);
    static bool getIsStrikeReducedQtyOnKot();
    static QCoro::Task<bool> setIsStrikeReducedQtyOnKot(bool value);
    static bool getIsExtraIndicator();
    static QCoro::Task<bool> isExtraIndicator(bool value);   // the setter
    static QString getExtraIndicator();
    static QCoro::Task<bool> setExtraIndicator(const QString &value);
    static bool getIsSeparateKotForEachItem();
    static QCoro::Task<bool> setIsSeparateKotForEachItem(bool value);
    static bool getSectionPrinter();
    static QCoro::Task<bool> setSectionPrinter(bool value);
    static bool getIsPrintExtraCategoryName();
    static QCoro::Task<bool> setIsPrintExtraCategoryName(bool value);
    static bool getIsAdminKotAutoPrint();
    static QCoro::Task<bool> setIsAdminKotAutoPrint(bool value);
    static std::optional<bool> getIsAutoPrintExpenses();
    static QCoro::Task<bool> setIsAutoPrintExpenses(bool value);
    static bool getIsBeepSound();
    static QCoro::Task<bool> setIsBeepSound(bool value);
    static bool getCashDrawerSetting();
    static QCoro::Task<bool> setCashDrawerSetting(bool value);
    // How long a network printer may take to accept a job's bytes and the
    // close, in seconds (default 20).
    static qint64 getPrinterSendTimeoutSeconds();
    static QCoro::Task<bool> setPrinterSendTimeoutSeconds(qint64 value);
    // The weighing scale's range in kilograms; a reading above it is refused.
    static double getWeightScaleMaxKg();
    static QCoro::Task<bool> setWeightScaleMaxKg(double value);
    static QString getCustomizeLableSetting();
    static QCoro::Task<bool> setCustomizeLableSetting(const QString &value);
    static QCoro::Task<bool> setItemIds(const QString &value);
    static std::optional<QString> getCachedFontList();
    static QCoro::Task<bool> setCachedFontList(const QString &value);

    // ---- online-order automation ----
    static bool getIsOnlineOrderEnabled();
    static QCoro::Task<bool> setIsOnlineOrderEnabled(bool value);
    static bool getAutoAcceptOnlineOrder();
    static QCoro::Task<bool> setAutoAcceptOnlineOrder(bool value);
    static bool getOnlineAutoKOTPrint();
    static QCoro::Task<bool> setOnlineAutoKOTPrint(bool value);
    static bool getOnlineAutoBillPrint();
    static QCoro::Task<bool> setOnlineAutoBillPrint(bool value);
    static bool getIsConvertToPOS();
    static QCoro::Task<bool> setIsConvertToPOS(bool value);
    static qint64 getMissedOrderTime();
    static QCoro::Task<bool> setMissedOrderTime(qint64 value);
    static qint64 getDefaultPrepTimeMinutes();
    static QCoro::Task<bool> setDefaultPrepTimeMinutes(qint64 value);
    static qint64 getPrepTimeStepMinutes();
    static QCoro::Task<bool> setPrepTimeStepMinutes(qint64 value);
    static QString getOnlineOrderSound();
    static QCoro::Task<bool> setOnlineOrderSound(const QString &value);
    static QStringList getOnlineOrderIdList();
    static QCoro::Task<bool> setOnlineOrderIdList(const QStringList &value);
    static QString getPaymentMethodName();
    static QCoro::Task<bool> setPaymentMethodName(const QString &value);
    static QCoro::Task<bool> setPaymentMethod(qint64 value);
    // "true" while the push channels are connected, "false" otherwise.
    static QCoro::Task<bool> setSocketConnectionStatus(const QString &value);

    // ---- cash and day close ----
    static std::optional<QString> getOpenBalance();
    static QCoro::Task<bool> setOpenBalance(const QString &value);
    static std::optional<QString> getOpenBalanceDate();
    static QCoro::Task<bool> setOpenBalanceDate(const QString &value);
    static std::optional<QString> getOpenBalanceDateSession();
    static QCoro::Task<bool> setOpenBalanceDateSession(const QString &value);
    static std::optional<QString> getClosingBalanceDate();
    static QCoro::Task<bool> setClosingBalanceDate(const QString &value);
    // "true" while a cash-drawer session is open, "false" otherwise.
    static QCoro::Task<bool> setIsOpenBalance(const QString &value);
    static bool getIsMergeExpense();
    static QCoro::Task<bool> setIsMergeExpense(bool value);
    static bool getEndDayExtraDetails();
    static QCoro::Task<bool> setEndDayExtraDetails(bool value);
    static bool getAutoPrintEndDaySummary();
    static QCoro::Task<bool> setAutoPrintEndDaySummary(bool value);

    // ---- appearance and language ----
    static QString getLanguageCode();
    // The language the user chose, if one was ever saved ("en" included).
    static std::optional<QString> getSavedLanguageCode();
    static QCoro::Task<bool> setLanguageCode(const QString &value);
    static QString getMenuType();
    static QCoro::Task<bool> setMenuType(const QString &value);
    static double getItemNameFontSize();
    static QCoro::Task<bool> setItemNameFontSize(double value);
    static double getCategoryNameFontSize();
    static QCoro::Task<bool> setCategoryNameFontSize(double value);
    // Six upper-case hexadecimal digits RRGGBB.
    static std::optional<QString> getItemCardColor();
    static QCoro::Task<bool> setItemCardColor(const QString &value);
    static bool getIsVerticalOrderDetails();
    static QCoro::Task<bool> setIsVerticalOrderDetails(bool value);
    static bool getIsAllItemsCategory();
    static QCoro::Task<bool> setIsAllItemsCategory(bool value);
    static bool getIsItemDefaultImage();
    static QCoro::Task<bool> setIsItemDefaultImage(bool value);
    static bool getIsFixedItemCard();
    static QCoro::Task<bool> setIsFixedItemCard(bool value);
    static bool getIsItemPrice();
    static QCoro::Task<bool> setIsItemPrice(bool value);
    // "true" or "false".
    static QString getIsItemImage();
    static QCoro::Task<bool> setISItemImage(const QString &value);

    // ---- terminal sync ----
    // "main" or "posTerminal".
    static std::optional<QString> getLanRole();
    static QCoro::Task<bool> setLanRole(const QString &value);
    static QString getMainDeviceIp();
    static QCoro::Task<bool> setMainDeviceIp(const QString &value);
    static QString getAdvertisedIp();
    static QCoro::Task<bool> setAdvertisedIp(const QString &value);

    // ---- devices ----
    static QString getDeviceId();
    static QCoro::Task<bool> setDeviceId(const QString &value);
    static QString getDeviceSmallId();
    static QCoro::Task<bool> setDeviceSmallId(const QString &value);
    static QString getDeviceFlag();
    static QCoro::Task<bool> setDeviceFlag(const QString &value);
    // "physical", "simulate_connected" or "simulate_disconnected".
    static QString getConnectDisplayMode();
    static QCoro::Task<bool> setConnectDisplayMode(const QString &value);

    // ---- program version and updates ----
    static std::optional<QString> getWindowsVersion();
    static QCoro::Task<bool> setWindowsVersion();   // writes programVersion()
    static QCoro::Task<bool> setStoreVersion(const QString &value);
    static std::optional<QString> getSoftwareUpdate();
    static QCoro::Task<bool> setSoftwareUpdate();   // writes "true"
    static QCoro::Task<> removeUpdate();
    static bool getIsWindowsUpdateDialog();
    static QCoro::Task<bool> setIsWindowsUpdateDialog();   // writes true
};
