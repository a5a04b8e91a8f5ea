#pragma once

#include "admin_module/customer_details/repository/customer_repo.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "local_database_source/models/shop/group_discount_models.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace localdb {
class LocalStore;
}

// The checkout's reads of the local store: address fields, coupons, group
// discount exclusions, and the customer saved after a settlement.
class CheckOutRepository {
public:
    using Clock = std::function<QDateTime()>;

    // `customers`: the customer register that settled orders' customers go to.
    explicit CheckOutRepository(localdb::LocalStore &store, Clock clock = {},
                                customerdetails::CustomerRepo *customers = nullptr);

    // The visible fields of the address form, by display position. Throws
    // std::runtime_error when the box is not open.
    QList<shop::OfflineAddressCustomizationModel> getEnableFields() const;
    // The coupons shop::CouponModel::isOfferable lets checkout offer, in box
    // order. Throws std::runtime_error when the box is not open.
    QList<shop::CouponModel> getAllCoupons() const;
    // Every exclusion record; empty on any error.
    QList<shop::GroupDiscountDataModel> getGroupDiscounts() const;
    // Hands the customer to the register: stored on the terminal unless one
    // with that number is there, then sent to the back end; one not sent
    // stays for the register's next sync.
    QCoro::Task<customerdetails::InsertResult> insertCustomer(customerdetails::CustomerModel customer) const;

private:
    localdb::LocalStore &m_store;
    Clock m_clock;
    customerdetails::CustomerRepo *m_customers;
};
