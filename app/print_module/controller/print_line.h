#pragma once

#include <QList>
#include <QString>

#include <concepts>
#include <optional>
#include <utility>

namespace print {

// One row under a printed line: a customisation or preference and its price.
struct PrintExtra {
    QString label;
    QString value;
    std::optional<QString> price;

    friend bool operator==(const PrintExtra &, const PrintExtra &) = default;
};

// One line of a printed estimate, in the printer's own terms, so that the
// printing code does not depend on any module's line type.
struct PrintLine {
    QString name;
    QString size;
    qint64 quantity = 0;
    double unitPrice = 0;
    double total = 0;
    QString notes;
    QString weight;
    QString unit;
    QList<PrintExtra> preferences;
    QList<PrintExtra> extras;

    friend bool operator==(const PrintLine &, const PrintLine &) = default;
};

// One booking of a printed reservation list.
struct ReservationLine {
    QString firstName;
    QString lastName;
    QString mobileNumber;
    int guests = 0;
    QString description;
    QString reservationDate;   // as the server sent it
    QString reservationTime;
    QString timeSlot;

    friend bool operator==(const ReservationLine &, const ReservationLine &) = default;
};

// The lines of one print. A module's own list converts implicitly where that
// module declares `print::<Printed> toPrintLine(const Line &)` beside its line
// type (found by argument-dependent lookup), so callers hand over what they hold.
template<typename Printed>
class PrintList {
public:
    PrintList() = default;
    PrintList(QList<Printed> lines) : m_lines(std::move(lines)) {}
    template<typename Line>
    requires requires(const Line &line)
    {
        {
            toPrintLine(line)
            } -> std::same_as<Printed>;
    }
    PrintList(const QList<Line> &lines)
    {
        m_lines.reserve(lines.size());
        for (const Line &line : lines)
            m_lines.append(toPrintLine(line));
    }

    const QList<Printed> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QList<Printed> m_lines;
};

using PrintLines = PrintList<PrintLine>;
using ReservationLines = PrintList<ReservationLine>;

}   // namespace print
