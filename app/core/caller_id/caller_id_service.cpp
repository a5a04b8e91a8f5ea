/*
 * Takes an announced call from its payload to the closed popup. handleIncomingCall parses the
 * payload, drops calls for another shop, matches the digits against the saved customers, then
 * rings and waits while the popup is open. The customer source, popup and order taker are looked
 * up in the service registry when a call needs them; a missing one is logged, and the call goes on
 * with less or is not shown. m_currentNumber is set before the matching and cleared once the popup
 * has closed or none could be shown.
 */
#include "core/caller_id/caller_id_service.h"

#include "core/caller_id/caller_id_ports.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "core/utils/text_form.h"

#include <QDebug>

#include <exception>
#include <utility>

namespace {

// A stored number shorter than this must be the whole call to match, so
// that "123" is not taken for every caller whose number ends in 123.
constexpr int kMinSuffixDigits = 7;

// Compares with 0-9 directly because QChar::isDigit also accepts the digits of other scripts.
QString digitsOf(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

bool isCallerNumber(const QString &callDigits, const QString &storedDigits)
{
    if (storedDigits.isEmpty() || !callDigits.endsWith(storedDigits))
        return false;
    // From seven digits on, an ending is enough: a stored 5551234 matches the call 495551234,
    // while a stored 123 matches only the call 123.
    return storedDigits.size() >= kMinSuffixDigits || storedDigits.size() == callDigits.size();
}

// A payload entry as text, numbers included ("12" and 12 alike).
std::optional<QString> textForm(const jsonutil::Json &value)
{
    return value.is_string() || value.is_number() ? textform::textOf(value) : std::nullopt;
}

void startRinging()
{
    if (SoundPlayer *player = audioPlayer()) {
        player->stop();
        player->play(QStringLiteral("caller_ringtone.mp3"));
    }
}

QList<shop::OfflineCustomerDataModel> savedCustomers()
{
    if (!getIt().isRegistered<CallerCustomerSource>()) {
        qWarning() << "caller id: no customer source is registered; every caller shows as unknown";
        return {};
    }
    try {
        return getIt().get<CallerCustomerSource>().savedCustomers();
    } catch (const std::exception &error) {
        qWarning().noquote() << "caller id: reading the saved customers failed:" << error.what();
        return {};
    }
}

CallerIdPopup *registeredPopup()
{
    if (!getIt().isRegistered<CallerIdPopup>()) {
        qWarning() << "caller id: no popup is registered; the call is not shown";
        return nullptr;
    }
    return &getIt().get<CallerIdPopup>();
}

CallerOrderSink *registeredOrderSink()
{
    if (!getIt().isRegistered<CallerOrderSink>()) {
        qWarning() << "caller id: no order taker is registered; \"Take Order\" only closes the popup";
        return nullptr;
    }
    try {
        return &getIt().get<CallerOrderSink>();
    } catch (const std::exception &error) {
        qWarning().noquote() << "caller id: the order taker is not available:" << error.what();
        return nullptr;
    }
}

}   // namespace

QString CallerIdCall::digits() const
{
    return digitsOf(number);
}

std::optional<CallerIdCall> CallerIdCall::parse(const jsonutil::Json &data)
{
    if (!data.is_array() || data.size() < 2)
        return std::nullopt;
    const std::optional<QString> shopId = textForm(data.at(0));
    const std::optional<QString> number = textForm(data.at(1));
    if (!shopId || !number)
        return std::nullopt;
    if (number->size() > kMaxNumberChars) {
        qWarning().noquote() << QStringLiteral("caller id: refused a number of %1 characters").arg(number->size());
        return std::nullopt;
    }
    return CallerIdCall{*shopId, *number};
}

std::optional<shop::OfflineCustomerDataModel>
CallerIdService::matchCustomer(const QString &callDigits, const QList<shop::OfflineCustomerDataModel> &customers)
{
    for (const shop::OfflineCustomerDataModel &customer : customers) {
        const QString phone = digitsOf(customer.phoneNumber);
        // Skipped before the dial code is added, or the code's digits alone would be compared as a
        // number.
        if (phone.isEmpty())
            continue;
        // The dial code also counts towards the seven digits: phone 12345 is too short to match
        // the call 004912345, but with code 49 it becomes 4912345 and matches as an ending.
        if (isCallerNumber(callDigits, phone) || isCallerNumber(callDigits, digitsOf(customer.countryCode) + phone))
            return customer;
    }
    return std::nullopt;
}

QCoro::Task<> CallerIdService::handleIncomingCall(jsonutil::Json data)
{
    const std::optional<CallerIdCall> call = CallerIdCall::parse(data);
    if (!call)
        co_return;
    const std::optional<QString> shopId = AppPref::getShopId();
    if (!shopId || *shopId != call->shopId)
        co_return;
    const QString digits = call->digits();
    // When idle the optional is empty and equals no text, not even an empty one, so a number
    // without digits still gets through.
    if (m_currentNumber == digits)
        co_return;
    m_currentNumber = digits;

    const std::optional<shop::OfflineCustomerDataModel> customer = matchCustomer(digits, savedCustomers());

    CallerIdPopup *popup = registeredPopup();
    if (popup && popup->canShow()) {
        startRinging();
        auto showing = popup->showUntilClosed(*call, customer, registeredOrderSink());
        co_await std::move(showing);
        SoundManager::stopAllSounds();
    }
    // Reached also when no popup could be shown, so the next announcement of the same number is
    // tried afresh.
    m_currentNumber.reset();
}
