#pragma once

#include "admin_module/ai_menu_upload/model/ai_menu_scan_models.h"
#include "admin_module/ai_menu_upload/model/menu_file.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace aimenu {

class AiMenuRepository;

// Asks the user for files; the chosen paths, none when cancelled.
using MenuFilePicker = std::function<QCoro::Task<QStringList>()>;

// The menu import's state, shared by the upload screen, the scan dialog,
// the review screen and the sign-up wizard's menu step: the picked menu
// files, the scan and its result, the working copy of the scanned categories
// under review, and the import of the reviewed menu. Lists are replaced,
// never changed in place, so observers tell a change by identity. Every
// failure ends in a toast and a status or result; nothing is thrown.
class AIMenuProvider : public QObject {
    Q_OBJECT

public:
    // `picker`: the platform's file picker when empty.
    explicit AIMenuProvider(AiMenuRepository &repository, MenuFilePicker picker = {}, QObject *parent = nullptr);

    const QList<MenuFileRef> &pickedFiles() const { return m_pickedFiles; }
    bool hasFiles() const { return !m_pickedFiles.isEmpty(); }
    const QList<MenuCategoryModel> &categories() const { return m_categories; }
    const std::optional<AiMenuScanResponseModel> &scanResponse() const { return m_scanResponse; }
    AiScanStatus scanStatus() const { return m_scanStatus; }
    bool isScanning() const { return m_isScanning; }
    bool isAddingMenu() const { return m_isAddingMenu; }
    std::optional<int> editingCategoryIndex() const { return m_editingCategoryIndex; }
    std::optional<int> editingItemCategoryIndex() const { return m_editingItemCategoryIndex; }
    std::optional<int> editingItemIndex() const { return m_editingItemIndex; }
    // The share of the running (or last) scan's upload sent, 0 to 1.
    double uploadProgress() const { return m_uploadProgress; }

    // A name ending in jpg, jpeg, png or pdf, in any case.
    static bool isMenuFile(const QString &fileName);
    // The dropped local files that are menu files, in order; the rest go without a word.
    static QList<MenuFileRef> menuFilesFromUrls(const QList<QUrl> &urls);

    QCoro::Task<> pickMenuFiles();
    // Appends the files whose paths are not picked yet; callers filter by name.
    void addFiles(const QList<MenuFileRef> &files);
    void removeFile(int index);

    // Scans the picked files for the signed-in shop. A failed scan leaves the
    // result and the review as they were.
    QCoro::Task<> getScannedMenu();

    void startCategoryEditing(int index);
    void updateCategoryName(int index, const QString &name);
    void startItemEditing(int categoryIndex, int itemIndex);
    void updateItem(int categoryIndex, int itemIndex, const QString &name, const QString &priceText);
    void removeCategory(int index);
    void removeItem(int categoryIndex, int itemIndex);

    // Imports the reviewed menu into the signed-in shop; true when the server
    // took it. A scan made for another shop is refused without a request.
    QCoro::Task<bool> addMenu();

    void resetState();
    void resetStatus();

signals:
    void changed();
    void uploadProgressChanged(double progress);

private:
    void _syncScanResponseWithEditedCategories();
    void setUploadProgress(double progress);

    AiMenuRepository &m_repository;
    MenuFilePicker m_picker;
    QList<MenuFileRef> m_pickedFiles;
    QList<MenuCategoryModel> m_categories;
    std::optional<AiMenuScanResponseModel> m_scanResponse;
    AiScanStatus m_scanStatus = AiScanStatus::idle;
    bool m_isScanning = false;
    bool m_isAddingMenu = false;
    std::optional<int> m_editingCategoryIndex;
    std::optional<int> m_editingItemCategoryIndex;
    std::optional<int> m_editingItemIndex;
    double m_uploadProgress = 0;
    // A scan's outcome after a reset or a newer scan is dropped.
    RequestSequence m_scans;
};

// The drop zone's and the add-more button's action: the shared holder's
// file picker.
QCoro::Task<> pickMenuUploadSource();

}   // namespace aimenu
