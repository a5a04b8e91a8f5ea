#pragma once

#include "admin_module/customer_details/model/customer_model.h"
#include "admin_module/customer_details/repository/customer_repo.h"
#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace settings {
class AddressCustomizationLocalDataSource;
}

namespace customerdetails {

// The customer register's state: the stored customers as the register shows
// them, the add form's address fields, the customer file picked for import
// and the busy flags of the insert and the upload. Outcomes are shown as
// toasts here; the sync also gives its result to its caller.
class CustomerDetailsProvider : public QObject {
    Q_OBJECT

public:
    CustomerDetailsProvider(CustomerRepo &repo, settings::AddressCustomizationLocalDataSource &addressFields,
                            QObject *parent = nullptr);
    ~CustomerDetailsProvider() override;

    const QList<CustomerModel> &allCustomers() const { return m_all; }
    const QList<CustomerModel> &shownCustomers() const { return m_shown; }
    bool isAddingCustomer() const { return m_adding; }
    bool isUploadingCsv() const { return m_uploading; }
    bool isSyncing() const { return m_syncing; }
    const std::optional<QString> &pickedCsvFile() const { return m_picked; }
    const QList<shop::OfflineAddressCustomizationModel> &enabledAddressFields() const { return m_fields; }

    void loadCustomersFromLocal();
    // By name or phone number, in any letter case; empty: everyone.
    void searchCustomers(const QString &query);
    // Sends what the server does not have and takes its list. A lost
    // connection is shown and counts as ended; every other failure is shown
    // and given back.
    QCoro::Task<SyncResult> syncCustomers();
    QCoro::Task<> insertCustomer(CustomerModel customer);
    // The file chosen for import; none clears it.
    void setPickedCsvFile(std::optional<QString> path);
    // Uploads the picked file; shows how it went and gives the back end's answer.
    QCoro::Task<UploadResult> uploadCsv();

    // The store's visible address fields, each with an empty text.
    void fetchEnableFields();
    // The text of an address field, by its id; empty when it has none.
    QString addressFieldText(int id) const;
    void setAddressFieldText(int id, const QString &text);
    // The fields' texts in the order their fields were first enabled, trimmed,
    // empty ones left out, joined with ", ".
    QString getAddressString() const;
    void clearAddressFields();

signals:
    void changed();
    // The address fields' texts were emptied (the form's editors follow).
    void addressFieldsCleared();

private:
    CustomerRepo &m_repo;
    settings::AddressCustomizationLocalDataSource &m_addressFields;
    QList<CustomerModel> m_all;
    QList<CustomerModel> m_shown;
    bool m_adding = false;
    bool m_uploading = false;
    bool m_syncing = false;
    std::optional<QString> m_picked;
    QList<shop::OfflineAddressCustomizationModel> m_fields;
    // Field id and text, in the order the fields were first enabled.
    QList<std::pair<int, QString>> m_addressTexts;
};

}   // namespace customerdetails
