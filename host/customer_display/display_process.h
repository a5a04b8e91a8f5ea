#pragma once

#include "display_policy.h"

#include <string>
#include <vector>

// The program in display mode: the customer display's window on its screen,
// the app started at its display entry, and the link to the counter that
// started it. Returns the process's exit code once the link ends.
int RunCustomerDisplay(const customer_display::DisplayOptions &options, std::vector<std::string> arguments);
