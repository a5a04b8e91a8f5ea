#pragma once

#include "local_database_source/models/shop/coupon_models.h"
#include "local_database_source/models/shop/group_discount_models.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace localdb {
class LocalStore;
}

// A customer of the register as checkout saves it after a settlement.
struct CustomerModel {
    int shopId = 0;
    QString name;
    QString email;
    QString phoneNumber;
    QString countryCode;
    QString address;
    QString whatsappNumber;
    QString whatsappCountryCode;
    QString carNumber;
};

// The checkout's reads of the local store: address fields, coupons, group
// discount exclusions, and the customer saved after a settlement.
class CheckOutRepository {
public:
    using Clock = std::function<QDateTime()>;

    explicit CheckOutRepository(localdb::LocalStore &store, Clock clock = {});

    // The visible fields of the address form, by display position. Throws
    // std::runtime_error when the box is not open.
    QList<shop::OfflineAddressCustomizationModel> getEnableFields() const;
    // The coupons shop::CouponModel::isOfferable lets checkout offer, in box
    // order. Throws std::runtime_error when the box is not open.
    QList<shop::CouponModel> getAllCoupons() const;
    // Every exclusion record; empty on any error.
    QList<shop::GroupDiscountDataModel> getGroupDiscounts() const;
    // Stores the customer in the local register (unsynced) unless one with
    // that number is there. Throws std::runtime_error on a store failure.
    void insertCustomer(const CustomerModel &customer) const;

private:
    localdb::LocalStore &m_store;
    Clock m_clock;
};
