/*
 * Answers a ticket's table label by passing the number to MainPageProvider's static lookup and
 * returning its optional result unchanged.
 */
#include "ManageTable/service_management/controllers/merged_ticket_tables.h"

#include "ManageTable/service_management/controllers/main_page_provider.h"

namespace managetable {

std::optional<QString> MergedTicketTables::tableLabel(const QString &tableNumber) const
{
    return MainPageProvider::storedMergedTableLabel(tableNumber);
}

}   // namespace managetable
