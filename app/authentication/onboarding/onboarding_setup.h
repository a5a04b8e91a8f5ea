#pragma once

namespace onboarding {

// Registers the sign-up's web calls and state holders in getIt and its
// screens in the navigation registry.
void setup();

}   // namespace onboarding
