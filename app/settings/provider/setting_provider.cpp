/*
 * Exchanges the shop's settings with the back end (payment methods, address fields, shop mode,
 * date format, decimal places, service charges) and keeps the answers in members, preferences and
 * local boxes. A request runs as a lambda under runOperation(): it throws to fail, and
 * settingOperation() fixes what the user is told. Downloaded lists are read in full before a box
 * or a member changes, so a bad row leaves the old data. Saving payment methods, address fields or
 * charges is followed by a fresh download, which brings in what the server holds. Views follow
 * through changed().
 */
#include "settings/provider/setting_provider.h"
#include "core/utils/app_clock.h"

#include "settings/address_customization/address_customization_local_data_source.h"

#include "core/local_db/local_store.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

// Reads a required integer by way of its text form. A missing or null key throws, and so does a
// text that toInt() refuses: "12" gives 12, while "12.5", "abc" or a number too large for int
// throws.
int requiredInteger(const json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        throw textform::MapFormError(std::string("a payment method has no \"") + key + "\"");
    const std::optional<QString> text = textform::textOf(*found);
    bool ok = false;
    // A value without a text form leaves `ok` false, so it is refused below rather than passing as
    // 0.
    const int value = text ? text->toInt(&ok) : 0;
    if (!ok)
        throw textform::MapFormError(std::string("\"") + key + "\" of a payment method is not an integer");
    return value;
}

// The start has normally opened it already; opening again changes nothing.
localdb::Status openSettingsBox(localdb::LocalStore &store, const char *name)
{
    // The opened box is dropped here. Callers take the typed box from the store by name afterwards
    // and only need to know that it is open.
    const localdb::Result<localdb::Box *> opened = store.openBox(QString::fromLatin1(name));
    return opened ? localdb::Status() : localdb::Status::failure(opened.error());
}

// A settings operation: its failures go to the debug log under `logPrefix`.
// A lost connection and a time-out show their standard toasts unless the
// operation is `Quiet`; any other failure shows "something went wrong" when
// it `Tells`, nothing otherwise.
enum class Failures { Quiet, TellConnectionOnly, Tell };

// With `busy`, the operation is given the flag and emits changed() as its notification, so views
// can follow the flag. Without it nothing is announced from here, and a caller with something to
// show emits the signal itself.
Operation settingOperation(SettingProvider *provider, const QString &logPrefix, Failures failures, bool *busy = nullptr)
{
    std::optional<QString> failed;
    // `failed` has three states: unset for Quiet, an empty text for TellConnectionOnly and a
    // message for Tell. Unset and empty must not be confused, since the empty text still leaves
    // the connection toasts on.
    if (failures == Failures::Tell)
        failed = l10n::tr("something_went_wrong_please_try_again");
    else if (failures == Failures::TellConnectionOnly)
        failed = QString();   // no toast for the other kinds
    Operation operation = loggedOperation(provider, logPrefix, std::move(failed));
    operation.busy = busy;
    if (busy)
        operation.notify = [provider] { emit provider->changed(); };
    return operation;
}

// The object of a JSON reply, accepted or refused (its caller reads the
// flag, code and message), or OperationFailure.
const json &replyObject(const ApiResult &result)
{
    // A refusal carries its body in the error, an accepted reply in the response; for other
    // failures requireOk() throws. The returned reference points into `result`, so the caller must
    // keep that alive while it reads.
    const json &body = result.refusal() ? result.error().body : requireOk(result).body;
    if (!body.is_object())
        throw OperationFailure(QString::fromLatin1("the reply is not a JSON object"));
    return body;
}

// The service charges reply "1" as a text; a number does not count.
bool chargeCodeAccepted(const json &body)
{
    const json &code = textform::at(body, "response_code");
    return code.is_string() && code.get<std::string>() == "1";
}

