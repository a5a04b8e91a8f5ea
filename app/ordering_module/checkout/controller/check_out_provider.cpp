/*
 * Runs the settlement of one order: initOrder takes the order and hands its parts to the customer,
 * discount, delivery and payment providers, and later changes to discount or delivery charge are
 * written into the order header here. Every such change passes through storeHeader, which keeps
 * the payment provider's total in step. processSettlement then stores a new sale or closes a
 * placed order, clears the cart and starts the customer and credit follow-ups without waiting for
 * them. The order is optional, so the public steps check for it first, while the private helpers
 * for header and settlement rely on that check.
 */
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "core/utils/app_clock.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "core/utils/date_text.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/helper/discount_rules.h"
#include "ordering_module/checkout/repository/check_out_repository.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/kitchen_display_provider.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "ordering_module/ordering/controller/table_state_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/past_order_sync.h"
#include "ordering_module/ordering/service/order_service.h"
#include "shared/country/country_code_helper.h"
#include "shared/country/country_data.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

#include <cmath>
#include <exception>

using ordering::OrderService;
using orders::ActiveOrderModel;
using orders::OrderDetailsModel;

namespace {

QString prefText(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// A preference that is missing or not a whole number reads as 0.
int prefNumber(const std::optional<QString> &value)
{
    bool ok = false;
    const int number = value.value_or(QString()).toInt(&ok);
    return ok ? number : 0;
}

// Brings an amount to the decimals the shop displays, so that comparisons and change agree with
// the figures on the screen.
double readBack(double amount)
{
    return AppUtils::roundPrice(amount, AppUtils::decimalPoint());
}

// The country comes from the dial code, then from the shop's setting, then "IN". The dial code is
// looked up again from that country, so a number stored without a usable code gets the shop's. The
// result holds a value even for an empty number.
std::optional<AppPhoneNumber> phoneOf(const QString &number, const QString &dialCode)
{
    const QString iso = CountryCodeHelper::getIsoFromDialCode(dialCode).value_or(
        AppPref::getShopCountryCode().value_or(QStringLiteral("IN")));
    return AppPhoneNumber(number, iso, CountryData::dialCodeForIso(iso));
}

// "-" is the stored form of "not set"; storedCustomerText reads it back that way.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// The method is recognised by its name, in any letter case but otherwise exactly, so renaming it
// switches the credit gate off for it.
bool isCreditAccount(const std::optional<shop::OfflinePaymentMethodDataModel> &method)
{
    return method && method->paymentMethodName.toLower() == QLatin1String("credit account");
}

}   // namespace

// Gives a warning only for the three refusals; ok and none both mean there is nothing to tell the
// cashier.
std::optional<CreditGateWarning> creditGateWarning(CreditGateResult result)
{
    switch (result) {
    case CreditGateResult::insufficientCredit:
        return CreditGateWarning{l10n::tr("order_detail_insufficient_credit"),
                                 l10n::tr("order_detail_insufficient_credit_message")};
    case CreditGateResult::notCreditCustomer:
        return CreditGateWarning{l10n::tr("order_detail_not_a_credit_customer"),
                                 l10n::tr("order_detail_not_a_credit_customer_message")};
    case CreditGateResult::offline:
        return CreditGateWarning{l10n::tr("order_detail_internet_required"),
                                 l10n::tr("order_detail_credit_needs_internet_message")};
    case CreditGateResult::ok:
    case CreditGateResult::none:
        break;
    }
    return std::nullopt;
}

CheckOutProvider::CheckOutProvider(CheckOutRepository *repository, credit::CreditRepository *creditRepository,
                                   CheckOutCustomerProvider *customer, CheckOutDeliveryProvider *delivery,
                                   CheckOutDiscountProvider *discount, netsync::PosNetworkProvider *network,
                                   CheckOutPaymentProvider *payment, QObject *parent)
    : QObject(parent), m_repository(repository), m_creditRepository(creditRepository), m_network(network),
      m_customer(customer), m_discount(discount), m_delivery(delivery), m_payment(payment)
{
}

// The order has to be stored before the discount base is calculated, because the calculation reads
// m_order, and the base has to exist before the discount provider is started with it. The credit
// customer is dropped first, so a gate passed for the previous order cannot charge this one.
void CheckOutProvider::initOrder(const ActiveOrderModel &order)
{
    m_order = order;
    m_creditCustomer.reset();
    m_changeAmount = 0;
    m_eligibleGroupDiscountTotal = calculateEligibleGroupDiscountTotal();
    const orders::OrderCustomerModel &customer = order.customerDetails;
    m_customer->init(phoneOf(customer.userMobile, customer.userCountryCode), customer.userAddress,
                     phoneOf(customer.whatsappNumber, customer.whatsappCountryCode));
    m_discount->init(int(order.orderDetails.deliveryMethodId), m_eligibleGroupDiscountTotal);
    bool ok = false;
    const int driverId = order.orderDetails.driverId.toInt(&ok);
    // A driver id that is empty or not a number is passed on as 0.
    m_delivery->init(ok ? driverId : 0, order.orderDetails.driverName);
    m_payment->init(order.orderDetails.totalAmount);
    // Not awaited: the screen can show the order at once and hears loadsFinished() when both loads
    // are through.
    runInitialLoads();
    emit changed();
}

QCoro::Task<> CheckOutProvider::runInitialLoads()
{
    // The provider may be destroyed while the loads are waiting; the pointer is then null and no
    // signal is sent from a dead object.
    QPointer<CheckOutProvider> self(this);
    // Each load tells its own failures; the pair only goes on to the screen.
    Operation operation = loggedOperation(this, QStringLiteral("initOrder parallel fetch error: "), std::nullopt);
    // A coroutine lambda reads its captures from the closure object, not from its own frame, so
    // the closure has to live until the coroutine ends. Here it is a local that outlasts the
    // co_await below.
    auto work = [this]() -> QCoro::Task<> {
        // Both loads are started before either is awaited, so neither has to wait for the other to
        // begin.
        auto fields = m_customer->fetchEnableFields();
        auto coupons = m_discount->fetchCoupons();
        co_await std::move(fields);
        co_await std::move(coupons);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    if (self) {
        emit changed();
        emit loadsFinished();
    }
}

// Adds up what a discount may be calculated on, which can be less than the order total. Two items
// at 50 and one deal at 120 with applyDiscount 1 give 2 * 50 + 120 = 220; if the items are
// excluded, 120 remains. Without an order the base is 0, and without a repository nothing is
// excluded.
double CheckOutProvider::calculateEligibleGroupDiscountTotal() const
{
    if (!m_order)
        return 0;
    const QList<shop::GroupDiscountDataModel> exclusions =
        m_repository ? m_repository->getGroupDiscounts() : QList<shop::GroupDiscountDataModel>{};
    double base = 0;
    for (const orders::OrderKotModel &kot : m_order->kotList) {
        for (const orders::OrderItemModel &item : kot.itemList) {
            if (!shop::isExcludedFromGroupDiscount(exclusions, item.orderItemId, QString::number(item.itemCategoryId)))
                base += item.orderItemPrice * double(item.orderItemQty);
        }
        for (const orders::OrderDealModel &deal : kot.deals) {
            if (deal.applyDiscount != 1)
                continue;
            // withCustomizePrice replaces the plain deal price when it is above 0; the two are not
            // added.
            const double price = deal.withCustomizePrice > 0 ? deal.withCustomizePrice : deal.orderDealPrice;
            base += price * double(deal.orderDealQty);
        }
    }
    return base;
}

// Requires an order. Callers hold a reference into m_order->orderDetails, which shows the new
// values after this call, so they must finish every calculation with the old header before it.
void CheckOutProvider::storeHeader(const OrderDetailsModel &header)
{
    ActiveOrderModel::Changes changes;
    changes.orderDetails = header;
    m_order = m_order->copyWith(changes);
    m_payment->setOrderTotal(header.totalAmount);
}

// Puts the previous discount back before taking the new one, so discounts replace each other and
// do not stack: with a total of 90 after a discount of 10, a new discount of 20 gives 90 + 10 - 20
// = 80. The offer ids come from the current selection and are 0 when no customer offer is chosen.
void CheckOutProvider::setDiscount(double amount, const QString &couponCode)
{
    if (!m_order)
        return;
    const OrderDetailsModel &old = m_order->orderDetails;
    const std::optional<CustomerOfferModel> &offer = m_discount->selectedCustomerOffer();
    OrderDetailsModel::Changes changes;
    changes.totalAmount = old.totalAmount + old.discountedAmount - amount;
    changes.discountedAmount = amount;
    changes.couponCode = couponCode;
    changes.offerId = offer ? offer->offerId : 0;
    changes.offerUserId = offer ? offer->userId : 0;
    storeHeader(old.copyWith(changes));
    m_discount->onDiscountApplied(amount);
    emit changed();
}

// Reverses setDiscount: a total of 80 with a discount of 20 returns to 100. The coupon code and
// offer ids go as well, so the header does not name a discount that is no longer in the total.
void CheckOutProvider::clearDiscount()
{
    if (!m_order)
        return;
    const OrderDetailsModel &old = m_order->orderDetails;
    OrderDetailsModel::Changes changes;
    changes.totalAmount = old.totalAmount + old.discountedAmount;
    changes.discountedAmount = 0.0;
    changes.couponCode = QString();
    changes.offerId = 0;
    changes.offerUserId = 0;
    storeHeader(old.copyWith(changes));
    m_discount->onDiscountCleared();
    emit changed();
}

// Replaces the charge in the total instead of adding to it: a total of 110 that includes a charge
// of 10 becomes 110 - 10 + 30 = 130 for a new charge of 30.
void CheckOutProvider::applyManualDeliveryChargeValue(double amount)
{
    if (!m_order)
        return;
    const OrderDetailsModel &old = m_order->orderDetails;
    OrderDetailsModel::Changes changes;
    changes.totalAmount = old.totalAmount - old.deliveryCharges + amount;
    changes.deliveryCharges = amount;
    storeHeader(old.copyWith(changes));
    m_delivery->onDeliveryChargeApplied(amount);
    emit changed();
}

// Takes the header's current charge out of the total and sets it to 0, so calling it again changes
// no amount.
void CheckOutProvider::clearManualDeliveryCharge()
{
    if (!m_order)
        return;
    const OrderDetailsModel &old = m_order->orderDetails;
    OrderDetailsModel::Changes changes;
    changes.totalAmount = old.totalAmount - old.deliveryCharges;
    changes.deliveryCharges = 0.0;
    storeHeader(old.copyWith(changes));
    m_delivery->onDeliveryChargeCleared();
    emit changed();
}

// Paying later excludes split payment, discount and delivery charge, so choosing it removes all
// three and raises or lowers the total accordingly. Going back to pay now does not restore them.
void CheckOutProvider::setSelectedOption(int option)
{
    m_payment->setSelectedOption(option);
    if (option == CheckOutPaymentProvider::kPayLater) {
        m_payment->setIsSplitPayment(false);
        clearDiscount();
        clearManualDeliveryCharge();
    }
    emit changed();
}

// With no order the payment provider keeps its last total; only a present order updates it.
void CheckOutProvider::updateOrder(std::optional<ActiveOrderModel> order)
{
    m_order = std::move(order);
    if (m_order)
        m_payment->setOrderTotal(m_order->orderDetails.totalAmount);
    emit changed();
}

// Every kitchen ticket of the order receives the same note. No amount changes here, so the payment
// total needs no update.
void CheckOutProvider::updateOrderWithCustomerDetails(const QString &cardAuthorizationCode,
                                                      const orders::OrderCustomerModel &customer,
                                                      const QString &orderNotes)
{
    if (!m_order)
        return;
    QList<orders::OrderKotModel> kots = m_order->kotList;
    for (orders::OrderKotModel &kot : kots)
        kot.orderNotes = orderNotes;
    OrderDetailsModel::Changes header;
    header.cardAuthorizationCode = cardAuthorizationCode;
    ActiveOrderModel::Changes changes;
    changes.customerDetails = customer;
    changes.kotList = kots;
    changes.orderDetails = m_order->orderDetails.copyWith(header);
    m_order = m_order->copyWith(changes);
    emit changed();
}

void CheckOutProvider::setScreenIndex(int index)
{
    m_screenIndex = index;
    emit changed();
}

bool CheckOutProvider::applyCustomDiscount()
{
    // The outcome holds either a refusal with its message or the amount. On a refusal the order
    // keeps the discount it had.
    const DiscountOutcome outcome = customDiscount(m_discount->discountType(), m_discount->discountAmount(),
                                                   m_discount->discountPercentage(), m_eligibleGroupDiscountTotal);
    if (const auto *refusal = std::get_if<DiscountRefusal>(&outcome)) {
        CustomToast::showFailedCustomToast(refusal->message);
        return false;
    }
    setDiscount(std::get<double>(outcome));
    return true;
}

bool CheckOutProvider::applyCoupon()
{
    const std::optional<shop::CouponModel> &coupon = m_discount->selectedCoupon();
    if (!coupon) {
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_please_select_a_coupon_first"));
        return false;
    }
    setDiscount(coupon->discountFor(m_eligibleGroupDiscountTotal));
    return true;
}

bool CheckOutProvider::applyCustomerOffer(const CustomerOfferModel &offer)
{
    // The offer must be selected before setDiscount runs, because setDiscount reads the offer and
    // user ids from the discount provider.
    m_discount->selectCustomerOffer(offer);
    const double percentage = offer.percentage();
    // An offer without a title gets a code from its rounded percentage: 12.5 becomes "13% OFF".
    // The discount itself uses the unrounded percentage.
    const QString code = offer.offerTitle.isEmpty()
                             ? QString::number(qint64(std::llround(percentage))) + QStringLiteral("% OFF")
                             : offer.offerTitle;
    setDiscount(offerDiscount(percentage, m_eligibleGroupDiscountTotal), code);
    return true;
}

// Decides whether the chosen method may be used for this amount. Other methods give none; a credit
// account needs a connection, a chosen customer with a numeric id, a credit record for that id and
// enough credit. With no customer chosen, strict decides between a refusal and none, so a lenient
// call lets the method be picked before the customer. An amount equal to the available credit
// passes: 500 against 500 is ok.
CreditGateResult
CheckOutProvider::evaluateCreditSelection(bool online, const std::optional<shop::OfflinePaymentMethodDataModel> &method,
                                          double amount, bool strict)
{
    // Every answer goes through here, so m_creditCustomer is set only while the latest answer is
    // ok. pushCreditHistoryIfActive charges whoever is left in it.
    const auto answer = [this](CreditGateResult result) {
        if (result != CreditGateResult::ok)
            m_creditCustomer.reset();
        emit changed();
        return result;
    };
    if (!isCreditAccount(method))
        return answer(CreditGateResult::none);
    if (!online)
        return answer(CreditGateResult::offline);
    const std::optional<shop::OfflineCustomerDataModel> &chosen = m_customer->selectedOfflineCustomer();
    if (!chosen)
        return answer(strict ? CreditGateResult::notCreditCustomer : CreditGateResult::none);
    bool ok = false;
    const int id = chosen->customerId.value_or(QString()).toInt(&ok);
    const std::optional<credit::CreditCustomer> found =
        ok && m_creditRepository ? m_creditRepository->getCreditCustomerById(id) : std::nullopt;
    if (!found)
        return answer(CreditGateResult::notCreditCustomer);
    if (amount > found->availableCredit)
        return answer(CreditGateResult::insufficientCredit);
    m_creditCustomer = found;
    return answer(CreditGateResult::ok);
}

// With an empty method list the current selection stays as it is.
void CheckOutProvider::revertToDefaultPaymentMethod(ordering::PaymentMethodsProvider &payments)
{
    const QList<shop::OfflinePaymentMethodDataModel> methods = payments.paymentMethods();
    if (!methods.isEmpty())
        payments.setSelectedPaymentMethod(methods.first());
}

double CheckOutProvider::roundedTotal() const
{
    return AppUtils::getRoundOffValue(m_order ? m_order->orderDetails.totalAmount : 0.0);
}

// Compares at the shop's decimals, so an exact payment is not refused over digits the cashier
// cannot see. Without an order no payment is valid.
bool CheckOutProvider::isValidPayment(double tendered) const
{
    if (!m_order)
        return false;
    return readBack(tendered) >= readBack(roundedTotal());
}

// The outer rounding removes the binary remainder that a subtraction such as 50.10 - 41.25 can
// leave. A tender below the total gives a negative change; isValidPayment is the test for that
// case.
void CheckOutProvider::calculateChange(double tendered)
{
    if (!m_order)
        return;
    // Both as shown: paying the shown total exactly leaves no change, also
    // when the total itself has a further decimal (41.245 shown as 41.25).
    m_changeAmount = readBack(readBack(tendered) - readBack(roundedTotal()));
    emit changed();
}

// Only a home delivery that is paid later and not yet placed qualifies.
bool CheckOutProvider::shouldPlaceOrderImmediately(const CartProvider &cart, bool isPlacedOrder) const
{
    return m_payment->selectedOption() == CheckOutPaymentProvider::kPayLater
           && cart.selectedMethod() == orders::OrderMethod::HomeDelivery && !isPlacedOrder;
}

// Returns true only when the whole sequence went through. A placed order is first checked against
// the active orders and the main device, then closed by processFinalSettle; a new sale goes
// through processNewSettle. The cart is cleared only after that step returns, so a settlement that
// throws there leaves the cart as it was.
QCoro::Task<bool> CheckOutProvider::processSettlement(CartProvider &cart, bool isPlacedOrder,
                                                      ordering::OrderParts orders,
                                                      std::optional<shop::OfflinePaymentMethodDataModel> method,
                                                      double amount)
{
    // A second call while the first is waiting ends here, so one order is not settled twice by a
    // double tap.
    if (!m_order || m_isSettling)
        co_return false;
    if (isPlacedOrder) {
        // Settled or removed on another device since it was opened here:
        // taking the money again would print a second paid bill.
        if (!orders.active.isStored(m_order->orderId)) {
            cart.letGoOfOrder(m_order->orderId);
            CustomToast::showFailedCustomToast(l10n::tr("order_detail_order_closed_elsewhere"));
            co_return false;
        }
        // A terminal cut off from its main device cannot know whether an
        // order the main device has was settled there meanwhile; one made
        // here during the cut is its own.
        if (m_network && m_network->isTerminalWithoutMain() && m_network->mainKnowsOrder(m_order->orderId)) {
            CustomToast::showFailedCustomToast(l10n::tr("order_detail_settle_needs_main_device"));
            co_return false;
        }
    }
    // Set before the first co_await; a wait between the check above and this line would let a
    // second call in.
    m_isSettling = true;
    orders.active.setLoading(true);
    bool settled = false;
    try {
        // Read before clearCart, because the choice after it depends on the state the cart had
        // during the sale.
        const bool hadSeatSession = cart.hasSeatSession();
        if (isPlacedOrder)
            co_await processFinalSettle(method, orders, amount);
        else
            co_await processNewSettle(method, orders, cart, amount);
        cart.clearCart();
        if (hadSeatSession)
            co_await orders.active.loadAllActiveOrders();
        else
            orders.dineIn.setSelectedTableNumber(QString());
        CustomToast::showCustomToast(l10n::tr("order_detail_order_settled_successfully"));
        persistCustomerFromOrder();
        // The stored credit is charged at once; the back end hears of it on its own time.
        auto pushing = pushCreditHistoryIfActive();
        // Dropping the handle does not stop the work: a QCoro task starts at once and runs on
        // without it. The credit customer and total are read before its first wait.
        Q_UNUSED(pushing);
        // The next guest starts from the shop's default, not from this
        // guest's method (a sale on account has no customer chosen yet).
        revertToDefaultPaymentMethod(orders.payments);
        settled = true;
    } catch (...) {
        qWarning().noquote() << "processSettlement ERROR ::: " + failureText(std::current_exception());
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_failed_to_settle_order_please_try_again"));
    }
    // Placed after the catch so that success and failure both release the guard and the loading
    // state; otherwise no further settlement could start.
    m_isSettling = false;
    orders.active.setLoading(false);
    co_return settled;
}

// Returns a changed copy of the header and leaves m_order alone; an order must be present. With
// split payment the header carries no single method and a paid amount of 0, whatever method and
// amount were passed in.
OrderDetailsModel
CheckOutProvider::buildPaymentDetails(const std::optional<shop::OfflinePaymentMethodDataModel> &method,
                                      double amount) const
{
    OrderDetailsModel::Changes changes;
    if (m_payment->isSplitPayment()) {
        changes.paidAmount = 0.0;
        changes.paymentMethodId = 0;
        changes.paymentMethod = QString();
    } else {
        changes.paidAmount = amount;
        changes.paymentMethodId = method ? qint64(method->id) : 0;
        changes.paymentMethod = method ? method->paymentMethodName : QString();
    }
    // The delivery time is overwritten with the moment of settlement.
    changes.deliveryDatetime = DateText::format(appclock::now(), QStringLiteral("dd MMM yyyy hh:mm a"));
    changes.decimalPoint = QString::number(AppUtils::decimalPoint());
    changes.currency = prefText(AppPref::getShopCurrency());
    changes.deviceType = QStringLiteral("0");
    const std::optional<int> driverId = m_delivery->driverId();
    changes.driverId = driverId ? QString::number(*driverId) : QString();
    changes.driverName = m_delivery->driverName().value_or(QString());
    return m_order->orderDetails.copyWith(changes);
}

// Gives the sale its ids, completes the header, stores the order as active and announces it. After
// that it either stays active for the kitchen or moves straight to the past orders.
QCoro::Task<> CheckOutProvider::processNewSettle(const std::optional<shop::OfflinePaymentMethodDataModel> &method,
                                                 ordering::OrderParts orders, CartProvider &cart, double amount)
{
    const QString kotId = co_await OrderService::getKotId();
    const QString orderId = co_await OrderService::getOrderId();
    OrderDetailsModel header = buildPaymentDetails(method, amount);
    // Table, floor and section are filled in only for dine-in and only when the selected table is
    // known; otherwise the header keeps what it had.
    if (header.deliveryMethodId == qint64(orders::OrderMethod::DineIn)) {
        const QString tableNo = orders.dineIn.selectedTableNumber();
        if (const std::optional<shop::TableInfo> table = orders.tables.getTableData(tableNo)) {
            OrderDetailsModel::Changes changes;
            changes.tableNo = tableNo;
            changes.floorName = table->floor.value_or(QString());
            changes.sectionName = table->sectionName;
            changes.childName = table->childName;
            // An order tied to a seat counts as one guest; one for the whole table takes the count
            // from the guest dialog.
            changes.noOfPerson = header.seatNo > 0 ? 1 : orders.dineIn.selectPersonDialogGuestCount();
            header = header.copyWith(changes);
        }
    }
    QList<orders::OrderKotModel> kots;
    // A new sale goes out with a single ticket, the first, under the new id. An empty list stays
    // empty.
    if (!m_order->kotList.isEmpty()) {
        orders::OrderKotModel first = m_order->kotList.first();
        first.kotId = kotId;
        kots.append(first);
    }
    ActiveOrderModel::Changes changes;
    changes.orderId = orderId;
    changes.kotId = kotId;
    changes.shopId = prefText(AppPref::getShopId());
    changes.isOrderSettled = true;
    changes.captainName = prefText(AppPref::getUserName());
    changes.orderTotalAmount = AppUtils::getRoundOffValue(header.totalAmount);
    changes.orderDetails = header;
    changes.kotList = kots;
    m_order = m_order->copyWith(changes);
    // The copy keeps the following steps on the same order even if m_order is replaced during one
    // of the waits.
    const ActiveOrderModel order = *m_order;

    // The order is stored here before other devices and the table view hear of it.
    co_await orders.active.insertIntoActiveOrder(order);
    OrderService::broadcastUpsert(order, m_network);
    if (!order.orderDetails.tableNo.isEmpty())
        orders.tables.updateTablesOfText(order.orderDetails.tableNo, ordering::TableStatus::cooking, order.orderId);
    // With a kitchen ticket wanted, or for home delivery, the settled order remains among the
    // active ones while it is prepared. In the other case there is nothing to prepare, so it is
    // moved at once and the active list is loaded again without it.
    if (AppPref::getGenerateKotForSettle() || cart.selectedMethod() == orders::OrderMethod::HomeDelivery) {
        orders.kitchen.sendNewKotToKdsInBackground(order, QStringLiteral("place order"));
        // Paid now: the back end hears of the sale while the kitchen works on it.
        orders.uploads.syncPosOrderInBackground(OrderService::pastOrderOf(order));
    } else {
        co_await OrderService::moveActiveToPastOrder(order, m_network, orders);
        co_await orders.active.loadAllActiveOrders();
    }
}

// Closes an order that was placed earlier: its order id, tickets and table stay as they are, and
// only the header, the settled mark and the rounded total change before it moves to the past
// orders.
QCoro::Task<> CheckOutProvider::processFinalSettle(const std::optional<shop::OfflinePaymentMethodDataModel> &method,
                                                   ordering::OrderParts orders, double amount)
{
    const OrderDetailsModel header = buildPaymentDetails(method, amount);
    ActiveOrderModel::Changes changes;
    changes.isOrderSettled = true;
    changes.orderTotalAmount = AppUtils::getRoundOffValue(header.totalAmount);
    // The order stays its captain's; who settled it goes up with the upload.
    if (m_order->captainName.trimmed().isEmpty())
        changes.captainName = prefText(AppPref::getUserName());
    changes.orderDetails = header;
    m_order = m_order->copyWith(changes);
    co_await OrderService::moveActiveToPastOrder(*m_order, m_network, orders);
}

namespace {

// The settlement does not wait for the back end: a customer it cannot reach
// stays stored, unsent, for the register's next sync.
QCoro::Task<> saveCustomer(CheckOutRepository *repository, customerdetails::CustomerModel customer)
{
    // Nobody awaits this task, so an exception that left it would go unnoticed; it is caught and
    // logged here.
    try {
        auto inserting = repository->insertCustomer(std::move(customer));
        const customerdetails::InsertResult result = co_await std::move(inserting);
        if (result.end == customerdetails::InsertResult::End::Failed)
            qWarning().noquote() << "persistCustomerFromOrder failed: " + result.error;
    } catch (...) {
        qWarning().noquote() << "persistCustomerFromOrder failed: " + failureText(std::current_exception());
    }
}

}   // namespace

// Stores the order's customer for later orders. Orders without a mobile number, or with the name
// "guest" in any letter case, are skipped.
void CheckOutProvider::persistCustomerFromOrder()
{
    if (!m_order || !m_repository)
        return;
    const orders::OrderCustomerModel &c = m_order->customerDetails;
    if (c.userMobile.trimmed().isEmpty() || c.userName.trimmed().toLower() == QLatin1String("guest"))
        return;
    customerdetails::CustomerModel customer;
    customer.shopId = prefNumber(AppPref::getShopId());
    customer.name = c.userName;
    customer.phoneNumber = c.userMobile;
    customer.emailId = orDash(c.userEmail);
    customer.countryCode = orDash(c.userCountryCode);
    customer.address = orDash(c.userAddress);
    customer.whatsappNumber = orDash(c.whatsappNumber);
    customer.whatsappCountryCode = orDash(c.whatsappCountryCode);
    customer.carNumber = orDash(c.carNumber);
    // Stored on the terminal before the first wait, unless a register sync is running.
    auto saving = saveCustomer(m_repository, std::move(customer));
    Q_UNUSED(saving);
}

// Charges the sale to the customer who passed evaluateCreditSelection; without one it does
// nothing. The stored credit is reduced first, then the history is sent, and a failure to send
// does not undo the settlement.
QCoro::Task<> CheckOutProvider::pushCreditHistoryIfActive()
{
    if (!m_creditCustomer)
        co_return;
    // Copied and then cleared before anything else happens, so a second call finds no customer and
    // the sale is charged once.
    const credit::CreditCustomer customer = *m_creditCustomer;
    m_creditCustomer.reset();
    if (!m_creditRepository)
        co_return;
    // The gate reads the stored copy: without this, sale after sale would
    // pass against the credit the last download showed.
    m_creditRepository->chargeStoredCredit(customer.tablorixCustomerId, m_order ? m_order->orderId : QString(),
                                           roundedTotal());
    // The sale is settled already: the back end hears of it when it can.
    Operation operation = loggedOperation(this, QStringLiteral("pushCreditHistoryIfActive failed: "), std::nullopt);
    // The id is captured by value because the member it came from is already cleared; the closure
    // stays a local until the wait below has ended.
    auto work = [this, customerId = customer.tablorixCustomerId]() -> QCoro::Task<> {
        auto sending = m_creditRepository->resendCustomerAfterSale(customerId);
        co_await std::move(sending);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
}
