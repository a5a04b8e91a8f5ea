/*
 * Builds the buttons that suit the tab and place an order is shown in, and runs each press as a
 * coroutine. build() runs once, in the constructor; after that update() only switches the existing
 * buttons whenever the desk, the connection or the printer reports a change. The server handlers
 * share one pattern: check the preconditions, copy what is needed out of the widget, ask the user,
 * then act and close the page. The copies matter because the widget may be gone when an awaited
 * dialog or request returns.
 */
#include "online_order_module/view/widgets/details/order_action_buttons.h"

#include "online_order_module/service/online_order_push_handler.h"

#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/view/widgets/details/order_details_rules.h"
#include "online_order_module/view/widgets/dialogs/change_order_status_dropdown.h"
#include "online_order_module/view/widgets/dialogs/order_accept_dialogs.h"
#include "online_order_module/view/widgets/dialogs/order_action_dialogs.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/printing_obj.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/refund_order_dialog.h"
#include "shared/dialogs/void_order_dialog.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace onlineorder {

namespace {

constexpr int kActionButtonHeight = 45;

}   // namespace

DetailsActionServices programDetailsServices()
{
    DetailsActionServices services;
    di::ServiceRegistry &registry = getIt();
    // These pointers may be null when nothing is registered; the buttons test each one before
    // using it.
    services.desk = registry.find<OnlineOrderProvider>();
    services.connectivity = registry.find<ConnectivityProvider>();
    services.printer = registry.find<print::OrderPrinter>();
    services.askAccept = [](QWidget *parent, OrderDetailsModel order) {
        return askAcceptFor(parent, std::move(order));
    };
    services.askDecline = [](QWidget *parent, QString orderId) { return askDeclineOrder(parent, std::move(orderId)); };
    services.confirmVoid = [](QWidget *parent) { return VoidOrderDialog::ask(parent); };
    services.askRefundReason = [](QWidget *parent) { return RefundOrderDialog::ask(parent); };
    return services;
}

// Takes the program's own services, in which `close` is empty. A page that is to close after an
// action passes its own set to the other constructor.
OrderActionButtons::OrderActionButtons(const OrderDetailsModel &order, OnlineOrderTab tab, bool isPage, QWidget *parent)
    : OrderActionButtons(programDetailsServices(), order, tab, isPage, parent)
{
}

// m_desk and m_printer read m_services, not the parameter, which has already been moved from. This
// relies on m_services being declared before them, since members are initialised in declaration
// order.
OrderActionButtons::OrderActionButtons(DetailsActionServices services, const OrderDetailsModel &order,
                                       OnlineOrderTab tab, bool isPage, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_order(order), m_desk(m_services.desk),
      m_printer(m_services.printer)
{
    setObjectName(QStringLiteral("orderActionButtons"));
    // Only a page closes: in the desk's pane nothing here may close the desk.
    if (!isPage)
        m_services.close = {};
    // Must come before the update() below, which skips buttons that are still null.
    build(tab, isPage);
    if (m_desk)
        connect(m_desk, &OnlineOrderProvider::changed, this, &OrderActionButtons::update);
    if (m_services.connectivity)
        connect(m_services.connectivity, &ConnectivityProvider::changed, this, &OrderActionButtons::update);
    if (m_printer)
        connect(m_printer, &print::OrderPrinter::changed, this, &OrderActionButtons::update);
    // The signals only tell of later changes, so the state at opening is read here.
    update();
}

// Creates one block of buttons. Members for buttons outside that block stay null, which the
// accessors report and update() relies on.
void OrderActionButtons::build(OnlineOrderTab tab, bool isPage)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    const auto printInvoice = [this] {
        return customButton(l10n::tr("online_order_print_invoice"), QString(), QStringLiteral("printInvoiceButton"),
                            [](OrderActionButtons *self) { return self->handlePrintBill(false); });
    };
    // Holds printInvoice by reference, which works because both lambdas are called only inside
    // build(). The handlers the buttons keep capture neither.
    const auto refundVoid = [this, &printInvoice] {
        m_refund = customButton(l10n::tr("online_order_refund_order"), QStringLiteral("primary"),
                                QStringLiteral("refundButton"), &OrderActionButtons::handleRefundOrder);
        m_void = customButton(l10n::tr("online_order_void_order"), QStringLiteral("danger"),
                              QStringLiteral("voidButton"), &OrderActionButtons::handleVoidOrder);
        m_printInvoice = printInvoice();
        return QList<BusyButton *>{m_refund, m_void, m_printInvoice};
    };

    switch (details::actionBlockFor(isPage, tab)) {
    case details::ActionBlock::printRow:
        m_printBill = customButton(l10n::tr("online_order_print_bill"), QStringLiteral("primary"),
                                   QStringLiteral("printBillButton"),
                                   [](OrderActionButtons *self) { return self->handlePrintBill(false); });
        m_printKot = customButton(l10n::tr("online_order_print_kot"), QStringLiteral("primary"),
                                  QStringLiteral("printKotButton"),
                                  [](OrderActionButtons *self) { return self->handlePrintBill(true); });
        addRow(column, {m_printBill, m_printKot});
        break;
    case details::ActionBlock::acceptDecline:
        m_accept = customButton(l10n::tr("online_order_accept_order"), QStringLiteral("primary"),
                                QStringLiteral("acceptButton"), &OrderActionButtons::handleAcceptOrder);
        m_decline = customButton(l10n::tr("online_order_decline_order"), QStringLiteral("danger"),
                                 QStringLiteral("declineButton"), &OrderActionButtons::handleDeclineOrder);
        m_printInvoice = printInvoice();
        addRow(column, {m_accept, m_decline, m_printInvoice});
        break;
    case details::ActionBlock::inProgress: {
        // Mobile or not is judged by the parent, or by the navigator's host when there is none,
        // because this widget has not been laid out yet.
        QWidget *context = parentWidget() ? parentWidget() : navigatorKey().host();
        m_status = new ChangeOrderStatusDropdown(m_order, Responsive::isMobile(context), this);
        // closePage() looks at `close` when the signal arrives, so in the desk's pane the request
        // does nothing.
        connect(m_status, &ChangeOrderStatusDropdown::closeRequested, this, [this] { closePage(); });
        column->addWidget(m_status);
        addRow(column, refundVoid());
        break;
    }
    case details::ActionBlock::completed:
        addRow(column, refundVoid());
        break;
    case details::ActionBlock::none:
        // An explicit hide() also keeps the empty widget and its margins from appearing when the
        // parent is shown later.
        hide();
        break;
    }
}

