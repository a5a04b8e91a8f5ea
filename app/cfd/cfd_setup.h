#pragma once

namespace cfd {

// Registers the customer display's services: the sender, the settings store
// and its holder, and the feeder, which the order workflow reaches as its
// CustomerDisplayFeed. Builds nothing.
void setup();

// Creates the settings holder (read at once) and the feeder once every
// module is set up, and tells the host how to connect a display, now and
// whenever the connect display mode changes.
void start();

}   // namespace cfd
