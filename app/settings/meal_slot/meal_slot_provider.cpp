/*
 * Holds a shop's meal slots and the form for adding or editing one, and runs the requests that
 * read and change them. Each request coroutine sets a busy flag, emits changed(), awaits the
 * repository and then checks through a QPointer that this object still exists before it goes on.
 * saveForm() chooses between adding and updating, which both go through send(); an accepted write
 * or deletion is followed by getMealSlots(), so the list is read again from the server. Times
 * travel as text and sit in the form as QTime, with parseTime() and formatTime() converting
 * between the two.
 */
#include "settings/meal_slot/meal_slot_provider.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

// Needs a JSON object, which getMealSlots() checks first. The times stay as the server's text
// here; startEditing() parses them when the slot goes into the form.
MealSlot slotOf(const json &object)
{
    MealSlot slot;
    slot.id = textform::anyTextAt(object, "id");
    slot.name = textform::text(object, "meal_slot_name");
    slot.startTime = textform::text(object, "start_time");
    slot.endTime = textform::text(object, "end_time");
    return slot;
}

// Used for the log lines only: a server error is reduced to its status, such as "HTTP 500", and
// other kinds give their own message.
QString failureOf(const ApiResult &result)
{
    if (result.error().kind == ApiErrorKind::ServerError)
        return QStringLiteral("HTTP ") + QString::number(result.error().status);
    return result.error().message;
}

// The server's own words when it gave any; else what went wrong, as far as
// the user can act on it.
void showFailure(const ApiResult &result)
{
    QString message = result.error().replyMessage();
    if (message.isEmpty())
        message = l10n::tr(result.error().kind == ApiErrorKind::NoConnection ? "please_check_your_internet_connection"
                                                                             : "something_went_wrong_please_try_again");
    CustomToast::showFailedCustomToast(message);
}

// Minutes since midnight, so 9:05 becomes 545 and two times compare as plain integers; seconds are
// dropped.
int minutesOf(QTime time)
{
    return time.hour() * 60 + time.minute();
}

}   // namespace

MealSlotProvider::MealSlotProvider(ApiClient &client, QObject *parent) : QObject(parent), m_repository(client) {}

void MealSlotProvider::setMealName(const QString &name)
{
    m_mealName = name;
    emit changed();
}

void MealSlotProvider::setStartTime(QTime time)
{
    m_startTime = time;
    emit changed();
}

void MealSlotProvider::setEndTime(QTime time)
{
    m_endTime = time;
    emit changed();
}