// One row of the charge list. The method id and the percentage must read,
// since the cart reads the charge by the one and adds the other.
ServiceCharge chargeFromRow(const json &row, double *percentage)
{
    if (!row.is_object())
        throw textform::MapFormError("a service charge is not a map");
    const std::optional<int> methodId = textform::intOf(textform::at(row, "method_id"));
    // A negative id is refused like a missing one, because the charge is stored under this number.
    if (!methodId || *methodId < 0)
        throw textform::MapFormError("a service charge has no order method id");
    const std::optional<double> value = textform::realOf(textform::at(row, "percentage"));
    if (!value)
        throw textform::MapFormError("the percentage of a service charge is not a number");
    *percentage = *value;
    ServiceCharge charge;
    // The charge's own id is less strict and falls back to 0. The percentage is kept twice: as
    // text in the charge and as a number, through the pointer, for the box.
    charge.id = textform::intOf(textform::at(row, "id")).value_or(0);
    charge.name = textform::text(row, "name");
    charge.percentage = textform::textOf(textform::at(row, "percentage")).value_or(QString());
    charge.methodId = *methodId;
    return charge;
}

// A charge is a share of the bill, fractions allowed: anything outside 0 to
// 100 would bill more than the order itself.
bool isChargePercentage(const QString &text)
{
    // Spaces around the number are allowed and the decimal sign is a point: " 12.5 ", "0" and
    // "100" pass, while "", "12,5", "-1" and "100.5" do not.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0 && value <= 100;
}

}   // namespace

// The mode and the date format start from the preferences, so views have the last known values
// before the server has answered.
SettingProvider::SettingProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent)
    : QObject(parent), m_repository(client), m_store(store), m_mods(AppPref::getPosMode()),
      m_dateFormat(AppPref::getShopDateFormat())
{
}

SettingProvider::~SettingProvider() = default;

// Reads one downloaded row. The ids and the name must be there, or the row throws and with it the
// whole download fails; the creation date may be missing.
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
    // The date is tried with milliseconds first, then as plain ISO. A text that neither reads, or
    // no date at all, becomes the present time, so createdDate is valid in what is returned.
    method.createdDate = QDateTime::fromString(created, Qt::ISODateWithMs);
    if (!method.createdDate.isValid())
        method.createdDate = QDateTime::fromString(created, Qt::ISODate);
    if (!method.createdDate.isValid())
        method.createdDate = appclock::now();
    return method;
}

// Downloads the methods and replaces the stored ones. Failures are quiet: the log has them, and
// the methods already stored stay in use.
QCoro::Task<> SettingProvider::fetchPaymentMethods()
{
    Operation operation =
        settingOperation(this, QStringLiteral("ERROR ::: "), Failures::Quiet, &m_isPaymentMethodsLoading);
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto sending = m_repository.getPaymentMethods();
        const ApiResult result = co_await std::move(sending);
        const ApiResponse &response = requireOk(result);
        // A reply that is not an object takes end() here, so `data` is dereferenced only after the
        // checks below have passed.
        const auto data = response.body.is_object() ? response.body.find("data") : response.body.end();
        if (!response.body.is_object() || data == response.body.end() || !data->is_array())
            throw OperationFailure(QString::fromLatin1("the payment methods reply has no \"data\" list"));
        storePaymentMethodsInHive(*data);
    });
    co_await std::move(running);
}

// Made at the first use and kept, so later calls share one instance.
AddressCustomizationLocalDataSource &SettingProvider::addressCustomizationLocal()
{
    if (!m_addressCustomizationLocal)
        m_addressCustomizationLocal = std::make_unique<AddressCustomizationLocalDataSource>(m_store);
    return *m_addressCustomizationLocal;
}

