/*
 * Holds the state of the restaurant profile editor and runs its reads and saves against the
 * repository as coroutines. A server call is usually wrapped in an Operation that carries its busy
 * flag, toast texts and log prefix; the body awaits the repository, checks through a QPointer that
 * the provider still exists, and then changes the members. Successful saves often read the record
 * back, so that the members show what the server holds. Setters change the members at once and
 * send nothing. Timings can be saved only after they were read, and the currency symbol needs both
 * the record and the currency list, in either order.
 */
#include "admin_module/profile/controller/profile_provider.h"

#include "admin_module/profile/model/profile_files.h"
#include "admin_module/profile/model/profile_store_timing_model.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "core/geocoding/geocoding_service.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace profile {

namespace {

QString somethingWentWrong()
{
    return l10n::tr("something_went_wrong_please_try_again");
}

}   // namespace

namespace profiletexts {

QString timeOut()
{
    return l10n::tr("restaurant_profile_time_out_please_retry_again");
}

QString noInternet()
{
    return l10n::tr("restaurant_profile_no_internet_available");
}

}   // namespace profiletexts

namespace {

// The editor's operation: its busy flag and notification, toasts of its own
// texts (an empty one shows none), a debug line and no error report.
Operation profileOperation(ProfileProvider *owner, bool *busy, QString logPrefix, OperationTexts texts)
{
    // The operation keeps both pointers, so `owner` and `busy` must outlive its run; `busy` may be
    // null for a call that shows no progress. Callers adjust the result where needed: some empty
    // `notify`, and the cover picture's operations turn `toasts` off.
    Operation operation = loggedOperation(owner, std::move(logPrefix), std::nullopt);
    operation.busy = busy;
    operation.notify = [owner] { emit owner->changed(); };
    operation.toasts = true;
    operation.texts = std::move(texts);
    return operation;
}

OperationTexts standardTexts()
{
    // The order matters: no connection, time-out, then any other failure. Callers that want
    // silence for one of them pass their own three texts with an empty string in that place.
    return {profiletexts::noInternet(), profiletexts::timeOut(), somethingWentWrong()};
}

// A shared read's failure as the operation's.
void throwIfFailed(ProfileRepository::Failure failure)
{
    if (failure == ProfileRepository::Failure::None)
        return;
    // Whatever is neither a time-out nor a missing connection counts as a bad reply. The throw
    // ends the operation's body, so the code after this call can rely on a read that did not fail,
    // though its record may still be absent.
    ApiError error;
    error.kind = failure == ProfileRepository::Failure::Timeout        ? ApiErrorKind::Timeout
                 : failure == ProfileRepository::Failure::NoConnection ? ApiErrorKind::NoConnection
                                                                       : ApiErrorKind::BadReply;
    error.message = QStringLiteral("the restaurant profile could not be read");
    throw OperationFailure(error);
}

// Whole numbers of a comma list; pieces that are not are dropped.
QList<int> idsOf(const QString &list)
{
    // "3, 7,,x" gives 3 and 7: blanks around a piece are trimmed, while the empty piece and "x"
    // fail toInt(). The order of the list and its duplicates are kept.
    QList<int> ids;
    for (const QString &piece : list.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = piece.trimmed().toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

std::optional<int> wholeNumber(const QString &text)
{
    // " 12 " gives 12; an empty text, "12.5" or a number too large for int gives none. Callers can
    // thus tell a missing id from the id 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString logoNameOf(const std::optional<QString> &url)
{
    // The bare file name at the end of the logo's address, or an empty text while no address is
    // known.
    return url ? lastSegment(*url) : QString();
}

}   // namespace

ProfileProvider::ProfileProvider(ProfileRepository &repository, GeocodingService *geocoding, QObject *parent)
    : QObject(parent), m_repository(repository), m_geocoding(geocoding)
{
    // A service passed in stays the caller's and must outlive the provider. Without one the
    // provider makes its own, and m_geocoding points at it, so the rest of the code needs no null
    // test.
    if (!m_geocoding) {
        m_ownGeocoding = std::make_unique<GeocodingService>();
        m_geocoding = m_ownGeocoding.get();
    }
    // Gives each weekday an entry before any read, so the timing page has a complete week, all
    // closed, to show from the start.
    initializeTimingState();
}

// Defined here, where GeocodingService is a complete type, as the unique_ptr needs that to delete
// it.
ProfileProvider::~ProfileProvider() = default;

QString ProfileProvider::temporaryFolder() const
{
    // A folder set on the provider wins; otherwise the system's temporary folder is used.
    return m_temporaryFolder.isEmpty() ? QDir::tempPath() : m_temporaryFolder;
}

void ProfileProvider::updateSelectedIndex(int index)
{
    m_selectedIndex = index;
    notify();
}

// ---------------------------------------------------------------- information

QCoro::Task<> ProfileProvider::fetchRestaurantInformation()
{
    // The provider can be destroyed while a coroutine waits for the server. The QPointer turns
    // null then, and the body tests it before it touches members again; the other coroutines here
    // use `self` in the same way.
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, &m_isInformationLoading,
                                           QStringLiteral("Error fetching restaurant info: "), standardTexts());
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        auto reading = m_repository.getRestaurantInformation();
        const ProfileRepository::Read<ProfileInfomationModel> read = co_await std::move(reading);
        // Comes before the record is looked at, so a failed read leaves the information and the
        // selections as they were.
        throwIfFailed(read.failure);
        if (self && read.record) {
            m_restaurantInformation = read.record;
            // Must run before the currency test below, because it sets m_selectedCurrencyId from
            // this record. If the currency list has not arrived yet, nothing is written here and
            // fetchConfigurationData() writes the symbol later.
            initializeStoreInfo(*read.record);
            // The record's currency becomes the till's symbol once the list is known.
            if (read.record->currencyId && !m_currencies.isEmpty() && m_selectedCurrencyId) {
                auto storing = writeCurrencySymbol();
                co_await std::move(storing);
            }
        }
    });
    co_await std::move(running);
}

