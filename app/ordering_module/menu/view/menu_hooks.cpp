/*
 * Holds the single shared MenuHooks object, built on the first call.
 */
#include "ordering_module/menu/view/menu_hooks.h"

namespace menu {

MenuHooks &menuHooks()
{
    static MenuHooks hooks;
    return hooks;
}

} // namespace menu
