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
    QList<PrintExtra> extras;

    friend bool operator==(const PrintLine &, const PrintLine &) = default;
};

// The lines of one print. A module's own list converts implicitly where that
// module declares `print::PrintLine toPrintLine(const Line &)` beside its line
// type (found by argument-dependent lookup), so callers hand over what they hold.
class PrintLines {
public:
    PrintLines() = default;
    PrintLines(QList<PrintLine> lines) : m_lines(std::move(lines)) {}
    template<typename Line>
        requires requires(const Line &line) {
            { toPrintLine(line) } -> std::same_as<PrintLine>;
        }
    PrintLines(const QList<Line> &lines)
    {
        m_lines.reserve(lines.size());
        for (const Line &line : lines)
            m_lines.append(toPrintLine(line));
    }

    const QList<PrintLine> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }

private:
    QList<PrintLine> m_lines;
};

} // namespace print