QCoro::Task<bool> ProfileProvider::saveOwnerInformation(ProfileInfomationModel model)
{
    const QPointer<ProfileProvider> self(this);
    // Lives in this coroutine's frame and is filled through the reference captured by the body.
    // That is sound because the frame waits for the operation to end before it reads the value.
    bool saved = false;
    Operation operation =
        profileOperation(this, &m_isSaving, QStringLiteral("Error saving owner information: "), standardTexts());
    auto running = runOperation(std::move(operation), [this, self, model, &saved]() -> QCoro::Task<> {
        auto saving = m_repository.saveOwnerInformation(model);
        saved = co_await std::move(saving);
        // `saved` is already set when the reload starts, so the result tells how the save went,
        // not the reload. A refused save skips the reload and keeps the information shown.
        if (saved && self) {
            auto reloading = fetchRestaurantInformation();
            co_await std::move(reloading);
        }
    });
    co_await std::move(running);
    co_return saved;
}

QCoro::Task<> ProfileProvider::fetchConfigurationData()
{
    const QPointer<ProfileProvider> self(this);
    // The empty third text means that a failure other than a lost connection or a time-out is only
    // logged, with no toast.
    Operation operation =
        profileOperation(this, &m_isConfigurationLoading, QStringLiteral("Error fetching configuration data: "),
                         {profiletexts::noInternet(), profiletexts::timeOut(), QString()});
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        // The three reads go out together; none is kept unless all three read.
        auto zonesTask = m_repository.getTimeZones();
        auto configurationTask = m_repository.getShopConfiguration();
        auto currenciesTask = m_repository.getCurrencyList();
        // Holds the first failure in the order of the awaits below, not in the order of time. Each
        // task gets its own try block so that all three are awaited even when an earlier one
        // failed.
        std::exception_ptr failure;
        QList<ProfileTimezoneModel> zones;
        std::optional<ProfielShopConfigurationModel> configuration;
        QList<ProfileCurrencyModel> currencies;
        try {
            zones = co_await std::move(zonesTask);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            configuration = co_await std::move(configurationTask);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        try {
            currencies = co_await std::move(currenciesTask);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        // Rethrown only after the last await, so no request is still running when the operation
        // ends with the failure.
        if (failure)
            std::rethrow_exception(failure);
        if (!self)
            co_return;
        // No await stands between these three moves, so other code sees either all the old lists
        // or all the new ones.
        m_timezones = std::move(zones);
        m_shopConfiguration = std::move(configuration);
        m_currencies = std::move(currencies);
        // The counterpart of the test in fetchRestaurantInformation(): when the record came first
        // its currency is already selected, and the symbol can be looked up now that the list is
        // here.
        if (m_selectedCurrencyId) {
            auto storing = writeCurrencySymbol();
            co_await std::move(storing);
        }
    });
    co_await std::move(running);
}

QCoro::Task<> ProfileProvider::writeCurrencySymbol()
{
    // Callers make sure that a currency is selected, since the debug line after the loop reads
    // m_selectedCurrencyId without a test. When no entry has the selected id, the stored symbol
    // stays as it was.
    for (const ProfileCurrencyModel &currency : m_currencies)
        if (currency.id == m_selectedCurrencyId) {
            auto storing = AppPref::setShopCurrency(currency.symbol);
            co_await std::move(storing);
            co_return;
        }
    qDebug().noquote() << "Error saving currency to preferences: no currency has the id" << *m_selectedCurrencyId;
}

void ProfileProvider::initializeStoreInfo(const ProfileInfomationModel &record)
{
    // Copies into the editor's selections only what the record carries. A field that is absent, or
    // an empty cuisine or shop type list, leaves the current selection alone. Each setter notifies
    // by itself, so one record can cause several notifications in a row.
    if (record.timezone)
        updateTimezone(record.timezone);
    if (record.shoplogo)
        updateLogoImageUrl(*record.shoplogo);
    if (record.cuisineType && !record.cuisineType->isEmpty())
        updateCuisines(idsOf(*record.cuisineType));
    // An id that is present but not a whole number clears the selection, because wholeNumber()
    // then gives none; the currency below behaves the same way.
    if (record.businessTypeId)
        updateBusinessType(wholeNumber(*record.businessTypeId));
    if (record.shopType && !record.shopType->isEmpty())
        updateShopTypeIds(idsOf(*record.shopType));
    if (record.countryCode)
        updateCountryCode(record.countryCode);
    if (record.currencyId)
        updateCurrency(wholeNumber(*record.currencyId));
}

void ProfileProvider::updateTimezone(std::optional<QString> value)
{
    m_selectedTimezone = std::move(value);
    notify();
}

void ProfileProvider::updateCountryCode(std::optional<QString> code)
{
    m_countryCode = std::move(code);
    notify();
}

void ProfileProvider::updateCuisines(QList<int> ids)
{
    m_selectedCuisineIds = std::move(ids);
    notify();
}

void ProfileProvider::updateShopTypeIds(QList<int> ids)
{
    m_selectedShopTypeIds = std::move(ids);
    notify();
}

void ProfileProvider::updateBusinessType(std::optional<int> id)
{
    m_selectedBusinessTypeId = id;
    notify();
}

void ProfileProvider::updateCurrency(std::optional<int> id)
{
    m_selectedCurrencyId = id;
    notify();
}

void ProfileProvider::setPickedLogoFile(std::optional<QString> path)
{
    m_pickedLogoFile = std::move(path);
    notify();
}

void ProfileProvider::updateLogoImageUrl(const QString &name)
{
    // An empty name gives an empty address instead of one that ends at the folder, so "no logo"
    // stays recognisable.
    m_logoImageUrl = name.isEmpty() ? QString() : profileFileUrl(QStringLiteral("LogoImages/"), name);
    notify();
}

