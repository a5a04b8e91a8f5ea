#pragma once

#include <QString>

#include <optional>

namespace print {

// How a kitchen ticket names the table of its order: the tables module knows
// which tables were merged into one and provides this.
class TicketTables {
public:
    virtual ~TicketTables() = default;
    // The label printed for the table number; none prints the number itself.
    virtual std::optional<QString> tableLabel(const QString &tableNumber) const = 0;
};

}   // namespace print
