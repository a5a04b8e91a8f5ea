/*
 * Answers three questions about a ticket status from fixed tables: what may follow it, its colour
 * and its translated name. The next statuses depend on the delivery method, which selects a chain;
 * colour and name depend on the status text alone. Nothing here keeps state between calls.
 */
#include "ordering_module/ordering/helper/kot_status_constants.h"

#include "localization/app_localizations.h"

#include <array>

namespace ordering {

namespace {

struct Chain {
    const char *method;
    std::array<const char *, 3> statuses;
};

// The order inside a chain is the order of progress, and the first row doubles as the fallback of
// chainFor.
constexpr std::array<Chain, 3> kChains{{
    {"Take Away", {"Cooking", "Ready for Pickup", "Picked Up"}},
    {"Dine In", {"Cooking", "Ready to Serve", "Served"}},
    {"Home Delivery", {"Cooking", "Ready to Deliver", "Delivered"}},
}};

const Chain &chainFor(const QString &deliveryMethod)
{
    const QString method = deliveryMethod.trimmed();
    for (const Chain &chain : kChains) {
        // The match is case-sensitive, so "dine in" gets the fallback chain, not the "Dine In"
        // one.
        if (method == QLatin1String(chain.method))
            return chain;
    }
    return kChains[0];
}

struct Name {
    const char *status;
    const char *key;
};

constexpr std::array<Name, 6> kNames{{
    {"Cooking", "order_detail_cooking"},
    {"Ready for Pickup", "order_detail_ready_to_pick_up"},
    {"Picked Up", "order_detail_picked_up"},
    {"Ready to Serve", "order_detail_ready_to_served"},
    {"Served", "order_detail_served"},
    {"Ready to Deliver", "order_detail_ready_to_delivery"},
}};

}   // namespace

QStringList KotStatusConstants::getNextStatuses(const QString &status, const QString &deliveryMethod)
{
    const Chain &chain = chainFor(deliveryMethod);
    const QString current = status.trimmed();
    QStringList next;
    bool found = false;
    // Steps are collected only once the current one has been passed: "Ready to Serve" with "Dine
    // In" gives just "Served", and "Picked Up" with "Dine In" gives nothing.
    for (const char *step : chain.statuses) {
        if (found)
            next.append(QString::fromLatin1(step));
        else if (current == QLatin1String(step))
            found = true;
    }
    return next;
}

QColor KotStatusConstants::getStatusColor(const QString &status)
{
    if (status == QLatin1String(kCooking))
        return QColor::fromRgba(0xFFC02032);
    if (status == QLatin1String("Ready for Pickup") || status == QLatin1String("Ready to Serve")
        || status == QLatin1String("Ready to Deliver"))
        return QColor::fromRgba(0xFFDF8432);
    // Reached by the last status of each chain and also by a text outside the chains.
    return QColor::fromRgba(0xFF0AA89E);
}

QString KotStatusConstants::localizedKotStatus(const QString &status)
{
    for (const Name &name : kNames) {
        if (status == QLatin1String(name.status))
            return l10n::tr(name.key);
    }
    return status;
}

}   // namespace ordering
