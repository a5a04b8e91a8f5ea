/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "ordering_module/cart/view/cart_view_hooks.h"

CartViewHooks &cartViewHooks()
{
    static CartViewHooks hooks;
    return hooks;
}
