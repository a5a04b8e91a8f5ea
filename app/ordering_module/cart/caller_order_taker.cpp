#include "ordering_module/cart/caller_order_taker.h"

#include "core/caller_id/caller_id_service.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"

CartCallerOrderTaker::CartCallerOrderTaker(CartProvider *cart, CheckOutCustomerProvider *checkout)
    : m_cart(cart), m_checkout(checkout)
{
}

void CartCallerOrderTaker::takeOrderFor(const CallerIdCall &call,
                                        const std::optional<shop::OfflineCustomerDataModel> &customer)
{
    if (!m_cart || !m_checkout)
        return;
    orders::OrderCustomerModel orderCustomer;
    if (!customer) {
        // A customer chosen for an earlier order must not be settled
        // under this caller's number.
        m_checkout->setSelectedOfflineCustomer(std::nullopt);
        m_checkout->setMobileNumber(AppPhoneNumber(call.number, QString(), QString()));
        orderCustomer.userMobile = call.number;
    } else {
        const shop::OfflineCustomerDataModel &saved = *customer;
        m_checkout->setSelectedOfflineCustomer(saved);
        m_checkout->setMobileNumber(AppPhoneNumber(saved.phoneNumber, QString(), saved.countryCode));
        if (!saved.address.isEmpty())
            m_checkout->setAddressFromString(saved.address);
        orderCustomer.userName = saved.name;
        orderCustomer.userMobile = saved.phoneNumber;
        orderCustomer.userCountryCode = saved.countryCode;
        orderCustomer.userEmail = saved.emailId;
        orderCustomer.userAddress = saved.address;
        orderCustomer.whatsappNumber = saved.whatsappNumber.value_or(QString());
        orderCustomer.whatsappCountryCode = saved.whatsappCountryCode.value_or(QString());
        orderCustomer.carNumber = saved.carNumber.value_or(QString());
    }
    m_cart->setPendingCustomerDetails(orderCustomer);
}
