#pragma once

// The garbled-replies test's calls of the link page editor, one per route
// of the stand-in.

#include "back_office_drivers.h"

namespace garbledbackoffice {

void addBioLinkDrivers(const std::function<void(const char *path, const char *owner, Call call)> &add);

}   // namespace garbledbackoffice
