/*
 * Asks before a ticket, an item or a deal is deleted or reduced, and has the store do it. present
 * checks the user's right and opens the dialog; confirm runs the deletion, empties the cart,
 * closes the dialog and may print the ticket again. The quantity to remove lives in the store, not
 * here: plus and minus change it there, and the store's changed signal leads to update, which
 * shows it. The dialog can be deleted while the store works, so confirm relies on copies and
 * guarded pointers after its wait.
 */
#include "ordering_module/ordering/view/widgets/order_actions/order_action_dialog.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "print_module/controller/order_printer.h"
#include "shared/controls/busy_button.h"
#include "shared/toast/custom_toast.h"
#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ordering {

// Deals and both reduce actions share the item title; only a whole ticket has its own. The result
// is a translation key, not text to show.
const char *orderActionTitleKey(OrderActionType action)
{
    return action == OrderActionType::deleteKot ? "order_detail_delete_kot" : "order_detail_delete_item";
}

// Asked in two places: the constructor builds the counter by it, and confirm takes the store's
// quantity by it. If the two disagreed, a quantity could be removed that the user was never shown.
bool orderActionHasCounter(OrderActionType action)
{
    return action == OrderActionType::reduceQuantity || action == OrderActionType::reduceDealQuantity;
}

namespace {

// Prints the changed ticket again; a ticket that went or holds nothing any
// more prints nothing.
void reprintTicket(ActiveOrderProvider &orders, print::OrderPrinter *printer, const QString &orderId,
                   const QString &kotId)
{
    // The dialog may be built without a printer.
    if (!printer)
        return;
    // The order is looked up by id in the store's present list, not taken from before the
    // deletion, so the print shows what is left. An order that is not in the filtered list prints
    // nothing.
    for (const orders::ActiveOrderModel &order : orders.filteredActiveOrders()) {
        if (order.orderId != orderId)
            continue;
        for (const orders::OrderKotModel &ticket : order.kotList) {
            if (ticket.kotId != kotId)
                continue;
            if (ticket.itemList.isEmpty() && ticket.deals.isEmpty())
                return;
            printer->printKotNew(kotId, PrintingObj::fromActiveOrder(order, kotId));
            return;
        }
        // The order was found but no longer has this ticket, so looking through further orders is
        // pointless.
        return;
    }
}

}   // namespace

