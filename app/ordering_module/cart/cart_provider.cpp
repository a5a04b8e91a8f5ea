#include "ordering_module/cart/cart_provider.h"

#include "ordering_module/cart/repository/cart_repository.h"
#include "ordering_module/cart/repository/charges_repository.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "core/prefs/app_pref.h"
#include "core/utils/tax_calculator.h"

#include <vector>

namespace {

bool isDealIndex(const QList<CartDealModel> &deals, int index)
{
    return index >= 0 && index < deals.size();
}

} // namespace

CartProvider::CartProvider(CartRepository *repository, ChargesRepository *charges,
                           CheckOutCustomerProvider *checkoutCustomer, QObject *parent)
    : QObject(parent), m_repository(repository), m_charges(charges), m_checkoutCustomer(checkoutCustomer)
{
    if (!m_repository) {
        m_ownRepository = std::make_unique<CartRepository>();
        m_repository = m_ownRepository.get();
    }
    if (!m_charges) {
        m_ownCharges = std::make_unique<ChargesRepository>();
        m_charges = m_ownCharges.get();
    }
}

CartProvider::~CartProvider() = default;

QList<CartItemModel> CartProvider::cartItems() const
{
    return m_session.items();
}

bool CartProvider::hasAnyCartContent() const
{
    return m_session.hasAnyContent();
}

bool CartProvider::hasSeatSession() const
{
    return !m_session.tableNo().isEmpty();
}

QString CartProvider::seatTableNo() const
{
    return m_session.tableNo();
}

void CartProvider::setLines(QList<CartItemModel> lines)
{
    m_session.setItems(std::move(lines));
}

void CartProvider::addToCart(const menu::MenuItemModel &item)
{
    setLines(m_repository->insertIntoCart(item, m_session.items()));
    ++m_changeCount;
    updateTotals();
    emit changed();
}

void CartProvider::addToCartWithCustomization(const QList<orders::OrderCustomDescModel> &customDesc,
                                              const QList<orders::OrderCustomizationIdModel> &customIds,
                                              const QString &customizationDetails, const menu::MenuItemModel &item,
                                              const QString &sizeId, double price, double sizePrice,
                                              const QString &sizeName, const QString &preferenceNames)
{
    setLines(m_repository->insertIntoCartWithExtras(item, m_session.items(), customDesc, customIds,
                                                    customizationDetails, price, sizePrice, sizeId, sizeName,
                                                    preferenceNames));
    ++m_changeCount;
    updateTotals();
    emit changed();
}

void CartProvider::addDealToCart(const CartDealModel &deal)
{
    QList<CartDealModel> deals = m_session.deals();
    deals.append(deal);
    m_session.setDeals(std::move(deals));
    ++m_changeCount;
    updateTotals();
    emit changed();
}

void CartProvider::addLine(const CartItemModel &line)
{
    QList<CartItemModel> lines = m_session.items();
    lines.append(line);
    setLines(std::move(lines));
    updateTotals();
    emit changed();
}

void CartProvider::updateItemQuantityByIndex(int index, int quantity)
{
    setLines(m_repository->updateQuantityByIndex(m_session.items(), index, quantity));
    updateTotals();
    emit changed();
}

void CartProvider::incrementItemByIndex(int index)
{
    setLines(m_repository->incrementQuantityByIndex(m_session.items(), index));
    updateTotals();
    emit changed();
}

void CartProvider::decrementItemByIndex(int index)
{
    setLines(m_repository->decrementQuantityByIndex(m_session.items(), index));
    updateTotals();
    emit changed();
}

void CartProvider::updateItemNoteByIndex(int index, const QString &note)
{
    setLines(m_repository->updateItemNote(m_session.items(), index, note));
    emit changed();
}

void CartProvider::updateDealQuantityByIndex(int index, int quantity)
{
    QList<CartDealModel> deals = m_session.deals();
    if (!isDealIndex(deals, index))
        return;
    if (quantity > 0)
        deals[index] = deals.at(index).copyWith(quantity);
    else
        deals.removeAt(index);
    m_session.setDeals(std::move(deals));
    updateTotals();
    emit changed();
}

