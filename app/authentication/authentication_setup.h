#pragma once

namespace authentication {

// The login repository and holder, the login and landing screens, the
// log-out dialog and the login's own download. Builds nothing.
void setup();

}   // namespace authentication