QString MealSlotProvider::formatTime(std::optional<QTime> time)
{
    // A default QTime is invalid, so an optional that holds a value can still hold no time.
    if (!time || !time->isValid())
        return QString();
    const int hour = time->hour();
    // Midnight and noon both show as 12: hour 0 gives 12, hour 12 stays 12 and hour 13 gives 1.
    const int shown = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    return QStringLiteral("%1:%2 %3")
        .arg(shown)
        .arg(time->minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

std::optional<QTime> MealSlotProvider::parseTime(std::optional<QString> text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    // split() keeps empty pieces, so two blanks between clock and period make three pieces and the
    // text is refused. Blanks at either end are trimmed beforehand and do no harm.
    const QStringList pieces = text->trimmed().split(QLatin1Char(' '));
    if (pieces.size() != 2)
        return std::nullopt;
    const QString period = pieces.at(1).toUpper();
    const QStringList clock = pieces.at(0).split(QLatin1Char(':'));
    if (clock.size() != 2)
        return std::nullopt;
    bool hourRead = false;
    bool minuteRead = false;
    // A failed toInt() returns 0, which is also a real hour and minute, so the flags are what
    // tells "x:30" from a true zero.
    int hour = clock.at(0).toInt(&hourRead);
    const int minute = clock.at(1).toInt(&minuteRead);
    if (!hourRead || !minuteRead)
        return std::nullopt;
    // Back to the 24-hour clock: 7 PM becomes 19, 12 PM stays 12 and 12 AM becomes 0.
    if (period == QLatin1String("PM") && hour != 12)
        hour += 12;
    else if (period == QLatin1String("AM") && hour == 12)
        hour = 0;
    // A time of day holds no 25 o'clock: such a text has no time.
    const QTime time(hour, minute);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QString> MealSlotProvider::formProblem() const
{
    // Has to come before the comparison below, which dereferences both times. A name made only of
    // blanks counts as missing.
    if (m_mealName.trimmed().isEmpty() || !m_startTime || !m_endTime)
        return l10n::tr("please_fill_all_required_fields");
    // Equal times are refused too. A window from 10:00 PM to 2:00 AM fails because 1320 is not
    // below 120.
    if (minutesOf(*m_startTime) >= minutesOf(*m_endTime))
        return l10n::tr("setting_end_time_must_be_after_start_time");
    return std::nullopt;
}

QCoro::Task<> MealSlotProvider::getMealSlots()
{
    m_isLoading = true;
    emit changed();
    // A holder dropped while its reply is out (not the registry's) is
    // left alone when the reply comes.
    const QPointer<MealSlotProvider> self(this);
    auto sending = m_repository.getSlots(AppPref::getShopId().value_or(QString()));
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;
    // A failed request leaves the earlier list in place. Server errors are skipped in this log
    // line; other kinds are written out.
    if (!result.ok()) {
        if (result.error().kind != ApiErrorKind::ServerError)
            qDebug().noquote() << "Error getting meal slots: " + result.error().message;
    } else {
        // A bare array is used as it is, an object only through its "data" key. Any other body
        // leaves the pointer null, and the old slots stay.
        const json &body = result.value().body;
        const json *list = body.is_array() ? &body : nullptr;
        if (body.is_object() && body.contains("data"))
            list = &body.at("data");
        if (list && !list->is_array()) {
            qDebug().noquote() << QStringLiteral("Error getting meal slots: \"data\" is not a list");
        } else if (list) {
            // Filled aside and assigned only after the whole list was read, so a bad entry in the
            // middle cannot leave half a list behind.
            QList<MealSlot> meals;
            bool readable = true;
            for (const json &entry : *list) {
                // One entry that is no slot keeps the list as it was.
                if (!entry.is_object()) {
                    readable = false;
                    break;
                }
                meals.append(slotOf(entry));
            }
            if (readable)
                m_mealSlots = meals;
            else
                qDebug().noquote() << QStringLiteral("Error getting meal slots: an entry is not an object");
        }
    }
    // Success and failure both arrive here, so the loading state also ends after an error.
    m_isLoading = false;
    emit changed();
}

QCoro::Task<bool> MealSlotProvider::addMealSlot()
{
    return send(false, QString());
}

QCoro::Task<bool> MealSlotProvider::updateMealSlot(QString id)
{
    return send(true, std::move(id));
}

// Common path of addMealSlot() and updateMealSlot(). Adding and updating have separate flags, so
// this refuses only a second request of the same kind; saveForm() is where both flags are checked.
QCoro::Task<bool> MealSlotProvider::send(bool update, QString id)
{
    // This reference is used only before the co_await. Afterwards the member is picked again, once
    // self has shown that the object still exists.
    bool &busy = update ? m_isUpdating : m_isAdding;
    if (busy)
        co_return false;
    busy = true;
    emit changed();
    // The form as it is now; it may change while the request runs.
    json body = json::object();
    if (update)
        body["id"] = id.toStdString();
    body["shop_id"] = AppPref::getShopId().value_or(QString()).toStdString();
    body["meal_slot_name"] = m_mealName.toStdString();
    // An unset time becomes an empty text here. saveForm() keeps such a form from being sent by
    // asking formProblem() first.
    body["start_time"] = formatTime(m_startTime).toStdString();
    body["end_time"] = formatTime(m_endTime).toStdString();
    const QPointer<MealSlotProvider> self(this);
    auto sending = update ? m_repository.updateSlot(std::move(body)) : m_repository.addSlot(std::move(body));
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return false;
    const bool accepted = result.ok();
    if (accepted) {
        CustomToast::showCustomToast(
            l10n::tr(update ? "setting_meal_slot_updated_successfully" : "setting_meal_slot_added_successfully"));
        // The edit has to end here because resetForm(), which saveForm() calls next, clears the
        // fields but not the edit state.
        if (update) {
            m_isEditing = false;
            m_editingId.reset();
        }
        // Not awaited, so the caller gets its answer without waiting for the list;
        // deleteMealSlot() does wait for its reload.
        auto reloading = getMealSlots();
        QCoro::connect(std::move(reloading), this, [] {});
    } else {
        qDebug().noquote() << (update ? "Error updating meal slot: " : "Error adding meal slot: ") + failureOf(result);
        showFailure(result);
    }
    (update ? m_isUpdating : m_isAdding) = false;
    emit changed();
    co_return accepted;
}

QCoro::Task<bool> MealSlotProvider::saveForm()
{
    // Checked before the form is validated, so a second press during a running save returns false
    // without a toast.
    if (m_isAdding || m_isUpdating)
        co_return false;
    if (const std::optional<QString> problem = formProblem()) {
        CustomToast::showFailedCustomToast(*problem);
        co_return false;
    }
    // An update needs both edit mode and an id; without an id the form goes out as an addition.
    auto saving = m_isEditing && m_editingId ? updateMealSlot(*m_editingId) : addMealSlot();
    const bool saved = co_await std::move(saving);
    // send() also answers false when this object vanished during the request, so resetForm() is
    // not reached in that case.
    if (saved)
        resetForm();
    co_return saved;
}

QCoro::Task<bool> MealSlotProvider::deleteMealSlot(QString id)
{
    if (m_isDeleting)
        co_return false;
    m_isDeleting = true;
    emit changed();
    const QPointer<MealSlotProvider> self(this);
    auto sending = m_repository.deleteSlot(AppPref::getShopId().value_or(QString()), id);
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return false;
    const bool accepted = result.ok();
    if (accepted) {
        // Taking the slot out at once removes it before the reload answers, and it stays out if
        // that reload fails. Slots without an id never match.
        m_mealSlots.removeIf([&id](const MealSlot &slot) { return slot.id && *slot.id == id; });
        CustomToast::showCustomToast(l10n::tr("setting_meal_slot_deleted_successfully"));
        emit changed();
        // Awaiting the reload keeps m_isDeleting set, so another deletion is refused until the
        // list request has ended.
        auto reloading = getMealSlots();
        co_await std::move(reloading);
    } else {
        qDebug().noquote() << "Error deleting meal slot: " + failureOf(result);
        showFailure(result);
    }
    m_isDeleting = false;
    emit changed();
    co_return accepted;
}

// A time that parseTime() cannot read leaves its field unset, and formProblem() then reports the
// form as incomplete until the user picks one.
void MealSlotProvider::startEditing(const MealSlot &slot)
{
    m_isEditing = true;
    m_editingId = slot.id;
    m_mealName = slot.name;
    m_startTime = parseTime(slot.startTime);
    m_endTime = parseTime(slot.endTime);
    emit changed();
}

void MealSlotProvider::cancelEditing()
{
    m_isEditing = false;
    m_editingId.reset();
    m_mealName.clear();
    m_startTime.reset();
    m_endTime.reset();
    emit changed();
}

// Unlike cancelEditing(), this leaves m_isEditing and m_editingId as they are.
void MealSlotProvider::resetForm()
{
    m_mealName.clear();
    m_startTime.reset();
    m_endTime.reset();
    emit changed();
}

}   // namespace settings
