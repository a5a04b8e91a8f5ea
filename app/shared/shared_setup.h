#pragma once

namespace shared {

// The shared screens other modules open: the data sync dialog and the
// language screens. Builds nothing.
void setup();

}   // namespace shared
