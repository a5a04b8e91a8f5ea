#include "settings/provider/setting_provider.h"

#include "settings/address_customization/address_customization_local_data_source.h"

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

int requiredInteger(const json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        throw textform::MapFormError(std::string("a payment method has no \"") + key + "\"");
    const std::optional<QString> text = textform::textOf(*found);
    bool ok = false;
    const int value = text ? text->toInt(&ok) : 0;
    if (!ok)
        throw textform::MapFormError(std::string("\"") + key + "\" of a payment method is not an integer");
    return value;
}

}   // namespace

SettingProvider::SettingProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent)
    : QObject(parent), m_client(client), m_store(store)
{
}

SettingProvider::~SettingProvider() = default;

shop::OfflinePaymentMethodDataModel SettingProvider::paymentMethodFromJson(const json &object)
{
    if (!object.is_object())
        throw textform::MapFormError("a payment method is not a map");
    shop::OfflinePaymentMethodDataModel method;
    method.id = requiredInteger(object, "id");
    method.shopId = requiredInteger(object, "shop_id");
    const auto name = object.find("payment_method_name");
    if (name == object.end() || !name->is_string())
        throw textform::MapFormError("a payment method has no text \"payment_method_name\"");
    method.paymentMethodName = QString::fromStdString(name->get<std::string>());
    method.status = int(textform::integer(object, "status"));
    QString created;
    if (const json *date = textform::nestedMap(object, "created_date"))
        created = textform::text(*date, "value");
    method.createdDate = QDateTime::fromString(created, Qt::ISODateWithMs);
    if (!method.createdDate.isValid())
        method.createdDate = QDateTime::fromString(created, Qt::ISODate);
    if (!method.createdDate.isValid())
        method.createdDate = QDateTime::currentDateTime();
    return method;
}

QCoro::Task<> SettingProvider::fetchPaymentMethods()
{
    m_isPaymentMethodsLoading = true;
    emit changed();
    std::exception_ptr failure;
    try {
        ApiRequest request = ApiRequest::get(
            ApiEndpoint::Main, QString::fromLatin1("/api/PaymentConfiguration/GetPosPaymentMethodConfiguration"));
        request.query.addQueryItem(QString::fromLatin1("shop_id"),
                                   AppPref::getShopId().value_or(QString::fromLatin1("null")));
        request.successRule = SuccessRule::AnyJson;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        const ApiResponse &response = requireOk(result);
        const auto data = response.body.is_object() ? response.body.find("data") : response.body.end();
        if (!response.body.is_object() || data == response.body.end() || !data->is_array())
            throw OperationFailure(QString::fromLatin1("the payment methods reply has no \"data\" list"));
        QList<shop::OfflinePaymentMethodDataModel> methods;
        for (const json &entry : *data)
            methods.append(paymentMethodFromJson(entry));
        const QString box = QString::fromLatin1(shop::kPaymentMethodBox);
        if (const localdb::Result<localdb::Box *> opened = m_store.openBox(box); !opened)
            throw OperationFailure(opened.error());
        if (const localdb::Status stored =
                shop::replaceById(m_store.box<shop::OfflinePaymentMethodDataModel>(box), methods);
            !stored)
            throw OperationFailure(stored.error());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            qWarning().noquote() << "Error fetching payment methods: " + QString::fromLocal8Bit(e.what());
        } catch (...) {
            qWarning() << "Error fetching payment methods";
        }
    }
    m_isPaymentMethodsLoading = false;
    emit changed();
}

AddressCustomizationLocalDataSource &SettingProvider::addressCustomizationLocal()
{
    if (!m_addressCustomizationLocal)
        m_addressCustomizationLocal = std::make_unique<AddressCustomizationLocalDataSource>(m_store);
    return *m_addressCustomizationLocal;
}

