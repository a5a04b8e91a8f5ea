/*
 * Carries a menu import from picked files through a scan and the review of its result to the
 * upload of the reviewed menu. Picking and dropping feed the file list, a scan turns that list
 * into a response and a working copy of its categories, edits change the copy and are folded back
 * into the response, and the import sends the response. The holder's coroutines keep a guarded
 * pointer to it and test it after waiting, since it may be gone by then; a scan also tests its
 * sequence number.
 */
#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"

#include "admin_module/ai_menu_upload/repository/ai_menu_repository.h"
#include "core/di/service_registry.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "engine/channel_names.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>
#include <QSet>

namespace aimenu {

namespace {

const char *const kUnsupportedFiles = "managemenu_only_jpg_png_pdf_supported";
const char *const kNoInternet = "managemenu_no_internet_connection";
const char *const kScanTimedOut = "managemenu_menu_scan_timed_out_please_try_again";
const char *const kScanFailed = "managemenu_failed_to_get_scan_result";
const char *const kNoShop = "managemenu_no_shop_signed_in_to_scan";
const char *const kOtherShop = "managemenu_this_scan_was_made_for_another_shop";
const char *const kNoScan = "managemenu_no_scanned_menu_data_found";
const char *const kMenuAdded = "managemenu_menu_added_successfully";
const char *const kAddFailed = "managemenu_failed_to_add_menu";

void failureToast(const char *key)
{
    CustomToast::showFailedCustomToast(l10n::tr(key));
}

// The platform's picker, any kind of file, several at once.
QCoro::Task<QStringList> pickWithPlatform()
{
    const platform::MethodChannel channel(QString::fromLatin1(engine::channels::kFileSelector));
    const QString method = QStringLiteral("openFiles");
    const engine::MethodResult reply = co_await channel.invokeMethod(method, QVariant(QVariantMap()));
    // A failed call is logged and gives no paths, so to the caller it looks like a cancelled pick
    // and no toast appears.
    if (!reply.isSuccess()) {
        qWarning().noquote() << "menu file picker:" << reply.errorCode() << reply.errorMessage();
        co_return QStringList();
    }
    co_return reply.value().toStringList();
}

std::optional<QString> signedInShop()
{
    // Preferences are read only when they are open. Before that, and when the stored id is blank,
    // no shop counts as signed in. The id is given back untrimmed, which is why the import trims
    // it before comparing.
    std::optional<QString> shop = AppPref::isOpen() ? AppPref::getShopId() : std::nullopt;
    if (shop && shop->trimmed().isEmpty())
        return std::nullopt;
    return shop;
}

bool inside(int index, qsizetype size)
{
    // An empty list admits no index at all, so callers need no separate check for emptiness.
    return index >= 0 && index < size;
}

// An editing mark after the entry at `removed` went: it stays on its own
// entry, so a save cannot land on the neighbour that moved into its place;
// a mark on the removed entry goes with it.
std::optional<int> afterRemoval(std::optional<int> mark, int removed)
{
    if (!mark || *mark < removed)
        return mark;
    if (*mark == removed)
        return std::nullopt;
    // With the mark on 3 and entry 1 removed, the marked entry now sits at 2.
    return *mark - 1;
}

}   // namespace

// The repository is kept by reference, so it has to outlive this holder.
AIMenuProvider::AIMenuProvider(AiMenuRepository &repository, MenuFilePicker picker, QObject *parent)
    : QObject(parent), m_repository(repository), m_picker(picker ? std::move(picker) : MenuFilePicker(pickWithPlatform))
{
}

bool AIMenuProvider::isMenuFile(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only the part after the last dot counts: "menu.v2.PDF" passes and "menu.pdf.txt" does not. A
    // name without a dot is compared whole.
    const QString extension = (dot < 0 ? fileName : fileName.mid(dot + 1)).toLower();
    return extension == QLatin1String("jpg") || extension == QLatin1String("jpeg") || extension == QLatin1String("png")
           || extension == QLatin1String("pdf");
}

QList<MenuFileRef> AIMenuProvider::menuFilesFromUrls(const QList<QUrl> &urls)
{
    QList<MenuFileRef> files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        const MenuFileRef file = MenuFileRef::fromPath(url.toLocalFile());
        if (isMenuFile(file.name))
            files.append(file);
    }
    return files;
}

