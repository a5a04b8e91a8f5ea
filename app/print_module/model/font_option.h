#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace print {

// One entry of the print-font catalogue: the TrueType font of one script.
struct FontOption {
    qint64 id = 0;
    QString scriptCode;
    QString displayName;
    QString nativeSample;
    QString fontUrl;
    bool isDownloaded = false;
    std::optional<QString> localPath;

    FontOption copyWith(bool downloaded, std::optional<QString> path = std::nullopt) const;

    // A script code names a file in the font folder, so only [a-z_]{1,40}
    // is accepted: "../x" would reach outside it.
    static bool isSafeScriptCode(const QString &scriptCode);

    friend bool operator==(const FontOption &, const FontOption &) = default;
};

class FontCatalogueError : public std::runtime_error {
public:
    explicit FontCatalogueError(const std::string &message) : std::runtime_error(message) {}
};

// The entries of a catalogue reply ({"data": [...]}) in reply order, flags
// unset. Throws FontCatalogueError for a reply that is not a catalogue; an
// entry with an unsafe script code is left out.
QList<FontOption> parseFontCatalogue(const QByteArray &body);
// The catalogue text of the entries, as parseFontCatalogue() reads it.
QByteArray fontCatalogueText(const QList<FontOption> &options);

}   // namespace print