QCoro::Task<json> SettingProvider::fetchAddressData()
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Web, QString::fromLatin1("/api/TablorixWD/GetAddressConfigurationForShop"));
    request.query.addQueryItem(QString::fromLatin1("shop_id"),
                               AppPref::getShopId().value_or(QString::fromLatin1("null")));
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const json &body = requireOk(result).body;
    const auto data = body.is_object() ? body.find("data") : body.end();
    if (!body.is_object() || data == body.end() || !data->is_string())
        throw OperationFailure(QString::fromLatin1("the address configuration is not a text"));
    json fields = jsonutil::parseOrDiscarded(data->get<std::string>());
    if (!fields.is_array())
        throw OperationFailure(QString::fromLatin1("the address configuration is not a list"));
    co_return fields;
}

QCoro::Task<QList<shop::OfflineAddressCustomizationModel>> SettingProvider::getAddressFromHive()
{
    co_return addressCustomizationLocal().getAll();
}

QCoro::Task<> SettingProvider::getAddressFromAPIAndStoreInHive()
{
    m_isAddressLoading = true;
    emit changed();
    std::exception_ptr failure;
    try {
        auto fetching = fetchAddressData();
        const json fields = co_await std::move(fetching);
        if (!fields.empty()) {
            // Both forms are read before anything changes, so one field that
            // does not read leaves the list and the stored copy as they were.
            QList<AddressCustomizationModel> edited;
            QList<shop::OfflineAddressCustomizationModel> stored;
            for (const json &field : fields) {
                edited.append(AddressCustomizationModel::fromJson(field));
                stored.append(shop::OfflineAddressCustomizationModel::fromJson(field));
            }
            m_addressFields = edited;
            if (const localdb::Status put = addressCustomizationLocal().putAll(stored); !put)
                throw OperationFailure(put.error());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (outcomeOf(failure) == OperationOutcome::NoConnection) {
            CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
        } else {
            qWarning().noquote() << "Error getting address data: " + describeFailure(failure);
            CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
        }
    }
    m_isAddressLoading = false;
    emit changed();
}

json SettingProvider::addressConfigurationBody() const
{
    const QString shopId = AppPref::getShopId().value_or(QString());
    json address = json::array();
    for (const AddressCustomizationModel &field : m_addressFields)
        address.push_back(field.toJson(shopId));
    return json{{"address", std::move(address)}};
}

QCoro::Task<> SettingProvider::updateAddressConfiguration(json body)
{
    emit changed();
    std::exception_ptr failure;
    bool saved = false;
    try {
        ApiRequest request =
            ApiRequest::post(ApiEndpoint::Web, QString::fromLatin1("/api/TablorixWD/UpdateAddressConfigurationForShop"),
                             std::move(body));
        // Only the status counts, but a reply that is not JSON at all is no
        // answer of the server's: the download after it is not run.
        request.successRule = SuccessRule::AnyJson;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        requireOk(result);
        saved = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (saved) {
        CustomToast::showCustomToast(l10n::tr("setting_address_configuration_updated_successfully"));
        auto reloading = getAddressFromAPIAndStoreInHive();
        co_await std::move(reloading);
    } else if (outcomeOf(failure) == OperationOutcome::NoConnection) {
        CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
    } else {
        qWarning().noquote() << "Error updating address configuration: " + describeFailure(failure);
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
    }
    emit changed();
}

void SettingProvider::reorderAddressCustomizationModel(int from, int to)
{
    const int count = int(m_addressFields.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    m_addressFields.move(from, to);
    for (int index = 0; index < count; ++index)
        m_addressFields[index] = m_addressFields.at(index).copyWith(std::nullopt, index + 1);
    emit changed();
}

void SettingProvider::updateAddressCustomizationLabel(int index, const QString &label)
{
    if (index < 0 || index >= m_addressFields.size())
        return;
    const QString trimmed = label.trimmed();
    if (!trimmed.isEmpty())
        m_addressFields[index] = m_addressFields.at(index).copyWith(trimmed);
    emit changed();
}

void SettingProvider::updateAddressCustomizationVisibility(int index, bool visible)
{
    if (index < 0 || index >= m_addressFields.size())
        return;
    m_addressFields[index] = m_addressFields.at(index).copyWith(std::nullopt, std::nullopt, visible ? 1 : 0);
    emit changed();
}

void SettingProvider::setSelectedAddressIndex(std::optional<int> index)
{
    m_selectedAddressIndex = index;
    emit changed();
}

}   // namespace settings

// Placeholder bodies of the store-settings operations; replaced by the real ones.
namespace settings {
const QStringList &SettingProvider::dateFormats()
{
    static const QStringList patterns{QStringLiteral("DD/MM/YYYY"),  QStringLiteral("MM/DD/YYYY"),
                                      QStringLiteral("YYYY-MM-DD"),  QStringLiteral("DD-MM-YYYY"),
                                      QStringLiteral("YYYY/MM/DD"),  QStringLiteral("DD MMM YYYY"),
                                      QStringLiteral("MMM DD, YYYY")};
    return patterns;
}
QCoro::Task<> SettingProvider::getPosMode()
{
    co_return;
}
QCoro::Task<> SettingProvider::updatePosMode(int)
{
    co_return;
}
QCoro::Task<> SettingProvider::getDateFormat()
{
    co_return;
}
QCoro::Task<bool> SettingProvider::updateDateFormat(QString)
{
    co_return false;
}
QCoro::Task<int> SettingProvider::updateDecimalPoint()
{
    co_return 0;
}
QCoro::Task<QList<ServiceCharge>> SettingProvider::getServiceCharges()
{
    co_return {};
}
std::optional<ServiceCharge> SettingProvider::chargeOf(int) const
{
    return std::nullopt;
}
QCoro::Task<bool> SettingProvider::addCharges(QString, int, QString)
{
    co_return false;
}
QCoro::Task<bool> SettingProvider::updateCharges(int, QString, int, QString)
{
    co_return false;
}
QCoro::Task<bool> SettingProvider::deleteCharges(int)
{
    co_return false;
}
void SettingProvider::setIsTakeAwayChargeAdded(bool flag)
{
    m_isTakeAwayChargeAdded = flag;
    emit changed();
}
void SettingProvider::setIsDineInChargeAdded(bool flag)
{
    m_isDineInChargeAdded = flag;
    emit changed();
}
void SettingProvider::setIsDeliveryChargeAdded(bool flag)
{
    m_isDeliveryChargeAdded = flag;
    emit changed();
}
void SettingProvider::setIsTakeAwayChargeEdit(bool flag)
{
    m_isTakeAwayChargeEdit = flag;
    emit changed();
}
void SettingProvider::setIsDineInChargeEdit(bool flag)
{
    m_isDineInChargeEdit = flag;
    emit changed();
}
void SettingProvider::setIsDeliveryChargeEdit(bool flag)
{
    m_isDeliveryChargeEdit = flag;
    emit changed();
}
void SettingProvider::setIsTakeAwayButtonDisabled(bool flag)
{
    m_isTakeAwayButtonDisabled = flag;
    emit changed();
}
void SettingProvider::setIsDineInButtonDisabled(bool flag)
{
    m_isDineInButtonDisabled = flag;
    emit changed();
}
void SettingProvider::setIsDeliveryButtonDisabled(bool flag)
{
    m_isDeliveryButtonDisabled = flag;
    emit changed();
}
void SettingProvider::setIsServiceChargeLoading(bool flag)
{
    m_isServiceChargeLoading = flag;
    emit changed();
}
void SettingProvider::storePaymentMethodsInHive(const nlohmann::ordered_json &) {}
QCoro::Task<bool> SettingProvider::addPaymentMethod(nlohmann::ordered_json)
{
    co_return false;
}
QCoro::Task<bool> SettingProvider::updatePaymentMethod(nlohmann::ordered_json)
{
    co_return false;
}
nlohmann::ordered_json SettingProvider::paymentMethodUpdateBody(const shop::OfflinePaymentMethodDataModel &,
                                                                const QString &, int)
{
    return {};
}
}   // namespace settings
