// What printed documents show, one operation per setting.
#include "print_module/controller/print_content_settings.h"

#include "core/prefs/app_pref.h"
#include "print_module/service/qr_image.h"

namespace print {

namespace {

// The store completes in the background; listeners hear of the change at once.
void storeInBackground(QCoro::Task<bool> storing)
{
    // A QCoro task starts running as soon as it is called, and destroying the Task object does not
    // cancel it, so the write goes on after this function returns. The bool is not read here, so
    // the operations below don't learn how the store went.
    Q_UNUSED(storing);
}

}   // namespace

// Only the font size is copied into a member. The other settings have no member in this class, so
// their operations do nothing but write to the preferences and signal.
PrintContentSettings::PrintContentSettings(QObject *parent)
    : QObject(parent), m_fontSizeForPrint(AppPref::getFontSizeForPrint())
{
}

// Defines one whole member function. With (toggleTax, bool, setIsTax) it becomes `void
// PrintContentSettings::toggleTax(bool value)`, which starts AppPref::setIsTax(value) and then
// emits changed(). The value is not compared with the old one, so setting the same value twice
// signals twice.
#define TABLORIX_PRINT_SETTING(operation, type, setter)                                                                \
    void PrintContentSettings::operation(type value)                                                                   \
    {                                                                                                                  \
        storeInBackground(AppPref::setter(value));                                                                     \
        emit changed();                                                                                                \
    }

// A new setting needs a line here and a declaration with the same name and parameter type in the
// header. The third argument has to be the exact name of the AppPref setter, which can't be
// derived from the first: toggleExtraIndicator writes through isExtraIndicator, and the two QR
// code toggles write to different setters.
TABLORIX_PRINT_SETTING(toggleShopLogo, bool, setIsShopLogo)
TABLORIX_PRINT_SETTING(toggleResName, bool, setIsResName)
TABLORIX_PRINT_SETTING(toggleResAdd, bool, setIsResAdd)
TABLORIX_PRINT_SETTING(toggleResMoNo, bool, setIsResMoNo)
TABLORIX_PRINT_SETTING(toggleWebsiteNm, bool, setIsWebsiteNm)
TABLORIX_PRINT_SETTING(toggleTax, bool, setIsTax)
TABLORIX_PRINT_SETTING(toggleOrderId, bool, setIsOrderId)
TABLORIX_PRINT_SETTING(toggleCaptainName, bool, setIsCaptainName)
TABLORIX_PRINT_SETTING(toggleOrderTime, bool, setIsOrderTime)
TABLORIX_PRINT_SETTING(toggleCustomerName, bool, setIsCustomerName)
TABLORIX_PRINT_SETTING(toggleOrderType, bool, setIsOrderType)
TABLORIX_PRINT_SETTING(togglePaymentType, bool, setIsPaymentType)
TABLORIX_PRINT_SETTING(toggleSubTotal, bool, setIsSubTotal)
TABLORIX_PRINT_SETTING(togglePayment, bool, setIsPayment)
TABLORIX_PRINT_SETTING(togglePowered, bool, setIsPowered)
TABLORIX_PRINT_SETTING(toggleSectionPrinter, bool, setSectionPrinter)
TABLORIX_PRINT_SETTING(toggleQRCodeInBill, bool, setIsQRCodeInBill)
TABLORIX_PRINT_SETTING(setQRCodeType, const QString &, setTypeOfQrCode)
TABLORIX_PRINT_SETTING(setQRCodeSize, double, setQrCodeSize)
TABLORIX_PRINT_SETTING(setRestaurantLogoSize, double, setRestaurantLogoSize)
TABLORIX_PRINT_SETTING(toggleFssaiNumber, bool, setIsFssaiNumber)
TABLORIX_PRINT_SETTING(setFssaiNumber, const QString &, setFssaiNumber)
TABLORIX_PRINT_SETTING(toggleInvoiceTitle, bool, setIsInvoiceTitle)
TABLORIX_PRINT_SETTING(setInvoiceTitle, const QString &, setInvoiceTitle)
TABLORIX_PRINT_SETTING(toggleAdminKotAutoPrint, bool, setIsAdminKotAutoPrint)
TABLORIX_PRINT_SETTING(togglePrintQtyOnLeft, bool, setIsPrintQtyOnLeftSideOfBill)
TABLORIX_PRINT_SETTING(togglePrintQRCodeForEInvoice, bool, setIsPrintQRCode)
TABLORIX_PRINT_SETTING(toggleEndDayExtraDetails, bool, setEndDayExtraDetails)
TABLORIX_PRINT_SETTING(toggleAutoPrintEndDaySummary, bool, setAutoPrintEndDaySummary)
TABLORIX_PRINT_SETTING(toggleFullItemNameInBill, bool, setFullItemNameInBill)
TABLORIX_PRINT_SETTING(toggleKotIdInBill, bool, setIsKotIdInBill)
TABLORIX_PRINT_SETTING(toggleSeparateKotForEachItem, bool, setIsSeparateKotForEachItem)
TABLORIX_PRINT_SETTING(toggleStrikeReducedQtyOnKot, bool, setIsStrikeReducedQtyOnKot)
TABLORIX_PRINT_SETTING(toggleReadyTimeOnKot, bool, setIsReadyTimeOnKot)
TABLORIX_PRINT_SETTING(togglePrintExtraCategoryName, bool, setIsPrintExtraCategoryName)
TABLORIX_PRINT_SETTING(toggleBeepSound, bool, setIsBeepSound)
TABLORIX_PRINT_SETTING(toggleAutoPrintExpenses, bool, setIsAutoPrintExpenses)
TABLORIX_PRINT_SETTING(toggleExtraIndicator, bool, isExtraIndicator)
TABLORIX_PRINT_SETTING(setExtraIndicatorStr, const QString &, setExtraIndicator)

#undef TABLORIX_PRINT_SETTING

QCoro::Task<> PrintContentSettings::toggleCustomFooter(bool on)
{
    // Awaited instead of handed to storeInBackground, so changed() comes after the store call has
    // ended, and not at all if that call throws. This object has to outlive the wait, because the
    // signal is emitted on it afterwards.
    co_await AppPref::setIsCustomerFot(on);
    emit changed();
}

// The text is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle while the store is awaited.
QCoro::Task<> PrintContentSettings::setCustomFooter(QString value)
{
    co_await AppPref::setCustomText(value);
    emit changed();
}

void PrintContentSettings::setFontSizeForPrint(double value)
{
    // Set before the signal, so that a listener calling fontSizeForPrint() from changed() gets the
    // new size even while the store is still pending.
    m_fontSizeForPrint = value;
    storeInBackground(AppPref::setFontSizeForPrint(value));
    emit changed();
}

// There is no wait inside: the image is made during the call, on the caller's thread, and the task
// returned is already complete.
QCoro::Task<QByteArray> PrintContentSettings::generateQrCodeImage(QString text)
{
    co_return qrCodePng(text);
}

}   // namespace print