QCoro::Task<QString> ProfileProvider::updateShopLogo()
{
    // The empty result stands for "no new logo stored". updateShopProfile() therefore calls this
    // only when a file was picked.
    if (!m_pickedLogoFile)
        co_return QString();
    const QPointer<ProfileProvider> self(this);
    QString name;
    // A local flag instead of m_isSaving, and no notification below: this upload runs as a step
    // inside updateShopProfile(), whose own operation holds m_isSaving for the whole save.
    bool busy = false;
    Operation operation = profileOperation(this, &busy, QStringLiteral("Error updating shop logo: "), standardTexts());
    operation.notify = {};
    auto running = runOperation(std::move(operation), [this, self, &name]() -> QCoro::Task<> {
        QFile file(*m_pickedLogoFile);
        // The file is opened only now, so one that was moved or deleted since it was picked ends
        // the operation as a failure before anything is sent.
        if (!file.open(QIODevice::ReadOnly))
            throw OperationFailure(QStringLiteral("the logo file cannot be read"));
        // The picture goes out as Base64 text, together with the file name of the logo known so
        // far, which is empty when there is none.
        auto uploading = m_repository.updateShopLogo(file.readAll().toBase64(), logoNameOf(m_logoImageUrl));
        name = co_await std::move(uploading);
        // The pick is dropped only once the server has named the stored file. After a failure it
        // stays, so the next save tries the upload again.
        if (self && !name.isEmpty())
            m_pickedLogoFile.reset();
    });
    co_await std::move(running);
    co_return name;
}

QCoro::Task<bool> ProfileProvider::updateShopProfile(ProfileInfomationModel model)
{
    const QPointer<ProfileProvider> self(this);
    bool saved = false;
    Operation operation =
        profileOperation(this, &m_isSaving, QStringLiteral("Error updating shop profile: "), standardTexts());
    auto running = runOperation(std::move(operation), [this, self, model, &saved]() -> QCoro::Task<> {
        // Settles the logo before anything is saved. With no new pick the model must already name
        // a logo, or the save stops with a toast. With a pick, the file is uploaded first and the
        // name the server returns replaces the one in the model.
        QString logoName = model.shoplogo.value_or(QString());
        if (!m_pickedLogoFile) {
            if (logoName.isEmpty()) {
                CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_please_upload_logo"));
                co_return;
            }
        } else {
            auto uploading = updateShopLogo();
            logoName = co_await std::move(uploading);
            // Without a returned name the record would go out with an empty logo, so the profile
            // is not saved at all and the result stays false.
            if (logoName.isEmpty() || !self)
                co_return;
        }
        // A fresh record is filled instead of sending the model as it came: only the fields listed
        // here are passed on, and a new field of the model has to be added here to reach the
        // server.
        ProfileInfomationModel record;
        record.shopId = model.shopId;
        record.shopName = model.shopName;
        record.emailId = model.emailId;
        record.mobileno = model.mobileno;
        record.countryCode = model.countryCode;
        record.timezone = model.timezone;
        record.subdomain = model.subdomain;
        record.businessTypeId = model.businessTypeId;
        record.cuisineType = model.cuisineType;
        record.shopType = model.shopType;
        record.instaUrl = model.instaUrl;
        record.shoplogo = logoName;
        // The currency comes from the provider's selection, not from the model; with none selected
        // the field stays unset.
        if (m_selectedCurrencyId)
            record.currencyId = QString::number(*m_selectedCurrencyId);
        auto saving = m_repository.updateShopProfile(record);
        saved = co_await std::move(saving);
        // Only after the server took the profile does the symbol change in the preferences, so a
        // refused save leaves the old currency in use.
        if (saved && self) {
            if (m_selectedCurrencyId) {
                auto storing = writeCurrencySymbol();
                co_await std::move(storing);
            }
            auto reloading = fetchRestaurantInformation();
            co_await std::move(reloading);
        }
    });
    co_await std::move(running);
    co_return saved;
}

// ---------------------------------------------------------------- address

QCoro::Task<> ProfileProvider::fetchRestaurantAddress()
{
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, &m_isAddressLoading,
                                           QStringLiteral("Error fetching restaurant address: "), standardTexts());
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        auto reading = m_repository.getRestaurantAddress();
        const ProfileRepository::Read<ProfileAddressModel> read = co_await std::move(reading);
        // A failed read throws here, and a read that brought no record fails the next test; in
        // both cases the address shown stays.
        throwIfFailed(read.failure);
        if (self && read.record)
            m_restaurantAddress = read.record;
    });
    co_await std::move(running);
}

QCoro::Task<bool> ProfileProvider::updateRestaurantAddress(ProfileAddressModel model)
{
    const QPointer<ProfileProvider> self(this);
    bool saved = false;
    Operation operation =
        profileOperation(this, &m_isSaving, QStringLiteral("Error updating shop address: "), standardTexts());
    auto running = runOperation(std::move(operation), [this, self, model, &saved]() -> QCoro::Task<> {
        auto saving = m_repository.updateShopAddress(model);
        saved = co_await std::move(saving);
        // Reading the address back replaces m_restaurantAddress with the server's version; the
        // model passed in is never stored in the provider directly.
        if (saved && self) {
            auto reloading = fetchRestaurantAddress();
            co_await std::move(reloading);
        }
    });
    co_await std::move(running);
    co_return saved;
}

void ProfileProvider::setGeocodingLoading(bool loading)
{
    m_isGeocodingLoading = loading;
    notify();
}

void ProfileProvider::setSelectedLatLng(ProfileLatLng location)
{
    m_selectedLatLng = location;
    notify();
}

