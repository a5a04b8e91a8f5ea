#pragma once

namespace managetable {

// The dining area's repository and holder and its login downloads. Builds
// nothing.
void setup();

}   // namespace managetable
