#pragma once

namespace di {
class ServiceRegistry;
}
namespace nav {
class Registry;
}

namespace menu {

// The shared customisation state of the add-on screen.
void registerMenuViewServices(di::ServiceRegistry &services);
// The add-on screen and the open-price dialog, opened by the item tiles.
void provideMenuViewEntries(nav::Registry &entries);

}   // namespace menu
