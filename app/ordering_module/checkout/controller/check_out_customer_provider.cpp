/*
 * Holds the customer part of the checkout: phone numbers, a chosen stored customer and one text
 * per enabled address field. An address arrives as a single string and is split over the fields by
 * distributeAddressParts; getAddressString joins them again. init only stores its address, and
 * setEnabledFields spreads it once the fields are known. searchAddress is a debounced coroutine
 * that at most one caller waits in; the timer, a newer search or the destructor wakes it through
 * endPendingAddressSearch.
 */
#include "ordering_module/checkout/controller/check_out_customer_provider.h"

#include "core/geocoding/geocoding_service.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/checkout/repository/check_out_repository.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <coroutine>
#include <exception>

// Splits at commas and asterisks and fits the pieces to count. "a, b*c, d" for 3 gives "a", "b"
// and "c, d", the surplus being joined into the last piece; "a" for 3 gives "a" and two empty
// strings. An empty address or a count below 1 gives an empty list, not a padded one.
QStringList distributeAddressParts(const QString &address, int count)
{
    if (count <= 0 || address.isEmpty())
        return {};
    static const QRegularExpression separators(QStringLiteral("[,*]"));
    QStringList pieces = address.split(separators);
    for (QString &piece : pieces)
        piece = piece.trimmed();
    if (pieces.size() > count) {
        QStringList result = pieces.mid(0, count - 1);
        result.append(pieces.mid(count - 1).join(QStringLiteral(", ")));
        return result;
    }
    while (pieces.size() < count)
        pieces.append(QString());
    return pieces;
}

// A lone "-" counts as no value, so it comes back empty like blank text.
QString storedCustomerText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed == QLatin1String("-") ? QString() : trimmed;
}

// Repository and geocoding may be null and are checked before use; an empty timer factory falls
// back to the default timer.
CheckOutCustomerProvider::CheckOutCustomerProvider(CheckOutRepository *repository, GeocodingService *geocoding,
                                                   IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_geocoding(geocoding),
      m_addressDebounce(timers ? timers() : makeIntervalTimer())
{
    connect(m_addressDebounce.get(), &IntervalTimer::fired, this, [this] { endPendingAddressSearch(true); });
}

// A waiting search is resumed with false, as its caller would otherwise never get an answer. It
// runs on inside this destructor, so the path after a false wait must not touch members.
CheckOutCustomerProvider::~CheckOutCustomerProvider()
{
    m_addressDebounce->stop();
    endPendingAddressSearch(false);
}

// The one address search waiting for its debounce, resumed by the timer or
// by the search that supersedes it.
struct CheckOutCustomerProvider::PendingAddressSearch {
    // Null until the coroutine has suspended; endPendingAddressSearch resumes only a handle that
    // is set.
    std::coroutine_handle<> waiter;
    // The result of the wait: true when the timer fired, false when the search was superseded or
    // the provider is going away.
    bool go = false;

    struct Wait {
        // Shares ownership, so the record is still there when await_resume reads it, after the
        // provider has let go of it.
        std::shared_ptr<PendingAddressSearch> pending;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { pending->waiter = handle; }
        bool await_resume() const noexcept { return pending->go; }
    };
};

void CheckOutCustomerProvider::endPendingAddressSearch(bool go)
{
    // The slot is emptied before the resume, because the resumed code may start a new search at
    // once and its record must not be overwritten. The local pointer keeps the old record alive
    // meanwhile.
    const std::shared_ptr<PendingAddressSearch> pending = std::exchange(m_pendingAddressSearch, nullptr);
    if (!pending || !pending->waiter)
        return;
    pending->go = go;
    pending->waiter.resume();
}

void CheckOutCustomerProvider::init(std::optional<AppPhoneNumber> mobile, const QString &address,
                                    std::optional<AppPhoneNumber> whatsapp)
{
    m_mobileNumber = std::move(mobile);
    m_whatsappNumber = std::move(whatsapp);
    m_selectedOfflineCustomer.reset();
    m_initialAddress = address;
    emit changed();
}

// A failure is only logged, so the caller sees a finished task either way and earlier fields stay
// when the repository throws.
QCoro::Task<> CheckOutCustomerProvider::fetchEnableFields()
{
    if (!m_repository)
        co_return;
    try {
        const QList<shop::OfflineAddressCustomizationModel> fields = m_repository->getEnableFields();
        setEnabledFields(fields);
    } catch (const std::exception &error) {
        qDebug().noquote() << "fetchEnableFields error: " << error.what();
    }
}

// std::nullopt means the search was superseded and its result should be ignored; an empty list is
// a real answer without matches. Text under 3 characters after trimming gets the empty list
// without a lookup.
QCoro::Task<std::optional<QList<GeocodedAddress>>> CheckOutCustomerProvider::searchAddress(QString query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.size() < 3)
        co_return QList<GeocodedAddress>{};
    // A search still waiting is superseded by this one.
    m_addressDebounce->stop();
    endPendingAddressSearch(false);
    auto pending = std::make_shared<PendingAddressSearch>();
    m_pendingAddressSearch = pending;
    m_addressDebounce->start(kAddressDebounce, false);
    // Held by name: as a temporary of the co_await this compiler destroyed the
    // awaiter twice (seen under AddressSanitizer), one reference too many.
    PendingAddressSearch::Wait wait{pending};
    if (!co_await wait)
        co_return std::nullopt;
    if (!m_geocoding)
        co_return QList<GeocodedAddress>{};
    co_return co_await m_geocoding->search(trimmed, AppPref::getShopCountryCode());
}

