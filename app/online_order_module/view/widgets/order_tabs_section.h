#pragma once

#include "online_order_module/view/widgets/desk_services.h"

#include <QList>
#include <QScrollArea>

#include <utility>

class QHBoxLayout;

namespace onlineorder {

enum class OnlineOrderTab;
class OrderTabWidget;

// The desk's tabs for how accepted orders are kept: with conversion into
// counter orders New, Missed and Reservation, else also In progress and
// Completed. Each tab follows only whether it is current and its count.
class OrderTabsSection : public QScrollArea {
    Q_OBJECT

public:
    OrderTabsSection(const DeskServices &services, bool isMobile, QWidget *parent = nullptr);

    static QList<OnlineOrderTab> tabsFor(bool isConvertToPOS);

    // Builds the tabs again when the preference changed since they were built.
    void refreshTabs();
    QList<OnlineOrderTab> tabs() const;
    OrderTabWidget *tabWidget(OnlineOrderTab tab) const;

private:
    void build(bool isConvertToPOS);
    void follow();
    void onTapped(OnlineOrderTab tab);

    DeskServices m_services;
    bool m_isMobile;
    bool m_isConvertToPOS = true;
    QHBoxLayout *m_row;
    QList<std::pair<OnlineOrderTab, OrderTabWidget *>> m_tabs;
};

}   // namespace onlineorder
