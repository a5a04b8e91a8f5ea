#include "admin_module/customer_details/data_source/customer_local_data_source.h"

CustomerLocalDataSource::CustomerLocalDataSource(localdb::TypedBox<shop::OfflineCustomerDataModel> box)
    : m_box(std::move(box))
{
}

QList<shop::OfflineCustomerDataModel> CustomerLocalDataSource::getCustomers() const
{
    return m_box.values();
}
