/*
 * Small rules for links, pictures and colours that keep no state of their own; only linkPageRoot()
 * reads outside settings, the others work from their arguments alone.
 */
#include "admin_module/bio_link/view/widget/biolink_section/bio_link_section_rules.h"

#include "admin_module/bio_link/model/bio_link_section_model.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"

#include <QSet>

namespace biolink {

QString sectionLinkAddress(const QString &link, const QString &pageRoot)
{
    // Tested first, so even a full https link holding this text opens the page root.
    if (link.contains(QLatin1String("/feedback")))
        return pageRoot;
    if (!link.startsWith(QLatin1String("http://")) && !link.startsWith(QLatin1String("https://")))
        return link.contains(QLatin1Char('.')) ? QStringLiteral("https://") + link : pageRoot + link;
    return link;
}

QString linkPageRoot()
{
    QString root = serverSettings().baseUrl(ApiEndpoint::Web).toString();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root + AppPref::getShopSubDomain();
}

QImage scaledForCrop(const QImage &image)
{
    if (image.width() <= 1200 && image.height() <= 1200)
        return image;
    // A 2400 by 1800 picture becomes 1200 by 900; a square one takes the height branch with the
    // same result.
    if (image.width() > image.height())
        return image.scaledToWidth(1200, Qt::SmoothTransformation);
    return image.scaledToHeight(1200, Qt::SmoothTransformation);
}

std::optional<QColor> hexColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    digits = digits.trimmed();
    if (digits.size() != 6)
        return std::nullopt;
    bool ok = false;
    // The leading FF makes the colour opaque: "1A2B3C" is read as FF1A2B3C. It also makes a sign
    // in the text fail, since that no longer stands in front.
    const uint value = (QStringLiteral("FF") + digits).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgba(value);
}

QList<QColor> initialStops(const QList<quint32> &colors)
{
    QList<QColor> stops;
    const QList<quint32> from = colors.isEmpty() ? defaultGradientColors() : colors;
    for (quint32 color : from)
        stops.append(QColor::fromRgba(color | 0xFF000000u));
    // A gradient needs two ends, and the dialog divides by the number of stops less one.
    if (stops.size() == 1)
        stops.append(stops.first());
    return stops;
}

std::optional<QString> firstDuplicate(const QList<QColor> &colors)
{
    QSet<QString> seen;
    for (const QColor &color : colors) {
        // HexRgb leaves the alpha out, so colours differing only in opacity count as equal.
        const QString key = color.name(QColor::HexRgb).mid(1).toUpper();
        if (seen.contains(key))
            return key;
        seen.insert(key);
    }
    return std::nullopt;
}

}   // namespace biolink
