#pragma once

#include "local_database_source/models/shop/reference_models.h"
#include "settings/address_customization/address_customization_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <memory>
#include <optional>

class ApiClient;
namespace localdb {
class LocalStore;
}

namespace settings {

class AddressCustomizationLocalDataSource;

// The store settings the counter keeps offline. This form holds what the
// logins download, the POS payment methods and the address fields of the
// customer forms, and the editing of the address fields; the rest of the
// store settings come with the settings module proper.
class SettingProvider : public QObject {
    Q_OBJECT

public:
    SettingProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent = nullptr);
    ~SettingProvider() override;

    bool isPaymentMethodsLoading() const { return m_isPaymentMethodsLoading; }

    // GET <main>/api/PaymentConfiguration/GetPosPaymentMethodConfiguration;
    // on success rewrites the box "OfflinePaymentMethodDatabase" with the
    // methods under their ids. Failures are only logged; never throws.
    QCoro::Task<> fetchPaymentMethods();

    // One method of the reply; throws textform::MapFormError on a missing
    // id or name, or a value of the wrong kind.
    static shop::OfflinePaymentMethodDataModel paymentMethodFromJson(const nlohmann::ordered_json &json);

    bool isAddressLoading() const { return m_isAddressLoading; }
    // The address fields being edited: the last download plus unsaved edits.
    const QList<AddressCustomizationModel> &addressFields() const { return m_addressFields; }
    // The row whose label is being edited.
    std::optional<int> selectedAddressIndex() const { return m_selectedAddressIndex; }
    // Downloads the address fields into addressFields() and, when the reply
    // holds any, rewrites the box "offlineAddressCustomizationDatabase". A
    // failure ends in a toast and leaves both as they were. Never throws.
    QCoro::Task<> getAddressFromAPIAndStoreInHive();
    // GET <web>/api/TablorixWD/GetAddressConfigurationForShop alone: the
    // field objects of the reply. Throws OperationFailure.
    QCoro::Task<nlohmann::ordered_json> fetchAddressData();
    QCoro::Task<QList<shop::OfflineAddressCustomizationModel>> getAddressFromHive();
    // POST <web>/api/TablorixWD/UpdateAddressConfigurationForShop with
    // {"address": [...]}; on status 200 downloads the fields again, so the
    // stored copy changes only once the server has them. Failures end in a
    // toast. Never throws.
    QCoro::Task<> updateAddressConfiguration(nlohmann::ordered_json body);
    // The upload body of addressFields(), every field in list order.
    nlohmann::ordered_json addressConfigurationBody() const;

    // Edits of addressFields() only; an index outside the list does nothing.
    void reorderAddressCustomizationModel(int from, int to);
    void updateAddressCustomizationLabel(int index, const QString &label);
    void updateAddressCustomizationVisibility(int index, bool visible);
    void setSelectedAddressIndex(std::optional<int> index);

signals:
    void changed();

private:
    AddressCustomizationLocalDataSource &addressCustomizationLocal();

    ApiClient &m_client;
    localdb::LocalStore &m_store;
    bool m_isPaymentMethodsLoading = false;
    bool m_isAddressLoading = false;
    QList<AddressCustomizationModel> m_addressFields;
    std::optional<int> m_selectedAddressIndex;
    std::unique_ptr<AddressCustomizationLocalDataSource> m_addressCustomizationLocal;
};

}   // namespace settings
