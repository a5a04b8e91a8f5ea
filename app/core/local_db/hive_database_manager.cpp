/*
 * Brings the local store up when the program starts. initialize() works in a fixed order: it sets
 * the store's reporter, creates the folder and hands it to the store, registers the adapters, then
 * opens the boxes of the start table one by one. A failure in the folder step ends the run early,
 * while refused adapters and boxes are reported and passed over. The documents folder, shop id
 * source and error reporter are shared by the whole process and looked up when needed, so set them
 * before initialize().
 */
#include "core/local_db/hive_database_manager.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_type_ids.h"
#include "core/network/error_logger.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

#include <stdexcept>

using localdb::LocalStore;
namespace TypeIds = localdb::TypeIds;

namespace {

// Built on first use, like the two below, so it exists however early a setter is called.
QString &documentsOverride()
{
    static QString folder;
    return folder;
}

std::function<QString()> &shopIdSource()
{
    static std::function<QString()> source;
    return source;
}

HiveDatabaseManager::ErrorReporter &errorReporter()
{
    static HiveDatabaseManager::ErrorReporter reporter;
    return reporter;
}

void sendReport(const QString &message, const QString &tag)
{
    if (errorReporter())
        errorReporter()(message, tag);
    else
        ErrorLogger::logError(message, tag);   // fire and forget; it never throws
}

// The shop id is asked for at each report, so a change of shop shows in the next one. With no
// source set, the tag is the class name and a trailing space.
QString sourceTag()
{
    const QString shopId = shopIdSource() ? shopIdSource()() : QString();
    return QStringLiteral("HiveDatabaseManager ") + shopId;
}

// Takes the place of a type id in the start table for boxes that have no record type there.
constexpr int kText = -1;

}   // namespace

// Deleted from the disk by _openBoxes() whenever it is found, so this name must not return to the
// start table.
const char *const HiveDatabaseManager::kRetiredBox = "PermissionModel";

const std::array<HiveDatabaseManager::StartBox, HiveDatabaseManager::kStartBoxCount> &HiveDatabaseManager::startBoxes()
{
    // The names are what openBox() is given, so renaming an entry opens a different box. A third
    // value of true asks for full durability, set here for the active, past and hold orders. The
    // number of entries has to match kStartBoxCount: more do not compile, and fewer leave blank
    // entries that _openBoxes() would still walk.
    static const std::array<StartBox, kStartBoxCount> boxes = {{
        {"offlineHiveDatabase", TypeIds::OfflineMenuDataModel},
        {"OfflineStaffDatabase", TypeIds::OfflineStaffDetails},
        {"offlineTableListDatabase", TypeIds::OfflineTableListModel},
        {"offlineSaveAdminLoginData", TypeIds::SaveAdminLoginData},
        {"offlineMenuDealHiveDatabase", TypeIds::OfflineMenuDealDataModel},
        {"OfflinePaymentMethodDatabase", TypeIds::OfflinePaymentMethodDataModel},
        {"menuSection", TypeIds::MenuSection},
        {"OfflineCustomerDataModel", TypeIds::OfflineCustomerDataModel},
        {"OfflineLocalSocketModel", TypeIds::OfflineLocalSocketModel},
        {"OfflinePendingSocketDataModel", TypeIds::OfflinePendingSocketDataModel},
        {"OfflineUserModel", TypeIds::OfflineUserModel},
        {"OfflineShopVoidReasonDatabase", TypeIds::OfflineShopVoidReasonDataModel},
        {"OfflineMasterReasonDatabase", TypeIds::OfflineMasterReasonDataModel},
        {"OfflineVoidReasonDropdownDatabase", TypeIds::OfflineVoidReasonDropdownDataModel},
        {"offlineVoidKotListDatabase", TypeIds::OfflineVoidKotListModel},
        {"CouponModel", TypeIds::CouponModel},
        {"CategoryList", TypeIds::CategoryList},
        {"ItemList", TypeIds::ItemList},
        {"ChargeModel", TypeIds::ChargeModel},
        {"services", TypeIds::ServiceModel},
        {"floors", TypeIds::OfflineFloorModel},
        {"pickup_counter", kText},
        {"GroupDiscountData", TypeIds::GroupDiscountDataModel},
        {"ShopCategoryData", TypeIds::ShopCategoryModel},
        {"offlineVoidKotItemListDatabase", TypeIds::OfflineVoidKotItemListModel},
        {"offlineAddressCustomizationDatabase", TypeIds::OfflineAddressCustomizationModel},
        {"menu_database", TypeIds::MenuModel},
        {"ActiveOrdersDatabase", TypeIds::ActiveOrderModel, true},
        {"PastOrdersDatabase", TypeIds::PastOrderModel, true},
        {"HoldOrderDatabase", TypeIds::HoldOrderModel, true},
        {"whatsapp_notifications", TypeIds::NotificationModel},
        {"OfflineCreditCustomerModel", TypeIds::OfflineCreditCustomerModel},
        {"customer_display_settings", TypeIds::CustomerDisplaySettingsModel},
        {"user_permissions", kText},
    }};
    return boxes;
}

