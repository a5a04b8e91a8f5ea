/*
 * Checks that preferences agree in memory, in the JSON store file and, for credentials, in a
 * secret store. One table pairs keys with calls and expected results; data functions turn it into
 * rows, and the tests look a row's case up again by its key. A typical test points AppPref at a
 * path, runs init(), calls setters, waits for their tasks and then inspects the file or reopens
 * it. AppPref is called without an object, so its open store carries over from test to test; tests
 * that need a store therefore open a path of their own.
 */
#include "core/prefs/app_pref.h"
#include "core/prefs/pref_keys.h"
#include "core/prefs/pref_store.h"
#include "core/utils/app_clock.h"
#include "fake_secret_store.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>

using json = nlohmann::ordered_json;

namespace {

// Lets getters with and without an optional result share one std::function type. Being more
// specialised, this overload wins for a std::optional; an empty one becomes an invalid QVariant,
// which is not equal to a stored false or empty string.
template<typename T>
QVariant var(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// Takes getters whose return type is not an optional. Their result is a valid QVariant even when
// it holds an empty string.
template<typename T>
QVariant var(const T &value)
{
    return QVariant::fromValue(value);
}

QVariant localOffsetMinutes()
{
    // offsetFromUtc() counts seconds, so 19800 gives 330 minutes and -34200 gives -570. The time
    // comes from the program's own clock, the one that the timezone test moves.
    return QVariant::fromValue(qint64(appclock::now().offsetFromUtc() / 60));
}

// One key: its getter (null when it has none), a setter call with a sample
// value, the getter's default (invalid: no value) and the JSON the store
// file then holds under the key (null: not compared, e.g. salted hashes; for
// a credential, the JSON of what the protected storage holds). A salted hash
// has a check that it verifies the sample value.
struct KeyCase {
    // Must match a key of allPrefKeys() letter for letter, case included: ShopSubDomain and
    // subdomain are two keys. The same text names the member in the store file or the entry in the
    // secret store.
    const char *key;
    // Reads the preference afresh at each call, since the tests compare results from before a
    // write, after it and after a reopen.
    std::function<QVariant()> get;
    // Returns the setter's task without awaiting it, so that a test can look at the value before
    // it waits for the save. Where there is a getter, the sample has to differ from the fallback,
    // or a write could not be told from a default: isDineIn falls back to true and is set to
    // false, kotCount falls back to 0 and is set to -77.
    std::function<QCoro::Task<bool>()> set;
    // Compared only through a getter, so in a case without one its value has no effect on the
    // tests.
    QVariant fallback;
    // Exact text of the JSON value, quotes included, as dump() prints it. It may be null only for
    // a key kept in the store file; a credential's text is compared without a null test.
    const char *stored;
    // Left out where the stored text can be compared directly. A key stored as a salted hash needs
    // one, because the setter test calls it without asking first and an empty std::function throws
    // when called.
    std::function<QCoro::Task<bool>()> check = nullptr;
};

// Gives the data functions and the tests one shared table. It is a static local built on first use
// and not changed afterwards, so pointers into it stay valid for the rest of the run.
const std::vector<KeyCase> &keyCases()
{
    // Where a setter takes no argument, the expected text is the value it picks itself:
    // setIsSetupDone() stores false, and setSoftwareUpdate() stores the string "true", not a
    // boolean. The kind of a number counts too, as 30.0 and 30 are different text. The timezone
    // fallback is computed while the table is built, so a later change of zone or clock does not
    // reach it.
    static const std::vector<KeyCase> cases = {
        {"shopId", [] { return var(AppPref::getShopId()); },
         [] { return AppPref::setShopId(QStringLiteral("v-shopId")); }, QVariant(), R"("v-shopId")"},
        {"userId", [] { return var(AppPref::getUserId()); },
         [] { return AppPref::setUserId(QStringLiteral("v-userId")); }, QVariant(), R"("v-userId")"},
        {"userName", [] { return var(AppPref::getUserName()); },
         [] { return AppPref::setUserName(QStringLiteral("v-userName")); }, QVariant(), R"("v-userName")"},
        {"userType", [] { return var(AppPref::getUserType()); },
         [] { return AppPref::setUserType(QStringLiteral("v-userType")); }, QVariant(), R"("v-userType")"},
        {"userCode", [] { return var(AppPref::getUserCode()); },
         [] { return AppPref::setUserCode(QStringLiteral("v-userCode")); }, QVariant(), R"("v-userCode")"},
        {"isUserLogin", [] { return var(AppPref::getIsUserLogin()); }, [] { return AppPref::setIsUserLogin(true); },
         QVariant(false), R"(true)"},
        {"isAdminLogin", [] { return var(AppPref::getIsAdminLogin()); }, [] { return AppPref::setIsAdminLogin(true); },
         QVariant(false), R"(true)"},
        {"isDemoMode", [] { return var(AppPref::getIsDemoMode()); }, [] { return AppPref::setIsDemoMode(true); },
         QVariant(), R"(true)"},
        {"isSignUpDone", [] { return var(AppPref::getIsSignUpDone()); }, [] { return AppPref::setIsSignUpDone(true); },
         QVariant(), R"(true)"},
        {"isOutletLogin", [] { return var(AppPref::getIsOutletLogin()); },
         [] { return AppPref::setIsOutletLogin(true); }, QVariant(), R"(true)"},
        {"isPartnerLogin", [] { return var(AppPref::getIsPartnerLogin()); },
         [] { return AppPref::setIsPartnerLogin(true); }, QVariant(), R"(true)"},
        {"partnerUserId", [] { return var(AppPref::getPartnerUserId()); },
         [] { return AppPref::setPartnerUserId(QStringLiteral("v-partnerUserId")); }, QVariant(),
         R"("v-partnerUserId")"},
        {"isRestaurantLogin", nullptr, [] { return AppPref::setIsRestaurantLogin(); }, QVariant(), R"(true)"},
        {"isSetupDone", nullptr, [] { return AppPref::setIsSetupDone(); }, QVariant(), R"(false)"},
        {"shop_last_id", nullptr, [] { return AppPref::setShopLastID(QStringLiteral("v-shop_last_id")); },
         QVariant(QString()), R"("v-shop_last_id")"},
        {"subdomain", nullptr, [] { return AppPref::setSubdomain(QStringLiteral("v-subdomain")); }, QVariant(QString()),
         R"("v-subdomain")"},
        {"isOnboardingCompleted", [] { return var(AppPref::getIsOnboardingCompleted()); },
         [] { return AppPref::setIsOnboardingCompleted(); }, QVariant(false), R"(true)"},
        {"questionCompleted", [] { return var(AppPref::getQuestionCompleted()); },
         [] { return AppPref::setQuestionCompleted(false); }, QVariant(true), R"(false)"},
        {"isDummyData", [] { return var(AppPref::getIsDummyData()); }, [] { return AppPref::setIsDummyData(true); },
         QVariant(false), R"(true)"},
        {"isAdminPassword", [] { return var(AppPref::getAdminPassword()); },
         [] { return AppPref::setAdminPassword(QStringLiteral("v-isAdminPassword")); },
         QVariant(QStringLiteral("false")), R"("v-isAdminPassword")"},
        {"isUserAlreadyLoggedIn", [] { return var(AppPref::getIsUserAlreadyLoggedIn()); },
         [] { return AppPref::setIsUserAlreadyLoggedIn(true); }, QVariant(false), R"(true)"},
        {"loggedInDeviceId", [] { return var(AppPref::getLoggedInDeviceId()); },
         [] { return AppPref::setLoggedInDeviceId(QStringLiteral("v-loggedInDeviceId")); }, QVariant(QString()),
         R"("v-loggedInDeviceId")"},
        {"shopName", [] { return var(AppPref::getShopName()); },
         [] { return AppPref::setShopName(QStringLiteral("v-shopName")); }, QVariant(), R"("v-shopName")"},
        {"shopEmail", [] { return var(AppPref::getShopEmail()); },
         [] { return AppPref::setShopEmail(QStringLiteral("v-shopEmail")); }, QVariant(), R"("v-shopEmail")"},
        {"shopNumber", [] { return var(AppPref::getShopPhoneNo()); },
         [] { return AppPref::setShopPhoneNo(QStringLiteral("v-shopNumber")); }, QVariant(), R"("v-shopNumber")"},
        {"shopAddress", [] { return var(AppPref::getShopAddress()); },
         [] { return AppPref::setShopAddress(QStringLiteral("v-shopAddress")); }, QVariant(), R"("v-shopAddress")"},
        {"shopWebsite", [] { return var(AppPref::getShopWebsite()); },
         [] { return AppPref::setShopWebsite(QStringLiteral("v-shopWebsite")); }, QVariant(), R"("v-shopWebsite")"},
        {"shopCountry", [] { return var(AppPref::getShopCountry()); },
         [] { return AppPref::setShopCountry(QStringLiteral("v-shopCountry")); }, QVariant(QString()),
         R"("v-shopCountry")"},
        {"shopCountryName", [] { return var(AppPref::getCountryName()); },
         [] { return AppPref::setCountryName(QStringLiteral("v-shopCountryName")); }, QVariant(QString()),
         R"("v-shopCountryName")"},
        {"shopCountryCode", [] { return var(AppPref::getShopCountryCode()); },
         [] { return AppPref::setShopCountryCode(QStringLiteral("v-shopCountryCode")); }, QVariant(),
         R"("v-shopCountryCode")"},
        {"shopState", nullptr, [] { return AppPref::setShopState(QStringLiteral("v-shopState")); }, QVariant(QString()),
         R"("v-shopState")"},
        {"ShopSubDomain", [] { return var(AppPref::getShopSubDomain()); },
         [] { return AppPref::setShopSubDomain(QStringLiteral("v-ShopSubDomain")); }, QVariant(QString()),
         R"("v-ShopSubDomain")"},
        {"restaurantLogo", [] { return var(AppPref::getRestaurantLogo()); },
         [] { return AppPref::setRestaurantLogo(QStringLiteral("v-restaurantLogo")); }, QVariant(),
         R"("v-restaurantLogo")"},
        {"shopLogoBase64", [] { return var(AppPref::getShopLogoBase64()); },
         [] { return AppPref::setShopLogoBase64(QStringLiteral("v-shopLogoBase64")); }, QVariant(),
         R"("v-shopLogoBase64")"},
        {"shopTaxNumber", [] { return var(AppPref::getShopTaxNumber()); },
         [] { return AppPref::setShopTaxNumber(QStringLiteral("v-shopTaxNumber")); }, QVariant(),
         R"("v-shopTaxNumber")"},
        {"TaxLabelName", [] { return var(AppPref::getTaxLableName()); },
         [] { return AppPref::setTaxLableName(QStringLiteral("v-TaxLabelName")); }, QVariant(QString()),
         R"("v-TaxLabelName")"},
        {"shopCurrency", [] { return var(AppPref::getShopCurrency()); },
         [] { return AppPref::setShopCurrency(QStringLiteral("v-shopCurrency")); }, QVariant(), R"("v-shopCurrency")"},
        {"decimalType", [] { return var(AppPref::getDecimalType()); },
         [] { return AppPref::setDecimalType(QStringLiteral("v-decimalType")); }, QVariant(QStringLiteral("2")),
         R"("v-decimalType")"},
        {"shopDateFormat", [] { return var(AppPref::getShopDateFormat()); },
         [] { return AppPref::setShopDateFormat(QStringLiteral("v-shopDateFormat")); },
         QVariant(QStringLiteral("DD/MM/YYYY")), R"("v-shopDateFormat")"},
        {"shopTimezoneOffsetMinutes", [] { return var(AppPref::getShopTimezoneOffsetMinutes()); },
         [] { return AppPref::setShopTimezoneOffsetMinutes(qint64(-77)); }, localOffsetMinutes(), R"(-77)"},
        {"isRoundOff", [] { return var(AppPref::getIsRoundOff()); }, [] { return AppPref::setIsRoundOff(true); },
         QVariant(false), R"(true)"},
        {"roundOffType", [] { return var(AppPref::getRoundOffType()); },
         [] { return AppPref::setRoundOffType(qint64(-77)); }, QVariant(qint64(0)), R"(-77)"},
        {"RoundOffMode", [] { return var(AppPref::getRoundOffMode()); },
         [] { return AppPref::setRoundOffMode(QStringLiteral("v-RoundOffMode")); }, QVariant(QStringLiteral("±")),
         R"("v-RoundOffMode")"},
        {"posMode", [] { return var(AppPref::getPosMode()); }, [] { return AppPref::setPosMode(qint64(-77)); },
         QVariant(qint64(2)), R"(-77)"},
        {"shortCodeSearchType", nullptr,
         [] { return AppPref::setShortCodeSearchType(QStringLiteral("v-shortCodeSearchType")); }, QVariant(QString()),
         R"("v-shortCodeSearchType")"},
        {"isDineIn", [] { return var(AppPref::getIsDineIn()); }, [] { return AppPref::setIsDineIn(false); },
         QVariant(true), R"(false)"},
        {"isTakeAway", [] { return var(AppPref::getIsTakeAway()); }, [] { return AppPref::setIsTakeAway(false); },
         QVariant(true), R"(false)"},
        {"isHomeDelivery", [] { return var(AppPref::getIsHomeDelivery()); },
         [] { return AppPref::setIsHomeDelivery(false); }, QVariant(true), R"(false)"},
        {"isPlaceOrderDialogDI", [] { return var(AppPref::getIsPlaceOrderDialogDI()); },
         [] { return AppPref::setIsPlaceOrderDialogDI(false); }, QVariant(true), R"(false)"},
        {"isPlaceOrderDialogTA", [] { return var(AppPref::getIsPlaceOrderDialogTA()); },
         [] { return AppPref::setIsPlaceOrderDialogTA(false); }, QVariant(true), R"(false)"},
        {"seperateQty", [] { return var(AppPref::getIsSeperateQty()); }, [] { return AppPref::setIsSeperateQty(true); },
         QVariant(false), R"(true)"},
        {"isManualQuantity", [] { return var(AppPref::getIsManualQuantity()); },
         [] { return AppPref::setIsManualQuantity(true); }, QVariant(false), R"(true)"},
        {"isSeatWiseOrdering", [] { return var(AppPref::getIsSeatWiseOrdering()); },
         [] { return AppPref::setIsSeatWiseOrdering(true); }, QVariant(false), R"(true)"},
        {"isMergeKOT", [] { return var(AppPref::getIsMergeKOT()); }, [] { return AppPref::setIsMergeKOT(true); },
         QVariant(false), R"(true)"},
        {"IsPaymentMethodQuickSettle", [] { return var(AppPref::getIsPaymentMethodQuickSettle()); },
         [] { return AppPref::setIsPaymentMethodQuickSettle(true); }, QVariant(false), R"(true)"},
        {"isGenerateKotForSettle", [] { return var(AppPref::getGenerateKotForSettle()); },
         [] { return AppPref::setIsGenerateKotForSettle(false); }, QVariant(true), R"(false)"},
        {"IsEstimate", [] { return var(AppPref::getIsEstimate()); }, [] { return AppPref::setIsEstimate(true); },
         QVariant(), R"(true)"},
        {"IsDeleteItemAutoPrinter", [] { return var(AppPref::getIsDeleteItemAutoPrinter()); },
         [] { return AppPref::setIsDeleteItemAutoPrinter(true); }, QVariant(false), R"(true)"},
        {"isItemNotes", [] { return var(AppPref::getIsItemNotes()); }, [] { return AppPref::setIsItemNotes(true); },
         QVariant(false), R"(true)"},
        {"isWhatsappField", [] { return var(AppPref::getIsWhatsappField()); },
         [] { return AppPref::setIsWhatsappField(false); }, QVariant(true), R"(false)"},
        {"isCarNumber", [] { return var(AppPref::getIsCarNumber()); }, [] { return AppPref::setIsCarNumber(true); },
         QVariant(false), R"(true)"},
        {"IsSuggestion", [] { return var(AppPref::getIsAddressSuggestion()); },
         [] { return AppPref::setIsAddressSuggestion(true); }, QVariant(), R"(true)"},
        {"isPayLaterDefault", [] { return var(AppPref::getIsPayLaterDefault()); },
         [] { return AppPref::setIsPayLaterDefault(true); }, QVariant(false), R"(true)"},
        {"isDeliveryChargeEnabled", [] { return var(AppPref::getIsDeliveryChargeEnabled()); },
         [] { return AppPref::setIsDeliveryChargeEnabled(true); }, QVariant(false), R"(true)"},
        {"manualDeliveryCharges", [] { return var(AppPref::getManualDeliveryCharges()); },
         [] { return AppPref::setManualDeliveryCharges(QStringLiteral("v-manualDeliveryCharges")); },
         QVariant(QString()), R"("v-manualDeliveryCharges")"},
        {"isCreditEnabled", [] { return var(AppPref::getIsCreditEnabled()); },
         [] { return AppPref::setIsCreditEnabled(false); }, QVariant(true), R"(false)"},
        {"isHideBalance", [] { return var(AppPref::getIsHideBalance()); },
         [] { return AppPref::setIsHideBalance(false); }, QVariant(true), R"(false)"},
        {"taxBasis", [] { return var(AppPref::getTaxBasis()); },
         [] { return AppPref::setTaxBasis(QStringLiteral("v-taxBasis")); }, QVariant(QStringLiteral("onSale")),
         R"("v-taxBasis")"},
        {"activeOrderSortOrder", [] { return var(AppPref::getActiveOrderSortOrder()); },
         [] { return AppPref::setActiveOrderSortOrder(QStringLiteral("v-activeOrderSortOrder")); },
         QVariant(QStringLiteral("Newest First")), R"("v-activeOrderSortOrder")"},
        {"itemListSortOrder", [] { return var(AppPref::getItemListSortOrder()); },
         [] { return AppPref::setItemListSortOrder(QStringLiteral("v-itemListSortOrder")); },
         QVariant(QStringLiteral("A-Z")), R"("v-itemListSortOrder")"},
        {"isItemSortingEnable", [] { return var(AppPref::getIsItemSortingEnable()); },
         [] { return AppPref::setIsItemSortingEnable(true); }, QVariant(false), R"(true)"},
        {"merged_table_groups", [] { return var(AppPref::getMergedTableGroups()); },
         [] { return AppPref::setMergedTableGroups(QStringLiteral("v-merged_table_groups")); }, QVariant(QString()),
         R"("v-merged_table_groups")"},
        {"InvoiceCount", [] { return var(AppPref::getInvoiceCount()); },
         [] { return AppPref::setInvoiceCount(QStringLiteral("v-InvoiceCount")); }, QVariant(), R"("v-InvoiceCount")"},
        {"offlineInvoiceIdList", [] { return var(AppPref::getOfflineInvoiceIdList()); },
         [] {
             // The second element is text that happens to look like JSON. It has to stay a string,
             // so its quotes are escaped in the file: {"b":1} stands in the array as "{\"b\":1}"
             // and not as a nested object.
             return AppPref::setOfflineInvoiceIdList(QStringList{QStringLiteral("a"), QStringLiteral("{\"b\":1}")});
         },
         QVariant(QStringList()), "[\"a\",\"{\\\"b\\\":1}\"]"},
        {"kotCount", [] { return var(AppPref::getKotCount()); }, [] { return AppPref::setKotCount(qint64(-77)); },
         QVariant(qint64(0)), R"(-77)"},
        {"isDiscountGroupMenuSync", [] { return var(AppPref::getIsDiscountGroupMenuSync()); },
         [] { return AppPref::setIsDiscountGroupMenuSync(true); }, QVariant(false), R"(true)"},
        {"IsUpdateMenu", [] { return var(AppPref::getIsUpdateMenu()); }, [] { return AppPref::setIsUpdateMenu(true); },
         QVariant(false), R"(true)"},
        {"savedPrinterList", [] { return var(AppPref::getPrinterList()); },
         [] {
             return AppPref::setPrinterList(QStringList{QStringLiteral("a"), QStringLiteral("{\"b\":1}")});
         },
         QVariant(QStringList()), "[\"a\",\"{\\\"b\\\":1}\"]"},
        {"printingMode", [] { return var(AppPref::getPrintingMode()); },
         [] { return AppPref::setPrintingMode(qint64(-77)); }, QVariant(qint64(2)), R"(-77)"},
        {"primaryPrintScript", [] { return var(AppPref::getPrimaryPrintScript()); },
         [] { return AppPref::setPrimaryPrintScript(QStringLiteral("v-primaryPrintScript")); },
         QVariant(QStringLiteral("latin")), R"("v-primaryPrintScript")"},
        {"secondaryPrintScript", [] { return var(AppPref::getSecondaryPrintScript()); },
         [] { return AppPref::setSecondaryPrintScript(QStringLiteral("v-secondaryPrintScript")); }, QVariant(),
         R"("v-secondaryPrintScript")"},
        {"dualLanguagePrint", [] { return var(AppPref::getDualLanguagePrint()); },
         [] { return AppPref::setDualLanguagePrint(true); }, QVariant(false), R"(true)"},
        {"fontSizeForPrint", [] { return var(AppPref::getFontSizeForPrint()); },
         [] { return AppPref::setFontSizeForPrint(2.5); }, QVariant(double(1.0)), R"(2.5)"},
        {"restaurantLogoSize", [] { return var(AppPref::getRestaurantLogoSize()); },
         [] { return AppPref::setRestaurantLogoSize(2.5); }, QVariant(double(100.0)), R"(2.5)"},
        {"qrCodeSize", [] { return var(AppPref::getQrCodeSize()); }, [] { return AppPref::setQrCodeSize(2.5); },
         QVariant(double(100.0)), R"(2.5)"},
        {"isShopLogo", [] { return var(AppPref::getIsShopLogo()); }, [] { return AppPref::setIsShopLogo(false); },
         QVariant(true), R"(false)"},
        {"setResName", [] { return var(AppPref::getIsResName()); }, [] { return AppPref::setIsResName(false); },
         QVariant(true), R"(false)"},
        {"setResAddress", [] { return var(AppPref::getIsResAdd()); }, [] { return AppPref::setIsResAdd(false); },
         QVariant(true), R"(false)"},
        {"setResMoNo", [] { return var(AppPref::getIsResMoNo()); }, [] { return AppPref::setIsResMoNo(false); },
         QVariant(true), R"(false)"},
        {"setWebsiteName", [] { return var(AppPref::getIsWebsiteNm()); }, [] { return AppPref::setIsWebsiteNm(false); },
         QVariant(true), R"(false)"},
        {"setOrderId", [] { return var(AppPref::getIsOrderId()); }, [] { return AppPref::setIsOrderId(false); },
         QVariant(true), R"(false)"},
        {"setOrderType", [] { return var(AppPref::getIsOrderType()); }, [] { return AppPref::setIsOrderType(false); },
         QVariant(true), R"(false)"},
        {"setOrderTime", [] { return var(AppPref::getIsOrderTime()); }, [] { return AppPref::setIsOrderTime(false); },
         QVariant(true), R"(false)"},
        {"setCustomerNm", [] { return var(AppPref::getIsCustomerName()); },
         [] { return AppPref::setIsCustomerName(false); }, QVariant(true), R"(false)"},
        {"isCaptainName", [] { return var(AppPref::getIsCaptainName()); },
         [] { return AppPref::setIsCaptainName(false); }, QVariant(true), R"(false)"},
        {"setPaymentType", [] { return var(AppPref::getIsPaymentType()); },
         [] { return AppPref::setIsPaymentType(false); }, QVariant(true), R"(false)"},
        {"setPayment", [] { return var(AppPref::getIsPayment()); }, [] { return AppPref::setIsPayment(false); },
         QVariant(true), R"(false)"},
        {"setSubTotal", [] { return var(AppPref::getIsSubTotal()); }, [] { return AppPref::setIsSubTotal(false); },
         QVariant(true), R"(false)"},
        {"setTax", [] { return var(AppPref::getIsTax()); }, [] { return AppPref::setIsTax(false); }, QVariant(true),
         R"(false)"},
        {"setPowered", [] { return var(AppPref::getIsPowered()); }, [] { return AppPref::setIsPowered(false); },
         QVariant(true), R"(false)"},
        {"isFullItemNameInBill", [] { return var(AppPref::getFullItemNameInBill()); },
         [] { return AppPref::setFullItemNameInBill(true); }, QVariant(false), R"(true)"},
        {"isPrintQtyOnLeftSideOfBill", [] { return var(AppPref::getIsPrintQtyOnLeftSideOfBill()); },
         [] { return AppPref::setIsPrintQtyOnLeftSideOfBill(true); }, QVariant(false), R"(true)"},
        {"isKotIdInBill", [] { return var(AppPref::getKotIdInBill()); }, [] { return AppPref::setIsKotIdInBill(true); },
         QVariant(false), R"(true)"},
        {"isInvoiceTitle", [] { return var(AppPref::getIsInvoiceTitle()); },
         [] { return AppPref::setIsInvoiceTitle(true); }, QVariant(false), R"(true)"},
        {"invoiceTitle", [] { return var(AppPref::getInvoiceTitle()); },
         [] { return AppPref::setInvoiceTitle(QStringLiteral("v-invoiceTitle")); }, QVariant(QString()),
         R"("v-invoiceTitle")"},
        {"isFssaiNumber", [] { return var(AppPref::getIsFssaiNumber()); },
         [] { return AppPref::setIsFssaiNumber(true); }, QVariant(false), R"(true)"},
        {"fssaiNumber", [] { return var(AppPref::getFssaiNumber()); },
         [] { return AppPref::setFssaiNumber(QStringLiteral("v-fssaiNumber")); }, QVariant(QString()),
         R"("v-fssaiNumber")"},
        {"setCustomerFtr", [] { return var(AppPref::getIsCustomerFot()); },
         [] { return AppPref::setIsCustomerFot(true); }, QVariant(), R"(true)"},
        {"setCustomFtrText", [] { return var(AppPref::getCustomText()); },
         [] { return AppPref::setCustomText(QStringLiteral("v-setCustomFtrText")); }, QVariant(),
         R"("v-setCustomFtrText")"},
        {"isQRCodeInBill", [] { return var(AppPref::getIsQRCodeInBill()); },
         [] { return AppPref::setIsQRCodeInBill(true); }, QVariant(false), R"(true)"},
        {"typeOfQrCode", [] { return var(AppPref::getTypeOfQrCode()); },
         [] { return AppPref::setTypeOfQrCode(QStringLiteral("v-typeOfQrCode")); }, QVariant(QStringLiteral("0")),
         R"("v-typeOfQrCode")"},
        {"qrCodeLink", [] { return var(AppPref::getQrCodeLink()); },
         [] { return AppPref::setQrCodeLink(QStringLiteral("v-qrCodeLink")); }, QVariant(QString()),
         R"("v-qrCodeLink")"},
        {"isPrintQRCode", [] { return var(AppPref::getIsPrintQRCode()); },
         [] { return AppPref::setIsPrintQRCode(true); }, QVariant(false), R"(true)"},
        {"isReadyTimeOnKot", [] { return var(AppPref::getIsReadyTimeOnKot()); },
         [] { return AppPref::setIsReadyTimeOnKot(true); }, QVariant(false), R"(true)"},
        {"setStrikeReducedQtyOnKot", [] { return var(AppPref::getIsStrikeReducedQtyOnKot()); },
         [] { return AppPref::setIsStrikeReducedQtyOnKot(true); }, QVariant(false), R"(true)"},
        {"isExtraIndicator", [] { return var(AppPref::getIsExtraIndicator()); },
         [] { return AppPref::isExtraIndicator(true); }, QVariant(false), R"(true)"},
        {"extraIndicator", [] { return var(AppPref::getExtraIndicator()); },
         [] { return AppPref::setExtraIndicator(QStringLiteral("v-extraIndicator")); }, QVariant(QStringLiteral("#")),
         R"("v-extraIndicator")"},
        {"setSeparateKotForEachItem", [] { return var(AppPref::getIsSeparateKotForEachItem()); },
         [] { return AppPref::setIsSeparateKotForEachItem(true); }, QVariant(false), R"(true)"},
        {"sectionPrinter", [] { return var(AppPref::getSectionPrinter()); },
         [] { return AppPref::setSectionPrinter(true); }, QVariant(false), R"(true)"},
        {"setPrintExtraCategoryName", [] { return var(AppPref::getIsPrintExtraCategoryName()); },
         [] { return AppPref::setIsPrintExtraCategoryName(true); }, QVariant(false), R"(true)"},
        {"IsAdminKotAutoPrint", [] { return var(AppPref::getIsAdminKotAutoPrint()); },
         [] { return AppPref::setIsAdminKotAutoPrint(false); }, QVariant(true), R"(false)"},
        {"setAutoPrintExpenses", [] { return var(AppPref::getIsAutoPrintExpenses()); },
         [] { return AppPref::setIsAutoPrintExpenses(true); }, QVariant(), R"(true)"},
        {"isBeepSound", [] { return var(AppPref::getIsBeepSound()); }, [] { return AppPref::setIsBeepSound(false); },
         QVariant(true), R"(false)"},
        {"isCashDrawerOpen", [] { return var(AppPref::getCashDrawerSetting()); },
         [] { return AppPref::setCashDrawerSetting(false); }, QVariant(true), R"(false)"},
        {"customizationLableSetting", [] { return var(AppPref::getCustomizeLableSetting()); },
         [] { return AppPref::setCustomizeLableSetting(QStringLiteral("v-customizationLableSetting")); },
         QVariant(QString()), R"("v-customizationLableSetting")"},
        {"ItemIds", nullptr, [] { return AppPref::setItemIds(QStringLiteral("v-ItemIds")); }, QVariant(QString()),
         R"("v-ItemIds")"},
        {"cachedFontList", [] { return var(AppPref::getCachedFontList()); },
         [] { return AppPref::setCachedFontList(QStringLiteral("v-cachedFontList")); }, QVariant(),
         R"("v-cachedFontList")"},
        {"printerSendTimeoutSeconds", [] { return var(AppPref::getPrinterSendTimeoutSeconds()); },
         [] { return AppPref::setPrinterSendTimeoutSeconds(qint64(7)); }, QVariant(qint64(20)), R"(7)"},
        {"weightScaleMaxKg", [] { return var(AppPref::getWeightScaleMaxKg()); },
         [] { return AppPref::setWeightScaleMaxKg(30.0); }, QVariant(double(100.0)), R"(30.0)"},
        {"isOnlineOrderEnabled", [] { return var(AppPref::getIsOnlineOrderEnabled()); },
         [] { return AppPref::setIsOnlineOrderEnabled(false); }, QVariant(true), R"(false)"},
        {"acceptOnlineOrders", [] { return var(AppPref::getAutoAcceptOnlineOrder()); },
         [] { return AppPref::setAutoAcceptOnlineOrder(true); }, QVariant(false), R"(true)"},
        {"OnlineAutoKOTPrint", [] { return var(AppPref::getOnlineAutoKOTPrint()); },
         [] { return AppPref::setOnlineAutoKOTPrint(false); }, QVariant(true), R"(false)"},
        {"OnlineAutoBillPrint", [] { return var(AppPref::getOnlineAutoBillPrint()); },
         [] { return AppPref::setOnlineAutoBillPrint(false); }, QVariant(true), R"(false)"},
        {"isConvertToPOS", [] { return var(AppPref::getIsConvertToPOS()); },
         [] { return AppPref::setIsConvertToPOS(false); }, QVariant(true), R"(false)"},
        {"missedOrderTime", [] { return var(AppPref::getMissedOrderTime()); },
         [] { return AppPref::setMissedOrderTime(qint64(-77)); }, QVariant(qint64(3)), R"(-77)"},
        {"defaultPrepTimeMinutes", [] { return var(AppPref::getDefaultPrepTimeMinutes()); },
         [] { return AppPref::setDefaultPrepTimeMinutes(qint64(-77)); }, QVariant(qint64(10)), R"(-77)"},
        {"prepTimeStepMinutes", [] { return var(AppPref::getPrepTimeStepMinutes()); },
         [] { return AppPref::setPrepTimeStepMinutes(qint64(-77)); }, QVariant(qint64(1)), R"(-77)"},
        {"onlineOrderSound", [] { return var(AppPref::getOnlineOrderSound()); },
         [] { return AppPref::setOnlineOrderSound(QStringLiteral("v-onlineOrderSound")); },
         QVariant(QStringLiteral("caller_ringtone.mp3")), R"("v-onlineOrderSound")"},
        {"onlineOrderIdList", [] { return var(AppPref::getOnlineOrderIdList()); },
         [] {
             return AppPref::setOnlineOrderIdList(QStringList{QStringLiteral("a"), QStringLiteral("{\"b\":1}")});
         },
         QVariant(QStringList()), "[\"a\",\"{\\\"b\\\":1}\"]"},
        {"paymentMethodName", [] { return var(AppPref::getPaymentMethodName()); },
         [] { return AppPref::setPaymentMethodName(QStringLiteral("v-paymentMethodName")); },
         QVariant(QStringLiteral("Cash")), R"("v-paymentMethodName")"},
        {"paymentMethod", nullptr, [] { return AppPref::setPaymentMethod(qint64(-77)); }, QVariant(), R"(-77)"},
        {"socketConnectionStatus", nullptr,
         [] { return AppPref::setSocketConnectionStatus(QStringLiteral("v-socketConnectionStatus")); },
         QVariant(QString()), R"("v-socketConnectionStatus")"},
        {"openBalance", [] { return var(AppPref::getOpenBalance()); },
         [] { return AppPref::setOpenBalance(QStringLiteral("v-openBalance")); }, QVariant(), R"("v-openBalance")"},
        {"openBalanceDate", [] { return var(AppPref::getOpenBalanceDate()); },
         [] { return AppPref::setOpenBalanceDate(QStringLiteral("v-openBalanceDate")); }, QVariant(),
         R"("v-openBalanceDate")"},
        {"openBalanceDateSession", [] { return var(AppPref::getOpenBalanceDateSession()); },
         [] { return AppPref::setOpenBalanceDateSession(QStringLiteral("v-openBalanceDateSession")); }, QVariant(),
         R"("v-openBalanceDateSession")"},
        {"closingBalanceDate", [] { return var(AppPref::getClosingBalanceDate()); },
         [] { return AppPref::setClosingBalanceDate(QStringLiteral("v-closingBalanceDate")); }, QVariant(),
         R"("v-closingBalanceDate")"},
        {"IsOpenBalance", nullptr, [] { return AppPref::setIsOpenBalance(QStringLiteral("v-IsOpenBalance")); },
         QVariant(QString()), R"("v-IsOpenBalance")"},
        {"isMergeExpense", [] { return var(AppPref::getIsMergeExpense()); },
         [] { return AppPref::setIsMergeExpense(true); }, QVariant(false), R"(true)"},
        {"endDayExtraDetails", [] { return var(AppPref::getEndDayExtraDetails()); },
         [] { return AppPref::setEndDayExtraDetails(true); }, QVariant(false), R"(true)"},
        {"autoPrintEndDaySummary", [] { return var(AppPref::getAutoPrintEndDaySummary()); },
         [] { return AppPref::setAutoPrintEndDaySummary(true); }, QVariant(false), R"(true)"},
        {"appLanguageCode", [] { return var(AppPref::getLanguageCode()); },
         [] { return AppPref::setLanguageCode(QStringLiteral("v-appLanguageCode")); }, QVariant(QStringLiteral("en")),
         R"("v-appLanguageCode")"},
        {"menuType", [] { return var(AppPref::getMenuType()); },
         [] { return AppPref::setMenuType(QStringLiteral("v-menuType")); }, QVariant(QStringLiteral("v")),
         R"("v-menuType")"},
        {"itemNameFontSize", [] { return var(AppPref::getItemNameFontSize()); },
         [] { return AppPref::setItemNameFontSize(2.5); }, QVariant(double(14.0)), R"(2.5)"},
        {"categoryFontSize", [] { return var(AppPref::getCategoryNameFontSize()); },
         [] { return AppPref::setCategoryNameFontSize(2.5); }, QVariant(double(14.0)), R"(2.5)"},
        {"ItemCardColor", [] { return var(AppPref::getItemCardColor()); },
         [] { return AppPref::setItemCardColor(QStringLiteral("v-ItemCardColor")); }, QVariant(),
         R"("v-ItemCardColor")"},
        {"IsVerticalOrderDetails", [] { return var(AppPref::getIsVerticalOrderDetails()); },
         [] { return AppPref::setIsVerticalOrderDetails(true); }, QVariant(false), R"(true)"},
        {"IsAllItemsCategory", [] { return var(AppPref::getIsAllItemsCategory()); },
         [] { return AppPref::setIsAllItemsCategory(true); }, QVariant(false), R"(true)"},
        {"IsItemDefaultImage", [] { return var(AppPref::getIsItemDefaultImage()); },
         [] { return AppPref::setIsItemDefaultImage(false); }, QVariant(true), R"(false)"},
        {"IsFixedItemCard", [] { return var(AppPref::getIsFixedItemCard()); },
         [] { return AppPref::setIsFixedItemCard(true); }, QVariant(false), R"(true)"},
        {"isItemPrice", [] { return var(AppPref::getIsItemPrice()); }, [] { return AppPref::setIsItemPrice(false); },
         QVariant(true), R"(false)"},
        {"itemImage", [] { return var(AppPref::getIsItemImage()); },
         [] { return AppPref::setISItemImage(QStringLiteral("v-itemImage")); }, QVariant(QStringLiteral("true")),
         R"("v-itemImage")"},
        {"lan_role", [] { return var(AppPref::getLanRole()); },
         [] { return AppPref::setLanRole(QStringLiteral("v-lan_role")); }, QVariant(), R"("v-lan_role")"},
        {"lan_main_device_ip", [] { return var(AppPref::getMainDeviceIp()); },
         [] { return AppPref::setMainDeviceIp(QStringLiteral("v-lan_main_device_ip")); }, QVariant(QString()),
         R"("v-lan_main_device_ip")"},
        {"lan_advertised_ip", [] { return var(AppPref::getAdvertisedIp()); },
         [] { return AppPref::setAdvertisedIp(QStringLiteral("v-lan_advertised_ip")); }, QVariant(QString()),
         R"("v-lan_advertised_ip")"},
        {"DeviceId", [] { return var(AppPref::getDeviceId()); },
         [] { return AppPref::setDeviceId(QStringLiteral("v-DeviceId")); }, QVariant(QString()), R"("v-DeviceId")"},
        {"deviceSmallId", [] { return var(AppPref::getDeviceSmallId()); },
         [] { return AppPref::setDeviceSmallId(QStringLiteral("v-deviceSmallId")); }, QVariant(QString()),
         R"("v-deviceSmallId")"},
        {"DeviceFlag", [] { return var(AppPref::getDeviceFlag()); },
         [] { return AppPref::setDeviceFlag(QStringLiteral("v-DeviceFlag")); }, QVariant(QString()),
         R"("v-DeviceFlag")"},
        {"connectDisplayMode", [] { return var(AppPref::getConnectDisplayMode()); },
         [] { return AppPref::setConnectDisplayMode(QStringLiteral("v-connectDisplayMode")); },
         QVariant(QStringLiteral("physical")), R"("v-connectDisplayMode")"},
        {"windowsVersion", [] { return var(AppPref::getWindowsVersion()); },
         [] { return AppPref::setWindowsVersion(); }, QVariant(), R"("112.0.7")"},
        {"storeVersion", nullptr, [] { return AppPref::setStoreVersion(QStringLiteral("v-storeVersion")); },
         QVariant(QString()), R"("v-storeVersion")"},
        {"softwareUpdate", [] { return var(AppPref::getSoftwareUpdate()); },
         [] { return AppPref::setSoftwareUpdate(); }, QVariant(), R"("true")"},
        {"isWindowsUpdateDialog", [] { return var(AppPref::getIsWindowsUpdateDialog()); },
         [] { return AppPref::setIsWindowsUpdateDialog(); }, QVariant(false), R"(true)"},
        {"userPassword", nullptr, [] { return AppPref::setUserPassword(QStringLiteral("pw")); }, QVariant(), nullptr,
         [] { return AppPref::verifyUserPassword(QStringLiteral("pw")); }},
        {"emailOTP", nullptr, [] { return AppPref::setEmailOTP(QStringLiteral("493817")); }, QVariant(), nullptr,
         [] { return AppPref::verifyEmailOTP(QStringLiteral("493817")); }},
        {"PesapalConsumerKey", nullptr,
         [] { return AppPref::setPesapalConsumerKey(QStringLiteral("v-PesapalConsumerKey")); }, QVariant(),
         R"("v-PesapalConsumerKey")"},
        {"PesapalConsumerSecret", nullptr,
         [] { return AppPref::setPesapalConsumerSecret(QStringLiteral("v-PesapalConsumerSecret")); }, QVariant(),
         R"("v-PesapalConsumerSecret")"},
    };
    return cases;
}

// Finds a case by linear search; null means that the table has none. Tests dereference the result
// at once, which holds because their rows come from addKeyRows(), where a key without a case is
// left out.
const KeyCase *caseOf(QLatin1StringView key)
{
    for (const KeyCase &c : keyCases()) {
        // Compares the characters, not the pointers, since the two texts come from different
        // tables.
        if (key == QLatin1StringView(c.key))
            return &c;
    }
    return nullptr;
}

// One row per key of the table that has a case and passes `wanted`.
void addKeyRows(const std::function<bool(const PrefKeyInfo &, const KeyCase &)> &wanted)
{
    // The column carries the key's position in allPrefKeys() instead of the key itself.
    // fetchedKey() reads it under the same name and type, so the two must change together.
    QTest::addColumn<int>("key");
    const auto keys = allPrefKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A key without a case gives no row and no failure here; tableCoversEveryKey() is what
        // notices the gap.
        const KeyCase *c = caseOf(keys[i].key);
        if (c && wanted(keys[i], *c))
            QTest::newRow(c->key) << int(i);
    }
}

// Works only while a data-driven test runs, as QFETCH reads the current row. It hands out a
// reference to an element of allPrefKeys(), so those elements have to outlive the call.
const PrefKeyInfo &fetchedKey()
{
    QFETCH(int, key);
    return allPrefKeys()[std::size_t(key)];
}

// Turns a plain string into the form used by KeyCase::stored, so v-x gets its quotes and becomes
// "v-x". A credential that is missing from the secret store reads as an empty string and ends up
// as two bare quotes, which match no sample in the table.
QByteArray dumped(const QString &text)
{
    return QByteArray::fromStdString(json(text.toStdString()).dump());
}

// A copy of the store file this version writes, with every key set by its case.
QString copyOfStoredFile(const QString &folder)
{
    const QString path = folder + QStringLiteral("/preferences.json");
    QDir().mkpath(folder);
    // QFile::copy() refuses to overwrite, so a file already at the target has to go first. If
    // there is none, the failed removal does not matter.
    QFile::remove(path);
    // A null string tells the caller that the copy failed; the tests check for it before they open
    // a store on the path.
    if (!QFile::copy(QStringLiteral(TABLORIX_PREFS_FIXTURES "/preferences.json"), path))
        return QString();
    // A copy takes over the permissions of its source. If the fixture is read-only, for example in
    // a protected source tree, the copy would be too, and these tests need one that can be
    // written.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// A file that cannot be opened gives a null value, and malformed text gives a discarded one,
// because the last argument of parse() turns exceptions off. Neither is an object, which is what
// the is_object() checks in the tests rely on.
json readJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return json();
    const QByteArray bytes = file.readAll();
    // The end pointer comes from the size, so the text needs no terminator and a zero byte inside
    // it does not cut the parse short.
    return json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

// Has to return void, because a failing QVERIFY leaves through a bare return. That return ends
// this helper, not the test that called it, though the test is then marked as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Buffered data reaches the file at the latest when the QFile goes out of scope, so the
    // content is in place before the caller opens a store on it.
    file.write(bytes);
}

}   // namespace

