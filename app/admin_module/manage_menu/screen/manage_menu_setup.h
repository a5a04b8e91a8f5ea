#pragma once

namespace managemenu {

// Offers the manage-menu screen to the rest of the program.
void setupManageMenuScreen();

}   // namespace managemenu
