#pragma once

#include <functional>

namespace nav {
class Registry;
}

namespace menu {

class MenuLoaderProvider;

// The menu refresh of the logins and the data sync. `menus` gives the
// holder when a step runs, so that adding the steps builds nothing.
void addMenuSteps(nav::Registry &registry, std::function<MenuLoaderProvider &()> menus);

}   // namespace menu
