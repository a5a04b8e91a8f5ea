#include "local_database_source/models/shop/people_models.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"

namespace shop {

localdb::Status replaceStaff(localdb::TypedBox<OfflineStaffDetails> box, const QList<OfflineStaffDetails> &staff)
{
    if (localdb::Status status = box.clear(); !status)
        return status;
    QList<std::pair<localdb::BoxKey, OfflineStaffDetails>> entries;
    for (int i = 0; i < staff.size(); ++i)
        entries.append({localdb::BoxKey(i), staff.at(i)});
    return box.putAll(entries);
}

QList<OfflineStaffDetails> activeDrivers(const localdb::TypedBox<OfflineStaffDetails> &box)
{
    QList<OfflineStaffDetails> drivers;
    for (const OfflineStaffDetails &member : box.values()) {
        if (member.isActiveDriver())
            drivers.append(member);
    }
    return drivers;
}

localdb::Result<bool> addLocalCustomer(localdb::TypedBox<OfflineCustomerDataModel> box,
                                       OfflineCustomerDataModel customer)
{
    if (customer.name.compare(QLatin1String("guest"), Qt::CaseInsensitive) == 0 && customer.phoneNumber.isEmpty())
        return false;
    for (const OfflineCustomerDataModel &stored : box.values()) {
        if (stored.phoneNumber == customer.phoneNumber)
            return false;
    }
    customer.synced = false;
    localdb::Result<quint32> added = box.add(customer);
    if (!added.ok())
        return added.status();
    return true;
}

localdb::Status replaceCustomers(localdb::TypedBox<OfflineCustomerDataModel> box,
                                 const QList<OfflineCustomerDataModel> &customers)
{
    if (localdb::Status status = box.clear(); !status)
        return status;
    for (OfflineCustomerDataModel customer : customers) {
        customer.synced = true;
        localdb::Result<quint32> added = box.add(customer);
        if (!added.ok())
            return added.status();
    }
    return {};
}

std::optional<OfflineCreditCustomer> OfflineCreditCustomerModel::customer(int id) const
{
    for (const OfflineCreditCustomer &entry : customers) {
        if (entry.customerId == id)
            return entry;
    }
    return std::nullopt;
}

localdb::Status saveCreditSummary(localdb::TypedBox<OfflineCreditCustomerModel> box,
                                  const OfflineCreditCustomerModel &summary)
{
    if (localdb::Status status = box.clear(); !status)
        return status;
    localdb::Result<quint32> added = box.add(summary);
    return added.ok() ? localdb::Status() : added.status();
}

std::optional<OfflineCreditCustomerModel> creditSummary(const localdb::TypedBox<OfflineCreditCustomerModel> &box)
{
    const QList<localdb::BoxKey> keys = box.keys();
    if (keys.isEmpty())
        return std::nullopt;
    return box.get(keys.first());
}

OfflineStaffDetailsAdapter::OfflineStaffDetailsAdapter() : RecordAdapter(localdb::TypeIds::OfflineStaffDetails) {}

OfflineStaffDetails OfflineStaffDetailsAdapter::read(localdb::FieldReader &in) const
{
    OfflineStaffDetails r;
    r.staffId = in.req<int>(0);
    r.fullName = in.req<QString>(1);
    r.userType = in.req<QString>(2);
    r.mobileNumber = in.req<QString>(3);
    r.email = in.req<QString>(4);
    r.status = in.req<QString>(5);
    return r;
}

void OfflineStaffDetailsAdapter::write(localdb::FieldWriter &out, const OfflineStaffDetails &r) const
{
    out.put(0, r.staffId);
    out.put(1, r.fullName);
    out.put(2, r.userType);
    out.put(3, r.mobileNumber);
    out.put(4, r.email);
    out.put(5, r.status);
}

OfflineCustomerDataModelAdapter::OfflineCustomerDataModelAdapter()
    : RecordAdapter(localdb::TypeIds::OfflineCustomerDataModel)
{
}

OfflineCustomerDataModel OfflineCustomerDataModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineCustomerDataModel r;
    r.shopId = in.req<QString>(0);
    r.name = in.req<QString>(1);
    r.emailId = in.req<QString>(2);
    r.phoneNumber = in.req<QString>(3);
    r.countryCode = in.req<QString>(4);
    r.address = in.req<QString>(5);
    r.synced = in.req<bool>(6);
    r.whatsappNumber = in.opt<QString>(7);
    r.whatsappCountryCode = in.opt<QString>(8);
    r.carNumber = in.opt<QString>(9);
    r.customerId = in.opt<QString>(10);
    return r;
}

