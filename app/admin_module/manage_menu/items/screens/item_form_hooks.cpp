/*
 * Hands callers one shared, changeable ItemFormHooks, created on first use.
 */
#include "admin_module/manage_menu/items/screens/item_form_hooks.h"

namespace manageitem {

ItemFormHooks &itemFormHooks()
{
    static ItemFormHooks hooks;
    return hooks;
}

}   // namespace manageitem
