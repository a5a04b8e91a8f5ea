#pragma once

#include "core/local_db/adapter_registry.h"

namespace localdb {
class LocalStore;
}

#include <QString>

#include <array>
#include <functional>

// Prepares the local store at process start: the store folder, the record
// adapters and the boxes the program uses from the start. No state of its
// own beside the start settings below.
class HiveDatabaseManager {
public:
    // Registers the adapters of the record types (the records' registrar).
    using AdapterRegistration = std::function<void(localdb::AdapterRegistry &)>;

    // One box opened at start; `typeId` of its records, or -1 for texts.
    // `syncEveryWrite`: each write is on the disk before it returns (the
    // order boxes, whose last settlements a power cut must not take).
    struct StartBox {
        const char *name;
        int typeId;
        bool syncEveryWrite = false;
    };
    static constexpr int kStartBoxCount = 34;
    static const std::array<StartBox, kStartBoxCount> &startBoxes();
    // The box of an earlier release that start deletes.
    static const char *const kRetiredBox;

    // Folder setup, adapter registration, then the boxes of `store` (the
    // program's is the service registry's). Never fails outward: failures
    // are logged and reported, and start goes on.
    static void initialize(localdb::LocalStore &store, const AdapterRegistration &registerAdapters = {});

    // Creates the store folder and points the store at it; throws
    // std::runtime_error when it cannot.
    static void _setupCustomDirectory(localdb::LocalStore &store);
    // Opens every start box on its own, then deletes the retired box.
    static void _openBoxes(localdb::LocalStore &store);

    // The documents folder followed by "/TablorixPOS".
    static QString storeFolder();
    // Tests put the documents folder elsewhere; empty restores the user's.
    static void setDocumentsFolderOverride(const QString &folder);
    // The stored shop id, for the source tag of reports.
    static void setShopIdSource(std::function<QString()> shopId);
    // Where failures are reported (message, source tag); ErrorLogger.logError
    // unless replaced. Empty restores it.
    using ErrorReporter = std::function<void(const QString &message, const QString &tag)>;
    static void setErrorReporter(ErrorReporter reporter);

private:
    static void reportFailure(const QString &prefix, const QString &error, const char *where);
};
