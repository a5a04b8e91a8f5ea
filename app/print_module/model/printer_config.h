#pragma once

#include "core/utils/json_utils.h"

#include <QString>
#include <QStringList>

namespace print {

// The brands a printer can be saved with, in the order the add form lists them.
enum class PrinterBrand { thermalPrinter, starPrinter, marlowenPrinter };

QString brandName(PrinterBrand brand);
bool isStarPrinter(const QString &brand);
bool isMarlowenPrinter(const QString &brand);

// One saved printer, parsed from its stored JSON text whenever needed and
// never written back.
struct PrinterConfig {
    QString lable = QStringLiteral("Printer");
    QString id;
    QString type;
    QString port;
    QString productId;
    QString vendorId;
    int noCopies = 1;
    bool kot = true;
    bool bill = false;
    bool label = false;
    bool endDay = true;
    bool is80MM = false;
    QStringList categories;
    QString brand;
    QString identifier;
    QString model;

    static PrinterConfig fromMap(const jsonutil::Json &map);
    // The stored JSON text of one printer; throws PrinterListError when it is
    // not a JSON object.
    static PrinterConfig fromJsonText(const QString &text);

    friend bool operator==(const PrinterConfig &, const PrinterConfig &) = default;
};

// The add-printer form's values that make up a new printer.
struct PrinterForm {
    QString lable;
    QString ipAddress;
    QString portField;
    QString selectedPrinterType = QStringLiteral("USB");
    QString selectedPrinterName = QStringLiteral("Select USB Printer");
    QString selectedPrinterAddress;
    // The address the raw-bytes plug-in resolved, when it did.
    std::optional<QString> resolvedAddress;
    QString selectedPaperSize = QStringLiteral("80MM");
    QString selectedPrinterBrand = QStringLiteral("Thermal Printer");
    QString selectedProductId;
    QString selectedVendorId;
    bool isBillPrint = true;
    bool isKotPrint = true;
    bool isLabelPrint = false;
    bool isEndDayPrint = true;
};

// The JSON object the add form stores for a new printer, keys in their order.
jsonutil::Json newPrinterJson(const PrinterForm &form);

}   // namespace print
