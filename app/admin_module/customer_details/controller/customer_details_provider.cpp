/*
 * Turns calls on the customer repository into state that views read again after changed(). A load
 * fills m_all, and a search filters it into m_shown without going back to the repository. Sync,
 * insert and upload share one pattern: set a busy flag, signal, await the repository, show a
 * toast, clear the flag and signal again. The address form's texts are kept apart, keyed by field
 * id: fetchEnableFields() has to create the entries before setAddressFieldText() can fill them and
 * getAddressString() can join them.
 */
#include "admin_module/customer_details/controller/customer_details_provider.h"

#include "localization/app_localizations.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace customerdetails {

CustomerDetailsProvider::CustomerDetailsProvider(CustomerRepo &repo,
                                                 settings::AddressCustomizationLocalDataSource &addressFields,
                                                 QObject *parent)
    : QObject(parent), m_repo(repo), m_addressFields(addressFields)
{
}

CustomerDetailsProvider::~CustomerDetailsProvider() = default;

void CustomerDetailsProvider::loadCustomersFromLocal()
{
    m_all = m_repo.getCustomersFromLocal();
    // A load drops the current search: the shown list is the full one again until
    // searchCustomers() is called anew.
    m_shown = m_all;
    emit changed();
}

void CustomerDetailsProvider::searchCustomers(const QString &query)
{
    if (query.isEmpty()) {
        m_shown = m_all;
    } else {
        // Filtering starts from m_all and not from the last result, so a shorter query brings
        // customers back: after "jane", the query "ja" finds all names with "ja" again.
        const QString wanted = query.toLower();
        m_shown.clear();
        for (const CustomerModel &customer : std::as_const(m_all)) {
            if (customer.name.toLower().contains(wanted) || customer.phoneNumber.toLower().contains(wanted))
                m_shown.append(customer);
        }
    }
    emit changed();
}

QCoro::Task<SyncResult> CustomerDetailsProvider::syncCustomers()
{
    // Set before the first co_await, so views that read isSyncing() on this signal see the sync as
    // running. m_all and m_shown are left as they are by the sync.
    m_syncing = true;
    emit changed();
    auto syncing = m_repo.syncCustomers();
    SyncResult result = co_await std::move(syncing);
    switch (result.end) {
    case SyncResult::End::Synced:
        CustomToast::showCustomToast(l10n::tr("order_detail_customers_data_synced"));
        break;
    case SyncResult::End::NoConnection:
        CustomToast::showFailedCustomToast(l10n::tr("customer_management_no_internet_connection"));
        break;
    case SyncResult::End::Failed:
        qDebug().noquote() << "Failed to sync customers:" << result.error;
        CustomToast::showFailedCustomToast(l10n::tr("customer_management_failed_to_sync_customers"));
        // The caller gets the error with this prefix, while the log line above has already written
        // the bare text. The other two outcomes pass through unchanged.
        result.error = QStringLiteral("Failed to sync customers: ") + result.error;
        break;
    }
    m_syncing = false;
    emit changed();
    co_return result;
}

QCoro::Task<> CustomerDetailsProvider::insertCustomer(CustomerModel customer)
{
    // A second call during a running insert ends here without a toast or a signal; its customer is
    // not stored.
    if (m_adding)
        co_return;
    m_adding = true;
    emit changed();
    auto inserting = m_repo.insertCustomer(std::move(customer));
    const InsertResult result = co_await std::move(inserting);
    switch (result.end) {
    case InsertResult::End::Inserted:
        CustomToast::showCustomToast(l10n::tr("customer_management_customer_inserted_successfully"));
        break;
    case InsertResult::End::Refused:
        CustomToast::showFailedCustomToast(l10n::tr("customer_management_customer_already_exists"));
        break;
    case InsertResult::End::Failed:
        qDebug().noquote() << "Failed to insert customer:" << result.error;
        CustomToast::showFailedCustomToast(l10n::tr("customer_management_failed_to_insert_customer"));
        break;
    }
    // Kept here when the server did not take it: the list shows the store.
    loadCustomersFromLocal();
    // The reload above has already emitted changed() with the flag still set, so listeners first
    // see the new list while busy, then the end of the insert.
    m_adding = false;
    emit changed();
}

