#pragma once

#include "print_module/service/print_page.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace print {

class FontService;

// The document theme built from the downloaded print fonts. Each font file
// is read once per process; every document shares the loaded fonts.
class PrintFontLoader {
public:
    // The primary script's font for all four faces (Helvetica when it is
    // latin or has no file) and every other downloaded script, in the order
    // given, as fallbacks; none when there is no font at all.
    static std::optional<printpage::Theme> buildTheme(const QStringList &downloadedScripts,
                                                      const QString &primaryScript);
    static void invalidate(const QString &scriptCode);

    // The service whose files are loaded; by default one of its own.
    static void setService(FontService *service);

private:
    static std::optional<QString> load(const QString &scriptCode);
    static FontService &service();
    static QHash<QString, QString> &cache();
};

}   // namespace print
