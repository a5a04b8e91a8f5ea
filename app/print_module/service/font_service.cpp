/*
 * Keeps the list of printing fonts and their files on disk in step. A catalogue comes from the
 * server or, when that fails, from the text cached in the preferences; either way parseCatalogue()
 * marks each entry by looking for its file. downloadFont() tries several addresses in turn and
 * stores a font only after the transfer and the font data pass its checks. File lookup, download
 * and deletion all derive the path from the script code through targetFile(), so they agree on one
 * file per script.
 */
#include "print_module/service/font_service.h"

#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/network/reply_wait.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "print_module/service/print_page.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <stdexcept>

namespace print {

namespace {

// The environment wins over the settings file. A value of only blanks counts as unset, and a
// missing or non-text entry in the file gives an empty host instead of an error.
QString hostSetting(const char *environment, const char *key)
{
    const QString fromEnvironment = qEnvironmentVariable(environment).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const auto file = ApiSettings::settingsFile();
    const auto hosts = file.find("font_hosts");
    if (hosts == file.end() || !hosts->is_object())
        return QString();
    const auto value = hosts->find(key);
    return value != hosts->end() && value->is_string() ? jsonutil::toQString(value->get<std::string>()).trimmed()
                                                       : QString();
}

QString replaceFirst(QString text, const QString &what, const QString &with)
{
    // indexOf() finds empty text at position 0, so without this check an unset host would put the
    // replacement in front of the address.
    if (what.isEmpty())
        return text;
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), with);
    return text;
}

}   // namespace

FontService::Hosts FontService::Hosts::fromSettings()
{
    return {hostSetting("TABLORIX_FONT_CDN_HOST", "cdn"), hostSetting("TABLORIX_FONT_CDN_EDGE1_HOST", "edge1"),
            hostSetting("TABLORIX_FONT_CDN_EDGE2_HOST", "edge2"), hostSetting("TABLORIX_FONT_RAW_HOST", "raw")};
}

FontService::FontService(QString folder, ApiClient *client, Hosts hosts)
    : m_folder(std::move(folder)), m_client(client), m_hosts(std::move(hosts))
{
}

FontService::~FontService() = default;

QString FontService::fontFolder()
{
    const QString folder = m_folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                    + QStringLiteral("/print_fonts")
                                              : m_folder;
    // Runs on every call and does nothing when the folder exists, so a folder deleted while the
    // program runs is made again.
    QDir().mkpath(folder);
    return folder;
}

std::optional<QString> FontService::targetFile(const QString &scriptCode)
{
    // The code becomes part of a path, so one that fails this check gets no path at all; lookup
    // and deletion then do nothing, and a download throws.
    if (!FontOption::isSafeScriptCode(scriptCode))
        return std::nullopt;
    return fontFolder() + u'/' + scriptCode + QStringLiteral(".ttf");
}

std::optional<QString> FontService::fileForScript(const QString &scriptCode)
{
    const auto path = targetFile(scriptCode);
    if (path && QFile::exists(*path))
        return path;
    return std::nullopt;
}

QList<FontOption> FontService::parseCatalogue(const QByteArray &body)
{
    QList<FontOption> options = parseFontCatalogue(body);
    for (FontOption &option : options) {
        const auto path = fileForScript(option.scriptCode);
        // Both fields are set from the disk, overriding what the text said, so a cached list shows
        // the right state after a file was added or removed.
        option.isDownloaded = path.has_value();
        option.localPath = path;
    }
    return options;
}

QCoro::Task<QList<FontOption>> FontService::fetchAvailable()
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/WidgetMaster/GetAllFontsForPrinting"));
    request.timeout = std::chrono::seconds(10);
    request.successRule = SuccessRule::AnyBody;
    ApiClient &client = m_client ? *m_client : getIt().get<ApiClient>();
    auto sending = client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (result) {
        // Only a readable catalogue replaces the cached one, in the form it
        // was read: a garbled reply must not cost an offline start its fonts.
        std::optional<QList<FontOption>> options;
        // A parse error is caught here so that it falls through to the cached list below, just as
        // a failed request does.
        try {
            options = parseCatalogue(result.value().raw);
        } catch (const std::exception &e) {
            qWarning().noquote() << "Font list: the reply is not readable, the cached list is used:" << e.what();
        }
        if (options) {
            auto storing = AppPref::setCachedFontList(QString::fromUtf8(fontCatalogueText(*options)));
            co_await std::move(storing);
            co_return *options;
        }
    }
    co_return fetchAvailableOffline();
}

QList<FontOption> FontService::fetchAvailableOffline()
{
    const auto cached = AppPref::getCachedFontList();
    if (!cached || cached->isEmpty())
        return {};
    return parseCatalogue(cached->toUtf8());
}

