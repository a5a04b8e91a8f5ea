#pragma once

namespace referearn {

// Registers the campaign calls and the two state holders in the service
// registry, and the campaign list as the back office's refer-and-earn entry.
void setupReferAndEarn();

}   // namespace referearn
