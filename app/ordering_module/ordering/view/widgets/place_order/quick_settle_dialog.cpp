/*
 * Takes the cart from total to settled, printed order behind a single button. The chosen payment
 * method lives in the shared payment methods provider, not in the dialog: chips write to it, and
 * followStore() redraws total, button and chips from the stores whenever the cart, the active
 * orders or the methods report a change. start() loads the methods and preselects one after the
 * constructor has returned, and settle() places the order, prints and closes. Both are coroutines
 * that can outlast the dialog, so after a wait they touch it only through a guarded pointer.
 */
#include "ordering_module/ordering/view/widgets/place_order/quick_settle_dialog.h"

#include "core/di/service_registry.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "ordering_module/ordering/service/customer_display_feed.h"
#include "ordering_module/ordering/service/order_service.h"
#include "print_module/controller/order_printer.h"
#include "shared/controls/busy_button.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ordering {

namespace {

// Status 1 alone can settle. An empty choice gives false, so the button's state and settle() need
// no separate null test.
bool isActiveMethod(const std::optional<shop::OfflinePaymentMethodDataModel> &method)
{
    return method && method->status == 1;
}

// The customer display, when the program has one; the dialog works the same without.
CustomerDisplayFeed *customerDisplay()
{
    // A lookup that throws counts as having no display. The destructor also comes through here,
    // and an exception leaving a destructor would end the program.
    try {
        return getIt().find<CustomerDisplayFeed>();
    } catch (const std::exception &error) {
        qDebug().noquote() << "CustomerDisplayService push error: " + QString::fromUtf8(error.what());
        return nullptr;
    }
}

}   // namespace

// Every widget must exist before followStore() runs at the end, because it writes to the total,
// loader, chips and button without null checks.
QuickSettleDialog::QuickSettleDialog(OrderDialogServices services, bool isMobile, QWidget *parent)
    : QDialog(parent), m_services(services), m_isMobile(isMobile)
{
    setObjectName(QStringLiteral("quickSettleDialog"));
    setModal(true);
    setProperty("phone", isMobile);
    // In a 1280 pixel window the dialog is at least 512 wide; on mobile a 400 pixel window gives
    // 380. Without a parent the layout alone decides.
    if (parent)
        setMinimumWidth(isMobile ? parent->window()->width() - 20 : int(parent->window()->width() * 0.4));
    auto *column = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("menu_screen_quick_settle"), this);
    title->setProperty("role", "accentTitle");
    header->addWidget(title, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("quickSettleClose"));
    close->setText(QStringLiteral("\u2715"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    auto *totalBox = new QFrame(this);
    totalBox->setObjectName(QStringLiteral("quickSettleTotalBox"));
    auto *totalRow = new QHBoxLayout(totalBox);
    auto *caption = new QLabel(l10n::tr("order_detail_total_amount"), totalBox);
    caption->setObjectName(QStringLiteral("quickSettleCaption"));
    totalRow->addWidget(caption, 1);
    m_total = new QLabel(totalBox);
    m_total->setObjectName(QStringLiteral("quickSettleTotal"));
    totalRow->addWidget(m_total);
    column->addWidget(totalBox);

    column->addWidget(new QLabel(l10n::tr("order_detail_payment_method"), this));
    m_loader = commonLoader(this);
    column->addWidget(m_loader);
    m_chips = new QWidget(this);
    m_chipGrid = new QGridLayout(m_chips);
    m_chipGrid->setContentsMargins(0, 0, 0, 0);
    m_chipGrid->setSpacing(isMobile ? 8 : 10);
    column->addWidget(m_chips);

    m_settle = new BusyButton(l10n::tr("menu_screen_quick_settle"), QStringLiteral("primary"), this);
    m_settle->setObjectName(QStringLiteral("quickSettleButton"));
    m_settle->setFixedHeight(45);
    // The returned task is dropped. A QCoro coroutine runs on without its task object, so closing
    // the dialog does not cancel an order under way.
    connect(m_settle, &QPushButton::clicked, this, [this] { settle(); });
    column->addWidget(m_settle);

    connect(&services.cart, &CartProvider::changed, this, &QuickSettleDialog::followStore);
    connect(&services.orders.active, &ActiveOrderProvider::changed, this, &QuickSettleDialog::followStore);
    connect(&services.orders.payments, &PaymentMethodsProvider::changed, this, &QuickSettleDialog::followStore);
    followStore();
    const QPointer<QuickSettleDialog> self(this);
    // Waits for the next turn of the event loop, so present() can open the dialog before the
    // loading begins.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->start();
    });
}

// Loads the methods, then replaces whatever choice the provider still held, such as one left by an
// earlier dialog.
QCoro::Task<> QuickSettleDialog::start()
{
    const QPointer<QuickSettleDialog> self(this);
    PaymentMethodsProvider &payments = m_services.orders.payments;
    co_await payments.getPaymentMethods();
    if (!self)
        co_return;
    // An inactive method is never preselected; none when all are inactive.
    std::optional<shop::OfflinePaymentMethodDataModel> first;
    // The provider's order decides: with statuses 0, 1, 1 the second method is taken.
    for (const shop::OfflinePaymentMethodDataModel &method : payments.paymentMethods()) {
        if (method.status == 1) {
            first = method;
            break;
        }
    }
    // Also set when empty, so that an old choice cannot stay selected while no method is active.
    payments.setSelectedPaymentMethod(first);
    if (CustomerDisplayFeed *display = customerDisplay()) {
        std::optional<QString> method;
        if (first)
            method = first->paymentMethodName;
        display->pushPaymentForCart(method, m_services.cart.total());
    }
}

