#pragma once

namespace deliveryzone {

// Registers the zone routes, the zone editor's state and the map tiles' cache
// with the service registry, and the management screen with the navigation.
void setupDeliveryZones();

}   // namespace deliveryzone
