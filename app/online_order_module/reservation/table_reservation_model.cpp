/*
 * Turns booking rows of the back end into TableReservationModel values and back, and reads their
 * date and time texts. fromJson keeps those texts as they came; date() and dateTime() parse them
 * anew on each call, so a booking with an unreadable date is still listed and printed. The time
 * parser builds on the date parser, and both answer nullopt instead of guessing.
 */
#include "online_order_module/reservation/table_reservation_model.h"

#include "core/utils/json_utils.h"
#include "online_order_module/model/online_order_models.h"

#include <QStringList>
#include <QTime>

#include <cctype>
#include <string>

namespace onlineorder {

namespace {

// The value under the key's lower-camel form ("tR_Id"), else under the key
// itself; nullptr when both are absent or null.
const Json *reservationMember(const Json &object, const char *key)
{
    // Only the first letter changes: "TR_Id" is looked up as "tR_Id", then as "TR_Id".
    std::string lowerCamel(key);
    lowerCamel[0] = char(std::tolower(static_cast<unsigned char>(lowerCamel[0])));
    for (const std::string &name : {lowerCamel, std::string(key)}) {
        // A null under the first name counts as absent, so the second name still gets its turn.
        // The returned pointer leads into `object` and lives no longer than it.
        const auto found = object.find(name);
        if (found != object.end() && !found->is_null())
            return &*found;
    }
    return nullptr;
}

// A part of a date or time text that reads as a whole number.
std::optional<int> wholeNumber(const QString &part)
{
    // toInt gives 0 for unreadable text, so `ok` is what tells "0" from "abc" or an empty part.
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}   // namespace

// A value that is not an object yields the default model: id 0, empty texts, pending.
TableReservationModel TableReservationModel::fromJson(const Json &object)
{
    TableReservationModel model;
    if (!object.is_object())
        return model;
    const auto integer = [&object](const char *key) { return rowInteger(reservationMember(object, key)); };
    const auto text = [&object](const char *key) { return rowText(reservationMember(object, key)); };
    model.trId = integer("TR_Id");
    model.firstName = text("TR_First_Name");
    model.lastName = text("TR_Last_Name");
    model.email = text("TR_Email");
    model.mobileNumber = text("TR_Mobile_Number");
    model.noGuest = integer("TR_No_Guest");
    model.description = text("TR_Description");
    model.reservationDate = text("TR_Reservation_Date");
    model.reservationTime = text("TR_Reservation_Time");
    model.timeSlot = text("TR_Time_Slot");
    model.accept = integer("TR_Accept");
    return model;
}

// Writes the capital "TR_" names, the second ones fromJson tries, so a written row can be read
// back.
Json TableReservationModel::toJson() const
{
    using jsonutil::str;
    return Json{{"TR_Id", trId},
                {"TR_First_Name", str(firstName)},
                {"TR_Last_Name", str(lastName)},
                {"TR_Email", str(email)},
                {"TR_Mobile_Number", str(mobileNumber)},
                {"TR_No_Guest", noGuest},
                {"TR_Description", str(description)},
                {"TR_Reservation_Date", str(reservationDate)},
                {"TR_Reservation_Time", str(reservationTime)},
                {"TR_Time_Slot", str(timeSlot)},
                {"TR_Accept", accept}};
}

std::optional<QDate> TableReservationModel::date() const
{
    return parseReservationDate(reservationDate);
}

std::optional<QDateTime> TableReservationModel::dateTime() const
{
    return parseReservationDateTime(reservationDate, reservationTime);
}

std::optional<QDate> parseReservationDate(const QString &text)
{
    // split keeps empty parts: "25/12/" passes the count of three and fails at the empty year,
    // while "25/12" fails here.
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<int> day = wholeNumber(parts[0]);
    const std::optional<int> month = wholeNumber(parts[1]);
    const std::optional<int> year = wholeNumber(parts[2]);
    if (!day || !month || !year)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> parseReservationDateTime(const QString &date, const QString &time)
{
    const std::optional<QDate> day = parseReservationDate(date);
    if (!day)
        return std::nullopt;
    const QString trimmed = time.trimmed();
    const QString upper = trimmed.toUpper();
    // PM is looked for first, so a text holding both markers counts as afternoon.
    const bool afternoon = upper.contains(QLatin1String("PM"));
    if (!afternoon && !upper.contains(QLatin1String("AM")))
        return std::nullopt;
    QString clock;
    // Drops blanks and the marker's letters: "07:30 PM" leaves "07:30". Other letters stay and
    // make the number reading fail.
    for (const QChar c : trimmed)
        if (!c.isSpace() && !QStringLiteral("aApPmM").contains(c))
            clock.append(c);
    const QStringList parts = clock.split(QLatin1Char(':'));
    // split returns at least one part even for an empty text, so parts[0] exists; a bare "PM" ends
    // here with no hour.
    std::optional<int> hour = wholeNumber(parts[0]);
    if (!hour || *hour < 0 || *hour > 12)
        return std::nullopt;
    // "7PM" has no minute part and means 7:00. A third part, the seconds, is never looked at.
    int minute = 0;
    if (parts.size() > 1) {
        const std::optional<int> minutes = wholeNumber(parts[1]);
        if (!minutes || *minutes < 0 || *minutes > 59)
            return std::nullopt;
        minute = *minutes;
    }
    // Noon and midnight are the special cases: "07:30 PM" becomes 19:30, "12:15 PM" stays 12:15
    // and "12:15 AM" becomes 0:15.
    if (afternoon && *hour != 12)
        *hour += 12;
    else if (!afternoon && *hour == 12)
        *hour = 0;
    return QDateTime(*day, QTime(*hour, minute));
}

print::ReservationLine toPrintLine(const TableReservationModel &reservation)
{
    // Filled by position, so this order must match the fields of print::ReservationLine; a swap of
    // two texts would still compile.
    return {reservation.firstName,   reservation.lastName,        reservation.mobileNumber,    reservation.noGuest,
            reservation.description, reservation.reservationDate, reservation.reservationTime, reservation.timeSlot};
}

}   // namespace onlineorder
