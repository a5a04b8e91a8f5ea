#pragma once

#include <QCoro/QCoroTask>

#include "ordering_module/ordering/models/order_type.h"
#include "ordering_module/ordering/view/widgets/past_orders/details/past_order_details_actions.h"
#include "ordering_module/ordering/view/widgets/past_orders/past_order_rows.h"

#include <QDate>
#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace ordering {

class PastOrderProvider;
class PaymentMethodsProvider;
class PastOrderCard;
class PastOrderTable;

// The translation key of an empty past board's text.
QString pastBoardEmptyKey(bool searchActive, OrderType filter);

// What the past board reaches beyond the past orders.
struct PastBoardServices {
    PastOrderActionServices actions;
    // The methods offered by the payment change.
    PaymentMethodsProvider *payments = nullptr;
    // Opens the payment change of an order; when empty, the program's flow
    // over `payments` and the actions' permission check (without them a tap
    // opens nothing).
    std::function<void(const orders::PastOrderModel &, bool compact, QWidget *parent)> changePayment;
    // Opens an order's details; a dialog on wide screens, a page on phones
    // when empty.
    std::function<void(const orders::PastOrderModel &)> openDetails;
};

// The list part of the past board: the loader, the empty text, or the orders
// under a thin bar while a fetch runs. Rows follow the store's filtered list
// one by one; the view is never rebuilt for a change.
class PastOrderListView : public QWidget {
    Q_OBJECT

public:
    PastOrderListView(PastOrderProvider &orders, PastBoardServices services, bool phone, QWidget *parent = nullptr);

    PastOrderTableModel *model() const { return m_model; }
    PastOrderTable *table() const { return m_table; }
    PastOrderCard *cards() const { return m_cards; }
    QLabel *emptyLabel() const { return m_empty; }
    QProgressBar *progress() const { return m_progress; }
    bool showsLoader() const;
    bool showsOrders() const;

    void openPayment(int row);
    void openDetails(int row);

private:
    struct Observed {
        bool loading = false;
        bool search = false;
        OrderType type = OrderType::all;
        QList<orders::PastOrderModel> orders;
        bool operator==(const Observed &) const = default;
    };
    Observed observe() const;
    void update();

    PastOrderProvider &m_orders;
    PastBoardServices m_services;
    bool m_phone;
    Observed m_shown;
    bool m_built = false;
    PastOrderTableModel *m_model = nullptr;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_empty = nullptr;
    QProgressBar *m_progress = nullptr;
    PastOrderTable *m_table = nullptr;
    PastOrderCard *m_cards = nullptr;
};

// Picks the day of the past board: 1 January 2000 up to today.
class PastOrderDayPicker : public QDialog {
    Q_OBJECT

public:
    PastOrderDayPicker(const QDate &selected, const QDate &today, QWidget *parent = nullptr);
    QCalendarWidget *calendar() const { return m_calendar; }
    QDate chosen() const;

private:
    QCalendarWidget *m_calendar;
};

// The past board: the search field bound to the page's past search text,
// the not-synced legend on wide screens, the day selector and the list.
class PastOrderScreen : public QWidget {
    Q_OBJECT

public:
    PastOrderScreen(PastOrderProvider &orders, PastBoardServices services, bool phone, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QPushButton *dayButton() const { return m_day; }
    PastOrderListView *list() const { return m_list; }
    // Asked for the day when the selector is tapped; the picker when empty.
    std::function<QCoro::Task<std::optional<QDate>>(const QDate &selected)> askDay;

private:
    void updateDay();
    QCoro::Task<> chooseDay();

    PastOrderProvider &m_orders;
    bool m_phone;
    QLineEdit *m_search = nullptr;
    QPushButton *m_day = nullptr;
    PastOrderListView *m_list = nullptr;
    QDate m_shownDay;
};

}   // namespace ordering
