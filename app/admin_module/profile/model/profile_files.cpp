/*
 * Builds addresses for files on the public site and turns names sent by the server into bare local
 * file names. profileFileUrl joins root, folder and encoded name; safeDocumentName cuts a name
 * with lastSegment, then keeps or replaces it. Nothing is stored between calls.
 */
#include "admin_module/profile/model/profile_files.h"

#include "core/network/api_client.h"

#include <QRegularExpression>
#include <QUrl>

namespace profile {

QString publicSiteRoot()
{
    QString root = serverSettings().service(QStringLiteral("public_site")).url.toString();
    // The folder is appended directly, so the root must end in a slash.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString profileFileUrl(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return QString();
    return publicSiteRoot() + folder + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString lastSegment(const QString &path)
{
    // Without a separator both searches give -1, and mid(0) returns the whole text; "a/b\c.pdf"
    // gives "c.pdf".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString safeDocumentName(const QString &serverName, const QByteArray &content, const QString &fallbackStem)
{
    static const QRegularExpression clean(QStringLiteral("^[A-Za-z0-9_\\- ()][A-Za-z0-9._\\- ()]*\\.(pdf|png|jpe?g)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString base = lastSegment(serverName);
    if (clean.match(base).hasMatch() && base.size() <= 200)
        return base;
    // Content that starts as neither PNG nor JPEG, empty content included, keeps "pdf".
    QString extension = QStringLiteral("pdf");
    if (content.startsWith("\x89PNG"))
        extension = QStringLiteral("png");
    else if (content.startsWith("\xFF\xD8"))
        extension = QStringLiteral("jpg");
    return fallbackStem + QLatin1Char('.') + extension;
}

}   // namespace profile
