#pragma once

#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

class ApiClient;
namespace localdb {
class LocalStore;
}

namespace settings {

// The store settings the counter keeps offline. This form holds what the
// logins download: the POS payment methods and the address fields of the
// customer forms; the rest of the store settings come with the settings
// module proper.
class SettingProvider : public QObject {
    Q_OBJECT

public:
    SettingProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent = nullptr);

    bool isPaymentMethodsLoading() const { return m_isPaymentMethodsLoading; }

    // GET <main>/api/PaymentConfiguration/GetPosPaymentMethodConfiguration;
    // on success rewrites the box "OfflinePaymentMethodDatabase" with the
    // methods under their ids. Failures are only logged; never throws.
    QCoro::Task<> fetchPaymentMethods();

    // One method of the reply; throws textform::MapFormError on a missing
    // id or name, or a value of the wrong kind.
    static shop::OfflinePaymentMethodDataModel paymentMethodFromJson(const nlohmann::ordered_json &json);

    bool isAddressLoading() const { return m_isAddressLoading; }
    // The address fields of the customer forms, as last downloaded.
    QList<shop::OfflineAddressCustomizationModel> addressFields() const { return m_addressFields; }
    // GET <web>/api/TablorixWD/GetAddressConfigurationForShop; a non-empty
    // reply rewrites the box "offlineAddressCustomizationDatabase" (fields
    // under their ids). A lost connection and any other failure end in a
    // toast; the stored fields stay. Never throws.
    QCoro::Task<> getAddressFromAPIAndStoreInHive();

signals:
    void changed();

private:
    ApiClient &m_client;
    localdb::LocalStore &m_store;
    bool m_isPaymentMethodsLoading = false;
    bool m_isAddressLoading = false;
    QList<shop::OfflineAddressCustomizationModel> m_addressFields;
};

}   // namespace settings
