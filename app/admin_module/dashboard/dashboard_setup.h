#pragma once

namespace dashboard {

// Registers the dashboard's repository and its one shared state holder,
// both built at their first lookup, and offers the dashboard screen.
void setupDashboard();

}   // namespace dashboard
