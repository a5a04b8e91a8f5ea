#pragma once

#include "ordering_module/ordering/controller/order_parts.h"

#include "admin_module/credit_module/repository/credit_repository.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/shop/reference_models.h"
#include "ordering_module/checkout/models/customer_offer_model.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>

#include <optional>

class CartProvider;
class CheckOutCustomerProvider;
class CheckOutDeliveryProvider;
class CheckOutDiscountProvider;
class CheckOutPaymentProvider;
class CheckOutRepository;

namespace netsync {
class PosNetworkProvider;
}
namespace ordering {
class PaymentMethodsProvider;
}

// What the credit-account gate says of the chosen payment method.
enum class CreditGateResult { ok, none, insufficientCredit, notCreditCustomer, offline };

// The warning a refused credit payment shows: no value for ok and none.
struct CreditGateWarning {
    QString title;
    QString message;
};
std::optional<CreditGateWarning> creditGateWarning(CreditGateResult result);

// The bill being settled: it owns the four checkout sub-states, moves the
// order total for discounts and manual delivery charges, guards the credit
// account and performs the settlement through the order service.
class CheckOutProvider : public QObject {
    Q_OBJECT

public:
    CheckOutProvider(CheckOutRepository *repository, credit::CreditRepository *creditRepository,
                     CheckOutCustomerProvider *customer, CheckOutDeliveryProvider *delivery,
                     CheckOutDiscountProvider *discount, netsync::PosNetworkProvider *network,
                     CheckOutPaymentProvider *payment, QObject *parent = nullptr);

    // Starts settling the order; the address fields and coupons load
    // without being awaited (loadsFinished() when both are done).
    void initOrder(const orders::ActiveOrderModel &order);

    void setDiscount(double amount, const QString &couponCode = QString());
    void clearDiscount();
    void applyManualDeliveryChargeValue(double amount);
    void clearManualDeliveryCharge();
    void setSelectedOption(int option);
    void updateOrder(std::optional<orders::ActiveOrderModel> order);
    void updateOrderWithCustomerDetails(const QString &cardAuthorizationCode,
                                        const orders::OrderCustomerModel &customer, const QString &orderNotes);
    void setScreenIndex(int index);

    // The discount screen's Apply buttons and the offer's apply action: true
    // when a discount was set, false after the refusal's toast.
    bool applyCustomDiscount();
    bool applyCoupon();
    bool applyCustomerOffer(const CustomerOfferModel &offer);

    CreditGateResult evaluateCreditSelection(bool online,
                                             const std::optional<shop::OfflinePaymentMethodDataModel> &method,
                                             double amount, bool strict = false);
    // After a refusal's warning: the first payment method becomes the selected one.
    static void revertToDefaultPaymentMethod(ordering::PaymentMethodsProvider &payments);

    double roundedTotal() const;
    bool isValidPayment(double tendered) const;
    void calculateChange(double tendered);
    bool shouldPlaceOrderImmediately(const CartProvider &cart, bool isPlacedOrder) const;

    QCoro::Task<bool> processSettlement(CartProvider &cart, bool isPlacedOrder, ordering::OrderParts orders,
                                        std::optional<shop::OfflinePaymentMethodDataModel> method, double amount);

    const std::optional<orders::ActiveOrderModel> &order() const { return m_order; }
    double eligibleGroupDiscountTotal() const { return m_eligibleGroupDiscountTotal; }
    const std::optional<credit::CreditCustomer> &creditCustomer() const { return m_creditCustomer; }
    int screenIndex() const { return m_screenIndex; }
    double changeAmount() const { return m_changeAmount; }
    bool isSettling() const { return m_isSettling; }

    CheckOutCustomerProvider &customer() const { return *m_customer; }
    CheckOutDiscountProvider &discount() const { return *m_discount; }
    CheckOutDeliveryProvider &delivery() const { return *m_delivery; }
    CheckOutPaymentProvider &payment() const { return *m_payment; }

signals:
    void changed();
    void loadsFinished();

private:
    double calculateEligibleGroupDiscountTotal() const;
    void storeHeader(const orders::OrderDetailsModel &header);
    orders::OrderDetailsModel buildPaymentDetails(const std::optional<shop::OfflinePaymentMethodDataModel> &method,
                                                  double amount) const;
    QCoro::Task<> processNewSettle(const std::optional<shop::OfflinePaymentMethodDataModel> &method,
                                   ordering::OrderParts orders, CartProvider &cart, double amount);
    QCoro::Task<> processFinalSettle(const std::optional<shop::OfflinePaymentMethodDataModel> &method,
                                     ordering::OrderParts orders, double amount);
    void persistCustomerFromOrder();
    // Charges the stored credit before its first wait; the settlement leaves
    // the back end's part running.
    QCoro::Task<> pushCreditHistoryIfActive();
    QCoro::Task<> runInitialLoads();

    CheckOutRepository *m_repository;
    credit::CreditRepository *m_creditRepository;
    netsync::PosNetworkProvider *m_network;
    CheckOutCustomerProvider *m_customer;
    CheckOutDiscountProvider *m_discount;
    CheckOutDeliveryProvider *m_delivery;
    CheckOutPaymentProvider *m_payment;
    std::optional<orders::ActiveOrderModel> m_order;
    double m_eligibleGroupDiscountTotal = 0;
    std::optional<credit::CreditCustomer> m_creditCustomer;
    int m_screenIndex = 0;
    double m_changeAmount = 0;
    bool m_isSettling = false;
};
