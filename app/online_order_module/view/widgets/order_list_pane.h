#pragma once

#include "online_order_module/view/widgets/desk_services.h"

#include <QList>
#include <QWidget>

class QProgressBar;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace onlineorder {

struct OrderDetailsModel;
enum class OnlineOrderTab;
class OrderListView;

// One order tab's list with its states: no permission on this device, the
// first load, the load error with Retry, nothing found, or the cards with
// a thin bar while they reload. Scrolling near the end asks for the next
// page. It follows only the tab's orders, busy flags and error.
class OrderListPane : public QWidget {
    Q_OBJECT

public:
    enum class Shown { noPermission, loading, error, notFound, list };
    // How near the end (in pixels) a scroll asks for the next page.
    static constexpr int kLoadMoreReach = 100;

    OrderListPane(const DeskServices &services, OnlineOrderTab tab, bool isMobile, QWidget *parent = nullptr);

    Shown shown() const { return m_shown; }
    OrderListView *list() const { return m_list; }
    QString errorText() const;
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *enableButton() const { return m_enable; }
    bool showsRefreshBar() const;

    // Builds the state again from the desk (also at the preference's change).
    void refresh();

private:
    QWidget *buildNoPermissionView();
    QWidget *buildLoadErrorView();
    void onListScrolled();

    DeskServices m_services;
    OnlineOrderTab m_tab;
    bool m_isMobile;
    Shown m_shown = Shown::loading;
    QStackedWidget *m_pages;
    QWidget *m_noPermission;
    QWidget *m_loader;
    QWidget *m_error;
    QWidget *m_notFound;
    QWidget *m_listPage;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_enable = nullptr;
    QProgressBar *m_refreshBar;
    OrderListView *m_list;
    QList<OrderDetailsModel> m_shownOrders;
    bool m_shownLoadingMore = false;
};

}   // namespace onlineorder
