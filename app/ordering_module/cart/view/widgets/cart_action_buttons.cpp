/*
 * Decides which order actions the cart shows and carries them out. facts() reads cart, preferences
 * and registry, cartActionRows turns these into rows of keys, and rebuild makes one button for
 * each key. Cart changes go through refresh, while changes of the active orders only update the
 * busy state. The actions check their conditions again when tapped, then place the order through
 * OrderService, open a registered screen or dialog, or print. Results come back asynchronously, so
 * callbacks hold copies and guarded pointers where the objects may be gone by then.
 */
#include "ordering_module/cart/view/widgets/cart_action_buttons.h"

#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/widgets/cart_row_widgets.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/service/order_service.h"
#include "print_module/controller/order_printer.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/navigation/app_registry.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QGridLayout>
#include <QPointer>

#include <optional>
#include <stdexcept>

using orders::ActiveOrderModel;
using orders::OrderMethod;

namespace {

// Each constant serves as translation key, as key of the action table in rebuild and as object
// name of the button, so a changed value affects all three.
const QString kPlace = QStringLiteral("menu_screen_place_order");
const QString kQuickSettle = QStringLiteral("menu_screen_quick_settle");
const QString kSettlePrint = QStringLiteral("menu_screen_settle_print_bill");
const QString kHold = QStringLiteral("menu_screen_hold_order");
const QString kSettle = QStringLiteral("menu_screen_settle");
const QString kPrintBill = QStringLiteral("menu_screen_print_bill");
const QString kSplit = QStringLiteral("menu_screen_split_bill");

// The print data of a placed order, for its ticket or its bill.
// A ticket prints only its own lines; a ticket the order no longer holds
// (deleted meanwhile) prints nothing rather than the whole order again.
std::optional<PrintingObj> ticketDataOf(const ActiveOrderModel &order, const QString &kotId)
{
    // Only invalid_argument is taken to mean that there is nothing to print; other exceptions pass
    // through to the caller.
    try {
        return PrintingObj::fromActiveOrder(order, kotId);
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

// The empty ticket id asks for the order as a whole, and the settled flag goes along with it.
PrintingObj billDataOf(const ActiveOrderModel &order)
{
    return PrintingObj::fromActiveOrder(order, QString(), order.isOrderSettled);
}

void refuseAccess()
{
    CustomToast::showFailedCustomToast(l10n::tr("you_do_not_have_access"));
}

}   // namespace

// Both are needed: something in the cart, items or deals as the cart counts them, and a chosen
// order method.
bool CartValidator::canPlaceOrder(const CartProvider &cart)
{
    return !cart.isCartItemsEmpty() && cart.selectedMethod().has_value();
}

// Builds an order from the cart's present content for the settle screen to work on. It is a
// snapshot, so later changes of the cart do not reach it, and nothing is placed by making it.
ActiveOrderModel DraftOrderFactory::fromCart(const CartProvider &cart)
{
    ActiveOrderModel::CartValues values;
    values.customer = cart.pendingCustomerDetails();
    for (const CartItemModel &line : cart.cartItems())
        values.items << orders::OrderItemModel::fromCartItem(line);
    for (const CartDealModel &deal : cart.dealCartItems())
        values.deals << ordering::OrderService::mapCartDealToOrderDeal(deal);
    const std::optional<OrderMethod> method = cart.selectedMethod();
    values.orderType = method ? orders::deliveryMethodName(*method) : QString();
    // Without a chosen method the name stays empty while the id falls back to 1. The callers here
    // check for a method first, so they do not meet this case.
    values.orderTypeId = method ? orders::orderMethodId(*method) : 1;
    // Items and deals are summed separately by the cart, so both sums are needed here.
    values.subtotal = cart.subTotal() + cart.dealSubTotal();
    values.serviceCharge = cart.serviceCharge();
    values.total = cart.total();
    values.taxList = cart.taxSummary();
    values.captainName = AppPref::getUserName().value_or(QString());
    values.shopId = AppPref::getShopId().value_or(QString());
    // Seats count only for dine-in. Any other method, or none, gives 0, which facts() reads as an
    // order that is not on a seat.
    values.seatNo = method == OrderMethod::DineIn ? cart.activeSeatNoForOrder() : 0;
    return ActiveOrderModel::fromCart(values);
}

// Works from the facts alone, so the same facts give the same rows. Plain dine-in with new lines,
// no placed order and all screens offered gives place and quick settle, then settle with print and
// hold. Once an order is placed, new lines leave just the place button.
QList<QStringList> cartActionRows(const CartActionFacts &f)
{
    // A placed order with nothing new in the cart can only be settled, printed or split, so this
    // case ends here and the place buttons below are never mixed in.
    if (f.hasPlacedOrder && f.cartEmpty) {
        QList<QStringList> rows;
        if (f.settleScreen)
            rows << QStringList{kSettle};
        QStringList second{kPrintBill};
        // Splitting is left out for home delivery and for an order that already belongs to one
        // seat.
        if (f.splitBill && !f.homeDelivery && !f.placedOrderOnSeat)
            second << kSplit;
        rows << second;
        return rows;
    }
    QList<QStringList> rows;
    QStringList first;
    // Home delivery places through the settle screen unless it adds a ticket.
    if (!f.homeDelivery || f.hasPlacedOrder || f.settleScreen)
        first << kPlace;
    // Quick settle is for a first order only, and is not shown where dine-in is ordered seat by
    // seat.
    if (!f.homeDelivery && !f.hasPlacedOrder && !f.seatWiseDineIn)
        first << kQuickSettle;
    if (!first.isEmpty())
        rows << first;
    // Home delivery and added tickets get no second row. Each button in it depends on its own
    // screen being offered, and an empty row is dropped so that it takes no place in the grid.
    if (!f.homeDelivery && !f.hasPlacedOrder) {
        QStringList second;
        if (f.settleScreen)
            second << kSettlePrint;
        if (!f.seatWiseDineIn && f.placeOrderDialog)
            second << kHold;
        if (!second.isEmpty())
            rows << second;
    }
    return rows;
}

CartActionButtons::CartActionButtons(Services services, bool compact, QWidget *parent)
    : QWidget(parent), m_services(std::move(services)), m_compact(compact), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("cartActionButtons"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(6);
    // The cart can change which buttons are shown, so it calls for a full refresh; the active
    // orders are watched only for their loading state.
    connect(&m_services.cart, &CartProvider::changed, this, &CartActionButtons::refresh);
    connect(&m_services.orders.active, &ordering::ActiveOrderProvider::changed, this, &CartActionButtons::updateBusy);
    refresh();
}

CartActionFacts CartActionButtons::facts() const
{
    const CartProvider &cart = m_services.cart;
    const std::optional<ActiveOrderModel> placed = cart.activeOrderForCart();
    const auto &registry = nav::registry();
    CartActionFacts f;
    f.homeDelivery = cart.selectedMethod() == OrderMethod::HomeDelivery;
    f.hasPlacedOrder = placed.has_value();
    f.cartEmpty = cart.isCartItemsEmpty();
    f.seatWiseDineIn = AppPref::getIsSeatWiseOrdering() && cart.selectedMethod() == OrderMethod::DineIn;
    // A placed order without a seat has seat number 0, so only numbers above 0 count.
    f.placedOrderOnSeat = placed && placed->orderDetails.seatNo > 0;
    f.settleScreen = registry.offers(nav::Id::OpenSettleScreen);
    f.splitBill = registry.offers(nav::Id::OpenSplitBill);
    f.placeOrderDialog = registry.offers(nav::Id::OpenPlaceOrderDialog);
    return f;
}

// Runs on every cart change, so it compares rows and settle text with what is shown and rebuilds
// only on a difference. Raising a quantity usually changes neither, and the buttons then stay as
// they are.
void CartActionButtons::refresh()
{
    const QList<QStringList> rows = cartActionRows(facts());
    const std::optional<ActiveOrderModel> placed = m_services.cart.activeOrderForCart();
    // The text holds the placed order's total and is compared as well, because that total can
    // change while the rows stay the same. Without a placed order the brackets are empty, but then
    // there is no settle button to show it.
    const QString settleText = l10n::tr(kSettle.toUtf8().constData()) + QStringLiteral(" (")
                               + (placed ? CurrencyFormatter::toCurrency(placed->orderDetails.totalAmount) : QString())
                               + QLatin1Char(')');
    if (m_built && rows == m_rows && settleText == m_settleText)
        return;
    m_built = true;
    m_rows = rows;
    m_settleText = settleText;
    rebuild();
}

void CartActionButtons::rebuild()
{
    clearCartLayout(m_grid);
    const QColor teal = theme::color(theme::kBrandTeal);
    const QColor red = theme::color(theme::kFailureRed);
    const QPointer<CartActionButtons> self(this);
    const auto actionOf = [self](const QString &key) -> std::function<void()> {
        using Action = void (CartActionButtons::*)();
        // Every key that cartActionRows can return needs an entry here, since a key without one
        // would give a null member pointer that is then called on click.
        static const QHash<QString, Action> actions{{kPlace, &CartActionButtons::placeOrder},
                                                    {kQuickSettle, &CartActionButtons::quickSettle},
                                                    {kSettlePrint, &CartActionButtons::settleAndPrintBill},
                                                    {kHold, &CartActionButtons::holdOrder},
                                                    {kSettle, &CartActionButtons::settlePlacedOrder},
                                                    {kPrintBill, &CartActionButtons::printPlacedBill},
                                                    {kSplit, &CartActionButtons::splitBill}};
        const Action action = actions.value(key);
        // The member is called only while the buttons still exist, as the callback is kept by the
        // button and not by this object.
        return [self, action] {
            if (self)
                (self.data()->*action)();
        };
    };
    for (int r = 0; r < m_rows.size(); ++r) {
        const QStringList &row = m_rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QString &key = row.at(c);
            const QString label = key == kSettle ? m_settleText : l10n::tr(key.toUtf8().constData());
            auto *button =
                new CartCustomButton(label, actionOf(key), key == kHold ? red : teal, 6, m_compact ? 8 : 12, this);
            button->setObjectName(key);
            // A lone button spans the row.
            m_grid->addWidget(button, r, c, 1, row.size() == 1 ? 2 : 1);
        }
    }
    // New buttons start without a busy state, so one that is still going on has to be put back on
    // them.
    updateBusy();
}

void CartActionButtons::updateBusy()
{
    const bool placing = m_services.orders.active.isLoading();
    if (m_rows.isEmpty())
        return;
    // The place and quick settle keys occur only in the first row, so the search can stop there.
    for (const QString &key : m_rows.first()) {
        if (key == kPlace || key == kQuickSettle) {
            if (CartCustomButton *b = button(key))
                b->setBusy(placing);
        }
    }
    // Print bill sits in the first or the second row depending on whether settle is shown, so it
    // is looked up directly. Its busy state follows this widget's own flag and not the loading of
    // orders.
    if (CartCustomButton *b = button(kPrintBill))
        b->setBusy(m_billPrinting);
}

CartCustomButton *CartActionButtons::button(const QString &key) const
{
    for (CartCustomButton *b : findChildren<CartCustomButton *>(key, Qt::FindDirectChildrenOnly)) {
        // A button of the same name that has already been taken out of the grid is passed over, so
        // only the one on show is returned.
        if (m_grid->indexOf(b) >= 0)
            return b;
    }
    return nullptr;
}

// The selection object is told whether the method is dine-in and decides from that; a false result
// makes the calling action stop.
bool CartActionButtons::tableChecked() const
{
    return m_services.orders.dineIn.checkTableSelection(m_services.cart.selectedMethod() == OrderMethod::DineIn);
}

bool CartActionButtons::mayPlaceNow() const
{
    return CartValidator::canPlaceOrder(m_services.cart);
}

// Takes one of four ways, checked in this order: add a ticket to the placed order, open the settle
// screen for home delivery, open the place-order dialog, or place directly. The existing order
// must be asked for first, because home delivery and the dialog would otherwise start a new order
// for lines that belong to it.
void CartActionButtons::placeOrder()
{
    if (!mayPlaceNow() || !tableChecked())
        return;
    CartProvider &cart = m_services.cart;
    const QPointer<CartActionButtons> self(this);
    if (const std::optional<ActiveOrderModel> existing = cart.activeOrderForCart()) {
        ordering::PlaceOrderOptions options;
        // This makes the service work on the placed order instead of creating one.
        options.existingOrder = existing;
        auto task = ordering::OrderService::placeAndSettleOrder(cart, m_services.network, m_services.orders, options);
        print::OrderPrinter *printer = m_services.printer;
        QCoro::connect(std::move(task), this, [printer](std::optional<ActiveOrderModel> order) {
            // Here the ticket is printed only in printing mode 2, and only for the ticket id that
            // the returned order carries.
            if (order && printer && AppPref::getPrintingMode() == 2)
                if (auto data = ticketDataOf(*order, order->kotId))
                    QCoro::connect(printer->printKotNew(order->kotId, *data), printer, [] {});
        });
        return;
    }
    if (cart.selectedMethod() == OrderMethod::HomeDelivery) {
        if (!nav::registry().offers(nav::Id::OpenSettleScreen))
            return;
        // The checkout is shared, so its page is set back to the first before the settle screen
        // opens. It is asked for only when registered.
        if (getIt().isRegistered<CheckOutProvider>())
            getIt().get<CheckOutProvider>().setScreenIndex(0);
        // The false marks a draft from the cart; settlePlacedOrder passes true with an order that
        // is already placed.
        nav::registry().call<nav::Id::OpenSettleScreen>(DraftOrderFactory::fromCart(cart), false);
        return;
    }
    // Dine-in has its own preference, and the other one covers the rest, since home delivery has
    // already been dealt with above.
    const bool dialogOn = cart.selectedMethod() == OrderMethod::DineIn ? AppPref::getIsPlaceOrderDialogDI()
                                                                       : AppPref::getIsPlaceOrderDialogTA();
    // Without the dialog built the order is placed as a guest's.
    if (dialogOn && nav::registry().offers(nav::Id::OpenPlaceOrderDialog)) {
        // False asks for placing; holdOrder opens the same dialog with true.
        nav::registry().call<nav::Id::OpenPlaceOrderDialog>(this, false);
        return;
    }
    placeDirectly();
}

// Places without asking anything: customer details already entered are used, and an empty customer
// stands in when there are none. The order stays unsettled.
void CartActionButtons::placeDirectly()
{
    CartProvider &cart = m_services.cart;
    ordering::PlaceOrderOptions options;
    options.customerDetails = cart.pendingCustomerDetails().value_or(orders::OrderCustomerModel{});
    options.isSettled = false;
    print::OrderPrinter *printer = m_services.printer;
    auto task = ordering::OrderService::placeAndSettleOrder(cart, m_services.network, m_services.orders, options);
    // Not tied to these buttons being shown: an emptied cart hides them
    // before the order comes back, and its ticket must print all the same.
    QCoro::connect(std::move(task), this, [printer](std::optional<ActiveOrderModel> order) {
        if (order && printer && AppPref::getPrintingMode() == 2)
            if (auto data = ticketDataOf(*order, order->kotId))
                QCoro::connect(printer->printKotNew(order->kotId, *data), printer, [] {});
    });
}

// The checks run from the cart to the right to settle and then to visibility and table, so an
// empty cart ends the tap before any message about access appears.
void CartActionButtons::quickSettle()
{
    if (!mayPlaceNow())
        return;
    // An unset canSettle puts no limit on settling; only one that is set and returns false
    // refuses.
    if (m_services.canSettle && !m_services.canSettle()) {
        refuseAccess();
        return;
    }
    if (!isVisible() || !tableChecked())
        return;
    // With the preference on and the dialog offered, the payment method is chosen there. Otherwise
    // the order is settled at once with the default cash method.
    if (AppPref::getIsPaymentMethodQuickSettle() && nav::registry().offers(nav::Id::OpenQuickSettleDialog)) {
        nav::registry().call<nav::Id::OpenQuickSettleDialog>(this, m_compact);
        return;
    }
    print::OrderPrinter *printer = m_services.printer;
    auto task = ordering::OrderService::settleWithDefaultCash(m_services.cart, m_services.network, m_services.orders);
    QCoro::connect(std::move(task), this, [printer](std::optional<ActiveOrderModel> order) {
        if (!order || !printer)
            return;
        // The ticket goes first, then the bill, whatever the printing mode.
        const QPointer<print::OrderPrinter> guard(printer);
        // Pointer and order are parameters, not captures, because a coroutine keeps its parameters
        // in its own frame while captures would end with the lambda object before the printing is
        // done.
        auto printBoth = [](QPointer<print::OrderPrinter> p, ActiveOrderModel o) -> QCoro::Task<> {
            if (auto data = ticketDataOf(o, o.kotId))
                co_await p->printKotNew(o.kotId, *data);
            // The printer may have gone while the ticket was being awaited, so it is checked again
            // before the bill.
            if (p)
                co_await p->printBillNew(o.orderId, billDataOf(o), o.isOrderSettled);
        };
        QCoro::connect(printBoth(guard, *order), printer, [] {});
    });
}

// Opens the settle screen with a draft of the cart; the order is neither placed nor printed by
// this method. A missing settle screen ends it without a message, after the access and table
// checks.
void CartActionButtons::settleAndPrintBill()
{
    if (!mayPlaceNow())
        return;
    if (m_services.canSettle && !m_services.canSettle()) {
        refuseAccess();
        return;
    }
    if (!tableChecked() || !nav::registry().offers(nav::Id::OpenSettleScreen))
        return;
    if (getIt().isRegistered<CheckOutProvider>())
        getIt().get<CheckOutProvider>().setScreenIndex(0);
    nav::registry().call<nav::Id::OpenSettleScreen>(DraftOrderFactory::fromCart(m_services.cart), false);
}

void CartActionButtons::holdOrder()
{
    // Holding has a check of its own in the service instead of canPlaceOrder. The table check
    // comes second, so it is reached only when there is something to hold.
    if (!ordering::OrderService::checkSomethingToHold(m_services.cart) || !tableChecked())
        return;
    nav::registry().callIfOffered<nav::Id::OpenPlaceOrderDialog>(this, true);
}

// Needs no cart check, since it works on the placed order alone. That order is read at the tap, so
// the screen gets its present state, and nothing opens if it is gone by then.
void CartActionButtons::settlePlacedOrder()
{
    if (m_services.canSettle && !m_services.canSettle()) {
        refuseAccess();
        return;
    }
    if (getIt().isRegistered<CheckOutProvider>())
        getIt().get<CheckOutProvider>().setScreenIndex(0);
    if (const std::optional<ActiveOrderModel> placed = m_services.cart.activeOrderForCart())
        nav::registry().callIfOffered<nav::Id::OpenSettleScreen>(*placed, true);
}

void CartActionButtons::printPlacedBill()
{
    const std::optional<ActiveOrderModel> placed = m_services.cart.activeOrderForCart();
    // The flag turns away a second tap while the first bill is still on its way, so one job runs
    // at a time from these buttons.
    if (!placed || !m_services.printer || m_billPrinting)
        return;
    m_billPrinting = true;
    updateBusy();
    const QPointer<CartActionButtons> self(this);
    ordering::ActiveOrderProvider *orders = &m_services.orders.active;
    const QString orderId = placed->orderId;
    // Marked printed only when a printer took the bill, not when the job ended.
    const QPointer<ordering::ActiveOrderProvider> ordersAlive(orders);
    // Handed to the printer as a separate callback from the one for the end of the job below. It
    // holds the order id by value because `placed` ends with this method.
    const auto printed = [ordersAlive, orderId] {
        if (ordersAlive)
            QCoro::connect(ordersAlive->updateBillPrintedStatus(orderId), ordersAlive.data(), [] {});
    };
    QCoro::connect(m_services.printer->printBillNew(orderId, billDataOf(*placed), placed->isOrderSettled, printed),
                   this, [self] {
                       // The end of the job frees the button whether or not `printed` was called,
                       // so a bill that did not come out can be tried again.
                       if (self) {
                           self->m_billPrinting = false;
                           self->updateBusy();
                       }
                   });
}

// The placed order is read again at the tap; without one, or without a registered split screen,
// the tap does nothing.
void CartActionButtons::splitBill()
{
    if (const std::optional<ActiveOrderModel> placed = m_services.cart.activeOrderForCart())
        nav::registry().callIfOffered<nav::Id::OpenSplitBill>(*placed);
}
