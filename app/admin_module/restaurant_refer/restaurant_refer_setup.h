#pragma once

namespace restaurantrefer {

// Registers the referral repository and state, and the programme's screen.
void setupRestaurantRefer();

}   // namespace restaurantrefer
