#pragma once

namespace nav {
class Registry;
}

namespace managetable {

// The live table map, for the ordering screen's dine-in choice and tables tab.
void provideTableMapEntries(nav::Registry &registry);

}   // namespace managetable
