#pragma once

// What the customisation and support module gives the rest: so far the
// notification-device state holder, behind the device screen's interface.
namespace customization {

void setup();

}   // namespace customization
