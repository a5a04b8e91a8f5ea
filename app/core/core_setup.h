#pragma once

namespace core {

// The core services: analytics, geocoding, the barcode scanner, images, the
// item picker, the update check and the connectivity holder. Builds nothing.
void setup();

}   // namespace core