// Has no operation of its own and throws on failure, so it must be awaited inside the lambda of
// one, as getAddressFromAPIAndStoreInHive() does.
QCoro::Task<json> SettingProvider::fetchAddressData()
{
    auto sending = m_repository.getAddressConfiguration();
    const ApiResult result = co_await std::move(sending);
    const json &body = requireOk(result).body;
    const auto data = body.is_object() ? body.find("data") : body.end();
    if (!body.is_object() || data == body.end() || !data->is_string())
        throw OperationFailure(QString::fromLatin1("the address configuration is not a text"));
    // The list arrives as JSON text within the JSON reply and has to be parsed a second time. Text
    // that does not parse gives a discarded value, which the list check turns down.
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
    Operation operation =
        settingOperation(this, QStringLiteral("Error getting address data: "), Failures::Tell, &m_isAddressLoading);
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto fetching = fetchAddressData();
        const json fields = co_await std::move(fetching);
        // An empty list counts as success but replaces nothing: the fields shown and the stored
        // copy stay.
        if (fields.empty())
            co_return;
        // Both forms are read before anything changes, so one field that
        // does not read leaves the list and the stored copy as they were.
        QList<AddressCustomizationModel> edited;
        QList<shop::OfflineAddressCustomizationModel> stored;
        for (const json &field : fields) {
            edited.append(AddressCustomizationModel::fromJson(field));
            stored.append(shop::OfflineAddressCustomizationModel::fromJson(field));
        }
        // The list in memory changes first, so it holds the new fields even when the box cannot be
        // written; the operation then fails and the user is told.
        m_addressFields = edited;
        if (const localdb::Status put = addressCustomizationLocal().putAll(stored); !put)
            throw OperationFailure(put.error());
    });
    co_await std::move(running);
}

// Takes the fields as they stand in memory, edits not yet saved included, in list order. Without a
// stored shop id each field is written with an empty one.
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
    Operation operation =
        settingOperation(this, QStringLiteral("Error updating address configuration: "), Failures::Tell);
    // The body is captured by reference. That holds because the parameter lives in this
    // coroutine's frame, which waits for `running` below.
    auto running = runOperation(std::move(operation), [this, &body]() -> QCoro::Task<> {
        auto sending = m_repository.updateAddressConfiguration(std::move(body));
        const ApiResult result = co_await std::move(sending);
        requireOk(result);
    });
    if (co_await std::move(running) == OperationOutcome::Succeeded) {
        CustomToast::showCustomToast(l10n::tr("setting_address_configuration_updated_successfully"));
        // The download reports its own failures, so the success toast can be followed by an error
        // toast although the save went through.
        auto reloading = getAddressFromAPIAndStoreInHive();
        co_await std::move(reloading);
    }
    emit changed();
}

void SettingProvider::reorderAddressCustomizationModel(int from, int to)
{
    const int count = int(m_addressFields.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    m_addressFields.move(from, to);
    // The whole list is renumbered from 1, since a move shifts the fields in between as well:
    // moving D from 3 to 0 in A, B, C, D gives D, A, B, C with the numbers 1 to 4. Nothing is sent
    // until the configuration is saved.
    for (int index = 0; index < count; ++index)
        m_addressFields[index] = m_addressFields.at(index).copyWith(std::nullopt, index + 1);
    emit changed();
}

void SettingProvider::updateAddressCustomizationLabel(int index, const QString &label)
{
    if (index < 0 || index >= m_addressFields.size())
        return;
    const QString trimmed = label.trimmed();
    // A blank label keeps the old one. changed() is emitted all the same, so views read the kept
    // label again.
    if (!trimmed.isEmpty())
        m_addressFields[index] = m_addressFields.at(index).copyWith(trimmed);
    emit changed();
}

void SettingProvider::updateAddressCustomizationVisibility(int index, bool visible)
{
    if (index < 0 || index >= m_addressFields.size())
        return;
    // The label and the position are passed as unset and so stay; visibility is held as 1 or 0.
    m_addressFields[index] = m_addressFields.at(index).copyWith(std::nullopt, std::nullopt, visible ? 1 : 0);
    emit changed();
}

void SettingProvider::setSelectedAddressIndex(std::optional<int> index)
{
    m_selectedAddressIndex = index;
    emit changed();
}

// getDateFormat() accepts only these patterns from the server. updateDateFormat() sends its
// pattern as given, so callers choose from this list. The list is static, which keeps the returned
// reference valid.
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
    Operation operation = settingOperation(this, QStringLiteral("Error getting pos mode: "),
                                           Failures::TellConnectionOnly, &m_isPosModeLoading);
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto sending = m_repository.getPosMode();
        const ApiResult result = co_await std::move(sending);
        // replyObject() lets a refused reply through too, so the mode is taken from any reply that
        // carries it.
        const json &data = textform::at(replyObject(result), "data");
        // The two branches differ in kind, so the result is a temporary whose life the reference
        // extends. For an empty list it is null, has no "mods" and ends in the failure below.
        const json &first = data.is_array() && !data.empty() ? data.front() : json();
        const std::optional<qint64> mods = textform::integerOf(textform::at(first, "mods"));
        if (!mods)
            throw OperationFailure(QString::fromLatin1("the shop mode reply has no \"mods\""));
        // Views get the new mode at once; writing the preference comes last, since it has to be
        // waited for.
        m_mods = *mods;
        emit changed();
        auto storing = AppPref::setPosMode(*mods);
        co_await std::move(storing);
    });
    co_await std::move(running);
}

