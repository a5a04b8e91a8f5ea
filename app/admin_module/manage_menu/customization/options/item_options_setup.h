#pragma once

namespace manageitem {

// Provides the item options page (nav::Id::ItemOptions) and puts the empty
// hooks of the choice group and extra category assignment in the registry.
void setupItemOptions();

}   // namespace manageitem
