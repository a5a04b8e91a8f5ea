/*
 * Holds the shop's list of delivery amounts and its switch, and moves them between the server, the
 * preferences and the screen. Edits change only the list in memory and mark it unsaved; a save
 * sends the whole list as one text and then downloads the record again. Both network paths run
 * through runOperation, with a busy flag and the changed signal wired in by chargeOperation. Typed
 * text goes through typedAmount before it reaches the list, and refusals come back as translation
 * keys for the screen to show.
 */
#include "settings/manual_delivery_charge/manual_delivery_charge_provider.h"

#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QRegularExpression>
#include <QStringList>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

QString storedShopId()
{
    return AppPref::getShopId().value_or(QString());
}

// Common set-up of the download and the save. `busy` points at a member of the owner, and `notify`
// makes the operation announce itself through the owner's changed signal. Without `tell` no
// failure message is given.
Operation chargeOperation(ManualDeliveryChargeProvider *owner, const QString &logPrefix, bool tell, bool *busy)
{
    Operation operation = loggedOperation(
        owner, logPrefix,
        tell ? std::optional<QString>(l10n::tr("something_went_wrong_please_try_again")) : std::nullopt);
    operation.busy = busy;
    operation.notify = [owner] { emit owner->changed(); };
    return operation;
}

}   // namespace

ManualDeliveryChargeProvider::ManualDeliveryChargeProvider(ApiClient &client, QObject *parent)
    : QObject(parent), m_repository(client)
{
}

QString ManualDeliveryChargeProvider::amountText(double amount)
{
    // Goes through a JSON number so that rows, the wire text and the preferences share one
    // notation; QString::number steps in only when textOf has no answer.
    return textform::textOf(json(amount)).value_or(QString::number(amount));
}