void CustomerDetailsProvider::setPickedCsvFile(std::optional<QString> path)
{
    m_picked = std::move(path);
    emit changed();
}

QCoro::Task<UploadResult> CustomerDetailsProvider::uploadCsv()
{
    // This check also guards the dereference of m_picked below. A refused call gives its answer to
    // the caller only, with no toast and no signal.
    if (!m_picked || m_uploading)
        co_return UploadResult{false, QStringLiteral("CSV upload failed: no file is picked"), {}, {}};
    m_uploading = true;
    emit changed();
    auto uploading = m_repo.uploadCsv(*m_picked);
    UploadResult result = co_await std::move(uploading);
    if (result.ok) {
        CustomToast::showCustomToast(l10n::tr("customer_management_csv_uploaded_successfully"));
    } else {
        qDebug().noquote() << "Failed to upload CSV:" << result.error;
        CustomToast::showFailedCustomToast(l10n::tr("customer_management_failed_to_upload_csv"));
    }
    // The picked file stays picked after success and failure alike, so it can be sent again until
    // setPickedCsvFile() changes it.
    m_uploading = false;
    emit changed();
    co_return result;
}

void CustomerDetailsProvider::fetchEnableFields()
{
    try {
        m_fields = m_addressFields.getEnableFields();
    } catch (const std::exception &error) {
        // Without readable settings the form goes on with no address fields, and the merge below
        // then empties m_addressTexts too, which also forgets the order.
        qWarning().noquote() << "customer form: no address fields:" << error.what();
        m_fields.clear();
    }
    // Merges the new fields into the old order: ids still enabled keep their place, ids gone are
    // dropped, new ones go to the end. With 3, 1 kept so far and 1, 2, 3 enabled now, the result
    // is 3, 1, 2. Every text starts empty again.
    QList<std::pair<int, QString>> kept;
    for (const auto &[id, text] : std::as_const(m_addressTexts)) {
        for (const shop::OfflineAddressCustomizationModel &field : std::as_const(m_fields)) {
            if (field.id == id) {
                kept.append({id, QString()});
                break;
            }
        }
    }
    for (const shop::OfflineAddressCustomizationModel &field : std::as_const(m_fields)) {
        // Looking in kept rather than in the old list also means that an id listed twice gets one
        // entry.
        const bool known =
            std::any_of(kept.cbegin(), kept.cend(), [&field](const auto &entry) { return entry.first == field.id; });
        if (!known)
            kept.append({field.id, QString()});
    }
    m_addressTexts = kept;
    emit changed();
}

QString CustomerDetailsProvider::addressFieldText(int id) const
{
    for (const auto &[field, text] : m_addressTexts) {
        if (field == id)
            return text;
    }
    return {};
}

void CustomerDetailsProvider::setAddressFieldText(int id, const QString &text)
{
    // An id without an entry is ignored, and no signal is sent for a changed text.
    for (auto &[field, kept] : m_addressTexts) {
        if (field == id) {
            kept = text;
            return;
        }
    }
}

QString CustomerDetailsProvider::getAddressString() const
{
    QStringList parts;
    for (const auto &[field, text] : m_addressTexts) {
        // Texts of blanks only count as empty: " 12A ", " " and "MG Road" give "12A, MG Road".
        const QString part = text.trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

void CustomerDetailsProvider::clearAddressFields()
{
    // Only the texts go; the entries and their order stay, so the fields can be filled again
    // without another fetch.
    for (auto &[field, text] : m_addressTexts)
        text.clear();
    emit addressFieldsCleared();
}

}   // namespace customerdetails