// Qt Test calls initTestCase() first and then the other private slots in the order of their
// declaration; a slot named like a test plus _data supplies that test's rows. They share one
// temporary folder, one fake secret store and whatever store AppPref has open.
class TestAppPref : public QObject {
    Q_OBJECT

private:
    // Removed with everything below it when the test object is destroyed, so the tests do not tidy
    // up their own files.
    QTemporaryDir m_dir;
    // Counts for the store, stored and broken folders together, so a number is never used twice
    // and a data row does not meet the files of an earlier one.
    int m_storeCount = 0;
    // Not owned: AppPref receives the object in initTestCase(). The pointer stays behind so that
    // tests can look at stored credentials and switch on write failures.
    FakeSecretStore *m_secrets = nullptr;

    // A fresh, empty store in a folder of its own.
    QString openFreshStore()
    {
        // The counter is raised before use, so the first folder is store1. The folder is only
        // named here, not created; the test of a fresh store depends on its being absent.
        const QString folder = m_dir.filePath(QStringLiteral("store%1").arg(++m_storeCount));
        const QString path = folder + QStringLiteral("/preferences.json");
        // The path has to be set first, since init() opens the path that is current when it runs.
        AppPref::setStoreFile(path);
        QCoro::waitFor(AppPref::init());
        return path;
    }

