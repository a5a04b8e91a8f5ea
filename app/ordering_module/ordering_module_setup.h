#pragma once

namespace ordering {

// The ordering module's entries: its repositories and state holders in the
// service registry, and the screens, actions and ordering start steps it
// offers in the navigation registry. Registers only; builds nothing.
void setup();

}   // namespace ordering
