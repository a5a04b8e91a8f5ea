#pragma once

#include "admin_module/ai_menu_upload/model/ai_menu_scan_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace aimenu {

class AIMenuProvider;
class AiImageCustomButton;
class AiMenuExpansionTileWidget;

// The review of a scanned menu: the categories and items the scanner read,
// corrected in place, then imported. Everything shown lives in the shared
// holder; the screen follows it and keeps nothing of its own, so leaving it
// keeps the edits. After an import it leaves for the place that fits where
// the upload was started.
class AiItemsListScreen : public QWidget {
    Q_OBJECT

public:
    explicit AiItemsListScreen(AiMenuEntryPoint entryPoint, QWidget *parent = nullptr);
    AiItemsListScreen(AIMenuProvider &menu, AiMenuEntryPoint entryPoint, QWidget *parent = nullptr);

    AiMenuEntryPoint entryPoint() const { return m_entryPoint; }
    AiImageCustomButton *importButton() const { return m_import; }
    QLabel *emptyText() const { return m_empty; }
    QList<AiMenuExpansionTileWidget *> tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void syncTiles();
    void relayout();
    void startImport();
    static QCoro::Task<> importMenu(QPointer<AiItemsListScreen> screen, AIMenuProvider *menu,
                                    AiMenuEntryPoint entryPoint);

    AIMenuProvider &m_menu;
    AiMenuEntryPoint m_entryPoint;
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QLabel *m_heading = nullptr;
    AiImageCustomButton *m_import = nullptr;
    QLabel *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_tilesLayout = nullptr;
    QList<AiMenuExpansionTileWidget *> m_tiles;
    QList<MenuCategoryModel> m_shown;
    bool m_shownAdding = false;
};

}   // namespace aimenu
