#pragma once

namespace printmodule {

// The printer registry holder. Builds nothing.
void setup();

} // namespace printmodule
