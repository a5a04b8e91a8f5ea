/*
 * Offers void, refund and the two prints for one past order and keeps their buttons in step with
 * the work going on. Void and refund are coroutines that check the permission, ask their question,
 * await the provider and then close the view; the prints go straight to the printer. The provider
 * and the printer announce changes, and update() then reads their busy flags again. m_order is a
 * copy set at construction, so the refunded state is the one the order had then. The widget may
 * vanish while a question is open, so the coroutines copy what they need before waiting.
 */
#include "ordering_module/ordering/view/widgets/past_orders/details/past_order_details_actions.h"

#include "localization/app_localizations.h"
#include "ordering_module/ordering/controller/order_permissions.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/printing_obj.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/refund_order_dialog.h"
#include "shared/dialogs/void_order_dialog.h"
#include "shared/toast/custom_toast.h"

#include <QGridLayout>
#include <QPointer>

namespace ordering {

namespace {

// Compared exactly with the order's status, letter case included.
const QString kRefunded = QStringLiteral("Refunded");

}   // namespace

// Overwrites both question callbacks, even ones already set, and passes the other services
// through.
PastOrderActionServices withProgramDialogs(PastOrderActionServices services)
{
    services.confirmVoid = [](QWidget *parent) { return VoidOrderDialog::ask(parent); };
    services.askRefundReason = [](QWidget *parent) { return RefundOrderDialog::ask(parent); };
    return services;
}

PastOrderDetailsActions::PastOrderDetailsActions(PastOrderActionServices services, bool phone,
                                                 orders::PastOrderModel order, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_order(std::move(order))
{
    setObjectName(QStringLiteral("pastOrderDetailsActions"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 8, 0, 0);
    grid->setSpacing(8);
    m_void = new BusyButton(l10n::tr("order_detail_void_order"), QStringLiteral("danger"), this);
    m_refund = new BusyButton(l10n::tr("order_detail_refund_order"), QStringLiteral("primary"), this);
    m_printBill = new BusyButton(l10n::tr("order_detail_print_bill"), QStringLiteral("primary"), this);
    m_printKot = new BusyButton(l10n::tr("order_detail_print_kot"), QStringLiteral("primary"), this);
    const QList<BusyButton *> buttons{m_void, m_refund, m_printBill, m_printKot};
    // The list order decides the places. On phones the indexes 0 to 3 land at row and column
    // (0,0), (0,1), (1,0), (1,1); on wide screens they fill row 0 from left to right.
    for (int i = 0; i < buttons.size(); ++i) {
        buttons.at(i)->setFixedHeight(45);
        // Phones: void and refund above, the prints below.
        grid->addWidget(buttons.at(i), phone ? i / 2 : 0, phone ? i % 2 : i);
    }
    m_void->setObjectName(QStringLiteral("voidOrderButton"));
    m_refund->setObjectName(QStringLiteral("refundOrderButton"));
    m_printBill->setObjectName(QStringLiteral("printBillButton"));
    m_printKot->setObjectName(QStringLiteral("printKotButton"));

    // The context object guards just the empty callback, not the coroutine, which therefore checks
    // for itself whether the widget still exists.
    connect(m_void, &QPushButton::clicked, this, [this] { QCoro::connect(voidOrder(), this, [] {}); });
    connect(m_refund, &QPushButton::clicked, this, [this] { QCoro::connect(refundOrder(), this, [] {}); });
    connect(m_printBill, &QPushButton::clicked, this, [this] { QCoro::connect(printBill(), this, [] {}); });
    connect(m_printKot, &QPushButton::clicked, this, [this] {
        // A click while a ticket is printing is dropped, not queued.
        if (!m_services.printer || m_services.printer->isKotPrinting())
            return;
        const orders::PastOrderObjectModel &object = m_order.orderObject;
        // The printer is the context here, so the print's end is not tied to this widget.
        QCoro::connect(m_services.printer->printKotNew(object.posOrderId, PrintingObj::fromPastOrder(object), false),
                       m_services.printer, [] {});
    });
    if (m_services.orders)
        connect(m_services.orders, &PastOrderProvider::changed, this, &PastOrderDetailsActions::update);
    if (m_services.printer)
        connect(m_services.printer, &print::OrderPrinter::changed, this, &PastOrderDetailsActions::update);
    // Sets the first state, since work may already be running when the view opens.
    update();
}

void PastOrderDetailsActions::update()
{
    const bool refunded = m_order.orderStatus == kRefunded;
    // The provider's flags name no order, so either action turns both buttons busy.
    const bool storeBusy = m_services.orders && (m_services.orders->isVoiding() || m_services.orders->isRefunding());
    for (BusyButton *button : {m_void, m_refund}) {
        button->setBusy(storeBusy);
        button->setEnabled(!storeBusy && !refunded);
    }
    m_printBill->setBusy(m_services.printer && m_services.printer->isBillPrinting());
    m_printKot->setBusy(m_services.printer && m_services.printer->isKotPrinting());
}

// Takes an int because the header does not know the enum; callers cast to it and it is cast back
// here. A refusal also shows a toast, so call it just when the user has asked for the action.
bool PastOrderDetailsActions::allowed(int permission) const
{
    const OrderPermissions *permissions = m_services.permissions;
    if (permissions && permissions->allows(settings::OrderPermission(permission)))
        return true;
    CustomToast::showFailedCustomToast(l10n::tr("you_do_not_have_access"));
    return false;
}

QCoro::Task<> PastOrderDetailsActions::voidOrder()
{
    // Copied now, since m_services goes away with the widget and the copy is called after the
    // waits.
    const std::function<void()> close = m_services.close;
    QPointer<PastOrderProvider> orders(m_services.orders);
    // Checked from left to right: without a provider nothing happens, and a missing right shows
    // its toast before any question is asked.
    if (!orders || !allowed(int(settings::OrderPermission::voidOrder)) || !m_services.confirmVoid)
        co_return;
    QPointer<PastOrderDetailsActions> self(this);
    // The local copy keeps the callable alive while its task is pending, even if the widget is
    // deleted.
    const auto confirmVoid = m_services.confirmVoid;
    auto asking = confirmVoid(this);
    const std::optional<bool> answer = co_await std::move(asking);
    if (!self || !answer || !*answer || !orders)
        co_return;
    // From here on the widget is not touched: the order and `close` live in the coroutine, so the
    // void can finish without the view.
    const orders::PastOrderModel order = self->m_order;
    co_await orders->voidPastOrder(order.orderId, order.posOrderId);
    // Reached once the provider's task has returned; an exception from it skips the closing.
    if (close)
        close();
}

QCoro::Task<> PastOrderDetailsActions::refundOrder()
{
    const std::function<void()> close = m_services.close;
    QPointer<PastOrderProvider> orders(m_services.orders);
    if (!orders || !allowed(int(settings::OrderPermission::refundOrder)) || !m_services.askRefundReason)
        co_return;
    QPointer<PastOrderDetailsActions> self(this);
    const auto askRefundReason = m_services.askRefundReason;
    auto asking = askRefundReason(this);
    const std::optional<QString> reason = co_await std::move(asking);
    // Just a missing reason stops the refund; an empty text counts as given.
    if (!self || !reason || !orders)
        co_return;
    const orders::PastOrderModel order = self->m_order;
    co_await orders->refundPastOrder(order.orderId, order.posOrderId, *reason);
    if (close)
        close();
}

QCoro::Task<> PastOrderDetailsActions::printBill()
{
    if (!m_services.printer || m_services.printer->isBillPrinting())
        co_return;
    // Copied because it is still in use while the printer is awaited, when the widget may be gone.
    const orders::PastOrderObjectModel object = m_order.orderObject;
    PrintingObj copy = PrintingObj::fromPastOrder(object);
    // The mark is set on the copy built for this print, so the stored order stays unmarked.
    copy.isReprint = true;
    co_await m_services.printer->printBillNew(object.posOrderId, std::move(copy), true);
}

}   // namespace ordering
