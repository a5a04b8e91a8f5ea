#pragma once

#include "ordering_module/ordering/view/widgets/past_orders/past_order_rows.h"

#include <QListView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace ordering {

// Paints a past order's payment button in its cell and tells of its taps; a
// painted button keeps rows cheap, so only the rows in view are drawn.
class PastOrderPaymentDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // `busy`: whether that order's payment change is being sent.
    PastOrderPaymentDelegate(std::function<bool(const orders::PastOrderModel &)> busy, QObject *parent = nullptr);

    // Where the button of a cell `cell` stands; `compact` in the table.
    static QRect buttonRect(const QRect &cell, bool compact);
    static void paintButton(QPainter *painter, const QRect &rect, const orders::PastOrderModel &order, bool busy);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void paymentTapped(int row);

private:
    std::function<bool(const orders::PastOrderModel &)> m_busy;
};

// The past orders of wide screens: a fixed header and rows 60 high, built as
// they scroll into view, 95% of the window wide. A tap on the payment cell
// offers the payment; anywhere else it opens the order.
class PastOrderTable : public QTableView {
    Q_OBJECT

public:
    PastOrderTable(PastOrderTableModel *model, std::function<bool(const orders::PastOrderModel &)> busy,
                   QWidget *parent = nullptr);

signals:
    void orderTapped(int row);
    void paymentTapped(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitColumns();
};

// The past orders of phones: one painted card per order, in a list that
// builds them as they scroll into view.
class PastOrderCard : public QListView {
    Q_OBJECT

public:
    PastOrderCard(PastOrderTableModel *model, std::function<bool(const orders::PastOrderModel &)> busy,
                  QWidget *parent = nullptr);

    static constexpr int kCardHeight = 190;

signals:
    void orderTapped(int row);
    void paymentTapped(int row);
};

}   // namespace ordering
