#pragma once

#include "print_module/labels/print_label_format.h"
#include "print_module/model/font_option.h"
#include "print_module/service/print_page.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace print {

class FontService;
enum class FontLoadState { idle, loading, ready, error };

// The print scripts a document prints in and the downloadable fonts behind
// them: the catalogue, the downloads and the theme and captions of a page.
class PrintFonts : public QObject {
    Q_OBJECT

public:
    explicit PrintFonts(QObject *parent = nullptr);
    ~PrintFonts() override;

    // At start: the catalogue, then one theme to fill the font cache.
    QCoro::Task<> initializeFonts();
    QCoro::Task<> loadFonts();
    // A second request for a script already downloading does nothing; a
    // failure is passed on to the caller.
    QCoro::Task<> downloadFont(FontOption option);
    // False for latin, which cannot be deleted.
    // By value: a caller may pass an entry of the list that this replaces.
    bool deleteFont(FontOption option);
    bool isFontDownloading(const QString &scriptCode) const { return m_downloadingScripts.contains(scriptCode); }
    // Latin and the downloaded fonts, in catalogue order.
    const QList<FontOption> &downloadedFonts() const;
    // The theme of one document; none leaves the writer's defaults.
    std::optional<printpage::Theme> buildPrintTheme() const;
    FontLoadState fontLoadState() const { return m_fontLoadState; }
    std::optional<QString> fontLoadError() const { return m_fontLoadError; }
    const QList<FontOption> &availableFonts() const { return m_availableFonts; }
    QString primaryPrintScript() const { return m_primaryPrintScript; }
    std::optional<QString> secondaryPrintScript() const { return m_secondaryPrintScript; }
    bool dualLanguagePrint() const { return m_dualLanguagePrint; }
    void setPrimaryPrintScript(const QString &scriptCode);
    void setSecondaryPrintScript(const std::optional<QString> &scriptCode);
    // On only with a secondary script set; does not notify.
    void setDualLanguagePrint(bool on);
    std::optional<PrintLabels> currentSecondaryLabels() const;
    // The caption formatter of a document printed now.
    PrintLabelFormat currentLabelFormat() const;
    FontService &fontService() const { return *m_fontService; }
    void setFontService(std::shared_ptr<FontService> service);

signals:
    void changed();

private:
    std::shared_ptr<FontService> m_fontService;
    FontLoadState m_fontLoadState = FontLoadState::idle;
    std::optional<QString> m_fontLoadError;
    QList<FontOption> m_availableFonts;
    mutable std::optional<QList<FontOption>> m_downloadedFontsCache;
    QSet<QString> m_downloadingScripts;
    QString m_primaryPrintScript;
    std::optional<QString> m_secondaryPrintScript;
    bool m_dualLanguagePrint = false;
};

}   // namespace print
