#pragma once

namespace nav {
class Registry;
}

namespace ordering {

// The orders page in the ordering workspace and as a page of its own, and
// the refresh of its boards.
void provideOrderBoardEntries(nav::Registry &entries);

}   // namespace ordering
