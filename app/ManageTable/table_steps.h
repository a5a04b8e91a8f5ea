#pragma once

#include <functional>

namespace nav {
class Registry;
}

namespace managetable {

class MainPageProvider;

// The dining-area downloads of the restaurant and demo logins: floors,
// services with their tables, merged table groups. `tables` gives the
// holder when a step runs, so that adding the steps builds nothing.
void addTableSteps(nav::Registry &registry, std::function<MainPageProvider &()> tables);

}   // namespace managetable
