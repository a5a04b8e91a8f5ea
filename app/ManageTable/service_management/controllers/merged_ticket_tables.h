#pragma once

#include "print_module/controller/ticket_tables.h"

namespace managetable {

// A kitchen ticket of a merged table names the whole stored group.
class MergedTicketTables final : public print::TicketTables {
public:
    std::optional<QString> tableLabel(const QString &tableNumber) const override;
};

}   // namespace managetable
