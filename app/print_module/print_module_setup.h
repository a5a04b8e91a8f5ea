#pragma once

#include <QString>

#include <optional>

namespace printmodule {

// Registers the printer registry, the printer reload and the demo printer step.
void setup();

// The saved form of the demo's network printer at "host:port"; none for an
// empty or malformed address.
std::optional<QString> demoPrinterJson(const QString &address);

}   // namespace printmodule