QCoro::Task<std::optional<AddressFields>> ProfileProvider::fetchAddressFromCoordinates(ProfileLatLng location)
{
    // Runs without an Operation: it handles its own loading flag and toasts. The result has three
    // meanings: none when the lookup failed or the provider is gone, an empty set when the place
    // has no address, and otherwise the form fields that could be filled.
    const QPointer<ProfileProvider> self(this);
    setGeocodingLoading(true);
    auto asking = m_geocoding->reverse(location.latitude, location.longitude);
    const GeocodingService::ReverseResult result = co_await std::move(asking);
    if (!self)
        co_return std::nullopt;
    // Cleared before the outcomes are told apart, so that each of the returns below leaves the
    // flag off.
    setGeocodingLoading(false);
    using Outcome = GeocodingService::ReverseResult::Outcome;
    switch (result.outcome) {
    case Outcome::NoAddress:
        // Not a failure: the caller gets an empty set and no toast appears.
        co_return AddressFields();
    case Outcome::Refused:
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_failed_to_fetch_address_details"));
        co_return std::nullopt;
    case Outcome::Failed:
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_error_fetching_address_details"));
        co_return std::nullopt;
    case Outcome::Found:
        break;
    }
    qDebug().noquote() << "address: " << result.address;
    // Each form field with the keys of the geocoder's reply that can fill it, best first. A
    // village has no "city" key, so "city" is then taken from "town" or "village".
    static const QList<std::pair<const char *, QStringList>> kFields{
        {"houseno", {QStringLiteral("house_number")}},
        {"address", {QStringLiteral("road")}},
        {"area", {QStringLiteral("suburb"), QStringLiteral("neighbourhood")}},
        {"city", {QStringLiteral("city"), QStringLiteral("town"), QStringLiteral("village")}},
        {"state", {QStringLiteral("state")}},
        {"country", {QStringLiteral("country")}},
        {"pincode", {QStringLiteral("postcode")}}};
    // The first key found wins and ends the search for that field: with both "suburb" and
    // "neighbourhood" in the reply, "area" takes the suburb. A field with no matching key is left
    // out of the result, not set to an empty text.
    AddressFields fields;
    for (const auto &[field, keys] : kFields)
        for (const QString &key : keys)
            if (result.address.contains(key)) {
                fields.insert(QString::fromLatin1(field), result.address.value(key));
                break;
            }
    CustomToast::showCustomToast(l10n::tr("restaurant_profile_address_updated_from_selected_location"));
    co_return fields;
}

// ---------------------------------------------------------------- facilities

QCoro::Task<> ProfileProvider::fetchFacilities()
{
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, &m_isFacilitiesLoading, QStringLiteral("Error fetching facilities: "),
                                           {profiletexts::noInternet(), profiletexts::timeOut(), QString()});
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        // Both requests are started before either is awaited, and the result is taken over only
        // when both succeeded. Otherwise the chosen ids could belong to another state of the list
        // than the facilities shown.
        auto allTask = m_repository.getAllFacilities();
        auto shopTask = m_repository.getShopFacilities();
        std::exception_ptr failure;
        QList<ProfielCommonModel> all;
        QList<int> chosen;
        try {
            all = co_await std::move(allTask);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            chosen = co_await std::move(shopTask);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        // As in fetchConfigurationData(), the first failure waits until the other request has
        // ended too.
        if (failure)
            std::rethrow_exception(failure);
        if (self) {
            m_allFacilities = std::move(all);
            m_selectedFacilityIds = std::move(chosen);
        }
    });
    co_await std::move(running);
}

QCoro::Task<> ProfileProvider::toggleFacility(int facilityId, bool selected)
{
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, nullptr, QStringLiteral("Error toggling facility: "),
                                           {profiletexts::noInternet(), profiletexts::timeOut(), QString()});
    // The body notifies by itself once the answer is in, and there is no busy flag whose change
    // would have to be shown.
    operation.notify = {};
    auto running = runOperation(std::move(operation), [this, self, facilityId, selected]() -> QCoro::Task<> {
        auto changing =
            selected ? m_repository.addShopFacility(facilityId) : m_repository.deleteShopFacility(facilityId);
        const bool agreed = co_await std::move(changing);
        if (!self)
            co_return;
        // The selection changes only after the server agreed; until then the old one stands. The
        // notification follows a refusal as well, so a view that already moved its switch can draw
        // the kept state again.
        if (agreed && selected)
            m_selectedFacilityIds.append(facilityId);
        else if (agreed)
            m_selectedFacilityIds.removeOne(facilityId);
        notify();
    });
    co_await std::move(running);
}

QCoro::Task<bool> ProfileProvider::addFacilityRequest(QString text)
{
    bool sent = false;
    Operation operation = profileOperation(this, nullptr, QStringLiteral("Error adding facility request: "),
                                           {profiletexts::noInternet(), profiletexts::timeOut(), QString()});
    operation.notify = {};
    // Needs no `self`: after the await only `sent` is written, which belongs to the waiting
    // coroutine and not to the provider.
    auto running = runOperation(std::move(operation), [this, text, &sent]() -> QCoro::Task<> {
        auto sending = m_repository.addShopFacilityRequest(text);
        sent = co_await std::move(sending);
    });
    co_await std::move(running);
    co_return sent;
}

// ---------------------------------------------------------------- timings

void ProfileProvider::initializeTimingState()
{
    // The neutral week: each day closed, collapsed and without the id of a stored record. The six
    // texts are three pairs of opening and closing time, so index 0 opens and index 1 closes the
    // first period, and 4 and 5 hold the third.
    for (const QString &day : kWeekDays) {
        m_timeSlots[day] = QStringList(6, QString());
        m_selectedOptions[day] = kClose;
        m_timingIds[day] = std::nullopt;
        m_expandedDays[day] = false;
    }
    m_isAllExpanded = false;
}

