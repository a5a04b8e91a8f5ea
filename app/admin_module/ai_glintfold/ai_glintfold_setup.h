#pragma once

namespace aiglintfold {

// Registers the photo tool's repository and its one shared state holder,
// both built at their first lookup.
void setupAiGlintfold();

}   // namespace aiglintfold
