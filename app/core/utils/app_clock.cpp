#include "core/utils/app_clock.h"

#include <QtGlobal>

#include <atomic>

namespace appclock {

namespace {

// Milliseconds added to the system clock; read from the environment at the
// first use, so a child process (a second instance, the stand-in) keeps
// the calendar of the process that started it.
std::atomic<qint64> &offset()
{
    static std::atomic<qint64> value = [] {
        const QDateTime start = parseStart(qEnvironmentVariable("TABLORIX_CLOCK_START"));
        return start.isValid() ? start.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch() : qint64(0);
    }();
    return value;
}

}   // namespace

QDateTime parseStart(const QString &text)
{
    if (text.isEmpty())
        return {};
    return QDateTime::fromString(text.trimmed(), Qt::ISODate);
}

qint64 msecsSinceEpoch()
{
    return QDateTime::currentMSecsSinceEpoch() + offset().load();
}

QDateTime now()
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch());
}

QDateTime nowUtc()
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch(), Qt::UTC);
}

QDate today()
{
    return now().date();
}

void startAt(const QDateTime &start)
{
    offset().store(start.isValid() ? start.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch() : 0);
}

}   // namespace appclock
