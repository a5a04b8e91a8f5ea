#pragma once

#include <QString>

namespace ordering {

// The live state of a table.
enum class TableStatus { available, cooking, readyToServe, served, hold };

// The text stored in the table records; readyToServe is "Ready to Served".
QString tableStatusStoredText(TableStatus status);
// "TableStatus.cooking" and so on.
QString tableStatusText(TableStatus status);
// A kitchen-ticket status as a table status: "Ready to Serve" is
// readyToServe, and any text not named is available.
TableStatus tableStatusFromString(const QString &text);

}   // namespace ordering
