#pragma once

#include <QString>
#include <QVariantMap>

// Usage analytics. This build sends none: the start-up hook and the event
// calls do nothing, so callers need no checks.
class AnalyticsService {
public:
    void init() {}
    void logEvent(const QString &name, const QVariantMap &parameters = {})
    {
        Q_UNUSED(name);
        Q_UNUSED(parameters);
    }
};
