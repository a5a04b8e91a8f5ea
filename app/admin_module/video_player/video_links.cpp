/*
 * Builds the video host's addresses from one base address and, the other way round, reads a video
 * id out of a link. The two halves are independent: videoIdOf() never compares the link's host
 * with the base, so a page address on any host is read by its shape alone.
 */
#include "admin_module/video_player/video_links.h"

#include "core/network/api_settings.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace video {

namespace {

bool isId(const QString &text)
{
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return id.match(text).hasMatch();
}

// Drops one trailing slash so that a base path of "/app/" and "/watch" give "/app/watch", not a
// double slash.
QUrl joined(const QUrl &base, const QString &path)
{
    QUrl url = base;
    QString start = url.path();
    if (start.endsWith(QLatin1Char('/')))
        start.chop(1);
    url.setPath(start + path);
    return url;
}

}   // namespace

VideoHost VideoHost::of(const ApiSettings &settings)
{
    return {settings.service(QStringLiteral("video_host")).url};
}

QUrl VideoHost::pageOf(const QString &id) const
{
    QUrl page = joined(base, QStringLiteral("/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), id);
    page.setQuery(query);
    return page;
}

QUrl VideoHost::mediaOf(const QString &id) const
{
    return joined(base, QStringLiteral("/media/") + QString::fromLatin1(QUrl::toPercentEncoding(id)));
}

QUrl VideoHost::oEmbed() const
{
    return joined(base, QStringLiteral("/api/oembed.json"));
}

QString videoIdOf(const QString &link)
{
    const QString trimmed = link.trimmed();
    // Any text made only of id characters is taken as an id, whatever its length.
    if (trimmed.isEmpty() || isId(trimmed))
        return trimmed;
    // An address written without its scheme reads as one.
    const bool hasScheme = trimmed.contains(QStringLiteral("://"));
    const QUrl url = QUrl::fromUserInput(hasScheme ? trimmed : QStringLiteral("https://") + trimmed);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // A "v" parameter settles the matter: if its value is no id, the result is empty and the path
    // is not tried.
    const QString v = QUrlQuery(url).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
    if (!v.isEmpty())
        return isId(v) ? v : QString();
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Markers are tried in this order, not in the order of the path. One in last place has no id
    // after it and is passed over.
    for (const char *marker : {"embed", "shorts", "v", "live"}) {
        const qsizetype at = segments.indexOf(QLatin1String(marker));
        if (at >= 0 && at + 1 < segments.size())
            return isId(segments.at(at + 1)) ? segments.at(at + 1) : QString();
    }
    // A lone "watch" is the page's own name, left without its parameter, and not an id.
    if (segments.size() == 1 && segments.front() != QLatin1String("watch"))
        return isId(segments.front()) ? segments.front() : QString();
    return {};
}

}   // namespace video