QCoro::Task<> ProfileProvider::fetchShopTimings()
{
    const QPointer<ProfileProvider> self(this);
    // The week shown is replaced only by a week read: a failed read keeps
    // it, and Save stays off until one read succeeded.
    Operation operation = profileOperation(this, &m_isTimingsLoading, QStringLiteral("Error fetching timings: "),
                                           {profiletexts::noInternet(), profiletexts::timeOut(), QString()});
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        auto reading = m_repository.getShopTimings();
        const QList<ProfileStoreTimingModel> days = co_await std::move(reading);
        // Everything up to here leaves the old week alone. From here on there is no further await,
        // so the reset and the refill are seen as one change.
        if (!self)
            co_return;
        // The reset comes first so that a day missing from the reply ends up closed and without an
        // id, instead of keeping values from an earlier read. It also collapses all days.
        initializeTimingState();
        for (const ProfileStoreTimingModel &record : days) {
            const QString day = ProfileStoreTimingModel::getFullDayName(record.daysName);
            // A name that does not turn into one of the known weekdays is skipped; storing it
            // would add an entry that the loops over kWeekDays never reach.
            if (!kWeekDays.contains(day))
                continue;
            m_timingIds[day] = record.id;
            m_timeSlots[day] = QStringList{record.openTime1,  record.closeTime1, record.openTime2,
                                           record.closeTime2, record.openTime3,  record.closeTime3};
            // Closed is tested first, so a record with both closeDay and hrsDay set to 1 shows as
            // closed. With neither set to 1 the day uses its own times.
            m_selectedOptions[day] = record.closeDay == 1 ? kClose : record.hrsDay == 1 ? kAllDay : kTiming;
        }
        // Reached only when the read succeeded; an empty reply counts too. It is never set back
        // here, so a later failed read does not block saving.
        m_timingsRead = true;
    });
    co_await std::move(running);
}

QCoro::Task<bool> ProfileProvider::saveTimings()
{
    // Before the first read the members hold only the neutral week. Saving that would send every
    // day as closed and without its record's id.
    if (!m_timingsRead)
        co_return false;
    const QPointer<ProfileProvider> self(this);
    bool saved = false;
    Operation operation =
        profileOperation(this, &m_isTimingsSaving, QStringLiteral("Error saving timings: "), standardTexts());
    auto running = runOperation(std::move(operation), [this, self, &saved]() -> QCoro::Task<> {
        const int shopNumber = wholeNumber(AppPref::getShopId().value_or(QString())).value_or(0);
        QList<ProfileStoreTimingModel> records;
        for (const QString &day : kWeekDays) {
            ProfileStoreTimingModel record;
            // The id that ties the day to its stored record; 0 goes out for a day that has none.
            record.id = m_timingIds.value(day).value_or(0);
            record.shopId = shopNumber;
            record.daysName = ProfileStoreTimingModel::getAbbreviatedDay(day);
            const QString kind = selectedOption(day);
            const QStringList times = m_timeSlots.value(day, QStringList(6, QString()));
            // What is sent depends on the kind, not on the times in the slots. An all-day entry
            // gets fixed hours, a timing entry its three pairs, and a closed day no times at all,
            // even if some are still held in m_timeSlots.
            if (kind == kAllDay) {
                record.openTime1 = QStringLiteral("12:00 am");
                record.closeTime1 = QStringLiteral("11:59 pm");
                record.hrsDay = 1;
            } else if (kind == kTiming) {
                record.openTime1 = times.value(0);
                record.closeTime1 = times.value(1);
                record.openTime2 = times.value(2);
                record.closeTime2 = times.value(3);
                record.openTime3 = times.value(4);
                record.closeTime3 = times.value(5);
                record.timings = true;
            } else {
                record.closeDay = 1;
            }
            records.append(record);
        }
        auto saving = m_repository.updateShopTimings(records);
        saved = co_await std::move(saving);
        // The reload brings the ids the server now holds for the days, which the next save needs.
        // It also replaces the times on screen with those stored.
        if (saved && self) {
            auto reloading = fetchShopTimings();
            co_await std::move(reloading);
        }
    });
    co_await std::move(running);
    co_return saved;
}

void ProfileProvider::setSelectedOption(const QString &day, const QString &kind)
{
    m_selectedOptions[day] = kind;
    // Choosing times opens the day's panel and fills only the gaps of the first period: with an
    // empty opening and a closing of "05:00 PM", the day becomes "12:00 AM" to "05:00 PM". The
    // second and third periods may stay empty.
    if (kind == kTiming) {
        m_expandedDays[day] = true;
        QStringList &times = m_timeSlots[day];
        while (times.size() < 6)
            times.append(QString());
        if (times[0].isEmpty())
            times[0] = QStringLiteral("12:00 AM");
        if (times[1].isEmpty())
            times[1] = QStringLiteral("11:59 PM");
    } else {
        // The times are not cleared, so going back to the timing kind brings them up again.
        m_expandedDays[day] = false;
    }
    notify();
}

void ProfileProvider::updateTimeSlot(const QString &day, int index, const QString &time)
{
    // Valid positions are 0 to 5, even for opening and odd for closing: index 3 is the closing
    // time of the second period. Others are ignored.
    if (index < 0 || index > 5)
        return;
    QStringList &times = m_timeSlots[day];
    // Writing by index needs a list of six, and a day without an entry starts with an empty one.
    while (times.size() < 6)
        times.append(QString());
    times[index] = time;
    notify();
}

void ProfileProvider::applyToAll(const QString &day)
{
    // Taken as copies before the loop, so the writes to the other days cannot change the source.
    const QStringList times = m_timeSlots.value(day, QStringList(6, QString()));
    const QString kind = selectedOption(day);
    for (const QString &other : kWeekDays) {
        if (other == day)
            continue;
        // Times and kind are copied but the record ids are not: each day keeps its own, and a
        // later saveTimings() updates that day's record. Nothing is sent from here. The source day
        // keeps its panel as it is.
        m_timeSlots[other] = times;
        m_selectedOptions[other] = kind;
        m_expandedDays[other] = kind == kTiming;
    }
    notify();
}