QCoro::Task<> AIMenuProvider::pickMenuFiles()
{
    // The holder may be destroyed while the picker is open. The guarded pointer is null then, and
    // nothing of the holder is touched after the wait.
    const QPointer<AIMenuProvider> self(this);
    auto picking = m_picker();
    const QStringList paths = co_await std::move(picking);
    if (!self || paths.isEmpty())
        co_return;
    QList<MenuFileRef> accepted;
    // One toast covers the whole pick however many files were refused, and the accepted ones are
    // still added.
    bool refused = false;
    for (const QString &path : paths) {
        const MenuFileRef file = MenuFileRef::fromPath(path);
        if (isMenuFile(file.name))
            accepted.append(file);
        else
            refused = true;
    }
    if (refused)
        failureToast(kUnsupportedFiles);
    if (!accepted.isEmpty())
        addFiles(accepted);
}

void AIMenuProvider::addFiles(const QList<MenuFileRef> &files)
{
    // The set grows along with the additions, so a path given twice in one call is added once too.
    // With a.jpg already picked, adding a.jpg, b.png and b.png appends only b.png.
    QSet<QString> taken;
    for (const MenuFileRef &file : std::as_const(m_pickedFiles))
        taken.insert(file.path);
    QList<MenuFileRef> combined = m_pickedFiles;
    bool appended = false;
    for (const MenuFileRef &file : files) {
        if (taken.contains(file.path))
            continue;
        taken.insert(file.path);
        combined.append(file);
        appended = true;
    }
    if (!appended)
        return;
    m_pickedFiles = std::move(combined);
    emit changed();
}

void AIMenuProvider::removeFile(int index)
{
    if (!inside(index, m_pickedFiles.size()))
        return;
    QList<MenuFileRef> kept = m_pickedFiles;
    kept.removeAt(index);
    m_pickedFiles = std::move(kept);
    emit changed();
}

void AIMenuProvider::setUploadProgress(double progress)
{
    // An unchanged share sends no signal, so a reset from 0 to 0 stays silent.
    if (progress == m_uploadProgress)
        return;
    m_uploadProgress = progress;
    emit uploadProgressChanged(progress);
}

QCoro::Task<> AIMenuProvider::getScannedMenu()
{
    // A second call during a scan ends here, before it takes a sequence number; otherwise it would
    // make the running scan's outcome count as outdated.
    if (m_isScanning)
        co_return;
    const QPointer<AIMenuProvider> self(this);
    // This number ties the later steps to this scan: once a reset drops it, late progress and a
    // late result are both ignored.
    const int scan = m_scans.start();
    m_scanStatus = AiScanStatus::scanning;
    m_isScanning = true;
    setUploadProgress(0);
    emit changed();

    std::optional<AiMenuScanResponseModel> result;
    AiScanStatus failedAs = AiScanStatus::failure;
    QString failureText;
    if (const std::optional<QString> shop = signedInShop()) {
        const AiMenuRepository::Progress progress = [self, scan](qint64 sent, qint64 total) {
            // A total of zero gives no share to divide by and is skipped; 512 sent of 2048 becomes
            // 0.25. The guard is tested first because the sequence it leads to is a member of the
            // holder.
            if (self && total > 0 && self->m_scans.isCurrent(scan))
                self->setUploadProgress(double(sent) / double(total));
        };
        try {
            auto scanning = m_repository.getScannedMenu(m_pickedFiles, *shop, progress);
            result = co_await std::move(scanning);
        } catch (const ScanFailure &failure) {
            qDebug().noquote() << QStringLiteral("Error getting scan result: ") + failure.message();
            // Only a missing connection has a status of its own. The other kinds keep the plain
            // failure set above and differ in the toast, where an unusable file shows the
            // failure's own message.
            switch (failure.kind()) {
            case ScanFailure::Kind::NoConnection:
                failedAs = AiScanStatus::noInternet;
                failureText = l10n::tr(kNoInternet);
                break;
            case ScanFailure::Kind::TimedOut:
                failureText = l10n::tr(kScanTimedOut);
                break;
            case ScanFailure::Kind::UnusableFile:
                failureText = failure.message();
                break;
            case ScanFailure::Kind::Failed:
                failureText = l10n::tr(kScanFailed);
                break;
            }
        } catch (const std::exception &error) {
            qDebug().noquote() << QStringLiteral("Error getting scan result: ") + QString::fromUtf8(error.what());
            failureText = l10n::tr(kScanFailed);
        }
    } else {
        failureText = l10n::tr(kNoShop);
    }
    // Reset while the scan ran: its outcome belongs to nothing on screen.
    if (!self || !m_scans.isCurrent(scan))
        co_return;
    if (result) {
        // The working copy has to be taken before the next line moves the result away. From here
        // on edits go to the copy and reach the response through the sync.
        m_categories = result->categories;
        m_scanResponse = std::move(result);
        m_scanStatus = AiScanStatus::success;
        // Shows the upload as complete even if no progress report reached the total.
        setUploadProgress(1);
    } else {
        m_scanStatus = failedAs;
        CustomToast::showFailedCustomToast(failureText);
    }
    // Cleared for success and failure alike. An outdated scan has returned above without touching
    // the flag, which may belong to a newer scan by then.
    m_isScanning = false;
    emit changed();
}

