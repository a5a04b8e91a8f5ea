/*
 * Prints UTF-8 diagnostic lines, flushing each one for a waiting reader, if the environment, read
 * just once, allows it.
 */
#include "host_probe.h"

#include <cstdio>

namespace host_probe {

bool enabled()
{
    static const bool on = qEnvironmentVariableIntValue("TABLORIX_HOST_PROBE") == 1;
    return on;
}

void report(const QString &line)
{
    if (!enabled())
        return;
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}   // namespace host_probe