// Runs however the dialog ends, whether settled, rejected or destroyed with its parent, so the
// display is told in each case.
QuickSettleDialog::~QuickSettleDialog()
{
    if (CustomerDisplayFeed *display = customerDisplay())
        display->closeQuickSettleDialog();
}

void QuickSettleDialog::followStore()
{
    m_total->setText(AppUtils::formatPrice(m_services.cart.total()));
    const bool busy = m_services.orders.active.isLoading();
    m_settle->setBusy(busy);
    // The method decides about the button only while no order is loading; during loading just the
    // busy state is passed on.
    if (!busy)
        m_settle->setEnabled(isActiveMethod(m_services.orders.payments.selectedPaymentMethod()));
    rebuildMethods();
}

// Rebuilds the chips only when the list of ids or its order changes, and otherwise restyles those
// already there.
void QuickSettleDialog::rebuildMethods()
{
    const QList<shop::OfflinePaymentMethodDataModel> methods = m_services.orders.payments.paymentMethods();
    m_loader->setVisible(methods.isEmpty());
    m_chips->setVisible(!methods.isEmpty());
    const std::optional<shop::OfflinePaymentMethodDataModel> selected =
        m_services.orders.payments.selectedPaymentMethod();
    QList<qint64> ids;
    for (const shop::OfflinePaymentMethodDataModel &method : methods)
        ids.append(method.id);
    // In the constructor's call both lists can be empty, and it then returns below with no chips
    // built. Equal ids also mean that chip i still belongs to method i.
    if (ids == m_shownIds) {
        // Only the choice changed: restyle, so a tapped chip is not deleted under its own signal.
        const QList<QPushButton *> &chips = m_chipButtons;
        for (int i = 0; i < chips.size() && i < methods.size(); ++i) {
            const bool isSelected = selected && selected->id == methods.at(i).id;
            chips.at(i)->setChecked(isSelected);
            AppStyle::setLook(chips.at(i), "selected", isSelected);
            AppStyle::setLook(chips.at(i), "inactive", methods.at(i).status == 0);
        }
        return;
    }
    m_shownIds = ids;
    m_chipButtons.clear();
    // takeAt() hands over the layout item but not its widget, so each is disposed of separately.
    // The old chip is hidden at once because deleteLater() leaves it alive until the event loop
    // runs again.
    while (QLayoutItem *item = m_chipGrid->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // With four per row the chip at index 5 goes to row 1, column 1; with three it goes to row 1,
    // column 2.
    const int perRow = m_isMobile ? 3 : 4;
    for (int i = 0; i < methods.size(); ++i) {
        const shop::OfflinePaymentMethodDataModel &method = methods.at(i);
        const bool inactive = method.status == 0;
        const bool isSelected = selected && selected->id == method.id;
        auto *chip = new QPushButton(method.paymentMethodName, m_chips);
        chip->setObjectName(QStringLiteral("paymentMethodChip"));
        chip->setCheckable(true);
        chip->setChecked(isSelected);
        chip->setEnabled(!inactive);
        chip->setMinimumWidth(m_isMobile ? 60 : 80);
        chip->setMaximumWidth(200);
        chip->setProperty("variant", "methodChip");
        chip->setProperty("selected", isSelected);
        chip->setProperty("inactive", inactive);
        // The click handler keeps its own copy of the method, since the list it comes from ends
        // with this function.
        PaymentMethodsProvider *payments = &m_services.orders.payments;
        connect(chip, &QPushButton::clicked, this, [payments, method] { payments->setSelectedPaymentMethod(method); });
        m_chipGrid->addWidget(chip, i / perRow, i % perRow);
        m_chipButtons.append(chip);
    }
}

QCoro::Task<> QuickSettleDialog::settle()
{
    const std::optional<shop::OfflinePaymentMethodDataModel> method =
        m_services.orders.payments.selectedPaymentMethod();
    // Tested again at the press, because the button shows only the state at the last redraw.
    if (!isActiveMethod(method)) {
        CustomToast::showFailedCustomToast(l10n::tr("online_order_please_select_a_payment_method"));
        co_return;
    }
    if (m_services.orders.active.isLoading())
        co_return;
    // The copied services stay usable in the coroutine after the dialog and its members are gone.
    const QPointer<QuickSettleDialog> self(this);
    const OrderDialogServices services = m_services;
    PlaceOrderOptions options;
    options.isSettled = true;
    options.paymentMethod = method;
    options.customerDetails = services.cart.pendingCustomerDetails();
    const std::optional<orders::ActiveOrderModel> order =
        co_await OrderService::placeAndSettleOrder(services.cart, services.network, services.orders, options);
    // The prints do not depend on the dialog still being open.
    if (order && services.printer) {
        // The printer may go away while the bill prints; the kitchen ticket follows only if it is
        // still there.
        const QPointer<print::OrderPrinter> printer(services.printer);
        co_await printer->printBillNew(order->orderId, PrintingObj::fromActiveOrder(*order, QString(), true), true);
        if (printer)
            co_await printTicketOf(printer, *order, order->kotId);
    }
    // The user may have closed the dialog during the wait, and accepting it then would finish it a
    // second time.
    if (self && self->isVisible())
        self->accept();
}

QuickSettleDialog *QuickSettleDialog::present(OrderDialogServices services, bool isMobile, QWidget *parent)
{
    auto *dialog = new QuickSettleDialog(services, isMobile, parent);
    openDeletingOnClose(dialog);
    return dialog;
}

}   // namespace ordering
