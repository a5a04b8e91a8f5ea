#pragma once

namespace itemdeal {

// Registers the deal repository and state holder in the service registry and
// the deal list screen as the back office's item-deals entry.
void setupItemDeals();

}   // namespace itemdeal
