#pragma once

#include <QByteArray>
#include <QString>

// How the register shows a customer, and the import template.
namespace customerdetails {

// The table's phone: "-" without a number; the number alone when there is
// no code ("" or "-") or it already starts with the code; else code, blank, number.
QString formattedPhoneNumber(const QString &countryCode, const QString &phone);
// The card's phone: a blank, the code (when not empty), a blank, the number or "-".
QString cardPhoneNumber(const QString &countryCode, const QString &phone);
// The address as one line ("*" between its parts shown as ","), "-" when empty.
QString shownAddress(const QString &address);
// "1023 B", "1.5 KB", "1.0 MB".
QString formatFileSize(qint64 bytes);
// The template's header and sample row, each ended by a line feed.
QByteArray csvTemplate();
// The first free template name in `folder`: "Customer_Import_Template.csv",
// then "Customer_Import_Template(1).csv" and on.
QString templatePath(const QString &folder);

}   // namespace customerdetails