// Rebuilds the response around the working copy and recounts its totals, so that the import sends
// what was reviewed. Two categories with 3 and 5 items give 8 items and 2 categories. The edits
// call it before they announce the change, so observers find both in step.
void AIMenuProvider::_syncScanResponseWithEditedCategories()
{
    if (!m_scanResponse)
        return;
    qint64 totalItems = 0;
    for (const MenuCategoryModel &category : std::as_const(m_categories))
        totalItems += category.items.size();
    m_scanResponse = m_scanResponse->copyWith(m_categories, totalItems, m_categories.size());
}

// A category and an item are not marked for editing together: setting one mark clears the other.
// The index is tested against the list when the name is saved.
void AIMenuProvider::startCategoryEditing(int index)
{
    m_editingCategoryIndex = index;
    m_editingItemCategoryIndex.reset();
    m_editingItemIndex.reset();
    emit changed();
}

void AIMenuProvider::updateCategoryName(int index, const QString &name)
{
    const QString trimmed = name.trimmed();
    // A blank name is refused with the editing mark left in place, so the edit stays open for
    // another try.
    if (trimmed.isEmpty()) {
        failureToast("managemenu_scan_enter_category_name");
        return;
    }
    if (!inside(index, m_categories.size()))
        return;
    QList<MenuCategoryModel> edited = m_categories;
    edited[index] = edited[index].copyWith(trimmed);
    m_categories = std::move(edited);
    _syncScanResponseWithEditedCategories();
    m_editingCategoryIndex.reset();
    emit changed();
}

void AIMenuProvider::startItemEditing(int categoryIndex, int itemIndex)
{
    m_editingCategoryIndex.reset();
    m_editingItemCategoryIndex = categoryIndex;
    m_editingItemIndex = itemIndex;
    emit changed();
}

void AIMenuProvider::updateItem(int categoryIndex, int itemIndex, const QString &name, const QString &priceText)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        failureToast("managemenu_scan_enter_item_name");
        return;
    }
    QString digits = priceText.trimmed();
    // Commas are dropped as grouping marks, so "1,250.50" is parsed as "1250.50".
    digits.remove(QLatin1Char(','));
    const std::optional<double> price = textform::decimalOfText(digits);
    if (!price) {
        failureToast("managemenu_scan_enter_valid_price");
        return;
    }
    // The category index is tested first, because the item list can be read only when that index
    // holds.
    if (!inside(categoryIndex, m_categories.size()) || !inside(itemIndex, m_categories[categoryIndex].items.size()))
        return;
    QList<MenuItemModel> items = m_categories[categoryIndex].items;
    items[itemIndex] = items[itemIndex].copyWith(trimmed, *price);
    QList<MenuCategoryModel> edited = m_categories;
    // No name is passed, so the category keeps its own, while its item count is taken anew from
    // the list.
    edited[categoryIndex] = edited[categoryIndex].copyWith(std::nullopt, std::move(items));
    m_categories = std::move(edited);
    _syncScanResponseWithEditedCategories();
    m_editingItemCategoryIndex.reset();
    m_editingItemIndex.reset();
    emit changed();
}

void AIMenuProvider::removeCategory(int index)
{
    if (!inside(index, m_categories.size()))
        return;
    QList<MenuCategoryModel> kept = m_categories;
    kept.removeAt(index);
    m_categories = std::move(kept);
    _syncScanResponseWithEditedCategories();
    // Both marks follow their categories: with category 0 removed, an item mark in category 2
    // moves to category 1. If the marked category itself goes, the item index goes too, since it
    // means nothing without its category.
    m_editingCategoryIndex = afterRemoval(m_editingCategoryIndex, index);
    m_editingItemCategoryIndex = afterRemoval(m_editingItemCategoryIndex, index);
    if (!m_editingItemCategoryIndex)
        m_editingItemIndex.reset();
    emit changed();
}

