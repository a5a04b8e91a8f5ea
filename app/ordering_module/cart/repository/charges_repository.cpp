#include "ordering_module/cart/repository/charges_repository.h"

#include "local_database_source/models/shop/coupon_models.h"

namespace {

shop::ChargeModel storedCharge(localdb::LocalStore *store, int methodId)
{
    if (!store)
        return {};
    const QString name = QString::fromLatin1(shop::kChargeBox);
    if (!store->isBoxOpen(name) && !store->openBox(name))
        return {};
    return shop::chargeFor(store->box<shop::ChargeModel>(name), methodId);
}

} // namespace

QCoro::Task<double> ChargesRepository::getServiceChargePercentage(int methodId)
{
    co_return storedCharge(m_store, methodId).percentage;
}

QCoro::Task<QString> ChargesRepository::getServiceChargeLabel(int methodId)
{
    co_return storedCharge(m_store, methodId).name;
}
