#pragma once

namespace ordering {

// The cart, the checkout's customer and the menu stores, with the menu
// downloads, and the ordering screen's entries. Builds nothing.
void setup();

} // namespace ordering
