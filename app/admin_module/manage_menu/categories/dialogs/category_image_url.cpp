#include "admin_module/manage_menu/categories/dialogs/category_image_url.h"

#include "core/network/api_client.h"

namespace managecategory {

QUrl categoryImageUrl(const QString &fileName)
{
    QUrl url = serverSettings().baseUrl(ApiEndpoint::Admin);
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // One segment: a slash or ".." in a server's name cannot leave the folder.
    url.setPath(base + QStringLiteral("CategoryImages/")
                    + QString::fromLatin1(QUrl::toPercentEncoding(fileName.trimmed())),
                QUrl::StrictMode);
    return url;
}

}   // namespace managecategory
