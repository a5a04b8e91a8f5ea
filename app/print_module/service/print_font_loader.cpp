/*
 * Turns the font files of downloaded scripts into a document theme. buildTheme asks load for a
 * script's family name; load answers from the cache or else takes the file from the FontService
 * and registers it. The cache and the chosen service are static and so last as long as the
 * process.
 */
#include "print_module/service/print_font_loader.h"

#include "print_module/service/font_service.h"

#include <QDebug>
#include <QFile>
#include <QSet>

#include <memory>

namespace print {

namespace {

FontService *g_service = nullptr;

}   // namespace

QHash<QString, QString> &PrintFontLoader::cache()
{
    static QHash<QString, QString> families;
    return families;
}

FontService &PrintFontLoader::service()
{
    static std::unique_ptr<FontService> own;
    if (g_service)
        return *g_service;
    if (!own)
        own = std::make_unique<FontService>();
    return *own;
}

void PrintFontLoader::setService(FontService *service)
{
    // The pointer is borrowed and must stay valid while it is set; null brings back the loader's
    // own service. Families already cached stay.
    g_service = service;
}

void PrintFontLoader::invalidate(const QString &scriptCode)
{
    cache().remove(scriptCode);
}

std::optional<QString> PrintFontLoader::load(const QString &scriptCode)
{
    const auto cached = cache().constFind(scriptCode);
    if (cached != cache().cend())
        return *cached;
    const auto path = service().fileForScript(scriptCode);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto family = printpage::Theme::loadFont(file.readAll());
    if (!family) {
        // A broken file (a download cut off by an earlier version) would
        // count as downloaded on every start: it goes, to be fetched again.
        file.close();
        qWarning().noquote() << "Print font" << *path << "does not load and is removed";
        QFile::remove(*path);
        return std::nullopt;
    }
    // Only successes are cached, so a script without a file is looked up again next time.
    cache().insert(scriptCode, *family);
    return family;
}

std::optional<printpage::Theme> PrintFontLoader::buildTheme(const QStringList &downloadedScripts,
                                                            const QString &primaryScript)
{
    const bool primaryIsLatin = primaryScript == QLatin1String("latin");
    const std::optional<QString> primary = primaryIsLatin ? std::nullopt : load(primaryScript);
    // Starting with these two keeps them out of the fallbacks; a script listed twice is added
    // once.
    QSet<QString> seen{primaryScript, QStringLiteral("latin")};
    QStringList fallbacks;
    for (const QString &script : downloadedScripts) {
        if (seen.contains(script))
            continue;
        seen.insert(script);
        if (const auto family = load(script))
            fallbacks.append(*family);
    }
    // Helvetica goes last, so for a glyph the primary lacks the downloaded fonts are asked first.
    if (primary)
        fallbacks.append(QStringLiteral("Helvetica"));
    if (!primary && fallbacks.isEmpty())
        return std::nullopt;
    if (primary)
        return printpage::Theme::ofFamily(*primary, fallbacks);
    printpage::Theme theme;   // Helvetica, bold by weight
    theme.fallbacks = fallbacks;
    return theme;
}

}   // namespace print
