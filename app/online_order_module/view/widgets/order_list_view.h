#pragma once

#include "online_order_module/view/widgets/desk_services.h"
#include "shared/table/record_table_model.h"

#include <QListView>
#include <QString>

#include <memory>
#include <optional>

namespace onlineorder {

struct OrderDetailsModel;
enum class OnlineOrderTab;
class OrderDetailCard;
class OrderRowDelegate;

// A row of a desk list: one order, or (without one) the spinner row shown
// while the next page loads.
struct OrderRow {
    QString key;
    std::shared_ptr<const OrderDetailsModel> order;

    friend bool operator==(const OrderRow &a, const OrderRow &b);
};

using OrderListModel = RecordTableModel<OrderRow>;

// The orders of one tab as cards, built only as they scroll into view and
// built again only when their order changed.
class OrderListView : public QListView {
    Q_OBJECT

public:
    OrderListView(const DeskServices &services, OnlineOrderTab tab, bool isMobile, QWidget *parent = nullptr);

    // The orders, and the spinner row after them while `loadingMore`. While
    // a press on the list is held the rows stay as they are and take the
    // latest orders at its release, so that a tap lands on the card that was
    // under the pointer when it began, not on one that moved there.
    void showOrders(const QList<OrderDetailsModel> &orders, bool loadingMore);
    bool isHoldingForPress() const { return m_pending.has_value(); }

    OrderListModel *rows() const { return m_model; }
    // The card of a row when it is built.
    OrderDetailCard *cardAt(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void materialize();
    QWidget *buildRow(const OrderRow &row);
    QList<OrderRow> rowsFor(const QList<OrderDetailsModel> &orders, bool loadingMore) const;
    void applyPending();

    DeskServices m_services;
    OnlineOrderTab m_tab;
    bool m_isMobile;
    OrderListModel *m_model;
    OrderRowDelegate *m_delegate;
    bool m_materializing = false;
    bool m_pressed = false;
    // What arrived during a press, shown at its release.
    std::optional<QList<OrderRow>> m_pending;
};

}   // namespace onlineorder
