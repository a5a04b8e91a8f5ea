#pragma once

#include "local_database_source/models/shop/people_models.h"
#include "shared/phone_field/app_phone_number.h"

#include <QString>

#include <optional>

// The customer the order at the counter is settled under, which the checkout
// keeps: the cart clears it with the cart, and a caller's "Take Order" fills
// it in. Declared here, below the checkout that implements it and registers
// it in the service registry, so that the cart needs nothing of the checkout.
class OrderCustomerSlot {
public:
    virtual ~OrderCustomerSlot() = default;

    virtual void setMobileNumber(std::optional<AppPhoneNumber> number) = 0;
    virtual void setSelectedOfflineCustomer(std::optional<shop::OfflineCustomerDataModel> customer) = 0;
    // Spreads one address text over the address fields.
    virtual void setAddressFromString(const QString &address) = 0;
    // Forgets the numbers, the chosen customer and the address.
    virtual void clearCustomer() = 0;
};
