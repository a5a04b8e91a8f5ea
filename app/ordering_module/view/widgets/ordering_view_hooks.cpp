/*
 * Holds one set of hooks, created on first use and shared.
 */
#include "ordering_module/view/widgets/ordering_view_hooks.h"

OrderingViewHooks &orderingViewHooks()
{
    static OrderingViewHooks hooks;
    return hooks;
}