// Nothing changes before the server has accepted, so a failure needs no way back. The busy flag is
// the one getPosMode() uses.
QCoro::Task<> SettingProvider::updatePosMode(int mode)
{
    Operation operation =
        settingOperation(this, QStringLiteral("Error updating pos mode: "), Failures::Tell, &m_isPosModeLoading);
    auto running = runOperation(std::move(operation), [this, mode]() -> QCoro::Task<> {
        auto sending = m_repository.updatePosMode(mode);
        const ApiResult result = co_await std::move(sending);
        requireOk(result);
        CustomToast::showCustomToast(l10n::tr("setting_pos_mode_updated_successfully"));
        m_mods = mode;
        emit changed();
        auto storing = AppPref::setPosMode(mode);
        co_await std::move(storing);
    });
    co_await std::move(running);
}

QCoro::Task<> SettingProvider::getDateFormat()
{
    Operation operation = settingOperation(this, QStringLiteral("getDateFormat failed: "), Failures::Quiet);
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        auto sending = m_repository.getDateFormat();
        const ApiResult result = co_await std::move(sending);
        const json &data = textform::at(replyObject(result), "data");
        const QString pattern = textform::text(data, "dateFormat");
        // Exact case: "dd/mm/yyyy" is no pattern the shop may use.
        if (dateFormats().contains(pattern, Qt::CaseSensitive)) {
            // A pattern outside the list is not a failure: the operation ends normally and the
            // present format stays.
            m_dateFormat = pattern;
            emit changed();
            auto storing = AppPref::setShopDateFormat(pattern);
            co_await std::move(storing);
        }
    });
    co_await std::move(running);
}

// Shows the new pattern at once and takes it back unless the server confirms it. Going from
// "DD/MM/YYYY" to "YYYY-MM-DD", views show the second while the request runs and return to the
// first if it is refused or fails. No toast is asked for, so the caller must act on the result.
QCoro::Task<bool> SettingProvider::updateDateFormat(QString pattern)
{
    const QString previous = m_dateFormat;
    m_dateFormat = pattern;
    // Set by hand instead of through settingOperation(), so that the pattern and the flag reach
    // the views with the same changed(), at the start and at the end.
    m_isDateFormatUpdating = true;
    emit changed();
    bool saved = false;
    Operation operation = settingOperation(this, QStringLiteral("updateDateFormat failed: "), Failures::Quiet);
    auto running = runOperation(std::move(operation), [this, &pattern, &saved]() -> QCoro::Task<> {
        auto sending = m_repository.updateDateFormat(pattern);
        const ApiResult result = co_await std::move(sending);
        saved = textform::flag(replyObject(result), "success");
        // The preference is written only after the server's yes, so a refusal has nothing to undo
        // there. `saved` is already set by then, and a failure in storing does not bring the old
        // pattern back.
        if (saved) {
            auto storing = AppPref::setShopDateFormat(pattern);
            co_await std::move(storing);
        }
    });
    co_await std::move(running);
    if (!saved)
        m_dateFormat = previous;
    m_isDateFormatUpdating = false;
    emit changed();
    co_return saved;
}

