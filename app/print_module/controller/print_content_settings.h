/*
 * Passes each choice about the content of printed documents to the preference store and tells
 * listeners through a single signal. Apart from the font size it offers no way to read a choice
 * back. The plain void operations start the store and return without waiting for it, while those
 * that return a task can be awaited.
 */
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace print {

// What printed documents show, one operation per setting; each is stored in
// the preferences and notified at once.
class PrintContentSettings : public QObject {
    Q_OBJECT

public:
    explicit PrintContentSettings(QObject *parent = nullptr);

    // The bodies of the void operations are generated by a macro in the source file, except that
    // of setFontSizeForPrint.
    void toggleShopLogo(bool on);
    void toggleResName(bool on);
    void toggleResAdd(bool on);
    void toggleResMoNo(bool on);
    void toggleWebsiteNm(bool on);
    void toggleTax(bool on);
    void toggleOrderId(bool on);
    void toggleCaptainName(bool on);
    void toggleOrderTime(bool on);
    void toggleCustomerName(bool on);
    void toggleOrderType(bool on);
    void togglePaymentType(bool on);
    void toggleSubTotal(bool on);
    void togglePayment(bool on);
    void togglePowered(bool on);
    void toggleSectionPrinter(bool on);
    void toggleQRCodeInBill(bool on);
    void setQRCodeType(const QString &value);
    void setQRCodeSize(double value);
    void setRestaurantLogoSize(double value);
    void toggleFssaiNumber(bool on);
    void setFssaiNumber(const QString &value);
    void toggleInvoiceTitle(bool on);
    void setInvoiceTitle(const QString &value);
    // These two notify once the value is stored.
    QCoro::Task<> toggleCustomFooter(bool on);
    QCoro::Task<> setCustomFooter(QString value);
    void toggleAdminKotAutoPrint(bool on);
    void togglePrintQtyOnLeft(bool on);
    void togglePrintQRCodeForEInvoice(bool on);
    void toggleEndDayExtraDetails(bool on);
    void toggleAutoPrintEndDaySummary(bool on);
    void toggleFullItemNameInBill(bool on);
    void toggleKotIdInBill(bool on);
    void toggleSeparateKotForEachItem(bool on);
    void toggleStrikeReducedQtyOnKot(bool on);
    void toggleReadyTimeOnKot(bool on);
    void togglePrintExtraCategoryName(bool on);
    void toggleBeepSound(bool on);
    void toggleAutoPrintExpenses(bool on);
    void toggleExtraIndicator(bool on);
    void setExtraIndicatorStr(const QString &value);
    void setFontSizeForPrint(double value);
    // Answers from the member and not from the preferences, so it is right while a store is still
    // under way.
    double fontSizeForPrint() const { return m_fontSizeForPrint; }
    // PNG bytes of the QR code of the text; empty on any error.
    QCoro::Task<QByteArray> generateQrCodeImage(QString text);

signals:
    // Carries no argument: a listener can't tell which setting moved and has to refresh whatever
    // it shows.
    void changed();

private:
    // Read from the preferences once, at construction, and afterwards written only by
    // setFontSizeForPrint.
    double m_fontSizeForPrint;
};

}   // namespace print
