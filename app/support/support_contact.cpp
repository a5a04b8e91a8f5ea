/*
 * Resolves a support phone number and mail address and turns them into call, chat and mail links.
 * The link methods work from the stored fields alone, so a changed setting shows only in a contact
 * built by a new fromSettings.
 */
#include "support/support_contact.h"

#include "core/network/api_settings.h"

#include <QUrlQuery>

namespace support {

namespace {

// A blank value counts as unset in the environment and in the file, and a file value that isn't a
// string is passed over, so the next source is used.
QString setting(const char *variable, const char *key, const char *fallback)
{
    const QString fromEnvironment = qEnvironmentVariable(variable).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const nlohmann::ordered_json file = ApiSettings::settingsFile();
    if (const auto it = file.find(key); it != file.end() && it->is_string()) {
        const QString value = QString::fromStdString(it->get<std::string>()).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QString::fromLatin1(fallback);
}

}   // namespace

SupportContact SupportContact::fromSettings()
{
    return {setting("TABLORIX_SUPPORT_PHONE", "support_phone", "+1 555 010 0199"),
            setting("TABLORIX_SUPPORT_EMAIL", "support_email", "support@tablorix-pos.test")};
}

QString SupportContact::phoneDigits() const
{
    // "+1 555 010 0199" gives 15550100199: the plus is dropped too, so callLink puts it back.
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit())
            digits.append(c);
    return digits;
}

QUrl SupportContact::callLink() const
{
    return QUrl(QStringLiteral("tel:+") + phoneDigits());
}

QUrl SupportContact::chatLink(const QString &shopName, const QString &shopId) const
{
    QUrl link(QStringLiteral("https://wa.me/") + phoneDigits());
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery leaves a plus sign as it is, which form decoding reads
    // as a space; "A+B" goes out as A%2BB.
    query.addQueryItem(QStringLiteral("text"), QString::fromUtf8(QUrl::toPercentEncoding(
                                                   QStringLiteral("Hello, I need support from ") + shopName
                                                   + QStringLiteral(". My Support Pin: ") + shopId)));
    link.setQuery(query);
    return link;
}

QUrl SupportContact::mailLink() const
{
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    link.setPath(email);
    return link;
}

}   // namespace support
