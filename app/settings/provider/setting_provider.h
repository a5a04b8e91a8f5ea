#pragma once

#include "local_database_source/models/shop/reference_models.h"
#include "settings/address_customization/address_customization_model.h"
#include "settings/provider/setting_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ApiClient;
class ApiResult;
namespace localdb {
class LocalStore;
}

namespace settings {

class AddressCustomizationLocalDataSource;

// A service-charge row of the last download. The percentage keeps the
// server's text form, so 12.5 shows as downloaded.
struct ServiceCharge {
    int id = 0;
    QString name;
    QString percentage;
    int methodId = 0;
    friend bool operator==(const ServiceCharge &, const ServiceCharge &) = default;
};

// The order methods of the order-settings tabs.
inline constexpr int kTakeAwayMethod = 1;
inline constexpr int kDineInMethod = 2;
inline constexpr int kHomeDeliveryMethod = 5;

// The shared store-settings state: what the logins and the data sync
// download for the counter (shop mode, date format, service charges, POS
// payment methods, address fields) and the state of the settings screens.
class SettingProvider : public QObject {
    Q_OBJECT

public:
    SettingProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent = nullptr);
    ~SettingProvider() override;

    // Shop mode: 0 counter only, 1 online only, 2 both; starts from the
    // preference "posMode" (2 when unset).
    qint64 mods() const { return m_mods; }
    bool isPosModeLoading() const { return m_isPosModeLoading; }
    bool isPosMode() const { return m_mods == 0 || m_mods == 2; }
    bool isOnlineMode() const { return m_mods == 1 || m_mods == 2; }
    // GET <main>/api/FoodUserMaster/GetShopModSetting; data[0].mods becomes
    // mods() and the preference. Failures change nothing. Never throws.
    QCoro::Task<> getPosMode();
    // GET <main>/api/FoodUserMaster/UpdateShopModSetting; on status 200
    // mods() and the preference take the mode, with a success toast; a
    // failure toast otherwise. Never throws.
    QCoro::Task<> updatePosMode(int mode);

    // The seven date patterns the shop may use, in the order offered.
    static const QStringList &dateFormats();
    // Starts from the preference "shopDateFormat" ("DD/MM/YYYY" when unset).
    QString dateFormat() const { return m_dateFormat; }
    bool isDateFormatUpdating() const { return m_isDateFormatUpdating; }
    // GET <main>/api/ShopSettings/GetDateFormat; an accepted pattern
    // (exact case) becomes dateFormat() and the preference. Never throws.
    QCoro::Task<> getDateFormat();
    // Shows the pattern at once, then GET .../UpdateDateFormat; true when the
    // server answered "success" true, else the previous pattern returns.
    QCoro::Task<bool> updateDateFormat(QString pattern);

    // GET <main>/api/DashboardMaster/UpdateDecimalPoint with the stored
    // preference "decimalType"; 1 on status 200 with a JSON body that is no
    // refusal, else 0.
    QCoro::Task<int> updateDecimalPoint();
    // The server's reason when the last updateDecimalPoint() was refused;
    // empty after a success or a failure without one.
    QString decimalPointRefusal() const { return m_decimalPointRefusal; }

    // GET <admin>/api/tablorixwd/getServiceCharge. On success (response_code
    // the text "1") the rows become serviceCharges(), the charge-exists flags
    // follow them and the box "ChargeModel" is rewritten, one charge per
    // order method id; the rows are returned. Otherwise nothing changes and
    // the result is empty. Never throws.
    QCoro::Task<QList<ServiceCharge>> getServiceCharges();
    const QList<ServiceCharge> &serviceCharges() const { return m_serviceCharges; }
    // The first downloaded row of an order method, if any.
    std::optional<ServiceCharge> chargeOf(int methodId) const;
    bool isServiceChargeLoading() const { return m_isServiceChargeLoading; }
    // POST <admin>/api/tablorixwd/addServiceCharge / updateServiceCharge and
    // GET .../deleteServiceCharge. True when the reply's response_code is the
    // text "1", after the charges were downloaded again. A name the server
    // already has shows its own failure toast, any other refusal the
    // connection or the generic one. A percentage that is not a number from
    // 0 to 100 (12.5 is one) is refused with its toast before anything is
    // sent. Never throws.
    QCoro::Task<bool> addCharges(QString name, int orderMethodId, QString percentage);
    QCoro::Task<bool> updateCharges(int chargeId, QString name, int orderMethodId, QString percentage);
    QCoro::Task<bool> deleteCharges(int chargeId);

