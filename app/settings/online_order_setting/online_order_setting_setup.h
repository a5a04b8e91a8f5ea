#pragma once

namespace onlineordersetting {

// Registers the web store's settings: the repository and state holder, the
// settings screen, and the missed-order minutes of a restaurant login.
void setup();

}   // namespace onlineordersetting