// Works from the cached catalogue, not from a folder listing: a font file whose script is not in
// the cached list does not appear.
QList<FontOption> FontService::fetchDownloadedFonts()
{
    QList<FontOption> downloaded;
    for (const FontOption &option : fetchAvailableOffline())
        if (option.isDownloaded)
            downloaded.append(option);
    return downloaded;
}

QStringList FontService::downloadCandidates(const QString &fontUrl, const Hosts &hosts)
{
    // With cdn "C" and raw "R", "C/gh/u/r@v1/f.ttf" first becomes "R/u/r@v1/f.ttf", then the next
    // line turns it into "R/u/r/v1/f.ttf", the path layout of the raw-file host.
    QString raw = hosts.cdn.isEmpty() ? fontUrl : replaceFirst(fontUrl, hosts.cdn + QStringLiteral("/gh"), hosts.raw);
    raw = replaceFirst(raw, QStringLiteral("@"), QStringLiteral("/"));
    return {fontUrl, replaceFirst(fontUrl, hosts.cdn, hosts.edge1), replaceFirst(fontUrl, hosts.cdn, hosts.edge2), raw};
}

// The option is taken by value, so the coroutine keeps its own copy while it is suspended on the
// network.
QCoro::Task<FontOption> FontService::downloadFont(FontOption option)
{
    const auto target = targetFile(option.scriptCode);
    if (!target)
        throw std::runtime_error("Font download failed: the script code is not a valid file name");
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();
    // Each failed attempt overwrites this text, so the final exception reports only the last one.
    QString reason = QStringLiteral("no address to try");
    for (QString candidate : downloadCandidates(option.fontUrl, m_hosts)) {
        // Variable font files often have names like "Name[wght].ttf"; bare brackets are not
        // allowed in a URL path, and the address is parsed strictly.
        candidate.replace(u'[', QStringLiteral("%5B")).replace(u']', QStringLiteral("%5D"));
        const QUrl url(candidate, QUrl::StrictMode);
        // A relative address can count as valid for QUrl, so the scheme and host are checked as
        // well.
        if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
            reason = QStringLiteral("Invalid address: ") + (url.isValid() ? candidate : url.errorString());
            continue;
        }
        QNetworkRequest request(url);
        request.setRawHeader("User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                                           "Gecko) Chrome/121.0.0.0 Safari/537.36");
        request.setRawHeader("Accept", "*/*");
        // The reply could be deleted while the coroutine waits; QPointer then turns null and the
        // attempt is given up instead of touching freed memory.
        QPointer<QNetworkReply> reply = m_manager->get(request);
        auto waiting = replyFinished(reply.data(), m_downloadTimeout);
        const bool finished = co_await std::move(waiting);
        if (!reply) {
            reason = QStringLiteral("the request was dropped");
            continue;
        }
        // Deletion waits for the event loop, and nothing below awaits before this attempt ends, so
        // the reply can still be read. Placed here, it covers every exit that follows.
        reply->deleteLater();
        if (!finished) {
            reply->abort();
            reason = QStringLiteral("the download timed out");
            continue;
        }
        // The attribute is missing when no HTTP response arrived, for example after a failed host
        // lookup, and then reads as 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 0) {
            reason = reply->errorString();
            continue;
        }
        if (status != 200) {
            reason = QStringLiteral("HTTP ") + QString::number(status);
            continue;
        }
        // A transfer that broke off is no font: kept, it would print every
        // text without the glyphs past the cut.
        if (reply->error() != QNetworkReply::NoError) {
            reason = QStringLiteral("the transfer broke off: ") + reply->errorString();
            continue;
        }
        const QByteArray bytes = reply->readAll();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Catches a short body that was not reported as an error. A reply without the length
        // header skips this check.
        if (length.isValid() && length.toLongLong() != bytes.size()) {
            reason = QStringLiteral("the transfer broke off after %1 of %2 bytes")
                         .arg(bytes.size())
                         .arg(length.toLongLong());
            continue;
        }
        // Checked before the file is opened, so data that is refused here leaves a font already
        // stored for this script untouched.
        if (!printpage::Theme::loadFont(bytes)) {
            reason = QStringLiteral("the file is not a complete font");
            continue;
        }
        // Written aside and renamed into place only when whole.
        QSaveFile file(*target);
        // The conditions run in order, and commit() is reached only after a full write. Without it
        // QSaveFile discards the new data and the old file remains.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            reason = QStringLiteral("Cannot write ") + *target + QStringLiteral(": ") + file.errorString();
            continue;
        }
        co_return option.copyWith(true, *target);
    }
    throw std::runtime_error(("Font download failed: " + reason).toStdString());
}

void FontService::deleteFont(const FontOption &option)
{
    // The cached catalogue needs no change, since the next parse finds the file gone and marks the
    // font as not downloaded.
    if (const auto path = fileForScript(option.scriptCode))
        QFile::remove(*path);
}

}   // namespace print
