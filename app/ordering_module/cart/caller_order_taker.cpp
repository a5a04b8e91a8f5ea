/*
 * Copies a caller's details to two places, the checkout's customer slot and the cart's pending
 * customer. A caller with a saved customer record fills both from that record; an unknown caller
 * leaves only the phone number.
 */
#include "ordering_module/cart/caller_order_taker.h"

#include "core/caller_id/caller_id_service.h"
#include "core/di/service_registry.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/order_customer_slot.h"

CartCallerOrderTaker::CartCallerOrderTaker(CartProvider *cart) : m_cart(cart) {}

void CartCallerOrderTaker::takeOrderFor(const CallerIdCall &call,
                                        const std::optional<shop::OfflineCustomerDataModel> &customer)
{
    // Both targets are checked before anything is written, so a missing cart or slot leaves the
    // other one untouched too.
    OrderCustomerSlot *checkout = getIt().find<OrderCustomerSlot>();
    if (!m_cart || !checkout)
        return;
    orders::OrderCustomerModel orderCustomer;
    if (!customer) {
        // A customer chosen for an earlier order must not be settled
        // under this caller's number.
        checkout->setSelectedOfflineCustomer(std::nullopt);
        checkout->setMobileNumber(AppPhoneNumber(call.number, QString(), QString()));
        orderCustomer.userMobile = call.number;
    } else {
        const shop::OfflineCustomerDataModel &saved = *customer;
        checkout->setSelectedOfflineCustomer(saved);
        checkout->setMobileNumber(AppPhoneNumber(saved.phoneNumber, QString(), saved.countryCode));
        if (!saved.address.isEmpty())
            checkout->setAddressFromString(saved.address);
        orderCustomer.userName = saved.name;
        orderCustomer.userMobile = saved.phoneNumber;
        orderCustomer.userCountryCode = saved.countryCode;
        orderCustomer.userEmail = saved.emailId;
        orderCustomer.userAddress = saved.address;
        // Optional fields that are absent become empty strings, as the order customer has no unset
        // state for them.
        orderCustomer.whatsappNumber = saved.whatsappNumber.value_or(QString());
        orderCustomer.whatsappCountryCode = saved.whatsappCountryCode.value_or(QString());
        orderCustomer.carNumber = saved.carNumber.value_or(QString());
    }
    // Reached from both branches; for an unknown caller the fields other than userMobile keep
    // their defaults.
    m_cart->setPendingCustomerDetails(orderCustomer);
}
