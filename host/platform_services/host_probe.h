#pragma once

#include <QString>

// Diagnostic lines on standard output for the test and benchmark programs
// that start the real program (TABLORIX_HOST_PROBE=1); silent otherwise.
namespace host_probe {

bool enabled();
void report(const QString &line);

}   // namespace host_probe
