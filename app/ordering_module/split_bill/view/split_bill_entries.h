#pragma once

namespace nav {
class Registry;
}

namespace splitbill {

// The split-bill screen's entry in the registry.
void provideSplitBillEntries(nav::Registry &entries);

}   // namespace splitbill
