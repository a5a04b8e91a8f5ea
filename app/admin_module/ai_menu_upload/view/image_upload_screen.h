#pragma once

#include "admin_module/ai_menu_upload/model/ai_menu_scan_models.h"

#include <QString>
#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QVBoxLayout;

namespace managemenu {
class ManageMenuButton;
}

namespace aimenu {

class AIMenuProvider;
struct MenuFileRef;

// A file length as the file list shows it: one decimal of a megabyte from
// 1,048,576 bytes on, else whole kilobytes rounded half away from zero.
QString menuFileSizeText(qint64 bytes);
// "PNG   1.5 MB": the file's kind and its length on disk; the kind alone
// when the length cannot be read.
QString menuFileMeta(const MenuFileRef &file);

// Where the user gathers the menu photos and PDF documents for a scan
// (picked, or dropped from the desktop) and starts it. Everything it shows
// lives in the shared menu-import state; each visit starts from a reset.
class ImageUploadScreen : public QWidget {
    Q_OBJECT

public:
    // The body's width from which the drop zone and the file list sit side
    // by side.
    static constexpr int kWideFrom = 900;

    // `hasExistingMenu`: the scan replaces a menu that exists.
    ImageUploadScreen(AIMenuProvider &menu, AiMenuEntryPoint entryPoint, bool hasExistingMenu,
                      QWidget *parent = nullptr);
    ~ImageUploadScreen() override;

    AiMenuEntryPoint entryPoint() const { return m_entryPoint; }
    bool hasExistingMenu() const { return m_hasExistingMenu; }
    bool isWide() const { return m_wide; }
    // Only an admin scan over an existing menu warns that it replaces it.
    bool showsReplaceNote() const;

    // For tests and screenshots.
    QWidget *dropZone() const;
    bool isDragging() const;
    // The scan button of the current layout: the list's footer when wide,
    // the docked bar when narrow (none while that bar is empty).
    managemenu::ManageMenuButton *scanButton() const;
    // Shown under the narrow layout once a file is picked.
    QWidget *dockedActions() const { return m_docked; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    void buildBody();
    void followFiles();
    void pick();
    void scan();

    AIMenuProvider &m_menu;
    AiMenuEntryPoint m_entryPoint;
    bool m_hasExistingMenu;
    bool m_wide = false;
    bool m_built = false;
    bool m_opened = false;
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QVBoxLayout *m_bodyHolder = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_dropZone = nullptr;
    managemenu::ManageMenuButton *m_footerScan = nullptr;
    QWidget *m_docked = nullptr;
    managemenu::ManageMenuButton *m_dockedScan = nullptr;
};

}   // namespace aimenu
