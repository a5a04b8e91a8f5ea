#pragma once

#include "core/plugins/plugin_loader.h"
#include "settings/marketing/marketing_material_helper.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The ZIP writer, QuaZip, lives in a plug-in of its own (archive.so beside
// app.so), bound to its own symbols: QuaZip carries its own copy of minizip,
// whose functions have the names of the system's minizip that the
// spreadsheet export uses, and one process cannot hold both in one scope.

// A plug-in built against another form of this header is refused.
inline constexpr int kZipPluginAbiVersion = 1;

struct ZipPlugin {
    int abiVersion;
    // A ZIP archive of the entries in their order into `archive`; false,
    // with the reason, when it cannot be built.
    bool (*encode)(const QList<settings::MarketingMaterialHelper::ZipEntry> &entries, QByteArray *archive,
                   QString *error);
};

// archive.so in the plug-in folder, loaded by the first get().
plugins::Slot<ZipPlugin> &zipPlugin();
