/*
 * Narrows order events and snapshots to what one captain may receive. An order owned by that
 * captain goes out whole, another order only as a table summary, and both the single-event and the
 * snapshot path decide this through the same ownership check.
 */
#include "ordering_module/network_sync/captain_view.h"

#include "core/utils/text_form.h"
#include "ordering_module/network_sync/lan_models.h"

namespace netsync::CaptainView {

using jsonutil::Json;

QString ownerOf(const std::optional<Json> &orderMap)
{
    return orderMap ? textform::text(*orderMap, "captainUserId") : QString();
}

bool isOwnedBy(const std::optional<Json> &orderMap, const QString &captainUserId)
{
    // A missing order map yields an empty owner, so without the first test an empty captain id
    // would match it and count as owner.
    return !captainUserId.isEmpty() && ownerOf(orderMap) == captainUserId;
}

std::optional<PosNetworkEvent> eventFor(const PosNetworkEvent &event, const QString &captainUserId,
                                        const QString &sourceDeviceId)
{
    switch (event.action) {
    case PosEventAction::upsertOrder: {
        if (isOwnedBy(event.orderMap, captainUserId))
            return event;
        if (const std::optional<TableSummary> summary = TableSummary::fromOrderMap(event.orderMap))
            return PosNetworkEvent::tableSummary(sourceDeviceId, summary->toMap());
        // Not the captain's order and no summary to be had from it: nothing is sent.
        return std::nullopt;
    }
    // These pass unchanged, whoever owns the orders involved.
    case PosEventAction::deleteOrder:
    case PosEventAction::mergeTables:
    case PosEventAction::unmergeTables:
    case PosEventAction::holdTables:
    case PosEventAction::releaseTables:
        return event;
    // An action without a case above is withheld, so a new one reaches captains only once it is
    // listed here.
    default:
        return std::nullopt;
    }
}

PosNetworkEvent snapshotFor(const QString &captainUserId, const QString &sourceDeviceId, const QStringList &heldTables,
                            const QList<QStringList> &mergeGroups, const QList<Json> &orders)
{
    QList<Json> own;
    QList<Json> summaries;
    for (const Json &order : orders) {
        if (isOwnedBy(order, captainUserId))
            own.append(order);
        else if (const std::optional<TableSummary> summary = TableSummary::fromOrderMap(order))
            summaries.append(summary->toMap());
    }
    return PosNetworkEvent::snapshot(sourceDeviceId, heldTables, mergeGroups, own, summaries);
}

}   // namespace netsync::CaptainView
