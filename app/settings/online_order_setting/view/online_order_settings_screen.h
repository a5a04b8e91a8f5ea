#pragma once

#include <QWidget>

#include <memory>

class ConnectivityProvider;
class QStackedLayout;
class QVBoxLayout;

namespace settings {
class SettingsAppBars;
}

namespace onlineordersetting {

class OnlineOrdersSettingsProvider;

// The web store's settings: a side bar of "General Setting" and the online
// order methods, menu tabs, and the panels of the selected method on the
// selected menu. Every opening loads the settings again.
class OnlineOrderSettingsScreen : public QWidget {
    Q_OBJECT

public:
    OnlineOrderSettingsScreen(OnlineOrdersSettingsProvider &provider, ConnectivityProvider *connectivity,
                              QWidget *parent = nullptr);
    ~OnlineOrderSettingsScreen() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuildSideBar();
    void rebuildContent();
    void openPhonePage(int entry);

    OnlineOrdersSettingsProvider &m_provider;
    ConnectivityProvider *m_connectivity;
    std::unique_ptr<settings::SettingsAppBars> m_appBars;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_sideBar = nullptr;
    QVBoxLayout *m_sideEntries = nullptr;
    QWidget *m_contentPane = nullptr;
    QWidget *m_contentScroller = nullptr;
    QVBoxLayout *m_content = nullptr;
    QWidget *m_current = nullptr;
    QString m_sideKey;
    int m_contentKind = -1;   // 0 general, 1 method details
    bool m_phone = false;
    bool m_loadStarted = false;
};

// The per-method details: the menu tabs, then the panels of the selected
// method on the selected menu (a loader while they load).
class OnlineOrderMethodDetails : public QWidget {
    Q_OBJECT

public:
    explicit OnlineOrderMethodDetails(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

private:
    void refresh();
    void rebuildTabs();
    void rebuildPanels();

    OnlineOrdersSettingsProvider &m_provider;
    QWidget *m_tabs = nullptr;
    QVBoxLayout *m_panels = nullptr;
    QString m_tabsKey;
    QString m_panelsKey;
};

}   // namespace onlineordersetting
