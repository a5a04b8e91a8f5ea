#pragma once

namespace settings {

// The store settings, the void reasons and the permission service, with
// their login and data-sync downloads. Builds nothing.
void setup();

}   // namespace settings
