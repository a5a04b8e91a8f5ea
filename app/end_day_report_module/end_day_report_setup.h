#pragma once

// What the end-of-day module gives the rest: its state holder and the
// opening-balance step of the ordering screen's start.
namespace endday {

void setup();

}   // namespace endday
