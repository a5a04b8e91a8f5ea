/*
 * Keeps the offer form, lists, bookings, report and customer selection in members, and tells
 * listeners of changes through one signal, changed(), after which they read the getters again.
 * Server work takes one path: operation() builds the settings, runOperation() drives a coroutine
 * that calls the repository, and members are written only after the awaits they depend on, so a
 * throw leaves them as they were. A successful save, update or status change ends in
 * fetchInitialData(), so the lists come from the server and not from local edits. Bookings and the
 * report number their requests, and only the latest may store its result. loadOfferForEdit() has
 * to come before updateOffer(), and a send needs fetched customers as well as their ticks.
 */
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"

#include "admin_module/real_time_offer/config/real_time_offer_strings.h"
#include "admin_module/real_time_offer/repository/real_time_offer_repository.h"
#include "core/network/api_client.h"
#include "core/operation/operation_failure.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/await_all.h"
#include "shared/country/country_code_helper.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QSet>
#include <QUrl>

namespace realtimeoffer {

namespace {

// Keeps ASCII 0-9 only, so "+44 (20)" becomes "4420"; digits of other scripts are dropped too.
// Text without digits gives an empty string, which resolveCountryCode() takes as "no code here".
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

// Turns the method codes of an offer into the words of the message: "1" gives "Take Away", and
// both "1,2" and "2,1" give "Take Away / Dine In", since the order of the tests decides and not
// the order in the text. With neither code the result is empty.
QString orderTypesText(const QString &methods)
{
    QString text;
    if (methods.contains(u'1'))
        text = QStringLiteral("Take Away");
    if (methods.contains(u'2'))
        text += (text.isEmpty() ? QString() : QStringLiteral(" / ")) + QStringLiteral("Dine In");
    return text;
}

// A failed trigger in a few words: the kind of failure, never the address.
QString failureReason(const std::exception_ptr &failure)
{
    // Rethrowing is the way to get at the type behind an exception_ptr. The pointer must not be
    // null, which holds for the one caller, as it passes std::current_exception() from inside a
    // handler.
    try {
        std::rethrow_exception(failure);
    } catch (const OperationFailure &error) {
        // An API error is reduced to its kind; a failure without one carries its own message.
        // Anything that is not an OperationFailure ends in the general text below.
        if (error.apiError())
            return apiFailureKind(*error.apiError());
        return error.message();
    } catch (...) {
        return RealTimeOfferStrings::somethingWentWrong();
    }
}

}   // namespace

// The repository is kept by reference and must outlive the provider. A new form starts with every
// weekday active, the same as after resetForm().
RealTimeOfferProvider::RealTimeOfferProvider(RealTimeOfferRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_activeDays(dates::weekdayNames()),
      m_selectedBookingDate(appclock::now())
{
}

// Common settings for the server calls. `busy` may be null for calls that have no flag or look
// after it themselves; those that also emit changed() on their own, or run inside another
// operation, clear `notify` afterwards. The callback holds `this`, so the provider has to outlive
// the operation.
Operation RealTimeOfferProvider::operation(const QString &name, bool *busy)
{
    Operation op{name, this, busy, [this] { emit changed(); }};
    op.reportFailures = false;
    op.logPrefix = name + QStringLiteral(" failed: ");
    op.texts = OperationTexts{OperationTexts::standard().connectionLost, RealTimeOfferStrings::requestTimedOut(),
                              RealTimeOfferStrings::somethingWentWrong()};
    return op;
}

// ---- the launch form ----

void RealTimeOfferProvider::setDiscountPercentage(qint64 percentage)
{
    m_discountPercentage = percentage;
    emit changed();
}

void RealTimeOfferProvider::setOfferCount(const QString &text)
{
    m_offerCount = text;
    emit changed();
}

// A lone "0" is replaced and not extended, so "0" then "5" gives "5", while "1" then "0" gives
// "10". This also lets typing start cleanly after loadOfferForEdit() has put "0" for an offer
// without a total.
void RealTimeOfferProvider::appendOfferCountDigit(const QString &digit)
{
    m_offerCount = m_offerCount == QLatin1String("0") ? digit : m_offerCount + digit;
    emit changed();
}

// An empty count stays empty and sends no signal, as nothing changed.
void RealTimeOfferProvider::removeOfferCountDigit()
{
    if (m_offerCount.isEmpty())
        return;
    m_offerCount.chop(1);
    emit changed();
}

// removeOne() answers false when the day was not in the list, and only then is it added. A day
// switched off and on again therefore stands last, and buildOfferFromForm() joins the days in that
// order.
void RealTimeOfferProvider::toggleDay(const QString &name)
{
    if (!m_activeDays.removeOne(name))
        m_activeDays.append(name);
    emit changed();
}

// An empty optional clears the date. The day is kept apart from its time of day;
// buildOfferFromForm() joins the two.
void RealTimeOfferProvider::setStartDate(const std::optional<QDate> &date)
{
    m_startDate = date;
    emit changed();
}

void RealTimeOfferProvider::setEndDate(const std::optional<QDate> &date)
{
    m_endDate = date;
    emit changed();
}

void RealTimeOfferProvider::setStartTime(const std::optional<TimeOfDay> &time)
{
    m_startTime = time;
    emit changed();
}

void RealTimeOfferProvider::setEndTime(const std::optional<TimeOfDay> &time)
{
    m_endTime = time;
    emit changed();
}

// Works like toggleDay(), but here the order of toggling has no effect on the built offer, because
// buildOfferFromForm() tests for each type in a fixed order.
void RealTimeOfferProvider::toggleOrderType(const QString &type)
{
    if (!m_selectedOrderTypes.removeOne(type))
        m_selectedOrderTypes.append(type);
    emit changed();
}

void RealTimeOfferProvider::setTermsAndConditions(const QString &text)
{
    m_termsAndConditions = text;
    emit changed();
}

// Goes beyond the visible fields: it ends an edit, after which updateOffer() returns false, and
// drops the customer ticks and search. The last banner and the fetched lists stay.
void RealTimeOfferProvider::resetForm()
{
    m_startDate.reset();
    m_endDate.reset();
    m_startTime.reset();
    m_endTime.reset();
    m_activeDays = dates::weekdayNames();
    m_discountPercentage.reset();
    m_offerCount.clear();
    m_selectedOrderTypes = {kDineIn, kTakeAway};
    m_termsAndConditions.clear();
    m_editingOffer.reset();
    m_selectedCustomers.clear();
    m_customerSearchQuery.clear();
    emit changed();
}

// Fills the form from an existing offer and marks it as the one being edited. Do not pass the
// object behind editingOffer(): resetForm() destroys it before the fields are read. Listeners hear
// changed() twice, first for the blank form and then for the filled one.
void RealTimeOfferProvider::loadOfferForEdit(const RealTimeOfferModel &offer)
{
    resetForm();
    // Has to follow resetForm(), which clears it; updateOffer() later takes the id from here.
    m_editingOffer = offer;
    m_discountPercentage = offer.discount;
    m_offerCount = QString::number(offer.total.value_or(0));
    m_termsAndConditions = offer.termCondition.value_or(QString());
    // Keeps only the calendar day of a parsed date and time, since the time comes from its own
    // field. Text that does not parse leaves the date unset.
    const auto dayOf = [](const QString &text) -> std::optional<QDate> {
        const std::optional<QDateTime> day = dates::parseDate(text);
        return day ? std::optional<QDate>(day->date()) : std::nullopt;
    };
    m_startDate = dayOf(offer.startDateValue());
    m_endDate = dayOf(offer.endDateValue());
    m_startTime = dates::parseTimeOfDay(offer.startTime);
    m_endTime = dates::parseTimeOfDay(offer.endTime);
    m_activeDays.clear();
    // split() on an empty string returns one empty piece, which would become an active day without
    // a name; hence the test.
    if (!offer.days.isEmpty())
        for (const QString &piece : offer.days.split(u','))
            m_activeDays.append(piece.trimmed());
    // Starts from none, as resetForm() has just selected both types. The codes are the ones
    // buildOfferFromForm() writes: 1 for take away, 2 for dine in.
    m_selectedOrderTypes.clear();
    if (offer.offerOrderMethod.contains(u'1'))
        m_selectedOrderTypes.append(kTakeAway);
    if (offer.offerOrderMethod.contains(u'2'))
        m_selectedOrderTypes.append(kDineIn);
    emit changed();
}

// Reads the form without changing it. The id is left out, which suits a new offer; updateOffer()
// adds it to the copy.
RealTimeOfferModel RealTimeOfferProvider::buildOfferFromForm() const
{
    RealTimeOfferModel offer;
    offer.shopId = AppPref::getShopId().value_or(QString());
    // Codes come out in a fixed order: both types give "1,2" whichever was picked first, and no
    // type gives an empty string.
    QStringList methods;
    if (m_selectedOrderTypes.contains(kTakeAway))
        methods.append(QStringLiteral("1"));
    if (m_selectedOrderTypes.contains(kDineIn))
        methods.append(QStringLiteral("2"));
    offer.offerOrderMethod = methods.join(u',');
    offer.days = m_activeDays.join(u',');
    offer.startTime = dates::formatApiTime(m_startTime);
    offer.endTime = dates::formatApiTime(m_endTime);
    offer.startDate = dates::formatApiDateTime(m_startDate, m_startTime);
    offer.endDate = dates::formatApiDateTime(m_endDate, m_endTime);
    offer.discount = m_discountPercentage;
    // An empty count, text that is no number and a number too large for qint64 all leave `ok`
    // false and give a total of 0.
    bool ok = false;
    const qint64 total = m_offerCount.toLongLong(&ok);
    offer.total = ok ? total : 0;
    offer.termCondition = m_termsAndConditions;
    return offer;
}

// Uploads a picked banner, saves the offer and then reloads the lists, all while m_isSaving is the
// busy flag. An empty message from the repository counts as not saved: the lists are not reloaded
// and the result is false, even if the operation itself succeeded.
QCoro::Task<bool> RealTimeOfferProvider::saveOffer(QString imagePath)
{
    QString message;
    Operation op = operation(QStringLiteral("saveOffer"), &m_isSaving);
    // Taken before the first await, so edits made to the form while the upload runs do not reach
    // this save.
    const RealTimeOfferModel offer = buildOfferFromForm();
    // `message` is captured by reference; it lives in this coroutine's frame, which stays in place
    // until `running` has been awaited.
    auto running = runOperation(std::move(op), [this, imagePath, offer, &message]() -> QCoro::Task<> {
        // The banner's bytes are read from what the user picked, not from
        // what the upload answered.
        if (!imagePath.isEmpty()) {
            // The answer is not looked at, so the empty string that uploadImage() returns for a
            // failed upload does not stop the save.
            auto uploading = uploadImage(imagePath);
            co_await std::move(uploading);
        }
        auto saving = m_repository.saveOffer(imagePath, offer);
        message = co_await std::move(saving);
        if (!message.isEmpty()) {
            auto reloading = fetchInitialData();
            co_await std::move(reloading);
        }
    });
    const OperationOutcome outcome = co_await std::move(running);
    co_return outcome == OperationOutcome::Succeeded && !message.isEmpty();
}

QCoro::Task<bool> RealTimeOfferProvider::updateOffer(QString imagePath)
{
    // Without an offer loaded for editing there is no id to update, and the code below reads
    // m_editingOffer without a further test.
    if (!m_editingOffer)
        co_return false;
    QString message;
    Operation op = operation(QStringLiteral("updateOffer"), &m_isSaving);
    // The id is copied now, so a resetForm() during the awaits cannot take it away from the
    // running update.
    const RealTimeOfferModel offer = buildOfferFromForm().copyWith(m_editingOffer->id);
    // Only a new pick is a local file: the shop's last banner (a web address)
    // is no reason to overwrite this offer's own.
    const QString picked = imagePath.startsWith(QLatin1String("http")) ? QString() : imagePath;
    auto running = runOperation(std::move(op), [this, picked, offer, &message]() -> QCoro::Task<> {
        if (!picked.isEmpty()) {
            auto uploading = uploadImage(picked);
            co_await std::move(uploading);
        }
        auto updating = m_repository.updateOffer(picked, offer);
        message = co_await std::move(updating);
        if (!message.isEmpty()) {
            auto reloading = fetchInitialData();
            co_await std::move(reloading);
        }
    });
    const OperationOutcome outcome = co_await std::move(running);
    co_return outcome == OperationOutcome::Succeeded && !message.isEmpty();
}

// Returns what the server answered, or an empty string when the operation failed. After a success
// the last banner is read again before returning, so offerImageNetworkUrl() works from the
// refreshed value.
QCoro::Task<QString> RealTimeOfferProvider::uploadImage(QString imagePath)
{
    QString uploaded;
    Operation op = operation(QStringLiteral("uploadImage"), nullptr);
    // Neither busy flag nor notifier: when called from a save or an update, m_isSaving already
    // covers this step, and fetchOfferImage() emits changed() itself.
    op.notify = nullptr;
    auto running = runOperation(std::move(op), [this, imagePath, &uploaded]() -> QCoro::Task<> {
        auto uploading = m_repository.uploadOfferImage(imagePath);
        uploaded = co_await std::move(uploading);
    });
    const OperationOutcome outcome = co_await std::move(running);
    if (outcome != OperationOutcome::Succeeded)
        co_return QString();
    auto fetching = fetchOfferImage();
    co_await std::move(fetching);
    co_return uploaded;
}

QCoro::Task<> RealTimeOfferProvider::fetchOfferImage()
{
    Operation op = operation(QStringLiteral("fetchOfferImage"), nullptr);
    op.notify = nullptr;
    auto running = runOperation(std::move(op), [this]() -> QCoro::Task<> {
        auto fetching = m_repository.getLastOfferImage();
        // If the fetch throws, neither this assignment nor the signal after it happens, and the
        // earlier banner stays.
        m_lastOfferImage = co_await std::move(fetching);
        emit changed();
    });
    co_await std::move(running);
}

// Gives an empty string while no banner is known. A full web address is returned unchanged; a bare
// name is placed under the shop's folder with its special characters encoded, so "my pic.png" ends
// as "my%20pic.png" and a slash in a name becomes "%2F".
QString RealTimeOfferProvider::offerImageNetworkUrl() const
{
    if (!m_lastOfferImage || m_lastOfferImage->isEmpty())
        return {};
    if (m_lastOfferImage->startsWith(QLatin1String("http://"))
        || m_lastOfferImage->startsWith(QLatin1String("https://")))
        return *m_lastOfferImage;
    // A name from the server stays one path segment of the picture folder.
    return m_repository.webBase() + QStringLiteral("/ShopDescriptionImage/")
           + QString::fromLatin1(QUrl::toPercentEncoding(AppPref::getShopId().value_or(QString()))) + u'/'
           + QString::fromLatin1(QUrl::toPercentEncoding(*m_lastOfferImage));
}

// ---- offers and figures ----

QCoro::Task<> RealTimeOfferProvider::fetchInitialData()
{
    Operation op = operation(QStringLiteral("fetchInitialData"), &m_isLoading);
    auto running = runOperation(std::move(op), [this]() -> QCoro::Task<> {
        // The four answers are gathered in locals and stored together after awaitAll(). A throw
        // there skips all four assignments, so the lists and the figures never mix two loads.
        QList<RealTimeOfferModel> all, active, inactive;
        std::optional<HappyHourDashboardModel> figures;
        // Both helper lambdas capture nothing: a coroutine keeps its parameters in its own frame
        // but not the captures of its lambda. `into` points at the locals above.
        auto reading = [](QCoro::Task<QList<RealTimeOfferModel>> task,
                          QList<RealTimeOfferModel> *into) -> QCoro::Task<> { *into = co_await std::move(task); };
        auto readingFigures = [](QCoro::Task<std::optional<HappyHourDashboardModel>> task,
                                 std::optional<HappyHourDashboardModel> *into) -> QCoro::Task<> {
            *into = co_await std::move(task);
        };
        std::vector<QCoro::Task<>> tasks;
        tasks.push_back(reading(m_repository.getAllOffers(), &all));
        tasks.push_back(reading(m_repository.getActiveOffers(), &active));
        tasks.push_back(reading(m_repository.getInactiveOffers(), &inactive));
        tasks.push_back(readingFigures(m_repository.getHappyHourDashboard(), &figures));
        auto waiting = asyncutil::awaitAll(std::move(tasks));
        co_await std::move(waiting);
        m_allOffers = all;
        m_activeOffers = active;
        m_inactiveOffers = inactive;
        m_dashboard = figures;
    });
    co_await std::move(running);
}

// The change itself has no busy flag; m_isLoading covers the reload that follows a success. After
// a failure the lists are left alone.
QCoro::Task<> RealTimeOfferProvider::changeStatus(qint64 id, int status)
{
    Operation op = operation(QStringLiteral("changeStatus"), nullptr);
    auto running = runOperation(std::move(op), [this, id, status]() -> QCoro::Task<> {
        auto changing = m_repository.changeOfferStatus(id, status);
        co_await std::move(changing);
    });
    const OperationOutcome outcome = co_await std::move(running);
    if (outcome == OperationOutcome::Succeeded) {
        auto reloading = fetchInitialData();
        co_await std::move(reloading);
    }
}

// ---- bookings ----

void RealTimeOfferProvider::setSelectedBookingDate(const QDateTime &date)
{
    m_selectedBookingDate = date;
    emit changed();
    // Starts the load without waiting for it. The date must be set first, because
    // fetchOfferBookings() reads it before it first suspends.
    QCoro::connect(fetchOfferBookings(), this, [] {});
}

// Loads both booking lists for the selected day, whichever filter is shown. Calls may overlap, for
// instance when the date is changed twice in a row: both requests run to their end, but the first
// finds its number outdated and leaves the lists and the flag to the second.
QCoro::Task<> RealTimeOfferProvider::fetchOfferBookings()
{
    const int number = m_bookingRequests.start();
    // Set here and not handed to the operation as its busy flag, since only the latest request may
    // clear it.
    m_isBookingsLoading = true;
    emit changed();
    // Fixed before the first await, so both lists are asked for the same day even if the selection
    // moves on.
    const QString day = dates::formatApiDate(m_selectedBookingDate);
    QList<OfferBookingModel> active, redeemed;
    Operation op = operation(QStringLiteral("fetchOfferBookings"), nullptr);
    op.notify = nullptr;
    auto running = runOperation(std::move(op), [this, day, &active, &redeemed]() -> QCoro::Task<> {
        auto reading = [](QCoro::Task<QList<OfferBookingModel>> task, QList<OfferBookingModel> *into) -> QCoro::Task<> {
            *into = co_await std::move(task);
        };
        std::vector<QCoro::Task<>> tasks;
        tasks.push_back(reading(m_repository.getOfferBookings(day, 1), &active));
        tasks.push_back(reading(m_repository.getOfferBookings(day, 2), &redeemed));
        auto waiting = asyncutil::awaitAll(std::move(tasks));
        co_await std::move(waiting);
    });
    const OperationOutcome outcome = co_await std::move(running);
    // A later date or tab owns the lists and the flag now.
    if (!m_bookingRequests.isCurrent(number))
        co_return;
    // A failure keeps the lists already held, but the loading flag below is cleared either way.
    if (outcome == OperationOutcome::Succeeded) {
        m_activeBookings = active;
        m_redeemedBookings = redeemed;
    }
    m_isBookingsLoading = false;
    emit changed();
}

// Only stores the text. filteredBookings() applies it to the lists already held, so no request is
// made.
void RealTimeOfferProvider::setBookingSearchQuery(const QString &text)
{
    m_bookingSearchQuery = text;
    emit changed();
}

void RealTimeOfferProvider::clearBookingSearch()
{
    m_bookingSearchQuery.clear();
    emit changed();
}

void RealTimeOfferProvider::setSelectedBookingFilterIndex(int index)
{
    // Choosing the current filter again does nothing; a real change also fetches both lists anew.
    if (index == m_selectedBookingFilterIndex)
        return;
    m_selectedBookingFilterIndex = index;
    emit changed();
    QCoro::connect(fetchOfferBookings(), this, [] {});
}

// Index 0 shows the active bookings and any other index the redeemed ones. The trimmed query is
// matched without regard to case anywhere in the full name or the mobile number; a blank query
// returns the whole list.
QList<OfferBookingModel> RealTimeOfferProvider::filteredBookings() const
{
    const QList<OfferBookingModel> &list = m_selectedBookingFilterIndex == 0 ? m_activeBookings : m_redeemedBookings;
    const QString query = m_bookingSearchQuery.trimmed().toLower();
    if (query.isEmpty())
        return list;
    QList<OfferBookingModel> found;
    for (const OfferBookingModel &booking : list)
        if (booking.fullName().toLower().contains(query) || booking.mobileNo.toLower().contains(query))
            found.append(booking);
    return found;
}

// ---- report ----

QCoro::Task<> RealTimeOfferProvider::fetchHappyHourDetailsReport(qint64 offerId)
{
    // Follows the same numbering as fetchOfferBookings(): when a second offer's report is asked
    // for before the first arrives, the first is dropped. A failed latest request keeps the report
    // already held.
    const int number = m_reportRequests.start();
    m_isReportLoading = true;
    emit changed();
    std::optional<HappyHourDetailsReportModel> report;
    Operation op = operation(QStringLiteral("fetchHappyHourDetailsReport"), nullptr);
    op.notify = nullptr;
    auto running = runOperation(std::move(op), [this, offerId, &report]() -> QCoro::Task<> {
        auto fetching = m_repository.getHappyHourDetailsReport(offerId);
        report = co_await std::move(fetching);
    });
    const OperationOutcome outcome = co_await std::move(running);
    if (!m_reportRequests.isCurrent(number))
        co_return;
    if (outcome == OperationOutcome::Succeeded)
        m_detailsReport = report;
    m_isReportLoading = false;
    emit changed();
}

// ---- customers ----

QCoro::Task<> RealTimeOfferProvider::fetchCustomers()
{
    Operation op = operation(QStringLiteral("fetchCustomers"), &m_isCustomersLoading);
    auto running = runOperation(std::move(op), [this]() -> QCoro::Task<> {
        auto fetching = m_repository.getCustomerList();
        const QList<CustomerDetailsModel> fetched = co_await std::move(fetching);
        QList<CustomerDetailsModel> kept;
        QSet<QString> seen;
        for (const CustomerDetailsModel &customer : fetched) {
            // Name without regard to case plus phone make a duplicate: "Ann" and "ann" with phone
            // 123 both give "ann_123", and the first one is kept. The same name with another phone
            // stays a separate customer. Server order is preserved.
            const QString key = customer.name.toLower() + u'_' + customer.phone;
            if (seen.contains(key))
                continue;
            seen.insert(key);
            kept.append(customer);
        }
        m_customers = kept;
    });
    co_await std::move(running);
}

// The query is used with its spaces as typed, and only an empty one returns everybody.
QList<CustomerDetailsModel> RealTimeOfferProvider::filteredCustomers() const
{
    if (m_customerSearchQuery.isEmpty())
        return m_customers;
    const QString query = m_customerSearchQuery.toLower();
    QList<CustomerDetailsModel> found;
    for (const CustomerDetailsModel &customer : m_customers)
        if (customer.name.toLower().contains(query) || customer.phone.contains(query))
            found.append(customer);
    return found;
}

void RealTimeOfferProvider::setCustomerSearchQuery(const QString &text)
{
    m_customerSearchQuery = text;
    emit changed();
}

void RealTimeOfferProvider::clearCustomerSearch()
{
    m_customerSearchQuery.clear();
    emit changed();
}

// An unknown key counts as not selected, so its first toggle selects it. Switching off leaves a
// false entry in the map, which is why readers test the value and not the presence of the key.
// Pass the text that customer.key() gives, as the send looks ticks up by it.
void RealTimeOfferProvider::toggleCustomerSelection(const QString &key)
{
    m_selectedCustomers[key] = !m_selectedCustomers.value(key, false);
    emit changed();
}

// Adds to the selection: customers outside `list` keep their ticks, so a filtered list can be
// passed without losing earlier choices.
void RealTimeOfferProvider::selectAllCustomers(const QList<CustomerDetailsModel> &list)
{
    for (const CustomerDetailsModel &customer : list)
        m_selectedCustomers[customer.key()] = true;
    emit changed();
}

void RealTimeOfferProvider::deselectAllCustomers()
{
    m_selectedCustomers.clear();
    emit changed();
}

bool RealTimeOfferProvider::isAllSelected(const QList<CustomerDetailsModel> &list) const
{
    // Without this test the loop would have nothing to refuse and an empty list would count as
    // fully selected.
    if (list.isEmpty())
        return false;
    for (const CustomerDetailsModel &customer : list)
        if (!m_selectedCustomers.value(customer.key(), false))
            return false;
    return true;
}

// Works on all fetched customers and not on the filtered ones. With even one unticked it selects
// everybody; only a full selection is cleared.
void RealTimeOfferProvider::toggleSelectAll()
{
    if (isAllSelected(m_customers))
        deselectAllCustomers();
    else
        selectAllCustomers(m_customers);
}

int RealTimeOfferProvider::selectedCustomerCount() const
{
    int count = 0;
    // Entries that were toggled off are still in the map with the value false and must not be
    // counted.
    for (auto it = m_selectedCustomers.cbegin(); it != m_selectedCustomers.cend(); ++it)
        count += it.value() ? 1 : 0;
    return count;
}

// The customer's code wins if it holds a digit: "+44" gives "44". Otherwise the shop's code is
// tried the same way, and if it has letters only, such as "gb", it is looked up in upper case as a
// country. A result is never an empty string.
std::optional<QString> RealTimeOfferProvider::resolveCountryCode(const std::optional<QString> &customerCode)
{
    if (customerCode) {
        const QString digits = digitsOf(*customerCode);
        if (!digits.isEmpty())
            return digits;
    }
    const QString shopCode = AppPref::getShopCountryCode().value_or(QString()).trimmed();
    QString digits = digitsOf(shopCode);
    if (digits.isEmpty() && !shopCode.isEmpty())
        digits = digitsOf(CountryCodeHelper::getDialCodeFromIso(shopCode.toUpper()).value_or(QString()));
    if (!digits.isEmpty())
        return digits;
    return std::nullopt;
}

QString RealTimeOfferProvider::offersPageUrl() const
{
    return m_repository.webBase() + u'/' + AppPref::getShopSubDomain() + QStringLiteral("/Offers");
}

// Sends to the ticked customers one after another, each send awaited before the next begins. The
// texts that are the same for everybody are built once, before the loop. A customer who cannot be
// reached is noted in the report with a reason and the loop goes on. The offer is taken by value,
// so it stays alive across the awaits.
QCoro::Task<> RealTimeOfferProvider::sendOfferToSelectedCustomers(RealTimeOfferModel offer)
{
    SendReport report;
    Operation op = operation(QStringLiteral("sendOfferToSelectedCustomers"), &m_isSending);
    auto running = runOperation(std::move(op), [this, offer, &report]() -> QCoro::Task<> {
        const QString shopName = AppPref::getShopName().value_or(QString());
        const QString link = offersPageUrl();
        const QString dateRange =
            dates::formatDateRange(offer.startDateValue(), offer.endDateValue(), QStringLiteral(" - "));
        const QString timeRange = dates::formatTimeRange(offer.startTime, offer.endTime, QStringLiteral(" \u2013 "));
        const QString orderTypes = orderTypesText(offer.offerOrderMethod);
        const QString imageLink = offerImageNetworkUrl();
        const QString claimsLeft = QString::number(offer.available.value_or(0)) + QStringLiteral(" left!");
        const QString discount = QString::number(offer.discount.value_or(0));
        QStringList offerDays;
        // Empty pieces are skipped, so an offer without days gives an empty list and not one
        // nameless day.
        for (const QString &piece : offer.days.split(u','))
            if (!piece.trimmed().isEmpty())
                offerDays.append(piece.trimmed());
        QStringList daysOff;
        // Collects the weekdays the offer does not name, ignoring case. An offer that names five
        // of the seven leaves two here, and these go into the message.
        for (const QString &day : dates::weekdayNames()) {
            bool runs = false;
            for (const QString &offerDay : offerDays)
                runs = runs || offerDay.compare(day, Qt::CaseInsensitive) == 0;
            if (!runs)
                daysOff.append(day);
        }
        // No days at all counts as running daily, the same as seven days or none left over. This
        // choice decides both the parameter list and the template below.
        const bool everyDay = offerDays.isEmpty() || offerDays.size() >= 7 || daysOff.isEmpty();
        // A cheap shared copy: a fetchCustomers() that finishes during an await replaces
        // m_customers, and the loop must not be walking that list then. The ticks are read from
        // the member as each customer's turn comes.
        const QList<CustomerDetailsModel> customers = m_customers;
        for (const CustomerDetailsModel &customer : customers) {
            if (!m_selectedCustomers.value(customer.key(), false))
                continue;
            if (customer.phone.isEmpty()) {
                report.notSent.append(customer.name + QStringLiteral(": ") + RealTimeOfferStrings::noPhoneNumber());
                continue;
            }
            // The WhatsApp code is preferred to the customer's general one. When both are blank,
            // nullopt is passed and resolveCountryCode() goes straight to the shop's.
            const QString whatsapp = customer.whatsappCountryCode.trimmed();
            const QString own = customer.countryCode.trimmed();
            const std::optional<QString> code =
                resolveCountryCode(!whatsapp.isEmpty() ? std::optional<QString>(whatsapp)
                                                       : (!own.isEmpty() ? std::optional<QString>(own) : std::nullopt));
            if (!code) {
                report.notSent.append(customer.name + QStringLiteral(": ") + RealTimeOfferStrings::noCountryCode());
                continue;
            }
            // Code and number travel as separate arguments, so a leading code is cut from the
            // number: "+44 20 7946" becomes "44207946" and, with code "44", "207946".
            QString destination = digitsOf(customer.phone);
            if (destination.startsWith(*code))
                destination = destination.mid(code->size());
            // The order is positional. A daily offer sends eight values; otherwise the days off
            // are inserted as the fifth, making nine. Any change here must be matched in the
            // template chosen below.
            QStringList params = {customer.name, discount, dateRange, timeRange};
            if (!everyDay)
                params.append(daysOff.join(QStringLiteral(", ")));
            params << orderTypes << claimsLeft << shopName << link;
            const QString templateName =
                everyDay ? QStringLiteral("real_time_offer2_image") : QStringLiteral("real_timeoffer1");
            const QString campaign =
                everyDay ? QStringLiteral("marketingrealtime2_image") : QStringLiteral("marketingrealtime1_image");
            // Caught for each customer: a throw that left the loop would end the operation and
            // skip everybody after this one.
            try {
                auto sending = m_repository.sendOfferToCustomer(campaign, *code, destination, imageLink, templateName,
                                                                params, customer.name);
                const SendOutcome outcome = co_await std::move(sending);
                if (outcome.accepted) {
                    ++report.sent;
                } else {
                    // A refusal is an answer and not an exception; one that gives no reason gets a
                    // standard text, so the report entry is never just a name.
                    const QString reason = outcome.reason.isEmpty() ? RealTimeOfferStrings::refused() : outcome.reason;
                    report.notSent.append(customer.name + QStringLiteral(": ") + reason);
                    qDebug().noquote() << "Failed to send offer to " + customer.name + ": " + reason;
                }
            } catch (...) {
                const QString reason = failureReason(std::current_exception());
                report.notSent.append(customer.name + QStringLiteral(": ") + reason);
                qDebug().noquote() << "Failed to send offer to " + customer.name + ": " + reason;
            }
        }
    });
    const OperationOutcome outcome = co_await std::move(running);
    // Stored whatever the outcome, so the entries gathered before a failure can still be read.
    // Until this point lastSendReport() shows the previous send.
    m_lastSendReport = report;
    if (outcome != OperationOutcome::Succeeded)
        co_return;
    // Only ticked customers are counted, each either sent or listed with a reason: three accepted
    // and two refused make a total of five, and the toast then tells of 3 out of 5.
    const int total = report.sent + int(report.notSent.size());
    if (report.notSent.isEmpty())
        CustomToast::showCustomToast(RealTimeOfferStrings::offerSentSuccessfully());
    else if (report.sent == 0)
        CustomToast::showDetailedFailedCustomToast(
            RealTimeOfferStrings::offerNotSent(report.notSent.join(QStringLiteral("; "))));
    else
        CustomToast::showDetailedFailedCustomToast(
            RealTimeOfferStrings::offerSentPartly(report.sent, total, report.notSent.join(QStringLiteral("; "))));
    emit changed();
}

}   // namespace realtimeoffer
