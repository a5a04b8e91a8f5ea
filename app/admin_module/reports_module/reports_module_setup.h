#pragma once

namespace reports {

// Registers the report query client and the report state holder, each built
// at its first lookup and shared for the rest of the process, and offers the
// reports hub and the report screens built so far.
void setupReportsModule();

}   // namespace reports
