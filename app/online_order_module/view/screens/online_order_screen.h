#pragma once

#include "online_order_module/view/widgets/desk_services.h"

#include <QPointer>
#include <QWidget>

#include <map>

class QStackedWidget;
class QVBoxLayout;

namespace onlineorder {

enum class OnlineOrderTab;
class OrderDetailsPane;
class OrderListPane;
class OrderTabsSection;

// The online-order desk: the tabs with their counts, the orders of the
// current tab as cards and, on wide windows, the selected order's details
// beside them; the reservations on their own tab. As the main screen it has
// the side drawer, else a way back. It owns no order data: everything is
// read from the desk's state holder, and each part follows only what it
// shows.
class OnlineOrderScreen : public QWidget {
    Q_OBJECT

public:
    explicit OnlineOrderScreen(bool isMainScreen, QWidget *parent = nullptr);
    OnlineOrderScreen(bool isMainScreen, const DeskServices &services, QWidget *parent = nullptr);
    ~OnlineOrderScreen() override;

    bool isNarrow() const { return m_narrow; }
    QWidget *appBar() const { return m_appBar; }
    OrderTabsSection *tabsSection() const { return m_tabs; }
    // The parts of the current layout; null until the tab was first shown.
    OrderListPane *listPane(OnlineOrderTab tab) const;
    OrderDetailsPane *detailsPane(OnlineOrderTab tab) const;
    QWidget *currentBody() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct TabPage {
        QWidget *page = nullptr;
        OrderListPane *list = nullptr;
        OrderDetailsPane *details = nullptr;
    };

    void rebuild();
    QWidget *buildAppBar(QWidget *parent);
    QWidget *buildMobileHeaderRow(QWidget *parent);
    QWidget *muteButton(QWidget *parent);
    void followTab();
    TabPage &pageFor(OnlineOrderTab tab);
    void openDrawer();

    bool m_isMainScreen;
    DeskServices m_services;
    bool m_narrow = false;
    bool m_built = false;
    QVBoxLayout *m_root;
    QPointer<QWidget> m_content;
    QWidget *m_appBar = nullptr;
    OrderTabsSection *m_tabs = nullptr;
    QStackedWidget *m_body = nullptr;
    std::map<OnlineOrderTab, TabPage> m_pages;
    int m_shownTab = -1;
};

}   // namespace onlineorder