void CheckOutCustomerProvider::selectAddressSuggestion(const GeocodedAddress &suggestion)
{
    setAddressFromString(suggestion.toCommaJoinedParts());
}

void CheckOutCustomerProvider::setMobileNumber(std::optional<AppPhoneNumber> number)
{
    m_mobileNumber = std::move(number);
    emit changed();
}

void CheckOutCustomerProvider::setWhatsappNumber(std::optional<AppPhoneNumber> number)
{
    m_whatsappNumber = std::move(number);
    emit changed();
}

void CheckOutCustomerProvider::setSelectedOfflineCustomer(std::optional<shop::OfflineCustomerDataModel> customer)
{
    m_selectedOfflineCustomer = std::move(customer);
    emit changed();
}

// Entries of fields no longer enabled are dropped, the others keep their position and new ones go
// to the end. All texts are then set from the initial address, so text typed before this call is
// replaced.
void CheckOutCustomerProvider::setEnabledFields(const QList<shop::OfflineAddressCustomizationModel> &fields)
{
    m_enabledFields = fields;
    QList<std::pair<int, QString>> kept;
    for (const auto &entry : std::as_const(m_addressFields)) {
        const bool stillEnabled =
            std::any_of(fields.begin(), fields.end(), [&](const auto &field) { return field.id == entry.first; });
        if (stillEnabled)
            kept.append(entry);
    }
    m_addressFields = kept;

    // The initial address goes in as it is, "-" included.
    const QStringList pieces = distributeAddressParts(m_initialAddress, int(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        // With an initial address "a, b" and three fields the third becomes empty. Without an
        // address there are no pieces at all, hence the bounds check.
        const QString text = i < pieces.size() ? pieces.at(i) : QString();
        auto it = std::find_if(m_addressFields.begin(), m_addressFields.end(),
                               [&](const auto &entry) { return entry.first == fields.at(i).id; });
        if (it == m_addressFields.end())
            m_addressFields.append({fields.at(i).id, text});
        else
            it->second = text;
    }
    emit addressFieldsChanged();
    emit changed();
}

// Does nothing until fields are enabled. Blank text or "-" clears all fields.
void CheckOutCustomerProvider::setAddressFromString(const QString &address)
{
    if (m_enabledFields.isEmpty())
        return;
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("-")) {
        clearAddressFields();
        return;
    }
    const QStringList pieces = distributeAddressParts(trimmed, int(m_enabledFields.size()));
    for (int i = 0; i < m_enabledFields.size(); ++i) {
        auto it = std::find_if(m_addressFields.begin(), m_addressFields.end(),
                               [&](const auto &entry) { return entry.first == m_enabledFields.at(i).id; });
        if (it == m_addressFields.end())
            continue;
        // In range for every field: the text is not empty here and the field count is above 0, so
        // the split returns exactly one piece per field.
        const QString &piece = pieces.at(i);
        // A "-" among the pieces leaves its field empty: "a, -" fills the first field and blanks
        // the second.
        it->second = piece == QLatin1String("-") ? QString() : piece;
    }
    emit addressFieldsChanged();
}

void CheckOutCustomerProvider::setAddressField(int fieldId, const QString &text)
{
    for (auto &entry : m_addressFields) {
        // Signals only a real change, so writing back the same text from a slot of this signal
        // does not loop. An unknown id changes nothing.
        if (entry.first == fieldId && entry.second != text) {
            entry.second = text;
            emit addressFieldsChanged();
        }
    }
}

// An unknown id and an empty field both give an empty string.
QString CheckOutCustomerProvider::addressField(int fieldId) const
{
    for (const auto &entry : m_addressFields) {
        if (entry.first == fieldId)
            return entry.second;
    }
    return QString();
}

QList<shop::OfflineAddressCustomizationModel>
CheckOutCustomerProvider::visibleAddressFields(QList<shop::OfflineAddressCustomizationModel> stored)
{
    return shop::visibleAddressFieldsInOrder(std::move(stored));
}

// Empty fields leave no gap: "a", "" and "c" give "a, c". Splitting that text again puts "c" in
// the second field, so the round trip does not keep positions.
QString CheckOutCustomerProvider::getAddressString() const
{
    QStringList parts;
    for (const auto &entry : m_addressFields) {
        const QString text = entry.second.trimmed();
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral(", "));
}

// The entries stay with their ids and only the texts go. The counter rises on each call, even when
// all texts were empty already.
void CheckOutCustomerProvider::clearAddressFields()
{
    for (auto &entry : m_addressFields)
        entry.second.clear();
    ++m_addressClearCount;
    emit addressFieldsChanged();
    emit changed();
}

void CheckOutCustomerProvider::clearCustomer()
{
    m_mobileNumber.reset();
    m_whatsappNumber.reset();
    m_selectedOfflineCustomer.reset();
    // Otherwise the next setEnabledFields would fill the old customer's address in again.
    m_initialAddress.clear();
    // Comes last because it emits changed, so listeners see the numbers and the customer already
    // reset.
    clearAddressFields();
}
