/*
 * Reads and replaces the stored credit list in its local box. Both methods fetch the box through
 * creditBox and leave the record handling to the shop helpers; a failed read gives no value, a
 * failed save throws.
 */
#include "admin_module/credit_module/data_source/credit_customer_local_data_source.h"

#include "core/local_db/local_store.h"

#include <stdexcept>

namespace credit {

namespace {

localdb::TypedBox<shop::OfflineCreditCustomerModel> creditBox(localdb::LocalStore &store)
{
    return store.box<shop::OfflineCreditCustomerModel>(QString::fromLatin1(shop::kCreditCustomerBox));
}

}   // namespace

std::optional<shop::OfflineCreditCustomerModel> CreditCustomerLocalDataSource::getCreditCustomers() const
{
    return shop::creditSummary(creditBox(*m_store));
}

void CreditCustomerLocalDataSource::saveCreditCustomers(const shop::OfflineCreditCustomerModel &model) const
{
    // Written beside the old copy, which goes only once the new one is in.
    const localdb::Status saved = shop::saveCreditSummary(creditBox(*m_store), model);
    // The store reports failure as a status; it becomes an exception here so that a caller cannot
    // overlook it.
    if (!saved)
        throw std::runtime_error("Failed to store credit customers: " + saved.error().toStdString());
}

}   // namespace credit
