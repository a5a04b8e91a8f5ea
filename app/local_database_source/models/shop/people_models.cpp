/*
 * Keeps the staff, customer and credit records in their local boxes and describes how each is
 * stored. Downloaded lists come in through the replace functions, which swap a box's content in
 * one call, while a customer made on the terminal goes through addLocalCustomer. The two customer
 * paths meet in the synced flag: one clears it, the other sets it. The credit box holds a single
 * summary with its customers nested inside. At the end stand the field tables, one fieldsOf
 * overload per record type, which registerPeopleAdapters ties to the adapter registry.
 */
#include "local_database_source/models/shop/people_models.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include "local_database_source/models/record_fields.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"

namespace shop {

// Keys are list positions, so three members land under 0, 1 and 2, with no link to staffId.
localdb::Status replaceStaff(localdb::TypedBox<OfflineStaffDetails> box, const QList<OfflineStaffDetails> &staff)
{
    QList<std::pair<localdb::BoxKey, OfflineStaffDetails>> entries;
    for (int i = 0; i < staff.size(); ++i)
        entries.append({localdb::BoxKey(i), staff.at(i)});
    return box.replaceEntries(entries);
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
    // "Guest" or "GUEST" without a number is refused here, before the scan; a guest with a number
    // goes on to the duplicate check.
    if (customer.name.compare(QLatin1String("guest"), Qt::CaseInsensitive) == 0 && customer.phoneNumber.isEmpty())
        return false;
    // Customers without a number are told apart by nothing else: each is kept.
    for (const OfflineCustomerDataModel &stored : box.values()) {
        // Numbers are compared as exact text and the country code is not looked at, so the same
        // number under two codes counts as one customer.
        if (!customer.phoneNumber.isEmpty() && stored.phoneNumber == customer.phoneNumber)
            return false;
    }
    customer.synced = false;
    localdb::Result<quint32> added = box.add(customer);
    // A failed write returns its status, which leaves false to mean a customer that was turned
    // down.
    if (!added.ok())
        return added.status();
    return true;
}

localdb::Status replaceCustomers(localdb::TypedBox<OfflineCustomerDataModel> box,
                                 const QList<OfflineCustomerDataModel> &customers)
{
    QList<OfflineCustomerDataModel> synced = customers;
    for (OfflineCustomerDataModel &customer : synced)
        customer.synced = true;
    return box.replaceAll(synced);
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
    return box.replaceAll({summary});
}

std::optional<OfflineCreditCustomerModel> creditSummary(const localdb::TypedBox<OfflineCreditCustomerModel> &box)
{
    // saveCreditSummary names no key, so the summary is found through whichever key the box lists
    // first.
    const QList<localdb::BoxKey> keys = box.keys();
    if (keys.isEmpty())
        return std::nullopt;
    return box.get(keys.first());
}

using recordfields::Of;
using recordfields::storedOnly;
using recordfields::table;
namespace TypeIds = localdb::TypeIds;

// The stored fields. required(): an absent or null field fails the read.
constexpr auto fieldsOf(Of<OfflineStaffDetails>)
{
    using R = OfflineStaffDetails;
    // The number ties a member to its stored field, so records already written depend on these
    // pairs staying as they are.
    return table(TypeIds::OfflineStaffDetails, storedOnly(0, &R::staffId), storedOnly(1, &R::fullName),
                 storedOnly(2, &R::userType), storedOnly(3, &R::mobileNumber), storedOnly(4, &R::email),
                 storedOnly(5, &R::status))
        .required();
}

constexpr auto fieldsOf(Of<OfflineCustomerDataModel>)
{
    using R = OfflineCustomerDataModel;
    return table(TypeIds::OfflineCustomerDataModel, storedOnly(0, &R::shopId), storedOnly(1, &R::name),
                 storedOnly(2, &R::emailId), storedOnly(3, &R::phoneNumber), storedOnly(4, &R::countryCode),
                 storedOnly(5, &R::address), storedOnly(6, &R::synced), storedOnly(7, &R::whatsappNumber),
                 storedOnly(8, &R::whatsappCountryCode), storedOnly(9, &R::carNumber), storedOnly(10, &R::customerId))
        .required();
}

constexpr auto fieldsOf(Of<OfflineCreditCustomer>)
{
    using R = OfflineCreditCustomer;
    // Fields 0 to 19 must be present, while pendingCharges at 20 may be missing, so a record
    // stored without it can still be read.
    return table(TypeIds::OfflineCreditCustomer, storedOnly(0, &R::customerId), storedOnly(1, &R::firstName),
                 storedOnly(2, &R::lastName), storedOnly(3, &R::phoneNumber), storedOnly(4, &R::email),
                 storedOnly(5, &R::country), storedOnly(6, &R::countryCode), storedOnly(7, &R::address),
                 storedOnly(8, &R::whatsappNumber), storedOnly(9, &R::whatsappCountryCode),
                 storedOnly(10, &R::carNumber), storedOnly(11, &R::customerType), storedOnly(12, &R::creditLimit),
                 storedOnly(13, &R::creditUsed), storedOnly(14, &R::availableCredit), storedOnly(15, &R::paymentTerms),
                 storedOnly(16, &R::isTaxInvoice), storedOnly(17, &R::gstNumber), storedOnly(18, &R::taxLabel),
                 storedOnly(19, &R::status), storedOnly(20, &R::pendingCharges))
        .requiredBelow(20);
}

constexpr auto fieldsOf(Of<OfflineCreditCustomerModel>)
{
    using R = OfflineCreditCustomerModel;
    // No field is marked required here. The customers list nests OfflineCreditCustomer records,
    // which have their own table above.
    return table(TypeIds::OfflineCreditCustomerModel, storedOnly(0, &R::totalGivenCredit),
                 storedOnly(1, &R::totalPending), storedOnly(2, &R::overdueAmount),
                 storedOnly(3, &R::creditCustomersCount), storedOnly(4, &R::customers));
}

void registerPeopleAdapters(localdb::AdapterRegistry &adapters)
{
    recordfields::registerAdapters<OfflineStaffDetails, OfflineCustomerDataModel, OfflineCreditCustomer,
                                   OfflineCreditCustomerModel>(adapters);
}

}   // namespace shop
