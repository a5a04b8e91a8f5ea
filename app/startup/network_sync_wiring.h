#pragma once

namespace startup {

// Connects the terminal sync to the order store and starts it.
void initNetworkSync();

} // namespace startup
