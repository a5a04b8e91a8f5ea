#pragma once

#include "ordering_module/checkout/controller/settle_flow.h"

namespace nav {
class Registry;
}

namespace settle {

// What a settlement does around it in the running program: frees merged
// tables, starts a fresh ordering screen, prints or offers the prints.
SettleHooks programHooks();

// The settle screen's entry in the registry.
void provideSettleEntries(nav::Registry &entries);

}   // namespace settle