// The handler takes the widget as its argument, so member functions and lambdas without captures
// both fit. The widget is also the context of QCoro::connect, but that guards only the empty
// continuation, not the handler's body; hence the copies the handlers make.
BusyButton *OrderActionButtons::customButton(const QString &label, const QString &variant, const QString &name,
                                             std::function<QCoro::Task<>(OrderActionButtons *)> onPressed)
{
    auto *button = new BusyButton(label, variant, this);
    button->setObjectName(name);
    button->setMinimumHeight(kActionButtonHeight);
    // A busy or disabled button takes no taps: BusyButton disables itself.
    connect(button, &QPushButton::clicked, this,
            [this, onPressed = std::move(onPressed)] { QCoro::connect(onPressed(this), this, [] {}); });
    return button;
}

void OrderActionButtons::addRow(QVBoxLayout *column, const QList<BusyButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Equal stretch shares the width evenly: three buttons in a 316 px row with two gaps of 8 get
    // 100 px each, if their contents fit.
    for (BusyButton *button : buttons)
        row->addWidget(button, 1);
    column->addLayout(row);
}

bool OrderActionButtons::isOffline() const
{
    return m_services.connectivity && !m_services.connectivity->isOnline();
}

// Hides QWidget::update(): an unqualified update() in this class refreshes the button states and
// is not a plain repaint request. It can run any number of times, as it derives everything anew
// from the services.
void OrderActionButtons::update()
{
    const bool offline = isOffline();
    const auto serverAction = [offline](BusyButton *button, bool inFlight) {
        if (!button)
            return;
        button->setBusy(inFlight);
        // Comes after setBusy() so that the combined state has the last word: with nothing in
        // flight but no connection, the button still ends up disabled.
        button->setEnabled(!inFlight && !offline);
        button->setToolTip(offline ? l10n::tr("online_order_no_internet_connection") : QString());
    };
    // Accept and decline get no busy state from here; only the connection switches them.
    serverAction(m_accept, false);
    serverAction(m_decline, false);
    const QString &orderId = m_order.orderId;
    // Asked by order and by kind of action, so a refund of another order does not mark this one.
    serverAction(m_refund, m_desk && m_desk->isActionInFlight(orderId, OrderAction::refund));
    serverAction(m_void, m_desk && m_desk->isActionInFlight(orderId, OrderAction::voidOrder));
    // The printing state belongs to the printer, not to this order: a bill printing for another
    // order through the same object marks these buttons busy too.
    const bool billPrinting = m_printer && m_printer->isBillPrinting();
    for (BusyButton *button : {m_printInvoice, m_printBill})
        if (button)
            button->setBusy(billPrinting);
    if (m_printKot)
        m_printKot->setBusy(m_printer && m_printer->isKotPrinting());
}

