#pragma once

#include <QString>

namespace print {

// What one bill shows, read from the print-content preferences at the
// moment a bill is printed.
struct PrintSettings {
    bool is80mm = false;
    bool showOrderId = true;
    bool showShopName = true;
    bool showShopAddress = true;
    bool showShopPhone = true;
    bool showWebsite = true;
    bool showOrderTime = true;
    bool showTaxNumber = true;
    bool showCustomerName = true;
    bool showOrderType = true;
    bool showPaymentType = true;
    bool showCategoryName = false;
    bool showTaxDetails = true;   // the same preference as showTaxNumber
    bool showRoundOff = false;
    bool showPayment = true;
    bool showPoweredBy = true;
    bool showCustomFooter = false;
    bool showEInvoiceQr = false;
    bool openCashDrawer = true;
    bool qtyOnLeft = false;
    bool showSubTotal = true;
    QString customFooterText;
    bool showCaptainName = true;
    bool showShopLogo = true;
    bool showInvoiceTitle = false;
    QString invoiceTitle;
    bool fullItemName = false;
    bool showFssaiNumber = false;
    QString fssaiNumber;

    // `paperSize` "80MM" gives the wide bill; any other text the narrow one.
    static PrintSettings fromPrefs(const QString &paperSize);

    friend bool operator==(const PrintSettings &, const PrintSettings &) = default;
};

}   // namespace print
