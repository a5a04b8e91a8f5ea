#pragma once

namespace aimenu {

// Registers the menu import's repository and its one shared state holder,
// both built at their first lookup.
void setupAiMenuUpload();

}   // namespace aimenu