// An empty folder switches back to the platform's documents folder.
void HiveDatabaseManager::setDocumentsFolderOverride(const QString &folder)
{
    documentsOverride() = folder;
}

// An empty reporter sends reports to ErrorLogger again.
void HiveDatabaseManager::setErrorReporter(ErrorReporter reporter)
{
    errorReporter() = std::move(reporter);
}

void HiveDatabaseManager::setShopIdSource(std::function<QString()> shopId)
{
    shopIdSource() = std::move(shopId);
}

QString HiveDatabaseManager::storeFolder()
{
    QString documents = documentsOverride();
    if (documents.isEmpty())
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without this return, the result would name a folder in the root of the file system;
    // _setupCustomDirectory() turns the empty string into an error.
    if (documents.isEmpty())
        return {};
    return documents + QStringLiteral("/TablorixPOS");
}

// Logs two warnings but sends one report, joined by ":::": prefix "P: ", error "E" and place "W"
// are sent as "P: E:::W".
void HiveDatabaseManager::reportFailure(const QString &prefix, const QString &error, const char *where)
{
    qWarning().noquote() << prefix + error;
    qWarning().noquote() << prefix + QLatin1String(where);
    sendReport(prefix + error + QStringLiteral(":::") + QLatin1String(where), sourceTag());
}

void HiveDatabaseManager::initialize(LocalStore &store, const AdapterRegistration &registerAdapters)
{
    // Set before the other steps so that messages the store raises during them are reported too.
    // The lambda captures nothing, so the store may keep it for as long as it likes.
    store.setReporter([](const QString &message) {
        sendReport(QStringLiteral("Error opening Hive: ") + message + QStringLiteral(":::LocalStore"), sourceTag());
    });
    try {
        _setupCustomDirectory(store);
    } catch (const std::exception &error) {
        // Without the folder no box can be had; the Parts that need one
        // fail when they reach it.
        reportFailure(QStringLiteral("Error initializing Hive: "), QString::fromUtf8(error.what()),
                      "HiveDatabaseManager::_setupCustomDirectory");
        return;
    }
    // A refused registration leaves the first adapter of that id in place;
    // it is reported and the boxes still open.
    try {
        if (registerAdapters)
            registerAdapters(store.adapters());
    } catch (const std::exception &error) {
        reportFailure(QStringLiteral("Error initializing Hive: "), QString::fromUtf8(error.what()),
                      "HiveRegistrar::registerAdapters");
    }
    // Registration can fail in two ways: by an exception, caught above, or by errors the registry
    // has collected, which are reported here one by one.
    for (const QString &error : store.adapters().errors())
        reportFailure(QStringLiteral("Error initializing Hive: "), error, "HiveRegistrar::registerAdapters");
    _openBoxes(store);
}

void HiveDatabaseManager::_setupCustomDirectory(LocalStore &store)
{
    const QString folder = storeFolder();
    if (folder.isEmpty())
        throw std::runtime_error("the platform names no documents folder");
    // mkpath() also succeeds when the folder already exists, so later starts pass through here as
    // the first one does.
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("cannot create the folder %1").arg(folder).toStdString());
    // Comes last, so the store is not given a folder that could not be created.
    store.init(folder);
}

void HiveDatabaseManager::_openBoxes(LocalStore &store)
{
    // Each box on its own: one that cannot be opened leaves the others be.
    for (const StartBox &start : startBoxes()) {
        const QString name = QString::fromLatin1(start.name);
        // Set before openBox(), so the box is opened with the setting already in place.
        if (start.syncEveryWrite)
            store.setBoxDurability(name, localdb::Durability::Full);
        const localdb::Result<localdb::Box *> opened = store.openBox(name);
        if (!opened)
            reportFailure(QStringLiteral("Error opening Hive: "), opened.error(), "HiveDatabaseManager::_openBoxes");
    }
    const QString retired = QString::fromLatin1(kRetiredBox);
    // Asked first, so a start that finds no such box skips the deletion and its possible warning.
    if (store.boxExists(retired)) {
        // A failed deletion is only logged, not sent as a report; the next start tries again if
        // the box is still there.
        if (const localdb::Status deleted = store.deleteBoxFromDisk(retired); !deleted)
            qWarning().noquote() << "Error opening Hive: " + deleted.error();
    }
}
