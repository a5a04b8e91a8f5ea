#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QCoro/QCoroTask>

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

class KotCardButton;
class KotCardLines;
class KotCardText;
class ActiveOrderProvider;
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
// The card paints its texts and its buttons itself and keeps widgets only for
// what takes text input; a screen reader reads the texts as the card's
// description and finds the buttons as its children. The keyboard reaches
// the buttons one by one: the card is one stop of the focus chain, and Tab
// steps through its buttons before it leaves the card.
class KotCardWidget : public QFrame {
    Q_OBJECT

public:
    // The texts the card paints in its bands.
    enum class Part { method, person, ticketNo, time, customer, paidState, title, quantityCaption, itemCaption };

    KotCardWidget(ActiveOrderProvider *orders, print::OrderPrinter *printer, orders::ActiveOrderModel order,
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

    // The painted buttons in reading order, which is the keyboard's: the
    // ticket's delete, the print buttons, each line's delete, the status.
    int buttonCount() const;
    // What a screen reader says of a button: its label, and for a line's
    // delete the line it deletes.
    QString buttonName(int index) const;
    QString buttonDescription(int index) const;
    // Where a button is painted, in the card's coordinates.
    QRect buttonRect(int index) const;
    // A busy print button takes no taps until its kind's job is done.
    bool isButtonBusy(int index) const;
    // What a tap on the button does.
    void pressButton(int index);
    // The button the keyboard is on; -1 while the card has no focus.
    int focusedButton() const { return hasFocus() ? m_focused : -1; }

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
    // The status button: the statuses that may follow, the choice applied.
    QCoro::Task<> chooseStatus();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Parts;

    const KotCardText &part(Part part) const;
    void updatePrintButtons();
    void placeSpinners();
    void requestLineDeletion(OrderActionRequest request, qint64 quantity, bool deal);
    void pressLine(int line);
    // The card's own painted button at `index`; none for a line's delete.
    KotCardButton *ownButton(int index) const;
    int ownButtonAt(const QPoint &at) const;
    void setFocusedButton(int index);

    ActiveOrderProvider *m_orders;
    print::OrderPrinter *m_printer;
    orders::ActiveOrderModel m_order;
    orders::OrderKotModel m_ticket;
    KotCardHooks m_hooks;
    std::unique_ptr<Parts> m_parts;
    KotCardLines *m_lines = nullptr;
    QTimer m_pressHold;
    bool m_heldLong = false;
    int m_pressed = -1;
    int m_focused = 0;
};

}   // namespace ordering
