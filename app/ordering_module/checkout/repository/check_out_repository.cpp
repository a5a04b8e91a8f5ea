/*
 * Gives checkout its address fields, coupons and group discount records from the local store, and
 * passes new customers on to the customer register. Boxes are looked up anew on each read, so
 * nothing is cached between calls. Address fields and coupons are required and throw when their
 * box is not open, while group discounts are optional and come back empty.
 */
#include "ordering_module/checkout/repository/check_out_repository.h"
#include "core/utils/app_clock.h"

#include "core/local_db/local_store.h"

#include <stdexcept>

namespace {

template<typename T>
localdb::TypedBox<T> openBox(localdb::LocalStore &store, const char *name)
{
    localdb::TypedBox<T> box = store.box<T>(QString::fromLatin1(name));
    // Throwing here keeps a box that is not open from looking like one that is merely empty.
    if (!box.isOpen())
        throw std::runtime_error(std::string("box not open: ") + name);
    return box;
}

}   // namespace

// An empty clock falls back to the application's clock; passing one lets the caller fix the time
// at which coupons are judged.
CheckOutRepository::CheckOutRepository(localdb::LocalStore &store, Clock clock,
                                       customerdetails::CustomerRepo *customers)
    : m_store(store), m_clock(clock ? std::move(clock) : Clock([] { return appclock::now(); })), m_customers(customers)
{
}

QList<shop::OfflineAddressCustomizationModel> CheckOutRepository::getEnableFields() const
{
    return shop::visibleAddressFieldsInOrder(
        openBox<shop::OfflineAddressCustomizationModel>(m_store, shop::kAddressCustomizationBox).values());
}

QList<shop::CouponModel> CheckOutRepository::getAllCoupons() const
{
    return shop::offerableCoupons(openBox<shop::CouponModel>(m_store, shop::kCouponBox), m_clock());
}

QList<shop::GroupDiscountDataModel> CheckOutRepository::getGroupDiscounts() const
{
    // Failing to read the exclusions must not stop the checkout, so an exception ends in an empty
    // list too.
    try {
        const auto box = m_store.box<shop::GroupDiscountDataModel>(QString::fromLatin1(shop::kGroupDiscountBox));
        return box.isOpen() ? box.values() : QList<shop::GroupDiscountDataModel>{};
    } catch (...) {
        return {};
    }
}

QCoro::Task<customerdetails::InsertResult>
CheckOutRepository::insertCustomer(customerdetails::CustomerModel customer) const
{
    // Without a register the caller gets a failed result to handle, not an exception.
    if (!m_customers)
        co_return customerdetails::InsertResult{customerdetails::InsertResult::End::Failed,
                                                QStringLiteral("Insert failed: no customer register")};
    auto inserting = m_customers->insertCustomer(std::move(customer));
    co_return co_await std::move(inserting);
}