void OfflineCustomerDataModelAdapter::write(localdb::FieldWriter &out, const OfflineCustomerDataModel &r) const
{
    out.put(0, r.shopId);
    out.put(1, r.name);
    out.put(2, r.emailId);
    out.put(3, r.phoneNumber);
    out.put(4, r.countryCode);
    out.put(5, r.address);
    out.put(6, r.synced);
    out.put(7, r.whatsappNumber);
    out.put(8, r.whatsappCountryCode);
    out.put(9, r.carNumber);
    out.put(10, r.customerId);
}

OfflineCreditCustomerAdapter::OfflineCreditCustomerAdapter() : RecordAdapter(localdb::TypeIds::OfflineCreditCustomer) {}

OfflineCreditCustomer OfflineCreditCustomerAdapter::read(localdb::FieldReader &in) const
{
    OfflineCreditCustomer r;
    r.customerId = in.req<int>(0);
    r.firstName = in.req<QString>(1);
    r.lastName = in.req<QString>(2);
    r.phoneNumber = in.req<QString>(3);
    r.email = in.req<QString>(4);
    r.country = in.req<QString>(5);
    r.countryCode = in.req<QString>(6);
    r.address = in.req<QString>(7);
    r.whatsappNumber = in.req<QString>(8);
    r.whatsappCountryCode = in.req<QString>(9);
    r.carNumber = in.req<QString>(10);
    r.customerType = in.req<QString>(11);
    r.creditLimit = in.req<double>(12);
    r.creditUsed = in.req<double>(13);
    r.availableCredit = in.req<double>(14);
    r.paymentTerms = in.req<int>(15);
    r.isTaxInvoice = in.req<bool>(16);
    r.gstNumber = in.req<QString>(17);
    r.taxLabel = in.req<QString>(18);
    r.status = in.req<QString>(19);
    return r;
}

void OfflineCreditCustomerAdapter::write(localdb::FieldWriter &out, const OfflineCreditCustomer &r) const
{
    out.put(0, r.customerId);
    out.put(1, r.firstName);
    out.put(2, r.lastName);
    out.put(3, r.phoneNumber);
    out.put(4, r.email);
    out.put(5, r.country);
    out.put(6, r.countryCode);
    out.put(7, r.address);
    out.put(8, r.whatsappNumber);
    out.put(9, r.whatsappCountryCode);
    out.put(10, r.carNumber);
    out.put(11, r.customerType);
    out.put(12, r.creditLimit);
    out.put(13, r.creditUsed);
    out.put(14, r.availableCredit);
    out.put(15, r.paymentTerms);
    out.put(16, r.isTaxInvoice);
    out.put(17, r.gstNumber);
    out.put(18, r.taxLabel);
    out.put(19, r.status);
}

OfflineCreditCustomerModelAdapter::OfflineCreditCustomerModelAdapter()
    : RecordAdapter(localdb::TypeIds::OfflineCreditCustomerModel)
{
}

OfflineCreditCustomerModel OfflineCreditCustomerModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineCreditCustomerModel r;
    r.totalGivenCredit = in.get(0, 0.0);
    r.totalPending = in.get(1, 0.0);
    r.overdueAmount = in.get(2, 0.0);
    r.creditCustomersCount = in.get(3, 0);
    r.customers = in.list<OfflineCreditCustomer>(4);
    return r;
}

void OfflineCreditCustomerModelAdapter::write(localdb::FieldWriter &out, const OfflineCreditCustomerModel &r) const
{
    out.put(0, r.totalGivenCredit);
    out.put(1, r.totalPending);
    out.put(2, r.overdueAmount);
    out.put(3, r.creditCustomersCount);
    out.put(4, r.customers);
}

void registerPeopleAdapters(localdb::AdapterRegistry &adapters)
{
    adapters.registerAdapter<OfflineStaffDetailsAdapter>();
    adapters.registerAdapter<OfflineCustomerDataModelAdapter>();
    adapters.registerAdapter<OfflineCreditCustomerAdapter>();
    adapters.registerAdapter<OfflineCreditCustomerModelAdapter>();
}

} // namespace shop
