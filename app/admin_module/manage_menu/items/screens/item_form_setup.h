#pragma once

namespace manageitem {

// Registers the item repository (unless registered already), a new add or
// edit form for every request, the screens' pickers (none yet) and the add
// and edit item screens.
void setupItemForm();

}   // namespace manageitem