void ProfileProvider::toggleExpanded(const QString &day)
{
    m_expandedDays[day] = !m_expandedDays.value(day, false);
    notify();
}

void ProfileProvider::toggleExpandAll()
{
    // Works from its own flag and not from the panels: the new value is given to all days,
    // whatever toggleExpanded() did to single ones before.
    m_isAllExpanded = !m_isAllExpanded;
    for (const QString &day : kWeekDays)
        m_expandedDays[day] = m_isAllExpanded;
    notify();
}

// ---------------------------------------------------------------- cover

QCoro::Task<> ProfileProvider::fetchShopCoverImage()
{
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, &m_isCoverLoading, QStringLiteral("Error fetching cover image: "), {});
    // A failure shows no toast here, which is why the three texts are left empty.
    operation.toasts = false;
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        auto reading = m_repository.getShopCoverImage();
        const std::optional<ProfileCoverImage> cover = co_await std::move(reading);
        // A reply without a cover leaves the id and address held so far unchanged.
        if (!self || !cover)
            co_return;
        // Kept because saveShopCoverImage() passes it along with the new picture. An id that is no
        // whole number is held as none.
        m_coverImageId = wholeNumber(cover->id);
        m_coverImageUrl = profileFileUrl(QStringLiteral("Testimonials_Images/"), cover->imageName);
        qDebug().noquote() << "Cover Image URL: " << *m_coverImageUrl;
    });
    co_await std::move(running);
}

std::function<void(qint64, qint64)> ProfileProvider::progressReporter()
{
    // Asking for the reporter already starts the progress at 0, so it should be called right where
    // the upload begins. During an upload m_uploadProgress holds a value from 0 to 1, and none at
    // other times.
    m_uploadProgress = 0.0;
    const QPointer<ProfileProvider> self(this);
    // 512 of 2048 bytes give 0.25. A total of 0 or less means the size is not known and would make
    // the division useless, so such reports are passed over. The QPointer covers reports that come
    // after the provider is gone.
    return [self](qint64 sent, qint64 total) {
        if (!self || total <= 0)
            return;
        self->m_uploadProgress = double(sent) / double(total);
        self->notify();
    };
}

void ProfileProvider::endUpload()
{
    // Does not notify by itself; a caller that needs the change shown at once has to do so.
    m_uploadProgress.reset();
}

QCoro::Task<bool> ProfileProvider::saveShopCoverImage()
{
    // Only the cropped picture is uploaded, so having picked an original is not enough.
    if (!m_croppedCoverImageBytes)
        co_return false;
    const QPointer<ProfileProvider> self(this);
    bool saved = false;
    Operation operation = profileOperation(this, &m_isSaving, QStringLiteral("Error saving cover image: "), {});
    operation.toasts = false;
    auto running = runOperation(std::move(operation), [this, self, &saved]() -> QCoro::Task<> {
        auto uploading =
            m_repository.updateShopCoverImage(m_coverImageId, *m_croppedCoverImageBytes, progressReporter());
        saved = co_await std::move(uploading);
        if (!self)
            co_return;
        // Ends the progress before the reload, which is no part of the upload.
        endUpload();
        // The crop and the original are dropped only after a successful save; after a failure both
        // stay for another try.
        if (saved) {
            m_croppedCoverImageBytes.reset();
            m_pickedCoverImage.reset();
            auto reloading = fetchShopCoverImage();
            co_await std::move(reloading);
        }
    });
    co_await std::move(running);
    // Covers the ways out of the body that did not get as far as its own endUpload(), such as a
    // failed upload. Calling it twice does no harm.
    if (self)
        endUpload();
    co_return saved;
}

QCoro::Task<bool> ProfileProvider::deleteShopCoverImage()
{
    const QPointer<ProfileProvider> self(this);
    bool deleted = false;
    Operation operation = profileOperation(this, &m_isSaving, QStringLiteral("Error deleting cover image: "), {});
    operation.toasts = false;
    auto running = runOperation(std::move(operation), [this, self, &deleted]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteShopCoverImage();
        deleted = co_await std::move(deleting);
        // Forgets the stored picture and a pending pick together. No reload is needed, as nothing
        // is left to show; a refusal keeps everything.
        if (deleted && self) {
            m_coverImageId.reset();
            m_coverImageUrl.reset();
            m_croppedCoverImageBytes.reset();
            m_pickedCoverImage.reset();
        }
    });
    co_await std::move(running);
    co_return deleted;
}

void ProfileProvider::clearCoverImageSelection()
{
    // Drops only the local choice; the stored cover's id and address stay.
    m_pickedCoverImage.reset();
    m_croppedCoverImageBytes.reset();
    notify();
}

void ProfileProvider::setOriginalCoverImage(std::optional<QString> path)
{
    m_pickedCoverImage = std::move(path);
    notify();
}

void ProfileProvider::setCroppedCoverImageBytes(std::optional<QByteArray> bytes)
{
    m_croppedCoverImageBytes = std::move(bytes);
    notify();
}

// ---------------------------------------------------------------- gallery

QCoro::Task<> ProfileProvider::fetchStoreImages(int imageFlag)
{
    const QPointer<ProfileProvider> self(this);
    // The flag 2 means the gallery and any other value the ambience pictures. Each has its own
    // busy flag and list, so loading one does not mark the other as busy.
    bool *busy = imageFlag == 2 ? &m_isGalleryLoading : &m_isAmbienceLoading;
    Operation operation = profileOperation(this, busy, QStringLiteral("Error fetching store images: "),
                                           {QString(), QStringLiteral("Time Out Please Retry Again"), QString()});
    auto running = runOperation(std::move(operation), [this, self, imageFlag]() -> QCoro::Task<> {
        auto reading = m_repository.getStoreImages(imageFlag);
        QList<ProfielCommonModel> images = co_await std::move(reading);
        // Replaces the whole list of the kind that was asked for; the other one is untouched.
        if (self)
            (imageFlag == 2 ? m_galleryImages : m_ambienceImages) = std::move(images);
    });
    co_await std::move(running);
}

