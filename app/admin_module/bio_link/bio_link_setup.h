#pragma once

namespace biolink {

// Registers the link page editor's repository and state holders with the
// service registry and its screen with the navigation.
void setupBioLink();

}   // namespace biolink
