#pragma once

#include "print_module/model/font_option.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QNetworkAccessManager>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

class ApiClient;

namespace print {

// The font catalogue of the main API (cached for offline starts) and the
// font files in "print_fonts" under the documents folder, one per script.
class FontService {
public:
    // The content-delivery network the catalogue's font addresses point at,
    // its two alternative edge hosts and the repository's raw-file host.
    // Settings: TABLORIX_FONT_CDN_HOST, TABLORIX_FONT_CDN_EDGE1_HOST,
    // TABLORIX_FONT_CDN_EDGE2_HOST, TABLORIX_FONT_RAW_HOST, else the keys
    // "cdn", "edge1", "edge2" and "raw" of "font_hosts" in the settings file.
    // Unset hosts are not rewritten.
    struct Hosts {
        QString cdn;
        QString edge1;
        QString edge2;
        QString raw;
        static Hosts fromSettings();
    };

    // Empty folder: the documents folder's "print_fonts"; no client: the
    // shared one.
    explicit FontService(QString folder = QString(), ApiClient *client = nullptr, Hosts hosts = Hosts::fromSettings());
    ~FontService();

    QCoro::Task<QList<FontOption>> fetchAvailable();
    QList<FontOption> fetchAvailableOffline();
    QList<FontOption> fetchDownloadedFonts();
    // Throws std::runtime_error "Font download failed: <last reason>".
    QCoro::Task<FontOption> downloadFont(FontOption option);
    void deleteFont(const FontOption &option);
    std::optional<QString> fileForScript(const QString &scriptCode);

    // The folder, created when absent.
    QString fontFolder();
    // The addresses a font is fetched from, in the order they are tried.
    static QStringList downloadCandidates(const QString &fontUrl, const Hosts &hosts);

    void setDownloadTimeout(std::chrono::milliseconds timeout) { m_downloadTimeout = timeout; }

private:
    QList<FontOption> parseCatalogue(const QByteArray &body);
    // None for a script code that may not name a file.
    std::optional<QString> targetFile(const QString &scriptCode);

    QString m_folder;
    ApiClient *m_client = nullptr;
    Hosts m_hosts;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::chrono::milliseconds m_downloadTimeout{90000};
};

}   // namespace print
