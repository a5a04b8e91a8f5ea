#pragma once

namespace core {

// What the process start needs before the modules' setups run: the server
// client, through which the reports of the first steps' failures go (built at
// its first lookup), and the local store the start opens. Called by the start
// (and by the customer display's); registers only what is not registered yet,
// so a test may give its own first.
void registerStartServices();

// The core services: analytics, geocoding, the barcode scanner, images, the
// item picker, the update check and the connectivity holder. Builds nothing.
void setup();

}   // namespace core
