#pragma once

#include "admin_module/manage_menu/shared/manage_menu_controls.h"

#include <QString>
#include <QWidget>

#include <functional>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QToolButton;
class QVBoxLayout;

namespace menusync {
class MenuSyncProvider;
}

namespace managemenu {

// The menu administration's shell: the app bar, the strip of master tabs
// and the current tab's content below it. Only the current tab exists, built
// anew when it is chosen or the outlet changes.
class ManageMenuScreen : public QWidget {
    Q_OBJECT

public:
    // Builds a tab's content for an outlet.
    using TabContent = std::function<QWidget *(QWidget *parent)>;
    struct Tab {
        ManageMenuTab tab;
        TabContent content;
    };

    // `menuSync` is the screens' shared instance; it carries the outlet.
    ManageMenuScreen(menusync::MenuSyncProvider &menuSync, QList<Tab> tabs, QWidget *parent = nullptr);

    ManageMenuTab currentTab() const { return m_current; }
    void selectTab(ManageMenuTab tab);
    QWidget *content() const { return m_content; }
    // What the content is keyed by: the tab's prefix and the outlet id.
    const QString &contentKey() const { return m_contentKey; }
    ManageMenuTabBar *tabBar() const { return m_tabBar; }
    // The phone bar's scan action, shown on the items tab while it offers a scan.
    QToolButton *scanAction() const { return m_scan; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuildContent();
    void relayout();
    void outletMaybeChanged();
    void followScanOffer();

    menusync::MenuSyncProvider &m_menuSync;
    QList<Tab> m_tabs;
    ManageMenuTab m_current = ManageMenuTab::items;
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QToolButton *m_scan = nullptr;
    ManageMenuTabBar *m_tabBar = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
    QString m_contentKey;
    QString m_outlet;
    bool m_opened = false;
};

}   // namespace managemenu
