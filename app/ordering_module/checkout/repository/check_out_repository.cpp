#include "ordering_module/checkout/repository/check_out_repository.h"
#include "core/utils/app_clock.h"

#include "core/local_db/local_store.h"

#include <stdexcept>

namespace {

template<typename T>
localdb::TypedBox<T> openBox(localdb::LocalStore &store, const char *name)
{
    localdb::TypedBox<T> box = store.box<T>(QString::fromLatin1(name));
    if (!box.isOpen())
        throw std::runtime_error(std::string("box not open: ") + name);
    return box;
}

}   // namespace

CheckOutRepository::CheckOutRepository(localdb::LocalStore &store, Clock clock)
    : m_store(store), m_clock(clock ? std::move(clock) : Clock([] { return appclock::now(); }))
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
    try {
        const auto box = m_store.box<shop::GroupDiscountDataModel>(QString::fromLatin1(shop::kGroupDiscountBox));
        return box.isOpen() ? box.values() : QList<shop::GroupDiscountDataModel>{};
    } catch (...) {
        return {};
    }
}

void CheckOutRepository::insertCustomer(const CustomerModel &customer) const
{
    shop::OfflineCustomerDataModel stored;
    stored.shopId = QString::number(customer.shopId);
    stored.name = customer.name;
    stored.emailId = customer.email;
    stored.phoneNumber = customer.phoneNumber;
    stored.countryCode = customer.countryCode;
    stored.address = customer.address;
    stored.whatsappNumber = customer.whatsappNumber;
    stored.whatsappCountryCode = customer.whatsappCountryCode;
    stored.carNumber = customer.carNumber;
    const localdb::Result<bool> added =
        shop::addLocalCustomer(openBox<shop::OfflineCustomerDataModel>(m_store, shop::kCustomerBox), stored);
    if (!added)
        throw std::runtime_error("insertCustomer: " + added.error().toStdString());
}
