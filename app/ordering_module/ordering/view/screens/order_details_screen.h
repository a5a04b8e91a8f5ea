#pragma once

#include "ordering_module/ordering/view/screens/order_tab_content.h"

#include <QWidget>

struct ChromeContext;

namespace ordering {

class OrderHeader;

// The orders page: the boards' header above the three boards. Built, it
// resets the boards to the active tab and today and loads every board once
// its first frame is up. Opened as a page of its own on a wide screen it
// carries the back-office app bar.
class OrderDetailsScreen : public QWidget {
    Q_OBJECT

public:
    // `chrome`: the app bar's state; none leaves the bar out.
    OrderDetailsScreen(OrderBoardServices services, bool phone, const ChromeContext *chrome, QWidget *parent = nullptr);

    OrderHeader *header() const { return m_header; }
    OrderTabContent *content() const { return m_content; }

private:
    OrderBoardServices m_services;
    OrderHeader *m_header = nullptr;
    OrderTabContent *m_content = nullptr;
};

}   // namespace ordering