// Sends the number of places found in the preferences, so a caller must store the new value there
// first. Returns 1 when the server took it and 0 for any failure.
QCoro::Task<int> SettingProvider::updateDecimalPoint()
{
    Operation operation = settingOperation(this, QStringLiteral("Error updating decimal point: "), Failures::Quiet);
    auto running = runOperation(std::move(operation), [this]() -> QCoro::Task<> {
        bool readable = false;
        const int places = AppPref::getDecimalType().trimmed().toInt(&readable);
        if (!readable)
            throw OperationFailure(QString::fromLatin1("the stored decimal places are not a number"));
        // Cleared before each send, so that afterwards it holds a text only if this request was
        // refused; a lost connection leaves it empty.
        m_decimalPointRefusal.clear();
        auto sending = m_repository.updateDecimalPoint(places);
        const ApiResult result = co_await std::move(sending);
        // The route has no flag of its own, but a reply that says no is no
        // change made: prices would show places the shop does not have.
        if (const ApiError *refused = result.refusal()) {
            m_decimalPointRefusal = refused->replyMessage();
            throw OperationFailure(QString::fromLatin1("the server refused the decimal places"));
        }
        requireOk(result);
    });
    const OperationOutcome outcome = co_await std::move(running);
    co_return outcome == OperationOutcome::Succeeded ? 1 : 0;
}

// Downloads the charges into the box, the list and the three "added" flags, and returns them. An
// empty result may mean no charges, a reply without the accepting code or a failure; the result
// does not tell which.
QCoro::Task<QList<ServiceCharge>> SettingProvider::getServiceCharges()
{
    QList<ServiceCharge> rows;
    Operation operation = settingOperation(this, QStringLiteral("Error getting service charges: "), Failures::Quiet,
                                           &m_isServiceChargeLoading);
    auto running = runOperation(std::move(operation), [this, &rows]() -> QCoro::Task<> {
        // Opened before the request, so that a box that cannot be opened ends the operation
        // without asking the server.
        if (const localdb::Status opened = openSettingsBox(m_store, shop::kChargeBox); !opened)
            throw OperationFailure(opened.error());
        auto sending = m_repository.getServiceCharges();
        const ApiResult result = co_await std::move(sending);
        const json &body = replyObject(result);
        // A reply without the accepting code is not treated as a failure: the box, the list and
        // the flags stay as they were.
        if (chargeCodeAccepted(body)) {
            const json &data = textform::at(body, "data");
            // The list is JSON text within the reply. Anything but a text gives null here, which
            // fails the list check like text that does not parse.
            const json list = data.is_string() ? jsonutil::parseOrDiscarded(data.get<std::string>()) : json();
            if (!list.is_array())
                throw OperationFailure(QString::fromLatin1("the service charges are not a list"));
            // Every row is read before the box or the list changes, so one
            // that does not read leaves the charges the cart has.
            QList<ServiceCharge> read;
            QList<std::pair<int, shop::ChargeModel>> stored;
            for (const json &row : list) {
                double percentage = 0;
                const ServiceCharge charge = chargeFromRow(row, &percentage);
                read.append(charge);
                // The method id is the key in the box, and the number read from the row is stored,
                // not its text.
                stored.append({charge.methodId,
                               shop::ChargeModel{charge.name, percentage, shop::orderMethodName(charge.methodId)}});
            }
            // The box is written before the members change, so a failed write leaves the list and
            // the flags agreeing with each other.
            if (const localdb::Status written =
                    shop::replaceCharges(m_store.box<shop::ChargeModel>(QString::fromLatin1(shop::kChargeBox)), stored);
                !written)
                throw OperationFailure(written.error());
            const auto listed = [&read](int methodId) {
                return std::any_of(read.cbegin(), read.cend(),
                                   [methodId](const ServiceCharge &charge) { return charge.methodId == methodId; });
            };
            m_serviceCharges = read;
            // The flags are worked out from the list just read, which overrides whatever the
            // setters below had put there.
            m_isTakeAwayChargeAdded = listed(kTakeAwayMethod);
            m_isDineInChargeAdded = listed(kDineInMethod);
            m_isDeliveryChargeAdded = listed(kHomeDeliveryMethod);
            rows = std::move(read);
        }
    });
    co_await std::move(running);
    co_return rows;
}

