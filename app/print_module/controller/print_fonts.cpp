// Print scripts and the downloadable print fonts.
#include "print_module/controller/print_fonts.h"

#include "core/prefs/app_pref.h"
#include "print_module/service/font_service.h"
#include "print_module/service/print_font_loader.h"

#include <exception>

namespace print {

PrintFonts::PrintFonts(QObject *parent)
    : QObject(parent), m_fontService(std::make_shared<FontService>()),
      m_primaryPrintScript(AppPref::getPrimaryPrintScript()),
      m_secondaryPrintScript(AppPref::getSecondaryPrintScript()), m_dualLanguagePrint(AppPref::getDualLanguagePrint())
{
}

PrintFonts::~PrintFonts() = default;

void PrintFonts::setFontService(std::shared_ptr<FontService> service)
{
    m_fontService = std::move(service);
}

// loadFonts records a std::exception in the load state and does not throw it, so the state is what
// tells whether there is a catalogue to build from. The theme itself is dropped; it is built for
// its effect on the font cache.
QCoro::Task<> PrintFonts::initializeFonts()
{
    co_await loadFonts();
    if (m_fontLoadState == FontLoadState::ready)
        buildPrintTheme();
}

QCoro::Task<> PrintFonts::loadFonts()
{
    // The state is set and the old error cleared before the first signal, so listeners never see
    // `loading` together with the message of an earlier attempt.
    m_fontLoadState = FontLoadState::loading;
    m_fontLoadError.reset();
    emit changed();
    // This copy keeps the service alive during the wait, even if setFontService puts another in
    // its place meanwhile.
    std::shared_ptr<FontService> service = m_fontService;
    try {
        auto fetching = service->fetchAvailable();
        // Assigned only when the fetch has succeeded, so a failed reload leaves the former
        // catalogue in use.
        m_availableFonts = co_await std::move(fetching);
        // The cache is derived from m_availableFonts and has to be dropped wherever that list is
        // replaced, or downloadedFonts() would go on giving the old entries.
        m_downloadedFontsCache.reset();
        m_fontLoadState = FontLoadState::ready;
    } catch (const std::exception &e) {
        m_fontLoadError = QString::fromUtf8(e.what());
        m_fontLoadState = FontLoadState::error;
    }
    emit changed();
}

QCoro::Task<> PrintFonts::downloadFont(FontOption option)
{
    // Keyed by script and not by font id. The second caller's task completes at once; it does not
    // wait for the first download to end.
    if (m_downloadingScripts.contains(option.scriptCode))
        co_return;
    // Entered before the first wait, so a request made while the download is running finds it.
    m_downloadingScripts.insert(option.scriptCode);
    emit changed();
    std::shared_ptr<FontService> service = m_fontService;
    // The failure is kept until the script has left the downloading set and listeners have been
    // told; rethrown earlier, it would leave the script marked as downloading and block later
    // requests for it.
    std::exception_ptr failure;
    try {
        auto downloading = service->downloadFont(option);
        const FontOption done = co_await std::move(downloading);
        // The entry is looked up by id only now, because loadFonts may have replaced the catalogue
        // during the wait. If the id is no longer listed, the catalogue stays as it is.
        for (qsizetype i = 0; i < m_availableFonts.size(); ++i) {
            if (m_availableFonts.at(i).id == done.id) {
                QList<FontOption> fonts = m_availableFonts;
                fonts[i] = done;
                m_availableFonts = fonts;
                m_downloadedFontsCache.reset();
                break;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    m_downloadingScripts.remove(option.scriptCode);
    emit changed();
    if (failure)
        std::rethrow_exception(failure);
}

bool PrintFonts::deleteFont(FontOption option)
{
    if (option.scriptCode == QLatin1String("latin"))
        return false;
    m_fontService->deleteFont(option);
    PrintFontLoader::invalidate(option.scriptCode);
    for (qsizetype i = 0; i < m_availableFonts.size(); ++i) {
        if (m_availableFonts.at(i).id == option.id) {
            QList<FontOption> fonts = m_availableFonts;
            // The entry stays in the catalogue, marked as not downloaded and without a path, so it
            // can be downloaded again.
            fonts[i].isDownloaded = false;
            fonts[i].localPath.reset();
            m_availableFonts = fonts;
            m_downloadedFontsCache.reset();
            break;
        }
    }
    // A script whose font is gone can't stay selected: the primary falls back to latin, in memory
    // and in the preferences.
    if (option.scriptCode == m_primaryPrintScript) {
        m_primaryPrintScript = QStringLiteral("latin");
        auto storing = AppPref::setPrimaryPrintScript(m_primaryPrintScript);
        Q_UNUSED(storing);
    }
    // Dual-language printing needs a secondary script, so both are cleared and stored together.
    if (m_secondaryPrintScript && option.scriptCode == *m_secondaryPrintScript) {
        m_secondaryPrintScript.reset();
        m_dualLanguagePrint = false;
        auto removing = AppPref::removeSecondaryPrintScript();
        Q_UNUSED(removing);
        auto storing = AppPref::setDualLanguagePrint(false);
        Q_UNUSED(storing);
    }
    emit changed();
    return true;
}

// The reference points into the cache, so it holds only until a load, download or deletion resets
// it; copy the list to keep it longer.
const QList<FontOption> &PrintFonts::downloadedFonts() const
{
    if (!m_downloadedFontsCache) {
        QList<FontOption> fonts;
        // Latin is listed even when it isn't marked as downloaded. A catalogue of latin (not
        // marked), one downloaded font and one not downloaded gives two entries.
        for (const FontOption &option : m_availableFonts)
            if (option.scriptCode == QLatin1String("latin") || option.isDownloaded)
                fonts.append(option);
        m_downloadedFontsCache = fonts;
    }
    return *m_downloadedFontsCache;
}

std::optional<printpage::Theme> PrintFonts::buildPrintTheme() const
{
    // Goes by the download mark alone; unlike downloadedFonts(), it adds no entry for latin of its
    // own accord.
    QStringList downloaded;
    for (const FontOption &option : m_availableFonts)
        if (option.isDownloaded)
            downloaded.append(option.scriptCode);
    return PrintFontLoader::buildTheme(downloaded, m_primaryPrintScript);
}

void PrintFonts::setPrimaryPrintScript(const QString &scriptCode)
{
    m_primaryPrintScript = scriptCode;
    auto storing = AppPref::setPrimaryPrintScript(scriptCode);
    Q_UNUSED(storing);
    emit changed();
}

// Clearing the secondary script also turns dual-language printing off, but choosing one does not
// turn it on.
void PrintFonts::setSecondaryPrintScript(const std::optional<QString> &scriptCode)
{
    m_secondaryPrintScript = scriptCode;
    if (!scriptCode) {
        auto removing = AppPref::removeSecondaryPrintScript();
        Q_UNUSED(removing);
        m_dualLanguagePrint = false;
        auto storing = AppPref::setDualLanguagePrint(false);
        Q_UNUSED(storing);
    } else {
        auto storing = AppPref::setSecondaryPrintScript(*scriptCode);
        Q_UNUSED(storing);
    }
    emit changed();
}

void PrintFonts::setDualLanguagePrint(bool on)
{
    // What is stored is the effective value and not the one asked for: `on` without a secondary
    // script keeps and stores false.
    m_dualLanguagePrint = on && m_secondaryPrintScript.has_value();
    auto storing = AppPref::setDualLanguagePrint(m_dualLanguagePrint);
    Q_UNUSED(storing);
}

std::optional<PrintLabels> PrintFonts::currentSecondaryLabels() const
{
    return PrintLabelFormat::secondaryFor(m_primaryPrintScript, m_secondaryPrintScript, m_dualLanguagePrint);
}

// Worked out from the members at each call, so a document started after a script change gets the
// new captions.
PrintLabelFormat PrintFonts::currentLabelFormat() const
{
    return PrintLabelFormat::forScripts(m_primaryPrintScript, m_secondaryPrintScript, m_dualLanguagePrint);
}

}   // namespace print
