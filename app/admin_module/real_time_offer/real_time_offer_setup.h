#pragma once

namespace realtimeoffer {

// Registers the offers' routes and state holder with the service registry,
// and the offer dashboard with the navigation.
void setupRealTimeOffers();

}   // namespace realtimeoffer
