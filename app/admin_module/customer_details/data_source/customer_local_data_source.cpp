/*
 * Reads and writes the terminal's customer box, where the synced flag separates customers still to
 * be sent from those the server has. A sync reads the unsynced ones, marks each as it is taken,
 * then replaces the box with the server's list through syncAll().
 */
#include "admin_module/customer_details/data_source/customer_local_data_source.h"

CustomerLocalDataSource::CustomerLocalDataSource(localdb::TypedBox<shop::OfflineCustomerDataModel> box)
    : m_box(std::move(box))
{
}

QList<shop::OfflineCustomerDataModel> CustomerLocalDataSource::getCustomers() const
{
    return m_box.values();
}

QList<shop::OfflineCustomerDataModel> CustomerLocalDataSource::getUnsyncedCustomers() const
{
    QList<shop::OfflineCustomerDataModel> unsynced;
    for (const shop::OfflineCustomerDataModel &customer : m_box.values()) {
        if (!customer.synced)
            unsynced.append(customer);
    }
    return unsynced;
}

localdb::Result<bool> CustomerLocalDataSource::insertCustomer(const shop::OfflineCustomerDataModel &customer)
{
    return shop::addLocalCustomer(m_box, customer);
}

localdb::Status CustomerLocalDataSource::markSynced(const shop::OfflineCustomerDataModel &customer)
{
    const std::optional<localdb::BoxKey> key = customer.boxKey();
    if (!key)
        return localdb::Status::failure(QStringLiteral("the customer is not stored"));
    // Reads the record afresh and changes only its flag, so other fields stored since the caller's
    // copy was read are kept. The key alone is not enough, as it may by now belong to another
    // customer.
    std::optional<shop::OfflineCustomerDataModel> stored = m_box.get(*key);
    // Replaced by a refresh meanwhile: nothing of it is left to send.
    if (!stored || stored->phoneNumber != customer.phoneNumber)
        return localdb::Status();
    stored->synced = true;
    return m_box.put(*key, *stored);
}

localdb::Status CustomerLocalDataSource::syncAll(const QList<shop::OfflineCustomerDataModel> &fromServer)
{
    QList<shop::OfflineCustomerDataModel> kept = fromServer;
    for (shop::OfflineCustomerDataModel &customer : kept)
        customer.synced = true;
    // Has to run before replaceAll(), which would discard these records. With A and B from the
    // server, and C synced and D unsynced here, the box ends as A, B, D.
    for (const shop::OfflineCustomerDataModel &customer : getUnsyncedCustomers()) {
        shop::OfflineCustomerDataModel unsent = customer;
        unsent.synced = false;
        kept.append(unsent);
    }
    return m_box.replaceAll(kept);
}