    // Makes the next getter depend on the file instead of on values still in memory. A second
    // init() on an open store keeps that store, as initTwiceKeepsTheOpenStore() shows, so a detour
    // over another path comes first. Without it, a comparison after a reopen could pass on the old
    // values.
    void reopen(const QString &path)
    {
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("elsewhere/preferences.json")));
        QCoro::waitFor(AppPref::init());
        AppPref::setStoreFile(path);
        QCoro::waitFor(AppPref::init());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to come before the first init() of the run: a getter used with no open store must
        // throw instead of quietly returning a default.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, AppPref::getShopId());
        auto secrets = std::make_unique<FakeSecretStore>();
        // Taken before the move, since the unique pointer is null afterwards.
        m_secrets = secrets.get();
        AppPref::setSecretStore(std::move(secrets));
    }

    void tableCoversEveryKey()
    {
        QSet<QString> tested;
        for (const KeyCase &c : keyCases())
            tested.insert(QString::fromLatin1(c.key));
        QSet<QString> known;
        for (const PrefKeyInfo &info : allPrefKeys())
            known.insert(QString(info.key));
        QCOMPARE(tested.size(), int(keyCases().size()));   // no key listed twice
        // Comparing the sets catches both sides: a key that has no case, and a case whose key is
        // gone or misspelt.
        QCOMPARE(known, tested);
    }

    void freshStoreGivesDefaultsAndWritesNothing_data()
    {
        // A key without a getter has no default to read, so it gets no row.
        addKeyRows([](const PrefKeyInfo &, const KeyCase &c) { return bool(c.get); });
    }

    void freshStoreGivesDefaultsAndWritesNothing()
    {
        const KeyCase &c = *caseOf(fetchedKey().key);
        const QString path = openFreshStore();
        QCOMPARE(c.get(), c.fallback);
        QCOMPARE(c.get(), c.fallback);   // reading twice stores nothing either
        // A write that is still on its way would escape the check below, so pending saves are
        // waited for first.
        QVERIFY(QCoro::waitFor(AppPref::flush()));
        // Asks for the folder, not just the file: reading defaults must not even create the place
        // where the store would live.
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
    }

    void settersAreVisibleAtOnceAndReachTheFile_data()
    {
        // Takes credentials and hashed keys as well; the test itself branches on the kind of
        // storage.
        addKeyRows([](const PrefKeyInfo &, const KeyCase &) { return true; });
    }

    // Follows one value through its life: visible at once, saved, and read back after a reopen.
    // The order matters, since the first look has to come before the task is awaited, and the file
    // can be judged only after it.
    void settersAreVisibleAtOnceAndReachTheFile()
    {
        const PrefKeyInfo &info = fetchedKey();
        const KeyCase &c = *caseOf(info.key);
        const QString path = openFreshStore();

        auto saving = c.set();   // not awaited yet
        if (c.get)
            QVERIFY(c.get() != c.fallback);
        // Kept for the comparison after the reopen, so the value read from the file is measured
        // against the one seen before waiting for the save.
        const QVariant written = c.get ? c.get() : QVariant();
        // A QCoro task can be moved but not copied. Its result tells whether the save worked.
        QVERIFY(QCoro::waitFor(std::move(saving)));
        QVERIFY(QCoro::waitFor(AppPref::flush()));

        // A credential is looked up in the fake. Nothing else was set in this fresh store, so a
        // store file would mean that the credential had gone there or had caused a write. The
        // reopen steps are skipped, because there is no file to read back.
        if (info.storage == PrefStorage::Secret) {
            QCOMPARE(dumped(m_secrets->values.value(QString(info.key))), QByteArray(c.stored));
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        const json file = readJsonFile(path);
        QVERIFY(file.is_object());
        // operator[] on a const JSON object requires the key to exist, so this check has to come
        // before the lookups below.
        QVERIFY2(file.contains(c.key), c.key);
        // Comparing the dumped text checks the kind along with the value: the string "2" and the
        // number 2 give different text.
        if (c.stored)
            QCOMPARE(QByteArray::fromStdString(file[c.key].dump()), QByteArray(c.stored));
        // The salt makes the stored text unpredictable, so only the scheme at its start is
        // compared. Whether the hash fits the sample is left to check(), which each hashed key
        // must therefore have.
        if (info.storage == PrefStorage::Hashed) {
            QVERIFY(file[c.key].is_string());
            QVERIFY(file[c.key].get<std::string>().starts_with("pbkdf2-sha256$"));
            QVERIFY(QCoro::waitFor(c.check()));
        }

        // And back from the file, with the same type.
        reopen(path);
        if (c.get)
            QCOMPARE(c.get(), written);
        // Verified a second time, now against the hash that was read from the file.
        if (c.check)
            QVERIFY(QCoro::waitFor(c.check()));
    }

    // A store file as this version writes it, every key set (the fixture),
    // reads back as each setter wrote it.
    void readsTheStoredFile_data()
    {
        // Credentials do not go into the store file, so the fixture has nothing to offer for them.
        addKeyRows([](const PrefKeyInfo &info, const KeyCase &) { return info.storage != PrefStorage::Secret; });
    }

    // The expected value comes from the setter itself, run in a fresh store, and is then compared
    // with what the fixture yields. The fixture must therefore hold the table's samples: a changed
    // sample, or a new key with a getter, needs the same change there. Hashed keys are tied to it
    // as well, because check() tests the fixture's hash against the sample.
    void readsTheStoredFile()
    {
        const KeyCase &c = *caseOf(fetchedKey().key);
        QVariant expected;
        if (c.get) {
            openFreshStore();
            QVERIFY(QCoro::waitFor(c.set()));
            // Taken now, because opening the copy below replaces the store that holds this value.
            expected = c.get();
        }
        // Uses a folder of its own, so init() meets a path that has not been open before and reads
        // the copy.
        const QString path = copyOfStoredFile(m_dir.filePath(QStringLiteral("stored%1").arg(++m_storeCount)));
        QVERIFY(!path.isEmpty());
        AppPref::setStoreFile(path);
        QCoro::waitFor(AppPref::init());
        if (c.get)
            QCOMPARE(c.get(), expected);
        if (c.check)
            QVERIFY(QCoro::waitFor(c.check()));
    }

    // Guards against a rewrite that drops, adds or converts something. After one changed number,
    // the whole file has to equal the fixture with just that number replaced.
    void rewritesTheStoredFileAsItWasRead()
    {
        const QString path = copyOfStoredFile(m_dir.filePath(QStringLiteral("rewritten")));
        QVERIFY(!path.isEmpty());
        AppPref::setStoreFile(path);
        QCoro::waitFor(AppPref::init());
        // The rewrite needs some change to set it off; the same 5 is patched into the expected
        // document below.
        QVERIFY(QCoro::waitFor(AppPref::setKotCount(5)));
        // Credentials written meanwhile stay out of it.
        QVERIFY(QCoro::waitFor(AppPref::setPesapalConsumerKey(QStringLiteral("ck-123"))));
        QVERIFY(QCoro::waitFor(AppPref::setPesapalConsumerSecret(QStringLiteral("cs-456"))));
        QVERIFY(QCoro::waitFor(AppPref::flush()));

        // Compared as sorted objects, so that only keys, kinds and values count.
        nlohmann::json expected = readJsonFile(QStringLiteral(TABLORIX_PREFS_FIXTURES "/preferences.json"));
        // Stops here if the fixture could not be read. Assigning a member to a null value would
        // turn it into an object that holds nothing but kotCount.
        QVERIFY(expected.is_object());
        expected["kotCount"] = 5;
        const nlohmann::json written = readJsonFile(path);
        // Text is compared instead of the JSON values, since nlohmann treats 80 and 80.0 as equal
        // while their dumps differ. A number that changed its kind would otherwise slip through.
        QCOMPARE(QByteArray::fromStdString(written.dump(1)), QByteArray::fromStdString(expected.dump(1)));
    }

    // Feeds the store a file as a person might write it: an integer where a double is kept, a
    // number given as a string, and a key the store does not know.
    void readsHandWrittenStoreFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("fixture/preferences.json"));
        // writeFile() does not create folders, so the parent has to exist first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeFile(path,
                  "{\n"
                  "  \"shopId\": \"S-17\",\n"
                  "  \"isDemoMode\": false,\n"
                  "  \"printingMode\": 1,\n"
                  "  \"fontSizeForPrint\": 1.25,\n"
                  "  \"restaurantLogoSize\": 80,\n"
                  "  \"savedPrinterList\": [\"{\\\"name\\\":\\\"Bar\\\"}\", \"{\\\"name\\\":\\\"Kitchen\\\"}\"],\n"
                  "  \"kotCount\": \"12\",\n"
                  "  \"someKeyOfANewerVersion\": {\"kept\": true}\n"
                  "}\n");
        AppPref::setStoreFile(path);
        QCoro::waitFor(AppPref::init());
        QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("S-17")));
        // A stored false is a value. This key falls back to no value at all, so an empty optional
        // here would mean that the entry was lost.
        QCOMPARE(AppPref::getIsDemoMode(), std::optional<bool>(false));
        QCOMPARE(AppPref::getPrintingMode(), qint64(1));
        QCOMPARE(AppPref::getFontSizeForPrint(), 1.25);
        // The file holds the integer 80; a key kept as a double has to accept it and give 80.0.
        QCOMPARE(AppPref::getRestaurantLogoSize(), 80.0);
        // The array elements come back as text. The JSON parser removes one level of escaping and
        // leaves the inner quotes, but the elements are not parsed any further.
        QCOMPARE(AppPref::getPrinterList(),
                 QStringList({QStringLiteral(R"({"name":"Bar"})"), QStringLiteral(R"({"name":"Kitchen"})")}));
        QCOMPARE(AppPref::getKotCount(), qint64(0));   // a value of the wrong kind reads as absent

        // A rewrite keeps what this version does not know and the kinds of what it does.
        QVERIFY(QCoro::waitFor(AppPref::setIsTax(false)));
        const json file = readJsonFile(path);
        QCOMPARE(QByteArray::fromStdString(file["someKeyOfANewerVersion"].dump()), QByteArray(R"({"kept":true})"));
        // The hand-written 80 comes back as 80.0, because a key of this kind is written as a
        // double.
        QCOMPARE(QByteArray::fromStdString(file["restaurantLogoSize"].dump()), QByteArray("80.0"));
        QCOMPARE(QByteArray::fromStdString(file["setTax"].dump()), QByteArray("false"));
    }

    void unreadableStoreIsSetAsideAndReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Cut off in the middle of a literal. The shopId before the cut is complete, and yet the
        // test expects no value for it: nothing is salvaged from a damaged file.
        QTest::newRow("torn JSON") << QByteArray(R"({"shopId": "S-1", "isTax": tr)");
        // Well-formed JSON, so parsing succeeds; it has to be turned down for having an array at
        // the top instead of an object.
        QTest::newRow("not an object") << QByteArray(R"(["shopId"])");
        // The length is given because the data starts with a zero byte, where the constructor
        // would otherwise stop and yield an empty array.
        QTest::newRow("binary") << QByteArray("\x00\xff\x13\x37", 4);
        // The file exists but holds nothing. That counts as unreadable too, and the empty file is
        // set aside like the others.
        QTest::newRow("empty") << QByteArray();
    }

    // Expects four things after opening a damaged file: one report, defaults from the getters, the
    // old bytes kept under another name, and a store that can be written again.
    void unreadableStoreIsSetAsideAndReported()
    {
        QFETCH(QByteArray, content);
        const QString folder = m_dir.filePath(QStringLiteral("broken%1").arg(++m_storeCount));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/preferences.json");
        writeFile(path, content);

        QStringList reports;
        // Installed before init(), since that is the call expected to report. The lambda holds the
        // list by reference and joins tag and message with a bar, so one comparison covers both.
        AppPref::setProblemReporter(
            [&](const QString &message, const QString &tag) { reports << tag + QLatin1Char('|') + message; });
        AppPref::setStoreFile(path);
        QCoro::waitFor(AppPref::init());
        // Taken out while the list still exists; a later report would otherwise write to a local
        // variable that is gone.
        AppPref::setProblemReporter({});

        // Exactly one report is expected, and the check also protects the access to the first
        // element below.
        QCOMPARE(reports.size(), 1);
        // Only the beginning is compared, because what follows the colon may depend on the kind of
        // damage.
        QVERIFY(reports[0].startsWith(QStringLiteral("AppPref init|Preference store unreadable: ")));
        QCOMPARE(AppPref::getShopId(), std::nullopt);
        // 2 is this key's fallback in the table, so the damaged store behaves like an empty one.
        QCOMPARE(AppPref::getPrintingMode(), qint64(2));

        // The name continues after the dash, so a wildcard has to find it. The count below ensures
        // that there is one such file before its name is used.
        const QStringList aside = QDir(folder).entryList({QStringLiteral("preferences.json.broken-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(folder + QLatin1Char('/') + aside[0]);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Compared byte for byte: setting the file aside must not convert, trim or complete its
        // content.
        QCOMPARE(kept.readAll(), content);

        // The store works on: a new file in the old place.
        QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("S-2"))));
        QCOMPARE(QByteArray::fromStdString(readJsonFile(path)["shopId"].dump()), QByteArray(R"("S-2")"));
    }

    // A repeated init() without a new path must leave the open store alone. If it read the file
    // again, a value that has not been saved yet could disappear.
    void initTwiceKeepsTheOpenStore()
    {
        openFreshStore();
        // Held without being awaited, so the second init() may run while this save is still under
        // way.
        auto pending = AppPref::setUserName(QStringLiteral("Ana"));
        QCoro::waitFor(AppPref::init());
        QCOMPARE(AppPref::getUserName(), std::optional<QString>(QStringLiteral("Ana")));
        // The save begun before the second init() still has to finish and report success.
        QVERIFY(QCoro::waitFor(std::move(pending)));
    }

    // Covers both directions: neither what a caller does to its list after the setter, nor what it
    // does to a list that a getter returned, may reach the store.
    void listsAreCopies()
    {
        openFreshStore();
        QStringList printers{QStringLiteral(R"({"name":"A"})")};
        auto saving = AppPref::setPrinterList(printers);
        // Changed before the save is awaited. A store that held on to the caller's list would now
        // show two printers, the first of them spoilt.
        printers.append(QStringLiteral(R"({"name":"B"})"));
        printers[0] = QStringLiteral("changed");
        QCOMPARE(AppPref::getPrinterList(), QStringList{QStringLiteral(R"({"name":"A"})")});

        QStringList returned = AppPref::getPrinterList();
        // Empties the caller's list only; the getter must still find one printer afterwards.
        returned.clear();
        QCOMPARE(AppPref::getPrinterList().size(), 1);
        QVERIFY(QCoro::waitFor(std::move(saving)));
    }

    // Both keys are given a value first, as removing an absent key would prove nothing. They have
    // no default, so their getters return an empty optional once the entry is gone.
    void removersDeleteTheirKey()
    {
        const QString path = openFreshStore();
        QVERIFY(QCoro::waitFor(AppPref::setSecondaryPrintScript(QStringLiteral("arabic"))));
        QVERIFY(QCoro::waitFor(AppPref::setSoftwareUpdate()));
        QCOMPARE(AppPref::getSoftwareUpdate(), std::optional<QString>(QStringLiteral("true")));

        QVERIFY(QCoro::waitFor(AppPref::removeSecondaryPrintScript()));
        QCoro::waitFor(AppPref::removeUpdate());
        QCOMPARE(AppPref::getSecondaryPrintScript(), std::nullopt);
        QCOMPARE(AppPref::getSoftwareUpdate(), std::nullopt);
        // Read without a flush(), so the test also relies on an awaited remover having reached the
        // file.
        const json file = readJsonFile(path);
        // The member itself has to go: contains() would still be true for a null left in its
        // place.
        QVERIFY(!file.contains("secondaryPrintScript"));
        QVERIFY(!file.contains("softwareUpdate"));
    }

    // Two saves of one key are started before either is awaited. The getter must show 2 at once,
    // both tasks must report success although the first value is outdated, and the file must end
    // with 2.
    void laterOfTwoWritesWins()
    {
        const QString path = openFreshStore();
        auto first = AppPref::setKotCount(1);
        auto second = AppPref::setKotCount(2);
        QCOMPARE(AppPref::getKotCount(), qint64(2));
        QVERIFY(QCoro::waitFor(std::move(first)));
        QVERIFY(QCoro::waitFor(std::move(second)));
        QCOMPARE(QByteArray::fromStdString(readJsonFile(path)["kotCount"].dump()), QByteArray("2"));
    }

    // The offset of the program's clock: where it was moved to another day,
    // the offset of that day (summer time or not), not of the system's today.
    void timezoneFallsBackToTheMachineOffset_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("clockStart");   // empty: the test's own
        QTest::addColumn<qint64>("minutes");
        // A POSIX zone rule: one hour ahead of UTC, with summer time from the last Sunday of March
        // to the last Sunday of October. The text carries its own rules, so the rows need no entry
        // in a time zone database.
        const QByteArray centralEurope("CET-1CEST,M3.5.0,M10.5.0/3");
        // POSIX counts offsets westward, so the sign is the reverse of the usual one. IST-5:30
        // lies 5 * 60 + 30 = 330 minutes ahead of UTC, and MART9:30 in the next row lies 9 * 60 +
        // 30 = 570 minutes behind it.
        QTest::newRow("UTC+05:30") << QByteArray("IST-5:30") << QString() << qint64(330);
        QTest::newRow("UTC-09:30") << QByteArray("MART9:30") << QString() << qint64(-570);
        QTest::newRow("UTC") << QByteArray("UTC0") << QString() << qint64(0);
        // July falls in summer time, 60 + 60 = 120 minutes, while January in the next row keeps
        // the plain 60. One zone with two results shows that the offset follows the clock's day.
        QTest::newRow("summer time") << centralEurope << QStringLiteral("2026-07-01T12:00:00") << qint64(120);
        QTest::newRow("winter time") << centralEurope << QStringLiteral("2026-01-15T12:00:00") << qint64(60);
    }

    // Changes state that belongs to the whole process, the TZ variable and the program's clock,
    // and puts both back before the final comparisons.
    void timezoneFallsBackToTheMachineOffset()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, clockStart);
        QFETCH(qint64, minutes);
        const QByteArray saved = qgetenv("TZ");
        qputenv("TZ", tz);
        // The C library keeps its own record of the zone; this call makes it take up the new TZ.
        tzset();
        // Rows without a start leave the clock alone, since their zones have the same offset all
        // year.
        if (!clockStart.isEmpty())
            appclock::startAt(appclock::parseStart(clockStart));
        // A fresh store holds no offset, so the getter below has to fall back to the machine's.
        openFreshStore();
        // Read before the setter runs, because a stored value ends the fallback for this store.
        const qint64 offset = AppPref::getShopTimezoneOffsetMinutes();
        QVERIFY(QCoro::waitFor(AppPref::setShopTimezoneOffsetMinutes(60)));
        // A stored offset takes precedence over the machine's, so 60 is expected whatever the
        // row's zone.
        const qint64 stored = AppPref::getShopTimezoneOffsetMinutes();
        // An empty saved value is taken as unset, and the variable is removed instead of being set
        // to empty text.
        if (saved.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved);
        tzset();
        // Takes the clock back to the start given in the environment, for the tests that follow.
        appclock::startAt(appclock::parseStart(qEnvironmentVariable("TABLORIX_CLOCK_START")));
        // Compared only now, because a failing QCOMPARE returns at once and would leave the zone
        // and the clock changed.
        QCOMPARE(offset, minutes);
        QCOMPARE(stored, qint64(60));
    }

    // Both credentials go through one store, to show that each lands in the fake under its own
    // key.
    void credentialsGoToTheSecretStoreOnly()
    {
        const QString path = openFreshStore();
        QVERIFY(QCoro::waitFor(AppPref::setPesapalConsumerKey(QStringLiteral("ck-123"))));
        QVERIFY(QCoro::waitFor(AppPref::setPesapalConsumerSecret(QStringLiteral("cs-456"))));
        QCOMPARE(m_secrets->values.value(QStringLiteral("PesapalConsumerKey")), QStringLiteral("ck-123"));
        QCOMPARE(m_secrets->values.value(QStringLiteral("PesapalConsumerSecret")), QStringLiteral("cs-456"));
        // With nothing but credentials set, no store file may appear.
        QVERIFY(!QFileInfo::exists(path));

        // The fake now refuses to write, and the setter's task has to pass that on as false
        // instead of hiding it.
        m_secrets->failWrites = true;
        QVERIFY(!QCoro::waitFor(AppPref::setPesapalConsumerKey(QStringLiteral("ck-789"))));
        // The fake is shared by the whole test class, so the flag must not stay set for other
        // tests.
        m_secrets->failWrites = false;
    }

    // The counterpart of the failing secret store for the JSON file: the save fails, yet the
    // getter goes on serving the new name from memory. A caller can tell from the task's result
    // that the value was not saved.
    void unsavableWriteReportsFalseButKeepsTheValue()
    {
        // The store's folder would have to be made below a plain file.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        // A plain file where a folder would be needed blocks the store without relying on
        // permissions, which would not stop a privileged user.
        writeFile(blocker, "x");
        AppPref::setStoreFile(blocker + QStringLiteral("/preferences.json"));
        QCoro::waitFor(AppPref::init());
        QVERIFY(!QCoro::waitFor(AppPref::setShopName(QStringLiteral("Corner Cafe"))));
        QCOMPARE(AppPref::getShopName(), std::optional<QString>(QStringLiteral("Corner Cafe")));
    }
};

// Builds a main() around a QCoreApplication, so the tests need no display and still have the
// application object that Qt's event loop, used by QCoro::waitFor(), expects.
QTEST_GUILESS_MAIN(TestAppPref)
#include "tst_app_pref.moc"
