#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace ordering {

// The status chains of kitchen tickets by delivery method. Statuses are the
// stored English texts, compared exactly; a status outside every chain has
// no following status, so it counts as finished.
class KotStatusConstants {
public:
    static constexpr char kCooking[] = "Cooking";
    static constexpr char kReadyToServe[] = "Ready to Serve";

    // The statuses after `status` in the chain of the trimmed method (the
    // "Take Away" chain for a method without one); empty for the last status
    // or one not in the chain.
    static QStringList getNextStatuses(const QString &status, const QString &deliveryMethod);
    static QColor getStatusColor(const QString &status);
    // The translated name, or the text itself where there is none.
    static QString localizedKotStatus(const QString &status);
};

}   // namespace ordering
