#pragma once

namespace nav {
class Registry;
}

namespace managetable {

// The table editor, for the back-office home's "manage_tables" card.
void provideEditorEntries(nav::Registry &registry);

}   // namespace managetable
