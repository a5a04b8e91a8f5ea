#pragma once

// The garbled-replies test's calls of the referral campaigns and their
// standees, one per route of the stand-in.

#include "back_office_drivers.h"

namespace garbledreferearn {

// Hands `add` the call that reaches each campaign route.
void addDrivers(const std::function<void(const char *path, const char *owner, garbledbackoffice::Call call)> &add);

}   // namespace garbledreferearn
