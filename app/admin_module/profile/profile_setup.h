#pragma once

namespace profile {

// Registers the editor's state holder and picture cache in getIt and its
// screen for nav::Id::RestaurantProfile.
void setupProfile();

}   // namespace profile