void AIMenuProvider::removeItem(int categoryIndex, int itemIndex)
{
    if (!inside(categoryIndex, m_categories.size()) || !inside(itemIndex, m_categories[categoryIndex].items.size()))
        return;
    QList<MenuItemModel> items = m_categories[categoryIndex].items;
    items.removeAt(itemIndex);
    QList<MenuCategoryModel> edited = m_categories;
    edited[categoryIndex] = edited[categoryIndex].copyWith(std::nullopt, std::move(items));
    m_categories = std::move(edited);
    _syncScanResponseWithEditedCategories();
    // Item indexes count within one category, so a removal in another category leaves the mark
    // alone. With no item marked the comparison is false.
    if (m_editingItemCategoryIndex == categoryIndex) {
        m_editingItemIndex = afterRemoval(m_editingItemIndex, itemIndex);
        if (!m_editingItemIndex)
            m_editingItemCategoryIndex.reset();
    }
    emit changed();
}

QCoro::Task<bool> AIMenuProvider::addMenu()
{
    const QPointer<AIMenuProvider> self(this);
    m_isAddingMenu = true;
    emit changed();
    bool added = false;
    const std::optional<QString> shop = signedInShop();
    // The order decides which toast appears: no scan, then no shop, then another shop. Each
    // refusal runs on to the end of the method, where the busy flag is cleared. A scan without a
    // shop id skips the shop comparison.
    if (!m_scanResponse) {
        failureToast(kNoScan);
    } else if (!shop) {
        failureToast(kNoShop);
    } else if (!m_scanResponse->shopId.trimmed().isEmpty() && m_scanResponse->shopId.trimmed() != shop->trimmed()) {
        // The scanner filed the scan under another shop: importing it would
        // fill that shop's menu, or this one's with another's scan.
        qDebug().noquote() << "menu import refused: the scan is of shop" << m_scanResponse->shopId << "not" << *shop;
        failureToast(kOtherShop);
    } else {
        // A menu that was not edited still carries the totals the scanner sent; this replaces them
        // with counts of the working copy.
        _syncScanResponseWithEditedCategories();
        Operation operation = loggedOperation(this, QStringLiteral("Error: "), l10n::tr(kAddFailed));
        // The lambda refers to this coroutine's own locals, which stay alive until the wait below
        // is over.
        auto work = [this, &added, &shop]() -> QCoro::Task<> {
            auto sending = m_repository.addMenuObject(*m_scanResponse, *shop);
            added = co_await std::move(sending);
        };
        auto running = runOperation(std::move(operation), work);
        const OperationOutcome outcome = co_await std::move(running);
        // With the holder gone the answer is still handed back, but no member is touched and no
        // signal sent.
        if (!self)
            co_return added;
        if (added)
            CustomToast::showCustomToast(l10n::tr(kMenuAdded));
        else if (outcome == OperationOutcome::Succeeded)
            failureToast(kAddFailed);   // the server said no
    }
    m_isAddingMenu = false;
    emit changed();
    co_return added;
}

// Returns the holder to its starting state. The scans are dropped first, so a running one cannot
// refill what is cleared here. The import's busy flag is left to the import, which clears it when
// it ends.
void AIMenuProvider::resetState()
{
    m_scans.dropAll();
    m_pickedFiles = QList<MenuFileRef>();
    m_categories = QList<MenuCategoryModel>();
    m_scanResponse.reset();
    m_editingCategoryIndex.reset();
    m_editingItemCategoryIndex.reset();
    m_editingItemIndex.reset();
    m_scanStatus = AiScanStatus::idle;
    m_isScanning = false;
    setUploadProgress(0);
    emit changed();
}

// Clears the status alone: files, result and review stay. A scan that is still running remains
// current and sets the status again when it ends.
void AIMenuProvider::resetStatus()
{
    m_scanStatus = AiScanStatus::idle;
    emit changed();
}

QCoro::Task<> pickMenuUploadSource()
{
    auto picking = getIt().get<AIMenuProvider>().pickMenuFiles();
    co_await std::move(picking);
}

}   // namespace aimenu