QString ManualDeliveryChargeProvider::amountsText(const QList<double> &amounts)
{
    QStringList parts;
    for (double amount : amounts)
        parts.append(amountText(amount));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

std::optional<QList<double>> ManualDeliveryChargeProvider::parseAmounts(const QString &text)
{
    const std::optional<json> decoded = jsonutil::parse(text);
    if (!decoded || !decoded->is_array())
        return std::nullopt;
    QList<double> amounts;
    for (const json &element : *decoded) {
        // One element of another kind, such as null, true or a nested list, rejects the whole
        // text, so the caller gets either the full list or none.
        if (!element.is_number() && !element.is_string())
            return std::nullopt;
        // Numbers and number texts take the same path: both become text first and are then read as
        // a decimal, so 12.5 and "12.5" give the same amount.
        const std::optional<double> amount = textform::decimalOfText(textform::textOf(element).value_or(QString()));
        if (!amount)
            return std::nullopt;
        amounts.append(*amount);
    }
    return amounts;
}

std::optional<double> ManualDeliveryChargeProvider::typedAmount(const QString &text)
{
    // What the fields let through: digits with at most one decimal point.
    static const QRegularExpression typed(QStringLiteral("^\\d*\\.?\\d*$"));
    const QString trimmed = text.trimmed();
    // The pattern also matches an empty text, hence the separate test. A lone "." passes it too
    // and is left for decimalOfText to turn down.
    if (trimmed.isEmpty() || !typed.match(trimmed).hasMatch())
        return std::nullopt;
    return textform::decimalOfText(trimmed);
}

// Compares the values and not their spelling, so a typed "10" is found in a list that shows 10.0.
// With no `except` the index test is true for every row, since an empty optional differs from any
// number.
bool ManualDeliveryChargeProvider::holds(double amount, std::optional<int> except) const
{
    for (int i = 0; i < m_deliveryCharges.size(); ++i)
        if (i != except && m_deliveryCharges.at(i) == amount)
            return true;
    return false;
}

QCoro::Task<bool> ManualDeliveryChargeProvider::getManualDeliveryCharge(bool tell)
{
    // The lambda below writes this local by reference. That holds because the operation is awaited
    // before this coroutine returns.
    bool read = false;
    Operation operation = chargeOperation(this, QStringLiteral("Error getting manual delivery charge: "), tell,
                                          &m_isDeliveryChargeLoading);
    auto running = runOperation(std::move(operation), [this, &read]() -> QCoro::Task<> {
        auto sending = m_repository.fetch(storedShopId());
        const ApiResult result = co_await std::move(sending);
        const json &body = requireOk(result).body;
        const json &data = textform::at(body, "data");
        if (data.is_null()) {
            // The shop has no record: nothing to offer, the preferences stay.
            m_deliveryCharges.clear();
            m_hasUnsavedDeliveryCharges = false;
            read = true;
            co_return;
        }
        // The record is the first element of the array; further elements are not looked at.
        if (!data.is_array() || data.empty() || !data.front().is_object())
            throw OperationFailure(QString::fromLatin1("the reply holds no delivery-charge record"));
        const json &record = data.front();
        const json &charges = textform::at(record, "delivery_charges");
        if (!charges.is_string())
            throw OperationFailure(QString::fromLatin1("the delivery charges are not a text"));
        const QString text = jsonutil::toQString(charges.get<std::string>());
        // Read whole before anything is replaced: a list half read and then
        // saved would lose the server's amounts.
        const std::optional<QList<double>> amounts = parseAmounts(text);
        if (!amounts)
            throw OperationFailure(QString::fromLatin1("the delivery charges are not a list of amounts"));
        const json &status = textform::at(record, "status");
        // Only the number 1 means on. A missing status, a 0 or the text "1" all read as off.
        const bool enabled = status.is_number() && status.get<double>() == 1;
        m_deliveryCharges = *amounts;
        m_isDeliveryChargeEnabled = enabled;
        // The server's own text is stored, not one written anew from the parsed amounts. Both
        // writes are started before either is awaited.
        auto storingCharges = AppPref::setManualDeliveryCharges(text);
        auto storingFlag = AppPref::setIsDeliveryChargeEnabled(enabled);
        co_await std::move(storingCharges);
        co_await std::move(storingFlag);
        m_hasUnsavedDeliveryCharges = false;
        // Set last, so an exception at any earlier step leaves the result false.
        read = true;
    });
    co_await std::move(running);
    co_return read;
}

QCoro::Task<bool> ManualDeliveryChargeProvider::addManualDeliveryCharge(bool status)
{
    // One save at a time: a call during a running save sends nothing and answers false.
    if (m_isDeliveryChargeSaving)
        co_return false;
    bool accepted = false;
    Operation operation =
        chargeOperation(this, QStringLiteral("Error adding manual delivery charge: "), true, &m_isDeliveryChargeSaving);
    // Taken before the request starts and captured by value, so what is sent is the list as it
    // stood at the call.
    const QString text = amountsText(m_deliveryCharges);
    auto running = runOperation(std::move(operation), [this, &accepted, text, status]() -> QCoro::Task<> {
        auto sending = m_repository.save(storedShopId(), text, status);
        const ApiResult result = co_await std::move(sending);
        requireOk(result);
        // Set before the reload, so a download that fails afterwards does not turn an accepted
        // save into a refused one.
        accepted = true;
        m_hasUnsavedDeliveryCharges = false;
        CustomToast::showCustomToast(l10n::tr("setting_changes_saved_successfully"));
        auto reloading = getManualDeliveryCharge(true);
        co_await std::move(reloading);
    });
    co_await std::move(running);
    co_return accepted;
}

// The order of the tests decides which message shows. With ten amounts listed, typing one of them
// again reports the duplicate and not the full list.
QString ManualDeliveryChargeProvider::refusalOfNewAmount(const QString &text) const
{
    const std::optional<double> amount = typedAmount(text);
    if (!amount)
        return QStringLiteral("setting_invalid_amount");
    if (holds(*amount))
        return QStringLiteral("setting_delivery_charge_already_exists");
    if (m_deliveryCharges.size() >= kMaxCharges)
        return QStringLiteral("setting_you_can_only_add_up_to_10_delivery_charges");
    return QString();
}

// Does not test kMaxCharges; the screen asks refusalOfNewAmount first. A duplicate leaves the list
// and the unsaved mark alone, though changed is still emitted.
void ManualDeliveryChargeProvider::addDeliveryCharge(const QString &text)
{
    const std::optional<double> amount = typedAmount(text);
    if (!amount)
        return;
    if (!holds(*amount)) {
        m_deliveryCharges.append(*amount);
        m_hasUnsavedDeliveryCharges = true;
    }
    emit changed();
}

// Does not look for duplicates; confirmEdit does that before calling here.
void ManualDeliveryChargeProvider::updateDeliveryCharge(int index, const QString &text)
{
    const std::optional<double> amount = typedAmount(text);
    if (!amount || index < 0 || index >= m_deliveryCharges.size())
        return;
    m_deliveryCharges[index] = *amount;
    m_hasUnsavedDeliveryCharges = true;
    emit changed();
}

void ManualDeliveryChargeProvider::deleteDeliveryCharge(int index)
{
    if (index < 0 || index >= m_deliveryCharges.size())
        return;
    m_deliveryCharges.removeAt(index);
    // The selection is a row number, and removal shifts the rows behind it: after row 1 goes, the
    // old row 2 is row 1. Keeping the number could put a different amount in edit mode.
    m_selectedDeliveryChargeIndex.reset();
    m_hasUnsavedDeliveryCharges = true;
    emit changed();
}

void ManualDeliveryChargeProvider::setSelectedDeliveryChargeIndex(std::optional<int> index)
{
    m_selectedDeliveryChargeIndex = index;
    emit changed();
}

QString ManualDeliveryChargeProvider::confirmEdit(int index, const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("setting_please_enter_a_delivery_charge");
    const std::optional<double> amount = typedAmount(text);
    if (!amount)
        return QStringLiteral("setting_invalid_amount");
    // The row is no longer in the list, for instance after a download brought a shorter one. There
    // is nothing left to apply, so the edit ends without a message.
    if (index < 0 || index >= m_deliveryCharges.size()) {
        setSelectedDeliveryChargeIndex(std::nullopt);
        return QString();
    }
    // Compared as numbers: confirming "10" on a row of 10.0 changes nothing and does not mark the
    // list unsaved.
    if (m_deliveryCharges.at(index) != *amount) {
        if (holds(*amount, index))
            return QStringLiteral("setting_delivery_charge_already_exists");
        updateDeliveryCharge(index, text);
    }
    // Comes after the update, so when changed announces the end of the edit the new amount is
    // already in the list.
    setSelectedDeliveryChargeIndex(std::nullopt);
    return QString();
}

}   // namespace settings