void OrderActionButtons::closePage() const
{
    if (m_services.close)
        m_services.close();
}

QCoro::Task<> OrderActionButtons::handleAcceptOrder()
{
    // Checked again at the press, since the handler is public and can be called without the button
    // that update() disables.
    if (isOffline() || !m_services.askAccept)
        co_return;
    // Both callables are copied into the coroutine, because m_services goes away with the widget.
    // After the wait only these locals are used.
    const auto close = m_services.close;
    const auto askAccept = m_services.askAccept;
    auto asking = askAccept(this, m_order);
    const bool accepted = co_await std::move(asking);
    if (accepted && close)
        close();
}

QCoro::Task<> OrderActionButtons::handleDeclineOrder()
{
    if (isOffline() || !m_services.askDecline)
        co_return;
    const auto close = m_services.close;
    const auto askDecline = m_services.askDecline;
    auto asking = askDecline(this, m_order.orderId);
    const std::optional<bool> declined = co_await std::move(asking);
    // An empty answer counts like false: the order was not declined and the page stays open.
    if (declined.value_or(false) && close)
        close();
}

QCoro::Task<> OrderActionButtons::handleVoidOrder()
{
    if (isOffline() || !m_desk || !m_services.confirmVoid)
        co_return;
    const auto close = m_services.close;
    const auto confirmVoid = m_services.confirmVoid;
    // Turns null if the desk is destroyed while the question is open, which the test after the
    // answer catches.
    const QPointer<OnlineOrderProvider> desk = m_desk;
    // The id is copied as well, as m_order may no longer exist once the user has answered.
    const QString orderId = m_order.orderId;
    auto asking = confirmVoid(this);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!answer.value_or(false) || !desk)
        co_return;
    auto voiding = desk->voidOrder(orderId);
    co_await std::move(voiding);
    // The desk reports the outcome; the page closes either way.
    if (close)
        close();
}

QCoro::Task<> OrderActionButtons::handleRefundOrder()
{
    if (isOffline() || !m_desk || !m_services.askRefundReason)
        co_return;
    const auto close = m_services.close;
    const auto askRefundReason = m_services.askRefundReason;
    const QPointer<OnlineOrderProvider> desk = m_desk;
    const QString orderId = m_order.orderId;
    auto asking = askRefundReason(this);
    const std::optional<QString> reason = co_await std::move(asking);
    // Only a missing reason stops the refund; an empty string is still an answer and is passed on
    // to the desk.
    if (!reason || !desk)
        co_return;
    auto refunding = desk->refundOrder(orderId, *reason);
    co_await std::move(refunding);
    // The desk reports the outcome; the page closes either way.
    if (close)
        close();
}

// Prints the kitchen ticket when isKOT is true, otherwise the bill. It does not look at the
// connection and never closes the page.
QCoro::Task<> OrderActionButtons::handlePrintBill(bool isKOT)
{
    // Printer and order are copied because the print may outlast the widget.
    const QPointer<print::OrderPrinter> printer = m_printer;
    const OrderDetailsModel order = m_order;
    try {
        // Thrown inside the try so that a missing printer ends in the same log line and toast as a
        // print that fails. Building the print data is covered in the same way.
        if (!printer)
            throw std::runtime_error("no printer dispatch is set up");
        const PrintingObj printData = onlineorder::printDataOf(order);
        if (isKOT) {
            auto printing = printer->printKotNew(order.orderId, printData);
            co_await std::move(printing);
        } else {
            // Only the bill is told whether the order counts as settled; the kitchen ticket is
            // printed without it.
            auto printing = printer->printBillNew(order.orderId, printData, details::billPrintSettled(order));
            co_await std::move(printing);
        }
    } catch (const std::exception &error) {
        // No stack trace reaches a C++ exception; the failure says what failed.
        qDebug().noquote() << QStringLiteral("ERROR IN PRINT BILL ::: ") + QString::fromUtf8(error.what())
                                  + QStringLiteral(" ::: ");
        // The toast is the same for bill and kitchen ticket; the cause is only in the log. The
        // exception ends here, so the coroutine finishes normally.
        CustomToast::showFailedCustomToast(l10n::tr("online_order_error_printing_bill"));
    }
}

}   // namespace onlineorder