// Looks in the list of the last successful download; with several charges for one method the first
// wins.
std::optional<ServiceCharge> SettingProvider::chargeOf(int methodId) const
{
    for (const ServiceCharge &charge : m_serviceCharges) {
        if (charge.methodId == methodId)
            return charge;
    }
    return std::nullopt;
}

// The shared path for adding, updating and deleting a charge. `send` is called inside the
// operation, so a failed request is logged and reported the same way for all three. The result
// says whether the server accepted the change, whatever becomes of the download after it.
QCoro::Task<bool> SettingProvider::sendChargeChange(std::function<QCoro::Task<ApiResult>()> send, QString action,
                                                    bool namesMayClash)
{
    bool accepted = false;
    Operation operation =
        settingOperation(this, QStringLiteral("Error %1 service charge: ").arg(action), Failures::Tell);
    auto running = runOperation(std::move(operation), [&send, &accepted, namesMayClash]() -> QCoro::Task<> {
        auto sending = send();
        const ApiResult result = co_await std::move(sending);
        const json &body = replyObject(result);
        // The clash is recognised by the exact message, upper and lower case included. It ends the
        // lambda without throwing, so the user sees this toast and not the general one on top;
        // `accepted` stays false.
        if (namesMayClash && textform::text(body, "message") == QLatin1String("name already exist")) {
            CustomToast::showDetailedFailedCustomToast(
                l10n::tr("setting_service_charge_name_already_exist_please_change"));
            co_return;
        }
        // A refusal is never silent: the owner would take the old charge for saved.
        if (!chargeCodeAccepted(body))
            throw OperationFailure(QString::fromLatin1("the server did not accept the change"));
        accepted = true;
    });
    co_await std::move(running);
    if (accepted) {
        auto reloading = getServiceCharges();
        co_await std::move(reloading);
    }
    co_return accepted;
}

// True means refused, with the toast already shown, so the callers return false without sending
// anything.
bool SettingProvider::refusesPercentage(const QString &percentage)
{
    if (isChargePercentage(percentage))
        return false;
    CustomToast::showFailedCustomToast(l10n::tr("setting_enter_a_percentage_from_0_to_100"));
    return true;
}

QCoro::Task<bool> SettingProvider::addCharges(QString name, int orderMethodId, QString percentage)
{
    if (refusesPercentage(percentage))
        co_return false;
    // The values are captured by copy, as the lambda is stored and called later. The action word
    // completes the log prefix, here "Error adding service charge: ".
    auto sending =
        sendChargeChange([this, name, orderMethodId,
                          percentage] { return m_repository.addServiceCharge(name, orderMethodId, percentage); },
                         QStringLiteral("adding"), true);
    co_return co_await std::move(sending);
}

QCoro::Task<bool> SettingProvider::updateCharges(int chargeId, QString name, int orderMethodId, QString percentage)
{
    if (refusesPercentage(percentage))
        co_return false;
    auto sending = sendChargeChange(
        [this, chargeId, name, orderMethodId, percentage] {
            return m_repository.updateServiceCharge(chargeId, name, orderMethodId, percentage);
        },
        QStringLiteral("updating"), true);
    co_return co_await std::move(sending);
}

QCoro::Task<bool> SettingProvider::deleteCharges(int chargeId)
{
    // Deleting sends no name, so there is no clash to look for, and such a message would count as
    // an ordinary refusal.
    auto sending = sendChargeChange([this, chargeId] { return m_repository.deleteServiceCharge(chargeId); },
                                    QStringLiteral("deleting"), false);
    co_return co_await std::move(sending);
}

// A value set by hand lasts until the next successful getServiceCharges(), which works the three
// "added" flags out again from the downloaded list.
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

// The "edit" flags, unlike the "added" ones, are not touched by a download, so whoever sets one
// must also clear it.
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

