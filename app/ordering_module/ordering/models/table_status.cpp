/*
 * Turns table states into the text kept in table records and into a name form, and reads
 * kitchen-ticket texts back into table states. Writing and reading use separate vocabularies, so
 * the two directions are no round trip: readyToServe is written in other words than it is read.
 */
#include "ordering_module/ordering/models/table_status.h"

namespace ordering {

QString tableStatusStoredText(TableStatus status)
{
    switch (status) {
    case TableStatus::available:
        return QStringLiteral("Available");
    case TableStatus::cooking:
        return QStringLiteral("Cooking");
    case TableStatus::readyToServe:
        return QStringLiteral("Ready to Served");
    case TableStatus::served:
        return QStringLiteral("Served");
    case TableStatus::hold:
        return QStringLiteral("Hold");
    }
    // A value outside the enum is stored as a free table, not as an empty text.
    return QStringLiteral("Available");
}

QString tableStatusText(TableStatus status)
{
    switch (status) {
    case TableStatus::available:
        return QStringLiteral("TableStatus.available");
    case TableStatus::cooking:
        return QStringLiteral("TableStatus.cooking");
    case TableStatus::readyToServe:
        return QStringLiteral("TableStatus.readyToServe");
    case TableStatus::served:
        return QStringLiteral("TableStatus.served");
    case TableStatus::hold:
        return QStringLiteral("TableStatus.hold");
    }
    return QString();
}

TableStatus tableStatusFromString(const QString &text)
{
    // The match is exact: "cooking" or a trailing space falls through to available.
    if (text == QLatin1String("Cooking"))
        return TableStatus::cooking;
    if (text == QLatin1String("Ready to Serve"))
        return TableStatus::readyToServe;
    if (text == QLatin1String("Served"))
        return TableStatus::served;
    if (text == QLatin1String("Hold"))
        return TableStatus::hold;
    return TableStatus::available;
}

}   // namespace ordering
