/*
 * Copies the bill preferences from AppPref's static getters into a plain struct, with only the
 * paper width coming from the caller. The struct keeps no link to the preferences, so a later
 * change reaches a bill only through a new call.
 */
#include "print_module/model/print_settings.h"

#include "core/prefs/app_pref.h"

namespace print {

PrintSettings PrintSettings::fromPrefs(const QString &paperSize)
{
    PrintSettings s;
    s.is80mm = paperSize == QLatin1String("80MM");
    s.showOrderId = AppPref::getIsOrderId();
    s.showShopName = AppPref::getIsResName();
    s.showShopAddress = AppPref::getIsResAdd();
    s.showShopPhone = AppPref::getIsResMoNo();
    s.showWebsite = AppPref::getIsWebsiteNm();
    s.showOrderTime = AppPref::getIsOrderTime();
    s.showTaxNumber = AppPref::getIsTax();
    s.showCustomerName = AppPref::getIsCustomerName();
    s.showOrderType = AppPref::getIsOrderType();
    s.showPaymentType = AppPref::getIsPaymentType();
    s.showCategoryName = AppPref::getIsPrintExtraCategoryName();
    // Copied from the field set above, so showTaxNumber must be assigned before this line;
    // otherwise the struct's default of true would be taken.
    s.showTaxDetails = s.showTaxNumber;
    s.showRoundOff = AppPref::getIsRoundOff();
    s.showPayment = AppPref::getIsPayment();
    s.showPoweredBy = AppPref::getIsPowered();
    // This preference can be unset, and then the footer stays off.
    s.showCustomFooter = AppPref::getIsCustomerFot().value_or(false);
    s.showEInvoiceQr = AppPref::getIsPrintQRCode();
    s.openCashDrawer = AppPref::getCashDrawerSetting();
    s.qtyOnLeft = AppPref::getIsPrintQtyOnLeftSideOfBill();
    s.showSubTotal = AppPref::getIsSubTotal();
    // An unset text becomes an empty string, whatever showCustomFooter says.
    s.customFooterText = AppPref::getCustomText().value_or(QString());
    s.showCaptainName = AppPref::getIsCaptainName();
    s.showShopLogo = AppPref::getIsShopLogo();
    s.showInvoiceTitle = AppPref::getIsInvoiceTitle();
    s.invoiceTitle = AppPref::getInvoiceTitle();
    s.fullItemName = AppPref::getFullItemNameInBill();
    s.showFssaiNumber = AppPref::getIsFssaiNumber();
    s.fssaiNumber = AppPref::getFssaiNumber();
    return s;
}

}   // namespace print
