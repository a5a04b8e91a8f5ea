#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QFrame>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace print {
class OrderPrinter;
}

namespace ordering {

class KotCardLines;
class KotCardText;
class OrderProvider;
struct OrderActionRequest;

// What a ticket card asks of the screens around it.
struct KotCardHooks {
    // The label of the merge group of a table ("#12, #14"); none when the
    // table is not merged.
    std::function<std::optional<QString>(const QString &tableNo)> mergedLabelFor;
    // A tap on an unpaid order's card: open it to add items.
    std::function<void(const orders::ActiveOrderModel &order)> openOrder;
};

// The title line of a ticket card: "#" and the order id for take-away, the
// table (with its seat, or its merge group) for dine-in, the address else.
QString kotCardTitle(const orders::ActiveOrderModel &order, const std::optional<QString> &mergedLabel);
// The time of a stored ticket time: what follows the date ("07:05 PM"), or
// the whole text when it has no more than three words.
QString kotTimeText(const QString &kotDateTime);
// The lines under an item's name: its note (labelled by `noteKey`), weight,
// variant with its price, customisations and preferences.
QStringList orderItemDetailLines(const orders::OrderItemModel &item, const char *noteKey);

// One kitchen ticket of one active order on the active board: who took it,
// its number, time, customer, payment state, title, lines, notes and status.
// The card paints its texts itself and keeps widgets only for what takes
// input; a screen reader reads the texts as the card's description.
class KotCardWidget : public QFrame {
    Q_OBJECT

public:
    // The texts the card paints in its bands.
    enum class Part { method, person, ticketNo, time, customer, paidState, title, quantityCaption, itemCaption };

    KotCardWidget(OrderProvider *orders, print::OrderPrinter *printer, orders::ActiveOrderModel order,
                  orders::OrderKotModel ticket, bool phone, bool fullHeight, KotCardHooks hooks,
                  QWidget *parent = nullptr);
    ~KotCardWidget() override;

    // A part's text as written, as painted (cut to its room) and the room
    // it is painted in.
    QString text(Part part) const;
    QString shownText(Part part) const;
    QRect partRect(Part part) const;
    // Every text the card shows, in reading order: its accessible description.
    QStringList spokenTexts() const;

    const orders::ActiveOrderModel &order() const { return m_order; }
    const orders::OrderKotModel &ticket() const { return m_ticket; }

    // What the delete buttons open: the whole ticket, or the line at that
    // place of the ticket's items or deals.
    void requestTicketDeletion();
    void requestItemDeletion(int itemIndex);
    void requestDealDeletion(int dealIndex);
    // A long press on the person column: a dine-in order goes to another
    // captain; on other orders nothing happens.
    void longPressPerson();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Parts;

    const KotCardText &part(Part part) const;
    void updatePrintButtons();
    void requestLineDeletion(OrderActionRequest request, qint64 quantity, bool deal);

    OrderProvider *m_orders;
    print::OrderPrinter *m_printer;
    orders::ActiveOrderModel m_order;
    orders::OrderKotModel m_ticket;
    KotCardHooks m_hooks;
    std::unique_ptr<Parts> m_parts;
    KotCardLines *m_lines = nullptr;
    QTimer m_pressHold;
    bool m_heldLong = false;
};

}   // namespace ordering
