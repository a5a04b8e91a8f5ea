#pragma once

#include "print_module/controller/print_line.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace onlineorder {

// One table booking made on the web store, as the back end lists it.
struct TableReservationModel {
    int trId = 0;
    QString firstName;
    QString lastName;
    QString email;
    QString mobileNumber;
    int noGuest = 0;
    QString description;
    QString reservationDate;   // day/month/year, "25/12/2025"
    QString reservationTime;   // 12-hour form, "07:30 PM"
    QString timeSlot;          // printed where the time is blank
    int accept = 0;            // 0 pending, 1 accepted, 2 declined

    // Each key read as "tR_Id" first, then, when absent or null, "TR_Id".
    // Whole numbers take an integer, a real cut toward zero or a decimal
    // text; texts take the text form of any value. Anything else gives the
    // field's empty value.
    static TableReservationModel fromJson(const nlohmann::ordered_json &object);
    // The eleven "TR_" keys in the order above.
    nlohmann::ordered_json toJson() const;

    // The booked day; none when the date does not read.
    std::optional<QDate> date() const;
    // The booked day and time of day (local); none when either does not read.
    std::optional<QDateTime> dateTime() const;

    friend bool operator==(const TableReservationModel &, const TableReservationModel &) = default;
};

// The sections of the reservation screen, in the order of its buttons.
enum class ReservationSection { newRequests, all, upcoming, past };

// A day/month/year text ("5/3/2025", blanks around each part allowed). Three
// parts of a day that exists in the calendar, else none: "31/4/2025" is
// refused rather than read as 1 May.
std::optional<QDate> parseReservationDate(const QString &text);
// A 12-hour time ("07:30 PM", "7PM", "07:30:45 am"; seconds ignored) on the
// day of `date`. None without AM or PM, or for an hour beyond 12 or a minute
// beyond 59: "19:30 PM" is no time rather than 07:30 the next day.
std::optional<QDateTime> parseReservationDateTime(const QString &date, const QString &time);

// What the printed reservation list shows of a booking.
print::ReservationLine toPrintLine(const TableReservationModel &reservation);

}   // namespace onlineorder