OrderActionDialog::OrderActionDialog(ActiveOrderProvider &orders, CartProvider *cart, print::OrderPrinter *printer,
                                     OrderActionRequest request, QWidget *parent)
    : QDialog(parent), m_orders(orders), m_cart(cart), m_printer(printer), m_request(std::move(request))
{
    setObjectName(QStringLiteral("orderActionDialog"));
    setWindowTitle(l10n::tr(orderActionTitleKey(m_request.action)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    auto *title = new QLabel(windowTitle(), this);
    AppTextStyles::semiBold(18).applyTo(title);
    layout->addWidget(title);

    // The counter's three widgets are made in this branch only and stay null for the other
    // actions; update relies on that.
    if (orderActionHasCounter(m_request.action)) {
        auto *question = new QLabel(l10n::tr("order_detail_are_you_sure_you_want_to_delete_this_item_quantity"), this);
        question->setAlignment(Qt::AlignCenter);
        question->setWordWrap(true);
        layout->addWidget(question);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        m_minus = new QToolButton(this);
        m_minus->setObjectName(QStringLiteral("deletionMinus"));
        m_minus->setProperty("variant", "counter");
        m_minus->setProperty("danger", true);
        m_minus->setText(QStringLiteral("\u2212"));
        // The label is not touched here; it follows when the store reports the change.
        connect(m_minus, &QToolButton::clicked, this, [this] { m_orders.decrementDeletionQuantity(); });
        m_quantity = new QLabel(this);
        m_quantity->setObjectName(QStringLiteral("deletionQuantity"));
        m_quantity->setAlignment(Qt::AlignCenter);
        m_quantity->setMinimumWidth(48);
        AppTextStyles::semiBold(18).applyTo(m_quantity);
        m_plus = new QToolButton(this);
        m_plus->setObjectName(QStringLiteral("deletionPlus"));
        m_plus->setProperty("variant", "counter");
        m_plus->setText(QStringLiteral("+"));
        // The store is told the upper limit with each press, since it is the request that knows
        // the line's quantity.
        connect(m_plus, &QToolButton::clicked, this,
                [this] { m_orders.incrementDeletionQuantity(m_request.maxQuantity); });
        row->addWidget(m_minus);
        row->addWidget(m_quantity);
        row->addWidget(m_plus);
        row->addStretch(1);
        layout->addLayout(row);
    } else {
        auto *text = new QLabel(l10n::tr(m_request.action == OrderActionType::deleteKot
                                             ? "order_detail_are_you_sure_you_want_to_delete_this_kot"
                                             : "order_detail_are_you_sure_you_want_to_delete_this_item"),
                                this);
        text->setWordWrap(true);
        layout->addWidget(text);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(l10n::tr("cancel"), this);
    cancel->setObjectName(QStringLiteral("orderActionCancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, which would make cancel a
    // candidate for the Enter key.
    cancel->setAutoDefault(false);
    cancel->setProperty("variant", "cancelFilled");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_cancel = cancel;
    m_delete = new BusyButton(l10n::tr("delete"), QStringLiteral("danger"), this);
    m_delete->setObjectName(QStringLiteral("orderActionDelete"));
    // The result is dropped here; the coroutine runs on by itself after the click handler returns.
    connect(m_delete, &QPushButton::clicked, this, [this] { confirm(); });
    buttons->addWidget(cancel);
    buttons->addWidget(m_delete);
    layout->addLayout(buttons);

    // Connected last, followed by one direct call: update uses m_delete and the counter widgets,
    // and the store's present state has to show before its next change.
    connect(&m_orders, &ActiveOrderProvider::changed, this, &OrderActionDialog::update);
    update();
}

QAbstractButton *OrderActionDialog::cancelButton() const
{
    return m_cancel;
}

// Brings the buttons and the counter in line with the store. It hides QWidget::update, so calling
// it here asks for no repaint.
void OrderActionDialog::update()
{
    // The flag is the store's: any deletion running anywhere blocks this one.
    m_delete->setBusy(m_orders.isDeleting());
    // Without a counter there is nothing more to refresh.
    if (!m_quantity)
        return;
    const int quantity = m_orders.deletionQuantity();
    m_quantity->setText(QString::number(quantity));
    // The buttons keep to the range from 1 to maxQuantity. With a maximum of 3, minus is off at 1,
    // both are on at 2 and plus is off at 3; with a maximum of 1 both are off at 1.
    const bool canLower = quantity > 1;
    const bool canRaise = quantity < m_request.maxQuantity;
    m_minus->setEnabled(canLower);
    m_plus->setEnabled(canRaise);
}

QCoro::Task<bool> OrderActionDialog::confirm()
{
    // A second press, or a deletion begun elsewhere, ends here with false and leaves cart and
    // dialog as they are.
    if (m_orders.isDeleting())
        co_return false;
    // Everything is copied: a tap outside may close and delete the dialog
    // while the store works.
    QPointer<OrderActionDialog> self(this);
    // The store, the cart and the printer can go during the wait as well; a QPointer turns null
    // when its object is deleted.
    QPointer<ActiveOrderProvider> orders(&m_orders);
    QPointer<CartProvider> cart(m_cart);
    QPointer<print::OrderPrinter> printer(m_printer);
    const OrderActionRequest request = m_request;
    // Read before the wait, so later changes to the store's counter do not matter. Actions without
    // a counter count as 1, and deleteKot passes no quantity at all.
    const int quantity = orderActionHasCounter(request.action) ? m_orders.deletionQuantity() : 1;
    bool done = false;
    switch (request.action) {
    case OrderActionType::deleteKot:
        done = co_await m_orders.deleteKot(request.kotId, request.orderId);
        break;
    // Deleting and reducing an item are the same call and differ only in the quantity. An item is
    // named by its position and its id, a deal by its position alone.
    case OrderActionType::deleteItem:
    case OrderActionType::reduceQuantity:
        done = co_await m_orders.deleteItemQuantityFromKot(request.itemIndex, request.kotId, request.orderId,
                                                           request.itemId, quantity);
        break;
    case OrderActionType::deleteDeal:
    case OrderActionType::reduceDealQuantity:
        done = co_await m_orders.deleteDealQuantityFromKot(request.dealIndex, request.kotId, request.orderId, quantity);
        break;
    }
    // The cart may hold the order that was just changed.
    if (cart)
        cart->clearCart();
    // Accepts even when `done` is false, so a caller has to go by the returned value and not by
    // the dialog's result. Closing deletes a dialog made by present, so no member may be used from
    // here on.
    if (self)
        self->accept();
    // Reprints only after a deletion that succeeded, and not for a whole ticket, which leaves
    // nothing to print. `orders` is tested before it is dereferenced in the call.
    if (done && orders && request.action != OrderActionType::deleteKot && AppPref::getIsDeleteItemAutoPrinter())
        reprintTicket(*orders, printer, request.orderId, request.kotId);
    co_return done;
}

// Gives null when the right is missing. Otherwise the dialog deletes itself on closing, so the
// caller must not use the pointer after that.
OrderActionDialog *OrderActionDialog::present(ActiveOrderProvider &orders, OrderActionRequest request, QWidget *parent)
{
    // No "are you sure?" for what the user may not do.
    const settings::OrderPermission right = request.action == OrderActionType::deleteKot
                                                ? settings::OrderPermission::deleteKot
                                                : settings::OrderPermission::deleteItem;
    // The right to delete items covers deals and both reduce actions too; only a whole ticket
    // needs its own.
    if (!orders.allows(right)) {
        CustomToast::showFailedCustomToast(l10n::tr("you_do_not_have_access"));
        return nullptr;
    }
    CartProvider *cart = getIt().find<CartProvider>();
    print::OrderPrinter *printer = getIt().find<print::OrderPrinter>();
    // Worked out before `request` is moved into the dialog.
    const bool dismissable = request.action != OrderActionType::deleteKot;
    // The window, not the card: a deletion rebuilds the card.
    auto *dialog =
        new OrderActionDialog(orders, cart, printer, std::move(request), parent ? parent->window() : nullptr);
    // A popup closes on a tap outside it.
    if (dismissable)
        dialog->setWindowFlags(Qt::Popup);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once without waiting for an answer; the work starts in confirm when delete is
    // pressed.
    dialog->open();
    return dialog;
}

}   // namespace ordering