QCoro::Task<> ProfileProvider::uploadStoreImages(QStringList files, int imageFlag, QStringList refused)
{
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, &m_isSaving, QStringLiteral("Error uploading store images: "),
                                           {somethingWentWrong(), profiletexts::timeOut(), somethingWentWrong()});
    auto running = runOperation(std::move(operation), [this, self, files, imageFlag, refused]() -> QCoro::Task<> {
        int stored = 0;
        // Starts with the pictures turned down before the upload, given as ready messages, so that
        // the closing toast can name them beside those the server did not store.
        QStringList notStored = refused;
        for (const QString &file : files) {
            // The files go out one after another, and progressReporter() sets the progress back to
            // 0 for each. The value shown is thus that of the current file, not of the whole set.
            auto uploading = m_repository.uploadStoreImage(imageFlag, file, progressReporter());
            const QString name = co_await std::move(uploading);
            if (!self)
                co_return;
            if (name.isEmpty())
                notStored.append(lastSegment(file) + QStringLiteral(": not stored by the server"));
            else
                ++stored;
        }
        endUpload();
        // Counts the refused pictures as well. With 3 files of which 2 were stored, and 1 refused,
        // the toast speaks of 2 out of 4 and names the other two.
        const int picked = int(files.size() + refused.size());
        // With nothing stored the toast is a plain failure; with some stored it gives the numbers.
        // In that text the file names are filled in last, so a "%1" inside a name is not taken for
        // a place to fill.
        if (stored == 0)
            CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_failed_to_upload_some_images")
                                               + QStringLiteral(": ") + notStored.join(QStringLiteral("; ")));
        else if (!notStored.isEmpty())
            CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_images_partly_uploaded")
                                                   .arg(stored)
                                                   .arg(picked)
                                                   .arg(notStored.join(QStringLiteral("; "))));
        else
            CustomToast::showCustomToast(l10n::tr("restaurant_profile_image_uploaded_successfully"));
        // Runs whatever the count was, so the list matches the server even after a partly
        // successful upload.
        auto reloading = fetchStoreImages(imageFlag);
        co_await std::move(reloading);
    });
    co_await std::move(running);
    if (self)
        endUpload();
}

QCoro::Task<> ProfileProvider::deleteStoreImage(int galleryId, int imageFlag)
{
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, &m_isSaving, QStringLiteral("Error deleting store image: "),
                                           {somethingWentWrong(), profiletexts::timeOut(), somethingWentWrong()});
    auto running = runOperation(std::move(operation), [this, self, galleryId, imageFlag]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteStoreImage(galleryId);
        const bool deleted = co_await std::move(deleting);
        if (!self)
            co_return;
        // A refusal leaves the list as it is. After a success the picture disappears from it
        // through the reload, not by removing it here.
        if (!deleted) {
            CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_failed_to_delete_image"));
            co_return;
        }
        CustomToast::showCustomToast(l10n::tr("restaurant_profile_image_deleted_successfully"));
        auto reloading = fetchStoreImages(imageFlag);
        co_await std::move(reloading);
    });
    co_await std::move(running);
}

// ---------------------------------------------------------------- story video

QCoro::Task<> ProfileProvider::fetchShopStoryVideo()
{
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, &m_isStoryLoading, QStringLiteral("Error fetching story video: "),
                                           {somethingWentWrong(), profiletexts::timeOut(), somethingWentWrong()});
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        auto reading = m_repository.getShopStoryVideo();
        const std::optional<QString> name = co_await std::move(reading);
        if (!self)
            co_return;
        // Unlike the cover, a reply without a name clears the address, so a video no longer stored
        // also goes from the page.
        m_storyVideoUrl =
            name ? std::optional<QString>(profileFileUrl(QStringLiteral("Testimonials_Images/"), *name)) : std::nullopt;
    });
    co_await std::move(running);
}

void ProfileProvider::clearVideo()
{
    // Empties the page's state only. The stored video is not deleted, and the next
    // fetchShopStoryVideo() brings its address back.
    m_pickedStoryVideo.reset();
    m_storyVideoUrl.reset();
    notify();
}

bool ProfileProvider::pickStoryVideo(const QString &path)
{
    // "Clip.final.MP4" gives "mp4". A name without a dot gives the whole name, which is not in the
    // list and is refused.
    const QString extension = lastSegment(path).section(QLatin1Char('.'), -1).toLower();
    if (!QStringList{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("webm"), QStringLiteral("m4v")}
             .contains(extension)) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_unsupported_video_format").arg(extension));
        return false;
    }
    // The limit is 10,485,760 bytes, and a file of exactly that size still passes.
    if (QFileInfo(path).size() > 10 * 1024 * 1024) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_video_size_exceeds_10mb_limit"));
        return false;
    }
    // The new pick takes the place of the stored video on the page. A refused file returns earlier
    // and leaves both members as they were.
    m_pickedStoryVideo = path;
    m_storyVideoUrl.reset();
    notify();
    return true;
}

