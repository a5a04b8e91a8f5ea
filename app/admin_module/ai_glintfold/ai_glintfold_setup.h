#pragma once

namespace aiglintfold {

// Registers the photo tool's repository and its one shared state holder,
// both built at their first lookup, and offers the tool's screen.
void setupAiGlintfold();

}   // namespace aiglintfold
