#pragma once

namespace deliveryzone {

// Registers the zone routes and the zone editor's state with the service registry.
void setupDeliveryZones();

}   // namespace deliveryzone