void CartProvider::incrementDealByIndex(int index)
{
    const QList<CartDealModel> deals = m_session.deals();
    if (isDealIndex(deals, index))
        updateDealQuantityByIndex(index, deals.at(index).quantity + 1);
}

// Down to zero removes the deal.
void CartProvider::decrementDealByIndex(int index)
{
    const QList<CartDealModel> deals = m_session.deals();
    if (isDealIndex(deals, index))
        updateDealQuantityByIndex(index, deals.at(index).quantity - 1);
}

void CartProvider::clearCart()
{
    m_session.clearActiveBucket();
    if (m_checkoutCustomer)
        m_checkoutCustomer->clearCustomer();
    updateTotals();
    emit changed();
}

void CartProvider::resetCart()
{
    m_session.clear();
    updateTotals();
    emit changed();
}

void CartProvider::setPendingCustomerDetails(const orders::OrderCustomerModel &customer, std::optional<QString> notes)
{
    m_session.setCustomer(customer);
    m_session.setNotes(std::move(notes));
    emit changed();
}

void CartProvider::clearPendingCustomerDetails()
{
    if (!m_session.customer() && !m_session.notes())
        return;
    m_session.setCustomer(std::nullopt);
    m_session.setNotes(std::nullopt);
    emit changed();
}

void CartProvider::setActiveOrderModel(const orders::ActiveOrderModel &order)
{
    m_session.adoptOrder(order);
    emit changed();
}

void CartProvider::syncSeatOrders(const QList<orders::ActiveOrderModel> &)
{
    // Seat sessions start from the table map; until one has started there is
    // nothing to adopt.
}

QCoro::Task<> CartProvider::loadCharges(orders::OrderMethod method)
{
    auto percentTask = m_charges->getServiceChargePercentage(orders::orderMethodId(method));
    m_serviceChargePercent = co_await std::move(percentTask);
    auto labelTask = m_charges->getServiceChargeLabel(orders::orderMethodId(method));
    m_serviceChargeLabel = co_await std::move(labelTask);
}

QCoro::Task<> CartProvider::setSelectedMethod(orders::OrderMethod method)
{
    const bool changedMethod = m_selectedMethod && *m_selectedMethod != method;
    if (changedMethod) {
        if (hasSeatSession()) {
            if (*m_selectedMethod == orders::OrderMethod::DineIn)
                m_session.park();
            else if (method == orders::OrderMethod::DineIn)
                m_session.unpark();
        } else {
            m_session.setCustomer(std::nullopt);
            m_session.setNotes(std::nullopt);
        }
    }
    m_selectedMethod = method;
    auto load = loadCharges(method);
    co_await std::move(load);
    updateTotals();
    updateActiveOrderServiceCharge();
    emit changed();
}

QCoro::Task<> CartProvider::loadDefaultOrderMethod()
{
    if (AppPref::getIsTakeAway())
        m_selectedMethod = orders::OrderMethod::TakeAway;
    else if (AppPref::getIsDineIn())
        m_selectedMethod = orders::OrderMethod::DineIn;
    else if (AppPref::getIsHomeDelivery())
        m_selectedMethod = orders::OrderMethod::HomeDelivery;
    if (m_selectedMethod) {
        const orders::OrderMethod method = *m_selectedMethod;
        auto load = loadCharges(method);
        co_await std::move(load);
    }
    updateTotals();
    emit changed();
}

QCoro::Task<> CartProvider::refreshCharges()
{
    if (!m_selectedMethod)
        co_return;
    const orders::OrderMethod method = *m_selectedMethod;
    auto load = loadCharges(method);
    co_await std::move(load);
    updateTotals();
    emit changed();
}

