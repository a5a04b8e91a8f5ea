#pragma once

namespace weightscale {

// Registers the scale's state holder, its settings screen and the reading
// that weighed items take.
void setup();

}   // namespace weightscale