    // The order-settings editor flags, per order method. "ButtonDisabled"
    // is true while both fields of that method hold text: the add button is
    // enabled exactly then.
    bool isTakeAwayChargeAdded() const { return m_isTakeAwayChargeAdded; }
    bool isDineInChargeAdded() const { return m_isDineInChargeAdded; }
    bool isDeliveryChargeAdded() const { return m_isDeliveryChargeAdded; }
    bool isTakeAwayChargeEdit() const { return m_isTakeAwayChargeEdit; }
    bool isDineInChargeEdit() const { return m_isDineInChargeEdit; }
    bool isDeliveryChargeEdit() const { return m_isDeliveryChargeEdit; }
    bool isTakeAwayButtonDisabled() const { return m_isTakeAwayButtonDisabled; }
    bool isDineInButtonDisabled() const { return m_isDineInButtonDisabled; }
    bool isDeliveryButtonDisabled() const { return m_isDeliveryButtonDisabled; }
    void setIsTakeAwayChargeAdded(bool flag);
    void setIsDineInChargeAdded(bool flag);
    void setIsDeliveryChargeAdded(bool flag);
    void setIsTakeAwayChargeEdit(bool flag);
    void setIsDineInChargeEdit(bool flag);
    void setIsDeliveryChargeEdit(bool flag);
    void setIsTakeAwayButtonDisabled(bool flag);
    void setIsDineInButtonDisabled(bool flag);
    void setIsDeliveryButtonDisabled(bool flag);
    void setIsServiceChargeLoading(bool flag);

    bool isPaymentMethodsLoading() const { return m_isPaymentMethodsLoading; }
    bool isAddingPaymentMethod() const { return m_isAddingPaymentMethod; }
    bool isUpdatingPaymentMethod() const { return m_isUpdatingPaymentMethod; }
    // Every stored method after the last refill, active or not, in key order.
    const QList<shop::OfflinePaymentMethodDataModel> &paymentMethods() const { return m_paymentMethods; }

    // GET <main>/api/PaymentConfiguration/GetPosPaymentMethodConfiguration;
    // on success rewrites the box "OfflinePaymentMethodDatabase" with the
    // methods under their ids. Failures are only logged; never throws.
    QCoro::Task<> fetchPaymentMethods();
    // Rewrites the box from reply rows and refills paymentMethods(). Throws
    // textform::MapFormError, before anything changes, on a row that does
    // not read; OperationFailure when the box cannot be written.
    void storePaymentMethodsInHive(const nlohmann::ordered_json &rows);
    // POST <main>/api/PaymentConfiguration/InsertPospaymentMethodConfiguration
    // and .../UpdatePosPaymentMethodConfiguration. On status 200 with a JSON
    // reply that does not say "success" false, the methods are downloaded
    // again and the result is true; a failure shows a failure toast and
    // leaves the list and the box as they were. Never throws.
    QCoro::Task<bool> addPaymentMethod(nlohmann::ordered_json body);
    QCoro::Task<bool> updatePaymentMethod(nlohmann::ordered_json body);
    // The update body of a method, with every value as text.
    static nlohmann::ordered_json paymentMethodUpdateBody(const shop::OfflinePaymentMethodDataModel &method,
                                                          const QString &name, int status);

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
    // Shows why when the text is no percentage a charge may have.
    static bool refusesPercentage(const QString &percentage);
    // The reply handling the three charge writes share; `action` names the
    // write in the debug log ("adding", "updating", "deleting").
    QCoro::Task<bool> sendChargeChange(std::function<QCoro::Task<ApiResult>()> send, QString action,
                                       bool namesMayClash);
    // The two payment-method writes: busy flag, POST, re-download.
    QCoro::Task<bool> sendPaymentMethodChange(QString path, nlohmann::ordered_json body, bool *busy);

    SettingRepository m_repository;
    localdb::LocalStore &m_store;
    qint64 m_mods = 2;
    bool m_isPosModeLoading = false;
    QString m_dateFormat;
    bool m_isDateFormatUpdating = false;
    QString m_decimalPointRefusal;
    QList<ServiceCharge> m_serviceCharges;
    bool m_isServiceChargeLoading = false;
    bool m_isTakeAwayChargeAdded = false;
    bool m_isDineInChargeAdded = false;
    bool m_isDeliveryChargeAdded = false;
    bool m_isTakeAwayChargeEdit = false;
    bool m_isDineInChargeEdit = false;
    bool m_isDeliveryChargeEdit = false;
    bool m_isTakeAwayButtonDisabled = false;
    bool m_isDineInButtonDisabled = false;
    bool m_isDeliveryButtonDisabled = false;
    QList<shop::OfflinePaymentMethodDataModel> m_paymentMethods;
    bool m_isPaymentMethodsLoading = false;
    bool m_isAddingPaymentMethod = false;
    bool m_isUpdatingPaymentMethod = false;
    bool m_isAddressLoading = false;
    QList<AddressCustomizationModel> m_addressFields;
    std::optional<int> m_selectedAddressIndex;
    std::unique_ptr<AddressCustomizationLocalDataSource> m_addressCustomizationLocal;
};

}   // namespace settings
