#pragma once

namespace credit {

// Registers the stored credit list, the credit repository and the credit
// customer list, each built at its first lookup and shared for the rest of
// the process, and the credit list download of an admin or staff sign-in.
void setupCreditModule();

}   // namespace credit
