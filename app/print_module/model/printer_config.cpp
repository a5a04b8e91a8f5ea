/*
 * Translates between printer records in JSON and the structs of the print code. Reading goes from
 * text through the parse checks to fromMap, where the flags and the copy count fall back to
 * defaults when a record lacks them. In the other direction, newPrinterJson turns the add form's
 * values into a fresh record. Brands are stored as display names and recognised by an exact match
 * with brandName.
 */
#include "print_module/model/printer_config.h"

#include "core/utils/text_form.h"

#include <stdexcept>

namespace print {

QString brandName(PrinterBrand brand)
{
    switch (brand) {
    case PrinterBrand::starPrinter:
        return QStringLiteral("Star Printer");
    case PrinterBrand::marlowenPrinter:
        return QStringLiteral("Marlowen Printer");
    case PrinterBrand::thermalPrinter:
        break;
    }
    return QStringLiteral("Thermal Printer");
}

bool isStarPrinter(const QString &brand)
{
    return brand == brandName(PrinterBrand::starPrinter);
}
bool isMarlowenPrinter(const QString &brand)
{
    return brand == brandName(PrinterBrand::marlowenPrinter);
}

namespace {

// Matches only a real JSON boolean: the text "true" or the number 1 equals neither true nor false.
// Callers pick the default by how they ask: !exactly(..., false) defaults to on, exactly(...,
// true) to off.
bool exactly(const jsonutil::Json &map, const char *key, bool value)
{
    const jsonutil::Json &v = textform::at(map, key);
    return v.is_boolean() && v.get<bool>() == value;
}

}   // namespace

PrinterConfig PrinterConfig::fromMap(const jsonutil::Json &map)
{
    PrinterConfig c;
    c.lable = textform::text(map, "lable", QStringLiteral("Printer"));
    c.id = textform::text(map, "id");
    c.type = textform::text(map, "type");
    c.port = textform::text(map, "port");
    c.productId = textform::text(map, "product_id");
    c.vendorId = textform::text(map, "vendor_id");
    // An integer as it is, anything else through its text; 2.0 is not one.
    const jsonutil::Json &copies = textform::at(map, "noCopies");
    if (copies.is_number_integer()) {
        const auto n = textform::intOf(copies);
        c.noCopies = n.value_or(1);
    } else {
        bool ok = false;
        // Surrounding blanks are dropped, so " 3 " gives 3, while "two" or an empty text gives 1.
        const int n = textform::textOf(copies).value_or(QString()).trimmed().toInt(&ok);
        c.noCopies = ok ? n : 1;
    }
    c.kot = !exactly(map, "kot", false);
    c.bill = exactly(map, "bill", true);
    c.label = exactly(map, "label", true);
    // Either spelling of the key can turn this role off; it stays on only if neither holds false.
    c.endDay = !exactly(map, "endDay", false) && !exactly(map, "end_day", false);
    c.is80MM = exactly(map, "80MM", true);
    const jsonutil::Json &categories = textform::at(map, "categories");
    if (categories.is_array()) {
        // An entry without a text is kept as an empty string, so the list has one item per array
        // entry.
        for (const jsonutil::Json &element : categories)
            c.categories.append(textform::textOf(element).value_or(QString()));
    }
    c.brand = textform::text(map, "brand");
    c.identifier = textform::text(map, "identifier");
    c.model = textform::text(map, "model");
    return c;
}

PrinterConfig PrinterConfig::fromJsonText(const QString &text)
{
    QString error;
    const auto parsed = jsonutil::parse(text, &error);
    if (!parsed)
        throw std::runtime_error("a saved printer is not valid JSON: " + error.toStdString());
    if (!parsed->is_object())
        throw std::runtime_error("a saved printer is not a JSON object");
    return fromMap(*parsed);
}

jsonutil::Json newPrinterJson(const PrinterForm &form)
{
    const bool lan = form.selectedPrinterType == QLatin1String("WIFI/LAN");
    // The record says "LAN" for the form's "WIFI/LAN", and a type not named here is stored as
    // "Bluetooth".
    QString type;
    if (lan)
        type = QStringLiteral("LAN");
    else if (form.selectedPrinterType == QLatin1String("USB")
             || form.selectedPrinterType == QLatin1String("Inbuilt Bluetooth"))
        type = form.selectedPrinterType;
    else
        type = QStringLiteral("Bluetooth");

    // What port holds depends on the connection: a port number for LAN, otherwise the device
    // address. Only a Marlowen printer over Bluetooth prefers the resolved address; identifier
    // below keeps the selected one.
    QString port;
    if (type == QLatin1String("Bluetooth") && isMarlowenPrinter(form.selectedPrinterBrand))
        port = form.resolvedAddress.value_or(form.selectedPrinterAddress);
    else if (lan)
        port = form.portField.isEmpty() ? QStringLiteral("9100") : form.portField;
    else
        port = form.selectedPrinterAddress;

    // Both paper keys come from this flag, so they stay opposites; fromMap reads only "80MM".
    const bool is80 = form.selectedPaperSize == QLatin1String("80MM");
    jsonutil::Json j = jsonutil::Json::object();
    j["lable"] = jsonutil::str(form.lable);
    j["id"] = jsonutil::str(lan ? form.ipAddress : form.selectedPrinterName);
    j["type"] = jsonutil::str(type);
    j["port"] = jsonutil::str(port);
    j["product_id"] = "";
    j["vendor_id"] = "";
    j["noCopies"] = 1;
    j["kot"] = form.isKotPrint;
    j["bill"] = form.isBillPrint;
    j["label"] = form.isLabelPrint;
    j["endDay"] = form.isEndDayPrint;
    j["58MM/ 48MM"] = !is80;
    j["80MM"] = is80;
    j["multiLanguage"] = false;
    j["categories"] = jsonutil::Json::array();
    j["brand"] = jsonutil::str(form.selectedPrinterBrand);
    j["identifier"] = jsonutil::str(form.selectedPrinterAddress);
    j["model"] = jsonutil::str(form.selectedPrinterName);
    return j;
}

}   // namespace print
