#pragma once

namespace support {

// The support ticket's services and its screen in the registry.
void setup();

}   // namespace support
