#pragma once

namespace ordering {

// What a screen reader finds of a ticket card, installed once: the card
// with its texts, and its painted buttons as button children, each with its
// name, place, state and press action.
void installKotCardAccessibility();

}   // namespace ordering