QCoro::Task<> CartProvider::recallOrderToCart(std::optional<orders::OrderCustomerModel> customer,
                                              std::optional<QList<CartDealModel>> deals,
                                              QList<CartItemModel> lines, orders::OrderMethod method,
                                              std::optional<QString> notes)
{
    m_session.setItems(lines);
    m_session.setDeals(deals.value_or(QList<CartDealModel>{}));
    m_session.setOrder(std::nullopt);
    m_session.setCustomer(customer);
    m_session.setNotes(notes);
    m_selectedMethod = method;
    auto load = loadCharges(method);
    co_await std::move(load);
    updateTotals();
    updateActiveOrderServiceCharge();
    emit changed();
}

void CartProvider::updateTotals()
{
    const QList<CartItemModel> lines = m_session.items();
    const QList<CartDealModel> deals = m_session.deals();
    const auto amountOf = [](const CartItemModel &line) { return line.itemCartSubTotal; };
    const auto taxesOf = [](const CartItemModel &line) -> const QList<orders::OrderItemTaxModel> & {
        return line.itemTax;
    };
    m_subTotal = TaxCalculator::calculateSubTotal(lines, amountOf);
    m_taxAmount = TaxCalculator::calculateTaxAmount(lines, amountOf, taxesOf);
    m_taxSummary = TaxCalculator::generateTaxSummary<orders::OrderTaxModel>(lines, amountOf, taxesOf);

    m_dealSubTotal = 0;
    m_dealTaxAmount = 0;
    struct DealTaxRow {
        QString key;
        orders::OrderTaxModel row;
    };
    std::vector<DealTaxRow> rows;
    for (const CartDealModel &deal : deals) {
        m_dealSubTotal += deal.subTotal();
        for (const menu::MenuDealTaxModel &tax : deal.taxList) {
            // Only the deal's own price is taxed, not the extras of its items.
            const double amount = tax.taxpercentage.value_or(0) * deal.dealPrice / 100 * deal.quantity;
            const QString type = QString::number(tax.taxType.value_or(0));
            const QString key = tax.taxName.value_or(QString()) + QLatin1Char('_') + type;
            auto it = std::find_if(rows.begin(), rows.end(), [&](const DealTaxRow &r) { return r.key == key; });
            if (it == rows.end()) {
                orders::OrderTaxModel row;
                row.taxName = tax.taxName.value_or(QString());
                row.taxType = type;
                row.taxPercentage = tax.taxpercentage.value_or(0);
                row.taxAmount = amount;
                rows.push_back({key, row});
            } else {
                it->row.taxAmount += amount;
            }
            if (tax.taxType.value_or(0) == 0)
                m_dealTaxAmount += amount;
        }
    }
    m_dealTaxSummary.clear();
    for (const DealTaxRow &r : rows)
        m_dealTaxSummary.append(r.row);

    m_serviceCharge = (m_subTotal + m_dealSubTotal) * m_serviceChargePercent / 100;
    m_total = m_subTotal + m_taxAmount + m_dealSubTotal + m_dealTaxAmount + m_serviceCharge;
}

void CartProvider::updateActiveOrderServiceCharge()
{
    const std::optional<orders::ActiveOrderModel> order = m_session.order();
    if (!order)
        return;
    const orders::OrderDetailsModel &header = order->orderDetails;
    const double subtotal = header.subtotalAmount;
    double addedTax = 0;
    for (const orders::OrderTaxModel &tax : order->taxList) {
        if (tax.taxType == QLatin1String("0"))
            addedTax += tax.taxAmount;
    }
    const double serviceCharge = m_serviceChargePercent * subtotal / 100;
    const double total = subtotal + addedTax + serviceCharge + header.deliveryCharges + header.paymentCharges
                         - header.discountedAmount - header.onlineDiscountAmount;
    orders::OrderDetailsModel::Changes headerChanges;
    headerChanges.serviceCharge = serviceCharge;
    headerChanges.totalAmount = total;
    orders::ActiveOrderModel::Changes orderChanges;
    orderChanges.orderDetails = header.copyWith(headerChanges);
    orderChanges.orderTotalAmount = total;
    m_session.setOrder(order->copyWith(orderChanges));
}

QMetaObject::Connection CartProvider::onCartChanged(QObject *receiver, std::function<void()> slot)
{
    return connect(this, &CartProvider::changed, receiver, std::move(slot));
}