// The "disabled" flags also stay as set through a download.
void SettingProvider::setIsTakeAwayButtonDisabled(bool flag)
{
    qDebug() << "isTakeAwayButtonDisabled:" << flag;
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

// The same flag is handed to the operation in getServiceCharges(), so a download drives it as
// well.
void SettingProvider::setIsServiceChargeLoading(bool flag)
{
    m_isServiceChargeLoading = flag;
    emit changed();
}

// Throws on a bad row or a box failure, and therefore runs inside the operation of
// fetchPaymentMethods().
void SettingProvider::storePaymentMethodsInHive(const json &rows)
{
    if (!rows.is_array())
        throw textform::MapFormError("the payment methods are not a list");
    // Every row is read before the box is touched, so a bad one leaves the
    // methods that checkout offers.
    QList<shop::OfflinePaymentMethodDataModel> methods;
    for (const json &row : rows)
        methods.append(paymentMethodFromJson(row));
    if (const localdb::Status opened = openSettingsBox(m_store, shop::kPaymentMethodBox); !opened)
        throw OperationFailure(opened.error());
    const auto box = m_store.box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox));
    if (const localdb::Status stored = shop::replaceById(box, methods); !stored)
        throw OperationFailure(stored.error());
    // Taken back from the box rather than from `methods`, so the list matches what is stored.
    // Methods of every status are kept here; PaymentMethodLocalDataSource does the filtering.
    m_paymentMethods = box.values();
    emit changed();
}

// Shared by adding and updating. `busy` is written again after the waits, so it must point to
// something that lives that long, as the members passed below do.
QCoro::Task<bool> SettingProvider::sendPaymentMethodChange(QString path, json body, bool *busy)
{
    // The flag stays set through the download after a save.
    *busy = true;
    emit changed();
    // The flag is not handed to the operation, which ends before the download starts; it would be
    // released too early.
    Operation operation = settingOperation(this, QStringLiteral("ERROR ::: "), Failures::Tell);
    auto running = runOperation(std::move(operation), [this, &path, &body]() -> QCoro::Task<> {
        auto sending = m_repository.sendPaymentMethod(path, std::move(body));
        const ApiResult result = co_await std::move(sending);
        requireOk(result);
    });
    // Only the save decides the result. If the download after it fails, the answer is still true
    // and the list stays as it was until the next download.
    const bool saved = co_await std::move(running) == OperationOutcome::Succeeded;
    if (saved) {
        // The list and the box change only through the download, so they
        // show what the server now holds.
        auto reloading = fetchPaymentMethods();
        co_await std::move(reloading);
    }
    *busy = false;
    emit changed();
    co_return saved;
}

QCoro::Task<bool> SettingProvider::addPaymentMethod(json body)
{
    // Adding and updating have a flag each, so a view can tell which of the two is running.
    auto sending =
        sendPaymentMethodChange(QStringLiteral("/api/PaymentConfiguration/InsertPospaymentMethodConfiguration"),
                                std::move(body), &m_isAddingPaymentMethod);
    co_return co_await std::move(sending);
}

QCoro::Task<bool> SettingProvider::updatePaymentMethod(json body)
{
    auto sending =
        sendPaymentMethodChange(QStringLiteral("/api/PaymentConfiguration/UpdatePosPaymentMethodConfiguration"),
                                std::move(body), &m_isUpdatingPaymentMethod);
    co_return co_await std::move(sending);
}

json SettingProvider::paymentMethodUpdateBody(const shop::OfflinePaymentMethodDataModel &method, const QString &name,
                                              int status)
{
    // Each pair starts with a text, so the braces build an object, in this order. Numbers go out
    // as text: id 7 of shop 3 with status 0 gives "7", "3" and "0". The name and the status come
    // from the arguments, and `method` itself is not changed.
    return json{{"payment_method_id", std::to_string(method.id)},
                {"shop_id", std::to_string(method.shopId)},
                {"payment_method_name", name.toStdString()},
                {"status", std::to_string(status)}};
}

}   // namespace settings