QCoro::Task<bool> ProfileProvider::uploadStoryVideo()
{
    if (!m_pickedStoryVideo)
        co_return false;
    const QPointer<ProfileProvider> self(this);
    bool saved = false;
    Operation operation = profileOperation(this, &m_isSaving, QStringLiteral("Error uploading story video: "),
                                           {somethingWentWrong(), profiletexts::timeOut(), somethingWentWrong()});
    auto running = runOperation(std::move(operation), [this, self, &saved]() -> QCoro::Task<> {
        auto uploading = m_repository.addShopStoryVideo(*m_pickedStoryVideo, progressReporter());
        saved = co_await std::move(uploading);
        // After a failure the pick stays for another try, and the progress is ended after the
        // operation instead.
        if (!saved || !self)
            co_return;
        endUpload();
        m_pickedStoryVideo.reset();
        // The pick was dropped just before, so the address read here is what the page now has to
        // show. The success toast comes after it.
        auto reloading = fetchShopStoryVideo();
        co_await std::move(reloading);
        CustomToast::showCustomToast(l10n::tr("restaurant_profile_video_uploaded_successfully"));
    });
    co_await std::move(running);
    if (self)
        endUpload();
    co_return saved;
}

QCoro::Task<bool> ProfileProvider::deleteStoryVideo()
{
    const QPointer<ProfileProvider> self(this);
    bool deleted = false;
    Operation operation = profileOperation(this, &m_isSaving, QStringLiteral("Error deleting story video: "),
                                           {somethingWentWrong(), profiletexts::timeOut(), somethingWentWrong()});
    auto running = runOperation(std::move(operation), [this, self, &deleted]() -> QCoro::Task<> {
        // Two steps share this call: with a pick pending, the first call drops only that and
        // reports success without deleting anything on the server; a second call then deletes the
        // stored video.
        if (m_pickedStoryVideo) {
            // Only the pick goes; the stored video shows again.
            m_pickedStoryVideo.reset();
            deleted = true;
            auto reloading = fetchShopStoryVideo();
            co_await std::move(reloading);
            co_return;
        }
        auto deleting = m_repository.deleteShopStoryVideo();
        deleted = co_await std::move(deleting);
        if (deleted && self)
            m_storyVideoUrl.reset();
    });
    co_await std::move(running);
    co_return deleted;
}

// ---------------------------------------------------------------- food licence

QCoro::Task<> ProfileProvider::loadFssaiDetails()
{
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, &m_isFssaiLoading, QStringLiteral("Error loading FSSAI details: "),
                                           {somethingWentWrong(), profiletexts::timeOut(), somethingWentWrong()});
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        auto reading = m_repository.getShopFssaiDetails();
        QList<ProfileFssaiModel> records = co_await std::move(reading);
        if (!self)
            co_return;
        m_fssaiDetails = std::move(records);
        // Only the last record's document is fetched. It becomes the picked file, so that
        // uploadFssaiDetails() can send it again when the user changes nothing but the number.
        if (!m_fssaiDetails.isEmpty() && !m_fssaiDetails.last().image.isEmpty()) {
            auto downloading = downloadPdf(m_fssaiDetails.last().image);
            // A failed download throws from here: the records read above are already in place,
            // while the picked file keeps its earlier value.
            const QString file = co_await std::move(downloading);
            if (self)
                m_pickedFssaiFile = file;
        }
        if (self)
            notify();
    });
    co_await std::move(running);
}

QCoro::Task<QString> ProfileProvider::downloadPdf(QString name)
{
    auto downloading = m_repository.downloadProfileFile(QStringLiteral("Testimonials_Images/"), name);
    const QByteArray bytes = co_await std::move(downloading);
    // Never a name from the server as it stands: "..\" or "/" would leave the folder.
    const QString target =
        QDir(temporaryFolder()).filePath(safeDocumentName(name, bytes, QStringLiteral("fssai_license")));
    QSaveFile file(target);
    // The three steps run in order and stop at the first that fails. Since QSaveFile replaces the
    // target only at commit(), an earlier copy survives a failed write. The exception reaches the
    // operation of loadFssaiDetails().
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OperationFailure(QStringLiteral("the licence document could not be written"));
    co_return target;
}

QCoro::Task<> ProfileProvider::uploadFssaiDetails(QString number)
{
    // These three checks run before the operation is made, so a refused input shows its toast
    // without the busy flag or a request. The number is tested only for being empty, and a file of
    // exactly 10,485,760 bytes passes.
    if (number.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_please_enter_license_number"));
        co_return;
    }
    if (!m_pickedFssaiFile) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_please_upload_an_image"));
        co_return;
    }
    if (QFileInfo(*m_pickedFssaiFile).size() > 10 * 1024 * 1024) {
        CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_file_size_exceeds_10_mb_limit"));
        co_return;
    }
    const QPointer<ProfileProvider> self(this);
    Operation operation = profileOperation(this, &m_isFssaiLoading, QStringLiteral("Error uploading FSSAI details: "),
                                           {somethingWentWrong(), profiletexts::timeOut(), somethingWentWrong()});
    auto running = runOperation(std::move(operation), [this, self, number]() -> QCoro::Task<> {
        auto uploading = m_repository.addShopFssaiDetails(*m_pickedFssaiFile, number, progressReporter());
        const bool saved = co_await std::move(uploading);
        if (!self)
            co_return;
        // Done for a refused upload as well, before its toast appears.
        endUpload();
        if (!saved) {
            CustomToast::showFailedCustomToast(l10n::tr("restaurant_profile_failed_to_upload_fssai_license"));
            co_return;
        }
        CustomToast::showCustomToast(l10n::tr("restaurant_profile_fssai_license_uploaded_successfully"));
        // Reads the records back and downloads the stored document, which then replaces the local
        // file as the picked one.
        auto reloading = loadFssaiDetails();
        co_await std::move(reloading);
    });
    co_await std::move(running);
    // Needed when the body ended with an exception before it reached its own endUpload().
    if (self)
        endUpload();
}

void ProfileProvider::setSelectedFssaiImage(std::optional<QString> path)
{
    m_pickedFssaiFile = std::move(path);
    notify();
}

void ProfileProvider::removeFssaiImage()
{
    // Only the local choice is dropped. The licence on the server stays, and loadFssaiDetails()
    // picks its document again.
    m_pickedFssaiFile.reset();
    notify();
}

}   // namespace profile
