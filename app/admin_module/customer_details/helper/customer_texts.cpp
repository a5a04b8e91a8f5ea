/*
 * Builds the texts the register shows for phones, addresses and file sizes, and the content and
 * file name of the import template. The functions keep no state; only templatePath() looks at the
 * disk.
 */
#include "admin_module/customer_details/helper/customer_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace customerdetails {

namespace {

bool isNoCode(const QString &code)
{
    // Records read from the server hold "-" where a code was absent, so it counts the same as an
    // empty one.
    return code.isEmpty() || code == QLatin1String("-");
}

}   // namespace

QString formattedPhoneNumber(const QString &countryCode, const QString &phone)
{
    if (phone.isEmpty() || phone == QLatin1String("-"))
        return QStringLiteral("-");
    // Keeps the code from showing twice: "+91" with "+919876543210" stays as it is, while "+91"
    // with "9876543210" becomes "+91 9876543210".
    if (isNoCode(countryCode) || phone.startsWith(countryCode))
        return phone;
    return countryCode + QLatin1Char(' ') + phone;
}

QString cardPhoneNumber(const QString &countryCode, const QString &phone)
{
    // Unlike the table's form, this neither checks for a code already in the number nor drops a
    // "-" code. "+91" without a number gives " +91 -".
    return QLatin1Char(' ') + countryCode + QLatin1Char(' ') + (phone.isEmpty() ? QStringLiteral("-") : phone);
}

QString shownAddress(const QString &address)
{
    if (address.isEmpty())
        return QStringLiteral("-");
    // Works on a copy because replace() edits in place. No blank is added: "12A*MG Road" becomes
    // "12A,MG Road".
    QString shown = address;
    return shown.replace(QLatin1Char('*'), QLatin1Char(','));
}

QString formatFileSize(qint64 bytes)
{
    // Each limit belongs to the next unit: 1024 shows as "1.0 KB" and 1048576 as "1.0 MB".
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1048576)
        return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
}

QByteArray csvTemplate()
{
    const QStringList header = {QStringLiteral("Name"),
                                QStringLiteral("Email"),
                                QStringLiteral("Country Code"),
                                QStringLiteral("Mobile Number"),
                                QStringLiteral("Whatsapp Country Code"),
                                QStringLiteral("Whatsapp Number"),
                                QStringLiteral("House No"),
                                QStringLiteral("Address"),
                                QStringLiteral("Country"),
                                QStringLiteral("State"),
                                QStringLiteral("City"),
                                QStringLiteral("Area"),
                                QStringLiteral("PinCode")};
    // Has to match the header in count and order, 13 columns each. The texts are joined without
    // quoting, so a comma inside one would shift the columns after it.
    const QStringList sample = {QStringLiteral("Jane Doe"),  QStringLiteral("jane.doe@example.com"),
                                QStringLiteral("+91"),       QStringLiteral("9876543210"),
                                QStringLiteral("+91"),       QStringLiteral("9876543210"),
                                QStringLiteral("12A"),       QStringLiteral("MG Road"),
                                QStringLiteral("India"),     QStringLiteral("Gujarat"),
                                QStringLiteral("Ahmedabad"), QStringLiteral("Navrangpura"),
                                QStringLiteral("380009")};
    return (header.join(QLatin1Char(',')) + QLatin1Char('\n') + sample.join(QLatin1Char(',')) + QLatin1Char('\n'))
        .toUtf8();
}

QString templatePath(const QString &folder)
{
    const QDir dir(folder);
    const QString base = QStringLiteral("Customer_Import_Template");
    QString path = dir.filePath(base + QStringLiteral(".csv"));
    // With the plain name and "(1)" taken, this stops at "(2)". The name is only tested, not
    // reserved, so a second call before the file is written gives the same path.
    for (int number = 1; QFileInfo::exists(path); ++number)
        path = dir.filePath(base + QStringLiteral("(%1).csv").arg(number));
    return path;
}

}   // namespace customerdetails
