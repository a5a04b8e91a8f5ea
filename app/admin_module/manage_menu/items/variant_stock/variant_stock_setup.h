#pragma once

namespace manageitem {

// Lends the edit form its per-variant stock page. Needs the item form's
// hooks in the registry (manageitem::setupItemForm).
void setupVariantStock();

}   // namespace manageitem
