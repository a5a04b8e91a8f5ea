#pragma once

namespace localization {

// The language holder and the demo login's choice of language. Builds nothing.
void setup();

}   // namespace localization
